// Writing the settings file.

#include <cmath>
#include <cstdio>
#include <string_view>

#include "acquisition/config_file.h"
#include "acquisition/file_replace.h"
#include "text/number_format.h"
#include "text/utf8_decode.h"

namespace brenvix {
namespace {

// `unit` is one UTF-16 code unit (at most 0xFFFF).
void append_u_escape(std::string& out, char32_t unit) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(unit >> shift) & 0xF];
}

void append_json_string(std::string& out, std::string_view text) {
  out += '"';
  std::size_t pos = 0;
  while (pos < text.size()) {
    const Utf8Step step = decode_utf8_step(text, pos);
    // Advancing by the decoded length, for a faulty sequence too, is what ends the loop; a step of
    // length 0 would repeat forever.
    pos += step.length;
    // A byte sequence that is no character becomes U+FFFD, so that the file stays valid JSON.
    const char32_t c = step.fault == Utf8Fault::none ? step.code_point : U'\uFFFD';
    switch (c) {
      case U'"':
        out += "\\\"";
        break;
      case U'\\':
        out += "\\\\";
        break;
      case U'\n':
        out += "\\n";
        break;
      case U'\r':
        out += "\\r";
        break;
      case U'\t':
        out += "\\t";
        break;
      case U'\b':
        out += "\\b";
        break;
      case U'\f':
        out += "\\f";
        break;
      default:
        // Only printable ASCII is copied as it is. Other control characters, DEL and everything
        // beyond ASCII are escaped, so the text written is pure ASCII.
        if (c >= U' ' && c <= U'~') {
          out += static_cast<char>(c);
        } else if (c > 0xFFFF) {
          const char32_t v = c - 0x10000;
          append_u_escape(out, 0xD800 + (v >> 10));
          append_u_escape(out, 0xDC00 + (v & 0x3FF));
        } else {
          append_u_escape(out, c);
        }
    }
  }
  out += '"';
}

std::string json_number(double value) {
  // JSON has no literals for these values; the words match what the reader's allowSpecialFloats
  // setting lets JsonCpp accept.
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  return format_shortest(value);
}

// Appends `"key": ` with the separator that goes before every member but the first.
void append_key(std::string& out, std::string_view key) {
  // A size of 1 means that only the opening brace is there, so `out` must start as "{" and nothing
  // else.
  if (out.size() > 1) out += ", ";
  append_json_string(out, key);
  out += ": ";
}

// The value's type picks the overload. A bare const char* would go to the bool one, since a
// pointer converts to bool before it converts to string_view.
void append_member(std::string& out, std::string_view key, std::string_view text) {
  append_key(out, key);
  append_json_string(out, text);
}

void append_member(std::string& out, std::string_view key, long long value) {
  append_key(out, key);
  out += std::to_string(value);
}

void append_member(std::string& out, std::string_view key, bool value) {
  append_key(out, key);
  out += value ? "true" : "false";
}

void append_member(std::string& out, std::string_view key, double value) {
  append_key(out, key);
  out += json_number(value);
}

}  // namespace

// The keys are those settings_from_config looks up, so a setting added on one side needs its
// counterpart on the other.
std::string write_config_text(const ConfigValues& values) {
  std::string out = "{";
  append_member(out, config_key::port, values.port);
  append_member(out, config_key::baudrate, values.baudrate);
  append_member(out, config_key::timestamp_enabled, values.timestamp_enabled);
  append_member(out, config_key::max_text_lines, values.max_text_lines);
  append_member(out, config_key::plot_sample_size, values.plot_sample_size);
  append_member(out, config_key::sampling_freq, values.sampling_freq);
  append_member(out, config_key::plot_xaxis, values.plot_xaxis);
  append_member(out, config_key::fft_scale, values.fft_scale);
  append_member(out, config_key::fft_window, values.fft_window);
  append_member(out, config_key::wavelet_type, values.wavelet_type);
  append_member(out, config_key::wavelet_level, values.wavelet_level);
  append_member(out, config_key::emd_max_imf, values.emd_max_imf);
  out += '}';
  return out;
}

// The text is complete in memory before the file is touched; the result is nullopt on success,
// else the error line.
std::optional<std::string> save_config_file(const std::filesystem::path& path, const ConfigValues& values) {
  return replace_file_contents(path, write_config_text(values));
}

}  // namespace brenvix
