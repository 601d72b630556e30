#include "ui/flow_row.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPoint>
#include <QStyle>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace brenvix {
namespace {

constexpr const char* kPaddingProperty = "flow_row_padding";  // QPoint(left, right)

// One placed item with the space beside it.
struct Cell {
  QLayoutItem* item;
  int left;
  int right;
  QSize size;
  int gap_before;  // from spacings between this cell and the one before it
  bool keeps_with_next;
};

// Cells that must share a line: a label and the control it names.
struct Unit {
  std::size_t first;
  std::size_t end;
  int width;  // from the first cell's left space to the last cell's right space
};

std::vector<Cell> cells_of(const QLayout& layout) {
  std::vector<Cell> cells;
  int pending_gap = 0;
  for (int i = 0; i < layout.count(); ++i) {
    QLayoutItem* item = layout.itemAt(i);
    if (item->spacerItem() != nullptr) {
      // A stretch asks for no width of its own; a fixed spacing is a gap.
      if (!(item->expandingDirections() & Qt::Horizontal)) pending_gap += item->sizeHint().width();
      continue;
    }
    if (item->isEmpty()) continue;  // a hidden widget takes no room, nor its space
    Cell cell{item, 0, 0, item->sizeHint(), pending_gap, false};
    pending_gap = 0;
    if (QWidget* widget = item->widget()) {
      const QPoint padding = widget->property(kPaddingProperty).toPoint();
      cell.left = padding.x();
      cell.right = padding.y();
      cell.keeps_with_next = qobject_cast<QLabel*>(widget) != nullptr;
    }
    cells.push_back(cell);
  }
  return cells;
}

std::vector<Unit> units_of(const std::vector<Cell>& cells) {
  std::vector<Unit> units;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const bool joins_previous = !units.empty() && cells[i - 1].keeps_with_next;
    const int width = cells[i].left + cells[i].size.width() + cells[i].right;
    if (joins_previous) {
      units.back().end = i + 1;
      units.back().width += cells[i].gap_before + width;
    } else {
      units.push_back({i, i + 1, width});
    }
  }
  return units;
}

// Every line starts where the first: a unit that begins a later line takes the row's first
// leading space instead of its own, so that wrapped lines stay aligned with the first one.
int indent_of(const std::vector<Cell>& cells) {
  return cells.empty() ? 0 : cells.front().left;
}

// The width of `unit` when it begins a line after the first.
int width_at_line_start(const std::vector<Cell>& cells, const Unit& unit) {
  return unit.width - cells[unit.first].left + indent_of(cells);
}

}  // namespace

FlowRow::FlowRow(QWidget* parent) : QHBoxLayout(parent) {}

void FlowRow::add_padded(QWidget* widget, int left, int right) {
  widget->setProperty(kPaddingProperty, QPoint(left, right));
  addWidget(widget);
}

void FlowRow::set_line_gap(int pixels) {
  line_gap_ = pixels;
  invalidate();
}

QSize FlowRow::sizeHint() const {
  const std::vector<Cell> cells = cells_of(*this);
  int width = 0;
  int height = 0;
  for (const Cell& cell : cells) {
    width += cell.gap_before + cell.left + cell.size.width() + cell.right;
    height = std::max(height, cell.size.height());
  }
  const QMargins margins = contentsMargins();
  return {width + margins.left() + margins.right(), height + margins.top() + margins.bottom()};
}

QSize FlowRow::minimumSize() const {
  const std::vector<Cell> cells = cells_of(*this);
  int width = 0;
  const std::vector<Unit> units = units_of(cells);
  for (std::size_t i = 0; i < units.size(); ++i) {
    width = std::max(width, i == 0 ? units[i].width : width_at_line_start(cells, units[i]));
  }
  int height = 0;
  for (const Cell& cell : cells) height = std::max(height, cell.size.height());
  const QMargins margins = contentsMargins();
  return {width + margins.left() + margins.right(), height + margins.top() + margins.bottom()};
}

QSize FlowRow::maximumSize() const {
  return {QLAYOUTSIZE_MAX, QLAYOUTSIZE_MAX};
}

Qt::Orientations FlowRow::expandingDirections() const {
  return Qt::Horizontal;
}

int FlowRow::heightForWidth(int width) const {
  const QMargins margins = contentsMargins();
  const QRect area(0, 0, width - margins.left() - margins.right(), 0);
  return arrange(area, false) + margins.top() + margins.bottom();
}

void FlowRow::setGeometry(const QRect& rect) {
  // The flow, not the box, places the items.
  QLayout::setGeometry(rect);  // NOLINT(bugprone-parent-virtual-call)
  arrange(rect.marginsRemoved(contentsMargins()), true);
}

int FlowRow::arrange(const QRect& area, bool apply) const {
  const std::vector<Cell> cells = cells_of(*this);
  const std::vector<Unit> units = units_of(cells);
  // First the line of every cell and its x; then, with each line's height known, the places.
  std::vector<int> line_of(cells.size());
  std::vector<int> x_of(cells.size());
  std::vector<int> line_heights;
  int x = 0;
  for (const Unit& unit : units) {
    // A unit that does not fit begins a new line, without the gap before it and with the first
    // line's leading space instead of its own; one wider than the whole row gets a line of its
    // own and is cut off at the right.
    int lead = cells[unit.first].gap_before;
    int left = cells[unit.first].left;
    if (line_heights.empty() || x + lead + unit.width > area.width()) {
      if (!line_heights.empty()) left = indent_of(cells);
      line_heights.push_back(0);
      x = 0;
      lead = 0;
    }
    x += lead;
    for (std::size_t i = unit.first; i < unit.end; ++i) {
      if (i != unit.first) x += cells[i].gap_before;
      x += i == unit.first ? left : cells[i].left;
      line_of[i] = static_cast<int>(line_heights.size()) - 1;
      x_of[i] = x;
      x += cells[i].size.width() + cells[i].right;
      line_heights.back() = std::max(line_heights.back(), cells[i].size.height());
    }
  }
  std::vector<int> line_tops(line_heights.size());
  int height = 0;
  for (std::size_t line = 0; line < line_heights.size(); ++line) {
    if (line > 0) height += line_gap_;
    line_tops[line] = height;
    height += line_heights[line];
  }
  if (!apply) return height;
  const Qt::LayoutDirection direction =
      parentWidget() != nullptr ? parentWidget()->layoutDirection() : QGuiApplication::layoutDirection();
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const auto line = static_cast<std::size_t>(line_of[i]);
    // The whole line's height: the item centres itself in it.
    const QRect place(area.left() + x_of[i], area.top() + line_tops[line], cells[i].size.width(),
                      line_heights[line]);
    cells[i].item->setGeometry(QStyle::visualRect(direction, area, place));
  }
  return height;
}

}  // namespace brenvix
