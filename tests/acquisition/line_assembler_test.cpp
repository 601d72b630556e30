/*
 * Feeds byte chunks and read time-outs to a LineAssembler and compares the decoded lines it adds
 * to a LineBatch. feed adds a line for each line feed and holds the bytes after the last one;
 * flush cuts those held bytes off as a piece of their own. The held bytes live in the assembler
 * and the finished lines in the caller's batch, so one assembler must see all chunks of a stream
 * in order. Where the chunk borders fall must not show in the lines.
 */
#include "acquisition/line_assembler.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "text/utf8_decode.h"

namespace brenvix {
namespace {

using namespace std::string_literals;

struct Silence {};  // the read time-out passed without a byte
using Step = std::variant<std::string, Silence>;

// One stream: the steps run in order on one assembler, and expected lists the lines of all steps
// together.
struct AssemblyCase {
  const char* name;
  std::vector<Step> steps;
  std::vector<std::string> expected;
};

std::vector<std::string> lines_of(const LineBatch& batch) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < batch.size(); ++i) lines.emplace_back(batch.line(i));
  return lines;
}

const std::vector<AssemblyCase>& cases() {
  // The s suffix keeps the length of a literal, so a NUL inside it survives. Literals are split
  // after some escapes because a hex escape takes in each hex digit that follows: "\xb0C" would be
  // one escape.
  static const std::vector<AssemblyCase> table = {
      {"one chunk, several lines", {"1,2\n3,4\n5,6\n"s}, {"1,2\n", "3,4\n", "5,6\n"}},
      {"line split across chunks", {"12,"s, "34"s, "\n"s}, {"12,34\n"}},
      {"tail kept until its line feed", {"a\nb"s, "c\n"s}, {"a\n", "bc\n"}},
      {"silence cuts a piece", {"12,3"s, Silence{}, "4\n"s}, {"12,3", "4\n"}},
      {"silence with nothing gathered", {Silence{}, "x\n"s, Silence{}}, {"x\n"}},
      {"carriage return does not end a line", {"a\rb\r\n"s}, {"a\rb\r\n"}},
      {"line feed alone is a line", {"\n\n"s}, {"\n", "\n"}},
      {"two-byte character split between chunks",
       {"T=21\xc2"s,
        "\xb0"
        "C\n"s},
       {"T=21\xc2\xb0"
        "C\n"}},
      {"four-byte character split over three chunks",
       {"\xf0\x9f"s, "\x98"s, "\x80\n"s},
       {"\xf0\x9f\x98\x80\n"}},
      {"invalid bytes at a chunk boundary inside one line",
       {"1,\xff"s,
        "\x80"
        "2\n"s},
       {"1,2\n"}},
      {"truncated sequence at a chunk boundary before ascii", {"ab\xe2\x82"s, "cd\n"s}, {"abcd\n"}},
      {"character cut by silence is lost", {"x\xe2\x82"s, Silence{}, "\xac\n"s}, {"x", "\n"}},
      {"piece of only invalid bytes is no line", {"\xff\xfe"s, Silence{}, "ok\n"s}, {"ok\n"}},
      {"line of invalid bytes keeps its line feed", {"\xff\xc0\n"s}, {"\n"}},
      {"NUL and control characters stay", {"a\0b\x01\n"s}, {"a\0b\x01\n"s}},
      {"long line without length limit",
       {std::string(100000, 'z'), std::string(100000, 'y'), "\n"s},
       {std::string(100000, 'z') + std::string(100000, 'y') + "\n"}},
  };
  return table;
}

TEST(LineAssembler, CutsTheStreamIntoDecodedLines) {
  for (const AssemblyCase& c : cases()) {
    // Fresh for each case, so bytes left unfinished by one case cannot run into the next.
    LineAssembler assembler;
    LineBatch lines;
    for (const Step& step : c.steps) {
      // A step without a string is a Silence, and it flushes what has been gathered.
      if (const auto* chunk = std::get_if<std::string>(&step)) {
        assembler.feed(*chunk, lines);
      } else {
        assembler.flush(lines);
      }
    }
    EXPECT_EQ(lines_of(lines), c.expected) << "case: " << c.name;
  }
}

