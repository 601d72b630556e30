#pragma once
// Cuts the received byte stream into lines.
//
// A line feed ends a line and stays in it; a carriage return does not end a line; a line has no
// length limit. When the device falls silent for the read time-out, the caller ends the bytes
// gathered so far as a piece of their own with `flush`. Each line or piece is decoded with
// `decode_utf8_dropping_invalid`, so a character split across two reads of one line survives,
// while one cut by a time-out is lost; a result that decodes to nothing is not a line.
//
// Not thread-safe: one assembler and its batch belong to one reader.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace brenvix {

// Decoded lines stored back to back in one text with the end of each line, so that gathering the
// lines of a read costs no allocation per line; the reader copies each line once into each queue.
class LineBatch {
 public:
  std::size_t size() const { return ends_.size(); }
  bool empty() const { return ends_.empty(); }

  // Line `index` (< size()), valid until the batch changes.
  std::string_view line(std::size_t index) const {
    const std::size_t begin = index == 0 ? 0 : ends_[index - 1];
    return {text_.data() + begin, ends_[index] - begin};
  }

  // Forgets the lines and keeps the storage for the next read.
  void clear() {
    text_.clear();
    ends_.clear();
  }

 private:
  friend class LineAssembler;
  // Decodes `bytes` and adds one line per line feed, plus the text after the last line feed as a
  // piece when any is left.
  void add_decoded(std::string_view bytes);

  std::string text_;
  std::vector<std::size_t> ends_;  // offset in text_ just past each line
};

class LineAssembler {
 public:
  // Adds to `lines` every line that `chunk` completes and keeps the bytes after the last line
  // feed for the next call.
  void feed(std::string_view chunk, LineBatch& lines);

  // Ends the bytes gathered since the last line feed as a piece (time-out, stop, failed read) and
  // adds it to `lines` unless it decodes to nothing.
  void flush(LineBatch& lines);

  // True while bytes of an unfinished line are held.
  bool has_pending() const { return !pending_.empty(); }

 private:
  static constexpr std::size_t kKeptCapacity = std::size_t{1} << 20;
  void release_pending();

  std::string pending_;
};

}  // namespace brenvix
