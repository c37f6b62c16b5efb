// The driver's delivery state holder with 2,000 entries (1,500 orders and
// 100 groups of 5 sub-orders) and the app's state observer on: a "-driver-"
// frame, as the JSON text the link hands over, decoded and merged to the
// emitted state (p50 and p99 per frame); and a whole dashboard read from its
// bytes into the state.

#include "core/error/rest_client_exception.h"
#include "core/logging/app_bloc_observer.h"
#include "features/orders_delivery/application/orders_delivery_bloc.h"
#include "features/orders_delivery/data/delivery_wire.h"

#include <QDateTime>
#include <QTimeZone>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace zarvo {
namespace {

using namespace delivery;
using Wall = std::chrono::steady_clock;

std::string stampAt(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(1'797'000'000 + seconds, QTimeZone::utc())
        .toString(Qt::ISODate)
        .toStdString();
}

Json location(int id, const char* district)
{
    return Json{{"id", id},
                {"name", {{"en", "Branch"}, {"ar", "فرع"}}},
                {"address",
                 {{"latitude", 24.7},
                  {"longitude", 46.6},
                  {"city", {{"arabic_name", "الرياض"}, {"english_name", "Riyadh"}}},
                  {"district", {{"arabic_name", "حي"}, {"english_name", district}}}}}};
}

Json shipping() { return Json{{"pickup_location", location(1, "Olaya")}, {"dropoff_location", location(2, "Malqa")}}; }

Json orderJson(int id, const char* status, qint64 updated)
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

Json subOrderJson(int id, int orderId)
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

// 1,500 orders (a third without action) and 100 groups of 5 sub-orders.
std::string dashboardBytes()
{
    Json with = Json::array();
    Json without = Json::array();
    for (int id = 1; id <= 1500; ++id) {
        (id % 3 == 0 ? without : with).push_back(orderJson(id, id % 3 == 0 ? "complete" : "processing", 0));
    }
    for (int group = 0; group < 100; ++group) {
        const int parent = 5000 + group;
        Json subs = Json::array();
        for (int i = 0; i < 5; ++i) {
            subs.push_back(subOrderJson(10'000 + group * 5 + i, parent));
        }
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

Failure unused()
{
    return Failure(ConnectionException(BilingualText{QStringLiteral("unused"), QStringLiteral("غير مستخدم")}, std::nullopt,
                                       QStringLiteral("unused")),
                   Failure::Icon::network);
}

// The dashboard answered at once from its bytes; nothing else is asked.
class BytesRepository final : public DriverOrdersRepository, public DriverWalletRepository {
public:
    explicit BytesRepository(std::string bytes) : m_bytes(std::move(bytes)) {}
    QCoro::Task<Result<Dashboard>> activeOrders(DriverCancelPtr) override
    {
        co_return Result<Dashboard>(decodeDashboard(Json::parse(m_bytes)).dashboard);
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
    QCoro::Task<Result<Wallet>> driverWalletHist(PageRequest, DriverCancelPtr) override { return none<Wallet>(); }
    QCoro::Task<Result<DriverActionResponse>> driverWalletTransfer(QString, DriverCancelPtr) override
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
};

class Deliver final : public DeliverySessionAccess {
public:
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
    Holder()
    {
        auto repos = std::make_shared<BytesRepository>(dashboardBytes());
        DeliveryUseCases useCases{std::make_shared<ActiveOrdersUseCase>(repos),
                                  std::make_shared<AssignPartialOrderUseCase>(repos),
                                  std::make_shared<ScanOrderUseCase>(repos),
                                  std::make_shared<ReportDeliveryIssueUsecase>(repos),
                                  std::make_shared<delivery::CompleteOrderUseCase>(repos),
                                  std::make_shared<MarkAsPaidUseCase>(repos),
                                  std::make_shared<ResendCustomerOtpUsecase>(repos),
                                  std::make_shared<PartialOrderUploadPodUseCase>(repos),
                                  std::make_shared<SetOnTheWayUsecase>(repos),
                                  std::make_shared<ScanSubOrderUsecase>(repos),
                                  std::make_shared<WalletHistoryUseCase>(repos),
                                  std::make_shared<WalletTransferUseCase>(repos)};
        realtime->retain();
        bloc = makeHolder<OrdersDeliveryBloc>(std::move(useCases), session, realtime);
        session->listener->onSessionReset(true); // the dashboard loads at once
    }
    ~Holder() { bloc->close(); }
    [[nodiscard]] bool loaded() const
    {
        return bloc->state().activeOrders.isLoaded() && bloc->state().ordersWithAction->size() + bloc->state().ordersWithoutAction->size() == 1600;
    }

    std::shared_ptr<Deliver> session = std::make_shared<Deliver>();
    std::shared_ptr<DeliveryRealtimeService> realtime = std::make_shared<DeliveryRealtimeService>();
    std::shared_ptr<OrdersDeliveryBloc> bloc;
};

double millisSince(Wall::time_point start)
{
    return std::chrono::duration<double, std::milli>(Wall::now() - start).count();
}

void percentiles(benchmark::State& state, std::vector<double> millis)
{
    std::sort(millis.begin(), millis.end());
    state.counters["p50_us"] = millis[millis.size() / 2] * 1000;
    state.counters["p99_us"] = millis[std::min(millis.size() - 1, millis.size() * 99 / 100)] * 1000;
    state.counters["max_us"] = millis.back() * 1000;
}

// The app's observer for the figure's span (it logs every transition).
struct ObserverOn {
    ObserverOn() { BlocRuntime::setObserver(std::make_shared<AppBlocObserver>()); }
    ~ObserverOn() { BlocRuntime::setObserver(nullptr); }
};

void BM_DriverFrameInto2000Entries(benchmark::State& state)
{
    const ObserverOn observer;
    {
        Holder holder;
        if (!holder.loaded()) {
            state.SkipWithError("the dashboard did not load");
            return;
        }
        std::vector<double> millis;
        qint64 tick = 0;
        int changed = 0;
        for (auto _ : state) {
            // Each frame a newer copy of one order, its status alternating
            // between two with-action statuses (the tab is re-applied).
            ++tick;
            const int id = int(tick % 1500) + 1;
            const int orderId = id % 3 == 0 ? id + 1 : id;
            const char* status = (tick / 1500) % 2 == 0 ? "on the way" : "processing";
            const Json frame{{"data", Json{{"feature_type", "order-management"},
                                           {"type", "order-driver-updated"},
                                           {"order", orderJson(orderId, status, tick)}}
                                          .dump()}};
            const OrdersDeliveryState* before = &holder.bloc->state();
            const EntryListPtr listBefore = before->ordersWithAction;
            const auto start = Wall::now();
            holder.realtime->ingestOrder(frame);
            millis.push_back(millisSince(start));
            changed += holder.bloc->state().ordersWithAction != listBefore;
        }
        // A figure of frames that merged nothing would time the stale-drop path.
        if (changed < int(millis.size())) {
            state.SkipWithError("a frame did not reach the lists");
            return;
        }
        percentiles(state, millis);
        state.counters["merged"] = double(changed) / double(millis.size());
    }
}
BENCHMARK(BM_DriverFrameInto2000Entries)->Iterations(3000)->Unit(benchmark::kMicrosecond);

void BM_Dashboard2000EntriesToState(benchmark::State& state)
{
    BlocRuntime::setObserver(std::make_shared<AppBlocObserver>());
    {
        Holder holder;
        std::vector<double> millis;
        for (auto _ : state) {
            const auto start = Wall::now();
            holder.bloc->add(DeliveryEvents::ListActiveOrders{});
            millis.push_back(millisSince(start));
            if (!holder.loaded()) {
                state.SkipWithError("the dashboard did not load");
                break;
            }
        }
        if (!millis.empty()) {
            percentiles(state, millis);
        }
    }
    BlocRuntime::setObserver(nullptr);
}
BENCHMARK(BM_Dashboard2000EntriesToState)->Iterations(30)->Unit(benchmark::kMillisecond);

// The two steps before the state holder, for the split of the figure above.
void BM_Dashboard2000EntriesParseOnly(benchmark::State& state)
{
    const std::string bytes = dashboardBytes();
    state.counters["bytes"] = double(bytes.size());
    for (auto _ : state) {
        benchmark::DoNotOptimize(Json::parse(bytes));
    }
}
BENCHMARK(BM_Dashboard2000EntriesParseOnly)->Iterations(30)->Unit(benchmark::kMillisecond);

void BM_Dashboard2000EntriesDecodeOnly(benchmark::State& state)
{
    const Json body = Json::parse(dashboardBytes());
    for (auto _ : state) {
        DecodedDashboard decoded = decodeDashboard(body);
        benchmark::DoNotOptimize(decoded);
        state.PauseTiming(); // its entities are let go outside the figure
        decoded = {};
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Dashboard2000EntriesDecodeOnly)->Iterations(30)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zarvo
