// The GUI pump: every `update_interval` ms it moves the queued lines into the text view and the
// history, then through the parser. Also the Freeze button.
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <chrono>
#include <string_view>

#include "acquisition/plot_batch.h"
#include "ui/scrolled_text.h"
#include "ui/settings_variable.h"
#include "ui/theme.h"
#include "ui/timers.h"
#include "window/serial_plotter.h"

namespace brenvix {
namespace {

// The view counts lines by line feeds; a carriage return that ends no line would start a new
// block in the text widget, so it is shown as a visible mark instead. The history keeps it.
QString text_for_view(std::string_view shown) {
  QString view = QString::fromUtf8(shown.data(), static_cast<qsizetype>(shown.size()));
  for (qsizetype i = 0; i < view.size(); ++i) {
    if (view[i] == u'\r' && (i + 1 >= view.size() || view[i + 1] != u'\n')) view[i] = QChar(0x240D);
    if (view[i] == QChar::ParagraphSeparator) view[i] = QChar(0x00B6);
  }
  return view;
}

// The part of a batch that can still be visible after trimming to `max_lines` lines: when the
// batch alone holds that many line feeds, everything up to the line feed that starts the kept
// lines would be trimmed at once, so it is never inserted.
std::string_view visible_tail(std::string_view batch, long long max_lines, bool& replaces_view) {
  const auto line_feeds = static_cast<long long>(std::count(batch.begin(), batch.end(), '\n'));
  replaces_view = line_feeds >= max_lines;
  if (!replaces_view) return batch;
  if (max_lines <= 0) return {};
  long long to_skip = line_feeds - max_lines + 1;
  std::size_t pos = 0;
  while (to_skip-- > 0) pos = batch.find('\n', pos) + 1;
  return batch.substr(pos);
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
  text->setReadOnly(false);

  const bool stamped = timestamp_var->get();
  std::string shown_batch;
  std::string shown;
  for (const auto& line : batch) {
    shown.clear();
    if (stamped) time_stamps_.append_prefix(std::chrono::system_clock::now(), shown);
    shown += line;
    shown_batch += shown;
    std::lock_guard lock(history_lock);
    full_text_history.push_back(shown);
  }
  // One insertion per batch: the widget lays out and repaints once.
  QTextDocument* document = text->document();
  QTextCursor cursor(document);
  bool replaces_view = false;
  const std::string_view tail = visible_tail(shown_batch, max_text_lines, replaces_view);
  cursor.beginEditBlock();
  if (replaces_view) {
    cursor.select(QTextCursor::Document);
  } else {
    cursor.movePosition(QTextCursor::End);
  }
  cursor.insertText(text_for_view(tail));
  cursor.endEditBlock();

  // Trim to max_text_lines lines, counted as line feeds plus one: the first `excess` lines go.
  const long long line_count = document->blockCount();
  if (line_count > max_text_lines) {
    const long long excess = line_count - max_text_lines;
    QTextCursor trim(document);
    trim.beginEditBlock();
    // Jump straight to the first kept line; stepping line by line would lay out every one.
    trim.setPosition(0);
    if (excess >= line_count) {
      trim.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    } else {
      trim.setPosition(document->findBlockByNumber(static_cast<int>(excess)).position(),
                       QTextCursor::KeepAnchor);
    }
    trim.removeSelectedText();
    trim.endEditBlock();
  }
  text->moveCursor(QTextCursor::End);
  text->ensureCursorVisible();
  text->setReadOnly(true);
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
  const auto bound = static_cast<std::size_t>(std::max(0LL, max_plot_buffer_size));
  if (trigger.trigger_enabled() || batch.size() <= 4 * bound + 64) {
    for (const auto& line : batch) process_line_for_plot(line);
  } else {
    // A batch far longer than the rows kept (after a freeze): only the lines that can change
    // anything are parsed; the trigger, when on, needs every row.
    for (const std::size_t i : lines_that_matter(batch, bound, parse_values_))
      process_line_for_plot(batch[i]);
  }
  if (plot_column) update_plot();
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
