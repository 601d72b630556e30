#include "acquisition/trigger_sweep.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "containers/free_off_thread.h"

namespace brenvix {
namespace {

// The rows' bound and tests count a window of at least one row.
std::size_t window_rows(long long window_length) {
  return window_length < 1 ? 1 : static_cast<std::size_t>(window_length);
}

// int(1.5 × N): the product in double precision, cut toward zero (300 for 200, 499 for 333).
std::size_t buffer_bound(std::size_t window) {
  return static_cast<std::size_t>(static_cast<double>(window) * 1.5);
}

// The edge test looks at no more than this many of the newest collected rows.
constexpr std::size_t kTestWindowRows = 50;

}  // namespace

std::optional<AutomaticThreshold> TriggerSweep::switch_on(const PlotRowRing& plot_data,
                                                          long long window_length,
                                                          std::optional<std::size_t> plot_column) {
  TriggerSeed seed(plot_data, window_rows(window_length), plot_column);
  seed.advance(plot_data, TriggerSeed::kAllRows);
  return switch_on(seed);
}

std::optional<AutomaticThreshold> TriggerSweep::switch_on(TriggerSeed& seed) {
  trigger_enabled_ = true;
  clear_off_thread(trigger_buffer_);
  free_off_thread_if_large(std::exchange(trigger_plot_data_, std::move(seed.rows())), kFreeOffThreadSlots);
  const std::size_t seeded = trigger_plot_data_.size();
  trigger_sweep_position_ = seeded;
  // A full window arms at once; a shorter one (but not an empty one) goes on sweeping after it.
  trigger_sweep_complete_ = seed.from_empty_rows() || seeded >= seed.window();
  // plot_data ends with the seed: the first step shows it by dropping the rows before it, not by
  // copying a window of rows again.
  remember_shown(seeded);

  const std::optional<double> maximum = seed.maximum();
  if (!maximum) return std::nullopt;
  std::optional<AutomaticThreshold> automatic = threshold_from_maximum(*maximum);
  if (automatic) trigger_threshold_ = automatic->value;
  return automatic;
}

void TriggerSweep::switch_off() {
  trigger_enabled_ = false;
  clear_off_thread(trigger_buffer_);
  free_off_thread_if_large(std::exchange(trigger_plot_data_, {}), kFreeOffThreadSlots);
  trigger_sweep_complete_ = false;
  trigger_sweep_position_ = 0;
  forget_shown();
}

void TriggerSweep::clear() {
  trigger_buffer_.clear();
  trigger_plot_data_.clear();
  trigger_sweep_complete_ = trigger_enabled_;
  trigger_sweep_position_ = 0;
  forget_shown();
}

void TriggerSweep::record_row(const PlotRow& row, std::size_t plot_column, long long window_length,
                              PlotRowRing& plot_data, const std::function<void()>& update_plot) {
  const std::size_t window = window_rows(window_length);
  if (trigger_sweep_complete_) {
    // Armed. Lowering the bound first and then appending keeps the same newest rows as
    // appending and then trimming.
    trigger_buffer_.set_bound(buffer_bound(window));
    trigger_buffer_.push_back(row);
    show_sweep_prefix(plot_data, trigger_plot_data_.size());
    const std::size_t tested = std::min(kTestWindowRows, trigger_buffer_.size());
    if (tested >= 2 && check_trigger(trigger_buffer_.end() - static_cast<std::ptrdiff_t>(tested),
                                     trigger_buffer_.end(), plot_column, trigger_threshold_, trigger_edge_)) {
      // The crossing row itself is not part of the sweep: the next row is its first.
      trigger_sweep_complete_ = false;
      trigger_sweep_position_ = 0;
    }
    return;
  }

  // Sweeping.
  if (trigger_plot_data_.size() < window) {
    // Also after Plot Samples was raised: the row goes to the end, whatever the position was.
    write_sweep_row(trigger_plot_data_.size(), row);
    trigger_sweep_position_ = trigger_plot_data_.size();
  } else {
    if (trigger_sweep_position_ < trigger_plot_data_.size()) write_sweep_row(trigger_sweep_position_, row);
    ++trigger_sweep_position_;
  }
  show_sweep_prefix(plot_data, trigger_sweep_position_);
  // The redraw sees the last row of a sweep before the sweep is marked complete, which is when
  // the time plot shows the gap wrapped to the window's start.
  update_plot();
  if (trigger_sweep_position_ >= window) {
    trigger_sweep_complete_ = true;
    trigger_buffer_.clear();
  }
}

bool TriggerSweep::shows_sweep_gap(std::size_t plot_data_rows, long long window_length) const {
  return trigger_enabled_ && !trigger_sweep_complete_ && window_length >= 1 &&
         plot_data_rows >= static_cast<std::size_t>(window_length);
}

void TriggerSweep::write_sweep_row(std::size_t index, const PlotRow& row) {
  if (index == trigger_plot_data_.size()) {
    trigger_plot_data_.push_back(row);
  } else {
    trigger_plot_data_[index] = row;
    // `plot_data` may still hold the replaced row: from here on it differs from the sweep.
    shown_matching_ = std::min(shown_matching_, index);
  }
}

void TriggerSweep::forget_shown() {
  shown_known_ = false;
  shown_first_ = nullptr;
  shown_last_ = nullptr;
}

void TriggerSweep::remember_shown(std::size_t count) {
  shown_known_ = true;
  shown_rows_ = count;
  shown_matching_ = count;
  shown_first_ = count == 0 ? nullptr : trigger_plot_data_.front();
  shown_last_ = count == 0 ? nullptr : trigger_plot_data_[count - 1];
}

void TriggerSweep::show_sweep_prefix(PlotRowRing& plot_data, std::size_t count) {
  count = std::min(count, trigger_plot_data_.size());
  // The rows shown last, possibly after older rows (as plot_data is when the trigger is switched on).
  const std::size_t older = plot_data.size() >= shown_rows_ ? plot_data.size() - shown_rows_ : 0;
  const bool untouched =
      shown_known_ && plot_data.size() >= shown_rows_ &&
      (shown_rows_ == 0 || (plot_data[older] == shown_first_ && plot_data.back() == shown_last_));
  std::size_t kept = 0;
  if (untouched && shown_matching_ == shown_rows_ && shown_rows_ <= count) {
    kept = shown_rows_;  // already the first rows of the sweep: only the new ones are added
    // The rows before them go (once, after switching on). Dropped one by one, the shown rows stay
    // where they are: lowering the bound would copy a window of millions of rows into new storage.
    for (std::size_t k = 0; k < older; ++k) plot_data.pop_front();
  } else {
    clear_off_thread(plot_data);
  }
  if (plot_data.bound() < count) plot_data.set_bound(count);
  for (std::size_t i = kept; i < count; ++i) plot_data.push_back(trigger_plot_data_[i]);
  remember_shown(count);
}

}  // namespace brenvix
