#include "acquisition/line_assembler.h"

#include <cstring>

#include "text/utf8_decode.h"

namespace brenvix {
namespace {

void append_decoded(std::string_view bytes, std::vector<std::string>& lines) {
  std::string text = decode_utf8_dropping_invalid(bytes);
  if (!text.empty()) lines.push_back(std::move(text));
}

}  // namespace

void LineAssembler::feed(std::string_view chunk, std::vector<std::string>& lines) {
  const char* const end = chunk.data() + chunk.size();
  const char* start = chunk.data();
  while (start != end) {
    const auto* feed =
        static_cast<const char*>(std::memchr(start, '\n', static_cast<std::size_t>(end - start)));
    if (feed == nullptr) {
      pending_.append(start, end);
      return;
    }
    const std::string_view line(start, static_cast<std::size_t>(feed + 1 - start));
    if (pending_.empty()) {
      append_decoded(line, lines);
    } else {
      // Decoded as one piece, so a character split between the two reads stays whole.
      pending_.append(line);
      append_decoded(pending_, lines);
      release_pending();
    }
    start = feed + 1;
  }
}

void LineAssembler::flush(std::vector<std::string>& lines) {
  if (pending_.empty()) return;
  append_decoded(pending_, lines);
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
