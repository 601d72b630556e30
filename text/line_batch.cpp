#include "text/line_batch.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "text/utf8_decode.h"

namespace brenvix {
namespace {

// Adds the offset just past every line feed in text[from, end) to `ends`. Received lines are short,
// so a search call per line would cost more than looking at eight bytes at a time.
void add_line_ends(std::string_view text, std::size_t from, std::vector<std::size_t>& ends) {
  std::size_t at = from;
  if constexpr (std::endian::native == std::endian::little) {
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
    constexpr std::uint64_t kFeeds = 0x0A0A0A0A0A0A0A0AULL;
    for (; at + 8 <= text.size(); at += 8) {
      std::uint64_t word;
      std::memcpy(&word, text.data() + at, sizeof word);
      const std::uint64_t x = word ^ kFeeds;  // a zero byte where a line feed is
      // The top bit of each byte set exactly where x has a zero byte; no carry crosses bytes.
      std::uint64_t feeds = ~(((x & kLow7) + kLow7) | x | kLow7);
      while (feeds != 0) {
        ends.push_back(at + static_cast<std::size_t>(std::countr_zero(feeds) / 8) + 1);
        feeds &= feeds - 1;
      }
    }
  }
  for (; at < text.size(); ++at) {
    if (text[at] == '\n') ends.push_back(at + 1);
  }
}

}  // namespace

void LineBatch::add_decoded(std::string_view bytes) {
  // A line feed is never part of a multi-byte sequence, so decoding many lines at once drops the
  // same bytes as decoding them one by one, and every line feed survives to end its line.
  const std::size_t from = text_.size();
  append_utf8_dropping_invalid(bytes, text_);
  add_line_ends(text_, from, ends_);
  // Text after the last line feed is a piece of its own.
  if (text_.size() > (ends_.empty() ? 0 : ends_.back())) ends_.push_back(text_.size());
}

void LineBatch::add_line(std::string_view line) {
  text_.append(line);
  ends_.push_back(text_.size());
}

void LineBatch::append(const LineBatch& other) {
  const std::size_t base = text_.size();
  text_.append(other.text_);
  const std::size_t first = ends_.size();
  ends_.insert(ends_.end(), other.ends_.begin(), other.ends_.end());
  for (std::size_t i = first; i < ends_.size(); ++i) ends_[i] += base;
}

}  // namespace brenvix
