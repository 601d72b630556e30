// Reading the configuration file at start-up and writing it at shutdown.
#include <stdexcept>
#include <string>

#include "acquisition/config_file.h"
#include "ui/settings_variable.h"
#include "window/serial_plotter.h"

namespace brenvix {
namespace {

[[noreturn]] void throw_unreadable(const SettingsVariable* variable, const char* expected) {
  throw std::invalid_argument(std::string("expected ") + expected + " but got \"" +
                              variable->text().toStdString() + "\"");
}

// A settings field that must hold a number when the file is written; the error names the text.
long long integer_or_throw(const IntVar* variable) {
  const auto value = variable->get();
  if (!value) throw_unreadable(variable, "integer");
  return *value;
}

// The Fs field also shows "nan" for a stored NaN, which no handler accepts but the file keeps.
double sampling_freq_or_throw(const DoubleVar* variable) {
  const auto value = read_sampling_freq_to_save(variable->text().toStdString());
  if (!value) throw_unreadable(variable, "floating-point number");
  return *value;
}

}  // namespace

Json::Value SerialPlotter::load_config() {
  ConfigLoad loaded = load_config_file(config_file);
  if (loaded.error) report_line(ReportStream::standard_output, "Error loading config: " + *loaded.error);
  return loaded.mapping;
}

void SerialPlotter::save_config() {
  try {
    ConfigValues values;
    values.port = port_var->get();
    values.baudrate = baudrate_var->get();
    values.timestamp_enabled = timestamp_var->get();
    values.max_text_lines = max_text_lines;
    values.plot_sample_size = plot_sample_size;
    values.sampling_freq = sampling_freq_or_throw(sampling_freq_var);
    values.plot_xaxis = plot_xaxis_var->get();
    values.fft_scale = fft_scale_var->get();
    values.fft_window = fft_window_var->get();
    values.wavelet_type = wavelet_type_var->get();
    values.wavelet_level = integer_or_throw(wavelet_level_var);
    values.emd_max_imf = integer_or_throw(emd_max_imf_var);
    if (auto error = save_config_file(config_file, values)) throw std::runtime_error(*error);
  } catch (const std::exception& e) {
    report_line(ReportStream::standard_output, std::string("Error saving config: ") + e.what());
  }
}

}  // namespace brenvix
