#pragma once

// What the one-shot benchmark programs share: wall-clock timing, peak memory and the printed
// figure lines.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace purso::bench {

inline double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

template <class F>
double timed(F&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

inline void report(const std::string& what, double milliseconds, std::size_t count = 0) {
    std::printf("%-40s %10.1f ms", what.c_str(), milliseconds);
    if (count) std::printf("  (%zu entries)", count);
    std::printf("\n");
    std::fflush(stdout);
}

}  // namespace purso::bench
