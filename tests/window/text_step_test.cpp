// The pump's text step: what reaches the history and the text view, for batches of every size,
// with and without time stamps, and what it leaves alone (the user's selection).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/window/app_fixture.h"
#include "ui/settings_variable.h"
#include "ui/text_view/text_view.h"

namespace brenvix::test {
namespace {

constexpr std::size_t kStamp = 15;  // "[HH:MM:SS.mmm] "

bool stamped(const QString& text, qsizetype at = 0) {
  return text.size() >= at + static_cast<qsizetype>(kStamp) && text[at] == u'[' && text[at + 13] == u']' &&
         text[at + 14] == u' ';
}

class TextStepTest : public AppTest {
 protected:
  void queue(const std::vector<std::string>& lines) { queue_lines(lines, Queues::text); }
  std::vector<std::string> history() {
    std::lock_guard lock(app->history_lock);
    return {app->full_text_history.begin(), app->full_text_history.end()};
  }
};

TEST_F(TextStepTest, HistoryKeepsTheReceivedCharactersAndMarksCountNoLine) {
  start();
  app->timestamp_var->set(false);
  const std::vector<std::string> lines = {
      "a\xef\xb7\x90"
      "b\n",
      "c\xe2\x80\xa8"
      "d\xe2\x80\xa9\n",
      std::string("e\0f\n", 4), "g\rh\r\n", "i\xc2\x85j"};
  queue(lines);
  app->process_text_buffer();
  EXPECT_EQ(history(), lines);
  ASSERT_EQ(app->text->line_count(), 5) << "four line feeds";
  for (int i = 0; i < 5; ++i) {
    std::string line = lines[static_cast<std::size_t>(i)];
    if (line.back() == '\n') line.pop_back();
    EXPECT_EQ(app->text->line_text(i).toStdString(), line) << "line " << i;
  }
}

// Three million lines after a long freeze cost what the kept lines cost: only they are stamped,
// stored and shown, with the result that showing everything and trimming would give.
TEST_F(TextStepTest, LargeBatchKeepsTheNewestLinesOnly) {
  start();
  ASSERT_EQ(app->max_text_lines, 1000);
  std::vector<std::string> lines;
  for (int i = 1; i <= 300000; ++i) lines.push_back("line " + std::to_string(i) + "\n");
  queue(lines);
  app->process_text_buffer();
  const auto entries = history();
  ASSERT_EQ(entries.size(), 1000u);
  EXPECT_EQ(entries.front().substr(kStamp), "line 299001\n");
  EXPECT_EQ(entries.back().substr(kStamp), "line 300000\n");
  ASSERT_EQ(app->text->line_count(), 1000);
  EXPECT_TRUE(stamped(app->text->line_text(0)));
  EXPECT_EQ(app->text->line_text(0).mid(kStamp), "line 299002");
  EXPECT_EQ(app->text->line_text(998).mid(kStamp), "line 300000");
  EXPECT_EQ(app->text->line_text(999), "");
  EXPECT_TRUE(app->text->shows_end());
  EXPECT_EQ(app->text_buffer.size(), 0u);
  // After the tick the batch is freed on a thread of its own while the program goes on.
  QCoreApplication::processEvents();
  queue({"after\n"});
  app->process_text_buffer();
  EXPECT_EQ(app->text->line_text(999), "");
  EXPECT_EQ(app->text->line_text(998).mid(kStamp), "after");
}

// Pieces without a line feed before the first kept line feed still belong to a kept line: they
// are stamped and shown as if everything had been shown.
TEST_F(TextStepTest, PiecesBeforeTheFirstKeptLineFeedKeepTheirStamps) {
  write_config(R"({"max_text_lines": 3})");
  start();
  queue({"a\n", "b", "c\n", "d", "e\n", "f"});
  app->process_text_buffer();
  ASSERT_EQ(app->text->line_count(), 3);
  const QString first = app->text->line_text(0);
  ASSERT_EQ(first.size(), 2 * static_cast<qsizetype>(kStamp) + 2) << first.toStdString();
  EXPECT_TRUE(stamped(first));
  EXPECT_EQ(first[kStamp], u'b');
  EXPECT_TRUE(stamped(first, kStamp + 1));
  EXPECT_EQ(first.back(), u'c');
  EXPECT_EQ(app->text->line_text(2).mid(kStamp), "f");
  const auto entries = history();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].substr(kStamp), "d");
  EXPECT_EQ(entries[2].substr(kStamp), "f");
}

TEST_F(TextStepTest, SelectionSurvivesATickThatScrollsToTheEnd) {
  start();
  app->timestamp_var->set(false);
  queue({"alpha\n", "beta\n"});
  app->process_text_buffer();
  const TextPos start_of_alpha = app->text->selection_anchor();
  app->text->set_selection({start_of_alpha.serial, 1}, {start_of_alpha.serial + 1, 2});
  ASSERT_EQ(app->text->selected_text(), "lpha\nbe");
  std::vector<std::string> more;
  for (int i = 0; i < 200; ++i) more.push_back("more " + std::to_string(i) + "\n");
  queue(more);
  app->process_text_buffer();
  EXPECT_EQ(app->text->selected_text(), "lpha\nbe");
  EXPECT_TRUE(app->text->shows_end());
}

TEST_F(TextStepTest, ChangedMaxLinesAppliesAtTheNextTickThatShowsLines) {
  start();
  app->timestamp_var->set(false);
  std::vector<std::string> lines;
  for (int i = 1; i <= 100; ++i) lines.push_back(std::to_string(i) + "\n");
  queue(lines);
  app->process_text_buffer();
  app->max_text_lines = 10;
  app->process_text_buffer();  // nothing queued: the view is not touched
  EXPECT_EQ(app->text->line_count(), 101);
  queue({"101\n"});
  app->process_text_buffer();
  EXPECT_EQ(app->text->line_count(), 10);
  EXPECT_EQ(app->text->line_text(0), "93");
  // Raised again, the bound lets the view grow past the old one.
  app->max_text_lines = 1000;
  queue(std::vector<std::string>(50, "more\n"));
  app->process_text_buffer();
  EXPECT_EQ(app->text->line_count(), 60);
  EXPECT_EQ(app->text->line_text(0), "93");
}

}  // namespace
}  // namespace brenvix::test
