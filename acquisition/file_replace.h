#pragma once
// Writing a whole file so that a failure, or a kill in the middle, never leaves a half-written
// file in place of the old one: the settings file and the files of saved data both go this way.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace brenvix {

// Writes `text` unchanged as the file `path`, created or replaced whole. The text goes to a
// hidden temporary file beside the target, is flushed to the disk and then renamed over it, so a
// failed write leaves the old file as it was and no temporary file behind.
// - A symbolic link is followed: the file it points to gets the text and the link stays.
// - A replaced file keeps its permission bits (and its owner, where the system allows); a new one
//   gets 0666 less the umask. A file the user may not write to is refused, as opening it would be.
// - A folder is refused ("[Errno 21] Is a directory"); what is neither file nor folder (a device,
//   a FIFO) is written in place, without waiting for a FIFO's reader.
// nullopt on success, else one line such as "[Errno 13] Permission denied: 'x.txt'" naming `path`
// as given. Blocking file I/O: call it where a short wait on the disk is acceptable.
std::optional<std::string> replace_file_contents(const std::filesystem::path& path, std::string_view text);

}  // namespace brenvix
