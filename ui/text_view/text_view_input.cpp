// Mouse, keyboard, wheel and context menu of the text view.
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QStyleHints>
#include <QTextBoundaryFinder>
#include <climits>
#include <cmath>

#include "ui/text_view/row_wrap.h"
#include "ui/text_view/text_view.h"

namespace brenvix {
namespace {

// Turns keys, mouse, wheel and menu requests into changes of two positions, `anchor_` and
// `caret_`, whose span is the selection. Code here that moves them finishes with
// selection_changed(), so a new handler must do the same. A position is a line's serial and a byte
// offset in that line, hence the helpers below that step by whole characters. Mouse points pass
// through pos_at_point(), and a drag grows by the unit that the press chose. Up, Down and the
// selecting page keys share `goal_column_`, where a negative value means that it has to be
// measured again.
constexpr std::size_t kWordWindow = 4096;  // bytes looked at on each side for a word's bounds

// UTF-8 bytes after a character's first have the form 10xxxxxx: 0x82 is one, while the lead byte
// 0xE2 masks to 0xC0 and is not.
bool continuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The start of the character before byte `pos` of `line`, combining marks skipped back to the
// character they belong to.
std::size_t previous_char(std::string_view line, std::size_t pos) {
  // For "e" followed by U+0301 (bytes 65 CC 81), position 3 first goes back to 1, where the mark
  // takes no cell, and then to 0. At position 0 the result is 0.
  while (pos > 0) {
    do --pos;
    while (pos > 0 && continuation(line[pos]));
    if (char_at(line, pos).kind != CellKind::zero) break;
  }
  return pos;
}

// The start of the character after the one at `pos`, with its combining marks.
std::size_t next_char(std::string_view line, std::size_t pos) {
  // Needs `pos` before the end of the line, as a character is read there first; move_caret checks
  // this.
  pos += char_at(line, pos).length;
  while (pos < line.size() && char_at(line, pos).kind == CellKind::zero) pos += char_at(line, pos).length;
  return pos;
}

}  // namespace

// ---------------------------------------------------------------- keyboard

void TextView::keyPressEvent(QKeyEvent* event) {
  const long long page = rows_on_screen();
  if (event->matches(QKeySequence::Copy)) {
    copy();
  } else if (event->matches(QKeySequence::SelectAll)) {
    select_all();
  } else if (event->matches(QKeySequence::MoveToNextPage) ||
             event->matches(QKeySequence::MoveToPreviousPage)) {
    // Plain page keys scroll only: the caret stays in the text and may leave the screen.
    scroll_rows(event->matches(QKeySequence::MoveToNextPage) ? page : -page);
  } else if (event->matches(QKeySequence::SelectNextPage) ||
             event->matches(QKeySequence::SelectPreviousPage)) {
    const long long rows = event->matches(QKeySequence::SelectNextPage) ? page : -page;
    // The caret and the view move by the same number of rows, so the caret keeps its height on
    // screen unless an end of the text stops one of them.
    caret_ = row_moved(caret_, rows);
    scroll_rows(rows);
    selection_changed();
  } else if (event->matches(QKeySequence::MoveToStartOfDocument) ||
             event->matches(QKeySequence::SelectStartOfDocument)) {
    caret_ = {store_.first_serial(), 0};
    // Without shift the anchor joins the caret, which empties the selection; with shift it stays,
    // so the selection reaches from it to the new caret.
    if (event->matches(QKeySequence::MoveToStartOfDocument)) anchor_ = caret_;
    scroll_to(caret_);
    selection_changed();
  } else if (event->matches(QKeySequence::MoveToEndOfDocument) ||
             event->matches(QKeySequence::SelectEndOfDocument)) {
    caret_ = end_position();
    if (event->matches(QKeySequence::MoveToEndOfDocument)) anchor_ = caret_;
    scroll_to_end();
    selection_changed();
  } else if (!move_caret(event) && (read_only_ || !edit(event))) {
    // Reached when move_caret did not take the key and the view is read-only or edit() refused it;
    // the base class then decides whether the event is accepted.
    QAbstractScrollArea::keyPressEvent(event);
    return;
  }
  event->accept();
}

// Arrows, Home and End move the caret, with shift the selection's end; the view follows it.
bool TextView::move_caret(QKeyEvent* event) {
  using Key = QKeySequence::StandardKey;
  struct Move {
    Key move;
    Key select;
  };
  // The loop below tells the moves apart by index: 0 and 1 are characters, 2 and 3 rows, 4 and 5
  // line ends. A change of order here needs the same change there.
  static const Move kMoves[] = {
      {QKeySequence::MoveToNextChar, QKeySequence::SelectNextChar},
      {QKeySequence::MoveToPreviousChar, QKeySequence::SelectPreviousChar},
      {QKeySequence::MoveToNextLine, QKeySequence::SelectNextLine},
      {QKeySequence::MoveToPreviousLine, QKeySequence::SelectPreviousLine},
      {QKeySequence::MoveToStartOfLine, QKeySequence::SelectStartOfLine},
      {QKeySequence::MoveToEndOfLine, QKeySequence::SelectEndOfLine},
  };
  for (std::size_t i = 0; i < std::size(kMoves); ++i) {
    const bool select = event->matches(kMoves[i].select);
    if (!select && !event->matches(kMoves[i].move)) continue;
    TextPos pos = clamped(caret_);
    const std::string_view line = store_.shown(pos.serial);
    const bool last = pos.serial == store_.last_serial();
    // With bytes 1 to 4 selected, Left puts the caret at 1 and Right at 4, without a further step.
    if (i < 2 && !select && has_selection()) {
      // Left and Right end a selection at its start or its end.
      pos = i == 0 ? std::max(clamped(anchor_), pos) : std::min(clamped(anchor_), pos);
    } else if (i == 0) {
      // At the end of a line the line feed counts as one step, to the start of the next line; on
      // the last line the caret stays.
      pos = pos.offset < line.size() ? TextPos{pos.serial, next_char(line, pos.offset)}
            : last                   ? pos
                                     : TextPos{pos.serial + 1, 0};
    } else if (i == 1) {
      pos = pos.offset > 0 ? TextPos{pos.serial, previous_char(line, std::min(pos.offset, line.size()))}
            : pos.serial == store_.first_serial()
                ? pos
                : TextPos{pos.serial - 1, store_.shown(pos.serial - 1).size()};
    } else if (i == 2 || i == 3) {
      // Up and Down go by wrapped rows, so they can stay within one long line.
      pos = row_moved(pos, i == 2 ? 1 : -1);
    } else {
      // These go to the ends of the whole line, not of the wrapped row.
      pos.offset = i == 4 ? 0 : line.size();
    }
    // A sideways move drops the goal column; Up and Down keep it, so that passing through a short
    // row does not lose it.
    if (i < 2 || i > 3) goal_column_ = -1;
    caret_ = pos;
    if (!select) anchor_ = caret_;
    scroll_to(caret_);
    selection_changed();
    return true;
  }
  return false;
}

// The place `rows` rows below `pos` (above when negative), in the column it had when Up or Down
// was first pressed.
TextPos TextView::row_moved(TextPos pos, long long rows) {
  pos = clamped(pos);
  const std::string_view line = store_.shown(pos.serial);
  const std::uint64_t row = rows_.row_of(pos.serial, line, std::min(pos.offset, line.size()));
  std::vector<std::size_t> bounds;
  rows_.row_bounds(pos.serial, line, row, 1, bounds);
  // The goal is the cell just after the last character before the caret, or 0 at the start of a
  // row: after "ab" it is 1 + 1 = 2.
  if (goal_column_ < 0) {
    goal_column_ = 0;
    for_each_placed(line, bounds[0], std::min(pos.offset, line.size()), store_.columns(),
                    [&](const PlacedChar& placed) { goal_column_ = placed.column + placed.cells; });
  }
  const Top target = moved_rows({pos.serial, row}, rows);
  const std::string_view target_line = store_.shown(target.serial);
  rows_.row_bounds(target.serial, target_line, target.row, 1, bounds);
  // The row's end stands when the goal lies beyond every character of the row.
  TextPos result{target.serial, bounds[1]};
  bool found = false;
  for_each_placed(target_line, bounds[0], bounds[1], store_.columns(), [&](const PlacedChar& placed) {
    if (found || placed.cells == 0) return;
    // A two-cell character at column 4 takes goal 4, as 4 < 4 + 1, while goal 5 goes to the
    // character after it. Characters without cells are passed over, so the caret does not land on
    // a combining mark.
    if (goal_column_ < placed.column + (placed.cells + 1) / 2) {
      result.offset = placed.pos;
      found = true;
    }
  });
  return result;
}

// Typing, Return, Backspace, Delete, cut and paste while the view is still editable.
bool TextView::edit(QKeyEvent* event) {
  if (event->matches(QKeySequence::Paste)) {
    replace_selection(QGuiApplication::clipboard()->text(), 0, 0);
  } else if (event->matches(QKeySequence::Cut)) {
    // The copy comes first, because the replacement takes the selection away.
    copy();
    replace_selection({}, 0, 0);
  } else if (event->key() == Qt::Key_Backspace) {
    replace_selection({}, 1, 0);
  } else if (event->matches(QKeySequence::Delete)) {
    replace_selection({}, 0, 1);
  } else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    replace_selection(QStringLiteral("\n"), 0, 0);
  } else if (!event->text().isEmpty() && event->text().front().isPrint()) {
    // Keys whose text starts with a control character, such as Escape, fail this test and end up
    // in the base class.
    replace_selection(event->text(), 0, 0);
  } else {
    return false;
  }
  return true;
}

