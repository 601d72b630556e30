/*
 * Checks that a function wrapped by guarded() can be called without an exception getting out,
 * whether the handler throws a std::exception, throws something else, or the reporting of its
 * error fails as well.
 */
#include "ui/handler_guard.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace brenvix {
namespace {

struct Report {
  ReportStream stream;
  std::string line;
};

struct HandlerCase {
  const char* name;
  void (*handler)();
  std::vector<std::string> error_lines;  // each for standard error
};

// Only a std::exception has a message to append; for the thrown 42 the line ends after the
// handler's name.
const HandlerCase kHandlerCases[] = {
    {"returns", [] {}, {}},
    {"throws a std::exception",
     [] { throw std::invalid_argument("Level: expected integer"); },
     {"Error in handler update_wavelet: Level: expected integer"}},
    {"throws something else", [] { throw 42; }, {"Error in handler update_wavelet"}},
};

TEST(HandlerGuardTest, AnErrorLeavingTheHandlerBecomesOneLineForStandardError) {
  for (const HandlerCase& c : kHandlerCases) {
    SCOPED_TRACE(c.name);
    std::vector<Report> reports;
    auto handler =
        guarded("update_wavelet", c.handler, [&reports](ReportStream stream, std::string_view line) {
          // The line arrives as a view, so it is copied to outlast the call.
          reports.push_back({stream, std::string(line)});
        });
    EXPECT_NO_THROW(handler(true, 3));  // whatever the signal passes is ignored
    std::vector<std::string> lines;
    for (const Report& report : reports) {
      EXPECT_EQ(report.stream, ReportStream::standard_error);
      lines.push_back(report.line);
    }
    EXPECT_EQ(lines, c.error_lines);
  }
}

TEST(HandlerGuardTest, AReportThatFailsIsDroppedAndTheCallStillReturns) {
  int attempts = 0;
  auto handler = guarded(
      "save_data", [] { throw std::runtime_error("disk full"); },
      [&attempts](ReportStream, std::string_view) {
        ++attempts;
        throw std::runtime_error("no room for the report");
      });
  EXPECT_NO_THROW(handler());
  // One attempt: a failed report is not tried again, nor reported in turn.
  EXPECT_EQ(attempts, 1);
}

}  // namespace
}  // namespace brenvix
