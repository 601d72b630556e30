#pragma once
// The JSON grammar of the settings file, checked strictly before JsonCpp builds the values: on its
// own JsonCpp reads more than JSON (a lone minus, a plus sign, leading zeros, "2.", raw control
// characters in texts) and less than a file may hold (a number beyond the range of a double, an
// escaped lone surrogate).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace brenvix {

// The deepest nesting of arrays and objects that the reader accepts.
inline constexpr std::size_t kMaxConfigNesting = 512;

// A text checked against the JSON grammar of the file: standard JSON (RFC 8259) plus the words
// NaN, Infinity and -Infinity as numbers, an optional UTF-8 byte order mark before the document,
// nothing but JSON white space after it, at most kMaxConfigNesting levels of nesting.
// - `error`: nullopt when the text conforms, otherwise "Line 2, Column 5: <what was expected>"
//   (lines counted by line feeds, columns in characters, both from 1, the mark not counted);
// - `json`: for a conforming text, the document in the form JsonCpp reads as meant: without the
//   mark; a real number beyond the range of a double as Infinity or -Infinity; a whole number
//   beyond that range as null (it converts to no double); an escaped lone surrogate (\ud800) as
//   \ufffd. Everything else is left byte for byte.
// The text must be valid UTF-8 (checked before). Pure; nesting costs no recursion.
struct ConfigJsonCheck {
  std::string json;
  std::optional<std::string> error;
};
ConfigJsonCheck check_config_json(std::string_view text);

}  // namespace brenvix
