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
  }
  return taken;
}

void LineQueue::clear() {
  LineBatch dropped;
  {
    std::lock_guard lock(mutex_);
    std::swap(dropped, lines_);
  }
  // Freed here, outside the lock, so that the reader never waits for it.
}

std::size_t LineQueue::size() const {
  std::lock_guard lock(mutex_);
  return lines_.size();
}

}  // namespace brenvix
