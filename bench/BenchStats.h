#pragma once
// Summaries and text of the benchmark's figures.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace bench {

struct Stats {
    size_t n = 0;
    double median = 0, p99 = 0, mean = 0, max = 0;
};

inline Stats Summarize(std::vector<double> v) {
    Stats s;
    s.n = v.size();
    if (v.empty()) return s;
    std::sort(v.begin(), v.end());
    s.median = v[v.size() / 2];
    s.p99 = v[std::min(v.size() - 1, static_cast<size_t>(std::ceil(v.size() * 0.99)) - 1)];
    double sum = 0;
    for (double x : v) sum += x;
    s.mean = sum / v.size();
    s.max = v.back();
    return s;
}

template <class... Args>
std::string Fmt(const char* format, Args... args) {
    char buf[160];
    std::snprintf(buf, sizeof buf, format, args...);
    return buf;
}

// The lowest and highest of some figures, "lo..hi" in format; "-" when there are none.
inline std::string Range(const char* format, const std::vector<double>& values) {
    if (values.empty()) return "-";
    const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    return Fmt(format, *lo) + ".." + Fmt(format, *hi);
}

}  // namespace bench
