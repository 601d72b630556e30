#pragma once
// The resident memory of this process, for the benchmarks' counters (Linux: /proc/self). Each
// figure is in MB; 0 where the system does not give it.
namespace brenvix::bench {

// Starts a new peak: from now on peak_mb() counts from the size the process has now. Call it
// before a case, so that the peak is that case's and not the largest of every case before it.
void reset_peak();

// The resident set now.
double current_mb();

// The largest resident set since the last reset_peak() (since the start when there was none).
double peak_mb();

}  // namespace brenvix::bench
