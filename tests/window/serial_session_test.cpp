// Connecting to a device, watching its lines arrive in the text view, freezing, disconnecting and
// closing the window: through a real pseudo-terminal.
#include <QPushButton>
#include <fstream>
#include <sstream>

#include "tests/fake_device.h"
#include "tests/window/app_fixture.h"
#include "ui/settings_variable.h"
#include "ui/text_view/text_view.h"

namespace brenvix::test {
namespace {

using namespace std::chrono_literals;

// True when `text` starts with a time-stamp prefix "[HH:MM:SS.mmm] ".
bool starts_with_stamp(std::string_view text) {
  // Each '0' of the shape stands for one digit and any other character for itself, so the form is
  // checked but not the ranges: "[99:99:99.999] " passes. The shape is 15 characters long, which
  // is the offset the tests below use to step over a stamp.
  constexpr std::string_view shape = "[00:00:00.000] ";
  // The loop runs over the shape's length, so a shorter text has to be turned away first to keep
  // text[i] in range.
  if (text.size() < shape.size()) return false;
  for (std::size_t i = 0; i < shape.size(); ++i) {
    const bool digit_expected = shape[i] == '0';
    const bool is_digit = text[i] >= '0' && text[i] <= '9';
    if (digit_expected ? !is_digit : text[i] != shape[i]) return false;
  }
  return true;
}

class SerialSessionTest : public AppTest {
 protected:
  // Fills in the port and baud rate before the toggle, which reads them when it opens the port.
  // Called while a connection is open, the same toggle would disconnect instead.
  void connect_to(const std::string& port, const std::string& baud = "115200") {
    app->port_var->set(port);
    app->baudrate_var->set(baud);
    app->toggle_connection();
  }
  // Copies the entries while history_lock is held, so a test can compare them without holding the
  // lock. The returned vector is built before the guard is released.
  std::vector<std::string> history() {
    std::lock_guard lock(app->history_lock);
    return {app->full_text_history.begin(), app->full_text_history.end()};
  }
  FakeDevice device;
};

TEST_F(SerialSessionTest, ReceivedLinesAppearStampedAndPiecesStaySeparate) {
  start();
  connect_to(device.path());
  ASSERT_TRUE(boxes.empty()) << boxes.front().text;
  EXPECT_EQ(app->connect_btn->text().toStdString(), "Disconnect");

  device.write("hello\r\n");
  device.write("12,3");
  // Without this gap the two writes could arrive as a single "12,34\n", and the history would get
  // two entries instead of the three awaited below.
  FakeDevice::pause(200ms);
  device.write("4\n");
  ASSERT_TRUE(run_until([&] { return history().size() == 3; })) << view_text();

  const auto entries = history();
  const char* lines[] = {"hello\r\n", "12,3", "4\n"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(starts_with_stamp(entries[i])) << entries[i];
    // Offset 15 skips the stamp. The rest is the piece as received, with its "\r\n" or "\n" still
    // attached.
    EXPECT_EQ(entries[i].substr(15), lines[i]);
  }
  // The piece without a line feed runs on into the next one on the same visual line.
  EXPECT_EQ(app->text->line_count(), 3);
  // Two line feeds make three visual lines: "hello", the joined pieces, and the empty line after
  // the last feed. The joined line is number 1 and carries two stamps, one for each piece.
  const std::string second = app->text->line_text(1).toStdString();
  // 15 + 4 + 15 + 1 makes 35 characters, which puts the second stamp at offset 19 and the "4" at
  // 34. This is an ASSERT because substr() throws when its offset lies beyond the end.
  ASSERT_EQ(second.size(), 15u + 4 + 15 + 1) << second;
  EXPECT_TRUE(starts_with_stamp(second)) << second;
  EXPECT_EQ(second.substr(15, 4), "12,3");
  EXPECT_TRUE(starts_with_stamp(second.substr(19))) << second;
  EXPECT_EQ(second.substr(34), "4");
}

TEST_F(SerialSessionTest, TimestampSwitchIsReadWhenTheLineIsShown) {
  start();
  app->timestamp_var->set(false);
  connect_to(device.path());
  device.write("plain\n");
  // The first line has to be in the history before the switch is turned on; shown any later, it
  // would get a stamp too.
  ASSERT_TRUE(run_until([&] { return history().size() == 1; }));
  app->timestamp_var->set(true);
  device.write("stamped\n");
  ASSERT_TRUE(run_until([&] { return history().size() == 2; }));
  EXPECT_EQ(history()[0], "plain\n");
  EXPECT_EQ(history()[1].substr(15), "stamped\n");
  EXPECT_EQ(history()[1][0], '[');
}

TEST_F(SerialSessionTest, FreezeHoldsLinesUntilUnfrozen) {
  start();
  app->timestamp_var->set(false);
  connect_to(device.path());
  app->toggle_freeze();
  device.write("a\nb\n");
  // Several pump ticks pass while frozen: the lines wait in the queues.
  ASSERT_TRUE(run_until([&] { return app->text_buffer.size() == 2; }));
  // A condition that is never true turns run_until() into a plain 300 ms wait, so its result is of
  // no interest here.
  run_until([] { return false; }, 300ms);
  EXPECT_TRUE(history().empty());
  EXPECT_EQ(view_text(), "");
  // No further line is written after unfreezing, so the two entries can only be the ones that
  // waited.
  app->toggle_freeze();
  ASSERT_TRUE(run_until([&] { return history().size() == 2; }));
  EXPECT_EQ(view_text(), "a\nb\n");
}

TEST_F(SerialSessionTest, ViewKeepsMaxLinesCountedAsLineFeedsPlusOne) {
  write_config(R"({"max_text_lines": 500, "timestamp_enabled": false})");
  start();
  connect_to(device.path());
  std::string burst;
  for (int i = 1; i <= 600; ++i) burst += "line " + std::to_string(i) + "\n";
  device.write(burst);
  // Waits for the last line and not for a number of entries: the history stops growing at 500,
  // which it reaches while later lines are still to come.
  ASSERT_TRUE(run_until([&] {
    const auto h = history();
    return !h.empty() && h.back() == "line 600\n";
  }));
  const auto entries = history();
  ASSERT_EQ(entries.size(), 500u);
  EXPECT_EQ(entries.front(), "line 101\n");
  const TextView* view = app->text;
  EXPECT_EQ(view->line_count(), 500);
  EXPECT_EQ(view->line_text(0).toStdString(), "line 102");
  EXPECT_EQ(view->line_text(499).toStdString(), "");
  EXPECT_TRUE(app->text->isReadOnly());
}

TEST_F(SerialSessionTest, TrimmedViewIsTheSameHoweverTheLinesAreBatched) {
  write_config(R"({"max_text_lines": 500, "timestamp_enabled": false})");
  start();
  // Each batching adds up to 600 lines but meets the limit differently. After 499 lines the view
  // holds exactly 500 with the empty last one, so nothing needs trimming yet; after 500 it is one
  // over. {600} and {1, 599} pass the limit by a wide margin within one batch.
  const std::vector<std::vector<int>> batchings = {{600}, {300, 300}, {499, 101}, {1, 599}, {500, 100}};
  for (const auto& batches : batchings) {
    SCOPED_TRACE(::testing::PrintToString(batches));
    app->text->clear();
    int next = 1;
    for (int size : batches) {
      std::vector<std::string> lines;
      for (int i = 0; i < size; ++i) lines.push_back("line " + std::to_string(next++) + "\n");
      // The lines go straight into the text queue and are processed by a direct call, so the batch
      // sizes are exactly those listed. Through the device, the timing of the reads would decide
      // them.
      queue_lines(lines, Queues::text);
      app->process_text_buffer();
    }
    const TextView* view = app->text;
    ASSERT_EQ(view->line_count(), 500);
    EXPECT_EQ(view->line_text(0).toStdString(), "line 102");
    EXPECT_EQ(view->line_text(498).toStdString(), "line 600");
    EXPECT_EQ(view->line_text(499).toStdString(), "");
  }
}

TEST_F(SerialSessionTest, ConnectFailuresAreReportedAndChangeNothing) {
  struct Case {
    std::string port;
    std::string baud;
    std::string kind;
    std::string text_start;
  };
  const Case cases[] = {
      {"", "115200", "warning", "No port selected"},
      {"", "fast", "error", "Failed to connect: "},
      {"/dev/brenvix-no-such-port", "9600", "error", "Failed to connect: "},
      {device.path(), "9600.0", "error", "Failed to connect: "},
      {device.path(), "-9600", "error", "Failed to connect: "},
  };
  start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.port + " @ " + c.baud);
    // Emptied for each case, so that the count of one below means this attempt produced exactly
    // one message.
    boxes.clear();
    connect_to(c.port, c.baud);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, c.kind);
    EXPECT_EQ(boxes[0].title, "Serial");
    // rfind() with position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(boxes[0].text.rfind(c.text_start, 0), 0u) << boxes[0].text;
    if (c.kind == "error") {
      EXPECT_GT(boxes[0].text.size(), c.text_start.size()) << "the facility's message follows";
    }
    // A failed attempt must leave the application disconnected, also for the sake of the next
    // round: connect_to() toggles, and from a connected state it would close the port instead of
    // trying the next case.
    EXPECT_EQ(app->connect_btn->text().toStdString(), "Connect");
    EXPECT_EQ(app->serial_port.get(), nullptr);
  }
  // A good port still connects afterwards, with blanks around the baud rate.
  boxes.clear();
  connect_to(device.path(), " 9600 ");
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(app->connect_btn->text().toStdString(), "Disconnect");
}

