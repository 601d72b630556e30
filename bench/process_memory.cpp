#include "bench/process_memory.h"

#include <fstream>
#include <string>
#include <string_view>

namespace brenvix::bench {
namespace {

// The value of one "Key:   1234 kB" line of /proc/self/status, in MB.
double status_mb(std::string_view key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.size() > key.size() && line.starts_with(key) && line[key.size()] == ':')
      return std::stod(line.substr(key.size() + 1)) / 1024.0;
  }
  return 0.0;
}

}  // namespace

void reset_peak() {
  // Writing 5 restarts the high-water mark VmHWM from the current resident set.
  std::ofstream("/proc/self/clear_refs") << "5";
}

double current_mb() {
  return status_mb("VmRSS");
}

double peak_mb() {
  return status_mb("VmHWM");
}

}  // namespace brenvix::bench
