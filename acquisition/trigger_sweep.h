#pragma once
// The edge trigger: off, armed (waiting for two values of the selected column to cross the
// threshold) or sweeping (recording the next window of rows), and the rows that the time plot
// shows meanwhile.
//
// GUI thread only, like the rest of the plot state; not synchronised.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "acquisition/plot_row.h"
#include "acquisition/trigger_seed.h"
#include "acquisition/trigger_threshold.h"

namespace brenvix {

// True when two consecutive values of `column` among the rows [first, last) cross `threshold`:
// rising (`edge` exactly "rising") when the earlier value is below it and the later one reaches
// it, falling (any other text) when the earlier is above it and the later reaches it. Rows too
// short for the column are skipped, so a pair is formed by the nearest earlier row that has it.
// Plain IEEE comparisons, so a NaN value or a NaN threshold never crosses.
template <class RowIterator>
bool check_trigger(RowIterator first, RowIterator last, std::size_t column, double threshold,
                   std::string_view edge) {
  const bool rising = edge == "rising";
  bool have_earlier = false;
  double earlier = 0.0;
  for (; first != last; ++first) {
    const PlotRow& row = *first;
    if (row.size() <= column) continue;
    const double later = row[column];
    if (have_earlier &&
        (rising ? earlier < threshold && threshold <= later : earlier > threshold && threshold >= later)) {
      return true;
    }
    earlier = later;
    have_earlier = true;
  }
  return false;
}

// The trigger's index of a selected column: a column below 0 (what a "Column 0" name selects) is
// one that no row has.
inline std::size_t trigger_column(int column) {
  return column < 0 ? static_cast<std::size_t>(-1) : static_cast<std::size_t>(column);
}

// The rows the trigger has recorded, and the rows it shows. `window_length` arguments are the
// Plot Samples setting (N), read anew by the caller at each call; a value below 1 counts as 1.
//
// The time plot draws `plot_data`. While the trigger is on, the recording keeps it equal to the
// whole last sweep (armed) or to the part of the sweep recorded so far (sweeping), sharing the
// rows. It does so by appending only the rows that are new since its own last update, so that a
// recorded row costs O(1) instead of a copy of N row handles; it notices when anybody else has
// changed `plot_data` since (by its size and the identity of its first and last rows) and then
// copies the shown rows afresh, once.
class TriggerSweep {
 public:
  // The state, under the names the time plot and Clear Data read.
  bool trigger_enabled() const { return trigger_enabled_; }
  double trigger_threshold() const { return trigger_threshold_; }
  const std::string& trigger_edge() const { return trigger_edge_; }
  // Rows collected while armed, newest last; at most int(1.5 × N) of them.
  const PlotRowRing& trigger_buffer() const { return trigger_buffer_; }
  // The current or last sweep; replaced or emptied, never shortened.
  const PlotRows& trigger_plot_data() const { return trigger_plot_data_; }
  // True: armed. False: sweeping, or off.
  bool trigger_sweep_complete() const { return trigger_sweep_complete_; }
  // The next write index into the sweep while sweeping; also where the sweep gap starts.
  std::size_t trigger_sweep_position() const { return trigger_sweep_position_; }

  // A new threshold applies from the next edge test on, to rows already collected too.
  void set_trigger_threshold(double threshold) { trigger_threshold_ = threshold; }
  // "rising" selects the rising edge, any other text the falling edge.
  void set_trigger_edge(std::string edge) { trigger_edge_ = std::move(edge); }

  // Switches the trigger on, seeded with the newest N rows of `plot_data` (which it does not
  // change): armed when they are N or none, else sweeping on from after them. With rows and a
  // selected column it also sets the automatic threshold and returns it for the spinbox.
  std::optional<AutomaticThreshold> switch_on(const PlotRowRing& plot_data, long long window_length,
                                              std::optional<std::size_t> plot_column);
  // The same from a seed read to the end from `plot_data` as it is now (its rows are taken), for
  // the window and column it was read for.
  std::optional<AutomaticThreshold> switch_on(TriggerSeed& seed);
  // Switches the trigger off and forgets the sweep; `plot_data` keeps what it shows.
  void switch_off();
  // Clear Data: forgets the sweep and re-arms a trigger that is on. The caller empties
  // `plot_data` itself.
  void clear();

  // Records one numeric row (the trigger is on and `plot_column` is selected):
  // - armed: `row` joins `trigger_buffer`; `plot_data` becomes the whole sweep; a crossing in the
  //   newest 50 rows of the buffer starts a sweep at position 0. No redraw.
  // - sweeping: `row` is written at the position; `plot_data` becomes the sweep's first
  //   `trigger_sweep_position` rows; `update_plot` is called once; then, when the position has
  //   reached N, the sweep is complete and the trigger armed again.
  // An error thrown by `update_plot` leaves the recording as it was at that moment (the sweep not
  // yet marked complete) and passes on to the caller. `plot_data`'s bound is raised when the
  // sweep holds more rows, so the caller must set the bound it wants before its own appends.
  void record_row(const PlotRow& row, std::size_t plot_column, long long window_length,
                  PlotRowRing& plot_data, const std::function<void()>& update_plot);

  // Whether the time plot blanks the sweep gap: the trigger is sweeping and `plot_data_rows`
  // (the length of `plot_data`) fill the window.
  bool shows_sweep_gap(std::size_t plot_data_rows, long long window_length) const;

 private:
  // Makes `plot_data` the first `count` rows of the sweep (all of them when it holds fewer).
  void show_sweep_prefix(PlotRowRing& plot_data, std::size_t count);
  // The sweep was replaced: the next update copies the shown rows afresh.
  void forget_shown();
  // plot_data ends with the first `count` rows of the sweep.
  void remember_shown(std::size_t count);
  // Writes `row` into the sweep at `index` (at most its length).
  void write_sweep_row(std::size_t index, const PlotRow& row);

  bool trigger_enabled_ = false;
  double trigger_threshold_ = 0.0;
  std::string trigger_edge_ = "rising";
  PlotRowRing trigger_buffer_;
  PlotRows trigger_plot_data_;
  bool trigger_sweep_complete_ = false;
  std::size_t trigger_sweep_position_ = 0;

  // What the recording last left in `plot_data`: `shown_rows` rows, of which the first
  // `shown_matching` are still the sweep's own (a row written into the sweep since lowers it).
  // `shown_first` and `shown_last` are held so that their identity proves `plot_data` untouched.
  bool shown_known_ = false;
  std::size_t shown_rows_ = 0;
  std::size_t shown_matching_ = 0;
  PlotRow shown_first_;
  PlotRow shown_last_;
};

}  // namespace brenvix
