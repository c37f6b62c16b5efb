// The orders data source and repository over HTTPS to the development
// back-end: requests as the back-end records them, paging that yields every
// stored order once, the operations' refusals and the repository's failures.

#include "core/error/rest_client_exception.h"
#include "core/networking/http_client_manager.h"
#include "core/networking/http_rest_client.h"
#include "core/sync/dtos/wire_decoding.h"
#include "features/orders_management/data/orders_remote_data_source.h"
#include "features/orders_management/data/orders_repository_impl.h"
#include "features/orders_management/domain/orders_use_cases.h"
#include "support/backend/backend_fixture.h"
#include "support/log_capture.h"
#include "support/wait_for.h"

#include <set>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using devbackend::Fault;
using devbackend::OrdersDesk;
using test::waitFor;

// The web-address test expects this number spelled out in the path /api/locations/7/items/web-url,
// so a change here has to be made there as well.
constexpr qint64 kRemoteLocation = 7;

// Drives the data source and the repository directly over HttpRestClient, with no state holder
// between them. A test reads both sides of an exchange: the Result a call gives, and the request
// the desk recorded for it.
class OrdersRemoteTest : public test::BackendTest {
protected:
    void SetUp() override
    {
        // The base SetUp goes first, because the session and the back-end used just below belong
        // to it. The token is then granted to location 7 on the desk before the client manager
        // gets the same string.
        BackendTest::SetUp();
        session->context.boundLocationId = kRemoteLocation;
        auto& manager = HttpClientManager::instance();
        const QString token = validToken(QStringLiteral("location"));
        backend->ordersDesk().grantLocation(token, kRemoteLocation);
        manager.setLocationToken(token);
        manager.setDeviceMode(DeviceMode::store);
        remote = std::make_shared<OrdersRemoteDataSourceImpl>(client);
        // The repository takes a callback rather than a number, so a test that resets
        // boundLocation after SetUp changes what the next call sees. The lambda holds this, which
        // is why TearDown lets the repository go.
        repository = std::make_shared<OrdersRepositoryImpl>(remote, [this] { return boundLocation; });
    }
    void TearDown() override
    {
        repository.reset();
        remote.reset();
        BackendTest::TearDown();
    }

    OrdersDesk& desk() { return backend->ordersDesk(); }
    // Gives the newest request the desk recorded, by reference. Call it after an awaited request:
    // with nothing recorded there is no last element, and a reference kept over a later request
    // may no longer hold.
    const OrdersDesk::Seen& lastSeen() { return desk().seen().back(); }
    // Reads the first value sent under the key. The marker "<absent>" tells a parameter that was
    // left out from one that was sent empty, which a plain empty string could not do.
    QString seenQuery(const QString& key)
    {
        const auto& query = lastSeen().query;
        const auto found = query.find(key);
        return found == query.end() ? QStringLiteral("<absent>") : found->second.front();
    }

    HttpRestClient client;
    std::optional<qint64> boundLocation = kRemoteLocation;
    std::shared_ptr<OrdersRemoteDataSourceImpl> remote;
    std::shared_ptr<OrdersRepositoryImpl> repository;
};

TEST_F(OrdersRemoteTest, PagingPendingYieldsEveryStoredOrderOnceEvenWhileOrdersArrive)
{
    desk().seed(QStringLiteral("demo"), kRemoteLocation, 400, 40);
    // The ids are taken before the first fetch, so the order placed during the walk is not among
    // those expected. The later comparison with seen checks their sequence too, not just their
    // presence.
    const std::vector<qint64> stored = desk().ids(QStringLiteral("demo"), kRemoteLocation, QStringLiteral("order"),
                                                  QStringLiteral("pending"));
    ASSERT_GT(stored.size(), 15u);

    FetchOrdersUseCase fetch(repository);
    FetchOrdersParams params;
    params.orderType = QStringLiteral("order");
    params.filters = Json{{"status", Json::array({"pending"})}};
    std::vector<qint64> seen;
    // The limit of 100 keeps a cursor that fails to end from hanging the run; the normal way out
    // is the break on a page without ordersNext.
    for (int page = 0; page < 100; ++page) {
        const Result<OrderResponseEntity> result = waitFor(fetch(params));
        ASSERT_TRUE(result.isSuccess()) << result.failure().toString().toStdString();
        for (const OrderRef& order : result.value().orders) {
            EXPECT_EQ(order->status, QStringLiteral("pending"));
            seen.push_back(order->id);
        }
        // With paging by offset, an order arriving at the top would push the last order of page
        // one onto page two, and it would be seen twice. The cursor has to rule that out.
        if (page == 0) {
            // A new order between two pages moves no cursor.
            (void)desk().placeOrder(QStringLiteral("demo"), kRemoteLocation);
        }
        if (!result.value().pagination.ordersNext) {
            break;
        }
        params.ordersCursor = result.value().pagination.ordersNext;
    }
    EXPECT_EQ(seen, stored);
    EXPECT_EQ(std::set<qint64>(seen.begin(), seen.end()).size(), seen.size());
}

