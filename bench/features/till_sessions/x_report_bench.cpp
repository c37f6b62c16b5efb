// The X-report at size: its figures read from a month's database (30,000
// orders) for a busy day's session of 2,000 orders and 10,000 lines and for
// a session left open the whole month, and the day's report written as an
// A4 document. Beside it, what the close sheet gathers from the device for
// the same sessions, with one sale in a hundred returned.

#include "core/components/database/app_database.h"
#include "core/components/database/executor/background_executor.h"
#include "core/components/database/executor/sql_value.h"
#include "features/till_sessions/data/till_session_store_impl.h"
#include "features/till_sessions/data/x_report_data_builder.h"
#include "features/till_sessions/view/x_report_pdf_service.h"

#include "support/bench_await.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>

#include <benchmark/benchmark.h>

using namespace zarvo;
using zarvo::bench::await;

namespace {

constexpr int kXReportOrders = 30'000;
constexpr int kDayOrders = 2'000;
constexpr int kLinesPerOrder = 5;
constexpr int kXReportItems = 2'000;

struct XReportStore {
    QTemporaryDir dir;
    std::shared_ptr<AppDatabase> db =
        std::make_shared<AppDatabase>(createExecutor(QDir(dir.path()).filePath(QStringLiteral("db.sqlite"))));
    XReportStore() { await(db->ensureOpen()); }
};

// `wholeMonth`: every order in session 1; else session 1 is the busy day
// and the other orders fall in 29 sessions after it. `withReturns`: one
// order in a hundred returned whole in its own session, refunded in cash or
// to the card it was paid with.
XReportStore& xReportMonth(bool wholeMonth, bool withReturns = false)
{
    const auto fill = [wholeMonth, withReturns] {
        auto* s = new XReportStore;
        const QString numbers = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ");
        const QString session = wholeMonth ? QStringLiteral("1")
                                           : QStringLiteral("CASE WHEN i <= %1 THEN 1 ELSE 2 + (i - %1) % 29 END").arg(kDayOrders);
        await(s->db->transaction([&](Transaction& tx) -> QCoro::Task<void> {
            co_await tx.execute(db::Statement(numbers.arg(kXReportItems) + QStringLiteral(
                "INSERT INTO items (id, name, sku) SELECT i, '{\"en\":\"Item ' || i || '\",\"ar\":\"صنف ' || i || '\"}', "
                "CASE WHEN i % 4 = 0 THEN NULL ELSE 'SKU-' || i END FROM n")));
            co_await tx.execute(db::Statement(numbers.arg(40) + QStringLiteral(
                "INSERT INTO categories (id, name) SELECT i, '{\"en\":\"Category ' || i || '\"}' FROM n")));
            co_await tx.execute(db::Statement(numbers.arg(kXReportItems) + QStringLiteral(
                "INSERT INTO category_items (category_id, item_id) SELECT 1 + i % 40, i FROM n WHERE i % 10 <> 0")));
            co_await tx.execute(db::Statement(numbers.arg(kXReportOrders) + QStringLiteral(
                "INSERT INTO orders (id, uuid, status, pos_session_id, subtotal, discount_amount, tax_amount, total_price) "
                "SELECT i, 'O-' || i, CASE WHEN i % 50 = 0 THEN 'draft' ELSE 'completed' END, %1, "
                "50.0, 1.0, 7.35, 56.35 FROM n").arg(session)));
            // Five lines an order: four at 15 %, one zero-rated, one in ten discounted.
            co_await tx.execute(db::Statement(numbers.arg(kXReportOrders * kLinesPerOrder) + QStringLiteral(
                "INSERT INTO order_items (order_id, item_id, name, quantity, subtotal, discount_amount, taxable_amount, "
                "tax_percent, tax_amount, row_total, row_total_incl_tax) "
                "SELECT 1 + (i - 1) / %1, 1 + (i * 7919) % %2, 'line', 1, 10.0, CASE WHEN i % 10 = 0 THEN 1.0 ELSE 0 END, "
                "CASE WHEN i % 10 = 0 THEN 9.0 ELSE 10.0 END, CASE WHEN i % 5 = 0 THEN 0 ELSE 15 END, "
                "CASE WHEN i % 5 = 0 THEN 0 ELSE 1.5 END, 10.0, CASE WHEN i % 5 = 0 THEN 10.0 ELSE 11.5 END FROM n")
                                                  .arg(kLinesPerOrder)
                                                  .arg(kXReportItems)));
            co_await tx.execute(db::Statement(numbers.arg(kXReportOrders) + QStringLiteral(
                "INSERT INTO order_tenders (order_id, method, amount, status, card_scheme) "
                "SELECT i, CASE WHEN i % 3 = 0 THEN 'Cash' ELSE 'Card' END, 56.35, 'approved', "
                "CASE WHEN i % 3 = 1 THEN 'mada' WHEN i % 3 = 2 THEN 'visa' ELSE NULL END FROM n")));
            if (!withReturns) {
                co_return;
            }
            co_await tx.execute(db::Statement(numbers.arg(kXReportOrders / 30) + QStringLiteral(
                "INSERT INTO pos_sessions (id, opened_at, status) SELECT i, '2026-12-01T08:00:00', 'closed' FROM n")));
            co_await tx.execute(db::Statement(numbers.arg(kXReportOrders) + QStringLiteral(
                "INSERT INTO pos_returns (uuid, order_uuid, original_invoice_uuid, original_invoice_number, "
                "credit_note_number, reason, pos_session_id, subtotal, discount_amount, taxable_amount, tax_amount, "
                "total_price, completed_at) SELECT 'R-' || i, 'O-' || i, 'U-' || i, 'INV-' || i, 'CN-' || i, 'damaged', "
                "%1, 50.0, 1.0, 49.0, 7.35, 56.35, '2026-12-01T10:00:00' FROM n WHERE i % 100 = 7").arg(session)));
            co_await tx.execute(db::Statement(QStringLiteral(
                "INSERT INTO pos_return_lines (return_id, original_line_number, description, quantity, unit_price, "
                "discount_amount, taxable_amount, tax_amount, row_total, tax_percent, tax_category) "
                "SELECT id, 1, 'line', 5, 10.0, 1.0, 49.0, 7.35, 56.35, 15, 'S' FROM pos_returns")));
            co_await tx.execute(db::Statement(QStringLiteral(
                "INSERT INTO pos_return_refunds (return_id, method, source, amount) "
                "SELECT id, CASE WHEN id % 3 = 0 THEN 'Cash' ELSE 'Card' END, "
                "CASE WHEN id % 3 = 0 THEN 'cash_drawer' ELSE NULL END, 56.35 FROM pos_returns")));
        }));
        return s;
    };
    static XReportStore* day = nullptr;
    static XReportStore* whole = nullptr;
    static XReportStore* dayReturned = nullptr;
    static XReportStore* wholeReturned = nullptr;
    XReportStore*& store = withReturns ? (wholeMonth ? wholeReturned : dayReturned) : (wholeMonth ? whole : day);
    if (!store) {
        store = fill();
    }
    return *store;
}

CloseSessionData figures()
{
    CloseSessionData data;
    data.sessionId = 1;
    data.openingCashAmount = Halalas(25075);
    return data;
}

template <class Body>
void xReportTimed(benchmark::State& state, Body body)
{
    std::vector<double> millis;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        body();
        millis.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(millis.begin(), millis.end());
    state.counters["p50_ms"] = millis[millis.size() / 2];
    state.counters["max_ms"] = millis.back();
}

void BM_XReportBuildDay(benchmark::State& state)
{
    const XReportDataBuilder builder(xReportMonth(false).db, nullptr);
    xReportTimed(state, [&] { benchmark::DoNotOptimize(await(builder.build(QStringLiteral("en"), figures()))); });
}
BENCHMARK(BM_XReportBuildDay)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_XReportBuildWholeMonth(benchmark::State& state)
{
    const XReportDataBuilder builder(xReportMonth(true).db, nullptr);
    xReportTimed(state, [&] { benchmark::DoNotOptimize(await(builder.build(QStringLiteral("en"), figures()))); });
}
BENCHMARK(BM_XReportBuildWholeMonth)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_XReportGenerateDay(benchmark::State& state)
{
    const XReportDataBuilder builder(xReportMonth(false).db, nullptr);
    const XReportData report = await(builder.build(QStringLiteral("ar"), figures()));
    XReportPdfService writer;
    xReportTimed(state, [&] { benchmark::DoNotOptimize(writer.write(report)); });
    state.counters["lines"] = double(std::accumulate(report.sections.begin(), report.sections.end(), size_t(0),
                                                     [](size_t n, const XReportCategorySection& s) { return n + s.items.size(); }));
}
BENCHMARK(BM_XReportGenerateDay)->Unit(benchmark::kMillisecond)->Iterations(5);

// What the close sheet reads from the device before it shows: the session's
// own figures (sales, tenders, refunds by way and by rate), the sales still
// holding the close and the sales still being paid for. Arg 0: the busy
// day's session of a month's file; arg 1: a session open the whole month.
// The goal: under 300 ms.
void BM_CloseSheetGathering(benchmark::State& state)
{
    const bool wholeMonth = state.range(0) == 1;
    TillSessionStoreImpl store(xReportMonth(wholeMonth, true).db);
    StoredTillSession session;
    session.id = 1;
    session.openingCash = Halalas(25075);
    session.openedAt = QDateTime::fromString(QStringLiteral("2026-12-01T08:00:00"), Qt::ISODate);
    xReportTimed(state, [&] {
        benchmark::DoNotOptimize(await(store.deviceFigures(session)));
        benchmark::DoNotOptimize(await(store.blockingCountNow(session.id)));
        benchmark::DoNotOptimize(await(store.salesBeingPaid()));
    });
    state.SetLabel(wholeMonth ? "month-long session" : "one day's session");
}
BENCHMARK(BM_CloseSheetGathering)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
