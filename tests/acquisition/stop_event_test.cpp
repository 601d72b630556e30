// The stop flag: what it reads and whether a wait on it ends agree after every set and clear.
#include "acquisition/stop_event.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <string>
#include <thread>

namespace brenvix {
namespace {

bool wait_would_end(const StopEvent& stop) {
  pollfd fd{stop.wait_fd(), POLLIN, 0};
  return ::poll(&fd, 1, 0) == 1 && (fd.revents & POLLIN) != 0;
}

TEST(StopEvent, TheFlagAndItsWaitAgree) {
  // Each step: 's' sets, 'c' clears; the state after it.
  const std::string steps = "sscsccsc";
  StopEvent stop;
  EXPECT_FALSE(stop.is_set());
  EXPECT_FALSE(wait_would_end(stop));
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const bool set = steps[i] == 's';
    if (set) {
      stop.set();
    } else {
      stop.clear();
    }
    EXPECT_EQ(stop.is_set(), set) << "step " << i;
    EXPECT_EQ(static_cast<bool>(stop), set) << "step " << i;
    EXPECT_EQ(wait_would_end(stop), set) << "step " << i;
  }
}

TEST(StopEvent, SettingItEndsAWaitWithoutEnd) {
  StopEvent stop;
  std::thread waiter([&] {
    pollfd fd{stop.wait_fd(), POLLIN, 0};
    while (::poll(&fd, 1, -1) != 1) {
    }
  });
  stop.set();
  waiter.join();
  EXPECT_TRUE(stop.is_set());
}

}  // namespace
}  // namespace brenvix
