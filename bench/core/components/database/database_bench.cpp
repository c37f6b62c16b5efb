// The store's speed: a statement's round trip through the worker, a bulk
// catalogue insert in one transaction, and how soon a watched query follows
// a commit.

#include "core/components/database/app_database.h"
#include "core/components/database/tables/pos/items_table.h"
#include "core/components/database/tables/sync/outbox_ops_table.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <optional>

#include <benchmark/benchmark.h>

#include "support/bench_await.h"

using namespace zarvo;

using zarvo::bench::await;

namespace {

// Runs the event loop until the task is done.

struct DatabaseStore {
    // Declared before db because members are destroyed in reverse order: the destructor body
    // closes the store, then db goes, and only then is the folder holding db.sqlite removed. The
    // initialiser of db also reads dir.path().
    QTemporaryDir dir;
    std::unique_ptr<AppDatabase> db = std::make_unique<AppDatabase>(createExecutor(QDir(dir.path()).filePath(QStringLiteral("db.sqlite"))));
    DatabaseStore() { await(db->ensureOpen()); }
    ~DatabaseStore() { await(db->closeForExit()); }
};

// Sorts the caller's samples in place and picks by index, so micros must not be empty. With 200
// samples p50 is index 100 and p99 index 198; with 10 samples p99 is index 9, the slowest one.
void reportDatabasePercentiles(benchmark::State& state, std::vector<double>& micros)
{
    std::sort(micros.begin(), micros.end());
    state.counters["p50_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
}

void BM_TrivialSelectRoundTrip(benchmark::State& state)
{
    DatabaseStore store;
    std::vector<double> micros;
    for (auto _ : state) {
        // Each pass gets its own timer because the library reports an average over the iterations,
        // while percentiles need the single samples.
        QElapsedTimer timer;
        timer.start();
        const db::QueryResult result = await(store.db->select(db::Statement("SELECT 1")));
        micros.push_back(double(timer.nsecsElapsed()) / 1000.0);
        benchmark::DoNotOptimize(result.size());
    }
    reportDatabasePercentiles(state, micros);
}
BENCHMARK(BM_TrivialSelectRoundTrip)->Unit(benchmark::kMicrosecond);

// The varying values follow from id alone, so repeated runs write the same rows. Id 205 gives
// barcode 6280000000205 (the id padded to ten digits), price 12.5 + 5 = 17.5 and quantity 5.
ItemsCompanion catalogueItem(qint64 id)
{
    // What a back-end item record turns into: every column but minimum_quantity present.
    ItemsCompanion item = ItemsCompanion::insert(QStringLiteral("{\"en\":\"Item %1\",\"ar\":\"صنف %1\"}").arg(id));
    item.id = id;
    item.sku = QStringLiteral("SKU-%1").arg(id);
    item.barcode = QStringLiteral("628%1").arg(id, 10, 10, QLatin1Char('0'));
    item.brand = std::nullopt;
    item.division = std::nullopt;
    item.price = 12.5 + double(id % 100);
    item.costPrice = 8.25;
    item.image = QStringLiteral("https://cdn.example/items/%1.png").arg(id);
    item.taxPercent = 15.0;
    item.taxCategory = QStringLiteral("S");
    item.taxExemptionReasonCode = std::nullopt;
    item.taxExemptionReason = std::nullopt;
    item.standardCode = QStringLiteral("STD%1").arg(id);
    item.standardCodeType = QStringLiteral("gtin");
    item.gtin = std::nullopt;
    item.type = QStringLiteral("product");
    item.wasfatyCode = std::nullopt;
    item.wasfatyGenericCode = std::nullopt;
    item.genericName = std::nullopt;
    item.description = QStringLiteral("{\"en\":\"A catalogue item\"}");
    item.slug = QStringLiteral("item-%1").arg(id);
    item.discontinueDate = std::nullopt;
    item.isActive = true;
    item.manufacturerId = 7;
    item.alertTitle = std::nullopt;
    item.alertDescription = std::nullopt;
    item.extraFields = std::nullopt;
    item.quantity = id % 50;
    item.createdAt = QDateTime::fromSecsSinceEpoch(1700000000 + id, Qt::UTC);
    item.updatedAt = QDateTime::fromSecsSinceEpoch(1710000000 + id, Qt::UTC);
    item.deletedAt = std::nullopt;
    return item;
}

void BM_Insert100kItemsInOneTransaction(benchmark::State& state)
{
    DatabaseStore store;
    constexpr qint64 kCount = 100000;
    for (auto _ : state) {
        QElapsedTimer build;
        build.start();
        db::Batch batch;
        batch.reserve(size_t(kCount));
        for (qint64 id = 1; id <= kCount; ++id) {
            batch.insertOnConflictUpdate(catalogueItem(id));
        }
        // Counters are assigned, not summed, so build_ms and write_ms show the last pass; the
        // library's own time covers building and writing together.
        state.counters["build_ms"] = double(build.elapsed());
        QElapsedTimer write;
        write.start();
        await(store.db->batch(std::move(batch)));
        state.counters["write_ms"] = double(write.elapsed());
        state.PauseTiming();
        // Empties the table outside the timing. The next pass uses ids 1 to 100000 again, and with
        // the old rows in place it would measure conflict updates instead of inserts.
        await(store.db->execute(db::Statement("DELETE FROM items")));
        state.ResumeTiming();
    }
    state.counters["items"] = double(kCount);
}
BENCHMARK(BM_Insert100kItemsInOneTransaction)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_WatchedQueryRerunAfterCommit(benchmark::State& state)
{
    DatabaseStore store;
    Watch<qint64> watch = store.db->watch<qint64>(db::Statement("SELECT count(*) FROM outbox_ops"),
                                                  [](const db::QueryResult& r) { return db::readInteger(r.at(0, 0), {}); });
    QObject context;
    // No count can be -1, so it marks that no result has come yet. The loop below waits for the
    // first one, which keeps the initial query out of the samples.
    qint64 latest = -1;
    watch.listen(&context, [&](const qint64& value) { latest = value; });
    while (latest < 0) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    std::vector<double> afterCommit;
    qint64 serial = 0;
    for (auto _ : state) {
        ++serial;
        await(store.db->insert(OutboxOpsCompanion::insert(QStringLiteral("order"), QStringLiteral("-1"), QStringLiteral("{}"),
                                                          QStringLiteral("k%1").arg(serial))));
        // Started once the insert has been awaited, so a sample leaves out the insert itself. If
        // the new count already arrived during that await, the loop is skipped and the sample is
        // close to zero.
        QElapsedTimer timer;
        timer.start();
        // The store began empty and each pass adds one row, so the count equals serial once the
        // watch has caught up.
        while (latest != serial) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        afterCommit.push_back(double(timer.nsecsElapsed()) / 1000.0);
    }
    reportDatabasePercentiles(state, afterCommit);
}
BENCHMARK(BM_WatchedQueryRerunAfterCommit)->Unit(benchmark::kMicrosecond);

} // namespace