TEST_F(SerialSessionTest, DisconnectStopsReaderAndPump) {
  start();
  app->timestamp_var->set(false);
  connect_to(device.path());
  device.write("one\n");
  ASSERT_TRUE(run_until([&] { return history().size() == 1; }));
  app->toggle_connection();
  EXPECT_EQ(app->connect_btn->text().toStdString(), "Connect");
  // The pending pump tick is gone as soon as the toggle returns, whereas the reader thread may
  // need a moment more and is waited for below. Only then does the test reconnect, which clears
  // stop_event again.
  EXPECT_FALSE(app->scheduled_update.has_value());
  EXPECT_TRUE(app->stop_event);
  ASSERT_TRUE(run_until([&] { return !app->thread.running(); }));
  // Lines written now reach nobody; reconnecting resumes reading.
  app->toggle_connection();
  EXPECT_FALSE(app->stop_event);
  EXPECT_TRUE(app->scheduled_update.has_value());
  device.write("two\n");
  ASSERT_TRUE(run_until([&] { return history().size() == 2; }));
  // The history survives the disconnect, so "one\n" is still entry 0 and the new line is entry 1.
  EXPECT_EQ(history()[1], "two\n");
}

TEST_F(SerialSessionTest, UnpluggedDeviceEndsReaderSilently) {
  start();
  connect_to(device.path());
  device.unplug();
  ASSERT_TRUE(run_until([&] { return !app->thread.running(); }));
  // The reader's end does not change the connection state: the button still offers to disconnect,
  // and the next toggle therefore closes the port rather than opening it.
  EXPECT_EQ(app->connect_btn->text().toStdString(), "Disconnect");
  app->toggle_connection();  // closes the port without a message
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(app->connect_btn->text().toStdString(), "Connect");
}

