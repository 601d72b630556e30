#pragma once
// Event handlers never take the process down: an error that leaves a handler ends only that
// call, is reported as one line for standard error, and the event loop goes on.
#include <exception>
#include <string>
#include <utility>

#include "text/report_line.h"

namespace brenvix {

// Hands "Error in handler <name>: <what>" ("Error in handler <name>" for an error that is no
// std::exception) to `report`; a report that fails in turn is dropped.
template <class Report>
void report_handler_error(const Report& report, const char* name, const char* what) noexcept {
  try {
    std::string line = std::string("Error in handler ") + name;
    if (what != nullptr) line += std::string(": ") + what;
    report(ReportStream::standard_error, line);
  } catch (...) {
  }
}

// Wraps `handler` for a signal; `report` is called like a ReportSink with the line of an error that
// left the handler. The returned callable ignores whatever the signal passes (a checked state, an
// index).
template <class Handler, class Report>
auto guarded(const char* name, Handler handler, Report report) {
  return [name, handler = std::move(handler), report = std::move(report)](auto&&...) {
    try {
      handler();
    } catch (const std::exception& e) {
      report_handler_error(report, name, e.what());
    } catch (...) {
      report_handler_error(report, name, nullptr);
    }
  };
}

}  // namespace brenvix
