/*
 * Runs a serial reader on its own thread against a device the test writes to, and checks the
 * pieces that reach the text queue and the plot queue. A table of timed writes covers how bytes
 * become pieces; the remaining tests cover how the reader sleeps, wakes and ends. These connect
 * the rig, wait until the reader sleeps or has taken a known number of bytes, act on the device or
 * the rig, and then look at the queues or at how the thread ended. Such waits, rather than fixed
 * sleeps, put the two threads in order.
 */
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

// One write and the silence after it. Empty `bytes` mean silence alone: the stream test then skips
// the write but still sleeps.
struct Send {
  std::string bytes;
  milliseconds pause_after{0};
};

struct StreamCase {
  const char* name;
  std::vector<Send> sends;
  // What each of the two queues must hold, in order. An entry without a line feed is a piece cut
  // off by a pause.
  std::vector<std::string> expected;
};

// Shown by GoogleTest in place of a dump of the object's bytes.
void PrintTo(const StreamCase& c, std::ostream* out) {
  *out << c.name;
}

// Pauses of 200 ms are well past the 100 ms read time-out; pauses of 10 ms well inside it.
std::vector<StreamCase> stream_cases() {
  // Forty parts such as "1000," sent 10 ms apart take at least 400 ms, four times the read
  // time-out, though no single gap comes near it. The line arrives whole only if newly arrived
  // bytes give the wait fresh time.
  std::vector<Send> long_line_sends;
  std::string long_line;
  for (int i = 0; i < 40; ++i) {
    const std::string part = std::to_string(1000 + i) + ",";
    long_line_sends.push_back({part, milliseconds(10)});
    long_line += part;
  }
  long_line_sends.push_back({"\n"});
  // In the cut character case, E2 82 AC is one UTF-8 character: the pause queues "x" without the
  // two unfinished bytes, and AC alone is invalid, so only the line feed follows. Literals are
  // split after some \x escapes because an escape would swallow a following hex digit such as 2 or
  // C. The `s` suffix keeps the text after the NUL.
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
  // The result is left unchecked: if pieces are missing, the comparisons at the end show which.
  rig.wait_for_text(c.expected.size());
  // Asleep without a time-out, the reader holds no part of a line, so a stray extra piece would
  // have been queued by now.
  EXPECT_TRUE(rig.reads.wait_until_asleep()) << "case: " << c.name;
  // The reader has to be gone before the queues are taken, or it could still append to them.
  rig.disconnect();
  ASSERT_TRUE(rig.thread.wait_for(milliseconds(2000))) << "case: " << c.name;
  EXPECT_EQ(rig.take_text(), c.expected) << "case: " << c.name;
  EXPECT_EQ(rig.take_plot(), c.expected) << "case: " << c.name;
}

