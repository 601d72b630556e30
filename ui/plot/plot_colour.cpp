/*
 * Turns a colour's text into three channel values: a small table of names is searched first, then
 * the text is read as a hash and six hex digits, and text that fits neither way ends in the
 * exception.
 */
#include "ui/plot/plot_colour.h"

#include <stdexcept>
#include <string>

namespace brenvix::plot {
namespace {

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

Colour named_colour(std::string_view name) {
  struct Named {
    std::string_view name;
    Colour colour;
  };
  static constexpr Named kNames[] = {
      {"tab:blue", colours::kTabBlue}, {"tab:orange", colours::kTabOrange}, {"red", colours::kRed},
      {"blue", colours::kBlue},        {"black", colours::kBlack},
  };
  for (const auto& named : kNames) {
    if (named.name == name) return named.colour;
  }
  if (name.size() == 7 && name[0] == '#') {
    int channels[3];
    for (int c = 0; c < 3; ++c) {
      // Channel c has its digits at 1 + 2c and 2 + 2c, so in "#1f77b4" red is '1' and 'f', 1 * 16
      // + 15 = 31.
      const int high = hex_digit(name[1 + 2 * c]);
      const int low = hex_digit(name[2 + 2 * c]);
      if (high < 0 || low < 0) throw std::invalid_argument("not a colour: " + std::string(name));
      channels[c] = high * 16 + low;
    }
    return {static_cast<std::uint8_t>(channels[0]), static_cast<std::uint8_t>(channels[1]),
            static_cast<std::uint8_t>(channels[2])};
  }
  throw std::invalid_argument("not a colour: " + std::string(name));
}

}  // namespace brenvix::plot
