// The tests' own NaN-aware comparisons: what they accept, and that a failure names the index.
#include "tests/nan_compare.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace brenvix::test {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(NanCompare, SingleValues) {
  EXPECT_TRUE(same_value(kNaN, kNaN));
  EXPECT_TRUE(same_value(-kInf, -kInf));
  // The two zeros are equal under ==, so only the sign check tells them apart.
  EXPECT_FALSE(same_value(0.0, -0.0));
  EXPECT_FALSE(same_value(kNaN, 1.0));
  EXPECT_TRUE(near_value(1.0, 1.0 + 1e-12, 1e-9));
  // The sign of a zero does not count here: the difference is 0, which passes even a tolerance of
  // 0.
  EXPECT_TRUE(near_value(0.0, -0.0, 0.0));
  EXPECT_FALSE(near_value(1.0, 1.1, 1e-9));
  // Opposite infinities are infinitely far apart, more than any finite tolerance.
  EXPECT_FALSE(near_value(kInf, -kInf, 1e300));
  EXPECT_FALSE(near_value(kNaN, 0.0, 1e300));
}

TEST(NanCompare, ArraysNameTheFirstIndexThatDiffers) {
  const std::vector<double> want = {1.0, kNaN, 3.0, 4.0};
  EXPECT_TRUE(same_values(std::vector<double>{1.0, kNaN, 3.0, 4.0}, want));
  const ::testing::AssertionResult exact = same_values(std::vector<double>{1.0, kNaN, 3.5, 5.0}, want);
  EXPECT_FALSE(exact);
  // Indexes 2 and 3 both differ, but the scan returns at the first.
  EXPECT_EQ(std::string(exact.message()), "index 2: got 3.5, want 3");
  const ::testing::AssertionResult near = near_values(std::vector<double>{1.0, 0.0, 3.0, 4.0}, want, 1.0);
  EXPECT_FALSE(near);
  // NaN against a number counts as infinity, so the tolerance of 1.0 cannot cover it. Only the
  // start is compared, as the tolerance text follows.
  EXPECT_EQ(std::string(near.message()).rfind("index 1: got 0, want nan", 0), 0u) << near.message();
  EXPECT_FALSE(same_values(std::vector<double>{1.0}, want));
}

TEST(NanCompare, LargestDifference) {
  // The differences are 0.5, 0 and 0, as NaN matches NaN and infinity matches infinity.
  EXPECT_EQ(max_abs_diff(std::vector<double>{1.0, kNaN, kInf}, std::vector<double>{1.5, kNaN, kInf}), 0.5);
  EXPECT_EQ(max_abs_diff(std::vector<double>{kNaN}, std::vector<double>{0.0}), kInf);
  EXPECT_EQ(max_abs_diff(std::vector<double>{1.0}, std::vector<double>{}), kInf);
  EXPECT_EQ(max_abs(std::vector<double>{-3.0, kNaN, 2.0}), 3.0);
}

}  // namespace
}  // namespace brenvix::test
