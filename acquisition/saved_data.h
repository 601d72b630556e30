#pragma once
// Saving the received text to a file the user picks: the test for a text with nothing worth
// saving, the proposed file name, the default extension, and a write that never leaves a
// half-written file in place of the one the user chose to replace.
#include <chrono>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "containers/bounded_ring.h"
#include "containers/text_ring.h"

namespace brenvix {

// True when the UTF-8 `text` holds only white space (or nothing): U+0009–U+000D, U+001C–U+0020,
// U+0085, U+00A0, U+1680, U+2000–U+200A, U+2028, U+2029, U+202F, U+205F and U+3000. A byte
// that is not valid UTF-8 counts as a visible character.
bool is_blank_text(std::string_view text);

// "serial_data_20250131_142507.txt" for the local time `when` (the clock read just before the
// save dialog opens).
std::string proposed_file_name(const std::tm& when);
std::string proposed_file_name(std::chrono::system_clock::time_point when);

// `chosen` with `extension` (".txt") appended when its file name has none: "data" and
// "/home/u/v1.2/data" get it, "data.csv" and "notes." keep their own. A name that only starts
// with a dot (".notes") has none. An empty path (a cancelled dialog) stays empty.
std::filesystem::path with_default_extension(const std::filesystem::path& chosen,
                                             std::string_view extension = ".txt");

// The history entries concatenated oldest first, nothing added between them. The caller holds
// the history's lock.
std::string join_entries(const BoundedRing<std::string>& entries);
std::string join_entries(const TextRing<>& entries);
std::string join_entries(const TextRingSnapshot<>& entries);

// True when the entries joined would be blank (is_blank_text), also when there are none. Stops at
// the first entry with something visible, so a history worth saving is told at once.
bool entries_blank(const TextRingSnapshot<>& entries);

// Writes `text` unchanged (UTF-8, line feeds as received: the platform's text conventions on
// Linux change nothing) as the file `path`, created or replaced whole through a temporary file
// beside the target (see replace_file_contents), so a failed save leaves the old file as it was
// and no temporary file behind. In a folder the user may not write, an existing file the user may
// write is written in place, and a failure then leaves it cut short. A replaced file keeps its
// permission bits; a symbolic link keeps pointing at the file that receives the text; a target
// that is neither a regular file nor a folder (a device, a pipe) is written in place. nullopt on
// success, else the error as "[Errno 13] Permission denied: '/path/x.txt'" with `path` as given.
std::optional<std::string> save_text_file(const std::filesystem::path& path, std::string_view text);

}  // namespace brenvix
