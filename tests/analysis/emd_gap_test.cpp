// The empirical mode decomposition of a signal with NaN samples inside (readings that were "nan"):
// each is a gap in every row, the rest decomposes, and the work stays bounded.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "analysis/emd.h"
#include "tests/signals.h"

namespace brenvix {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Every row is NaN exactly where the signal is, and elsewhere the rows are finite and add up to
// the signal.
void expect_gaps_in_every_row(const std::vector<double>& x, const EmdResult& result,
                              const std::string& name) {
  ASSERT_EQ(result.n_imfs + (result.residue_appended ? 1u : 0u), result.rows.size()) << name;
  std::vector<double> sum(x.size(), 0.0);
  for (const auto& row : result.rows) {
    ASSERT_EQ(row.size(), x.size()) << name;
    for (std::size_t i = 0; i < x.size(); ++i) {
      ASSERT_EQ(std::isnan(row[i]), std::isnan(x[i])) << name << ", sample " << i;
      ASSERT_TRUE(std::isnan(row[i]) || std::isfinite(row[i])) << name << ", sample " << i;
      sum[i] += row[i];
    }
  }
  for (std::size_t i = 0; i < x.size(); ++i) {
    if (!std::isnan(x[i])) {
      ASSERT_NEAR(sum[i], x[i], 1e-12) << name << ", sample " << i;
    }
  }
}

struct GapCase {
  const char* name;
  std::vector<std::size_t> gaps;
};

TEST(EmdGap, InteriorNaNIsAGapInEveryRow) {
  const GapCase cases[] = {
      {"next to the first sample", {1}}, {"in the middle", {100}},        {"next to the last sample", {198}},
      {"two apart", {50, 150}},          {"two side by side", {99, 100}},
  };
  for (const GapCase& c : cases) {
    std::vector<double> x = test::sines_plus_noise(200, {{1.0, 5.0}, {0.3, 23.0}}, 0.05, 4);
    for (const std::size_t at : c.gaps) x[at] = kNaN;
    // The NaN sums stop no mode and no decomposition early: Max IMFs gives three modes, and the
    // residue (NaN at the gap too) is kept.
    const EmdResult result = emd(x, 3);
    EXPECT_EQ(result.n_imfs, 3u) << c.name;
    EXPECT_TRUE(result.residue_appended) << c.name;
    EXPECT_FALSE(result.work_limit_reached) << c.name;
    expect_gaps_in_every_row(x, result, c.name);
  }
}

// Without Max IMFs, a decomposition with a gap ends only at a trend, which goes to the residue.
TEST(EmdGap, WithoutMaxImfsItEndsAtATrend) {
  std::vector<double> x = test::sines_plus_noise(300, {{1.0, 4.0}, {0.5, 40.0}}, 0.1, 8);
  x[77] = kNaN;
  const EmdResult result = emd(x, -1);
  EXPECT_GE(result.n_imfs, 3u);
  EXPECT_TRUE(result.residue_appended);
  EXPECT_FALSE(result.work_limit_reached);
  expect_gaps_in_every_row(x, result, "trend");
}

// Each mode of a signal with a gap is sifted up to the cap of 999 steps: on a long window that is
// more work than the limit allows, and the decomposition ends there with rows that still add up.
TEST(EmdGap, LongSignalWithAGapStaysWithinTheWorkLimit) {
  std::vector<double> x = test::sines_plus_noise(10'000, {{1.0, 25.0}, {0.5, 300.0}}, 0.3, 3);
  x[5'000] = kNaN;
  const EmdResult result = emd(x, -1);
  EXPECT_TRUE(result.work_limit_reached);
  EXPECT_LE(result.work, kEmdWorkLimit);
  EXPECT_GE(result.n_imfs, 1u);
  expect_gaps_in_every_row(x, result, "long");
}

// An envelope that overflows is still told apart from the gaps: the error, not rows of NaN.
TEST(EmdGap, OverflowBesideAGapIsAnError) {
  std::vector<double> x(50, 0.0);
  for (std::size_t i = 1; i < x.size(); i += 2) x[i] = i % 4 == 1 ? 1.7e308 : 1e300;
  x[20] = kNaN;
  EXPECT_THROW(emd(x, -1), std::domain_error);
}

}  // namespace
}  // namespace brenvix
