// Painting the rows on screen: runs of characters that fit the cells are drawn with one call,
// other characters one by one in their cells, marks as small boxes drawn once and reused.
#include <QChar>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "ui/text_view/row_wrap.h"
#include "ui/text_view/text_cells.h"
#include "ui/text_view/text_view.h"

namespace brenvix {
namespace {

// Paints the rows that screen_rows() gives, each through paint_row(), and then the caret on top
// when the view has focus. Within a row the selection's background goes first and the text over
// it. Columns come from for_each_placed(), so every run, lone character and mark starts at its own
// cell whatever the font does. The answers of fits_cell() and mark_pixmap() depend on the font and
// are cached; update_metrics() empties both caches. Characters beyond U+FFFF go into a QString as
// two surrogates.
void append_code_point(QString& text, char32_t c) {
  if (c > 0xFFFF) {
    text += QChar(QChar::highSurrogate(c));
    text += QChar(QChar::lowSurrogate(c));
  } else {
    text += QChar(static_cast<char16_t>(c));
  }
}

// `share` of `text` over `background`.
QColor mixed(const QColor& text, const QColor& background, double share) {
  const auto mix = [share](double a, double b) { return static_cast<float>(share * a + (1 - share) * b); };
  return QColor::fromRgbF(mix(text.redF(), background.redF()), mix(text.greenF(), background.greenF()),
                          mix(text.blueF(), background.blueF()));
}

}  // namespace

void TextView::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(viewport());
  painter.setFont(font());
  const TextPos a = clamped(anchor_);
  const TextPos c = clamped(caret_);
  const auto& rows = screen_rows();
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const int y = margin_ + static_cast<int>(k) * line_height_;
    // The list can hold a row that starts below the viewport; the later ones would too.
    if (y >= viewport()->height()) break;
    paint_row(painter, rows[k], y, std::min(a, c), std::max(a, c));
  }
  if (!hasFocus()) return;
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const ScreenRow& row = rows[k];
    // With rows of bytes 0 to 80 and 80 to 100 of one line, a caret at 80 is drawn on the second
    // row, and one at 100 on the second as well, because that row ends the line.
    const bool holds =
        row.serial == c.serial && c.offset >= row.start && (c.offset < row.end || row.last_of_line);
    if (!holds) continue;
    const double x = margin_ + column_of(row, c.offset) * cell_width_;
    painter.fillRect(QRectF(x, margin_ + static_cast<double>(k) * line_height_, 1.5, line_height_),
                     palette().color(QPalette::Text));
    break;
  }
}

void TextView::paint_row(QPainter& painter, const ScreenRow& row, int y, TextPos from, TextPos to) const {
  const std::string_view line = store_.shown(row.serial);
  const int columns = store_.columns();
  // The selected bytes of this line; past the end means its line feed is selected too.
  std::size_t selected_from = SIZE_MAX;
  // Together with SIZE_MAX above, this makes is_selected() false for every byte when the line lies
  // outside the selection.
  std::size_t selected_to = 0;
  if (row.serial >= from.serial && row.serial <= to.serial) {
    selected_from = row.serial == from.serial ? from.offset : 0;
    // A line strictly inside the selection gets 0 to SIZE_MAX, thus its line feed as well.
    selected_to = row.serial == to.serial ? to.offset : SIZE_MAX;
  }
  std::vector<PlacedChar> chars;
  chars.reserve(row.end - row.start);
  for_each_placed(line, row.start, row.end, columns,
                  [&](const PlacedChar& placed) { chars.push_back(placed); });
  auto is_selected = [&](std::size_t pos) { return pos >= selected_from && pos < selected_to; };

  int first_column = INT_MAX;
  int end_column = 0;
  int row_end_column = 0;
  for (const PlacedChar& placed : chars) {
    // Updated for unselected characters too, since the line feed's cell is placed after the last
    // character, selected or not.
    row_end_column = placed.column + placed.cells;
    if (!is_selected(placed.pos)) continue;
    first_column = std::min(first_column, placed.column);
    end_column = std::max(end_column, row_end_column);
  }
  if (row.last_of_line && selected_to > line.size() && selected_from <= line.size()) {
    // An empty row has row_end_column 0, so it shows one highlighted cell, from column 0 to 1.
    first_column = std::min(first_column, row_end_column);  // the line feed, one cell wide
    end_column = row_end_column + 1;
  }
  // False when nothing is selected, as the values are still INT_MAX and 0.
  if (first_column < end_column) {
    painter.fillRect(QRectF(margin_ + first_column * cell_width_, y,
                            (end_column - first_column) * cell_width_, line_height_),
                     palette().color(QPalette::Highlight));
  }

  const QColor text_colour = palette().color(QPalette::Text);
  const QColor selected_colour = palette().color(QPalette::HighlightedText);
  const int baseline = y + ascent_;
  QString run;
  int run_column = 0;
  int run_end = 0;
  bool run_selected = false;
  // Draws the collected run with the colour it began with. It has to run before the run's start or
  // colour changes, and once more after the loop for the last run.
  auto flush = [&] {
    if (run.isEmpty()) return;
    painter.setPen(run_selected ? selected_colour : text_colour);
    painter.drawText(QPointF(margin_ + run_column * cell_width_, baseline), run);
    run.clear();
  };
  for (std::size_t i = 0; i < chars.size();) {
    const PlacedChar& placed = chars[i];
    const bool selected = is_selected(placed.pos);
    std::size_t next = i + 1;
    while (next < chars.size() && chars[next].ch.kind == CellKind::zero) ++next;
    const double x = margin_ + placed.column * cell_width_;
    const CellKind kind = placed.ch.kind;
    // Nothing is drawn here but the background above. A zero-width character gets this far only at
    // the start of a row; elsewhere it was taken in with the character before it.
    if (kind == CellKind::tab || kind == CellKind::zero) {
      flush();
    } else if (kind == CellKind::mark) {
      flush();
      painter.drawPixmap(QPointF(x, y), mark_pixmap(placed.ch.code_point, selected));
    } else if (next == i + 1 && kind == CellKind::glyph && fits_cell(placed.ch.code_point)) {
      // One run has one pen and one starting point, so a change of selection or a gap in the
      // columns ends it.
      if (!run.isEmpty() && (run_selected != selected || run_end != placed.column)) flush();
      if (run.isEmpty()) {
        run_column = placed.column;
        run_selected = selected;
      }
      append_code_point(run, placed.ch.code_point);
      run_end = placed.column + placed.cells;
    } else {
      // A character that the font draws wider or narrower than a cell, or with combining
      // marks: drawn alone, so that the characters after it keep their cells.
      flush();
      QString cluster;
      for (std::size_t j = i; j < next; ++j) append_code_point(cluster, chars[j].ch.code_point);
      painter.setPen(selected ? selected_colour : text_colour);
      painter.drawText(QPointF(x, baseline), cluster);
    }
    i = next;
  }
  flush();
}

