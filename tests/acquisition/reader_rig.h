#pragma once
// The reader wired up as the application wires it: a port slot, the stop flag, the two queues and
// a reader thread, reading from a pseudo-terminal device. The port's reads and waits are watched,
// so that a test can wait for the reader to be asleep in its wait or to have taken its bytes.
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "acquisition/line_queue.h"
#include "acquisition/port_slot.h"
#include "acquisition/reader_thread.h"
#include "acquisition/serial_port.h"
#include "acquisition/serial_reader.h"
#include "acquisition/stop_event.h"
#include "tests/fake_device.h"
#include "tests/watched_read.h"

namespace brenvix::test {

struct ReaderRig {
  FakeDevice device;
  WatchedRead reads;
  PortSlot serial_port;
  StopEvent stop_event;
  ReaderThread thread;
  LineQueue text_buffer;
  LineQueue plot_data_buffer;
  std::mutex queue_pair_lock;

  ~ReaderRig() {
    disconnect();
    thread.wait();
  }

  ReaderTargets targets() { return {text_buffer, plot_data_buffer, queue_pair_lock}; }

  // Opens the device, waits for a reader still ending, then starts a fresh one (the connect order).
  void connect(long long baudrate = 115200) {
    serial_port.set(SerialPort::open(device.path(), baudrate, reads.call(), reads.notice()));
    thread.wait();
    stop_event.clear();
    thread.start([this] { run_reader(stop_event, serial_port, targets()); });
  }

  // Sets the stop flag and closes the port without waiting for the reader (the disconnect order).
  void disconnect() {
    stop_event.set();
    if (const auto port = serial_port.get()) port->close();
    serial_port.reset();
  }

  std::vector<std::string> take_text() { return take(text_buffer); }
  std::vector<std::string> take_plot() { return take(plot_data_buffer); }

  std::size_t text_count() { return text_buffer.size(); }

  // Waits until the text queue holds at least `count` lines, or `limit` passed.
  bool wait_for_text(std::size_t count, std::chrono::milliseconds limit = std::chrono::milliseconds(3000)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (text_count() < count) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  static std::vector<std::string> take(LineQueue& queue) {
    const LineBatch batch = queue.take_all();
    std::vector<std::string> taken;
    for (std::size_t i = 0; i < batch.size(); ++i) taken.emplace_back(batch.line(i));
    return taken;
  }
};

}  // namespace brenvix::test
