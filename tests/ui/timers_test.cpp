#include "ui/timers.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <functional>
#include <vector>

namespace brenvix {
namespace {

TEST(OneShotTimers, ArmsPreciseTimersOnly) {
  OneShotTimers timers;
  timers.after(100, [] {});
  timers.after(5, [] {});
  const auto armed = timers.findChildren<QTimer*>();
  ASSERT_EQ(armed.size(), 2);
  for (const QTimer* timer : armed) {
    EXPECT_EQ(timer->timerType(), Qt::PreciseTimer) << "a coarse timer may fire 5% early";
    EXPECT_TRUE(timer->isSingleShot());
  }
}

// Re-armed from inside each call, as the pump re-arms itself: no call comes before its delay.
TEST(OneShotTimers, ChainedCallsComeNoEarlierThanTheirDelay) {
  constexpr int kDelayMs = 100;
  constexpr std::size_t kCalls = 12;
  OneShotTimers timers;
  QElapsedTimer clock;
  clock.start();
  std::vector<qint64> armed_at;
  std::vector<qint64> called_at;
  std::function<void()> call = [&] {
    called_at.push_back(clock.nsecsElapsed());
    if (called_at.size() == kCalls) return;
    armed_at.push_back(clock.nsecsElapsed());
    timers.after(kDelayMs, call);
  };
  armed_at.push_back(clock.nsecsElapsed());
  timers.after(kDelayMs, call);
  ASSERT_TRUE(QTest::qWaitFor([&] { return called_at.size() == kCalls; }, 20000));
  for (std::size_t i = 0; i < kCalls; ++i) {
    // A lower bound only: how much later a call comes depends on the machine's load.
    EXPECT_GE(called_at[i] - armed_at[i], qint64{kDelayMs} * 1000000) << "call " << i;
  }
}

TEST(OneShotTimers, CancelledCallNeverRuns) {
  OneShotTimers timers;
  int calls = 0;
  const int cancelled = timers.after(1, [&] { ++calls; });
  const int kept = timers.after(1, [&] { calls += 10; });
  EXPECT_TRUE(timers.pending(cancelled));
  timers.after_cancel(cancelled);
  timers.after_cancel(cancelled);  // twice: ignored
  EXPECT_FALSE(timers.pending(cancelled));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !timers.pending(kept); }, 5000));
  EXPECT_EQ(calls, 10);
  timers.after_cancel(kept);  // already fired: ignored
}

}  // namespace
}  // namespace brenvix
