#include "acquisition/line_assembler.h"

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
  std::string decoded = decode_utf8_dropping_invalid(bytes);
  const std::size_t from = text_.size();
  if (text_.empty()) {
    text_ = std::move(decoded);
  } else {
    text_ += decoded;
  }
  add_line_ends(text_, from, ends_);
  // Text after the last line feed is a piece of its own.
  if (text_.size() > (ends_.empty() ? 0 : ends_.back())) ends_.push_back(text_.size());
}

void LineAssembler::feed(std::string_view chunk, LineBatch& lines) {
  if (!pending_.empty()) {
    const std::size_t feed = chunk.find('\n');
    if (feed == std::string_view::npos) {
      pending_.append(chunk);
      return;
    }
    // Decoded as one piece, so a character split between two reads stays whole.
    pending_.append(chunk.substr(0, feed + 1));
    lines.add_decoded(pending_);
    release_pending();
    chunk.remove_prefix(feed + 1);
  }
  const std::size_t last_feed = chunk.rfind('\n');
  if (last_feed != std::string_view::npos) {
    lines.add_decoded(chunk.substr(0, last_feed + 1));
    chunk.remove_prefix(last_feed + 1);
  }
  pending_.append(chunk);
}

void LineAssembler::flush(LineBatch& lines) {
  if (pending_.empty()) return;
  lines.add_decoded(pending_);
  release_pending();
}

void LineAssembler::release_pending() {
  // A rare very long line should not pin its buffer for the rest of the connection.
  if (pending_.capacity() > kKeptCapacity) {
    std::string().swap(pending_);
  } else {
    pending_.clear();
  }
}

}  // namespace brenvix
