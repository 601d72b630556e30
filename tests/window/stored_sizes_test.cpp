// Max Lines and Plot Samples as a hand-edited settings file may hold them (far above the offered
// choices, zero, negative): used as stored, shown in their boxes, written back unchanged at close,
// and never a reason for the window to fail.
#include <QAccessible>
#include <QComboBox>
#include <QTabWidget>
#include <climits>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "acquisition/config_file.h"
#include "tests/window/app_fixture.h"
#include "ui/plot/axes.h"
#include "ui/plot/line.h"
#include "ui/plot/time_axis.h"
#include "ui/round_toggle.h"
#include "ui/settings_variable.h"

namespace brenvix::test {
namespace {

// Asks the accessibility interface for the box's value, since a stored size need not be one of the
// entries in its list. Without an interface the placeholder text makes the comparison fail
// readably instead of following a null pointer.
std::string shown(QComboBox* combo) {
  const QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(combo);
  return accessible != nullptr ? accessible->text(QAccessible::Value).toStdString() : "(no accessible value)";
}

class StoredSizesTest : public AppTest {
 protected:
  SerialPlotter& start_with(long long max_text_lines, long long plot_sample_size) {
    write_config(R"({"max_text_lines": )" + std::to_string(max_text_lines) + R"(, "plot_sample_size": )" +
                 std::to_string(plot_sample_size) + "}");
    start();
    // From here on time moves only when a test changes `now`, so it decides whether a redraw is
    // due.
    app->clock_ms = [this] { return now; };
    return *app;
  }
  // `count` rows "i,10i" as the reader queues them, shown and parsed by one pump tick.
  void receive_rows(int count) {
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) lines.push_back(std::to_string(i) + "," + std::to_string(10 * i) + "\n");
    queue_lines(lines);
    // A full second puts the tick past the redraw interval, so the same call that takes in the
    // rows may also draw them.
    now += 1000;
    app->schedule_gui_update();
  }
  // Closes the window and reads back what the settings file holds then.
  StoredSettings close_and_read_back() {
    // The settings are written by on_close(), so the file is read only after it. Window and
    // pointers are then cleared together, which lets a loop call start_with() again for its next
    // case without touching the deleted objects.
    app->on_close();
    delete root;
    root = nullptr;
    app = nullptr;
    const ConfigLoad load = load_config_file(folder / "brenvix_config.json");
    EXPECT_EQ(load.error, std::nullopt);
    return settings_from_config(load.mapping);
  }
  // Places in the window that have no value yet hold a non-finite number, so the line can be
  // longer than the data; only finite entries count as drawn.
  std::size_t drawn_values() const {
    std::size_t finite = 0;
    for (double v : app->plot_line->ydata()) finite += std::isfinite(v) ? 1 : 0;
    return finite;
  }

  double now = 1'000'000.0;
};

TEST_F(StoredSizesTest, StoredSizesAreUsedShownAndWrittenBackUnchanged) {
  // Each side goes to its extremes in some row, up to LLONG_MAX samples. Sizes like these must not
  // be turned into memory of the same size, nor overflow when the window's end is worked out.
  const struct {
    long long max_text_lines;
    long long plot_sample_size;
  } cases[] = {
      {20'000'000, 2'000'000},
      {20'000'000, 0},
      {20'000'000, -5},
      {-5, 300},
      {0, 200},
      {1'000'000'000'000'000'000LL, LLONG_MAX},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.max_text_lines) + " / " + std::to_string(c.plot_sample_size));
    SerialPlotter& a = start_with(c.max_text_lines, c.plot_sample_size);
    EXPECT_EQ(a.max_text_lines, c.max_text_lines);
    EXPECT_EQ(a.max_plot_buffer_size, c.max_text_lines);
    EXPECT_EQ(a.plot_sample_size, c.plot_sample_size);
    EXPECT_EQ(a.full_text_history.bound(), ring_bound(c.max_text_lines));
    EXPECT_EQ(shown(a.max_lines_combo), std::to_string(c.max_text_lines));
    EXPECT_EQ(shown(a.sample_size_combo), std::to_string(c.plot_sample_size));
    EXPECT_EQ(a.max_lines_combo->count(), 5) << "the choice lists do not change";
    EXPECT_EQ(a.sample_size_combo->count(), 7);
    // The x positions are made for the part of the window that can show values, not for all of it.
    EXPECT_EQ(a.time_axis.x_cache.size(), covered_entries(c.plot_sample_size, 0));
    // However long the window is, the x cache stays within this limit; a cache with one entry per
    // sample could not be allocated for the last case.
    EXPECT_LE(a.time_axis.x_cache.size(), kWholeWindowEntries);

