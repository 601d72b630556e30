// The EMD tab: the Max IMFs setting, and the tall decomposition figure below it.
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "analysis/column_window.h"
#include "analysis/decomposition_rows.h"
#include "ui/any_text_spinbox.h"
#include "ui/handler_guard.h"
#include "ui/plot/figure_canvas.h"
#include "ui/settings_variable.h"
#include "window/serial_plotter.h"
#include "window/stacked_figure.h"
#include "window/widget_layout.h"

namespace brenvix {
namespace {

// "Empirical Mode Decomposition (Max IMF=<max_imf>)", with Max IMFs as read.
std::string emd_title(long long max_imf) {
  return "Empirical Mode Decomposition (Max IMF=" + std::to_string(max_imf) + ")";
}

}  // namespace

void SerialPlotter::build_emd_tab(const StoredSettings& stored) {
  auto* page = new QVBoxLayout(emd_tab);
  page->setContentsMargins(0, 0, 0, 0);
  auto* row = add_control_row(page, emd_ctrl_frame);
  pack_left(row, new QLabel("Max IMFs:", emd_ctrl_frame), 0, 4);
  emd_max_imf_var = new IntVar(stored.emd_max_imf, this);
  emd_max_imf_spin = make_spinbox(emd_ctrl_frame, 1, 15, 1, 5);
  bind_variable(emd_max_imf_spin, emd_max_imf_var);
  pack_left(row, emd_max_imf_spin, 0, 10);
  connect(emd_max_imf_spin, &AnyTextSpinBox::applied, this, guarded("update_emd", [this] { update_emd(); }));
  row->addStretch(1);

  emd_canvas = make_stacked_figure(emd_tab, page, static_cast<int>(kEmdAxes), 3400, emd_frame,
                                   emd_scroll_canvas, emd_scroll_frame);
  emd_fig = &emd_canvas->figure();
  emd_axes = all_axes(*emd_canvas);
  emd_canvas_widget = emd_canvas;
}

void SerialPlotter::update_emd() {
  auto values = analysis_values(last_emd_update, min_emd_interval, kDecompositionMinValues);
  if (!values) return;
  const long long max_imf = integer_setting(*emd_max_imf_var, "Max IMFs");
  start_analysis(AnalysisView::kEmd, [this, values = std::move(*values), max_imf,
                                      columns = line_columns(*emd_canvas)](std::stop_token stop) {
    auto redraw = std::make_shared<DecompositionRedraw>(emd_redraw(values, max_imf, std::move(stop)));
    decimate_rows(*redraw, columns);
    return std::function<void()>([this, redraw, max_imf] {
      show_decomposition(*emd_canvas, *redraw, emd_title(max_imf), "EMD decomposition error: ");
    });
  });
}

}  // namespace brenvix
