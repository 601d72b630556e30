#pragma once
// What one redraw of the spectrum view draws, from the window of values and the three settings
// as read at that redraw. Pure; the view's handlers only move these values to and from widgets.
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "analysis/sampling_freq.h"

namespace brenvix {

// The axis scales from the scale text split at every "-": the x scale is "log" when the first
// part contains "log" (case-sensitive), else "linear"; the y scale likewise from the second part.
// nullopt when the text has no "-", so that there is no second part.
struct AxisScales {
  std::string_view x;  // "log" or "linear"
  std::string_view y;
};
std::optional<AxisScales> spectrum_scales(std::string_view scale_text);

// Everything the view sets on its axes in one redraw.
struct SpectrumDrawing {
  std::vector<double> freq;       // Hz, bin 0 left out, floored at 1e-12
  std::vector<double> magnitude;  // unscaled |rfft|, floored at 1e-12, NaN kept
  std::string_view x_scale;       // "log" or "linear"
  std::string_view y_scale;
};

// Why a redraw with enough values draws nothing. Nothing is drawn until the setting is changed.
enum class SpectrumRefusal {
  kNone,              // there is a drawing, or there are merely too few values (nothing to say)
  kFsNotFinite,       // an infinite or NaN Fs: its bins cannot be placed on an axis
  kNoMagnitudeScale,  // a scale text without "-"
};

// Why the settings as read leave nothing drawable, whatever the values: kNone when they are
// drawable. Cheap, so that the view can say so before it hands the transform to its worker.
SpectrumRefusal spectrum_refusal(std::optional<double> fs_read, std::string_view scale_text);

// One redraw: a drawing, or nothing with the reason why.
struct SpectrumRedraw {
  std::optional<SpectrumDrawing> drawing;
  SpectrumRefusal refusal = SpectrumRefusal::kNone;
  double fs = 1.0;  // the Fs of the redraw, Hz, as by spectrum_fs (1.0 for too few values)
};

// The spectrum of `values` (oldest first) with the window named by `window_choice` (exact name;
// any other text is the rectangular window), Fs from `fs_read` as by spectrum_fs, and the scales
// from `scale_text`. Fewer than kSpectrumMinValues values give no drawing and no error.
// Thread: any; the transform's plan and window caches are shared under their own lock.
SpectrumRedraw spectrum_redraw(std::span<const double> values, std::optional<double> fs_read,
                               std::string_view window_choice, std::string_view scale_text);

}  // namespace brenvix
