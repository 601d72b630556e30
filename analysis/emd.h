#pragma once
// Empirical mode decomposition (Huang's sifting with cubic-spline envelopes), computing what
// EMD-signal 1.6.4's EMD().emd(x, max_imf) computes with its default settings, so that the EMD
// view shows the same modes. Pure and reentrant; runs on the GUI thread within a redraw.
#include <cstddef>
#include <span>
#include <vector>

namespace brenvix {

struct EmdResult {
  // The intrinsic mode functions in the order found, then the residue when it was kept; every
  // row is as long as the signal. Empty for an all-zero signal.
  std::vector<std::vector<double>> rows;
  std::size_t n_imfs = 0;         // leading rows that are modes
  bool residue_appended = false;  // the last row is the residue (some |value| > 1e-8)
};

// Decomposes `signal` into at most `max_imf` modes (max_imf <= 0: no limit) plus the residue.
// Each mode takes at most 999 sifting steps, and at most 1000 modes are sifted, so the call always
// ends. Throws std::invalid_argument for fewer than two values or a NaN or infinite value, and
// std::domain_error when the values are so large that an envelope overflows.
EmdResult emd(std::span<const double> signal, int max_imf);

}  // namespace brenvix
