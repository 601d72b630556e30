#pragma once
// Large buffers taken straight from the system (mmap) instead of the heap. Freeing one gives its
// pages back at once and takes none of the heap's locks, so a thread can free thousands of them
// while another thread allocates without waiting; freed to the heap, buffers this large would
// each make it sweep its lists of small free blocks, holding the lock the other thread needs.
// Where the system refuses (or has no mmap), the heap serves instead. Any thread; the memory is
// freed when the last shared owner goes.
#include <cstddef>
#include <memory>
#include <new>
#if defined(__unix__)
#include <sys/mman.h>
#endif

namespace brenvix {

namespace mapped_detail {

// Frees a buffer of map_bytes the way it was taken.
struct Release {
  std::size_t size = 0;  // of a mapping; 0 for a buffer from the heap
  void operator()(char* bytes) const noexcept {
#if defined(__unix__)
    if (size != 0) {
      ::munmap(bytes, size);
      return;
    }
#endif
    delete[] bytes;
  }
};

}  // namespace mapped_detail

// `size` bytes (uninitialised as far as the caller knows), never moved until freed. Throws
// std::bad_alloc when neither the system nor the heap has them.
inline std::shared_ptr<char[]> map_bytes(std::size_t size) {
#if defined(__unix__)
  void* mapped = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  // Should the shared owner fail to be made, the buffer is released by Release before the throw.
  if (mapped != MAP_FAILED)
    return std::shared_ptr<char[]>(static_cast<char*>(mapped), mapped_detail::Release{size});
#endif
  return std::shared_ptr<char[]>(new char[size], mapped_detail::Release{});
}

}  // namespace brenvix
