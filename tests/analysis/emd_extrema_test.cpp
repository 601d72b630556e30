#include "analysis/emd_extrema.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brenvix::analysis {
namespace {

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
  };
  Extrema out;
  for (const auto& c : cases) {
    find_extrema(c.h, out);
    EXPECT_EQ(std::vector<std::size_t>(out.maxima().begin(), out.maxima().end()), c.maxima) << c.name;
    EXPECT_EQ(std::vector<std::size_t>(out.minima().begin(), out.minima().end()), c.minima) << c.name;
    EXPECT_EQ(out.zero_crossings(), c.zero_crossings) << c.name;
  }
}

}  // namespace
}  // namespace brenvix::analysis
