#pragma once

// The spread of a benchmark's own timings, as counters beside its mean:
// p50, p95, p99 and the longest, named "<prefix>p50_<unit>" and so on.

#include <algorithm>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace zarvo::bench {

// `values` are in `unit` already; nothing is reported for none.
inline void reportPercentiles(benchmark::State& state, std::vector<double> values, const std::string& unit = "ms",
                              const std::string& prefix = {})
{
    if (values.empty()) {
        return;
    }
    std::sort(values.begin(), values.end());
    const auto at = [&values](std::size_t percent) {
        return values[std::min(values.size() - 1, values.size() * percent / 100)];
    };
    state.counters[prefix + "p50_" + unit] = values[values.size() / 2];
    state.counters[prefix + "p95_" + unit] = at(95);
    state.counters[prefix + "p99_" + unit] = at(99);
    state.counters[prefix + "max_" + unit] = values.back();
}

} // namespace zarvo::bench
