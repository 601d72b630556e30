// The parser: every received line, once, on the GUI thread. Numeric lines become plot rows,
// "#setlabel" lines name the columns, and the first numeric row fills the column chooser.
#include <utility>

#include "acquisition/line_grammar.h"
#include "containers/free_off_thread.h"
#include "ui/choice_combobox.h"
#include "ui/choice_list.h"
#include "ui/settings_variable.h"
#include "window/serial_plotter.h"

namespace brenvix {
void SerialPlotter::process_line_for_plot(std::string_view line) {
  const ParsedLine parsed = parse_line(line, EmptyFields::keep, parse_values_);
  if (parsed.kind == LineKind::label) {
    if (later_label_lines_ > 0) --later_label_lines_;
    parse_setlabel_line(parsed.text);
    return;
  }
  if (parsed.kind == LineKind::numeric) process_plot_row(plot_row_writer_.add(parse_values_));
}

void SerialPlotter::process_plot_row(const PlotRow& row) {
  if (label_columns_) {
    if (label_columns_->apply_numeric_row(row.size())) plot_column = label_columns_->plot_column();
  } else if (column_choices.empty()) {
    ColumnState state = column_state();
    if (apply_numeric_row(row.size(), state)) show_column_state(state);
  }
  if (trigger_seed_) {
    rows_held_for_trigger_.push_back(row);  // shown once the trigger is on (window/trigger.cpp)
  } else {
    show_plot_row(row);
  }
  // After the redraw above: the views it refreshes see the rows without this one.
  append_plot_row(raw_plot_data, row);
}

void SerialPlotter::show_plot_row(const PlotRow& row) {
  if (trigger.trigger_enabled() && plot_column) {
    trigger.record_row(row, trigger_column(*plot_column), plot_sample_size, plot_data,
                       [this] { update_plot(); });
  } else {
    append_plot_row(plot_data, row);
    if (plot_column) update_plot();
  }
}

void SerialPlotter::parse_setlabel_line(std::string_view line) {
  // While later label lines of the batch may rename the columns again, the names stay in plain
  // state and the widgets wait for the last of them.
  if (!label_columns_) label_columns_.emplace(column_state());
  const bool applied = label_columns_->apply_label_line(line);
  plot_column = label_columns_->plot_column();
  if (later_label_lines_ == 0) show_label_columns();
  if (!applied) return;
  last_plot_update = 0;
  if (later_label_lines_ > 0) {
    // A later label line of the same batch redraws before the window can show this picture: only
    // the rate limit's clock moves, as this redraw would have moved it, so that the rows after it
    // do not redraw either.
    label_redraw_due_ = true;
    if (!freeze_updates && plot_column && !plot_data.empty()) last_plot_update = clock_ms();
    return;
  }
  label_redraw_due_ = false;
  redraw_for_label_line();
}

void SerialPlotter::show_label_columns() {
  if (!label_columns_) return;
  const bool changed = label_columns_->changed();
  const ColumnState state = label_columns_->take();
  label_columns_.reset();
  if (changed) show_column_state(state);
}

void SerialPlotter::redraw_for_label_line() {
  last_plot_update = 0;
  try {
    update_plot();
  } catch (...) {
    // The names are in place; a failed redraw only leaves the old picture.
  }
}

void SerialPlotter::append_plot_row(PlotRowRing& rows, const PlotRow& row) {
  // The bound may have been lowered (Max Lines) or raised for a trigger sweep: cutting first and
  // then appending keeps the same rows as appending and then cutting. A cut of millions of rows is
  // freed off this thread.
  set_bound_off_thread(rows, ring_bound(max_plot_buffer_size));
  rows.push_back(row);
}

ColumnState SerialPlotter::column_state() const {
  if (label_columns_) return label_columns_->state();
  return ColumnState{column_names, column_choices, column_var->get(), plot_column};
}

std::string SerialPlotter::column_text() const {
  return label_columns_ ? label_columns_->column_var() : column_var->get();
}

void SerialPlotter::show_column_state(const ColumnState& state) {
  column_names = state.column_names;
  plot_column = state.plot_column;
  if (state.choices != column_choices) {
    column_choices = state.choices;
    choice_list_due_ = true;
  }
  // While later label lines of the batch may rename the columns again, the box's list waits for
  // the last of them.
  if (later_label_lines_ == 0) show_choice_list();
  column_var->set(state.column_var);
}

void SerialPlotter::show_choice_list() {
  if (!std::exchange(choice_list_due_, false)) return;
  if (column_choices.numbered_count() != 0) {
    set_numbered_choice_list(column_menu, QStringLiteral("Column "), column_choices.numbered_count());
  } else {
    set_choice_list(column_menu, column_choices.names());
  }
}

}  // namespace brenvix
