#pragma once
// Loading the numerical reference cases (fft.json, wavelet.json, emd.json, ...) and comparing
// against them. The folder is $REFERENCE_DIR when set, so further case sets can be checked with the
// same test binary; otherwise the copy in tests/data/reference. A file absent from the folder is
// skipped with a line naming it (BRENVIX_REQUIRE_REFERENCE).
#include <gtest/gtest.h>
#include <json/json.h>

#include <filesystem>
#include <string>
#include <vector>

namespace brenvix::test {

std::filesystem::path reference_dir();

// Whether reference_dir() holds `file_name`.
bool reference_present(const std::string& file_name);

// Parses one reference file (NaN and Infinity allowed); throws std::runtime_error on failure.
Json::Value load_reference(const std::string& file_name);

// The numbers of a JSON array. A null is NaN and the strings "nan", "inf" and "-inf" are NaN and
// the infinities (JSON itself has neither); any other string throws std::runtime_error.
std::vector<double> to_doubles(const Json::Value& array);

// Tallies the cases of one reference file and prints one line when destroyed:
// "<file>: <checked> cases checked, <passed> passed, largest difference <d>".
class ReferenceSummary {
 public:
  explicit ReferenceSummary(std::string file_name) : file_name_(std::move(file_name)) {}
  ~ReferenceSummary();
  void record(bool passed, double difference);

 private:
  std::string file_name_;
  int checked_ = 0;
  int passed_ = 0;
  double largest_ = 0.0;
};

}  // namespace brenvix::test

// Skips the current test, with a line naming the file and the folder, when the reference folder
// lacks `file_name`: a folder of further cases may hold only some of the analyses.
#define BRENVIX_REQUIRE_REFERENCE(file_name)                                                           \
  do {                                                                                                 \
    if (!::brenvix::test::reference_present(file_name)) {                                              \
      GTEST_SKIP() << "skipped: " << (file_name) << " is not in " << ::brenvix::test::reference_dir(); \
    }                                                                                                  \
  } while (false)