bool TextView::fits_cell(char32_t c) const {
  // Printable ASCII is taken to fit without measuring.
  if (c >= 0x20 && c < 0x7F) return true;
  const auto found = fits_cell_.constFind(c);
  if (found != fits_cell_.constEnd()) return *found;
  QString text;
  append_code_point(text, c);
  const auto direction = QChar::direction(c);
  // Right-to-left characters are kept out of runs, where text layout could reorder them and move
  // them off their cells.
  const bool right_to_left = direction == QChar::DirR || direction == QChar::DirAL;
  // A run advances by the font's own widths, so even small differences would add up along the row;
  // two-cell characters fail here and are drawn alone.
  const bool fits =
      !right_to_left && std::abs(QFontMetricsF(font()).horizontalAdvance(text) - cell_width_) < 0.01;
  fits_cell_.insert(c, fits);
  return fits;
}

const QPixmap& TextView::mark_pixmap(char32_t c, bool selected) const {
  const double ratio = devicePixelRatioF();
  // The scale in hundredths fills the upper 32 bits (1.5 gives 150), the code point starts at bit
  // 1 and the selection is bit 0, so the parts cannot overlap.
  const quint64 key = (static_cast<quint64>(std::lround(ratio * 100)) << 32) |
                      (static_cast<quint64>(c) << 1) | (selected ? 1 : 0);
  const auto found = mark_pixmaps_.constFind(key);
  if (found != mark_pixmaps_.constEnd()) return *found;

  const QSizeF size(mark_cells(c) * cell_width_, line_height_);
  // The pixmap is sized in device pixels; with its ratio set, the drawing below still counts in
  // the view's units.
  QPixmap pixmap((size * ratio).toSize());
  pixmap.setDevicePixelRatio(ratio);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  // A light chip with the label in a muted colour: the same look for every kind of mark,
  // clearly apart from received text; inverted inside the selection.
  const QColor text = palette().color(QPalette::Text);
  const QColor base = palette().color(QPalette::Base);
  const QColor fill = selected ? palette().color(QPalette::HighlightedText) : mixed(text, base, 0.13);
  const QColor ink = selected ? palette().color(QPalette::Highlight) : mixed(text, base, 0.72);
  const QRectF chip(0.5, 1, size.width() - 1, size.height() - 2);
  painter.setPen(Qt::NoPen);
  painter.setBrush(fill);
  painter.drawRoundedRect(chip, 2.5, 2.5);

  // The label in the largest condensed bold size that fits the chip.
  const QString label = QString::fromStdString(mark_label(c));
  const QRectF inner = chip.adjusted(1, 1, -1, -1);
  QFont label_font = QGuiApplication::font();
  label_font.setStretch(QFont::Condensed);
  label_font.setWeight(QFont::DemiBold);
  int pixels = std::max(5, static_cast<int>(inner.height()));
  // Sizes are tried downward from the chip's height. At 5 pixels the search stops even if the
  // label is still too wide.
  for (; pixels > 5; --pixels) {
    label_font.setPixelSize(pixels);
    const QFontMetricsF metrics(label_font);
    if (metrics.capHeight() * 1.3 <= inner.height() && metrics.horizontalAdvance(label) <= inner.width())
      break;
  }
  // Needed when the loop runs out: the font was last set to 6 by then, not to 5.
  label_font.setPixelSize(pixels);
  painter.setFont(label_font);
  painter.setPen(ink);
  painter.drawText(inner, Qt::AlignCenter, label);
  // Painting must be finished before the pixmap is copied into the cache.
  painter.end();
  // The reference points into the cache, so use it before the next insert or clear.
  return *mark_pixmaps_.insert(key, pixmap);
}

int TextView::column_of(const ScreenRow& row, std::size_t offset) const {
  int column = 0;
  bool found = false;
  for_each_placed(store_.shown(row.serial), row.start, row.end, store_.columns(),
                  [&](const PlacedChar& placed) {
                    if (found) return;
                    // Gives the column of the first character at or after `offset`; when all lie
                    // before it, the column after the last one stays. For "ab", offset 1 gives 1
                    // and offset 2 gives 2; an empty row gives 0.
                    if (placed.pos >= offset) {
                      column = placed.column;
                      found = true;
                      return;
                    }
                    column = placed.column + placed.cells;
                  });
  return column;
}

}  // namespace brenvix
