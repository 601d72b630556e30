/*
 * Cuts incoming pieces into lines and keeps sums about those lines current as they arrive and
 * leave. A batch is first trimmed to what can survive; then each finished line is measured,
 * written, closed and counted against the bound before the next one opens, and each step relies on
 * what the one before left behind. Stream positions and serial numbers only grow. starts_, cells_,
 * blocks_ and the two totals describe the same lines, so they have to change together. Lookups
 * skip whole blocks by their sums and walk single lines only in the block that is left.
 */
#include "ui/text_view/line_store.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>

#include "text/utf8_decode.h"
#include "ui/text_view/row_wrap.h"
#include "ui/text_view/text_cells.h"

namespace brenvix {
namespace {

// Where the kept text of a batch begins: just after the line feed that is max_lines-th from the
// end, when the batch holds that many. `line_at(i)` gives piece i as a string_view.
template <class LineAt>
KeptText find_kept_text(std::size_t count, LineAt line_at, long long max_lines) {
  // A first piece equal to the count leaves the caller an empty span.
  if (max_lines < 1) return KeptText{count, std::nullopt};
  long long to_find = max_lines;
  for (std::size_t i = count; i-- > 0;) {
    const std::string_view piece = line_at(i);
    // For {"a\nb\n", "c"} and two lines, "c" holds no line feed, the feed at byte 3 leaves one to
    // find, and the one at byte 1 ends the search: piece 0 with a tail of 2 bytes, which gives the
    // lines "b" and "c".
    for (std::size_t end = piece.size(); end > 0;) {
      const std::size_t line_feed = piece.rfind('\n', end - 1);
      if (line_feed == std::string_view::npos) break;
      if (--to_find == 0) return KeptText{i, piece.size() - (line_feed + 1)};
      end = line_feed;
    }
  }
  return KeptText{};
}

// `text` with every byte that is not part of valid UTF-8 replaced by U+FFFD.
std::string replace_invalid(std::string_view text) {
  std::string valid;
  valid.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const Utf8Step step = decode_utf8_step(text, pos);
    if (step.fault == Utf8Fault::none) {
      valid.append(text.substr(pos, step.length));
    } else {
      valid.append("\xEF\xBF\xBD");
    }
    pos += step.length;
  }
  return valid;
}

// Lets append() store a valid piece without copying it first; ASCII bytes pass without a decoding
// call.
bool valid_utf8(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const auto byte = static_cast<unsigned char>(text[pos]);
    if (byte < 0x80) {
      ++pos;
      continue;
    }
    const Utf8Step step = decode_utf8_step(text, pos);
    if (step.fault != Utf8Fault::none) return false;
    pos += step.length;
  }
  return true;
}

}  // namespace

KeptText kept_text(std::span<const std::string> pieces, long long max_lines) {
  return find_kept_text(
      pieces.size(), [&](std::size_t i) { return std::string_view(pieces[i]); }, max_lines);
}

KeptText kept_text(const LineBatch& pieces, long long max_lines) {
  return find_kept_text(
      pieces.size(), [&](std::size_t i) { return pieces.line(i); }, max_lines);
}

// cells_ takes its bound from starts_, which is declared earlier and therefore built earlier. The
// first line is opened at once because last_serial() and the code that extends the open line need
// at least one entry.
LineStore::LineStore() : starts_(std::numeric_limits<std::size_t>::max()), cells_(starts_.bound()) {
  begin_line();
}

void LineStore::append(std::span<const std::string> pieces, long long max_lines) {
  const KeptText kept = kept_text(pieces, max_lines);
  append(pieces.subspan(std::min(kept.first_piece, pieces.size())), max_lines, kept);
}

void LineStore::append(std::span<const std::string> pieces, long long max_lines, const KeptText& kept) {
  if (max_lines < 1) {
    clear();
    return;
  }
  const auto bound = static_cast<std::size_t>(max_lines);
  if (starts_.bound() < bound) {
    // A higher bound than before: the rings must hold that many before lines are added.
    starts_.set_bound(bound);
    cells_.set_bound(bound);
  }
  std::size_t offset = 0;
  if (kept.tail_bytes && !pieces.empty()) {
    // Every line held now, and everything before the cut, would be trimmed at once.
    clear();
    // The cut is counted from the end: 10 bytes with a tail of 4 start at byte 6. The min keeps
    // the subtraction from wrapping when the tail is longer than the piece.
    offset = pieces.front().size() - std::min(*kept.tail_bytes, pieces.front().size());
  }
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const std::string_view text = std::string_view(pieces[i]).substr(i == 0 ? offset : 0);
    if (!valid_utf8(text)) {
      append_text(replace_invalid(text), max_lines);
    } else {
      append_text(text, max_lines);
    }
  }
  while (line_count() > bound) drop_oldest();
  starts_.set_bound(bound);  // gives back the slots of a higher bound
  cells_.set_bound(bound);
}

