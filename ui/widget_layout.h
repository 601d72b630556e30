#pragma once
// Small helpers that build the window's rows the same way everywhere: controls placed side by
// side from the left with a given space before and after each, going on in a further line when
// the window is too narrow for all of them.
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

class QBoxLayout;
class QFrame;
class QPushButton;
class QScrollArea;
class QSplitter;
class QVBoxLayout;
class QWidget;

namespace brenvix {

namespace plot {
class FigureCanvas;
}  // namespace plot

class AnyTextSpinBox;
class ChoiceComboBox;

// Adds `widget` to `row` with `left` and `right` pixels of space beside it; in a FlowRow the
// space goes with the widget when the row wraps.
void pack_left(QBoxLayout* row, QWidget* widget, int left, int right);

// A combobox offering `choices`, `width_chars` characters wide; read-only ones only offer their
// list and show a value outside it as their value (a ValueComboBox), editable ones take any typed
// text. Only an entry chosen in the open list changes its choice (`entry_chosen`); the mouse wheel
// never does, and gives it no focus.
ChoiceComboBox* make_combobox(QWidget* parent, const std::vector<std::string>& choices, int width_chars,
                              bool editable);

// A spinbox that accepts any typed text; its arrows step by `increment` within from..to. The
// mouse wheel steps it only while it has the focus.
AnyTextSpinBox* make_spinbox(QWidget* parent, double from, double to, double increment, int width_chars);

// A push button with a colour role of the theme.
QPushButton* make_button(QWidget* parent, const QString& text, const char* role);

// Makes `button` at least as wide as the widest of `texts`, the texts it will show in turn, so
// that changing its text never moves the controls beside it nor widens the window.
void fit_button_to_texts(QPushButton* button, const QStringList& texts);

// Adds `pane` (a tab's paned area) below the control row of `page_layout`, filling the rest of
// the page and growing with it, 5 pixels from the page's sides and bottom and 0 below the row.
void add_pane_area(QVBoxLayout* page_layout, QWidget* pane);

// A figure of one axes, 6 x 2.5 inches at 100 dpi, as the only pane of `paned`, growing with it.
plot::FigureCanvas* add_paned_figure(QSplitter* paned);

// The tall-figure area of the Wavelet and EMD tabs: an outer frame filling the rest of the page,
// a vertically scrolling area, and the inner frame it shows, always as wide as the visible area.
struct ScrollArea {
  QFrame* outer_frame = nullptr;
  QScrollArea* scroll_canvas = nullptr;
  QWidget* inner_frame = nullptr;  // lays its content out in a QVBoxLayout without margins
};
ScrollArea make_scroll_area(QVBoxLayout* page_layout);

}  // namespace brenvix
