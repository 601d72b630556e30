#pragma once
// The column combobox's list of values, kept as what it is: the names of a label line, or the
// default names "Column 1" .. "Column <n>" of a first numeric row. The default names are made one
// at a time when asked for, so a first row of half a million fields costs what a row of five does.
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brenvix {

class ColumnChoices {
 public:
  ColumnChoices() = default;
  // The given names, in order, repeated ones included.
  ColumnChoices(
      std::vector<std::string> names);  // NOLINT(google-explicit-constructor): a list of names is one
  ColumnChoices(std::initializer_list<std::string> names);

  // "Column 1" .. "Column <count>".
  static ColumnChoices numbered(std::size_t count);

  std::size_t size() const { return numbered_ != 0 ? numbered_ : names_.size(); }
  bool empty() const { return size() == 0; }
  // The name at position `i` (below size()).
  std::string operator[](std::size_t i) const;
  std::string front() const { return (*this)[0]; }
  // The position of the first entry equal to `name`.
  std::optional<std::size_t> index_of(std::string_view name) const;
  // The count of a list of default names; 0 for a list of given names.
  std::size_t numbered_count() const { return numbered_; }
  // The given names; empty for a list of default names.
  const std::vector<std::string>& names() const { return names_; }

  // Equal when the two lists read the same, entry by entry, however each is kept.
  friend bool operator==(const ColumnChoices& a, const ColumnChoices& b);

 private:
  std::vector<std::string> names_;
  std::size_t numbered_ = 0;
};

}  // namespace brenvix
