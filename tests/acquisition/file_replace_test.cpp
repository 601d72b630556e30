// The one writer that replaces a file whole: both kinds of temporary, a folder that can hold no
// temporary, and the temporaries that a killed save leaves behind.
#include "acquisition/file_replace.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "acquisition/file_temporary.h"
#include "tests/acquisition/file_size_limit.h"
#include "tests/acquisition/temp_folder.h"

namespace brenvix {
namespace {

namespace fs = std::filesystem;
using testing::FileSizeLimit;

const struct {
  const char* name;
  ReplaceConditions conditions;
} kWays[] = {
    {"unnamed temporary", {}},
    {"named temporary", {.unnamed_temporary = false}},
};

TEST(TemporaryName, OnlyTheNamesThisWriterGives) {
  const std::string long_name(250, 'n');
  const struct {
    std::string candidate;
    std::string file_name;
    bool ours;
  } cases[] = {
      {".out.txt.0123abcd", "out.txt", true},
      {".out.txt.00000000", "out.txt", true},
      {".out.txt.ffffffff", "out.txt", true},
      {"." + long_name.substr(0, 200) + ".0123abcd", long_name, true},  // the name is cut at 200 bytes
      {"." + long_name + ".0123abcd", long_name, false},
      {"out.txt.0123abcd", "out.txt", false},
      {"..out.txt.0123abcd", "out.txt", false},
      {".out.txt.0123abc", "out.txt", false},
      {".out.txt.0123abcde", "out.txt", false},
      {".out.txt.0123ABCD", "out.txt", false},
      {".out.txt.0123abcg", "out.txt", false},
      {".out.txt-0123abcd", "out.txt", false},
      {".out.txt.tmp", "out.txt", false},
      {".other.txt.0123abcd", "out.txt", false},
      {".out.0123abcd", "out.txt", false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_temporary_name(c.candidate, c.file_name), c.ours) << c.candidate;
}

class FileReplace : public testing::TempFolderTest {
 protected:
  static std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }
  static struct stat status_of(const fs::path& p) {
    struct stat info {};
    EXPECT_EQ(::stat(p.c_str(), &info), 0) << p;
    return info;
  }
  // A file "real.txt" of mode 0640 and a link "link.txt" to it.
  fs::path real_file_behind_a_link(const std::string& text) const {
    fs::remove(path("link.txt"));
    const fs::path real = write_file("real.txt", text);
    fs::permissions(real, fs::perms(0640));
    fs::create_symlink("real.txt", path("link.txt"));
    return real;
  }
};

TEST_F(FileReplace, EitherTemporaryReplacesTheFileBehindTheLinkAndKeepsItsMode) {
  for (const auto& way : kWays) {
    const fs::path real = real_file_behind_a_link(std::string(5000, 'x'));
    const ino_t old_inode = status_of(real).st_ino;
    EXPECT_EQ(replace_file_contents(path("link.txt"), "new\n", way.conditions), std::nullopt) << way.name;
    EXPECT_EQ(read_file(real), "new\n") << way.name;
    EXPECT_NE(status_of(real).st_ino, old_inode) << way.name << ": a new file, not the old one rewritten";
    EXPECT_EQ(status_of(real).st_mode & 07777, 0640u) << way.name;
    EXPECT_TRUE(fs::is_symlink(path("link.txt"))) << way.name;
    EXPECT_EQ(names_in(path("")), (std::vector<std::string>{"link.txt", "real.txt"})) << way.name;
  }
}

TEST_F(FileReplace, EitherTemporaryKeepsTheOldFileWholeWhenTheWriteFails) {
  for (const auto& way : kWays) {
    const fs::path target = write_file("out.txt", "the good old text\n");
    std::optional<std::string> error;
    {
      const FileSizeLimit limit(4096);
      error = replace_file_contents(target, std::string(100'000, 'y'), way.conditions);
    }
    EXPECT_EQ(error, "[Errno 27] File too large: " + quoted(target)) << way.name;
    EXPECT_EQ(read_file(target), "the good old text\n") << way.name;
    EXPECT_EQ(names_in(path("")), std::vector<std::string>{"out.txt"}) << way.name;
  }
}

// Creating files in the folder is refused, as it is to a user without write permission on it.
TEST_F(FileReplace, AFolderThatHoldsNoTemporaryGetsAnExistingFileWrittenInPlace) {
  for (const int refusal : {EACCES, EPERM}) {
    const fs::path real = real_file_behind_a_link(std::string(5000, 'x'));
    const ino_t old_inode = status_of(real).st_ino;
    EXPECT_EQ(replace_file_contents(path("link.txt"), "new\n", {.temporary_error = refusal}), std::nullopt)
        << refusal;
    EXPECT_EQ(read_file(real), "new\n") << refusal;
    EXPECT_EQ(status_of(real).st_ino, old_inode) << refusal << ": the old file rewritten";
    EXPECT_EQ(status_of(real).st_mode & 07777, 0640u) << refusal;
    EXPECT_TRUE(fs::is_symlink(path("link.txt"))) << refusal;
    EXPECT_EQ(names_in(path("")), (std::vector<std::string>{"link.txt", "real.txt"})) << refusal;
  }
}

TEST_F(FileReplace, ANewFileInAFolderThatHoldsNoTemporaryIsRefused) {
  const struct {
    int refusal;
    const char* error;
  } cases[] = {
      {EACCES, "[Errno 13] Permission denied: "},
      {EPERM, "[Errno 1] Operation not permitted: "},
  };
  const fs::path target = path("new.txt");
  for (const auto& c : cases) {
    EXPECT_EQ(replace_file_contents(target, "new\n", {.temporary_error = c.refusal}),
              c.error + quoted(target));
    EXPECT_EQ(names_in(path("")), std::vector<std::string>{}) << c.refusal;
  }
}

// Only a folder that refuses new files sends the write in place; a full disk or a read-only
// file system would fail the write there too, after the old text was already gone.
TEST_F(FileReplace, OtherFailuresToCreateATemporaryLeaveTheOldFileAlone) {
  const struct {
    int failure;
    const char* error;
  } cases[] = {
      {ENOSPC, "[Errno 28] No space left on device: "},
      {EROFS, "[Errno 30] Read-only file system: "},
      {EDQUOT, "[Errno 122] Disk quota exceeded: "},
  };
  const fs::path target = write_file("out.txt", "old");
  for (const auto& c : cases) {
    EXPECT_EQ(replace_file_contents(target, "new\n", {.temporary_error = c.failure}),
              c.error + quoted(target));
    EXPECT_EQ(read_file(target), "old") << c.failure;
  }
}

// The price of writing in place: a write that fails half-way leaves the file cut short, and the
// error says so as for any failed save.
TEST_F(FileReplace, AWriteFailingInPlaceLeavesWhatWasWritten) {
  const fs::path target = write_file("out.txt", "the good old text\n");
  std::optional<std::string> error;
  {
    const FileSizeLimit limit(4096);
    error = replace_file_contents(target, std::string(100'000, 'y'), {.temporary_error = EACCES});
  }
  EXPECT_EQ(error, "[Errno 27] File too large: " + quoted(target));
  EXPECT_EQ(read_file(target), std::string(4096, 'y'));
}

// Temporaries of "out.txt" that no save holds are removed by the next save; a temporary a save
// still holds, and whatever else lies there, stay.
TEST_F(FileReplace, TheNextSaveRemovesOnlyAbandonedTemporariesOfItsFile) {
  for (const auto& way : kWays) {
    const fs::path target = write_file("out.txt", "old");
    for (const char* abandoned : {".out.txt.0123abcd", ".out.txt.ffffffff", ".out.txt.00000000"})
      write_file(abandoned, "cut sho");
    const std::vector<std::string> others = {
        "..out.txt.0123abcd", ".other.txt.0123abcd", ".out.txt.0123ABCD", ".out.txt.0123abc",
        ".out.txt.0123abcde", ".out.txt.tmp",        "out.txt.0123abcd",
    };
    for (const auto& other : others) write_file(other, "not ours");
    const fs::path held = write_file(".out.txt.deadbeef", "being written");
    const int holder = ::open(held.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    fs::create_directory(path(".out.txt.0badf00d"));
    const fs::path elsewhere = write_file("elsewhere.txt", "kept");
    fs::create_symlink("elsewhere.txt", path(".out.txt.1badf00d"));

    EXPECT_EQ(replace_file_contents(target, "new", way.conditions), std::nullopt) << way.name;
    ::close(holder);
    std::vector<std::string> expected = others;
    expected.insert(expected.end(), {".out.txt.0badf00d", ".out.txt.1badf00d", ".out.txt.deadbeef",
                                     "elsewhere.txt", "out.txt"});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names_in(path("")), expected) << way.name;
    EXPECT_EQ(read_file(target), "new") << way.name;
    EXPECT_EQ(read_file(elsewhere), "kept") << way.name;
    EXPECT_EQ(read_file(held), "being written") << way.name;
    for (const auto& name : names_in(path(""))) fs::remove_all(path(name));
  }
}

}  // namespace
}  // namespace brenvix
