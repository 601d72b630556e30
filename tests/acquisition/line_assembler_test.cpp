#include "acquisition/line_assembler.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

namespace brenvix {
namespace {

using namespace std::string_literals;

struct Silence {};  // the read time-out passed without a byte
using Step = std::variant<std::string, Silence>;

struct AssemblyCase {
  const char* name;
  std::vector<Step> steps;
  std::vector<std::string> expected;
};

const std::vector<AssemblyCase>& cases() {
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
    LineAssembler assembler;
    std::vector<std::string> lines;
    for (const Step& step : c.steps) {
      if (const auto* chunk = std::get_if<std::string>(&step)) {
        assembler.feed(*chunk, lines);
      } else {
        assembler.flush(lines);
      }
    }
    EXPECT_EQ(lines, c.expected) << "case: " << c.name;
  }
}

TEST(LineAssembler, HoldsOnlyTheUnfinishedLine) {
  LineAssembler assembler;
  std::vector<std::string> lines;
  assembler.feed("done\npart", lines);
  EXPECT_TRUE(assembler.has_pending());
  assembler.feed("ial\n", lines);
  EXPECT_FALSE(assembler.has_pending());
  EXPECT_EQ(lines, (std::vector<std::string>{"done\n", "partial\n"}));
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
  for (std::size_t cut1 = 0; cut1 <= stream.size(); ++cut1) {
    for (std::size_t cut2 = cut1; cut2 <= stream.size(); ++cut2) {
      LineAssembler assembler;
      std::vector<std::string> lines;
      assembler.feed(std::string_view(stream).substr(0, cut1), lines);
      assembler.feed(std::string_view(stream).substr(cut1, cut2 - cut1), lines);
      assembler.feed(std::string_view(stream).substr(cut2), lines);
      EXPECT_EQ(lines, expected) << "cut at " << cut1 << " and " << cut2;
    }
  }
}

}  // namespace
}  // namespace brenvix
