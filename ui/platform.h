#pragma once
// Process start-up steps that depend on the platform.

namespace brenvix {

// A program started from a desktop may have no standard streams; each missing one is opened on
// the null device, so that the lines written to standard output are discarded instead of failing.
void reopen_missing_standard_streams();

// Taskbar identity and the search folder of native libraries shipped beside the executable exist
// as process settings on Windows only; elsewhere these steps do nothing.
void set_application_identity();
void use_executable_folder_for_libraries();

}  // namespace brenvix
