/*
 * Tells whether received text has anything visible in it, proposes a file name for it, joins its
 * entries into one string and writes that to disk. The join overloads share one template, and the
 * blank test on a snapshot applies is_blank_text entry by entry. Nothing is kept between calls,
 * and the write itself is left to replace_file_contents.
 */
#include "acquisition/saved_data.h"

#include <time.h>

#include <algorithm>

#include "acquisition/file_replace.h"
#include "text/number_syntax.h"
#include "text/utf8_decode.h"

namespace brenvix {

namespace fs = std::filesystem;

bool is_blank_text(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    const Utf8Step step = decode_utf8_step(text, pos);
    // The fault is tested first, so the code point of a malformed sequence is not consulted.
    if (step.fault != Utf8Fault::none || !is_unicode_whitespace(step.code_point)) return false;
    pos += step.length;
  }
  return true;
}

std::string proposed_file_name(const std::tm& when) {
  char stamp[64];
  // strftime returns 0 when the result does not fit, leaving the array unspecified; passing the
  // length keeps that content out of the name.
  const std::size_t length = std::strftime(stamp, sizeof stamp, "%Y%m%d_%H%M%S", &when);
  return "serial_data_" + std::string(stamp, length) + ".txt";
}

std::string proposed_file_name(std::chrono::system_clock::time_point when) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  std::tm local{};
  ::localtime_r(&seconds, &local);
  return proposed_file_name(local);
}

fs::path with_default_extension(const fs::path& chosen, std::string_view extension) {
  if (chosen.empty() || !chosen.filename().extension().empty()) return chosen;
  fs::path named = chosen;
  // += appends without a separator; /= would turn "data" into "data/.txt".
  named += extension;
  return named;
}

namespace {

template <class Entries>
std::string joined(const Entries& entries) {
  // Summing the sizes first lets the string allocate once, however many entries follow.
  std::size_t length = 0;
  for (const std::string_view entry : entries) length += entry.size();
  std::string text;
  text.reserve(length);
  for (const std::string_view entry : entries) text += entry;
  return text;
}

}  // namespace

std::string join_entries(const BoundedRing<std::string>& entries) {
  return joined(entries);
}

std::string join_entries(const TextRing<>& entries) {
  return joined(entries);
}

std::string join_entries(const TextRingSnapshot<>& entries) {
  return joined(entries);
}

bool entries_blank(const TextRingSnapshot<>& entries) {
  // Each entry is whole UTF-8 as decoded, so no character runs across two entries.
  return std::all_of(entries.begin(), entries.end(),
                     [](std::string_view entry) { return is_blank_text(entry); });
}

std::optional<std::string> save_text_file(const fs::path& path, std::string_view text) {
  return replace_file_contents(path, text);
}

}  // namespace brenvix
