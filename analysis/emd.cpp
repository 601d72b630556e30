#include "analysis/emd.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <utility>

#include "analysis/cubic_spline.h"
#include "analysis/double_pair.h"
#include "analysis/emd_extrema.h"
#include "analysis/emd_knots.h"

namespace brenvix {
namespace {

// Thresholds of the sifting's stopping rules and of the residue.
constexpr int kMaxIteration = 1000;  // a mode gets at most kMaxIteration - 1 sifting steps
constexpr double kMinModeEnergy = 1e-10;
constexpr double kScaledVarianceThreshold = 0.001;
constexpr double kStdThreshold = 0.2;
constexpr double kEnergyRatioThreshold = 0.2;
constexpr double kRangeThreshold = 0.001;
constexpr double kTotalPowerThreshold = 0.005;
constexpr double kResidueTolerance = 1e-8;
// Why a signal holding an infinity, or a NaN at an end, is refused: a knot of an envelope would
// not be finite.
constexpr const char* kNonFiniteKnotMessage = "`y` must contain only finite values.";
// Fixed cost of one sifting step or one mode beyond its per-sample work, in samples: a step
// over a handful of samples costs about as much as the passes over 48 more.
constexpr std::uint64_t kStepOverhead = 48;

// Sum of term(begin) .. term(begin + n - 1), pairwise in blocks of eight partial sums: as accurate
// as a pairwise summation, and the independent partial sums keep the pipeline busy.
template <class Term>
double pairwise_sum(std::size_t begin, std::size_t n, const Term& term) {
  if (n < 8) {
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i) sum += term(begin + i);
    return sum;
  }
  if (n <= 128) {
    double partial[8];
    for (std::size_t j = 0; j < 8; ++j) partial[j] = term(begin + j);
    std::size_t i = 8;
    for (; i < n - n % 8; i += 8) {
      for (std::size_t j = 0; j < 8; ++j) partial[j] += term(begin + i + j);
    }
    double sum = ((partial[0] + partial[1]) + (partial[2] + partial[3])) +
                 ((partial[4] + partial[5]) + (partial[6] + partial[7]));
    for (; i < n; ++i) sum += term(begin + i);
    return sum;
  }
  std::size_t half = n / 2;
  half -= half % 8;
  return pairwise_sum(begin, half, term) + pairwise_sum(begin + half, n - half, term);
}

// Buffers of one decomposition, sized once and reused by every sifting step of every mode.
struct Workspace {
  explicit Workspace(std::size_t n) : upper(n), lower(n), h_old(n) {
    // Maxima (or minima) are never neighbours: at most n / 2 + 1 of them, and up to three
    // mirrored points at each end.
    spline.reserve(n / 2 + 8);
    h.reserve(n);
  }
  // NaN samples of the signal. They stay NaN in every h, remainder and row (a NaN minus anything
  // is NaN); any further non-finite sample is an overflow.
  std::size_t gaps = 0;
  Extrema extrema;  // of h
  EnvelopeKnots upper_knots, lower_knots;
  SplineWorkspace spline;
  std::vector<double> upper, lower;  // the envelopes of h_old
  std::vector<double> h, h_old;
};

struct SiftState {
  bool finished = false;   // what is left has at most two extrema: a trend
  long last_extrema = -1;  // extrema count of the latest sifting state
  bool out_of_work = false;
};

// Work of one sifting step over n samples with the given number of extrema: the passes over the
// samples, and the spline's solve, which costs about twice as much per knot as a pass per sample.
std::uint64_t step_cost(std::size_t n, std::size_t extrema) {
  return n + 2 * extrema + kStepOverhead;
}

// What is left of the decomposition's work limit, in samples processed (see kEmdWorkLimit).
class WorkBudget {
 public:
  WorkBudget(std::uint64_t limit, std::stop_token stop) : left_(limit), stop_(std::move(stop)) {}
  // A stop request leaves no work to take.
  bool can_take(std::uint64_t units) const { return units <= left_ && !stop_.stop_requested(); }
  bool take(std::uint64_t units) {
    if (!can_take(units)) return false;
    left_ -= units;
    return true;
  }
  std::uint64_t left() const { return left_; }

