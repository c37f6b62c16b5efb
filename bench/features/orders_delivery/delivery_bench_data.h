/*
 * Builds a synthetic dashboard as JSON text and drives a real state holder with it, with no
 * network involved. The text goes into a repository that parses and decodes it anew on each
 * request; a fake session then fires the reset that makes the holder ask for it, and the
 * benchmarks check that the load finished before they time anything further. Realtime frames reuse
 * the same order builder, so an update has the shape of the order it replaces. Timings are
 * gathered in milliseconds and reported as microsecond counters.
 */
#pragma once

// The delivery benchmarks' data: driver orders and groups as the back-end
// writes them, a state holder over repositories that answer at once from
// those bytes (and from made-up wallet rows), and the figures' percentiles.

#include "core/error/rest_client_exception.h"
#include "core/helpers/json_reader.h"
#include "core/logging/app_bloc_observer.h"
#include "features/orders_delivery/application/orders_delivery_bloc.h"
#include "features/orders_delivery/data/delivery_realtime_service.h"
#include "features/orders_delivery/data/delivery_wire.h"

#include <QDateTime>
#include <QTimeZone>
#include <QUrl>
#include <QUrlQuery>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace zarvo::delivery_bench {

using namespace delivery;
using Wall = std::chrono::steady_clock;

