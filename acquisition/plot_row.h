#pragma once
// A plot row: the values of one numeric line, in field order. A PlotRowWriter writes rows one
// after the other into shared chunks of many rows, so that millions of rows cost a few hundred
// allocations, lie side by side in memory, and go back to the system a chunk at a time: a row
// holds its chunk, and a chunk goes with the last row in it. Rows are never written again once
// made. A copy of a row is the same row: rows compare by identity (the same values in memory),
// not by value.
#include <cstddef>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "containers/bounded_ring.h"

namespace brenvix {

class PlotRow {
 public:
  PlotRow() = default;
  PlotRow(std::nullptr_t) {}  // NOLINT(google-explicit-constructor): the null row, as for a pointer

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  double operator[](std::size_t i) const { return data_.get()[i]; }
  const double* begin() const { return data_.get(); }
  const double* end() const { return data_.get() + size_; }
  std::span<const double> values() const { return {data_.get(), size_}; }
  // False for the null row, which is no row at all (a label line's place in a list of lines).
  explicit operator bool() const { return data_ != nullptr; }
  // The chunk the row lies in: holding it keeps every row of the chunk in memory.
  std::shared_ptr<const void> chunk() const { return data_; }
  bool lies_in(const std::shared_ptr<const void>& chunk) const {
    return !data_.owner_before(chunk) && !chunk.owner_before(data_);
  }

  friend bool operator==(const PlotRow& a, const PlotRow& b) { return a.data_ == b.data_; }
  friend bool operator==(const PlotRow& a, std::nullptr_t) { return a.data_ == nullptr; }

 private:
  friend class PlotRowWriter;
  friend PlotRow make_plot_row(std::span<const double> values);
  PlotRow(std::shared_ptr<const double> data, std::size_t size) : data_(std::move(data)), size_(size) {}

  std::shared_ptr<const double> data_;  // into the chunk, which it holds
  std::size_t size_ = 0;
};

using PlotRows = std::vector<PlotRow>;
// A list of rows that keeps only the newest `bound()` rows.
using PlotRowRing = BoundedRing<PlotRow>;

// Makes rows in chunks of its own, taken straight from the system (containers/mapped_bytes.h), so
// that freeing millions of rows on another thread gives whole chunks back without the heap's
// locks. One thread uses a writer; the rows it made may be read on any thread, also while it
// writes more into the same chunk.
class PlotRowWriter {
 public:
  // 256 KB a chunk; a row of more than an eighth of that gets a chunk of its own.
  static constexpr std::size_t kChunkValues = 32768;

  PlotRow add(std::span<const double> values);

 private:
  std::shared_ptr<char[]> chunk_;
  std::size_t used_ = 0;
  std::size_t capacity_ = 0;
};

// A row in a chunk of its own (for a single row; a stream of rows goes through a PlotRowWriter).
PlotRow make_plot_row(std::span<const double> values);

}  // namespace brenvix
