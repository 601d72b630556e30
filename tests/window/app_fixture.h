#pragma once
// A whole application object on the offscreen platform, in a fresh working folder, with message
// boxes answered by the test and the process exit recorded instead of performed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QString>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/dialogs.h"
#include "ui/root_window.h"
#include "window/serial_plotter.h"

namespace brenvix::test {

struct ShownBox {
  std::string kind;  // "warning" or "error"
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

 private:
  std::vector<ShownBox>* boxes_;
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

  std::filesystem::path folder;
  std::filesystem::path previous_folder;
  std::vector<ShownBox> boxes;
  std::vector<int> exit_statuses;
  RootWindow* root = nullptr;
  SerialPlotter* app = nullptr;
};

}  // namespace brenvix::test