// Takes valid UTF-8 and a max_lines of at least 1. The text continues the open line; each line
// feed closes that line and opens another, so text that ends in a line feed leaves an empty open
// line behind.
void LineStore::append_text(std::string_view text, long long max_lines) {
  const auto bound = static_cast<std::size_t>(max_lines);
  while (!text.empty()) {
    const std::size_t line_feed = text.find('\n');
    const std::string_view body = text.substr(0, line_feed);
    if (!body.empty()) {
      // Measuring goes on from the cells the open line already has, so a tab at the start of a
      // later piece still lands on the right stop.
      const TextMeasure measure = measure_text(body, cells(last_serial()));
      set_open_cells(measure.column);
      // The flag is set after the cell count and survives later updates: one non-ASCII piece marks
      // the line for as long as it is kept.
      if (!measure.ascii) cells_.back() |= kNotAscii;
      // Line feeds are left out of these sums; the UTF-16 queries add one per line themselves.
      block_of(last_serial()).utf16 += measure.utf16;
      utf16_total_ += measure.utf16;
    }
    write(text.substr(0, line_feed == std::string_view::npos ? text.size() : line_feed + 1));
    if (line_feed == std::string_view::npos) return;
    // Has to follow write(), because it looks for the carriage return just before the stored line
    // feed. Room is then made before the next line is begun, so the bound is not exceeded even for
    // a moment; with a bound of 1 the line just closed goes too.
    end_line();
    while (line_count() >= bound) drop_oldest();
    begin_line();
    text.remove_prefix(line_feed + 1);
  }
}

void LineStore::write(std::string_view bytes) {
  if (bytes.empty()) return;
  if (chunks_.empty() || chunks_.back().capacity - chunks_.back().size < bytes.size()) {
    // The open line moves on with the new bytes, so that every line lies in one chunk; doubling
    // keeps a line that grows piece by piece linear in its length.
    const std::uint64_t open_start = starts_.back();
    const std::size_t open_length = stream_end_ - open_start;
    Chunk fresh;
    fresh.base = open_start;
    // An open line of 60,000 bytes that gains 10,000 gets a chunk of 140,000; shorter lines get
    // the standard size.
    fresh.capacity = std::max(kChunkBytes, 2 * (open_length + bytes.size()));
    // A plain new[] leaves the buffer unset, which spares clearing it; only bytes below size are
    // read.
    fresh.data.reset(new char[fresh.capacity]);
    if (open_length > 0) {
      Chunk& last = chunks_.back();
      std::memcpy(fresh.data.get(), last.data.get() + (open_start - last.base), open_length);
      // The moved bytes now belong to the new chunk, so the old one has to end where the open line
      // starts. An old chunk that held nothing else goes, as it would share its base with the new
      // one.
      last.size -= open_length;
      if (last.size == 0) chunks_.pop_back();
    }
    fresh.size = open_length;
    chunks_.push_back(std::move(fresh));
  }
  Chunk& last = chunks_.back();
  std::memcpy(last.data.get() + last.size, bytes.data(), bytes.size());
  last.size += bytes.size();
  stream_end_ += bytes.size();
}

void LineStore::begin_line() {
  const std::uint64_t serial = first_serial_ + starts_.size();
  while (blocks_.size() <= serial / kBlockLines - first_serial_ / kBlockLines) blocks_.emplace_back();
  starts_.push_back(stream_end_);
  cells_.push_back(0);
  // An empty line counts as one row; set_open_cells() later adds only the difference.
  block_of(serial).rows += 1;
  rows_total_ += 1;
}

void LineStore::end_line() {
  // A carriage return before the line feed is the line end of most devices, not a mark.
  // The line and its line feed were just written to the end of the last chunk.
  const Chunk& last = chunks_.back();
  // The length includes the line feed, so 2 is the least that leaves a byte before it. Only the
  // cells give up the carriage return; the UTF-16 sums go on counting it, as line() returns it.
  const bool ends_with_cr = stream_end_ - starts_.back() >= 2 && last.data[last.size - 2] == '\r';
  const auto cr_cells = static_cast<std::uint64_t>(mark_cells('\r'));
  if (ends_with_cr && cells(last_serial()) >= cr_cells) {
    set_open_cells(cells(last_serial()) - cr_cells);
  }
}

