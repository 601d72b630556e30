// A file of a low folder that calls a function of a folder above it or beside it. Each
// BRENVIX_CALLS_* switch adds one such call; tests/layers/CMakeLists.txt builds the program against
// the low folder's library alone, where the call must stay unresolved, and once with every call and
// every library, where it must link.
#include <string>
#include <vector>

#if defined(BRENVIX_CALLS_ANALYSIS)
#include "analysis/window_functions.h"
#endif
#if defined(BRENVIX_CALLS_ACQUISITION)
#include "acquisition/column_names.h"
#endif
#if defined(BRENVIX_CALLS_UI)
#include "ui/start_failure.h"
#endif
#if defined(BRENVIX_CALLS_WINDOW)
#include <QApplication>

#include "window/open_application.h"
#endif

int main(int argc, char** argv) {
  int calls = 0;
#if defined(BRENVIX_CALLS_ANALYSIS)
  calls += static_cast<int>(brenvix::window_values("hann", 4).size());
#endif
#if defined(BRENVIX_CALLS_ACQUISITION)
  calls += static_cast<int>(brenvix::default_column_names(2).size());
#endif
#if defined(BRENVIX_CALLS_UI)
  calls += static_cast<int>(brenvix::window_system_failure({}, "no display", false).size());
#endif
#if defined(BRENVIX_CALLS_WINDOW)
  calls += brenvix::open_application(argc, argv) != nullptr ? 1 : 0;
#endif
  (void)argc;
  (void)argv;
  return calls > 0 ? 0 : 1;
}
