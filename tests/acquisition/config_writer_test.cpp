// The written form of the settings file, byte for byte, and saving it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "acquisition/config_file.h"
#include "acquisition/file_replace.h"
#include "tests/acquisition/file_size_limit.h"
#include "tests/acquisition/temp_folder.h"

namespace brenvix {
namespace {

// Pins the text that write_config_text produces, then checks how saving puts it on disk. The first
// tests compare with literal JSON; the later ones compare the file with write_config_text itself,
// so they rely on the first to prove the format right. The save tests work in a temporary folder
// and look at what surrounds the text: file mode, links, error messages and leftover temporaries.
// One of them calls replace_file_contents directly, to choose the kind of temporary and kill the
// process during a save.
constexpr double kInf = std::numeric_limits<double>::infinity();

// The defaults as a reference JSON encoder writes them, cut around the two members that the
// tables below vary.
const std::string kPortBefore = R"({"port": )";
// Starts with the comma after the port value, so that before + value + after is a complete
// document. A changed default has to be changed in both pairs of constants.
const std::string kPortAfter =
    R"(, "baudrate": "115200", "timestamp_enabled": true, "max_text_lines": 1000, )"
    R"("plot_sample_size": 200, "sampling_freq": 1.0, "plot_xaxis": "Time", "fft_scale": "linear-log", )"
    R"("fft_window": "Hann", "wavelet_type": "db4", "wavelet_level": 4, "emd_max_imf": 5})";
// The same default document cut at sampling_freq: with "1.0" in the gap it equals the port pair
// with an empty text in its gap.
const std::string kFreqBefore =
    R"({"port": "", "baudrate": "115200", "timestamp_enabled": true, "max_text_lines": 1000, )"
    R"("plot_sample_size": 200, "sampling_freq": )";
const std::string kFreqAfter =
    R"(, "plot_xaxis": "Time", "fft_scale": "linear-log", "fft_window": "Hann", "wavelet_type": "db4", )"
    R"("wavelet_level": 4, "emd_max_imf": 5})";

TEST(ConfigWriter, DefaultsInFileOrderOnOneLine) {
  // The comparison covers the whole text, so even a newline at the end would fail it.
  EXPECT_EQ(write_config_text(ConfigValues{}), kPortBefore + R"("")" + kPortAfter);
}

TEST(ConfigWriter, EveryKeyWithItsWrittenType) {
  // No value here is a default, so a member written from the wrong place cannot pass unnoticed.
  // The baud rate is a text and keeps its quotes although it holds only digits.
  ConfigValues v;
  v.port = "/dev/ttyACM1";
  v.baudrate = "9600";
  v.timestamp_enabled = false;
  v.max_text_lines = 750;
  v.plot_sample_size = 300;
  v.sampling_freq = 250.5;
  v.plot_xaxis = "Samples";
  v.fft_scale = "log-log";
  v.fft_window = "Hamming";
  v.wavelet_type = "sym5";
  v.wavelet_level = -3;
  v.emd_max_imf = 12;
  EXPECT_EQ(write_config_text(v),
            R"({"port": "/dev/ttyACM1", "baudrate": "9600", "timestamp_enabled": false, )"
            R"("max_text_lines": 750, "plot_sample_size": 300, "sampling_freq": 250.5, )"
            R"("plot_xaxis": "Samples", "fft_scale": "log-log", "fft_window": "Hamming", )"
            R"("wavelet_type": "sym5", "wavelet_level": -3, "emd_max_imf": 12})");
}

TEST(ConfigWriter, SamplingFrequencyAlwaysWithFractionOrExponent) {
  // The fraction or exponent keeps the number from reading as a whole one. The rows on either side
  // of the switch are 0.0001, still plain, and 1e-05, with an exponent of at least two digits;
  // large values carry a plus sign, as in 1e+16. NaN loses its sign, infinity keeps it.
  const struct {
    double value;
    const char* written;
  } cases[] = {
      {1.0, "1.0"},
      {0.5, "0.5"},
      {1e-05, "1e-05"},
      {0.0001, "0.0001"},
      {123456.789, "123456.789"},
      {1e16, "1e+16"},
      {1.5e300, "1.5e+300"},
      {5e-324, "5e-324"},
      {-0.0, "-0.0"},
      {kInf, "Infinity"},
      {-kInf, "-Infinity"},
      {std::numeric_limits<double>::quiet_NaN(), "NaN"},
      {-std::numeric_limits<double>::quiet_NaN(), "NaN"},
  };
  for (const auto& c : cases) {
    ConfigValues v;
    v.sampling_freq = c.value;
    EXPECT_EQ(write_config_text(v), kFreqBefore + c.written + kFreqAfter) << "written as " << c.written;
  }
}

TEST(ConfigWriter, TextsArePureAsciiWithEscapes) {
  // Characters beyond U+FFFF become two escapes: U+1F600 less 0x10000 is 0xF600, whose upper bits
  // 0x3D give d83d and whose lower ten bits 0x200 give de00. The cut-off sequence e0 a0 yields one
  // replacement character, but an encoded surrogate yields one for each of its three bytes.
  // Literals are split before "d" and "b" because a hex escape would swallow those letters, and
  // the text with a NUL needs its length, 3 + 2 + 1 = 6.
  const struct {
    const char* name;
    std::string port;
    const char* written;
  } cases[] = {
      {"plain", "/dev/ttyUSB0", R"("/dev/ttyUSB0")"},
      {"two-byte character", "/dev/tty\xc3\x9cSB0", R"("/dev/tty\u00dcSB0")"},
      {"beyond the basic plane", "COM\xf0\x9f\x98\x80", R"("COM\ud83d\ude00")"},
      {"quote, backslash, control",
       "a\"b\\c\x01"
       "d",
       R"("a\"b\\c\u0001d")"},
      {"short escapes, DEL, slash", "\n\r\t\b\f\x7f/~ ", R"("\n\r\t\b\f\u007f/~ ")"},
      {"euro, no-break space, NUL", std::string("\xe2\x82\xac\xc2\xa0\0", 6), R"("\u20ac\u00a0\u0000")"},
      {"unit separator, C1, U+FFFF", "\x1f\xc2\x80\xef\xbf\xbf", R"("\u001f\u0080\uffff")"},
      {"bytes that are no UTF-8",
       "a\xff"
       "b\xe0\xa0",
       R"("a\ufffdb\ufffd")"},
      {"encoded surrogate", "\xed\xa0\x80", R"("\ufffd\ufffd\ufffd")"},
  };
  for (const auto& c : cases) {
    ConfigValues v;
    v.port = c.port;
    EXPECT_EQ(write_config_text(v), kPortBefore + c.written + kPortAfter) << c.name;
  }
}

TEST(ConfigWriter, EscapesApplyToEveryTextKey) {
  ConfigValues v;
  v.baudrate = "\xc3\xa9";
  v.wavelet_type = "\"";
  const std::string text = write_config_text(v);
  // The table above varies only the port; these two keys show that other texts go through the same
  // escaping.
  EXPECT_NE(text.find(R"("baudrate": "\u00e9")"), std::string::npos) << text;
  EXPECT_NE(text.find(R"("wavelet_type": "\"")"), std::string::npos) << text;
}

using ConfigSave = testing::TempFolderTest;

TEST_F(ConfigSave, CreatesTheFileWithExactlyTheText) {
  ConfigValues v;
  v.port = "COM\xf0\x9f\x98\x80";
  v.sampling_freq = -std::numeric_limits<double>::infinity();
  const auto file = path("brenvix_config.json");
  EXPECT_EQ(save_config_file(file, v), std::nullopt);
  EXPECT_EQ(read_file(file), write_config_text(v));
}

TEST_F(ConfigSave, TruncatesALongerFile) {
  // 5000 bytes are far more than the settings need, so any of the old content left behind would
  // show as x's after the closing brace.
  const auto file = write_file("brenvix_config.json", std::string(5000, 'x'));
  EXPECT_EQ(save_config_file(file, ConfigValues{}), std::nullopt);
  EXPECT_EQ(read_file(file), write_config_text(ConfigValues{}));
}

TEST_F(ConfigSave, FailuresComeBackAsOneLineOfText) {
  // Run as root, so permissions cannot be relied on to make a place unwritable.
  std::filesystem::create_directory(path("taken"));
  // Errors name the path the caller gave, in single quotes, or in double quotes when the path
  // itself contains a single quote.
  const struct {
    const char* name;
    std::filesystem::path target;
    std::string error;
  } cases[] = {
      {"missing folder", path("missing/brenvix_config.json"),
       "[Errno 2] No such file or directory: '" + path("missing/brenvix_config.json").string() + "'"},
      {"a directory", path("taken"), "[Errno 21] Is a directory: '" + path("taken").string() + "'"},
      {"a path with a quote", path("it's/c.json"),
       "[Errno 2] No such file or directory: \"" + path("it's/c.json").string() + "\""},
  };
  for (const auto& c : cases) {
    std::optional<std::string> error;
    // Failures are returned, not thrown. Should the call throw, error stays empty and the next
    // check fails as well.
    EXPECT_NO_THROW(error = save_config_file(c.target, ConfigValues{})) << c.name;
    EXPECT_EQ(error, c.error) << c.name;
  }
}

// The names in `folder` other than `file`'s: what a save left behind.
std::vector<std::string> others_beside(const std::filesystem::path& file) {
  std::vector<std::string> names;
  // Looks only in the folder of the path as given. For a link, pass the file it leads to, because
  // a temporary is expected there. The order of the names is unspecified, which does not matter
  // while the callers expect none.
  for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
    if (entry.path().filename() != file.filename()) names.push_back(entry.path().filename().string());
  }
  return names;
}

unsigned permissions_of(const std::filesystem::path& file) {
  struct stat info {};
  EXPECT_EQ(::stat(file.c_str(), &info), 0) << file;
  // Drops the file type bits and keeps the permissions with the setuid, setgid and sticky bits. As
  // stat follows links, a link reports the mode of its target.
  return info.st_mode & 07777;
}

using testing::FileSizeLimit;

TEST_F(ConfigSave, ReplacesTheFileAndLeavesNothingBeside) {
  const auto file = write_file("brenvix_config.json", R"({"fft_window": "Hamming"})");
  ConfigValues v;
  v.fft_window = "Blackman";
  ASSERT_EQ(save_config_file(file, v), std::nullopt);
  EXPECT_EQ(read_file(file), write_config_text(v));
  EXPECT_EQ(others_beside(file), std::vector<std::string>{});
}

TEST_F(ConfigSave, TheReplacedFileKeepsItsMode) {
  const auto file = path("brenvix_config.json");
  // Creating a file with the usual 0666 less the umask cannot give all of these: a umask of 022
  // would turn 0666 into 0644, and 0700 has an execute bit. The mode must be carried over from the
  // old file. Each one lets the owner write, so the next round can refill the file.
  for (const unsigned mode : {0600u, 0640u, 0604u, 0666u, 0700u}) {
    write_file("brenvix_config.json", "{}");
    std::filesystem::permissions(file, static_cast<std::filesystem::perms>(mode));
    ASSERT_EQ(save_config_file(file, ConfigValues{}), std::nullopt);
    EXPECT_EQ(permissions_of(file), mode) << std::oct << mode;
  }
}

TEST_F(ConfigSave, ANewFileGetsTheUsualModeForNewFiles) {
  // The umask can only be read by setting it, so it is put back at once. With 022 the expected
  // mode is 0666 & ~022 = 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  const auto file = path("brenvix_config.json");
  ASSERT_EQ(save_config_file(file, ConfigValues{}), std::nullopt);
  EXPECT_EQ(permissions_of(file), 0666u & ~mask);
}

TEST_F(ConfigSave, ALinkKeepsPointingAtTheFileItNames) {
  std::filesystem::create_directory(path("real"));
  const auto real = write_file("real/brenvix_config.json", "{}");
  std::filesystem::permissions(real, std::filesystem::perms(0640));
  const auto link = path("link.json");
  // The target of a relative link counts from the folder of the link, not from the working
  // directory of the process.
  std::filesystem::create_symlink("real/brenvix_config.json", link);  // relative to its folder
  const auto link_to_link = path("link_to_link.json");
  std::filesystem::create_symlink(link, link_to_link);  // absolute
  ConfigValues v;
  v.wavelet_type = "sym5";
  for (const auto& name : {link, link_to_link}) {
    ASSERT_EQ(save_config_file(name, v), std::nullopt) << name;
    EXPECT_EQ(read_file(real), write_config_text(v)) << name;
    EXPECT_EQ(permissions_of(real), 0640u) << name;
    // Changes the settings between rounds, so the second save cannot pass on the text that the
    // first one left.
    v.wavelet_type += "x";
  }
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(std::filesystem::read_symlink(link), "real/brenvix_config.json");
  EXPECT_TRUE(std::filesystem::is_symlink(link_to_link));
  EXPECT_EQ(std::filesystem::read_symlink(link_to_link), link);
  // Checks the folder of the real file, not that of the links.
  EXPECT_EQ(others_beside(real), std::vector<std::string>{});

  const auto dangling = path("dangling.json");
  // The link names a file that does not exist yet; the save must create that file and leave the
  // link a link.
  std::filesystem::create_symlink("real/created.json", dangling);
  ASSERT_EQ(save_config_file(dangling, v), std::nullopt);
  EXPECT_TRUE(std::filesystem::is_symlink(dangling));
  EXPECT_EQ(read_file(path("real/created.json")), write_config_text(v));
}

TEST_F(ConfigSave, AFailedWriteLeavesTheOldFileWholeAndNoTemporaryFile) {
  const std::string old_text = R"({"fft_window": "Hamming", "port": "COM3"})";
  const auto file = write_file("brenvix_config.json", old_text);
  std::optional<std::string> error;
  {
    // The inner block ends the limit before the checks, so nothing after the save runs under it.
    const FileSizeLimit limit(16);  // less than any settings text
    error = save_config_file(file, ConfigValues{});
  }
  // The message names the settings file, not the temporary on which the write failed.
  EXPECT_EQ(error, "[Errno 27] File too large: '" + file.string() + "'");
  EXPECT_EQ(read_file(file), old_text);
  EXPECT_EQ(others_beside(file), std::vector<std::string>{});
}

// Kills a process that saves without end at random moments: each time the file holds one of the
// two texts whole, and whatever temporary the killed save left is gone after the next save. With
// the unnamed temporary only a kill between its linking and its renaming can leave one; with the
// named one, any kill while it is written.
TEST_F(ConfigSave, AKillAtAnyMomentLeavesTheOldOrTheNewFileWholeAndTheNextSaveNothingBeside) {
  ConfigValues first;
  first.port = "first";
  ConfigValues second;
  second.port = std::string(1 << 20, 'p');  // large, so that kills fall while it is written
  const std::string texts[] = {write_config_text(first), write_config_text(second)};
  const auto file = path("brenvix_config.json");
  // A fixed seed repeats the same delays in each run, though not the exact point at which a kill
  // lands.
  std::mt19937 random(12345);
  for (const bool unnamed : {true, false}) {
    const ReplaceConditions way{.unnamed_temporary = unnamed};
    // Starts each way from a known text, so a kill before the first save of the child still finds
    // one of the two.
    ASSERT_EQ(replace_file_contents(file, texts[0], way), std::nullopt);
    for (int round = 0; round < 60; ++round) {
      const pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        // The child never leaves this loop, so it cannot run the rest of the test or remove the
        // folder that the parent still uses.
        for (;;) {
          replace_file_contents(file, texts[1], way);
          replace_file_contents(file, texts[0], way);
        }
      }
      ::usleep(std::uniform_int_distribution<useconds_t>(0, 5000)(random));
      ::kill(child, SIGKILL);
      // Waits until the child is really gone. A child still alive could change the file during the
      // checks, and a temporary it still held would be spared by the next save.
      ASSERT_EQ(::waitpid(child, nullptr, 0), child);
      const std::string content = read_file(file);
      ASSERT_TRUE(content == texts[0] || content == texts[1])
          << "unnamed " << unnamed << ", round " << round << ": " << content.size()
          << " bytes: " << content.substr(0, 40);
      // This save has to clear away what the killed one left; it also resets the file for the next
      // round.
      ASSERT_EQ(replace_file_contents(file, texts[0], way), std::nullopt);
      ASSERT_EQ(others_beside(file), std::vector<std::string>{})
          << "unnamed " << unnamed << ", round " << round;
    }
  }
}

TEST_F(ConfigSave, AFifoOfThatNameIsNotWaitedFor) {
  const auto fifo = path("brenvix_config.json");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Opening a pipe for writing normally blocks until a reader appears, which would hang the
  // program here. The save must instead fail at once with the error that a non-blocking open gives
  // when there is no reader.
  EXPECT_EQ(save_config_file(fifo, ConfigValues{}),
            "[Errno 6] No such device or address: '" + fifo.string() + "'");
  EXPECT_EQ(std::filesystem::status(fifo).type(), std::filesystem::file_type::fifo);
}

TEST_F(ConfigSave, AFileThatMayNotBeWrittenIsLeftAlone) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may write any file";
  const auto file = write_file("brenvix_config.json", "{}");
  // The folder stays writable, so renaming a new file over this one would succeed. The save must
  // therefore respect the mode of the file itself.
  std::filesystem::permissions(file, std::filesystem::perms(0444));
  EXPECT_EQ(save_config_file(file, ConfigValues{}), "[Errno 13] Permission denied: '" + file.string() + "'");
  EXPECT_EQ(read_file(file), "{}");
}

TEST(ConfigSaveDevice, AFailedWriteIsReported) {
  // Opening succeeds, every write fails with "no space".
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  // The path names a device, so the save must report the failed write there and not replace the
  // device with a regular file.
  EXPECT_EQ(save_config_file("/dev/full", ConfigValues{}), "[Errno 28] No space left on device: '/dev/full'");
}

}  // namespace
}  // namespace brenvix
