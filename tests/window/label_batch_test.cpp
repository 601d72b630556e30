// Label lines and numeric rows parsed in one pump tick leave the columns, the column box, the
// title and the drawn values as parsing them one tick at a time does (where the tick redraws once
// for its label lines), also when a redraw fails on the way; and a storm of label lines writes
// the column box once.
#include <algorithm>
#include <iterator>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/nan_compare.h"
#include "tests/window/app_fixture.h"
#include "ui/choice_combobox.h"
#include "ui/plot/axes.h"
#include "ui/plot/line.h"
#include "ui/round_toggle.h"
#include "ui/settings_variable.h"

namespace brenvix::test {
namespace {

constexpr double kNow = 5'000'000.0;

// Label lines that rename, reorder, shrink and grow the columns, fall back to one whole name, or
// change nothing.
const char* const kLabels[] = {"#setlabel a,b,c",      "#setlabel x,y",      "#setlabel",   "#setlabel c,b,a",
                               "#setlabel p q r s",    "#setlabel ,,,",      "#setlabel b", "#setlabelX,Y",
                               "#setlabel Column 2,z", "  #setlabel b,x,b  "};

std::vector<std::string> random_lines(std::mt19937& random, int count) {
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i) {
    const unsigned r = random() % 10;
    if (r < 5) {
      lines.push_back(std::string(kLabels[random() % std::size(kLabels)]) + "\n");
    } else if (r < 6) {
      lines.push_back("junk\n");
    } else {
      std::string row = std::to_string(i);
      for (unsigned v = random() % 4; v > 0; --v) row += "," + std::to_string(i * 10 + v);
      lines.push_back(row + "\n");
    }
  }
  return lines;
}

bool is_label(const std::string& line) {
  return line.find("#setlabel") != std::string::npos;
}
bool names_nothing(const std::string& line) {
  return line == "#setlabel\n";
}

// A batch whose last label line names nothing, after one that did, redraws once at its end: the
// picture the earlier line asked for would have been replaced within the same tick anyway.
bool redraws_at_end(const std::vector<std::string>& lines) {
  const auto last = std::find_if(lines.rbegin(), lines.rend(), is_label);
  return last != lines.rend() && names_nothing(*last) &&
         std::any_of(lines.begin(), lines.end(),
                     [](const std::string& line) { return is_label(line) && !names_nothing(line); });
}

std::vector<std::string> listed(const SerialPlotter& a) {
  std::vector<std::string> out;
  for (int i = 0; i < a.column_menu->count(); ++i) out.push_back(a.column_menu->itemText(i).toStdString());
  return out;
}

std::vector<std::vector<double>> values(const PlotRowRing& rows) {
  std::vector<std::vector<double>> out;
  for (const auto& row : rows) out.emplace_back(row.begin(), row.end());
  return out;
}

class LabelBatchTest : public AppTest {
 protected:
  // The application under test and a reference beside it, both with the pump stopped and the
  // clock standing still; each starts from `first` (a line per tick) when given.
  void start_both(const std::vector<std::string>& first) {
    start();
    reference_root = std::make_unique<RootWindow>();
    reference = new SerialPlotter(reference_root.get(), std::make_unique<RecordingDialogs>(&boxes));
    for (SerialPlotter* a : {app, reference}) {
      a->stop_event.set();
      a->clock_ms = [] { return kNow; };
      for (const std::string& line : first) feed(*a, {line});
    }
  }
  static void feed(SerialPlotter& a, const std::vector<std::string>& lines) {
    LineBatch batch;
    for (const std::string& line : lines) batch.add_line(line);
    a.plot_data_buffer.append(batch);
    a.process_plot_buffer();
  }
  void expect_same_columns(const std::string& where) const {
    EXPECT_EQ(app->column_names, reference->column_names) << where;
    EXPECT_EQ(app->column_choices, reference->column_choices) << where;
    EXPECT_EQ(listed(*app), listed(*reference)) << where;
    EXPECT_EQ(app->column_var->get(), reference->column_var->get()) << where;
    EXPECT_EQ(app->plot_column, reference->plot_column) << where;
  }
  void TearDown() override {
    reference_root.reset();
    AppTest::TearDown();
  }

