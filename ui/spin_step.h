#pragma once
// What a spinbox shows after its arrows are used: pure text arithmetic, so the widget keeps no
// value of its own and any typed text stays possible.
#include <string>
#include <string_view>

namespace brenvix {

// The arrow range of a spinbox: `from` and `to` bound the steps only, never a typed value.
struct SpinRange {
  double from = 0.0;
  double to = 100.0;
  double increment = 1.0;
};

// The text after `steps` arrow steps (negative: down) from `text`. The text is read as a settings
// field (`read_double_text`); a text that does not read steps to `range.from`. The result is
// clamped to from..to and written with the decimals the operands need and no float noise: "5"
// for whole steps, "0.3" after 0.2 + 0.1, "2.0" after 1.9 + 0.1.
std::string step_spin_text(std::string_view text, int steps, const SpinRange& range);

}  // namespace brenvix
