/*
 * Checks find_extrema, which fills an Extrema with the indices of maxima and minima and with
 * counts of zero crossings and non-finite samples. A table of short sequences pins the special
 * rules by hand; plain_rules then works out the same answers sample by sample, and random
 * sequences compare the two. Each test reuses one Extrema across its calls, so results left over
 * from an earlier sequence would show as a mismatch.
 */
#include "analysis/emd_extrema.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace brenvix {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct Case {
  std::string name;
  std::vector<double> h;
  std::vector<std::size_t> maxima, minima;
  std::size_t zero_crossings;
};

TEST(EmdExtrema, MatchesTheReferenceRules) {
  const std::vector<Case> cases = {
      {"strict extrema", {0, 1, 0, -1, 0}, {1}, {3}, 3},
      {"sign changes and a zero run", {1, -1, 0, 0, 2, -3}, {4}, {1}, 3},
      {"run reaching the end is ignored", {0, 1, 0, 2, 2, 2}, {1}, {2}, 2},
      {"plateau maximum, x.5 rounds up to even", {5, 0, 1, 1, 1, 1, 0}, {4}, {1}, 2},
      {"plateau maximum, x.5 rounds down to even", {5, 0, -1, 1, 1, 1, 1, 0}, {4}, {2}, 3},
      {"first run starting at 1 is ignored", {0, 1, 1, 0}, {}, {}, 2},
      {"opening run looks at the final slope (down)", {0, 0, 1, 1, 0}, {2}, {0}, 2},
      {"opening run, flat end counts as not rising", {0, 0, 0, 0, 1, 1, 1, 1}, {}, {2}, 1},
      {"opening run at index 0", {3, 3, 2, 3}, {0}, {2}, 0},
      {"slope product underflows to zero", {0, 1e-200, 0}, {}, {}, 2},
      {"too short", {1, 2}, {}, {}, 0},
      // A NaN's slopes are NaN: no turn at it or beside it, no flat-run extremum beside it.
      {"NaN hides the turns beside it", {0, 2, 1, kNaN, 1, 2, 0, 1}, {1, 5}, {6}, 2},
      {"NaN ends flat runs without extrema", {1, 2, 0, 0, kNaN, 3, 3, 1, 2}, {1}, {7}, 1},
      {"NaN is no zero and no sign change", {1, kNaN, -1, 0, kNaN, 0, 1}, {}, {}, 2},
  };
  Extrema out;
  for (const auto& c : cases) {
    find_extrema(c.h, out);
    EXPECT_EQ(std::vector<std::size_t>(out.maxima().begin(), out.maxima().end()), c.maxima) << c.name;
    EXPECT_EQ(std::vector<std::size_t>(out.minima().begin(), out.minima().end()), c.minima) << c.name;
    EXPECT_EQ(out.zero_crossings(), c.zero_crossings) << c.name;
  }
}

