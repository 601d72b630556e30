/*
 * Creates the window's controls and page areas with shared settings and places them in layouts the
 * caller supplies. The make functions return a control that its Qt parent owns, and pack_left()
 * then puts it in a row; the area functions attach themselves to the page layout or splitter
 * directly. Returned pointers are for access only and must not be deleted as if owned.
 */
#include "ui/widget_layout.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/any_text_spinbox.h"
#include "ui/char_width.h"
#include "ui/flow_row.h"
#include "ui/plot/figure_canvas.h"
#include "ui/theme.h"
#include "ui/value_combobox.h"
#include "ui/wheel_focus.h"

namespace brenvix {

void pack_left(QBoxLayout* row, QWidget* widget, int left, int right) {
  if (auto* flow = qobject_cast<FlowRow*>(row)) {
    flow->add_padded(widget, left, right);
    return;
  }
  // In a plain box the space is an item of its own, separate from the widget; zero or less adds
  // none.
  if (left > 0) row->addSpacing(left);
  row->addWidget(widget);
  if (right > 0) row->addSpacing(right);
}

ChoiceComboBox* make_combobox(QWidget* parent, const std::vector<std::string>& choices, int width_chars,
                              bool editable) {
  auto* combo = editable ? new ChoiceComboBox(/*editable=*/true, parent) : new ValueComboBox(parent);
  for (const auto& choice : choices) combo->addItem(QString::fromStdString(choice));
  // Characters of the font and the arrow, without the room for an icon that the toolkit's own
  // character width keeps: the toolbar then fits the screens it is used on.
  set_width_chars(combo, width_chars);
  // The wheel filter is a child of the field and is destroyed with it.
  step_by_wheel_only_with_focus(combo);
  return combo;
}

AnyTextSpinBox* make_spinbox(QWidget* parent, double from, double to, double increment, int width_chars) {
  auto* spin = new AnyTextSpinBox(parent);
  spin->set_range(from, to);
  spin->set_increment(increment);
  spin->set_width_chars(width_chars);
  step_by_wheel_only_with_focus(spin);
  return spin;
}

// `role` is converted to a string_view, so it must not be null; "" leaves the button with the
// default rules.
QPushButton* make_button(QWidget* parent, const QString& text, const char* role) {
  auto* button = new QPushButton(text, parent);
  set_style_role(button, role);
  return button;
}

// Measures by really setting each text, then restores the shown one. Hints of 80, 95 and 70 give a
// minimum of 95; an empty list gives 0. The result holds for the current font and style, so call
// it after those are set.
void fit_button_to_texts(QPushButton* button, const QStringList& texts) {
  const QString shown = button->text();
  int width = 0;
  for (const QString& text : texts) {
    button->setText(text);
    width = std::max(width, button->sizeHint().width());
  }
  button->setText(shown);
  button->setMinimumWidth(width);
}

void add_pane_area(QVBoxLayout* page_layout, QWidget* pane) {
  auto* area = new QVBoxLayout;
  area->setContentsMargins(5, 0, 5, 5);
  area->setSpacing(0);
  area->addWidget(pane);
  page_layout->addLayout(area, 1);
}

plot::FigureCanvas* add_paned_figure(QSplitter* paned) {
  auto* canvas = new plot::FigureCanvas({.rows = 1, .width = 600, .height = 250, .dpi = 100.0}, paned);
  paned->addWidget(canvas);
  // Index 0 is the canvas only if `paned` was empty before.
  paned->setStretchFactor(0, 1);
  return canvas;
}

// `page_layout` should already be installed on its page, whose widget becomes the frame's parent.
ScrollArea make_scroll_area(QVBoxLayout* page_layout) {
  ScrollArea area;
  area.outer_frame = new QFrame(page_layout->parentWidget());
  auto* outer = new QVBoxLayout(area.outer_frame);
  outer->setContentsMargins(5, 0, 5, 5);
  page_layout->addWidget(area.outer_frame, 1);
  area.scroll_canvas = new QScrollArea(area.outer_frame);
  area.scroll_canvas->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // A bar that is always present keeps the visible width, and so the inner frame's width, from
  // jumping when the content outgrows the height.
  area.scroll_canvas->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The inner frame follows the visible width; its height is what its content asks for.
  area.scroll_canvas->setWidgetResizable(true);
  area.inner_frame = new QWidget;
  // The layout must exist before setWidget(), as Qt requires for the content to show. setWidget()
  // also takes ownership of the frame, created without a parent.
  new QVBoxLayout(area.inner_frame);
  area.inner_frame->layout()->setContentsMargins(0, 0, 0, 0);
  area.scroll_canvas->setWidget(area.inner_frame);
  outer->addWidget(area.scroll_canvas);
  return area;
}

}  // namespace brenvix
