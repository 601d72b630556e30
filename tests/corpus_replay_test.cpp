// Replays the seed corpus of one fuzz target, built by the normal compiler into this program, through
// the target's LLVMFuzzerTestOneInput: one test per file of the corpus folder, named after the file.
// The target's checks abort on a property that does not hold, and a sanitizer build stops on a
// fault, either of which fails the test of the file at hand; the file's path is printed before it
// runs. BRENVIX_FUZZ_TARGET names the target, BRENVIX_FUZZ_CORPUS is its corpus folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

// Every file of the corpus folder, sorted; none when the folder cannot be listed, which GoogleTest
// reports as a suite that generated no test.
std::vector<std::string> corpus_files() {
  std::vector<std::string> files;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(BRENVIX_FUZZ_CORPUS, error)) {
    if (entry.is_regular_file()) files.push_back(entry.path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::string file_test_name(const testing::TestParamInfo<std::string>& info) {
  std::string name = std::filesystem::path(info.param).filename().string();
  std::replace_if(
      name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
  return name;
}

class CorpusReplay : public testing::TestWithParam<std::string> {};

TEST_P(CorpusReplay, ChecksHold) {
  const std::string& file = GetParam();
  std::ifstream in(file, std::ios::binary);
  ASSERT_TRUE(in) << "cannot open " << file;
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  ASSERT_FALSE(in.bad()) << "cannot read " << file;
  // Printed first, as a broken check ends the program without a word from GoogleTest.
  std::fprintf(stderr, "%s: replaying %s\n", BRENVIX_FUZZ_TARGET_NAME, file.c_str());
  std::fflush(stderr);
  EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0)
      << file;
}

// The target's name leads the test names, so that the replays of all targets can share one list.
#define BRENVIX_REPLAY_CORPUS(target) \
  INSTANTIATE_TEST_SUITE_P(target, CorpusReplay, testing::ValuesIn(corpus_files()), file_test_name)
BRENVIX_REPLAY_CORPUS(BRENVIX_FUZZ_TARGET);

}  // namespace
