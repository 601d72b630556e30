#pragma once
// The history of shown lines: a queue that keeps only the newest `bound` entries.
#include <cstddef>
#include <deque>
#include <string>
#include <vector>

namespace brenvix {

// Not synchronised: its owner guards it with `history_lock`.
class TextHistory {
 public:
  explicit TextHistory(std::size_t bound) : bound_(bound) {}

  // Appends one entry; drops the oldest when the bound is reached (a bound of 0 keeps nothing).
  void append(std::string entry) {
    if (bound_ == 0) return;
    if (entries_.size() == bound_) entries_.pop_front();
    entries_.push_back(std::move(entry));
  }
  std::size_t bound() const { return bound_; }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  void clear() { entries_.clear(); }
  std::vector<std::string> snapshot() const { return {entries_.begin(), entries_.end()}; }
  // Every entry concatenated, oldest first.
  std::string joined() const {
    std::string out;
    for (const auto& e : entries_) out += e;
    return out;
  }

 private:
  std::size_t bound_;
  std::deque<std::string> entries_;
};

}  // namespace brenvix
