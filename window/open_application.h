#pragma once
// The toolkit's application object, created so that a window system that cannot be opened ends
// the program with a one-line report and exit status 1 instead of the toolkit's abort.
#include <QApplication>
#include <memory>

namespace brenvix {

// Creates the application; `argc` must outlive it. When the toolkit cannot start (no display, an
// unreachable one, no usable platform plugin), writes "brenvix: cannot open the window system:
// <reason>" as the only line on standard error and ends the process with status 1. Messages the
// toolkit writes while it starts successfully are passed on unchanged afterwards.
std::unique_ptr<QApplication> open_application(int& argc, char** argv);

}  // namespace brenvix
