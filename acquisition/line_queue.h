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
// no other lock. The text and plot queues also share a pair lock (below), always taken before
// either queue's own mutex and never while one is held.
#include <cstddef>
#include <mutex>
#include <utility>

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

// The reader queues every read's lines in the text queue and the plot queue under `pair_lock`, and
// a column change takes both under it: each line is then in both takes or in neither, so that a
// rebuild from the shown lines never meets a line that the plot queue still holds (it would be
// parsed twice) and the plot queue never holds a line the text queue lost.
void append_to_both(std::mutex& pair_lock, LineQueue& text, LineQueue& plot, const LineBatch& lines);
std::pair<LineBatch, LineBatch> take_both(std::mutex& pair_lock, LineQueue& text, LineQueue& plot);
void clear_both(std::mutex& pair_lock, LineQueue& text, LineQueue& plot);

}  // namespace brenvix
