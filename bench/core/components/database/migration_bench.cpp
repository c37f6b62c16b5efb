// Carrying large files forward: a v7 file with a busy till's sales,
// catalogue and customers to 44, and a v41 file with many signed documents
// through step 42's table rebuild. Reports the time of the opening and the
// rise of the process's peak resident memory during it (Linux), once for
// each size so that growth with the data shows.

#include "versioned_file.h"

#include "core/app_session/domain/app_session_entries.h"
#include "core/cache/cache_manager.h"
#include "core/cache/preferences_store.h"
#include "core/components/database/app_database.h"
#include "core/components/database/column_cipher.h"
#include "core/components/database/migrations/schema_changer.h"
#include "core/components/database/typed/table_info.h"
#include "support/in_memory_secure_storage.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "support/bench_await.h"

using namespace zarvo;
using namespace zarvo::test;

using zarvo::bench::await;

namespace {

// kB from a line of /proc/self/status ("VmHWM:   1234 kB").
qint64 statusKb(const char* field)
{
    // The field is passed with its colon, and the number is what follows it: "VmHWM:   1234 kB"
    // loses the field name, is trimmed to "1234 kB" and yields 1234. The result is -1 if the file
    // can't be opened or has no such line.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    // Read whole instead of line by line until the end, because files under /proc report a size of
    // zero.
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field)) {
            return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').first().toLongLong();
        }
    }
    return -1;
}

// Starts the peak ("high-water mark") again from the current size.
void resetPeak()
{
    // If this file can't be opened the peak is left as it was, and VmHWM then still includes
    // earlier work such as filling the test file. The write is flushed when refs is closed on
    // return.
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly)) {
        refs.write("5");
    }
}

// Gives the table's definition as the program holds it now, not as it stood in the old schema
// version.
QString createCurrent(const char* table) { return migration::requireTable(QLatin1String(table)).createStatement(); }

// Opens (and so upgrades) the file; seconds taken and peak rise in MB.
std::pair<double, double> openMeasured(const QString& folder, const QString& path)
{
    // One in-memory keyring stands behind both the secure store and the column cipher's own
    // CacheManager, so what one of them stores there the other can find.
    auto keyring = std::make_shared<InMemorySecureStorage>();
    auto secureStore = std::make_shared<CacheManager>(keyring);
    std::shared_ptr<PreferencesStore> preferences = await(PreferencesStore::open(QDir(folder).filePath(QStringLiteral("preferences.json"))));
    MigrationServices services;
    services.secureStore = secureStore;
    services.sessionEntries = std::make_shared<StoredAppSessionEntries>(preferences, secureStore);
    AppDatabase db(createExecutor(path), services);
    // Set before ensureOpen, which runs the upgrade, so the cipher is in place for the whole of
    // it.
    db.setColumnCipher(std::make_shared<ColumnCipher>(CacheManager(keyring)));

    // The peak is reset before the current size is read, so memory used while seeding the file
    // does not count as part of the rise.
    resetPeak();
    const qint64 before = statusKb("VmRSS:");
    QElapsedTimer timer;
    timer.start();
    await(db.ensureOpen());
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    // Read before the store is closed, so that neither the time nor the peak includes the closing.
    // Where /proc is absent both readings are -1 and the rise comes out as 0.
    const qint64 peak = statusKb("VmHWM:");
    await(db.closeForExit());
    return {seconds, double(peak - before) / 1024.0};
}

// Scale multiplies every table but the single session: scale 2 gives 100000 orders with 300000
// order lines, 40000 items and 20000 customers. The orders all point at session 5, so that row has
// to exist under this id.
void buildBusyV7(const QString& path, int scale)
{
    const int orders = 50000 * scale;
    const int items = 20000 * scale;
    const int customers = 10000 * scale;
    VersionedFile file(path, 7);
    file.insert(QStringLiteral("pos_sessions"), {{"id", 5}, {"opened_at", 1700000000}, {"status", "open"}});
    file.insertMany(QStringLiteral("items"), items, [](int i) {
        return SeedRow{{"id", i + 1},
                       {"name", QString(QStringLiteral("{\"en\":\"Item %1\",\"ar\":\"صنف %1\"}").arg(i))},
                       {"sku", QString(QStringLiteral("SKU-%1").arg(i))},
                       {"barcode", QString(QStringLiteral("628%1").arg(i, 10, 10, QLatin1Char('0')))},
                       {"price", 12.5 + i % 100},
                       {"tax_percent", 15.0}};
    });
    // One quantity row for each item, joined through the same i + 1 that the items use as their
    // id. For i = 47 the quantity is 7 and the minimum 2.
    file.insertMany(QStringLiteral("item_quantities"), items, [](int i) {
        return SeedRow{{"id", i + 1}, {"item_id", i + 1}, {"quantity", i % 40}, {"minimum_quantity", i % 5}};
    });
    file.insertMany(QStringLiteral("customers"), customers, [](int i) {
        return SeedRow{{"id", i + 1}, {"global_id", QString(QStringLiteral("G-%1").arg(i))},
                       {"full_name", QString(QStringLiteral("Customer %1").arg(i))},
                       {"phone_number", QString(QStringLiteral("05%1").arg(i, 8, 10, QLatin1Char('0')))}};
    });
    file.insertMany(QStringLiteral("orders"), orders, [](int i) {
        return SeedRow{{"id", i + 1},           {"status", "completed"},         {"pos_session_id", 5},
                       {"subtotal", 100.0},     {"tax_amount", 15.0},            {"total_price", 115.0},
                       {"customer_id", i % 97}, {"reference_number", QString(QStringLiteral("POS-%1").arg(i))},
                       {"created_at", 1700000000 + i}};
    });
    // The sales tables arrive with steps 10 and 11 (CREATE TABLE IF NOT
    // EXISTS keeps them): made here so their rows are in the file throughout.
    file.exec(createCurrent("order_items"));
    file.exec(createCurrent("order_tenders"));
    // Three lines to an order by integer division: i = 0, 1, 2 belong to order 1 and i = 3 starts
    // order 2. The item ids wrap at 20000, the item count at scale 1, so they exist at larger
    // scales too.
    file.insertMany(QStringLiteral("order_items"), orders * 3, [](int i) {
        return SeedRow{{"order_id", i / 3 + 1}, {"item_id", i % 20000 + 1}, {"name", "Item"}, {"price", 33.33},
                       {"quantity", 1 + i % 3},  {"tax_percent", 15.0},       {"row_total", 33.33}};
    });
    // One tender for each order, for the full 115.0 of its total_price, alternating between cash
    // (even i) and card (odd i).
    file.insertMany(QStringLiteral("order_tenders"), orders, [](int i) {
        return SeedRow{{"order_id", i + 1}, {"method", i % 2 ? "card" : "cash"}, {"amount", 115.0}, {"status", "captured"}};
    });
}

