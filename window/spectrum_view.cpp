// The FFT tab: Fs, window and scale settings, and the spectrum below them.
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QVBoxLayout>

#include "ui/any_text_spinbox.h"
#include "ui/settings_variable.h"
#include "window/serial_plotter.h"
#include "window/widget_layout.h"

namespace brenvix {

void SerialPlotter::build_fft_tab(const StoredSettings& stored) {
  auto* page = new QVBoxLayout(fft_tab);
  page->setContentsMargins(0, 0, 0, 0);
  auto* row = add_control_row(page, fft_ctrl_frame);
  fft_paned = new QSplitter(Qt::Vertical, fft_tab);
  add_pane_area(page, fft_paned);

  pack_left(row, new QLabel("Fs (Hz):", fft_ctrl_frame), 0, 4);
  sampling_freq_spin = make_spinbox(fft_ctrl_frame, 0.001, 1000000, 0.1, 10);
  bind_variable(sampling_freq_spin, sampling_freq_var);
  pack_left(row, sampling_freq_spin, 0, 10);
  pack_left(row, new QLabel("Window:", fft_ctrl_frame), 10, 4);
  fft_window_var = new StringVar(stored.fft_window, this);
  fft_window_combo = make_combobox(fft_ctrl_frame, {"None", "Hann", "Hamming", "Blackman", "Bartlett"}, 10,
                                   /*editable=*/false);
  bind_variable(fft_window_combo, fft_window_var);
  pack_left(row, fft_window_combo, 0, 10);
  pack_left(row, new QLabel("Scale:", fft_ctrl_frame), 10, 4);
  fft_scale_var = new StringVar(stored.fft_scale, this);
  fft_scale_combo =
      make_combobox(fft_ctrl_frame, {"log-log", "log-linear", "linear-log", "linear-linear"}, 12,
                    /*editable=*/false);
  bind_variable(fft_scale_combo, fft_scale_var);
  pack_left(row, fft_scale_combo, 0, 10);
  row->addStretch(1);
}

}  // namespace brenvix
