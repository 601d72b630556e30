// The constructor of the application object: the window, its toolbar, the notebook with its five
// tabs and their control rows, in the order the rest of the program relies on.
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cstdio>

#include "acquisition/config_file.h"
#include "acquisition/port_choice.h"
#include "ui/choice_combobox.h"
#include "ui/dialogs.h"
#include "ui/flow_row.h"
#include "ui/handler_guard.h"
#include "ui/round_toggle.h"
#include "ui/settings_variable.h"
#include "ui/text_view.h"
#include "ui/theme.h"
#include "ui/timers.h"
#include "window/rate_limit.h"
#include "window/serial_plotter.h"
#include "window/widget_layout.h"

namespace brenvix {

SerialPlotter::SerialPlotter(QWidget* root_window, std::unique_ptr<Dialogs> dialogs)
    : QObject(root_window), root(root_window), dialogs_(std::move(dialogs)) {
  if (!dialogs_) dialogs_ = std::make_unique<MessageBoxDialogs>(root_window);
  timers_ = new OneShotTimers(this);
  exit_process = [](int status) {
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
  };
  clock_ms = wall_clock_ms;

  root->setWindowTitle("Tarnwick Serial Monitor and Plotter");
  set_window_icon();

  config = load_config();
  const StoredSettings stored = settings_from_config(config);

  sampling_freq_var = new DoubleVar(stored.sampling_freq, this);

  // The stores grow with what they hold, so a bound of twenty million costs nothing up front.
  apply_max_lines(stored.max_text_lines);
  plot_sample_size = stored.plot_sample_size;

  auto* outer = new QVBoxLayout(root);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  build_toolbar(stored);
  build_notebook();
  text = new TextView(10, 80, text_tab);
  auto* text_layout = new QVBoxLayout(text_tab);
  text_layout->setContentsMargins(5, 5, 5, 5);
  text_layout->addWidget(text);

  build_plot_tab(stored);
  build_fft_tab(stored);
  build_wavelet_tab(stored);
  build_emd_tab(stored);

  schedule_gui_update();
}

void SerialPlotter::set_window_icon() {
  const QString path = QApplication::applicationDirPath() + "/favicon.ico";
  if (!QFileInfo::exists(path)) return;
  QImageReader reader(path);
  const QImage image = reader.read();
  if (image.isNull()) {
    std::printf("Failed to set icon: %s\n", reader.errorString().toUtf8().constData());
    return;
  }
  const QIcon icon(path);
  root->setWindowIcon(icon);
  QApplication::setWindowIcon(icon);  // every later top-level window too
}

void SerialPlotter::build_toolbar(const StoredSettings& stored) {
  frame = new QFrame(root);
  // Wraps onto a second line in a narrow window rather than holding the window wide.
  auto* row = new FlowRow(frame);
  row->setContentsMargins(10, 10, 10, 10);
  row->setSpacing(0);
  static_cast<QVBoxLayout*>(root->layout())->addWidget(frame);

  port_var = new StringVar("", this);
  ports = get_serial_ports();
  port_menu = make_combobox(frame, ports, 30, /*editable=*/true);
  bind_variable(port_menu, port_var);
  pack_left(row, port_menu, 5, 5);
  port_var->set(choose_port(ports, stored.port));

  baudrate_var = new StringVar(stored.baudrate, this);
  common_baudrates = {"300",   "600",   "1200",  "2400",  "4800",  "9600",
                      "14400", "19200", "38400", "57600", "115200"};
  baudrate_menu = make_combobox(frame, common_baudrates, 15, /*editable=*/true);
  bind_variable(baudrate_menu, baudrate_var);
  pack_left(row, baudrate_menu, 5, 5);

  connect_btn = make_button(frame, "Connect", "success");
  fit_button_to_texts(connect_btn, {"Connect", "Disconnect"});
  connect(connect_btn, &QPushButton::clicked, this,
          guarded("toggle_connection", [this] { toggle_connection(); }));
  pack_left(row, connect_btn, 5, 5);

  timestamp_var = new BooleanVar(stored.timestamp_enabled, this);
  timestamp_cb = new RoundToggle("Timestamp", frame);
  set_style_role(timestamp_cb, "info-round-toggle");
  bind_variable(timestamp_cb, timestamp_var);
  pack_left(row, timestamp_cb, 5, 5);

  save_btn = make_button(frame, "Save Data", "warning");
  connect(save_btn, &QPushButton::clicked, this, guarded("save_data", [this] { save_data(); }));
  pack_left(row, save_btn, 5, 5);
  clear_btn = make_button(frame, "Clear Data", "danger-outline");
  connect(clear_btn, &QPushButton::clicked, this, guarded("clear_data", [this] { clear_data(); }));
  pack_left(row, clear_btn, 5, 5);
  freeze_btn = make_button(frame, "Freeze", "info-outline");
  fit_button_to_texts(freeze_btn, {"Freeze", "Unfreeze"});
  connect(freeze_btn, &QPushButton::clicked, this, guarded("toggle_freeze", [this] { toggle_freeze(); }));
  pack_left(row, freeze_btn, 5, 5);

  max_lines_label = new QLabel("Max Lines:", frame);
  pack_left(row, max_lines_label, 15, 2);
  max_lines_var = new IntVar(max_text_lines, this);
  max_lines_combo = make_combobox(frame, {"500", "1000", "2000", "5000", "10000"}, 6, /*editable=*/false);
  bind_variable(max_lines_combo, max_lines_var);
  connect(max_lines_combo, &ChoiceComboBox::entry_chosen, this,
          guarded("update_max_lines", [this] { update_max_lines(); }));
  pack_left(row, max_lines_combo, 2, 2);

  sample_size_label = new QLabel("Plot Samples:", frame);
  pack_left(row, sample_size_label, 15, 2);
  sample_size_var = new IntVar(plot_sample_size, this);
  sample_size_combo =
      make_combobox(frame, {"100", "200", "500", "1000", "2000", "5000", "10000"}, 6, /*editable=*/false);
  bind_variable(sample_size_combo, sample_size_var);
  connect(sample_size_combo, &ChoiceComboBox::entry_chosen, this,
          guarded("update_plot_sample_size", [this] { update_plot_sample_size(); }));
  pack_left(row, sample_size_combo, 2, 2);
  row->addStretch(1);
}

void SerialPlotter::build_notebook() {
  content_frame = new QFrame(root);
  auto* content = new QVBoxLayout(content_frame);
  content->setContentsMargins(10, 10, 10, 10);
  static_cast<QVBoxLayout*>(root->layout())->addWidget(content_frame, 1);
  notebook = new QTabWidget(content_frame);
  text_tab = new QWidget;
  plot_tab = new QWidget;
  fft_tab = new QWidget;
  wavelet_tab = new QWidget;
  emd_tab = new QWidget;
  notebook->addTab(text_tab, "Serial Output");
  notebook->addTab(plot_tab, "Plot");
  notebook->addTab(fft_tab, "FFT");
  notebook->addTab(wavelet_tab, "Wavelet");
  notebook->addTab(emd_tab, "EMD");
  content->addWidget(notebook);
}

}  // namespace brenvix
