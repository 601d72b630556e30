// The edge trigger's controls in the Plot tab's control row.
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QVBoxLayout>

#include "ui/any_text_spinbox.h"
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
  pack_left(row, trigger_cb, 15, 5);
  trigger_thresh_label = new QLabel("Threshold:", plot_frame);
  pack_left(row, trigger_thresh_label, 2, 2);
  trigger_thresh_var = new DoubleVar(0.0, this);
  trigger_thresh_spin = make_spinbox(plot_frame, -10000, 10000, 1, 8);
  bind_variable(trigger_thresh_spin, trigger_thresh_var);
  pack_left(row, trigger_thresh_spin, 2, 2);
  trigger_edge_var = new StringVar("rising", this);
  trigger_edge_combo = make_combobox(plot_frame, {"rising", "falling"}, 8, /*editable=*/false);
  bind_variable(trigger_edge_combo, trigger_edge_var);
  pack_left(row, trigger_edge_combo, 2, 2);
}

}  // namespace brenvix
