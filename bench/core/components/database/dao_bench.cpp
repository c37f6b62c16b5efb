// The data-access objects at the sizes a busy till reaches: 100,000 signed
// sales with 1,000 still queued (the earlier-invoice gate and the watched
// signed-sale queries), and a month of sales (30,000 orders, 120,000 lines)
// for the till-session report queries, asked for one day's session and for
// a session that ran the whole month.

#include "core/components/database/app_database.h"
#include "core/components/database/daos/orders_dao.h"
#include "core/components/database/daos/returns_dao.h"
#include "core/components/database/daos/sync_dao.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <optional>

#include <benchmark/benchmark.h>

#include "support/bench_await.h"

using namespace zarvo;

using zarvo::bench::await;

namespace {

// The folder must stay the first member: the database's path is formed from it, and it is removed
// only after the database is closed and destroyed. Opening is awaited in the constructor, so no
// benchmark times it.
struct DaoStore {
    QTemporaryDir dir;
    std::unique_ptr<AppDatabase> db =
        std::make_unique<AppDatabase>(createExecutor(QDir(dir.path()).filePath(QStringLiteral("db.sqlite"))));
    DaoStore() { await(db->ensureOpen()); }
    ~DaoStore() { await(db->closeForExit()); }
    void sql(const QString& text, db::SqlArgs args = {}) { await(db->execute(db::Statement(text, std::move(args)))); }
};

// Sorts the caller's samples in place and needs at least one. The p50 is the element at half the
// size, the 101st smallest of 200. The p99 index is rounded down: 198 of 200 samples, but 19 of
// 20, so with 20 iterations it is simply the slowest call.
void reportDaoPercentiles(benchmark::State& state, std::vector<double>& micros)
{
    std::sort(micros.begin(), micros.end());
    state.counters["p50_ms"] = micros[micros.size() / 2] / 1000.0;
    state.counters["p99_ms"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)] / 1000.0;
}

// Times each call by itself, since the library reports only a mean and the percentiles need single
// samples. The body has to await its query to the end, or only its start would be measured.
template <class Body>
void daoTimed(benchmark::State& state, Body body)
{
    std::vector<double> micros;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        body();
        micros.push_back(double(timer.nsecsElapsed()) / 1000.0);
    }
    reportDaoPercentiles(state, micros);
}

// ---- 100,000 signed sales, the last 1,000 still queued ----

constexpr int kSigned = 100'000;
// The sales numbered 99,001 to 100,000. The fill below and the choice of numbers in the benchmarks
// both depend on the queued ones being the last.
constexpr int kQueued = 1'000;

// Filled on the first call and then shared by all benchmarks of signed sales. Each calls it before
// its timed loop, so the fill is in no figure.
DaoStore& signedSales()
{
    static DaoStore* store = [] {
        auto* s = new DaoStore;
        // Counts from 1 to 100,000 and is put in front of each insert. The number i ties the
        // tables together: order -i has the uuid REF-i, its document is inv-i with counter i, and
        // the acknowledgement and the queue entry use the same names.
        const QString range = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ")
                                  .arg(kSigned);
        // One transaction for all four inserts, so there is one commit and not one for each
        // statement. The lambda refers to the local text by reference, which holds because await
        // returns only when the transaction is done.
        await(s->db->transaction([&](Transaction& tx) -> QCoro::Task<void> {
            // Sessions of 1,000 sales; every sale signed in one unit's chain.
            co_await tx.execute(db::Statement(range + QStringLiteral(
                "INSERT INTO orders (id, uuid, status, pos_session_id, total_price) "
                "SELECT -i, 'REF-' || i, 'completed', 1 + (i - 1) / 1000, 11.5 FROM n")));
            co_await tx.execute(db::Statement(range + QStringLiteral(
                "INSERT INTO zatca_documents (unit_key, icv_series, icv, invoice_uuid, invoice_number, document_type, pih, "
                "invoice_hash, signature, qr_tlv_base64, signed_xml_base64, issued_at_utc, certificate_fingerprint, order_uuid) "
                "SELECT 'EGS-1', 1, i, 'inv-' || i, 'INV-' || i, 'simplified_invoice', 'pih', 'hash', 'sig', 'qr', "
                "'PHhtbC8+', 1760000000 + i, 'fp', 'REF-' || i FROM n")));
            // Sales up to 99,000 are accepted. Of the last 1,000 every tenth is refused with a
            // code, 100 in all, and the other 900 have a row without an answer.
            co_await tx.execute(db::Statement(range + QStringLiteral(
                "INSERT INTO zatca_document_acks (invoice_uuid, accepted, code) "
                "SELECT 'inv-' || i, CASE WHEN i <= %1 THEN 1 WHEN i % 10 = 0 THEN 0 ELSE NULL END, "
                "CASE WHEN i <= %1 THEN 'REPORTED' WHEN i % 10 = 0 THEN 'BR-01' ELSE NULL END FROM n")
                                                  .arg(kSigned - kQueued)));
            // Only the last 1,000 sales get an entry. The entity id is the order's negative id as
            // text, the key is the order's uuid, and every third entry, 333 in all, carries an
            // error from an earlier try.
            co_await tx.execute(db::Statement(range + QStringLiteral(
                "INSERT INTO outbox_ops (type, entity_id, operation, payload_json, idempotency_key, priority, last_error) "
                "SELECT 'order', CAST(-i AS TEXT), 'create', '{}', 'REF-' || i, 20, "
                "CASE WHEN i % 3 = 0 THEN 'unreachable: offline' ELSE NULL END FROM n WHERE i > %1")
                                                  .arg(kSigned - kQueued)));
        }));
        return s;
    }();
    return *store;
}

