#include "tests/reference/reference_support.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>

namespace brenvix::test {
namespace {

double to_double(const Json::Value& v) {
  if (v.isNull()) return std::numeric_limits<double>::quiet_NaN();
  if (!v.isString()) return v.asDouble();
  const std::string text = v.asString();
  if (text == "nan") return std::numeric_limits<double>::quiet_NaN();
  if (text == "inf") return std::numeric_limits<double>::infinity();
  if (text == "-inf") return -std::numeric_limits<double>::infinity();
  throw std::runtime_error("not a number in a reference array: \"" + text + "\"");
}

}  // namespace

std::filesystem::path reference_dir() {
  if (const char* dir = std::getenv("REFERENCE_DIR"); dir != nullptr && *dir != '\0') {
    return dir;
  }
  return std::filesystem::path(BRENVIX_TEST_DATA_DIR) / "reference";
}

bool reference_present(const std::string& file_name) {
  return std::filesystem::exists(reference_dir() / file_name);
}

Json::Value load_reference(const std::string& file_name) {
  const auto path = reference_dir() / file_name;
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path.string());
  Json::CharReaderBuilder builder;
  builder["allowSpecialFloats"] = true;
  Json::Value root;
  std::string errors;
  if (!Json::parseFromStream(builder, in, &root, &errors)) {
    throw std::runtime_error("cannot parse " + path.string() + ": " + errors);
  }
  return root;
}

std::vector<double> to_doubles(const Json::Value& array) {
  std::vector<double> out;
  out.reserve(array.size());
  for (const auto& v : array) out.push_back(to_double(v));
  return out;
}

double max_abs_diff(const std::vector<double>& a, const std::vector<double>& b) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  if (a.size() != b.size()) return kInf;
  double largest = 0.0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::isnan(a[i]) || std::isnan(b[i])) {
      if (std::isnan(a[i]) != std::isnan(b[i])) return kInf;
      continue;
    }
    if (a[i] == b[i]) continue;  // also equal infinities
    largest = std::max(largest, std::fabs(a[i] - b[i]));
  }
  return largest;
}

double max_abs(const std::vector<double>& a) {
  double largest = 0.0;
  for (double v : a) {
    if (!std::isnan(v)) largest = std::max(largest, std::fabs(v));
  }
  return largest;
}

ReferenceSummary::~ReferenceSummary() {
  std::printf("%s: %d cases checked, %d passed, largest difference %.3g\n", file_name_.c_str(), checked_,
              passed_, largest_);
  std::fflush(stdout);
}

void ReferenceSummary::record(bool passed, double difference) {
  ++checked_;
  if (passed) ++passed_;
  if (!(difference <= largest_)) largest_ = difference;
}

}  // namespace brenvix::test
