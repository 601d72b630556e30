// Saving the received text: the blank test, the proposed name, the default extension, and a
// write that replaces a file whole or not at all.
#include "acquisition/saved_data.h"

#include <grp.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/acquisition/file_size_limit.h"
#include "tests/acquisition/temp_folder.h"

namespace brenvix {
namespace {

namespace fs = std::filesystem;

TEST(SavedData, BlankTextHoldsOnlyTheListedWhiteSpace) {
  const struct {
    const char* name;
    std::string text;
    bool blank;
  } cases[] = {
      {"nothing", "", true},
      {"tab to carriage return", "\t\n\v\f\r", true},
      {"file to unit separators and blank", "\x1c\x1d\x1e\x1f ", true},
      {"next line U+0085", "\u0085", true},
      {"no-break space U+00A0", "\u00a0", true},
      {"ogham space U+1680", "\u1680", true},
      {"en quad to hair space", "\u2000\u2001\u2002\u2003\u2004\u2005\u2006\u2007\u2008\u2009\u200a", true},
      {"line and paragraph separators", "\u2028\u2029", true},
      {"narrow no-break and medium mathematical space", "\u202f\u205f", true},
      {"ideographic space U+3000", "\u3000", true},
      {"blank lines as received", "\r\n\n \r\n", true},
      {"a letter", " a ", false},
      {"a time-stamp prefix", "[14:03:07.125] \n", false},
      {"zero width space U+200B", "\u200b", false},
      {"Mongolian vowel separator U+180E", "\u180e", false},
      {"byte order mark U+FEFF", "\ufeff", false},
      {"NUL", std::string(1, '\0'), false},
      {"backspace U+0008", "\b", false},
      {"shift out U+000E", "\x0e", false},
      {"escape U+001B", "\x1b", false},
      {"delete U+007F", "\x7f", false},
      {"a byte that is no UTF-8", "  \xff ", false},
      {"a cut sequence", "\xe3\x80", false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_blank_text(c.text), c.blank) << c.name;
}

TEST(SavedData, ProposedNameFromTheLocalDateAndTime) {
  std::tm when{};
  when.tm_year = 2025 - 1900;
  when.tm_mon = 0;
  when.tm_mday = 31;
  when.tm_hour = 14;
  when.tm_min = 25;
  when.tm_sec = 7;
  EXPECT_EQ(proposed_file_name(when), "serial_data_20250131_142507.txt");
  when.tm_hour = 0;
  when.tm_min = 0;
  when.tm_sec = 0;
  EXPECT_EQ(proposed_file_name(when), "serial_data_20250131_000000.txt");
}

// Runs the test body with the time zone set to `zone`, and puts the previous one back.
class TimeZone {
 public:
  explicit TimeZone(const char* zone) {
    if (const char* previous = ::getenv("TZ")) previous_ = previous;
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  ~TimeZone() {
    if (previous_) {
      ::setenv("TZ", previous_->c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }

 private:
  std::optional<std::string> previous_;
};

TEST(SavedData, ProposedNameUsesTheLocalClock) {
  // 2025-01-31 14:25:07.900 UTC; the fraction is dropped, not rounded.
  const auto when = std::chrono::system_clock::time_point(std::chrono::milliseconds(1'738'333'507'900));
  {
    const TimeZone zone("UTC");
    EXPECT_EQ(proposed_file_name(when), "serial_data_20250131_142507.txt");
  }
  {
    const TimeZone zone("XXX-10");  // ten hours east of UTC: already the next day
    EXPECT_EQ(proposed_file_name(when), "serial_data_20250201_002507.txt");
  }
}

TEST(SavedData, DefaultExtensionOnlyForANameWithout) {
  const struct {
    const char* chosen;
    const char* saved;
  } cases[] = {
      {"/home/u/data", "/home/u/data.txt"},
      {"/home/u/v1.2/data", "/home/u/v1.2/data.txt"},  // the folder's dot does not count
      {"/home/u/data.txt", "/home/u/data.txt"},
      {"/home/u/data.csv", "/home/u/data.csv"},
      {"/home/u/log.tar.gz", "/home/u/log.tar.gz"},
      {"/home/u/notes.", "/home/u/notes."},
      {"/home/u/.notes", "/home/u/.notes.txt"},
      {"data", "data.txt"},
      {"", ""},  // cancelled
  };
  for (const auto& c : cases) EXPECT_EQ(with_default_extension(c.chosen).string(), c.saved) << c.chosen;
}

TEST(SavedData, EntriesJoinedOldestFirstWithNothingAdded) {
  BoundedRing<std::string> history(3);
  for (const char* entry : {"dropped\n", "[14:03:07.125] 1,2\n", "3,4\r\n", "cut piece"})
    history.push_back(entry);
  EXPECT_EQ(join_entries(history), "[14:03:07.125] 1,2\n3,4\r\ncut piece");
  EXPECT_EQ(join_entries(BoundedRing<std::string>(3)), "");
}

class SaveTextFile : public testing::TempFolderTest {
 protected:
  static std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }
  static bool running_as_root() { return ::geteuid() == 0; }
};

// Saves as a user who may not write into `folder`. An ordinary user has the folder's write
// permission taken away for the save. Root, whom permission bits do not stop, saves from a child
// process that has given up root for the unprivileged user 65534 ("nobody"), to whom the
// root-owned folder is not writable; the child sends the outcome back through a pipe.
class SaveWithoutFolderPermission : public SaveTextFile {
 protected:
  void SetUp() override {
    SaveTextFile::SetUp();
    if (running_as_root() && !child_can_become_nobody()) GTEST_SKIP() << "root cannot become user 65534 here";
  }
  std::optional<std::string> save(const fs::path& folder, const fs::path& target, std::string_view text) {
    if (!running_as_root()) {
      ::chmod(folder.c_str(), 0555);
      auto error = save_text_file(target, text);
      ::chmod(folder.c_str(), 0755);
      return error;
    }
    ::chmod(path("").c_str(), 0755);  // the child may walk to the folder but not write in it
    ::chmod(folder.c_str(), 0755);
    return save_as_nobody(target, text);
  }
  static ino_t inode_of(const fs::path& file) {
    struct stat info {};
    EXPECT_EQ(::stat(file.c_str(), &info), 0) << file;
    return info.st_ino;
  }

 private:
  static bool become_nobody() {
    constexpr uid_t kNobody = 65534;
    return ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
  }
  // False where user namespaces map no such user.
  static bool child_can_become_nobody() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(become_nobody() ? 0 : 1);
    int status = -1;
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  static std::optional<std::string> save_as_nobody(const fs::path& target, std::string_view text) {
    int channel[2];
    EXPECT_EQ(::pipe(channel), 0);
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(channel[0]);
      if (!become_nobody()) ::_exit(2);
      const auto error = save_text_file(target, text);
      const std::string outcome = error ? "failed: " + *error : "saved";
      ::_exit(::write(channel[1], outcome.data(), outcome.size()) == static_cast<ssize_t>(outcome.size())
                  ? 0
                  : 3);
    }
    ::close(channel[1]);
    std::string outcome;
    char buffer[512];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;) outcome.append(buffer, n);
    ::close(channel[0]);
    int status = -1;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child could not save as nobody";
    if (outcome == "saved") return std::nullopt;
    return outcome.substr(outcome.find(' ') + 1);
  }
};

TEST_F(SaveTextFile, WritesTheTextByteForByte) {
  const std::string text = "[14:03:07.125] 1,2\n3,4\r\nGr\xc3\xbc\xc3\x9f\x65 \xe2\x82\xac\ncut";
  const fs::path target = path("out.txt");
  EXPECT_EQ(save_text_file(target, text), std::nullopt);
  EXPECT_EQ(read_file(target), text);
  EXPECT_EQ(names_in(path("")), std::vector<std::string>{"out.txt"});
}

TEST_F(SaveTextFile, ReplacesAnExistingFileWholeAndKeepsItsPermissions) {
  const fs::path target = write_file("out.txt", std::string(5000, 'x'));
  ::chmod(target.c_str(), 0640);
  EXPECT_EQ(save_text_file(target, "short\n"), std::nullopt);
  EXPECT_EQ(read_file(target), "short\n");
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(names_in(path("")), std::vector<std::string>{"out.txt"});
}

TEST_F(SaveTextFile, ANameWithoutAFolderIsSavedInTheWorkingFolder) {
  const fs::path previous = fs::current_path();
  fs::current_path(path(""));
  const auto error = save_text_file("relative.txt", "text");
  fs::current_path(previous);
  EXPECT_EQ(error, std::nullopt);
  EXPECT_EQ(read_file(path("relative.txt")), "text");
  EXPECT_EQ(names_in(path("")), std::vector<std::string>{"relative.txt"});
}

TEST_F(SaveTextFile, ASymbolicLinkKeepsPointingAtTheSavedFile) {
  const fs::path real = write_file("real.txt", "old");
  fs::create_symlink("real.txt", path("link.txt"));
  EXPECT_EQ(save_text_file(path("link.txt"), "new"), std::nullopt);
  EXPECT_TRUE(fs::is_symlink(path("link.txt")));
  EXPECT_EQ(read_file(real), "new");
}

TEST_F(SaveTextFile, FailuresNameTheErrorAndThePathAndLeaveNothingBehind) {
  write_file("plain", "a file, not a folder");
  fs::create_directory(path("folder"));
  write_file("folder/inside", "kept");
  const struct {
    const char* name;
    fs::path target;
    std::string error;
  } cases[] = {
      {"the parent is a regular file", path("plain/out.txt"), "[Errno 20] Not a directory: "},
      {"the parent is missing", path("missing/out.txt"), "[Errno 2] No such file or directory: "},
      {"the target is a folder", path("folder"), "[Errno 21] Is a directory: "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(save_text_file(c.target, "text\n"), c.error + quoted(c.target)) << c.name;
  }
  EXPECT_EQ(names_in(path("")), (std::vector<std::string>{"folder", "plain"}));
  EXPECT_EQ(names_in(path("folder")), std::vector<std::string>{"inside"});
  EXPECT_EQ(read_file(path("plain")), "a file, not a folder");
  // Saving elsewhere still works.
  EXPECT_EQ(save_text_file(path("folder/out.txt"), "text\n"), std::nullopt);
}

// No temporary can be made in such a folder: a file the user may write there is written in
// place, and a new one cannot be created.
TEST_F(SaveWithoutFolderPermission, AFileInTheFolderIsWrittenInPlaceAndNoNewOneIsCreated) {
  fs::create_directory(path("locked"));
  const fs::path existing = write_file("locked/old.txt", "old");
  ::chmod(existing.c_str(), 0666);  // writable by whoever saves
  const ino_t inode = inode_of(existing);
  EXPECT_EQ(save(path("locked"), path("locked/new.txt"), "text"),
            "[Errno 13] Permission denied: " + quoted(path("locked/new.txt")));
  EXPECT_EQ(save(path("locked"), existing, "text"), std::nullopt);
  EXPECT_EQ(names_in(path("locked")), std::vector<std::string>{"old.txt"});
  EXPECT_EQ(read_file(existing), "text");
  EXPECT_EQ(inode_of(existing), inode);
}

TEST_F(SaveTextFile, AFileWithoutWritePermissionIsNotReplaced) {
  if (running_as_root()) GTEST_SKIP() << "permission bits do not stop root";
  const fs::path target = write_file("read_only.txt", "old");
  ::chmod(target.c_str(), 0444);
  EXPECT_EQ(save_text_file(target, "new"), "[Errno 13] Permission denied: " + quoted(target));
  EXPECT_EQ(read_file(target), "old");
  EXPECT_EQ(names_in(path("")), std::vector<std::string>{"read_only.txt"});
}

// A write that fails half-way (the file size limit stands in for a full disk) leaves the file
// the user chose to replace as it was. The limit binds root too.
TEST_F(SaveTextFile, AWriteThatFailsHalfWayKeepsTheOldFile) {
  const fs::path target = write_file("out.txt", "the good old text\n");
  std::optional<std::string> error;
  {
    const testing::FileSizeLimit limit(4096);
    error = save_text_file(target, std::string(100'000, 'y'));
  }

  EXPECT_EQ(error, "[Errno 27] File too large: " + quoted(target));
  EXPECT_EQ(read_file(target), "the good old text\n");
  EXPECT_EQ(names_in(path("")), std::vector<std::string>{"out.txt"});
}

}  // namespace
}  // namespace brenvix
