/*
 * Checks that decoding keeps well-formed UTF-8 as it is and drops the bytes that belong to no
 * valid sequence. A table covers the ways a sequence can be broken, and two sweeps then move a
 * valid character or a bad byte through plain runs of growing length, so that both meet the
 * decoder's block steps at each offset.
 */
#include "text/utf8_decode.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace brenvix {
namespace {

using namespace std::string_literals;

struct DecodeCase {
  const char* name;
  // Held as std::string because some cases contain a NUL. Those need the s suffix on the literal,
  // since building from a plain literal stops at the first NUL and would cut input and expectation
  // alike.
  std::string bytes;
  std::string expected;
};

// Expected results agree with bytes.decode("utf-8", errors="ignore").
const DecodeCase kCases[] = {
    {"empty", "", ""},
    {"ascii line", "12,34,5\n", "12,34,5\n"},
    {"long ascii beyond the eight-byte steps", "0123456789abcdefghij\n", "0123456789abcdefghij\n"},
    {"control characters, NUL and CR stay", "a\0b\x01\x1f\x7f\r\n"s, "a\0b\x01\x1f\x7f\r\n"s},
    {"two-byte character",
     "\xc2\xb0"
     "C",
     "\xc2\xb0"
     "C"},
    {"three-byte character",
     "\xe2\x82\xac"
     "5",
     "\xe2\x82\xac"
     "5"},
    {"four-byte character", "\xf0\x9f\x98\x80!", "\xf0\x9f\x98\x80!"},
    {"largest code point", "\xf4\x8f\xbf\xbf", "\xf4\x8f\xbf\xbf"},
    {"last code point before surrogates", "\xed\x9f\xbf", "\xed\x9f\xbf"},
    {"first code point after surrogates", "\xee\x80\x80", "\xee\x80\x80"},
    {"stray continuation byte",
     "1\x80"
     "2",
     "12"},
    {"run of continuation bytes", "\x80\xbf\x80\n", "\n"},
    {"truncated two-byte sequence before ascii",
     "a\xc3"
     "b",
     "ab"},
    {"truncated three-byte sequence before ascii",
     "\xe2\x82"
     "A",
     "A"},
    {"truncated four-byte sequence at the end", "x\xf0\x9f\x98", "x"},
    {"truncated sequence before a valid one", "\xe2\x82\xe2\x82\xac", "\xe2\x82\xac"},
    {"overlong two-byte slash", "\xc0\xaf/", "/"},
    {"overlong C1 lead",
     "\xc1\xbf"
     "z",
     "z"},
    {"overlong three-byte sequence",
     "\xe0\x80\xaf"
     "q",
     "q"},
    {"overlong four-byte sequence",
     "\xf0\x8f\xbf\xbf"
     "q",
     "q"},
    {"encoded high surrogate", "[\xed\xa0\x80]", "[]"},
    {"encoded low surrogate", "[\xed\xbf\xbf]", "[]"},
    {"beyond U+10FFFF after F4",
     "\xf4\x90\x80\x80"
     "k",
     "k"},
    {"F5 lead",
     "\xf5\x80\x80\x80"
     "k",
     "k"},
    {"FE and FF bytes",
     "\xfe\xff"
     "ok\n",
     "ok\n"},
    {"only invalid bytes", "\xff\xc0\x80\xfe", ""},
    {"invalid byte inside a long ascii run",
     "0123456789\xff"
     "0123456789",
     "01234567890123456789"},
    {"invalid bytes between valid characters", "\xc2\xb0\xff\xe2\x82\xac\x80\xf0\x9f\x98\x80",
     "\xc2\xb0\xe2\x82\xac\xf0\x9f\x98\x80"},
    {"line feed breaks a sequence and stays", "\xe2\x82\n", "\n"},
    {"NUL breaks a sequence and stays", "\xc3\0x"s, "\0x"s},
};

// The cases share no state, and a mismatch is reported with the case's name without stopping the
// loop. In the truncated cases the byte that breaks a sequence is judged anew: a3-style leads
// vanish, but the "b" in "a\xc3" "b" stays, giving "ab".
TEST(DecodeUtf8DroppingInvalid, KeepsValidSequencesAndDropsEveryOtherByte) {
  for (const DecodeCase& c : kCases) {
    EXPECT_EQ(decode_utf8_dropping_invalid(c.bytes), c.expected) << "case: " << c.name;
  }
}

TEST(DecodeUtf8DroppingInvalid, ValidTextOfEveryLengthComesBackUnchanged) {
  // Lengths around the eight-byte steps, with a multi-byte character at every position.
  for (std::size_t length = 0; length < 40; ++length) {
    // The upper bound is inclusive, so the character is also appended at the very end, and length
    // 0 tests it alone. The texts run from 3 to 42 bytes.
    for (std::size_t at = 0; at <= length; ++at) {
      std::string text(length, 'x');
      text.insert(at, "\xe2\x82\xac");
      EXPECT_EQ(decode_utf8_dropping_invalid(text), text) << "length " << length << ", euro at " << at;
    }
  }
}

TEST(DecodeUtf8DroppingInvalid, AnInvalidByteAtEveryPositionIsTheOnlyByteDropped) {
  // Starts at 1 because a byte is overwritten, not inserted: an empty text has none to replace,
  // and length - 1 would wrap around.
  for (std::size_t length = 1; length < 40; ++length) {
    for (std::size_t at = 0; at < length; ++at) {
      std::string text(length, '7');
      // A byte of 0xff can neither start nor continue a sequence, so its neighbours must survive.
      // With length 9 and the bad byte at 8, the eight digits before it come back.
      text[at] = '\xff';
      EXPECT_EQ(decode_utf8_dropping_invalid(text), std::string(length - 1, '7'))
          << "length " << length << ", invalid byte at " << at;
    }
  }
}

}  // namespace
}  // namespace brenvix
