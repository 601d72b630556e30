// The constructor of the application object: the window, its toolbar, the notebook with its five
// tabs and their control rows, in the order the rest of the program relies on.
#include <QApplication>
#include <QFileInfo>
#include <QFrame>
#include <QIcon>
#include <QImageReader>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cstdio>

#include "acquisition/config_file.h"
#include "acquisition/port_choice.h"
#include "ui/control_row.h"
#include "ui/dialogs.h"
#include "ui/settings_variable.h"
#include "ui/text_view/text_view.h"
#include "ui/timers.h"
#include "window/rate_limit.h"
#include "window/serial_plotter.h"

namespace brenvix {

// Falls back to message boxes when no dialogs are passed and to print_report_line when no report
// sink is passed. Both fallbacks come first because set_window_icon and load_config may call
// report_line while the window is still being set up.
SerialPlotter::SerialPlotter(QWidget* root_window, std::unique_ptr<Dialogs> dialogs, ReportSink report)
    : QObject(root_window), report_line(std::move(report)), root(root_window), dialogs_(std::move(dialogs)) {
  if (!dialogs_) dialogs_ = std::make_unique<MessageBoxDialogs>(root_window);
  if (!report_line) report_line = print_report_line;
  timers_ = new OneShotTimers(this);
  // std::_Exit runs no destructors or exit handlers and need not flush the standard streams, so
  // text still buffered in stdout or stderr would be lost without the two flushes.
  exit_process = [](int status) {
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
  };
  clock_ms = wall_clock_ms;

  root->setWindowTitle(QStringLiteral("Tarnwick Serial Monitor and Plotter"));
  set_window_icon();

  config = load_config();
  const StoredSettings stored = settings_from_config(config);

  sampling_freq_var = new DoubleVar(stored.sampling_freq, this);

  // The stores grow with what they hold, so a bound of twenty million costs nothing up front.
  apply_max_lines(stored.max_text_lines);
  // Both limits must be in place before build_window: build_toolbar fills the Max Lines and Plot
  // Samples boxes from max_text_lines and plot_sample_size.
  plot_sample_size = stored.plot_sample_size;

  build_window(stored);
  // Comes last because the first tick runs at once, inside this constructor, and then books the
  // next one through timers_.
  schedule_gui_update();
}

// Rows are added from the top down, so the toolbar comes before the notebook. build_notebook
// creates the empty tab pages that the calls after it fill, so it must run before them.
void SerialPlotter::build_window(const StoredSettings& stored) {
  auto* window = new QVBoxLayout(root);
  window->setContentsMargins(0, 0, 0, 0);
  window->setSpacing(0);
  build_toolbar(window, stored);
  build_notebook(window);
  build_text_tab();
  build_plot_tab(stored);
  build_fft_tab(stored);
  build_wavelet_tab(stored);
  build_emd_tab(stored);
}

// A missing favicon.ico is passed over silently; one that exists but can't be decoded is reported,
// and the window keeps the icon it had.
void SerialPlotter::set_window_icon() {
  const QString path = QApplication::applicationDirPath() + QStringLiteral("/favicon.ico");
  if (!QFileInfo::exists(path)) return;
  QImageReader reader(path);
  // Decoded only as a test: QIcon gives no error text for a bad file, while the reader does. The
  // icon itself is loaded from the path again below.
  const QImage image = reader.read();
  if (image.isNull()) {
    report_line(ReportStream::standard_output, "Failed to set icon: " + reader.errorString().toStdString());
    return;
  }
  const QIcon icon(path);
  root->setWindowIcon(icon);
  QApplication::setWindowIcon(icon);  // every later top-level window too
}

void SerialPlotter::build_toolbar(QVBoxLayout* window, const StoredSettings& stored) {
  // Wraps onto a second line in a narrow window rather than holding the window wide.
  ControlRow row = add_control_row(window, {10, 10, 10, 10}, this, reporter());
  frame = row.frame();
  port_var = new StringVar("", this);
  ports = get_serial_ports();
  port_menu = row.editable_combobox(port_var, ports, 30, {5, 5});
  // Set only now because the choice needs both the ports found at start-up and the stored one.
  port_var->set(choose_port(ports, stored.port));
  // Kept as text since the box can be edited; the number is checked only when connect_serial
  // parses it.
  baudrate_var = new StringVar(stored.baudrate, this);
  common_baudrates = {"300",   "600",   "1200",  "2400",  "4800",  "9600",
                      "14400", "19200", "38400", "57600", "115200"};
  baudrate_menu = row.editable_combobox(baudrate_var, common_baudrates, 15, {5, 5});
  // The handler decides by whether a port is open, not by the caption, so the caption can be
  // changed without altering what a click does.
  connect_btn = row.button({QStringLiteral("Connect"), QStringLiteral("Disconnect")}, "success", {5, 5},
                           forward(this, "toggle_connection", &SerialPlotter::toggle_connection));
  timestamp_var = new BooleanVar(stored.timestamp_enabled, this);
  timestamp_cb = row.toggle(QStringLiteral("Timestamp"), "info-round-toggle", timestamp_var, {5, 5});
  save_btn = row.button({QStringLiteral("Save Data")}, "warning", {5, 5},
                        forward(this, "save_data", &SerialPlotter::save_data));
  clear_btn = row.button({QStringLiteral("Clear Data")}, "danger-outline", {5, 5},
                         forward(this, "clear_data", &SerialPlotter::clear_data));
  freeze_btn = row.button({QStringLiteral("Freeze"), QStringLiteral("Unfreeze")}, "info-outline", {5, 5},
                          forward(this, "toggle_freeze", &SerialPlotter::toggle_freeze));
  max_lines_label = row.label(QStringLiteral("Max Lines:"), {15, 2});
  // After start-up the box and max_text_lines meet in update_max_lines: choosing 5000 sets
  // max_text_lines and max_plot_buffer_size to 5000, while an unreadable or negative value puts
  // the old bound back in the box.
  max_lines_var = new IntVar(max_text_lines, this);
  max_lines_combo = row.combobox(max_lines_var, {"500", "1000", "2000", "5000", "10000"}, 6, {2, 2},
                                 forward(this, "update_max_lines", &SerialPlotter::update_max_lines));
  sample_size_label = row.label(QStringLiteral("Plot Samples:"), {15, 2});
  sample_size_var = new IntVar(plot_sample_size, this);
  sample_size_combo =
      row.combobox(sample_size_var, {"100", "200", "500", "1000", "2000", "5000", "10000"}, 6, {2, 2},
                   forward(this, "update_plot_sample_size", &SerialPlotter::update_plot_sample_size));
  row.stretch();
}

void SerialPlotter::build_notebook(QVBoxLayout* window) {
  content_frame = new QFrame(root);
  auto* content = new QVBoxLayout(content_frame);
  content->setContentsMargins(10, 10, 10, 10);
  window->addWidget(content_frame, 1);
  notebook = new QTabWidget(content_frame);
  // The pages are created without a parent; addTab hands each one to the notebook, which then owns
  // it. The order of the addTab calls fixes the tab indexes, from 0 for Serial Output to 4 for
  // EMD.
  text_tab = new QWidget;
  plot_tab = new QWidget;
  fft_tab = new QWidget;
  wavelet_tab = new QWidget;
  emd_tab = new QWidget;
  notebook->addTab(text_tab, QStringLiteral("Serial Output"));
  notebook->addTab(plot_tab, QStringLiteral("Plot"));
  notebook->addTab(fft_tab, QStringLiteral("FFT"));
  notebook->addTab(wavelet_tab, QStringLiteral("Wavelet"));
  notebook->addTab(emd_tab, QStringLiteral("EMD"));
  content->addWidget(notebook);
}

void SerialPlotter::build_text_tab() {
  // show_text_batch appends through this pointer, so the view must exist before the constructor
  // starts the pump.
  text = new TextView(10, 80, text_tab);
  auto* text_layout = new QVBoxLayout(text_tab);
  text_layout->setContentsMargins(5, 5, 5, 5);
  text_layout->addWidget(text);
}

}  // namespace brenvix
