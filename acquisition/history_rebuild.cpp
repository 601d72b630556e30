#include "acquisition/history_rebuild.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "acquisition/line_grammar.h"
#include "text/time_stamp_prefix.h"

namespace brenvix {

PlotRows rebuild_plot_rows(std::span<const std::string> history_lines, ColumnState& columns,
                           const LabelReplayed& on_label) {
  PlotRows rows;
  rows.reserve(history_lines.size());
  std::vector<double> values;
  for (const std::string& entry : history_lines) {
    const ParsedLine parsed = parse_line(cut_time_stamp_prefix(entry), EmptyFields::drop, values);
    if (parsed.kind == LineKind::numeric) {
      rows.push_back(make_plot_row(values));
    } else if (parsed.kind == LineKind::label && apply_label_line(parsed.text, columns) && on_label) {
      try {
        on_label(columns);
      } catch (const std::exception&) {
        // A failed redraw of a replayed label line must not stop the rebuild.
      }
    }
  }
  return rows;
}

std::span<const PlotRow> newest_rows(const PlotRows& rows, long long count) {
  if (count < 1) return {};
  const std::size_t kept = std::min(rows.size(), static_cast<std::size_t>(count));
  return std::span<const PlotRow>(rows).subspan(rows.size() - kept);
}

}  // namespace brenvix
