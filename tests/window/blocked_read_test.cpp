// A reader held in a read that does not return when the port is closed (a driver that ignores the
// wake-up): Disconnect does not wait for it, Connect and closing the window wait no longer than the
// bound, and the reader is left to end on its own.
#include <fcntl.h>

#include <QPushButton>

#include "acquisition/serial_port.h"
#include "tests/blocking_read.h"
#include "tests/fake_device.h"
#include "tests/window/app_fixture.h"
#include "ui/settings_variable.h"

namespace brenvix::test {
namespace {

class BlockedReadTest : public AppTest {
 protected:
  void TearDown() override {
    blocking.release();  // the application object waits for its reader when it goes
    AppTest::TearDown();
  }

  // Connects to `device`, then hands the running reader a port whose read blocks until released,
  // and returns once the reader is inside that read.
  void connect_and_block() {
    start();
    app->timestamp_var->set(false);
    app->port_var->set(device.path());
    app->toggle_connection();
    ASSERT_TRUE(boxes.empty()) << boxes.front().text;
    app->serial_port.set(SerialPort::open(stuck_device.path(), 9600, blocking.call()));
    stuck_device.write("x");  // the port reads only once bytes wait
    blocking.wait_until_entered();
  }

  std::string button() const { return app->connect_btn->text().toStdString(); }
  bool stuck_descriptor_open() const { return ::fcntl(blocking.fd(), F_GETFD) != -1; }

  FakeDevice device;
  FakeDevice stuck_device;
  BlockingRead blocking;
};

TEST_F(BlockedReadTest, DisconnectDoesNotWaitAndConnectGivesUpAfterTheBound) {
  connect_and_block();
  app->toggle_connection();
  EXPECT_EQ(button(), "Connect");
  EXPECT_EQ(app->serial_port.get(), nullptr);
  EXPECT_TRUE(app->thread.running()) << "the reader is still in its read";
  EXPECT_TRUE(stuck_descriptor_open()) << "a descriptor was closed under a pending read";

  app->toggle_connection();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].kind, "error");
  EXPECT_EQ(boxes[0].title, "Serial");
  EXPECT_EQ(boxes[0].text,
            "Failed to connect: the previous connection has not ended: a read on its port has not "
            "returned within 2 s");
  EXPECT_EQ(button(), "Connect");
  EXPECT_EQ(app->serial_port.get(), nullptr) << "the port opened for the failed connect is closed again";
  EXPECT_TRUE(app->stop_event);
  EXPECT_TRUE(app->thread.running());

  // Once the read returns, the reader ends and a connect works again.
  blocking.release();
  ASSERT_TRUE(run_until([&] { return !app->thread.running(); }));
  app->toggle_connection();
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_EQ(button(), "Disconnect");
  device.write("after\n");
  ASSERT_TRUE(run_until([&] {
    std::lock_guard lock(app->history_lock);
    return app->full_text_history.size() == 1 && app->full_text_history.back() == "after\n";
  }));
}

TEST_F(BlockedReadTest, ClosingTheWindowLeavesTheReaderInItsReadAndExitsWithZero) {
  connect_and_block();
  reports.clear();
  app->on_close();
  EXPECT_EQ(standard_output(), "");
  EXPECT_EQ(exit_statuses, std::vector<int>{0});
  EXPECT_EQ(app->serial_port.get(), nullptr);
  EXPECT_TRUE(app->thread.running()) << "the read has not returned; shutdown went on without it";
  EXPECT_TRUE(stuck_descriptor_open()) << "a descriptor was closed under a pending read";
}

}  // namespace
}  // namespace brenvix::test
