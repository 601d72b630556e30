#include "text/time_stamp_prefix.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <utility>

namespace brenvix {
namespace {

using namespace std::chrono;

system_clock::time_point local_time(int h, int m, int s, int microseconds) {
  std::tm t{};
  t.tm_year = 2025 - 1900;
  t.tm_mon = 0;
  t.tm_mday = 31;
  t.tm_hour = h;
  t.tm_min = m;
  t.tm_sec = s;
  t.tm_isdst = -1;
  return system_clock::from_time_t(std::mktime(&t)) + microseconds * 1us;
}

TEST(TimeStampPrefix, MillisecondsAreTruncatedNotRounded) {
  TimeStampFormatter f;
  EXPECT_EQ(f.prefix(local_time(14, 3, 7, 125999)), "[14:03:07.125] ");
  EXPECT_EQ(f.prefix(local_time(14, 3, 7, 999999)), "[14:03:07.999] ");
  EXPECT_EQ(f.prefix(local_time(0, 0, 0, 0)), "[00:00:00.000] ");
  // The cached second is refreshed when the second changes.
  EXPECT_EQ(f.prefix(local_time(23, 59, 59, 1000)), "[23:59:59.001] ");
  EXPECT_EQ(f.prefix(local_time(14, 3, 8, 0)), "[14:03:08.000] ");
}

TEST(TimeStampPrefix, CutsThePrefixByItsShape) {
  const std::pair<std::string, std::string> cases[] = {
      {"[12:00:00.000] 1,2,3\n", "1,2,3\n"},
      {"[ok] 4,5\n", "4,5\n"},
      {"[a] [b] 1\n", "[b] 1\n"},  // only the first "] " counts
      {"[] 1\n", "1\n"},
      {"[x]] 1\n", "1\n"},
      {"[ok]4,5\n", "[ok]4,5\n"},  // no "] "
      {"x [a] 1\n", "x [a] 1\n"},  // does not begin with "["
      {"[", "["},
      {"", ""},
  };
  for (const auto& [entry, line] : cases) EXPECT_EQ(cut_time_stamp_prefix(entry), line) << entry;
}

// A stamped line gives back exactly the line, whatever the line holds, brackets and an empty line
// included.
TEST(TimeStampPrefix, CuttingAStampedLineGivesTheLineBack) {
  const std::string lines[] = {"1,2,3\n", "", "\n", "[ok] 4,5\n", "] x", "[", "temp: 23.5", "a] b\r\n"};
  TimeStampFormatter f;
  for (const auto& when :
       {local_time(0, 0, 0, 0), local_time(9, 59, 59, 999999), local_time(23, 0, 1, 500)}) {
    for (const std::string& line : lines) {
      std::string entry;
      f.append_prefix(when, entry);
      entry += line;
      EXPECT_EQ(cut_time_stamp_prefix(entry), line) << entry;
    }
  }
}

}  // namespace
}  // namespace brenvix
