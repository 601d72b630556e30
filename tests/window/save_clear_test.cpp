// Save Data and Clear Data inside the real application object, offscreen, with the dialogs
// answered by the test.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/fake_device.h"
#include "tests/window/app_fixture.h"
#include "ui/plot/axes.h"
#include "ui/round_toggle.h"
#include "ui/settings_variable.h"
#include "ui/text_view/text_view.h"

namespace brenvix::test {
namespace {

class SaveClearTest : public AppTest {
 protected:
  void show(const std::vector<std::string>& lines) {
    queue_lines(lines);
    app->process_text_buffer();
    app->process_plot_buffer();
  }
  static std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
  }
  const ShownBox& last_box() const { return boxes.back(); }
};

TEST_F(SaveClearTest, NothingWorthSavingShowsTheWarningAndNoDialog) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
  } cases[] = {{"nothing received", {}}, {"blank lines only", {"\n", " \t\r\n", "\xe3\x80\x80\n"}}};
  for (const Case& c : cases) {
    boxes.clear();
    start();
    app->timestamp_var->set(false);
    show(c.lines);
    app->save_data();
    app->finish_saves();
    ASSERT_EQ(boxes.size(), 1u) << c.name;
    EXPECT_EQ(last_box().kind, "warning") << c.name;
    EXPECT_EQ(last_box().title, "Empty Data") << c.name;
    EXPECT_EQ(last_box().text, "No data to save.") << c.name;
    TearDown();
    SetUp();
  }
}

TEST_F(SaveClearTest, SavesExactlyTheNewestEntriesUnderTheChosenName) {
  start();
  app->timestamp_var->set(false);
  app->max_lines_var->set(1000);
  app->update_max_lines();
  // 2,000 lines from a device through a pseudo-terminal.
  FakeDevice device;
  app->port_var->set(device.path());
  app->toggle_connection();
  ASSERT_TRUE(boxes.empty());
  std::string data;
  for (int i = 0; i < 2000; ++i) data += "line " + std::to_string(i) + "\r\n";
  device.write(data);
  ASSERT_TRUE(run_until([&] {
    std::lock_guard lock(app->history_lock);
    return !app->full_text_history.empty() && app->full_text_history.back() == "line 1999\r\n";
  }));
  dialogs->save_answers = {QString::fromStdString((folder / "capture").string())};
  app->save_data();
  app->finish_saves();
  ASSERT_EQ(boxes.size(), 2u);
  // The dialog proposed serial_data_<date>_<time>.txt with the two file types.
  EXPECT_TRUE(boxes[0].text.starts_with("serial_data_")) << boxes[0].text;
  EXPECT_NE(boxes[0].text.find(".txt | .txt | Text files (*.txt); All files (*.*);"), std::string::npos)
      << boxes[0].text;
  EXPECT_EQ(last_box().kind, "info");
  EXPECT_EQ(last_box().title, "Success");
  EXPECT_EQ(last_box().text, "Data saved to:\n" + (folder / "capture.txt").string());
  std::string expected;
  for (int i = 1000; i < 2000; ++i) expected += "line " + std::to_string(i) + "\r\n";
  EXPECT_EQ(read_file(folder / "capture.txt"), expected);
}

// The file holds the history as it was when Save Data was pressed, whatever happens to the
// history while the file is written: lines arriving, lines dropped by Max Lines, Clear Data.
TEST_F(SaveClearTest, TheFileHoldsTheHistoryOfThePressWhateverComesAfter) {
  start();
  app->timestamp_var->set(false);
  app->max_lines_var->set(300'000);
  app->update_max_lines();
  std::vector<std::string> lines;
  std::string expected;
  for (int i = 0; i < 300'000; ++i) {
    lines.push_back("row " + std::to_string(i) + ",1.5\n");
    expected += lines.back();
  }
  show(lines);
  dialogs->save_answers = {QString::fromStdString((folder / "early").string())};
  app->save_data();
  show({"after the press\n"});
  app->max_lines_var->set(10);
  app->update_max_lines();
  dialogs->yes_no_answers = {true};
  app->clear_data();
  app->finish_saves();
  EXPECT_EQ(last_box().title, "Success");
  EXPECT_EQ(read_file(folder / "early.txt"), expected);
}

TEST_F(SaveClearTest, ACancelledDialogWritesNothingAndSaysNothing) {
  start();
  show({"1,2\n"});
  app->save_data();  // no answer queued: cancelled
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(last_box().kind, "save");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 0);
}

