#include "analysis/spectrum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>
#include <thread>
#include <vector>

#include "analysis/window_functions.h"

namespace brenvix {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

std::vector<double> sine(std::size_t n, double cycles, double amplitude = 1.0) {
  std::vector<double> x(n);
  for (std::size_t j = 0; j < n; ++j) {
    x[j] = amplitude *
           std::sin(2.0 * std::numbers::pi * cycles * static_cast<double>(j) / static_cast<double>(n));
  }
  return x;
}

// Short inputs where the bins can be worked out by hand.
TEST(ComputeSpectrum, ShortInputs) {
  struct Case {
    const char* name;
    std::vector<double> values;
    const char* window;
    double fs;
    std::vector<double> freq;
    std::vector<double> magnitude;
  };
  const Case cases[] = {
      // One value: the only bin is kept, its frequency 0 floored.
      {"one value", {0.5}, "None", 1.0, {1e-12}, {0.5}},
      {"one value, Hann is 1", {-2.0}, "Hann", 4.0, {1e-12}, {2.0}},
      // X1 = 1 - (-0.5) at Fs / 2.
      {"two values", {1.0, -0.5}, "None", 10.0, {5.0}, {1.5}},
      // Hann of two points is all zero: the magnitude sits on the floor.
      {"two values, Hann", {1.0, -0.5}, "Hann", 10.0, {5.0}, {1e-12}},
      // |1 + 2 e^{-2 pi i/3} + 3 e^{-4 pi i/3}| = sqrt(3) at Fs / 3.
      {"three values", {1.0, 2.0, 3.0}, "None", 3.0, {1.0}, {std::sqrt(3.0)}},
  };
  for (const auto& c : cases) {
    const Spectrum s = compute_spectrum(c.values, c.window, c.fs);
    ASSERT_EQ(s.freq.size(), c.freq.size()) << c.name;
    ASSERT_EQ(s.magnitude.size(), c.magnitude.size()) << c.name;
    for (std::size_t k = 0; k < c.freq.size(); ++k) {
      EXPECT_NEAR(s.freq[k], c.freq[k], 1e-15 * c.freq[k]) << c.name << " bin " << k;
      EXPECT_NEAR(s.magnitude[k], c.magnitude[k], 1e-14) << c.name << " bin " << k;
    }
  }
}

TEST(ComputeSpectrum, BinCountAndSpacing) {
  for (std::size_t n : {2u, 3u, 8u, 9u, 200u, 1001u}) {
    const Spectrum s = compute_spectrum(std::vector<double>(n, 1.0), "Hann", 250.0);
    ASSERT_EQ(s.freq.size(), n / 2) << "n=" << n;
    ASSERT_EQ(s.magnitude.size(), n / 2) << "n=" << n;
    for (std::size_t i = 0; i < s.freq.size(); ++i) {
      EXPECT_NEAR(s.freq[i], static_cast<double>(i + 1) * 250.0 / static_cast<double>(n), 1e-12)
          << "n=" << n << " bin " << i + 1;
    }
  }
}

TEST(ComputeSpectrum, ConstantSignalSitsOnTheFloor) {
  const Spectrum s = compute_spectrum(std::vector<double>(200, -1.5), "None", 100.0);
  ASSERT_EQ(s.magnitude.size(), 100u);
  for (std::size_t i = 0; i < s.magnitude.size(); ++i) {
    // Zero up to rounding, a few 1e-15 at most: every bin reads the floor.
    EXPECT_EQ(s.magnitude[i], kSpectrumFloor) << "bin " << i + 1;
  }
}

TEST(ComputeSpectrum, SinePeaksAtItsBin) {
  for (std::size_t n : {64u, 10000u}) {
    const Spectrum s = compute_spectrum(sine(n, 5.0, 2.0), "None", 1000.0);
    // Bin 5 of an unscaled transform of amplitude 2 is 2 * n / 2.
    EXPECT_NEAR(s.magnitude[4], static_cast<double>(n), 1e-9 * static_cast<double>(n)) << "n=" << n;
    EXPECT_NEAR(s.freq[4], 5.0 * 1000.0 / static_cast<double>(n), 1e-12) << "n=" << n;
    for (std::size_t i = 0; i < s.magnitude.size(); ++i) {
      if (i != 4) {
        EXPECT_LT(s.magnitude[i], 1e-9) << "n=" << n << " bin " << i + 1;
      }
    }
  }
}

TEST(ComputeSpectrum, NotANumberStaysNotANumber) {
  std::vector<double> x = sine(16, 2.0);
  x[3] = kNaN;
  const Spectrum s = compute_spectrum(x, "Hann", 1.0);
  ASSERT_EQ(s.magnitude.size(), 8u);
  for (double m : s.magnitude) EXPECT_TRUE(std::isnan(m));
  for (double f : s.freq) EXPECT_FALSE(std::isnan(f));

  x[3] = kInf;  // infinity times the complex exponentials gives inf or NaN, never a crash
  for (double m : compute_spectrum(x, "None", 1.0).magnitude) EXPECT_TRUE(std::isnan(m) || std::isinf(m));

  // A NaN sampling frequency makes NaN frequencies, which the floor keeps as they are.
  for (double f : compute_spectrum(sine(16, 2.0), "None", kNaN).freq) EXPECT_TRUE(std::isnan(f));
}

TEST(ComputeSpectrum, HugeValuesKeepAFiniteMagnitude) {
  // The squares overflow; the magnitude itself does not.
  const Spectrum s = compute_spectrum(std::vector<double>{1e200, -1e200}, "None", 1.0);
  EXPECT_DOUBLE_EQ(s.magnitude[0], 2e200);
}

TEST(RfftMagnitude, TinyValuesKeepTheirMagnitude) {
  // The squares underflow to zero; the magnitudes do not.
  const std::vector<double> x{3e-200, 4e-200};
  const auto m = rfft_magnitude(x, std::vector<double>(2, 1.0));
  EXPECT_DOUBLE_EQ(m[0], 7e-200);
  EXPECT_DOUBLE_EQ(m[1], 1e-200);
}

TEST(ComputeSpectrum, EmptyInputIsAnError) {
  EXPECT_THROW(compute_spectrum(std::vector<double>{}, "Hann", 1.0), std::invalid_argument);
}

TEST(RfftMagnitude, WindowMustMatchTheValues) {
  const std::vector<double> x(8, 1.0);
  EXPECT_THROW(rfft_magnitude(x, std::vector<double>(7, 1.0)), std::invalid_argument);
  EXPECT_EQ(rfft_magnitude(x, std::vector<double>(8, 1.0)).size(), 5u);
}

TEST(RfftFrequencies, WholeStepsOfTheBinSpacing) {
  EXPECT_EQ(rfft_frequencies(0, 1.0), std::vector<double>{});
  EXPECT_EQ(rfft_frequencies(1, 1.0), std::vector<double>{0.0});
  EXPECT_EQ(rfft_frequencies(8, 8.0), (std::vector<double>{0.0, 1.0, 2.0, 3.0, 4.0}));
}

// Many lengths (more than the plans kept) from several threads at once: every result is the
// one a single thread gets, whatever plan was made or dropped meanwhile.
TEST(ComputeSpectrum, ConcurrentCallsOfManyLengths) {
  std::vector<std::vector<double>> expected;
  for (std::size_t n = 2; n < 40; ++n)
    expected.push_back(compute_spectrum(sine(n, 1.0), "Blackman", 1.0).magnitude);
  std::vector<std::thread> threads;
  std::vector<int> mismatches(4, 0);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < 20; ++round) {
        for (std::size_t n = 2 + static_cast<std::size_t>(t); n < 40; ++n) {
          if (compute_spectrum(sine(n, 1.0), "Blackman", 1.0).magnitude != expected[n - 2]) ++mismatches[t];
        }
      }
    });
  }
  for (auto& thread : threads) thread.join();
  for (int t = 0; t < 4; ++t) EXPECT_EQ(mismatches[t], 0) << "thread " << t;
}

}  // namespace
}  // namespace brenvix
