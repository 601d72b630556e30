// Save Data writes the shown lines to a file the user picks; Clear Data discards everything
// received after a confirmation.
#include <chrono>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "acquisition/saved_data.h"
#include "containers/free_off_thread.h"
#include "ui/dialogs.h"
#include "ui/plot/axes.h"
#include "ui/plot/figure_canvas.h"
#include "ui/text_view/text_view.h"
#include "window/serial_plotter.h"

namespace brenvix {
void SerialPlotter::save_data() {
  try {
    std::string text;
    bool empty = false;
    {
      std::lock_guard lock(history_lock);  // never held while a dialog is open
      empty = full_text_history.empty();
      if (!empty) text = join_entries(full_text_history);
    }
    if (empty || is_blank_text(text)) {
      dialogs_->showwarning(QStringLiteral("Empty Data"), QStringLiteral("No data to save."));
      return;
    }
    const QString chosen = dialogs_->asksaveasfilename(
        QStringLiteral(".txt"),
        {{QStringLiteral("Text files"), QStringLiteral("*.txt")},
         {QStringLiteral("All files"), QStringLiteral("*.*")}},
        QString::fromStdString(proposed_file_name(std::chrono::system_clock::now())));
    if (chosen.isEmpty()) return;
    const std::filesystem::path path = with_default_extension(chosen.toStdString());
    if (const auto error = save_text_file(path, text)) throw std::runtime_error(*error);
    dialogs_->showinfo(QStringLiteral("Success"),
                       QStringLiteral("Data saved to:\n") + QString::fromStdString(path.string()));
  } catch (const std::exception& e) {
    dialogs_->showerror(QStringLiteral("Error"),
                        QStringLiteral("Failed to save data:\n") + QString::fromUtf8(e.what()));
  }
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
  // One queue after the other; each gives its memory back with its lines.
  text_buffer.clear();
  plot_data_buffer.clear();
  BlockRing<std::string>::Dropped history;
  {
    std::lock_guard lock(history_lock);
    history = full_text_history.clear();
  }
  release_history_blocks(std::move(history));
  text->clear();
  drop_analysis_results();  // a view's result still to come shows data that are gone
  drop_rebuild();           // so are the rows of a column change still under way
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
