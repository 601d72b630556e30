// The FFT tab: Fs, window and scale settings, and the spectrum below them.
#include <QSplitter>
#include <QVBoxLayout>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "analysis/column_window.h"
#include "analysis/format_general.h"
#include "analysis/line_decimation.h"
#include "analysis/sampling_freq.h"
#include "analysis/spectrum_redraw.h"
#include "ui/any_text_spinbox.h"
#include "ui/choice_combobox.h"
#include "ui/control_row.h"
#include "ui/handler_guard.h"
#include "ui/plot/figure_canvas.h"
#include "ui/settings_variable.h"
#include "ui/widget_layout.h"
#include "window/serial_plotter.h"

namespace brenvix {
namespace {

// Just the exact text "log" selects the log scale; other text, "linear" included, gives a linear
// axis, so this never fails.
plot::Scale scale_named(std::string_view name) {
  return name == "log" ? plot::Scale::kLog : plot::Scale::kLinear;
}

// "FFT Spectrum (Fs=<fs as .3g> Hz, DC removed)".
std::string spectrum_title(double fs) {
  return "FFT Spectrum (Fs=" + format_general(fs, 3) + " Hz, DC removed)";
}

// Why nothing is drawn, in the title where the user looks.
std::string refusal_text(SpectrumRefusal refusal, double fs, std::string_view scale_text) {
  // kNone falls out of the switch to the empty text below; update_fft asks for a text only after
  // it has ruled that case out.
  switch (refusal) {
    case SpectrumRefusal::kFsNotFinite:
      return "FFT: the sampling frequency Fs=" + format_general(fs, 3) +
             " gives no finite frequencies; enter a positive finite Fs";
    case SpectrumRefusal::kNoMagnitudeScale:
      return "FFT: the scale \"" + std::string(scale_text) +
             "\" names no magnitude scale; expected <frequency>-<magnitude>, such as linear-log";
    case SpectrumRefusal::kNone:
      break;
  }
  return {};
}

// Puts one drawing on the axes: the line is made by the first drawing (which also sets the labels
// and the grid) and afterwards only given new data, with the y range refitted.
void show_spectrum(plot::Axes& ax, std::shared_ptr<plot::Line>& line, const SpectrumDrawing& drawing,
                   const std::string& title) {
  const bool first = !line;
  if (first) {
    line = ax.plot(drawing.freq, drawing.magnitude, {.color = plot::colours::kTabOrange, .linewidth = 1.0});
  } else {
    line->set_data(drawing.freq, drawing.magnitude);
  }
  ax.set_xscale(scale_named(drawing.x_scale));
  ax.set_yscale(scale_named(drawing.y_scale));
  // front() and back() need at least one frequency, so a drawing without points must not reach
  // this function.
  ax.set_xlim(drawing.freq.front(), drawing.freq.back());
  if (first) {
    ax.set_xlabel("Frequency (Hz)");
    ax.set_ylabel("Magnitude");
  } else {
    // The false keeps the x limits set above; only y follows the new data.
    ax.relim();
    ax.autoscale_view(false, true);
  }
  ax.set_title(title);
  if (first) ax.grid(true, plot::GridWhich::kBoth, 0.3);
}

}  // namespace

// sampling_freq_var must exist before this runs, since the Fs field binds to it, while the window
// and scale variables are made here from the stored settings. The canvas comes before fft_fig and
// fft_ax, which point into it and stay valid only as long as it lives.
void SerialPlotter::build_fft_tab(const StoredSettings& stored) {
  QVBoxLayout* page = add_page_layout(fft_tab);
  ControlRow row = add_control_row(page, kTabRowMargins, this, reporter());
  fft_ctrl_frame = row.frame();
  fft_paned = new QSplitter(Qt::Vertical, fft_tab);
  add_pane_area(page, fft_paned);
  sampling_freq_spin = add_fs_field(row, {QStringLiteral("Fs (Hz):"), {0, 4}});
  fft_window_var = new StringVar(stored.fft_window, this);
  fft_window_combo = row.combobox({QStringLiteral("Window:"), {10, 4}}, fft_window_var,
                                  {"None", "Hann", "Hamming", "Blackman", "Bartlett"}, 10, {0, 10},
                                  forward(this, "update_fft_window", &SerialPlotter::update_fft_window));
  fft_scale_var = new StringVar(stored.fft_scale, this);
  fft_scale_combo = row.combobox({QStringLiteral("Scale:"), {10, 4}}, fft_scale_var,
                                 {"log-log", "log-linear", "linear-log", "linear-linear"}, 12, {0, 10},
                                 forward(this, "update_fft_scale", &SerialPlotter::update_fft_scale));
  row.stretch();

  fft_canvas = add_paned_figure(fft_paned);
  fft_fig = &fft_canvas->figure();
  fft_ax = &fft_fig->axes(0);
  fft_canvas_widget = fft_canvas;
}

// The Plot tab adds its Fs box through this too, so both boxes share one variable and one handler,
// and an edit in either one refreshes the spectrum.
AnyTextSpinBox* SerialPlotter::add_fs_field(ControlRow& row, const Label& caption) {
  return row.spinbox(caption, sampling_freq_var, {0.001, 1000000, 0.1}, 10, {0, 10},
                     forward(this, "update_sampling_freq", &SerialPlotter::update_sampling_freq));
}

// Reads and checks the settings here, then hands start_analysis a job that computes from captured
// copies and touches no widget. The job returns a second function, and that one alone changes the
// axes and the canvas.
void SerialPlotter::update_fft() {
  auto values = analysis_values(last_fft_update, min_fft_interval, kSpectrumMinValues);
  if (!values) return;
  std::string scale_text = fft_scale_var->get();
  const std::optional<double> fs_read = sampling_freq_var->get();
  const SpectrumRefusal refusal = spectrum_refusal(fs_read, scale_text);
  if (refusal != SpectrumRefusal::kNone) {
    start_analysis(AnalysisView::kSpectrum, nullptr);  // a spectrum still to come is not shown
    // Nothing can be drawn until the setting changes: say why where the user looks.
    const std::string text = refusal_text(refusal, spectrum_fs(fs_read), scale_text);
    fft_ax->set_title(text);
    fft_canvas->draw_idle();
    // Title and redraw request come before the throw because nothing after it runs; the handlers
    // below do not catch it, so it passes through them to their caller.
    throw std::invalid_argument(text);
  }
  // The captures are evaluated now, so a window, scale or canvas width changed later does not
  // alter this job. The values and scale_text are moved out and must not be used after this
  // statement.
  start_analysis(AnalysisView::kSpectrum, [this, values = std::move(*values), fs_read,
                                           window = fft_window_var->get(), scale_text = std::move(scale_text),
                                           columns = line_columns(*fft_canvas)](std::stop_token) {
    // Shared ownership keeps the result alive after the job returns, and lets the function below
    // be copied, as std::function requires, without copying the spectrum.
    auto redraw = std::make_shared<SpectrumRedraw>(spectrum_redraw(values, fs_read, window, scale_text));
    if (redraw->drawing) {
      SpectrumDrawing& drawing = *redraw->drawing;
      // The line is thinned inside the job, for the column count captured above, so the drawing
      // step handles only the reduced points.
      decimate_line(drawing.freq, drawing.magnitude, columns, drawing.x_scale == "log");
    }
    return std::function<void()>([this, redraw] {
      // Without a drawing the previous line and title stay as they are.
      if (!redraw->drawing) return;
      // The title takes the Fs stored with the result, not the box's present value, so it matches
      // the curve even if Fs was edited meanwhile.
      show_spectrum(*fft_ax, fft_line, *redraw->drawing, spectrum_title(redraw->fs));
      fft_canvas->draw_idle();
    });
  });
}

// The fallback is written to the variable first, because update_fft reads Fs from there again.
void SerialPlotter::update_sampling_freq() {
  if (fs_falls_back(sampling_freq_var->get())) sampling_freq_var->set(kFallbackFs);
  last_fft_update = 0;
  update_fft();
}

void SerialPlotter::update_fft_window() {
  last_fft_update = 0;
  update_fft();
}

// A new scale recomputes the spectrum instead of just switching the axes, since the thinning in
// update_fft depends on whether x is logarithmic. Zeroing last_fft_update keeps the rate limit
// from holding this redraw back.
void SerialPlotter::update_fft_scale() {
  last_fft_update = 0;
  update_fft();
}

}  // namespace brenvix
