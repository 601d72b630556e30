#pragma once
// Loading the numerical reference cases (fft.json, wavelet.json, emd.json) and comparing against
// them. The folder is $REFERENCE_DIR when set, so further case sets can be checked with the same
// test binary; otherwise the copy in tests/data/reference.
#include <json/json.h>

#include <filesystem>
#include <string>
#include <vector>

namespace brenvix::test {

std::filesystem::path reference_dir();

// Parses one reference file (NaN and Infinity allowed); throws std::runtime_error on failure.
Json::Value load_reference(const std::string& file_name);

std::vector<double> to_doubles(const Json::Value& array);

// Largest |a - b| over the two arrays; NaN matches NaN, infinity matches the same infinity.
// Arrays of different lengths, or NaN against a number, give infinity.
double max_abs_diff(const std::vector<double>& a, const std::vector<double>& b);

// Largest |value| of an array, ignoring NaN.
double max_abs(const std::vector<double>& a);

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
