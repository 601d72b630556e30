#pragma once
// Rebuilding the plot rows from the history of shown lines, after the user chose another column.
//
// It differs from the live parser on purpose: a time-stamp prefix is cut off
// (cut_time_stamp_prefix), empty fields are dropped (so "1,,2" gives 1, 2 and ",,," a row with no
// values), the choice list gets no default names, and label lines are replayed in history order,
// so the selection follows them.
//
// The entries are parsed in parallel, in consecutive stretches, one thread per stretch; the label
// lines found are then replayed in order on the calling thread. The result is that of parsing the
// entries one by one, oldest first, whatever the number of threads.
#include <functional>
#include <span>
#include <stop_token>
#include <string>

#include "acquisition/column_names.h"
#include "acquisition/plot_column_cache.h"
#include "acquisition/plot_row.h"
#include "containers/bounded_ring.h"
#include "containers/text_ring.h"

namespace brenvix {

// Called after each replayed label line with content, with the column state that line left. The
// caller shows that state and requests a time-plot redraw with the rate limit reset, as for a
// label line received live. An exception it throws is dropped and the rebuild goes on.
using LabelReplayed = std::function<void(const ColumnState&)>;

// How many threads parse the history: `automatic` takes one per core for long histories and the
// calling thread alone for short ones; a number above 0 cuts the history into that many stretches
// (fewer when there are fewer entries), whatever its length.
inline constexpr unsigned kAutomaticWorkers = 0;

// Parses the history entries, oldest first, into rows, oldest first. Label lines update `columns`
// and are reported through `on_label` (which may be empty); entries that parse to nothing are
// skipped. The caller keeps the newest `plot_sample_size` rows for the time plot and the newest
// `max_plot_buffer_size` for the analysis views (`newest_rows`). The entries are only read, from
// several threads at once; `on_label` is called on the calling thread. Once `stop` is requested
// the parsing ends within a few thousand entries per thread; the rows and `columns` are then
// incomplete and are to be dropped.
PlotRows rebuild_plot_rows(std::span<const std::string> history_lines, ColumnState& columns,
                           const LabelReplayed& on_label, unsigned workers = kAutomaticWorkers,
                           std::stop_token stop = {});
PlotRows rebuild_plot_rows(const BoundedRing<std::string>& history, ColumnState& columns,
                           const LabelReplayed& on_label, unsigned workers = kAutomaticWorkers,
                           std::stop_token stop = {});
PlotRows rebuild_plot_rows(const TextRingSnapshot<>& history, ColumnState& columns,
                           const LabelReplayed& on_label, unsigned workers = kAutomaticWorkers,
                           std::stop_token stop = {});

// The newest `count` rows of `rows`: all of them when there are fewer, none when `count` is below 1.
std::span<const PlotRow> newest_rows(const PlotRows& rows, long long count);

// What a change of column puts in place: the rows for the time plot and the analysis views, and
// the column state after the replayed label lines.
struct RebuiltRows {
  PlotRowRing plot_data;      // the newest `plot_sample_size` rows, bound `max_plot_buffer_size`
  PlotRowRing raw_plot_data;  // the newest `max_plot_buffer_size` rows, bound the same
  ColumnState columns;
  bool label_replayed = false;  // a label line with content changed the names or the selection
  // The selected column's values of `plot_data`'s newest `plot_sample_size` rows, read here so that
  // the first redraw after the install does not read every row.
  PlotColumnCache column_values;
};

// The whole rebuild of the rows from `history`, starting from `columns`; any thread. After a stop
// request the result is incomplete and is to be dropped.
RebuiltRows rebuild_rows(const TextRingSnapshot<>& history, ColumnState columns, long long plot_sample_size,
                         long long max_plot_buffer_size, std::stop_token stop = {});

}  // namespace brenvix
