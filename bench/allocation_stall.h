#pragma once
// How long the calling thread waits for the heap while other threads free or trim it: the window's
// thread allocates all the time, and a heap lock held elsewhere stops it.
#include <chrono>

namespace brenvix::bench {

// Allocates and frees for `period` as the window's thread does (strings and events of a few dozen
// bytes to a few kB, past what the thread's own cache serves, so that some go to the shared heap;
// some kept a while) and returns the longest single allocation, in ms.
double longest_allocation_ms(std::chrono::milliseconds period);

}  // namespace brenvix::bench
