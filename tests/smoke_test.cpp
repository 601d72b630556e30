/*
 * Checks that a pseudo-terminal can be opened for the tests.
 */
#include <gtest/gtest.h>

#include "tests/fake_device.h"

TEST(FakeDevice, OpensAPseudoTerminal) {
  brenvix::test::FakeDevice device;
  EXPECT_EQ(device.path().rfind("/dev/pts/", 0), 0u);
}
