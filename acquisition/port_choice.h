#pragma once
// Which port the port box shows at start.
#include <algorithm>
#include <string>
#include <vector>

namespace brenvix {

// No listed port: empty. A stored, non-empty port that is listed: that one. Otherwise the first
// listed port.
inline std::string choose_port(const std::vector<std::string>& ports, const std::string& stored) {
  if (ports.empty()) return {};
  if (!stored.empty() && std::find(ports.begin(), ports.end(), stored) != ports.end()) return stored;
  return ports.front();
}

}  // namespace brenvix
