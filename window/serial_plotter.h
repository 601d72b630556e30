#pragma once
// The application object: one per run, created with the main window, alive until the process
// ends. It holds every setting, queue, lock and widget of the program as a named attribute; its
// operations are defined in the file of their concern:
//   window/connection.cpp              ports, connect, disconnect, the reader thread
//   window/config.cpp                  load_config, save_config
//   window/construction.cpp            the constructor: window, toolbar, notebook, tab contents
//   window/gui_pump.cpp                the pump, the text view, freeze
//   window/shutdown.cpp                on_close
//
// Threads: everything runs on the GUI thread except `reader_loop`, which touches only
// `serial_port`, `stop_event` and the two line queues, each queue under its own lock.
#include <json/value.h>

#include <QObject>
#include <QPointer>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "acquisition/config_file.h"
#include "acquisition/plot_row.h"
#include "acquisition/port_slot.h"
#include "acquisition/reader_thread.h"
#include "acquisition/serial_port.h"
#include "text/bounded_ring.h"
#include "ui/dialogs.h"
#include "window/time_stamp.h"

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;
class QSplitter;
class QTabWidget;
class QWidget;

namespace brenvix {

class AnyTextSpinBox;
class BooleanVar;
class DoubleVar;
class IntVar;
class OneShotTimers;
class RoundToggle;
class StringVar;
class TextView;

constexpr int PLOT_UPDATE_INTERVAL_MS = 200;
constexpr int FFT_UPDATE_INTERVAL_MS = 200;
constexpr int WAVELET_UPDATE_INTERVAL_MS = 1000;
constexpr int EMD_UPDATE_INTERVAL_MS = 1500;

class SerialPlotter : public QObject {
 public:
  // Builds the whole window inside `root` and runs the first pump tick. Throws when the window
  // cannot be built. `dialogs` answers the message boxes (real boxes when null).
  explicit SerialPlotter(QWidget* root, std::unique_ptr<Dialogs> dialogs = nullptr);
  ~SerialPlotter() override;
  SerialPlotter(const SerialPlotter&) = delete;
  SerialPlotter& operator=(const SerialPlotter&) = delete;

  // --- connection and reader thread (window/connection.cpp)
  std::vector<std::string> get_serial_ports();
  void toggle_connection();
  void connect_serial();
  void disconnect_serial();
  void reader_loop();

  // --- configuration file (window/config.cpp)
  Json::Value load_config();
  void save_config();

  // --- pump, text view, freeze (window/gui_pump.cpp)
  void schedule_gui_update();
  void process_text_buffer();
  void process_plot_buffer();
  void toggle_freeze();

  // --- shutdown (window/shutdown.cpp)
  void on_close();

  // How the process ends once the window has been closed; tests replace it.
  std::function<void(int)> exit_process;

  // ---------------------------------------------------------------- state, in creation order
  QPointer<QWidget> root;

  // Connection. `serial_port` is shared with the reader thread through its slot.
  PortSlot serial_port;
  std::atomic<bool> stop_event{false};
  ReaderThread thread;

  std::string config_file;
  Json::Value config;

  DoubleVar* sampling_freq_var = nullptr;

  // Line queues: filled by the reader thread, drained whole by the pump.
  std::vector<std::string> text_buffer;
  std::mutex text_buffer_lock;
  std::vector<std::string> plot_data_buffer;
  std::mutex plot_data_buffer_lock;

  long long max_text_lines = 1000;
  int update_interval = 100;
  long long max_plot_buffer_size = 1000;
  long long plot_sample_size = 200;

  BoundedRing<std::string> full_text_history{1000};
  std::mutex history_lock;

  bool trigger_enabled = false;
  double trigger_threshold = 0.0;
  std::string trigger_edge = "rising";
  PlotRowRing trigger_buffer;
  PlotRows trigger_plot_data;
  bool trigger_sweep_complete = false;
  long long trigger_sweep_position = 0;

  bool freeze_updates = false;
  PlotRowRing raw_plot_data{1000};

