#include "acquisition/column_batch.h"

#include <utility>

namespace brenvix {

ColumnBatch::ColumnBatch(ColumnState start) : state_(std::move(start)) {}

bool ColumnBatch::apply_label_line(std::string_view line) {
  if (!apply_label_names(line, state_.column_names, state_.column_var, state_.plot_column)) return false;
  choices_are_names_ = true;
  changed_ = true;
  return true;
}

bool ColumnBatch::apply_numeric_row(std::size_t value_count) {
  // A label line's names are never empty, so only a list left empty can take the default names.
  if (choices_are_names_ || !brenvix::apply_numeric_row(value_count, state_)) return false;
  changed_ = true;
  return true;
}

ColumnState ColumnBatch::state() const {
  ColumnState state = state_;
  if (choices_are_names_) state.choices = state.column_names;
  return state;
}

ColumnState ColumnBatch::take() {
  if (std::exchange(choices_are_names_, false)) state_.choices = state_.column_names;
  return std::move(state_);
}

}  // namespace brenvix
