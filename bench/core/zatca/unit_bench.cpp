// The till's e-invoicing unit at speed: a sale signed and committed on a
// real database file (allocate, build, hash, sign, QR, commit in one
// transaction), sustained over ten thousand sales with the chain checked
// after; and the unsent-sales question over a hundred thousand documents.
//
// The secure store is kept in memory here: the keyring is a platform edge,
// and a benchmark runs outside the tests' keyring session.

#include "core/components/database/app_database.h"
#include "core/components/database/daos/sync_dao.h"
#include "core/components/database/daos/unsent_signed_sales.h"
#include "core/helpers/money/money.h"
#include "core/platform/secure_storage.h"
#include "core/zatca/chain/chain_ledger.h"
#include "core/zatca/egs/egs_unit_store.h"
#include "core/zatca/sale/invoice_status.h"
#include "core/zatca/sale/zatca_sale_signer.h"
#include "core/zatca/zatca_canonicalizer.h"
#include "core/zatca/ubl_invoice_builder.h"
#include "core/zatca/zatca_certificate.h"
#include "core/zatca/zatca_invoice_signer.h"
#include "core/zatca/zatca_keys.h"
#include "einvoicing_ca.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <algorithm>
#include <map>
#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <ctime>
#include <optional>
#include <vector>

#include <benchmark/benchmark.h>
#include <secp256k1.h>
#include <sqlite3.h>

#include "support/bench_await.h"
#include "in_memory_secure_storage.h"

using namespace zarvo;

using zarvo::bench::await;

namespace {

using MemoryStore = zarvo::test::InMemorySecureStorage;

FiscalSnapshot unitSale(int lines)
{
    FiscalSnapshot snapshot;
    for (int i = 0; i < lines; ++i) {
        FiscalLine line;
        line.name = QStringLiteral("Item %1 صنف & co").arg(i + 1);
        line.quantity = 1 + i % 4;
        line.unitPrice = 3.25 + (i % 17) * 1.1;
        line.subtotal = halalasOf(double(line.quantity) * line.unitPrice);
        line.net = line.subtotal;
        line.vatRate = 15;
        line.vatAmount = vatHalalas(line.net, 15);
        line.lineTotal = line.net + line.vatAmount;
        snapshot.subtotal += line.subtotal;
        snapshot.lines.append(line);
    }
    snapshot.vat = FiscalSnapshotValidator::bucketedTax(snapshot.lines);
    snapshot.total = snapshot.subtotal + snapshot.vat;
    snapshot.tenders = {FiscalTender{QStringLiteral("Cash"), snapshot.total, TenderSettlement::paid}};
    snapshot.sellerName = QStringLiteral("Demo Store");
    snapshot.sellerVat = QStringLiteral("399999999900003");
    return snapshot;
}

// A registered unit on a fresh file, with its key in the store.
struct Till {
    QTemporaryDir dir;
    std::unique_ptr<AppDatabase> db =
        std::make_unique<AppDatabase>(createExecutor(QDir(dir.path()).filePath(QStringLiteral("db.sqlite"))));
    std::shared_ptr<MemoryStore> store = std::make_shared<MemoryStore>();
    ZatcaKeyStore keys{SecureIdentityVault(store)};
    EgsUnitStore units{*db};
    DatabaseChainLedger ledger{*db};
    ZatcaSaleSigner signer{*db, units, keys, ledger};
    ZatcaSellerParty seller;
    FiscalSnapshot snapshot = unitSale(10);
    int orders = 0;

    Till()
    {
        const ZatcaKeyPair pair = ZatcaKeys::generate();
        const devbackend::EinvoicingCa ca;
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const QString certificate = QString::fromLatin1(
            ca.issue(ZatcaKeys::publicKeySpkiDer(pair.publicKey), QStringLiteral("EGS-bench"), now.addDays(-1),
                     now.addYears(1))
                .toBase64());
        ZatcaEgsCompanion row = ZatcaEgsCompanion::insert(QStringLiteral("demo"), QStringLiteral("simulation"),
                                                          QStringLiteral("active"), QStringLiteral("none"));
        row.unitKey = QStringLiteral("unit-demo");
        row.deviceCode = QStringLiteral("EGS-1");
        row.certificate = certificate;
        row.invoiceNumberPrefixes = QStringLiteral(R"({"simplified_invoice":"INV"})");
        await(db->insert(row));
        await(keys.write(QStringLiteral("demo"), QStringLiteral("simulation"), QStringLiteral("EGS-1"), pair.storedText));
        ZatcaAddress address;
        address.buildingNumber = QStringLiteral("1234");
        address.city = QStringLiteral("Riyadh");
        address.postalCode = QStringLiteral("12345");
        seller = ZatcaSellerParty{QStringLiteral("1010010000"), address};
    }
    ~Till() { await(db->closeForExit()); }

