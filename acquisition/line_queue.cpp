/*
 * Moves lines between threads by swapping whole batches under a short lock; storage circulates
 * from lines_ to the taker, back through recycle into spare_, and into lines_ again.
 */
#include "acquisition/line_queue.h"

#include <utility>

namespace brenvix {

void LineQueue::append(const LineBatch& lines) {
  std::lock_guard lock(mutex_);
  lines_.append(lines);
}

LineBatch LineQueue::take_all() {
  LineBatch taken;
  {
    std::lock_guard lock(mutex_);
    std::swap(taken, lines_);
    // lines_ is empty after the first swap, so this one leaves spare_ without storage until the
    // next recycle.
    std::swap(lines_, spare_);
  }
  return taken;
}

bool LineQueue::recycle(LineBatch& batch) {
  if (batch.capacity_bytes() > KEPT_BATCH_BYTES) return false;
  // Must precede the swap: take_all makes spare_ the live queue unchecked, so leftover lines would
  // be delivered again.
  batch.clear();
  {
    std::lock_guard lock(mutex_);
    std::swap(spare_, batch);
  }
  batch = LineBatch();  // the spare it replaced, if any, freed outside the lock
  return true;
}

void LineQueue::clear() {
  LineBatch dropped;
  LineBatch dropped_spare;
  {
    std::lock_guard lock(mutex_);
    std::swap(dropped, lines_);
    std::swap(dropped_spare, spare_);
  }
  // Freed here, outside the lock, so that the reader never waits for it.
}

std::size_t LineQueue::size() const {
  std::lock_guard lock(mutex_);
  return lines_.size();
}

void append_to_both(std::mutex& pair_lock, LineQueue& text, LineQueue& plot, const LineBatch& lines) {
  std::lock_guard lock(pair_lock);
  text.append(lines);
  plot.append(lines);
}

std::pair<LineBatch, LineBatch> take_both(std::mutex& pair_lock, LineQueue& text, LineQueue& plot) {
  std::lock_guard lock(pair_lock);
  LineBatch text_lines = text.take_all();
  // The second take runs while the result is built, before the pair lock is released.
  return {std::move(text_lines), plot.take_all()};
}

void clear_both(std::mutex& pair_lock, LineQueue& text, LineQueue& plot) {
  std::lock_guard lock(pair_lock);
  text.clear();
  plot.clear();
}

}  // namespace brenvix
