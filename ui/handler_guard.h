#pragma once
// Event handlers never take the process down: an error that leaves a handler ends only that
// call, is reported on standard error, and the event loop goes on.
#include <cstdio>
#include <exception>
#include <utility>

namespace brenvix {

template <class Handler>
auto guarded(const char* name, Handler handler) {
  return [name, handler = std::move(handler)](auto&&... args) {
    try {
      handler(std::forward<decltype(args)>(args)...);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "Error in handler %s: %s\n", name, e.what());
    } catch (...) {
      std::fprintf(stderr, "Error in handler %s\n", name);
    }
  };
}

}  // namespace brenvix
