#pragma once
// The application object: one per run, created with the main window, alive until the process
// ends. It holds every setting, queue, lock and widget of the program as a named attribute,
// grouped below by concern; its operations are defined in the file of their concern:
//   window/construction.cpp   the constructor: title, icon, settings, toolbar, notebook, in order
//   window/connection.cpp     ports, connect, disconnect, the reader thread
//   window/config.cpp         load_config, save_config
//   window/gui_pump.cpp       the pump, the text view, freeze
//   window/parser.cpp         numeric rows and column names from received lines
//   window/history.cpp        column choice, the rebuild of the plot rows, Max Lines
//   window/column_rebuild.cpp the rebuild of a long history on the rebuild worker
//   window/time_plot.cpp      the Plot tab and its time plot
//   window/trigger.cpp        the edge trigger
//   window/save_clear.cpp     Save Data, Clear Data
//   window/spectrum_view.cpp  the FFT tab
//   window/wavelet_view.cpp   the Wavelet tab
//   window/emd_view.cpp       the EMD tab
//   window/analysis_views.cpp what the three analysis views share, their refresh
//   window/stacked_figure.cpp the tall figures of the Wavelet and EMD tabs (helpers, no members)
//   window/shutdown.cpp       on_close
//
// Threads: everything runs on the GUI thread except `reader_loop`, which touches only
// `serial_port`, `stop_event` and the two line queues, each queue under its own lock, and the
// analysis worker's jobs, which compute from copies of the values and settings they were handed
// and post their results back to the GUI thread (window/analysis_views.cpp), and the rebuild
// worker's job, which reads a snapshot of the history and posts the rows back the same way
// (window/column_rebuild.cpp). Times are
// wall-clock milliseconds since the epoch unless a name says otherwise.
#include <json/value.h>

#include <QObject>
#include <QPointer>
#include <QString>
#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "acquisition/column_batch.h"
#include "acquisition/column_names.h"
#include "acquisition/config_file.h"
#include "acquisition/history_rebuild.h"
#include "acquisition/line_queue.h"
#include "acquisition/plot_column_cache.h"
#include "acquisition/plot_row.h"
#include "acquisition/port_slot.h"
#include "acquisition/reader_thread.h"
#include "acquisition/serial_port.h"
#include "acquisition/stop_event.h"
#include "acquisition/trigger_sweep.h"
#include "analysis/analysis_worker.h"
#include "containers/bounded_ring.h"
#include "containers/text_ring.h"
#include "text/report_line.h"
#include "text/time_stamp_prefix.h"
#include "ui/dialogs.h"
#include "ui/handler_guard.h"
#include "ui/plot/time_axis.h"

class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;
class QSplitter;
class QTabWidget;
class QVBoxLayout;
class QWidget;

namespace brenvix {

namespace plot {
class Axes;
class Figure;
class FigureCanvas;
class Line;
}  // namespace plot

class AnyTextSpinBox;
class BooleanVar;
class ChoiceComboBox;
class ControlRow;
class DoubleVar;
class IntVar;
struct Label;
class OneShotTimers;
class RoundToggle;
class StringVar;
class TextView;

// Least time between two redraws of each view, in milliseconds.
constexpr int PLOT_UPDATE_INTERVAL_MS = 200;
constexpr int FFT_UPDATE_INTERVAL_MS = 200;
constexpr int WAVELET_UPDATE_INTERVAL_MS = 1000;
constexpr int EMD_UPDATE_INTERVAL_MS = 1500;

// The analysis views, each with its own newest request on the analysis worker.
enum class AnalysisView : std::size_t { kSpectrum, kWavelet, kEmd };
inline constexpr std::size_t kAnalysisViews = 3;

// A view's work for the analysis worker: it runs on the worker thread, computes from what it
// captured (never from the application's state) and returns what draws its result; that runs on
// the GUI thread, only while the request is still the view's newest.
using AnalysisJob = std::function<std::function<void()>(std::stop_token stop)>;

class SerialPlotter : public QObject {
 public:
  // Builds the whole window inside `root` and runs the first pump tick. Throws when the window
  // cannot be built. `dialogs` answers the message boxes (real boxes when null); `report` becomes
  // `report_line` before anything is reported (the standard streams when null).
  explicit SerialPlotter(QWidget* root, std::unique_ptr<Dialogs> dialogs = nullptr,
                         ReportSink report = print_report_line);
  ~SerialPlotter() override;
  SerialPlotter(const SerialPlotter&) = delete;
  SerialPlotter& operator=(const SerialPlotter&) = delete;

