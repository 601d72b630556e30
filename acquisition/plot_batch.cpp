#include "acquisition/plot_batch.h"

#include <algorithm>

#include "acquisition/line_grammar.h"
#include "text/number_syntax.h"

namespace brenvix {
namespace {

bool is_label_line(const std::string& line) {
  return strip_whitespace(line).starts_with(kSetlabelKeyword);
}

bool is_numeric_line(const std::string& line, std::vector<double>& values) {
  return parse_line(line, EmptyFields::keep, values).kind == LineKind::numeric;
}

// Adds the lines that matter of the run [begin, end), which holds no label line.
void select_in_run(std::span<const std::string> batch, std::size_t begin, std::size_t end, std::size_t bound,
                   std::vector<double>& values, std::vector<std::size_t>& selected) {
  std::size_t first = begin;
  while (first < end && !is_numeric_line(batch[first], values)) ++first;
  if (first == end) return;
  selected.push_back(first);
  // The newest `bound` numeric lines after the first, found from the end of the run.
  const std::size_t kept_from = selected.size();
  for (std::size_t i = end; i > first + 1 && selected.size() - kept_from < bound; --i) {
    if (is_numeric_line(batch[i - 1], values)) selected.push_back(i - 1);
  }
  std::reverse(selected.begin() + static_cast<std::ptrdiff_t>(kept_from), selected.end());
}

}  // namespace

std::vector<std::size_t> lines_that_matter(std::span<const std::string> batch, std::size_t bound,
                                           std::vector<double>& values) {
  std::vector<std::size_t> selected;
  std::size_t run_begin = 0;
  for (std::size_t i = 0; i <= batch.size(); ++i) {
    if (i < batch.size() && !is_label_line(batch[i])) continue;
    select_in_run(batch, run_begin, i, bound, values, selected);
    if (i < batch.size()) selected.push_back(i);
    run_begin = i + 1;
  }
  return selected;
}

}  // namespace brenvix
