// Turning the mapping read from the settings file into the settings to start with.
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include "acquisition/config_file.h"
#include "analysis/sampling_freq.h"
#include "text/number_syntax.h"

namespace brenvix {
namespace {

const Json::Value* find_key(const Json::Value& mapping, const char* key) {
  return mapping.find(key, key + std::strlen(key));
}

// A JSON integer is a number written without fraction or exponent; the reader keeps those as
// integer values (4.0 stays a real value even though it is whole).
std::optional<long long> integer_in(const Json::Value* value, long long low, long long high) {
  if (value == nullptr) return std::nullopt;
  if (value->type() == Json::intValue) {
    const long long v = value->asLargestInt();
    if (v >= low && v <= high) return v;
  } else if (value->type() == Json::uintValue) {
    const unsigned long long v = value->asLargestUInt();
    if (high >= 0 && v <= static_cast<unsigned long long>(high) && static_cast<long long>(v) >= low) {
      return static_cast<long long>(v);
    }
  }
  return std::nullopt;
}

long long integer_or(const Json::Value* value, long long low, long long high, long long fallback) {
  return integer_in(value, low, high).value_or(fallback);
}

std::string text_or(const Json::Value* value, const char* fallback) {
  return value != nullptr && value->isString() ? value->asString() : std::string(fallback);
}

// The stored Fs converted to a double: a number, a truth value or a text holding a number.
std::optional<double> sampling_freq_read(const Json::Value& value) {
  switch (value.type()) {
    case Json::intValue:
    case Json::uintValue:
    case Json::realValue:
      return value.asDouble();
    case Json::booleanValue:
      return value.asBool() ? 1.0 : 0.0;
    case Json::stringValue:
      return parse_number_field(value.asString());
    default:
      return std::nullopt;
  }
}

double sampling_freq_from(const Json::Value* value) {
  if (value == nullptr) return config_default::sampling_freq;
  return fs_as_read(sampling_freq_read(*value));
}

bool is_nan_word(std::string_view text) {
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
  if (text.size() != 3) return false;
  for (std::size_t i = 0; i < 3; ++i) {
    if ((text[i] | 0x20) != "nan"[i]) return false;
  }
  return true;
}

}  // namespace

StoredSettings settings_from_config(const Json::Value& mapping) {
  StoredSettings s;
  if (!mapping.isObject()) return s;

  if (const Json::Value* port = find_key(mapping, config_key::port);
      port != nullptr && port->isString() && !port->asString().empty()) {
    s.port = port->asString();
  }
  s.baudrate = text_or(find_key(mapping, config_key::baudrate), config_default::baudrate);
  if (const Json::Value* stamp = find_key(mapping, config_key::timestamp_enabled);
      stamp != nullptr && stamp->isBool()) {
    s.timestamp_enabled = stamp->asBool();
  }
  // The two sizes are used as stored, so that they are saved back as stored; whoever uses one as a
  // bound or a length makes it safe there (a negative bound keeps nothing).
  s.max_text_lines = integer_or(find_key(mapping, config_key::max_text_lines), LLONG_MIN, LLONG_MAX,
                                config_default::max_text_lines);
  s.plot_sample_size = integer_or(find_key(mapping, config_key::plot_sample_size), LLONG_MIN, LLONG_MAX,
                                  config_default::plot_sample_size);
  s.sampling_freq = sampling_freq_from(find_key(mapping, config_key::sampling_freq));
  s.plot_xaxis = text_or(find_key(mapping, config_key::plot_xaxis), config_default::plot_xaxis);
  s.fft_scale = text_or(find_key(mapping, config_key::fft_scale), config_default::fft_scale);
  s.fft_window = text_or(find_key(mapping, config_key::fft_window), config_default::fft_window);
  s.wavelet_type = text_or(find_key(mapping, config_key::wavelet_type), config_default::wavelet_type);
  s.wavelet_level = integer_or(find_key(mapping, config_key::wavelet_level), INT_MIN, INT_MAX,
                               config_default::wavelet_level);
  s.emd_max_imf =
      integer_or(find_key(mapping, config_key::emd_max_imf), INT_MIN, INT_MAX, config_default::emd_max_imf);
  return s;
}

std::optional<double> read_sampling_freq_to_save(std::string_view field_text) {
  if (auto value = read_double_text(field_text)) return value;
  constexpr std::string_view kBlanks = " \t\n\v\f\r";  // as the settings-field syntax strips them
  const std::size_t first = field_text.find_first_not_of(kBlanks);
  const std::size_t last = field_text.find_last_not_of(kBlanks);
  if (first != std::string_view::npos && is_nan_word(field_text.substr(first, last - first + 1))) {
    return std::numeric_limits<double>::quiet_NaN();
  }
  return std::nullopt;
}

}  // namespace brenvix