  // --- connection and reader thread (window/connection.cpp)
  std::vector<std::string> get_serial_ports();
  void toggle_connection();
  void connect_serial();
  void disconnect_serial();
  void reader_loop();  // the reader thread's body

  // --- configuration file (window/config.cpp)
  Json::Value load_config();
  void save_config();

  // --- pump, text view, freeze (window/gui_pump.cpp)
  void schedule_gui_update();
  void process_text_buffer();
  void process_plot_buffer();
  void show_text_batch(LineBatch& batch);     // what process_text_buffer does with the lines it took
  void process_plot_batch(LineBatch& batch);  // what process_plot_buffer does with the lines it took
  void toggle_freeze();

  // --- numeric rows and column names (window/parser.cpp); `line` as queued, terminator included
  void process_line_for_plot(std::string_view line);
  void parse_setlabel_line(std::string_view line);  // a stripped line beginning with "#setlabel"

  // --- column choice, rebuild of the plot rows, Max Lines (window/history.cpp)
  void on_column_select();
  void rebuild_plot_data_from_history();
  void update_max_lines();
  // A history of `async_rebuild_entries` entries or more is rebuilt on the rebuild worker instead
  // (window/column_rebuild.cpp): the GUI thread hands over a snapshot of the history and installs
  // the rows when they come back, unless a newer column change, Clear Data or close came first.
  // Meanwhile the pump's plot step leaves the plot queue alone; the lines waiting there are
  // parsed onto the rebuilt rows right after they are installed.
  bool rebuild_pending() const { return pending_rebuild_.has_value(); }
  // Waits for the rebuild handed over and installs it if it is still wanted: the seam of tests and
  // benchmarks; the running program never waits.
  void finish_rebuild();

  // --- time plot (window/time_plot.cpp)
  void update_plot();
  // Set while a redraw waits for the rest of a long window's rows to be read (the seam of tests
  // and benchmarks).
  bool plot_rows_unread() const { return plot_rows_unread_; }
  void update_plot_sample_size();
  void update_plot_xaxis();

  // --- edge trigger (window/trigger.cpp)
  void toggle_trigger();
  // Set while switching on reads the plot rows (the seam of tests and benchmarks).
  bool trigger_switching_on() const { return trigger_seed_.has_value(); }
  void update_trigger_threshold();
  void update_trigger_edge();

  // --- saving and clearing received data (window/save_clear.cpp)
  // Save Data writes the history as it was when the button was pressed, on a thread of its own, and
  // shows the outcome when the file is written; closing the window waits for writes under way.
  void save_data();
  void clear_data();
  // Waits for every write under way and shows its outcome: the seam of tests; the running program
  // waits only when the window closes.
  void finish_saves();

  // --- spectrum view (window/spectrum_view.cpp)
  // The spectrum of the newest `plot_sample_size` values of the selected column, at most once per
  // `min_fft_interval`. Throws when the settings leave nothing drawable (an infinite Fs, a scale
  // without "-"); the reason is then shown as the view's title.
  void update_fft();
  // The Fs fields' handler: a bad or non-positive Fs becomes 1.0; then a forced spectrum redraw.
  void update_sampling_freq();
  // The window and scale comboboxes' handlers: a forced spectrum redraw with the new choice.
  void update_fft_window();
  void update_fft_scale();

  // --- the analysis views together (window/analysis_views.cpp)
  // Redraws the analysis view whose tab is shown (FFT, Wavelet or EMD), subject to its rate
  // limit; called after each time-plot redraw that had values. Never throws.
  void refresh_shown_analysis_view();
  // A redraw of the three views hands its transform to the analysis worker and draws the result
  // when it comes back, unless a newer request of that view, Clear Data or Freeze came first.
  // This waits for every job handed over and draws the results still current: the seam of tests
  // and benchmarks; the running program never waits.
  void finish_analysis_jobs();
  // True while the analysis worker has a job waiting or running.
  bool analysis_busy() const;
  // Forgets every request in flight: results still to come are dropped (Clear Data).
  void drop_analysis_results();
  // Columns a long line of `canvas` is decimated to: two per pixel of its width now, taken as at
  // least 1024 pixels (a canvas not laid out yet), so that a column is narrower than a pixel.
  static std::size_t line_columns(const QWidget& canvas);

