// What the three analysis views share: the values a request works on, the integer settings they
// read, and their refresh after each time-plot redraw.
#include <QTabWidget>
#include <stdexcept>

#include "analysis/column_window.h"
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
