// The text view: its state, appending and clearing, the selection and the widget's events.
// Offsets and text ranges are in text_view_offsets.cpp, layout and scrolling in
// text_view_scroll.cpp, painting in text_view_paint.cpp, mouse and keyboard in text_view_input.cpp.
#include "ui/text_view/text_view.h"

#include <QAccessible>
#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <algorithm>

#include "ui/text_view/text_view_accessible.h"
#include "ui/theme.h"

namespace brenvix {

TextView::TextView(int height_lines, int width_chars, QWidget* parent)
    : QAbstractScrollArea(parent), height_lines_(height_lines), width_chars_(width_chars) {
  // Installed before a screen reader can ask for this view's interface; later views find the
  // factory already in place.
  install_text_view_accessibility();
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Lines from a device are often columns of numbers: fixed-width cells keep them aligned, and
  // make wrapping arithmetic on cells instead of text layout.
  QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  fixed.setKerning(false);
  setFont(fixed);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled, false);
  viewport()->setCursor(Qt::IBeamCursor);
  // Qt style sheets write the :: of a namespaced class as --, so this selector matches
  // brenvix::TextView.
  setStyleSheet(QStringLiteral("brenvix--TextView { background: %1; color: %2; border: 1px solid %3;"
                               " border-radius: 3px; padding: 2px; }\n"
                               "brenvix--TextView:focus { border-color: %4; }")
                    .arg(QColor(theme_colour::kBackground).name(), QColor(theme_colour::kText).name(),
                         QColor(theme_colour::kBorder).name(), QColor(theme_colour::kPrimary).name()));
  anchor_ = caret_ = {store_.first_serial(), 0};
  update_metrics();
}

TextView::~TextView() = default;

// Finds the pieces that still hold kept text and passes on the rest of the batch from there.
// std::min covers a first_piece past the end, where subspan() would be undefined.
void TextView::append_lines(std::span<const std::string> lines, long long max_lines) {
  const KeptText kept = kept_text(lines, max_lines);
  append_lines(lines.subspan(std::min(kept.first_piece, lines.size())), max_lines, kept);
}

void TextView::append_lines(std::span<const std::string> lines, long long max_lines, const KeptText& kept) {
  // The old count and the dropped text must be read before store_.append() changes the text.
  // Without a listening screen reader neither is built.
  const bool announce = QAccessible::isActive();
  const int old_count = announce ? character_count() : 0;
  const QString dropped = announce ? text_to_be_dropped(lines, max_lines) : QString();
  const bool held_selection = has_selection();
  store_.append(lines, max_lines, kept);
  rows_.forget_before(store_.first_serial());
  read_only_ = true;
  screen_rows_valid_ = false;
  scroll_to_end();
  // When the whole old text went, the new text is announced from offset 0. Otherwise it follows
  // what is left: with 10 old characters and 4 dropped, it starts at offset 6.
  if (announce) announce_change(dropped, old_count, dropped.size() >= old_count);
  if (held_selection != has_selection()) selection_changed();  // its lines were dropped
}

void TextView::clear() {
  const bool announce = QAccessible::isActive();
  const QString dropped = announce ? toPlainText() : QString();
  store_.clear();
  rows_.forget_before(store_.first_serial());
  read_only_ = true;
  anchor_ = caret_ = {store_.first_serial(), 0};
  screen_rows_valid_ = false;
  scroll_to_end();
  if (announce) announce_change(dropped, static_cast<int>(dropped.size()), true);
}

void TextView::setReadOnly(bool read_only) {
  read_only_ = read_only;
  viewport()->update();
}

// Compares the clamped ends, so a selection whose lines were dropped counts as none: with 5 as the
// oldest serial, {2, 7} and {3, 1} both become {5, 0}.
bool TextView::has_selection() const {
  return clamped(anchor_) != clamped(caret_);
}

void TextView::select_all() {
  anchor_ = {store_.first_serial(), 0};
  caret_ = end_position();
  selection_changed();
}

void TextView::copy() const {
  if (!has_selection()) return;
  QGuiApplication::clipboard()->setText(selected_text());
}

void TextView::set_selection(TextPos anchor, TextPos caret) {
  anchor_ = clamped(anchor);
  caret_ = clamped(caret);
  goal_column_ = -1;
  selection_changed();
}

TextPos TextView::end_position() const {
  return {store_.last_serial(), store_.line(store_.last_serial()).size()};
}

bool TextView::shows_end() const {
  return top_ == end_top();
}

// Serials are unsigned: without std::max, a top_ in a dropped line would wrap round to a huge
// index instead of giving 0.
long long TextView::first_visible_line() const {
  return static_cast<long long>(std::max(top_.serial, store_.first_serial()) - store_.first_serial());
}

// Brings a stored place back into the held text, whatever was dropped since. An offset past the
// line's end becomes its size; only the range is checked, so callers must pass the start of a
// character.
TextPos TextView::clamped(TextPos pos) const {
  if (pos.serial < store_.first_serial()) return {store_.first_serial(), 0};
  if (pos.serial > store_.last_serial()) return end_position();
  pos.offset = std::min(pos.offset, store_.line(pos.serial).size());
  return pos;
}

void TextView::selection_changed() {
  viewport()->update();
  if (!QAccessible::isActive()) return;
  const int a = offset_of(anchor_);
  const int c = offset_of(caret_);
  if (a == c) {
    QAccessibleTextCursorEvent moved(this, c);
    QAccessible::updateAccessibility(&moved);
    return;
  }
  // The range is given in text order and the caret apart from it, so that a backward selection
  // keeps its direction: anchor 12 and caret 5 give the range 5 to 12 with the cursor at 5.
  QAccessibleTextSelectionEvent selection(this, std::min(a, c), std::max(a, c));
  selection.setCursorPosition(c);
  QAccessible::updateAccessibility(&selection);
}

void TextView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  relayout();
}

void TextView::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  if (event->type() == QEvent::FontChange) update_metrics();
  // The cached label pixmaps were drawn with the old colours or style.
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) mark_pixmaps_.clear();
}

// Room for the requested cells plus frame and margin on both sides: with 8-pixel cells, 80
// characters and a margin of 4, the width is 640 + 8 + twice the frame width.
QSize TextView::sizeHint() const {
  const QFontMetrics metrics(font());
  const int frame = 2 * frameWidth() + 2 * margin_;
  return {metrics.horizontalAdvance(QLatin1Char('x')) * width_chars_ + frame,
          metrics.lineSpacing() * height_lines_ + frame};
}

// The scroll bar shows only while the pointer is over the view.
void TextView::enterEvent(QEnterEvent* event) {
  // Where the style's bar takes up room, the viewport narrows and resizeEvent() wraps the text
  // anew.
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  QAbstractScrollArea::enterEvent(event);
}

void TextView::leaveEvent(QEvent* event) {
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QAbstractScrollArea::leaveEvent(event);
}

}  // namespace brenvix
