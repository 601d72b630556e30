#pragma once
// Small helpers for the widget tests: rendering, colour comparison and choosing in a combobox.
#include <QAbstractItemView>
#include <QColor>
#include <QComboBox>
#include <QImage>
#include <QTest>
#include <QWidget>
#include <string>

namespace brenvix::test {

// The widget as it is drawn now over a white page, one device pixel per logical pixel; a widget
// that is not shown is first given its preferred size.
inline QImage render(QWidget& widget) {
  widget.ensurePolished();
  if (!widget.isVisible()) widget.resize(widget.sizeHint());
  QImage image(widget.size(), QImage::Format_RGB32);
  image.fill(Qt::white);
  widget.render(&image);
  return image;
}

inline bool same_colour(const QColor& a, const QColor& b, int tolerance = 8) {
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
         std::abs(a.blue() - b.blue()) <= tolerance;
}

inline std::string describe(const QColor& colour) {
  return colour.name().toStdString();
}

// The user chooses entry `index` of the shown `box` with the keyboard: Down opens the list, Home
// and Down move the highlight there and Return chooses it.
inline void choose_with_keys(QComboBox* box, int index) {
  box->setFocus();
  QTest::keyClick(box, Qt::Key_Down);
  QTest::keyClick(box->view(), Qt::Key_Home);
  for (int i = 0; i < index; ++i) QTest::keyClick(box->view(), Qt::Key_Down);
  QTest::keyClick(box->view(), Qt::Key_Return);
}

// The user clicks entry `index` in the open list of the shown `box`.
inline void choose_with_mouse(QComboBox* box, int index) {
  box->showPopup();
  QAbstractItemView* list = box->view();
  const QPoint entry = list->visualRect(list->model()->index(index, box->modelColumn())).center();
  QTest::mouseMove(list->viewport(), entry);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, entry);
}

}  // namespace brenvix::test
