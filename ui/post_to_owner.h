#pragma once
// Hands a result computed on a worker thread to the thread of the object that owns it.
#include <QMetaObject>
#include <QObject>
#include <mutex>
#include <utility>

namespace brenvix {
namespace detail {

// Orders each hand-over in a way ThreadSanitizer sees: the event queue that carries it is
// synchronised inside Qt, which is not instrumented. The poster holds this lock while it posts,
// and the receiving thread takes it before it runs what was posted.
inline std::mutex& handover_lock() {
  static std::mutex lock;
  return lock;
}

}  // namespace detail

// Runs `run` on `owner`'s thread at its next turn of the event loop, and never after `owner` is
// gone. May be called from any thread.
template <class Run>
void post_to_owner(QObject* owner, Run&& run) {
  const std::lock_guard posting(detail::handover_lock());
  QMetaObject::invokeMethod(
      owner,
      [run = std::forward<Run>(run)]() mutable {
        { const std::lock_guard taking(detail::handover_lock()); }  // after the post has let it go
        run();
      },
      Qt::QueuedConnection);
}

}  // namespace brenvix
