/*
 * Opens a pseudo-terminal and checks how its path starts.
 */
#include "tests/fake_device.h"

#include <gtest/gtest.h>

TEST(FakeDevice, OpensAPseudoTerminal) {
  brenvix::test::FakeDevice device;
  EXPECT_EQ(device.path().rfind("/dev/pts/", 0), 0u);
}
