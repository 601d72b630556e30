#pragma once
// Comparison of row values for the grammar tests: NaN equals NaN, and the sign of a zero counts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace brenvix {

inline ::testing::AssertionResult same_values(const std::vector<double>& got,
                                              const std::vector<double>& want) {
  bool same = got.size() == want.size();
  for (std::size_t i = 0; same && i < got.size(); ++i) {
    same = std::isnan(want[i]) ? std::isnan(got[i])
                               : got[i] == want[i] && std::signbit(got[i]) == std::signbit(want[i]);
  }
  if (same) return ::testing::AssertionSuccess();
  auto text = [](const std::vector<double>& v) {
    std::string s = "{";
    for (double x : v) s += (s.size() > 1 ? ", " : "") + std::to_string(x);
    return s + "}";
  };
  return ::testing::AssertionFailure() << "got " << text(got) << ", want " << text(want);
}

}  // namespace brenvix