  // Toolbar.
  QFrame* frame = nullptr;
  StringVar* port_var = nullptr;
  std::vector<std::string> ports;
  QComboBox* port_menu = nullptr;
  StringVar* baudrate_var = nullptr;
  std::vector<std::string> common_baudrates;
  QComboBox* baudrate_menu = nullptr;
  QPushButton* connect_btn = nullptr;
  BooleanVar* timestamp_var = nullptr;
  RoundToggle* timestamp_cb = nullptr;
  QPushButton* save_btn = nullptr;
  QPushButton* clear_btn = nullptr;
  QPushButton* freeze_btn = nullptr;
  QLabel* max_lines_label = nullptr;
  IntVar* max_lines_var = nullptr;
  QComboBox* max_lines_combo = nullptr;
  QLabel* sample_size_label = nullptr;
  IntVar* sample_size_var = nullptr;
  QComboBox* sample_size_combo = nullptr;

  // Notebook.
  QFrame* content_frame = nullptr;
  QTabWidget* notebook = nullptr;
  QWidget* text_tab = nullptr;
  QWidget* plot_tab = nullptr;
  QWidget* fft_tab = nullptr;
  QWidget* wavelet_tab = nullptr;
  QWidget* emd_tab = nullptr;
  TextView* text = nullptr;

  // Plot tab.
  QFrame* plot_frame = nullptr;
  StringVar* column_var = nullptr;
  QComboBox* column_menu = nullptr;
  AnyTextSpinBox* plot_sampling_freq_spin = nullptr;
  StringVar* plot_xaxis_var = nullptr;
  QComboBox* plot_xaxis_combo = nullptr;
  BooleanVar* trigger_var = nullptr;
  RoundToggle* trigger_cb = nullptr;
  QLabel* trigger_thresh_label = nullptr;
  DoubleVar* trigger_thresh_var = nullptr;
  AnyTextSpinBox* trigger_thresh_spin = nullptr;
  StringVar* trigger_edge_var = nullptr;
  QComboBox* trigger_edge_combo = nullptr;
  QSplitter* plot_paned = nullptr;
  std::vector<double> x_cache;
  PlotRowRing plot_data{1000};
  std::optional<int> plot_column;
  double last_plot_update = 0;
  int min_plot_interval = PLOT_UPDATE_INTERVAL_MS;
  int min_fft_interval = FFT_UPDATE_INTERVAL_MS;
  int min_wavelet_interval = WAVELET_UPDATE_INTERVAL_MS;
  int min_emd_interval = EMD_UPDATE_INTERVAL_MS;
  std::vector<std::string> column_names;
  std::optional<int> scheduled_update;

  // FFT tab.
  QFrame* fft_ctrl_frame = nullptr;
  QSplitter* fft_paned = nullptr;
  AnyTextSpinBox* sampling_freq_spin = nullptr;
  StringVar* fft_window_var = nullptr;
  QComboBox* fft_window_combo = nullptr;
  StringVar* fft_scale_var = nullptr;
  QComboBox* fft_scale_combo = nullptr;
  double last_fft_update = 0;

  // Wavelet tab.
  QFrame* wavelet_ctrl_frame = nullptr;
  StringVar* wavelet_type_var = nullptr;
  QComboBox* wavelet_type_combo = nullptr;
  IntVar* wavelet_level_var = nullptr;
  AnyTextSpinBox* wavelet_level_spin = nullptr;
  QFrame* wavelet_frame = nullptr;
  QScrollArea* wavelet_scroll_canvas = nullptr;
  QWidget* wavelet_scroll_frame = nullptr;
  double last_wavelet_update = 0;
  double last_emd_update = 0;

  // EMD tab.
  QFrame* emd_ctrl_frame = nullptr;
  IntVar* emd_max_imf_var = nullptr;
  AnyTextSpinBox* emd_max_imf_spin = nullptr;
  QFrame* emd_frame = nullptr;
  QScrollArea* emd_scroll_canvas = nullptr;
  QWidget* emd_scroll_frame = nullptr;

 private:
  // Construction steps (window/construction.cpp).
  void set_window_icon();
  void build_toolbar(const StoredSettings& stored);
  void build_notebook();
  void build_plot_tab(const StoredSettings& stored);
  void build_trigger_controls();
  void build_fft_tab(const StoredSettings& stored);
  void build_wavelet_tab(const StoredSettings& stored);
  void build_emd_tab(const StoredSettings& stored);

  std::unique_ptr<Dialogs> dialogs_;
  OneShotTimers* timers_ = nullptr;
  TimeStampFormatter time_stamps_;
};

}  // namespace brenvix
