/*
 * Writes the time prefix of a line and cuts it off again. Formatting keeps the last second's local
 * time text in the object, so calls within one second only renew the milliseconds.
 */
#include "text/time_stamp_prefix.h"

#include <cstdio>

namespace brenvix {

void TimeStampFormatter::append_prefix(std::chrono::system_clock::time_point when, std::string& out) {
  using namespace std::chrono;
  const auto since_epoch = when.time_since_epoch();
  // floor, not truncation toward zero, so times before the epoch still give 0..999 ms
  const auto whole_seconds = floor<seconds>(since_epoch);
  const auto millis = duration_cast<milliseconds>(since_epoch - whole_seconds).count();
  const std::time_t second = static_cast<std::time_t>(whole_seconds.count());
  if (second != cached_second_) {
    std::tm local{};
    localtime_r(&second, &local);
    std::snprintf(cached_hms_, sizeof cached_hms_, "%02d:%02d:%02d", local.tm_hour, local.tm_min,
                  local.tm_sec);
    cached_second_ = second;
  }
  // Zero padding keeps the field three wide: 47 ms becomes "047".
  char ms[4] = {static_cast<char>('0' + millis / 100), static_cast<char>('0' + millis / 10 % 10),
                static_cast<char>('0' + millis % 10), '\0'};
  out.push_back('[');
  out.append(cached_hms_, 8);
  out.push_back('.');
  out.append(ms, 3);
  out.append("] ");
}

std::string_view cut_time_stamp_prefix(std::string_view entry) {
  if (!entry.starts_with('[')) return entry;
  const std::size_t close = entry.find("] ");
  // The result is a view into the entry's own characters, so it must not outlive them. An entry
  // without "] " comes back whole.
  return close == std::string_view::npos ? entry : entry.substr(close + 2);
}

}  // namespace brenvix
