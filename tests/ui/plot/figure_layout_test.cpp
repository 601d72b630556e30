/*
 * Checks two ways of placing the frames of stacked plots by hand-computed pixel rectangles.
 * stack_rows works from the room that each row's labels and titles need, while subplot_frames
 * works from fractions of the figure size. params_of links them: it turns stacked frames into
 * fractions, from which subplot_frames must give the same rows back. Frames are whole pixels, so
 * tests on heights that do not divide evenly allow a pixel of difference.
 */
#include "ui/plot/figure_layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace brenvix::plot {
namespace {

TEST(StackRows, OneRowLeavesThePadAndTheDecorations) {
  const std::vector<Decoration> rows = {{.left = 40, .right = 5, .top = 20, .bottom = 30}};
  const auto frames = stack_rows(600, 250, 10, rows);
  ASSERT_EQ(frames.size(), 1u);
  // x is 10 + 40 and y is 10 + 20; the width is 600 - 50 - (10 + 5) = 535 and the height 250 - 30
  // - (10 + 30) = 180.
  EXPECT_EQ(frames[0], (PixelRect{50, 30, 535, 180}));
}

TEST(StackRows, RowsShareEdgesHeightAndOneGap) {
  // A title on the top row, x tick labels and a label on the bottom row only.
  const std::vector<Decoration> rows = {
      {.left = 30, .right = 0, .top = 25, .bottom = 5},
      {.left = 50, .right = 0, .top = 7, .bottom = 5},
      {.left = 40, .right = 12, .top = 7, .bottom = 45},
  };
  const auto frames = stack_rows(800, 1000, 24, rows);
  ASSERT_EQ(frames.size(), 3u);
  // left 24 + 50, right 800 - 24 - 12; gap 24 + (5 + 7); height (1000 - 49 - 69 - 2 * 36) / 3.
  for (const PixelRect& f : frames) {
    EXPECT_EQ(f.x, 74);
    EXPECT_EQ(f.right(), 764);
  }
  // The top edge is the pad of 24 plus the first row's 25, and the bottom margin 24 plus the last
  // row's 45. That leaves 810 pixels, 270 for each row.
  EXPECT_EQ(frames[0].y, 49);
  EXPECT_EQ(frames[2].bottom(), 1000 - 69);
  EXPECT_NEAR(frames[1].y - frames[0].bottom(), 36, 1);
  EXPECT_NEAR(frames[2].y - frames[1].bottom(), 36, 1);
  EXPECT_NEAR(frames[0].height, frames[2].height, 1);
}

TEST(StackRows, EveryDecorationStaysInsideTheFigure) {
  // Seventeen rows leave 3400 - 32 - 29 - 16 * 37 = 2747 pixels, which 17 does not divide, so
  // rounding is at work and the checks below need their slack.
  const std::vector<Decoration> rows(17, {.left = 45, .right = 10, .top = 8, .bottom = 5});
  const double pad = 24;
  const auto frames = stack_rows(800, 3400, pad, rows);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_GE(frames[i].x - rows[i].left, pad - 0.5);
    EXPECT_LE(frames[i].right() + rows[i].right, 800 - pad + 0.5);
    if (i > 0) {
      EXPECT_GE(frames[i].y - rows[i].top, frames[i - 1].bottom() + rows[i - 1].bottom + pad - 1);
    }
  }
  EXPECT_GE(frames.front().y - rows.front().top, pad - 0.5);
  EXPECT_LE(frames.back().bottom() + rows.back().bottom, 3400 - pad + 0.5);
}

TEST(StackRows, TooSmallAFigureStillGivesEveryRowAPixel) {
  // The sides alone ask for 2 * (10 + 60) = 140 of 100 pixels, so the plain subtraction would give
  // a negative width.
  const std::vector<Decoration> rows(3, {.left = 60, .right = 60, .top = 40, .bottom = 40});
  const auto frames = stack_rows(100, 100, 10, rows);
  ASSERT_EQ(frames.size(), 3u);
  for (const PixelRect& f : frames) {
    EXPECT_GE(f.width, 1);
    EXPECT_GE(f.height, 1);
  }
  EXPECT_TRUE(stack_rows(100, 100, 10, {}).empty());
}

TEST(SubplotFrames, DefaultBoxInFractionsOfTheFigure) {
  const auto frames = subplot_frames(600, 250, 1, SubplotParams{});
  ASSERT_EQ(frames.size(), 1u);
  // left 0.125 * 600, right 0.9 * 600, top (1 - 0.88) * 250, bottom (1 - 0.11) * 250 rounded.
  EXPECT_EQ(frames[0], (PixelRect{75, 30, 465, 193}));
  // At twice the size the height is 385, not 386: the bottom edge of 445 is whole here, while
  // 222.5 was rounded up to 223 above.
  const auto wide = subplot_frames(1200, 500, 1, SubplotParams{});
  EXPECT_EQ(wide[0], (PixelRect{150, 60, 930, 385}));
}

TEST(SubplotFrames, RowsShareTheBoxWithAGapOfHspaceRows) {
  const SubplotParams params{.left = 0.1, .right = 0.9, .bottom = 0.1, .top = 0.9, .hspace = 0.25};
  const auto frames = subplot_frames(800, 1000, 3, params);
  ASSERT_EQ(frames.size(), 3u);
  // 800 pixels for 3 rows and 2 gaps of a quarter row: rows of 228.6, gaps of 57.1.
  EXPECT_EQ(frames[0], (PixelRect{80, 100, 640, 229}));
  // Edges are rounded, not heights: this row runs from 385.7 to 614.3, so from 386 to 614, which
  // is 228 pixels, one less than its neighbours.
  EXPECT_EQ(frames[1], (PixelRect{80, 386, 640, 228}));
  EXPECT_EQ(frames[2], (PixelRect{80, 671, 640, 229}));
  EXPECT_TRUE(subplot_frames(800, 1000, 0, params).empty());
}

TEST(SubplotFrames, ParamsOfStackedRowsGiveTheSameRowsBack) {
  const std::vector<Decoration> rows(12, {.left = 45, .right = 10, .top = 8, .bottom = 5});
  const auto stacked = stack_rows(800, 2400, 24, rows);
  const SubplotParams params = params_of(stacked, 800, 2400);
  const auto again = subplot_frames(800, 2400, 12, params);
  ASSERT_EQ(again.size(), stacked.size());
  for (std::size_t i = 0; i < again.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(again[i].x, stacked[i].x);
    EXPECT_EQ(again[i].width, stacked[i].width);
    // The sides come back exactly, but vertically a pixel of rounding is allowed, as one hspace
    // stands for all the gaps.
    EXPECT_NEAR(again[i].y, stacked[i].y, 1.0);
    EXPECT_NEAR(again[i].height, stacked[i].height, 1.0);
  }
  // At another width the box keeps its fractions.
  const auto wider = subplot_frames(1600, 2400, 12, params);
  // The left edge is 24 + 45 = 69 of 800 pixels, so about 138 of 1600. The figure height is
  // unchanged, so the rows must not move.
  EXPECT_NEAR(wider[0].x, 2 * stacked[0].x, 1.0);
  EXPECT_EQ(wider[5].y, again[5].y);
}

}  // namespace
}  // namespace brenvix::plot
