// A column change with a long history: the rows are rebuilt on the rebuild worker from a snapshot
// of the history, and installed on the GUI thread when they come back, so that the window keeps
// serving events meanwhile.
#include <QCoreApplication>
#include <QEvent>
#include <memory>
#include <stop_token>
#include <tuple>
#include <utility>
#include <vector>

#include "containers/free_off_thread.h"
#include "ui/post_to_owner.h"
#include "ui/settings_variable.h"
#include "window/serial_plotter.h"

namespace brenvix {
namespace {

// What an installed rebuild leaves to be freed: the rows it replaced, what is left of its result,
// the history it read.
using Released = std::tuple<std::vector<PlotRowRing>, std::shared_ptr<RebuiltRows>,
                            std::shared_ptr<const TextRingSnapshot<>>>;

}  // namespace

void SerialPlotter::start_rebuild() {
  drop_rebuild();
  const std::uint64_t request = ++rebuild_requests_;
  {
    std::lock_guard lock(history_lock);
    rebuild_history_ = std::make_shared<const TextRingSnapshot<>>(full_text_history.snapshot());
  }
  pending_rebuild_ = request;
  rebuild_worker_.submit(0, [this, request, history = rebuild_history_, columns = column_state(),
                             samples = plot_sample_size, bound = max_plot_buffer_size,
                             superseded = rebuild_stop_.get_token()](std::stop_token closing) {
    // Either request ends the work: the window closes, or a newer change or Clear Data came.
    std::stop_source stop;
    const std::stop_callback on_close(closing, [&stop] { stop.request_stop(); });
    const std::stop_callback on_superseded(superseded, [&stop] { stop.request_stop(); });
    std::shared_ptr<RebuiltRows> rebuilt;  // none when the rebuild failed: the rows stay as they are
    try {
      rebuilt =
          std::make_shared<RebuiltRows>(rebuild_rows(*history, columns, samples, bound, stop.get_token()));
    } catch (...) {
    }
    if (stop.stop_requested()) return;  // nobody waits for these rows; freed here
    post_to_owner(this, [this, request, rebuilt = std::move(rebuilt)]() mutable {
      install_rebuild(request, std::move(rebuilt));
    });
  });
}

void SerialPlotter::install_rebuild(std::uint64_t request, std::shared_ptr<RebuiltRows> rebuilt) {
  if (pending_rebuild_ != request) {
    free_off_thread(std::move(rebuilt));
    return;
  }
  pending_rebuild_.reset();
  const std::optional<LaterChoice> later = std::exchange(choice_after_rebuild_, std::nullopt);
  std::vector<PlotRowRing> old;
  if (rebuilt) old = take_rebuilt_rows(*rebuilt);
  draw_rebuilt_rows();
  if (later) {
    column_var->set(later->text);
    if (later->column_cleared) plot_column.reset();
  }
  // The lines that waited in the plot queue meanwhile, parsed onto the new rows.
  try {
    process_plot_buffer();
  } catch (...) {
  }
  // Last: the thread that frees the old rows holds the allocator's locks at times, and would
  // slow the drawing above. The column state's names may be many too.
  free_off_thread(
      std::make_shared<Released>(std::move(old), std::move(rebuilt), std::exchange(rebuild_history_, {})));
}

std::vector<PlotRowRing> SerialPlotter::take_rebuilt_rows(RebuiltRows& rebuilt) {
  // One show of the state the last replayed label line left, and one redraw after, leave the
  // names, selection and picture that showing each label line's state would.
  if (rebuilt.label_replayed) show_column_state(rebuilt.columns);
  std::vector<PlotRowRing> old;
  old.push_back(std::exchange(plot_data, std::move(rebuilt.plot_data)));
  old.push_back(std::exchange(raw_plot_data, std::move(rebuilt.raw_plot_data)));
  rows_held_for_trigger_.clear();  // their lines are in the history, so in the rebuilt rows
  // The column's values read on the worker; the cache of the replaced rows is freed off this
  // thread first.
  plot_column_values_.reset();
  plot_column_values_ = std::move(rebuilt.column_values);
  // Max Lines changed while the rows were rebuilt: they are cut as that change cut the rows.
  const std::size_t bound = ring_bound(max_plot_buffer_size);
  if (plot_data.bound() != bound) {
    plot_data.set_bound(bound);
    if (raw_plot_data.size() <= bound) raw_plot_data.set_bound(bound);
  }
  return old;  // the rows replaced, to be freed off this thread after the drawing
}

void SerialPlotter::drop_rebuild() {
  if (!pending_rebuild_) return;
  pending_rebuild_.reset();
  choice_after_rebuild_.reset();
  rebuild_worker_.drop_waiting();  // a job not started yet goes here, its history still shared
  rebuild_stop_.request_stop();
  rebuild_stop_ = std::stop_source();
  free_off_thread(std::exchange(rebuild_history_, {}));
}

void SerialPlotter::note_choice_while_rebuilding(bool column_cleared) {
  if (!pending_rebuild_) return;
  const bool cleared = column_cleared || (choice_after_rebuild_ && choice_after_rebuild_->column_cleared);
  choice_after_rebuild_ = LaterChoice{column_var->get(), cleared};
}

void SerialPlotter::finish_rebuild() {
  rebuild_worker_.wait_idle();
  QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

}  // namespace brenvix
