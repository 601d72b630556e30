#pragma once
// Which lines of one batch of the plot queue need parsing when the rows are kept only up to a
// bound and the trigger is off.
//
// Outside trigger mode a numeric row only joins the two bounded lists of rows and asks for a
// time-plot redraw, which the rate limit lets through at most once per interval. Within a run of
// lines between two label lines (which redraw at once), the first numeric row is the only one
// whose request can pass, and only the newest `bound` rows survive in the lists. Every other line
// of the run changes nothing that stays, so after a long freeze a batch of millions of lines
// costs a few thousand parses: the lists, the column names and the drawings end up as if every
// line had been parsed in an instant.
#include <cstddef>
#include <vector>

#include "acquisition/plot_row.h"
#include "text/line_batch.h"

namespace brenvix {

// How many lines of `batch` are label lines.
std::size_t label_line_count(const LineBatch& batch);

// One line of a batch that can change anything: a label line, to be parsed by the caller, or a
// numeric line already parsed into its row.
struct LineThatMatters {
  std::size_t index = 0;  // position in the batch
  PlotRow row;            // the numeric line's row; null for a label line
};

// The lines of `batch` that can change anything, in order: every label line, the first numeric
// line of the batch and of each run after a label line, and the newest `bound` numeric lines of
// each run. Lines are classified by the line grammar; each numeric line found is parsed once, here.
// `values` is scratch space; the rows are made by `rows`.
std::vector<LineThatMatters> lines_that_matter(const LineBatch& batch, std::size_t bound,
                                               std::vector<double>& values, PlotRowWriter& rows);

}  // namespace brenvix
