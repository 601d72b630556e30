#pragma once
// Event handlers never take the process down: an error that leaves a handler ends only that
// call, is reported on standard error, and the event loop goes on.
#include <cstdio>
#include <exception>
#include <utility>

namespace brenvix {

// The returned callable ignores whatever the signal passes (a checked state, an index).
template <class Handler>
auto guarded(const char* name, Handler handler) {
  return [name, handler = std::move(handler)](auto&&...) {
    try {
      handler();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "Error in handler %s: %s\n", name, e.what());
    } catch (...) {
      std::fprintf(stderr, "Error in handler %s\n", name);
    }
  };
}

}  // namespace brenvix
