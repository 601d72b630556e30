/*
 * Parses single lines and checks the kind, the stripped text and the values parse_line reports.
 * White space is stripped from the line, which is then sorted into label, numeric, empty or other;
 * for a numeric line the fields between delimiters go into the caller's vector. EmptyFields
 * decides whether an empty field spoils the row or is left out. Choosing the delimiter and copying
 * values into a plot row are also tested on their own.
 */
#include "acquisition/line_grammar.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "tests/nan_compare.h"

namespace brenvix {
namespace {

using test::same_values;

constexpr double kInf = std::numeric_limits<double>::infinity();
// Never equal to itself, which is why the tables are compared with same_values and not ==.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// values lists what must be left in the caller's vector after the call, so it is empty for a line
// that is not numeric.
struct LineCase {
  const char* name;
  std::string line;
  LineKind kind;
  std::vector<double> values;
};

// Received lines as the live parser sees them: empty fields are kept.
const std::vector<LineCase>& live_cases() {
  // A delimiter is picked for the whole line before any field is read: "1 2,3" splits at the comma
  // into "1 2" and "3", and the first is no number. "1 \t 2" splits at the tab, and the blanks
  // left around each field do no harm. Characters such as \x1c are stripped from the ends of the
  // line but not from a field, so "1\x1d,2" fails.
  static const std::vector<LineCase> table = {
      {"comma row", "1.5,2,-3e2\n", LineKind::numeric, {1.5, 2.0, -300.0}},
      {"blanks around comma fields", "1, 2, 3\r\n", LineKind::numeric, {1, 2, 3}},
      {"blank row", "1.5 2.5\n", LineKind::numeric, {1.5, 2.5}},
      {"tab row", "1.5\t2.5\n", LineKind::numeric, {1.5, 2.5}},
      {"comma preferred to an earlier blank", "1 2,3\n", LineKind::other, {}},
      {"tab preferred to an earlier blank", "1 2\t3\n", LineKind::other, {}},
      {"tab fields keep their blanks", "1 \t 2\n", LineKind::numeric, {1, 2}},
      {"tab inside a comma field", "1,\t2\n", LineKind::numeric, {1, 2}},
      {"empty middle field", "1,,2\n", LineKind::other, {}},
      {"empty last field", "1,2,\n", LineKind::other, {}},
      {"empty first field", ",1\n", LineKind::other, {}},
      {"two blanks make an empty field", "1  2\n", LineKind::other, {}},
      {"commas only", ",,,\n", LineKind::other, {}},
      {"one value", "42\n", LineKind::numeric, {42}},
      {"decimal comma is two values", "3,5\n", LineKind::numeric, {3, 5}},
      {"not a number", "nan\n", LineKind::numeric, {kNaN}},
      {"minus infinity", "-Infinity\n", LineKind::numeric, {-kInf}},
      {"overflow", "1e999\n", LineKind::numeric, {kInf}},
      {"underscore", "1_000\n", LineKind::numeric, {1000}},
      {"huge exponent",
       "10e9223372036854775807,0.001e-9223372036854775807\n",
       LineKind::numeric,
       {kInf, 0.0}},
      {"text with a number", "temp: 23.5\n", LineKind::other, {}},
      {"hexadecimal", "0x10\n", LineKind::other, {}},
      {"word", "OK\n", LineKind::other, {}},
      {"time-stamp prefix is no number", "[12:00:00.000] 1,2,3\n", LineKind::other, {}},
      {"white space only", " \t\r\n", LineKind::empty, {}},
      {"nothing", "", LineKind::empty, {}},
      {"separators stripped from the line",
       "\x1c"
       "1,2\x1f\n",
       LineKind::numeric,
       {1, 2}},
      {"separator inside a field",
       "1,\x1c"
       "2\n",
       LineKind::other,
       {}},
      {"separator at a field end", "1\x1d,2\n", LineKind::other, {}},
      {"Unicode white space around the line",
       "\xc2\xa0"
       "1,2\xe3\x80\x80\n",
       LineKind::numeric,
       {1, 2}},
      {"Unicode digits", "\xd9\xa1,\xef\xbc\x92\n", LineKind::numeric, {1, 2}},
      {"label line", "#setlabel temp, hum ,press\n", LineKind::label, {}},
      {"label line without a blank", "#setlabelX,Y\n", LineKind::label, {}},
      {"label line after white space", "  #setlabel a\r\n", LineKind::label, {}},
      {"keyword alone is a label line", "#setlabel\n", LineKind::label, {}},
      {"keyword in capitals is text", "#SETLABEL a,b\n", LineKind::other, {}},
      {"keyword split by a blank is text", "# setlabel a\n", LineKind::other, {}},
  };
  return table;
}

TEST(LineGrammar, ClassifiesReceivedLines) {
  // The stale 99 must be gone after the first call, and later cases meet the values of the ones
  // before. A line that fails midway, such as "1,,2", may not leave its 1 behind either.
  std::vector<double> values{99.0};  // left over from an earlier line
  for (const LineCase& c : live_cases()) {
    SCOPED_TRACE(c.name);
    const ParsedLine parsed = parse_line(c.line, EmptyFields::keep, values);
    EXPECT_EQ(parsed.kind, c.kind);
    EXPECT_TRUE(same_values(values, c.values));
  }
}

TEST(LineGrammar, ReturnsTheStrippedLine) {
  std::vector<double> values;
  // Kept in a variable because the parsed text points into it and is valid only as long as the
  // line is.
  const std::string line = " \x1c#setlabel a, b\r\n";
  const ParsedLine parsed = parse_line(line, EmptyFields::keep, values);
  EXPECT_EQ(parsed.kind, LineKind::label);
  EXPECT_EQ(parsed.text, "#setlabel a, b");
  // Two bytes, the blank and \x1c, are stripped in front, so the text starts at offset 2.
  EXPECT_EQ(parsed.text.data(), line.data() + 2);  // a view into the line, not a copy
}

// The rebuild from the history drops empty fields; everything else is as for a live line.
TEST(LineGrammar, DroppingEmptyFields) {
  // A field counts as empty before its blanks are stripped: ", ," gives "", " " and "", and the "
  // " that remains is no number. With ",,," nothing remains, yet the line is numeric, so callers
  // must cope with a row of no values.
  const LineCase cases[] = {
      {"empty middle field", "1,,2\n", LineKind::numeric, {1, 2}},
      {"empty last field", "1,2,\n", LineKind::numeric, {1, 2}},
      {"empty first field", ",1\n", LineKind::numeric, {1}},
      {"two blanks", "1  2\n", LineKind::numeric, {1, 2}},
      {"two tabs", "1\t\t2\n", LineKind::numeric, {1, 2}},
      {"commas only give a row without values", ",,,\n", LineKind::numeric, {}},
      {"a blank is no empty field", ", ,\n", LineKind::other, {}},
      {"a bad field still fails", "1 2,3\n", LineKind::other, {}},
      {"plain row", "1.5,2,-3e2\n", LineKind::numeric, {1.5, 2.0, -300.0}},
      {"white space only", "\r\n", LineKind::empty, {}},
      {"label line", "#setlabel a,,b\n", LineKind::label, {}},
  };
  // Shared by the cases on purpose, so values left by one would show up in the next.
  std::vector<double> values;
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ParsedLine parsed = parse_line(c.line, EmptyFields::drop, values);
    EXPECT_EQ(parsed.kind, c.kind);
    EXPECT_TRUE(same_values(values, c.values));
  }
}

TEST(LineGrammar, DelimiterByPreferenceNotPosition) {
  // A comma wins over a tab and a tab over a blank, wherever they stand: "\t," gives the comma
  // although the tab comes first. A line with none of them gives '\0'.
  const std::pair<std::string, char> cases[] = {
      {"a b\tc,d", ','}, {"a b\tc", '\t'}, {"a b", ' '}, {"abc", '\0'}, {"", '\0'}, {"\t,", ','},
  };
  for (const auto& [line, delimiter] : cases) EXPECT_EQ(choose_delimiter(line), delimiter) << line;
}

TEST(LineGrammar, RowHoldsACopyOfTheValues) {
  std::vector<double> values{1.0, 2.0};
  const PlotRow row = make_plot_row(values);
  // Changed only after the row is made: a row that pointed into the vector would now read 5 in
  // place of 1.
  values[0] = 5.0;
  // Stops the test before begin() is called on a row that holds nothing.
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(std::vector<double>(row.begin(), row.end()), (std::vector<double>{1.0, 2.0}));
}

}  // namespace
}  // namespace brenvix
