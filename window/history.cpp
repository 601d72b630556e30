// The history of shown lines seen from the plot: choosing another column rebuilds the plot rows
// from it, and Max Lines bounds it together with the plot rows.
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "acquisition/history_rebuild.h"
#include "containers/free_off_thread.h"
#include "ui/plot/figure_canvas.h"
#include "ui/settings_variable.h"
#include "window/serial_plotter.h"

namespace brenvix {
namespace {

// Runs one step whose failure must not stop the steps after it.
template <class Step>
void dropping_errors(Step step) {
  try {
    step();
  } catch (...) {
  }
}

// Frees `old` on a thread of its own and gives the allocator's free pages back to the system: a
// million rows take longer to free than the window may wait.
void release_rows(std::vector<PlotRowRing>&& old) {
  free_off_thread(std::make_shared<std::vector<PlotRowRing>>(std::move(old)));
}

}  // namespace

void SerialPlotter::on_column_select() {
  const std::string colname = column_var->get();
  if (is_unselected_text(colname)) {
    note_choice_while_rebuilding(false);
    return;
  }
  plot_column = column_index_for_name(colname, column_choices);
  if (!plot_column) {
    note_choice_while_rebuilding(true);
    return;  // nothing is drained, rebuilt or redrawn
  }
  // Lines still queued are shown and parsed first, so that nothing is left out of the rebuild. Both
  // queues are taken at once: a line queued meanwhile is in neither take, and reaches the rows
  // after the rebuild, once.
  if (!freeze_updates) {
    std::pair<LineBatch, LineBatch> taken = take_both(queue_pair_lock, text_buffer, plot_data_buffer);
    dropping_errors([&] { show_text_batch(taken.first); });
    dropping_errors([&] { process_plot_batch(taken.second); });
  }
  if (full_text_history.size() >= async_rebuild_entries) {
    dropping_errors([this] { start_rebuild(); });  // drawn when the rows come back
    return;
  }
  drop_rebuild();  // an older change's rows would undo this one's
  dropping_errors([this] { rebuild_plot_data_from_history(); });
  draw_rebuilt_rows();
}

void SerialPlotter::draw_rebuilt_rows() {
  last_plot_update = 0;
  if (!plot_column || plot_data.empty()) return;
  dropping_errors([this] {
    update_plot();
    canvas->draw();
    canvas->repaint();  // shown now, not at the next idle moment
  });
}

void SerialPlotter::rebuild_plot_data_from_history() {
  TextRingSnapshot<> history;
  {
    std::lock_guard lock(history_lock);
    history = full_text_history.snapshot();
  }
  RebuiltRows rebuilt = rebuild_rows(history, column_state(), plot_sample_size, max_plot_buffer_size);
  // Every replayed label line shows its state and redraws the rows held before the rebuild; one
  // after the last of them leaves the same names, selection and picture.
  if (rebuilt.label_replayed) {
    show_column_state(rebuilt.columns);
    last_plot_update = 0;
    dropping_errors([this] { update_plot(); });
  }
  std::vector<PlotRowRing> old;
  old.push_back(std::exchange(plot_data, std::move(rebuilt.plot_data)));
  old.push_back(std::exchange(raw_plot_data, std::move(rebuilt.raw_plot_data)));
  release_rows(std::move(old));
  rows_held_for_trigger_.clear();  // their lines are in the history, so in the rebuilt rows
}

void SerialPlotter::release_history_blocks(TextRing<>::Dropped&& dropped) {
  // A few blocks cost less to free here than a thread; Max Lines lowered from ten million or
  // Clear Data drops thousands.
  constexpr std::size_t kManyBlocks = 4;
  free_off_thread_if_large(std::move(dropped), kManyBlocks);
}

void SerialPlotter::update_max_lines() {
  const std::optional<long long> value = max_lines_var->get();
  if (!value || *value < 0) {
    max_lines_var->set(max_text_lines);  // the box shows the last valid bound again
    return;
  }
  apply_max_lines(*value);
}

void SerialPlotter::apply_max_lines(long long value) {
  max_text_lines = value;
  max_plot_buffer_size = value;
  const std::size_t bound = ring_bound(value);
  TextRing<>::Dropped dropped;
  {
    std::lock_guard lock(history_lock);
    dropped = full_text_history.set_bound(bound);
  }
  release_history_blocks(std::move(dropped));
  // plot_data is cut at once (a trigger sweep raises its bound again when it shows more rows), the
  // rows it drops freed off this thread; raw_plot_data takes the bound now only when that drops
  // nothing, else it is cut by its next append (append_plot_row). The text view is trimmed by the
  // next tick that inserts lines.
  set_bound_off_thread(plot_data, bound);
  if (raw_plot_data.size() <= bound) raw_plot_data.set_bound(bound);
}

}  // namespace brenvix
