// The parser, the column chooser and the time plot inside the real application object, offscreen,
// with the views' clock set by the test instead of waiting.
#include <QTabWidget>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "tests/fake_device.h"
#include "tests/nan_compare.h"
#include "tests/window/app_fixture.h"
#include "ui/choice_combobox.h"
#include "ui/plot/axes.h"
#include "ui/plot/figure_canvas.h"
#include "ui/plot/line.h"
#include "ui/settings_variable.h"

namespace brenvix::test {
namespace {

class TimePlotTest : public AppTest {
 protected:
  SerialPlotter& start_at(double now_ms = 1'000'000.0) {
    start();
    now = now_ms;
    app->clock_ms = [this] { return now; };
    return *app;
  }
  // Lines as the reader queues them, shown and parsed by one pump tick.
  void receive(const std::vector<std::string>& lines) {
    queue(lines);
    app->process_text_buffer();
    app->process_plot_buffer();
  }
  void queue(const std::vector<std::string>& lines) { queue_lines(lines); }
  void receive_rows(int count, int first = 0) {
    std::vector<std::string> lines;
    for (int i = first; i < first + count; ++i) {
      lines.push_back(std::to_string(i) + "," + std::to_string(10 * i) + "\n");
    }
    receive(lines);
  }
  void choose(const std::string& name) {
    app->column_var->set(name);
    app->on_column_select();
  }
  const plot::Line& line() const { return *app->plot_line; }
  std::vector<double> drawn_values() const {
    std::vector<double> finite;
    for (double v : line().ydata()) {
      if (std::isfinite(v)) finite.push_back(v);
    }
    return finite;
  }
  std::vector<std::string> choices() const {
    std::vector<std::string> out;
    for (int i = 0; i < app->column_menu->count(); ++i)
      out.push_back(app->column_menu->itemText(i).toStdString());
    return out;
  }

