#pragma once
// Frees a large container on a short thread of its own, then gives the allocator's free pages
// back to the system: millions of small frees and the trim would otherwise hold up the caller.
#include <cstddef>
#include <memory>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace brenvix {

// Drops the last reference to `owned` off the calling thread; when no thread can be had it is
// freed here instead.
template <class T>
void free_off_thread(std::shared_ptr<T> owned) {
  try {
    std::thread([owned = std::move(owned)]() mutable {
      owned.reset();
#if defined(__GLIBC__)
      malloc_trim(0);
#endif
    }).detach();
  } catch (const std::system_error&) {
    owned.reset();
  }
}

// Takes `items` away and frees them off the calling thread when they are at least `many`; fewer
// are left to the caller, as freeing them there costs less than a thread.
template <class Container>
void free_off_thread_if_large(Container&& items, std::size_t many) {
  if (items.size() < many) return;
  free_off_thread(std::make_shared<std::decay_t<Container>>(std::forward<Container>(items)));
}

}  // namespace brenvix