// The rules written out plainly, one sample at a time, as an oracle for the two-lane scan.
Case plain_rules(const std::vector<double>& h) {
  Case c{"", h, {}, {}, 0};
  const std::size_t n = h.size();
  for (std::size_t k = 0; k < n; ++k) {
    // A run of zeros counts once, at its first sample. A zero after a NaN starts a new run,
    // because NaN != 0.0 is true.
    if (h[k] == 0.0 && (k == 0 || h[k - 1] != 0.0)) ++c.zero_crossings;
    // A zero or NaN factor never makes the product negative, so passing through zero is not
    // counted twice: {1, -1, 0, 0, 2, -3} gives 3, two direct changes and one zero run.
    if (k + 1 < n && h[k] * h[k + 1] < 0.0) ++c.zero_crossings;
  }
  if (n < 3) return c;
  std::vector<double> d(n - 1);
  for (std::size_t k = 0; k + 1 < n; ++k) d[k] = h[k + 1] - h[k];
  std::vector<std::size_t> maxima, minima;
  for (std::size_t k = 1; k + 1 < n; ++k) {
    if (d[k - 1] * d[k] < 0.0) (d[k - 1] > 0.0 ? maxima : minima).push_back(k);
  }
  std::vector<std::pair<std::size_t, std::size_t>> runs;  // [b, e]
  for (std::size_t k = 0; k + 1 < n; ++k) {
    if (d[k] != 0.0 || (k > 0 && d[k - 1] == 0.0)) continue;
    std::size_t e = k;
    while (e + 1 < n && d[e] == 0.0) ++e;
    runs.emplace_back(k, e);
  }
  if (!runs.empty() && runs.front().first == 1) runs.erase(runs.begin());
  // This also keeps d[e] below in range: d has n - 1 entries, so a run with e = n - 1 would read
  // past its end.
  if (!runs.empty() && runs.back().second == n - 1) runs.pop_back();
  for (const auto& [b, e] : runs) {
    // An opening run has no slope before it and borrows the final one: in {0, 0, 1, 1, 0} that is
    // -1, then +1 follows, so run [0, 1] is a minimum at 0.5, rounded to 0.
    const double before = b == 0 ? d[n - 2] : d[b - 1];
    const double after = d[e];
    const double middle = std::nearbyint(0.5 * static_cast<double>(b + e));  // ties to even
    if (before > 0.0 && after < 0.0) maxima.push_back(static_cast<std::size_t>(middle));
    // Here before is zero only for an opening run whose borrowed final slope is flat. NaN slopes
    // fail both conditions.
    if (before <= 0.0 && after > 0.0) minima.push_back(static_cast<std::size_t>(middle));
  }
  // Run centres were appended after the strict turns, so index order must be restored before
  // comparing.
  std::sort(maxima.begin(), maxima.end());
  std::sort(minima.begin(), minima.end());
  c.maxima = maxima;
  c.minima = minima;
  return c;
}

TEST(EmdExtrema, AgreesWithThePlainRulesOnRandomSequences) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> level(-2, 2);
  std::normal_distribution<double> noise(0.0, 1.0);
  Extrema out;
  for (int trial = 0; trial < 3000; ++trial) {
    const std::size_t n = 1 + static_cast<std::size_t>(trial % 41);
    std::vector<double> h(n);
    // Every third sequence is continuous noise; the others draw from five integer levels, which
    // makes zeros, ties and flat runs frequent.
    for (auto& v : h) v = trial % 3 == 0 ? noise(rng) : static_cast<double>(level(rng));
    // Every fifth sequence gets NaN samples (readings that were "nan").
    if (trial % 5 == 4) {
      for (int gaps = 0; gaps < 1 + trial % 3; ++gaps) h[rng() % n] = kNaN;
    }
    // Counted from the data, because two draws may hit the same sample.
    const auto nans =
        static_cast<std::size_t>(std::count_if(h.begin(), h.end(), [](double v) { return std::isnan(v); }));
    const Case expected = plain_rules(h);
    find_extrema(h, out);
    std::string name = "trial " + std::to_string(trial) + ":";
    for (double v : h) name += " " + std::to_string(v);
    ASSERT_EQ(std::vector<std::size_t>(out.maxima().begin(), out.maxima().end()), expected.maxima) << name;
    ASSERT_EQ(std::vector<std::size_t>(out.minima().begin(), out.minima().end()), expected.minima) << name;
    ASSERT_EQ(out.zero_crossings(), expected.zero_crossings) << name;
    ASSERT_EQ(out.non_finite(), nans) << name;
  }
}

TEST(EmdExtrema, ReportsNonFiniteSamples) {
  const double inf = std::numeric_limits<double>::infinity();
  Extrema out;
  // Both ends, their neighbours and the middle of the nine samples.
  for (const std::size_t at : {0u, 1u, 4u, 7u, 8u}) {
    for (const double bad : {std::numeric_limits<double>::quiet_NaN(), inf, -inf}) {
      std::vector<double> h = {0, 1, 0, 2, 0, 3, 0, 4, 0};
      h[at] = bad;
      find_extrema(h, out);
      EXPECT_EQ(out.non_finite(), 1u) << bad << " at " << at;
    }
  }
}

}  // namespace
}  // namespace brenvix
