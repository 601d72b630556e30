// The edge trigger's controls in the Plot tab's control row.
#include "ui/control_row.h"
#include "ui/settings_variable.h"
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
    return;
  }
  std::optional<std::size_t> column;
  if (plot_column) column = trigger_column(*plot_column);
  // Switching on replaces the user's threshold by one from the values shown, when there are any.
  if (const auto threshold = trigger.switch_on(plot_data, plot_sample_size, column)) {
    trigger_thresh_var->set_text(QString::fromStdString(threshold->text));
  }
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
