// The empirical mode decomposition's work limit: inputs on which the sifting would run on for
// seconds end early with well-formed rows, and the limit changes nothing before it acts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysis/emd.h"
#include "tests/signals.h"

namespace brenvix {
namespace {

// Rows as long as the signal, all finite, at most kEmdMaxModes modes and a residue, adding up to
// the signal within its rounding.
void expect_well_formed(const std::vector<double>& x, const EmdResult& result, const std::string& name) {
  ASSERT_EQ(result.n_imfs + (result.residue_appended ? 1u : 0u), result.rows.size()) << name;
  ASSERT_LE(result.n_imfs, kEmdMaxModes) << name;
  EXPECT_LE(result.work, kEmdWorkLimit) << name;
  double scale = 1.0;
  for (const double v : x) scale = std::max(scale, std::fabs(v));
  std::vector<double> sum(x.size(), 0.0);
  for (const auto& row : result.rows) {
    ASSERT_EQ(row.size(), x.size()) << name;
    for (std::size_t i = 0; i < x.size(); ++i) {
      ASSERT_TRUE(std::isfinite(row[i])) << name << ", sample " << i;
      sum[i] += row[i];
    }
  }
  // Each mode adds at most one rounding of the signal's size; a residue within 1e-8 is dropped.
  const double tolerance = 1e-8 + 4e-16 * scale * static_cast<double>(result.rows.size() + 1);
  for (std::size_t i = 0; i < x.size(); ++i) ASSERT_NEAR(sum[i], x[i], tolerance) << name << ", sample " << i;
}

// Near 1e16 the spacing of doubles is 2: these "noisy" values are rounding steps, and without a
// limit their sifting finds mode after mode of them (a thousand, each sifted up to 999 times).
std::vector<double> near_1e16_14_values() {
  const double steps[] = {0, 0, -4, 6, 4, -2, -4, -8, -4, 0, 2, -8, -4, 8};
  std::vector<double> x;
  for (const double s : steps) x.push_back(1e16 + s);
  return x;
}

// A sine on top of 1e8 with noise at the rounding of 1e8: the sine comes out as a mode, and the
// rounding noise left behind is sifted up to the iteration cap mode after mode.
std::vector<double> sine_on_1e8(std::size_t n) {
  std::vector<double> x = test::sines_plus_noise(n, {}, 1e-8, 5);
  for (std::size_t i = 0; i < n; ++i) x[i] += 1e8 + std::sin(0.3 * static_cast<double>(i));
  return x;
}

std::vector<double> near_1e16_noise(std::size_t n) {
  std::vector<double> x = test::sines_plus_noise(n, {}, 3.0, 9);
  for (double& v : x) v += 1e16;
  return x;
}

TEST(EmdBounds, RunawayInputsEndAtTheWorkLimit) {
  struct Case {
    std::string name;
    std::vector<double> x;
    int max_imf;
  };
  const Case cases[] = {
      {"1e16 and rounding noise, 14 values", near_1e16_14_values(), 0},
      {"the same with no limit given as -1", near_1e16_14_values(), -1},
      {"the same with Max IMFs far above the cap", near_1e16_14_values(), 1'000'000},
      {"sine on 1e8, 3000 values", sine_on_1e8(3000), 0},
      {"1e16 and noise, 10000 values", near_1e16_noise(10000), 0},
  };
  for (const auto& c : cases) {
    const EmdResult result = emd(c.x, c.max_imf);
    EXPECT_TRUE(result.work_limit_reached) << c.name;
    expect_well_formed(c.x, result, c.name);
  }
}

// So many short modes that the mode cap ends the decomposition before the work limit does.
TEST(EmdBounds, ModeCapEndsARunOfShortModes) {
  const auto x = near_1e16_noise(100);
  const EmdResult result = emd(x, 0);
  EXPECT_TRUE(result.work_limit_reached);
  EXPECT_EQ(result.n_imfs, kEmdMaxModes);
  expect_well_formed(x, result, "1e16 and noise, 100 values");
}

// The limit acts as if Max IMFs had been reached at the last mode: every mode before it is the
// one the unlimited decomposition finds.
TEST(EmdBounds, ModesBeforeTheLimitAreUnchanged) {
  const auto x = near_1e16_noise(3000);
  const EmdResult limited = emd(x, 0);
  ASSERT_TRUE(limited.work_limit_reached);
  ASSERT_GE(limited.n_imfs, 3u);
  const auto earlier = static_cast<int>(limited.n_imfs - 1);
  const EmdResult reference = emd(x, earlier);
  ASSERT_FALSE(reference.work_limit_reached);
  ASSERT_EQ(reference.n_imfs, static_cast<std::size_t>(earlier));
  for (std::size_t r = 0; r < reference.n_imfs; ++r) {
    EXPECT_EQ(limited.rows[r], reference.rows[r]) << "mode " << r;
  }
}

// Long inputs that need little work: no limit is reached, and the result is the usual one.
TEST(EmdBounds, LongOrdinaryInputsStayWithinTheLimit) {
  std::vector<double> flat(10000, 3.25);
  std::vector<double> alternating(10000);
  for (std::size_t i = 0; i < alternating.size(); ++i) alternating[i] = i % 2 == 0 ? 1.0 : -1.0;
  std::vector<double> alternating_offset = alternating;
  for (double& v : alternating_offset) v = 1e16 + 2.0 * v;
  const auto noise = test::sines_plus_noise(10000, {}, 1.0, 21);
  const auto sine_noise = test::sines_plus_noise(10000, {{1.0, 25.0}, {0.5, 300.0}}, 0.2, 22);
  struct Case {
    const char* name;
    const std::vector<double>& x;
    std::size_t min_modes;
  };
  const Case cases[] = {
      {"flat", flat, 0},
      {"alternating", alternating, 1},
      {"alternating on 1e16", alternating_offset, 1},
      {"noise, Max IMFs 0", noise, 8},
      {"two sines and noise", sine_noise, 4},
  };
  for (const auto& c : cases) {
    const EmdResult result = emd(c.x, 0);
    EXPECT_FALSE(result.work_limit_reached) << c.name;
    EXPECT_GE(result.n_imfs, c.min_modes) << c.name;
    // Far inside the limit: real signals of this length need a fraction of it.
    EXPECT_LT(result.work, kEmdWorkLimit / 2) << c.name;
    expect_well_formed(c.x, result, c.name);
  }
}

// A signal too long for even one sifting step within the limit comes back whole as the residue.
TEST(EmdBounds, TooLongForOneStepIsAllResidue) {
  const auto x = test::sines_plus_noise(kEmdWorkLimit / 4, {{1.0, 5.0}}, 0.1, 4);
  const EmdResult result = emd(x, 5);
  EXPECT_TRUE(result.work_limit_reached);
  EXPECT_EQ(result.n_imfs, 0u);
  ASSERT_EQ(result.rows.size(), 1u);
  EXPECT_EQ(result.rows[0], x);
}

}  // namespace
}  // namespace brenvix