TEST_F(SaveClearTest, AFailedSaveShowsTheErrorAndLeavesNothingBehind) {
  start();
  show({"1,2\n"});
  // A folder we may not write into; as root, permission bits do not stop writes, so there a
  // path below a regular file stands in for it.
  const std::filesystem::path locked = folder / "locked";
  std::filesystem::create_directory(locked);
  std::filesystem::path target = locked / "data.txt";
  if (::geteuid() == 0) {
    std::ofstream(folder / "plain") << "x";
    target = folder / "plain" / "data.txt";
  } else {
    ::chmod(locked.c_str(), 0555);
  }
  dialogs->save_answers = {QString::fromStdString(target.string())};
  app->save_data();
  app->finish_saves();
  ::chmod(locked.c_str(), 0755);
  EXPECT_EQ(last_box().kind, "error");
  EXPECT_EQ(last_box().title, "Error");
  EXPECT_TRUE(last_box().text.starts_with("Failed to save data:\n[Errno ")) << last_box().text;
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(locked), {}), 0);
  // Saving again elsewhere works.
  dialogs->save_answers = {QString::fromStdString((folder / "ok.txt").string())};
  app->save_data();
  app->finish_saves();
  EXPECT_EQ(last_box().title, "Success");
}

TEST_F(SaveClearTest, ClearAnsweredNoChangesNothing) {
  start();
  show({"1,2\n", "3,4\n"});
  queue_lines({"5,6\n"}, Queues::text);
  const std::string shown = view_text();
  dialogs->yes_no_answers = {false};
  app->clear_data();
  ASSERT_EQ(last_box().kind, "question");
  EXPECT_EQ(last_box().title, "Clear Data");
  EXPECT_EQ(last_box().text, "Clear displayed data and saved history? This cannot be undone.");
  EXPECT_EQ(view_text(), shown);
  EXPECT_EQ(app->full_text_history.size(), 2u);
  EXPECT_EQ(app->text_buffer.size(), 1u);
  EXPECT_EQ(app->raw_plot_data.size(), 2u);
  EXPECT_TRUE(app->plot_line);
}

TEST_F(SaveClearTest, ClearEmptiesEverythingReceivedAndKeepsTheColumnsAndSettings) {
  start();
  show({"#setlabel a,b\n", "1,2\n", "3,4\n"});
  app->trigger_cb->click();  // on: the trigger is re-armed by the clear
  app->toggle_freeze();
  queue_lines({"5,6\n"}, Queues::plot);
  app->clear_data();
  EXPECT_EQ(view_text(), "");
  EXPECT_TRUE(app->full_text_history.empty());
  EXPECT_EQ(app->plot_data_buffer.size(), 0u);
  EXPECT_TRUE(app->plot_data.empty());
  EXPECT_TRUE(app->raw_plot_data.empty());
  EXPECT_FALSE(app->plot_line);
  EXPECT_TRUE(app->ax->lines().empty());
  EXPECT_EQ(app->ax->get_title(), "");
  EXPECT_TRUE(app->trigger.trigger_sweep_complete());
  EXPECT_EQ(app->trigger.trigger_sweep_position(), 0u);
  EXPECT_TRUE(app->freeze_updates);
  EXPECT_EQ(app->column_var->get(), "a");
  EXPECT_EQ(app->column_names, (std::vector<std::string>{"a", "b"}));
  // The next row is plotted in the same column, without a new label line.
  app->toggle_freeze();
  app->trigger_cb->click();  // off again
  show({"7,8\n"});
  EXPECT_EQ(app->plot_column, 0);
  EXPECT_EQ(app->raw_plot_data.size(), 1u);
}

}  // namespace
}  // namespace brenvix::test