    void signOne()
    {
        SaleToSign s;
        s.issuedAt = QDateTime::currentDateTime();
        s.orderUuid = QStringLiteral("order-%1").arg(++orders);
        s.snapshot = snapshot;
        s.seller = seller;
        s.tenantId = QStringLiteral("demo");
        if (!await(signer.sign(s))) {
            throw std::runtime_error("not signed");
        }
    }
};

// The median of `samples` (sorted in place).
double unitMedian(std::vector<double>& samples)
{
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

// The limit of one sale's signing: libsecp256k1 alone signing one digest,
// the one step of the sale that cannot be removed (p50 in milliseconds).
double secp256k1SignAloneMillis(int times)
{
    secp256k1_context* context = secp256k1_context_create(SECP256K1_CONTEXT_NONE);
    std::array<unsigned char, 32> key{};
    key.fill(0x42);
    std::array<unsigned char, 32> digest{};
    std::vector<double> millis;
    secp256k1_ecdsa_signature signature;
    for (int i = 0; i < times; ++i) {
        digest[0] = static_cast<unsigned char>(i);
        digest[1] = static_cast<unsigned char>(i >> 8);
        const auto start = std::chrono::steady_clock::now();
        if (secp256k1_ecdsa_sign(context, &signature, digest.data(), key.data(), nullptr, nullptr) != 1) {
            break;
        }
        benchmark::DoNotOptimize(signature);
        millis.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    secp256k1_context_destroy(context);
    return millis.empty() ? 0 : unitMedian(millis);
}

// The limit of a query: raw sqlite3 on the same file running the same
// statement (p50 in milliseconds), on its own connection, after `setUp`.
double sqlite3AloneMillis(const QString& file, const QString& sql, int times, const QString& setUp = {})
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return 0;
    }
    if (!setUp.isEmpty() && sqlite3_exec(db, setUp.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return 0;
    }
    sqlite3_stmt* statement = nullptr;
    const QByteArray text = sql.toUtf8();
    std::vector<double> millis;
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &statement, nullptr) == SQLITE_OK) {
        for (int i = 0; i < times; ++i) {
            const auto start = std::chrono::steady_clock::now();
            while (sqlite3_step(statement) == SQLITE_ROW) {
                benchmark::DoNotOptimize(sqlite3_column_int64(statement, 0));
            }
            sqlite3_reset(statement);
            millis.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
    }
    sqlite3_finalize(statement);
    sqlite3_close_v2(db);
    return millis.empty() ? 0 : unitMedian(millis);
}

void BM_SignAndCommit(benchmark::State& state)
{
    Till till;
    std::vector<double> millis;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        till.signOne();
        millis.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(millis.begin(), millis.end());
    state.counters["p50_ms"] = millis[millis.size() / 2];
    state.counters["p99_ms"] = millis[std::min(millis.size() - 1, millis.size() * 99 / 100)];
    // Beside it, the limit: the signature alone.
    const double limit = secp256k1SignAloneMillis(2000);
    state.counters["secp256k1_alone_p50_ms"] = limit;
    state.counters["ratio_to_limit"] = limit > 0 ? millis[millis.size() / 2] / limit : 0;
    state.counters["target_p50_ms"] = 3;
}
BENCHMARK(BM_SignAndCommit)->Iterations(2000)->Unit(benchmark::kMillisecond);

// Where one sale's time goes, each stage timed alone (p50 of 2,000, ms):
// the invoice XML built, its canonical hash, the signature over it, the
// whole signed document (hash, signature, QR, signature block, the hash
// checked again), and the commit alone: raw sqlite3 on a file like the
// till's (write-ahead log, full sync) writing the same three rows in one
// transaction, the part of a sale that a fsync bounds, and the same without
// its fsync; beside them one worker hop (a statement's round trip to the
// database thread) and the statements one sale runs.
void BM_SignStages(benchmark::State& state)
{
    Till till;
    const ZatcaPrivateKey key =
        ZatcaKeys::parsePrivateKey(*await(till.keys.read(QStringLiteral("demo"), QStringLiteral("simulation"), QStringLiteral("EGS-1"))));
    const std::optional<ZatcaUnit> unit = await(till.units.latest(QStringLiteral("demo")));
    const ZatcaCertificate certificate = ZatcaCertificate::parse(*unit->certificate);
    ChainPosition position;
    position.unitKey = QStringLiteral("unit-demo");
    position.icv = 7;
    position.pih = QString::fromLatin1(kInitialPreviousInvoiceHash);
    position.invoiceNumber = QStringLiteral("INV-7");
    position.invoiceUuid = QStringLiteral("3cf5ee18-ee25-44ea-a444-2c37ba7f28be");
    const QDateTime issuedAt = QDateTime::currentDateTime();
    const ZatcaDocumentKind kind = ZatcaSaleInvoice{};
    std::map<std::string, std::vector<double>> stages;
    const auto timed = [&stages](const char* name, auto&& work) {
        const auto start = std::chrono::steady_clock::now();
        work();
        stages[name].push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    };

    sqlite3* raw = nullptr;
    const QByteArray rawPath = QDir(till.dir.path()).filePath(QStringLiteral("raw.sqlite")).toUtf8();
    sqlite3_open(rawPath.constData(), &raw);
    sqlite3_exec(raw, "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL; "
                      "CREATE TABLE d (id INTEGER PRIMARY KEY, order_uuid TEXT, xml TEXT); "
                      "CREATE INDEX d_order ON d (order_uuid); CREATE TABLE u (id INTEGER PRIMARY KEY, next INTEGER); "
                      "INSERT INTO u VALUES (1, 1); CREATE TABLE a (id INTEGER PRIMARY KEY, invoice TEXT UNIQUE);",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insertDocument = nullptr;
    sqlite3_prepare_v2(raw, "INSERT INTO d (order_uuid, xml) VALUES (?, ?)", -1, &insertDocument, nullptr);
    sqlite3_stmt* insertAck = nullptr;
    sqlite3_prepare_v2(raw, "INSERT INTO a (invoice) VALUES (?)", -1, &insertAck, nullptr);

    // The same commit without its fsync (synchronous off), to show what the
    // fsync itself takes.
    sqlite3* unsynced = nullptr;
    const QByteArray unsyncedPath = QDir(till.dir.path()).filePath(QStringLiteral("unsynced.sqlite")).toUtf8();
    sqlite3_open(unsyncedPath.constData(), &unsynced);
    sqlite3_exec(unsynced, "PRAGMA journal_mode = WAL; PRAGMA synchronous = OFF; "
                           "CREATE TABLE d (id INTEGER PRIMARY KEY, order_uuid TEXT, xml TEXT); "
                           "CREATE INDEX d_order ON d (order_uuid);",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insertUnsynced = nullptr;
    sqlite3_prepare_v2(unsynced, "INSERT INTO d (order_uuid, xml) VALUES (?, ?)", -1, &insertUnsynced, nullptr);
    // Statements the till's own sale runs, counted on its connection.
    static std::atomic<int> statements{0};
    await(till.db->executor().runOnConnection([](sqlite3* connection) {
        sqlite3_trace_v2(
            connection, SQLITE_TRACE_STMT,
            [](unsigned, void*, void*, void* sql) {
                // Trigger programs report their body as "-- ..." lines; only the statements are counted.
                if (std::strncmp(static_cast<const char*>(sql), "--", 2) != 0) {
                    ++statements;
                }
                return 0;
            },
            nullptr);
    }));
    int sales = 0;
    int statementsInSales = 0;

    int n = 0;
    for (auto _ : state) {
        timed("worker_hop_ms", [&] { benchmark::DoNotOptimize(await(till.db->select(db::Statement(QStringLiteral("SELECT 1"))))); });
        QString xml;
        timed("build_xml_ms", [&] { xml = UblInvoiceBuilder::simplifiedInvoice(issuedAt, kind, position, till.snapshot, till.seller); });
        QByteArray hash;
        timed("hash_ms", [&] { hash = ZatcaCanonicalizer::invoiceHashBytes(xml); });
        timed("ecdsa_ms", [&] { benchmark::DoNotOptimize(ZatcaKeys::signInvoiceHash(hash, key)); });
        SignedInvoice signedInvoice;
        timed("signed_document_ms", [&] { signedInvoice = ZatcaInvoiceSigner::sign(certificate, key, issuedAt, xml); });
        const QByteArray stored = signedInvoice.signedXml.toUtf8().toBase64();
        const QByteArray order = QByteArray("order-") + QByteArray::number(++n);
        timed("commit_alone_ms", [&] {
            sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            sqlite3_bind_text(insertDocument, 1, order.constData(), int(order.size()), SQLITE_STATIC);
            sqlite3_bind_text(insertDocument, 2, stored.constData(), int(stored.size()), SQLITE_STATIC);
            sqlite3_step(insertDocument);
            sqlite3_reset(insertDocument);
            sqlite3_exec(raw, "UPDATE u SET next = next + 1 WHERE id = 1", nullptr, nullptr, nullptr);
            sqlite3_bind_text(insertAck, 1, order.constData(), int(order.size()), SQLITE_STATIC);
            sqlite3_step(insertAck);
            sqlite3_reset(insertAck);
            sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
        });
        timed("commit_without_fsync_ms", [&] {
            sqlite3_exec(unsynced, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            sqlite3_bind_text(insertUnsynced, 1, order.constData(), int(order.size()), SQLITE_STATIC);
            sqlite3_bind_text(insertUnsynced, 2, stored.constData(), int(stored.size()), SQLITE_STATIC);
            sqlite3_step(insertUnsynced);
            sqlite3_reset(insertUnsynced);
            sqlite3_exec(unsynced, "COMMIT", nullptr, nullptr, nullptr);
        });
        const int before = statements.load();
        timed("whole_sale_ms", [&] { till.signOne(); });
        statementsInSales += statements.load() - before;
        ++sales;
    }
    state.counters["statements_per_sale"] = sales > 0 ? double(statementsInSales) / sales : 0;
    sqlite3_finalize(insertUnsynced);
    sqlite3_close_v2(unsynced);
    sqlite3_finalize(insertDocument);
    sqlite3_finalize(insertAck);
    sqlite3_close_v2(raw);
    for (auto& [name, samples] : stages) {
        state.counters[name] = unitMedian(samples);
    }
}
BENCHMARK(BM_SignStages)->Iterations(2000)->Unit(benchmark::kMillisecond);

// Ten thousand sales one after the other; then the whole chain is checked:
// consecutive counters, each previous hash its predecessor's, each stored
// hash that of its stored document.
void BM_SustainedSigning(benchmark::State& state)
{
    for (auto _ : state) {
        Till till;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 10000; ++i) {
            till.signOne();
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.counters["sales_per_s"] = 10000 / seconds;
        const double limit = secp256k1SignAloneMillis(2000);
        state.counters["secp256k1_alone_per_s"] = limit > 0 ? 1000 / limit : 0;
        // How many times fewer sales than bare signatures per second.
        state.counters["ratio_to_limit"] = limit > 0 ? (1000 / limit) / (10000 / seconds) : 0;
        state.counters["target_per_s"] = 300;
        state.PauseTiming();
        const db::QueryResult rows = await(till.db->select(db::Statement(
            QStringLiteral("SELECT icv, pih, invoice_hash, signed_xml_base64 FROM zatca_documents ORDER BY icv"))));
        QString previous = QString::fromLatin1(kInitialPreviousInvoiceHash);
        bool intact = rows.size() == 10000;
        for (int i = 0; intact && i < rows.size(); ++i) {
            const QString xml = QString::fromUtf8(QByteArray::fromBase64(rows.at(i, 3).text().toLatin1()));
            intact = rows.at(i, 0).integer() == i + 1 && rows.at(i, 1).text() == previous &&
                     ZatcaCanonicalizer::invoiceHash(xml) == rows.at(i, 2).text();
            previous = rows.at(i, 2).text();
        }
        state.counters["chain_intact"] = intact ? 1 : 0;
        if (!intact) {
            state.SkipWithError("the chain is broken");
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SustainedSigning)->Iterations(1)->Unit(benchmark::kSecond);

double threadCpuMicros()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e6 + double(now.tv_nsec) / 1e3;
}

struct KeptSetCost {
    double rebuildMs = 0;
    double perSaleWithoutUs = 0;
    double perSaleWithUs = 0;
};

// On a copy of `file`, raw sqlite3: the kept set built as every opening
// builds it, and 1,000 sales' rows (a queued send, its signed document, its
// empty answer) written one transaction each, first without the set's
// triggers, then with them (CPU time of this thread: the commit's own
// write and the machine's load are left out).
KeptSetCost keptSetCost(const QString& file)
{
    KeptSetCost cost;
    const QString copy = file + QStringLiteral(".copy");
    QFile::remove(copy);
    QFile::copy(file, copy);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(copy.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return cost;
    }
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    // Prepared once and bound per sale, as the till's own statements are.
    const auto writeSales = [db](int from) {
        const char* texts[] = {
            "BEGIN",
            "INSERT INTO outbox_ops (type, entity_id, operation, payload_json, idempotency_key, status) "
            "VALUES ('order', ?1, 'create', '{}', 'w-' || ?1, 'pending')",
            "INSERT INTO zatca_documents (unit_key, icv_series, icv, invoice_uuid, invoice_number, document_type, pih, "
            "invoice_hash, signature, qr_tlv_base64, signed_xml_base64, issued_at_utc, certificate_fingerprint, "
            "order_uuid) VALUES ('unit-w', 1, ?1, 'wu-' || ?1, 'W-' || ?1, 'simplified_invoice', 'p', 'h', 's', 'q', "
            "'x', ?1, 'f', 'w-' || ?1)",
            "INSERT INTO zatca_document_acks (invoice_uuid, accepted) VALUES ('wu-' || ?1, NULL)",
            "COMMIT"};
        std::vector<sqlite3_stmt*> statements;
        for (const char* text : texts) {
            sqlite3_stmt* statement = nullptr;
            sqlite3_prepare_v2(db, text, -1, &statement, nullptr);
            statements.push_back(statement);
        }
        // The thread's own CPU time, the least that other load on the
        // machine shifts; the best of three rounds.
        double perSale = 0;
        for (int round = 0; round < 3; ++round) {
            const double start = threadCpuMicros();
            for (int i = from + round * 1000; i < from + (round + 1) * 1000; ++i) {
                for (sqlite3_stmt* statement : statements) {
                    if (sqlite3_bind_parameter_count(statement) > 0) {
                        sqlite3_bind_int64(statement, 1, i);
                    }
                    sqlite3_step(statement);
                    sqlite3_reset(statement);
                }
            }
            const double spent = (threadCpuMicros() - start) / 1000;
            perSale = round == 0 ? spent : std::min(perSale, spent);
        }
        for (sqlite3_stmt* statement : statements) {
            sqlite3_finalize(statement);
        }
        return perSale;
    };
    cost.perSaleWithoutUs = writeSales(1);
    const auto start = std::chrono::steady_clock::now();
    for (const QString& statement : unsent_signed_sales::statements()) {
        sqlite3_exec(db, statement.toUtf8().constData(), nullptr, nullptr, nullptr);
    }
    cost.rebuildMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    cost.perSaleWithUs = writeSales(10001);
    sqlite3_close_v2(db);
    QFile::remove(copy);
    return cost;
}

// The unsent-sales summary of the till's warning strip (signed documents
// whose outbox operation is still queued and that are not accepted), then
// the warning itself, over 100,000 documents of which range(0) are unsent.
void BM_UnsentWarning(benchmark::State& state)
{
    QTemporaryDir dir;
    AppDatabase db(createExecutor(QDir(dir.path()).filePath(QStringLiteral("db.sqlite"))));
    const int total = 100000;
    const int unsent = int(state.range(0));
    db::Batch batch;
    batch.reserve(size_t(total) * 2 + size_t(unsent));
    for (int i = 1; i <= total; ++i) {
        const QString order = QStringLiteral("order-%1").arg(i);
        const QString uuid = QStringLiteral("uuid-%1").arg(i);
        batch.execute(db::Statement(
            QStringLiteral("INSERT INTO zatca_documents (unit_key, icv_series, icv, invoice_uuid, invoice_number, "
                           "document_type, pih, invoice_hash, signature, qr_tlv_base64, signed_xml_base64, "
                           "issued_at_utc, certificate_fingerprint, order_uuid) VALUES ('unit-demo', 1, ?, ?, ?, "
                           "'simplified_invoice', 'p', 'h', 's', 'q', 'x', ?, 'f', ?)"),
            db::SqlArgs{i, uuid, QStringLiteral("INV-%1").arg(i), qint64(1770000000 + i), order}));
        const bool isUnsent = i > total - unsent;
        batch.execute(db::Statement(QStringLiteral("INSERT INTO zatca_document_acks (invoice_uuid, accepted) VALUES (?, ?)"),
                                    db::SqlArgs{uuid, isUnsent ? db::SqlValue() : db::SqlValue(1)}));
        if (isUnsent) {
            batch.execute(db::Statement(
                QStringLiteral("INSERT INTO outbox_ops (type, entity_id, operation, payload_json, idempotency_key, "
                               "status, last_error) VALUES ('order', ?, 'create', '{}', ?, 'failed', ?)"),
                db::SqlArgs{QString::number(-i), order, i % 2 ? QStringLiteral("unreachable: timeout") : QStringLiteral("E1")}));
        }
    }
    await(db.batch(std::move(batch)));

    // Ours: the till's own watched summary (a read of the unsent set the
    // database keeps beside the tables), then the warning.
    SyncDao& dao = db.syncDao();
    std::vector<double> millis;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const UnsentSignedSales sales = await(dao.watchUnsentSignedSales().current());
        const UnsentInvoicesWarning warning =
            unsentInvoicesWarning(sales.count, QDateTime::currentDateTime(), sales.oldestIssuedAtUtc);
        benchmark::DoNotOptimize(warning.level);
        millis.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (sales.count != unsent) {
            state.SkipWithError("wrong count");
        }
    }
    std::sort(millis.begin(), millis.end());
    state.counters["p50_ms"] = millis[millis.size() / 2];
    state.counters["max_ms"] = millis.back();
    // Beside it, the limit: raw sqlite3 on the same file with the same set
    // built on its own connection, running the same three reads.
    const QString kept = QStringLiteral(
        "CREATE TEMP TABLE unsent_signed_sales AS "
        "SELECT o.id AS op_id, d.id AS document_id, d.order_uuid AS order_key, d.unit_key, d.issued_at_utc, "
        "       o.last_error IS NOT NULL AND o.last_error NOT LIKE 'unreachable: %' AS answered "
        "FROM outbox_ops o CROSS JOIN zatca_documents d "
        "LEFT JOIN zatca_document_acks a ON a.invoice_uuid = d.invoice_uuid "
        "WHERE d.order_uuid = o.idempotency_key AND o.type IN ('order', 'credit_note') "
        "AND o.status IN ('pending', 'failed', 'sending') AND (a.accepted IS NULL OR a.accepted = 0); "
        "CREATE INDEX temp.unsent_signed_sales_oldest ON unsent_signed_sales (issued_at_utc); "
        "CREATE INDEX temp.unsent_signed_sales_answered ON unsent_signed_sales (answered);");
    const QString summary = QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM unsent_signed_sales), (SELECT MIN(issued_at_utc) FROM unsent_signed_sales), "
        "EXISTS (SELECT 1 FROM unsent_signed_sales WHERE answered = 1)");
    const double limit =
        sqlite3AloneMillis(QDir(dir.path()).filePath(QStringLiteral("db.sqlite")), summary, int(millis.size()), kept);
    state.counters["sqlite3_alone_p50_ms"] = limit;
    state.counters["ratio_to_limit"] = limit > 0 ? millis[millis.size() / 2] / limit : 0;
    await(db.closeForExit());
    const QString file = QDir(dir.path()).filePath(QStringLiteral("db.sqlite"));
    // What the kept set is weighed against: the query shape alone, the same
    // summary joined from the queued sends (the outer loop, CROSS JOIN keeps
    // it there) through the documents' order_uuid index, with no set kept
    // (raw sqlite3, same file).
    const QString direct = QStringLiteral(
        "SELECT COUNT(*), MIN(d.issued_at_utc), "
        "COALESCE(MAX(o.last_error IS NOT NULL AND o.last_error NOT LIKE 'unreachable: %'), 0) "
        "FROM outbox_ops o CROSS JOIN zatca_documents d "
        "LEFT JOIN zatca_document_acks a ON a.invoice_uuid = d.invoice_uuid "
        "WHERE d.order_uuid = o.idempotency_key AND o.type IN ('order', 'credit_note') "
        "AND o.status IN ('pending', 'failed', 'sending') AND (a.accepted IS NULL OR a.accepted = 0)");
    state.counters["query_shape_alone_p50_ms"] = sqlite3AloneMillis(file, direct, 20);
    // And what keeping it costs: the rebuild at every opening, and each
    // sale's commit (a send, its document and its answer written) with the
    // set's triggers against without them.
    const KeptSetCost cost = keptSetCost(file);
    state.counters["rebuild_at_open_ms"] = cost.rebuildMs;
    state.counters["trigger_cost_per_sale_us"] = cost.perSaleWithUs - cost.perSaleWithoutUs;
    state.counters["sale_rows_alone_us"] = cost.perSaleWithoutUs;
}
BENCHMARK(BM_UnsentWarning)->Arg(0)->Arg(50)->Arg(5000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