TEST_F(OrdersRemoteTest, RequestsAsTheBackEndRecordsThem)
{
    desk().seed(QStringLiteral("demo"), kRemoteLocation, 30, 5);
    FetchOrdersParams params;
    params.orderType = QStringLiteral("all");
    // The search text holds an ampersand and an equals sign. Sent unescaped it would begin a
    // second order_type parameter, so the checks on order_type and search below together prove the
    // escaping.
    params.search = QStringLiteral("x&order_type=sub_order");
    params.filters = Json{{"status", Json::array({"pending", "placed"})}, {"shipping_method", Json::array({"Store Pickup"})},
                          {"payment", ""}};
    ASSERT_TRUE(waitFor(repository->fetchOrders(params)).isSuccess());
    EXPECT_EQ(seenQuery(QStringLiteral("order_type")), QStringLiteral("all"));
    EXPECT_EQ(seenQuery(QStringLiteral("search")), QStringLiteral("x&order_type=sub_order"));
    EXPECT_EQ(seenQuery(QStringLiteral("status")), QStringLiteral(R"({"status":["pending","placed"]})"));
    EXPECT_EQ(seenQuery(QStringLiteral("shipping_method[]")), QStringLiteral("Store Pickup"));
    EXPECT_EQ(seenQuery(QStringLiteral("payment")), QStringLiteral("<absent>"));
    const auto& sent = lastSeen().body;
    // Both sides are compared as dumped JSON, which keeps the type in play: the number 7 dumps as
    // 7, while a string would dump with its quotes.
    EXPECT_EQ(sent.value("location_id", Json()).dump(), Json(kRemoteLocation).dump()) << sent.dump();

    const qint64 id = desk().ids(QStringLiteral("demo"), kRemoteLocation, QStringLiteral("order"), QStringLiteral("pending"))
                          .front();
    struct Case {
        const char* name;
        std::optional<QString> reason;
        Json expected;
    };
    // A reason of blanks must leave the key out of the body, and "  out of stock " must arrive
    // trimmed. The outcome of the call is dropped, since both cases cancel the same order and what
    // counts is the body recorded.
    for (const Case& c : {Case{"blank reason", QStringLiteral("   "), Json()},
                          Case{"trimmed reason", QStringLiteral("  out of stock "), Json("out of stock")}}) {
        SCOPED_TRACE(c.name);
        (void)waitFor(repository->cancelOrder(id, c.reason));
        const auto& body = lastSeen().body;
        EXPECT_EQ(body.contains("reason") ? Json(body["reason"].get<std::string>()) : Json(), c.expected);
        EXPECT_EQ(body["order_id"].get<qint64>(), id);
    }

    // The catalogue pages 30 at a time and names no location (the token does).
    ASSERT_TRUE(waitFor(repository->fetchCatalog(std::nullopt, 2, QStringLiteral("  tea "))).isSuccess());
    EXPECT_EQ(lastSeen().path, QStringLiteral("/api/location/order/catalog/items"));
    EXPECT_EQ(seenQuery(QStringLiteral("per_page")), QStringLiteral("30"));
    EXPECT_EQ(seenQuery(QStringLiteral("page")), QStringLiteral("2"));
    EXPECT_EQ(seenQuery(QStringLiteral("search")), QStringLiteral("tea"));
    EXPECT_EQ(seenQuery(QStringLiteral("location_id")), QStringLiteral("<absent>"));
    EXPECT_FALSE(lastSeen().body.contains("location_id"));
}

