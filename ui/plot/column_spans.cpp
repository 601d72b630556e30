/*
 * Gathers the vertical stretches of ink that the straight pieces of a line leave in each pixel
 * column, then turns one column's stretches into runs of rows with one ink value each. Segments go
 * in after reset has set the column range: each is split by slope into steep or flat handling, and
 * both end in add, which clips to the range and stores a bounded number of pieces. column_ink
 * works apart from that store, on a span of pieces and a scratch buffer. It either multiplies the
 * shares of light that pieces let through or tests row centres.
 */
#include "ui/plot/column_spans.h"

#include <algorithm>
#include <cmath>

namespace brenvix::plot {
namespace {

// Whole pixels below and above a pixel coordinate (bounded well inside int by the path).
int floor_int(double value) {
  // The cast truncates towards zero, so negative fractions need the correction: -0.25 casts to 0
  // and becomes -1.
  const auto i = static_cast<int>(value);
  return value < i ? i - 1 : i;
}

int ceil_int(double value) {
  const auto i = static_cast<int>(value);
  return value > i ? i + 1 : i;
}

}  // namespace

// Old pieces may stay in storage, since the zeroed counts keep them from being read. The touched
// range starts as 1..0, the empty state that add tests for.
void ColumnSpans::reset(int first, int count) {
  first_ = first;
  const auto n = static_cast<std::size_t>(std::max(count, 0));
  pieces_.resize(n * kPiecesPerColumn);
  counts_.assign(n, 0);
  touched_lo_ = 1;
  touched_hi_ = 0;
}

void ColumnSpans::add(int column, double top, double bottom, double weight) {
  // Written as a negated comparison so that a NaN weight is dropped along with zero and negative
  // ones.
  if (column < first_ || column >= first_ + count() || !(weight > 0.0)) return;
  const auto i = static_cast<std::size_t>(column - first_);
  SpanPiece* pieces = pieces_.data() + i * kPiecesPerColumn;
  const SpanPiece piece{static_cast<float>(top), static_cast<float>(bottom), static_cast<float>(weight)};
  if (counts_[i] < kPiecesPerColumn) {
    pieces[counts_[i]++] = piece;
  } else {
    // Full: the last piece grows to hold this one too.
    SpanPiece& last = pieces[kPiecesPerColumn - 1];
    // Storage per column stays fixed at the price of detail: the merged piece spans any gap
    // between the two and takes the larger weight.
    last = {std::min(last.top, piece.top), std::max(last.bottom, piece.bottom),
            std::max(last.weight, piece.weight)};
  }
  if (touched_lo_ > touched_hi_) {
    touched_lo_ = touched_hi_ = column;
  } else {
    touched_lo_ = std::min(touched_lo_, column);
    touched_hi_ = std::max(touched_hi_, column);
  }
}

// The whole height goes to the columns around the midpoint, however far the piece runs in x, so it
// suits pieces about a column wide or less.
void ColumnSpans::add_steep(PixelPoint a, PixelPoint b, bool antialiased) {
  const double top = std::min(a.y, b.y);
  const double bottom = std::max(a.y, b.y);
  const double middle = (a.x + b.x) / 2.0;
  if (!antialiased) {
    add(floor_int(middle), top, bottom, 1.0);
    return;
  }
  // Between the centres of columns c and c + 1 the ink is shared by distance.
  const double left = floor_int(middle - 0.5);
  // A middle of 10.75 gives left 10 and share 0.25: column 10 takes 0.75 of the ink and column 11
  // takes 0.25. At exactly 10.5 the share is 0 and add drops the second piece.
  const double share = middle - 0.5 - left;
  add(static_cast<int>(left), top, bottom, 1.0 - share);
  add(static_cast<int>(left) + 1, top, bottom, share);
}

// Needs a.x != b.x for the slope; add_segment ensures it by sending dy >= dx to add_steep.
// Clamping the loop to the set's columns keeps a far-reaching piece from costing steps outside it.
void ColumnSpans::add_flat(PixelPoint a, PixelPoint b) {
  if (a.x > b.x) std::swap(a, b);
  const double slope = (b.y - a.y) / (b.x - a.x);
  const double from = std::max(static_cast<double>(floor_int(a.x)), static_cast<double>(first_));
  const double to = std::min(b.x, static_cast<double>(first_ + count()));
  // Each column gets the share of its width that the piece runs through.
  for (double column = from; column < to; column += 1.0) {
    const double left = std::max(a.x, column);
    const double right = std::min(b.x, column + 1.0);
    const double y = a.y + ((left + right) / 2.0 - a.x) * slope;
    // A piece from x = 2.25 to 4.5 gives columns 2, 3 and 4 the weights 0.75, 1 and 0.5, each at
    // the height of the line midway through its part of the column.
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

// Costs only the touched range, not the full width as reset does, and keeps the column range as it
// was.
void ColumnSpans::clear_touched() {
  for (int column = touched_lo_; column <= touched_hi_; ++column) {
    counts_[static_cast<std::size_t>(column - first_)] = 0;
  }
  touched_lo_ = 1;
  touched_hi_ = 0;
}

namespace {

// kPartial affects a single row; kEnter and kExit bracket the rows a piece covers whole, with
// kExit placed on the first row after them.
enum EventKind { kPartial, kEnter, kExit };

// The product of the shares of ink that the pieces covering whole rows let through, kept as it
// changes; shares of (nearly) nothing are counted apart so that leaving undoes entering.
class PassedInk {
 public:
  // Each enter needs a later leave with the same keep. A keep of 0 multiplied in could not be
  // divided out again, hence the separate count.
  void enter(double keep) {
    if (keep < kNothing)
      ++nothing_;
    else
      product_ *= keep;
  }
  void leave(double keep) {
    if (keep < kNothing)
      --nothing_;
    else
      product_ /= keep;
  }
  double keep() const { return nothing_ > 0 ? 0.0 : product_; }

 private:
  static constexpr double kNothing = 1e-9;
  double product_ = 1.0;
  int nothing_ = 0;
};

// With full ink, a piece from 2.25 to 5.5 gives row 2 a keep of 0.25, enters at row 3 with keep 0,
// and at row 5 exits and adds a partial keep of 0.5. The runs are then row 2 at 0.75, rows 3 to 4
// at 1 and row 5 at 0.5.
void blended_ink(std::span<const SpanPiece> pieces, double alpha, ColumnInkScratch& scratch) {
  auto& events = scratch.events;
  events.clear();
  for (const SpanPiece& p : pieces) {
    const double top = p.top;
    const double bottom = p.bottom;
    const double ink = alpha * p.weight;
    const int first = floor_int(top);
    const int last = ceil_int(bottom) - 1;
    // The piece lies within one row, so its height is the share covered. A piece without height on
    // a row boundary gives last = first - 1 and also lands here, with a keep of 1.
    if (last <= first) {
      events.push_back({first, kPartial, 1.0 - ink * (bottom - top)});
      continue;
    }
    events.push_back({first, kPartial, 1.0 - ink * (first + 1.0 - top)});
    events.push_back({last, kPartial, 1.0 - ink * (bottom - last)});
    if (last > first + 1) {
      events.push_back({first + 1, kEnter, 1.0 - ink});
      events.push_back({last, kExit, 1.0 - ink});
    }
  }
  // Order within a row does not matter, because all events of a row are applied before its run is
  // written.
  std::sort(events.begin(), events.end(), [](const auto& a, const auto& b) { return a.row < b.row; });
  // Between rows with events the same pieces cover every row whole: one run each.
  PassedInk whole;
  std::size_t e = 0;
  int row = events.empty() ? 0 : events.front().row;
  while (e < events.size()) {
    const int at = events[e].row;
    // Gaps that no piece covers whole have a keep of 1 and get no run.
    if (at > row && whole.keep() < 1.0) scratch.runs.push_back({row, at - 1, 1.0 - whole.keep()});
    double partial = 1.0;
    for (; e < events.size() && events[e].row == at; ++e) {
      const auto& event = events[e];
      if (event.kind == kEnter)
        whole.enter(event.keep);
      else if (event.kind == kExit)
        whole.leave(event.keep);
      else
        partial *= event.keep;
    }
    scratch.runs.push_back({at, at, 1.0 - whole.keep() * partial});
    row = at + 1;
  }
}

void sampled_ink(std::span<const SpanPiece> pieces, double alpha, ColumnInkScratch& scratch) {
  auto& runs = scratch.runs;
  for (const SpanPiece& p : pieces) {
    // The rows whose centre r + 0.5 lies in [top, bottom).
    const int first = ceil_int(p.top - 0.5);
    const int last = ceil_int(p.bottom - 0.5) - 1;
    // A piece from 2.25 to 5.5 takes rows 2 to 4: the centre 5.5 is its open end. The piece's
    // weight plays no part here.
    if (last >= first) runs.push_back({first, last, alpha});
  }
  std::sort(runs.begin(), runs.end(), [](const InkRun& a, const InkRun& b) { return a.from < b.from; });
  // Overlapping rows are inked once.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    // The + 1 also joins runs that merely touch, such as 2 to 4 and 5 to 7. Joining is exact
    // because every run here carries the same alpha.
    if (kept > 0 && runs[i].from <= runs[kept - 1].to + 1) {
      runs[kept - 1].to = std::max(runs[kept - 1].to, runs[i].to);
    } else {
      runs[kept++] = runs[i];
    }
  }
  runs.resize(kept);
}

}  // namespace

void column_ink(std::span<const SpanPiece> pieces, double alpha, bool antialiased,
                ColumnInkScratch& scratch) {
  // Both branches append to runs, so the last column's result must go first; callers have to use
  // it before the next call.
  scratch.runs.clear();
  if (antialiased) {
    blended_ink(pieces, alpha, scratch);
  } else {
    sampled_ink(pieces, alpha, scratch);
  }
}

}  // namespace brenvix::plot
