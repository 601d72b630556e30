// The GUI pump: every `update_interval` ms it moves the queued lines into the text view and the
// history, then through the parser. Also the Freeze button.
#include <QPushButton>
#include <QTextCursor>
#include <chrono>

#include "ui/scrolled_text.h"
#include "ui/settings_variable.h"
#include "ui/theme.h"
#include "ui/timers.h"
#include "window/serial_plotter.h"

namespace brenvix {
namespace {

// The view counts lines by line feeds; a carriage return that ends no line would start a new
// block in the text widget, so it is shown as a visible mark instead. The history keeps it.
QString text_for_view(const std::string& shown) {
  QString view = QString::fromUtf8(shown.data(), static_cast<qsizetype>(shown.size()));
  for (qsizetype i = 0; i < view.size(); ++i) {
    if (view[i] == u'\r' && (i + 1 >= view.size() || view[i + 1] != u'\n')) view[i] = QChar(0x240D);
  }
  return view;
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
    full_text_history.append(shown);
  }
  // One insertion per batch: the widget lays out and repaints once.
  QTextCursor cursor(text->document());
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(text_for_view(shown_batch));

  const long long line_count = text->document()->blockCount();
  if (line_count > max_text_lines) {
    QTextCursor trim(text->document());
    trim.movePosition(QTextCursor::Start);
    if (max_text_lines <= 0) {
      trim.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    } else {
      trim.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor,
                        static_cast<int>(line_count - max_text_lines));
    }
    trim.removeSelectedText();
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
  // Numeric rows and column names are made from these lines once the line grammar and the time
  // plot are in place; until then the queue is only drained so that it stays bounded.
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
