#pragma once
// The times of a benchmark's single steps (a room change, a resize, a batch on screen, a page), reported
// beside Google Benchmark's mean as counters: the mean, the 99th percentile and the worst, in milliseconds.
// A frame at 60 Hz lasts 16.7 ms; the percentile says how often a step misses one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

namespace gr::bench {

class Timings {
  public:
    void Add(double ms) { samples.push_back(ms); }
    std::size_t Count() const { return samples.size(); }

    // Counters <name>_mean_ms, <name>_p99_ms and <name>_worst_ms.
    void Report(benchmark::State& state, const std::string& name) const {
        if (samples.empty()) return;
        std::vector<double> sorted = samples;
        std::sort(sorted.begin(), sorted.end());
        const std::size_t p99 = std::size_t(std::ceil(0.99 * double(sorted.size()))) - 1;
        state.counters[name + "_mean_ms"] =
            std::accumulate(sorted.begin(), sorted.end(), 0.0) / double(sorted.size());
        state.counters[name + "_p99_ms"] = sorted[std::min(p99, sorted.size() - 1)];
        state.counters[name + "_worst_ms"] = sorted.back();
    }

  private:
    std::vector<double> samples;
};

inline double Since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

} // namespace gr::bench
