// The text view's text as screen readers and the clipboard see it: UTF-16 offsets over all its
// lines, and the text between two of them.
#include <algorithm>
#include <climits>

#include "ui/text_view/row_wrap.h"
#include "ui/text_view/text_view.h"

namespace brenvix {
namespace {

QString decoded(std::string_view bytes) {
  return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// The byte of valid UTF-8 `line` at which `units` UTF-16 units have passed; a unit in the
// middle of a surrogate pair gives the start of its character.
std::size_t byte_after_units(std::string_view line, std::uint64_t units) {
  std::size_t pos = 0;
  while (pos < line.size()) {
    const std::size_t length = char_at(line, pos).length;
    const std::uint64_t size = utf16_units(line.substr(pos, length));
    if (size > units) break;
    units -= size;
    pos += length;
  }
  return pos;
}

}  // namespace

int TextView::clamp_to_int(std::uint64_t value) {
  return static_cast<int>(std::min<std::uint64_t>(value, INT_MAX));
}

QString TextView::line_text(long long index) const {
  return decoded(store_.line(store_.first_serial() + static_cast<std::uint64_t>(index)));
}

QString TextView::toPlainText() const {
  return text_range(0, character_count());
}

QString TextView::selected_text() const {
  const TextPos a = std::min(clamped(anchor_), clamped(caret_));
  const TextPos b = std::max(clamped(anchor_), clamped(caret_));
  return text_range(offset_of(a), offset_of(b));
}

int TextView::character_count() const {
  return clamp_to_int(store_.utf16_length());
}

int TextView::offset_of(TextPos pos) const {
  pos = clamped(pos);
  const std::string_view line = store_.line(pos.serial);
  return clamp_to_int(store_.utf16_offset(pos.serial) + utf16_units(line.substr(0, pos.offset)));
}

TextPos TextView::pos_at_offset(int offset) const {
  std::uint64_t in_line = 0;
  const std::uint64_t serial = store_.line_at_utf16(static_cast<std::uint64_t>(std::max(offset, 0)), in_line);
  return {serial, byte_after_units(store_.line(serial), in_line)};
}

QString TextView::text_range(int start, int end) const {
  const TextPos a = pos_at_offset(start);
  const TextPos b = pos_at_offset(std::max(start, end));
  std::string text;
  for (std::uint64_t serial = a.serial; serial <= b.serial; ++serial) {
    const std::string_view line = store_.line(serial);
    const std::size_t from = serial == a.serial ? a.offset : 0;
    const std::size_t to = serial == b.serial ? b.offset : line.size();
    text.append(line.substr(from, to - from));
    if (serial != b.serial) text.push_back('\n');
  }
  return decoded(text);
}

std::pair<int, int> TextView::line_offsets(int offset) const {
  const TextPos pos = pos_at_offset(offset);
  const std::uint64_t start = store_.utf16_offset(pos.serial);
  return {clamp_to_int(start), clamp_to_int(start + utf16_units(store_.line(pos.serial)))};
}

}  // namespace brenvix
