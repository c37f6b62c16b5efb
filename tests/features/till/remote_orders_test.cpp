// The order history's search of the location's till orders on the back-end,
// over HTTPS, and a sale from the holder's events to that search.

#include "core/components/database/app_database.h"
#include "core/components/database/daos/orders_dao.h"
#include "core/error/rest_client_exception.h"
#include "core/helpers/service_locator.h"
#include "core/networking/http_client_manager.h"
#include <QNetworkAccessManager>
#include "core/networking/http_rest_client.h"
#include "core/networking/session_context.h"
#include "core/sync/connectivity.h"
#include "core/sync/data_sources/sync_remote_data_source.h"
#include "core/sync/engine/push_engine.h"
#include "core/sync/engine/sync_engine.h"
#include "core/sync/item_pictures.h"
#include "features/till/data/pos_orders_remote_data_source.h"
#include "features/till/domain/entities/pos_decode.h"
#include "core/zatca/zatca_certificate.h"
#include "online_till.h"
#include "sale_fixture.h"
#include "support/backend/dev_backend.h"

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using namespace zarvo::test;
using devbackend::Fault;
namespace ev = PosOrdersEvents;

// Runs the till's remote order search against a development back-end over HTTPS and checks what
// the decoder makes of the answers. Hand-made orders are put on the back-end or fed straight to
// the decoder; the last test instead makes a sale in the order holder, finalizes it, lets the sync
// engine push it and searches for it by reference. The fixture shares one connection, session and
// database among these parts. startSync() attaches the engine and has to run before a sale whose
// commit should wake it.
constexpr qint64 kLocation = OnlineTill::kLocation;

// The amounts fit together: 2 x 10 is 20, less a discount of 2 leaves 18 taxable, and 15 percent
// on that makes 20.70, of which 2.70 is tax. Some amounts are text and some are numbers, and the
// quantity is a fraction, so that the decoder meets each form. The discount stands on the line
// alone, not on the order.
Json serverOrder(qint64 id, const char* reference, const char* createdAt = "2026-03-10T12:00:00+03:00")
{
    return Json{{"id", id},
                {"status", "completed"},
                {"payment_method", "cash"},
                {"reference_number", reference},
                {"sub_total", "20.00"},
                {"taxable_amount", 18},
                {"total_price", 20.7},
                {"created_at", createdAt},
                {"customer", {{"id", 4}, {"full_name", "Sara"}}},
                {"items",
                 Json::array({Json{{"id", 1},
                                   {"name", {{"en", "Coffee"}, {"ar", "قهوة"}}},
                                   {"quantity", 2.7},
                                   {"price", 10},
                                   {"price_incl_tax", 11.5},
                                   {"tax_percent", 15},
                                   {"taxable_amount", 18},
                                   {"row_total_incl_tax", 20.7},
                                   {"discount_amount", 2}}})}};
}

class RemoteOrdersTest : public SaleTest {
protected:
    // Members of this class are destroyed before those of SaleTest, whose sale objects may still
    // refer to the engine. So push goes back to the fixture's own waker and the objects that write
    // orders are released first, with the engine last.
    ~RemoteOrdersTest() override
    {
        push = &pushWaker;
        finalize.reset();
        zatcaSale.reset();
        references.reset();
        createOrder.reset();
        repository.reset();
        orderRepository.reset();
        engine.reset();
    }

    std::vector<PosServerOrder> search(const QString& text) { return waitFor(remote.search(text)); }

    // The sync engine over this database and the back-end; the order writes
    // wake its push from now on.
    void startSync()
    {
        engine = std::make_unique<SyncEngine>(db(), db().catalogDao(), db().ordersDao(), db().sessionDao(),
                                              db().syncDao(), syncRemote, &connectivity, &pictures);
        push = engine.get();
        build();
        // The deleter does nothing because the unique_ptr owns the engine; an ordinary shared_ptr
        // would delete it a second time. The engine therefore has to outlive finalize.
        finalize->setPushWaker(std::shared_ptr<PushWaker>(engine.get(), [](PushWaker*) {}));
    }

    // Has to stay above the references, which bind to its parts, since members are built in the
    // order of their declaration. The engine is declared last so that it is destroyed before the
    // connection parts it works with.
    OnlineTill online;
    std::unique_ptr<devbackend::DevBackend>& backend = online.backend;
    std::shared_ptr<RequestSession>& requestSession = online.requestSession;
    QString& token = online.token;
    HttpRestClient& client = online.client;
    PosOrdersRemoteDataSource& remote = online.remote;
    SyncRemoteDataSource& syncRemote = online.syncRemote;
    Connectivity& connectivity = online.connectivity;
    NoPictures& pictures = online.pictures;
    std::unique_ptr<SyncEngine> engine;
};

