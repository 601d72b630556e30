/*
 * Checks the two parts of strict decoding: one step that reports a code point, a length and a
 * fault, and a search that describes the first fault of a whole text. The step's length tells how
 * many bytes belong to the character or to the faulty stretch, and the search's messages show the
 * same stretch as a byte position or range.
 */
#include <gtest/gtest.h>

#include <string>

#include "text/utf8_decode.h"

namespace brenvix {
namespace {

TEST(Utf8Decode, OneStepPerSequence) {
  const struct {
    const char* name;
    std::string text;
    char32_t code_point;
    // For a fault this counts the bytes accepted before the break and at least the first one. In
    // "\xe2\x82" "A" the third byte is wrong, so the length is 2 and the "A" is left for the next
    // step.
    std::size_t length;
    Utf8Fault fault;
  } cases[] = {
      {"ASCII", "A", U'A', 1, Utf8Fault::none},
      {"NUL", std::string(1, '\0'), 0, 1, Utf8Fault::none},
      {"two bytes", "\xc3\x9c", U'\u00dc', 2, Utf8Fault::none},
      {"three bytes", "\xe2\x82\xac", U'\u20ac', 3, Utf8Fault::none},
      {"four bytes", "\xf0\x9f\x98\x80", U'\U0001F600', 4, Utf8Fault::none},
      {"last code point", "\xf4\x8f\xbf\xbf", U'\U0010FFFF', 4, Utf8Fault::none},
      {"lone continuation", "\x80", 0, 1, Utf8Fault::invalid_start},
      {"overlong two bytes", "\xc0\x80", 0, 1, Utf8Fault::invalid_start},
      {"lead F5", "\xf5\x80\x80\x80", 0, 1, Utf8Fault::invalid_start},
      {"overlong three bytes", "\xe0\x80\x80", 0, 1, Utf8Fault::invalid_continuation},
      {"encoded surrogate", "\xed\xa0\x80", 0, 1, Utf8Fault::invalid_continuation},
      {"above U+10FFFF", "\xf4\x90\x80\x80", 0, 1, Utf8Fault::invalid_continuation},
      {"bad third byte",
       "\xe2\x82"
       "A",
       0, 2, Utf8Fault::invalid_continuation},
      {"bad fourth byte",
       "\xf0\x9f\x98"
       "A",
       0, 3, Utf8Fault::invalid_continuation},
      {"cut after lead", "\xc3", 0, 1, Utf8Fault::unexpected_end},
      {"cut after two of four", "\xf0\x9f", 0, 2, Utf8Fault::unexpected_end},
  };
  for (const auto& c : cases) {
    const Utf8Step step = decode_utf8_step(c.text, 0);
    EXPECT_EQ(step.fault, c.fault) << c.name;
    EXPECT_EQ(step.length, c.length) << c.name;
    // The code point is compared just for valid sequences; the 0 in the faulty rows is a filler.
    if (c.fault == Utf8Fault::none) {
      EXPECT_EQ(step.code_point, c.code_point) << c.name;
    }
  }
}

TEST(Utf8Decode, FirstErrorOfAText) {
  EXPECT_EQ(find_utf8_error("plain \xc3\x9c \xf0\x9f\x98\x80"), std::nullopt);
  EXPECT_EQ(find_utf8_error("ab\xc3"),
            "'utf-8' codec can't decode byte 0xc3 in position 2: unexpected end of data");
  // Three bytes fit together before the "A" breaks them, so the message gives the range 0-2. The
  // later 0xff goes unmentioned because the first fault ends the search.
  EXPECT_EQ(find_utf8_error("\xf0\x90\x80"
                            "A\xff"),
            "'utf-8' codec can't decode bytes in position 0-2: invalid continuation byte");
  // The valid character takes positions 0 and 1, which puts the fault at 2. Its stretch is one
  // byte long, hence the singular wording with the byte's value.
  EXPECT_EQ(find_utf8_error("\xc3\x9c\xed\xa0\x80"),
            "'utf-8' codec can't decode byte 0xed in position 2: invalid continuation byte");
}

}  // namespace
}  // namespace brenvix
