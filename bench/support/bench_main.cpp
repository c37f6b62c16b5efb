// Benchmark main: a Qt application offscreen, then Google Benchmark.
//
// --zarvo_benchmark=<name>[,<name>...] runs those benchmarks of the program
// (a benchmark is what one zarvo_add_benchmark declares); without it every
// benchmark runs, or the ones --benchmark_filter names.

#include "core/logging/logger.h"
#include "support/bench_index.h"

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include <benchmark/benchmark.h>

namespace {

// The equals sign is part of the match, so whatever follows it is the list of names. An argument
// without it stays in argv and is refused later as unrecognized.
constexpr const char* kBenchmarkFlag = "--zarvo_benchmark=";

// Goes over the index twice, so that the benchmarks that can run here come first and those with a
// null filter, which need their own program, come last.
void printBenchmarks()
{
    std::fprintf(stderr, "Benchmarks of this program:\n");
    for (const auto& entry : zarvo::bench::benchmarkIndex()) {
        if (entry.filter) {
            std::fprintf(stderr, "  %s\n", entry.name);
        }
    }
    for (const auto& entry : zarvo::bench::benchmarkIndex()) {
        if (!entry.filter) {
            std::fprintf(stderr, "  %s (a program of its own: %s)\n", entry.name, entry.program);
        }
    }
}

// The filter of the named benchmarks; empty when a name is unknown.
std::string filterOf(const std::string& names)
{
    std::string filter;
    size_t from = 0;
    // For "a,b" the names start at 0 and 2, then from becomes 4 and the loop ends. Because of <=,
    // an empty list or a trailing comma still yields an empty name, which is looked up like the
    // others.
    while (from <= names.size()) {
        const size_t comma = std::min(names.find(',', from), names.size());
        const std::string name = names.substr(from, comma - from);
        const zarvo::bench::BenchmarkIndexEntry* found = nullptr;
        for (const auto& entry : zarvo::bench::benchmarkIndex()) {
            if (name == entry.name) {
                found = &entry;
            }
        }
        if (!found) {
            std::fprintf(stderr, "No benchmark named \"%s\" in this program.\n", name.c_str());
            return {};
        }
        if (!found->filter) {
            std::fprintf(stderr, "Benchmark \"%s\" is a program of its own: %s --zarvo_benchmark=%s\n", name.c_str(),
                         found->program, name.c_str());
            return {};
        }
        // Google Benchmark reads the filter as a regular expression, so | selects the functions of
        // either benchmark.
        filter += (filter.empty() ? "" : "|") + std::string(found->filter);
        from = comma + 1;
    }
    return filter;
}

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin when the QApplication is built, so this must come before it. A
    // value already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Our own flag, taken out before Google Benchmark reads the rest.
    std::string names;
    // Kept apart from names, which is also empty for a bare "--zarvo_benchmark="; that case must
    // reach filterOf() and not run everything.
    bool named = false;
    bool filtered = false;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], kBenchmarkFlag, std::strlen(kBenchmarkFlag)) == 0) {
            names = argv[i] + std::strlen(kBenchmarkFlag);
            named = true;
            continue;
        }
        filtered = filtered || std::strncmp(argv[i], "--benchmark_filter", 18) == 0;
        // kept never passes i, so the arguments can be moved down in place.
        argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
    std::string filter;
    if (named) {
        if (filtered) {
            std::fprintf(stderr, "Give --zarvo_benchmark or --benchmark_filter, not both (a benchmark function's "
                                 "name is unique in its program: the filter alone selects it).\n");
            return 1;
        }
        filter = filterOf(names);
        if (filter.empty()) {
            printBenchmarks();
            return 1;
        }
    }
    // Qt takes its own options out of argc and argv here, before the check for unrecognized ones.
    QApplication app(argc, argv);
    zarvo::logger().setEchoToStandardError(false);
    ::benchmark::Initialize(&argc, argv);
    if (::benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    // Empty now means the flag was not given, since a bad name has already returned;
    // --benchmark_filter then applies if present.
    if (filter.empty()) {
        ::benchmark::RunSpecifiedBenchmarks();
    } else {
        ::benchmark::RunSpecifiedBenchmarks(filter);
    }
    ::benchmark::Shutdown();
    return 0;
}
