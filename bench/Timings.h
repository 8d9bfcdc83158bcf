#pragma once
// The times of a benchmark's single steps (a room change, a resize, a batch on screen, a page), reported
// beside Google Benchmark's mean as counters: the mean, the 99th percentile and the worst, in milliseconds.
// A frame at 60 Hz lasts 16.7 ms; the percentile says how often a step misses one.
//
// The first steps of a run can be set apart as its warm-up: they pay once per process for what later steps
// find ready (fonts loaded at a new size, memory for a window's picture at a new size faulted in). They are
// reported as <name>_first_ms, their worst, and left out of the mean, the percentile and the worst.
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
    explicit Timings(std::size_t warmUp = 0) : warmUp(warmUp) {}
    void Add(double ms) { samples.push_back(ms); }
    std::size_t Count() const { return samples.size(); }

    // Counters <name>_mean_ms, <name>_p99_ms and <name>_worst_ms, and <name>_first_ms with a warm-up.
    void Report(benchmark::State& state, const std::string& name) const {
        const std::size_t first = std::min(warmUp, samples.size());
        if (first > 0)
            state.counters[name + "_first_ms"] = *std::max_element(samples.begin(), samples.begin() + first);
        if (samples.size() == first) return;
        std::vector<double> sorted(samples.begin() + first, samples.end());
        std::sort(sorted.begin(), sorted.end());
        const std::size_t p99 = std::size_t(std::ceil(0.99 * double(sorted.size()))) - 1;
        state.counters[name + "_mean_ms"] =
            std::accumulate(sorted.begin(), sorted.end(), 0.0) / double(sorted.size());
        state.counters[name + "_p99_ms"] = sorted[std::min(p99, sorted.size() - 1)];
        state.counters[name + "_worst_ms"] = sorted.back();
    }

  private:
    std::size_t warmUp;
    std::vector<double> samples;
};

inline double Since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

} // namespace gr::bench
