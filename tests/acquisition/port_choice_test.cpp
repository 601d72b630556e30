/*
 * Checks that a stored port is chosen only while it is listed; otherwise the first listed port is
 * taken, or an empty string when none is.
 */
#include "acquisition/port_choice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brenvix {
namespace {

TEST(PortChoice, StoredPortOnlyWhenListed) {
  const std::vector<std::string> listed = {"/dev/ttyUSB0", "/dev/ttyACM0"};
  EXPECT_EQ(choose_port(listed, std::string("/dev/ttyACM0")), "/dev/ttyACM0");
  EXPECT_EQ(choose_port(listed, std::string("/dev/ttyS9")), "/dev/ttyUSB0");
  EXPECT_EQ(choose_port(listed, ""), "/dev/ttyUSB0");
  EXPECT_EQ(choose_port({}, std::string("/dev/ttyACM0")), "");
}

}  // namespace
}  // namespace brenvix
