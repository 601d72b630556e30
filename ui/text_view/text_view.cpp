// The text view: its state, the rows on screen and scrolling. Painting is in text_view_paint.cpp,
// mouse and keyboard in text_view_input.cpp.
#include "ui/text_view/text_view.h"

#include <QAccessible>
#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScrollBar>
#include <algorithm>
#include <climits>

#include "ui/text_view/row_wrap.h"
#include "ui/text_view/text_view_accessible.h"
#include "ui/theme.h"

namespace brenvix {
namespace {

QString decoded(std::string_view bytes) {
  return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

int clamp_to_int(std::uint64_t value) {
  return static_cast<int>(std::min<std::uint64_t>(value, INT_MAX));
}

// The byte of valid UTF-8 `line` at which `units` UTF-16 units have passed; a unit in the
// middle of a surrogate pair gives the start of its character.
std::size_t byte_after_units(std::string_view line, std::uint64_t units) {
  std::size_t pos = 0;
  while (pos < line.size()) {
    const std::size_t length = char_at(line, pos).length;
    const std::uint64_t size = utf16_units(line.substr(pos, length));
    if (size > units) break;
    units -= size;
    pos += length;
  }
  return pos;
}

}  // namespace

TextView::TextView(int height_lines, int width_chars, QWidget* parent)
    : QAbstractScrollArea(parent), height_lines_(height_lines), width_chars_(width_chars) {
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
  setStyleSheet(QStringLiteral("brenvix--TextView { background: %1; color: %2; border: 1px solid %3;"
                               " border-radius: 3px; padding: 2px; }\n"
                               "brenvix--TextView:focus { border-color: %4; }")
                    .arg(QColor(theme_colour::kBackground).name(), QColor(theme_colour::kText).name(),
                         QColor(theme_colour::kBorder).name(), QColor(theme_colour::kPrimary).name()));
  anchor_ = caret_ = {store_.first_serial(), 0};
  update_metrics();
}

TextView::~TextView() = default;

void TextView::append_lines(std::span<const std::string> lines, long long max_lines) {
  const bool announce = QAccessible::isActive();
  const int old_count = announce ? character_count() : 0;
  const QString dropped = announce ? text_to_be_dropped(lines, max_lines) : QString();
  const bool held_selection = has_selection();
  store_.append(lines, max_lines);
  rows_.forget_before(store_.first_serial());
  read_only_ = true;
  screen_rows_valid_ = false;
  scroll_to_end();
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

QString TextView::line_text(long long index) const {
  return decoded(store_.line(store_.first_serial() + static_cast<std::uint64_t>(index)));
}

QString TextView::toPlainText() const {
  return text_range(0, character_count());
}

QString TextView::selected_text() const {
  const TextPos a = std::min(clamped(anchor_), clamped(caret_));
  const TextPos b = std::max(clamped(anchor_), clamped(caret_));
  return text_range(offset_of(a), offset_of(b));
}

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

long long TextView::first_visible_line() const {
  return static_cast<long long>(std::max(top_.serial, store_.first_serial()) - store_.first_serial());
}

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
  QAccessibleTextSelectionEvent selection(this, std::min(a, c), std::max(a, c));
  selection.setCursorPosition(c);
  QAccessible::updateAccessibility(&selection);
}

// ---------------------------------------------------------------- offsets for screen readers

int TextView::character_count() const {
  return clamp_to_int(store_.utf16_length());
}

int TextView::offset_of(TextPos pos) const {
  pos = clamped(pos);
  const std::string_view line = store_.line(pos.serial);
  return clamp_to_int(store_.utf16_offset(pos.serial) + utf16_units(line.substr(0, pos.offset)));
}

TextPos TextView::pos_at_offset(int offset) const {
  std::uint64_t in_line = 0;
  const std::uint64_t serial = store_.line_at_utf16(static_cast<std::uint64_t>(std::max(offset, 0)), in_line);
  return {serial, byte_after_units(store_.line(serial), in_line)};
}

QString TextView::text_range(int start, int end) const {
  const TextPos a = pos_at_offset(start);
  const TextPos b = pos_at_offset(std::max(start, end));
  std::string text;
  for (std::uint64_t serial = a.serial; serial <= b.serial; ++serial) {
    const std::string_view line = store_.line(serial);
    const std::size_t from = serial == a.serial ? a.offset : 0;
    const std::size_t to = serial == b.serial ? b.offset : line.size();
    text.append(line.substr(from, to - from));
    if (serial != b.serial) text.push_back('\n');
  }
  return decoded(text);
}

std::pair<int, int> TextView::line_offsets(int offset) const {
  const TextPos pos = pos_at_offset(offset);
  const std::uint64_t start = store_.utf16_offset(pos.serial);
  return {clamp_to_int(start), clamp_to_int(start + utf16_units(store_.line(pos.serial)))};
}

// ---------------------------------------------------------------- layout and scrolling

void TextView::update_metrics() {
  const QFontMetricsF metrics(font());
  cell_width_ = std::max(1.0, metrics.horizontalAdvance(QString(64, QChar(u'0'))) / 64.0);
  const QFontMetrics whole(font());
  line_height_ = std::max(1, whole.lineSpacing());
  ascent_ = whole.ascent();
  mark_pixmaps_.clear();
  fits_cell_.clear();
  relayout();
}

void TextView::relayout() {
  const bool at_end = shows_end();
  const auto columns = static_cast<int>((viewport()->width() - 2 * margin_) / cell_width_);
  store_.set_columns(std::max(columns, 1));
  rows_.set_columns(std::max(columns, 1));
  screen_rows_valid_ = false;
  if (at_end) {
    scroll_to_end();
    return;
  }
  top_.serial = std::clamp(top_.serial, store_.first_serial(), store_.last_serial());
  top_.row = std::min(top_.row, rows_of(top_.serial) - 1);
  top_ = std::min(top_, end_top());
  sync_scroll_bar();
  viewport()->update();
}

int TextView::rows_on_screen() const {
  return std::max(1, (viewport()->height() - 2 * margin_) / line_height_);
}

std::uint64_t TextView::rows_of(std::uint64_t serial) const {
  return rows_.row_count(serial, store_.shown(serial));
}

const std::vector<TextView::ScreenRow>& TextView::screen_rows() const {
  if (screen_rows_valid_) return screen_rows_;
  screen_rows_.clear();
  const std::size_t wanted = static_cast<std::size_t>(rows_on_screen()) + 1;  // and a partial one
  std::uint64_t row = top_.row;
  for (std::uint64_t serial = std::max(top_.serial, store_.first_serial());
       serial <= store_.last_serial() && screen_rows_.size() < wanted; ++serial, row = 0) {
    const std::string_view shown = store_.shown(serial);
    rows_.row_bounds(serial, shown, row, wanted - screen_rows_.size(), bounds_);
    for (std::size_t k = 0; k + 1 < bounds_.size(); ++k) {
      screen_rows_.push_back({serial, row + k, bounds_[k], bounds_[k + 1], bounds_[k + 1] >= shown.size()});
    }
  }
  screen_rows_valid_ = true;
  return screen_rows_;
}

TextView::Top TextView::end_top() const {
  std::uint64_t wanted = static_cast<std::uint64_t>(rows_on_screen());
  for (std::uint64_t serial = store_.last_serial();; --serial) {
    const std::uint64_t rows = rows_of(serial);
    if (rows >= wanted) return {serial, rows - wanted};
    wanted -= rows;
    if (serial == store_.first_serial()) return {serial, 0};
  }
}

void TextView::scroll_to_end() {
  top_ = end_top();
  screen_rows_valid_ = false;
  sync_scroll_bar();
  viewport()->update();
}

TextView::Top TextView::moved_rows(Top from, long long rows) const {
  Top top{std::max(from.serial, store_.first_serial()), from.row};
  while (rows < 0) {
    const auto up = static_cast<std::uint64_t>(-rows);
    if (top.row >= up) {
      top.row -= up;
      break;
    }
    rows += static_cast<long long>(top.row + 1);
    if (top.serial == store_.first_serial()) {
      top.row = 0;
      break;
    }
    --top.serial;
    top.row = rows_of(top.serial) - 1;
  }
  while (rows > 0) {
    const std::uint64_t count = rows_of(top.serial);
    if (top.row + static_cast<std::uint64_t>(rows) < count) {
      top.row += static_cast<std::uint64_t>(rows);
      break;
    }
    rows -= static_cast<long long>(count - top.row);
    if (top.serial == store_.last_serial()) {
      top.row = count - 1;
      break;
    }
    ++top.serial;
    top.row = 0;
  }
  return top;
}

void TextView::scroll_rows(long long rows) {
  top_ = std::min(moved_rows(top_, rows), end_top());
  screen_rows_valid_ = false;
  sync_scroll_bar();
  viewport()->update();
}

void TextView::scroll_to(TextPos pos) {
  pos = clamped(pos);
  const std::uint64_t row = rows_.row_of(pos.serial, store_.shown(pos.serial), pos.offset);
  const Top target{pos.serial, row};
  if (target < top_) {
    top_ = target;
    scroll_rows(0);
    return;
  }
  const auto& rows = screen_rows();
  const auto on_screen = std::min<std::size_t>(rows.size(), static_cast<std::size_t>(rows_on_screen()));
  for (std::size_t k = 0; k < on_screen; ++k) {
    if (rows[k].serial == target.serial && rows[k].row == target.row) return;
  }
  top_ = target;
  scroll_rows(-(rows_on_screen() - 1));
}

// The scroll bar counts estimated rows (exact for lines without tabs or wide characters); the
// rows on screen are always exact, and the two ends of the bar are the two ends of the text.
void TextView::sync_scroll_bar() {
  const std::uint64_t total = store_.estimated_rows();
  const auto page = static_cast<std::uint64_t>(rows_on_screen());
  const Top end = end_top();
  const Top start{store_.first_serial(), 0};
  int maximum = end == start ? 0 : std::max(1, clamp_to_int(total > page ? total - page : 0));
  int value = 0;
  if (top_ == end) {
    value = maximum;
  } else if (top_ != start) {
    const std::uint64_t row = std::min(top_.row, store_.estimated_rows_of(top_.serial) - 1);
    value = std::clamp(clamp_to_int(store_.estimated_rows_before(top_.serial) + row), 1,
                       std::max(1, maximum - 1));
  }
  QScrollBar* bar = verticalScrollBar();
  syncing_scroll_bar_ = true;
  bar->setRange(0, maximum);
  bar->setPageStep(static_cast<int>(page));
  bar->setSingleStep(1);
  bar->setValue(value);
  syncing_scroll_bar_ = false;
}

void TextView::scrollContentsBy(int /*dx*/, int /*dy*/) {
  if (syncing_scroll_bar_) return;
  const QScrollBar* bar = verticalScrollBar();
  if (bar->value() >= bar->maximum()) {
    scroll_to_end();
    return;
  }
  std::uint64_t row = 0;
  const std::uint64_t serial = store_.line_at_estimated_row(static_cast<std::uint64_t>(bar->value()), row);
  top_ = bar->value() <= 0 ? Top{store_.first_serial(), 0} : Top{serial, std::min(row, rows_of(serial) - 1)};
  top_ = std::min(top_, end_top());
  screen_rows_valid_ = false;
  viewport()->update();
}

void TextView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  relayout();
}

void TextView::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  if (event->type() == QEvent::FontChange) update_metrics();
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) mark_pixmaps_.clear();
}

QSize TextView::sizeHint() const {
  const QFontMetrics metrics(font());
  const int frame = 2 * frameWidth() + 2 * margin_;
  return {metrics.horizontalAdvance(QLatin1Char('x')) * width_chars_ + frame,
          metrics.lineSpacing() * height_lines_ + frame};
}

// The scroll bar shows only while the pointer is over the view.
void TextView::enterEvent(QEnterEvent* event) {
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  QAbstractScrollArea::enterEvent(event);
}

void TextView::leaveEvent(QEvent* event) {
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QAbstractScrollArea::leaveEvent(event);
}

}  // namespace brenvix
