// A cache hit: the lookup a picture view makes before it shows a picture.

#include "core/cache/downloaded_file_cache.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <benchmark/benchmark.h>

#include "support/bench_await.h"

using namespace zarvo;

using zarvo::bench::await;

static void BM_ImageCacheHitLookup(benchmark::State& state)
{
    QTemporaryDir dir;
    const int entries = int(state.range(0));
    {
        // Let the cache make its index, then seed it and the files directly:
        // downloading is not what is measured.
        DownloadedFileCache seed({"bench", entries, std::chrono::hours(720), dir.path()});
        await(seed.cachedFile(QStringLiteral("none")));
    }
    sqlite3* db = nullptr;
    sqlite3_open(QDir(dir.path()).filePath("index.sqlite").toUtf8().constData(), &db);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    for (int i = 0; i < entries; ++i) {
        const QString file = QString("f%1").arg(i);
        QFile f(QDir(dir.path()).filePath(file));
        f.open(QIODevice::WriteOnly);
        f.write("x");
        const QByteArray sql = QString("INSERT INTO entries VALUES ('item_%1', '%2', '', %3, %3)")
                                   .arg(i).arg(file).arg(now).toUtf8();
        sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);

    DownloadedFileCache cache({"bench", entries, std::chrono::hours(720), dir.path()});
    // The index is read once, at the first lookup.
    await(cache.cachedFile(QStringLiteral("item_0")));
    int i = 0;
    for (auto _ : state) {
        const QString key = QStringLiteral("item_") + QString::number(i++ % entries);
        // A hit on a read index answers on the spot: no worker round trip.
        auto lookup = cache.cachedFile(key);
        if (!lookup.isReady()) {
            state.SkipWithError("a cache hit waited for the index");
            break;
        }
        auto file = await(std::move(lookup));
        benchmark::DoNotOptimize(file);
        benchmark::DoNotOptimize(cache.isStale(key));
    }
}
BENCHMARK(BM_ImageCacheHitLookup)->Arg(10000);