 private:
  std::uint64_t left_;
  std::stop_token stop_;
};

bool knots_on_wrong_side(const EnvelopeKnots& upper, const EnvelopeKnots& lower) {
  const auto up = upper.y();
  const auto low = lower.y();
  return std::any_of(up.begin(), up.end(), [](double v) { return v < 0.0; }) ||
         std::any_of(low.begin(), low.end(), [](double v) { return v > 0.0; });
}

// Largest minus smallest value, two lanes at a time; NaN when a value is NaN (the selections
// pass over a NaN, as its comparisons are false, so NaN is looked for on its own).
double value_range(const std::vector<double>& v) {
  Doubles low{v[0], v[0]};
  Doubles high = low;
  Masks nan_seen{0, 0};
  std::size_t i = 0;
  for (; i + 1 < v.size(); i += 2) {
    const Doubles pair = load_pair(v.data() + i);
    low = pair < low ? pair : low;
    high = pair > high ? pair : high;
    nan_seen |= pair != pair;
  }
  double lowest = std::min(low[0], low[1]);
  double highest = std::max(high[0], high[1]);
  bool nan = (nan_seen[0] | nan_seen[1]) != 0;
  if (i < v.size()) {
    lowest = std::min(lowest, v[i]);
    highest = std::max(highest, v[i]);
    nan = nan || std::isnan(v[i]);
  }
  return nan ? std::numeric_limits<double>::quiet_NaN() : highest - lowest;
}

// Whether one sifting step left a mode: the rules below in turn. Non-finite ratios (a zero
// sample, a flat h_old) fail their rule and fall through to the next. A signal with a
// NaN sample has NaN in h_new and h_old at that sample, so every sum is NaN: the energy floor does
// not fail it, and no rule passes it. Such a mode is sifted until the cap of 999 steps, or until
// h has at most two extrema.
bool looks_like_mode(const std::vector<double>& h_new, const std::vector<double>& h_old, const Workspace& w) {
  if (knots_on_wrong_side(w.upper_knots, w.lower_knots)) return false;
  const std::size_t n = h_new.size();
  if (pairwise_sum(0, n, [&](std::size_t i) { return h_new[i] * h_new[i]; }) < kMinModeEnergy) return false;
  const double change = pairwise_sum(0, n, [&](std::size_t i) {
    const double d = h_new[i] - h_old[i];
    return d * d;
  });
  if (change / value_range(h_old) < kScaledVarianceThreshold) return true;
  const double relative = pairwise_sum(0, n, [&](std::size_t i) {
    const double q = (h_new[i] - h_old[i]) / h_new[i];
    return q * q;
  });
  if (relative < kStdThreshold) return true;
  const double energy = pairwise_sum(0, n, [&](std::size_t i) { return h_old[i] * h_old[i]; });
  return change / energy < kEnergyRatioThreshold;
}

// h = h_old - (upper + lower) / 2.
void subtract_mean_envelope(Workspace& w) {
  const std::size_t n = w.h_old.size();
  w.h.resize(n);
  for (std::size_t i = 0; i < n; ++i) w.h[i] = w.h_old[i] - 0.5 * (w.upper[i] + w.lower[i]);
}

// Sifts one mode out of r into w.h. When the work limit allows no further step, h stays as it
// is, as at the iteration cap, and state.out_of_work is set.
void sift(std::span<const double> r, Workspace& w, SiftState& state, WorkBudget& budget) {
  w.h.assign(r.begin(), r.end());
  find_extrema(w.h, w.extrema);
  for (int step = 1; step < kMaxIteration; ++step) {
    if (w.extrema.count() <= 2) {
      state.finished = true;
      state.last_extrema = static_cast<long>(w.extrema.count());
      return;
    }
    if (!budget.take(step_cost(r.size(), w.extrema.count()))) {
      state.out_of_work = true;
      state.last_extrema = static_cast<long>(w.extrema.count());
      return;
    }
    if (w.extrema.maxima().empty() || w.extrema.minima().empty()) {
      // Only when slope products underflow to zero and hide extrema (differences near 1e-160),
      // or when NaN samples cut h into pieces that each hold only a maximum (or only a minimum).
      throw std::domain_error("EMD: found maxima but no minima, or minima but no maxima");
    }
    build_envelope_knots(w.h, w.extrema, w.upper_knots, w.lower_knots);
    interpolate_cubic_spline_pair({w.upper_knots.x(), w.upper_knots.y(), w.upper},
                                  {w.lower_knots.x(), w.lower_knots.y(), w.lower}, w.spline);
    std::swap(w.h, w.h_old);
    subtract_mean_envelope(w);
    find_extrema(w.h, w.extrema);
    if (w.extrema.non_finite() != w.gaps) {
      throw std::domain_error("EMD: the values are too large, an envelope overflowed");
    }
    const auto extrema = static_cast<long>(w.extrema.count());
    const auto crossings = static_cast<long>(w.extrema.zero_crossings());
    state.last_extrema = extrema;
    if (looks_like_mode(w.h, w.h_old, w) && std::abs(extrema - crossings) < 2) return;
  }
}

// Refuses what no decomposition can take, and returns the number of NaN samples. An infinity is
// refused wherever it is: as a sample it is an extremum, so it becomes a knot of an envelope. So is
// a NaN at either end: the mirroring compares it with the outermost extrema, the comparisons fail,
// and the end sample joins the knots. A NaN inside is no extremum and never a knot (see
// find_extrema): the envelopes stay finite there and the sample is NaN in every row.
std::size_t check_input(std::span<const double> signal) {
  if (signal.empty()) throw std::invalid_argument("EMD needs at least two values, got none");
  // A single value has no neighbours to compare with: refused with this message.
  if (signal.size() == 1) {
    throw std::invalid_argument("zero-size array to reduction operation minimum which has no identity");
  }
  const bool infinite = std::any_of(signal.begin(), signal.end(), [](double v) { return std::isinf(v); });
  if (infinite || std::isnan(signal.front()) || std::isnan(signal.back())) {
    throw std::invalid_argument(kNonFiniteKnotMessage);
  }
  return static_cast<std::size_t>(
      std::count_if(signal.begin(), signal.end(), [](double v) { return std::isnan(v); }));
}

}  // namespace

