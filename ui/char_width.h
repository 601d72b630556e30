#pragma once
// Widths given in characters, as settings fields are sized: a character is the width of '0' in
// the widget's font, so the widths follow the user's font size.
#include <QFontMetrics>

class QComboBox;

namespace brenvix {

// Pixels of `chars` characters of the font measured by `metrics`.
int char_width_pixels(const QFontMetrics& metrics, int chars);

// Gives `combo` a text area of `chars` characters, plus its frame and arrow, whatever its items.
void set_width_chars(QComboBox* combo, int chars);

}  // namespace brenvix
