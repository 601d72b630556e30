#pragma once
// A whole application object on the offscreen platform, in a fresh working folder, with message
// boxes answered by the test, the one-line reports and the process exit recorded instead of
// performed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QString>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "text/report_line.h"
#include "ui/choice_combobox.h"
#include "ui/dialogs.h"
#include "ui/root_window.h"
#include "window/serial_plotter.h"

namespace brenvix::test {

struct ShownBox {
  std::string kind;  // "warning", "error", "info", "question" or "save"
  std::string title;
  std::string text;
};

class RecordingDialogs : public Dialogs {
 public:
  explicit RecordingDialogs(std::vector<ShownBox>* boxes) : boxes_(boxes) {}
  void showwarning(const QString& title, const QString& text) override {
    boxes_->push_back({"warning", title.toStdString(), text.toStdString()});
  }
  void showerror(const QString& title, const QString& text) override {
    boxes_->push_back({"error", title.toStdString(), text.toStdString()});
  }
  void showinfo(const QString& title, const QString& text) override {
    boxes_->push_back({"info", title.toStdString(), text.toStdString()});
  }
  // Answers Yes unless a test queued other answers in `yes_no_answers`.
  bool askyesno(const QString& title, const QString& text) override {
    boxes_->push_back({"question", title.toStdString(), text.toStdString()});
    if (yes_no_answers.empty()) return true;
    const bool answer = yes_no_answers.front();
    yes_no_answers.erase(yes_no_answers.begin());
    return answer;
  }
  // Chooses the next of `save_answers` (an empty text cancels); records the proposed name and
  // the offered file types as "<initialfile> | <ext> | <desc> (<pattern>); ...".
  QString asksaveasfilename(const QString& defaultextension,
                            const std::vector<std::pair<QString, QString>>& filetypes,
                            const QString& initialfile) override {
    QString offered = initialfile + " | " + defaultextension + " |";
    for (const auto& [description, pattern] : filetypes) offered += " " + description + " (" + pattern + ");";
    boxes_->push_back({"save", "", offered.toStdString()});
    if (save_answers.empty()) return {};
    const QString answer = save_answers.front();
    save_answers.erase(save_answers.begin());
    return answer;
  }

  std::vector<bool> yes_no_answers;
  std::vector<QString> save_answers;

 private:
  std::vector<ShownBox>* boxes_;
};

// One line the application handed to its report sink.
struct ReportedLine {
  ReportStream stream;
  std::string text;
};

// Runs the event loop until `done` holds or `timeout` passes; returns whether it held.
bool run_until(const std::function<bool()>& done,
               std::chrono::milliseconds timeout = std::chrono::seconds(5));

class AppTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Writes the configuration file of the working folder.
  void write_config(const std::string& json);
  // Creates the application object (reading the configuration file as it is now).
  SerialPlotter& start();
  std::string view_text() const;
  // What the reports recorded in `reports` would have written to standard output or to standard
  // error: each line with its line feed.
  std::string standard_output() const;
  std::string standard_error() const;
  // Queues `lines` as the reader does, one queued line each, to the queues `to` names.
  enum class Queues { text_and_plot, text, plot };
  void queue_lines(const std::vector<std::string>& lines, Queues to = Queues::text_and_plot);

  std::filesystem::path folder;
  std::filesystem::path previous_folder;
  std::vector<ShownBox> boxes;
  RecordingDialogs* dialogs = nullptr;  // the boxes of the application started last
  std::vector<int> exit_statuses;
  // The reports of every application started here, oldest first; recorded on the GUI thread. A test
  // clears it to look at what one step reports.
  std::vector<ReportedLine> reports;
  RootWindow* root = nullptr;
  SerialPlotter* app = nullptr;
};

}  // namespace brenvix::test