  // --- wavelet view (window/wavelet_view.cpp)
  // The signal and its wavelet decomposition, at most once per `min_wavelet_interval`. Throws
  // when the Level field holds no whole number; a refused decomposition prints its error line.
  void update_wavelet();

  // --- EMD view (window/emd_view.cpp)
  // The signal and its empirical mode decomposition, at most once per `min_emd_interval`. Throws
  // when the Max IMFs field holds no whole number; a failed decomposition prints its error line.
  void update_emd();

  // --- shutdown (window/shutdown.cpp)
  void on_close();

  // How the process ends once the window has been closed; tests replace it.
  std::function<void(int)> exit_process;
  // The wall clock of the views' rate limits, in ms since the epoch; tests set it.
  std::function<double()> clock_ms;
  // Where the one-line reports go ("Error saving config: ...", "EMD decomposition error: ...",
  // "Error in handler ..."), each with its stream; called on the GUI thread only (see
  // text/report_line.h). Tests record them.
  ReportSink report_line;

  QPointer<QWidget> root;  // the main window

  // ------------------------------------------------------------- connection and line queues
  // `serial_port` is shared with the reader thread through its slot.
  PortSlot serial_port;
  StopEvent stop_event;  // the one stop flag of the reader and the pump
  ReaderThread thread;
  // Filled by the reader thread, drained whole by the pump; each under its own lock, the reader's
  // appends to both and a column change's takes of both also under the pair lock.
  LineQueue text_buffer;
  LineQueue plot_data_buffer;
  std::mutex queue_pair_lock;

  // ------------------------------------------------------------- configuration
  std::string config_file = "brenvix_config.json";  // in the working directory
  Json::Value config;  // what the file held at start-up; read only while constructing

  // ------------------------------------------------------------- pump, text view and history
  int update_interval = 100;            // ms between the end of one pump tick and the next
  std::optional<int> scheduled_update;  // handle of the pending pump tick
  long long max_text_lines = 0;         // bound of the view's lines and of the history
  TextRing<> full_text_history;         // lines as shown, newest `max_text_lines`
  std::mutex history_lock;              // guards full_text_history only
  // History length from which a column change rebuilds the rows on the rebuild worker.
  std::size_t async_rebuild_entries = 65536;
  bool freeze_updates = false;
  TextView* text = nullptr;

  // ------------------------------------------------------------- toolbar
  QFrame* frame = nullptr;
  StringVar* port_var = nullptr;
  std::vector<std::string> ports;  // listed once, at start-up
  ChoiceComboBox* port_menu = nullptr;
  StringVar* baudrate_var = nullptr;
  std::vector<std::string> common_baudrates;
  ChoiceComboBox* baudrate_menu = nullptr;
  QPushButton* connect_btn = nullptr;
  BooleanVar* timestamp_var = nullptr;
  RoundToggle* timestamp_cb = nullptr;
  QPushButton* save_btn = nullptr;
  QPushButton* clear_btn = nullptr;
  QPushButton* freeze_btn = nullptr;
  QLabel* max_lines_label = nullptr;
  IntVar* max_lines_var = nullptr;
  ChoiceComboBox* max_lines_combo = nullptr;
  QLabel* sample_size_label = nullptr;
  IntVar* sample_size_var = nullptr;
  ChoiceComboBox* sample_size_combo = nullptr;

  // ------------------------------------------------------------- notebook
  QFrame* content_frame = nullptr;
  QTabWidget* notebook = nullptr;
  QWidget* text_tab = nullptr;
  QWidget* plot_tab = nullptr;
  QWidget* fft_tab = nullptr;
  QWidget* wavelet_tab = nullptr;
  QWidget* emd_tab = nullptr;

  // ------------------------------------------------------------- plot rows and columns
  // Both lists keep the newest `max_plot_buffer_size` rows; the analysis views read raw_plot_data.
  long long max_plot_buffer_size = 0;  // always equal to max_text_lines (apply_max_lines)
  PlotRowRing raw_plot_data;
  PlotRowRing plot_data;
  std::vector<std::string> column_names;  // from the last "#setlabel" line with content
  ColumnChoices column_choices;           // the column combobox's list of values
  // The selected column; none until one is chosen. It may be below 0 ("Column 0" named by a label
  // line), so a view reads a row's value only when `column >= 0 && row.size() > column`.
  std::optional<int> plot_column;

