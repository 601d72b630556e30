#pragma once
// The grammar of one received line, shared by the live parser and the rebuild from the history.
//
// A line is stripped of white space (every Unicode white-space character, the separators
// 0x1C-0x1F included) and is then empty, a label line (it begins with "#setlabel", exact letter
// case, no blank needed after it), a numeric line (every field converts to a number) or other text.
// Fields are cut at one delimiter per line, chosen by preference and not by position: a comma if
// the line holds one anywhere, else a tab, else a blank; the two not chosen stay inside the fields.
// Pure functions; nothing here allocates for an ASCII line once `values` has grown.
#include <string_view>
#include <vector>

#include "acquisition/plot_row.h"

namespace brenvix {

// The nine characters that begin a label line.
inline constexpr std::string_view kSetlabelKeyword = "#setlabel";

enum class LineKind { empty, label, numeric, other };

// Empty fields (two adjacent delimiters, a delimiter at an end): the live parser keeps them, so
// such a line is no numeric line; the rebuild from the history drops them, so a line of commas
// only is a numeric line with no values.
enum class EmptyFields { keep, drop };

struct ParsedLine {
  LineKind kind = LineKind::empty;
  std::string_view text;  // the stripped line: a view into the line given to `parse_line`
};

// The delimiter of a stripped line: ',' when it holds a comma anywhere, else '\t' when it holds a
// tab, else ' ' when it holds a blank, else '\0' (the whole line is one field).
char choose_delimiter(std::string_view line);

// Classifies one received line (as queued, terminator included). For a numeric line `values` holds
// its values in field order; for every other kind it is left empty. `values` is cleared first and
// kept by the caller between lines, so that its storage is reused.
ParsedLine parse_line(std::string_view line, EmptyFields empty_fields, std::vector<double>& values);

}  // namespace brenvix
