#pragma once
// Real-input DFT plans of FFTW, one per length, kept for reuse across redraws.
//
// Thread safety: any thread may call execute_rfft at any time. The cache and every call of the
// FFTW planner (creating and destroying plans) are guarded by one lock, because the planner is
// not thread-safe; executing a plan needs no lock. No other code of the program may call the FFTW
// planner except through this module.
#include <fftw3.h>

#include <cstddef>

namespace brenvix {

// Aligned work buffers of one thread, grown as needed and reused by every transform of that
// thread, so the transform allocates nothing once a length has been seen.
struct RfftBuffers {
  double* in;         // n values, to be filled by the caller
  fftw_complex* out;  // n / 2 + 1 bins after execute_rfft
};

// This thread's buffers, large enough for an n-point transform. Throws std::invalid_argument for
// n == 0 or a length beyond FFTW's int.
RfftBuffers rfft_buffers(std::size_t n);

// Transforms buffers.in (n values) into buffers.out (n / 2 + 1 bins), unscaled. The buffers must
// come from rfft_buffers(n) of the calling thread.
void execute_rfft(std::size_t n, const RfftBuffers& buffers);

}  // namespace brenvix
