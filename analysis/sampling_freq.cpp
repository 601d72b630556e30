#include "analysis/sampling_freq.h"

namespace brenvix {

double fs_as_read(std::optional<double> fs_read) {
  return fs_read.value_or(kFallbackFs);
}

bool fs_gives_time_axis(double fs) {
  return fs > 0.0;
}

bool fs_falls_back(std::optional<double> fs_read) {
  // NaN is not <= 0, so it does not fall back: it is refused later, where the bins are placed.
  return !fs_read || *fs_read <= 0.0;
}

double spectrum_fs(std::optional<double> fs_read) {
  return fs_falls_back(fs_read) ? kFallbackFs : *fs_read;
}

}  // namespace brenvix
