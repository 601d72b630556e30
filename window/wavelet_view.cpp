// The Wavelet tab: wavelet and level settings, and the tall decomposition figure below them.
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "analysis/column_window.h"
#include "analysis/decomposition_rows.h"
#include "ui/any_text_spinbox.h"
#include "ui/choice_combobox.h"
#include "ui/handler_guard.h"
#include "ui/plot/figure_canvas.h"
#include "ui/settings_variable.h"
#include "window/serial_plotter.h"
#include "window/stacked_figure.h"
#include "window/widget_layout.h"

namespace brenvix {
namespace {

// "Wavelet Decomposition (<wavelet>)", with the name as read.
std::string wavelet_title(std::string_view wavelet) {
  return "Wavelet Decomposition (" + std::string(wavelet) + ")";
}

}  // namespace

void SerialPlotter::build_wavelet_tab(const StoredSettings& stored) {
  auto* page = new QVBoxLayout(wavelet_tab);
  page->setContentsMargins(0, 0, 0, 0);
  auto* row = add_control_row(page, wavelet_ctrl_frame);
  pack_left(row, new QLabel("Wavelet:", wavelet_ctrl_frame), 0, 4);
  wavelet_type_var = new StringVar(stored.wavelet_type, this);
  wavelet_type_combo = make_combobox(wavelet_ctrl_frame, {"db4", "db8", "sym4", "sym8", "coif4", "haar"}, 8,
                                     /*editable=*/false);
  bind_variable(wavelet_type_combo, wavelet_type_var);
  pack_left(row, wavelet_type_combo, 0, 10);
  connect(wavelet_type_combo, &ChoiceComboBox::entry_chosen, this,
          guarded("update_wavelet", [this] { update_wavelet(); }));
  pack_left(row, new QLabel("Level:", wavelet_ctrl_frame), 10, 4);
  wavelet_level_var = new IntVar(stored.wavelet_level, this);
  wavelet_level_spin = make_spinbox(wavelet_ctrl_frame, 1, 10, 1, 5);
  bind_variable(wavelet_level_spin, wavelet_level_var);
  pack_left(row, wavelet_level_spin, 0, 10);
  connect(wavelet_level_spin, &AnyTextSpinBox::applied, this,
          guarded("update_wavelet", [this] { update_wavelet(); }));
  row->addStretch(1);

  wavelet_canvas = make_stacked_figure(wavelet_tab, page, static_cast<int>(kWaveletAxes), 2400, wavelet_frame,
                                       wavelet_scroll_canvas, wavelet_scroll_frame);
  wavelet_fig = &wavelet_canvas->figure();
  wavelet_axes = all_axes(*wavelet_canvas);
  wavelet_canvas_widget = wavelet_canvas;
}

void SerialPlotter::update_wavelet() {
  auto values = analysis_values(last_wavelet_update, min_wavelet_interval, kDecompositionMinValues);
  if (!values) return;
  std::string wavelet = wavelet_type_var->get();
  const long long level = integer_setting(*wavelet_level_var, "Level");
  start_analysis(AnalysisView::kWavelet, [this, values = std::move(*values), wavelet = std::move(wavelet),
                                          level, columns = line_columns(*wavelet_canvas)](std::stop_token) {
    auto redraw = std::make_shared<DecompositionRedraw>(wavelet_redraw(values, wavelet, level));
    decimate_rows(*redraw, columns);
    return std::function<void()>([this, redraw, title = wavelet_title(wavelet)] {
      show_decomposition(*wavelet_canvas, *redraw, title, "Wavelet decomposition error: ");
    });
  });
}

}  // namespace brenvix