  double now = 0;
};

TEST_F(TimePlotTest, FirstNumericRowFillsTheChooserAndDraws) {
  start_at();
  receive({"1,2,3\n"});
  EXPECT_EQ(choices(), (std::vector<std::string>{"Column 1", "Column 2", "Column 3"}));
  EXPECT_EQ(app->column_var->get(), "Column 1");
  EXPECT_EQ(app->plot_column, 0);
  ASSERT_TRUE(app->plot_line);
  EXPECT_EQ(drawn_values(), std::vector<double>{1.0});
  EXPECT_EQ(app->ax->get_title(), "Plot of Column 1");
  EXPECT_EQ(app->ax->get_ylabel(), "Value");
  // A later, longer row adds no entry.
  now += 200;
  receive({"1,2,3,4,5\n"});
  EXPECT_EQ(choices().size(), 3u);
}

TEST_F(TimePlotTest, RateLimitDropsRequestsInsideTheInterval) {
  start_at();
  receive_rows(1);
  now += 150;
  receive_rows(1, 1);
  EXPECT_EQ(drawn_values(), std::vector<double>{0.0}) << "150 ms later: dropped";
  now += 50;  // exactly 200 ms after the last redraw
  receive_rows(1, 2);
  // The row that asked last is drawn; the redraw happened before it reached raw_plot_data.
  EXPECT_EQ(drawn_values(), (std::vector<double>{0.0, 1.0, 2.0}));
  EXPECT_EQ(app->raw_plot_data.size(), 3u);
}

TEST_F(TimePlotTest, WindowAndAxisFollowTheSettings) {
  struct Case {
    const char* name;
    std::string xaxis;
    std::string fs;
    double x_last;
    const char* label;
  } cases[] = {
      {"time axis at Fs 50", "Time", "50", 3.98, "Time (s)"},
      {"time axis at Fs 100", "Time", "100", 1.99, "Time (s)"},
      {"unreadable Fs reads as 1.0", "Time", "abc", 199.0, "Time (s)"},
      {"Fs typed as 0 gives samples", "Time", "0", 199.0, "Sample"},
      {"sample axis", "Sample", "50", 199.0, "Sample"},
      {"only exactly Time selects time", "time", "50", 199.0, "Sample"},
  };
  start_at();
  receive_rows(5);
  for (const Case& c : cases) {
    app->plot_xaxis_var->set(c.xaxis);
    app->sampling_freq_var->set_text(QString::fromStdString(c.fs));
    now += 200;
    app->update_plot();
    EXPECT_NEAR(app->ax->get_xlim().hi, c.x_last, 1e-9) << c.name;
    EXPECT_EQ(app->ax->get_xlim().lo, 0.0) << c.name;
    EXPECT_EQ(app->ax->get_xlabel(), c.label) << c.name;
    // Five values over a fixed window of 200: the trace ends where the data end.
    EXPECT_EQ(line().ydata().size(), 200u) << c.name;
    EXPECT_EQ(drawn_values().size(), 5u) << c.name;
  }
}

TEST_F(TimePlotTest, ShortRowsAreSkippedAndTheWindowHoldsTheNewestValues) {
  start_at();
  receive({"#setlabel a,b,c\n"});
  std::vector<std::string> lines;
  for (int i = 0; i < 300; ++i) {
    lines.push_back("1,2," + std::to_string(i) + "\n");
    lines.push_back("7,8\n");  // too short for column c
  }
  choose("c");
  receive(lines);
  now += 200;
  app->update_plot();
  const std::vector<double> drawn = drawn_values();
  ASSERT_EQ(drawn.size(), 200u);
  EXPECT_EQ(drawn.front(), 100.0);
  EXPECT_EQ(drawn.back(), 299.0);
}

TEST_F(TimePlotTest, EveryRowTooShortDrawsNothingYetUsesTheInterval) {
  start_at();
  receive({"#setlabel a,b,c\n"});
  choose("c");
  now += 1000;
  receive({"1,2\n"});
  EXPECT_FALSE(app->plot_line);
  EXPECT_EQ(app->last_plot_update, now);
  now += 100;
  receive({"1,2,3\n"});
  EXPECT_FALSE(app->plot_line) << "inside the interval the full row is not drawn";
}

TEST_F(TimePlotTest, LabelLinesKeepTheSelection) {
  struct Case {
    const char* name;
    std::string chosen;  // empty: the first numeric row's default
    std::string label;
    std::string selected;
    int column;
  } cases[] = {
      {"by position", "Column 2", "#setlabel a,b,c", "b", 1},
      {"by name", "b", "#setlabel c,b,a", "b", 1},
      {"position beyond the names", "c", "#setlabel x,y", "x", 0},
  };
  for (const Case& c : cases) {
    start_at();
    receive({"1,2,3\n"});
    if (c.name == std::string("by name") || c.name == std::string("position beyond the names")) {
      receive({"#setlabel a,b,c\n"});
    }
    choose(c.chosen);
    now += 10;  // well inside the interval: the label line redraws all the same
    receive({c.label + "\n"});
    EXPECT_EQ(app->column_var->get(), c.selected) << c.name;
    EXPECT_EQ(app->plot_column, c.column) << c.name;
    EXPECT_EQ(app->ax->get_title(), "Plot of " + c.selected) << c.name;
    EXPECT_EQ(app->last_plot_update, now) << c.name;
    TearDown();
    SetUp();
  }
}

TEST_F(TimePlotTest, ChoosingAColumnRebuildsFromTheHistoryAndDrawsAtOnce) {
  start_at();
  app->timestamp_var->set(false);
  receive({"1,2,3\n", "1,,5\n", "[ok] 4,5,6\n"});
  app->timestamp_var->set(true);
  receive({"7,8,9\n"});  // shown with its time stamp
  now += 10;
  choose("Column 3");
  EXPECT_EQ(app->plot_column, 2);
  // The rebuild drops the empty field of "1,,5" (which then has no column 3) and cuts what looks
  // like a prefix, time stamp or not.
  ASSERT_EQ(app->raw_plot_data.size(), 4u);
  EXPECT_EQ(std::vector<double>(app->raw_plot_data[1].begin(), app->raw_plot_data[1].end()),
            (std::vector<double>{1, 5}));
  EXPECT_EQ(drawn_values(), (std::vector<double>{3.0, 6.0, 9.0}));
  EXPECT_EQ(app->ax->get_title(), "Plot of Column 3");
}

TEST_F(TimePlotTest, ChosenNamesMapToColumnsAndTheReplayedLabelLineHasTheLastWord) {
  start_at();
  receive({"#setlabel Column A,Column 7\n", "1,2\n"});
  choose("Column A");  // "Column " followed by no number: nothing selected, nothing rebuilt
  EXPECT_FALSE(app->plot_column);
  // "Column 7" maps to index 6; the rebuild then replays the label line, which keeps the chosen
  // name where it stands in the list.
  choose("Column 7");
  EXPECT_EQ(app->plot_column, 1);
  EXPECT_EQ(app->column_var->get(), "Column 7");
  // "Column 0" maps to -1; the replay keeps no position below 0 and selects the first name.
  choose("Column 0");
  EXPECT_EQ(app->plot_column, 0);
  EXPECT_EQ(app->column_var->get(), "Column A");
}

TEST_F(TimePlotTest, AColumnBelowZeroReadsNoValue) {
  start_at();
  receive({"1,2\n"});
  app->plot_column = -1;  // what "Column 0" maps to before any label line is replayed
  now += 500;
  app->update_plot();
  EXPECT_EQ(drawn_values(), std::vector<double>{1.0}) << "the last picture stays";
  EXPECT_EQ(app->last_plot_update, now);
  receive({"3,4\n"});
  EXPECT_EQ(app->raw_plot_data.size(), 2u);
}

TEST_F(TimePlotTest, AColumnChangeWhileFrozenRebuildsFromTheHistoryAsItStood) {
  start_at();
  receive({"1,10\n", "2,20\n"});
  app->toggle_freeze();
  queue({"3,30\n"});
  choose("Column 2");
  EXPECT_EQ(app->plot_data_buffer.size(), 1u) << "nothing is drained while frozen";
  EXPECT_EQ(app->raw_plot_data.size(), 2u);
  app->toggle_freeze();
  app->process_plot_buffer();
  EXPECT_EQ(app->raw_plot_data.size(), 3u);
  EXPECT_EQ(app->raw_plot_data.back().values()[1], 30.0);
}

// A cut of a few rows is freed where it happens; one of many thousands (the largest Max Lines
// lowered to a few) is freed off the GUI thread: the rows kept are the same either way.
TEST_F(TimePlotTest, MaxLinesCutsTheHistoryAndPlotRowsAtOnceAndTheRawRowsLater) {
  const struct { int received, lowered_to; } cases[] = {{800, 500}, {30'000, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.received) + " lines, Max Lines " + std::to_string(c.lowered_to));
    AppTest::TearDown();
    AppTest::SetUp();
    start_at();
    app->max_lines_var->set(c.received);
    app->update_max_lines();
    std::vector<std::string> lines;
    for (int i = 0; i < c.received; ++i) lines.push_back(std::to_string(i) + "\n");
    app->timestamp_var->set(false);
    receive(lines);
    app->max_lines_var->set(c.lowered_to);
    app->update_max_lines();
    const auto kept = static_cast<std::size_t>(c.lowered_to);
    const std::string first_kept = std::to_string(c.received - c.lowered_to);
    EXPECT_EQ(app->full_text_history.size(), kept);
    EXPECT_EQ(app->full_text_history.front(), first_kept + "\n");
    ASSERT_EQ(app->plot_data.size(), kept);
    EXPECT_EQ(app->plot_data.front().values()[0], std::stod(first_kept));
    EXPECT_EQ(app->plot_data.back().values()[0], c.received - 1.0);
    EXPECT_EQ(app->raw_plot_data.size(), static_cast<std::size_t>(c.received));
    receive({std::to_string(c.received) + "\n"});
    ASSERT_EQ(app->raw_plot_data.size(), kept);
    EXPECT_EQ(app->raw_plot_data.front().values()[0], std::stod(first_kept) + 1.0);
    EXPECT_EQ(app->raw_plot_data.back().values()[0], static_cast<double>(c.received));
  }
}

TEST_F(TimePlotTest, PlotSamplesChangeRedrawsAtOnceWithTheNewRange) {
  start_at();
  app->plot_xaxis_var->set("Sample");
  receive_rows(600);
  now += 10;
  app->sample_size_var->set(500);
  app->update_plot_sample_size();
  EXPECT_EQ(app->plot_sample_size, 500);
  EXPECT_EQ(app->ax->get_xlim().hi, 499.0);
  EXPECT_EQ(drawn_values().size(), 500u);
  app->sample_size_var->set_text("lots");
  app->update_plot_sample_size();
  EXPECT_EQ(app->sample_size_var->get(), 500) << "the box shows the length in force";
}

// Lines from a device through a pseudo-terminal, as a user sees them.
TEST_F(TimePlotTest, ADeviceNamesItsColumnsAndTheChooserReplotsAtOnce) {
  start();
  FakeDevice device;
  app->port_var->set(device.path());
  app->toggle_connection();
  ASSERT_TRUE(boxes.empty());
  std::string data = "#setlabel temp,hum\n";
  for (int i = 0; i < 2000; ++i) data += std::to_string(20 + i % 7) + "," + std::to_string(40 + i % 3) + "\n";
  device.write(data);
  ASSERT_TRUE(run_until([&] { return app->raw_plot_data.size() == 1000; }, std::chrono::seconds(10)));
  ASSERT_TRUE(run_until([&] { return app->plot_line && app->ax->get_title() == "Plot of temp"; }));
  EXPECT_EQ(choices(), (std::vector<std::string>{"temp", "hum"}));
  app->column_var->set("hum");
  emit app->column_menu->entry_chosen(1);  // as the user's choice in the list emits it
  EXPECT_EQ(app->plot_column, 1);
  EXPECT_EQ(app->ax->get_title(), "Plot of hum");
  const std::vector<double> drawn = drawn_values();
  ASSERT_EQ(drawn.size(), 200u);
  for (double v : drawn) EXPECT_GE(v, 40.0);
}

}  // namespace
}  // namespace brenvix::test

namespace brenvix::test {
namespace {

// A batch far longer than the rows kept (as after a long freeze) parses only the lines that can
// change anything; the result must be what parsing every line in an instant gives.
TEST_F(TimePlotTest, ALongBatchEndsAsIfEveryLineHadBeenParsed) {
  std::mt19937 random(7);
  const char* kinds[] = {"#setlabel a,b,c", "#setlabel x,y", "", "junk", "1,,2", "#SETLABEL q"};
  for (int round = 0; round < 12; ++round) {
    std::vector<std::string> batch;
    const int length = 600 + static_cast<int>(random() % 3000);
    for (int i = 0; i < length; ++i) {
      const unsigned r = random() % 100;
      if (r < 2 || (r < 4 && round % 3 == 0)) {
        batch.push_back(std::string(kinds[random() % 6]) + "\n");
      } else if (r < 10) {
        batch.push_back(std::to_string(i) + "\n");  // a row too short for most columns
      } else {
        batch.push_back(std::to_string(i) + "," + std::to_string(-i) + "," + std::to_string(i % 17) + "\n");
      }
    }
    const bool labelled_first = round % 2 == 1;
    // Reference: every line through the parser, then the batch's own redraw request.
    RootWindow reference_root;
    auto* reference = new SerialPlotter(&reference_root, std::make_unique<RecordingDialogs>(&boxes));
    reference->clock_ms = [] { return 5'000'000.0; };
    start_at(5'000'000.0);
    // Most rounds keep far fewer rows than the batch holds; every fourth keeps them all, so that
    // every line of the batch is parsed in turn.
    const long long max_lines = round % 4 == 3 ? 100'000 : 100;
    for (SerialPlotter* a : {reference, app}) {
      a->max_lines_var->set(max_lines);
      a->update_max_lines();
      if (labelled_first) a->process_line_for_plot("#setlabel p,q,r\n");
    }
    for (const auto& line : batch) reference->process_line_for_plot(line);
    if (reference->plot_column) reference->update_plot();
    queue_lines(batch, Queues::plot);
    app->process_plot_buffer();

    const auto values = [](const PlotRowRing& rows) {
      std::vector<std::vector<double>> out;
      for (const auto& row : rows) out.emplace_back(row.begin(), row.end());
      return out;
    };
    const std::string where = "round " + std::to_string(round);
    EXPECT_EQ(values(app->plot_data), values(reference->plot_data)) << where;
    EXPECT_EQ(values(app->raw_plot_data), values(reference->raw_plot_data)) << where;
    EXPECT_EQ(app->column_choices, reference->column_choices) << where;
    const auto listed = [](const SerialPlotter& a) {
      std::vector<std::string> out;
      for (int i = 0; i < a.column_menu->count(); ++i)
        out.push_back(a.column_menu->itemText(i).toStdString());
      return out;
    };
    EXPECT_EQ(listed(*app), listed(*reference)) << where;
    EXPECT_EQ(app->column_var->get(), reference->column_var->get()) << where;
    EXPECT_EQ(app->plot_column, reference->plot_column) << where;
    EXPECT_EQ(app->last_plot_update, reference->last_plot_update) << where;
    ASSERT_EQ(static_cast<bool>(app->plot_line), static_cast<bool>(reference->plot_line)) << where;
    if (app->plot_line) {
      EXPECT_TRUE(same_values(app->plot_line->ydata(), reference->plot_line->ydata())) << where;
      EXPECT_EQ(app->ax->get_title(), reference->ax->get_title()) << where;
    }
    TearDown();
    SetUp();
  }
}

}  // namespace
}  // namespace brenvix::test

namespace brenvix::test {
namespace {

// Each accepted time-plot redraw refreshes the analysis tab that is shown, and only that one.
TEST_F(TimePlotTest, AnAcceptedRedrawRefreshesTheShownAnalysisTab) {
  start_at();
  receive_rows(10);
  EXPECT_FALSE(app->fft_line) << "the Serial Output tab is shown";
  app->notebook->setCurrentWidget(app->fft_tab);
  now += 100;
  receive_rows(1, 10);
  app->finish_analysis_jobs();
  EXPECT_FALSE(app->fft_line) << "a dropped request refreshes nothing";
  now += 100;
  receive_rows(1, 11);
  app->finish_analysis_jobs();
  ASSERT_TRUE(app->fft_line);
  EXPECT_EQ(app->fft_line->xdata().size(), 5u) << "11 values give 5 bins after bin 0";
}

}  // namespace
}  // namespace brenvix::test
