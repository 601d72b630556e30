#pragma once
// Knots of the upper and lower envelopes of one sifting step: the extrema, plus two of them
// mirrored beyond each end so that both envelopes span every sample without extrapolating.
#include <cstddef>
#include <span>
#include <vector>

#include "analysis/emd_extrema.h"

namespace brenvix {

// Positions (strictly increasing sample indices, possibly outside [0, n-1]) and values of one
// envelope's knots. Keeps its storage from one call to the next, so a reused object allocates
// nothing once it has seen the most knots.
class EnvelopeKnots {
 public:
  std::span<const double> x() const { return {x_.data(), count_}; }
  std::span<const double> y() const { return {y_.data(), count_}; }

 private:
  friend void build_envelope_knots(std::span<const double>, const Extrema&, EnvelopeKnots&, EnvelopeKnots&);
  std::vector<double> x_, y_;
  std::size_t count_ = 0;
};

// Builds both knot lists from h and its extrema, which must include at least one maximum and one
// minimum. Each end is mirrored about the outermost extremum, or about the end sample itself
// (which then joins the knots) when the end sample lies beyond that extremum's neighbour. The
// knots' values are h at extrema and at the end samples, so they are finite when the end samples
// are: a NaN elsewhere in h is no extremum and is left out of both envelopes.
void build_envelope_knots(std::span<const double> h, const Extrema& extrema, EnvelopeKnots& upper,
                          EnvelopeKnots& lower);

}  // namespace brenvix
