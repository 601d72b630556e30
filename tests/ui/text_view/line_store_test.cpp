// The lines of the text view: counted as line feeds plus one, trimmed to a bound however the text
// is batched, stored from the last kept line of a large batch on, with indexes for rows and
// UTF-16 offsets.
#include "ui/text_view/line_store.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "text/line_batch.h"
#include "ui/text_view/row_wrap.h"

namespace brenvix {
namespace {

// Serials run from first to last inclusive, and a store holds at least one line, so the result is
// not empty.
std::vector<std::string> lines_of(const LineStore& store) {
  std::vector<std::string> lines;
  for (auto s = store.first_serial(); s <= store.last_serial(); ++s) lines.emplace_back(store.line(s));
  return lines;
}

// What inserting all of `text` and then trimming the first lines would leave.
std::vector<std::string> last_lines(const std::string& text, long long max_lines) {
  // Starts with one empty line, which makes the count line feeds plus one: "a\n" gives "a" and "".
  std::vector<std::string> lines{""};
  for (const char c : text) {
    if (c == '\n') {
      lines.emplace_back();
    } else {
      lines.back() += c;
    }
  }
  // A bound below 1 still leaves one empty line.
  if (max_lines < 1) return {""};
  if (static_cast<long long>(lines.size()) > max_lines) lines.erase(lines.begin(), lines.end() - max_lines);
  return lines;
}

std::vector<std::string> numbered(int from, int to) {
  std::vector<std::string> lines;
  for (int i = from; i <= to; ++i) lines.push_back("line " + std::to_string(i) + "\n");
  return lines;
}

TEST(LineStoreTest, KeepsMaxLinesCountedAsLineFeedsPlusOneHoweverBatched) {
  const std::vector<std::vector<int>> batchings = {{600},    {300, 300}, {499, 101},
                                                   {1, 599}, {500, 100}, {100, 500}};
  for (const auto& batches : batchings) {
    SCOPED_TRACE(::testing::PrintToString(batches));
    LineStore store;
    int next = 1;
    for (const int size : batches) {
      store.append(numbered(next, next + size - 1), 500);
      next += size;
    }
    const auto lines = lines_of(store);
    ASSERT_EQ(lines.size(), 500u);
    EXPECT_EQ(lines.front(), "line 102");
    EXPECT_EQ(lines[498], "line 600");
    EXPECT_EQ(lines.back(), "");
  }
}

// Pieces are not lines: only a line feed ends a line, within one append as well as from one append
// to the next.
TEST(LineStoreTest, PiecesWithoutLineFeedContinueTheLine) {
  LineStore store;
  const std::vector<std::string> pieces = {"[t] 12,3", "[t] 4\n", "x"};
  store.append(pieces, 1000);
  EXPECT_EQ(lines_of(store), (std::vector<std::string>{"[t] 12,3[t] 4", "x"}));
  store.append(std::vector<std::string>{"y\n"}, 1000);
  EXPECT_EQ(lines_of(store), (std::vector<std::string>{"[t] 12,3[t] 4", "xy", ""}));
}

// Whatever the pieces and the bound, the store holds what appending everything and trimming
// afterwards would hold, also when the bound goes down or up between appends (each append trims
// to its own bound).
TEST(LineStoreTest, SameAsAppendingEverythingThenTrimming) {
  // A fixed seed, so a failing round comes back on every run.
  std::mt19937 random(12345);
  for (int round = 0; round < 300; ++round) {
    LineStore store;
    std::string all;
    for (int batch = 0; batch < 4; ++batch) {
      const long long this_bound = std::uniform_int_distribution<long long>(0, 12)(random);
      std::vector<std::string> pieces(std::uniform_int_distribution<int>(0, 8)(random));
      for (auto& piece : pieces) {
        const int length = std::uniform_int_distribution<int>(0, 5)(random);
        for (int i = 0; i < length; ++i)
          piece += "ab\n\n\r"[std::uniform_int_distribution<int>(0, 4)(random)];
        all += piece;
      }
      store.append(pieces, this_bound);
      const auto expected = last_lines(all, this_bound);
      ASSERT_EQ(lines_of(store), expected)
          << "round " << round << ", batch " << batch << ", bound " << this_bound;
      // The reference has to forget what the store has dropped, or a later, higher bound would
      // bring old lines back. The last line feed is removed because the last line is still open.
      all.clear();
      for (const auto& line : expected) all += line + "\n";
      all.pop_back();
    }
  }
}

// The cut lies behind the line feed that is number max_lines counted from the end. first_piece is
// the piece holding that line feed, and tail_bytes is how much of the piece follows it. For
// "x\ny\nz\n" and 2 lines that is the feed after y, which leaves the 2 bytes "z\n". A bound of 0
// skips all pieces.
TEST(LineStoreTest, KeptTextOfABatch) {
  struct Case {
    std::vector<std::string> pieces;
    long long max_lines;
    std::size_t first_piece;
    std::optional<std::size_t> tail_bytes;
  };
  const std::vector<std::string> pieces = {"a\n", "b", "c\n", "d\n", "e"};
  const Case cases[] = {
      {pieces, 1, 3, 0},  // the kept line "e" begins after d's line feed
      {pieces, 2, 2, 0},
      {pieces, 3, 0, 0},
      {pieces, 4, 0, std::nullopt},  // fewer line feeds than that: nothing held before is dropped
      {pieces, 0, pieces.size(), std::nullopt},
      {{"x\ny\nz\n"}, 2, 0, 2},  // "z\n" kept of the one piece
      {{"x\ny\nz\n"}, 3, 0, 4},
      {{}, 5, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    LineBatch batch;
    for (const std::string& piece : c.pieces) batch.add_line(piece);
    // The vector and the LineBatch hold the same pieces, so both overloads must find the same cut.
    for (const KeptText kept : {kept_text(c.pieces, c.max_lines), kept_text(batch, c.max_lines)}) {
      EXPECT_EQ(kept.first_piece, c.first_piece) << ::testing::PrintToString(c.pieces) << " " << c.max_lines;
      EXPECT_EQ(kept.tail_bytes, c.tail_bytes) << ::testing::PrintToString(c.pieces) << " " << c.max_lines;
    }
  }
}

// The kept text found before a prefix is written in front of the kept pieces (a time stamp) cuts
// them where cutting the prefixed pieces would.
TEST(LineStoreTest, KeptTextFoundBeforeAPrefixCutsTheSame) {
  // This works because tail_bytes counts from the end of a piece, where a prefix shifts nothing.
  // For 3 lines the cut is in "two\nthree\n" with 6 bytes kept, "three\n", with or without "[p] "
  // in front.
  const std::vector<std::string> pieces = {"one\n", "two\nthree\n", "four", "five\n", "six"};
  // Bounds 1 to 4 cut inside the batch, 5 drops just the line "old", and 6 and 7 keep everything.
  for (long long max_lines = 1; max_lines <= 7; ++max_lines) {
    const KeptText kept = kept_text(pieces, max_lines);
    std::vector<std::string> prefixed;
    for (const std::string& piece : pieces) prefixed.push_back("[p] " + piece);
    LineStore found_before;
    found_before.append(std::vector<std::string>{"old\n"}, max_lines);
    // Only the pieces from first_piece on are handed over, so the store needs `kept` to know where
    // to cut the first of them and that the text held before has to go.
    found_before.append(std::span(prefixed).subspan(kept.first_piece), max_lines, kept);
    LineStore reference;
    reference.append(std::vector<std::string>{"old\n"}, max_lines);
    reference.append(prefixed, max_lines);
    EXPECT_EQ(lines_of(found_before), lines_of(reference)) << max_lines;
  }
}

// line() keeps the carriage return, while shown() and cells() leave it out once a line feed
// follows it.
TEST(LineStoreTest, CarriageReturnBeforeLineFeedIsNotShown) {
  LineStore store;
  store.append(std::vector<std::string>{"ok\r\n", "lone\rcr\r"}, 100);
  const auto first = store.first_serial();
  EXPECT_EQ(store.line(first), "ok\r");
  EXPECT_EQ(store.shown(first), "ok");
  EXPECT_EQ(store.cells(first), 2u);
  EXPECT_EQ(store.shown(first + 1), "lone\rcr\r") << "the open line may still get its line feed";
  EXPECT_EQ(store.cells(first + 1), 4u + 2 + 2 + 2) << "letters and two CR marks";
  // The line feed makes the last CR part of the line end, so the width falls from 10 cells to 8.
  store.append(std::vector<std::string>{"\n"}, 100);
  EXPECT_EQ(store.shown(first + 1), "lone\rcr");
  EXPECT_EQ(store.cells(first + 1), 4u + 2 + 2);
}

TEST(LineStoreTest, BytesThatAreNotUtf8BecomeReplacementCharacters) {
  LineStore store;
  // The literal is split after \xff because the b would otherwise be read as another hex digit.
  // The stray byte and the unfinished sequence at the end each become one replacement character.
  store.append(std::vector<std::string>{"a\xff"
                                        "b\xe2\x82"},
               10);
  EXPECT_EQ(store.line(store.first_serial()),
            "a\xef\xbf\xbd"
            "b\xef\xbf\xbd");
}

// 300,000 lines go in and 100,000 stay, so the space of dropped lines has to be given back or used
// again.
TEST(LineStoreTest, MemoryFollowsTheKeptText) {
  LineStore store;
  const std::string line(39, 'x');
  std::vector<std::string> batch(10000, line + "\n");
  for (int i = 0; i < 30; ++i) store.append(batch, 100000);
  EXPECT_EQ(store.line_count(), 100000u);
  const std::size_t text = 100000 * 40;
  // 4,000,000 bytes of text and 1,200,000 of index come to 5,200,000, against a limit of
  // 5,600,000. The difference is all there is for partly filled chunks.
  EXPECT_LT(store.bytes_held(), text * 14 / 10) << "text, line feeds and a 12-byte index per line";
  // A much lower bound has to free memory at once, not just hide the lines.
  store.append(batch, 1000);
  EXPECT_LT(store.bytes_held(), 4 * LineStore::kChunkBytes);
  store.clear();
  EXPECT_EQ(store.line_count(), 1u);
  EXPECT_EQ(store.line(store.first_serial()), "");
}

// No piece has a line feed, so this is one line of about a million bytes and the bound of 10 never
// cuts it. Each append has to lengthen it and still let line() return it in one stretch.
TEST(LineStoreTest, LineGrowingPieceByPieceStaysWhole) {
  LineStore store;
  std::string expected;
  for (int i = 0; i < 1000; ++i) {
    const std::string piece = std::to_string(i) + std::string(1000, 'a' + i % 26);
    expected += piece;
    store.append(std::vector<std::string>{piece}, 10);
  }
  EXPECT_EQ(store.line(store.last_serial()), expected);
  // Leaves room for spare capacity, but not for old copies of the line piling up as it grows.
  EXPECT_LT(store.bytes_held(), 3 * expected.size());
}

// Walks over the kept lines with running sums of rows and UTF-16 units, and compares the store's
// lookups with them in both directions at every line.
TEST(LineStoreTest, EstimatedRowsAndUtf16OffsetsAcrossBlocks) {
  LineStore store;
  std::vector<std::string> pieces;
  // Lengths from 0 to 199 give empty, short and wrapped lines. Two lines in three end in a
  // character of two bytes but one UTF-16 unit, so counting bytes would give wrong offsets.
  for (int i = 0; i < 3000; ++i)
    pieces.push_back(std::string(i % 200, 'x') + (i % 3 ? "\xc3\xa9" : "") + "\n");
  store.append(pieces, 2500);
  store.set_columns(50);
  std::uint64_t rows = 0;
  std::uint64_t units = 0;
  for (auto s = store.first_serial(); s <= store.last_serial(); ++s) {
    ASSERT_EQ(store.estimated_rows_before(s), rows);
    ASSERT_EQ(store.utf16_offset(s), units);
    // 99 is a wrong answer on purpose, so a lookup that does not write its result fails.
    std::uint64_t row_in_line = 99;
    // This has one answer only if an empty line takes a row too; otherwise it would share its
    // first row with the next line.
    ASSERT_EQ(store.line_at_estimated_row(rows, row_in_line), s);
    EXPECT_EQ(row_in_line, 0u);
    std::uint64_t offset_in_line = 99;
    ASSERT_EQ(store.line_at_utf16(units, offset_in_line), s);
    EXPECT_EQ(offset_in_line, 0u);
    rows += estimated_rows(store.cells(s), 50);
    // The 1 is for the line feed. The last line has none, which is why the total length below is
    // one less.
    units += utf16_units(store.line(s)) + 1;
  }
  EXPECT_EQ(store.estimated_rows(), rows);
  EXPECT_EQ(store.utf16_length(), units - 1);
}

}  // namespace
}  // namespace brenvix
