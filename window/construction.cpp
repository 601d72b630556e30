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
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cstdio>
#include <numeric>

#include "acquisition/config_file.h"
#include "acquisition/port_choice.h"
#include "ui/any_text_spinbox.h"
#include "ui/dialogs.h"
#include "ui/handler_guard.h"
#include "ui/round_toggle.h"
#include "ui/settings_variable.h"
#include "ui/text_view.h"
#include "ui/theme.h"
#include "ui/timers.h"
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

  root->setWindowTitle("Tarnwick Serial Monitor and Plotter");
  set_window_icon();

  config_file = "brenvix_config.json";
  config = load_config();
  const StoredSettings stored = settings_from_config(config);

  sampling_freq_var = new DoubleVar(stored.sampling_freq, this);

  max_text_lines = stored.max_text_lines;
  max_plot_buffer_size = max_text_lines;
  plot_sample_size = stored.plot_sample_size;
  full_text_history = BoundedRing<std::string>(static_cast<std::size_t>(max_text_lines));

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
  auto* row = new QHBoxLayout(frame);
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
  connect(connect_btn, &QPushButton::clicked, this,
          guarded("toggle_connection", [this] { toggle_connection(); }));
  pack_left(row, connect_btn, 5, 5);

  timestamp_var = new BooleanVar(stored.timestamp_enabled, this);
  timestamp_cb = new RoundToggle("Timestamp", frame);
  set_style_role(timestamp_cb, "info-round-toggle");
  bind_variable(timestamp_cb, timestamp_var);
  pack_left(row, timestamp_cb, 5, 5);

  save_btn = make_button(frame, "Save Data", "warning");
  pack_left(row, save_btn, 5, 5);
  clear_btn = make_button(frame, "Clear Data", "danger-outline");
  pack_left(row, clear_btn, 5, 5);
  freeze_btn = make_button(frame, "Freeze", "info-outline");
  connect(freeze_btn, &QPushButton::clicked, this, guarded("toggle_freeze", [this] { toggle_freeze(); }));
  pack_left(row, freeze_btn, 5, 5);

  max_lines_label = new QLabel("Max Lines:", frame);
  pack_left(row, max_lines_label, 15, 2);
  max_lines_var = new IntVar(max_text_lines, this);
  max_lines_combo = make_combobox(frame, {"500", "1000", "2000", "5000", "10000"}, 6, /*editable=*/false);
  bind_variable(max_lines_combo, max_lines_var);
  pack_left(row, max_lines_combo, 2, 2);

  sample_size_label = new QLabel("Plot Samples:", frame);
  pack_left(row, sample_size_label, 15, 2);
  sample_size_var = new IntVar(plot_sample_size, this);
  sample_size_combo =
      make_combobox(frame, {"100", "200", "500", "1000", "2000", "5000", "10000"}, 6, /*editable=*/false);
  bind_variable(sample_size_combo, sample_size_var);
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

void SerialPlotter::build_plot_tab(const StoredSettings& stored) {
  auto* page = new QVBoxLayout(plot_tab);
  page->setContentsMargins(0, 0, 0, 0);
  auto* row = add_control_row(page, plot_frame);

  column_var = new StringVar("", this);
  column_menu = make_combobox(plot_frame, {}, 20, /*editable=*/true);
  bind_variable(column_menu, column_var);
  column_var->set("Select column");
  pack_left(row, column_menu, 5, 5);
  pack_left(row, new QLabel("Fs (Hz):", plot_frame), 15, 4);
  plot_sampling_freq_spin = make_spinbox(plot_frame, 0.001, 1000000, 0.1, 10);
  bind_variable(plot_sampling_freq_spin, sampling_freq_var);
  pack_left(row, plot_sampling_freq_spin, 0, 10);
  pack_left(row, new QLabel("X-axis:", plot_frame), 15, 4);
  plot_xaxis_var = new StringVar(stored.plot_xaxis, this);
  plot_xaxis_combo = make_combobox(plot_frame, {"Time", "Sample"}, 8, /*editable=*/false);
  bind_variable(plot_xaxis_combo, plot_xaxis_var);
  pack_left(row, plot_xaxis_combo, 0, 10);

  build_trigger_controls();
  row->addStretch(1);

  plot_paned = new QSplitter(Qt::Vertical, plot_tab);
  page->addWidget(plot_paned, 1);

  x_cache.resize(static_cast<std::size_t>(plot_sample_size));
  std::iota(x_cache.begin(), x_cache.end(), 0.0);
  plot_column.reset();
  last_plot_update = 0;
  min_plot_interval = PLOT_UPDATE_INTERVAL_MS;
  min_fft_interval = FFT_UPDATE_INTERVAL_MS;
  min_wavelet_interval = WAVELET_UPDATE_INTERVAL_MS;
  min_emd_interval = EMD_UPDATE_INTERVAL_MS;
  column_names.clear();
  scheduled_update.reset();
}