TEST_F(OrdersRemoteTest, OperationsAnswerTheChangedOrderAndRefuseWhatTheStatusForbids)
{
    desk().seed(QStringLiteral("demo"), kRemoteLocation, 40, 0);
    const qint64 id = desk().ids(QStringLiteral("demo"), kRemoteLocation, QStringLiteral("order"), QStringLiteral("pending"))
                          .front();
    // The time stamp is read from the desk before the order is accepted, so the answer's updatedAt
    // can be required to be strictly later. That shows the answer carries the changed order and
    // not an earlier copy.
    const QString before = QString::fromStdString(desk().order(QStringLiteral("demo"), kRemoteLocation, QStringLiteral("order"), id)
                                                      ->at("updated_at")
                                                      .get<std::string>());
    SetOrderProcessingUseCase accept(repository);
    const auto accepted = waitFor(accept(id));
    ASSERT_TRUE(accepted.isSuccess()) << accepted.failure().toString().toStdString();
    ASSERT_TRUE(accepted.value().order);
    EXPECT_EQ(accepted.value().order->status, QStringLiteral("processing"));
    EXPECT_GT(*accepted.value().order->updatedAt, *wire::parseIsoDateTime(before));
    EXPECT_FALSE(accepted.value().message.en.isEmpty());
    ASSERT_FALSE(desk().frames().empty());
    EXPECT_EQ(desk().frames().back().event, QStringLiteral("flutter-order-updated"));
    EXPECT_EQ(desk().frames().back().data["old_status"], "pending");

    // A second accept: the back-end's refusal, as a back-end failure.
    const auto again = waitFor(accept(id));
    ASSERT_TRUE(again.isFailure());
    EXPECT_EQ(again.failure().icon(), Failure::Icon::error);
    EXPECT_EQ(again.failure().exception().statusCode(), 422);
    EXPECT_TRUE(again.failure().messageFor(QStringLiteral("en")).contains(QStringLiteral("already")) ||
                again.failure().exception().message().en.contains(QStringLiteral("already")));

    // The back-end acted but sent no message: the answer is still the order.
    desk().quirks().omitMessage = true;
    // The steps build on one another: accepting made the order "processing", this makes it "ready
    // for pickup", and the completion below needs that status. Moving a step changes what the next
    // one is answered.
    const auto quiet = waitFor(SetOrderReadyUseCase(repository)(id));
    ASSERT_TRUE(quiet.isSuccess()) << quiet.failure().toString().toStdString();
    EXPECT_EQ(quiet.value().order->status, QStringLiteral("ready for pickup"));

    // Completion: a wrong code is refused; the right one completes.
    orders::CompleteOrderUseCase complete(repository);
    const auto wrong = waitFor(complete(CompleteOrderParams{id, QStringLiteral("0000"), std::nullopt}));
    ASSERT_TRUE(wrong.isFailure());
    EXPECT_EQ(wrong.failure().exception().statusCode(), 422);
    const QString code = desk().otpOf(QStringLiteral("demo"), kRemoteLocation, id);
    const auto done = waitFor(complete(CompleteOrderParams{id, code, std::nullopt}));
    ASSERT_TRUE(done.isSuccess()) << done.failure().toString().toStdString();
    EXPECT_EQ(done.value().order->status, QStringLiteral("complete"));
    // The label stands for the code by its length alone: four digits appear as "otp=4ch", and the
    // digits themselves must not be in the text.
    EXPECT_FALSE(OrdersRemoteDataSourceImpl::completeLabel(QStringLiteral("/x"), CompleteOrderParams{id, code, {}})
                     .contains(code));
    EXPECT_TRUE(OrdersRemoteDataSourceImpl::completeLabel(QStringLiteral("/x"), CompleteOrderParams{id, code, {}})
                    .endsWith(QStringLiteral("otp=4ch")));

    // 404 for an order the location does not have.
    const auto missing = waitFor(accept(999999));
    ASSERT_TRUE(missing.isFailure());
    EXPECT_EQ(missing.failure().exception().statusCode(), 404);
}

TEST_F(OrdersRemoteTest, LockedItemsAreRefusedWith403)
{
    desk().seed(QStringLiteral("demo"), kRemoteLocation, 40, 0);
    // Every eleventh seeded order has its lines locked.
    std::optional<qint64> locked;
    for (const qint64 id : desk().ids(QStringLiteral("demo"), kRemoteLocation, QStringLiteral("order"))) {
        const auto order = desk().order(QStringLiteral("demo"), kRemoteLocation, QStringLiteral("order"), id);
        // The order must be locked and still pending or placed. Otherwise its status could be the
        // ground for the refusal, and the 403 would say nothing about the lock.
        if (!order->at("items_editable").get<bool>() && (order->at("status") == "pending" || order->at("status") == "placed")) {
            locked = id;
            break;
        }
    }
    ASSERT_TRUE(locked);
    const auto refused = waitFor(UpdateOrderItemsUseCase(repository)(*locked, {Json{{"id", 1}, {"quantity", 0}}}));
    ASSERT_TRUE(refused.isFailure());
    EXPECT_EQ(refused.failure().exception().statusCode(), 403);
}

