// The timing loop the drawing and page benchmarks share: a function called in batches of 16 until
// a time has passed, after one call that warms the caches and the page tables.
#pragma once
#include <chrono>

namespace yorv::bench {

// Calls fn until `seconds` have passed; returns calls per second.
template <typename Fn>
double Rate(Fn fn, double seconds) {
  using Clock = std::chrono::steady_clock;
  fn();
  long calls = 0;
  auto start = Clock::now();
  double elapsed = 0;
  while (elapsed < seconds) {
    for (int i = 0; i < 16; ++i) fn();
    calls += 16;
    elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  }
  return calls / elapsed;
}

// Milliseconds per call of fn, timed for `seconds`.
template <typename Fn>
double MsPer(Fn fn, double seconds) {
  return 1e3 / Rate(fn, seconds);
}

} // namespace yorv::bench
