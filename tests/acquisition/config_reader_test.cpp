// Reading the settings file: which files give a mapping, which give an error line.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "acquisition/config_file.h"
#include "tests/acquisition/temp_folder.h"

namespace brenvix {
namespace {

using ConfigRead = testing::TempFolderTest;
using namespace std::string_literals;

constexpr double kInf = std::numeric_limits<double>::infinity();

// Whether the reader takes `text` as one document. The grammar check and JsonCpp behind it must
// agree, so both verdicts are returned.
struct Verdict {
  bool checked;  // check_config_json found no error
  bool read;     // read_config_text found no error
};
Verdict verdict(const std::string& text) {
  return {!check_config_json(text).error.has_value(), !read_config_text(text).error.has_value()};
}

// Standard JSON (RFC 8259) plus NaN, Infinity and -Infinity; per case
// whether the whole text is one document.
TEST(ConfigJsonGrammar, AcceptsExactlyStandardJsonAndTheThreeWords) {
  // Raw literals keep their backslashes, so JSON escapes reach the reader unchanged, while
  // ordinary literals put the real byte into the text, such as a tab or U+0001. A case with a NUL
  // needs the s suffix: without it the std::string would be built from a char pointer and end at
  // that NUL, which would turn the case "NUL after" into a valid empty array.
  const struct {
    const char* name;
    std::string text;
    bool accepted;
  } cases[] = {
      // structure
      {"empty object", "{}", true},
      {"empty array", "[]", true},
      {"nested containers", R"({"a": [1, {"b": [null, {}]}], "c": {}})", true},
      {"empty key", R"({"": 0})", true},
      {"every scalar in an array", R"([1, "a", true, false, null, NaN, Infinity, -Infinity])", true},
      {"bare text", R"("x")", true},
      {"bare number", "0", true},
      {"nothing", "", false},
      {"only white space", " \n", false},
      {"unclosed object", "{", false},
      {"unclosed array", "[1", false},
      {"lone closing brace", "}", false},
      {"mismatched close", "{]", false},
      {"mismatched close in array", "[}", false},
      {"member without value", R"({"a"})", false},
      {"member with empty value", R"({"a":})", false},
      {"member without colon", R"({"a" 1})", false},
      {"key without quotes", "{a: 1}", false},
      {"number as key", "{1: 1}", false},
      {"array as key", "{[]: 1}", false},
      {"trailing comma in object", R"({"a": 1,})", false},
      {"trailing comma in array", "[1,]", false},
      {"leading comma", "[,1]", false},
      {"double comma", "[1,,2]", false},
      {"missing comma", "[1 2]", false},
      {"missing comma between members", R"({"a": 1 "b": 2})", false},
      {"lone comma in object", "{,}", false},
      {"colon in array", R"(["a": 1])", false},
      {"comma for colon", R"({"a", 1})", false},
      {"equals for colon", R"({"a" = 1})", false},
      {"single-quoted text", "['a']", false},
      // white space
      {"the four blanks everywhere", " \t\r\n[ \t\r\n1 \t\r\n, \t\r\n2 \t\r\n] \t\r\n", true},
      {"blanks around a colon", "{\"a\"\n:\t1}", true},
      {"vertical tab", "\v[]", false},
      {"form feed inside", "[1,\f2]", false},
      {"no-break space", "\xc2\xa0[]", false},
      {"line separator", "[]\xe2\x80\xa8", false},
      {"NUL after", "[]\0"s, false},
      // escapes
      {"every short escape", R"(["\"\\\/\b\f\n\r\t"])", true},
      {"u escape, both letter cases", R"(["\u00e9\u00E9\uABCD"])", true},
      {"surrogate pair", R"(["\ud83d\ude00"])", true},
      {"lone high surrogate", R"(["\ud800"])", true},
      {"lone low surrogate", R"(["\udc00"])", true},
      {"escaped NUL", R"(["\u0000"])", true},
      {"unknown escape", R"(["\x41"])", false},
      {"capital U escape", R"(["\U0041"])", false},
      {"escaped quote mark", R"(["\'"])", false},
      {"escaped blank", R"(["\ "])", false},
      {"short u escape", R"(["\u12"])", false},
      {"u escape with a non-hex digit", R"(["\u00g0"])", false},
      {"backslash at the end", R"(["\)", false},
      {"unterminated text", R"(["abc)", false},
      // control characters
      {"raw tab in a text", "[\"a\tb\"]", false},
      {"raw line feed in a text", "[\"a\nb\"]", false},
      {"raw carriage return in a text", "[\"\r\"]", false},
      {"raw U+0001 in a text", "[\"\x01\"]", false},
      {"raw U+001F in a text", "[\"\x1f\"]", false},
      {"raw NUL in a text", "[\"\0\"]"s, false},
      {"raw DEL in a text", "[\"\x7f\"]", true},
      {"raw non-ASCII in a text", "[\"\xc3\xa9\xe2\x80\xa8\xf0\x9f\x98\x80\"]", true},
      // numbers
      {"integers", "[0, -0, 1, -1, 1234567890]", true},
      {"fractions and exponents", "[0.0, -0.5, 1.5e3, 1E5, 1e+5, 1e-5, 0e0, 0.5E-02]", true},
      {"beyond the range of a double", "[1e400, -1e400, 1e-400]", true},
      {"lone minus", "[-]", false},
      {"plus sign", "[+1]", false},
      {"plus zero", "+0", false},
      {"leading zero", "012", false},
      {"negative leading zero", "[-01]", false},
      {"two zeros", "00", false},
      {"point without digit after", "[2.]", false},
      {"point without digit, then exponent", "[0.e1]", false},
      {"point without digit, then signed exponent", "[2.e+3]", false},
      {"point without digit before", "[-.123]", false},
      {"point first", "[.5]", false},
      {"exponent without digits", "[1e]", false},
      {"exponent sign without digits", "[1e+]", false},
      {"hexadecimal", "[0x10]", false},
      {"underscore", "[1_000]", false},
      {"two points", "[1.5.5]", false},
      {"two minus signs", "[--1]", false},
      {"minus and blank", "[- 1]", false},
      // literals
      {"true, false, null", "[true, false, null]", true},
      {"capital True", "[True]", false},
      {"capital FALSE", "[FALSE]", false},
      {"null cut short", "[nul]", false},
      {"true run on", "[truex]", false},
      {"None", "[None]", false},
      {"minus NaN", "[-NaN]", false},
      {"plus Infinity", "[+Infinity]", false},
      {"nan in lower case", "[nan]", false},
      {"Inf", "[Inf]", false},
      {"infinity in lower case", "[infinity]", false},
      {"NaN run on", "[NaNa]", false},
      // nesting
      {"deepest nesting allowed", std::string(kMaxConfigNesting, '[') + std::string(kMaxConfigNesting, ']'),
       true},
      {"one level deeper", std::string(kMaxConfigNesting + 1, '[') + std::string(kMaxConfigNesting + 1, ']'),
       false},
      {"objects nested far too deep",
       [] {
         // Opens 100000 objects around the number 1 and closes each of them, so the text can be
         // refused for its depth alone. A reader that recursed without a limit could run out of
         // stack here.
         std::string text;
         for (int i = 0; i < 100000; ++i) text += "{\"a\":";
         return text + "1" + std::string(100000, '}');
       }(),
       false},
      // trailing content
      {"white space after", "{}\n\n", true},
      {"text after", "{} x", false},
      {"a second closing brace", "{}}", false},
      {"a second document", "[] []", false},
      {"a comma after", "[],", false},
      // duplicate keys and the byte order mark
      {"repeated key", R"({"a": 1, "a": 2})", true},
      {"byte order mark", "\xef\xbb\xbf{}", true},
      {"byte order mark twice", "\xef\xbb\xbf\xef\xbb\xbf{}", false},
      {"byte order mark after a blank", " \xef\xbb\xbf{}", false},
      {"byte order mark inside", "[\xef\xbb\xbf]", false},
  };
  for (const auto& c : cases) {
    const Verdict v = verdict(c.text);
    EXPECT_EQ(v.checked, c.accepted) << c.name;
    EXPECT_EQ(v.read, c.accepted) << c.name << ": the JSON library disagrees with the check";
  }
}

// What an accepted value becomes, read as the member "v" of an object.
TEST(ConfigJsonGrammar, ValuesKeepTheirTypeAndValue) {
  // Ten to the power 400, past the largest double of about 1.8e308. With ".0" or "e0" behind it
  // the text is a real number and becomes infinity; as plain digits it becomes null.
  const std::string whole_beyond_double = "1" + std::string(400, '0');
  const struct {
    std::string json;
    // Json::Value keeps integers and reals as distinct types, so the C++ type of the argument
    // matters: 18446744073709551615 still fits 64 unsigned bits and stays whole, while one more
    // turns into a double. Likewise -0 is the integer 0, but -0.0 is a real that keeps its sign.
    // Half a surrogate pair becomes U+FFFD, one for each lone half, and a high half in front of a
    // full pair costs only itself.
    Json::Value expected;
  } cases[] = {
      {"0", Json::Value(0)},
      {"-0", Json::Value(0)},
      {"-0.0", Json::Value(-0.0)},
      {"18446744073709551615", Json::Value(Json::UInt64(18446744073709551615ULL))},
      {"-9223372036854775808", Json::Value(Json::Int64(-9223372036854775807LL - 1))},
      {"18446744073709551616", Json::Value(18446744073709551616.0)},
      {"1e5", Json::Value(100000.0)},
      {"2.5E-3", Json::Value(0.0025)},
      {"1e400", Json::Value(kInf)},
      {"-1e400", Json::Value(-kInf)},
      {"1e99999999999999999999", Json::Value(kInf)},
      {whole_beyond_double + ".0", Json::Value(kInf)},
      {"-" + whole_beyond_double + "e0", Json::Value(-kInf)},
      {"1e-400", Json::Value(0.0)},
      {"-1e-400", Json::Value(-0.0)},
      {"0." + std::string(400, '0') + "1", Json::Value(0.0)},
      {"5e-324", Json::Value(5e-324)},
      {"1.7976931348623157e308", Json::Value(1.7976931348623157e308)},
      {whole_beyond_double, Json::Value()},  // a whole number no double can hold converts to nothing
      {"Infinity", Json::Value(kInf)},
      {"-Infinity", Json::Value(-kInf)},
      {R"("\"\\\/\b\f\n\r\t")", Json::Value("\"\\/\b\f\n\r\t")},
      {R"("\u00e9\u20AC")", Json::Value("\xc3\xa9\xe2\x82\xac")},
      {R"("\ud83d\ude00")", Json::Value("\xf0\x9f\x98\x80")},
      {R"("\u0000x")", Json::Value("\0x"s)},
      {R"("\ud800")", Json::Value("\xef\xbf\xbd")},
      {R"("\udfff")", Json::Value("\xef\xbf\xbd")},
      {R"("a\ud800\u0041")", Json::Value("a\xef\xbf\xbd"
                                         "A")},
      {R"("\ud800x")", Json::Value("\xef\xbf\xbdx")},
      {R"("\ude00\ud83d")", Json::Value("\xef\xbf\xbd\xef\xbf\xbd")},
      {R"("\ud83d\ud83d\ude00")", Json::Value("\xef\xbf\xbd\xf0\x9f\x98\x80")},
      {R"("\ud800\\u0041")", Json::Value("\xef\xbf\xbd\\u0041")},
      {"\"\x7f\xc3\xa9\"", Json::Value("\x7f\xc3\xa9")},
      {"[true, false, null]",
       [] {
         Json::Value list(Json::arrayValue);
         list.append(true);
         list.append(false);
         list.append(Json::Value());
         return list;
       }()},
  };
  for (const auto& c : cases) {
    // The value sits inside an object because a document whose top level is anything else leaves
    // the mapping empty.
    const ConfigLoad load = read_config_text("{\"v\": " + c.json + "}");
    ASSERT_EQ(load.error, std::nullopt) << c.json;
    const Json::Value& got = load.mapping["v"];
    EXPECT_EQ(got.type(), c.expected.type()) << c.json;
    EXPECT_EQ(got, c.expected) << c.json;
    // 0.0 and -0.0 compare equal, so whether a case such as -1e-400 kept its sign shows only
    // through signbit.
    if (got.isDouble()) {
      EXPECT_EQ(std::signbit(got.asDouble()), std::signbit(c.expected.asDouble())) << c.json;
    }
  }
  // NaN is unequal to itself and so cannot stand in the table, where results are compared with ==.
  EXPECT_TRUE(std::isnan(read_config_text(R"({"v": NaN})").mapping["v"].asDouble()));
  EXPECT_EQ(read_config_text(R"({"\ud800": 1})").mapping["\xef\xbf\xbd"], 1) << "in a key as well";
}

