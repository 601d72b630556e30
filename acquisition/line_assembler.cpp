#include "acquisition/line_assembler.h"

namespace brenvix {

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