TEST(LineAssembler, HoldsOnlyTheUnfinishedLine) {
  LineAssembler assembler;
  LineBatch lines;
  // "done\n" is delivered at once and only "part" is held, to be joined with "ial\n" by the next
  // feed.
  assembler.feed("done\npart", lines);
  EXPECT_TRUE(assembler.has_pending());
  assembler.feed("ial\n", lines);
  EXPECT_FALSE(assembler.has_pending());
  EXPECT_EQ(lines_of(lines), (std::vector<std::string>{"done\n", "partial\n"}));
}

TEST(LineAssembler, EveryChunkingOfAStreamGivesTheSameLines) {
  const std::string stream =
      "t,\xc2\xb0"
      "C\r\n1,2\n\n\xe2\x82\xac"
      "99\n\xff"
      "x\n";
  const std::vector<std::string> expected = {
      "t,\xc2\xb0"
      "C\r\n",
      "1,2\n", "\n",
      "\xe2\x82\xac"
      "99\n",
      "x\n"};
  // The stream has 21 bytes, so the two loops try 253 pairs of cuts. Equal cuts and cuts at either
  // end make empty chunks, which must change nothing.
  for (std::size_t cut1 = 0; cut1 <= stream.size(); ++cut1) {
    for (std::size_t cut2 = cut1; cut2 <= stream.size(); ++cut2) {
      LineAssembler assembler;
      LineBatch lines;
      assembler.feed(std::string_view(stream).substr(0, cut1), lines);
      assembler.feed(std::string_view(stream).substr(cut1, cut2 - cut1), lines);
      assembler.feed(std::string_view(stream).substr(cut2), lines);
      EXPECT_EQ(lines_of(lines), expected) << "cut at " << cut1 << " and " << cut2;
    }
  }
}

// Lines of every length from 0 to 40 bytes, so that line feeds fall at every place in a word,
// built of bytes next to the line feed in value, bytes with the top bit set, NUL and pieces of
// multi-byte characters. Whatever the read size, the lines are those of a plain split at each line
// feed with each line decoded alone.
TEST(LineAssembler, ManyLinesInOneReadAreSplitAndDecodedAsOneByOne) {
  const std::string alphabet = "\x0b\x09\x8a\x00\xff,7a\xc2\xb0\xe2\x82\xac\x80\x0a\x1a";
  std::string stream;
  unsigned state = 12345;
  for (int length = 0; length <= 40; ++length) {
    for (int i = 0; i < length; ++i) {
      // Unsigned arithmetic wraps by definition, so the fixed start value gives the same stream on
      // every run.
      state = state * 1103515245u + 12345u;
      const char byte = alphabet[(state >> 16) % alphabet.size()];
      stream += byte == '\n' ? 'n' : byte;
    }
    // Each line ends here, even the one of length 0, so the stream finishes with a line feed and
    // nothing may stay pending.
    stream += '\n';
  }
  std::vector<std::string> expected;
  std::size_t start = 0;
  for (std::size_t feed = stream.find('\n'); feed != std::string::npos; feed = stream.find('\n', start)) {
    // The length feed + 1 - start takes in the line feed itself, as the assembler leaves it on the
    // line.
    expected.push_back(
        decode_utf8_dropping_invalid(std::string_view(stream).substr(start, feed + 1 - start)));
    start = feed + 1;
  }
  // One read holds the whole stream, the next size splits it byte by byte, and 7 and 64 put
  // borders inside lines and let a read span several of them.
  for (const std::size_t read_size : {stream.size(), std::size_t{1}, std::size_t{7}, std::size_t{64}}) {
    LineAssembler assembler;
    LineBatch lines;
    for (std::size_t at = 0; at < stream.size(); at += read_size) {
      // substr shortens the last read by itself when fewer than read_size bytes remain.
      assembler.feed(std::string_view(stream).substr(at, read_size), lines);
    }
    EXPECT_FALSE(assembler.has_pending());
    EXPECT_EQ(lines_of(lines), expected) << "reads of " << read_size << " bytes";
  }
}

TEST(LineBatch, ClearForgetsTheLinesAndTheBatchFillsAgain) {
  LineAssembler assembler;
  LineBatch lines;
  assembler.feed("a\nb\n", lines);
  ASSERT_EQ(lines.size(), 2u);
  // feed adds to whatever the batch holds, so without the clear the batch would end with a, b and
  // c.
  lines.clear();
  EXPECT_TRUE(lines.empty());
  assembler.feed("c\n", lines);
  EXPECT_EQ(lines_of(lines), std::vector<std::string>{"c\n"});
}

}  // namespace
}  // namespace brenvix
