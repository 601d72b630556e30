#pragma once
// What one redraw of the Wavelet or the EMD view draws: the signal on top, then the rows of its
// decomposition, each with its positions, kind and label. Pure; the views' members hand these
// rows to their stacked axes, with the colours and titles they draw them in.
#include <cstddef>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/emd.h"

namespace brenvix {

// Axes of each view's figure, top to bottom; the last one carries the x label "Sample".
inline constexpr std::size_t kWaveletAxes = 12;
inline constexpr std::size_t kEmdAxes = 17;

// n points evenly spaced from 0 to `last`, both ends included: k * (last / (n - 1)), or
// k / (n - 1) * last when that step underflows to zero, and the last point exactly `last`; {0}
// for n == 1.
std::vector<double> linspace_to(double last, std::size_t n);

// What a row of a decomposition holds; the view draws each kind in a colour of its own.
enum class RowKind {
  kSignal,         // the values themselves, the top row
  kDetail,         // a wavelet detail
  kApproximation,  // the wavelet approximation
  kMode,           // an intrinsic mode function
  kResidue,        // the last EMD row shown
};

// One drawn row: y against x as a solid line of width 0.5.
struct DecompositionRow {
  std::vector<double> x;
  std::vector<double> y;
  RowKind kind = RowKind::kSignal;
  std::string label;  // the y label
};

// One redraw of a view: rows[k] goes to axes k (rows[0] is the signal, "Original", carrying the
// view's title); the axes below the last row stay hidden. Every row's x range is 0 .. x_last.
struct DecompositionDrawing {
  std::vector<DecompositionRow> rows;
  double x_last = 0.0;  // n_samples - 1
};

// One redraw: a drawing, or why the decomposition refused its input.
struct DecompositionRedraw {
  std::optional<DecompositionDrawing> drawing;
  // The decomposition's own message (the exception's text) when it refused its input; empty when
  // there is a drawing or merely too few values.
  std::string error;
};

// The Wavelet view's rows from wavedec's [cA_level, cD_level, ..., cD_1] of `signal`: the signal,
// then the details D1 (finest) .. D<min(level, 10)>, then the approximation labelled "A<level>"
// with the level as read. The arrays are moved out of `coeffs`.
DecompositionDrawing wavelet_drawing(std::span<const double> signal, long long level,
                                     std::vector<std::vector<double>> coeffs);

// The EMD view's rows from a decomposition of `signal`: the signal, then the first 16 rows of
// the result, modes "IMF1", "IMF2", ... and the last one shown as the residue, "Residue",
// whatever it is. A result without rows shows the signal alone. The arrays are moved out of
// `result`.
DecompositionDrawing emd_drawing(std::span<const double> signal, EmdResult result);

// The decomposition and its rows for one redraw of the Wavelet view, with the wavelet name and
// the level as read (the level is used unchecked up to kMaxWaveletLevel; negative or above is
// an error). Fewer than kDecompositionMinValues values give neither a drawing nor an error.
DecompositionRedraw wavelet_redraw(std::span<const double> values, std::string_view wavelet, long long level);

// Every row of the drawing with at most four points in each of `columns` columns of its x range
// (see decimate_line): the picture stays, the drawing's cost no longer grows with the values.
void decimate_rows(DecompositionRedraw& redraw, std::size_t columns);

// Max IMFs as the decomposition takes it: 0 or below is no limit; a value above kEmdMaxModes
// limits nothing more than the mode cap does, so it is passed as that cap.
int emd_max_imf_argument(long long max_imf);

// The same for the EMD view with Max IMFs as read. The decomposition's work is bounded (see
// kEmdWorkLimit); a stop requested through `stop` ends it sooner (see emd).
DecompositionRedraw emd_redraw(std::span<const double> values, long long max_imf, std::stop_token stop = {});

}  // namespace brenvix
