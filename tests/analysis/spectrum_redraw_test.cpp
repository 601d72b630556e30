// One redraw of the spectrum view: Fs fallback, window by name, scales, refused settings.
#include "analysis/spectrum_redraw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "analysis/spectrum.h"

namespace brenvix {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

std::vector<double> sine(std::size_t n, double hz, double fs) {
  std::vector<double> x(n);
  for (std::size_t j = 0; j < n; ++j)
    x[j] = std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(j) / fs);
  return x;
}

SpectrumDrawing drawn(const SpectrumRedraw& redraw) {
  EXPECT_EQ(redraw.refusal, SpectrumRefusal::kNone);
  return redraw.drawing.value_or(SpectrumDrawing{});
}

TEST(SpectrumView, SineAtFs100PeaksAtItsBin) {
  // 12.5 Hz over 200 values at 100 Hz: bin 25 (0.5 Hz apart), the 25th after bin 0 is dropped.
  const SpectrumRedraw redraw = spectrum_redraw(sine(200, 12.5, 100.0), 100.0, "Hann", "linear-log");
  EXPECT_EQ(redraw.fs, 100.0);
  const SpectrumDrawing d = drawn(redraw);
  ASSERT_EQ(d.freq.size(), 100u);
  const auto peak = std::max_element(d.magnitude.begin(), d.magnitude.end()) - d.magnitude.begin();
  EXPECT_EQ(peak, 24);
  EXPECT_DOUBLE_EQ(d.freq[static_cast<std::size_t>(peak)], 12.5);
  EXPECT_DOUBLE_EQ(d.freq.front(), 0.5);
  EXPECT_DOUBLE_EQ(d.freq.back(), 50.0);
}

// The bins are k * v with v = 1 / (N * (1 / Fs)), to the bit.
TEST(SpectrumView, FrequenciesAreWholeStepsOfTheBinSpacing) {
  for (const double fs : {1.0, 3.0, 100.0, 44100.0, 0.7}) {
    for (const std::size_t n : {2u, 3u, 7u, 1000u, 1001u}) {
      const SpectrumDrawing d = drawn(spectrum_redraw(std::vector<double>(n, 1.0), fs, "None", "log-log"));
      ASSERT_EQ(d.freq.size(), n / 2) << "n " << n;
      const double v = 1.0 / (static_cast<double>(n) * (1.0 / fs));
      for (std::size_t k = 1; k <= n / 2; ++k) {
        ASSERT_EQ(d.freq[k - 1], static_cast<double>(k) * v) << "fs " << fs << ", n " << n << ", bin " << k;
      }
    }
  }
}

TEST(SpectrumView, FsFallsBackToOneForThisRedrawOnly) {
  struct Case {
    const char* name;
    std::optional<double> read;
    double fs;
  };
  const Case cases[] = {
      {"unreadable text", std::nullopt, 1.0},
      {"zero", 0.0, 1.0},
      {"negative", -250.0, 1.0},
      {"minus infinity", -kInf, 1.0},
      {"1000", 1000.0, 1000.0},
      {"44100", 44100.0, 44100.0},
      {"0.5", 0.5, 0.5},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(spectrum_fs(c.read), c.fs) << c.name;
    EXPECT_EQ(fs_falls_back(c.read), c.fs != c.read) << c.name;
    const SpectrumRedraw redraw = spectrum_redraw(sine(10, 1.0, 10.0), c.read, "Hann", "linear-log");
    EXPECT_EQ(redraw.fs, c.fs) << c.name;
    const SpectrumDrawing d = drawn(redraw);
    EXPECT_DOUBLE_EQ(d.freq.back(), c.fs / 2) << c.name;
  }
}

// An infinite or NaN Fs (possible from the configuration file) passes the fallback, but its bins
// cannot be placed: nothing is drawn, with the reason and the Fs, and no NaN reaches an axis.
TEST(SpectrumView, NonFiniteFsDrawsNothing) {
  for (const double fs : {kInf, kNaN}) {
    EXPECT_FALSE(fs_falls_back(fs)) << fs;
    const SpectrumRedraw redraw = spectrum_redraw(sine(100, 5.0, 100.0), fs, "Hann", "log-log");
    EXPECT_FALSE(redraw.drawing) << fs;
    EXPECT_EQ(redraw.refusal, SpectrumRefusal::kFsNotFinite) << fs;
    EXPECT_EQ(std::isnan(redraw.fs), std::isnan(fs)) << fs;
    EXPECT_TRUE(std::isnan(fs) || redraw.fs == fs) << redraw.fs;
  }
}

