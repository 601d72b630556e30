// The line grammar on the GUI thread's hot path and the rebuild of the plot rows from the history.
// Lines per second are the figures to watch: a fast device sends several thousand lines a second,
// and a change of column re-parses up to 10,000 history entries at once.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "acquisition/column_names.h"
#include "acquisition/history_rebuild.h"
#include "acquisition/line_grammar.h"
#include "text/number_syntax.h"

namespace {

// 1024 different lines like "1.234,56.78,-9.1e2\n", so branch predictors cannot learn one line.
std::vector<std::string> numeric_lines(const char* prefix = "") {
  std::vector<std::string> lines;
  unsigned state = 12345;
  auto next = [&state] {
    state = state * 1103515245u + 12345u;
    return static_cast<double>((state >> 8) % 100000);
  };
  for (int i = 0; i < 1024; ++i) {
    char text[96];
    std::snprintf(text, sizeof text, "%s%.3f,%.2f,%.1e\n", prefix, next() / 1000.0, next() / 100.0, -next());
    lines.emplace_back(text);
  }
  return lines;
}

std::size_t total_size(const std::vector<std::string>& lines) {
  std::size_t bytes = 0;
  for (const std::string& line : lines) bytes += line.size();
  return bytes;
}

// Strip, delimiter choice, split and conversion of every field: the live parser's grammar.
void BM_ParseNumericLine(benchmark::State& state) {
  const std::vector<std::string> lines = numeric_lines();
  std::vector<double> values;
  for (auto _ : state) {
    for (const std::string& line : lines) {
      const brenvix::ParsedLine parsed = brenvix::parse_line(line, brenvix::EmptyFields::keep, values);
      benchmark::DoNotOptimize(parsed.kind);
      benchmark::DoNotOptimize(values.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long long>(lines.size()));
  state.SetBytesProcessed(state.iterations() * static_cast<long long>(total_size(lines)));
}
BENCHMARK(BM_ParseNumericLine);

// As above, with the shared row that the parser stores for every numeric line.
void BM_ParseNumericLineIntoRow(benchmark::State& state) {
  const std::vector<std::string> lines = numeric_lines();
  std::vector<double> values;
  for (auto _ : state) {
    for (const std::string& line : lines) {
      if (brenvix::parse_line(line, brenvix::EmptyFields::keep, values).kind == brenvix::LineKind::numeric) {
        brenvix::PlotRow row = brenvix::make_plot_row(values);
        benchmark::DoNotOptimize(row.begin());
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long long>(lines.size()));
}
BENCHMARK(BM_ParseNumericLineIntoRow);

// One field on its own: ASCII (read where it stands) and with Unicode digits (converted first).
void BM_ParseNumberField(benchmark::State& state) {
  const std::vector<std::string> fields =
      state.range(0) == 0 ? std::vector<std::string>{"1.234", "56.78", "-9.1e2", " 42 ", "1_000.5"}
                          : std::vector<std::string>{"\xd9\xa1.\xd9\xa2", "\xef\xbc\x95\xef\xbc\x96",
                                                     "\xc2\xa0"
                                                     "7",
                                                     "-\xd9\xa9"
                                                     "e2",
                                                     "\xe3\x80\x80"
                                                     "3"};
  for (auto _ : state) {
    for (const std::string& field : fields) benchmark::DoNotOptimize(brenvix::parse_number_field(field));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long long>(fields.size()));
  state.SetLabel(state.range(0) == 0 ? "ascii" : "unicode");
}
BENCHMARK(BM_ParseNumberField)->Arg(0)->Arg(1);

// A field of a million digits, which no line length stops: in the fraction, in the exponent, and
// as Arabic-Indic digits (converted to ASCII first). Each must stay far below a GUI event's 50 ms.
void BM_ParseMillionDigitField(benchmark::State& state) {
  std::string field;
  if (state.range(0) == 0) field = "0." + std::string(1'000'000, '0') + "1e999999";
  if (state.range(0) == 1) field = "1.5e-" + std::string(1'000'000, '9');
  if (state.range(0) == 2) {
    field = "\xd9\xa1.";
    for (int i = 0; i < 1'000'000; ++i) field += "\xd9\xa7";
  }
  for (auto _ : state) benchmark::DoNotOptimize(brenvix::parse_number_field(field));
  state.SetBytesProcessed(state.iterations() * static_cast<long long>(field.size()));
  state.SetLabel(state.range(0) == 0 ? "fraction" : state.range(0) == 1 ? "exponent" : "unicode");
}
BENCHMARK(BM_ParseMillionDigitField)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// A change of column with the largest history offered: 10,000 time-stamped entries with a label
// line among them, parsed into rows and cut to the two lists' sizes.
void BM_RebuildTenThousandEntries(benchmark::State& state) {
  const std::vector<std::string> lines = numeric_lines("[12:34:56.789] ");
  std::vector<std::string> history;
  history.push_back("[12:00:00.000] #setlabel a,b,c\n");
  while (history.size() < 10'000) history.push_back(lines[history.size() % lines.size()]);
  for (auto _ : state) {
    brenvix::ColumnState columns;
    columns.column_var = "b";
    columns.plot_column = 1;
    const brenvix::PlotRows rows = brenvix::rebuild_plot_rows(history, columns, nullptr);
    const auto plot = brenvix::newest_rows(rows, 200);
    const auto raw = brenvix::newest_rows(rows, 10'000);
    benchmark::DoNotOptimize(plot.data());
    benchmark::DoNotOptimize(raw.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long long>(history.size()));
  state.SetBytesProcessed(state.iterations() * static_cast<long long>(total_size(history)));
}
BENCHMARK(BM_RebuildTenThousandEntries)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
