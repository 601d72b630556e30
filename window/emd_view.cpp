// The EMD tab: the Max IMFs setting, and the tall decomposition figure below it.
#include <QVBoxLayout>
#include <functional>
#include <memory>
#include <string>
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

// "Empirical Mode Decomposition (Max IMF=<max_imf>)", with Max IMFs as read.
std::string emd_title(long long max_imf) {
  return "Empirical Mode Decomposition (Max IMF=" + std::to_string(max_imf) + ")";
}

}  // namespace

void SerialPlotter::build_emd_tab(const StoredSettings& stored) {
  QVBoxLayout* page = add_page_layout(emd_tab);
  ControlRow row = add_control_row(page, kTabRowMargins, this, reporter());
  emd_ctrl_frame = row.frame();
  emd_max_imf_var = new IntVar(stored.emd_max_imf, this);
  emd_max_imf_spin = row.spinbox({QStringLiteral("Max IMFs:"), {0, 4}}, emd_max_imf_var, {1, 15, 1}, 5,
                                 {0, 10}, forward(this, "update_emd", &SerialPlotter::update_emd));
  row.stretch();
  // The members are assigned by position, so their order here must match the order in which
  // parts() returns them.
  std::tie(emd_frame, emd_scroll_canvas, emd_scroll_frame, emd_canvas, emd_fig, emd_axes) =
      make_stacked_figure(page, static_cast<int>(kEmdAxes), 3400).parts();
  emd_canvas_widget = emd_canvas;
}

// Splits the work in two: the outer callable computes from captured values, and the function it
// returns does the drawing and reporting. Widget access belongs in the returned function.
void SerialPlotter::update_emd() {
  auto values = analysis_values(last_emd_update, min_emd_interval, kDecompositionMinValues);
  if (!values) return;
  // Read once, so the decomposition and its title agree: a run started with 4 is still titled "Max
  // IMF=4" if the box changes to 6 meanwhile.
  const long long max_imf = integer_setting(*emd_max_imf_var, "Max IMFs");
  // The captures are evaluated here, so the canvas is measured before the computation starts.
  start_analysis(AnalysisView::kEmd, [this, values = std::move(*values), max_imf,
                                      columns = line_columns(*emd_canvas)](std::stop_token stop) {
    // Shared because std::function needs a copyable callable; copying it then copies a pointer,
    // not the rows.
    auto redraw = std::make_shared<DecompositionRedraw>(emd_redraw(values, max_imf, std::move(stop)));
    decimate_rows(*redraw, columns);
    return std::function<void()>([this, redraw, max_imf] {
      const auto error =
          show_decomposition(*emd_canvas, *redraw, emd_title(max_imf), "EMD decomposition error: ");
      // A failure goes to the report sink, without opening a dialog.
      if (error) report_line(ReportStream::standard_output, *error);
    });
  });
}

}  // namespace brenvix