  // ------------------------------------------------------------- time plot (Plot tab)
  long long plot_sample_size = 0;          // the window length, in samples
  DoubleVar* sampling_freq_var = nullptr;  // Fs in Hz, shared by the Plot and FFT tabs
  QFrame* plot_frame = nullptr;
  StringVar* column_var = nullptr;
  ChoiceComboBox* column_menu = nullptr;
  AnyTextSpinBox* plot_sampling_freq_spin = nullptr;
  StringVar* plot_xaxis_var = nullptr;
  ChoiceComboBox* plot_xaxis_combo = nullptr;
  QSplitter* plot_paned = nullptr;
  plot::FigureCanvas* canvas = nullptr;  // the time plot's figure `fig` with its one axes `ax`
  plot::Figure* fig = nullptr;
  plot::Axes* ax = nullptr;
  std::shared_ptr<plot::Line> plot_line;               // none until the first redraw with values
  std::shared_ptr<plot::Line> trigger_threshold_line;  // while the trigger is on
  TimeAxisCache time_axis;                             // `x_cache`: the x positions of the window's samples
  double last_plot_update = 0;                         // ms since the epoch of the last redraw; 0: none yet
  int min_plot_interval = PLOT_UPDATE_INTERVAL_MS;
  // Rows of a window not read yet that a redraw reads at most; the rest are read by the events
  // that follow at once, and the old picture stays until the window is read.
  std::size_t plot_rows_per_step = 262144;

  // ------------------------------------------------------------- trigger
  // trigger_enabled, trigger_threshold, trigger_edge, the sweep and its buffer.
  TriggerSweep trigger;
  // While switching on reads a window of plot rows a step per event, the rows received wait.
  std::optional<TriggerSeed> trigger_seed_;
  PlotRows rows_held_for_trigger_;
  BooleanVar* trigger_var = nullptr;
  RoundToggle* trigger_cb = nullptr;
  QLabel* trigger_thresh_label = nullptr;
  DoubleVar* trigger_thresh_var = nullptr;
  AnyTextSpinBox* trigger_thresh_spin = nullptr;
  StringVar* trigger_edge_var = nullptr;
  ChoiceComboBox* trigger_edge_combo = nullptr;

  // ------------------------------------------------------------- spectrum view (FFT tab)
  QFrame* fft_ctrl_frame = nullptr;
  QSplitter* fft_paned = nullptr;
  AnyTextSpinBox* sampling_freq_spin = nullptr;
  StringVar* fft_window_var = nullptr;
  ChoiceComboBox* fft_window_combo = nullptr;
  StringVar* fft_scale_var = nullptr;
  ChoiceComboBox* fft_scale_combo = nullptr;
  plot::FigureCanvas* fft_canvas = nullptr;  // owns fft_fig; a child of fft_paned
  plot::Figure* fft_fig = nullptr;
  plot::Axes* fft_ax = nullptr;
  QWidget* fft_canvas_widget = nullptr;  // fft_canvas itself, the pane of fft_paned
  std::shared_ptr<plot::Line> fft_line;  // none until the first drawing, then only new data
  double last_fft_update = 0;            // ms since the epoch of the last redraw; 0: none yet
  int min_fft_interval = FFT_UPDATE_INTERVAL_MS;

  // ------------------------------------------------------------- wavelet view
  QFrame* wavelet_ctrl_frame = nullptr;
  StringVar* wavelet_type_var = nullptr;
  ChoiceComboBox* wavelet_type_combo = nullptr;
  IntVar* wavelet_level_var = nullptr;
  AnyTextSpinBox* wavelet_level_spin = nullptr;
  QFrame* wavelet_frame = nullptr;
  QScrollArea* wavelet_scroll_canvas = nullptr;
  QWidget* wavelet_scroll_frame = nullptr;
  plot::FigureCanvas* wavelet_canvas = nullptr;  // owns wavelet_fig; in wavelet_scroll_frame
  plot::Figure* wavelet_fig = nullptr;
  std::vector<plot::Axes*> wavelet_axes;     // 12 rows, top to bottom
  QWidget* wavelet_canvas_widget = nullptr;  // wavelet_canvas itself
  double last_wavelet_update = 0;            // ms since the epoch of the last redraw; 0: none yet
  int min_wavelet_interval = WAVELET_UPDATE_INTERVAL_MS;

