// The FFT tab: Fs, window and scale settings, and the spectrum below them.
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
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
#include "analysis/spectrum_redraw.h"
#include "ui/any_text_spinbox.h"
#include "ui/choice_combobox.h"
#include "ui/handler_guard.h"
#include "ui/plot/figure_canvas.h"
#include "ui/settings_variable.h"
#include "window/serial_plotter.h"
#include "window/widget_layout.h"

namespace brenvix {
namespace {

plot::Scale scale_named(std::string_view name) {
  return name == "log" ? plot::Scale::kLog : plot::Scale::kLinear;
}

// "FFT Spectrum (Fs=<fs as .3g> Hz, DC removed)".
std::string spectrum_title(double fs) {
  return "FFT Spectrum (Fs=" + format_general(fs, 3) + " Hz, DC removed)";
}

// Why nothing is drawn, in the title where the user looks.
std::string refusal_text(SpectrumRefusal refusal, double fs, std::string_view scale_text) {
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
  ax.set_xlim(drawing.freq.front(), drawing.freq.back());
  if (first) {
    ax.set_xlabel("Frequency (Hz)");
    ax.set_ylabel("Magnitude");
  } else {
    ax.relim();
    ax.autoscale_view(false, true);
  }
  ax.set_title(title);
  if (first) ax.grid(true, plot::GridWhich::kBoth, 0.3);
}

}  // namespace

void SerialPlotter::build_fft_tab(const StoredSettings& stored) {
  auto* page = new QVBoxLayout(fft_tab);
  page->setContentsMargins(0, 0, 0, 0);
  auto* row = add_control_row(page, fft_ctrl_frame);
  fft_paned = new QSplitter(Qt::Vertical, fft_tab);
  add_pane_area(page, fft_paned);
  const auto apply_fs = guarded("update_sampling_freq", [this] { update_sampling_freq(); });

  pack_left(row, new QLabel("Fs (Hz):", fft_ctrl_frame), 0, 4);
  sampling_freq_spin = make_spinbox(fft_ctrl_frame, 0.001, 1000000, 0.1, 10);
  bind_variable(sampling_freq_spin, sampling_freq_var);
  pack_left(row, sampling_freq_spin, 0, 10);
  connect(sampling_freq_spin, &AnyTextSpinBox::applied, this, apply_fs);
  connect(plot_sampling_freq_spin, &AnyTextSpinBox::applied, this, apply_fs);
  pack_left(row, new QLabel("Window:", fft_ctrl_frame), 10, 4);
  fft_window_var = new StringVar(stored.fft_window, this);
  fft_window_combo = make_combobox(fft_ctrl_frame, {"None", "Hann", "Hamming", "Blackman", "Bartlett"}, 10,
                                   /*editable=*/false);
  bind_variable(fft_window_combo, fft_window_var);
  pack_left(row, fft_window_combo, 0, 10);
  connect(fft_window_combo, &ChoiceComboBox::entry_chosen, this,
          guarded("update_fft_window", [this] { update_fft_window(); }));
  pack_left(row, new QLabel("Scale:", fft_ctrl_frame), 10, 4);
  fft_scale_var = new StringVar(stored.fft_scale, this);
  fft_scale_combo =
      make_combobox(fft_ctrl_frame, {"log-log", "log-linear", "linear-log", "linear-linear"}, 12,
                    /*editable=*/false);
  bind_variable(fft_scale_combo, fft_scale_var);
  pack_left(row, fft_scale_combo, 0, 10);
  connect(fft_scale_combo, &ChoiceComboBox::entry_chosen, this,
          guarded("update_fft_scale", [this] { update_fft_scale(); }));
  row->addStretch(1);

  fft_canvas = add_paned_figure(fft_paned);
  fft_fig = &fft_canvas->figure();
  fft_ax = &fft_fig->axes(0);
  fft_canvas_widget = fft_canvas;
}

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
    throw std::invalid_argument(text);
  }
  start_analysis(AnalysisView::kSpectrum, [this, values = std::move(*values), fs_read,
                                           window = fft_window_var->get(), scale_text = std::move(scale_text),
                                           columns = line_columns(*fft_canvas)](std::stop_token) {
    auto redraw = std::make_shared<SpectrumRedraw>(spectrum_redraw(values, fs_read, window, scale_text));
    if (redraw->drawing) {
      SpectrumDrawing& drawing = *redraw->drawing;
      decimate_line(drawing.freq, drawing.magnitude, columns, drawing.x_scale == "log");
    }
    return std::function<void()>([this, redraw] {
      if (!redraw->drawing) return;
      show_spectrum(*fft_ax, fft_line, *redraw->drawing, spectrum_title(redraw->fs));
      fft_canvas->draw_idle();
    });
  });
}

void SerialPlotter::update_sampling_freq() {
  if (fs_falls_back(sampling_freq_var->get())) sampling_freq_var->set(1.0);
  last_fft_update = 0;
  update_fft();
}

void SerialPlotter::update_fft_window() {
  last_fft_update = 0;
  update_fft();
}

void SerialPlotter::update_fft_scale() {
  last_fft_update = 0;
  update_fft();
}

}  // namespace brenvix
