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
  if (is_unselected_text(colname)) return;
  plot_column = column_index_for_name(colname, column_choices);
  if (!plot_column) return;  // nothing is drained, rebuilt or redrawn
  // Lines still queued are shown and parsed first, so that nothing is left out of the rebuild.
  dropping_errors([this] { process_text_buffer(); });
  dropping_errors([this] { process_plot_buffer(); });
  dropping_errors([this] { rebuild_plot_data_from_history(); });
  last_plot_update = 0;
  if (!plot_column || plot_data.empty()) return;
  dropping_errors([this] {
    update_plot();
    canvas->draw();
    canvas->repaint();  // shown now, not at the next idle moment
  });
}

void SerialPlotter::rebuild_plot_data_from_history() {
  ColumnState columns = column_state();
  bool label_replayed = false;
  PlotRows parsed;
  {
    // Held while the entries are parsed in place, instead of copied: every writer of the history
    // runs on this thread, so nothing waits for the lock meanwhile.
    std::lock_guard lock(history_lock);
    parsed =
        rebuild_plot_rows(full_text_history, columns, [&](const ColumnState&) { label_replayed = true; });
  }
  // Every replayed label line shows its state and redraws the rows held before the rebuild; one
  // after the last of them leaves the same names, selection and picture.
  if (label_replayed) {
    show_column_state(columns);
    last_plot_update = 0;
    dropping_errors([this] { update_plot(); });
  }
  const std::span<const PlotRow> plot_rows = newest_rows(parsed, plot_sample_size);
  PlotRowRing plot(plot_rows.begin(), plot_rows.end(), ring_bound(max_plot_buffer_size));
  PlotRowRing raw(std::move(parsed), ring_bound(max_plot_buffer_size));
  std::vector<PlotRowRing> old;
  old.push_back(std::exchange(plot_data, std::move(plot)));
  old.push_back(std::exchange(raw_plot_data, std::move(raw)));
  release_rows(std::move(old));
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
  {
    std::lock_guard lock(history_lock);
    full_text_history.set_bound(bound);
  }
  // plot_data is cut at once (a trigger sweep raises its bound again when it shows more rows), the
  // rows it drops freed off this thread; raw_plot_data takes the bound now only when that drops
  // nothing, else it is cut by its next append (append_plot_row). The text view is trimmed by the
  // next tick that inserts lines.
  set_bound_off_thread(plot_data, bound);
  if (raw_plot_data.size() <= bound) raw_plot_data.set_bound(bound);
}

}  // namespace brenvix
