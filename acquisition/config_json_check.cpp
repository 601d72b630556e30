#include "acquisition/config_json_check.h"

#include <stdlib.h>

#include <clocale>
#include <cmath>
#include <vector>

namespace brenvix {
namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// strtod in the "C" locale, whatever locale the application has set.
double c_strtod(const std::string& token) {
  static const locale_t c_locale = ::newlocale(LC_ALL_MASK, "C", locale_t{});
  return ::strtod_l(token.c_str(), nullptr, c_locale);
}

// One pass over the text. Containers are tracked on an explicit stack, so a deeply nested text
// costs memory bounded by kMaxConfigNesting, never call depth.
class JsonChecker {
 public:
  explicit JsonChecker(std::string_view text) : text_(text) {}

  ConfigJsonCheck run() {
    if (text_.starts_with("\xEF\xBB\xBF")) text_.remove_prefix(3);
    for (;;) {
      skip_blanks();
      const Step step = value();
      if (step == Step::failed) break;
      // A container that was just opened and is not empty: its first value follows.
      if (step == Step::value_needed) continue;
      if (!close_containers() || open_.empty()) break;
    }
    ConfigJsonCheck result;
    if (error_) {
      result.error = std::move(error_);
    } else {
      result.json = std::move(out_);
      result.json.append(text_.substr(copied_));
    }
    return result;
  }

 private:
  enum class Step { failed, value_needed, value_done };

  bool at_end() const { return pos_ >= text_.size(); }
  bool next_is(char c) const { return pos_ < text_.size() && text_[pos_] == c; }

  void skip_blanks() {
    while (!at_end() &&
           (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' || text_[pos_] == '\r')) {
      ++pos_;
    }
  }

  bool fail(std::size_t at, const char* message) {
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i < at && i < text_.size(); ++i) {
      const auto byte = static_cast<unsigned char>(text_[i]);
      if (byte == '\n') {
        ++line;
        column = 1;
      } else if ((byte & 0xC0) != 0x80) {  // continuation bytes belong to the character before
        ++column;
      }
    }
    error_ = "Line " + std::to_string(line) + ", Column " + std::to_string(column) + ": " + message;
    return false;
  }

  Step failed(std::size_t at, const char* message) {
    fail(at, message);
    return Step::failed;
  }

  // Hands JsonCpp `with` in place of text_[begin, end).
  void replace(std::size_t begin, std::size_t end, std::string_view with) {
    out_.append(text_.substr(copied_, begin - copied_));
    out_.append(with);
    copied_ = end;
  }

  // Reads the value at pos_: a whole scalar or empty container, or the opening of a container
  // (up to the colon of its first member). After a failure error_ is set.
  Step value() {
    if (at_end()) return failed(pos_, "Expecting value");
    switch (text_[pos_]) {
      case '{':
      case '[':
        return open_container();
      case '"':
        return string_token() ? Step::value_done : Step::failed;
      case 't':
        return word("true");
      case 'f':
        return word("false");
      case 'n':
        return word("null");
      case 'N':
        return word("NaN");
      case 'I':
        return word("Infinity");
      case '-':
        if (pos_ + 1 < text_.size() && text_[pos_ + 1] == 'I') return word("-Infinity");
        return number_token() ? Step::value_done : Step::failed;
      default:
        if (is_digit(text_[pos_])) return number_token() ? Step::value_done : Step::failed;
        return failed(pos_, "Expecting value");
    }
  }

  Step word(std::string_view expected) {
    if (text_.substr(pos_, expected.size()) != expected) return failed(pos_, "Expecting value");
    pos_ += expected.size();
    return Step::value_done;
  }

  Step open_container() {
    if (open_.size() >= kMaxConfigNesting) {
      return failed(pos_, "Nesting deeper than the reader allows");
    }
    const char kind = text_[pos_++];
    open_.push_back(kind);
    skip_blanks();
    if (next_is(kind == '{' ? '}' : ']')) {
      ++pos_;
      open_.pop_back();
      return Step::value_done;
    }
    if (kind == '{' && !member_name()) return Step::failed;
    return Step::value_needed;
  }

  // A member's name and its colon, with the blanks around them.
  bool member_name() {
    skip_blanks();
    if (!next_is('"')) return fail(pos_, "Expecting property name enclosed in double quotes");
    if (!string_token()) return false;
    skip_blanks();
    if (!next_is(':')) return fail(pos_, "Expecting ':' delimiter");
    ++pos_;
    return true;
  }

