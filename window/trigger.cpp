// The edge trigger's controls in the Plot tab's control row.
#include <algorithm>
#include <utility>

#include "ui/control_row.h"
#include "ui/settings_variable.h"
#include "ui/timers.h"
#include "window/serial_plotter.h"

namespace brenvix {

void SerialPlotter::build_trigger_controls(ControlRow& row) {
  trigger_var = new BooleanVar(false, this);
  trigger_cb = row.toggle(QStringLiteral("Trigger"), "success-round-toggle", trigger_var, {15, 5},
                          forward(this, "toggle_trigger", &SerialPlotter::toggle_trigger));
  trigger_thresh_label = row.label(QStringLiteral("Threshold:"), {2, 2});
  trigger_thresh_var = new DoubleVar(0.0, this);
  trigger_thresh_spin =
      row.spinbox(trigger_thresh_var, {-10000, 10000, 1}, 8, {2, 2},
                  forward(this, "update_trigger_threshold", &SerialPlotter::update_trigger_threshold));
  trigger_edge_var = new StringVar("rising", this);
  trigger_edge_combo =
      row.combobox(trigger_edge_var, {"rising", "falling"}, 8, {2, 2},
                   forward(this, "update_trigger_edge", &SerialPlotter::update_trigger_edge));
}

void SerialPlotter::toggle_trigger() {
  if (!trigger_var->get()) {
    trigger.switch_off();  // plot_data keeps what the trigger last showed
    trigger_seed_.reset();
    show_rows_held_for_trigger();
    return;
  }
  begin_trigger_seed();
  read_trigger_seed();
}

void SerialPlotter::begin_trigger_seed() {
  std::optional<std::size_t> column;
  if (plot_column) column = trigger_column(*plot_column);
  trigger_seed_.emplace(plot_data, static_cast<std::size_t>(std::max(1LL, plot_sample_size)), column);
}

void SerialPlotter::read_trigger_seed() {
  if (!trigger_seed_) return;
  // Rows replaced meanwhile (Clear Data, Max Lines, a column change) or another window are read
  // afresh; the rows received meanwhile wait, so that the trigger starts from the rows as they
  // were when it was switched on and then sees every row after them.
  const std::size_t window = static_cast<std::size_t>(std::max(1LL, plot_sample_size));
  std::optional<std::size_t> column;
  if (plot_column) column = trigger_column(*plot_column);
  if (!trigger_seed_->reads(plot_data) || trigger_seed_->window() != window ||
      trigger_seed_->column() != column) {
    begin_trigger_seed();
  }
  if (!trigger_seed_->advance(plot_data, plot_rows_per_step)) {
    timers_->after(0, guarded("toggle_trigger", [this] { read_trigger_seed(); }));
    return;
  }
  // Switching on replaces the user's threshold by one from the values shown, when there are any.
  const std::optional<AutomaticThreshold> threshold = trigger.switch_on(*trigger_seed_);
  trigger_seed_.reset();
  if (threshold) trigger_thresh_var->set_text(QString::fromStdString(threshold->text));
  show_rows_held_for_trigger();
}

void SerialPlotter::show_rows_held_for_trigger() {
  // An error ends the rows here, as it ends a pump tick's batch.
  for (const PlotRow& row : std::exchange(rows_held_for_trigger_, {})) show_plot_row(row);
}

void SerialPlotter::update_trigger_threshold() {
  if (const std::optional<double> value = trigger_thresh_var->get()) {
    trigger.set_trigger_threshold(*value);
  } else {
    trigger_thresh_var->set(trigger.trigger_threshold());  // the last valid threshold again
  }
}

void SerialPlotter::update_trigger_edge() {
  trigger.set_trigger_edge(trigger_edge_var->get());
}

}  // namespace brenvix
