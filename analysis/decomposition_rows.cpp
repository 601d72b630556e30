/*
 * Turns a signal and its wavelet or EMD decomposition into rows ready to plot. Each redraw
 * function checks the length, runs the decomposition and hands its arrays to a drawing builder,
 * which puts the signal first and spreads every other row over the signal's x range. An exception
 * on the way becomes the error text and leaves the drawing unset. Thinning the points is a
 * separate, later step on a finished redraw.
 */
#include "analysis/decomposition_rows.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "analysis/column_window.h"
#include "analysis/line_decimation.h"
#include "analysis/wavedec.h"

namespace brenvix {
namespace {

// The top row: the signal against its sample positions.
DecompositionDrawing signal_drawing(std::span<const double> signal) {
  DecompositionDrawing drawing;
  // The size is unsigned, so subtracting 1 from an empty signal's size would wrap to a huge value.
  drawing.x_last = signal.empty() ? 0.0 : static_cast<double>(signal.size() - 1);
  std::vector<double> x(signal.size());
  for (std::size_t i = 0; i < x.size(); ++i) x[i] = static_cast<double>(i);
  drawing.rows.push_back(
      {std::move(x), std::vector<double>(signal.begin(), signal.end()), RowKind::kSignal, "Original"});
  return drawing;
}

// "D3", "A12", "IMF1": built by appending, which also keeps GCC's -Wrestrict quiet about
// inserting a literal before a temporary string.
std::string numbered(std::string_view prefix, long long number) {
  std::string label(prefix);
  label += std::to_string(number);
  return label;
}

void add_row(DecompositionDrawing& drawing, std::vector<double> y, RowKind kind, std::string label) {
  // Positions depend on y's length, so they are computed before y is moved away. Five coefficients
  // with x_last = 8 land at 0, 2, 4, 6 and 8.
  std::vector<double> x = linspace_to(drawing.x_last, y.size());
  drawing.rows.push_back({std::move(x), std::move(y), kind, std::move(label)});
}

}  // namespace

std::vector<double> linspace_to(double last, std::size_t n) {
  std::vector<double> x(n);
  if (n == 0) return x;
  // A single point would make the divisor below zero.
  if (n == 1) {
    x[0] = 0.0;
    return x;
  }
  const double div = static_cast<double>(n - 1);
  const double step = last / div;
  for (std::size_t k = 0; k < n; ++k) {
    // A step that underflows to zero is replaced by dividing first.
    const double position = static_cast<double>(k);
    x[k] = step == 0.0 ? position / div * last : position * step;
  }
  // The product can round to slightly off `last`, so the end point is set outright.
  x[n - 1] = last;
  return x;
}

DecompositionDrawing wavelet_drawing(std::span<const double> signal, long long level,
                                     std::vector<std::vector<double>> coeffs) {
  DecompositionDrawing drawing = signal_drawing(signal);
  // Keeps the size() - 1 below from wrapping.
  if (coeffs.empty()) return drawing;
  // Rows 1 .. 10 take the details from the finest (the last array) on; levels beyond 10 are
  // left out, and the approximation takes the row after the last detail.
  const std::size_t details = std::min(coeffs.size() - 1, kWaveletAxes - 2);
  for (std::size_t i = 0; i < details; ++i) {
    // Indexes from the back: with 13 arrays, i = 0 .. 9 takes 12 down to 3, arrays 2 and 1 are
    // dropped, and 0 remains for the approximation.
    add_row(drawing, std::move(coeffs[coeffs.size() - 1 - i]), RowKind::kDetail,
            numbered("D", static_cast<long long>(i) + 1));
  }
  add_row(drawing, std::move(coeffs[0]), RowKind::kApproximation, numbered("A", level));
  return drawing;
}

DecompositionDrawing emd_drawing(std::span<const double> signal, EmdResult result) {
  DecompositionDrawing drawing = signal_drawing(signal);
  const std::size_t shown = std::min(result.rows.size(), kEmdAxes - 1);
  for (std::size_t i = 0; i < shown; ++i) {
    // Goes by position alone: of 20 result rows 16 are shown, and i = 15 gets the residue label.
    const bool last = i + 1 == shown;
    add_row(drawing, std::move(result.rows[i]), last ? RowKind::kResidue : RowKind::kMode,
            last ? std::string("Residue") : numbered("IMF", static_cast<long long>(i) + 1));
  }
  return drawing;
}

DecompositionRedraw wavelet_redraw(std::span<const double> values, std::string_view wavelet,
                                   long long level) {
  DecompositionRedraw redraw;
  if (values.size() < kDecompositionMinValues) return redraw;
  try {
    redraw.drawing = wavelet_drawing(values, level, wavedec(values, wavelet, level));
  } catch (const std::exception& e) {
    redraw.error = e.what();
  }
  return redraw;
}

void decimate_rows(DecompositionRedraw& redraw, std::size_t columns) {
  if (!redraw.drawing) return;
  // Only the points change; x_last keeps the full range.
  for (DecompositionRow& row : redraw.drawing->rows) decimate_line(row.x, row.y, columns);
}

int emd_max_imf_argument(long long max_imf) {
  if (max_imf <= 0) return 0;
  // The cap is applied in long long, before narrowing, so 5,000,000,000 becomes 1000 instead of
  // overflowing int.
  return static_cast<int>(std::min<long long>(max_imf, static_cast<long long>(kEmdMaxModes)));
}

DecompositionRedraw emd_redraw(std::span<const double> values, long long max_imf, std::stop_token stop) {
  DecompositionRedraw redraw;
  if (values.size() < kDecompositionMinValues) return redraw;
  try {
    // A stop request is no error: emd returns the rows it has, and they are drawn.
    redraw.drawing = emd_drawing(values, emd(values, emd_max_imf_argument(max_imf), std::move(stop)));
  } catch (const std::exception& e) {
    redraw.error = e.what();
  }
  return redraw;
}

}  // namespace brenvix
