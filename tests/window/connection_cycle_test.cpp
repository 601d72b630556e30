// Connect and disconnect in quick succession while the device keeps talking: after every connect
// exactly one reader runs with the stop flag clear, and nothing crashes or races.
#include <atomic>
#include <thread>

#include "tests/fake_device.h"
#include "tests/window/app_fixture.h"
#include "ui/settings_variable.h"

namespace brenvix::test {
namespace {

using namespace std::chrono_literals;

class ConnectionCycleTest : public AppTest {};

TEST_F(ConnectionCycleTest, TwoHundredConnectsNeverLeaveTwoReaders) {
  FakeDevice device;
  std::atomic<bool> talking{true};
  std::thread talker([&] {
    while (talking) {
      try {
        device.write("1,2,3\n");
      } catch (...) {
        return;
      }
      std::this_thread::sleep_for(1ms);
    }
  });

  start();
  app->port_var->set(device.path());
  for (int cycle = 0; cycle < 200; ++cycle) {
    SCOPED_TRACE(cycle);
    app->toggle_connection();
    ASSERT_TRUE(boxes.empty()) << boxes.front().text;
    ASSERT_FALSE(app->stop_event);
    ASSERT_TRUE(app->thread.running());
    if (cycle % 10 == 0) run_until([] { return false; }, 5ms);  // let the pump tick now and then
    app->toggle_connection();
    ASSERT_TRUE(app->stop_event);
  }
  app->toggle_connection();
  ASSERT_TRUE(run_until([&] {
    std::lock_guard lock(app->history_lock);
    return app->full_text_history.size() > 0;
  }));
  talking = false;
  talker.join();
}

}  // namespace
}  // namespace brenvix::test
