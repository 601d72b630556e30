#pragma once
// The time-stamp prefix of shown lines, "[HH:MM:SS.mmm] " in local time with the milliseconds
// truncated: written before each line that the text view and the history receive, and cut off again
// when the history is parsed back into plot rows.
#include <chrono>
#include <ctime>
#include <string>
#include <string_view>

namespace brenvix {

// Formats prefixes quickly for whole batches of lines: the local-time conversion is done once per
// second and reused, so stamping 10,000 lines costs little more than copying them. Not
// thread-safe; the GUI thread owns one.
class TimeStampFormatter {
 public:
  // Appends the prefix for `when` to `out`.
  void append_prefix(std::chrono::system_clock::time_point when, std::string& out);
  std::string prefix(std::chrono::system_clock::time_point when) {
    std::string out;
    append_prefix(when, out);
    return out;
  }

 private:
  std::time_t cached_second_ = -1;
  char cached_hms_[9] = {};  // "HH:MM:SS" and its terminator
};

// The line of one history entry: for an entry that begins with "[" and holds "] ", the text after
// the first "] "; otherwise the whole entry. A prefix is known only by this shape, so any
// bracketed text that begins an entry is cut as one.
std::string_view cut_time_stamp_prefix(std::string_view entry);

}  // namespace brenvix
