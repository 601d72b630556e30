#pragma once
// The number grammars of the program, in one place.
//
// Two families exist because users meet two kinds of text:
// - received data and stored files: `parse_number_field` and `parse_whole_number` accept any Unicode
//   decimal digit, white space around the number and single underscores between digits;
// - settings fields (spinboxes, comboboxes): `read_double_text` and `read_integer_text` accept plain
//   ASCII decimal numbers with blanks around them, as the settings have always accepted.
// Two sets of white space exist too: a whole received line is stripped of every Unicode white-space
// character, the separators 0x1C-0x1F included (`strip_whitespace`), while a number may only have
// the blank, tab, LF, VT, FF, CR and the Unicode spaces above U+007F around it, never 0x1C-0x1F.
// All functions are pure, thread-safe and allocate nothing for ASCII text; the text is UTF-8.
#include <optional>
#include <string_view>

namespace brenvix {

// True for the characters that count as white space when stripping a line
// (ASCII blank, tab, LF, VT, FF, CR, the separators 0x1C-0x1F and the Unicode spaces).
bool is_unicode_whitespace(char32_t c);

// `text` without its leading and trailing white space (in the sense above).
std::string_view strip_whitespace(std::string_view text);

// One field of a received line (or a stored number given as text) as a double: white space around
// it, an optional sign, then digits with an optional fraction and exponent (single underscores
// between digits allowed), or inf / infinity / nan in any letter case. Out-of-range values become
// infinity or zero of their sign, whatever the exponent. Anything else (empty, hexadecimal, decimal
// comma, units, the separators 0x1C-0x1F) gives nullopt. Correctly rounded for any number of digits,
// in time linear in the length of the text.
std::optional<double> parse_number_field(std::string_view text);

// Why a text is no whole number: it is not written as one, or it is one that does not fit 64 bits.
enum class NumberFault { none, not_a_number, out_of_range };

// `value` is meaningful only when `fault` is none.
struct WholeNumberResult {
  long long value = 0;
  NumberFault fault = NumberFault::none;
};

// A whole number in base 10: white space around it (as for `parse_number_field`), an optional sign,
// digits with single underscores between them. Tells a text that is no whole number from one that
// does not fit 64 bits.
WholeNumberResult parse_whole_number_checked(std::string_view text);

// As `parse_whole_number_checked`, nullopt for either fault.
std::optional<long long> parse_whole_number(std::string_view text);

// A settings field read as a double: blanks around, optional sign, a decimal number with optional
// fraction and exponent, or the words inf / infinity. Empty text, other text and NaN give nullopt;
// out-of-range values become infinity or zero.
std::optional<double> read_double_text(std::string_view text);

// A settings field read as an integer: blanks around, optional sign and decimal digits; failing
// that, the text read as by `read_double_text` and cut toward zero. nullopt when neither works,
// for infinity, and when the value does not fit 64 bits.
std::optional<long long> read_integer_text(std::string_view text);

}  // namespace brenvix
