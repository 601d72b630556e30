#pragma once
// The temporary file that a whole-file replacement writes before it takes the target's name:
// unnamed while it is written where the file system allows, hidden as ".<name>.<8 hex digits>"
// beside the target once it has a name, and locked by its writer for as long as it has one.
#include <filesystem>
#include <string_view>

namespace brenvix {

// True when `candidate` is a name this writer gives a temporary of the file `file_name`:
// "." + the first 200 bytes of `file_name` + "." + 8 lowercase hexadecimal digits.
bool is_temporary_name(std::string_view candidate, std::string_view file_name);

// An open, empty, locked temporary for the file `file`, in its folder. `name` is empty while the
// file has none (an unnamed file that `link_temporary` names once it is complete). fd is -1 and
// `error` the errno when it cannot be created.
struct Temporary {
  int fd = -1;
  std::filesystem::path name;
  int error = 0;
};

// Unnamed where the file system holds unnamed files (`unnamed` true), else named at once. A new
// file gets 0666 less the umask.
Temporary create_temporary(const std::filesystem::path& file, bool unnamed);

// Gives the unnamed `temporary` a hidden name beside `file`; 0 or the errno.
int link_temporary(Temporary& temporary, const std::filesystem::path& file);

// Removes the temporaries of `file` that a writer killed before it could rename or remove them:
// those whose lock can be taken. A temporary of a save still running keeps its lock and stays.
// Failures are ignored: what cannot be removed now is tried again at the next save.
void remove_abandoned_temporaries(const std::filesystem::path& file);

}  // namespace brenvix
