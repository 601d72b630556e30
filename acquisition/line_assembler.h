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

#include "text/line_batch.h"

namespace brenvix {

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
