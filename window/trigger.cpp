// The edge trigger's controls in the Plot tab's control row.
#include <QAbstractButton>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QVBoxLayout>

#include "ui/any_text_spinbox.h"
#include "ui/choice_combobox.h"
#include "ui/handler_guard.h"
#include "ui/round_toggle.h"
#include "ui/settings_variable.h"
#include "ui/theme.h"
#include "window/serial_plotter.h"
#include "window/widget_layout.h"

namespace brenvix {

void SerialPlotter::build_trigger_controls() {
  auto* row = static_cast<QHBoxLayout*>(plot_frame->layout());
  trigger_var = new BooleanVar(false, this);
  trigger_cb = new RoundToggle("Trigger", plot_frame);
  set_style_role(trigger_cb, "success-round-toggle");
  bind_variable(trigger_cb, trigger_var);
  connect(trigger_cb, &QAbstractButton::clicked, this,
          guarded("toggle_trigger", [this] { toggle_trigger(); }));
  pack_left(row, trigger_cb, 15, 5);
  trigger_thresh_label = new QLabel("Threshold:", plot_frame);
  pack_left(row, trigger_thresh_label, 2, 2);
  trigger_thresh_var = new DoubleVar(0.0, this);
  trigger_thresh_spin = make_spinbox(plot_frame, -10000, 10000, 1, 8);
  bind_variable(trigger_thresh_spin, trigger_thresh_var);
  connect(trigger_thresh_spin, &AnyTextSpinBox::applied, this,
          guarded("update_trigger_threshold", [this] { update_trigger_threshold(); }));
  pack_left(row, trigger_thresh_spin, 2, 2);
  trigger_edge_var = new StringVar("rising", this);
  trigger_edge_combo = make_combobox(plot_frame, {"rising", "falling"}, 8, /*editable=*/false);
  bind_variable(trigger_edge_combo, trigger_edge_var);
  connect(trigger_edge_combo, &ChoiceComboBox::entry_chosen, this,
          guarded("update_trigger_edge", [this] { update_trigger_edge(); }));
  pack_left(row, trigger_edge_combo, 2, 2);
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
