// Turning a stored mapping into start-up settings, and the round trip through the file.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "acquisition/config_file.h"
#include "tests/acquisition/temp_folder.h"
#include "tests/nan_compare.h"

namespace brenvix {
namespace {

// Checks how stored JSON turns into StoredSettings. Most tests put a single key into a file
// through settings_with, which loads it and hands the mapping to settings_from_config; the result
// is compared with the defaults or with the expected value. Two later tests go the whole way
// round, from ConfigValues through save_config_file and back. The last one covers the text of the
// frequency field, which is read by stricter rules than the same text in the file.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

class ConfigSettings : public testing::TempFolderTest {
 protected:
  // The settings from a file holding `{"<key>": <json_value>}`, read as at start-up.
  StoredSettings settings_with(const std::string& key, const std::string& json_value) {
    // The value goes in as raw JSON, so a text must bring its own quotes: `750` is stored as a
    // number, `"750"` as a string. Every call uses the same file name, so a test holds one such
    // file at a time.
    const auto file = write_file("brenvix_config.json", "{\"" + key + "\": " + json_value + "}");
    const ConfigLoad load = load_config_file(file);
    // A value of the wrong type is no load error: the file must parse, even with NaN or 1e400 in
    // it, and only the conversion afterwards falls back. EXPECT is used because ASSERT cannot
    // return from a function that yields a value.
    EXPECT_EQ(load.error, std::nullopt) << key << ": " << json_value;
    return settings_from_config(load.mapping);
  }
};

TEST(ConfigSettingsDefaults, AnEmptyMappingGivesEveryDefault) {
  const StoredSettings s = settings_from_config(Json::Value(Json::objectValue));
  EXPECT_EQ(s.port, "");
  EXPECT_EQ(s.baudrate, "115200");
  EXPECT_TRUE(s.timestamp_enabled);
  EXPECT_EQ(s.max_text_lines, 1000);
  EXPECT_EQ(s.plot_sample_size, 200);
  EXPECT_EQ(s.sampling_freq, 1.0);
  EXPECT_EQ(s.plot_xaxis, "Time");
  EXPECT_EQ(s.fft_scale, "linear-log");
  EXPECT_EQ(s.fft_window, "Hann");
  EXPECT_EQ(s.wavelet_type, "db4");
  EXPECT_EQ(s.wavelet_level, 4);
  EXPECT_EQ(s.emd_max_imf, 5);
  // A top level that is an array or null counts as an empty mapping and is no failure.
  EXPECT_EQ(settings_from_config(Json::Value(Json::arrayValue)), s);
  EXPECT_EQ(settings_from_config(Json::Value()), s);
}

TEST_F(ConfigSettings, WrongTypesAndOutOfRangeValuesGiveTheDefault) {
  // Whole numbers count only when written as such: 750.0 and 1e3 give the default although their
  // values are whole. The two sizes are limited by 64 bits, so -9223372036854775809 is one too
  // low; wavelet_level and emd_max_imf are limited by 32 bits, so 2147483648 is one too high. For
  // timestamp_enabled, whose default is true, 0 and "false" are the entries that would reveal a
  // conversion.
  const struct {
    const char* key;
    std::vector<const char*> values;
  } cases[] = {
      {"port", {R"("")", "5", "null", "true", R"(["COM1"])", R"({"name": "COM1"})"}},
      {"baudrate", {"115200", "9600.0", "null", "false", R"(["9600"])", "{}"}},
      {"timestamp_enabled", {"1", "0", R"("true")", R"("false")", "null", "[]"}},
      {"max_text_lines",
       {"750.0", "7.5e2", "1e3", R"("750")", "true", "null", "[]", "{}", "NaN", "18446744073709551615",
        "-9223372036854775809", "99999999999999999999999"}},
      {"plot_sample_size", {"300.0", "2e6", R"("300")", "false", "null", "Infinity", "9223372036854775808"}},
      {"plot_xaxis", {"1", "null", "true", R"(["Time"])"}},
      {"fft_scale", {"0.5", "null", "{}"}},
      {"fft_window", {"3", "null", "false"}},
      {"wavelet_type", {"4", "null", R"(["db4"])"}},
      {"wavelet_level", {"2147483648", "-2147483649", "3.0", R"("3")", "true", "null", "-Infinity"}},
      {"emd_max_imf", {"2147483648", "-2147483649", "6.0", R"("6")", "false", "null", "[6]"}},
  };
  const StoredSettings defaults;
  for (const auto& c : cases) {
    for (const char* value : c.values) {
      // Comparing the whole struct also shows that a refused value disturbs no other setting.
      EXPECT_EQ(settings_with(c.key, value), defaults) << c.key << ": " << value;
    }
  }
}

TEST_F(ConfigSettings, AcceptedValuesAtTheEdgesOfTheirRanges) {
  EXPECT_EQ(settings_with("port", R"("COM3")").port, "COM3");
  // Texts are not checked against a list of choices: an empty baud rate and an unknown window name
  // come through unchanged.
  EXPECT_EQ(settings_with("baudrate", R"("")").baudrate, "");
  EXPECT_EQ(settings_with("fft_window", R"("not a window")").fft_window, "not a window");
  EXPECT_FALSE(settings_with("timestamp_enabled", "false").timestamp_enabled);
  EXPECT_EQ(settings_with("max_text_lines", "0").max_text_lines, 0);
  EXPECT_EQ(settings_with("max_text_lines", "750").max_text_lines, 750);
  EXPECT_EQ(settings_with("max_text_lines", "10000000").max_text_lines, 10'000'000);
  EXPECT_EQ(settings_with("max_text_lines", "-0").max_text_lines, 0);
  EXPECT_EQ(settings_with("plot_sample_size", "1").plot_sample_size, 1);
  EXPECT_EQ(settings_with("plot_sample_size", "1000000").plot_sample_size, 1'000'000);
  EXPECT_EQ(settings_with("wavelet_level", "-2147483648").wavelet_level, -2147483648LL);
  EXPECT_EQ(settings_with("wavelet_level", "0").wavelet_level, 0);
  EXPECT_EQ(settings_with("emd_max_imf", "2147483647").emd_max_imf, 2147483647);
  EXPECT_EQ(settings_with("emd_max_imf", "-1").emd_max_imf, -1);
}

TEST_F(ConfigSettings, SizesAreUsedAsStoredWhateverTheirSizeOrSign) {
  // Nothing is clamped to a sensible size: 20000000, 0 and -5 come out as they went in, up to both
  // ends of the 64-bit range. Code that uses these two settings must therefore cope with zero and
  // negative sizes.
  const struct {
    const char* key;
    const char* stored;
    long long used;
  } cases[] = {
      {"max_text_lines", "20000000", 20'000'000},
      {"max_text_lines", "10000001", 10'000'001},
      {"max_text_lines", "0", 0},
      {"max_text_lines", "-1", -1},
      {"max_text_lines", "-5", -5},
      {"max_text_lines", "2147483648", 2'147'483'648LL},
      {"max_text_lines", "1000000000000000000", 1'000'000'000'000'000'000LL},
      {"max_text_lines", "9223372036854775807", LLONG_MAX},
      {"max_text_lines", "-9223372036854775808", LLONG_MIN},
      {"plot_sample_size", "2000000", 2'000'000},
      {"plot_sample_size", "1000001", 1'000'001},
      {"plot_sample_size", "0", 0},
      {"plot_sample_size", "-0", 0},
      {"plot_sample_size", "-5", -5},
      {"plot_sample_size", "-200", -200},
      {"plot_sample_size", "2147483647", 2'147'483'647},
      {"plot_sample_size", "9223372036854775807", LLONG_MAX},
  };
  for (const auto& c : cases) {
    const StoredSettings s = settings_with(c.key, c.stored);
    const std::string key = c.key;
    // The table holds just two keys, so anything but max_text_lines means plot_sample_size.
    EXPECT_EQ(key == "max_text_lines" ? s.max_text_lines : s.plot_sample_size, c.used)
        << c.key << ": " << c.stored;
    // Written back as it was stored.
    const std::string written = write_config_text(s);
    // The comma ends the number; without it a search for -5 would also match -50. It can be relied
    // on because both keys have another member after them in the written order.
    EXPECT_NE(written.find("\"" + key + "\": " + std::to_string(c.used) + ","), std::string::npos) << written;
  }
}

TEST_F(ConfigSettings, SamplingFrequencyConversions) {
  // This key converts far more than the others: booleans and numeric texts count too, with blanks
  // around them or underscores between digits. An exponent form out of range becomes infinity or
  // zero, while text that is no number, null, arrays and objects give the default 1.0. Since true
  // also yields 1.0, it is false, giving 0.0, that proves booleans convert.
  const struct {
    std::string stored;
    double expected;
  } cases[] = {
      {"0.5", 0.5},
      {"50", 50.0},
      {"-3", -3.0},
      {"0", 0.0},
      {"18446744073709551615", 18446744073709551615.0},
      {"NaN", kNaN},
      {"-Infinity", -kInf},
      {"1e400", kInf},
      {"-1e400", -kInf},
      {"1e-400", 0.0},
      {"1" + std::string(400, '0'), 1.0},  // a whole number no double can hold does not convert
      {"true", 1.0},
      {"false", 0.0},
      {R"("50")", 50.0},
      {R"(" 1_000 ")", 1000.0},
      {R"("2.5e3")", 2500.0},
      {R"("inf")", kInf},
      {R"("-Infinity")", -kInf},
      {R"("nan")", kNaN},
      {R"("fast")", 1.0},
      {R"("")", 1.0},
      {R"("0x10")", 1.0},
      {"null", 1.0},
      {"[50]", 1.0},
      {R"({"Hz": 50})", 1.0},
  };
  for (const auto& c : cases) {
    const double got = settings_with("sampling_freq", c.stored).sampling_freq;
    // NaN is unequal to itself, so a plain EXPECT_EQ would fail on the NaN rows.
    EXPECT_TRUE(test::same_value(got, c.expected)) << c.stored;
  }
}

TEST_F(ConfigSettings, EveryKeySurvivesASaveAndALoad) {
  ConfigValues v;
  // A two-byte character, a quote, a backslash, a control character and a four-byte character:
  // each is escaped in the file and must be decoded to the same bytes. All values below differ
  // from their defaults, so a key lost on the way shows up.
  v.port = "/dev/tty\xc3\x9cSB0 \"\\\x01\xf0\x9f\x98\x80";
  v.baudrate = "250000";
  v.timestamp_enabled = false;
  v.max_text_lines = 750;
  v.plot_sample_size = 300;
  v.sampling_freq = 0.1;
  v.plot_xaxis = "Samples";
  v.fft_scale = "log-log";
  v.fft_window = "Blackman";
  v.wavelet_type = "sym5";
  v.wavelet_level = -7;
  v.emd_max_imf = 11;
  const auto file = path("brenvix_config.json");
  ASSERT_EQ(save_config_file(file, v), std::nullopt);
  const ConfigLoad load = load_config_file(file);
  ASSERT_EQ(load.error, std::nullopt);
  const StoredSettings s = settings_from_config(load.mapping);

  EXPECT_EQ(s.port, v.port);
  EXPECT_EQ(s.baudrate, v.baudrate);
  EXPECT_EQ(s.timestamp_enabled, v.timestamp_enabled);
  EXPECT_EQ(s.max_text_lines, v.max_text_lines);
  EXPECT_EQ(s.plot_sample_size, v.plot_sample_size);
  EXPECT_EQ(s.sampling_freq, v.sampling_freq);
  EXPECT_EQ(s.plot_xaxis, v.plot_xaxis);
  EXPECT_EQ(s.fft_scale, v.fft_scale);
  EXPECT_EQ(s.fft_window, v.fft_window);
  EXPECT_EQ(s.wavelet_type, v.wavelet_type);
  EXPECT_EQ(s.wavelet_level, v.wavelet_level);
  EXPECT_EQ(s.emd_max_imf, v.emd_max_imf);
}

TEST_F(ConfigSettings, SamplingFrequencySurvivesASaveAndALoadBitForBit) {
  // The values strain the digits written: 0.1 has no exact binary form, 5e-324 is the smallest
  // positive double, and -0.0 has a sign that a whole-number zero could not carry.
  for (const double fs : {1.0, 0.1, 1e-05, 1e16, 1.5e300, 5e-324, -0.0, -2.5, kInf, -kInf, kNaN}) {
    ConfigValues v;
    v.sampling_freq = fs;
    const auto file = path("brenvix_config.json");
    ASSERT_EQ(save_config_file(file, v), std::nullopt);
    const ConfigLoad load = load_config_file(file);
    ASSERT_EQ(load.error, std::nullopt) << fs;
    const double got = settings_from_config(load.mapping).sampling_freq;
    EXPECT_TRUE(test::same_value(got, fs)) << fs;
  }
}

TEST(ConfigSamplingFreqField, ReadForSavingAsTheFieldsReadItAndNanAsWell) {
  // Blanks around the number, one sign and any case of "nan" are accepted. Unlike the same text in
  // the file, "1_000" is refused here, and refusal gives nullopt, not a default.
  const struct {
    const char* text;
    std::optional<double> expected;
  } cases[] = {
      {"50", 50.0},
      {" 2.5e3 ", 2500.0},
      {"inf", kInf},
      {"-Infinity", -kInf},
      {"nan", kNaN},
      {"NaN", kNaN},
      {" -nan\t", kNaN},
      {"+NAN", kNaN},
      {"", std::nullopt},
      {"abc", std::nullopt},
      {"nan5", std::nullopt},
      {"na n", std::nullopt},
      {"--nan", std::nullopt},
      {"1_000", std::nullopt},
  };
  for (const auto& c : cases) {
    const std::optional<double> got = read_sampling_freq_to_save(c.text);
    // This has to stop the test on a mismatch, because the comparison below dereferences both
    // optionals.
    ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.text;
    if (!got) continue;
    EXPECT_TRUE(test::same_value(*got, *c.expected)) << c.text;
  }
}

}  // namespace
}  // namespace brenvix
