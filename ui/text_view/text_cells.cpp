#include "ui/text_view/text_cells.h"

#include <array>
#include <cstdint>
#include <cstdio>

#if defined(__GLIBC__)
#include <locale.h>
#include <wchar.h>
#endif

namespace brenvix {
namespace {

constexpr char32_t kTableEnd = 0x20000;  // planes 0 and 1 are looked up; the others by rule

// Widths of U+0080..U+1FFFF, two bits each (0 one cell, 1 none, 2 two), from the C library's
// Unicode tables in its built-in UTF-8 locale, read once. Without that locale every character
// takes one cell, apart from the ranges below that are wide in any Unicode version.
class WidthTable {
 public:
  WidthTable() {
#if defined(__GLIBC__)
    if (locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{})) {
      const locale_t previous = uselocale(utf8);
      for (char32_t c = 0x80; c < kTableEnd; ++c) {
        const int width = wcwidth(static_cast<wchar_t>(c));
        set(c, width == 0 ? 1 : width == 2 ? 2 : 0);
      }
      uselocale(previous);
      freelocale(utf8);
      return;
    }
#endif
    const char32_t wide[][2] = {{0x1100, 0x115F},  {0x2E80, 0x303E}, {0x3041, 0x33FF}, {0x3400, 0x4DBF},
                                {0x4E00, 0x9FFF},  {0xA000, 0xA4CF}, {0xAC00, 0xD7A3}, {0xF900, 0xFAFF},
                                {0xFE30, 0xFE4F},  {0xFF00, 0xFF60}, {0xFFE0, 0xFFE6}, {0x1F300, 0x1F64F},
                                {0x1F900, 0x1F9FF}};
    for (const auto& range : wide) {
      for (char32_t c = range[0]; c <= range[1]; ++c) set(c, 2);
    }
    for (char32_t c = 0x0300; c <= 0x036F; ++c) set(c, 1);
  }

  // 0 one cell, 1 none, 2 two.
  int get(char32_t c) const {
    return (bits_[c / 4] >> (2 * (c % 4))) & 3;
  }

 private:
  void set(char32_t c, int code) {
    auto& byte = bits_[c / 4];
    byte = static_cast<std::uint8_t>((byte & ~(3 << (2 * (c % 4)))) | (code << (2 * (c % 4))));
  }
  std::array<std::uint8_t, kTableEnd / 4> bits_{};
};

const WidthTable& width_table() {
  static const WidthTable table;  // built on first use; thread-safe initialisation
  return table;
}

// The abbreviations of the C0 control characters.
constexpr const char* kControlNames[] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL",
                                         "BS",  "HT",  "LF",  "VT",  "FF",  "CR",  "SO",  "SI",
                                         "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB",
                                         "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};

bool is_noncharacter(char32_t c) {
  return (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE;
}

}  // namespace

CellKind cell_kind(char32_t c) {
  if (c >= 0x20 && c < 0x7F) return CellKind::glyph;
  if (c == '\t') return CellKind::tab;
  if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return CellKind::mark;
  if (c == 0x2028 || c == 0x2029 || is_noncharacter(c)) return CellKind::mark;
  if (c < kTableEnd) {
    switch (width_table().get(c)) {
      case 1:
        return CellKind::zero;
      case 2:
        return CellKind::wide;
      default:
        return CellKind::glyph;
    }
  }
  if (c >= 0x20000 && c <= 0x3FFFD) return CellKind::wide;  // the ideograph planes
  if (c >= 0xE0000 && c <= 0xE0FFF) return CellKind::zero;  // tags and variation selectors
  return CellKind::glyph;
}

int cell_advance(char32_t c, CellKind kind, int column, int columns) {
  switch (kind) {
    case CellKind::glyph:
      return 1;
    case CellKind::wide:
      return 2;
    case CellKind::zero:
      return 0;
    case CellKind::mark:
      return mark_cells(c);
    case CellKind::tab:
      break;
  }
  const int stop = (column / kTabStop + 1) * kTabStop;
  return (stop < columns ? stop : (columns > column ? columns : column + 1)) - column;
}

int mark_cells(char32_t c) {
  if (c < 0x20) return kControlNames[c][2] == '\0' ? 2 : 3;
  if (c == 0x7F) return 3;
  if (c <= 0x9F || c == 0x2028 || c == 0x2029) return 2;
  return c <= 0xFFFF ? 4 : c <= 0xFFFFF ? 5 : 6;  // noncharacters: their hex code
}

std::string mark_label(char32_t c) {
  if (c < 0x20) return kControlNames[c];
  if (c == 0x7F) return "DEL";
  if (c == 0x2028) return "LS";
  if (c == 0x2029) return "PS";
  char hex[9];
  std::snprintf(hex, sizeof hex, c <= 0xFF ? "%02X" : "%04X", static_cast<unsigned>(c));
  return hex;
}

}  // namespace brenvix
