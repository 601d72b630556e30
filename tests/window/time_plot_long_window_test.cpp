// The time plot over a window of many more values than the canvas has pixel columns, inside the
// real application object, offscreen: the line drawn is thinned, yet its ends, its heights and
// the y range are those of the whole column, through appends, Max Lines and window changes.
#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "analysis/column_window.h"
#include "analysis/line_decimation.h"
#include "tests/window/app_fixture.h"
#include "ui/plot/axes.h"
#include "ui/plot/line.h"
#include "ui/settings_variable.h"

namespace brenvix::test {
namespace {

class TimePlotLongWindowTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    start();
    app->clock_ms = [this] { return now; };
    app->plot_xaxis_var->set("Sample");
    app->max_lines_var->set(1'000'000);
    app->update_max_lines();
    app->sample_size_var->set(100'000);
    app->update_plot_sample_size();
  }
  // `count` rows of two columns: noise with a rare spike in the first.
  void receive_rows(int count) {
    std::vector<std::string> lines;
    std::normal_distribution<double> noise(0.0, 1.0);
    for (int i = 0; i < count; ++i) {
      const double v = (random() % 5000 == 0 ? 100.0 : 1.0) * noise(random);
      lines.push_back(std::to_string(v) + "," + std::to_string(i) + "\n");
    }
    queue_lines(lines);
    app->process_text_buffer();
    app->process_plot_buffer();
    now += 1000;
    app->update_plot();
  }
  // Serves events while the redraw reads the rest of the window's rows, a step per event.
  void read_the_rest() {
    for (int events = 0; app->plot_rows_unread() && events < 100; ++events) QCoreApplication::processEvents();
    ASSERT_FALSE(app->plot_rows_unread());
  }
  // The line agrees with the whole window of the selected column.
  void expect_the_full_columns_picture(const char* step) {
    SCOPED_TRACE(step);
    const std::vector<double> full =
        column_window(app->plot_data, *app->plot_column, static_cast<std::size_t>(app->plot_sample_size));
    ASSERT_GT(full.size(), kDecimateAbove);
    const std::vector<double>& x = app->plot_line->xdata();
    const std::vector<double>& y = app->plot_line->ydata();
    ASSERT_FALSE(y.empty());
    EXPECT_LT(y.size(), full.size() / 4) << "thinned";
    EXPECT_EQ(x.front(), 0.0);
    EXPECT_EQ(y.front(), full.front());
    EXPECT_EQ(x.back(), static_cast<double>(full.size() - 1));
    EXPECT_EQ(y.back(), full.back());
    const auto [low, high] = std::minmax_element(full.begin(), full.end());
    const auto [drawn_low, drawn_high] = std::minmax_element(y.begin(), y.end());
    EXPECT_EQ(*drawn_low, *low);
    EXPECT_EQ(*drawn_high, *high);
    EXPECT_LE(app->ax->get_ylim().lo, *low);
    EXPECT_GE(app->ax->get_ylim().hi, *high);
    for (std::size_t k = 0; k < x.size(); ++k) {
      ASSERT_EQ(y[k], full[static_cast<std::size_t>(x[k])]) << "every point drawn is a value of the column";
    }
  }

  std::mt19937 random{7};
  double now = 1'000'000.0;
};

TEST_F(TimePlotLongWindowTest, TheThinnedLineShowsTheWholeColumn) {
  receive_rows(150'000);
  expect_the_full_columns_picture("a full window");
  receive_rows(3'000);
  expect_the_full_columns_picture("rows appended");
  app->max_lines_var->set(120'000);
  app->update_max_lines();
  receive_rows(10);
  expect_the_full_columns_picture("Max Lines lowered");
  app->sample_size_var->set(50'000);
  app->update_plot_sample_size();
  expect_the_full_columns_picture("a shorter window");
  app->sample_size_var->set(110'000);
  app->update_plot_sample_size();
  expect_the_full_columns_picture("a longer window");
  app->column_var->set("Column 2");
  app->on_column_select();
  app->finish_rebuild();
  now += 1000;
  app->update_plot();
  expect_the_full_columns_picture("another column");
}

TEST_F(TimePlotLongWindowTest, ALongerWindowIsReadOverSeveralEventsAndDrawnWhenRead) {
  app->plot_rows_per_step = 20'000;
  app->sample_size_var->set(50'000);
  app->update_plot_sample_size();
  receive_rows(150'000);
  read_the_rest();
  expect_the_full_columns_picture("the shorter window, read step by step");
  app->sample_size_var->set(140'000);
  app->update_plot_sample_size();
  ASSERT_TRUE(app->plot_rows_unread());
  EXPECT_EQ(app->plot_line->xdata().back(), 49'999.0) << "the old picture stays while rows are read";
  receive_rows(10);  // rows arriving meanwhile draw no part of the window either
  EXPECT_EQ(app->plot_line->xdata().back(), 49'999.0);
  read_the_rest();
  expect_the_full_columns_picture("the longer window, once read");
}

}  // namespace
}  // namespace brenvix::test