void BM_HasEarlierSignedSaleQueued(benchmark::State& state)
{
    SyncDao& dao = signedSales().db->syncDao();
    // Starts just below the queued sales and moves by 7 a call, 99,007, 99,014 and so on, so that
    // calls ask about different sales. Past the end it goes back to 99,001, the one queued sale
    // with no other queued before it.
    int icv = kSigned - kQueued;
    daoTimed(state, [&] {
        icv = icv >= kSigned ? kSigned - kQueued + 1 : icv + 7;
        benchmark::DoNotOptimize(await(dao.hasEarlierSignedSaleQueued(icv, 1, QStringLiteral("EGS-1"))));
    });
}
BENCHMARK(BM_HasEarlierSignedSaleQueued)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_CountUnsentSignedSales(benchmark::State& state)
{
    SyncDao& dao = signedSales().db->syncDao();
    daoTimed(state, [&] { benchmark::DoNotOptimize(await(dao.countUnsentSignedSales(QStringLiteral("EGS-1")))); });
}
BENCHMARK(BM_CountUnsentSignedSales)->Unit(benchmark::kMillisecond)->Iterations(100);

// One evaluation of a watched query: what each commit that touches its
// tables costs.
template <class T>
void evaluate(benchmark::State& state, const std::function<Watch<T>()>& make)
{
    // Makes a new watch for every sample and awaits one result, so building the watch is part of
    // the time. Nothing is committed here; the query's own cost is what counts. Callers name T,
    // since it cannot be deduced from a lambda.
    daoTimed(state, [&] {
        const Watch<T> watch = make();
        benchmark::DoNotOptimize(await(watch.current()));
    });
}

void BM_WatchUnsentSignedSales(benchmark::State& state)
{
    SyncDao& dao = signedSales().db->syncDao();
    evaluate<UnsentSignedSales>(state, [&] { return dao.watchUnsentSignedSales(); });
}
BENCHMARK(BM_WatchUnsentSignedSales)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_WatchRefusedSignedSales(benchmark::State& state)
{
    SyncDao& dao = signedSales().db->syncDao();
    evaluate<std::vector<RefusedSignedSale>>(state, [&] { return dao.watchRefusedSignedSales(); });
}
BENCHMARK(BM_WatchRefusedSignedSales)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_WatchOrderInvoice(benchmark::State& state)
{
    SyncDao& dao = signedSales().db->syncDao();
    // Sale 99,990 has a row in all four tables: it is queued, refused as a multiple of 10, and has
    // an error in the queue as a multiple of 3.
    evaluate<std::optional<OrderInvoiceRecord>>(state, [&] { return dao.watchOrderInvoice(QStringLiteral("REF-99990")); });
}
BENCHMARK(BM_WatchOrderInvoice)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_WatchOrdersBlockingClose(benchmark::State& state)
{
    SyncDao& dao = signedSales().db->syncDao();
    // Session 100 holds the sales 99,001 to 100,000, exactly the queued ones: 1 + 99,000 / 1000 is
    // 100. Any other session would have none in the queue.
    evaluate<qint64>(state, [&] { return dao.watchOrdersBlockingClose(100); });
}
BENCHMARK(BM_WatchOrdersBlockingClose)->Unit(benchmark::kMillisecond)->Iterations(50);

