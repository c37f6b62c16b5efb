// Parsing hostile answers: one object of many keys (a fuzzed answer of
// 20,000 keys is 209 KB; one of 1.8 MB still fits under the answer cap),
// and for scale a page of ordinary records of the same size.

#include "core/helpers/json_reader.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// {"k0":0,"k1":1,…}: `keys` members, about ten bytes each.
std::string wideObject(int keys)
{
    std::string text = "{";
    for (int i = 0; i < keys; ++i) {
        if (i > 0) {
            text += ',';
        }
        text += "\"k" + std::to_string(i) + "\":" + std::to_string(i % 10);
    }
    return text + "}";
}

// A list of records of six fields, as a catalogue page holds them.
std::string recordPage(size_t bytes)
{
    std::string text = "{\"data\":[";
    for (int i = 0; text.size() < bytes; ++i) {
        if (i > 0) {
            text += ',';
        }
        text += "{\"id\":" + std::to_string(i) + ",\"name\":{\"en\":\"Item " + std::to_string(i) +
                "\",\"ar\":\"صنف\"},\"price\":\"12.50\",\"active\":true,\"stock\":7,\"tags\":[1,2]}";
    }
    return text + "]}";
}

void BM_ParseWideObject(benchmark::State& state)
{
    const std::string text = wideObject(int(state.range(0)));
    for (auto _ : state) {
        const zarvo::Json parsed = zarvo::json_reader::parse(text);
        benchmark::DoNotOptimize(parsed.size());
    }
    state.counters["bytes"] = double(text.size());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
// 20,000 keys: 209 KB, the fuzzed answer; 160,000 keys: 1.8 MB.
BENCHMARK(BM_ParseWideObject)->Arg(20000)->Arg(160000)->Unit(benchmark::kMillisecond);

void BM_ParseRecordPage(benchmark::State& state)
{
    const std::string text = recordPage(size_t(state.range(0)));
    for (auto _ : state) {
        const zarvo::Json parsed = zarvo::json_reader::parse(text);
        benchmark::DoNotOptimize(parsed.size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
// The size from which the REST client parses on a worker thread.
BENCHMARK(BM_ParseRecordPage)->Arg(256 * 1024)->Unit(benchmark::kMillisecond);

} // namespace