// The argument is an offset in seconds from one fixed instant, so a larger value gives a newer
// stamp: stampAt(1) is one second after stampAt(0). Dashboard entries are stamped at 0, which
// makes a frame built with a tick of 1 or more newer than the loaded copy.
inline std::string stampAt(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(1'797'000'000 + seconds, QTimeZone::utc())
        .toString(Qt::ISODate)
        .toStdString();
}

inline Json location(int id, const char* district)
{
    return Json{{"id", id},
                {"name", {{"en", "Branch"}, {"ar", "فرع"}}},
                {"address",
                 {{"latitude", 24.7},
                  {"longitude", 46.6},
                  {"city", {{"arabic_name", "الرياض"}, {"english_name", "Riyadh"}}},
                  {"district", {{"arabic_name", "حي"}, {"english_name", district}}}}}};
}

inline Json shipping() { return Json{{"pickup_location", location(1, "Olaya")}, {"dropoff_location", location(2, "Malqa")}}; }

// `updated` feeds both update stamps, and `status` goes into the English label and the latest
// status alike, so the two cannot disagree. The Arabic label stays the same whatever the status.
inline Json orderJson(int id, const char* status, qint64 updated)
{
    return Json{{"order_type", "order"},
                {"id", id},
                {"reference_number", "DLV-" + std::to_string(id)},
                {"localized_status", {{"en", status}, {"ar", "حالة"}}},
                {"payment_method", "Cash On Delivery"},
                {"localized_payment_method", {{"en", "Cash On Delivery"}, {"ar", "الدفع عند الاستلام"}}},
                {"shipping_method", "Home Delivery"},
                {"total_price", "57.50"},
                {"created_at", "2026-12-18 09:00"},
                {"updated_at", stampAt(updated)},
                {"shipping_details_updated_at", stampAt(updated)},
                {"shipping", shipping()},
                {"customer", {{"name", "هدى"}, {"phone_number", "+966500000009"}}},
                {"latest_status", {{"id", 1}, {"name", status}, {"changed_by", "system"}, {"reason", ""}, {"order_id", id}}},
                {"items", Json::array({Json{{"id", 1}, {"name", "Box"}, {"sku", "B-1"}, {"quantity", "1"}}})}};
}

// Stamp and status are fixed, unlike an order's. `orderId` gives both the parent id and the
// reference number that the group entry repeats.
inline Json subOrderJson(int id, int orderId)
{
    return Json{{"id", id},
                {"localized_status", {{"en", "ready for pickup"}, {"ar", "جاهز"}}},
                {"order_reference_number", "DLV-" + std::to_string(orderId)},
                {"order_id", orderId},
                {"shipping", shipping()},
                {"created_at", "2026-12-18 09:00"},
                {"updated_at", stampAt(0)},
                {"shipping_details_updated_at", stampAt(0)},
                {"items", Json::array({Json{{"id", 1}, {"name", "Box"}, {"quantity", 2}}})}};
}

// `orders` orders (a third without action) and `groups` groups of 5 sub-orders.
inline std::string dashboardBytes(int orders = 1500, int groups = 100)
{
    Json with = Json::array();
    Json without = Json::array();
    // Every third id goes to the list without action: 1,500 orders split into 1,000 processing and
    // 500 complete. A frame meant to change the list with action therefore needs an id that is not
    // a multiple of 3.
    for (int id = 1; id <= orders; ++id) {
        (id % 3 == 0 ? without : with).push_back(orderJson(id, id % 3 == 0 ? "complete" : "processing", 0));
    }
    for (int group = 0; group < groups; ++group) {
        // Parents count from 100,000 and sub-orders from 200,000, clear of the order ids while
        // there are fewer than 100,000 orders. Group 2 has parent 100,002 and sub-orders 200,010
        // to 200,014.
        const int parent = 100'000 + group;
        Json subs = Json::array();
        for (int i = 0; i < 5; ++i) {
            subs.push_back(subOrderJson(200'000 + group * 5 + i, parent));
        }
        // A group is one entry however many sub-orders it holds, so the defaults give 1,500 + 100
        // = 1,600 entries.
        with.push_back(Json{{"order_type", "sub"}, {"reference_number", "DLV-" + std::to_string(parent)}, {"orders", subs}});
    }
    return Json{{"all_orders_with_action", with},
                {"all_orders_without_action", without},
                {"wallet_balance", {{"active_total", 1500.0}, {"active_collected", 57.5}, {"inactive_total", 0}}},
                {"statuses", Json::array({Json{{"en", "processing"}, {"ar", "قيد التجهيز"}, {"type", "with_action"}},
                                          Json{{"en", "on the way"}, {"ar", "في الطريق"}, {"type", "with_action"}},
                                          Json{{"en", "complete"}, {"ar", "مكتمل"}, {"type", "without_action"}}})}}
        .dump();
}

// The answer to each driver action the benchmarks have no data for: an error result, not an empty
// success.
inline Failure unused()
{
    return Failure(ConnectionException(BilingualText{QStringLiteral("unused"), QStringLiteral("غير مستخدم")}, std::nullopt,
                                       QStringLiteral("unused")),
                   Failure::Icon::network);
}

// The dashboard answered at once from its bytes (parsed as the REST client
// parses an answer's body), and the wallet's pages from `walletRows` made-up
// rows; nothing else is asked.
class BytesRepository final : public DriverOrdersRepository, public DriverWalletRepository {
public:
    explicit BytesRepository(std::string bytes, int walletRows = 0) : m_bytes(std::move(bytes)), m_walletRows(walletRows) {}
    QCoro::Task<Result<Dashboard>> activeOrders(DriverCancelPtr) override
    {
        // Parsing and decoding happen on every call, so a timed reload includes both.
        co_return Result<Dashboard>(decodeDashboard(json_reader::parse(m_bytes)).dashboard);
    }
    QCoro::Task<Result<OrderActionResult>> scanOrder(QString) override { return none<OrderActionResult>(); }
    QCoro::Task<Result<OrderActionResult>> subOrderScan(QString) override { return none<OrderActionResult>(); }
    QCoro::Task<Result<OrderActionResult>> setOnTheWay(qint64) override { return none<OrderActionResult>(); }
    QCoro::Task<Result<OrderActionResult>> markAsPaid(MarkAsPaidParams) override { return none<OrderActionResult>(); }
    QCoro::Task<Result<OrderActionResult>> completeOrder(CompleteOrderParams) override { return none<OrderActionResult>(); }
    QCoro::Task<Result<OrderActionResult>> deliveryIssue(OrderIssueParam) override { return none<OrderActionResult>(); }
    QCoro::Task<Result<OrderActionResult>> uploadSubPOD(OrderUploadPodParams) override { return none<OrderActionResult>(); }
    QCoro::Task<Result<OrderActionResult>> assignSubOrder(bool, qint64) override { return none<OrderActionResult>(); }
    QCoro::Task<Result<DriverActionResponse>> resendCustomerOTP(qint64) override { return none<DriverActionResponse>(); }
    QCoro::Task<Result<Wallet>> driverWalletHist(PageRequest request, DriverCancelPtr) override
    {
        // A next-page link wins over the page number, and a request with neither gets page 1.
        int page = request.page.value_or(1);
        if (request.nextPageUrl) {
            page = QUrlQuery(QUrl(*request.nextPageUrl)).queryItemValue(QStringLiteral("page")).toInt();
        }
        Wallet wallet;
        wallet.balance = QStringLiteral("1,234.50");
        wallet.cash = Halalas(123450);
        const int from = (page - 1) * 15;
        // Pages hold 15 rows: page 2 covers rows 15 to 29. The bound shortens the last page, and a
        // page past the end comes back empty.
        for (int i = from; i < std::min(m_walletRows, from + 15); ++i) {
            const bool credit = i % 3 != 2;
            // Ids count down and times step back a minute per row, so the newest row comes first.
            wallet.transactions.items.push_back(delivery::Transaction{QStringLiteral("Huda Saleh"), credit ? QStringLiteral("credit") : QStringLiteral("transfer"),
                                                            qint64(m_walletRows - i), QStringLiteral("cash"), std::nullopt,
                                                            QDateTime::fromSecsSinceEpoch(1'797'000'000 - 60 * i),
                                                            credit ? QStringLiteral("25.00") : QStringLiteral("-75.00")});
        }
        // With 10,000 rows, page 666 starts at 9,975 and still links onward; page 667 starts at
        // 9,990, holds 10 rows and ends the chain.
        const bool more = from + 15 < m_walletRows;
        wallet.transactions.meta = PageMeta::url(
            more ? std::optional<QString>(QStringLiteral("https://demo.zarvodesk.sa/api/driver/wallet?page=%1").arg(page + 1)) : std::nullopt,
            m_walletRows);
        co_return Result<Wallet>(std::move(wallet));
    }
    QCoro::Task<Result<DriverActionResponse>> driverWalletTransfer(QString, QString, DriverCancelPtr) override
    {
        return none<DriverActionResponse>();
    }

private:
    template <class T>
    static QCoro::Task<Result<T>> none()
    {
        co_return Result<T>(unused());
    }
    std::string m_bytes;
    int m_walletRows = 0;
};

class Deliver final : public DeliverySessionAccess {
public:
    // Not owned; it holds the last registered listener, for the holder to call directly.
    SessionResettable* listener = nullptr;
    Subscription registerResettable(SessionResettable* l) override
    {
        listener = l;
        return {};
    }
    bool canDeliver() const override { return true; }
    bool isSettled() const override { return true; }
};

struct Holder {
    // `entries` must match the bytes, counting each group once, or loaded() stays false: 300
    // orders without groups need 300.
    explicit Holder(std::string bytes = dashboardBytes(), std::size_t entries = 1600, int walletRows = 0) : m_entries(entries)
    {
        auto repos = std::make_shared<BytesRepository>(std::move(bytes), walletRows);
        DeliveryUseCases useCases = DeliveryUseCases::over(repos, repos);
        realtime->retain();
        bloc = makeHolder<OrdersDeliveryBloc>(std::move(useCases), session, realtime);
        // Must follow the bloc's creation, since the listener is null until something registers
        // with the session.
        session->listener->onSessionReset(true); // the dashboard loads at once
    }
    ~Holder() { bloc->close(); }
    [[nodiscard]] bool loaded() const
    {
        // Checking the total as well as the loaded flag catches entries dropped in decoding.
        return bloc->state().activeOrders.isLoaded()
            && bloc->state().ordersWithAction->size() + bloc->state().ordersWithoutAction->size() == m_entries;
    }

    std::size_t m_entries;
    std::shared_ptr<Deliver> session = std::make_shared<Deliver>();
    std::shared_ptr<DeliveryRealtimeService> realtime = std::make_shared<DeliveryRealtimeService>();
    std::shared_ptr<OrdersDeliveryBloc> bloc;
};

inline double millisSince(Wall::time_point start)
{
    return std::chrono::duration<double, std::milli>(Wall::now() - start).count();
}

// Taken by value because it is sorted here. It must not be empty: the indexing and back() need at
// least one sample. With 3,000 samples p99 reads index 2,970; with 30 it reads index 29, the
// maximum.
inline void percentiles(benchmark::State& state, std::vector<double> millis)
{
    std::sort(millis.begin(), millis.end());
    state.counters["p50_us"] = millis[millis.size() / 2] * 1000;
    state.counters["p99_us"] = millis[std::min(millis.size() - 1, millis.size() * 99 / 100)] * 1000;
    state.counters["max_us"] = millis.back() * 1000;
}

// The app's observer for the figure's span (it logs every transition).
struct ObserverOn {
    // Declare it before the Holder, so that the holder is closed while the observer is still set.
    ObserverOn() { BlocRuntime::setObserver(std::make_shared<AppBlocObserver>()); }
    // Clears the observer instead of restoring an earlier one, so two of these should not be
    // nested.
    ~ObserverOn() { BlocRuntime::setObserver(nullptr); }
};

} // namespace zarvo::delivery_bench
