#pragma once
// One-shot timers with handles that can be cancelled, on the GUI thread's event loop.
#include <QObject>
#include <functional>
#include <unordered_map>

class QTimer;

namespace brenvix {

class OneShotTimers : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  // Calls `callback` once after `delay_ms` milliseconds; returns the handle of the pending call.
  int after(int delay_ms, std::function<void()> callback);
  // Cancels a pending call; an unknown or already fired handle is ignored.
  void after_cancel(int handle);
  bool pending(int handle) const { return timers_.count(handle) != 0; }

 private:
  int next_handle_ = 1;
  std::unordered_map<int, QTimer*> timers_;
};

}  // namespace brenvix
