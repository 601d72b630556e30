/*
 * Checks the time-of-day prefix against fixed local times, with one formatter kept across calls
 * whose times go backwards as well as forwards.
 */
#include "window/time_stamp.h"

#include <gtest/gtest.h>

#include <ctime>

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
  // Lets mktime work out daylight saving, so the hour reads back unchanged in the machine's zone.
  t.tm_isdst = -1;
  return system_clock::from_time_t(std::mktime(&t)) + microseconds * 1us;
}

TEST(TimeStamp, MillisecondsAreTruncatedNotRounded) {
  TimeStampFormatter f;
  EXPECT_EQ(f.prefix(local_time(14, 3, 7, 125999)), "[14:03:07.125] ");
  // Rounding would carry this into 14:03:08.000.
  EXPECT_EQ(f.prefix(local_time(14, 3, 7, 999999)), "[14:03:07.999] ");
  EXPECT_EQ(f.prefix(local_time(0, 0, 0, 0)), "[00:00:00.000] ");
  // The cached second is refreshed when the second changes.
  EXPECT_EQ(f.prefix(local_time(23, 59, 59, 1000)), "[23:59:59.001] ");
  EXPECT_EQ(f.prefix(local_time(14, 3, 8, 0)), "[14:03:08.000] ");
}

}  // namespace
}  // namespace brenvix
