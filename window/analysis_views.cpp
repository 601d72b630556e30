// What the three analysis views share: the values a request works on, the integer settings they
// read, the analysis worker that computes their results off the GUI thread, and their refresh
// after each time-plot redraw.
#include <QCoreApplication>
#include <QEvent>
#include <QTabWidget>
#include <QWidget>
#include <algorithm>
#include <stdexcept>
#include <utility>

#include "analysis/column_window.h"
#include "ui/post_to_owner.h"
#include "ui/settings_variable.h"
#include "window/rate_limit.h"
#include "window/serial_plotter.h"

namespace brenvix {
std::optional<std::vector<double>> SerialPlotter::analysis_values(double& last_update, int interval,
                                                                  std::size_t minimum) {
  if (freeze_updates) return std::nullopt;
  if (!plot_column || raw_plot_data.empty()) return std::nullopt;
  // The time stamp is taken before any data are read: a request with too few values still counts.
  if (!pass_rate_limit(last_update, interval, clock_ms())) return std::nullopt;
  std::vector<double> values =
      column_window(raw_plot_data, *plot_column, view_window_length(plot_sample_size, minimum));
  if (values.size() < minimum) return std::nullopt;
  return values;
}

long long SerialPlotter::integer_setting(const IntVar& variable, const char* name) {
  const std::optional<long long> value = variable.get();
  if (!value)
    throw std::invalid_argument(std::string(name) + " \"" + variable.text().toStdString() +
                                "\" is no whole number");
  return *value;
}

void SerialPlotter::start_analysis(AnalysisView view, AnalysisJob job) {
  const auto slot = static_cast<std::size_t>(view);
  const std::uint64_t request = ++analysis_requests_;
  newest_analysis_[slot] = request;
  if (!job) return;
  analysis_worker_.submit(slot, [this, slot, request, job = std::move(job)](std::stop_token stop) {
    std::function<void()> show = job(stop);
    if (stop.stop_requested()) return;  // the window closes: nobody waits for the result
    post_to_owner(this, [this, slot, request, show = std::move(show)] {
      if (request != newest_analysis_[slot] || freeze_updates) return;
      try {
        show();
      } catch (...) {  // a result that cannot be drawn leaves the view as it was
      }
    });
  });
}

std::size_t SerialPlotter::line_columns(const QWidget& canvas) {
  return 2 * static_cast<std::size_t>(std::max(canvas.width(), 1024));
}

void SerialPlotter::finish_analysis_jobs() {
  analysis_worker_.wait_idle();
  QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

bool SerialPlotter::analysis_busy() const {
  return analysis_worker_.busy();
}

void SerialPlotter::drop_analysis_results() {
  analysis_worker_.drop_waiting();
  newest_analysis_.fill(++analysis_requests_);  // a number no job carries
}

void SerialPlotter::refresh_shown_analysis_view() {
  try {
    const QWidget* shown = notebook->currentWidget();
    if (shown == fft_tab) {
      update_fft();
    } else if (shown == wavelet_tab) {
      update_wavelet();
    } else if (shown == emd_tab) {
      update_emd();
    }
  } catch (...) {  // a view that cannot draw leaves the time plot's redraw unharmed
  }
}

}  // namespace brenvix
