#pragma once
// A queue of received lines from the reader thread to the GUI thread: the text queue and the plot
// queue are one each. The lines lie back to back in one batch (LineBatch), so queueing a read's
// lines is one copy of their text and offsets, and taking them all is a swap.
//
// Thread-safety contract: the queue owns its mutex, which guards its lines and nothing else. The
// reader thread calls `append`; the GUI thread calls `take_all` and `clear`; any thread may call
// `size`. Each member holds the mutex for one append or one swap and takes no other lock, so a
// caller that holds no lock never holds two.
#include <cstddef>
#include <mutex>

#include "text/line_batch.h"

namespace brenvix {

class LineQueue {
 public:
  // Adds the lines of `lines` after those queued, in order.
  void append(const LineBatch& lines);

  // Takes every queued line, oldest first, and leaves the queue empty.
  LineBatch take_all();

  // Drops every queued line with its storage.
  void clear();

  std::size_t size() const;

 private:
  mutable std::mutex mutex_;
  LineBatch lines_;  // guarded by mutex_
};

}  // namespace brenvix
