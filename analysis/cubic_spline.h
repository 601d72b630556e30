#pragma once
// The cubic spline behind the envelopes of the empirical mode decomposition. Its arithmetic is
// fixed operation by operation (the order written, no fused multiply-add), so that the
// decomposition takes the same branches on every machine even on exact ties: the last bit of an
// envelope can decide which side of a comparison a sample falls.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace brenvix {

// One interpolation: knots (x strictly increasing, x and y finite), written at t = 0, 1, ...,
// out.size() - 1. Outside [x.front(), x.back()] the end pieces are extended.
struct SplineFit {
  std::span<const double> x;
  std::span<const double> y;
  std::span<double> out;
};

// Scratch buffers of the fits. Keep one alive across fits: once the buffers have grown to the
// largest sizes seen, a fit allocates nothing. Not shared between threads.
class SplineWorkspace {
 public:
  // Grows the buffers up front for fits of up to `knots` knots.
  void reserve(std::size_t knots);

  // For the implementation: everything the solver keeps for knot i and the piece to its right,
  // side by side so that a row costs one cache line and one pointer.
  struct Row {
    double h;   // knot spacing x[i+1] - x[i]
    double m;   // chord slope
    double d;   // diagonal of the slope system
    double du;  // super-diagonal
    double e;   // sub-diagonal below row i, then the elimination's fill-in
    double s;   // right side, then the slope at knot i
    double c0;  // cubic coefficient of the piece
    double c1;  // quadratic coefficient of the piece
  };
  struct Buffers {
    std::vector<Row> rows;
    std::vector<std::uint32_t> first_point;  // the first grid point of each piece
  };

 private:
  friend void interpolate_cubic_spline_pair(const SplineFit&, const SplineFit&, SplineWorkspace&);
  friend void interpolate_cubic_spline(std::span<const double>, std::span<const double>, std::span<double>,
                                       SplineWorkspace&);
  Buffers first_, second_;
};

// The interpolating cubic spline of one fit (see SplineFit):
//  - four or more knots: not-a-knot at both ends (with four, the single cubic through them);
//    equal y values give an exactly constant curve;
//  - exactly three knots: the natural spline (zero curvature at both ends).
// Throws std::invalid_argument for fewer than three knots, sizes that differ, x not strictly
// increasing, or a non-finite knot; std::length_error for a grid of 2^31 points or more.
void interpolate_cubic_spline(std::span<const double> x, std::span<const double> y, std::span<double> out,
                              SplineWorkspace& work);

// Two independent fits, each with exactly the result of interpolate_cubic_spline. Their slope
// systems are solved side by side: each solve is one long chain of dependent divisions, and two
// interleaved chains take little longer than one. For callers that build their knots valid (the
// envelopes do): only the knot counts are checked, so that the checks cost no extra pass.
void interpolate_cubic_spline_pair(const SplineFit& first, const SplineFit& second, SplineWorkspace& work);

}  // namespace brenvix
