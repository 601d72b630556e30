// A column change with a long history rebuilds the rows on the rebuild worker: the window keeps
// serving events meanwhile, and what it ends with equals the rebuild done at once at the moment
// of the change followed by live parsing, whatever arrives, is cleared or chosen meanwhile.
#include <QTimer>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tests/nan_compare.h"
#include "tests/window/app_fixture.h"
#include "ui/plot/axes.h"
#include "ui/plot/line.h"
#include "ui/settings_variable.h"

namespace brenvix::test {
namespace {

// Copies the rows into plain nested vectors, so that EXPECT_EQ can compare two rings and print the
// rows that differ; the length of a row is kept and compared too.
std::vector<std::vector<double>> values(const PlotRowRing& rows) {
  std::vector<std::vector<double>> out;
  for (const auto& row : rows) out.emplace_back(row.begin(), row.end());
  return out;
}

// Random received lines: rows of one to four fields (some with empty fields), label lines, blank
// and text lines.
std::vector<std::string> random_lines(std::mt19937& random, int count) {
  const char* labels[] = {"#setlabel a,b,c", "#setlabel x,y", "#setlabel", "#setlabel p q r s", "junk", ""};
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i) {
    // Out of 1000 draws about 3 give an entry of `labels` and 7 a row with an empty field, so
    // 20'000 lines hold roughly 60 and 140 of them.
    const unsigned r = random() % 1000;
    if (r < 3) {
      lines.push_back(std::string(labels[random() % 6]) + "\n");
    } else if (r < 10) {
      // i = 7 gives "7,,2" with a carriage return before the line feed, which covers the other
      // line ending as well.
      lines.push_back(std::to_string(i) + ",," + std::to_string(i % 5) + "\r\n");
    } else {
      std::string line = std::to_string(i);
      // k starts at 0 to 3, so the row gets up to three more fields, with values from -50 to 49.
      // The first field is the index i, which shows in a failure which line a row came from.
      for (unsigned k = random() % 4; k > 0; --k)
        line += "," + std::to_string(static_cast<int>(random() % 100) - 50);
      lines.push_back(line + "\n");
    }
  }
  return lines;
}

// One step of a scenario, applied alike to the window that rebuilds at once and to the one that
// rebuilds on its worker.
struct Step {
  // apply() gives each kind its meaning; `name` is read for choose alone, and `lines` is 0 for the
  // kinds that receive nothing, so those steps draw nothing from the generator.
  enum Kind { receive, tick, choose, clear, finish } kind;
  std::string name;  // the column chosen
  int lines = 0;     // lines received
};

struct Scenario {
  const char* name;
  std::vector<Step> steps;
};

Step receive(int lines) {
  return {Step::receive, "", lines};
}
Step choose(const char* name) {
  return {Step::choose, name, 0};
}
const Step kTick{Step::tick, "", 0};
const Step kClear{Step::clear, "", 0};
const Step kFinish{Step::finish, "", 0};

// Each scenario has a choose, and a finish after its last choose: the test requires that a rebuild
// went to the worker at some point and that none is pending at the end.
const Scenario kScenarios[] = {
    {"lines arrive while the rows are rebuilt",
     {choose("Column 2"), receive(500), kTick, receive(300), kTick, kFinish, kTick}},
    {"a second change supersedes the first",
     {choose("Column 1"), receive(400), kTick, choose("Column 3"), receive(200), kTick, kFinish}},
    {"Clear Data while the rows are rebuilt",
     {choose("Column 2"), receive(100), kClear, receive(300), kTick, kFinish, kTick}},
    {"a name that maps to no column while the rows are rebuilt",
     {choose("Column 2"), receive(200), choose("no such column"), receive(100), kTick, kFinish, kTick}},
    {"the unselected text chosen while the rows are rebuilt",
     {choose("Column 1"), choose("Select column"), receive(100), kTick, kFinish}},
    {"a change after the first one was installed",
     {choose("Column 3"), kFinish, receive(50), kTick, choose("Column 1"), kFinish}},
};

class ColumnRebuildTest : public AppTest {
 protected:
  static void set_sizes(SerialPlotter& a, long long max_lines, long long samples) {
    // The clock stands still at one value for both windows, so time that passes during the run
    // cannot make their results differ.
    a.clock_ms = [] { return 5'000'000.0; };
    a.max_lines_var->set(max_lines);
    // Setting the variable does not apply it; the update call does, as it would after a choice in
    // the window.
    a.update_max_lines();
    a.sample_size_var->set(samples);
    a.update_plot_sample_size();
  }
  // Takes the window as a parameter because the reference window must be fed as well as `app`. One
  // batch goes to both queues, so text and plot get the same lines in the same order.
  static void queue_to(SerialPlotter& a, const std::vector<std::string>& lines) {
    LineBatch batch;
    for (const std::string& line : lines) batch.add_line(line);
    a.text_buffer.append(batch);
    a.plot_data_buffer.append(batch);
  }
  static void apply(SerialPlotter& a, const Step& step, const std::vector<std::string>& lines) {
    switch (step.kind) {
      case Step::receive:
        queue_to(a, lines);
        break;
      case Step::tick:
        a.schedule_gui_update();
        break;
      case Step::choose:
        // The text alone leaves the drawn column as it was; on_column_select() is what applies it
        // and starts the rebuild.
        a.column_var->set(step.name);
        a.on_column_select();
        break;
      case Step::clear:
        a.clear_data();
        break;
      case Step::finish:
        // On the reference window this finds nothing to wait for, as its rebuilds are over when
        // on_column_select() returns.
        a.finish_rebuild();
        break;
    }
  }
  static void expect_same(const SerialPlotter& a, const SerialPlotter& reference, const std::string& where) {
    EXPECT_EQ(values(a.plot_data), values(reference.plot_data)) << where;
    EXPECT_EQ(values(a.raw_plot_data), values(reference.raw_plot_data)) << where;
    EXPECT_EQ(a.column_names, reference.column_names) << where;
    EXPECT_EQ(a.column_choices, reference.column_choices) << where;
    EXPECT_EQ(a.column_var->get(), reference.column_var->get()) << where;
    EXPECT_EQ(a.plot_column, reference.plot_column) << where;
    // Both windows must have a line or neither, otherwise the reference's line would be read
    // through null below. A failure here leaves this helper only; the scenario loop goes on.
    ASSERT_EQ(static_cast<bool>(a.plot_line), static_cast<bool>(reference.plot_line)) << where;
    if (a.plot_line) {
      // Drawn data may hold NaN, which is unequal to itself, so a plain == could report a
      // difference between identical lines.
      EXPECT_TRUE(same_values(a.plot_line->ydata(), reference.plot_line->ydata())) << where;
    }
  }
};

TEST_F(ColumnRebuildTest, TheRebuildOnTheWorkerEndsAsTheRebuildDoneAtOnce) {
  for (const Scenario& scenario : kScenarios) {
    // A new generator with a fixed seed for each scenario: they all start from the same history,
    // and a failure can be repeated.
    std::mt19937 random(11);
    const std::vector<std::string> history = random_lines(random, 20'000);
    RootWindow reference_root;
    // Built by hand beside the window from start(), because the fixture's `root` and `app` hold
    // one application.
    auto* reference = new SerialPlotter(&reference_root, std::make_unique<RecordingDialogs>(&boxes));
    reference->async_rebuild_entries = SIZE_MAX;  // always at once
    start();
    // Far below the 20'000 lines of history, so a column change goes to the worker.
    app->async_rebuild_entries = 1000;
    for (SerialPlotter* a : {reference, app}) {
      // The history limit of 30'000 is above the 20'000 lines plus the few hundred that a scenario
      // adds, while the 700 samples are fewer than the rows, so the sample limit is at work too.
      set_sizes(*a, 30'000, 700);
      queue_to(*a, history);
      a->schedule_gui_update();
    }
    bool went_async = false;
    for (std::size_t s = 0; s < scenario.steps.size(); ++s) {
      const Step& step = scenario.steps[s];
      // Drawn once and handed to both windows; a second draw would move the generator on and feed
      // them different lines.
      const std::vector<std::string> lines = random_lines(random, step.lines);
      apply(*reference, step, lines);
      apply(*app, step, lines);
      // Looked at right after the choice, since a later finish ends the pending state. One such
      // choice is enough, as a name without a column need not start a rebuild.
      if (step.kind == Step::choose) went_async = went_async || app->rebuild_pending();
      // The plot queue waits while the rows are rebuilt, so the two may differ until the end.
    }
    EXPECT_TRUE(went_async) << scenario.name;
    EXPECT_FALSE(app->rebuild_pending()) << scenario.name;
    expect_same(*app, *reference, scenario.name);
    // Gives the next scenario a new window and folder. The last SetUp() is matched by the
    // TearDown() that the test framework calls.
    TearDown();
    SetUp();
  }
}

// Lines that keep every column defined: "i,2i,3i", with a label line in the middle.
void fill_history(SerialPlotter& a, int count) {
  // Writes straight into the history under its lock and bypasses the queues, so no plot rows exist
  // until a rebuild makes them. The entries carry the time stamp prefix that the rebuild has to
  // get past.
  std::lock_guard lock(a.history_lock);
  for (int i = 0; i < count; ++i) {
    if (i == count / 2) a.full_text_history.push_back("[12:00:00.000] #setlabel x,y,z\n");
    a.full_text_history.push_back("[12:00:00.000] " + std::to_string(i) + "," + std::to_string(2 * i) + "," +
                                  std::to_string(3 * i) + "\n");
  }
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// Sanitizers slow the run down a lot, so a tenth of the length is used with them.
constexpr int kLongHistory = 100'000;
#else
constexpr int kLongHistory = 1'000'000;
#endif

TEST_F(ColumnRebuildTest, TheWindowServesEventsWhileALongHistoryIsRebuilt) {
  start();
  // One more than the row count, because fill_history() adds a label line; otherwise the oldest
  // row would be dropped.
  set_sizes(*app, kLongHistory + 1, 10'000);
  fill_history(*app, kLongHistory);
  app->column_var->set("Column 2");
  app->on_column_select();
  ASSERT_TRUE(app->rebuild_pending()) << "the handler returned before the rows were rebuilt";
  int ticks_while_pending = 0;
  QTimer timer;
  timer.setInterval(1);
  // The timer fires on the GUI thread, so a tick counted while the rebuild is pending proves that
  // the event loop was running. Had the handler done the work itself, the count would stay 0.
  QObject::connect(&timer, &QTimer::timeout, [&] { ticks_while_pending += app->rebuild_pending() ? 1 : 0; });
  timer.start();
  ASSERT_TRUE(run_until([&] { return !app->rebuild_pending(); }, std::chrono::seconds(120)));
  timer.stop();
  EXPECT_GE(ticks_while_pending, 1);

  EXPECT_EQ(app->column_names, (std::vector<std::string>{"x", "y", "z"}));
  EXPECT_EQ(app->plot_column, 1);
  // The label line is in the history but makes no row: 1'000'001 entries give 1'000'000 rows.
  ASSERT_EQ(app->raw_plot_data.size(), static_cast<std::size_t>(kLongHistory));
  ASSERT_EQ(app->plot_data.size(), 10'000u);
  EXPECT_EQ(std::vector<double>(app->raw_plot_data.front().begin(), app->raw_plot_data.front().end()),
            (std::vector<double>{0, 0, 0}));
  // For 1'000'000 rows the last one is 999'999, 1'999'998, 2'999'997. Doubles hold such whole
  // numbers exactly, so no tolerance is needed.
  const double last = kLongHistory - 1;
  EXPECT_EQ(std::vector<double>(app->plot_data.back().begin(), app->plot_data.back().end()),
            (std::vector<double>{last, 2 * last, 3 * last}));
  ASSERT_TRUE(app->plot_line);
  const std::vector<double> drawn = app->plot_line->ydata();
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(drawn.back(), 2 * last);
}

TEST_F(ColumnRebuildTest, ClosingWhileTheRowsAreRebuiltStopsTheWorkAndInstallsNothing) {
  start();
  app->async_rebuild_entries = 1000;
  set_sizes(*app, 100'000, 1000);
  fill_history(*app, 50'000);
  app->column_var->set("Column 3");
  app->on_column_select();
  ASSERT_TRUE(app->rebuild_pending());
  app->on_close();
  EXPECT_FALSE(app->rebuild_pending());
  EXPECT_EQ(exit_statuses, (std::vector<int>{0}));
  app->finish_rebuild();  // the worker has stopped: nothing waits, nothing is installed
  // Empty is the proof that nothing was installed, since fill_history() put no rows there itself.
  EXPECT_TRUE(app->raw_plot_data.empty());
}

}  // namespace
}  // namespace brenvix::test
