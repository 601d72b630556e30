#include "acquisition/history_rebuild.h"

#include <algorithm>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

#include "acquisition/line_grammar.h"
#include "text/time_stamp_prefix.h"

namespace brenvix {
namespace {

// Below this many entries per thread a thread costs more than it saves.
constexpr std::size_t kEntriesPerWorker = 32768;
// Beyond this many threads the stretches only wait for memory.
constexpr unsigned kMostWorkers = 16;
// A stretch looks at the stop request once per this many entries.
constexpr std::size_t kEntriesPerStopCheck = 4096;

// What one stretch of consecutive entries parses to.
struct Stretch {
  std::size_t first = 0;
  std::size_t last = 0;             // one past the stretch's last entry
  PlotRows rows;                    // oldest first
  std::vector<std::size_t> labels;  // the entries that are label lines, in order
  std::exception_ptr error;         // what stopped the stretch, if anything did
};

template <class Entries>
void parse_stretch(const Entries& entries, Stretch& stretch, const std::stop_token& stop) {
  try {
    std::vector<double> values;
    PlotRowWriter rows;
    for (std::size_t i = stretch.first; i < stretch.last; ++i) {
      if ((i - stretch.first) % kEntriesPerStopCheck == 0 && stop.stop_requested()) return;
      const ParsedLine parsed = parse_line(cut_time_stamp_prefix(entries[i]), EmptyFields::drop, values);
      if (parsed.kind == LineKind::numeric) {
        stretch.rows.push_back(rows.add(values));
      } else if (parsed.kind == LineKind::label) {
        stretch.labels.push_back(i);
      }
    }
  } catch (...) {
    stretch.error = std::current_exception();
  }
}

unsigned worker_count(std::size_t entries, unsigned workers) {
  if (workers == kAutomaticWorkers) {
    const auto by_size =
        static_cast<unsigned>(std::min<std::size_t>(entries / kEntriesPerWorker, kMostWorkers));
    workers = std::min(std::max(1u, std::thread::hardware_concurrency()), std::max(1u, by_size));
  }
  return static_cast<unsigned>(std::clamp<std::size_t>(entries, 1, workers));
}

// Parses the entries in `workers` stretches: the calling thread takes the first, one new thread
// each of the others (or the calling thread too, when no thread can be started).
template <class Entries>
std::vector<Stretch> parse_stretches(const Entries& entries, std::size_t count, unsigned workers,
                                     const std::stop_token& stop) {
  std::vector<Stretch> stretches(worker_count(count, workers));
  for (std::size_t k = 0; k < stretches.size(); ++k) {
    stretches[k].first = count * k / stretches.size();
    stretches[k].last = count * (k + 1) / stretches.size();
  }
  std::vector<std::jthread> threads;
  for (std::size_t k = 1; k < stretches.size(); ++k) {
    try {
      threads.emplace_back(
          [&entries, &stretch = stretches[k], &stop] { parse_stretch(entries, stretch, stop); });
    } catch (const std::system_error&) {
      parse_stretch(entries, stretches[k], stop);
    }
  }
  parse_stretch(entries, stretches[0], stop);
  threads.clear();  // joins
  for (const Stretch& stretch : stretches) {
    if (stretch.error) std::rethrow_exception(stretch.error);
  }
  return stretches;
}

// Replays the label lines of all stretches in order. A label line equal to the one before, which
// left the state as it found it, would leave it so again and is not parsed anew.
template <class Entries>
void replay_labels(const Entries& entries, const std::vector<Stretch>& stretches, ColumnState& columns,
                   const LabelReplayed& on_label) {
  std::vector<double> values;
  std::string_view previous;
  bool previous_changed = true;
  bool applied = false;
  for (const Stretch& stretch : stretches) {
    for (const std::size_t i : stretch.labels) {
      const std::string_view line =
          parse_line(cut_time_stamp_prefix(entries[i]), EmptyFields::drop, values).text;
      if (line != previous || previous_changed) {
        const ColumnState before = columns;
        applied = apply_label_line(line, columns);
        previous_changed = !(columns == before);
        previous = line;
      }
      if (!applied || !on_label) continue;
      try {
        on_label(columns);
      } catch (const std::exception&) {
        // A failed redraw of a replayed label line must not stop the rebuild.
      }
    }
  }
}

template <class Entries>
PlotRows rebuild(const Entries& entries, std::size_t count, ColumnState& columns,
                 const LabelReplayed& on_label, unsigned workers, const std::stop_token& stop) {
  std::vector<Stretch> stretches = parse_stretches(entries, count, workers, stop);
  if (stop.stop_requested()) return {};
  replay_labels(entries, stretches, columns, on_label);
  std::size_t total = 0;
  for (const Stretch& stretch : stretches) total += stretch.rows.size();
  PlotRows rows;
  rows.reserve(total);
  for (Stretch& stretch : stretches) {
    std::move(stretch.rows.begin(), stretch.rows.end(), std::back_inserter(rows));
    PlotRows().swap(stretch.rows);
  }
  return rows;
}

}  // namespace

PlotRows rebuild_plot_rows(std::span<const std::string> history_lines, ColumnState& columns,
                           const LabelReplayed& on_label, unsigned workers, std::stop_token stop) {
  return rebuild(history_lines, history_lines.size(), columns, on_label, workers, stop);
}

PlotRows rebuild_plot_rows(const BoundedRing<std::string>& history, ColumnState& columns,
                           const LabelReplayed& on_label, unsigned workers, std::stop_token stop) {
  return rebuild(history, history.size(), columns, on_label, workers, stop);
}

PlotRows rebuild_plot_rows(const TextRingSnapshot<>& history, ColumnState& columns,
                           const LabelReplayed& on_label, unsigned workers, std::stop_token stop) {
  return rebuild(history, history.size(), columns, on_label, workers, stop);
}

std::span<const PlotRow> newest_rows(const PlotRows& rows, long long count) {
  if (count < 1) return {};
  const std::size_t kept = std::min(rows.size(), static_cast<std::size_t>(count));
  return std::span<const PlotRow>(rows).subspan(rows.size() - kept);
}

RebuiltRows rebuild_rows(const TextRingSnapshot<>& history, ColumnState columns, long long plot_sample_size,
                         long long max_plot_buffer_size, std::stop_token stop) {
  RebuiltRows rebuilt;
  PlotRows parsed = rebuild_plot_rows(
      history, columns, [&rebuilt](const ColumnState&) { rebuilt.label_replayed = true; }, kAutomaticWorkers,
      stop);
  const std::span<const PlotRow> plot_rows = newest_rows(parsed, plot_sample_size);
  rebuilt.plot_data = PlotRowRing(plot_rows.begin(), plot_rows.end(), ring_bound(max_plot_buffer_size));
  rebuilt.raw_plot_data = PlotRowRing(std::move(parsed), ring_bound(max_plot_buffer_size));
  rebuilt.columns = std::move(columns);
  if (rebuilt.columns.plot_column && !stop.stop_requested()) {
    rebuilt.column_values.sync(rebuilt.plot_data, *rebuilt.columns.plot_column,
                               static_cast<std::size_t>(std::max(1LL, plot_sample_size)));
  }
  return rebuilt;
}

}  // namespace brenvix
