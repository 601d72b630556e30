#pragma once
// Comparing doubles in the tests with NaN equal to NaN: single values and whole arrays, exactly
// (the sign of a zero counts) or within a tolerance. A failure names the first index that differs
// and both values there, written in full.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <limits>
#include <span>
#include <string>

namespace brenvix::test {

// The value in full: 17 significant digits, which read back as the same double ("nan", "-0").
inline std::string double_text(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// |a - b| where NaN matches NaN and an infinity the same infinity (both give 0); NaN against a
// number gives infinity.
inline double nan_aware_diff(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) {
    return std::isnan(a) == std::isnan(b) ? 0.0 : std::numeric_limits<double>::infinity();
  }
  if (a == b) return 0.0;
  return std::fabs(a - b);
}

// Both NaN, or equal with the same sign (0.0 and -0.0 differ).
inline bool same_double(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return a == b && std::signbit(a) == std::signbit(b);
}

inline ::testing::AssertionResult same_value(double got, double want) {
  if (same_double(got, want)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << double_text(got) << ", want " << double_text(want);
}

inline ::testing::AssertionResult near_value(double got, double want, double tolerance) {
  if (nan_aware_diff(got, want) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << double_text(got) << ", want " << double_text(want)
                                       << ", more than " << double_text(tolerance) << " apart";
}

namespace nan_compare_detail {

template <class Same>
::testing::AssertionResult compare_values(std::span<const double> got, std::span<const double> want,
                                          const Same& same, const std::string& rule) {
  if (got.size() != want.size()) {
    return ::testing::AssertionFailure() << "got " << got.size() << " values, want " << want.size();
  }
  for (std::size_t i = 0; i < got.size(); ++i) {
    if (!same(got[i], want[i])) {
      return ::testing::AssertionFailure()
             << "index " << i << ": got " << double_text(got[i]) << ", want " << double_text(want[i]) << rule;
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace nan_compare_detail

// Every value as by same_value.
inline ::testing::AssertionResult same_values(std::span<const double> got, std::span<const double> want) {
  return nan_compare_detail::compare_values(got, want, same_double, "");
}

// Every value as by near_value.
inline ::testing::AssertionResult near_values(std::span<const double> got, std::span<const double> want,
                                              double tolerance) {
  return nan_compare_detail::compare_values(
      got, want, [tolerance](double a, double b) { return nan_aware_diff(a, b) <= tolerance; },
      ", more than " + double_text(tolerance) + " apart");
}

// Largest nan_aware_diff over the two arrays; arrays of different lengths give infinity.
inline double max_abs_diff(std::span<const double> a, std::span<const double> b) {
  if (a.size() != b.size()) return std::numeric_limits<double>::infinity();
  double largest = 0.0;
  for (std::size_t i = 0; i < a.size(); ++i) largest = std::max(largest, nan_aware_diff(a[i], b[i]));
  return largest;
}

// Largest |value| of an array, ignoring NaN.
inline double max_abs(std::span<const double> a) {
  double largest = 0.0;
  for (const double v : a) {
    if (!std::isnan(v)) largest = std::max(largest, std::fabs(v));
  }
  return largest;
}

}  // namespace brenvix::test
