// Every known wavelet against wavelet_all.json: all 106 filter banks bit for bit (signed zeros
// included), then every case: a name is read as the canonical wavelet or refused with the view's
// error line, and a read name decomposes to the case's arrays (lengths exactly, values to 1e-9 of
// each array's scale) with the case's maximum useful level.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <span>
#include <string>

#include "analysis/decomposition_rows.h"
#include "analysis/wavedec.h"
#include "analysis/wavelet_filters.h"
#include "tests/nan_compare.h"
#include "tests/reference/reference_support.h"

namespace brenvix {
namespace {

using test::max_abs;
using test::max_abs_diff;
using test::to_doubles;

// Comparing doubles with == would take 0.0 and -0.0 as equal. Their bit patterns differ in the
// sign bit, so comparing these integers tells them apart.
std::vector<std::uint64_t> bits(std::span<const double> values) {
  std::vector<std::uint64_t> out;
  for (double v : values) out.push_back(std::bit_cast<std::uint64_t>(v));
  return out;
}

TEST(WaveletAllReference, EveryFilterBankIsTheTabulatedDoubles) {
  BRENVIX_REQUIRE_REFERENCE("wavelet_all.json");
  const Json::Value root = test::load_reference("wavelet_all.json");
  const Json::Value& banks = root["wavelets"];
  // Equal counts, together with the membership check on each known name below, mean that neither
  // side holds a name the other lacks, provided wavelet_names() repeats none.
  ASSERT_EQ(banks.size(), wavelet_names().size());
  for (const std::string_view known : wavelet_names()) {
    const std::string name(known);
    // Indexing a const Json::Value with a missing key yields null, so a missing bank is reported
    // here by name instead of as a length mismatch.
    ASSERT_TRUE(banks.isMember(name)) << name;
    const Json::Value& ref = banks[name];
    const WaveletFilters* filters = find_wavelet(name);
    ASSERT_NE(filters, nullptr) << name;
    EXPECT_EQ(filters->name, name);
    EXPECT_EQ(filters->dec_lo.size(), ref["dec_len"].asUInt64()) << name;
    EXPECT_EQ(bits(filters->dec_lo), bits(to_doubles(ref["dec_lo"]))) << name;
    EXPECT_EQ(bits(filters->dec_hi), bits(to_doubles(ref["dec_hi"]))) << name;
  }
}

// A refused name: no filters, and the decomposition's message names what was asked.
bool refusal_matches(const Json::Value& c, const std::vector<double>& x) {
  const std::string name = c["wavelet"].asString();
  const DecompositionRedraw redraw = wavelet_redraw(x, name, c["level"].asInt());
  // Only the start of the message is fixed; the list of known names after it is not compared.
  const std::string expected = "Unknown wavelet name '" + name + "' (known: ";
  // With position 0, rfind can match only at the start of the text: it gives 0 when the message
  // begins with `expected` and npos otherwise.
  EXPECT_EQ(redraw.error.rfind(expected, 0), 0u) << redraw.error;
  return find_wavelet(name) == nullptr && !redraw.drawing && redraw.error.rfind(expected, 0) == 0;
}

// Arrays of one decomposition; the largest scaled difference goes to `largest`.
bool coefficients_match(const Json::Value& c, const std::vector<double>& x, double& largest) {
  const auto coeffs = wavedec(x, c["wavelet"].asString(), c["level"].asInt());
  if (coeffs.size() != c["coeffs"].size()) {
    // Returning here keeps the loop below from indexing past the shorter list; infinity marks the
    // case as having no meaningful difference.
    largest = std::numeric_limits<double>::infinity();
    return false;
  }
  bool passed = true;
  for (Json::ArrayIndex i = 0; i < c["coeffs"].size(); ++i) {
    const std::vector<double> ref = to_doubles(c["coeffs"][i]);
    // A wrong length fails the case but does not stop the loop, so `largest` still covers the
    // remaining arrays.
    if (coeffs[i].size() != c["lengths"][i].asUInt64()) passed = false;
    const double diff = max_abs_diff(coeffs[i], ref) / std::max(1.0, max_abs(ref));
    largest = std::max(largest, diff);
    // Written as a negation so that a NaN difference fails too; `diff > 1e-9` would be false for
    // it, and std::max above would leave `largest` unchanged.
    if (!(diff <= 1e-9)) passed = false;
  }
  return passed;
}

TEST(WaveletAllReference, EveryCaseMatches) {
  BRENVIX_REQUIRE_REFERENCE("wavelet_all.json");
  const Json::Value root = test::load_reference("wavelet_all.json");
  test::ReferenceSummary summary("wavelet_all.json");
  ASSERT_GT(root["cases"].size(), 0u);
  for (const Json::Value& c : root["cases"]) {
    const std::string id = c["id"].asString();
    const std::string name = c["wavelet"].asString();
    const std::vector<double> x = to_doubles(root["signals"][c["signal"].asString()]["x"]);
    // These cases carry no arrays to compare, and find_wavelet is expected to give null for their
    // names, so they must leave the loop before the filters are used.
    if (c.isMember("error")) {
      const bool refused = refusal_matches(c, x);
      summary.record(refused, 0.0);
      EXPECT_TRUE(refused) << "case " << id << ": '" << name << "' is no wavelet name";
      continue;
    }
    const WaveletFilters* filters = find_wavelet(name);
    ASSERT_NE(filters, nullptr) << "case " << id << ": '" << name << "'";
    // The name asked for may be spelled differently from the canonical one, so the entry's own
    // name is compared and not `name`.
    EXPECT_EQ(filters->name, c["canonical"].asString()) << "case " << id;

    double largest = 0.0;
    const bool passed = coefficients_match(c, x, largest);
    const int level = c["level"].asInt();
    const int max_level = dwt_max_level(x.size(), filters->dec_lo.size());
    // A level above the maximum is still decomposed; the reference only marks it with a warning.
    // With a maximum of 3, level 3 must have `warns` false and level 4 must have it true.
    const bool levels_agree =
        max_level == c["max_level"].asInt() && (level > max_level) == c["warns"].asBool();
    // The name check is repeated here because the expectation above does not feed the summary.
    summary.record(passed && levels_agree && filters->name == c["canonical"].asString(), largest);
    EXPECT_TRUE(passed) << "case " << id << " (" << name << ", n=" << x.size() << ", level " << level
                        << "): largest difference " << largest;
    EXPECT_TRUE(levels_agree) << "case " << id << ": maximum level " << max_level << ", expected "
                              << c["max_level"].asInt();
  }
}

}  // namespace
}  // namespace brenvix