void LineStore::drop_oldest() {
  const std::uint64_t serial = first_serial_;
  Block& block = block_of(serial);
  // Rows and units are worked out before the pops, since both are read through the entries that
  // are about to go.
  const std::uint64_t rows = estimated_rows_of(serial);
  // The oldest line goes only once its line feed is written, also when it is the only one. An
  // ASCII line has one unit a byte, so its bytes need not be read.
  const std::uint64_t start = starts_[0];
  const std::uint64_t end = (starts_.size() > 1 ? starts_[1] : stream_end_) - 1;
  const std::uint64_t units =
      (cells_.front() & kNotAscii) != 0 ? utf16_units(bytes(start, end)) : end - start;
  block.rows -= rows;
  block.utf16 -= units;
  rows_total_ -= rows;
  utf16_total_ -= units;
  starts_.pop_front();
  cells_.pop_front();
  ++first_serial_;
  // At a multiple of kBlockLines the front block has lost its last line. Popping it keeps
  // blocks_[0] the block of first_serial_, on which block_of() rests.
  if (first_serial_ % kBlockLines == 0) blocks_.pop_front();
  // Chunks that hold nothing kept any more go; the last one is reused once it is empty.
  const std::uint64_t kept_from = starts_.empty() ? stream_end_ : starts_.front();
  while (!chunks_.empty() && chunks_.front().base + chunks_.front().size <= kept_from) {
    // The emptied buffer is moved to the end of the stream for the next write. The break is
    // needed, because the loop condition still holds for the moved chunk.
    if (chunks_.size() == 1) {
      chunks_.front().base = stream_end_;
      chunks_.front().size = 0;
      break;
    }
    chunks_.pop_front();
  }
}

void LineStore::clear() {
  // Taken before starts_ is emptied, so no serial is given out twice. stream_end_ is not reset
  // either; the next chunk simply starts there.
  const std::uint64_t next_serial = first_serial_ + starts_.size();
  chunks_.clear();
  starts_.clear();
  cells_.clear();
  blocks_.clear();
  rows_total_ = 0;
  utf16_total_ = 0;
  first_serial_ = next_serial;
  begin_line();
}

void LineStore::set_open_cells(std::uint64_t cells) {
  const std::uint64_t before = estimated_rows_of(last_serial());
  // The cap keeps a huge count out of the bit that holds kNotAscii. At 80 columns, growing from 79
  // to 161 cells turns 1 row into 3 and adds 2 to both sums.
  cells_.back() =
      (cells_.back() & kNotAscii) | static_cast<std::uint32_t>(std::min<std::uint64_t>(cells, kCellsMask));
  const std::uint64_t after = estimated_rows_of(last_serial());
  block_of(last_serial()).rows += after - before;  // wraps round correctly when it shrinks
  rows_total_ += after - before;
}

// Finds the last chunk whose base is not above `position`, which needs the bases in ascending
// order. With no chunks it returns one without data, which bytes() turns into an empty view.
const LineStore::Chunk& LineStore::chunk_at(std::uint64_t position) const {
  static const Chunk kNone;
  if (chunks_.empty()) return kNone;
  auto after = std::upper_bound(chunks_.begin(), chunks_.end(), position,
                                [](std::uint64_t p, const Chunk& chunk) { return p < chunk.base; });
  return after == chunks_.begin() ? chunks_.front() : *(after - 1);
}

// The caller must pass a held serial; nothing is checked here. A closed line ends one byte before
// the next start, which leaves out its line feed; the open line has none and runs to the end of
// the stream.
std::string_view LineStore::line(std::uint64_t serial) const {
  const std::size_t index = serial - first_serial_;
  return bytes(starts_[index], index + 1 < starts_.size() ? starts_[index + 1] - 1 : stream_end_);
}

std::string_view LineStore::bytes(std::uint64_t start, std::uint64_t end) const {
  const Chunk& chunk = chunk_at(start);
  if (!chunk.data || end == start) return {};
  return {chunk.data.get() + (start - chunk.base), static_cast<std::size_t>(end - start)};
}

std::string_view LineStore::shown(std::uint64_t serial) const {
  std::string_view text = line(serial);
  // While "ok\r" is the open line its carriage return is still shown; once the line feed arrives
  // the text shrinks to "ok", in step with the cells that end_line() takes off.
  if (serial != last_serial() && !text.empty() && text.back() == '\r') text.remove_suffix(1);
  return text;
}

