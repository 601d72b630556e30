#pragma once
// Counts the heap allocations made by chosen threads of a benchmark program. Linking
// allocation_count.cpp replaces the global operator new of the whole program; a thread that calls
// `count_allocations_of_this_thread` has each of its later allocations added to one shared count.
#include <cstdint>

namespace brenvix::bench {

// From now on, every operator new on the calling thread is counted.
void count_allocations_of_this_thread() noexcept;

// Allocations counted so far, over every counted thread.
std::uint64_t counted_allocations() noexcept;

}  // namespace brenvix::bench