// Replaces the selection (or, when it is empty, `extend_before` characters before the caret or
// `extend_after` after it) by `text`. Only a view that was never appended to is edited, so the
// text is small and rebuilt whole.
void TextView::replace_selection(const QString& text, int extend_before, int extend_after) {
  int from = std::min(offset_of(anchor_), offset_of(caret_));
  int to = std::max(offset_of(anchor_), offset_of(caret_));
  // Only an empty selection is extended, so Backspace over a selection removes just that. With the
  // caret at offset 5, Backspace covers 4 to 5 and Delete 5 to 6, held within the text.
  if (from == to) {
    from = std::max(0, from - extend_before);
    to = std::min(character_count(), to + extend_after);
  }
  // Taken before the store is cleared, since it is read from there.
  const QString all = toPlainText();
  const std::string edited = QString(all.left(from) + text + all.mid(to)).toStdString();
  store_.clear();
  rows_.forget_before(store_.first_serial());
  store_.append(std::span(&edited, 1), LLONG_MAX);
  // Looked up in the new text, so this must follow append(). Replacing offsets 2 to 5 by "ab"
  // leaves the caret at 4.
  caret_ = anchor_ = pos_at_offset(from + static_cast<int>(text.size()));
  goal_column_ = -1;
  // scroll_to() may read the rows on screen, so the old ones must be invalid by then.
  screen_rows_valid_ = false;
  scroll_to(caret_);
  selection_changed();
}