// Compared exactly and case-sensitively: "hann" is the rectangular window.
TEST(SpectrumView, WindowByExactName) {
  const auto x = sine(64, 3.3, 64.0);
  const auto magnitude = [&](const char* window) {
    return drawn(spectrum_redraw(x, 64.0, window, "linear-linear")).magnitude;
  };
  const auto rectangular = magnitude("None");
  EXPECT_EQ(magnitude("hann"), rectangular);
  EXPECT_EQ(magnitude("HANN"), rectangular);
  EXPECT_EQ(magnitude(""), rectangular);
  EXPECT_NE(magnitude("Hann"), rectangular);
  EXPECT_EQ(magnitude("Hann"), compute_spectrum(x, "Hann", 64.0).magnitude);
  EXPECT_EQ(magnitude("Blackman"), compute_spectrum(x, "Blackman", 64.0).magnitude);
}

TEST(SpectrumView, ScalesFromTheTextAroundTheDash) {
  struct Case {
    const char* text;
    const char* x;
    const char* y;
  };
  const Case cases[] = {
      {"log-log", "log", "log"},       {"log-linear", "log", "linear"},
      {"linear-log", "linear", "log"}, {"linear-linear", "linear", "linear"},
      {"LOG-LOG", "linear", "linear"},                                       // case-sensitive
      {"catalog-blog", "log", "log"},                                        // "log" anywhere in the part
      {"-", "linear", "linear"},       {"linear-log-log", "linear", "log"},  // a third part is not looked at
      {"log--log", "log", "linear"},                                         // the second part is empty
  };
  for (const auto& c : cases) {
    const auto scales = spectrum_scales(c.text);
    ASSERT_TRUE(scales) << c.text;
    EXPECT_EQ(scales->x, c.x) << c.text;
    EXPECT_EQ(scales->y, c.y) << c.text;
    const SpectrumDrawing d = drawn(spectrum_redraw(sine(16, 2.0, 16.0), 16.0, "Hann", c.text));
    EXPECT_EQ(d.x_scale, c.x) << c.text;
    EXPECT_EQ(d.y_scale, c.y) << c.text;
  }
}

// A scale text without "-" (only from the configuration file) names no magnitude scale.
TEST(SpectrumView, ScaleTextWithoutDashDrawsNothing) {
  for (const char* text : {"loglog", "", "linear"}) {
    EXPECT_FALSE(spectrum_scales(text)) << text;
    const SpectrumRedraw redraw = spectrum_redraw(sine(16, 2.0, 16.0), 16.0, "Hann", text);
    EXPECT_FALSE(redraw.drawing) << text;
    EXPECT_EQ(redraw.refusal, SpectrumRefusal::kNoMagnitudeScale) << text;
  }
}

TEST(SpectrumView, TooFewValuesDrawNothingQuietly) {
  for (const std::vector<double>& values : {std::vector<double>{}, std::vector<double>{4.0}}) {
    const SpectrumRedraw redraw = spectrum_redraw(values, 1.0, "Hann", "linear-log");
    EXPECT_FALSE(redraw.drawing);
    EXPECT_EQ(redraw.refusal, SpectrumRefusal::kNone);
  }
  // Two values: one bin at Fs / 2 remains.
  const SpectrumDrawing d = drawn(spectrum_redraw(std::vector<double>{1.0, -0.5}, 10.0, "None", "log-log"));
  EXPECT_EQ(d.freq, std::vector<double>{5.0});
  EXPECT_EQ(d.magnitude, std::vector<double>{1.5});
}

// Bins of a constant under the rectangular window sit on the 1e-12 floor; NaN values stay NaN.
TEST(SpectrumView, FloorKeepsNaN) {
  const SpectrumDrawing flat = drawn(spectrum_redraw(std::vector<double>(8, 2.0), 8.0, "None", "log-log"));
  for (const double m : flat.magnitude) EXPECT_EQ(m, kSpectrumFloor);
  std::vector<double> x(8, 1.0);
  x[3] = kNaN;
  const SpectrumDrawing with_nan = drawn(spectrum_redraw(x, 8.0, "Hann", "log-log"));
  for (const double m : with_nan.magnitude) EXPECT_TRUE(std::isnan(m));
}

}  // namespace
}  // namespace brenvix
