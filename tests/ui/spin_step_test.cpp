/*
 * Checks the text that a spin box shows after an arrow or page step. step_spin_text reads the
 * shown text, adds steps times the increment, clamps to the range and writes the result back as
 * text.
 */
#include "ui/spin_step.h"

#include <gtest/gtest.h>

#include <string>

namespace brenvix {
namespace {

// The fields are the lower bound, the upper bound and the increment.
constexpr SpinRange kThreshold{-10000.0, 10000.0, 1.0};
constexpr SpinRange kFs{0.001, 1000000.0, 0.1};
constexpr SpinRange kLevel{1.0, 10.0, 1.0};

struct StepCase {
  const char* name;
  std::string text;
  int steps;
  SpinRange range;
  std::string expected;
};

// Clamping comes after the step: 12000 - 1 = 11999 becomes 10000, and 0.1 - 0.1 = 0 becomes 0.001.
// Text that is no number goes to the lower bound in either direction. As doubles, 0.2 + 0.1 is
// 0.30000000000000004, which must be written "0.3".
TEST(SpinStep, ArrowStepsFromTheShownText) {
  const StepCase cases[] = {
      {"whole up", "5", 1, kThreshold, "6"},
      {"whole down", "5", -1, kThreshold, "4"},
      {"blanks around", " 7 ", 1, kThreshold, "8"},
      {"through zero", "-1", 1, kThreshold, "0"},
      {"fraction kept with whole increment", "2.5", 1, kThreshold, "3.5"},
      {"whole-valued fraction written whole", "4.0", 1, kThreshold, "5"},
      {"at the upper bound", "10000", 1, kThreshold, "10000"},
      {"typed above the range", "12000", -1, kThreshold, "10000"},
      {"typed below the range", "-20000", 1, kThreshold, "-10000"},
      {"letters step to from (up)", "abc", 1, kThreshold, "-10000"},
      {"letters step to from (down)", "abc", -1, kThreshold, "-10000"},
      {"empty steps to from", "", 1, kLevel, "1"},
      {"nan steps to from", "nan", 1, kFs, "0.001"},
      {"infinity clamps to the bound", "inf", -1, kFs, "1000000.0"},
      {"level below its range", "0", -1, kLevel, "1"},
      {"tenths", "1.0", 1, kFs, "1.1"},
      {"no float noise", "0.2", 1, kFs, "0.3"},
      {"whole value keeps the increment's decimal", "1.9", 1, kFs, "2.0"},
      {"page up of ten steps", "1.0", 10, kFs, "2.0"},
      {"down to the lower bound", "0.1", -1, kFs, "0.001"},
      {"up from the lower bound", "0.001", 1, kFs, "0.101"},
      {"exponent form", "1e-05", 1, kFs, "0.10001"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(step_spin_text(c.text, c.steps, c.range), c.expected) << c.name << ": '" << c.text << "'";
  }
}

}  // namespace
}  // namespace brenvix
