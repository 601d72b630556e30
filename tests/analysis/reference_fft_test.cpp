// The spectrum path against fft.json: window values, bin frequencies and magnitudes, and the
// view's pipeline (bin 0 dropped, floor at 1e-12) built from the same reference arrays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "analysis/spectrum.h"
#include "analysis/window_functions.h"
#include "tests/nan_compare.h"
#include "tests/reference/reference_support.h"

namespace brenvix {
namespace {

using test::max_abs;
using test::max_abs_diff;
using test::to_doubles;

// The reference names NumPy's functions; the view names its choices.
std::string window_choice(const std::string& numpy_name) {
  static const std::map<std::string, std::string> choices = {{"hanning", "Hann"},
                                                             {"hamming", "Hamming"},
                                                             {"blackman", "Blackman"},
                                                             {"bartlett", "Bartlett"},
                                                             {"ones", "None"}};
  const auto it = choices.find(numpy_name);
  // An unmapped name becomes text that is no choice of the view, and a failing case prints it as
  // its window.
  return it == choices.end() ? "unknown window " + numpy_name : it->second;
}

// Difference of two arrays in units of the array's scale, max(1, max|ref|), so that every array
// is held to the same 1e-9.
double scaled_diff(const std::vector<double>& actual, const std::vector<double>& ref) {
  // The lower bound of 1 avoids dividing by zero for an all-zero reference and keeps small arrays
  // on an absolute scale: a difference of 1e-8 counts as 5e-11 against a peak of 200, but stays
  // 1e-8 against a peak of 0.01.
  return max_abs_diff(actual, ref) / std::max(1.0, max_abs(ref));
}

std::vector<double> dropped_and_floored(std::vector<double> bins) {
  // A single value has bin 0 alone, which is kept so the result is not empty; its frequency 0 then
  // becomes 1e-12.
  if (bins.size() > 1) bins.erase(bins.begin());
  for (double& b : bins) {
    // The explicit test keeps NaN whichever way round std::max gets its arguments.
    if (!std::isnan(b)) b = std::max(b, 1e-12);
  }
  return bins;
}

TEST(FftReference, EveryCaseMatches) {
  BRENVIX_REQUIRE_REFERENCE("fft.json");
  const Json::Value root = test::load_reference("fft.json");
  test::ReferenceSummary summary("fft.json");
  ASSERT_GT(root["cases"].size(), 0u);
  for (const Json::Value& c : root["cases"]) {
    const std::string id = c["id"].asString();
    const std::vector<double> x = to_doubles(root["signals"][c["signal"].asString()]["x"]);
    const auto n = static_cast<std::size_t>(c["n"].asUInt64());
    const double fs = c["fs"].asDouble();
    const std::string choice = window_choice(c["window"].asString());
    const std::vector<double> ref_window = to_doubles(c["window_values"]);
    const std::vector<double> ref_freq = to_doubles(c["freq"]);
    const std::vector<double> ref_mag = to_doubles(c["magnitude"]);
    // rfft_magnitude throws when window and values differ in length, so a mismatch ends the whole
    // test here.
    ASSERT_EQ(x.size(), n) << id;

    const std::vector<double> window = window_values(choice, n);
    // Left unscaled, unlike the other three differences, and held to an absolute 1e-15.
    const double window_diff = max_abs_diff(window, ref_window);
    const double freq_diff = scaled_diff(rfft_frequencies(n, fs), ref_freq);
    const double mag_diff = scaled_diff(rfft_magnitude(x, window), ref_mag);
    const Spectrum spectrum = compute_spectrum(x, choice, fs);
    // The expected side is built from the reference, not from our own bins, so a wrong drop or
    // floor shows up here. The scale is taken after the drop: magnitudes {1000, 2} are compared on
    // a scale of 1000 above, but of 2 here.
    const double pipeline_diff = std::max(scaled_diff(spectrum.freq, dropped_and_floored(ref_freq)),
                                          scaled_diff(spectrum.magnitude, dropped_and_floored(ref_mag)));

    const bool passed =
        window_diff <= 1e-15 && freq_diff <= 1e-9 && mag_diff <= 1e-9 && pipeline_diff <= 1e-9;
    // Only a figure for the report, since it mixes absolute and scaled differences; the verdict
    // uses the separate limits.
    const double largest = std::max({window_diff, freq_diff, mag_diff, pipeline_diff});
    summary.record(passed, largest);
    EXPECT_TRUE(passed) << "case " << id << " (" << choice << ", n=" << n << "): window " << window_diff
                        << ", freq " << freq_diff << ", magnitude " << mag_diff << ", pipeline "
                        << pipeline_diff << "; largest difference " << largest;
  }
}

}  // namespace
}  // namespace brenvix
