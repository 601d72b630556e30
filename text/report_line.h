#pragma once
// One-line reports: the lines the program writes to standard output or standard error once its
// window exists (a configuration file that cannot be read or written, an icon that cannot be
// loaded, a refused decomposition, an error that left an event handler). They all pass through
// one sink, so that a test can read them instead of the process's streams.
//
// Threads: the program calls its sink on the GUI thread only; the reader thread reports nothing.
// `print_report_line` may be called from any thread (it writes each line with one stdio call), but
// a sink put in its place need not be safe to call from more than one thread.
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace brenvix {

enum class ReportStream { standard_output, standard_error };

// Receives one report; `line` comes without its closing line feed, though a message quoted in it
// may hold line feeds of its own.
using ReportSink = std::function<void(ReportStream stream, std::string_view line)>;

// Writes `line` and a line feed to `file` with one call and flushes the file, so that a report
// shows whole and at once even on a pipe. A failed write is dropped: there is nowhere to report it.
inline void write_report_line(std::FILE* file, std::string_view line) {
  std::string whole(line);
  whole += '\n';
  [[maybe_unused]] const std::size_t written = std::fwrite(whole.data(), 1, whole.size(), file);
  std::fflush(file);
}

// The program's own sink: each line to standard output or standard error as its stream says.
inline void print_report_line(ReportStream stream, std::string_view line) {
  write_report_line(stream == ReportStream::standard_error ? stderr : stdout, line);
}

}  // namespace brenvix