TEST_F(RemoteOrdersTest, SearchSendsThePageAndFiltersAndDecodesTheOrders)
{
    backend->locationOrders().putOrder(QStringLiteral("demo"), kLocation, serverOrder(51, "R-1"));
    backend->locationOrders().putOrder(QStringLiteral("demo"), kLocation, serverOrder(52, "R-2"));
    // The stored reference is R-2, so this also shows that the search ignores case.
    const std::vector<PosServerOrder> found = search(QStringLiteral("r-2"));
    ASSERT_EQ(found.size(), 1u);
    const PosOrderEntity& order = found[0].order;
    EXPECT_EQ(order.id, 52);
    EXPECT_EQ(order.subtotal.text(), QStringLiteral("20.00"));
    // The body has no tax field. Tax is the total less the taxable amount, 20.70 - 18.00 = 2.70,
    // here and on the line below; the order's discount of 2.00 is taken from its line.
    EXPECT_EQ(order.taxAmount.text(), QStringLiteral("2.70"));
    EXPECT_EQ(order.discountAmount.text(), QStringLiteral("2.00"));
    EXPECT_EQ(order.totalDue, Halalas());
    EXPECT_EQ(order.customer->id, 4);
    ASSERT_EQ(found[0].lines.size(), 1u);
    EXPECT_EQ(found[0].lines[0].id, 1);
    // The 2.7 sent is cut to a whole 2, not rounded to 3.
    EXPECT_EQ(found[0].lines[0].quantity, 2);
    EXPECT_EQ(found[0].lines[0].taxAmount.text(), QStringLiteral("2.70"));
    EXPECT_EQ(found[0].lines[0].name.value(QStringLiteral("ar")), QStringLiteral("قهوة"));
    // Read before the next search, whose request would take its place as the last one.
    const auto request = backend->lastRequest();
    ASSERT_TRUE(request);
    EXPECT_TRUE(request->query.contains(QStringLiteral("per_page=20")));
    EXPECT_FALSE(request->query.contains(QStringLiteral("page=")) && !request->query.contains(QStringLiteral("per_page")));
    EXPECT_EQ(search(QString()).size(), 2u);
}

