#include "acquisition/column_names.h"

#include <algorithm>
#include <limits>

#include "acquisition/line_grammar.h"
#include "text/number_syntax.h"

namespace brenvix {
namespace {

// The stripped, non-empty pieces of `content` cut at `delimiter`.
std::vector<std::string> name_pieces(std::string_view content, char delimiter) {
  std::vector<std::string> names;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = content.find(delimiter, start);
    const std::string_view piece = strip_whitespace(
        content.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (!piece.empty()) names.emplace_back(piece);
    if (end == std::string_view::npos) return names;
    start = end + 1;
  }
}

// The names of a label line's content: the first delimiter (comma, tab, blank) that occurs and
// leaves a name; failing that, the whole content as one name. The flag tells the second case.
std::vector<std::string> label_names(std::string_view content, bool& whole) {
  for (const char delimiter : {',', '\t', ' '}) {
    if (content.find(delimiter) == std::string_view::npos) continue;
    std::vector<std::string> names = name_pieces(content, delimiter);
    if (!names.empty()) {
      whole = false;
      return names;
    }
  }
  whole = true;
  return {std::string(content)};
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

bool apply_label_line(std::string_view line, ColumnState& state) {
  const std::string_view content =
      strip_whitespace(line.substr(std::min(line.size(), kSetlabelKeyword.size())));
  if (content.empty()) return false;
  const std::string current_selection = state.column_var;
  const std::optional<int> current_column_index = state.plot_column;
  bool whole = false;
  state.column_names = label_names(content, whole);
  state.choices = state.column_names;
  const std::vector<std::string>& list = state.column_names;
  const int count = static_cast<int>(list.size());
  // A whole-line label always selects its one name; otherwise the selection is kept by name, then
  // by position, and falls to the first name.
  const auto by_name = whole ? std::nullopt : first_index_of(current_selection, list);
  if (by_name) {
    state.column_var = current_selection;
    state.plot_column = *by_name;
  } else if (!whole && current_column_index && *current_column_index >= 0 && *current_column_index < count) {
    // Kept by position. A negative index names no position, so it falls to the first name.
    state.column_var = list[static_cast<std::size_t>(*current_column_index)];
  } else {
    state.column_var = list.front();
    state.plot_column = 0;
  }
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