  // ------------------------------------------------------------- EMD view
  QFrame* emd_ctrl_frame = nullptr;
  IntVar* emd_max_imf_var = nullptr;
  AnyTextSpinBox* emd_max_imf_spin = nullptr;
  QFrame* emd_frame = nullptr;
  QScrollArea* emd_scroll_canvas = nullptr;
  QWidget* emd_scroll_frame = nullptr;
  plot::FigureCanvas* emd_canvas = nullptr;  // owns emd_fig; in emd_scroll_frame
  plot::Figure* emd_fig = nullptr;
  std::vector<plot::Axes*> emd_axes;     // 17 rows, top to bottom
  QWidget* emd_canvas_widget = nullptr;  // emd_canvas itself
  double last_emd_update = 0;            // ms since the epoch of the last redraw; 0: none yet
  int min_emd_interval = EMD_UPDATE_INTERVAL_MS;

 private:
  // Reports through whatever `report_line` is when a line comes.
  ReportSink reporter() {
    return [this](ReportStream stream, std::string_view line) { report_line(stream, line); };
  }
  // The handler of a widget signal, with an error that leaves it reported through `report_line`
  // (ui/handler_guard.h). A member, so that every `guarded(...)` of the builders reports here.
  template <class Handler>
  auto guarded(const char* name, Handler handler) {
    return brenvix::guarded(name, std::move(handler), reporter());
  }

  // Construction steps, each in the file of its concern.
  void set_window_icon();                                                 // window/construction.cpp
  void build_window(const StoredSettings& stored);                        // window/construction.cpp
  void build_toolbar(QVBoxLayout* window, const StoredSettings& stored);  // window/construction.cpp
  void build_notebook(QVBoxLayout* window);                               // window/construction.cpp
  void build_text_tab();                                                  // window/construction.cpp
  void build_plot_tab(const StoredSettings& stored);                      // window/time_plot.cpp
  void build_trigger_controls(ControlRow& row);                           // window/trigger.cpp
  void build_fft_tab(const StoredSettings& stored);                       // window/spectrum_view.cpp
  void build_wavelet_tab(const StoredSettings& stored);                   // window/wavelet_view.cpp
  void build_emd_tab(const StoredSettings& stored);                       // window/emd_view.cpp
  // An Fs field on `sampling_freq_var` after its label, applied by `update_sampling_freq`
  // (window/spectrum_view.cpp); the Plot and FFT tabs each have one.
  AnyTextSpinBox* add_fs_field(ControlRow& row, const Label& caption);

  // The parser's step for the row of a numeric line, parsed by process_line_for_plot or already
  // by the pump's choice of the lines that matter (window/parser.cpp).
  void process_plot_row(const PlotRow& row);
  void show_plot_row(const PlotRow& row);  // to the trigger or the time plot
  // Switching the trigger on (window/trigger.cpp).
  void begin_trigger_seed();
  void read_trigger_seed();
  void show_rows_held_for_trigger();
  // The column state as the parser's rules see it, and back into the widgets (window/parser.cpp).
  ColumnState column_state() const;
  void show_column_state(const ColumnState& state);
  std::string column_text() const;  // the column box's text, or the one it is about to show
  // Sets every bound that Max Lines gives, at construction and when the user chooses another:
  // max_text_lines (the view's lines), max_plot_buffer_size and the history's bound, all `value`
  // (window/history.cpp). `max_lines_var` is the box's own copy.
  void apply_max_lines(long long value);
  // The asynchronous rebuild (window/column_rebuild.cpp): hands the history's snapshot to the
  // rebuild worker, installs a result that is still wanted, forgets the one in flight.
  void start_rebuild();
  void install_rebuild(std::uint64_t request, std::shared_ptr<RebuiltRows> rebuilt);
  std::vector<PlotRowRing> take_rebuilt_rows(RebuiltRows& rebuilt);  // returns the rows replaced
  void drop_rebuild();
  // A choice that starts no rebuild while one is pending (a name that maps to no column, or none)
  // comes after that rebuild: it is noted here and applied again once the rows are installed.
  void note_choice_while_rebuilding(bool column_cleared);
  // Step 8 of a column change: the rows drawn at once (window/history.cpp).
  void draw_rebuilt_rows();
  // Frees history entries that Max Lines or Clear Data dropped, off this thread when they are
  // many (window/history.cpp).
  static void release_history_blocks(TextRing<>::Dropped&& dropped);
  // Appends a row to `rows`, first cutting the list to `max_plot_buffer_size` (window/parser.cpp).
  void append_plot_row(PlotRowRing& rows, const PlotRow& row);
  // What the analysis views share (window/analysis_views.cpp): the newest values of the selected
  // column for a request that passes the view's rate limit (the stamp `last_update` is taken
  // then), nothing when the view must not draw or has fewer than `minimum` values; and an integer
  // setting, or an error naming the field.
  std::optional<std::vector<double>> analysis_values(double& last_update, int interval, std::size_t minimum);
  static long long integer_setting(const IntVar& variable, const char* name);
  // Makes a new request the newest of `view` (an older one's result is then dropped) and, when
  // there is a job, hands it to the analysis worker.
  void start_analysis(AnalysisView view, AnalysisJob job);
  // The steps of a time-plot redraw (window/time_plot.cpp).
  // `y`: the window's values, oldest first, as many as the time axis covers at most.
  void draw_time_plot_line(std::span<const double> y, bool use_time_axis);
  void draw_trigger_marks(std::span<const double> y);
  // Gives the time plot's line the values `y` over time_axis.x_cache, thinned to what the canvas
  // can show.
  void set_time_plot_data(std::span<const double> y);
  void read_more_plot_rows_soon();

