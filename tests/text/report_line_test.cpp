/*
 * Checks through a temporary file that a report line arrives whole, is followed by a line feed,
 * and is past the stream's buffer as soon as the call returns. The file is read back by its
 * descriptor, so bytes still held in the stream would be missing from the comparison.
 */
#include "text/report_line.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace brenvix {
namespace {

// What has reached the file itself, past the stream's buffer.
std::string flushed_content(std::FILE* file) {
  std::string content(256, '\0');
  // Reading at offset 0 with pread leaves the descriptor's position alone, so the next write still
  // lands after the earlier lines. At most 256 bytes come back, and a failed read gives an empty
  // string.
  const ssize_t n = ::pread(::fileno(file), content.data(), content.size(), 0);
  content.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return content;
}

TEST(ReportLineTest, WritesTheLineWithItsLineFeedAndFlushesAtOnce) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  ASSERT_EQ(std::setvbuf(file, nullptr, _IOFBF, 4096), 0) << "fully buffered, as standard output on a pipe";
  write_report_line(file, "Error saving config: [Errno 21] Is a directory: 'brenvix_config.json'");
  EXPECT_EQ(flushed_content(file), "Error saving config: [Errno 21] Is a directory: 'brenvix_config.json'\n");
  write_report_line(file, "Error loading config: Line 1, Column 2\n  Syntax error");
  write_report_line(file, "");
  EXPECT_EQ(flushed_content(file),
            "Error saving config: [Errno 21] Is a directory: 'brenvix_config.json'\n"
            "Error loading config: Line 1, Column 2\n  Syntax error\n\n");
  std::fclose(file);
}

TEST(ReportLineTest, KeepsEveryByteOfTheLine) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  // The explicit length of 6 keeps what follows the NUL; "%s" would come out changed if the line
  // were used as a format.
  const std::string line("a\0b\xff%s", 6);
  write_report_line(file, line);
  EXPECT_EQ(flushed_content(file), line + "\n");
  std::fclose(file);
}

}  // namespace
}  // namespace brenvix
