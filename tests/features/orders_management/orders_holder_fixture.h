/*
 * Wires a working orders stack for a test and offers small readers over the state it produces. A
 * request runs from the bloc through a use case, the repository and the remote data source to the
 * REST client; a desk frame comes in the other way, through the realtime service the bloc was
 * given. The fixture's set-up has to run before a request is made, because it grants the location
 * token and stores it in the shared HTTP manager. The readers treat a tab that has no list yet as
 * empty, so they can be polled while a load is out.
 */
#pragma once

// An orders holder of one terminal over HTTPS to the development back-end:
// the real data sources, repositories and use cases, its own REST client
// and its own realtime service (with a fake audio player for the chime).
// Frames the back-end's desk announced are handed to the service as the
// realtime dispatcher hands them.

#include "core/networking/http_rest_client.h"
#include "features/orders_management/application/orders_bloc.h"
#include "features/orders_management/data/orders_options_fetchers.h"
#include "features/orders_management/data/orders_realtime_service.h"
#include "features/orders_management/data/orders_remote_data_source.h"
#include "features/orders_management/data/orders_repository_impl.h"
#include "features/orders_management/domain/orders_printing.h"
#include "core/networking/http_client_manager.h"
#include "support/backend/backend_fixture.h"
#include "support/backend/orders_desk.h"
#include "support/scanner_fakes.h"
#include "support/virtual_clock.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace zarvo::test {

inline constexpr qint64 kOrdersLocation = 7;
inline const QString kOrdersTenant = QStringLiteral("demo");

// A store terminal bound to the location, its location token granted there.
class OrdersBackendTest : public BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        session->context.boundLocationId = kOrdersLocation;
        const QString token = validToken(QStringLiteral("location"));
        // Granted at the desk before the manager gets it, so no request can carry a token the desk
        // does not yet tie to this location.
        desk().grantLocation(token, kOrdersLocation);
        auto& manager = HttpClientManager::instance();
        manager.setLocationToken(token);
        manager.setDeviceMode(DeviceMode::store);
    }
    devbackend::OrdersDesk& desk() { return backend->ordersDesk(); }
    int requestsTo(const char* path) { return backend->countRequests(QString::fromLatin1(path)); }
};

// An argument left out stays nullopt, which leaves the choice of list to what is on screen: with
// "all" showing, tabLoad() and a load naming "all" mean the same list.
inline OrdersEvents::LoadTab tabLoad(std::optional<OrderDataset> dataset = {}, std::optional<QString> tab = {},
                                     bool refresh = false)
{
    OrdersEvents::LoadTab event;
    event.dataset = dataset;
    event.tab = std::move(tab);
    event.refresh = refresh;
    return event;
}

inline OrdersEvents::LoadMore moreOf(std::optional<OrderDataset> dataset = {}, std::optional<QString> tab = {})
{
    OrdersEvents::LoadMore event;
    event.dataset = dataset;
    event.tab = std::move(tab);
    return event;
}

// Members are built in declaration order: client has to stand before the data sources made from
// it, and audio before chime.
struct OrdersTerminal {
    std::shared_ptr<HttpRestClient> client = std::make_shared<HttpRestClient>();
    std::shared_ptr<OrdersRemoteDataSourceImpl> remote = std::make_shared<OrdersRemoteDataSourceImpl>(*client);
    std::shared_ptr<OrdersRepositoryImpl> repository;
    std::shared_ptr<OrdersConfigRepositoryImpl> configRepository = std::make_shared<OrdersConfigRepositoryImpl>(
        std::make_shared<OrdersConfigRemoteDataSourceImpl>(*client));
    std::shared_ptr<FakeAudioPlayerPlugin> audio = std::make_shared<FakeAudioPlayerPlugin>();
    std::shared_ptr<NewOrderChime> chime = std::make_shared<NewOrderChime>(audio);
    std::shared_ptr<OrdersRealtimeService> realtime;
    std::shared_ptr<OrdersBloc> bloc;

    explicit OrdersTerminal(qint64 location)
    {
        // The location is captured by value, since the repository may ask for it long after this
        // constructor has returned.
        repository = std::make_shared<OrdersRepositoryImpl>(remote, [location] { return std::optional<qint64>(location); });
        // The clock is looked up here, so a test that wants virtual time creates its VirtualClock
        // before the terminal. The callback holds its own reference to the chime and does not wait
        // for the sound to end.
        realtime = std::make_shared<OrdersRealtimeService>(clock(), [] { return true; },
                                                           [chime = chime] { fireAndForget(chime->play()); });
        // Comes last: makeBloc reads repository and realtime, which are null until the lines above
        // have run.
        bloc = makeBloc();
    }
    // The bloc is closed first, then time moves on. The virtual clock must still exist here, so
    // fixtures declare it before the terminal or reset the terminal in TearDown.
    ~OrdersTerminal()
    {
        if (bloc) {
            bloc->close();
        }
        // A chime still stopping what it played ends before its player goes.
        if (auto* virtualClock = dynamic_cast<VirtualClock*>(&clock())) {
            virtualClock->advance(audio->stopDelay);
        }
    }