// ---- a month of sales: 30,000 orders, 120,000 lines ----

constexpr int kDaoOrders = 30'000;
constexpr int kDays = 30;
// Order line i takes item 1 + (i * 7919) % 2000. As 7919 and 2,000 share no factor, 2,000 lines in
// a row use every item once, and the 120,000 lines come to 60 for each item.
constexpr int kDaoItems = 2'000;

// `daily`: one session a day (1,000 orders each); else one session for the month.
DaoStore& daoMonth(bool daily)
{
    const auto build = [daily] {
        auto* s = new DaoStore;
        // A piece of SQL, not a number: it is put into the order insert and worked out for each
        // row. With 1,000 orders a day, orders 14,001 to 15,000 fall in session 15.
        const QString session = daily ? QStringLiteral("1 + (i - 1) / %1").arg(kDaoOrders / kDays) : QStringLiteral("1");
        const QString orders = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ")
                                   .arg(kDaoOrders);
        await(s->db->transaction([&](Transaction& tx) -> QCoro::Task<void> {
            co_await tx.execute(db::Statement(QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                "INSERT INTO items (id, name, sku) SELECT i, 'Item ' || i, CASE WHEN i % 4 = 0 THEN NULL ELSE 'SKU-' || i END FROM n")
                                                  .arg(kDaoItems)));
            co_await tx.execute(db::Statement(QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40) "
                "INSERT INTO categories (id, name) SELECT i, '{\"en\":\"Category ' || i || '\"}' FROM n")));
            // Every item is in one category, and even items in a second: item 2 is in 3 and 15.
            // For multiples of 20 both formulas give the same category, so UNION is needed to drop
            // the repeated pair; UNION ALL would insert it twice.
            co_await tx.execute(db::Statement(QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                "INSERT INTO category_items (category_id, item_id) "
                "SELECT 1 + i % 40, i FROM n UNION SELECT 1 + (i * 7) % 40, i FROM n WHERE i % 2 = 0")
                                                  .arg(kDaoItems)));
            // Every 50th order is a draft, 20 in each day's session, so a query has rows to leave
            // out by status. The amounts agree: 40.4 - 0.4 + 6.0 = 46.0.
            co_await tx.execute(db::Statement(orders + QStringLiteral(
                "INSERT INTO orders (id, uuid, status, pos_session_id, subtotal, discount_amount, tax_amount, total_price) "
                "SELECT i, 'O-' || i, CASE WHEN i % 50 = 0 THEN 'draft' ELSE 'completed' END, %1, "
                "40.4, 0.4, 6.0, 46.0 FROM n")
                                                  .arg(session)));
            // Four lines an order: two at 15 %, one at 5 %, one without a rate.
            co_await tx.execute(db::Statement(QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                "INSERT INTO order_items (order_id, item_id, quantity, tax_percent, taxable_amount, tax_amount, discount_amount) "
                "SELECT 1 + i / 4, 1 + (i * 7919) % %2, 1, "
                "CASE i % 4 WHEN 0 THEN 15.0 WHEN 1 THEN 15.0 WHEN 2 THEN 5.0 ELSE NULL END, 10.1, 1.5, "
                "CASE WHEN i % 9 = 0 THEN 0.4 ELSE 0 END FROM n")
                                                  .arg(kDaoOrders * 4 - 1)
                                                  .arg(kDaoItems)));
            // One tender for the full total of each order. Every third is cash and has no scheme,
            // the rest are split between two card schemes, and every 20th is declined.
            co_await tx.execute(db::Statement(orders + QStringLiteral(
                "INSERT INTO order_tenders (order_id, method, amount, status, card_scheme) "
                "SELECT i, CASE WHEN i % 3 = 0 THEN 'cash' ELSE 'card' END, 46.0, "
                "CASE WHEN i % 20 = 0 THEN 'declined' ELSE 'approved' END, "
                "CASE i % 3 WHEN 1 THEN 'MADA' WHEN 2 THEN 'VISA' ELSE NULL END FROM n")));
            // Ten returns a day, or all 300 in the one session. The last one names order 29,100,
            // so each refers to an order that exists. A return's session is its own: R-141 is in
            // session 15, its order 13,677 in session 14.
            co_await tx.execute(db::Statement(QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
                "INSERT INTO pos_returns (uuid, order_uuid, original_invoice_uuid, original_invoice_number, credit_note_number, "
                "reason, pos_session_id, subtotal, discount_amount, taxable_amount, tax_amount, total_price, completed_at) "
                "SELECT 'R-' || i, 'O-' || (i * 97), 'inv', 'INV', 'CN-' || i, 'damaged', %1, 10.1, 0, 10.1, 1.52, 11.62, 0 "
                "FROM n")
                                                  .arg(daily ? QStringLiteral("1 + (i - 1) / 10") : QStringLiteral("1"))));
            // The ids are read from the returns table, so this insert and the next must come after
            // the returns are in. Each return gets one line and one refund of its whole total.
            co_await tx.execute(db::Statement(QStringLiteral(
                "INSERT INTO pos_return_lines (return_id, original_line_number, description, quantity, unit_price, "
                "discount_amount, taxable_amount, tax_amount, row_total, tax_percent, tax_category) "
                "SELECT id, 1, 'x', 1, 10.1, 0, 10.1, 1.52, 11.62, 15.0, 'S' FROM pos_returns")));
            co_await tx.execute(db::Statement(QStringLiteral(
                "INSERT INTO pos_return_refunds (return_id, method, source, amount) "
                "SELECT id, CASE WHEN id % 2 = 0 THEN 'card' ELSE 'cash' END, 'drawer', 11.62 FROM pos_returns")));
        }));
        return s;
    };
    // Each branch has its own static, so the two shapes live in separate files and each is filled
    // once, when first asked for. A single static would keep the shape of the first call whatever
    // the argument.
    if (daily) {
        static DaoStore* store = build();
        return *store;
    }
    static DaoStore* store = build();
    return *store;
}

