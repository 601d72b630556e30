#pragma once
// The lines of the text view: the shown text split at its line feeds, kept to a bound counted as
// line feeds plus one, so the last line is the one still open (empty after a final line feed).
//
// The bytes lie one after the other in chunks of 64 KB; each line costs its bytes, its line feed
// and 12 bytes of index. Appending and dropping the oldest line cost O(1) besides the bytes, and
// a batch whose own line feeds would push every older line out is stored from its last kept line
// feed on only. Per block of 1024 lines the store keeps the sum of the lines' estimated rows and
// of their UTF-16 lengths, so the scroll bar and the text interface of screen readers find a
// line without walking them all. Lines are named by serial numbers that count every line ever
// begun; the oldest kept line has first_serial(). Qt-free; not synchronised (GUI thread).
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "containers/bounded_ring.h"
#include "text/line_batch.h"

namespace brenvix {

// Which text of a batch of pieces can still be among the last `max_lines` lines (counted as line
// feeds plus one) once they are all appended. Found once per batch, by whoever prepares the batch
// for the view, and handed to LineStore::append with the pieces from `first_piece` on; a piece may
// gain a prefix in between (a time stamp, which holds no line feed), since the cut is counted from
// the piece's end.
struct KeptText {
  // The piece holding the line feed that starts the kept lines, or 0 when the pieces hold fewer
  // line feeds than that; the count of pieces when max_lines < 1 keeps nothing.
  std::size_t first_piece = 0;
  // Set when the batch alone holds `max_lines` line feeds: every line held before it is dropped,
  // and of the first piece only its last `tail_bytes` bytes are kept. Scans only what it returns.
  std::optional<std::size_t> tail_bytes;
};
KeptText kept_text(std::span<const std::string> pieces, long long max_lines);
KeptText kept_text(const LineBatch& pieces, long long max_lines);

class LineStore {
 public:
  LineStore();

  // Appends the text of `pieces`, in order, to the end of the last line, and drops the oldest
  // lines until at most `max_lines` are left (below 1: everything goes and one empty line is
  // left). Bytes that are not UTF-8 are stored as U+FFFD.
  void append(std::span<const std::string> pieces, long long max_lines);
  // The same with the batch's kept text already found: `pieces` are those from kept.first_piece on.
  void append(std::span<const std::string> pieces, long long max_lines, const KeptText& kept);

  // Drops every line; one empty line is left. Serial numbers go on counting.
  void clear();

  std::size_t line_count() const { return starts_.size(); }
  std::uint64_t first_serial() const { return first_serial_; }
  std::uint64_t last_serial() const { return first_serial_ + starts_.size() - 1; }
  bool holds(std::uint64_t serial) const { return serial >= first_serial_ && serial <= last_serial(); }

  // The received text of a line, without its line feed; valid until the next change.
  std::string_view line(std::uint64_t serial) const;
  // What is laid out: the line without the carriage return that ends it when a line feed
  // follows, since CR LF is the line end of most devices.
  std::string_view shown(std::uint64_t serial) const;
  // Cells of the shown line on one row without end.
  std::uint64_t cells(std::uint64_t serial) const { return cells_[serial - first_serial_] & kCellsMask; }

  // Rows are estimated at `columns` cells a row (see estimated_rows()).
  void set_columns(int columns);
  int columns() const { return columns_; }
  std::uint64_t estimated_rows() const;
  std::uint64_t estimated_rows_before(std::uint64_t serial) const;
  std::uint64_t estimated_rows_of(std::uint64_t serial) const;
  // The line whose estimated rows hold estimated row `row` of the whole text, and the row within
  // it; the last line for a row past the end.
  std::uint64_t line_at_estimated_row(std::uint64_t row, std::uint64_t& row_in_line) const;

  // UTF-16 lengths: the lines joined by one line feed each, as screen readers get the text.
  std::uint64_t utf16_length() const;
  std::uint64_t utf16_offset(std::uint64_t serial) const;
  // The line that holds UTF-16 offset `offset` (its line feed included) and the offset in it.
  std::uint64_t line_at_utf16(std::uint64_t offset, std::uint64_t& offset_in_line) const;

  // Bytes of memory held for the text and its index.
  std::size_t bytes_held() const;

  static constexpr std::size_t kChunkBytes = std::size_t{64} * 1024;
  static constexpr std::uint64_t kBlockLines = 1024;

 private:
  struct Chunk {
    std::uint64_t base = 0;  // stream position of data[0]
    std::size_t size = 0;
    std::size_t capacity = 0;
    std::unique_ptr<char[]> data;
  };
  struct Block {
    std::uint64_t rows = 0;
    std::uint64_t utf16 = 0;
  };

  void append_text(std::string_view text, long long max_lines);
  // Writes `bytes` after the open line, keeping the open line in one chunk.
  void write(std::string_view bytes);
  void begin_line();
  void end_line();
  void drop_oldest();
  void set_open_cells(std::uint64_t cells);
  Block& block_of(std::uint64_t serial) {
    return blocks_[serial / kBlockLines - first_serial_ / kBlockLines];
  }
  const Chunk& chunk_at(std::uint64_t position) const;
  // The stored bytes from stream position `start` to `end`, which lie in one chunk.
  std::string_view bytes(std::uint64_t start, std::uint64_t end) const;

  std::deque<Chunk> chunks_;
  std::uint64_t stream_end_ = 0;       // stream position after the last byte
  BoundedRing<std::uint64_t> starts_;  // stream position of each line's first byte
  BoundedRing<std::uint32_t> cells_;   // cells of each shown line (at most 2^31 - 1), kNotAscii
  static constexpr std::uint32_t kNotAscii = 1U << 31;
  static constexpr std::uint32_t kCellsMask = kNotAscii - 1;
  std::uint64_t first_serial_ = 0;
  std::deque<Block> blocks_;  // blocks_[0] holds first_serial_
  std::uint64_t rows_total_ = 0;
  std::uint64_t utf16_total_ = 0;
  int columns_ = 80;
};

}  // namespace brenvix