// ---------------------------------------------------------------- mouse and wheel

void TextView::wheelEvent(QWheelEvent* event) {
  if (!event->pixelDelta().isNull()) {
    wheel_rows_ -= event->pixelDelta().y() / static_cast<double>(line_height_);
  } else {
    // A wheel notch is 120 units: at three lines per notch, a step of 40 units moves one row.
    // Turning up gives positive deltas, hence the minus.
    wheel_rows_ -= event->angleDelta().y() / 120.0 * QApplication::wheelScrollLines();
  }
  // The fraction is kept for the next event: three steps of 0.4 add up to 1.2, which scrolls one
  // row and leaves 0.2. Truncation toward zero treats both directions alike.
  const double whole = std::trunc(wheel_rows_);
  wheel_rows_ -= whole;
  if (whole != 0) scroll_rows(static_cast<long long>(whole));
  event->accept();
}

void TextView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const TextPos pos = pos_at_point(event->position());
  const QPointF distance = event->position() - last_double_click_point_;
  // Qt sends the second press as a double click and the third as a plain press again, so a triple
  // click is recognised by its time and distance from the last double click.
  const bool third_click =
      event->timestamp() - static_cast<quint64>(last_double_click_ms_) <
          static_cast<quint64>(QGuiApplication::styleHints()->mouseDoubleClickInterval()) &&
      distance.manhattanLength() < QApplication::startDragDistance();
  if (third_click) {
    // The first line or word is remembered, so that drag_to() can keep it selected whichever way
    // the pointer goes.
    std::tie(drag_origin_start_, drag_origin_end_) = line_at(pos);
    anchor_ = drag_origin_start_;
    caret_ = drag_origin_end_;
    drag_unit_ = DragUnit::line;
  } else {
    caret_ = pos;
    if (!(event->modifiers() & Qt::ShiftModifier)) anchor_ = pos;
    drag_unit_ = DragUnit::character;
  }
  goal_column_ = -1;
  selection_changed();
}