  std::unique_ptr<Dialogs> dialogs_;
  OneShotTimers* timers_ = nullptr;
  TimeStampFormatter time_stamps_;
  std::vector<double> parse_values_;     // the parser's field values, reused from line to line
  PlotRowWriter plot_row_writer_;        // makes the parser's rows
  PlotColumnCache plot_column_values_;   // the selected column of plot_data's newest rows
  bool plot_rows_unread_ = false;        // a redraw waits for the rest of the window's rows to be read
  std::vector<double> plot_x_, plot_y_;  // the time plot's line as drawn, reused from redraw to redraw
  std::vector<double> plot_y_masked_;    // the window's values with the sweep's gap, reused likewise
  // Label lines still to come in the plot step's batch, and whether one that applied left its
  // redraw to a later one (window/parser.cpp).
  std::size_t later_label_lines_ = 0;
  bool label_redraw_due_ = false;
  // The column state while later label lines of the batch remain; the widgets and the members
  // other than plot_column wait for show_label_columns() (window/parser.cpp).
  std::optional<ColumnBatch> label_columns_;
  void show_label_columns();
  void redraw_for_label_line();
  void parse_plot_batch(const LineBatch& batch);  // every line, or those that matter (gui_pump.cpp)
  // The column box's list is behind `column_choices` until show_choice_list() (window/parser.cpp).
  bool choice_list_due_ = false;
  void show_choice_list();
  // The newest request of each view and the last number given out; a result is drawn only when
  // its number is still its view's newest. GUI thread only.
  std::array<std::uint64_t, kAnalysisViews> newest_analysis_{};
  std::uint64_t analysis_requests_ = 0;
  // The rebuild in flight, if any, and the last number given out; GUI thread only. The stop source
  // ends the rebuild in flight early once it is superseded.
  std::optional<std::uint64_t> pending_rebuild_;
  std::uint64_t rebuild_requests_ = 0;
  std::stop_source rebuild_stop_;
  // The history the rebuild in flight reads, shared with its job: whichever lets go last frees
  // the entries that left the history meanwhile, and this side does it off the GUI thread.
  std::shared_ptr<const TextRingSnapshot<>> rebuild_history_;
  struct LaterChoice {
    std::string text;     // the column box's text
    bool column_cleared;  // the name mapped to no column: no column is selected
  };
  std::optional<LaterChoice> choice_after_rebuild_;
  // The writes of Save Data under way or done and not yet looked at, one thread each.
  std::vector<std::future<void>> saves_;
  void write_saved_file(const std::filesystem::path& path, std::shared_ptr<const TextRingSnapshot<>> entries);
  void show_save_outcome(const std::filesystem::path& path, const std::optional<std::string>& error);
  // Runs the rebuilds, one at a time; a newer one replaces one still waiting. Declared next to
  // the analysis worker for the same reason.
  AnalysisWorker rebuild_worker_{1};
  // Last, so that it stops (and no job runs any more) before anything a job posts to goes.
  AnalysisWorker analysis_worker_{kAnalysisViews};
};

}  // namespace brenvix
