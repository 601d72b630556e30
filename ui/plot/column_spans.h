#pragma once
// The ink a thin line leaves in each device pixel column, gathered from its straight pieces so that
// a dense line can be filled one column at a time. Qt-free.
#include <cstdint>
#include <span>
#include <vector>

#include "ui/plot/line_path.h"

namespace brenvix::plot {

// A vertical stretch of one pixel column that one piece of line inks: from `top` to `bottom` in
// pixels (y downwards; a pixel row r holds y from r to r + 1), at `weight` (0..1) of full ink.
struct SpanPiece {
  float top = 0.0F;
  float bottom = 0.0F;
  float weight = 0.0F;
};

// The pieces of ink per column over columns [first, first + count); column c holds x from c up to
// c + 1. A steep piece of line inks the rows it passes, shared between the two columns nearest to
// it by how near it runs to each; a flat one inks one pixel's height around it in each column it
// crosses, by the share of the column's width it runs through. Without antialiasing a steep piece
// inks only the column it runs in. Keep one alive across drawings: once its storage has grown, it
// allocates nothing.
class ColumnSpans {
 public:
  static constexpr int kPiecesPerColumn = 12;

  // Starts an empty set over `count` columns from `first`.
  void reset(int first, int count);
  // Adds the ink of the straight piece a -> b of a one-pixel line. Columns outside the set are
  // left out.
  void add_segment(PixelPoint a, PixelPoint b, bool antialiased);
  // Empties the columns that hold pieces, ready for the next stretch of line.
  void clear_touched();

  int first() const { return first_; }
  int count() const { return static_cast<int>(counts_.size()); }
  // The columns that hold pieces: [touched_lo, touched_hi], none when lo > hi.
  int touched_lo() const { return touched_lo_; }
  int touched_hi() const { return touched_hi_; }
  // The pieces of `column`, which must lie in the set.
  std::span<const SpanPiece> at(int column) const {
    const auto i = static_cast<std::size_t>(column - first_);
    return {pieces_.data() + i * kPiecesPerColumn, counts_[i]};
  }

 private:
  void add(int column, double top, double bottom, double weight);
  void add_steep(PixelPoint a, PixelPoint b, bool antialiased);
  void add_flat(PixelPoint a, PixelPoint b);

  int first_ = 0;
  std::vector<SpanPiece> pieces_;
  std::vector<std::uint8_t> counts_;
  int touched_lo_ = 1;
  int touched_hi_ = 0;
};

// Rows [from, to] of a column that take the same ink (0..1 of the line's colour).
struct InkRun {
  int from = 0;
  int to = 0;
  double ink = 0.0;
};

// Buffers for column_ink, reused from one column to the next.
struct ColumnInkScratch {
  struct Event {
    int row;
    int kind;
    double keep;
  };
  std::vector<Event> events;
  std::vector<InkRun> runs;
};

// The ink of one column from its pieces, top to bottom, into `scratch.runs`. Antialiased, each
// piece mixes `alpha` times its weight over each row by the share of the row it covers, one piece
// over the other, as stacked translucent strokes do; without antialiasing a row is inked at
// `alpha` where some piece covers its centre.
void column_ink(std::span<const SpanPiece> pieces, double alpha, bool antialiased, ColumnInkScratch& scratch);

// Which stretches of a line's path are filled column by column: pieces no longer than
// `kDenseStep` device pixels along x, at least `kDenseRunLength` of them in a row, that travel up
// and down at least `kDenseTravel` pixels per column on average. The rest is drawn as polylines,
// which cost less where a line moves little.
inline constexpr double kDenseStep = 1.0;
inline constexpr int kDenseRunLength = 8;
inline constexpr double kDenseTravel = 8.0;

}  // namespace brenvix::plot
