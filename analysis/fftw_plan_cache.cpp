#include "analysis/fftw_plan_cache.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace brenvix {
namespace {

// The lengths a session meets are few once the window is full, but while the data fill up the
// window every redraw may bring a new length; keeping only the most recently used plans bounds
// the memory.
constexpr std::size_t kMaxCachedPlans = 8;

std::mutex& planner_mutex() {
  static std::mutex mutex;
  return mutex;
}

struct PlanDeleter {
  void operator()(fftw_plan_s* plan) const {
    const std::lock_guard lock(planner_mutex());
    fftw_destroy_plan(plan);
  }
};
using SharedPlan = std::shared_ptr<fftw_plan_s>;

struct CacheEntry {
  std::size_t n;
  SharedPlan plan;
  std::uint64_t last_use;
};

// Guarded by planner_mutex().
std::vector<CacheEntry>& plan_cache() {
  static std::vector<CacheEntry> cache;
  return cache;
}
std::uint64_t use_counter = 0;

// Finds or makes the plan of length n. FFTW_ESTIMATE keeps the first use of a length cheap (a
// large odd length still takes some 100 ms, which is why the view transforms on its worker) and
// leaves the arrays alone, so the caller's own buffers can serve for planning.
SharedPlan plan_for(std::size_t n, const RfftBuffers& buffers) {
  SharedPlan evicted;  // declared before the lock: destroyed (which locks again) after unlocking
  const std::lock_guard lock(planner_mutex());
  auto& cache = plan_cache();
  ++use_counter;
  for (auto& entry : cache) {
    if (entry.n == n) {
      entry.last_use = use_counter;
      return entry.plan;
    }
  }
  fftw_plan raw = fftw_plan_dft_r2c_1d(static_cast<int>(n), buffers.in, buffers.out, FFTW_ESTIMATE);
  if (raw == nullptr) throw std::runtime_error("FFTW could not plan a transform of " + std::to_string(n));
  SharedPlan plan(raw, PlanDeleter{});
  if (cache.size() >= kMaxCachedPlans) {
    auto oldest = std::min_element(cache.begin(), cache.end(),
                                   [](const auto& a, const auto& b) { return a.last_use < b.last_use; });
    evicted = std::move(oldest->plan);
    cache.erase(oldest);
  }
  cache.push_back({n, plan, use_counter});
  return plan;
}

struct FftwFree {
  void operator()(void* p) const { fftw_free(p); }
};

struct ThreadBuffers {
  std::unique_ptr<double, FftwFree> in;
  std::unique_ptr<fftw_complex, FftwFree> out;
  std::size_t capacity = 0;
};

// FFTW takes the length as an int.
void check_length(std::size_t n) {
  if (n == 0) throw std::invalid_argument("a Fourier transform needs at least one value");
  if (n > static_cast<std::size_t>(INT_MAX)) {
    throw std::invalid_argument("a Fourier transform of " + std::to_string(n) + " values is too long");
  }
}

}  // namespace

RfftBuffers rfft_buffers(std::size_t n) {
  check_length(n);
  thread_local ThreadBuffers buffers;
  if (n > buffers.capacity) {
    // fftw_malloc gives FFTW's SIMD alignment, the same for every buffer, so a plan made on one
    // pair of buffers runs on any other pair through the new-array execute function.
    buffers.in.reset(static_cast<double*>(fftw_malloc(sizeof(double) * n)));
    buffers.out.reset(static_cast<fftw_complex*>(fftw_malloc(sizeof(fftw_complex) * (n / 2 + 1))));
    if (!buffers.in || !buffers.out) {
      buffers.capacity = 0;
      throw std::bad_alloc();
    }
    buffers.capacity = n;
  }
  return {buffers.in.get(), buffers.out.get()};
}

void execute_rfft(std::size_t n, const RfftBuffers& buffers) {
  check_length(n);
  const SharedPlan plan = plan_for(n, buffers);
  fftw_execute_dft_r2c(plan.get(), buffers.in, buffers.out);
}

}  // namespace brenvix
