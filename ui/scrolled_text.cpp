#include "ui/scrolled_text.h"

#include <QFontDatabase>
#include <QScrollBar>

namespace brenvix {

ScrolledText::ScrolledText(int height_lines, int width_chars, QWidget* parent)
    : QPlainTextEdit(parent), height_lines_(height_lines), width_chars_(width_chars) {
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Lines from a device are often columns of numbers: a fixed-width font keeps them aligned.
  setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  // A log of received lines has no use for undo; recording it would double the cost of insertion.
  setUndoRedoEnabled(false);
}

QSize ScrolledText::sizeHint() const {
  const QFontMetrics fm(font());
  const int frame = 2 * frameWidth() + 8;
  return {fm.horizontalAdvance(QLatin1Char('x')) * width_chars_ + frame,
          fm.lineSpacing() * height_lines_ + frame};
}

void ScrolledText::enterEvent(QEnterEvent* event) {
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  QPlainTextEdit::enterEvent(event);
}

void ScrolledText::leaveEvent(QEvent* event) {
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QPlainTextEdit::leaveEvent(event);
}

}  // namespace brenvix
