// The history of shown lines seen from the plot: choosing another column rebuilds the plot rows
// from it, and Max Lines bounds it together with the plot rows.
#include <span>

#include "acquisition/history_rebuild.h"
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

// `rows` becomes exactly `kept`, oldest first, under `bound`.
void replace_rows(PlotRowRing& rows, std::span<const PlotRow> kept, long long bound) {
  rows = PlotRowRing(kept.begin(), kept.end(), ring_bound(bound));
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
  std::vector<std::string> history_lines;
  {
    std::lock_guard lock(history_lock);
    history_lines.assign(full_text_history.begin(), full_text_history.end());
  }
  ColumnState columns = column_state();
  // Each replayed label line is shown and redrawn as if it had just arrived.
  const PlotRows parsed = rebuild_plot_rows(history_lines, columns, [this](const ColumnState& state) {
    show_column_state(state);
    last_plot_update = 0;
    update_plot();
  });
  replace_rows(plot_data, newest_rows(parsed, plot_sample_size), max_plot_buffer_size);
  replace_rows(raw_plot_data, newest_rows(parsed, max_plot_buffer_size), max_plot_buffer_size);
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
  // plot_data is cut at once (a trigger sweep raises its bound again when it shows more rows);
  // raw_plot_data takes the bound now only when that drops nothing, else it is cut by its next
  // append (append_plot_row). The text view is trimmed by the next tick that inserts lines.
  plot_data.set_bound(bound);
  if (raw_plot_data.size() <= bound) raw_plot_data.set_bound(bound);
}

}  // namespace brenvix
