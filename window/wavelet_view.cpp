// The Wavelet tab: wavelet and level settings, and the tall decomposition figure below them.
#include <QVBoxLayout>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "analysis/column_window.h"
#include "analysis/decomposition_rows.h"
#include "ui/control_row.h"
#include "ui/plot/figure_canvas.h"
#include "ui/settings_variable.h"
#include "window/serial_plotter.h"
#include "window/stacked_figure.h"

namespace brenvix {
namespace {

// "Wavelet Decomposition (<wavelet>)", with the name as read.
std::string wavelet_title(std::string_view wavelet) {
  return "Wavelet Decomposition (" + std::string(wavelet) + ")";
}

}  // namespace

// Each setting variable is created from its stored value before the control bound to it. Both
// controls forward to update_wavelet, which dereferences wavelet_canvas, so that handler must not
// get as far as the canvas before the figure below has been built.
void SerialPlotter::build_wavelet_tab(const StoredSettings& stored) {
  QVBoxLayout* page = add_page_layout(wavelet_tab);
  ControlRow row = add_control_row(page, kTabRowMargins, this, reporter());
  wavelet_ctrl_frame = row.frame();
  wavelet_type_var = new StringVar(stored.wavelet_type, this);
  wavelet_type_combo = row.combobox({QStringLiteral("Wavelet:"), {0, 4}}, wavelet_type_var,
                                    {"db4", "db8", "sym4", "sym8", "coif4", "haar"}, 8, {0, 10},
                                    forward(this, "update_wavelet", &SerialPlotter::update_wavelet));
  wavelet_level_var = new IntVar(stored.wavelet_level, this);
  wavelet_level_spin = row.spinbox({QStringLiteral("Level:"), {10, 4}}, wavelet_level_var, {1, 10, 1}, 5,
                                   {0, 10}, forward(this, "update_wavelet", &SerialPlotter::update_wavelet));
  row.stretch();
  // The tie assigns by position, so the six members must stay in the order that parts() returns.
  std::tie(wavelet_frame, wavelet_scroll_canvas, wavelet_scroll_frame, wavelet_canvas, wavelet_fig,
           wavelet_axes) = make_stacked_figure(page, static_cast<int>(kWaveletAxes), 2400).parts();
  wavelet_canvas_widget = wavelet_canvas;
}

void SerialPlotter::update_wavelet() {
  // An empty result ends the update here, before any setting is read, and leaves the current
  // figure as it is.
  auto values = analysis_values(last_wavelet_update, min_wavelet_interval, kDecompositionMinValues);
  if (!values) return;
  std::string wavelet = wavelet_type_var->get();
  const long long level = integer_setting(*wavelet_level_var, "Level");
  // The settings and the canvas's column count are read now and captured by value, so the work
  // function reads no widget; a later change to either does not affect this run.
  start_analysis(AnalysisView::kWavelet, [this, values = std::move(*values), wavelet = std::move(wavelet),
                                          level, columns = line_columns(*wavelet_canvas)](std::stop_token) {
    auto redraw = std::make_shared<DecompositionRedraw>(wavelet_redraw(values, wavelet, level));
    decimate_rows(*redraw, columns);
    // The returned function does the drawing. std::function needs a copyable callable, and the
    // shared pointer lets its copies share one redraw instead of duplicating the rows.
    return std::function<void()>([this, redraw, title = wavelet_title(wavelet)] {
      const auto error = show_decomposition(*wavelet_canvas, *redraw, title, "Wavelet decomposition error: ");
      if (error) report_line(ReportStream::standard_output, *error);
    });
  });
}

}  // namespace brenvix