void SerialPlotter::build_trigger_controls() {
  auto* row = static_cast<QHBoxLayout*>(plot_frame->layout());
  trigger_var = new BooleanVar(false, this);
  trigger_cb = new RoundToggle("Trigger", plot_frame);
  set_style_role(trigger_cb, "success-round-toggle");
  bind_variable(trigger_cb, trigger_var);
  pack_left(row, trigger_cb, 15, 5);
  trigger_thresh_label = new QLabel("Threshold:", plot_frame);
  pack_left(row, trigger_thresh_label, 2, 2);
  trigger_thresh_var = new DoubleVar(0.0, this);
  trigger_thresh_spin = make_spinbox(plot_frame, -10000, 10000, 1, 8);
  bind_variable(trigger_thresh_spin, trigger_thresh_var);
  pack_left(row, trigger_thresh_spin, 2, 2);
  trigger_edge_var = new StringVar("rising", this);
  trigger_edge_combo = make_combobox(plot_frame, {"rising", "falling"}, 8, /*editable=*/false);
  bind_variable(trigger_edge_combo, trigger_edge_var);
  pack_left(row, trigger_edge_combo, 2, 2);
}

void SerialPlotter::build_fft_tab(const StoredSettings& stored) {
  auto* page = new QVBoxLayout(fft_tab);
  page->setContentsMargins(0, 0, 0, 0);
  auto* row = add_control_row(page, fft_ctrl_frame);
  fft_paned = new QSplitter(Qt::Vertical, fft_tab);
  page->addWidget(fft_paned, 1);

  pack_left(row, new QLabel("Fs (Hz):", fft_ctrl_frame), 0, 4);
  sampling_freq_spin = make_spinbox(fft_ctrl_frame, 0.001, 1000000, 0.1, 10);
  bind_variable(sampling_freq_spin, sampling_freq_var);
  pack_left(row, sampling_freq_spin, 0, 10);
  pack_left(row, new QLabel("Window:", fft_ctrl_frame), 10, 4);
  fft_window_var = new StringVar(stored.fft_window, this);
  fft_window_combo = make_combobox(fft_ctrl_frame, {"None", "Hann", "Hamming", "Blackman", "Bartlett"}, 10,
                                   /*editable=*/false);
  bind_variable(fft_window_combo, fft_window_var);
  pack_left(row, fft_window_combo, 0, 10);
  pack_left(row, new QLabel("Scale:", fft_ctrl_frame), 10, 4);
  fft_scale_var = new StringVar(stored.fft_scale, this);
  fft_scale_combo =
      make_combobox(fft_ctrl_frame, {"log-log", "log-linear", "linear-log", "linear-linear"}, 12,
                    /*editable=*/false);
  bind_variable(fft_scale_combo, fft_scale_var);
  pack_left(row, fft_scale_combo, 0, 10);
  row->addStretch(1);
  last_fft_update = 0;
}

void SerialPlotter::build_wavelet_tab(const StoredSettings& stored) {
  auto* page = new QVBoxLayout(wavelet_tab);
  page->setContentsMargins(0, 0, 0, 0);
  auto* row = add_control_row(page, wavelet_ctrl_frame);
  pack_left(row, new QLabel("Wavelet:", wavelet_ctrl_frame), 0, 4);
  wavelet_type_var = new StringVar(stored.wavelet_type, this);
  wavelet_type_combo = make_combobox(wavelet_ctrl_frame, {"db4", "db8", "sym4", "sym8", "coif4", "haar"}, 8,
                                     /*editable=*/false);
  bind_variable(wavelet_type_combo, wavelet_type_var);
  pack_left(row, wavelet_type_combo, 0, 10);
  pack_left(row, new QLabel("Level:", wavelet_ctrl_frame), 10, 4);
  wavelet_level_var = new IntVar(stored.wavelet_level, this);
  wavelet_level_spin = make_spinbox(wavelet_ctrl_frame, 1, 10, 1, 5);
  bind_variable(wavelet_level_spin, wavelet_level_var);
  pack_left(row, wavelet_level_spin, 0, 10);
  row->addStretch(1);

  make_scroll_area(wavelet_tab, page, wavelet_frame, wavelet_scroll_canvas, wavelet_scroll_frame);
  last_wavelet_update = 0;
  last_emd_update = 0;
}

void SerialPlotter::build_emd_tab(const StoredSettings& stored) {
  auto* page = new QVBoxLayout(emd_tab);
  page->setContentsMargins(0, 0, 0, 0);
  auto* row = add_control_row(page, emd_ctrl_frame);
  pack_left(row, new QLabel("Max IMFs:", emd_ctrl_frame), 0, 4);
  emd_max_imf_var = new IntVar(stored.emd_max_imf, this);
  emd_max_imf_spin = make_spinbox(emd_ctrl_frame, 1, 15, 1, 5);
  bind_variable(emd_max_imf_spin, emd_max_imf_var);
  pack_left(row, emd_max_imf_spin, 0, 10);
  row->addStretch(1);

  make_scroll_area(emd_tab, page, emd_frame, emd_scroll_canvas, emd_scroll_frame);
}

}  // namespace brenvix
