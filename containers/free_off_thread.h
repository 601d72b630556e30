#pragma once
// Frees a large container on a short thread of its own, then gives the allocator's free pages
// back to the system: millions of small frees and the trim would otherwise hold up the caller.
#include <cstddef>
#include <memory>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "containers/bounded_ring.h"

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

// Below this many slots a ring's dropped storage is freed where it is dropped: a thread costs more.
inline constexpr std::size_t kFreeOffThreadSlots = 4096;

// BoundedRing::set_bound, with the storage the ring leaves (the elements a lower bound drops) freed
// off the calling thread when it is large: lowering a bound of millions to a few drops them all.
template <class T>
void set_bound_off_thread(BoundedRing<T>& ring, std::size_t bound) {
  free_off_thread_if_large(ring.set_bound_taking_dropped(bound), kFreeOffThreadSlots);
}

// BoundedRing::clear, with the elements freed off the calling thread when there are many; the bound
// stays.
template <class T>
void clear_off_thread(BoundedRing<T>& ring) {
  const std::size_t bound = ring.bound();
  set_bound_off_thread(ring, 0);
  ring.set_bound(bound);
}

}  // namespace brenvix
