// Rows, labels and kinds of the Wavelet and EMD views. Kinds are written one letter per row from
// the top: s (signal), d (detail), a (approximation), m (mode) and r (residue).
#include "analysis/decomposition_rows.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "analysis/wavedec.h"
#include "tests/signals.h"

namespace brenvix {
namespace {

std::vector<double> signal_of(std::size_t n) {
  return test::sines_plus_noise(n, {{1.0, 3.0}, {0.4, 40.0}}, 0.1, 17);
}

std::vector<std::string> labels(const DecompositionDrawing& d) {
  std::vector<std::string> out;
  for (const auto& row : d.rows) out.push_back(row.label);
  return out;
}

char kind_letter(RowKind kind) {
  switch (kind) {
    case RowKind::kSignal:
      return 's';
    case RowKind::kDetail:
      return 'd';
    case RowKind::kApproximation:
      return 'a';
    case RowKind::kMode:
      return 'm';
    case RowKind::kResidue:
      return 'r';
  }
  return '?';
}

std::string kinds(const DecompositionDrawing& d) {
  std::string out;
  for (const auto& row : d.rows) out += kind_letter(row.kind);
  return out;
}

// Every row spans the signal's positions: x from 0 to n - 1 in as many points as the row holds.
void expect_rows_span_the_signal(const DecompositionDrawing& d, std::size_t n, const std::string& name) {
  EXPECT_EQ(d.x_last, static_cast<double>(n - 1)) << name;
  for (const auto& row : d.rows) {
    ASSERT_EQ(row.x.size(), row.y.size()) << name << " " << row.label;
    ASSERT_FALSE(row.x.empty()) << name << " " << row.label;
    EXPECT_EQ(row.x.front(), 0.0) << name << " " << row.label;
    EXPECT_EQ(row.x.back(), row.x.size() == 1 ? 0.0 : d.x_last) << name << " " << row.label;
  }
}

TEST(Linspace, EvenStepsFromZeroWithTheLastPointExact) {
  struct Case {
    double last;
    std::size_t n;
    std::vector<double> expected;
  };
  const Case cases[] = {
      {9.0, 4, {0, 3, 6, 9}},
      {7.0, 3, {0, 3.5, 7}},
      {199.0, 1, {0}},
      {199.0, 2, {0, 199}},
      {0.0, 3, {0, 0, 0}},
      {5.0, 0, {}},
      // k * (1 / 3) rounds, and the last point is set to the end exactly.
      {1.0, 4, {0, 1.0 / 3, 2 * (1.0 / 3), 1}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(linspace_to(c.last, c.n), c.expected) << "0 .. " << c.last << " in " << c.n;
  }
  // Positions are k * step, not k * last / (n - 1): the two differ in the last bit at k = 5.
  const auto x = linspace_to(199.0, 13);
  const double step = 199.0 / 12.0;
  for (std::size_t k = 0; k + 1 < x.size(); ++k) ASSERT_EQ(x[k], static_cast<double>(k) * step) << k;
  EXPECT_NE(x[5], 5.0 * 199.0 / 12.0);
}

TEST(WaveletRows, DetailsFinestFirstThenTheApproximation) {
  const auto x = signal_of(200);
  struct Case {
    long long level;
    std::vector<std::string> labels;
    std::string kinds;
  };
  const Case cases[] = {
      {4, {"Original", "D1", "D2", "D3", "D4", "A4"}, "sdddda"},
      {1, {"Original", "D1", "A1"}, "sda"},
      {10, {"Original", "D1", "D2", "D3", "D4", "D5", "D6", "D7", "D8", "D9", "D10", "A10"}, "sdddddddddda"},
      // Above 10 the coarser details are left out; A carries the level as read.
      {12, {"Original", "D1", "D2", "D3", "D4", "D5", "D6", "D7", "D8", "D9", "D10", "A12"}, "sdddddddddda"},
      {0, {"Original", "A0"}, "sa"},
  };
  for (const auto& c : cases) {
    const std::string name = "level " + std::to_string(c.level);
    const DecompositionRedraw redraw = wavelet_redraw(x, "db4", c.level);
    ASSERT_TRUE(redraw.drawing) << name << ": " << redraw.error;
    const DecompositionDrawing& d = *redraw.drawing;
    EXPECT_EQ(labels(d), c.labels) << name;
    EXPECT_EQ(kinds(d), c.kinds) << name;
    EXPECT_LE(d.rows.size(), kWaveletAxes) << name;
    expect_rows_span_the_signal(d, x.size(), name);
    // D<i> is the detail at level i, the last array of wavedec's list for D1.
    const auto coeffs = wavedec(x, "db4", c.level);
    EXPECT_EQ(d.rows[0].y, x) << name;
    for (std::size_t i = 1; i + 1 < d.rows.size(); ++i)
      EXPECT_EQ(d.rows[i].y, coeffs[coeffs.size() - i]) << name;
    EXPECT_EQ(d.rows.back().y, coeffs[0]) << name;
  }
  // Level 0: the approximation row repeats the signal at the signal's positions.
  const DecompositionDrawing level0 = *wavelet_redraw(x, "haar", 0).drawing;
  EXPECT_EQ(level0.rows[1].y, x);
  EXPECT_EQ(level0.rows[1].x, level0.rows[0].x);
}

TEST(WaveletRows, RefusedLevelsAndNamesGiveTheDecompositionsMessage) {
  const auto x = signal_of(64);
  struct Case {
    std::string wavelet;
    long long level;
    std::string error_start;
  };
  const Case cases[] = {
      {"db4", -1, "Level value of -1 is too low"},
      {"db4", kMaxWaveletLevel + 1, "Level value of 1001 is too high"},
      {"sym8", 10'000'000, "Level value of 10000000 is too high"},
      {"haar", LLONG_MAX, "Level value of 9223372036854775807 is too high"},
      {"db39", 4, "Unknown wavelet name 'db39'"},
      {" db4", 4, "Unknown wavelet name ' db4'"},
  };
  for (const auto& c : cases) {
    const DecompositionRedraw redraw = wavelet_redraw(x, c.wavelet, c.level);
    EXPECT_FALSE(redraw.drawing) << c.level;
    EXPECT_EQ(redraw.error.substr(0, c.error_start.size()), c.error_start) << redraw.error;
  }
  // The deepest level allowed is computed: D1 .. D10 and the approximation.
  const DecompositionRedraw deepest = wavelet_redraw(x, "sym8", kMaxWaveletLevel);
  ASSERT_TRUE(deepest.drawing) << deepest.error;
  EXPECT_EQ(deepest.drawing->rows.back().label, "A1000");
  EXPECT_EQ(deepest.drawing->rows.size(), kWaveletAxes);
}

TEST(DecompositionRows, TooFewValuesDrawNothingQuietly) {
  const auto x = signal_of(7);
  for (const auto& redraw : {wavelet_redraw(x, "db4", 4), emd_redraw(x, 5)}) {
    EXPECT_FALSE(redraw.drawing);
    EXPECT_TRUE(redraw.error.empty());
  }
  EXPECT_TRUE(wavelet_redraw(signal_of(8), "db4", 4).drawing);
  EXPECT_TRUE(emd_redraw(signal_of(8), 5).drawing);
}

EmdResult result_of_rows(std::size_t rows, std::size_t n) {
  EmdResult result;
  for (std::size_t r = 0; r < rows; ++r)
    result.rows.push_back(std::vector<double>(n, static_cast<double>(r)));
  result.n_imfs = rows == 0 ? 0 : rows - 1;
  result.residue_appended = rows > 0;
  return result;
}

TEST(EmdRows, ModesAndTheLastShownRowAsResidue) {
  const auto x = signal_of(20);
  struct Case {
    std::size_t result_rows;
    std::vector<std::string> labels;
    std::string kinds;
  };
  const Case cases[] = {
      {0, {"Original"}, "s"},
      {1, {"Original", "Residue"}, "sr"},
      {5, {"Original", "IMF1", "IMF2", "IMF3", "IMF4", "Residue"}, "smmmmr"},
      {16, {}, "smmmmmmmmmmmmmmmr"},
      // More rows than axes: the first 16 are shown, the 16th labelled as the residue.
      {23, {}, "smmmmmmmmmmmmmmmr"},
  };
  for (const auto& c : cases) {
    const std::string name = std::to_string(c.result_rows) + " rows";
    const DecompositionDrawing d = emd_drawing(x, result_of_rows(c.result_rows, x.size()));
    if (!c.labels.empty()) {
      EXPECT_EQ(labels(d), c.labels) << name;
    }
    EXPECT_EQ(kinds(d), c.kinds) << name;
    EXPECT_LE(d.rows.size(), kEmdAxes) << name;
    for (std::size_t i = 1; i < d.rows.size(); ++i)
      EXPECT_EQ(d.rows[i].y[0], static_cast<double>(i - 1)) << name;
    expect_rows_span_the_signal(d, x.size(), name);
  }
  EXPECT_EQ(emd_drawing(x, result_of_rows(23, x.size())).rows[15].label, "IMF15");
  EXPECT_EQ(emd_drawing(x, result_of_rows(23, x.size())).rows[16].label, "Residue");
}

TEST(EmdRows, RedrawDecomposesWithMaxImfsAsRead) {
  const auto x = signal_of(400);
  const DecompositionRedraw redraw = emd_redraw(x, 2);
  ASSERT_TRUE(redraw.drawing) << redraw.error;
  EXPECT_EQ(labels(*redraw.drawing), (std::vector<std::string>{"Original", "IMF1", "IMF2", "Residue"}));
  const EmdResult result = emd(x, 2);
  EXPECT_EQ(redraw.drawing->rows[1].y, result.rows[0]);
  EXPECT_EQ(redraw.drawing->rows[3].y, result.rows[2]);
}

TEST(EmdRows, MaxImfsAsTheDecompositionTakesIt) {
  struct Case {
    long long read;
    int argument;
  };
  const Case cases[] = {
      {5, 5}, {15, 15}, {0, 0}, {-1, 0}, {LLONG_MIN, 0}, {1000, 1000}, {1001, 1000}, {LLONG_MAX, 1000},
  };
  for (const auto& c : cases) EXPECT_EQ(emd_max_imf_argument(c.read), c.argument) << c.read;
}

TEST(EmdRows, RefusedInputGivesTheDecompositionsMessage) {
  std::vector<double> x = signal_of(50);
  x[10] = std::numeric_limits<double>::infinity();
  const DecompositionRedraw redraw = emd_redraw(x, 5);
  EXPECT_FALSE(redraw.drawing);
  EXPECT_EQ(redraw.error, "`y` must contain only finite values.");
}

// A NaN reading inside the window is no error: every row is drawn, NaN (a gap) at that sample.
TEST(EmdRows, InteriorNaNIsAGapInEveryRow) {
  std::vector<double> x = signal_of(50);
  x[10] = std::numeric_limits<double>::quiet_NaN();
  const DecompositionRedraw redraw = emd_redraw(x, 5);
  EXPECT_EQ(redraw.error, "");
  ASSERT_TRUE(redraw.drawing);
  ASSERT_GE(redraw.drawing->rows.size(), 3u);
  for (const DecompositionRow& row : redraw.drawing->rows) {
    ASSERT_EQ(row.y.size(), x.size()) << row.label;
    for (std::size_t i = 0; i < x.size(); ++i)
      EXPECT_EQ(std::isnan(row.y[i]), i == 10) << row.label << " " << i;
  }
}

}  // namespace
}  // namespace brenvix