TEST_F(SerialSessionTest, ClosingWritesSettingsStopsEverythingAndExitsWithZero) {
  start();
  connect_to(device.path(), "57600");
  device.write("x\n");
  app->fft_window_var->set("Blackman");
  reports.clear();
  // No run_until() follows, because the reader must have ended and the port must be closed by the
  // time on_close() returns.
  app->on_close();
  EXPECT_EQ(standard_output(), "");
  EXPECT_EQ(exit_statuses, std::vector<int>{0});
  EXPECT_FALSE(app->thread.running());
  EXPECT_TRUE(app->stop_event);
  EXPECT_FALSE(app->scheduled_update.has_value());
  EXPECT_EQ(app->serial_port.get(), nullptr);

  std::ifstream in(folder / "brenvix_config.json");
  std::stringstream written;
  written << in.rdbuf();
  // The file is compared as exact text, so key order, spacing and number format all count: the
  // baud rate is a string as typed, and the sampling frequency keeps its ".0". The test itself
  // sets only port, baud rate and FFT window; the other values are those the application started
  // with.
  EXPECT_EQ(written.str(),
            "{\"port\": \"" + device.path() +
                "\", \"baudrate\": \"57600\", \"timestamp_enabled\": true, \"max_text_lines\": 1000, "
                "\"plot_sample_size\": 200, \"sampling_freq\": 1.0, \"plot_xaxis\": \"Time\", "
                "\"fft_scale\": \"linear-log\", \"fft_window\": \"Blackman\", \"wavelet_type\": "
                "\"db4\", \"wavelet_level\": 4, \"emd_max_imf\": 5}");
}

TEST_F(SerialSessionTest, UnwritableConfigurationFileAtCloseIsReportedAndShutdownGoesOn) {
  start();
  // Created after start(), so it is the write at close that meets the folder and not the loading
  // of the settings.
  std::filesystem::create_directory(folder / "brenvix_config.json");  // a folder where the file goes
  reports.clear();
  app->on_close();
  const std::string out = standard_output();
  // Error 21 is EISDIR on Linux, the result of opening a folder for writing. The message shows the
  // bare file name, without the test folder's path.
  EXPECT_EQ(out, "Error saving config: [Errno 21] Is a directory: 'brenvix_config.json'\n");
  EXPECT_EQ(exit_statuses, std::vector<int>{0});
  EXPECT_TRUE(app->stop_event);
}

TEST_F(SerialSessionTest, UnreadableSettingAtCloseKeepsThePreviousFile) {
  write_config(R"({"fft_window": "Hamming"})");
  start();
  // "abc" cannot be turned into a number, so gathering the settings fails. That has to happen
  // before the file is opened for writing, since opening it would already empty it and the old
  // contents checked below would be lost.
  app->sampling_freq_var->set_text("abc");
  reports.clear();
  app->on_close();
  const std::string out = standard_output();
  EXPECT_EQ(out.rfind("Error saving config: ", 0), 0u) << out;
  EXPECT_EQ(exit_statuses, std::vector<int>{0});
  std::ifstream in(folder / "brenvix_config.json");
  std::stringstream kept;
  kept << in.rdbuf();
  EXPECT_EQ(kept.str(), R"({"fft_window": "Hamming"})");
}

}  // namespace
}  // namespace brenvix::test