void BM_UpgradeBusyV7FileTo44(benchmark::State& state)
{
    const int scale = int(state.range(0));
    for (auto _ : state) {
        // A new folder and file on each pass: the upgrade changes the file in place, so opening
        // the same one again would have nothing left to upgrade.
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath(QStringLiteral("db.sqlite"));
        buildBusyV7(path, scale);
        // Taken before the opening, so this is the size of the old file and not of the upgraded
        // one.
        state.counters["file_mb"] = double(QFileInfo(path).size()) / (1024.0 * 1024.0);
        const auto [seconds, peakMb] = openMeasured(dir.path(), path);
        // Only the opening counts as the iteration's time. Building the file is left out, which is
        // why the benchmark is registered with UseManualTime.
        state.SetIterationTime(seconds);
        state.counters["peak_rise_mb"] = peakMb;
    }
    // Repeats the 50000 orders per scale step of buildBusyV7; the two must change together.
    state.counters["orders"] = 50000.0 * scale;
}
BENCHMARK(BM_UpgradeBusyV7FileTo44)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_UpgradeV41SignedDocumentsTo44(benchmark::State& state)
{
    // The XML text below is made once and shared by all rows: 12288 bytes become 16384 Base64
    // characters, so 25000 documents hold about 390 MB of it and 50000 twice that.
    const int documents = int(state.range(0));
    // About 12 KB of signed XML, Base64 as stored.
    const QString xml = QString::fromLatin1(QByteArray(12 * 1024, 'x').toBase64());
    for (auto _ : state) {
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath(QStringLiteral("db.sqlite"));
        {
            // The inner block ends this object's life before the file is measured and opened by
            // the store.
            VersionedFile file(path, 41);
            file.insert(QStringLiteral("zatca_egs"), {{"tenant_id", "t-1"}, {"environment", "production"}, {"unit_key", "U1"},
                                                      {"state", "ready"}, {"pending_action", "none"}});
            file.insertMany(QStringLiteral("zatca_documents"), documents, [&xml](int i) {
                // The row number as eight hex digits keeps each uuid distinct: i = 255 gives
                // 000000ff-0000-4000-8000-000000000000. The same value serves as invoice_uuid and
                // order_uuid.
                const QString uuid = QStringLiteral("%1-0000-4000-8000-000000000000").arg(i, 8, 16, QLatin1Char('0'));
                return SeedRow{{"id", i + 1},
                               {"unit_key", "U1"},
                               {"icv", i + 1},
                               {"invoice_uuid", uuid},
                               {"invoice_number", QString(QStringLiteral("INV-%1").arg(i + 1))},
                               {"document_type", "simplified_invoice"},
                               {"pih", "NWZlY2ViNjZmZmM4NmYzOGQ5NTI3ODZjNmQ2OTZjNzljMmRiYzIzOWRkNGU5MWI0NjcyOWQ3M2EyN2ZiNTdlOQ=="},
                               {"invoice_hash", "bG9yZW0gaXBzdW0gZG9sb3Igc2l0IGFtZXQsIGNvbnNlY3RldHVy"},
                               {"signature", "MEUCIQDx3m9bZ2l2ZW4gc2lnbmF0dXJlIGZvciB0ZXN0aW5nIG9ubHk="},
                               {"qr_tlv_base64", "AQxBY21lIFRyYWRpbmcCDzMwMDAwMDAwMDAwMDAwMw=="},
                               {"signed_xml_base64", xml},
                               {"issued_at_utc", 1700000000 + i},
                               {"certificate_fingerprint", "FP"},
                               {"order_uuid", uuid}};
            });
        }
        state.counters["file_mb"] = double(QFileInfo(path).size()) / (1024.0 * 1024.0);
        const auto [seconds, peakMb] = openMeasured(dir.path(), path);
        state.SetIterationTime(seconds);
        state.counters["peak_rise_mb"] = peakMb;
    }
    state.counters["documents"] = double(documents);
}
BENCHMARK(BM_UpgradeV41SignedDocumentsTo44)->Arg(25000)->Arg(50000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
