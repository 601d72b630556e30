#pragma once
// The settings file that carries twelve user settings from one run to the next: its written form,
// reading it into a JSON mapping, and turning that mapping into the settings to start with.
// A hand-edited file must never stop the program, so a stored value of an unexpected type, or one
// its setting cannot hold, falls back to its default; any other value is used as stored. All
// functions are pure or touch only the given file; they are called on the GUI thread (start-up and
// shutdown), none keeps state.
#include <json/value.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "acquisition/config_json_check.h"

namespace brenvix {

// The key names, in the order in which the file lists them.
namespace config_key {
inline constexpr char port[] = "port";
inline constexpr char baudrate[] = "baudrate";
inline constexpr char timestamp_enabled[] = "timestamp_enabled";
inline constexpr char max_text_lines[] = "max_text_lines";
inline constexpr char plot_sample_size[] = "plot_sample_size";
inline constexpr char sampling_freq[] = "sampling_freq";
inline constexpr char plot_xaxis[] = "plot_xaxis";
inline constexpr char fft_scale[] = "fft_scale";
inline constexpr char fft_window[] = "fft_window";
inline constexpr char wavelet_type[] = "wavelet_type";
inline constexpr char wavelet_level[] = "wavelet_level";
inline constexpr char emd_max_imf[] = "emd_max_imf";
}  // namespace config_key

// The value a setting takes when its key is absent or unusable.
namespace config_default {
inline constexpr char baudrate[] = "115200";
inline constexpr bool timestamp_enabled = true;
inline constexpr long long max_text_lines = 1000;
inline constexpr long long plot_sample_size = 200;
inline constexpr double sampling_freq = 1.0;  // Hz
inline constexpr char plot_xaxis[] = "Time";
inline constexpr char fft_scale[] = "linear-log";
inline constexpr char fft_window[] = "Hann";
inline constexpr char wavelet_type[] = "db4";
inline constexpr long long wavelet_level = 4;
inline constexpr long long emd_max_imf = 5;
}  // namespace config_default

// What the file holds after a save, in file order with the types as written. Texts are UTF-8.
struct ConfigValues {
  std::string port;  // the port box's text, empty when nothing is listed or typed
  std::string baudrate = config_default::baudrate;
  bool timestamp_enabled = config_default::timestamp_enabled;
  long long max_text_lines = config_default::max_text_lines;
  long long plot_sample_size = config_default::plot_sample_size;
  double sampling_freq = config_default::sampling_freq;  // Hz
  std::string plot_xaxis = config_default::plot_xaxis;
  std::string fft_scale = config_default::fft_scale;
  std::string fft_window = config_default::fft_window;
  std::string wavelet_type = config_default::wavelet_type;
  long long wavelet_level = config_default::wavelet_level;
  long long emd_max_imf = config_default::emd_max_imf;

  bool operator==(const ConfigValues&) const = default;
};

// The file's text: one line without a final line feed, pure ASCII, the twelve members in file
// order as `"key": value` separated by ", ". Texts escape `"`, `\`, \n \r \t \b \f and write every
// other character outside space..tilde as \uXXXX (lowercase hex, surrogate pairs above U+FFFF);
// bytes that are not valid UTF-8 are written as \ufffd. The double is in its shortest round-trip
// form ("1.0", "1e-05"), non-finite ones as the bare words NaN, Infinity and -Infinity.
std::string write_config_text(const ConfigValues& values);

// Writes `write_config_text(values)` to `path` through replace_file_contents: a crash, a kill or a
// full disk at any moment leaves either the old file or the new one, whole, as the text goes to a
// temporary file beside it, is flushed to disk, then renamed over the old one. In a folder the
// user may not write, where no temporary can be made, an existing file is written in place
// instead (cut short should that write fail). A symbolic link is followed (the file it points to
// is replaced, the link stays); the file keeps its mode (and, where allowed, its owner), a new
// one gets 0666 less the umask. An existing file that may not be written is left alone, as an
// in-place write would be refused. A path naming something other than a regular file or a
// directory (a device, a FIFO) is written in place, without waiting for a reader.
// nullopt on success, otherwise one line such as
// "[Errno 2] No such file or directory: 'dir/brenvix_config.json'" naming `path` as given.
std::optional<std::string> save_config_file(const std::filesystem::path& path, const ConfigValues& values);

// The outcome of reading the file. `mapping` is always a JSON object, empty unless the file held
// an object; `error` is set, as one line, only when the file exists but cannot be used.
struct ConfigLoad {
  Json::Value mapping{Json::objectValue};
  std::optional<std::string> error;
};

// Reads `bytes`, the whole content of a settings file, as one JSON document in the grammar above
// (a repeated key keeps its last value):
// - bytes that are not UTF-8, or a text that is not one such document: empty mapping and the
//   error text;
// - a document whose top level is not an object: empty mapping, no error.
ConfigLoad read_config_text(std::string_view bytes);

// Reads the file `path` with `read_config_text`. Only a regular file is opened for reading, so a
// FIFO or a device of that name cannot stop the program.
// - nothing named `path` (a dangling link included): empty mapping, no error;
// - a directory, a FIFO, a device, an unreadable file: empty mapping and the error text, e.g.
//   "[Errno 21] Is a directory: 'brenvix_config.json'" or "Not a regular file: 'brenvix_config.json'".
ConfigLoad load_config_file(const std::filesystem::path& path);

// The settings to start with have the same members as the file.
using StoredSettings = ConfigValues;

// The settings to start with, from a mapping read from the file. Each key is looked up once; an
// absent key, or one whose value breaks its rule, gives the default:
// - port: only a non-empty JSON text (whether it is used depends on the ports listed at start-up);
// - baudrate, plot_xaxis, fft_scale, fft_window, wavelet_type: any JSON text, used unchanged;
// - timestamp_enabled: a JSON boolean;
// - max_text_lines, plot_sample_size: a JSON integer (no fraction or exponent) that fits a 64-bit
//   signed integer, used as stored whatever its size or sign (20000000, 0, -5), so that closing the
//   window writes it back unchanged. The stores and views that these sizes bound grow with the data,
//   not with the setting; a negative Max Lines keeps nothing, a Plot Samples below 1 draws no plot;
// - sampling_freq: a JSON number; true 1.0, false 0.0; a text read as a received number field
//   (" 1_000 ", "inf", "nan"); anything else 1.0. Zero, negative, infinite and NaN values are kept;
// - wavelet_level, emd_max_imf: a JSON integer that fits a 32-bit int, of any sign.
StoredSettings settings_from_config(const Json::Value& mapping);

// The Fs field's text as it is saved: a number in the settings-field syntax, or the word nan in
// any letter case and with an optional sign, blanks around, which the field shows for a frequency
// that is not a number (the file may hold NaN). nullopt for any other text. Pure.
std::optional<double> read_sampling_freq_to_save(std::string_view field_text);

}  // namespace brenvix
