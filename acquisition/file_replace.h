#pragma once
// Writing a whole file so that a failure, or a kill in the middle, never leaves a half-written
// file in place of the old one: the settings file and the files of saved data both go this way.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace brenvix {

// What a test can force that its own folder cannot show: root may write into any folder, and
// whether the file system holds unnamed files is the machine's choice.
struct ReplaceConditions {
  bool unnamed_temporary = true;  // false: as where the file system has no unnamed files
  int temporary_error = 0;        // an errno: no temporary can be created, as in a read-only folder
};

// Writes `text` unchanged as the file `path`, created or replaced whole. The text goes to a
// temporary file beside the target, unnamed until it is complete where the file system allows
// (else hidden as ".<name>.<8 hex digits>"), is flushed to the disk and then renamed over the
// target, so a failed write leaves the old file as it was. Temporaries that a killed save left
// beside the target are removed by the next save of it.
// - In a folder that may not be written (no temporary can be created there), an existing file
//   is truncated and written in place; a write failing there leaves it cut short.
// - A symbolic link is followed: the file it points to gets the text and the link stays.
// - A replaced file keeps its permission bits (and its owner, where the system allows); a new one
//   gets 0666 less the umask. A file the user may not write to is refused, as opening it would be.
// - A folder is refused ("[Errno 21] Is a directory"); what is neither file nor folder (a device,
//   a FIFO) is written in place, without waiting for a FIFO's reader.
// nullopt on success, else one line such as "[Errno 13] Permission denied: 'x.txt'" naming `path`
// as given. Blocking file I/O: call it where a short wait on the disk is acceptable.
std::optional<std::string> replace_file_contents(const std::filesystem::path& path, std::string_view text,
                                                 const ReplaceConditions& conditions = {});

}  // namespace brenvix
