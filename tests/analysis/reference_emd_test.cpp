// The empirical mode decomposition against the reference cases in emd.json and emd_nonfinite.json
// (or $REFERENCE_DIR): which signals are refused, with which message, and the rows of the others,
// NaN exactly where the signal is NaN.
#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <limits>
#include <string>

#include "analysis/emd.h"
#include "tests/nan_compare.h"
#include "tests/reference/reference_support.h"

namespace brenvix {
namespace {

using test::max_abs;
using test::max_abs_diff;
using test::to_doubles;

// A refused case: ours refuses it too, with the message the view prints.
bool check_refused(const Json::Value& c, const std::vector<double>& x, int max_imf) {
  const std::string id = c["id"].asString();
  try {
    const EmdResult result = emd(x, max_imf);
    ADD_FAILURE() << "case " << id << ": expected an error, got " << result.rows.size() << " rows";
    return false;
  } catch (const std::exception& e) {
    const std::string expected = c["error"]["message"].asString();
    EXPECT_EQ(e.what(), expected) << "case " << id;
    return e.what() == expected;
  }
}

// Rows, mode count and residue exactly; values to `tolerance`, NaN exactly where the reference
// row holds NaN. Returns the largest difference, or infinity when the shape differs.
double compare_rows(const Json::Value& c, const EmdResult& result, double tolerance) {
  const std::string id = c["id"].asString();
  // The work limit is for inputs that would be sifted for seconds; no case may reach it.
  EXPECT_FALSE(result.work_limit_reached) << "case " << id << ": the work limit cut it at " << result.work;
  const bool shape_ok = result.rows.size() == c["rows"].asUInt() && result.n_imfs == c["n_imfs"].asUInt() &&
                        result.residue_appended == c["residue_appended"].asBool();
  EXPECT_TRUE(shape_ok) << "case " << id << ": rows " << result.rows.size() << " (expected " << c["rows"]
                        << "), n_imfs " << result.n_imfs << " (expected " << c["n_imfs"] << "), residue "
                        << result.residue_appended << " (expected " << c["residue_appended"] << ")";
  double largest = shape_ok ? 0.0 : std::numeric_limits<double>::infinity();
  const Json::Value& output = c["output"];
  for (Json::ArrayIndex r = 0; r < output.size() && r < result.rows.size(); ++r) {
    const std::vector<double> expected = to_doubles(output[r]);
    largest = std::max(largest, max_abs_diff(result.rows[r], expected));
    EXPECT_TRUE(test::near_values(result.rows[r], expected, tolerance)) << "case " << id << ", row " << r;
  }
  return largest;
}

class EmdReference : public testing::TestWithParam<const char*> {};

TEST_P(EmdReference, MatchesEveryCase) {
  const char* file = GetParam();
  BRENVIX_REQUIRE_REFERENCE(file);
  const Json::Value root = test::load_reference(file);
  test::ReferenceSummary summary(file);
  ASSERT_GT(root["cases"].size(), 0u);
  for (const Json::Value& c : root["cases"]) {
    const std::string id = c["id"].asString();
    const std::vector<double> x = to_doubles(root["signals"][c["signal"].asString()]["x"]);
    const int max_imf = c["max_imf"].asInt();
    if (c.isMember("error")) {
      summary.record(check_refused(c, x, max_imf), 0.0);
      continue;
    }
    EmdResult result;
    try {
      result = emd(x, max_imf);
    } catch (const std::exception& e) {
      ADD_FAILURE() << "case " << id << ": unexpected error: " << e.what();
      summary.record(false, 0.0);
      continue;
    }
    // Relative to the signal's scale over its finite samples.
    const double tolerance = 1e-9 * std::max(1.0, max_abs(x));
    const double largest = compare_rows(c, result, tolerance);
    summary.record(largest <= tolerance, largest);
  }
}

INSTANTIATE_TEST_SUITE_P(Files, EmdReference, testing::Values("emd.json", "emd_nonfinite.json"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param).substr(0, std::string(info.param).find('.'));
                         });

}  // namespace
}  // namespace brenvix
