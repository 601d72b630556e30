#include "acquisition/column_names.h"

#include <algorithm>
#include <limits>

#include "acquisition/line_grammar.h"
#include "text/number_syntax.h"

namespace brenvix {
namespace {

// Writes the stripped, non-empty pieces of `content` cut at `delimiter` over `names`, reusing the
// storage of its strings. Leaves `names` as it was and returns false when no piece is left.
bool assign_name_pieces(std::string_view content, char delimiter, std::vector<std::string>& names) {
  std::size_t count = 0;
  std::size_t start = 0;
  while (start <= content.size()) {
    std::size_t end = content.find(delimiter, start);
    if (end == std::string_view::npos) end = content.size();
    const std::string_view piece = strip_whitespace(content.substr(start, end - start));
    if (!piece.empty()) {
      if (count < names.size()) {
        names[count].assign(piece);
      } else {
        names.emplace_back(piece);
      }
      ++count;
    }
    start = end + 1;
  }
  if (count == 0) return false;
  names.resize(count);
  return true;
}

// Writes the names of a label line's content over `names`: the first delimiter (comma, tab,
// blank) that occurs and leaves a name; failing that, the whole content as one name, and then it
// returns false.
bool assign_label_names(std::string_view content, std::vector<std::string>& names) {
  for (const char delimiter : {',', '\t', ' '}) {
    if (content.find(delimiter) == std::string_view::npos) continue;
    if (assign_name_pieces(content, delimiter, names)) return true;
  }
  names.resize(1);
  names.front().assign(content);
  return false;
}

std::optional<int> first_index_of(std::string_view name, const std::vector<std::string>& names) {
  const auto it = std::find(names.begin(), names.end(), name);
  if (it == names.end()) return std::nullopt;
  return static_cast<int>(it - names.begin());
}

}  // namespace

bool is_unselected_text(std::string_view column_var) {
  return column_var.empty() || column_var == kSelectColumnText;
}

std::vector<std::string> default_column_names(std::size_t count) {
  std::vector<std::string> names;
  names.reserve(count);
  for (std::size_t i = 1; i <= count; ++i) names.push_back("Column " + std::to_string(i));
  return names;
}

bool apply_numeric_row(std::size_t value_count, ColumnState& state) {
  if (!state.choices.empty() || value_count == 0) return false;
  state.choices = ColumnChoices::numbered(value_count);
  if (is_unselected_text(state.column_var)) {
    state.column_var = state.choices.front();
    state.plot_column = 0;
  }
  return true;
}

bool apply_label_names(std::string_view line, std::vector<std::string>& names, std::string& column_var,
                       std::optional<int>& plot_column) {
  const std::string_view content =
      strip_whitespace(line.substr(std::min(line.size(), kSetlabelKeyword.size())));
  if (content.empty()) return false;
  const bool whole = !assign_label_names(content, names);
  const int count = static_cast<int>(names.size());
  // A whole-line label always selects its one name; otherwise the selection is kept by name, then
  // by position, and falls to the first name.
  const auto by_name = whole ? std::nullopt : first_index_of(column_var, names);
  if (by_name) {
    plot_column = *by_name;  // the text already reads that name
  } else if (!whole && plot_column && *plot_column >= 0 && *plot_column < count) {
    // Kept by position. A negative index names no position, so it falls to the first name.
    column_var = names[static_cast<std::size_t>(*plot_column)];
  } else {
    column_var = names.front();
    plot_column = 0;
  }
  return true;
}

bool apply_label_line(std::string_view line, ColumnState& state) {
  if (!apply_label_names(line, state.column_names, state.column_var, state.plot_column)) return false;
  state.choices = state.column_names;
  return true;
}

std::optional<int> column_index_for_name(std::string_view colname, const ColumnChoices& choices) {
  constexpr std::string_view kPrefix = "Column ";
  if (!colname.starts_with(kPrefix)) {
    const std::optional<std::size_t> index = choices.index_of(colname);
    if (!index) return std::nullopt;
    return static_cast<int>(*index);
  }
  std::string_view number = colname.substr(kPrefix.size());
  number = number.substr(0, number.find(' '));
  const WholeNumberResult result = parse_whole_number_checked(number);
  constexpr long long kMin = std::numeric_limits<int>::min();
  constexpr long long kMax = std::numeric_limits<int>::max();
  switch (result.fault) {
    case NumberFault::none:
      return static_cast<int>(std::clamp(result.value, kMin + 1, kMax) - 1);
    case NumberFault::out_of_range:
      // A valid number beyond 64 bits; its sign is its first character once white space is cut.
      return strip_whitespace(number).front() == '-' ? static_cast<int>(kMin) : static_cast<int>(kMax - 1);
    case NumberFault::not_a_number:
      break;
  }
  return std::nullopt;
}

}  // namespace brenvix
