#pragma once
// Lines stored back to back in one text with the end of each line, so that gathering, queueing and
// handing over a batch of lines costs no allocation per line. The reader gathers the lines of one
// read in a batch, the line queues hold their lines in one, and the window takes a queue's content
// as one. A line is any text, usually ending in its line feed; empty lines are kept.
//
// Not thread-safe: a batch belongs to one thread at a time.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace brenvix {

class LineBatch {
 public:
  std::size_t size() const { return ends_.size(); }
  bool empty() const { return ends_.empty(); }

  // Line `index` (< size()), valid until the batch changes.
  std::string_view line(std::size_t index) const {
    const std::size_t begin = index == 0 ? 0 : ends_[index - 1];
    return {text_.data() + begin, ends_[index] - begin};
  }

  // Decodes `bytes` as UTF-8, dropping undecodable bytes, and adds one line per line feed, plus the
  // text after the last line feed as a piece when any is left. A line feed is never part of a
  // multi-byte sequence, so decoding many lines at once drops the same bytes as one by one.
  void add_decoded(std::string_view bytes);

  // Adds `line` as one line, as it is.
  void add_line(std::string_view line);

  // Adds the lines of `other` after these, in order.
  void append(const LineBatch& other);

  // Bytes of storage held, used or not.
  std::size_t capacity_bytes() const { return text_.capacity() + ends_.capacity() * sizeof(std::size_t); }

  // Forgets the lines and keeps the storage for the next read.
  void clear() {
    text_.clear();
    ends_.clear();
  }

 private:
  std::string text_;
  std::vector<std::size_t> ends_;  // offset in text_ just past each line
};

}  // namespace brenvix