  // After a complete value: closes every container that ends here and stops where the next value
  // of the innermost open one begins. False on an error.
  bool close_containers() {
    for (;;) {
      skip_blanks();
      if (open_.empty()) return at_end() || fail(pos_, "Extra data");
      const bool object = open_.back() == '{';
      if (next_is(',')) {
        ++pos_;
        return !object || member_name();
      }
      if (!next_is(object ? '}' : ']')) return fail(pos_, "Expecting ',' delimiter");
      ++pos_;
      open_.pop_back();
    }
  }

  // The four hexadecimal digits at `at` as one UTF-16 unit, or -1.
  int hex_unit(std::size_t at) const {
    if (at + 4 > text_.size()) return -1;
    int unit = 0;
    for (std::size_t i = at; i < at + 4; ++i) {
      const int digit = hex_value(text_[i]);
      if (digit < 0) return -1;
      unit = unit * 16 + digit;
    }
    return unit;
  }

  bool string_token() {
    const std::size_t opening = pos_++;
    for (;;) {
      if (at_end()) return fail(opening, "Unterminated string starting here");
      const auto c = static_cast<unsigned char>(text_[pos_]);
      if (c == '"') {
        ++pos_;
        return true;
      }
      if (c < 0x20) return fail(pos_, "Invalid control character in string");
      if (c != '\\') {
        ++pos_;
        continue;
      }
      const std::size_t escape = pos_++;
      if (at_end()) return fail(opening, "Unterminated string starting here");
      if (std::string_view("\"\\/bfnrt").find(text_[pos_]) != std::string_view::npos) {
        ++pos_;
        continue;
      }
      if (text_[pos_] != 'u') return fail(pos_, "Invalid \\escape");
      const int unit = hex_unit(pos_ + 1);
      if (unit < 0) return fail(pos_, "Invalid \\uXXXX escape");
      pos_ += 5;
      if (unit < 0xD800 || unit > 0xDFFF) continue;
      if (unit <= 0xDBFF && text_.substr(pos_, 2) == "\\u") {
        const int low = hex_unit(pos_ + 2);
        if (low >= 0xDC00 && low <= 0xDFFF) {
          pos_ += 6;
          continue;
        }
      }
      // A surrogate that is not half of a pair is no character: it stands for U+FFFD.
      replace(escape, pos_, "\\ufffd");
    }
  }

  bool number_token() {
    const std::size_t start = pos_;
    if (next_is('-')) ++pos_;
    if (at_end() || !is_digit(text_[pos_])) return fail(start, "Expecting value");
    if (text_[pos_] == '0') {
      ++pos_;
    } else {
      while (!at_end() && is_digit(text_[pos_])) ++pos_;
    }
    bool whole = true;
    // A point or an exponent sign not followed by a digit ends the number before it; what is
    // left then fails as the next token.
    if (next_is('.') && pos_ + 1 < text_.size() && is_digit(text_[pos_ + 1])) {
      pos_ += 2;
      while (!at_end() && is_digit(text_[pos_])) ++pos_;
      whole = false;
    }
    if (next_is('e') || next_is('E')) {
      std::size_t digits = pos_ + 1;
      if (digits < text_.size() && (text_[digits] == '+' || text_[digits] == '-')) ++digits;
      if (digits < text_.size() && is_digit(text_[digits])) {
        pos_ = digits;
        while (!at_end() && is_digit(text_[pos_])) ++pos_;
        whole = false;
      }
    }
    // JsonCpp refuses numbers beyond the range of a double; a whole number only gets there with
    // more than 300 digits.
    if (whole && pos_ - start < 300) return true;
    const double value = c_strtod(std::string(text_.substr(start, pos_ - start)));
    if (std::isinf(value)) replace(start, pos_, whole ? "null" : (value > 0 ? "Infinity" : "-Infinity"));
    return true;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  std::string out_;
  std::size_t copied_ = 0;  // text_[0, copied_) has gone to out_
  std::vector<char> open_;  // '{' or '[' for each container not yet closed
  std::optional<std::string> error_;
};

}  // namespace

ConfigJsonCheck check_config_json(std::string_view text) {
  return JsonChecker(text).run();
}

}  // namespace brenvix
