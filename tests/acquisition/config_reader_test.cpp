// Reading the settings file: which files give a mapping, which give an error line.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "acquisition/config_file.h"
#include "tests/acquisition/temp_folder.h"

namespace brenvix {
namespace {

using ConfigRead = testing::TempFolderTest;

TEST_F(ConfigRead, NoFileGivesAnEmptyMappingAndNoError) {
  std::filesystem::create_symlink(path("gone.json"), path("dangling.json"));
  for (const char* name : {"brenvix_config.json", "no_folder/brenvix_config.json", "dangling.json"}) {
    const ConfigLoad load = load_config_file(path(name));
    EXPECT_TRUE(load.mapping.isObject() && load.mapping.empty()) << name;
    EXPECT_EQ(load.error, std::nullopt) << name;
  }
}

TEST_F(ConfigRead, FilesThatAreNoJsonDocumentGiveOneErrorLine) {
  const struct {
    const char* name;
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
    EXPECT_EQ(load.error->rfind(c.position, 0), 0u) << c.name << ": " << *load.error;
  }
}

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

TEST_F(ConfigRead, ADirectoryOfThatNameIsAnError) {
  const auto dir = path("brenvix_config.json");
  std::filesystem::create_directory(dir);
  const ConfigLoad load = load_config_file(dir);
  EXPECT_EQ(load.error, "[Errno 21] Is a directory: '" + dir.string() + "'");
  EXPECT_TRUE(load.mapping.empty());
}

TEST_F(ConfigRead, ATopLevelOtherThanAnObjectIsIgnoredSilently) {
  for (const char* content : {"[1, 2]", "5", "\"text\"", "true", "false", "null", "NaN", "  [] \n"}) {
    const ConfigLoad load = load_config_file(write_file("brenvix_config.json", content));
    EXPECT_EQ(load.error, std::nullopt) << content;
    EXPECT_TRUE(load.mapping.isObject() && load.mapping.empty()) << content;
  }
}

TEST_F(ConfigRead, AnObjectIsReturnedAsStored) {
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

  ConfigValues values;
  values.fft_window = settings.fft_window;
  ASSERT_EQ(save_config_file(file, values), std::nullopt);
  EXPECT_FALSE(load_config_file(file).mapping.isMember("colour"));
}

}  // namespace
}  // namespace brenvix
