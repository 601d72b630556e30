// The text view's layout and scrolling: the cell metrics, the rows on screen, the top row and
// the scroll bar that estimates it.
#include <QScrollBar>
#include <algorithm>

#include "ui/text_view/text_view.h"

namespace brenvix {

// Decides which rows are on screen and keeps the scroll bar in step with them. `top_`, a line's
// serial and a row within that line, is the exact state; screen_rows() derives the visible rows
// from it and caches them, so a change of `top_` must also clear `screen_rows_valid_`. end_top()
// is the lowest top allowed. The bar holds only an estimate, written by sync_scroll_bar() and read
// back by scrollContentsBy(). A new font enters here: the cell width is averaged over 64 zeros,
// font-dependent caches are emptied and everything is laid out again.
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
  // Asked before the column count changes, so that a view at the end stays at the end after
  // wrapping anew.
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
  // With wider rows the line may have fewer of them than before.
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
  // Only the first line starts in its middle; the loop sets the row to 0 for the others.
  std::uint64_t row = top_.row;
  for (std::uint64_t serial = std::max(top_.serial, store_.first_serial());
       serial <= store_.last_serial() && screen_rows_.size() < wanted; ++serial, row = 0) {
    const std::string_view shown = store_.shown(serial);
    rows_.row_bounds(serial, shown, row, wanted - screen_rows_.size(), bounds_);
    // Bounds hold each row's start and then the last row's end: {0, 80, 100} is two rows.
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
    // For 10 wanted rows, a last line of 4 leaves 6, and a line of 8 above it gives row 8 - 6 = 2.
    // Text shorter than the view gives its very start.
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
    // Leaving row 1 upward uses two steps, to row 0 and to the last row of the line above; of -3,
    // -1 remains.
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
    // Moves nothing, but limits the top, drops the cached rows and updates the bar.
    scroll_rows(0);
    return;
  }
  const auto& rows = screen_rows();
  const auto on_screen = std::min<std::size_t>(rows.size(), static_cast<std::size_t>(rows_on_screen()));
  for (std::size_t k = 0; k < on_screen; ++k) {
    if (rows[k].serial == target.serial && rows[k].row == target.row) return;
  }
  top_ = target;
  // A target below the view ends up on the last full row.
  scroll_rows(-(rows_on_screen() - 1));
}

// The scroll bar counts estimated rows (exact for lines without tabs or wide characters); the
// rows on screen are always exact, and the two ends of the bar are the two ends of the text.
void TextView::sync_scroll_bar() {
  const std::uint64_t total = store_.estimated_rows();
  const auto page = static_cast<std::uint64_t>(rows_on_screen());
  const Top end = end_top();
  const Top start{store_.first_serial(), 0};
  // 0 only when the whole text fits; otherwise at least 1, so that the bar's two ends stay apart.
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
  // Setting the bar calls scrollContentsBy(), which would replace the exact top by the estimate.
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
  // The estimate may name a row that the line does not have, so it is cut to the real count.
  top_ = bar->value() <= 0 ? Top{store_.first_serial(), 0} : Top{serial, std::min(row, rows_of(serial) - 1)};
  top_ = std::min(top_, end_top());
  screen_rows_valid_ = false;
  viewport()->update();
}

}  // namespace brenvix
