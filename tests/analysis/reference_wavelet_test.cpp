// The wavelet decomposition against wavelet.json: the filter tables bit for bit, then every
// case's array lengths exactly and values to 1e-9 of each array's scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <span>
#include <string>

#include "analysis/wavedec.h"
#include "analysis/wavelet_filters.h"
#include "tests/nan_compare.h"
#include "tests/reference/reference_support.h"

namespace brenvix {
namespace {

using test::max_abs;
using test::max_abs_diff;
using test::to_doubles;

// std::span has no operator==, so the tables are copied into vectors that EXPECT_EQ can compare
// and print.
std::vector<double> as_vector(std::span<const double> s) {
  return {s.begin(), s.end()};
}

TEST(WaveletReference, FiltersAreTheLibrarysDoubles) {
  BRENVIX_REQUIRE_REFERENCE("wavelet.json");
  const Json::Value root = test::load_reference("wavelet.json");
  // The view's six wavelets; that the table holds exactly the known ones is checked against
  // wavelet_all.json.
  ASSERT_FALSE(root["wavelets"].empty());
  // The names come from the reference, so a wavelet we know but this file lacks is not noticed
  // here.
  for (const std::string& name : root["wavelets"].getMemberNames()) {
    const Json::Value& ref = root["wavelets"][name];
    const WaveletFilters* filters = find_wavelet(name);
    ASSERT_NE(filters, nullptr) << name;
    EXPECT_EQ(filters->dec_lo.size(), ref["dec_len"].asUInt64()) << name;
    // Exact: the tables are meant to be the very same doubles.
    EXPECT_EQ(as_vector(filters->dec_lo), to_doubles(ref["dec_lo"])) << name;
    EXPECT_EQ(as_vector(filters->dec_hi), to_doubles(ref["dec_hi"])) << name;
  }
}

TEST(WaveletReference, EveryCaseMatches) {
  BRENVIX_REQUIRE_REFERENCE("wavelet.json");
  const Json::Value root = test::load_reference("wavelet.json");
  test::ReferenceSummary summary("wavelet.json");
  ASSERT_GT(root["cases"].size(), 0u);
  for (const Json::Value& c : root["cases"]) {
    const std::string id = c["id"].asString();
    const std::string name = c["wavelet"].asString();
    const int level = c["level"].asInt();
    const std::vector<double> x = to_doubles(root["signals"][c["signal"].asString()]["x"]);
    const WaveletFilters* filters = find_wavelet(name);
    // Ends the whole test and not just this case, because the filter length is needed below for
    // the maximum level.
    ASSERT_NE(filters, nullptr) << "case " << id << ": " << name;

    const auto coeffs = wavedec(x, name, level);
    // Also guards the loop below: with a different number of arrays it never starts, and `largest`
    // stays at infinity.
    bool passed = coeffs.size() == c["coeffs"].size();
    double largest = passed ? 0.0 : std::numeric_limits<double>::infinity();
    // Stops after the first array that fails, so for a failed case `largest` covers the arrays up
    // to and including that one, not the whole decomposition.
    for (Json::ArrayIndex i = 0; passed && i < c["coeffs"].size(); ++i) {
      const std::vector<double> ref = to_doubles(c["coeffs"][i]);
      if (coeffs[i].size() != c["lengths"][i].asUInt64()) passed = false;
      // Each array has its own scale, so large approximation values do not loosen the limit for
      // small details: a peak of 500 allows 5e-7, a peak of 0.2 allows 1e-9.
      const double diff = max_abs_diff(coeffs[i], ref) / std::max(1.0, max_abs(ref));
      largest = std::max(largest, diff);
      // The negated form also fails a NaN difference, which `largest` would not show.
      if (!(diff <= 1e-9)) passed = false;
    }
    const int max_level = dwt_max_level(x.size(), filters->dec_lo.size());
    // Both the maximum itself and the side of it on which the requested level lies must agree; a
    // level equal to the maximum does not warn.
    const bool levels_agree =
        max_level == c["max_level"].asInt() && (level > max_level) == c["warns"].asBool();

    // The summary counts a case as passed only when arrays and levels both agree, while the two
    // expectations below report them separately.
    summary.record(passed && levels_agree, largest);
    EXPECT_TRUE(passed) << "case " << id << " (" << name << ", n=" << x.size() << ", level " << level
                        << "): " << coeffs.size() << " arrays, largest difference " << largest;
    EXPECT_TRUE(levels_agree) << "case " << id << ": maximum level " << max_level << ", expected "
                              << c["max_level"].asInt();
  }
}

}  // namespace
}  // namespace brenvix
