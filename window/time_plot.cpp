// The Plot tab: the column chooser, the Fs and X-axis settings, and the time plot below them.
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QVBoxLayout>
#include <numeric>

#include "ui/any_text_spinbox.h"
#include "ui/settings_variable.h"
#include "window/serial_plotter.h"
#include "window/widget_layout.h"

namespace brenvix {

void SerialPlotter::build_plot_tab(const StoredSettings& stored) {
  auto* page = new QVBoxLayout(plot_tab);
  page->setContentsMargins(0, 0, 0, 0);
  auto* row = add_control_row(page, plot_frame);

  column_var = new StringVar("", this);
  column_menu = make_combobox(plot_frame, {}, 20, /*editable=*/true);
  bind_variable(column_menu, column_var);
  column_var->set("Select column");
  pack_left(row, column_menu, 5, 5);
  pack_left(row, new QLabel("Fs (Hz):", plot_frame), 15, 4);
  plot_sampling_freq_spin = make_spinbox(plot_frame, 0.001, 1000000, 0.1, 10);
  bind_variable(plot_sampling_freq_spin, sampling_freq_var);
  pack_left(row, plot_sampling_freq_spin, 0, 10);
  pack_left(row, new QLabel("X-axis:", plot_frame), 15, 4);
  plot_xaxis_var = new StringVar(stored.plot_xaxis, this);
  plot_xaxis_combo = make_combobox(plot_frame, {"Time", "Sample"}, 8, /*editable=*/false);
  bind_variable(plot_xaxis_combo, plot_xaxis_var);
  pack_left(row, plot_xaxis_combo, 0, 10);

  build_trigger_controls();
  row->addStretch(1);

  plot_paned = new QSplitter(Qt::Vertical, plot_tab);
  add_pane_area(page, plot_paned);

  x_cache.resize(static_cast<std::size_t>(plot_sample_size));
  std::iota(x_cache.begin(), x_cache.end(), 0.0);
}

}  // namespace brenvix
