#pragma once
// A queue of received lines from the reader thread to the GUI thread: the text queue and the plot
// queue are one each. The lines lie back to back in one batch (LineBatch), so queueing a read's
// lines is one copy of their text and offsets, and taking them all is a swap. A batch given back
// with `recycle` becomes the queue's storage after the next take, so that at a steady rate the
// reader's appends find room without allocating.
//
// Thread-safety contract: the queue owns its mutex, which guards its lines and its spare storage
// and nothing else. The reader thread calls `append`; the GUI thread calls `take_all`, `recycle`
// and `clear`; any thread may call `size`. Each member holds the mutex for one append or one swap and takes
// no other lock, so a caller that holds no lock never holds two.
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

  // Takes back the storage of a batch whose lines are no longer needed, to fill after the next
  // take, and returns true; a batch holding more than KEPT_BATCH_BYTES is left to the caller to
  // free (false), so that one burst does not pin its memory for the rest of the run.
  bool recycle(LineBatch& batch);

  // Drops every queued line with its storage.
  void clear();

  static constexpr std::size_t KEPT_BATCH_BYTES = std::size_t{4} << 20;

  std::size_t size() const;

 private:
  mutable std::mutex mutex_;
  LineBatch lines_;  // guarded by mutex_
  LineBatch spare_;  // guarded by mutex_: empty storage that becomes lines_ at the next take
};

}  // namespace brenvix
