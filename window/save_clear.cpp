// Save Data writes the shown lines to a file the user picks; Clear Data discards everything
// received after a confirmation.
#include <QCoreApplication>
#include <QEvent>
#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "acquisition/saved_data.h"
#include "containers/free_off_thread.h"
#include "ui/dialogs.h"
#include "ui/plot/axes.h"
#include "ui/plot/figure_canvas.h"
#include "ui/post_to_owner.h"
#include "ui/text_view/text_view.h"
#include "window/serial_plotter.h"

namespace brenvix {
void SerialPlotter::save_data() {
  try {
    std::shared_ptr<const TextRingSnapshot<>> entries;
    {
      std::lock_guard lock(history_lock);  // never held while a dialog is open
      entries = std::make_shared<const TextRingSnapshot<>>(full_text_history.snapshot());
    }
    if (entries_blank(*entries)) {
      dialogs_->showwarning(QStringLiteral("Empty Data"), QStringLiteral("No data to save."));
      return;
    }
    const QString chosen = dialogs_->asksaveasfilename(
        QStringLiteral(".txt"),
        {{QStringLiteral("Text files"), QStringLiteral("*.txt")},
         {QStringLiteral("All files"), QStringLiteral("*.*")}},
        QString::fromStdString(proposed_file_name(std::chrono::system_clock::now())));
    if (chosen.isEmpty()) return;
    write_saved_file(with_default_extension(chosen.toStdString()), std::move(entries));
  } catch (const std::exception& e) {
    dialogs_->showerror(QStringLiteral("Error"),
                        QStringLiteral("Failed to save data:\n") + QString::fromUtf8(e.what()));
  }
}

void SerialPlotter::write_saved_file(const std::filesystem::path& path,
                                     std::shared_ptr<const TextRingSnapshot<>> entries) {
  std::erase_if(saves_, [](const std::future<void>& save) {
    return save.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  });
  // Joining and writing millions of lines, and the file system's own delays, happen off the
  // window's thread; the outcome is shown when the file is written.
  const auto write = [this, path](std::shared_ptr<const TextRingSnapshot<>> lines) {
    std::optional<std::string> error;
    try {
      error = save_text_file(path, join_entries(*lines));
    } catch (const std::exception& e) {
      error = e.what();
    }
    lines.reset();  // the lines that left the history meanwhile are freed here, not on the window's thread
    post_to_owner(this, [this, path, error] { show_save_outcome(path, error); });
  };
  try {
    saves_.push_back(std::async(std::launch::async, write, entries));
  } catch (const std::system_error&) {
    write(entries);  // no thread to be had: written here, shown at the next turn of the event loop
  }
}

void SerialPlotter::show_save_outcome(const std::filesystem::path& path,
                                      const std::optional<std::string>& error) {
  if (error) {
    dialogs_->showerror(QStringLiteral("Error"),
                        QStringLiteral("Failed to save data:\n") + QString::fromUtf8(*error));
  } else {
    dialogs_->showinfo(QStringLiteral("Success"),
                       QStringLiteral("Data saved to:\n") + QString::fromStdString(path.string()));
  }
}

void SerialPlotter::finish_saves() {
  for (std::future<void>& save : saves_) save.wait();
  saves_.clear();
  QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void SerialPlotter::clear_data() {
  bool yes = true;  // a box that cannot be shown counts as Yes
  try {
    yes =
        dialogs_->askyesno(QStringLiteral("Clear Data"),
                           QStringLiteral("Clear displayed data and saved history? This cannot be undone."));
  } catch (...) {
  }
  if (!yes) return;
  // Both queues at once, so that no line the reader queues meanwhile is left in one of them; each
  // gives its memory back with its lines.
  clear_both(queue_pair_lock, text_buffer, plot_data_buffer);
  TextRing<>::Dropped history;
  {
    std::lock_guard lock(history_lock);
    history = full_text_history.clear();
  }
  release_history_blocks(std::move(history));
  text->clear();
  drop_analysis_results();         // a view's result still to come shows data that are gone
  drop_rebuild();                  // so are the rows of a column change still under way
  rows_held_for_trigger_.clear();  // and the rows waiting for the trigger to be on
  try {
    clear_off_thread(plot_data);  // millions of rows take longer to free than the window may wait
    clear_off_thread(raw_plot_data);
    plot_column_values_.reset();
    trigger.clear();  // a trigger that is on is armed again, with nothing recorded
    ax->clear();
    plot_line.reset();
    trigger_threshold_line.reset();
    canvas->draw();
  } catch (...) {
  }
}

}  // namespace brenvix