void TextView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  last_double_click_ms_ = static_cast<qint64>(event->timestamp());
  last_double_click_point_ = event->position();
  std::tie(drag_origin_start_, drag_origin_end_) = word_at(pos_at_point(event->position()));
  anchor_ = drag_origin_start_;
  caret_ = drag_origin_end_;
  drag_unit_ = DragUnit::word;
  selection_changed();
}

void TextView::mouseMoveEvent(QMouseEvent* event) {
  // A move counts only after a press in this view; the release sets the unit back to none.
  if (drag_unit_ == DragUnit::none || !(event->buttons() & Qt::LeftButton)) return;
  // Kept for timerEvent, which goes on with the drag while the pointer rests outside and no moves
  // arrive.
  drag_point_ = event->position();
  drag_to(drag_point_);
  const bool outside = drag_point_.y() < 0 || drag_point_.y() >= viewport()->height();
  // A running timer is left alone: starting it again at each move would keep putting off its next
  // tick.
  if (outside && !autoscroll_.isActive()) autoscroll_.start(50, this);
  if (!outside) autoscroll_.stop();
}

void TextView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  autoscroll_.stop();
  if (drag_unit_ != DragUnit::none) put_on_selection_clipboard();
  drag_unit_ = DragUnit::none;
}

// While a drag is above or below the view, the view scrolls toward the pointer.
void TextView::timerEvent(QTimerEvent* event) {
  if (event->timerId() != autoscroll_.timerId()) {
    QAbstractScrollArea::timerEvent(event);
    return;
  }
  const double y = drag_point_.y();
  const double beyond = y < 0 ? y : y - viewport()->height();
  // Speed grows with distance: with rows 20 pixels high, 50 pixels below the edge gives 2 + 1 = 3
  // rows per tick. The added row keeps it moving just outside the edge, and the most is 11.
  scroll_rows(static_cast<long long>(std::clamp(beyond / line_height_, -10.0, 10.0)) + (beyond < 0 ? -1 : 1));
  // The pointer is now over other text, so the selection's end is worked out again.
  drag_to(drag_point_);
}

void TextView::drag_to(QPointF point) {
  const TextPos pos = pos_at_point(point);
  if (drag_unit_ == DragUnit::character) {
    caret_ = pos;
  } else {
    const auto [start, end] = drag_unit_ == DragUnit::word ? word_at(pos) : line_at(pos);
    const bool backward = pos < drag_origin_start_;
    // Going backward, the anchor changes to the far end of the first word. If bytes 6 to 11 were
    // double-clicked, dragging to the word at 0 to 5 gives anchor 11 and caret 0; dragging to 12
    // to 17 gives 6 and 17.
    anchor_ = backward ? drag_origin_end_ : drag_origin_start_;
    caret_ = backward ? start : std::max(end, drag_origin_end_);
  }
  selection_changed();
}

void TextView::put_on_selection_clipboard() const {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard->supportsSelection() && has_selection())
    clipboard->setText(selected_text(), QClipboard::Selection);
}

// The word around `pos`, by the text's own word boundaries, looked for near `pos` only.
std::pair<TextPos, TextPos> TextView::word_at(TextPos pos) const {
  pos = clamped(pos);
  const std::string_view line = store_.shown(pos.serial);
  pos.offset = std::min(pos.offset, line.size());
  // The window may begin or end inside a character, so the loops below widen it to whole ones
  // before decoding. A word that reaches beyond the window is cut there.
  std::size_t from = pos.offset > kWordWindow ? pos.offset - kWordWindow : 0;
  std::size_t to = std::min(line.size(), pos.offset + kWordWindow);
  while (from > 0 && continuation(line[from])) --from;
  while (to < line.size() && continuation(line[to])) ++to;
  const std::string_view window = line.substr(from, to - from);
  const QString text = QString::fromUtf8(window.data(), static_cast<qsizetype>(window.size()));
  const auto at = static_cast<qsizetype>(utf16_units(window.substr(0, pos.offset - from)));
  QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
  finder.setPosition(at);
  // The end is found first, then the boundary before it: in "foo bar" unit 1 gives end 3 and start
  // 0, and unit 3 gives the space, 3 to 4. At the end of the text both are `at`, an empty word.
  const qsizetype end = at < text.size() ? finder.toNextBoundary() : at;
  finder.setPosition(std::min(end, text.size()));
  qsizetype start = end > at ? finder.toPreviousBoundary() : at;
  if (start < 0) start = 0;
  const auto byte_of = [&](qsizetype units) {
    // The finder counts UTF-16 units while positions count bytes, so the prefix is encoded again
    // to measure it; "é" is one unit but two bytes.
    return from + static_cast<std::size_t>(QStringView(text).left(units).toUtf8().size());
  };
  return {{pos.serial, byte_of(start)}, {pos.serial, byte_of(std::max<qsizetype>(end, 0))}};
}