EmdResult emd(std::span<const double> signal, int max_imf, std::stop_token stop) {
  const std::size_t gaps = check_input(signal);
  const std::size_t n = signal.size();
  const std::size_t limit = max_imf > 0 ? static_cast<std::size_t>(max_imf) : 0;
  EmdResult result;
  // The modes are summed in the order found and subtracted from the signal as a whole, rather
  // than peeled off one by one (that would round differently).
  std::vector<double> remainder(signal.begin(), signal.end());  // what the last mode was sifted from
  std::vector<double> rest(n);                                  // what is left after it
  SiftState state;
  WorkBudget budget(kEmdWorkLimit, std::move(stop));
  // A mode is begun only when its own work (extrema, sums, its row) and a first sifting step
  // fit, so that every mode found is sifted at least once.
  auto begin_mode = [&budget, cost = 2 * n + kStepOverhead, first_step = step_cost(n, n)] {
    return budget.can_take(cost + first_step) && budget.take(cost);
  };
  if (begin_mode()) {
    Workspace w(n);
    w.gaps = gaps;
    std::vector<double> mode_sum(n, 0.0);
    for (;;) {
      sift(remainder, w, state, budget);
      result.rows.push_back(w.h);
      for (std::size_t i = 0; i < n; ++i) {
        mode_sum[i] += w.h[i];
        rest[i] = signal[i] - mode_sum[i];
      }
      const double total = pairwise_sum(0, n, [&](std::size_t i) { return std::fabs(rest[i]); });
      // With a NaN sample in the signal, rest's range and total are NaN and neither ends the
      // decomposition: only Max IMFs or a trend (at most two extrema) do.
      if (value_range(rest) < kRangeThreshold || total < kTotalPowerThreshold ||
          result.rows.size() == limit) {
        state.finished = true;
      }
      // Out of work: the decomposition ends as if Max IMFs had been reached at this mode.
      if (state.out_of_work || (!state.finished && (result.rows.size() >= kEmdMaxModes || !begin_mode()))) {
        result.work_limit_reached = true;
        state.finished = true;
      }
      if (state.finished) break;
      std::swap(remainder, rest);
    }
    // A last row sifted from a trend (or ending with at most two extrema) is no mode: it goes back
    // into the residue, which is then what that row was sifted from.
    if (state.last_extrema <= 2) {
      result.rows.pop_back();
    } else {
      std::swap(remainder, rest);
    }
  } else {
    result.work_limit_reached = true;  // too long a signal for even one step: all of it is residue
  }
  result.work = kEmdWorkLimit - budget.left();
  result.n_imfs = result.rows.size();
  // A NaN sample counts as far from zero: a signal with one always keeps its residue.
  if (std::any_of(remainder.begin(), remainder.end(),
                  [](double v) { return !(std::fabs(v) <= kResidueTolerance); })) {
    result.rows.push_back(std::move(remainder));
    result.residue_appended = true;
  }
  return result;
}

}  // namespace brenvix