void LineStore::set_columns(int columns) {
  columns = std::max(columns, 1);
  if (columns == columns_) return;
  columns_ = columns;
  // Only the row sums depend on the width, so the UTF-16 sums stay. The new rows come from the
  // stored cell counts, without reading any text.
  for (Block& block : blocks_) block.rows = 0;
  rows_total_ = 0;
  for (std::size_t i = 0; i < cells_.size(); ++i) {
    // The namespace is spelled out because the member estimated_rows() hides the free function.
    const std::uint64_t rows = brenvix::estimated_rows(cells_[i] & kCellsMask, columns_);
    block_of(first_serial_ + i).rows += rows;
    rows_total_ += rows;
  }
}

std::uint64_t LineStore::estimated_rows() const {
  return rows_total_;
}

std::uint64_t LineStore::estimated_rows_of(std::uint64_t serial) const {
  return brenvix::estimated_rows(cells(serial), columns_);
}

std::uint64_t LineStore::estimated_rows_before(std::uint64_t serial) const {
  const std::size_t block = serial / kBlockLines - first_serial_ / kBlockLines;
  std::uint64_t rows = 0;
  for (std::size_t b = 0; b < block; ++b) rows += blocks_[b].rows;
  for (std::uint64_t s = std::max(first_serial_, serial - serial % kBlockLines); s < serial; ++s) {
    rows += estimated_rows_of(s);
  }
  return rows;
}

std::uint64_t LineStore::line_at_estimated_row(std::uint64_t row, std::uint64_t& row_in_line) const {
  std::uint64_t serial = first_serial_;
  for (const Block& block : blocks_) {
    if (row < block.rows) break;
    row -= block.rows;
    // Jumps to the first line of the next block: 1000 goes to 1024, then to 2048. After the last
    // block this can pass the last line, hence the min below.
    serial = (serial / kBlockLines + 1) * kBlockLines;
  }
  serial = std::min(serial, last_serial());
  for (; serial < last_serial(); ++serial) {
    const std::uint64_t rows = estimated_rows_of(serial);
    if (row < rows) break;
    row -= rows;
  }
  // An estimate is at least 1, so the subtraction cannot wrap.
  row_in_line = std::min(row, estimated_rows_of(serial) - 1);
  return serial;
}

std::uint64_t LineStore::utf16_length() const {
  // n lines are joined by n - 1 line feeds: "ab" and "c" give 3 + 1 = 4.
  return utf16_total_ + line_count() - 1;
}

std::uint64_t LineStore::utf16_offset(std::uint64_t serial) const {
  const std::size_t block = serial / kBlockLines - first_serial_ / kBlockLines;
  std::uint64_t offset = 0;
  // The first block may be partly dropped, so its lines are counted from the oldest kept one: from
  // 1000 to 1024 that makes 24 line feeds.
  std::uint64_t block_start = first_serial_;
  for (std::size_t b = 0; b < block; ++b) {
    const std::uint64_t next = (block_start / kBlockLines + 1) * kBlockLines;
    offset += blocks_[b].utf16 + (next - block_start);  // the lines and their line feeds
    block_start = next;
  }
  for (std::uint64_t s = block_start; s < serial; ++s) offset += utf16_units(line(s)) + 1;
  return offset;
}

std::uint64_t LineStore::line_at_utf16(std::uint64_t offset, std::uint64_t& offset_in_line) const {
  std::uint64_t serial = first_serial_;
  for (const Block& block : blocks_) {
    const std::uint64_t next = std::min(last_serial() + 1, (serial / kBlockLines + 1) * kBlockLines);
    const std::uint64_t units = block.utf16 + (next - serial);
    // The last block is not skipped even for an offset past the end, so `serial` stays on a held
    // line.
    if (offset < units || next > last_serial()) break;
    offset -= units;
    serial = next;
  }
  for (; serial < last_serial(); ++serial) {
    const std::uint64_t units = utf16_units(line(serial));
    // An offset equal to the length means the line's own line feed. In "ab\ncd", offset 2 stays in
    // the first line, while 3 becomes offset 0 of the second.
    if (offset <= units) break;
    offset -= units + 1;
  }
  offset_in_line = std::min(offset, utf16_units(line(serial)));
  return serial;
}

std::size_t LineStore::bytes_held() const {
  std::size_t bytes = 0;
  // Chunks count with their full capacity, filled or not.
  for (const Chunk& chunk : chunks_) bytes += chunk.capacity;
  return bytes + line_count() * (sizeof(std::uint64_t) + sizeof(std::uint32_t)) +
         blocks_.size() * sizeof(Block);
}

}  // namespace brenvix
