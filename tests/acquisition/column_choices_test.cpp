/*
 * Holds numbered column choices to the behaviour of a plain list of written-out names, whether
 * they are read by position, compared or searched. Equality must hold across both forms, since a
 * numbered list is compared with name vectors as well as with other numbered lists. The search has
 * to match a whole name and answer with its first position.
 */
#include "acquisition/column_choices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brenvix {
namespace {

using Names = std::vector<std::string>;

TEST(ColumnChoices, NumberedNamesReadAsTheDefaultNames) {
  const ColumnChoices numbered = ColumnChoices::numbered(500'000);
  EXPECT_EQ(numbered.size(), 500'000u);
  EXPECT_EQ(numbered.front(), "Column 1");
  EXPECT_EQ(numbered[499'999], "Column 500000");
  EXPECT_EQ(ColumnChoices::numbered(3), (Names{"Column 1", "Column 2", "Column 3"}));
  EXPECT_FALSE(ColumnChoices::numbered(3) == (Names{"Column 1", "Column 2", "Column 4"}));
  EXPECT_FALSE(ColumnChoices::numbered(3) == ColumnChoices::numbered(4));
  EXPECT_TRUE(ColumnChoices::numbered(0).empty());
  EXPECT_EQ(ColumnChoices::numbered(0), ColumnChoices{});
}

TEST(ColumnChoices, IndexOfTheFirstEqualEntry) {
  const ColumnChoices numbered = ColumnChoices::numbered(12);
  const ColumnChoices named = Names{"a", "Column 2", "a"};
  struct Case {
    const ColumnChoices* choices;
    const char* name;
    std::optional<std::size_t> index;
  };
  // A name must be spelled exactly as its entry: with 12 numbered columns, Column 12 is index 11,
  // while Column 13, Column 01 and a trailing blank find nothing.
  const Case cases[] = {
      {&numbered, "Column 1", 0},
      {&numbered, "Column 12", 11},
      {&numbered, "Column 13", std::nullopt},
      {&numbered, "Column 0", std::nullopt},
      {&numbered, "Column 01", std::nullopt},
      {&numbered, "Column +1", std::nullopt},
      {&numbered, "Column 1 ", std::nullopt},
      {&numbered, "Column ", std::nullopt},
      {&numbered, "column 1", std::nullopt},
      {&numbered, "Column 99999999999999999999999", std::nullopt},
      {&named, "a", 0},
      {&named, "Column 2", 1},
      {&named, "b", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(c.choices->index_of(c.name), c.index) << c.name;
}

}  // namespace
}  // namespace brenvix