TEST(ConfigJsonGrammar, ARepeatedKeyKeepsItsLastValueAtEveryDepth) {
  const ConfigLoad load = read_config_text(R"({"a": 1, "b": {"c": 1, "c": [2]}, "a": "last"})");
  ASSERT_EQ(load.error, std::nullopt);
  EXPECT_EQ(load.mapping["a"], "last");
  // The inner list [2] replaces the earlier number 1 outright; nothing is merged, and the repeated
  // outer key leaves two members, not three.
  EXPECT_EQ(load.mapping["b"]["c"][0], 2);
  EXPECT_EQ(load.mapping.size(), 2u);
}

// Lines and columns count from 1, and a character of several bytes counts once: with two accented
// letters in the text before it, the x is at column 8 though it is the tenth byte. 012 is a
// complete 0 with extra data from column 2, and in [2.] the number ends before the point, where a
// comma could stand. An unterminated text is reported at its opening quote, a bad escape at the
// character after the backslash. Column 513 is written out, so it must change along with
// kMaxConfigNesting.
TEST(ConfigJsonGrammar, ErrorsNameLineAndColumnInCharacters) {
  const struct {
    std::string text;
    const char* error;
  } cases[] = {
      {"[-]", "Line 1, Column 2: Expecting value"},
      {"[2.]", "Line 1, Column 3: Expecting ',' delimiter"},
      {"012", "Line 1, Column 2: Extra data"},
      {"{\"port\": \"a\tb\"}", "Line 1, Column 12: Invalid control character in string"},
      {"[\"\xc3\xa9\xc3\xa9\", x]", "Line 1, Column 8: Expecting value"},
      {"\xef\xbb\xbf[1,\n 2,\n +3]", "Line 3, Column 2: Expecting value"},
      {"{\n  \"a\": 1,\n  1", "Line 3, Column 3: Expecting property name enclosed in double quotes"},
      {"{\"a\" 1}", "Line 1, Column 6: Expecting ':' delimiter"},
      {"[\"abc", "Line 1, Column 2: Unterminated string starting here"},
      {R"(["\q"])", "Line 1, Column 4: Invalid \\escape"},
      {R"(["\u12x4"])", "Line 1, Column 4: Invalid \\uXXXX escape"},
      {std::string(kMaxConfigNesting + 1, '['), "Line 1, Column 513: Nesting deeper than the reader allows"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(check_config_json(c.text).error, c.error) << c.text;
    EXPECT_EQ(read_config_text(c.text).error, c.error) << c.text;
  }
}

// Follows three settings from the text into StoredSettings. A number past the double range arrives
// as infinity and a lone surrogate as U+FFFD, and neither stops the document from loading, so the
// window setting beside them still arrives.
TEST(ConfigJsonGrammar, ABadValueCostsOnlyItsOwnSetting) {
  const ConfigLoad load =
      read_config_text(R"({"sampling_freq": 1e400, "port": "\ud800", "fft_window": "Hamming"})");
  ASSERT_EQ(load.error, std::nullopt);
  const StoredSettings settings = settings_from_config(load.mapping);
  EXPECT_EQ(settings.sampling_freq, kInf);
  EXPECT_EQ(settings.port, "\xef\xbf\xbd");
  EXPECT_EQ(settings.fft_window, "Hamming");
}

TEST_F(ConfigRead, NoFileGivesAnEmptyMappingAndNoError) {
  // A symlink may be created before its target exists, and here the target never does; the reader
  // has to treat it like a missing file, not like one it failed to read.
  std::filesystem::create_symlink(path("gone.json"), path("dangling.json"));
  for (const char* name : {"brenvix_config.json", "no_folder/brenvix_config.json", "dangling.json"}) {
    const ConfigLoad load = load_config_file(path(name));
    EXPECT_TRUE(load.mapping.isObject() && load.mapping.empty()) << name;
    EXPECT_EQ(load.error, std::nullopt) << name;
  }
}

// Each content here is refused as a whole: even with a well-formed object at the front, as in {}
// {}, no member reaches the mapping. The error must be non-empty and hold no line feed, even where
// the content spans several lines.
TEST_F(ConfigRead, FilesThatAreNoJsonDocumentGiveOneErrorLine) {
  const struct {
    const char* name;
    // The two cases with a NUL pass their length by hand, 8 and 15 bytes, because the constructor
    // from a char pointer alone would stop at the NUL. An edit to such a literal needs its count
    // adjusted as well.
    std::string content;
  } cases[] = {
      {"garbage", "this is no json"},
      {"empty file", ""},
      {"only white space", " \n\t "},
      {"text after the object", R"({"fft_window": "Hamming"} x)"},
      {"a second document", "{} {}"},
      {"cut short", R"({"fft_window": "Ham)"},
      {"a comment after it", "{} // saved by hand"},
      {"a comment inside", "{/* c */}"},
      {"a comment after a member", "{\"a\": 1, // c\n \"b\": 2}"},
      {"a comment at the end of an array", "[1 /* c */]"},
      {"trailing comma", R"({"wavelet_level": 3,})"},
      {"single quotes", "{'port': 'COM1'}"},
      {"NUL after the object", std::string("{}\0 junk", 8)},
      {"NUL inside a text", std::string("{\"port\": \"a\0b\"}", 15)},
      {"nesting deeper than the reader allows", std::string(5000, '[') + std::string(5000, ']')},
      {"a bare word for infinity", R"({"sampling_freq": inf})"},
  };
  for (const auto& c : cases) {
    const auto file = write_file("brenvix_config.json", c.content);
    ConfigLoad load;
    EXPECT_NO_THROW(load = load_config_file(file)) << c.name;
    EXPECT_TRUE(load.mapping.isObject() && load.mapping.empty()) << c.name;
    ASSERT_TRUE(load.error.has_value()) << c.name;
    EXPECT_FALSE(load.error->empty()) << c.name;
    EXPECT_EQ(load.error->find('\n'), std::string::npos) << c.name << ": " << *load.error;
  }
}

TEST_F(ConfigRead, ParseErrorNamesTheLineAndColumn) {
  const struct {
    const char* name;
    std::string content;
    const char* position;
  } cases[] = {
      {"trailing comma", "{\n  \"port\": \"COM1\",\n}", "Line 3, Column 1: "},
      {"comment", "{\n  \"port\": \"//COM1\"\n  // x\n}", "Line 3, Column 3: "},
      {"NUL", std::string("{\"a\\\"\0\"", 7), "Line 1, Column 6: "},
      {"escaped NUL", std::string("{\"a\\\0\"}", 7), "Line 1, Column 5: "},
  };
  for (const auto& c : cases) {
    const ConfigLoad load = load_config_file(write_file("brenvix_config.json", c.content));
    ASSERT_TRUE(load.error.has_value()) << c.name;
    // With a start of 0, rfind can match only at the very front, so this asks whether the error
    // begins with the position and leaves the wording after it open.
    EXPECT_EQ(load.error->rfind(c.position, 0), 0u) << c.name << ": " << *load.error;
  }
}

// Positions here count bytes from 0, unlike the columns of a grammar error, which count from 1. In
// the first two cases ten bytes come before the bad one, so it is at position 10. C3 opens a
// two-byte character but a bracket follows, so only C3 is named; E0 A0 starts a three-byte
// character that the end of the file cuts off, so bytes 3 and 4 are both named.
TEST_F(ConfigRead, TextThatIsNoUtf8NamesTheByteAndItsPosition) {
  const struct {
    std::string content;
    const char* error;
  } cases[] = {
      {"{\"port\": \"\xff\"}", "'utf-8' codec can't decode byte 0xff in position 10: invalid start byte"},
      {"{\"port\": \"\xc3(\"}",
       "'utf-8' codec can't decode byte 0xc3 in position 10: invalid continuation byte"},
      {"{} \xe0\xa0", "'utf-8' codec can't decode bytes in position 3-4: unexpected end of data"},
  };
  for (const auto& c : cases) {
    const ConfigLoad load = load_config_file(write_file("brenvix_config.json", c.content));
    EXPECT_EQ(load.error, c.error);
    EXPECT_TRUE(load.mapping.empty()) << c.error;
  }
}

// Unlike a missing file, a directory at that path has to be reported. 21 is the value of EISDIR on
// Linux, and the quoted path is the one passed in.
TEST_F(ConfigRead, ADirectoryOfThatNameIsAnError) {
  const auto dir = path("brenvix_config.json");
  std::filesystem::create_directory(dir);
  const ConfigLoad load = load_config_file(dir);
  EXPECT_EQ(load.error, "[Errno 21] Is a directory: '" + dir.string() + "'");
  EXPECT_TRUE(load.mapping.empty());
}

TEST_F(ConfigRead, OnlyARegularFileIsRead) {
  // Opening a FIFO for reading would wait for a writer for ever, a device could never end.
  const auto fifo = path("brenvix_config.json");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const auto to_fifo = path("link_to_fifo.json");
  std::filesystem::create_symlink(fifo, to_fifo);
  const auto to_device = path("link_to_device.json");
  std::filesystem::create_symlink("/dev/zero", to_device);
  // Links are followed when the kind of file is judged, so a link to a FIFO or a device is refused
  // like the thing itself. The error names the path that was passed in, not the link's target.
  for (const auto& p : {fifo, to_fifo, to_device}) {
    const ConfigLoad load = load_config_file(p);
    EXPECT_EQ(load.error, "Not a regular file: '" + p.string() + "'");
    EXPECT_TRUE(load.mapping.isObject() && load.mapping.empty()) << p;
  }
  EXPECT_EQ(load_config_file("/dev/null").error, "Not a regular file: '/dev/null'");
}

// The reader accepts these as complete documents, so there is no parse error to report, yet they
// hold no settings. The caller gets the same result as for a missing file: an empty object and no
// error.
TEST_F(ConfigRead, ATopLevelOtherThanAnObjectIsIgnoredSilently) {
  for (const char* content : {"[1, 2]", "5", "\"text\"", "true", "false", "null", "NaN", "  [] \n"}) {
    const ConfigLoad load = load_config_file(write_file("brenvix_config.json", content));
    EXPECT_EQ(load.error, std::nullopt) << content;
    EXPECT_TRUE(load.mapping.isObject() && load.mapping.empty()) << content;
  }
}

TEST_F(ConfigRead, AnObjectIsReturnedAsStored) {
  // Puts a byte order mark, the three number words, a repeated key and trailing line feeds into
  // one file on disk, so that they pass through load_config_file and not just through the text
  // reader.
  const auto file =
      write_file("brenvix_config.json",
                 "\xef\xbb\xbf{\"sampling_freq\": NaN, \"plot_sample_size\": Infinity,\n"
                 " \"wavelet_level\": -Infinity, \"colour\": \"red\", \"colour\": \"blue\"}\n\n");
  const ConfigLoad load = load_config_file(file);
  ASSERT_EQ(load.error, std::nullopt);
  EXPECT_TRUE(std::isnan(load.mapping["sampling_freq"].asDouble()));
  EXPECT_EQ(load.mapping["plot_sample_size"].asDouble(), std::numeric_limits<double>::infinity());
  EXPECT_EQ(load.mapping["wavelet_level"].asDouble(), -std::numeric_limits<double>::infinity());
  EXPECT_EQ(load.mapping["colour"].asString(), "blue");  // a repeated key keeps its last value
}

TEST_F(ConfigRead, AKeyOutsideTheTwelveIsIgnoredAndGoneAfterTheNextSave) {
  const auto file = write_file("brenvix_config.json", R"({"colour": "red", "fft_window": "Hamming"})");
  const StoredSettings settings = settings_from_config(load_config_file(file).mapping);
  StoredSettings expected;
  expected.fft_window = "Hamming";
  EXPECT_EQ(settings, expected);

  // The save starts from ConfigValues, which takes over just the window here, so a key that
  // settings_from_config dropped has no way back into the file. Saving replaces the former content
  // and does not merge with it.
  ConfigValues values;
  values.fft_window = settings.fft_window;
  ASSERT_EQ(save_config_file(file, values), std::nullopt);
  EXPECT_FALSE(load_config_file(file).mapping.isMember("colour"));
}

}  // namespace
}  // namespace brenvix
