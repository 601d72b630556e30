// Plot rows written side by side into shared chunks: each keeps its values, is its own row, and
// outlives the writer and every other row of its chunk.
#include "acquisition/plot_row.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace brenvix {
namespace {

std::vector<double> values_of(const PlotRow& row) {
  return {row.begin(), row.end()};
}

std::vector<double> counting(std::size_t length, double from) {
  std::vector<double> values(length);
  for (std::size_t i = 0; i < length; ++i) values[i] = from + static_cast<double>(i);
  return values;
}

TEST(PlotRowWriter, RowsKeepTheirValuesAcrossChunksAndAfterTheWriterIsGone) {
  // Lengths that fill chunks unevenly: empty rows, one-value rows, rows just under and over the
  // longest a chunk shares, and enough of them to need several chunks.
  const std::size_t lengths[] = {
      0, 1, 3, PlotRowWriter::kChunkValues / 8, PlotRowWriter::kChunkValues / 8 + 1, 0, 7};
  std::vector<std::vector<double>> wanted;
  std::vector<PlotRow> rows;
  {
    PlotRowWriter writer;
    for (std::size_t i = 0; i < 20'000; ++i) {
      wanted.push_back(counting(lengths[i % std::size(lengths)], static_cast<double>(i)));
      rows.push_back(writer.add(wanted.back()));
    }
  }
  for (std::size_t i = 0; i < rows.size(); ++i) ASSERT_EQ(values_of(rows[i]), wanted[i]) << "row " << i;
}

TEST(PlotRowWriter, EveryRowIsItsOwnAndCopiesAreTheSameRow) {
  PlotRowWriter writer;
  const std::vector<double> none;
  const std::vector<double> one = {1.0};
  const PlotRow a = writer.add(none);
  const PlotRow b = writer.add(none);
  const PlotRow c = writer.add(one);
  const PlotRow d = writer.add(one);
  EXPECT_NE(a, b) << "two empty rows are two rows";
  EXPECT_NE(c, d) << "equal values are not the same row";
  EXPECT_NE(a, c);
  const PlotRow copy = c;
  EXPECT_EQ(copy, c);
  EXPECT_TRUE(c.lies_in(d.chunk())) << "rows written one after the other share a chunk";
  EXPECT_FALSE(c.lies_in(make_plot_row(one).chunk()));
  EXPECT_EQ(PlotRow(), nullptr);
  EXPECT_FALSE(PlotRow());
  EXPECT_TRUE(a) << "an empty row is still a row";
}

TEST(PlotRowWriter, ARowKeepsItsChunkWhenEveryOtherRowIsGone) {
  PlotRow kept;
  {
    PlotRowWriter writer;
    std::vector<PlotRow> others;
    for (int i = 0; i < 100; ++i) others.push_back(writer.add(counting(3, i)));
    kept = others[50];
  }
  EXPECT_EQ(values_of(kept), counting(3, 50));
}

}  // namespace
}  // namespace brenvix
