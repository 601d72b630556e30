/*
 * Gives each window test its own folder and application object, and holds the program's main.
 * SetUp enters a new temporary folder, start() builds the window there with reports and exit
 * requests recorded for the test, and TearDown undoes both. view_text() and queue_lines() use
 * `app`, so start() has to come before them.
 */
#include "tests/window/app_fixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <fstream>
#include <random>

#include "ui/text_view/text_view.h"
#include "ui/theme.h"

namespace brenvix::test {

bool run_until(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  QElapsedTimer clock;
  clock.start();
  // The condition is tested before the clock, so one that comes true in the last round still
  // counts, even past the time-out.
  while (!done()) {
    if (clock.elapsed() > timeout.count()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // processEvents returns at once when nothing is pending; the pause keeps the loop from
    // spinning.
    QThread::msleep(2);
  }
  return true;
}

void AppTest::SetUp() {
  previous_folder = std::filesystem::current_path();
  folder = std::filesystem::temp_directory_path() /
           ("brenvix-test-" + std::to_string(std::random_device{}()) + "-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  std::filesystem::current_path(folder);
}

void AppTest::TearDown() {
  delete root;  // takes the application object with it
  root = nullptr;
  app = nullptr;
  // No event loop runs here, so objects given to deleteLater would linger; this deletes them now.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // The process leaves the folder before it is removed.
  std::filesystem::current_path(previous_folder);
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

void AppTest::write_config(const std::string& json) {
  std::ofstream(folder / "brenvix_config.json", std::ios::binary) << json;
}

SerialPlotter& AppTest::start() {
  root = new RootWindow;
  auto recording = std::make_unique<RecordingDialogs>(&boxes);
  dialogs = recording.get();
  app = new SerialPlotter(root, std::move(recording), [this](ReportStream stream, std::string_view line) {
    reports.push_back({stream, std::string(line)});
  });
  // A real exit would end the whole test program.
  app->exit_process = [this](int status) { exit_statuses.push_back(status); };
  return *app;
}

std::string AppTest::view_text() const {
  return app->text->toPlainText().toStdString();
}

namespace {

std::string written_to(const std::vector<ReportedLine>& reports, ReportStream stream) {
  std::string written;
  for (const ReportedLine& line : reports) {
    if (line.stream == stream) written += line.text + "\n";
  }
  return written;
}

}  // namespace

std::string AppTest::standard_output() const {
  return written_to(reports, ReportStream::standard_output);
}

std::string AppTest::standard_error() const {
  return written_to(reports, ReportStream::standard_error);
}

void AppTest::queue_lines(const std::vector<std::string>& lines, Queues to) {
  LineBatch batch;
  for (const std::string& line : lines) batch.add_line(line);
  // Each queue is skipped only when `to` names the other, so a value that names neither fills
  // both.
  if (to != Queues::plot) app->text_buffer.append(batch);
  if (to != Queues::text) app->plot_data_buffer.append(batch);
}

}  // namespace brenvix::test

// One application for the whole program, on the offscreen platform.
int main(int argc, char** argv) {
  // Qt picks its platform when QApplication is constructed, so this has to come first.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  brenvix::apply_light_theme(application);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
