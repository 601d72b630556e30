#pragma once
// Empirical mode decomposition (Huang's sifting with cubic-spline envelopes through the extrema):
// modes are sifted out one after another, each until the stopping rules hold, until Max IMFs is
// reached, what is left is flat or small, or the last row has at most two extrema (a trend, which
// goes back into the residue). Pure and reentrant; the views run it on their analysis worker.
#include <cstddef>
#include <cstdint>
#include <span>
#include <stop_token>
#include <vector>

namespace brenvix {

// Work limit of one decomposition, in samples processed: a sifting step over n values with e
// extrema counts n + 2e + 48, a mode's own work 2n + 48, so that the count follows the time
// (about 6 ns a unit; the limit is about 60 ms on a current desktop). Signals of 10,000 values
// need 0.1 to 5 million: noise about 3, sines with noise or trends less. The limit cuts what
// would run on for seconds or hours, such as values near 1e16 whose rounding steps yield mode
// after mode, or a mode of 10,000 coarsely quantised values that is sifted up to the cap of 999.
inline constexpr std::uint64_t kEmdWorkLimit = 10'000'000;
// Most modes one decomposition sifts; real signals give about log2(n) of them.
inline constexpr std::size_t kEmdMaxModes = 1000;

struct EmdResult {
  // The intrinsic mode functions in the order found, then the residue when it was kept; every
  // row is as long as the signal and NaN where the signal is. Empty for an all-zero signal.
  std::vector<std::vector<double>> rows;
  std::size_t n_imfs = 0;         // leading rows that are modes
  bool residue_appended = false;  // the last row is the residue (some |value| > 1e-8)
  // The work limit (or the mode cap) ended the decomposition early, as if Max IMFs had been
  // reached at the last mode; that mode may be partly sifted. The rows are still modes and a
  // residue that add up to the signal.
  bool work_limit_reached = false;
  std::uint64_t work = 0;  // work done, in the units of kEmdWorkLimit
};

// Decomposes `signal` into at most `max_imf` modes (max_imf <= 0: no limit) plus the residue.
// Each mode takes at most 999 sifting steps, at most kEmdMaxModes modes are sifted and the whole
// work stays within kEmdWorkLimit, so the call ends in bounded time whatever the input.
// A NaN inside the signal (a reading that was "nan") is a gap: it is no extremum and no knot of
// the envelopes, and every row is NaN at that sample and finite elsewhere. Its NaN sums pass no
// stopping test, so each mode is sifted up to the cap (or until at most two extrema are left) and
// only Max IMFs or a trend end the decomposition; the residue row is always kept.
// A stop requested through `stop` ends the decomposition at its next sifting step, as the work
// limit does (work_limit_reached is then set): a caller that no longer wants the result need not
// wait for it.
// Throws std::invalid_argument for fewer than two values, an infinite value anywhere, or a NaN as
// the first or the last value (message "`y` must contain only finite values."), and
// std::domain_error when the values are so large that an envelope overflows.
EmdResult emd(std::span<const double> signal, int max_imf, std::stop_token stop = {});

}  // namespace brenvix
