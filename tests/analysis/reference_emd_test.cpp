// The empirical mode decomposition against the reference cases in emd.json (or $REFERENCE_DIR).
#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <string>

#include "analysis/emd.h"
#include "tests/nan_compare.h"
#include "tests/reference/reference_support.h"

namespace brenvix {
namespace {

using test::load_reference;
using test::max_abs;
using test::max_abs_diff;
using test::to_doubles;

// A case that the reference library refused: ours must refuse it too, with the library's own
// message for a single value (the view prints that message).
bool check_refused(const Json::Value& c, const std::vector<double>& x, int max_imf) {
  const std::string id = c["id"].asString();
  try {
    const EmdResult result = emd(x, max_imf);
    ADD_FAILURE() << "case " << id << ": expected an error, got " << result.rows.size() << " rows";
    return false;
  } catch (const std::exception& e) {
    if (x.size() == 1 && e.what() != c["error"]["message"].asString()) {
      ADD_FAILURE() << "case " << id << ": message \"" << e.what() << "\", expected \""
                    << c["error"]["message"].asString() << "\"";
      return false;
    }
    return true;
  }
}

TEST(EmdReference, MatchesEveryCase) {
  BRENVIX_REQUIRE_REFERENCE("emd.json");
  const Json::Value root = load_reference("emd.json");
  test::ReferenceSummary summary("emd.json");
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
    // The work limit is for inputs the reference would sift for seconds; no case may reach it.
    EXPECT_FALSE(result.work_limit_reached) << "case " << id << ": the work limit cut it at " << result.work;
    const bool shape_ok = result.rows.size() == c["rows"].asUInt() && result.n_imfs == c["n_imfs"].asUInt() &&
                          result.residue_appended == c["residue_appended"].asBool();
    EXPECT_TRUE(shape_ok) << "case " << id << ": rows " << result.rows.size() << " (expected " << c["rows"]
                          << "), n_imfs " << result.n_imfs << " (expected " << c["n_imfs"] << "), residue "
                          << result.residue_appended << " (expected " << c["residue_appended"] << ")";
    const double tolerance = 1e-9 * std::max(1.0, max_abs(x));
    double largest = 0.0;
    const Json::Value& output = c["output"];
    for (Json::ArrayIndex r = 0; r < output.size() && r < result.rows.size(); ++r) {
      const std::vector<double> expected = to_doubles(output[r]);
      largest = std::max(largest, max_abs_diff(result.rows[r], expected));
      EXPECT_TRUE(test::near_values(result.rows[r], expected, tolerance)) << "case " << id << ", row " << r;
    }
    summary.record(shape_ok && largest <= tolerance, largest);
  }
}

}  // namespace
}  // namespace brenvix
