#include "analysis/wavedec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <random>
#include <stdexcept>
#include <string>

#include "analysis/wavelet_filters.h"

namespace brenvix {
namespace {

constexpr double kSqrtHalf = std::numbers::sqrt2 / 2.0;

std::vector<double> noise(std::size_t n, unsigned seed) {
  std::mt19937 generator(seed);
  std::normal_distribution<double> normal;
  std::vector<double> x(n);
  for (double& v : x) v = normal(generator);
  return x;
}

// The definition written out plainly, one output and one tap at a time with the mirrored index
// computed for each; the fast kernel must agree with it.
DwtLevel plain_dwt(const std::vector<double>& x, const WaveletFilters& filters) {
  const auto n = static_cast<std::int64_t>(x.size());
  const std::size_t f = filters.dec_lo.size();
  const std::size_t m = (x.size() + f - 1) / 2;
  DwtLevel out{std::vector<double>(m), std::vector<double>(m)};
  for (std::size_t o = 0; o < m; ++o) {
    for (std::size_t j = 0; j < f; ++j) {
      std::int64_t p = (2 * static_cast<std::int64_t>(o) + 1 - static_cast<std::int64_t>(j)) % (2 * n);
      if (p < 0) p += 2 * n;
      const double v = x[static_cast<std::size_t>(p < n ? p : 2 * n - 1 - p)];
      out.approximation[o] += filters.dec_lo[j] * v;
      out.detail[o] += filters.dec_hi[j] * v;
    }
  }
  return out;
}

TEST(Dwt, AgreesWithThePlainDefinition) {
  for (const auto name : wavelet_names()) {
    const WaveletFilters& filters = *find_wavelet(name);
    for (std::size_t n = 1; n <= 60; ++n) {
      const auto x = noise(n, static_cast<unsigned>(n));
      const DwtLevel fast = dwt(x, filters);
      const DwtLevel plain = plain_dwt(x, filters);
      ASSERT_EQ(fast.approximation.size(), plain.approximation.size()) << name << " n=" << n;
      for (std::size_t o = 0; o < plain.approximation.size(); ++o) {
        ASSERT_NEAR(fast.approximation[o], plain.approximation[o], 1e-13) << name << " n=" << n << " o=" << o;
        ASSERT_NEAR(fast.detail[o], plain.detail[o], 1e-13) << name << " n=" << n << " o=" << o;
      }
    }
  }
}

TEST(Dwt, HaarByHand) {
  const WaveletFilters& haar = *find_wavelet("haar");
  struct Case {
    std::vector<double> x, approximation, detail;
  };
  const Case cases[] = {
      {{1, 2, 3, 4}, {3 * kSqrtHalf, 7 * kSqrtHalf}, {-kSqrtHalf, -kSqrtHalf}},
      // Odd length: the last pair is the last value and its mirror.
      {{1, 2, 3}, {3 * kSqrtHalf, 6 * kSqrtHalf}, {-kSqrtHalf, 0.0}},
      {{5}, {10 * kSqrtHalf}, {0.0}},
  };
  for (const auto& c : cases) {
    const DwtLevel level = dwt(c.x, haar);
    ASSERT_EQ(level.approximation.size(), c.approximation.size()) << "n=" << c.x.size();
    for (std::size_t o = 0; o < c.approximation.size(); ++o) {
      EXPECT_NEAR(level.approximation[o], c.approximation[o], 1e-15) << "n=" << c.x.size() << " o=" << o;
      EXPECT_NEAR(level.detail[o], c.detail[o], 1e-15) << "n=" << c.x.size() << " o=" << o;
    }
  }
}

// A constant stays constant under the symmetric extension, also when the mirror repeats for
// signals shorter than the filter: every approximation is c * sqrt(2)^level, every detail zero.
TEST(Wavedec, ConstantSignal) {
  struct Case {
    const char* wavelet;
    std::size_t n;
    int level;
  };
  const Case cases[] = {{"haar", 8, 3}, {"db4", 8, 4},   {"db8", 3, 4},
                        {"sym8", 1, 2}, {"coif4", 2, 5}, {"sym4", 10000, 4}};
  for (const auto& c : cases) {
    const auto coeffs = wavedec(std::vector<double>(c.n, 2.5), c.wavelet, c.level);
    ASSERT_EQ(coeffs.size(), static_cast<std::size_t>(c.level) + 1) << c.wavelet << " n=" << c.n;
    const double a = 2.5 * std::pow(std::numbers::sqrt2, c.level);
    for (double v : coeffs[0]) ASSERT_NEAR(v, a, 1e-12 * a) << c.wavelet << " n=" << c.n;
    for (std::size_t i = 1; i < coeffs.size(); ++i) {
      // The tabulated high-pass filters sum to zero only to about 1e-12 (sym8).
      for (double v : coeffs[i])
        ASSERT_NEAR(v, 0.0, 1e-10 * a) << c.wavelet << " n=" << c.n << " array " << i;
    }
  }
}

TEST(Wavedec, LengthsFollowTheRecurrence) {
  struct Case {
    const char* wavelet;
    std::size_t n;
    int level;
    std::vector<std::size_t> lengths;  // [cA_level, cD_level, ..., cD_1]
  };
  const Case cases[] = {
      {"db4", 8, 1, {7, 7}},
      {"db4", 10000, 4, {631, 631, 1256, 2505, 5003}},
      {"haar", 8, 4, {1, 1, 1, 2, 4}},
      // Short inputs grow towards filter length - 2.
      {"db4", 1, 4, {6, 6, 6, 5, 4}},
      {"coif4", 2, 4, {21, 21, 20, 17, 12}},
  };
  for (const auto& c : cases) {
    const auto coeffs = wavedec(noise(c.n, 7), c.wavelet, c.level);
    std::vector<std::size_t> lengths;
    for (const auto& array : coeffs) lengths.push_back(array.size());
    EXPECT_EQ(lengths, c.lengths) << c.wavelet << " n=" << c.n << " level " << c.level;
  }
}

TEST(Wavedec, LevelZeroGivesTheSignal) {
  const auto x = noise(9, 3);
  EXPECT_EQ(wavedec(x, "db4", 0), std::vector<std::vector<double>>{x});
  EXPECT_EQ(wavedec(std::vector<double>{}, "db4", 0), std::vector<std::vector<double>>{{}});
}

TEST(Wavedec, RefusedInputs) {
  const auto x = noise(16, 4);
  struct Case {
    const char* what;
    std::vector<double> x;
    const char* wavelet;
    long long level;
    const char* message_part;
  };
  const Case cases[] = {
      {"negative level", x, "db4", -1, "Level value of -1 is too low"},
      {"unknown name", x, "db39", 2, "Unknown wavelet name 'db39' (known: haar, db1-db38, sym2-sym20"},
      {"a blank is part of the name", x, " db4", 2, "' db4'"},
      {"a continuous wavelet", x, "morl", 2, "'morl'"},
      {"empty signal", {}, "haar", 1, "at least one value"},
      // Past the deepest level computed: refused at once, before any work or memory is spent.
      {"level above the bound", x, "db4", kMaxWaveletLevel + 1, "Level value of 1001 is too high"},
      {"a stored level of ten million", x, "haar", 10'000'000, "Level value of 10000000 is too high"},
      {"the largest level a text can give", x, "coif4", std::numeric_limits<long long>::max(), "too high"},
  };
  for (const auto& c : cases) {
    try {
      wavedec(c.x, c.wavelet, c.level);
      ADD_FAILURE() << c.what << ": no error";
    } catch (const std::invalid_argument& error) {
      EXPECT_NE(std::string(error.what()).find(c.message_part), std::string::npos)
          << c.what << ": " << error.what();
    }
  }
}

// Letters are read in either case, and the name keeps meaning the same wavelet.
TEST(Wavedec, NamesAreReadWithLettersInEitherCase) {
  const auto x = noise(40, 5);
  EXPECT_EQ(wavedec(x, "DB4", 2), wavedec(x, "db4", 2));
  EXPECT_EQ(wavedec(x, "Bior2.2", 3), wavedec(x, "bior2.2", 3));
  EXPECT_NE(wavedec(x, "bior2.2", 3), wavedec(x, "rbio2.2", 3));
  EXPECT_EQ(find_wavelet("HAAR")->name, "haar");
  EXPECT_EQ(find_wavelet("DMey")->name, "dmey");
  EXPECT_EQ(find_wavelet("db4 "), nullptr);
}

// The deepest level allowed is carried out: every level past the useful ones keeps its length
// (F - 1 values from above), and a constant signal's approximation grows by sqrt(2) per level.
TEST(Wavedec, DeepestLevelIsComputed) {
  const auto coeffs = wavedec(std::vector<double>(100, 1.0), "haar", kMaxWaveletLevel);
  ASSERT_EQ(coeffs.size(), static_cast<std::size_t>(kMaxWaveletLevel) + 1);
  for (std::size_t i = 0; i < 900; ++i) EXPECT_EQ(coeffs[i].size(), 1u) << "array " << i;
  // sqrt(2)^1000 = 2^500, up to the rounding of a thousand products.
  EXPECT_NEAR(coeffs[0][0] / std::ldexp(1.0, 500), 1.0, 1e-12);
  EXPECT_EQ(coeffs[1][0], 0.0);  // no detail in a constant
}

TEST(Wavedec, NonFiniteValuesDoNotStopIt) {
  auto x = noise(64, 5);
  x[10] = std::numeric_limits<double>::quiet_NaN();
  x[40] = std::numeric_limits<double>::infinity();
  const auto coeffs = wavedec(x, "sym8", 3);
  ASSERT_EQ(coeffs.size(), 4u);
  EXPECT_TRUE(std::isnan(coeffs[3][5]));         // the finest detail over the NaN
  EXPECT_TRUE(std::isfinite(coeffs[3].back()));  // and far from both bad values
}

TEST(DwtMaxLevel, Table) {
  struct Case {
    std::size_t n, filter_len;
    int level;
  };
  const Case cases[] = {{200, 8, 4}, {200, 16, 3}, {1000, 2, 9}, {10000, 16, 9}, {14, 8, 1}, {8, 8, 0},
                        {7, 8, 0},   {6, 8, 0},    {0, 8, 0},    {1, 2, 0},      {15, 24, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(dwt_max_level(c.n, c.filter_len), c.level) << "n=" << c.n << " filter " << c.filter_len;
  }
}

}  // namespace
}  // namespace brenvix
