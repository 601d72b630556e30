#pragma once
// The one-line text by which a failed file or port operation is reported.
#include <filesystem>
#include <string>

namespace brenvix {

// "[Errno 21] Is a directory: 'brenvix_config.json'": the error number, the system's text for it
// and the path as given, quoted (single quotes unless the path holds one and no double quote;
// backslashes, the quote and control characters escaped). Thread-safe.
std::string os_error_text(int error_number, const std::filesystem::path& path);

// "[Errno 2] No such file or directory": the same without a path. Thread-safe (the reader
// thread reports its failed reads with it).
std::string os_error_text(int error_number);

}  // namespace brenvix
