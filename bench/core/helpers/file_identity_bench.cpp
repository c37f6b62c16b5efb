// The identity of a picked 100 MB file: its SHA-256 read in chunks on a
// worker thread while the UI thread's event loop keeps running. Also reports
// the longest stall of the UI thread while the hash runs.

#include "core/helpers/file_intake.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>

namespace {

constexpr qint64 kFileBytes = 100LL * 1024 * 1024;

QString makeFile(const QTemporaryDir& dir)
{
    QFile file(dir.filePath(QStringLiteral("upload.bin")));
    file.open(QIODevice::WriteOnly);
    QByteArray block(1024 * 1024, '\0');
    for (int i = 0; i < block.size(); ++i) {
        block[i] = char(i * 31);
    }
    for (qint64 written = 0; written < kFileBytes; written += block.size()) {
        file.write(block);
    }
    return file.fileName();
}

void BM_IdentityOf100MegabytesOffTheUiThread(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = makeFile(dir);
    qint64 worstStallMs = 0;
    for (auto _ : state) {
        bool done = false;
        QString identity;
        auto run = [&]() -> QCoro::Task<void> {
            identity = co_await zarvo::fileIdentity({std::nullopt, QStringLiteral("upload.bin"), path, kFileBytes},
                                                    kFileBytes + 1);
            done = true;
        };
        auto task = run();
        // The UI thread's turns while the hash runs: none may wait long.
        QElapsedTimer turn;
        turn.start();
        while (!done) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            worstStallMs = std::max(worstStallMs, turn.restart());
        }
        benchmark::DoNotOptimize(identity);
    }
    state.counters["ui_stall_ms"] = double(worstStallMs);
    state.SetBytesProcessed(state.iterations() * kFileBytes);
}
BENCHMARK(BM_IdentityOf100MegabytesOffTheUiThread)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
