#include "acquisition/plot_row.h"

#include <algorithm>

#include "containers/mapped_bytes.h"

namespace brenvix {

PlotRow PlotRowWriter::add(std::span<const double> values) {
  // Every row takes at least one slot, so that no two rows share an address.
  const std::size_t slots = std::max<std::size_t>(values.size(), 1);
  if (slots > kChunkValues / 8) return make_plot_row(values);
  if (capacity_ - used_ < slots) {
    chunk_ = map_bytes(kChunkValues * sizeof(double));
    used_ = 0;
    capacity_ = kChunkValues;
  }
  double* at = reinterpret_cast<double*>(chunk_.get()) + used_;  // aligned for doubles either way
  std::copy(values.begin(), values.end(), at);
  used_ += slots;
  return PlotRow(std::shared_ptr<const double>(chunk_, at), values.size());
}

PlotRow make_plot_row(std::span<const double> values) {
  const std::size_t slots = std::max<std::size_t>(values.size(), 1);
  std::shared_ptr<double[]> chunk = std::make_shared_for_overwrite<double[]>(slots);
  std::copy(values.begin(), values.end(), chunk.get());
  double* at = chunk.get();
  return PlotRow(std::shared_ptr<const double>(std::move(chunk), at), values.size());
}

}  // namespace brenvix