// Separates what the decoder tolerates from what it insists on. A bad quantity or price reads as 0
// and a customer without an id is dropped, but a malformed id, creation time, item name or total
// throws PosDecodeException, and one such order fails the whole list.
TEST_F(RemoteOrdersTest, DecodingCasesAndFaults)
{
    struct Row {
        const char* name;
        Json order;
        bool fails;
        // Left empty in the rows that must fail. It is called just for the others, since calling
        // an empty std::function throws.
        std::function<void(const PosServerOrder&)> check;
    };
    Json taxableAbove = serverOrder(1, "A");
    // 25 taxable against a total of 20.70 would make the tax -4.30; the decoder shows zero
    // instead.
    taxableAbove["taxable_amount"] = 25;
    Json noCustomerId = serverOrder(2, "B");
    noCustomerId["customer"] = Json{{"full_name", "X"}};
    Json noCustomer = serverOrder(3, "C");
    noCustomer.erase("customer");
    Json badQuantity = serverOrder(4, "D");
    badQuantity["items"][0]["quantity"] = "x";
    Json textId = serverOrder(5, "E");
    // The text could be converted to 5, yet an id has to be a JSON number.
    textId["id"] = "5";
    Json noCreated = serverOrder(6, "F");
    noCreated.erase("created_at");
    Json badName = serverOrder(7, "G");
    badName["items"][0]["name"] = "Coffee";
    Json badDate = serverOrder(8, "H", "yesterday");
    Json hugeTotal = serverOrder(9, "I");
    // A valid JSON number, but too large for any 64-bit integer. Converting such a double to an
    // integer type is undefined in C++, so it must be refused first.
    hugeTotal["total_price"] = 1e300;
    Json nanPrice = serverOrder(10, "J");
    // Amounts may arrive as text, as sub_total does, and common number parsers accept "nan". A NaN
    // let through would spoil each sum it entered.
    nanPrice["items"][0]["price"] = "nan";
    const std::vector<Row> rows = {
        {"taxable above total shows no tax", taxableAbove, false, [](const PosServerOrder& o) { EXPECT_EQ(o.order.taxAmount, Halalas()); }},
        {"customer without id", noCustomerId, false, [](const PosServerOrder& o) { EXPECT_FALSE(o.order.customer); }},
        {"no customer", noCustomer, false, [](const PosServerOrder& o) { EXPECT_FALSE(o.order.customer); }},
        {"quantity that is no number", badQuantity, false, [](const PosServerOrder& o) { EXPECT_EQ(o.lines[0].quantity, 0); }},
        {"id as text", textId, true, {}},
        {"no creation time", noCreated, true, {}},
        {"a name that is no object", badName, true, {}},
        {"a creation time that is no date", badDate, true, {}},
        {"a total beyond any amount (1e300)", hugeTotal, true, {}},
        {"a price written \"nan\" reads as no number", nanPrice, false,
         [](const PosServerOrder& o) { EXPECT_EQ(o.lines[0].price, 0); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Json body = Json{{"order_info", {{"orders", Json::array({row.order})}}}};
        if (row.fails) {
            EXPECT_THROW((void)PosOrdersRemoteDataSource::ordersOf(body), PosDecodeException);
        } else {
            const std::vector<PosServerOrder> orders = PosOrdersRemoteDataSource::ordersOf(body);
            ASSERT_EQ(orders.size(), 1u);
            row.check(orders[0]);
        }
    }
    // A body without order_info means no orders, not an error.
    EXPECT_TRUE(PosOrdersRemoteDataSource::ordersOf(Json::object()).empty());

    // Over the wire: a wrong-typed order fails the whole search; so do
    // scripted faults.
    Json broken = serverOrder(9, "Z");
    broken["id"] = "nine";
    backend->locationOrders().putOrder(QStringLiteral("demo"), kLocation, broken);
    EXPECT_THROW(search(QString()), PosDecodeException);
    // The broken order is still stored, so the exception type tells the cases apart: a decoded
    // list would give PosDecodeException, the 503 gives RestClientException.
    Fault failure;
    failure.path = QStringLiteral("/api/location/orders/v3");
    failure.status = 503;
    backend->addFault(failure);
    EXPECT_THROW(search(QString()), RestClientException);
    Fault malformed;
    malformed.kind = Fault::Kind::malformedJson;
    malformed.path = failure.path;
    backend->addFault(malformed);
    EXPECT_ANY_THROW(search(QString()));
}

TEST_F(RemoteOrdersTest, TheRouteChecksTheBearerAndTheLocation)
{
    requestSession->context.boundLocationId = 8; // not this token's location
    EXPECT_THROW(search(QString()), RestClientException);
    // Put right again so that the next refusal comes from the forged token alone.
    requestSession->context.boundLocationId = kLocation;
    HttpClientManager::instance().setLocationToken(QStringLiteral("forged"));
    EXPECT_THROW(search(QString()), RestClientException);
}

TEST_F(RemoteOrdersTest, ASaleFromTheTillIsFoundWithTheSameTotals)
{
    // The ids match the items sold below, but the price of 1 does not match the till's 10 and
    // 3.335. Totals worked out from the back-end's prices would differ from the receipt.
    for (const qint64 id : {1, 2}) {
        backend->posSync().putItem(Json{{"id", id}, {"name", "item"}, {"price", 1}});
    }
    // Comes before the holder and the sale, so that the commit wakes this engine and not the
    // fixture's waker.
    startSync();
    seedSigningUnit();
    seedSession();
    seedItem(1, QStringLiteral(R"({"en":"Coffee","ar":"قهوة"})"), 10, 15);
    seedItem(2, QStringLiteral("Tea"), 3.335, 15);
    AppDatabase* database = &db();
    auto bloc = makeHolder<PosOrdersBloc>(createOrder, [database](qint64 id) { return database->ordersDao().deleteDraftIfUntouched(id); });
    bloc->add(ev::CreateNewOrder{});
    bloc->add(ev::AddItem{catalogItem(1, QStringLiteral(R"({"en":"Coffee","ar":"قهوة"})"), 10, 15), 2});
    // Three at 3.335 come to 10.005, which is finer than a halala, so rounding plays a part in the
    // totals compared at the end.
    bloc->add(ev::AddItem{catalogItem(2, QStringLiteral("Tea"), 3.335, 0.15), 3});
    bloc->add(ev::ApplyLineDiscount{2, 10});
    bloc->add(ev::SwitchView{PosViewMode::payment});
    // 50 covers the sale: before the discount the goods come to 30.005, or about 34.51 with 15
    // percent tax.
    bloc->add(ev::AddTender{QStringLiteral("Cash"), 50, QStringLiteral("cash-1")});
    bloc->add(ev::BeginCollection{});
    // Events are handled asynchronously, so the approval is sent once the tab is really
    // collecting.
    ASSERT_TRUE(waitUntil([&] { return bloc->state().activeTab().viewMode == PosViewMode::collecting; }));
    bloc->add(ev::UpdateTenderStatus{QStringLiteral("cash-1"), TenderStatus::approved});
    // Without this wait the copy taken next could still hold the tender as not approved.
    waitFor(bloc->approvalApplied(QStringLiteral("cash-1")));
    // A copy of the state, so the lines, tenders and totals handed to finalize all belong to one
    // moment.
    const SectionState tab = bloc->state().activeTab();
    FinalizeSaleParams params;
    params.orderId = tab.order.id;
    params.cartLines = tab.order.items;
    params.tenders = tab.payment.tenders;
    params.subtotal = tab.subtotal();
    params.taxTotal = tab.taxTotal();
    params.discountTotal = tab.discountTotal();
    params.total = tab.total();
    params.draftOrderId = tab.order.draftOrderId;
    const FinalizedSale sale = waitFor((*finalize)(params));
    bloc->add(ev::CollectionComplete{std::make_shared<ReceiptData>(sale.receipt)});
    EXPECT_TRUE(sale.isSigned);

    // Committed at once: the order, its rows and its one outbox operation,
    // and the push woken.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM orders WHERE uuid = '%1' AND status = 'completed'")
                        .arg(sale.referenceNumber)),
              1);
    // The operation's key is the sale's reference, the same value the order row keeps as its uuid.
    // The back-end's count of applies is looked up by it further down.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM outbox_ops WHERE idempotency_key = '%1' AND type = 'order'")
                        .arg(sale.referenceNumber)),
              1);

    // The commit woke the sync engine by itself (nothing here asks it to
    // drain): its push over HTTPS the back-end stores once under the
    // reference and lists at the location.
    ASSERT_TRUE(waitUntil([&] {
        // The back-end can hold the order before the till has dealt with the answer. Waiting also
        // for the push to stop and the outbox to empty makes sure the operation is finished on
        // both sides.
        return backend->posSync().orderCount() == 1 && !engine->pushEngine().isDraining() &&
               count(QStringLiteral("SELECT COUNT(*) FROM outbox_ops")) == 0;
    }));
    EXPECT_EQ(backend->posSync().appliesOf(sale.referenceNumber), 1);
    EXPECT_EQ(backend->posSync().orders()[0].value("uuid", std::string()), sale.referenceNumber.toStdString());

    const std::vector<PosServerOrder> found = search(sale.referenceNumber);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].order.referenceNumber, sale.referenceNumber);
    // These amounts have gone through the push, the back-end and the decoder, and must still equal
    // the receipt to the halala.
    EXPECT_EQ(found[0].order.totalPrice, sale.receipt.total);
    EXPECT_EQ(found[0].order.taxAmount, sale.receipt.vatAmount);
    EXPECT_EQ(found[0].order.subtotal, sale.receipt.subtotal);
    EXPECT_EQ(found[0].order.discountAmount, sale.receipt.discount);
    ASSERT_EQ(found[0].lines.size(), 2u);
    // Starts at zero. The tax of the two lines must add up to the receipt's VAT exactly, so
    // rounding line by line may not lose or gain a halala.
    Halalas lineVat;
    for (const PosOrderDetailsEntity& line : found[0].lines) {
        lineVat += line.taxAmount;
    }
    EXPECT_EQ(lineVat, sale.receipt.vatAmount);
    const Order stored = *waitFor(db().selectFirst<Order>(
        db::Statement(QStringLiteral("SELECT * FROM orders WHERE uuid = ?"), {sale.referenceNumber})));
    // The back-end has to list the time the till stored for the order, not the time the push
    // arrived.
    EXPECT_EQ(found[0].order.createdAt, stored.createdAt);
    // The verification finds the signing certificate by its fingerprint, so the map pairs the
    // device's certificate with its own.
    keepAndVerifySequence(QStringLiteral("sale-remote"), storedDocuments(),
                          {{ZatcaCertificate::fingerprintOf(deviceKey.certificate), deviceKey.certificate}});
}

} // namespace
} // namespace zarvo
