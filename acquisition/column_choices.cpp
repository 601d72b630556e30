/*
 * Answers position and name lookups on a list held either as stored names or as a bare count, with
 * numbered_ == 0 marking the stored form. A counted list formats or parses just the one name
 * concerned, and comparison builds names only when the two forms differ.
 */
#include "acquisition/column_choices.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace brenvix {
namespace {

constexpr std::string_view kDefaultPrefix = "Column ";

}  // namespace

ColumnChoices::ColumnChoices(std::vector<std::string> names) : names_(std::move(names)) {}

ColumnChoices::ColumnChoices(std::initializer_list<std::string> names) : names_(names) {}

ColumnChoices ColumnChoices::numbered(std::size_t count) {
  ColumnChoices choices;
  // A count of 0 leaves an empty list of given names.
  choices.numbered_ = count;
  return choices;
}

std::string ColumnChoices::operator[](std::size_t i) const {
  if (numbered_ == 0) return names_[i];
  return std::string(kDefaultPrefix) + std::to_string(i + 1);
}

std::optional<std::size_t> ColumnChoices::index_of(std::string_view name) const {
  if (numbered_ == 0) {
    const auto it = std::find(names_.begin(), names_.end(), name);
    if (it == names_.end()) return std::nullopt;
    return static_cast<std::size_t>(it - names_.begin());
  }
  // A default name is "Column " and a number from 1 written without sign or leading zero.
  if (!name.starts_with(kDefaultPrefix)) return std::nullopt;
  const std::string_view digits = name.substr(kDefaultPrefix.size());
  if (digits.empty() || digits.front() == '0') return std::nullopt;
  std::size_t number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  // "Column 3x" stops the parse before its end; a number too large for size_t sets the error.
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  if (number > numbered_) return std::nullopt;
  // The refused leading 0 keeps this from wrapping: "Column 12" gives 11.
  return number - 1;
}

bool operator==(const ColumnChoices& a, const ColumnChoices& b) {
  if (a.numbered_ != 0 && b.numbered_ != 0) return a.numbered_ == b.numbered_;
  if (a.numbered_ == 0 && b.numbered_ == 0) return a.names_ == b.names_;
  // Mixed forms: the given names "Column 1", "Column 2" equal numbered(2).
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

}  // namespace brenvix
