// The benchmarks of one program, each with the filter that selects its
// benchmark functions. zarvo_add_benchmark generates each program's index.

#pragma once

#include <vector>

namespace zarvo::bench {

struct BenchmarkIndexEntry {
    const char* name;
    const char* filter;
};

const std::vector<BenchmarkIndexEntry>& benchmarkIndex();

} // namespace zarvo::bench
