// The EMD tab: the Max IMFs setting, and the tall decomposition figure below it.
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

void SerialPlotter::build_emd_tab(const StoredSettings& stored) {
  auto* page = new QVBoxLayout(emd_tab);
  page->setContentsMargins(0, 0, 0, 0);
  auto* row = add_control_row(page, emd_ctrl_frame);
  pack_left(row, new QLabel("Max IMFs:", emd_ctrl_frame), 0, 4);
  emd_max_imf_var = new IntVar(stored.emd_max_imf, this);
  emd_max_imf_spin = make_spinbox(emd_ctrl_frame, 1, 15, 1, 5);
  bind_variable(emd_max_imf_spin, emd_max_imf_var);
  pack_left(row, emd_max_imf_spin, 0, 10);
  row->addStretch(1);

  make_scroll_area(emd_tab, page, emd_frame, emd_scroll_canvas, emd_scroll_frame);
}

}  // namespace brenvix
