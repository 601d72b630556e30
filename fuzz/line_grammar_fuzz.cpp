// The line grammar, the label-line rules and the rebuild from the history on arbitrary bytes.
// The input is one received line for the grammar, and also a history of entries cut at line feeds.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "acquisition/column_names.h"
#include "acquisition/history_rebuild.h"
#include "acquisition/line_grammar.h"
#include "fuzz/fuzz_check.h"
#include "text/number_syntax.h"
#include "text/time_stamp_prefix.h"

namespace {

using namespace brenvix;

// NaN never compares equal to itself, so two NaNs are matched by hand. The sign bit is compared
// too, because 0.0 == -0.0 holds and a lost minus sign would otherwise pass.
bool same_double(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return a == b && std::signbit(a) == std::signbit(b);
}

// The fields of a stripped line, cut the plain way.
std::vector<std::string_view> fields_of(std::string_view line, char delimiter) {
  std::vector<std::string_view> fields;
  // A '\0' delimiter means that the line has none, so the whole line is one field.
  if (delimiter == '\0') return {line};
  std::size_t start = 0;
  // Running one step past the last character closes the final field: "1,,2" cut at commas gives
  // "1", "" and "2", and "1," gives "1" and "".
  for (std::size_t i = 0; i <= line.size(); ++i) {
    if (i == line.size() || line[i] == delimiter) {
      fields.push_back(line.substr(start, i - start));
      start = i + 1;
    }
  }
  return fields;
}

// Parses the line once with empty fields kept and once with them dropped, then holds both results
// against a plain split by fields_of and a parse_number_field call per field.
void check_line(std::string_view line) {
  std::vector<double> kept;
  std::vector<double> dropped;
  const ParsedLine live = parse_line(line, EmptyFields::keep, kept);
  const ParsedLine rebuilt = parse_line(line, EmptyFields::drop, dropped);
  const std::string_view stripped = strip_whitespace(line);
  FUZZ_CHECK(live.text == stripped && rebuilt.text == stripped);
  FUZZ_CHECK((live.kind == LineKind::empty) == stripped.empty());
  FUZZ_CHECK((live.kind == LineKind::label) == stripped.starts_with(kSetlabelKeyword));
  // Dropping empty fields may turn a line of kind other into a numeric one, but no other change of
  // kind is allowed.
  FUZZ_CHECK(rebuilt.kind == live.kind ||
             (live.kind == LineKind::other && rebuilt.kind == LineKind::numeric));
  // A line that fails partway must not leave the values of its earlier fields behind.
  if (live.kind != LineKind::numeric) FUZZ_CHECK(kept.empty());
  if (rebuilt.kind != LineKind::numeric) FUZZ_CHECK(dropped.empty());
  if (live.kind == LineKind::empty || live.kind == LineKind::label) return;

  const char delimiter = choose_delimiter(stripped);
  FUZZ_CHECK(delimiter == '\0' || stripped.find(delimiter) != std::string_view::npos);
  std::vector<std::string_view> fields = fields_of(stripped, delimiter);
  bool all_convert = true;
  for (const std::string_view field : fields) all_convert = all_convert && parse_number_field(field);
  FUZZ_CHECK((live.kind == LineKind::numeric) == all_convert);
  if (live.kind == LineKind::numeric) {
    FUZZ_CHECK(kept.size() == fields.size() && kept.size() >= 1);
    // Each dereference is valid here: the kind was just found to be numeric exactly when every
    // field converts.
    for (std::size_t i = 0; i < fields.size(); ++i)
      FUZZ_CHECK(same_double(kept[i], *parse_number_field(fields[i])));
  }
  // Only zero-length fields go, so a field of blanks stays. "1,,2" cut at commas leaves "1" and
  // "2", and a numeric rebuild must then hold two values.
  fields.erase(std::remove(fields.begin(), fields.end(), std::string_view()), fields.end());
  if (rebuilt.kind == LineKind::numeric) {
    FUZZ_CHECK(dropped.size() == fields.size());
    for (std::size_t i = 0; i < fields.size(); ++i) {
      FUZZ_CHECK(same_double(dropped[i], *parse_number_field(fields[i])));
    }
  }
}

// What every label line with content leaves: the names as the list, each stripped and not empty,
// and a selection that stands on one of them.
void check_columns(const ColumnState& state) {
  FUZZ_CHECK(!state.choices.empty() && state.choices == state.column_names);
  for (const std::string& name : state.column_names)
    FUZZ_CHECK(!name.empty() && strip_whitespace(name) == name);
  FUZZ_CHECK(state.plot_column && *state.plot_column >= 0);
  FUZZ_CHECK(static_cast<std::size_t>(*state.plot_column) < state.choices.size());
  FUZZ_CHECK(state.choices[static_cast<std::size_t>(*state.plot_column)] == state.column_var);
}

// `stripped` must start with the keyword, or the substr below could throw. A refused label line
// must leave the state untouched, and only one with nothing but white space after the keyword may
// be refused.
void check_label(std::string_view stripped, ColumnState& state) {
  const ColumnState before = state;
  if (apply_label_line(stripped, state)) {
    check_columns(state);
  } else {
    FUZZ_CHECK(state == before);
    FUZZ_CHECK(strip_whitespace(stripped.substr(kSetlabelKeyword.size())).empty());
  }
}

void check_column_choice(std::string_view name, const std::vector<std::string>& choices) {
  const std::optional<int> index = column_index_for_name(name, choices);
  // Names that start with "Column " are exempt, so their index is not held to the list here.
  if (!index || name.starts_with("Column ")) return;
  FUZZ_CHECK(*index >= 0 && static_cast<std::size_t>(*index) < choices.size());
  // std::find stops at the first match, so among duplicate names the lowest index is the one
  // expected.
  FUZZ_CHECK(std::find(choices.begin(), choices.end(), name) - choices.begin() == *index);
}

void check_history(std::string_view text) {
  std::vector<std::string> history;
  std::size_t start = 0;
  while (start < text.size()) {
    // Each entry keeps its line feed, and a last one without it ends at the final byte: "1\n2"
    // gives "1\n" and "2". Empty text never gets here, so size() - 1 cannot wrap.
    const std::size_t end = std::min(text.find('\n', start), text.size() - 1);
    history.emplace_back(text.substr(start, end + 1 - start));
    start = end + 1;
  }
  // A state as after the first numeric row, so that label lines also meet a selection to keep.
  ColumnState columns;
  apply_numeric_row(3, columns);
  std::size_t labels = 0;
  const PlotRows rows = rebuild_plot_rows(history, columns, [&labels](const ColumnState& state) {
    ++labels;
    check_columns(state);
  });
  std::size_t numeric = 0;
  std::size_t label_lines = 0;
  std::vector<double> values;
  for (const std::string& entry : history) {
    const ParsedLine parsed = parse_line(cut_time_stamp_prefix(entry), EmptyFields::drop, values);
    numeric += parsed.kind == LineKind::numeric;
    label_lines += parsed.kind == LineKind::label;
  }
  FUZZ_CHECK(rows.size() == numeric);
  // Fewer is allowed, since a label line with no names after the keyword changes nothing.
  FUZZ_CHECK(labels <= label_lines);
  for (const PlotRow& row : rows) FUZZ_CHECK(row != nullptr);
  FUZZ_CHECK(newest_rows(rows, 7).size() == std::min<std::size_t>(rows.size(), 7));
  for (const std::string& entry : history)
    check_column_choice(strip_whitespace(entry), columns.choices.names());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  check_line(text);
  const std::string_view stripped = strip_whitespace(text);
  if (stripped.starts_with(kSetlabelKeyword)) {
    ColumnState fresh;
    check_label(stripped, fresh);
    // The second state already has its third column selected, so the label line also meets an
    // earlier choice.
    ColumnState chosen;
    chosen.choices = {"a", "b", "c"};
    chosen.column_var = chosen.choices[2];
    chosen.plot_column = 2;
    check_label(stripped, chosen);
  }
  // The list holds a duplicate, a "Column " name, a blank and the input itself, so that a
  // non-empty input has a match to find.
  check_column_choice(stripped, {"a", "Column 2", "a", " ", stripped.empty() ? "x" : std::string(stripped)});
  check_history(text);
  return 0;
}
