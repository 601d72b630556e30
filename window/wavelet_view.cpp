// The Wavelet tab: wavelet and level settings, and the tall decomposition figure below them.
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
  pack_left(row, new QLabel("Level:", wavelet_ctrl_frame), 10, 4);
  wavelet_level_var = new IntVar(stored.wavelet_level, this);
  wavelet_level_spin = make_spinbox(wavelet_ctrl_frame, 1, 10, 1, 5);
  bind_variable(wavelet_level_spin, wavelet_level_var);
  pack_left(row, wavelet_level_spin, 0, 10);
  row->addStretch(1);

  make_scroll_area(wavelet_tab, page, wavelet_frame, wavelet_scroll_canvas, wavelet_scroll_frame);
}

}  // namespace brenvix
