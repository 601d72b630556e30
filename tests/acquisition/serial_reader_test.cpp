#include "acquisition/serial_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "tests/acquisition/reader_rig.h"

namespace brenvix {
namespace {

using namespace std::string_literals;
using std::chrono::milliseconds;
using test::ReaderRig;

struct Send {
  std::string bytes;
  milliseconds pause_after{0};
};

struct StreamCase {
  const char* name;
  std::vector<Send> sends;
  std::vector<std::string> expected;
};

// Shown by GoogleTest in place of a dump of the object's bytes.
void PrintTo(const StreamCase& c, std::ostream* out) {
  *out << c.name;
}

// Pauses of 200 ms are well past the 100 ms read time-out; pauses of 10 ms well inside it.
std::vector<StreamCase> stream_cases() {
  std::vector<Send> long_line_sends;
  std::string long_line;
  for (int i = 0; i < 40; ++i) {
    const std::string part = std::to_string(1000 + i) + ",";
    long_line_sends.push_back({part, milliseconds(10)});
    long_line += part;
  }
  long_line_sends.push_back({"\n"});
  return {
      {"pause cuts a line into two pieces", {{"12,3", milliseconds(200)}, {"4\n"}}, {"12,3", "4\n"}},
      {"CRLF lines keep both characters", {{"a,1\r\nb,2\r\n"}}, {"a,1\r\n", "b,2\r\n"}},
      {"line feed alone is queued", {{"\n"}}, {"\n"}},
      {"silence queues nothing and the reader reads on", {{"", milliseconds(300)}, {"x\n"}}, {"x\n"}},
      {"piece of only invalid bytes is not queued",
       {{"\xff\xc0\x80", milliseconds(200)}, {"ok\n"}},
       {"ok\n"}},
      {"invalid bytes are dropped from their line",
       {{"1,\xff"
         "2\n\xfe\n"}},
       {"1,2\n", "\n"}},
      {"character split between writes of one line survives",
       {{"T \xc2", milliseconds(10)},
        {"\xb0"
         "C\n"}},
       {"T \xc2\xb0"
        "C\n"}},
      {"character cut by a pause is lost", {{"x\xe2\x82", milliseconds(200)}, {"\xac\n"}}, {"x", "\n"}},
      {"NUL and carriage return stay", {{"a\0b\rc\n"s}}, {"a\0b\rc\n"s}},
      {"long line in small writes arrives whole", long_line_sends, {long_line + "\n"}},
  };
}

class SerialReaderStream : public testing::TestWithParam<StreamCase> {};

TEST_P(SerialReaderStream, QueuesTheSameLinesInBothQueues) {
  const StreamCase& c = GetParam();
  ReaderRig rig;
  rig.connect();
  for (const Send& send : c.sends) {
    if (!send.bytes.empty()) rig.device.write(send.bytes);
    std::this_thread::sleep_for(send.pause_after);
  }
  rig.wait_for_text(c.expected.size());
  // A whole read time-out of silence after the last line, so that a stray extra piece would show:
  // the second read from now that finds nothing begins after a read that found nothing and timed out.
  EXPECT_TRUE(rig.reads.wait_for_empty_reads(rig.reads.empty_reads() + 2)) << "case: " << c.name;
  rig.disconnect();
  ASSERT_TRUE(rig.thread.wait_for(milliseconds(2000))) << "case: " << c.name;
  EXPECT_EQ(rig.take_text(), c.expected) << "case: " << c.name;
  EXPECT_EQ(rig.take_plot(), c.expected) << "case: " << c.name;
}

std::string case_name(const testing::TestParamInfo<StreamCase>& info) {
  std::string name = info.param.name;
  std::replace_if(
      name.begin(), name.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
  return name;
}

INSTANTIATE_TEST_SUITE_P(Streams, SerialReaderStream, testing::ValuesIn(stream_cases()), case_name);

TEST(SerialReader, EndsWithinOneTimeOutWhenTheStopFlagIsSet) {
  ReaderRig rig;
  rig.connect();
  ASSERT_TRUE(rig.reads.wait_for_empty_reads(1));  // the reader is inside a read now
  rig.stop_event = true;
  EXPECT_TRUE(rig.thread.wait_for(milliseconds(2000)));
  EXPECT_TRUE(rig.serial_port.get()->is_open()) << "the reader never closes the port itself";
}

TEST(SerialReader, EndsWhenTheSlotIsEmptied) {
  ReaderRig rig;
  rig.connect();
  ASSERT_TRUE(rig.reads.wait_for_empty_reads(1));  // the reader is inside a read of its own copy
  rig.serial_port.reset();
  EXPECT_TRUE(rig.thread.wait_for(milliseconds(2000)));
}

TEST(SerialReader, UnplugEndsTheReaderSilently) {
  ReaderRig rig;
  rig.connect();
  rig.device.write("a\n");
  ASSERT_TRUE(rig.wait_for_text(1));
  rig.device.unplug();
  EXPECT_TRUE(rig.thread.wait_for(milliseconds(2000)));
  EXPECT_EQ(rig.take_text(), std::vector<std::string>{"a\n"});
  EXPECT_EQ(rig.take_plot(), std::vector<std::string>{"a\n"});
}

TEST(SerialReader, PartialLineAtUnplugIsQueuedAsAPiece) {
  ReaderRig rig;
  rig.connect();
  rig.device.write("1,2\n3,");
  ASSERT_TRUE(rig.reads.wait_for_bytes(6));  // the reader has taken every byte
  rig.device.unplug();
  ASSERT_TRUE(rig.thread.wait_for(milliseconds(2000)));
  EXPECT_EQ(rig.take_text(), (std::vector<std::string>{"1,2\n", "3,"}));
  EXPECT_EQ(rig.take_plot(), (std::vector<std::string>{"1,2\n", "3,"}));
}

TEST(SerialReader, PartialLineAtDisconnectIsQueuedAsAPiece) {
  ReaderRig rig;
  rig.connect();
  rig.device.write("7,8");
  ASSERT_TRUE(rig.reads.wait_for_bytes(3));  // the reader has taken every byte
  rig.disconnect();
  ASSERT_TRUE(rig.thread.wait_for(milliseconds(2000)));
  EXPECT_EQ(rig.take_text(), std::vector<std::string>{"7,8"});
  EXPECT_EQ(rig.take_plot(), std::vector<std::string>{"7,8"});
}

TEST(SerialReader, NoLineIsLostOrDuplicatedWhileTheQueuesAreSwappedOut) {
  ReaderRig rig;
  rig.connect();
  constexpr int kLines = 20000;
  std::thread writer([&] {
    std::string block;
    for (int i = 0; i < kLines; ++i) {
      block += std::to_string(i) + ",1\n";
      // Uneven block sizes put the block ends inside lines.
      if (block.size() > static_cast<std::size_t>(300 + i % 700)) {
        rig.device.write(block);
        block.clear();
      }
    }
    rig.device.write(block);
  });
  // Swaps the queues out like the GUI pump does, while the reader appends.
  std::vector<std::string> text;
  std::vector<std::string> plot;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while ((text.size() < kLines || plot.size() < kLines) && std::chrono::steady_clock::now() < deadline) {
    for (std::string& line : rig.take_text()) text.push_back(std::move(line));
    for (std::string& line : rig.take_plot()) plot.push_back(std::move(line));
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  writer.join();
  std::vector<std::string> expected;
  for (int i = 0; i < kLines; ++i) expected.push_back(std::to_string(i) + ",1\n");
  EXPECT_EQ(text, expected);
  EXPECT_EQ(plot, expected);
}

}  // namespace
}  // namespace brenvix