// The whole line of `pos` with its line feed: up to the start of the next line.
std::pair<TextPos, TextPos> TextView::line_at(TextPos pos) const {
  pos = clamped(pos);
  const TextPos end = pos.serial < store_.last_serial() ? TextPos{pos.serial + 1, 0} : end_position();
  return {{pos.serial, 0}, end};
}

TextPos TextView::pos_at_point(QPointF point) const {
  const auto& rows = screen_rows();
  const std::size_t shown = std::min(rows.size(), static_cast<std::size_t>(rows_on_screen()) + 1);
  const double k = std::floor((point.y() - margin_) / line_height_);
  // Points above or below the rows take the first or last one, which lets a drag outside the view
  // still find a position. There must be at least one row.
  const ScreenRow& row = rows[static_cast<std::size_t>(std::clamp(k, 0.0, static_cast<double>(shown - 1)))];
  const double column = (point.x() - margin_) / cell_width_;
  TextPos result{row.serial, row.end};
  bool found = false;
  for_each_placed(store_.shown(row.serial), row.start, row.end, store_.columns(),
                  [&](const PlacedChar& placed) {
                    if (found || placed.cells == 0) return;
                    // The nearer side of a character wins: for two cells at column 4, a click at
                    // 4.9 lands before it and one at 5.1 after it. Past the last character the
                    // row's end stands.
                    if (column < placed.column + placed.cells / 2.0) {
                      result.offset = placed.pos;
                      found = true;
                    }
                  });
  return result;
}

QRect TextView::character_rect(TextPos pos) const {
  pos = clamped(pos);
  const auto& rows = screen_rows();
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const ScreenRow& row = rows[k];
    // An offset where a line wraps belongs to the row that starts there; only the last row of a
    // line also holds its own end. A position on none of the rows gives an empty rectangle.
    if (row.serial != pos.serial || pos.offset < row.start || (pos.offset >= row.end && !row.last_of_line))
      continue;
    const std::string_view line = store_.shown(row.serial);
    const int column = column_of(row, pos.offset);
    int cells = 1;
    if (pos.offset < line.size())
      cells = std::max(1, cell_advance(char_at(line, pos.offset).code_point, char_at(line, pos.offset).kind,
                                       column, store_.columns()));
    return QRectF(margin_ + column * cell_width_, margin_ + static_cast<double>(k) * line_height_,
                  cells * cell_width_, line_height_)
        .toAlignedRect();
  }
  return {};
}

// ---------------------------------------------------------------- focus and menu

void TextView::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  // The caret is painted only with focus, so gaining or losing it needs a repaint.
  viewport()->update();
}

void TextView::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  viewport()->update();
}

QMenu* TextView::createStandardContextMenu() {
  auto* menu = new QMenu(this);
  QAction* copy_action = menu->addAction(tr("&Copy"), this, [this] { copy(); });
  copy_action->setShortcut(QKeySequence::Copy);
  // Set once, when the menu is made; a menu kept for longer does not follow the selection.
  copy_action->setEnabled(has_selection());
  menu->addSeparator();
  QAction* all_action = menu->addAction(tr("Select All"), this, [this] { select_all(); });
  all_action->setShortcut(QKeySequence::SelectAll);
  all_action->setEnabled(character_count() > 0);
  return menu;
}

void TextView::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createStandardContextMenu();
  // popup() returns at once, so the menu must outlive this function; without the attribute each
  // one would stay until the view is destroyed.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

}  // namespace brenvix
