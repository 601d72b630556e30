#include "analysis/sampling_freq.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace brenvix {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Same value, NaN equal to NaN.
bool same(double a, double b) {
  return (std::isnan(a) && std::isnan(b)) || a == b;
}

// One read of the setting, as each reader takes it.
TEST(SamplingFreq, EachReaderTakesARead) {
  struct Case {
    const char* name;
    std::optional<double> read;
    double as_read;   // the configuration file's value and the time plot's Fs
    bool time_axis;   // whether the time plot draws seconds with it
    double spectrum;  // the spectrum's Fs
  };
  const Case cases[] = {
      {"unreadable", std::nullopt, 1.0, true, 1.0},
      {"50", 50.0, 50.0, true, 50.0},
      {"0.001", 0.001, 0.001, true, 0.001},
      {"zero", 0.0, 0.0, false, 1.0},
      {"minus zero", -0.0, -0.0, false, 1.0},
      {"negative", -250.0, -250.0, false, 1.0},
      {"minus infinity", -kInf, -kInf, false, 1.0},
      {"infinity", kInf, kInf, true, kInf},
      {"NaN", kNaN, kNaN, false, kNaN},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(same(fs_as_read(c.read), c.as_read)) << c.name;
    EXPECT_EQ(fs_gives_time_axis(fs_as_read(c.read)), c.time_axis) << c.name;
    EXPECT_TRUE(same(spectrum_fs(c.read), c.spectrum)) << c.name;
    // The handler writes the fallback back exactly where the spectrum replaces the read.
    EXPECT_EQ(fs_falls_back(c.read), !c.read || !same(*c.read, c.spectrum)) << c.name;
  }
}

}  // namespace
}  // namespace brenvix
