/*
 * Turns JSON reference files into doubles and tallies the cases checked against them. The presence
 * check and the loader both build their path from reference_dir(), so they look in the same
 * folder. A loaded array goes through to_doubles(), and the outcome of each case goes to a
 * ReferenceSummary, which prints on destruction.
 */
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
  // Bare special floats accepted by the parser are already numbers and leave here; only quoted
  // ones reach the comparisons below.
  if (!v.isString()) return v.asDouble();
  const std::string text = v.asString();
  if (text == "nan") return std::numeric_limits<double>::quiet_NaN();
  if (text == "inf") return std::numeric_limits<double>::infinity();
  if (text == "-inf") return -std::numeric_limits<double>::infinity();
  throw std::runtime_error("not a number in a reference array: \"" + text + "\"");
}

}  // namespace

std::filesystem::path reference_dir() {
  // An empty variable counts as unset. It is read anew on each call.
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

ReferenceSummary::~ReferenceSummary() {
  std::printf("%s: %d cases checked, %d passed, largest difference %.3g\n", file_name_.c_str(), checked_,
              passed_, largest_);
  // Flushed at once, so that the line is out even if a later test aborts the program.
  std::fflush(stdout);
}

// The difference of a failed case counts too, so the largest may belong to a case that did not
// pass.
void ReferenceSummary::record(bool passed, double difference) {
  ++checked_;
  if (passed) ++passed_;
  if (!(difference <= largest_)) largest_ = difference;
}

}  // namespace brenvix::test
