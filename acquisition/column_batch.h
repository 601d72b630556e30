#pragma once
// The column state while the pump's plot step parses one batch of lines. A burst of label lines
// renames the columns once per line, but the window can only show the last names: the state is
// taken out of the widgets once, changed here in place by every line, and put back once. Used on
// the GUI thread.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "acquisition/column_names.h"

namespace brenvix {

class ColumnBatch {
 public:
  explicit ColumnBatch(ColumnState start);

  // apply_label_line and apply_numeric_row on the state held here: the same results and the same
  // return values, without copying the lists per line.
  bool apply_label_line(std::string_view line);
  bool apply_numeric_row(std::size_t value_count);

  const std::optional<int>& plot_column() const { return state_.plot_column; }
  const std::string& column_var() const { return state_.column_var; }
  // True once a line changed the state.
  bool changed() const { return changed_; }
  // The state as the lines have left it.
  ColumnState state() const;
  // The same, moved out; the batch is spent afterwards.
  ColumnState take();

 private:
  ColumnState state_;
  // After a label line the choice list is the names; it is made from them only when asked for,
  // and state_.choices is stale meanwhile.
  bool choices_are_names_ = false;
  bool changed_ = false;
};

}  // namespace brenvix
