// The sweep recording against a plain model of it that copies every list it is told to copy:
// long random runs of rows, Plot Samples changes, switching, Clear Data and changes made to the
// plot rows elsewhere must leave the same rows shown, the same sweep and the same redraws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "acquisition/trigger_sweep.h"
#include "tests/acquisition/plot_rows.h"

namespace brenvix {
namespace {

using testing::row_of;

// The recording as a list of steps, every copy a full copy.
struct Model {
  bool enabled = false;
  double threshold = 0.0;
  std::string edge = "rising";
  // Rows collected while armed, searched for a crossing. The seed rows of `switch_on` never go in
  // here.
  PlotRows buffer;
  // The last sweep, overwritten in place from the front while a new one is recorded. It can be
  // longer than the window after Plot Samples was lowered.
  PlotRows sweep;
  // True while armed, that is, waiting for a crossing; false while sweeping and while switched
  // off.
  bool complete = false;
  std::size_t position = 0;
  PlotRows plot_data;
  std::vector<std::string> redraws;

  static std::size_t window(long long n) { return n < 1 ? 1 : static_cast<std::size_t>(n); }

  // Three plot rows and a window of 5 seed three rows and go on sweeping at position 3; a window
  // of 2 takes the newest two and is armed at once. Without rows it is armed with an empty sweep.
  void switch_on(long long n) {
    enabled = true;
    buffer.clear();
    if (!plot_data.empty()) {
      const std::size_t seed = std::min(window(n), plot_data.size());
      sweep.assign(plot_data.end() - static_cast<std::ptrdiff_t>(seed), plot_data.end());
      position = sweep.size();
      complete = sweep.size() >= window(n);
    } else {
      sweep.clear();
      complete = true;
      position = 0;
    }
  }
  void switch_off() {
    enabled = false;
    buffer.clear();
    sweep.clear();
    complete = false;
    position = 0;
  }
  void clear() {
    plot_data.clear();
    buffer.clear();
    sweep.clear();
    // Clearing re-arms a trigger that is on; one that is off keeps `complete` false.
    complete = enabled;
    position = 0;
  }
  // Must be called only while the trigger is on. Armed, a row goes to the buffer and asks for no
  // redraw; sweeping, it goes to the sweep and asks for one.
  void record(const PlotRow& row, std::size_t column, long long n) {
    const std::size_t N = window(n);
    if (complete) {
      buffer.push_back(row);
      // Rounded down: a window of 5 keeps 7 rows. A window of 1 keeps one row, so no pair can ever
      // cross.
      const auto bound = static_cast<std::size_t>(static_cast<double>(N) * 1.5);
      if (buffer.size() > bound)
        buffer.erase(buffer.begin(), buffer.end() - static_cast<std::ptrdiff_t>(bound));
      // Done for each armed row, which also undoes changes made to the plot rows elsewhere.
      plot_data = sweep;
      const std::size_t tested = std::min<std::size_t>(50, buffer.size());
      if (buffer.size() >= 2 && check_trigger(buffer.end() - static_cast<std::ptrdiff_t>(tested),
                                              buffer.end(), column, threshold, edge)) {
        // The crossing row itself does not enter the sweep; recording starts with the row after
        // it.
        complete = false;
        position = 0;
      }
      return;
    }
    // A raised window makes the sweep grow at its end. With 5 rows, position 2 and a window now 8,
    // the next row becomes the sixth and the position jumps to 6.
    if (sweep.size() < N) {
      sweep.push_back(row);
      position = sweep.size();
    } else {
      // The position can stand at the end of a full sweep: 5 rows at position 5 of 8, then the
      // window lowered to 3. The row is then not written, but the position still moves to 6 and
      // ends the sweep.
      if (position < sweep.size()) sweep[position] = row;
      ++position;
    }
    plot_data.assign(sweep.begin(),
                     sweep.begin() + static_cast<std::ptrdiff_t>(std::min(position, sweep.size())));
    // Noted before the sweep is marked complete, so the redraw for the last row still sees it
    // sweeping.
    redraws.push_back(describe(plot_data, position, complete));
    if (position >= N) {
      complete = true;
      buffer.clear();
    }
  }