    receive_rows(30);
    // The 30 rows are cut to what the history can hold, and ring_bound() gives that for zero and
    // negative settings as well. If nothing is kept, there must be no plot line either.
    const std::size_t kept = std::min<std::size_t>(30, ring_bound(c.max_text_lines));
    EXPECT_EQ(a.full_text_history.size(), kept);
    if (c.plot_sample_size >= 1) {
      EXPECT_EQ(a.raw_plot_data.size(), kept);
      EXPECT_EQ(a.plot_line != nullptr, kept > 0);
    }

    const StoredSettings saved = close_and_read_back();
    EXPECT_EQ(saved.max_text_lines, c.max_text_lines);
    EXPECT_EQ(saved.plot_sample_size, c.plot_sample_size);
  }
}

TEST_F(StoredSizesTest, AChoicePickedInTheWindowReplacesTheStoredSizes) {
  start_with(20'000'000, -5);
  // Setting the variable alone does not change the size in use; the handler called after it takes
  // the new value over, as it would after a pick in the box.
  app->max_lines_var->set(500);
  app->update_max_lines();
  app->sample_size_var->set(200);
  app->update_plot_sample_size();
  EXPECT_EQ(app->max_text_lines, 500);
  EXPECT_EQ(app->plot_sample_size, 200);
  const StoredSettings saved = close_and_read_back();
  EXPECT_EQ(saved.max_text_lines, 500);
  EXPECT_EQ(saved.plot_sample_size, 200);
}

TEST_F(StoredSizesTest, AWindowLongerThanTheChoicesDrawsItsValuesOverTheWholeRange) {
  SerialPlotter& a = start_with(20'000'000, 2'000'000);
  a.plot_xaxis_var->set("Sample");
  receive_rows(5);
  now += 1000;
  a.update_plot();
  ASSERT_TRUE(a.plot_line);
  EXPECT_EQ(drawn_values(), 5u);
  EXPECT_LE(a.plot_line->ydata().size(), kWholeWindowEntries);
  EXPECT_EQ(a.plot_line->xdata().size(), a.plot_line->ydata().size());
  // Sample positions count from 0, so a window of 2,000,000 ends at 1,999,999. The line itself is
  // far shorter, yet the axis spans the whole window.
  EXPECT_EQ(a.ax->get_xlim().hi, 1'999'999.0) << "the x range is the window's, whatever is drawn";

  a.plot_xaxis_var->set("Time");
  a.sampling_freq_var->set(50.0);
  // Takes effect although the clock has not moved. At 50 Hz the range now ends at 1,999,999 / 50 =
  // 39,999.98 s, and the fifth value, index 4, lies at 0.08 s.
  a.update_plot_xaxis();
  EXPECT_DOUBLE_EQ(a.ax->get_xlim().hi, 1'999'999.0 / 50.0);
  EXPECT_EQ(a.ax->get_xlabel(), "Time (s)");
  EXPECT_EQ(a.plot_line->xdata()[4], 4.0 / 50.0);
}

TEST_F(StoredSizesTest, PlotSamplesBelowOneDrawsNoPlotAndBreaksNothing) {
  for (const long long length : {0LL, -5LL}) {
    SCOPED_TRACE(length);
    SerialPlotter& a = start_with(1000, length);
    // The FFT tab is in front and the window visible while the rows arrive, so the other views are
    // exercised with these lengths and not just the plot.
    a.notebook->setCurrentWidget(a.fft_tab);
    root->show();
    receive_rows(30);
    ASSERT_EQ(a.plot_column, 0) << "the first numeric row selects the first column";
    EXPECT_EQ(a.last_plot_update, now) << "the redraw got as far as the window's values";
    EXPECT_FALSE(a.plot_line) << "nothing is drawn";
    EXPECT_TRUE(a.time_axis.x_cache.empty());
    EXPECT_EQ(a.raw_plot_data.size(), 30u) << "every row of the batch is kept";
    now += 1000;
    EXPECT_NO_THROW(a.update_plot_xaxis());
    EXPECT_FALSE(a.plot_line);

    // A column chosen, the trigger switched on and more rows: still nothing drawn, nothing broken.
    a.column_var->set("Column 2");
    // Choosing a column fills raw_plot_data again from the history, so the 30 rows are there
    // without anything new being received.
    a.on_column_select();
    EXPECT_EQ(a.plot_column, 1);
    EXPECT_EQ(a.raw_plot_data.size(), 30u) << "rebuilt from the history";
    a.trigger_cb->click();
    receive_rows(5);
    EXPECT_FALSE(a.plot_line);
    for (QWidget* tab : {a.plot_tab, a.fft_tab, a.wavelet_tab, a.emd_tab}) {
      a.notebook->setCurrentWidget(tab);
      // grab() renders the window into a pixmap, which runs the painting code of the tab in front;
      // each of the four tabs gets its turn.
      EXPECT_FALSE(root->grab().isNull()) << "the window paints";
    }
    const StoredSettings saved = close_and_read_back();
    EXPECT_EQ(saved.plot_sample_size, length);
  }
}

}  // namespace
}  // namespace brenvix::test
