// Edge cases of the empirical mode decomposition beyond the reference cases.
#include "analysis/emd.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tests/signals.h"

namespace brenvix {
namespace {

std::vector<double> sine_plus_noise(std::size_t n, unsigned seed) {
  return test::sines_plus_noise(n, {{1.0, 25.0}, {0.5, 300.0}}, 0.3, seed);
}

// Every row is as long as the signal, and the rows add up to the signal again.
void expect_rows_rebuild(const std::vector<double>& x, const EmdResult& result, const std::string& name) {
  ASSERT_EQ(result.n_imfs + (result.residue_appended ? 1u : 0u), result.rows.size()) << name;
  std::vector<double> sum(x.size(), 0.0);
  double scale = 1.0;
  for (const auto& row : result.rows) {
    ASSERT_EQ(row.size(), x.size()) << name;
    for (std::size_t i = 0; i < x.size(); ++i) {
      sum[i] += row[i];
      scale = std::max(scale, std::fabs(row[i]));
    }
  }
  // A residue within 1e-8 of zero is dropped, so that much may be missing.
  const double tolerance = 1e-8 + 1e-12 * scale;
  for (std::size_t i = 0; i < x.size(); ++i) ASSERT_NEAR(sum[i], x[i], tolerance) << name << ", sample " << i;
}

TEST(Emd, FewerThanTwoValuesIsAnError) {
  EXPECT_THROW(emd(std::vector<double>{}, -1), std::invalid_argument);
  try {
    emd(std::vector<double>{0.5}, 5);
    ADD_FAILURE() << "a single value was decomposed";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "zero-size array to reduction operation minimum which has no identity");
  }
}

// An infinity anywhere, or a NaN at either end, would become a knot of an envelope: refused, with
// the message the view prints. (A NaN inside is a gap: see emd_gap_test.cpp.)
TEST(Emd, InfinityOrANaNAtAnEndIsRefused) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const std::pair<std::size_t, double> cases[] = {{0, inf},   {17, inf},   {199, inf}, {0, -inf},
                                                  {17, -inf}, {199, -inf}, {0, nan},   {199, nan}};
  for (const auto& [at, bad] : cases) {
    auto x = sine_plus_noise(200, 3);
    x[at] = bad;
    try {
      emd(x, -1);
      ADD_FAILURE() << bad << " at " << at << " was decomposed";
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), "`y` must contain only finite values.") << bad << " at " << at;
    }
  }
}

// Values near the largest double overflow the envelopes: a clear error, not rows of NaN.
TEST(Emd, OverflowingEnvelopesAreAnError) {
  // Maxima alternating between 1.7e308 and 1e300: the spline's slopes overflow.
  std::vector<double> x(50, 0.0);
  for (std::size_t i = 1; i < x.size(); i += 2) x[i] = i % 4 == 1 ? 1.7e308 : 1e300;
  EXPECT_THROW(emd(x, -1), std::domain_error);
}

TEST(Emd, ConstantSignalIsItsOwnResidue) {
  const std::vector<double> x(100, 2.5);
  const EmdResult result = emd(x, 5);
  EXPECT_EQ(result.n_imfs, 0u);
  ASSERT_EQ(result.rows.size(), 1u);
  EXPECT_EQ(result.rows[0], x);

  // Within 1e-8 of zero there is nothing to show at all.
  for (const double level : {0.0, 1e-9, -1e-8}) {
    const EmdResult flat = emd(std::vector<double>(50, level), -1);
    EXPECT_TRUE(flat.rows.empty()) << level;
    EXPECT_FALSE(flat.residue_appended) << level;
  }
}

TEST(Emd, EightValues) {
  const std::vector<std::pair<std::string, std::vector<double>>> cases = {
      {"alternating", {1, -1, 1, -1, 1, -1, 1, -1}},
      {"bumps", {0, 3, 1, 4, 1, 5, 9, 2}},
      {"plateaus", {2, 2, 0, 0, 2, 2, 0, 0}},
      {"sine", {0, 0.7, 1, 0.7, 0, -0.7, -1, -0.7}},
  };
  for (const auto& [name, x] : cases) expect_rows_rebuild(x, emd(x, -1), name);

  // A monotone signal has no extrema: no mode, the signal comes back as the residue.
  const std::vector<double> ramp = {1, 2, 4, 8, 16, 32, 64, 128};
  const EmdResult result = emd(ramp, -1);
  EXPECT_EQ(result.n_imfs, 0u);
  ASSERT_EQ(result.rows.size(), 1u);
  EXPECT_EQ(result.rows[0], ramp);
}

TEST(Emd, TenThousandValues) {
  const auto x = sine_plus_noise(10000, 11);
  const EmdResult result = emd(x, 5);
  EXPECT_GE(result.n_imfs, 3u);
  EXPECT_LE(result.n_imfs, 5u);
  expect_rows_rebuild(x, result, "10000 values");
}

// A limit only stops the decomposition earlier: the modes found are those of the unlimited one.
TEST(Emd, MaxImfLimitsTheModes) {
  const auto x = sine_plus_noise(400, 5);
  const EmdResult unlimited = emd(x, -1);
  ASSERT_GE(unlimited.n_imfs, 4u);
  for (const int no_limit : {0, -7}) {
    EXPECT_EQ(emd(x, no_limit).rows, unlimited.rows) << "max_imf " << no_limit;
  }
  for (int limit = 1; limit <= 3; ++limit) {
    const EmdResult limited = emd(x, limit);
    EXPECT_EQ(limited.n_imfs, static_cast<std::size_t>(limit));
    EXPECT_TRUE(limited.residue_appended) << "max_imf " << limit;
    for (std::size_t r = 0; r < limited.n_imfs; ++r) {
      EXPECT_EQ(limited.rows[r], unlimited.rows[r]) << "max_imf " << limit << ", mode " << r;
    }
    expect_rows_rebuild(x, limited, "max_imf " + std::to_string(limit));
  }
}

// Short integer sequences reach every flat-run and mirroring branch, including the exact ties
// between an end sample and the outermost extremum.
TEST(Emd, EverySmallIntegerSequenceDecomposes) {
  for (std::size_t n = 2; n <= 8; ++n) {
    std::vector<double> x(n, 0.0);
    std::size_t combinations = 1;
    for (std::size_t i = 0; i < n; ++i) combinations *= 3;
    for (std::size_t code = 0; code < combinations; ++code) {
      std::size_t rest = code;
      for (std::size_t i = 0; i < n; ++i, rest /= 3) x[i] = static_cast<double>(rest % 3);
      std::string name = "sequence";
      for (double v : x) name += " " + std::to_string(static_cast<int>(v));
      try {
        expect_rows_rebuild(x, emd(x, -1), name);
      } catch (const std::exception& e) {
        ADD_FAILURE() << name << ": " << e.what();
      }
      if (testing::Test::HasFailure()) return;
    }
  }
}

}  // namespace
}  // namespace brenvix
