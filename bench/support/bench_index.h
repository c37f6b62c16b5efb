// The benchmarks of one program, each with the filter that selects its
// benchmark functions; the shared program's index also names the programs
// of the benchmarks built on their own. zarvo_add_benchmark generates each
// program's index.

#pragma once

#include <vector>

namespace zarvo::bench {

struct BenchmarkIndexEntry {
    const char* name;
    const char* filter;  // null: in another program
    const char* program; // that program, in the same folder
};

const std::vector<BenchmarkIndexEntry>& benchmarkIndex();

} // namespace zarvo::bench
