#include "analysis/line_decimation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <span>
#include <system_error>
#include <thread>

namespace brenvix {
namespace {

// The kept points of one column, by their positions in the line; the comparisons keep the
// first of equal extremes.
struct ColumnPicks {
  std::int64_t column = -1;
  std::size_t first = 0, low = 0, high = 0, last = 0;
};

// Appends the picks of a column in line order, each point once.
void emit(const ColumnPicks& c, std::vector<std::size_t>& kept) {
  std::size_t picks[] = {c.first, c.low, c.high, c.last};
  std::sort(std::begin(picks), std::end(picks));
  for (const std::size_t pick : picks) {
    if (kept.empty() || kept.back() != pick) kept.push_back(pick);
  }
}

// Which points of the line to keep, in order.
std::vector<std::size_t> kept_points(std::span<const double> x, std::span<const double> y,
                                     std::size_t columns, bool log_x) {
  const auto position = [log_x](double v) { return log_x ? std::log10(v) : v; };
  const double start = position(x.front());
  const double scale = static_cast<double>(columns) / (position(x.back()) - start);
  std::vector<std::size_t> kept;
  kept.reserve(4 * columns + 16);
  ColumnPicks open;
  bool in_gap = false;
  for (std::size_t i = 0; i < x.size(); ++i) {
    if (!std::isfinite(y[i]) || !std::isfinite(position(x[i]))) {
      if (open.column >= 0) emit(open, kept);
      open.column = -1;
      if (!in_gap) kept.push_back(i);
      in_gap = true;
      continue;
    }
    in_gap = false;
    const auto column = static_cast<std::int64_t>(std::floor((position(x[i]) - start) * scale));
    if (column != open.column) {
      if (open.column >= 0) emit(open, kept);
      open = {std::max<std::int64_t>(column, 0), i, i, i, i};
      continue;
    }
    if (y[i] < y[open.low]) open.low = i;
    if (y[i] > y[open.high]) open.high = i;
    open.last = i;
  }
  if (open.column >= 0) emit(open, kept);
  return kept;
}

// Whether a line of `x` gets reduced at all.
bool reducible(std::span<const double> x, std::span<const double> y, std::size_t columns, bool log_x) {
  if (x.size() <= kDecimateAbove || x.size() != y.size() || columns == 0) return false;
  const double span = log_x ? std::log10(x.back()) - std::log10(x.front()) : x.back() - x.front();
  return std::isfinite(span) && span > 0.0;
}

}  // namespace

void decimate_line(std::vector<double>& x, std::vector<double>& y, std::size_t columns, bool log_x) {
  if (!reducible(x, y, columns, log_x)) return;
  const std::vector<std::size_t> kept = kept_points(x, y, columns, log_x);
  for (std::size_t k = 0; k < kept.size(); ++k) {
    x[k] = x[kept[k]];
    y[k] = y[kept[k]];
  }
  x.resize(kept.size());
  y.resize(kept.size());
  x.shrink_to_fit();
  y.shrink_to_fit();
}

namespace {

// The kept points of the columns [first_column, last_column) of an even line (see
// even_line_kept_points), whose positions start at `from`. A run of non-finite values keeps only
// its first position, also across the columns before `first_column`.
std::vector<std::size_t> kept_in_columns(std::span<const double> y, std::size_t n, std::size_t from,
                                         std::size_t first_column, std::size_t last_column,
                                         const std::function<std::size_t(std::size_t)>& column_start,
                                         std::size_t columns) {
  std::vector<std::size_t> kept;
  kept.reserve(4 * (last_column - first_column) + 16);
  ColumnPicks open;
  double low = 0.0, high = 0.0;  // the values at open.low and open.high
  bool in_gap = from > 0 && !std::isfinite(y[from - 1]);
  for (std::size_t column = first_column, i = from; i < n && column < last_column; ++column) {
    const std::size_t end = std::min(column == columns ? n : column_start(column + 1), n);
    for (; i < end; ++i) {
      const double v = y[i];
      if (!std::isfinite(v)) {
        if (open.column >= 0) emit(open, kept);
        open.column = -1;
        if (!in_gap) kept.push_back(i);
        in_gap = true;
      } else if (open.column != static_cast<std::int64_t>(column)) {
        if (open.column >= 0) emit(open, kept);
        open = {static_cast<std::int64_t>(column), i, i, i, i};
        low = high = v;
        in_gap = false;
      } else {
        if (v < low) low = v, open.low = i;
        if (v > high) high = v, open.high = i;
        open.last = i;
      }
    }
  }
  if (open.column >= 0) emit(open, kept);
  return kept;
}

// Lines of at least this many values are read by several threads, each over whole columns.
constexpr std::size_t kSplitAbove = std::size_t{1} << 21;

}  // namespace

std::vector<std::size_t> even_line_kept_points(std::span<const double> y, std::size_t length,
                                               std::size_t columns, unsigned threads) {
  std::vector<std::size_t> kept;
  if (length < 2 || columns == 0) {
    for (std::size_t i = 0; i < length; ++i) kept.push_back(i);
    return kept;
  }
  // Point i lies in column floor(i * columns / (length - 1)); column c starts at the first i with
  // i * columns >= c * (length - 1), worked out in whole numbers so no rounding moves a border.
  // The last position alone makes column `columns`.
  const std::size_t steps = length - 1;
  const std::function<std::size_t(std::size_t)> column_start = [steps, columns](std::size_t c) {
    return (c * steps + columns - 1) / columns;
  };
  const std::size_t n = std::min(y.size(), length);
  if (threads == 0) {
    threads = n < kSplitAbove ? 1 : std::clamp(std::thread::hardware_concurrency() / 2, 1u, 8u);
  }
  // Every part but the first starts at a column border, where the column before it is complete.
  const std::size_t parts = std::min<std::size_t>(threads, columns + 1);
  std::vector<std::vector<std::size_t>> kept_parts(parts);
  const auto part = [&](std::size_t k) {
    const std::size_t first_column = (columns + 1) * k / parts;
    const std::size_t last_column = (columns + 1) * (k + 1) / parts;
    const std::size_t from = std::min(column_start(first_column), n);
    kept_parts[k] = kept_in_columns(y, n, from, first_column, last_column, column_start, columns);
  };
  {
    std::vector<std::jthread> helpers;
    for (std::size_t k = 1; k < parts; ++k) {
      try {
        helpers.emplace_back(part, k);
      } catch (const std::system_error&) {
        part(k);  // no thread to be had: read here
      }
    }
    part(0);
  }  // joins
  for (std::vector<std::size_t>& kept_part : kept_parts)
    kept.insert(kept.end(), kept_part.begin(), kept_part.end());
  const bool in_gap = n > 0 && !std::isfinite(y[n - 1]);
  if (n < length && !in_gap) kept.push_back(n);  // the missing values after y: one break
  return kept;
}

}  // namespace brenvix
