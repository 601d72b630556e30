#pragma once
// A read-mostly text area whose vertical scroll bar shows only while the pointer is over it.
#include <QPlainTextEdit>

namespace brenvix {

class ScrolledText : public QPlainTextEdit {
  Q_OBJECT
 public:
  // `height_lines` and `width_chars` size the area the way a terminal is sized.
  ScrolledText(int height_lines, int width_chars, QWidget* parent = nullptr);
  QSize sizeHint() const override;

 protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  int height_lines_;
  int width_chars_;
};

}  // namespace brenvix