// Arg 0: a day's session of a month-long file; arg 1: a session that ran the whole month.
template <class T>
void report(benchmark::State& state, const std::function<QCoro::Task<T>(AppDatabase&, qint64)>& query)
{
    const bool wholeMonth = state.range(0) == 1;
    AppDatabase& db = *daoMonth(!wholeMonth).db;
    // In the month store every order is in session 1. In the daily store session 15 lies in the
    // middle of the file, with 1,000 of the 30,000 orders.
    const qint64 session = wholeMonth ? 1 : 15;
    daoTimed(state, [&] { benchmark::DoNotOptimize(await(query(db, session))); });
    state.SetLabel(wholeMonth ? "month-long session" : "one day's session");
}

void BM_TenderTotalsByMethod(benchmark::State& state)
{
    report<TenderTotals>(state, [](AppDatabase& db, qint64 s) { return db.ordersDao().getTenderTotalsByMethod(s); });
}
void BM_DetailedTenderBreakdown(benchmark::State& state)
{
    report<std::vector<TenderLine>>(state, [](AppDatabase& db, qint64 s) { return db.ordersDao().getDetailedTenderBreakdown(s); });
}
void BM_SessionOrderTotals(benchmark::State& state)
{
    report<SessionOrderTotals>(state, [](AppDatabase& db, qint64 s) { return db.ordersDao().getSessionOrderTotals(s); });
}
void BM_SessionTaxBuckets(benchmark::State& state)
{
    // The lines carry 15 %, 5 % or no rate, so the grouping has three different values, over 4,000
    // lines for the day and 120,000 for the month.
    report<std::vector<SessionTaxBucket>>(state, [](AppDatabase& db, qint64 s) { return db.ordersDao().getSessionTaxBuckets(s); });
}
void BM_SessionDiscountSummary(benchmark::State& state)
{
    report<SessionDiscountSummary>(state, [](AppDatabase& db, qint64 s) { return db.ordersDao().getSessionDiscountSummary(s); });
}
void BM_SessionItemsWithCategories(benchmark::State& state)
{
    // An even item is mostly in two categories, so a plain join from lines to categories would
    // yield such a line twice.
    report<std::vector<SoldItem>>(state,
                                  [](AppDatabase& db, qint64 s) { return db.ordersDao().getSessionItemsWithCategories(s); });
}
void BM_SessionRefundTotals(benchmark::State& state)
{
    // By far the smallest input of these reports: 10 returns for the day's session and 300 for the
    // month's.
    report<RefundTotals>(state, [](AppDatabase& db, qint64 s) { return db.returnsDao().sessionRefundTotals(s); });
}

// The first run with 0 fills the daily store and the first with 1 the month store; the benchmarks
// after it reuse both.
BENCHMARK(BM_TenderTotalsByMethod)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_DetailedTenderBreakdown)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_SessionOrderTotals)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_SessionTaxBuckets)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_SessionDiscountSummary)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_SessionItemsWithCategories)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_SessionRefundTotals)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