    // Each call gives a new holder over the same repository and realtime service; the destructor
    // closes just the one kept in bloc.
    [[nodiscard]] std::shared_ptr<OrdersBloc> makeBloc() const
    {
        const auto orders = repository;
        OrdersUseCases useCases{std::make_shared<GetOrderConfigUseCase>(configRepository),
                                std::make_shared<FetchOrdersUseCase>(orders),
                                std::make_shared<FetchOrderDetailUseCase>(orders),
                                std::make_shared<FetchDriversUseCase>(orders),
                                std::make_shared<ConfirmAvailabilityUseCase>(orders),
                                std::make_shared<CreateSubOrdersUseCase>(orders),
                                std::make_shared<SetOrderReadyUseCase>(orders),
                                std::make_shared<SetSubReadyUseCase>(orders),
                                std::make_shared<orders::CompleteOrderUseCase>(orders),
                                std::make_shared<ResendOtpUseCase>(orders),
                                std::make_shared<ReturnOrderUseCase>(orders),
                                std::make_shared<AssignSubOrderDriverUseCase>(orders),
                                std::make_shared<AssignOrderDriverUseCase>(orders),
                                std::make_shared<SetOrderProcessingUseCase>(orders),
                                std::make_shared<UpdateOrderItemsUseCase>(orders),
                                std::make_shared<CancelOrderUseCase>(orders)};
        return makeHolder<OrdersBloc>(std::move(useCases),
                                      OrdersOptionFetchers{ordersOptionsFetcher(*client), driverCountsOptionsFetcher(*client)},
                                      realtime);
    }

    // A frame of the desk as the dispatcher hands it over.
    void deliver(const devbackend::OrdersDesk::Frame& frame) const
    {
        // The payload travels as a string of JSON inside the outer JSON, hence dump() on data but
        // not on the whole frame.
        const Json wire{{"event", frame.event.toStdString()}, {"data", frame.data.dump()}};
        // A frame without a feature_type reads as an empty string and goes the order way.
        if (frame.data.value("feature_type", std::string()) == "suborder-management") {
            realtime->ingestSubOrder(wire);
        } else {
            realtime->ingestOrder(wire);
        }
    }

    [[nodiscard]] const OrdersState& state() const { return bloc->state(); }
    [[nodiscard]] int chimes() const
    {
        // Only entries that begin with "play " count, so stops are left out. Playing follows a
        // stop, so under virtual time advance the clock before reading this.
        return int(std::count_if(audio->events.begin(), audio->events.end(),
                                 [](const QString& event) { return event.startsWith(QLatin1String("play ")); }));
    }
};

// The printing feature's side, as the orders screens reach it: what it was
// asked to print.
class OrdersPrintingStandIn final : public OrdersPrinting {
public:
    QCoro::Task<Outcome> printOrderDocument(QObject*, OrderRef order, bool, bool) override
    {
        // Only the id is kept: an order and a sub-order that share an id look alike here.
        documents.push_back(order->id);
        co_return Outcome::printed;
    }
    QCoro::Task<void> printReadySlip(QObject*, OrderRef order) override
    {
        slips.push_back(order->id);
        co_return;
    }
    [[nodiscard]] bool readySlipEnabled() const override { return true; }
    QCoro::Task<void> setReadySlipEnabled(bool) override { co_return; }

    std::vector<qint64> documents;
    std::vector<qint64> slips;
};

// The ids of a list, in order; empty for a list that is not loaded.
inline std::vector<qint64> idsOf(const OrderPage& list)
{
    std::vector<qint64> ids;
    if (const auto* loaded = list.asLoaded()) {
        for (const OrderRef& order : *loaded->items) {
            ids.push_back(order->id);
        }
    }
    return ids;
}

inline const OrderPage& tabOf(const DatasetScope& scope, const char* tab)
{
    // Static because a reference to it is returned. The other result points into the scope, so
    // fetch it anew after the state changes.
    static const OrderPage idle;
    const OrderPage* list = scope.tabLists.find(QString::fromLatin1(tab));
    return list ? *list : idle;
}

inline bool listed(const OrderPage& list, qint64 id)
{
    const std::vector<qint64> ids = idsOf(list);
    // Compares ids alone, so in a mixed list a sub-order with this id matches too.
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

inline std::optional<qint64> ordersTotalOf(const OrderPage& list)
{
    // A list without meta, or with meta of another type, gives nullopt, which means the total is
    // unknown and not zero.
    const auto* meta = dynamic_cast<const OrderPaginationEntity*>(list.meta().get());
    return meta ? meta->ordersTotal : std::nullopt;
}

} // namespace zarvo::test
