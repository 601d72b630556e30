#pragma once
// A serial "device" for tests: the master side of a pseudo-terminal pair. The program under
// test opens path() like a serial port; the test writes bytes, with chosen pauses, from here.
#include <chrono>
#include <string>
#include <string_view>

namespace brenvix::test {

class FakeDevice {
 public:
  FakeDevice();  // throws std::runtime_error when no pseudo-terminal can be made
  ~FakeDevice();
  FakeDevice(const FakeDevice&) = delete;
  FakeDevice& operator=(const FakeDevice&) = delete;

  // Path of the slave side, such as /dev/pts/3.
  const std::string& path() const { return path_; }
  // Writes every byte (retrying short writes); throws on failure.
  void write(std::string_view bytes);
  static void pause(std::chrono::milliseconds how_long);
  // Closes the master side: a reader of the slave then sees the device vanish.
  void unplug();
  int master_fd() const { return master_; }
  // Input speed of the slave side in bits per second, as the program under test set it.
  unsigned int baud_rate() const;

 private:
  int master_ = -1;
  int slave_ = -1;  // kept open so the slave stays usable between opens
  std::string path_;
};

}  // namespace brenvix::test
