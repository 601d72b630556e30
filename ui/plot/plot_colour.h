#pragma once
// Colours of lines by the names the plots use. Qt-free.
#include <cstdint>
#include <string_view>

namespace brenvix::plot {

struct Colour {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  bool operator==(const Colour&) const = default;
};

// The named colours of the plots.
namespace colours {
inline constexpr Colour kTabBlue{0x1f, 0x77, 0xb4};    // "tab:blue"
inline constexpr Colour kTabOrange{0xff, 0x7f, 0x0e};  // "tab:orange"
inline constexpr Colour kRed{0xff, 0x00, 0x00};        // "red"
inline constexpr Colour kBlue{0x00, 0x00, 0xff};       // "blue"
inline constexpr Colour kBlack{0x00, 0x00, 0x00};      // "black"
}  // namespace colours

// The colour of a name: "tab:blue", "tab:orange", "red", "blue", "black", or "#rrggbb" in hex
// digits. Throws std::invalid_argument for any other text.
Colour named_colour(std::string_view name);

}  // namespace brenvix::plot