  std::unique_ptr<RootWindow> reference_root;
  SerialPlotter* reference = nullptr;
};

TEST_F(LabelBatchTest, OneTickLeavesWhatATickPerLineLeaves) {
  std::mt19937 random(5);
  const std::vector<std::vector<std::string>> starts = {
      {}, {"1,2,3\n"}, {"#setlabel u,v,w\n", "1,2,3\n"}, {"#setlabel\n"}};
  for (int round = 0; round < 24; ++round) {
    const std::string where = "round " + std::to_string(round);
    start_both(starts[static_cast<std::size_t>(round) % starts.size()]);
    if (round % 3 == 2) {
      // The trigger's sweep takes the rows of the selected column: the selection must be right
      // row by row, not only at the end of the tick.
      app->trigger_cb->click();
      reference->trigger_cb->click();
    }
    const std::vector<std::string> lines = random_lines(random, 1 + static_cast<int>(random() % 60));
    feed(*app, lines);
    for (const std::string& line : lines) feed(*reference, {line});
    if (redraws_at_end(lines)) {
      reference->last_plot_update = 0;
      reference->update_plot();
    }

    expect_same_columns(where);
    EXPECT_EQ(values(app->plot_data), values(reference->plot_data)) << where;
    EXPECT_EQ(values(app->raw_plot_data), values(reference->raw_plot_data)) << where;
    EXPECT_EQ(app->last_plot_update, reference->last_plot_update) << where;
    ASSERT_EQ(static_cast<bool>(app->plot_line), static_cast<bool>(reference->plot_line)) << where;
    if (app->plot_line) {
      EXPECT_EQ(app->ax->get_title(), reference->ax->get_title()) << where;
      EXPECT_TRUE(same_values(app->plot_line->ydata(), reference->plot_line->ydata())) << where;
    }
    TearDown();
    SetUp();
  }
}

// A redraw that fails ends the tick: the label lines before it are in place, in the widgets too.
TEST_F(LabelBatchTest, ARedrawThatFailsMidwayLeavesTheLabelLinesBeforeIt) {
  std::mt19937 random(9);
  int failures = 0;
  for (int round = 0; round < 16; ++round) {
    const std::string where = "round " + std::to_string(round);
    // Without names the first row fills the chooser while later label lines wait.
    start_both(round % 2 == 0 ? std::vector<std::string>{"#setlabel u,v,w\n"} : std::vector<std::string>{});
    const std::vector<std::string> lines = random_lines(random, 40);
    const std::size_t failing_row = 1 + random() % 8;
    // The redraw that the failing row requests fails: its row is then in plot_data only.
    for (SerialPlotter* a : {app, reference}) {
      a->clock_ms = [a, failing_row] {
        if (a->plot_data.size() == failing_row && a->raw_plot_data.size() + 1 == failing_row)
          throw std::runtime_error("no clock");
        return kNow;
      };
    }
    bool failed = false;
    try {
      feed(*app, lines);
    } catch (const std::runtime_error&) {
      failed = true;
    }
    for (const std::string& line : lines) {
      try {
        feed(*reference, {line});
      } catch (const std::runtime_error&) {
        break;  // the rest of the batch is dropped with it
      }
    }
    failures += failed ? 1 : 0;
    EXPECT_EQ(failed, app->plot_data.size() == app->raw_plot_data.size() + 1) << where;
    EXPECT_EQ(app->raw_plot_data.size(), reference->raw_plot_data.size()) << where;
    expect_same_columns(where);
    TearDown();
    SetUp();
  }
  EXPECT_GE(failures, 12) << "most rounds hold enough rows to reach the failing one";
}

// A row drawn while later label lines of the tick wait is titled with the name selected then; a
// failure ending the tick leaves that picture.
TEST_F(LabelBatchTest, ARowDrawnBeforeTheLastLabelLineShowsTheNameSelectedThen) {
  start_both({});
  app->clock_ms = [this] {
    if (app->plot_data.size() == 2) throw std::runtime_error("no clock");
    return kNow;
  };
  EXPECT_THROW(feed(*app, {"#setlabel a,b\n", "1,2\n", "3,4\n", "#setlabel c,d\n"}), std::runtime_error);
  EXPECT_EQ(app->ax->get_title(), "Plot of a");
  EXPECT_EQ(app->column_var->get(), "a");
  EXPECT_EQ(listed(*app), (std::vector<std::string>{"a", "b"}));
}

TEST_F(LabelBatchTest, AStormOfLabelLinesWritesTheColumnBoxOnce) {
  start_both({"1,2\n", "3,4\n"});
  int texts = 0;
  QObject::connect(app->column_var, &SettingsVariable::changed, [&texts] { ++texts; });
  std::vector<std::string> storm;
  for (int i = 0; i < 3000; ++i) storm.push_back("#setlabel a" + std::to_string(i) + ",b\n");
  storm.push_back("5,6\n");
  feed(*app, storm);
  EXPECT_EQ(texts, 1);
  EXPECT_EQ(listed(*app), (std::vector<std::string>{"a2999", "b"}));
  EXPECT_EQ(app->column_var->get(), "a2999") << "the first column was selected, by position";
  EXPECT_EQ(app->ax->get_title(), "Plot of a2999");
  EXPECT_EQ(app->raw_plot_data.size(), 3u);
}

}  // namespace
}  // namespace brenvix::test
