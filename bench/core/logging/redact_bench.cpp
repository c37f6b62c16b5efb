/*
 * Measures how fast redactSecrets goes through one event text of about a thousand characters, in
 * which a few secrets follow many ordinary order lines.
 */
#include "core/logging/redact.h"

#include <benchmark/benchmark.h>

namespace {

// A 1 KB event text with a few secrets among ordinary fields.
QString logRecord()
{
    QString text = QStringLiteral("PosOrdersEvent.finalize(order: OrderDraft(id: -12, uuid: draft-4f1c, lines: [");
    for (int i = 0; text.size() < 900; ++i) {
        text += QStringLiteral("Line(item: %1, qty: 2, price: 11.50), ").arg(i);
    }
    text += QStringLiteral("], pin: 1234, userToken: 'abc.def.ghi', api_key=\"k-123\", note: fine)");
    return text.left(1024);
}

void BM_RedactSecrets1KB(benchmark::State& state)
{
    const QString record = logRecord();
    for (auto _ : state) {
        benchmark::DoNotOptimize(zarvo::redactSecrets(record));
    }
    // A QString holds UTF-16, so each of its units counts as two bytes.
    state.SetBytesProcessed(int64_t(state.iterations()) * record.size() * 2);
}
BENCHMARK(BM_RedactSecrets1KB);

} // namespace
