/*
 * Checks how a window name is turned into a kind by window_kind and into a list of weights by
 * window_values. The tests go from the name matching and the shortest lengths to mirror symmetry,
 * the values at the ends and the middle, and agreement with the usual cosine and triangle
 * formulas. Each test builds its own windows, so no state passes between them and their order does
 * not matter.
 */
#include "analysis/window_functions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace brenvix {
namespace {

constexpr double kPi = std::numbers::pi;

TEST(WindowFunctions, OnlyTheExactNamesChooseAWindow) {
  struct Case {
    const char* choice;
    WindowKind kind;
  };
  const Case cases[] = {
      {"Hann", WindowKind::kHann},           {"Hamming", WindowKind::kHamming},
      {"Blackman", WindowKind::kBlackman},   {"Bartlett", WindowKind::kBartlett},
      {"None", WindowKind::kRectangular},    {"hann", WindowKind::kRectangular},
      {"HAMMING", WindowKind::kRectangular}, {"Hann ", WindowKind::kRectangular},
      {"", WindowKind::kRectangular},        {"Kaiser", WindowKind::kRectangular},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(window_kind(c.choice), c.kind) << "choice '" << c.choice << "'";
    // "None" and a name that is not recognised must both weight with plain ones, so a wrong letter
    // case or a trailing blank gives an unweighted signal and no error.
    if (c.kind == WindowKind::kRectangular) {
      EXPECT_EQ(window_values(c.choice, 5), std::vector<double>(5, 1.0)) << "choice '" << c.choice << "'";
    }
  }
}

TEST(WindowFunctions, ShortLengths) {
  for (const char* choice : {"Hann", "Hamming", "Blackman", "Bartlett", "None"}) {
    EXPECT_EQ(window_values(choice, 0), std::vector<double>{}) << choice;
    // With one point the span n - 1 is zero, and a formula dividing by it would give NaN; the
    // expected weight is 1.
    EXPECT_EQ(window_values(choice, 1), std::vector<double>{1.0}) << choice;
  }
  // Two points are both ends: zero for Hann and Bartlett.
  EXPECT_EQ(window_values("Hann", 2), (std::vector<double>{0.0, 0.0}));
  EXPECT_EQ(window_values("Bartlett", 2), (std::vector<double>{0.0, 0.0}));
}

TEST(WindowFunctions, SymmetricToTheBit) {
  for (const char* choice : {"Hann", "Hamming", "Blackman", "Bartlett"}) {
    for (std::size_t n : {2u, 3u, 8u, 9u, 200u, 1001u}) {
      const auto w = window_values(choice, n);
      for (std::size_t j = 0; j < n; ++j) {
        // Compared with ASSERT_EQ, without a tolerance: cosines taken at two separately rounded
        // angles could differ in the last bit. In odd lengths the middle point is its own mirror.
        ASSERT_EQ(w[j], w[n - 1 - j]) << choice << " n=" << n << " j=" << j;
      }
    }
  }
}

TEST(WindowFunctions, EndsAndMiddle) {
  const std::size_t n = 101;  // odd, so the middle point is the peak 1
  struct Case {
    const char* choice;
    // From the formulas at t = 0: Hamming gives 0.54 - 0.46 = 0.08, Blackman 0.42 - 0.5 + 0.08 =
    // 0.
    double end;
  };
  for (const Case& c :
       {Case{"Hann", 0.0}, Case{"Hamming", 0.08}, Case{"Blackman", 0.0}, Case{"Bartlett", 0.0}}) {
    const auto w = window_values(c.choice, n);
    EXPECT_NEAR(w.front(), c.end, 1e-15) << c.choice;
    EXPECT_NEAR(w[n / 2], 1.0, 1e-15) << c.choice;
  }
  // The span is 4, so j = 1 gives 1 - |2/4 - 1| = 0.5; these values are exact in binary and can be
  // compared with ==.
  EXPECT_EQ(window_values("Bartlett", 5), (std::vector<double>{0.0, 0.5, 1.0, 0.5, 0.0}));
}

// The centred formulas agree with the textbook ones in j up to rounding.
TEST(WindowFunctions, AgreeWithTheTextbookForms) {
  const std::size_t n = 1000;
  // Dividing by n - 1 and not n puts the last point, j = 999, at a full turn, so both ends get the
  // same weight.
  const double span = static_cast<double>(n - 1);
  const auto hann = window_values("Hann", n);
  const auto hamming = window_values("Hamming", n);
  const auto blackman = window_values("Blackman", n);
  const auto bartlett = window_values("Bartlett", n);
  for (std::size_t j = 0; j < n; ++j) {
    const double t = 2.0 * kPi * static_cast<double>(j) / span;
    EXPECT_NEAR(hann[j], 0.5 - 0.5 * std::cos(t), 1e-14) << j;
    EXPECT_NEAR(hamming[j], 0.54 - 0.46 * std::cos(t), 1e-14) << j;
    EXPECT_NEAR(blackman[j], 0.42 - 0.5 * std::cos(t) + 0.08 * std::cos(2.0 * t), 1e-14) << j;
    EXPECT_NEAR(bartlett[j], 1.0 - std::fabs(2.0 * static_cast<double>(j) / span - 1.0), 1e-14) << j;
  }
}

}  // namespace
}  // namespace brenvix
