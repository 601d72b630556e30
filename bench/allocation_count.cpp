// The program's replacement of the global operator new: a counted thread adds one to the shared
// count per allocation; memory comes from malloc as usual. The other forms of operator new and
// every operator delete of the standard library forward to these two.
#include "bench/allocation_count.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace brenvix::bench {
namespace {

std::atomic<std::uint64_t> allocations{0};
thread_local bool counted = false;

void note_allocation() noexcept {
  if (counted) allocations.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

void count_allocations_of_this_thread() noexcept {
  counted = true;
}

std::uint64_t counted_allocations() noexcept {
  return allocations.load(std::memory_order_relaxed);
}

}  // namespace brenvix::bench

void* operator new(std::size_t size) {
  brenvix::bench::note_allocation();
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}

void* operator new(std::size_t size, std::align_val_t alignment) {
  brenvix::bench::note_allocation();
  const auto align = static_cast<std::size_t>(alignment);
  const std::size_t rounded = (size + align - 1) / align * align;
  if (void* memory = std::aligned_alloc(align, rounded == 0 ? align : rounded)) return memory;
  throw std::bad_alloc();
}

void operator delete(void* memory) noexcept {
  std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
  std::free(memory);
}

void operator delete(void* memory, std::align_val_t) noexcept {
  std::free(memory);
}

void operator delete(void* memory, std::size_t, std::align_val_t) noexcept {
  std::free(memory);
}
