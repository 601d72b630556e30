// The GUI pump: every `update_interval` ms it moves the queued lines into the text view and the
// history, then through the parser. Also the Freeze button.
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <system_error>
#include <thread>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "acquisition/plot_batch.h"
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

// Takes a large `batch` away to be freed that way; a smaller one is left to its owner.
void release(std::vector<std::string>&& batch) {
  if (batch.size() < kLargeBatch) return;
  auto lines = std::make_shared<std::vector<std::string>>(std::move(batch));
  // After the tick, when the plot step has freed its copy of the lines as well.
  QTimer::singleShot(0, [lines]() mutable {
    try {
      std::thread([lines = std::move(lines)]() mutable {
        lines.reset();
#if defined(__GLIBC__)
        malloc_trim(0);
#endif
      }).detach();
    } catch (const std::system_error&) {
      lines.reset();  // no thread to be had: freed here, as a small batch is
    }
  });
}

}  // namespace

void SerialPlotter::schedule_gui_update() {
  if (stop_event) return;
  if (root.isNull()) return;
  try {
    process_text_buffer();
    process_plot_buffer();
  } catch (...) {
    // A failing tick must not stop the pump; the next tick carries on with newer lines.
  }
  scheduled_update = timers_->after(update_interval, [this] { schedule_gui_update(); });
}

void SerialPlotter::process_text_buffer() {
  if (freeze_updates) return;
  std::vector<std::string> batch;
  {
    std::lock_guard lock(text_buffer_lock);
    if (text_buffer.empty()) return;
    batch.swap(text_buffer);
  }
  // Only lines that can still be kept are stamped and stored: the history keeps its newest
  // `bound` entries, the view its last max_text_lines lines. The result is the same as showing
  // every line and trimming afterwards, at the cost of what is kept.
  const std::size_t history_from = batch.size() - std::min(batch.size(), full_text_history.bound());
  const std::size_t view_from = first_kept_piece(batch, max_text_lines);
  if (timestamp_var->get()) {
    for (std::size_t i = std::min(history_from, view_from); i < batch.size(); ++i) {
      std::string shown;
      shown.reserve(16 + batch[i].size());
      time_stamps_.append_prefix(std::chrono::system_clock::now(), shown);
      batch[i] = std::move(shown += batch[i]);
    }
  }
  for (std::size_t i = history_from; i < batch.size(); ++i) {
    std::lock_guard lock(history_lock);
    full_text_history.push_back(batch[i]);
  }
  text->append_lines(std::span(batch).subspan(view_from), max_text_lines);
  release(std::move(batch));
}

void SerialPlotter::process_plot_buffer() {
  if (freeze_updates) return;
  std::vector<std::string> batch;
  {
    std::lock_guard lock(plot_data_buffer_lock);
    if (plot_data_buffer.empty()) return;
    batch.swap(plot_data_buffer);
  }
  // No error guard: an error ends the batch here, and the pump drops the rest with it.
  const std::size_t bound = ring_bound(max_plot_buffer_size);
  // A bound too large for 4 * bound + 64 to fit holds any batch.
  const bool every_line_counts = bound > (SIZE_MAX - 64) / 4 || batch.size() <= 4 * bound + 64;
  if (trigger.trigger_enabled() || every_line_counts) {
    for (const auto& line : batch) process_line_for_plot(line);
  } else {
    // A batch far longer than the rows kept (after a freeze): only the lines that can change
    // anything are parsed; the trigger, when on, needs every row.
    for (const std::size_t i : lines_that_matter(batch, bound, parse_values_))
      process_line_for_plot(batch[i]);
  }
  if (plot_column) update_plot();
  release(std::move(batch));
}

void SerialPlotter::toggle_freeze() {
  freeze_updates = !freeze_updates;
  if (freeze_updates) {
    freeze_btn->setText("Unfreeze");
    set_style_role(freeze_btn, "warning");
  } else {
    freeze_btn->setText("Freeze");
    set_style_role(freeze_btn, "info-outline");
  }
}

}  // namespace brenvix
