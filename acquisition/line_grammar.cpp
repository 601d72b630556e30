/*
 * Sorts a line by its stripped text, testing for empty and label first, so only the remaining
 * lines are cut into fields and converted.
 */
#include "acquisition/line_grammar.h"

#include <memory>

#include "text/number_syntax.h"

namespace brenvix {

char choose_delimiter(std::string_view line) {
  for (const char delimiter : {',', '\t', ' '}) {
    if (line.find(delimiter) != std::string_view::npos) return delimiter;
  }
  return '\0';
}

ParsedLine parse_line(std::string_view line, EmptyFields empty_fields, std::vector<double>& values) {
  values.clear();
  const std::string_view text = strip_whitespace(line);
  if (text.empty()) return {LineKind::empty, text};
  if (text.starts_with(kSetlabelKeyword)) return {LineKind::label, text};
  const char delimiter = choose_delimiter(text);
  std::size_t start = 0;
  while (true) {
    // Without a delimiter nothing is searched for, so a NUL byte inside the text cannot cut it.
    const std::size_t end = delimiter == '\0' ? std::string_view::npos : text.find(delimiter, start);
    const std::string_view field =
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (!field.empty() || empty_fields == EmptyFields::keep) {
      const std::optional<double> value = parse_number_field(field);
      if (!value) {
        values.clear();
        return {LineKind::other, text};
      }
      values.push_back(*value);
    }
    // Tested after the field is handled, so a trailing delimiter still yields an empty last field:
    // "1,2," ends with start at 4, the text's length, where substr is valid.
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return {LineKind::numeric, text};
}

}  // namespace brenvix
