/*
 * Converts widths counted in characters to pixels, and has the widget style add the combobox's
 * frame and arrow to them.
 */
#include "ui/char_width.h"

#include <QComboBox>
#include <QStyle>
#include <QStyleOptionComboBox>

namespace brenvix {

int char_width_pixels(const QFontMetrics& metrics, int chars) {
  return metrics.horizontalAdvance(QLatin1Char('0')) * chars;
}

void set_width_chars(QComboBox* combo, int chars) {
  // Polishing first gives the box its final font and style, which the measurements below depend
  // on.
  combo->ensurePolished();
  QStyleOptionComboBox option;
  option.initFrom(combo);
  option.editable = combo->isEditable();
  const QSize text(char_width_pixels(combo->fontMetrics(), chars), combo->fontMetrics().height());
  const QSize whole = combo->style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, combo);
  combo->setFixedWidth(whole.width());
}

}  // namespace brenvix
