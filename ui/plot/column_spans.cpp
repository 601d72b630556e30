#include "ui/plot/column_spans.h"

#include <algorithm>
#include <cmath>

namespace brenvix::plot {

void ColumnSpans::reset(int first, int count) {
  first_ = first;
  const auto n = static_cast<std::size_t>(std::max(count, 0));
  pieces_.resize(n * kPiecesPerColumn);
  counts_.assign(n, 0);
  touched_lo_ = 1;
  touched_hi_ = 0;
}

void ColumnSpans::add(int column, double top, double bottom, double weight) {
  if (column < first_ || column >= first_ + count() || !(weight > 0.0)) return;
  const auto i = static_cast<std::size_t>(column - first_);
  SpanPiece* pieces = pieces_.data() + i * kPiecesPerColumn;
  const SpanPiece piece{static_cast<float>(top), static_cast<float>(bottom), static_cast<float>(weight)};
  if (counts_[i] < kPiecesPerColumn) {
    pieces[counts_[i]++] = piece;
  } else {
    // Full: the last piece grows to hold this one too.
    SpanPiece& last = pieces[kPiecesPerColumn - 1];
    last = {std::min(last.top, piece.top), std::max(last.bottom, piece.bottom), std::max(last.weight, piece.weight)};
  }
  if (touched_lo_ > touched_hi_) {
    touched_lo_ = touched_hi_ = column;
  } else {
    touched_lo_ = std::min(touched_lo_, column);
    touched_hi_ = std::max(touched_hi_, column);
  }
}

void ColumnSpans::add_steep(PixelPoint a, PixelPoint b, bool antialiased) {
  const double top = std::min(a.y, b.y);
  const double bottom = std::max(a.y, b.y);
  const double middle = (a.x + b.x) / 2.0;
  if (!antialiased) {
    add(static_cast<int>(std::floor(middle)), top, bottom, 1.0);
    return;
  }
  // Between the centres of columns c and c + 1 the ink is shared by distance.
  const double left = std::floor(middle - 0.5);
  const double share = middle - 0.5 - left;
  add(static_cast<int>(left), top, bottom, 1.0 - share);
  add(static_cast<int>(left) + 1, top, bottom, share);
}

void ColumnSpans::add_flat(PixelPoint a, PixelPoint b) {
  if (a.x > b.x) std::swap(a, b);
  const double slope = (b.y - a.y) / (b.x - a.x);
  const double from = std::max(std::floor(a.x), static_cast<double>(first_));
  const double to = std::min(b.x, static_cast<double>(first_ + count()));
  // Each column gets the share of its width that the piece runs through.
  for (double column = from; column < to; column += 1.0) {
    const double left = std::max(a.x, column);
    const double right = std::min(b.x, column + 1.0);
    const double y = a.y + ((left + right) / 2.0 - a.x) * slope;
    add(static_cast<int>(column), y - 0.5, y + 0.5, right - left);
  }
}

void ColumnSpans::add_segment(PixelPoint a, PixelPoint b, bool antialiased) {
  const double dx = std::abs(b.x - a.x);
  const double dy = std::abs(b.y - a.y);
  if (dx == 0.0 && dy == 0.0) return;
  if (dy >= dx) {
    add_steep(a, b, antialiased);
  } else {
    add_flat(a, b);
  }
}

void ColumnSpans::clear_touched() {
  for (int column = touched_lo_; column <= touched_hi_; ++column) {
    counts_[static_cast<std::size_t>(column - first_)] = 0;
  }
  touched_lo_ = 1;
  touched_hi_ = 0;
}

}  // namespace brenvix::plot
