#pragma once
// One-shot timers with handles that can be cancelled, on the GUI thread's event loop. Each call
// runs no earlier than its delay after it was armed (precise timers, never the coarse kind).
#include <QObject>
#include <functional>
#include <unordered_map>

class QTimer;

namespace brenvix {

class OneShotTimers : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  // Calls `callback` once, at least `delay_ms` milliseconds from now; returns the handle of the
  // pending call.
  int after(int delay_ms, std::function<void()> callback);
  // Cancels a pending call; an unknown or already fired handle is ignored.
  void after_cancel(int handle);
  bool pending(int handle) const { return timers_.count(handle) != 0; }

 private:
  int next_handle_ = 1;
  std::unordered_map<int, QTimer*> timers_;
};

}  // namespace brenvix