TEST_F(OrdersRemoteTest, FailuresCarryTheirKind)
{
    Fault drop{Fault::Kind::drop, {}, QStringLiteral("/api/location/order/details")};
    drop.times = -1; // the client's own retry meets it too
    backend->addFault(drop);
    const auto dropped = waitFor(repository->fetchOrderDetail(1, QStringLiteral("order")));
    ASSERT_TRUE(dropped.isFailure());
    // The pointer form of dynamic_cast gives null for another exception type, so a wrong kind
    // fails the expectation with a message instead of throwing.
    EXPECT_TRUE(dynamic_cast<const ConnectionException*>(&dropped.failure().exception()))
        << dropped.failure().toString().toStdString();
    EXPECT_EQ(dropped.failure().icon(), Failure::Icon::network);

    backend->clearFaults();
    // A detail without the fields a main order requires is a fault of ours:
    // the user reads the stock text, the reader's own text goes to the report.
    Fault shapeless{Fault::Kind::status, {}, QStringLiteral("/api/location/order/details")};
    shapeless.status = 200;
    shapeless.body = R"({"data":{"order_id":1}})";
    backend->addFault(shapeless);
    // The capture starts just before the second fetch, so the count of one below covers the report
    // of that failure and not the dropped connection before it.
    const test::LogCapture log;
    const auto broken = waitFor(repository->fetchOrderDetail(1, QStringLiteral("order")));
    ASSERT_TRUE(broken.isFailure());
    EXPECT_EQ(broken.failure().icon(), Failure::Icon::error);
    EXPECT_TRUE(broken.failure().isInternal());
    EXPECT_EQ(broken.failure().text(), somethingWentWrongText());
    EXPECT_FALSE(broken.failure().text().en.contains(QStringLiteral("MainOrderModel")));
    EXPECT_EQ(log.count(QStringLiteral("MainOrderModel")), 1);
}

TEST_F(OrdersRemoteTest, WebAddressesNeedABoundLocationAndHttps)
{
    boundLocation.reset();
    const size_t before = desk().seen().size();
    EXPECT_TRUE(waitFor(LocationItemsUrlUseCase(repository)()).isFailure());
    EXPECT_EQ(desk().seen().size(), before); // nothing sent

    boundLocation = kRemoteLocation;
    const auto items = waitFor(LocationItemsUrlUseCase(repository)());
    ASSERT_TRUE(items.isSuccess()) << items.failure().toString().toStdString();
    EXPECT_EQ(items.value().scheme(), QStringLiteral("https"));
    EXPECT_EQ(lastSeen().path, QStringLiteral("/api/locations/7/items/web-url"));

    // The back-end answers both requests with an address, but with a scheme other than https, so
    // the failure has to come from the client's own check of the answer.
    for (const char* scheme : {"http", "file"}) {
        SCOPED_TRACE(scheme);
        desk().quirks().webUrlScheme = QString::fromLatin1(scheme);
        EXPECT_TRUE(waitFor(CollectMoneyUrlUseCase(repository)()).isFailure());
    }
}

TEST_F(OrdersRemoteTest, DriversFollowOnlyTheBackEndsOwnNextPages)
{
    FetchDriversUseCase drivers(repository);
    const auto first = waitFor(drivers(PageRequest::first(QString())));
    ASSERT_TRUE(first.isSuccess()) << first.failure().toString().toStdString();
    EXPECT_EQ(first.value().items.size(), 15u);
    ASSERT_TRUE(first.value().meta && first.value().meta->nextPageUrl());
    PageRequest next = PageRequest::first(QString());
    next.nextPageUrl = first.value().meta->nextPageUrl();
    const auto second = waitFor(drivers(next));
    ASSERT_TRUE(second.isSuccess()) << second.failure().toString().toStdString();
    // The first page held 15 drivers, so the second begins at offset 15 from the first driver's
    // id. A repeated first page would give offset 0.
    EXPECT_EQ(second.value().items.front().id, OrdersDesk::kFirstDriverId + 15);

    desk().quirks().driversNextHost = QStringLiteral("elsewhere.example.com");
    const auto foreign = waitFor(drivers(PageRequest::first(QString())));
    ASSERT_TRUE(foreign.isSuccess());
    PageRequest away = PageRequest::first(QString());
    away.nextPageUrl = foreign.value().meta->nextPageUrl();
    // The count covers the whole back-end, not the orders desk alone. It stays the same, so the
    // address on another host was refused before a request went out.
    const size_t before = backend->requests().size();
    EXPECT_TRUE(waitFor(drivers(away)).isFailure());
    EXPECT_EQ(backend->requests().size(), before);
}

} // namespace
} // namespace zarvo
