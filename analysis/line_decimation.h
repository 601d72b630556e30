#pragma once
// Fewer points for a long line, with the same picture: the x range is cut into narrow columns,
// narrower than a pixel of the axes the line is drawn on, and of the points in one column only
// the first, the lowest, the highest and the last are kept, in their order. The kept points reach
// the heights of the full line in every pixel column, give or take the one narrow column that
// straddles each pixel border (a fraction of a pixel wide); the line starts and ends at the same
// points, and its data limits (first and last x, lowest and highest finite y) are those of the
// full line. Values that cannot be drawn (NaN, infinite) break the line: the first of each run of
// them is kept, so the line breaks in the same places. Pure; runs on the analysis worker, so that
// the GUI thread draws a bounded number of points however many values there are.
#include <cstddef>
#include <span>
#include <vector>

namespace brenvix {

// Lines of at most this many points are kept as they are: drawing them costs little.
inline constexpr std::size_t kDecimateAbove = 16384;

// Reduces the line through (x[i], y[i]) in place, x ascending, to at most four points in each of
// `columns` columns. The columns are even steps of x, or of log10(x) when `log_x` (then x must be
// > 0); for the same picture they must be narrower than a pixel of the axes, so a caller passes
// at least twice the axes' width in pixels. Lines of at most kDecimateAbove points, lines whose x
// range is not finite and a `columns` of 0 are left alone. x and y must be equally long.
void decimate_line(std::vector<double>& x, std::vector<double>& y, std::size_t columns, bool log_x = false);

// The same choice for a line over `length` evenly spaced x positions (the i-th at i steps from the
// first), with y[i] at position i and no value (NaN) at the positions from y.size() on: the
// positions of the points kept, ascending, at most four in each of `columns` even columns, plus
// the first of each run of non-finite values. A line of fewer than two positions, or a `columns`
// of 0, keeps every position. Every line is reduced, however short; callers leave short ones
// alone.
// Lines of millions of values are read by several threads (`threads`, or as many as suit the
// line and the machine when 0), each over whole columns; the points kept are the same.
std::vector<std::size_t> even_line_kept_points(std::span<const double> y, std::size_t length,
                                               std::size_t columns, unsigned threads = 0);

}  // namespace brenvix
