#include "acquisition/column_batch.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace brenvix {
namespace {

// Label lines that grow, shrink, repeat and reorder the names, fall back to one whole name, or
// change nothing; 0 stands for a numeric row of no value, which changes nothing either.
const std::vector<std::string> kLabelLines = {
    "#setlabel a,b,c",      "#setlabel x,y",   "#setlabel",   "#setlabel   ",     "#setlabel c,b,a",
    "#setlabel p q r s",    "#setlabel ,,,",   "#setlabel b", "#setlabel a\tb c", "#setlabelX,Y",
    "#setlabel Column 2,z", "#setlabel b,x,b",
};

ColumnState start_state(unsigned kind) {
  ColumnState state;
  switch (kind % 4) {
    case 0:
      break;  // as at start-up
    case 1:
      state.choices = ColumnChoices::numbered(3);
      state.column_var = "Column 2";
      state.plot_column = 1;
      break;
    case 2:
      state.column_var = "typed";  // the user's own text, nothing selected
      break;
    default:
      state.column_names = {"a", "b"};
      state.choices = state.column_names;
      state.column_var = "b";
      state.plot_column = -3;  // a column no name stands for
      break;
  }
  return state;
}

// Every line on the batch leaves what the same line does to a whole state, step by step.
TEST(ColumnBatch, RandomLinesLeaveTheSameStateAsApplyingEachToAWholeState) {
  std::mt19937 random(11);
  for (int round = 0; round < 200; ++round) {
    ColumnState model = start_state(static_cast<unsigned>(round));
    ColumnBatch batch(model);
    const int length = 1 + static_cast<int>(random() % 30);
    bool any_change = false;
    for (int step = 0; step < length; ++step) {
      const std::string where = "round " + std::to_string(round) + " step " + std::to_string(step);
      bool expected = false;
      bool got = false;
      if (random() % 3 == 0) {
        const std::size_t values = random() % 4;
        expected = apply_numeric_row(values, model);
        got = batch.apply_numeric_row(values);
      } else {
        const std::string& line = kLabelLines[random() % kLabelLines.size()];
        expected = apply_label_line(line, model);
        got = batch.apply_label_line(line);
      }
      ASSERT_EQ(got, expected) << where;
      any_change = any_change || got;
      ASSERT_EQ(batch.plot_column(), model.plot_column) << where;
      ASSERT_EQ(batch.column_var(), model.column_var) << where;
      ASSERT_EQ(batch.state(), model) << where;
    }
    EXPECT_EQ(batch.changed(), any_change) << "round " << round;
    EXPECT_EQ(batch.take(), model) << "round " << round;
  }
}

TEST(ColumnBatch, ChangedOnlyAfterALineThatChangedSomething) {
  ColumnBatch batch(start_state(1));
  EXPECT_FALSE(batch.apply_label_line("#setlabel"));
  EXPECT_FALSE(batch.apply_numeric_row(2)) << "the list already holds names";
  EXPECT_FALSE(batch.changed());
  EXPECT_TRUE(batch.apply_label_line("#setlabel a,b,c"));
  EXPECT_TRUE(batch.changed());
  const ColumnState taken = batch.take();
  EXPECT_EQ(taken.choices, (ColumnChoices{"a", "b", "c"}));
  EXPECT_EQ(taken.column_var, "b");

  ColumnBatch fresh(ColumnState{});
  EXPECT_TRUE(fresh.apply_numeric_row(2));
  EXPECT_TRUE(fresh.changed());
  EXPECT_EQ(fresh.take().choices, ColumnChoices::numbered(2));
}

}  // namespace
}  // namespace brenvix
