#pragma once

// Timing for the benchmark harnesses. Every figure they print is a ratio against a
// baseline measured in the same run on the same machine, so the figures compare across
// machines; the absolute times are printed beside them for orientation only.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace dz::bench {

using Clock = std::chrono::steady_clock;

// The median of `rounds` timings of `body`, each over `iterations` calls, per call.
inline double MedianSeconds(const std::function<void()>& body, int iterations, int rounds = 7) {
  std::vector<double> perCall;
  body(); // warm caches and lazy initialisation
  for (int round = 0; round < rounds; ++round) {
    const auto start = Clock::now();
    for (int i = 0; i < iterations; ++i) {
      body();
    }
    const std::chrono::duration<double> took = Clock::now() - start;
    perCall.push_back(took.count() / iterations);
  }
  std::sort(perCall.begin(), perCall.end());
  return perCall[perCall.size() / 2];
}

inline std::string Milliseconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f ms", seconds * 1e3);
  return text;
}

// One line of a result table: what, its time, the baseline's, and the ratio.
inline void Report(const std::string& what, double seconds, const std::string& baseline,
                   double baselineSeconds) {
  std::printf("%-44s %12s   %-30s %12s   ratio %6.2f\n", what.c_str(),
              Milliseconds(seconds).c_str(), baseline.c_str(),
              Milliseconds(baselineSeconds).c_str(), seconds / baselineSeconds);
}

} // namespace dz::bench
