// The GUI pump: every `update_interval` ms it moves the queued lines into the text view and the
// history, then through the parser. Also the Freeze button.
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "acquisition/plot_batch.h"
#include "containers/free_off_thread.h"
#include "ui/settings_variable.h"
#include "ui/text_view/line_store.h"
#include "ui/text_view/text_view.h"
#include "ui/theme.h"
#include "ui/timers.h"
#include "window/serial_plotter.h"

namespace brenvix {
namespace {

// A batch of this many lines or more (after a long freeze, from a fast device) is freed on a
// thread of its own once the tick is over, and the allocator then gives its free pages back to
// the system: millions of small frees and the trim would otherwise hold up the window.
constexpr std::size_t kLargeBatch = 100000;

// Takes a large batch of lines away to be freed that way; a smaller one is left to its owner.
template <class Batch>
void release(Batch&& batch) {
  if (batch.size() < kLargeBatch) return;
  auto owned = std::make_shared<std::decay_t<Batch>>(std::forward<Batch>(batch));
  // After the tick, when the other queue's batch has been taken and parsed as well.
  QTimer::singleShot(0, [owned]() mutable { free_off_thread(std::move(owned)); });
}

// The lines of `batch` from `from` on as shown, each with the time stamp of now when `stamped`.
std::vector<std::string> shown_lines(const LineBatch& batch, std::size_t from, bool stamped,
                                     TimeStampFormatter& time_stamps) {
  std::vector<std::string> shown(batch.size() - from);
  for (std::size_t i = from; i < batch.size(); ++i) {
    std::string& line = shown[i - from];
    if (stamped) {
      line.reserve(16 + batch.line(i).size());
      time_stamps.append_prefix(std::chrono::system_clock::now(), line);
    }
    line += batch.line(i);
  }
  return shown;
}

}  // namespace

void SerialPlotter::schedule_gui_update() {
  if (stop_event.is_set()) return;
  if (root.isNull()) return;
  try {
    process_text_buffer();
    // While a column change rebuilds the rows, the lines wait in the queue; they are parsed onto
    // the new rows once those are in place.
    if (!rebuild_pending()) process_plot_buffer();
  } catch (...) {
    // A failing tick must not stop the pump; the next tick carries on with newer lines.
  }
  scheduled_update = timers_->after(update_interval, [this] { schedule_gui_update(); });
}

void SerialPlotter::process_text_buffer() {
  if (freeze_updates) return;
  LineBatch batch = text_buffer.take_all();
  show_text_batch(batch);
}

void SerialPlotter::show_text_batch(LineBatch& batch) {
  if (batch.empty()) return;
  // Only lines that can still be kept are stamped and stored: the history keeps its newest
  // `bound` entries, the view its last max_text_lines lines. The result is the same as showing
  // every line and trimming afterwards, at the cost of what is kept.
  const std::size_t history_from = batch.size() - std::min(batch.size(), full_text_history.bound());
  const KeptText kept = kept_text(batch, max_text_lines);
  const std::size_t from = std::min(history_from, kept.first_piece);
  std::vector<std::string> shown = shown_lines(batch, from, timestamp_var->get(), time_stamps_);
  // The view and the history each copy what they keep; the history takes its copy also when the
  // view failed, so that it holds every line either way.
  const auto store_history = [&] {
    std::lock_guard lock(history_lock);
    for (std::size_t i = history_from; i < batch.size(); ++i) full_text_history.push_back(shown[i - from]);
  };
  try {
    text->append_lines(std::span(shown).subspan(kept.first_piece - from), max_text_lines, kept);
  } catch (...) {
    store_history();
    throw;
  }
  store_history();
  if (!text_buffer.recycle(batch)) release(std::move(batch));  // storage back to the reader's queue
  release(std::move(shown));
}

void SerialPlotter::process_plot_buffer() {
  if (freeze_updates) return;
  LineBatch batch = plot_data_buffer.take_all();
  process_plot_batch(batch);
}

void SerialPlotter::process_plot_batch(LineBatch& batch) {
  if (batch.empty()) return;
  // An error ends the batch here, and the pump drops the rest with it.
  // Of many label lines in one batch only the last that applies redraws: the window shows none
  // of the pictures before it.
  show_choice_list();  // left waiting by a batch that an error ended
  later_label_lines_ = label_line_count(batch);
  label_redraw_due_ = false;
  try {
    parse_plot_batch(batch);
  } catch (...) {
    // The columns as the lines parsed so far left them still reach the widgets.
    later_label_lines_ = 0;
    show_label_columns();
    show_choice_list();
    throw;
  }
  later_label_lines_ = 0;
  show_label_columns();  // normally done by the batch's last label line
  show_choice_list();
  if (std::exchange(label_redraw_due_, false)) {
    redraw_for_label_line();  // the later label lines changed nothing
  } else if (plot_column) {
    update_plot();
  }
  if (!plot_data_buffer.recycle(batch)) release(std::move(batch));  // storage back to the reader's queue
}

void SerialPlotter::parse_plot_batch(const LineBatch& batch) {
  const std::size_t bound = ring_bound(max_plot_buffer_size);
  // A bound too large for 4 * bound + 64 to fit holds any batch.
  const bool every_line_counts = bound > (SIZE_MAX - 64) / 4 || batch.size() <= 4 * bound + 64;
  if (trigger.trigger_enabled() || every_line_counts) {
    for (std::size_t i = 0; i < batch.size(); ++i) process_line_for_plot(batch.line(i));
    return;
  }
  // A batch far longer than the rows kept (after a freeze): only the lines that can change
  // anything are parsed, each once; the trigger, when on, needs every row.
  for (const LineThatMatters& line : lines_that_matter(batch, bound, parse_values_, plot_row_writer_)) {
    if (line.row) {
      process_plot_row(line.row);
    } else {
      process_line_for_plot(batch.line(line.index));
    }
  }
}

void SerialPlotter::toggle_freeze() {
  freeze_updates = !freeze_updates;
  if (freeze_updates) {
    freeze_btn->setText(QStringLiteral("Unfreeze"));
    set_style_role(freeze_btn, "warning");
  } else {
    freeze_btn->setText(QStringLiteral("Freeze"));
    set_style_role(freeze_btn, "info-outline");
  }
}

}  // namespace brenvix
