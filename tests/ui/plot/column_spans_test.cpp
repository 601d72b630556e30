// The ink of a line per pixel column: which pieces a segment leaves and how they mix into rows.
#include "ui/plot/column_spans.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace brenvix::plot {
namespace {

// The ink per row of one column, from column_ink's runs.
std::map<int, double> rows_of(std::span<const SpanPiece> pieces, double alpha, bool antialiased) {
  ColumnInkScratch scratch;
  column_ink(pieces, alpha, antialiased, scratch);
  std::map<int, double> rows;
  int previous = -1000000;
  for (const InkRun& run : scratch.runs) {
    EXPECT_GT(run.from, previous) << "runs go down the column without overlap";
    for (int row = run.from; row <= run.to; ++row) rows[row] = run.ink;
    previous = run.to;
  }
  return rows;
}

struct InkCase {
  const char* name;
  std::vector<SpanPiece> pieces;
  double alpha;
  bool antialiased;
  std::map<int, double> expected;  // rows not listed take no ink
};

class ColumnInk : public testing::TestWithParam<InkCase> {};

TEST_P(ColumnInk, MixesPiecesIntoRows) {
  const InkCase& c = GetParam();
  std::map<int, double> rows = rows_of(c.pieces, c.alpha, c.antialiased);
  std::erase_if(rows, [](const auto& row) { return row.second < 1e-12; });
  ASSERT_EQ(rows.size(), c.expected.size());
  for (const auto& [row, ink] : c.expected) EXPECT_NEAR(rows[row], ink, 1e-6) << "row " << row;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ColumnInk,
    testing::Values(
        // A flat line through the middle of row 5 inks that row whole.
        InkCase{"flat_on_a_row", {{5.0F, 6.0F, 1.0F}}, 1.0, true, {{5, 1.0}}},
        // Half way between rows 4 and 5 it inks each by half.
        InkCase{"flat_between_rows", {{4.5F, 5.5F, 1.0F}}, 1.0, true, {{4, 0.5}, {5, 0.5}}},
        // A steep piece covers the ends of its span in part and the rows between whole.
        InkCase{
            "steep_span", {{10.25F, 13.5F, 1.0F}}, 1.0, true, {{10, 0.75}, {11, 1.0}, {12, 1.0}, {13, 0.5}}},
        // Two translucent strokes over one row let through the product of what each lets through.
        InkCase{"stacked_strokes",
                {{2.0F, 4.0F, 0.5F}, {3.0F, 5.0F, 1.0F}},
                0.5,
                true,
                {{2, 0.25}, {3, 1.0 - 0.75 * 0.5}, {4, 0.5}}},
        // A piece of full ink hides what lies under it, and what it covered shows again below.
        InkCase{"opaque_inside_translucent",
                {{0.0F, 6.0F, 0.5F}, {2.0F, 4.0F, 1.0F}},
                1.0,
                true,
                {{0, 0.5}, {1, 0.5}, {2, 1.0}, {3, 1.0}, {4, 0.5}, {5, 0.5}}},
        // Without antialiasing a row is inked when a piece covers its centre, once where pieces
        // overlap, and not at all when none does.
        InkCase{"sampled",
                {{1.6F, 3.4F, 1.0F}, {3.0F, 4.2F, 0.3F}, {8.6F, 8.9F, 1.0F}},
                1.0,
                false,
                {{2, 1.0}, {3, 1.0}}}),
    [](const testing::TestParamInfo<InkCase>& info) { return info.param.name; });

// The pieces one segment leaves in each column.
std::map<int, std::vector<SpanPiece>> pieces_of(PixelPoint a, PixelPoint b, bool antialiased) {
  ColumnSpans spans;
  spans.reset(0, 20);
  spans.add_segment(a, b, antialiased);
  std::map<int, std::vector<SpanPiece>> columns;
  for (int column = spans.touched_lo(); column <= spans.touched_hi(); ++column) {
    const auto pieces = spans.at(column);
    if (!pieces.empty()) columns[column].assign(pieces.begin(), pieces.end());
  }
  return columns;
}

TEST(ColumnSpans, SteepSegmentSharesItsInkBetweenTheNearestColumns) {
  // Running down x = 5.75: a quarter of a pixel right of column 5's centre.
  const auto columns = pieces_of({5.75, 2.0}, {5.75, 12.0}, true);
  ASSERT_EQ(columns.size(), 2U);
  EXPECT_FLOAT_EQ(columns.at(5)[0].weight, 0.75F);
  EXPECT_FLOAT_EQ(columns.at(6)[0].weight, 0.25F);
  EXPECT_FLOAT_EQ(columns.at(5)[0].top, 2.0F);
  EXPECT_FLOAT_EQ(columns.at(5)[0].bottom, 12.0F);
  // Without antialiasing it goes whole to the column it runs in.
  const auto sampled = pieces_of({5.75, 2.0}, {5.75, 12.0}, false);
  ASSERT_EQ(sampled.size(), 1U);
  EXPECT_FLOAT_EQ(sampled.at(5)[0].weight, 1.0F);
}

TEST(ColumnSpans, FlatSegmentInksOnePixelHeightByTheShareOfEachColumnItCrosses) {
  const auto columns = pieces_of({2.5, 7.0}, {4.0, 8.0}, true);
  ASSERT_EQ(columns.size(), 2U);
  EXPECT_FLOAT_EQ(columns.at(2)[0].weight, 0.5F);
  EXPECT_FLOAT_EQ(columns.at(3)[0].weight, 1.0F);
  // Column 3 is crossed from x = 3 to 4, so the piece is centred on the height at x = 3.5.
  EXPECT_FLOAT_EQ(columns.at(3)[0].top, 7.0F + 2.0F / 3.0F - 0.5F);
  EXPECT_FLOAT_EQ(columns.at(3)[0].bottom, 7.0F + 2.0F / 3.0F + 0.5F);
}

TEST(ColumnSpans, LeavesOutColumnsOutsideItsRangeAndEmptiesWhatItTouched) {
  ColumnSpans spans;
  spans.reset(10, 5);
  spans.add_segment({8.0, 0.0}, {16.0, 1.0}, true);
  EXPECT_EQ(spans.touched_lo(), 10);
  EXPECT_EQ(spans.touched_hi(), 14);
  spans.clear_touched();
  EXPECT_GT(spans.touched_lo(), spans.touched_hi());
  for (int column = 10; column < 15; ++column) EXPECT_TRUE(spans.at(column).empty());
}

TEST(ColumnSpans, AFullColumnGrowsItsLastPieceInsteadOfDroppingInk) {
  ColumnSpans spans;
  spans.reset(0, 3);
  for (int i = 0; i < ColumnSpans::kPiecesPerColumn + 3; ++i) {
    spans.add_segment({1.5, static_cast<double>(i)}, {1.5, i + 0.5}, false);
  }
  const auto pieces = spans.at(1);
  ASSERT_EQ(pieces.size(), static_cast<std::size_t>(ColumnSpans::kPiecesPerColumn));
  EXPECT_FLOAT_EQ(pieces.back().bottom, ColumnSpans::kPiecesPerColumn + 2.5F);
}

}  // namespace
}  // namespace brenvix::plot
