/*
 * Exercises opening, reading, closing and unplugging a serial port against a fake device, with
 * error texts compared in full or by their start. Tests that end a pending read run it on a second
 * thread, wait until it has really begun, then close the port or unplug the device and join the
 * thread before looking at its outcome. That wait matters: without it the close could come before
 * the read and the wake-up would go untested.
 */
#include "acquisition/serial_port.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/blocking_read.h"
#include "tests/fake_device.h"
#include "tests/watched_read.h"

namespace brenvix {
namespace {

using std::chrono::milliseconds;
using test::FakeDevice;

// The message of the SerialError that `open` throws, or "" when it opened.
std::string open_error(const std::string& device, long long baudrate) {
  // The opened port is dropped at once, so a successful call does not hold the device. Exceptions
  // other than SerialError pass through and fail the test.
  try {
    SerialPort::open(device, baudrate);
  } catch (const SerialError& error) {
    return error.what();
  }
  return "";
}

// Reads until `wanted` bytes arrived or a read times out.
std::string read_up_to(SerialPort& port, std::size_t wanted) {
  std::string received;
  std::array<char, 256> buffer;
  // One read may return only part of what was sent, so pieces are gathered. A time-out returns 0
  // and ends the loop, which makes missing bytes show up as a short string rather than a hang.
  while (received.size() < wanted) {
    const std::size_t count = port.read_some(buffer.data(), buffer.size(), milliseconds(2000));
    if (count == 0) break;
    received.append(buffer.data(), count);
  }
  return received;
}

TEST(SerialPortOpen, MissingDeviceNamesTheDeviceAndTheSystemError) {
  EXPECT_EQ(open_error("/dev/brenvix-missing", 9600),
            "could not open port /dev/brenvix-missing: [Errno 2] No such file or directory: "
            "'/dev/brenvix-missing'");
}

TEST(SerialPortOpen, BadBaudRatesAreRefusedWithTheRate) {
  FakeDevice device;
  struct Case {
    long long baudrate;
    const char* message;
  };
  const Case cases[] = {
      {-1, "Not a valid baudrate: -1"},
      {0, "Not a valid baudrate: 0"},
      {-115200, "Not a valid baudrate: -115200"},
      {10'000'000'000LL, "Invalid baud rate: 10000000000"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(open_error(device.path(), c.baudrate), c.message) << "baud rate " << c.baudrate;
  }
}

TEST(SerialPortOpen, APortAlreadyOpenIsInUse) {
  FakeDevice device;
  const auto first = SerialPort::open(device.path(), 115200);
  EXPECT_EQ(open_error(device.path(), 115200), "could not open port " + device.path() +
                                                   ": [Errno 16] Port is in use by another program: '" +
                                                   device.path() + "'");
  first->close();
  EXPECT_EQ(open_error(device.path(), 115200), "") << "the port is free again after close";
}

TEST(SerialPortOpen, ADeviceThatIsNoTerminalCannotBeConfigured) {
  // The null device opens, but it rejects terminal settings, so the failure comes from the
  // configuring step.
  EXPECT_EQ(open_error("/dev/null", 9600),
            "could not configure port /dev/null: [Errno 25] Inappropriate ioctl for device");
}

TEST(SerialPortOpen, StandardAndOtherRatesAreSetOnTheDevice) {
  // 14400 and 250000 have no speed constant in Linux termios, unlike 9600 and 115200.
  for (const long long rate : {9600LL, 14400LL, 115200LL, 250000LL}) {
    FakeDevice device;
    const auto port = SerialPort::open(device.path(), rate);
    EXPECT_TRUE(port->is_open()) << "rate " << rate;
    EXPECT_EQ(device.baud_rate(), rate) << "rate " << rate;
  }
}

TEST(SerialPortRead, ReturnsTheBytesSentAndZeroAfterSilence) {
  FakeDevice device;
  const auto port = SerialPort::open(device.path(), 9600);
  std::array<char, 64> buffer;
  EXPECT_EQ(port->read_some(buffer.data(), buffer.size(), milliseconds(20)), 0u);
  // Six bytes, including a carriage return and a byte above 127, which terminal input processing
  // could otherwise alter.
  device.write("1,2\r\n\xff");
  EXPECT_EQ(read_up_to(*port, 6), "1,2\r\n\xff");
}

TEST(SerialPortRead, BytesWaitingBeforeTheOpenAreDiscarded) {
  FakeDevice device;
  device.write("stale\n");
  const auto port = SerialPort::open(device.path(), 9600);
  device.write("fresh\n");
  // Had the stale line survived, its six bytes would have met the wanted count first and been
  // returned.
  EXPECT_EQ(read_up_to(*port, 6), "fresh\n");
}

TEST(SerialPortClose, IsIdempotentAndLaterReadsFail) {
  FakeDevice device;
  const auto port = SerialPort::open(device.path(), 9600);
  port->close();
  port->close();
  EXPECT_FALSE(port->is_open());
  std::array<char, 8> buffer;
  EXPECT_THROW(port->read_some(buffer.data(), buffer.size(), milliseconds(10)), SerialError);
}

// A read on its own thread that waits far longer than any test: only a close, an unplug or the
// test's release can end it. `outcome` gets "returned" or the error's text.
std::thread read_in_background(SerialPort& port, std::string& outcome) {
  // Port and outcome are captured by reference: both must outlive the thread, and outcome may be
  // read only after the join.
  return std::thread([&port, &outcome] {
    std::array<char, 8> buffer;
    try {
      port.read_some(buffer.data(), buffer.size(), milliseconds(20000));
      outcome = "returned";
    } catch (const SerialError& error) {
      outcome = error.what();
    }
  });
}

TEST(SerialPortClose, WakesAWaitingReadWhichFailsAsClosed) {
  FakeDevice device;
  test::WatchedRead watched;
  const auto port = SerialPort::open(device.path(), 9600, watched.call(), watched.notice());
  std::string outcome;
  std::thread reader = read_in_background(*port, outcome);
  EXPECT_TRUE(watched.wait_for_waits(1)) << "the read never began";  // it waits for bytes now
  port->close();
  reader.join();
  EXPECT_EQ(outcome, "port closed");
}

// Open descriptors of this process.
std::size_t open_descriptors() {
  std::size_t count = 0;
  // The count includes the descriptor the iterator itself holds; it is there in both counts, so
  // they can still be compared.
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
  return count;
}

bool descriptor_open(int fd) {
  return ::fcntl(fd, F_GETFD) != -1;
}

TEST(SerialPortClose, DoesNotWaitForAReadThatIgnoresTheWakeUpAndClosesItsDescriptorWhenItEnds) {
  FakeDevice device;
  const std::size_t descriptors_before = open_descriptors();
  test::BlockingRead blocking;
  const auto port = SerialPort::open(device.path(), 9600, blocking.call());
  device.write("x");  // the port reads only once bytes wait
  std::string outcome;
  std::thread reader = read_in_background(*port, outcome);
  blocking.wait_until_entered();
  // A close that waited for the read would hang here, since the read is released only further
  // down.
  port->close();  // returns while the read is still blocked
  EXPECT_FALSE(port->is_open());
  // A number freed too early could be handed to the next open, and the pending read would then
  // touch another file.
  EXPECT_TRUE(descriptor_open(blocking.fd())) << "a descriptor was closed under a pending read";
  EXPECT_EQ(open_error(device.path(), 9600), "") << "the device is free again at once";

  blocking.release();
  reader.join();
  EXPECT_EQ(outcome, "port closed");
  EXPECT_FALSE(descriptor_open(blocking.fd())) << "the read, as it ends, closes the descriptor";
  EXPECT_EQ(open_descriptors(), descriptors_before) << "a descriptor leaked";
}

TEST(SerialPortUnplug, AWaitingReadFailsWhenTheDeviceVanishes) {
  FakeDevice device;
  test::WatchedRead watched;
  const auto port = SerialPort::open(device.path(), 9600, watched.call(), watched.notice());
  std::string outcome;
  std::thread reader = read_in_background(*port, outcome);
  EXPECT_TRUE(watched.wait_for_waits(1)) << "the read never began";  // it waits for bytes now
  device.unplug();
  reader.join();
  // Searching backwards from position 0 can match only at the start, so this tests the prefix and
  // leaves the rest of the message open.
  EXPECT_EQ(outcome.rfind("device disconnected: " + device.path(), 0), 0u) << outcome;
  EXPECT_TRUE(port->is_open()) << "only the owner closes the port";
}

}  // namespace
}  // namespace brenvix
