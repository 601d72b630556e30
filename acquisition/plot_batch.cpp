#include "acquisition/plot_batch.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "acquisition/line_grammar.h"
#include "text/number_syntax.h"

namespace brenvix {
namespace {

bool is_label_line(std::string_view line) {
  return strip_whitespace(line).starts_with(kSetlabelKeyword);
}

// The row of a numeric line; null for any other line.
PlotRow numeric_row(std::string_view line, std::vector<double>& values, PlotRowWriter& rows) {
  if (parse_line(line, EmptyFields::keep, values).kind != LineKind::numeric) return nullptr;
  return rows.add(values);
}

// Adds the lines that matter of the run [begin, end), which holds no label line.
void select_in_run(const LineBatch& batch, std::size_t begin, std::size_t end, std::size_t bound,
                   std::vector<double>& values, PlotRowWriter& rows, std::vector<LineThatMatters>& selected) {
  std::size_t first = begin;
  PlotRow first_row;
  for (; first < end; ++first) {
    first_row = numeric_row(batch.line(first), values, rows);
    if (first_row) break;
  }
  if (first == end) return;
  selected.push_back({first, std::move(first_row)});
  // The newest `bound` numeric lines after the first, found from the end of the run.
  const std::size_t kept_from = selected.size();
  for (std::size_t i = end; i > first + 1 && selected.size() - kept_from < bound; --i) {
    if (PlotRow row = numeric_row(batch.line(i - 1), values, rows))
      selected.push_back({i - 1, std::move(row)});
  }
  std::reverse(selected.begin() + static_cast<std::ptrdiff_t>(kept_from), selected.end());
}

}  // namespace

std::size_t label_line_count(const LineBatch& batch) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < batch.size(); ++i) count += is_label_line(batch.line(i)) ? 1 : 0;
  return count;
}

std::vector<LineThatMatters> lines_that_matter(const LineBatch& batch, std::size_t bound,
                                               std::vector<double>& values, PlotRowWriter& rows) {
  std::vector<LineThatMatters> selected;
  std::size_t run_begin = 0;
  for (std::size_t i = 0; i <= batch.size(); ++i) {
    if (i < batch.size() && !is_label_line(batch.line(i))) continue;
    select_in_run(batch, run_begin, i, bound, values, rows, selected);
    if (i < batch.size()) selected.push_back({i, nullptr});
    run_begin = i + 1;
  }
  return selected;
}

}  // namespace brenvix
