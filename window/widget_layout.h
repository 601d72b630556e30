#pragma once
// Small helpers that build the window's rows the same way everywhere: controls placed side by
// side from the left with a given space before and after each.
#include <QString>
#include <string>
#include <vector>

class QBoxLayout;
class QComboBox;
class QFrame;
class QHBoxLayout;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace brenvix {

class AnyTextSpinBox;

// The control row at the top of a tab page: a frame added to `page`, 5 pixels from the page's
// sides and top, whose controls are placed from the left.
QHBoxLayout* add_control_row(QVBoxLayout* page, QFrame*& frame);

// Adds `widget` to `row` with `left` and `right` pixels of space beside it.
void pack_left(QBoxLayout* row, QWidget* widget, int left, int right);

// A combobox offering `choices`, `width_chars` characters wide; read-only ones only offer their
// list and show a value outside it as their value (a ValueComboBox), editable ones take any typed
// text. The mouse wheel changes it only while it has the focus.
QComboBox* make_combobox(QWidget* parent, const std::vector<std::string>& choices, int width_chars,
                         bool editable);

// A spinbox that accepts any typed text; its arrows step by `increment` within from..to. The
// mouse wheel steps it only while it has the focus.
AnyTextSpinBox* make_spinbox(QWidget* parent, double from, double to, double increment, int width_chars);

// A push button with a colour role of the theme.
QPushButton* make_button(QWidget* parent, const QString& text, const char* role);

// The tall-figure area of the Wavelet and EMD tabs: an outer frame filling the rest of the page,
// a vertically scrolling area, and the inner frame it shows, always as wide as the visible area.
void make_scroll_area(QWidget* page, QVBoxLayout* page_layout, QFrame*& outer_frame,
                      QScrollArea*& scroll_canvas, QWidget*& inner_frame);

}  // namespace brenvix
