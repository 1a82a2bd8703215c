/*
 * Turns measured durations into the medians, units and verdict words that the benchmark prints.
 */
#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

// What every figure of the benchmark is reported with.
namespace figures {

// Sorts its own copy, so the caller's order is kept. It needs at least one value; {4, 1, 3, 2}
// gives 2.5.
inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

inline double Milliseconds(std::chrono::steady_clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

inline double Microseconds(std::chrono::steady_clock::duration duration) {
    return std::chrono::duration<double, std::micro>(duration).count();
}

inline const char* Verdict(bool met) {
    return met ? "within target" : "OVER TARGET";
}

}  // namespace figures