// GoogleTest accepts only letters, digits and underscores here and needs unique names, so two
// cases must differ in more than punctuation. The cast matters because `isalnum` is undefined for
// negative values.
std::string case_name(const testing::TestParamInfo<StreamCase>& info) {
  std::string name = info.param.name;
  std::replace_if(
      name.begin(), name.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
  return name;
}

INSTANTIATE_TEST_SUITE_P(Streams, SerialReaderStream, testing::ValuesIn(stream_cases()), case_name);

TEST(SerialReader, TheStopFlagWakesAReaderAsleepInItsWait) {
  ReaderRig rig;
  rig.connect();
  ASSERT_TRUE(rig.reads.wait_until_asleep());  // in a wait without a time-out now
  rig.stop_event.set();
  EXPECT_TRUE(rig.thread.wait_for(milliseconds(10000))) << "only a wake-up could end that wait";
  EXPECT_TRUE(rig.serial_port.get()->is_open()) << "the reader never closes the port itself";
}

TEST(SerialReader, EndsWhenTheSlotIsEmptied) {
  ReaderRig rig;
  rig.connect();
  ASSERT_TRUE(rig.reads.wait_until_asleep());  // in a wait on its own copy, without a time-out
  rig.serial_port.reset();
  EXPECT_TRUE(rig.thread.wait_for(milliseconds(10000))) << "only a wake-up could end that wait";
}

TEST(SerialReader, APieceCutBySilenceIsQueuedAndThenTheReaderSleepsWithoutATimeOut) {
  ReaderRig rig;
  rig.connect();
  ASSERT_TRUE(rig.reads.wait_until_asleep());
  rig.device.write("12,3");
  // Without this wait, the next one could be met by the sleep from before the write.
  ASSERT_TRUE(rig.reads.wait_for_bytes(4));
  ASSERT_TRUE(rig.reads.wait_until_asleep());  // only after the piece has gone to the queues
  EXPECT_EQ(rig.take_text(), std::vector<std::string>{"12,3"});
  EXPECT_EQ(rig.take_plot(), std::vector<std::string>{"12,3"});
  const auto timeouts = rig.reads.wait_timeouts();
  // At least three waits: for the first byte, for the rest of the line, and for new bytes once the
  // piece is queued.
  ASSERT_GE(timeouts.size(), 3u);
  EXPECT_FALSE(timeouts.front()) << "nothing gathered: no time-out";
  EXPECT_FALSE(timeouts.back()) << "the piece queued: no time-out";
  // Between them, the waits for the rest of the line, bounded by what is left of READ_TIMEOUT.
  for (std::size_t i = 1; i + 1 < timeouts.size(); ++i) {
    // Has to be fatal, since the next line dereferences the optional.
    ASSERT_TRUE(timeouts[i]) << "wait " << i;
    EXPECT_LE(*timeouts[i], READ_TIMEOUT) << "wait " << i;
  }
  EXPECT_GT(*timeouts[1], milliseconds(0)) << "the first wait after the bytes has time left";
}

TEST(SerialReader, BurstsAreReadWithoutAReadThatFindsNothing) {
  ReaderRig rig;
  rig.connect();
  constexpr int kBursts = 20;
  const std::string burst = "1,2\n3,4\n5,6\n";
  for (int i = 0; i < kBursts; ++i) {
    // Each burst must meet a sleeping reader; otherwise two bursts could run together and the read
    // count would say little.
    ASSERT_TRUE(rig.reads.wait_until_asleep()) << "burst " << i;
    rig.device.write(burst);
    // The count runs over the whole test: a burst has 12 bytes, so the reader must have taken 12
    // after the first and 240 after the last.
    ASSERT_TRUE(rig.reads.wait_for_bytes(burst.size() * (i + 1))) << "burst " << i;
  }
  ASSERT_TRUE(rig.reads.wait_until_asleep());
  EXPECT_EQ(rig.reads.empty_reads(), 0u) << "of " << rig.reads.reads() << " reads";
  EXPECT_EQ(rig.take_text().size(), 3u * kBursts);
}

TEST(SerialReader, UnplugEndsTheReaderSilently) {
  ReaderRig rig;
  rig.connect();
  rig.device.write("a\n");
  // The line has to be queued before the unplug, so that the test is about the ending and not
  // about bytes still under way.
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
  // Whether the time-out or the disconnect cuts the piece first makes no difference to what the
  // queues must hold.
  rig.disconnect();
  ASSERT_TRUE(rig.thread.wait_for(milliseconds(2000)));
  EXPECT_EQ(rig.take_text(), std::vector<std::string>{"7,8"});
  EXPECT_EQ(rig.take_plot(), std::vector<std::string>{"7,8"});
}

TEST(SerialReader, NoLineIsLostOrDuplicatedWhileTheQueuesAreSwappedOut) {
  ReaderRig rig;
  rig.connect();
  constexpr int kLines = 20000;
  // Writes from a second thread, so that the reader appends while this thread is taking the
  // queues.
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
  // Lost lines would keep the loop below from reaching its count; the deadline turns that into a
  // failed comparison.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while ((text.size() < kLines || plot.size() < kLines) && std::chrono::steady_clock::now() < deadline) {
    for (std::string& line : rig.take_text()) text.push_back(std::move(line));
    for (std::string& line : rig.take_plot()) plot.push_back(std::move(line));
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  writer.join();
  std::vector<std::string> expected;
  for (int i = 0; i < kLines; ++i) expected.push_back(std::to_string(i) + ",1\n");
  // Comparing the whole lists catches a lost, repeated or reordered line alike.
  EXPECT_EQ(text, expected);
  EXPECT_EQ(plot, expected);
}

}  // namespace
}  // namespace brenvix
