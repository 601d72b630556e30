#include "ui/timers.h"

#include <QTimer>

namespace brenvix {

int OneShotTimers::after(int delay_ms, std::function<void()> callback) {
  const int handle = next_handle_++;
  auto* timer = new QTimer(this);
  timer->setSingleShot(true);
  // A coarse timer may fire up to 5% early; a precise one never fires before the delay, so the
  // pump's ticks keep at least their interval apart.
  timer->setTimerType(Qt::PreciseTimer);
  connect(timer, &QTimer::timeout, this, [this, handle, timer, callback = std::move(callback)] {
    timers_.erase(handle);
    timer->deleteLater();
    callback();
  });
  timers_.emplace(handle, timer);
  timer->start(delay_ms);
  return handle;
}

void OneShotTimers::after_cancel(int handle) {
  auto it = timers_.find(handle);
  if (it == timers_.end()) return;
  it->second->stop();
  it->second->deleteLater();
  timers_.erase(it);
}

}  // namespace brenvix