  // What a redraw sees: the position, the state and the rows it would draw.
  static std::string describe(const PlotRows& rows, std::size_t position, bool complete) {
    // Rows are told apart by the address of their values, so an equal row stored elsewhere counts
    // as a different one.
    std::string text = std::to_string(position) + (complete ? "a" : "s") + ":";
    for (const PlotRow& row : rows)
      text += std::to_string(reinterpret_cast<std::uintptr_t>(row.begin())) + ",";
    return text;
  }
};

TEST(TriggerSweepModel, RandomRunsShowTheSameRowsAsFullCopies) {
  const long long windows[] = {1, 2, 3, 5, 8, 20, 40};
  for (unsigned seed = 1; seed <= 40; ++seed) {
    std::mt19937 random(seed);
    auto chance = [&](int percent) { return std::uniform_int_distribution<int>(0, 99)(random) < percent; };
    Model model;
    TriggerSweep trigger;
    PlotRowRing plot_data(1000);
    std::vector<std::string> redraws;
    long long n = 5;
    // The one-value rows made below lack this column, so the edge test has to cope with short
    // rows.
    const std::size_t column = 1;

    for (int step = 0; step < 3000; ++step) {
      // Out of 1000 draws, 24 go to changes of settings or data and the rest to rows, which leaves
      // sweeps time to finish between disturbances.
      const int kind = std::uniform_int_distribution<int>(0, 999)(random);
      if (kind < 8) {
        n = windows[std::uniform_int_distribution<std::size_t>(0, std::size(windows) - 1)(random)];
      } else if (kind < 14) {
        if (trigger.trigger_enabled()) {
          trigger.switch_off();
          model.switch_off();
        } else {
          // Without a column no automatic threshold is set, so the threshold stays equal to the
          // model's.
          trigger.switch_on(plot_data, n, std::nullopt);
          model.switch_on(n);
        }
      } else if (kind < 16) {
        trigger.clear();
        plot_data.clear();
        model.clear();
      } else if (kind < 20) {
        // A change of column rebuilds the plot rows from the history, with fresh rows.
        const std::size_t rows = std::uniform_int_distribution<std::size_t>(0, 8)(random);
        plot_data.clear();
        model.plot_data.clear();
        for (std::size_t i = 0; i < rows; ++i) {
          const PlotRow fresh = row_of({0, 0});
          plot_data.push_back(fresh);
          // Both sides get the very same row, since redraws are compared by address.
          model.plot_data.push_back(fresh);
        }
      } else if (kind < 24) {
        const double threshold = std::uniform_int_distribution<int>(2, 8)(random);
        trigger.set_trigger_threshold(threshold);
        model.threshold = threshold;
        const char* edge = chance(50) ? "rising" : "falling";
        trigger.set_trigger_edge(edge);
        model.edge = edge;
      } else {
        // A numeric row: sometimes too short for the column, mostly a noisy square wave.
        const double value = std::uniform_int_distribution<int>(0, 10)(random);
        const PlotRow row = chance(10) ? row_of({value}) : row_of({0, value});
        if (trigger.trigger_enabled()) {
          trigger.record_row(row, column, n, plot_data, [&] {
            redraws.push_back(Model::describe(PlotRows(plot_data.begin(), plot_data.end()),
                                              trigger.trigger_sweep_position(),
                                              trigger.trigger_sweep_complete()));
          });
          model.record(row, column, n);
        } else {
          // The plain path while the trigger is off, bounded by Max Lines.
          plot_data.set_bound(30);
          plot_data.push_back(row);
          model.plot_data.push_back(row);
          // A sweep of up to 40 rows may still be shown when the trigger goes off; the first plain
          // row cuts it to 30.
          if (model.plot_data.size() > 30)
            model.plot_data.erase(model.plot_data.begin(), model.plot_data.end() - 30);
        }
      }
      // Compared after each step, so a failure names the step where the two first part.
      ASSERT_EQ(PlotRows(plot_data.begin(), plot_data.end()), model.plot_data)
          << "seed " << seed << " step " << step;
      ASSERT_EQ(trigger.trigger_plot_data(), model.sweep) << "seed " << seed << " step " << step;
      ASSERT_EQ(PlotRows(trigger.trigger_buffer().begin(), trigger.trigger_buffer().end()), model.buffer)
          << "seed " << seed << " step " << step;
      ASSERT_EQ(trigger.trigger_sweep_complete(), model.complete) << "seed " << seed << " step " << step;
      ASSERT_EQ(trigger.trigger_sweep_position(), model.position) << "seed " << seed << " step " << step;
    }
    EXPECT_EQ(redraws, model.redraws) << "seed " << seed;
    // Guards against a run that agrees only because hardly anything was recorded.
    EXPECT_GT(model.redraws.size(), 100u) << "seed " << seed << ": the run must reach sweeps";
  }
}

}  // namespace
}  // namespace brenvix
