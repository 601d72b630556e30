// Feeds arbitrary bytes to the settings-file reader. It must never crash or hang, and:
// - every outcome is an object mapping, empty with a one-line error when the text is refused;
// - for UTF-8 text, JsonCpp accepts exactly what the grammar check accepts;
// - the settings taken from an accepted document survive a write and a second read unchanged.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "acquisition/config_file.h"
#include "text/utf8_decode.h"

namespace {

void require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "config_reader_fuzz: %s\n", what);
  std::abort();
}

// Settings equal member by member, a NaN frequency equal to a NaN one.
bool same_settings(const brenvix::StoredSettings& a, const brenvix::StoredSettings& b) {
  brenvix::StoredSettings a_rest = a;
  brenvix::StoredSettings b_rest = b;
  a_rest.sampling_freq = b_rest.sampling_freq = 0.0;
  const bool both_nan = std::isnan(a.sampling_freq) && std::isnan(b.sampling_freq);
  return a_rest == b_rest && (both_nan || a.sampling_freq == b.sampling_freq);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const brenvix::ConfigLoad load = brenvix::read_config_text(bytes);
  require(load.mapping.isObject(), "the mapping is not an object");
  if (load.error) {
    require(load.mapping.empty(), "a refused text gave settings");
    require(!load.error->empty(), "an empty error text");
    require(load.error->find('\n') == std::string::npos, "an error text of more than one line");
  }

  const brenvix::ConfigJsonCheck check = brenvix::check_config_json(bytes);  // any bytes at all
  if (!brenvix::find_utf8_error(bytes)) {
    require(check.error.has_value() == load.error.has_value(), "JsonCpp and the grammar check disagree");
  }
  if (load.error) return 0;

  const brenvix::StoredSettings settings = brenvix::settings_from_config(load.mapping);
  const brenvix::ConfigLoad again = brenvix::read_config_text(brenvix::write_config_text(settings));
  require(!again.error.has_value(), "the written settings cannot be read back");
  require(same_settings(brenvix::settings_from_config(again.mapping), settings),
          "the settings changed on a write and a read");
  return 0;
}
