#pragma once
// Knots of the upper and lower envelopes of one sifting step: the extrema, plus two of them
// mirrored beyond each end so that both envelopes span every sample without extrapolating.
#include <span>
#include <vector>

#include "analysis/emd_extrema.h"

namespace brenvix::analysis {

// Positions (strictly increasing sample indices, possibly outside [0, n-1]) and values of one
// envelope's knots. The vectors keep their capacity from one call to the next.
struct EnvelopeKnots {
  std::vector<double> x;
  std::vector<double> y;
};

// Builds both knot lists from h and its extrema, which must include at least one maximum and one
// minimum. Each end is mirrored about the outermost extremum, or about the end sample itself
// (which then joins the knots) when the end sample lies beyond that extremum's neighbour.
void build_envelope_knots(std::span<const double> h, const Extrema& extrema, EnvelopeKnots& upper,
                          EnvelopeKnots& lower);

}  // namespace brenvix::analysis
