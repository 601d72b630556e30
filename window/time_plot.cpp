// The Plot tab: the column chooser, the Fs and X-axis settings, and below them the time plot of
// the selected column over a fixed window of the newest `plot_sample_size` values.
#include <QSplitter>
#include <QVBoxLayout>
#include <stdexcept>

#include "acquisition/sweep_gap.h"
#include "analysis/sampling_freq.h"
#include "ui/any_text_spinbox.h"
#include "ui/choice_combobox.h"
#include "ui/control_row.h"
#include "ui/handler_guard.h"
#include "ui/plot/axes.h"
#include "ui/plot/figure.h"
#include "ui/plot/figure_canvas.h"
#include "ui/plot/line.h"
#include "ui/settings_variable.h"
#include "ui/timers.h"
#include "ui/widget_layout.h"
#include "window/rate_limit.h"
#include "window/serial_plotter.h"

namespace brenvix {

void SerialPlotter::build_plot_tab(const StoredSettings& stored) {
  QVBoxLayout* page = add_page_layout(plot_tab);
  ControlRow row = add_control_row(page, kTabRowMargins, this, reporter());
  plot_frame = row.frame();
  column_var = new StringVar("", this);
  column_menu = row.editable_combobox(column_var, {}, 20, {5, 5},
                                      forward(this, "on_column_select", &SerialPlotter::on_column_select));
  column_var->set(kSelectColumnText);
  plot_sampling_freq_spin = add_fs_field(row, {QStringLiteral("Fs (Hz):"), {15, 4}});
  plot_xaxis_var = new StringVar(stored.plot_xaxis, this);
  plot_xaxis_combo =
      row.combobox({QStringLiteral("X-axis:"), {15, 4}}, plot_xaxis_var, {"Time", "Sample"}, 8, {0, 10},
                   forward(this, "update_plot_xaxis", &SerialPlotter::update_plot_xaxis));
  build_trigger_controls(row);
  row.stretch();

  plot_paned = new QSplitter(Qt::Vertical, plot_tab);
  add_pane_area(page, plot_paned);
  canvas = add_paned_figure(plot_paned);
  fig = &canvas->figure();
  ax = &fig->axes(0);
  refresh_time_axis(time_axis, plot_sample_size, covered_entries(plot_sample_size, 0),
                    /*use_time_axis=*/false, 0.0);
}

void SerialPlotter::update_plot() {
  if (freeze_updates || !plot_column || plot_data.empty()) return;
  if (!pass_rate_limit(last_plot_update, min_plot_interval, clock_ms())) return;
  // The newest values of the column among the rows long enough to hold it (one suffices to tell
  // whether there are any when the window has no room for a value). A window of millions of rows
  // not read yet is read a step at a time; the old picture stays until it is all read.
  if (!plot_column_values_.sync(plot_data, *plot_column,
                                static_cast<std::size_t>(std::max(1LL, plot_sample_size)),
                                plot_rows_per_step)) {
    read_more_plot_rows_soon();
    return;
  }
  const std::span<const double> y = plot_column_values_.values();
  if (y.empty()) return;
  // Fs as it reads now, applied or not; the time axis needs a positive one.
  const double fs = fs_as_read(sampling_freq_var->get());
  const bool use_time_axis = plot_xaxis_var->get() == "Time" && fs_gives_time_axis(fs);
  const std::size_t covered = covered_entries(plot_sample_size, y.size());
  refresh_time_axis(time_axis, plot_sample_size, covered, use_time_axis, fs);
  // A window without room for a value (only a hand-edited settings file sets one) draws nothing.
  // It returns quietly rather than failing: a failed redraw would end the pump's plot step and
  // drop the rest of the batch's rows.
  if (plot_sample_size < 1) return;
  draw_time_plot_line(y.first(std::min(y.size(), covered)), use_time_axis);
  draw_trigger_marks(y.first(std::min(y.size(), covered)));
  ax->set_title("Plot of " + column_text());
  canvas->draw_idle();
  refresh_shown_analysis_view();
}

void SerialPlotter::read_more_plot_rows_soon() {
  if (plot_rows_unread_) return;
  plot_rows_unread_ = true;
  timers_->after(0, guarded("update_plot", [this] {
                   plot_rows_unread_ = false;
                   last_plot_update = 0;  // the next step now, not a rate limit later
                   update_plot();
                 }));
}

void SerialPlotter::set_time_plot_data(std::span<const double> y) {
  window_line(time_axis.positions(), y, line_columns(*canvas), plot_x_, plot_y_);
  plot_line->set_data(plot_x_, plot_y_);
}

void SerialPlotter::draw_time_plot_line(std::span<const double> y, bool use_time_axis) {
  const auto set_x_axis = [&] {
    // The x range never follows the data.
    ax->set_xlim(0.0, last_position(plot_sample_size, use_time_axis, time_axis.fs));
    ax->set_xlabel(use_time_axis ? "Time (s)" : "Sample");
  };
  if (!plot_line) {
    // Adding the line fits the y range to it.
    window_line(time_axis.positions(), y, line_columns(*canvas), plot_x_, plot_y_);
    plot_line =
        ax->plot(plot_x_, plot_y_, plot::LineStyle{plot::colours::kTabBlue, 1.5, /*antialiased=*/false});
    set_x_axis();
    ax->set_ylabel("Value");
    return;
  }
  set_x_axis();
  set_time_plot_data(y);
  ax->relim();
  ax->autoscale_view(/*scalex=*/false, /*scaley=*/true);
}

void SerialPlotter::draw_trigger_marks(std::span<const double> y) {
  const auto window = static_cast<std::size_t>(std::max(0LL, plot_sample_size));
  if (trigger.trigger_enabled() && trigger.shows_sweep_gap(plot_data.size(), plot_sample_size)) {
    // While a sweep fills the window, a short gap at the write position tells new from old; the
    // y range was fitted before the gap, so the blanked values still count for it.
    std::vector<double>& y_masked = plot_y_masked_;
    fill_window(y, time_axis.covered, y_masked);
    for (const IndexRange& range : sweep_gap(trigger.trigger_sweep_position(), window)) {
      for (std::size_t i = range.begin; i < range.end && i < y_masked.size(); ++i) {
        y_masked[i] = std::numeric_limits<double>::quiet_NaN();
      }
    }
    set_time_plot_data(y_masked);
  }
  if (trigger.trigger_enabled()) {
    const double level[] = {trigger.trigger_threshold(), trigger.trigger_threshold()};
    if (!trigger_threshold_line) {
      trigger_threshold_line = ax->axhline(level[0], plot::LineStyle{plot::colours::kRed, 1.0});
    } else {
      trigger_threshold_line->set_ydata(level);
    }
  } else if (trigger_threshold_line) {
    trigger_threshold_line->remove();
    trigger_threshold_line.reset();
  }
}

void SerialPlotter::update_plot_sample_size() {
  try {
    const std::optional<long long> value = sample_size_var->get();
    if (!value || *value < 1) throw std::invalid_argument("Plot Samples must be a whole number above 0");
    plot_sample_size = *value;
    ax->set_xlim(0.0, static_cast<double>(*value - 1));
    if (plot_column) {
      last_plot_update = 0;
      update_plot();
    }
  } catch (const std::exception&) {
    sample_size_var->set(plot_sample_size);  // the box shows the length in force
  }
}

void SerialPlotter::update_plot_xaxis() {
  last_plot_update = 0;
  update_plot();
}

}  // namespace brenvix
