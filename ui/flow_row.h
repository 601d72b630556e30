#pragma once
// A row of controls placed side by side from the left that goes on in a further line when the
// width runs out, instead of asking its window to be as wide as all of them together. It asks for
// one line (its size hint), needs only the width of its widest control (its minimum size), and
// its height follows its width. A label stays on the line of the control after it, which it names.
//
// It is a QHBoxLayout so that code which extends a row through the box-layout interface keeps
// working: added widgets and layouts are placed by the flow, a fixed spacing is a gap that a line
// break drops, and a stretch takes no room. GUI thread only.
#include <QHBoxLayout>

namespace brenvix {

class FlowRow : public QHBoxLayout {
  Q_OBJECT
 public:
  explicit FlowRow(QWidget* parent = nullptr);

  // Adds `widget` with `left` and `right` pixels of space beside it; the space goes with the
  // widget onto whichever line it lands on, except that a widget which begins a wrapped line
  // takes the first widget's left space instead of its own, so that all lines start alike.
  void add_padded(QWidget* widget, int left, int right);
  // Pixels between two lines of a wrapped row (5 unless set).
  void set_line_gap(int pixels);

  QSize sizeHint() const override;
  QSize minimumSize() const override;
  QSize maximumSize() const override;
  Qt::Orientations expandingDirections() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  int minimumHeightForWidth(int width) const override { return heightForWidth(width); }
  void setGeometry(const QRect& rect) override;

 private:
  // Places the items in `area` (margins excluded) when `apply`; returns the height they take.
  int arrange(const QRect& area, bool apply) const;

  int line_gap_ = 5;
};

}  // namespace brenvix
