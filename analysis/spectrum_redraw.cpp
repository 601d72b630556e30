/*
 * Turns values and settings into one drawing or a refusal. The refusal check and the redraw parse
 * the scale text with the same function, so a text that passes the check also yields scales. The
 * transform runs last, once the settings are known to be drawable.
 */
#include "analysis/spectrum_redraw.h"

#include <cmath>

#include "analysis/column_window.h"
#include "analysis/spectrum.h"

namespace brenvix {
namespace {

std::string_view scale_of(std::string_view part) {
  return part.find("log") != std::string_view::npos ? "log" : "linear";
}

}  // namespace

std::optional<AxisScales> spectrum_scales(std::string_view scale_text) {
  const std::size_t first_dash = scale_text.find('-');
  if (first_dash == std::string_view::npos) return std::nullopt;
  const std::string_view first = scale_text.substr(0, first_dash);
  std::string_view second = scale_text.substr(first_dash + 1);
  // Without a further dash, find gives npos and substr keeps the rest: "linear-log" gives linear
  // and log, "log-" gives log and linear.
  second = second.substr(0, second.find('-'));  // the part before any further "-"
  return AxisScales{scale_of(first), scale_of(second)};
}

SpectrumRefusal spectrum_refusal(std::optional<double> fs_read, std::string_view scale_text) {
  // The bins would all lie at infinity (or NaN), which no axis can show.
  if (!std::isfinite(spectrum_fs(fs_read))) return SpectrumRefusal::kFsNotFinite;
  if (!spectrum_scales(scale_text)) return SpectrumRefusal::kNoMagnitudeScale;
  return SpectrumRefusal::kNone;
}

SpectrumRedraw spectrum_redraw(std::span<const double> values, std::optional<double> fs_read,
                               std::string_view window_choice, std::string_view scale_text) {
  SpectrumRedraw redraw;
  // Returns before the settings are looked at, so refusal stays kNone even for an infinite Fs.
  if (values.size() < kSpectrumMinValues) return redraw;
  redraw.fs = spectrum_fs(fs_read);
  redraw.refusal = spectrum_refusal(fs_read, scale_text);
  if (redraw.refusal != SpectrumRefusal::kNone) return redraw;
  // Holds a value here, since a text without a dash was refused above.
  const std::optional<AxisScales> scales = spectrum_scales(scale_text);
  Spectrum spectrum = compute_spectrum(values, window_choice, redraw.fs);
  redraw.drawing =
      SpectrumDrawing{std::move(spectrum.freq), std::move(spectrum.magnitude), scales->x, scales->y};
  return redraw;
}

}  // namespace brenvix
