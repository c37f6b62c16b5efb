// The driver's data paths over HTTPS against the development back-end, which
// checks every body's JSON types and walks each order through its steps:
// the dashboard (and its attendance refusal), the nine operations with the
// answer shapes the action rule reads, refusals, server errors and malformed
// answers, the wallet's pages and links, and the cash hand-over through the
// state holder when the answer is lost after the back-end carried it out.

#include "delivery_json.h"
#include "support/backend/backend_fixture.h"
#include "support/transfers.h"
#include "support/virtual_clock.h"
#include "support/wait_for.h"

#include "core/error/rest_client_exception.h"
#include "core/networking/http_rest_client.h"
#include "core/services/connectivity_state.h"
#include "features/orders_delivery/application/orders_delivery_bloc.h"
#include "features/orders_delivery/data/delivery_realtime_service.h"
#include "features/orders_delivery/data/driver_repositories_impl.h"

#include <QTemporaryFile>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using namespace delivery;
using devbackend::DriverDesk;

// Runs the driver repositories, and the state holder above them, against a development back-end
// and compares each outcome with the back-end's own books: request counts, transactions and
// collected cash. A test signs in as the demo driver in SetUp, then either awaits a repository
// call through run() or adds an event to the holder and polls its state. Faults are registered
// before the request they are meant to hit. AlwaysDeliver answers the holder's session questions
// with yes and keeps the listener registered with it, so a test can fire a session reset by hand.
class AlwaysDeliver final : public DeliverySessionAccess {
public:
    // Not owned, null until the holder registers and not cleared afterwards, so it may be used
    // only while the holder is alive.
    SessionResettable* listener = nullptr;
    Subscription registerResettable(SessionResettable* l) override
    {
        listener = l;
        return {};
    }
    bool canDeliver() const override { return true; }
    bool isSettled() const override { return true; }
};

class DeliveryRemoteTest : public test::BackendTest {
protected:
    void SetUp() override
    {
        // The base class goes first, because the next line already asks the back-end's store for a
        // token.
        BackendTest::SetUp();
        HttpClientManager::instance().setUserToken(backend->store().issueToken(DriverDesk::kDemoDriver, QStringLiteral("user")));
    }
    void TearDown() override
    {
        // The token sits in a process-wide singleton, so it is taken out here or the next test
        // would start signed in with it.
        HttpClientManager::instance().setUserToken(std::nullopt);
        BackendTest::TearDown();
    }

    template <class T>
    T run(QCoro::Task<T> task)
    {
        // Blocks the test until the coroutine ends and hands back its value, which lets the tests
        // read as plain sequential calls.
        return test::waitFor(std::move(task));
    }
    [[nodiscard]] int requestsTo(const char* path) const { return backend->countRequests(QString::fromLatin1(path)); }

    // The state holder over the HTTPS repositories, its dashboard loaded.
    std::pair<std::shared_ptr<OrdersDeliveryBloc>, std::shared_ptr<AlwaysDeliver>> startHolder()
    {
        // The session is returned together with the holder, since its listener is the test's only
        // handle for firing a later reset.
        auto session = std::make_shared<AlwaysDeliver>();
        DeliveryUseCases useCases = DeliveryUseCases::over(orders, wallet);
        auto bloc = makeHolder<OrdersDeliveryBloc>(std::move(useCases), session, std::make_shared<DeliveryRealtimeService>());
        // Must follow makeHolder, which is when the listener gets registered; before that the
        // pointer is null. The wait after it means that a caller begins with the dashboard in
        // place.
        session->listener->onSessionReset(true);
        EXPECT_TRUE(test::waitUntil([&] { return bloc->state().activeOrders.isLoaded(); }));
        return {bloc, session};
    }

    // Declared before both repositories because their initialisers use it; they share this one
    // client.
    std::shared_ptr<HttpRestClient> client = std::make_shared<HttpRestClient>();
    std::shared_ptr<DriverOrdersRepositoryImpl> orders =
        std::make_shared<DriverOrdersRepositoryImpl>(std::make_shared<DriverOrdersDataSourceImpl>(client));
    std::shared_ptr<DriverWalletRepositoryImpl> wallet =
        std::make_shared<DriverWalletRepositoryImpl>(std::make_shared<DriverWalletDataSourceImpl>(client));
};

TEST_F(DeliveryRemoteTest, TheDashboardListsTheDriversWorkAndRefusesWithoutAttendance)
{
    const Result<Dashboard> loaded = run(orders->activeOrders());
    ASSERT_TRUE(loaded.isSuccess()) << loaded.failure().toString().toStdString();
    const Dashboard& d = loaded.value();
    EXPECT_EQ(d.allOrdersWithAction.size(), 7u); // 1001-1006 and the group of 1050
    EXPECT_EQ(d.allOrdersWithoutAction.size(), 2u); // the held 1007, the delivered 1008
    // Still to collect: the unpaid cash and pay-at-location orders.
    EXPECT_EQ(d.walletBalance.activeTotal, Halalas(5725 + 12000 + 8750 + 6400));
    // Nothing has been paid in this test, so the whole 32875 halalas (328.75) of the four orders
    // above is still open.
    EXPECT_EQ(d.walletBalance.activeCollected, Halalas(0));
    const OrderPtr onSite = findOrder(d.allOrdersWithAction, d.allOrdersWithoutAction, DriverDesk::kOnSiteSplit);
    ASSERT_TRUE(onSite);
    // Guards the fixed indexes 0 and 2 used below.
    ASSERT_EQ(mainOf(*onSite).subOrders.items.size(), 3u);
    // A section that belongs to another driver still arrives with the shared order and is told
    // apart by its flag. A whole order of the other driver, checked further down, is not listed at
    // all.
    EXPECT_FALSE(driverPartOf(*mainOf(*onSite).subOrders.items[0]).isAssignedToYou); // the second driver's section
    EXPECT_EQ(driverPartOf(*mainOf(*onSite).subOrders.items[0]).driver->id, DriverDesk::kSecondDriver);
    EXPECT_TRUE(driverPartOf(*mainOf(*onSite).subOrders.items[2]).isAssignedToYou);
    // 1051 is a section inside the group of 1050, so it is looked up among the groups' sub-orders
    // and not as an order of its own.
    EXPECT_TRUE(findSubInGroups(d.allOrdersWithAction, d.allOrdersWithoutAction, 1051));
    EXPECT_FALSE(findOrder(d.allOrdersWithAction, d.allOrdersWithoutAction, DriverDesk::kSecondDriversOrder));

    backend->driverDesk().addBadDashboardEntry();
    const Result<Dashboard> withBad = run(orders->activeOrders());
    ASSERT_TRUE(withBad.isSuccess());
    EXPECT_EQ(withBad.value().allOrdersWithAction.size(), 7u); // the bad entry is dropped, not the dashboard

    // Set only after the two successful reads, so the refusal can come from nothing but the
    // attendance. It arrives as a failed Result that carries the status.
    backend->driverDesk().setAttended(DriverDesk::kDemoDriver, false);
    const Result<Dashboard> refused = run(orders->activeOrders());
    ASSERT_TRUE(refused.isFailure());
    EXPECT_EQ(refused.failure().exception().statusCode(), 400);
}

TEST_F(DeliveryRemoteTest, EveryStepGoesOutWithItsTypesAndComesBackInItsShape)
{
    struct Step {
        const char* name;
        // A function and not a task, so that a request starts only when the loop reaches its step;
        // the steps depend on what the earlier ones did.
        std::function<QCoro::Task<Result<OrderActionResult>>()> call;
        std::optional<EntryKey> updated; // none: a refusal expected when `refusal`, else message only
        int refusal = 0;                 // the status of a refusal
        QString status;
    };
    const QByteArray jpeg = QByteArray("\xFF\xD8\xFF\xE0", 4) + "JFIF-PROOF";
    const auto photoFile = [](const QByteArray& bytes) {
        // QTemporaryFile deletes its file when it is destroyed, so the shared pointers must live
        // until the uploads are done. The flush puts the bytes on disk before an upload opens the
        // file by name.
        auto file = std::make_shared<QTemporaryFile>();
        EXPECT_TRUE(file->open());
        file->write(bytes);
        file->flush();
        return file;
    };
    const auto photo = photoFile(jpeg);
    const auto gif = photoFile("GIF89a-not-a-proof"); // named by the temporary file, read by its content
    // Has the same opening bytes as the good photo and is 4 bytes over the limit, so size is the
    // only ground for refusal: 413 and not 415.
    const auto huge = photoFile(QByteArray("\xFF\xD8\xFF\xE0", 4) + QByteArray(DriverDesk::kMaxPhotoBytes, 'x'));
    const QString otp = QString::fromLatin1(DriverDesk::kCustomerOtp);
    // The order of the steps matters. 1001 goes through scan, on the way, paid and complete, and
    // each refusal between them must leave it where it was, or the next step would fail. The two
    // refused photos likewise leave 1051 open for the good one. Section codes are accepted as
    // SUBORDER-1051 and as suborder_1043, so neither case nor separator counts, while a bare 1001
    // is refused.
    const std::vector<Step> steps{
        {"scan a code of another shape", [&] { return orders->scanOrder(QStringLiteral("1001")); }, {}, 422, {}},
        {"scan", [&] { return orders->scanOrder(QStringLiteral("order-1001")); }, EntryKey{1001, false}, 0, "picked up"},
        {"scan again", [&] { return orders->scanOrder(QStringLiteral("order-1001")); }, {}, 422, {}},
        {"on the way", [&] { return orders->setOnTheWay(1001); }, EntryKey{1001, false}, 0, "on the way"},
        {"mark paid", [&] { return orders->markAsPaid({1001, QStringLiteral("cash")}); }, EntryKey{1001, false}, 0,
         "on the way"},
        {"complete, wrong code", [&] { return orders->completeOrder({1001, QStringLiteral("cash"), QStringLiteral("0000")}); },
         {}, 422, {}},
        {"complete", [&] { return orders->completeOrder({1001, QStringLiteral("cash"), otp}); }, EntryKey{1001, false}, 0,
         "complete"},
        {"issue", [&] { return orders->deliveryIssue({QStringLiteral("1002"), QStringLiteral("Customer absent")}); }, {}, 0, {}},
        {"pick up a section", [&] { return orders->subOrderScan(QStringLiteral("SUBORDER-1051")); }, EntryKey{1051, true},
         0, "on the way"},
        {"proof of delivery that is no photo", [&] { return orders->uploadSubPOD({1051, gif->fileName()}); }, {}, 415, {}},
        {"proof of delivery too large", [&] { return orders->uploadSubPOD({1051, huge->fileName()}); }, {}, 413, {}},
        {"proof of delivery with a photo", [&] { return orders->uploadSubPOD({1051, photo->fileName()}); },
         EntryKey{1051, true}, 0, "complete"},
        {"proof of delivery without one", [&] { return orders->uploadSubPOD({1052, QString()}); }, EntryKey{1052, true}, 0,
         "complete"},
        {"take a section over on site", [&] { return orders->assignSubOrder(true, 1043); }, EntryKey{1043, true}, 0,
         "ready for pickup"},
        {"take a section over", [&] { return orders->assignSubOrder(false, 1043); }, EntryKey{1043, true}, 0,
         "ready for pickup"},
        {"pick up the last open section", [&] { return orders->subOrderScan(QStringLiteral("suborder_1043")); },
         EntryKey{1043, true}, 0, "on the way"},
        {"complete it unpaid", [&] { return orders->uploadSubPOD({1043, QString()}); }, {}, 422, {}},
    };
    for (const Step& step : steps) {
        const Result<OrderActionResult> result = run(step.call());
        // Refusals are dealt with first and skip the rest, since there is no value to read from a
        // failed result.
        if (step.refusal != 0) {
            ASSERT_TRUE(result.isFailure()) << step.name;
            EXPECT_EQ(result.failure().exception().statusCode(), step.refusal) << step.name;
            // The status alone would not show that the back-end's own refusal came through; the
            // cast yields null if the failure is of another type.
            EXPECT_NE(dynamic_cast<const CustomBackendException*>(&result.failure().exception()), nullptr) << step.name;
            continue;
        }
        ASSERT_TRUE(result.isSuccess()) << step.name << ": " << result.failure().toString().toStdString();
        // Compares presence both ways: a message-only answer such as the one for "issue" must not
        // carry an order, and the others must, before it is dereferenced below.
        ASSERT_EQ(result.value().updatedOrder.has_value(), step.updated.has_value()) << step.name;
        if (step.updated) {
            EXPECT_EQ(keyOf(*result.value().updatedOrder), *step.updated) << step.name;
            EXPECT_EQ(statusEnOf(*result.value().updatedOrder), step.status) << step.name;
        }
    }
    EXPECT_TRUE(backend->driverDesk().order(1001).at("payment").at("is_paid").get<bool>());
    // Marking as paid books 5725, and completing with "cash" afterwards must not book it again,
    // which would give 11450.
    EXPECT_EQ(backend->driverDesk().collectedHalalas(DriverDesk::kDemoDriver), 5725); // paid once, completed paid
    EXPECT_EQ(backend->driverDesk().proofPhoto(1051), jpeg); // kept as sent
    EXPECT_FALSE(backend->driverDesk().proofPhoto(1052).has_value());
    // Outside the table because it answers with a DriverActionResponse and not with an
    // OrderActionResult.
    const Result<DriverActionResponse> resent = run(orders->resendCustomerOTP(1002));
    EXPECT_TRUE(resent.isSuccess());
    // Another driver's order is not ours to move.
    EXPECT_TRUE(run(orders->scanOrder(QStringLiteral("order-2001"))).isFailure());
}

TEST_F(DeliveryRemoteTest, ServerErrorsAndMalformedAnswersAreFailures)
{
    using devbackend::Fault;
    backend->addFault(Fault{Fault::Kind::status, QStringLiteral("POST"), QStringLiteral("/api/driver/order/set/on/the/way"), 503});
    const Result<OrderActionResult> unavailable = run(orders->setOnTheWay(1001));
    ASSERT_TRUE(unavailable.isFailure());
    EXPECT_EQ(unavailable.failure().exception().statusCode(), 503);

    // Here the transport succeeds and the body itself cannot be parsed; that must end as a failure
    // too, not as an empty dashboard.
    Fault malformed{Fault::Kind::malformedJson, QStringLiteral("GET"), QStringLiteral("/api/driver/active/orders")};
    backend->addFault(malformed);
    EXPECT_TRUE(run(orders->activeOrders()).isFailure());

    // An answer whose order does not decode is unexpected, not a value.
    Fault broken{Fault::Kind::status, QStringLiteral("POST"), QStringLiteral("/api/driver/order/scan"), 200};
    // Status 200 and a "success" envelope, but an order that has nothing except its id, so the
    // failure can only come from decoding the order.
    broken.body = R"({"message":{"en":"ok","ar":"تم"},"status":"success","data":{"order":{"id":1}}})";
    backend->addFault(broken);
    const Result<OrderActionResult> undecodable = run(orders->scanOrder(QStringLiteral("order-1001")));
    ASSERT_TRUE(undecodable.isFailure());
    // The text is the client's general one; the "ok" from the body must not be shown for an answer
    // that was rejected.
    EXPECT_EQ(undecodable.failure().exception().message().en, QStringLiteral("Something went wrong!"));
}

TEST_F(DeliveryRemoteTest, WalletPagesFollowTheNextLinkOnlyOnTheTenantsHttpsOrigin)
{
    // A request names either a page number, as here, or the link taken from an earlier answer, as
    // `next` does below.
    PageRequest first;
    first.page = 1;
    const Result<Wallet> page1 = run(wallet->driverWalletHist(first));
    ASSERT_TRUE(page1.isSuccess()) << page1.failure().toString().toStdString();
    EXPECT_EQ(backend->lastRequest()->query, QStringLiteral("page=1"));
    EXPECT_EQ(page1.value().cash, Halalas(0));
    EXPECT_EQ(page1.value().balance, QStringLiteral("0.00"));
    EXPECT_EQ(page1.value().transactions.items.size(), std::size_t(DriverDesk::kWalletPageSize));
    // Has to be there before it is followed; without a link the second request would not test
    // paging.
    ASSERT_TRUE(page1.value().transactions.meta->nextPageUrl());

    PageRequest next;
    next.nextPageUrl = page1.value().transactions.meta->nextPageUrl();
    const Result<Wallet> page2 = run(wallet->driverWalletHist(next));
    ASSERT_TRUE(page2.isSuccess());
    // Ids fall from 40, the newest, so page two opens one page size lower: with a page of 15, say,
    // it would open at 25.
    EXPECT_EQ(page2.value().transactions.items.front().transactionId, 40 - DriverDesk::kWalletPageSize);

    // One link leads to another origin, the other leaves HTTPS. The listing that contains such a
    // link still succeeds; only following it fails.
    for (const char* kind : {"foreign", "http"}) {
        backend->driverDesk().setWalletLinkKind(QString::fromLatin1(kind));
        const Result<Wallet> listed = run(wallet->driverWalletHist(first));
        ASSERT_TRUE(listed.isSuccess());
        // Counted after the listing, which itself reads the same path, so that any increase could
        // come only from following the link.
        const int before = requestsTo("/api/driver/wallet");
        PageRequest offOrigin;
        offOrigin.nextPageUrl = listed.value().transactions.meta->nextPageUrl();
        EXPECT_TRUE(run(wallet->driverWalletHist(offOrigin)).isFailure()) << kind;
        EXPECT_EQ(requestsTo("/api/driver/wallet"), before) << kind; // nothing was sent
    }
}

TEST_F(DeliveryRemoteTest, AHandOverWhoseAnswerIsLostIsAFailureThenTheWalletShowsWhereTheCashIs)
{
    // Paid before the holder starts, so that its first dashboard already shows the cash as
    // collected and the later drop to 0 means something.
    ASSERT_TRUE(run(orders->markAsPaid({DriverDesk::kCodOnTheWay, QStringLiteral("cash")})).isSuccess()); // 120.00 in cash
    auto [bloc, session] = startHolder();

    // A refusal: an error and nothing else.
    bloc->add(delivery::DeliveryEvents::TransferWallet{QStringLiteral("NOBODY")});
    ASSERT_TRUE(test::waitUntil([&] { return !bloc->state().wallet.isTransferring; }));
    EXPECT_TRUE(bloc->state().wallet.transferError.has_value());
    EXPECT_FALSE(bloc->state().wallet.transferResp.has_value());
    // The refused hand-over left the 120.00 with the driver.
    EXPECT_EQ(backend->driverDesk().collectedHalalas(DriverDesk::kDemoDriver), 12000);

    // The back-end hands the cash over, then the connection drops before the
    // answer, also for the copy the transport sends again.
    devbackend::Fault lost{devbackend::Fault::Kind::commitThenDrop, QStringLiteral("POST"),
                           QStringLiteral("/api/driver/wallet/collect")};
    // Applies to every matching request until clearFaults. With the default, only the first
    // request would be dropped and the transport's copy would bring the answer back.
    lost.times = -1;
    backend->addFault(lost);
    const int walletReads = requestsTo("/api/driver/wallet");
    bloc->add(delivery::DeliveryEvents::TransferWallet{QString::fromLatin1(DriverDesk::kCollectToken)});
    // A second press while the first is still running; it must not become a hand-over of its own,
    // which the transaction count below would reveal.
    bloc->add(delivery::DeliveryEvents::TransferWallet{QString::fromLatin1(DriverDesk::kCollectToken)});
    // The end of the transfer is not enough: the wallet and the balance have to be read again
    // first, which shows as loaded transactions and as collected cash falling from 12000 to 0.
    ASSERT_TRUE(test::waitUntil([&] {
        return !bloc->state().wallet.isTransferring && bloc->state().wallet.transactions.isLoaded()
            && bloc->state().walletBalance.activeCollected == Halalas(0);
    }));
    // Lifted before the retry further down, which could otherwise never get its answer.
    backend->clearFaults();
    // The first request and at least one copy by the transport, both of them dropped.
    EXPECT_GE(requestsTo("/api/driver/wallet/collect"), 2); // the state holder itself never resends
    EXPECT_FALSE(bloc->state().wallet.transferResp.has_value());
    EXPECT_TRUE(bloc->state().wallet.transferError.has_value());
    EXPECT_EQ(bloc->state().wallet.cash, Halalas(0));
    // After a lost answer the outcome is unknown, so the holder has to ask the wallet again
    // instead of trusting what it showed before.
    EXPECT_GT(requestsTo("/api/driver/wallet"), walletReads);
    EXPECT_EQ(backend->driverDesk().transactionCount(DriverDesk::kDemoDriver), 42); // the payment, then moved once

    // The driver tries the same hand-over again: it goes out under the same
    // key, so the back-end answers it again instead of moving the cash twice.
    bloc->add(delivery::DeliveryEvents::TransferWallet{QString::fromLatin1(DriverDesk::kCollectToken)});
    // No response was stored while the answers were being lost, so its mere presence identifies
    // the answer to this retry.
    ASSERT_TRUE(test::waitUntil([&] { return bloc->state().wallet.transferResp.has_value(); }));
    EXPECT_EQ(bloc->state().wallet.transferResp->message.at("en"), "The cash was handed over");
    EXPECT_EQ(backend->driverDesk().transactionCount(DriverDesk::kDemoDriver), 42);
    // Counts operations carried out, not requests received: three or more requests arrived, one
    // moved cash.
    EXPECT_EQ(backend->driverDesk().operationsOn(QStringLiteral("/api/driver/wallet/collect"), QStringLiteral("wallet")), 1)
        << "the cash moved more than once";
    bloc->close();
}

TEST_F(DeliveryRemoteTest, AHandOverTheBackEndCarriedOutIsDoneWhateverItsAnswersBody)
{
    ASSERT_TRUE(run(orders->markAsPaid({DriverDesk::kCodOnTheWay, QStringLiteral("cash")})).isSuccess()); // 120.00 in cash
    auto [bloc, session] = startHolder();
    // An empty body, JSON that is not an object, and an object without a message: none of them can
    // be decoded into a proper answer, yet the cash has moved.
    for (const QByteArray& body : {QByteArray(), QByteArrayLiteral("[]"), QByteArrayLiteral(R"({"ok":true})")}) {
        backend->addFault(devbackend::Fault{.kind = devbackend::Fault::Kind::commitThenGarble,
                                            .method = QStringLiteral("POST"),
                                            .path = QStringLiteral("/api/driver/wallet/collect"),
                                            .body = body});
        const int walletReads = requestsTo("/api/driver/wallet");
        const int transactions = backend->driverDesk().transactionCount(DriverDesk::kDemoDriver);
        // Taken before the event is added so that the wait can look for this very press. From the
        // second round on transferResp is already set by the round before, and waiting for its
        // presence would return at once.
        const quint64 id = bloc->nextRequestId();
        bloc->add(delivery::DeliveryEvents::TransferWallet{QString::fromLatin1(DriverDesk::kCollectToken), id});
        ASSERT_TRUE(test::waitUntil([&] { return bloc->state().wallet.transferAnswers(id); })) << body.toStdString();
        EXPECT_FALSE(bloc->state().wallet.transferError.has_value()) << body.toStdString();
        ASSERT_TRUE(bloc->state().wallet.transferResp.has_value());
        // None of the three bodies has a message, so this text comes from the client; the
        // back-end's own reads "The cash was handed over".
        EXPECT_EQ(bloc->state().wallet.transferResp->message.at("en"), "The transfer was sent");
        EXPECT_EQ(bloc->state().wallet.transferResp->message.at("ar"), "تم إرسال التحويل");
        // One more in every round, so a press after a finished hand-over counts as a new one,
        // unlike the retry after a lost answer, which moves nothing.
        EXPECT_EQ(backend->driverDesk().transactionCount(DriverDesk::kDemoDriver), transactions + 1);
        // The wallet and the balance are read again, as after any hand-over.
        ASSERT_TRUE(test::waitUntil([&] {
            // Loaded on its own could still be the state from before the hand-over; the higher
            // request count shows that a new read went out.
            return requestsTo("/api/driver/wallet") > walletReads && bloc->state().wallet.transactions.isLoaded();
        }));
        EXPECT_EQ(bloc->state().wallet.cash, Halalas(0));
    }
    bloc->close();
}

TEST_F(DeliveryRemoteTest, AMoneyStepWhoseAnswerIsLostOrRefusedMidFlowLeavesTheOrderAsTheBackEndHasIt)
{
    auto [bloc, session] = startHolder();
    using devbackend::Fault;
    struct Case {
        const char* what;
        Fault fault;
        // Builds the event around the id given to it, so that the loop can wait for the answer to
        // exactly this event.
        std::function<OrdersDeliveryEvent(quint64)> event;
        std::function<bool(const OrderEntity&)> shown; // the order as the back-end then has it
    };
    // A step that the back-end carries out but whose answer never arrives, neither for the first
    // request nor for a copy.
    const auto lost = [](const char* path) {
        Fault fault{Fault::Kind::commitThenDrop, QStringLiteral("POST"), QString::fromLatin1(path)};
        fault.times = -1; // the transport's copy too
        return fault;
    };
    // Unlike the lost answers, this fault replies in place of carrying out the step, so the order
    // must stay as it was.
    Fault unauthorized{Fault::Kind::status, QStringLiteral("POST"), QStringLiteral("/api/driver/order/complete"), 401};
    // The message is a plain string here, not the usual pair of languages, and the client has to
    // cope with that as well.
    unauthorized.body = R"({"message":"Unauthenticated."})";
    // All three cases work on the same order and build on each other: it is paid first, the
    // refused completion leaves it open, and the last case completes it. Reordering them would
    // break the expected states.
    const std::vector<Case> cases{
        {"a payment carried out, its answer lost", lost("/api/location/order/mark/as/paid"),
         [](quint64 id) {
             return delivery::DeliveryEvents::MarkAsPaid{MarkAsPaidParams{DriverDesk::kCodOnTheWay, QStringLiteral("cash")}, id};
         },
         [](const OrderEntity& o) { return isPaid(o); }},
        {"a completion refused mid-flow (401): nothing happened", unauthorized,
         [](quint64 id) {
             return delivery::DeliveryEvents::CompleteOrder{
                 CompleteOrderParams{DriverDesk::kCodOnTheWay, QStringLiteral("cash"), QString::fromLatin1(DriverDesk::kCustomerOtp)},
                 QStringLiteral("on the way"), id};
         },
         [](const OrderEntity& o) { return !hasNoAction(o); }},
        {"a completion carried out, its answer lost", lost("/api/driver/order/complete"),
         [](quint64 id) {
             return delivery::DeliveryEvents::CompleteOrder{
                 CompleteOrderParams{DriverDesk::kCodOnTheWay, QStringLiteral("cash"), QString::fromLatin1(DriverDesk::kCustomerOtp)},
                 QStringLiteral("on the way"), id};
         },
         [](const OrderEntity& o) { return hasNoAction(o); }},
    };
    for (const Case& c : cases) {
        // The last case's reads have all come back before this one counts,
        // the one the back-end's being reached again sets off included.
        ASSERT_TRUE(test::waitUntil([] { return ConnectivityState::instance().isOnline(); }));
        ASSERT_TRUE(test::transfersSettled());
        // Lets what is already queued run, so that a late reload cannot be counted against the
        // case that starts now.
        test::drainEvents();
        backend->addFault(c.fault);
        // Taken after everything has settled and before the event is added, since the refusal
        // check below expects exactly this number.
        const int reads = requestsTo("/api/driver/active/orders");
        const quint64 id = bloc->nextRequestId();
        bloc->add(c.event(id));
        // The id ties the flow to this event, and isSettled waits until it is no longer in
        // progress.
        ASSERT_TRUE(test::waitUntil([&] { return bloc->state().action.answers(id) && bloc->state().action.isSettled(); }))
            << c.what;
        // Holds for the steps that were carried out too: without an answer the holder reports a
        // failure and leaves it to the reloaded lists to show the truth.
        EXPECT_EQ(bloc->state().action.kind, OperationFlow::Kind::failure) << c.what;
        backend->clearFaults();
        // The lists are read again when the step may have happened, and
        // show the order as the back-end has it.
        ASSERT_TRUE(test::waitUntil([&] {
            // Looked up again on every poll because a reload may replace the order; it may also be
            // null for a moment, hence the check before `shown`.
            const OrderPtr order = bloc->state().heldOrder(DriverDesk::kCodOnTheWay);
            return order && c.shown(*order) && !bloc->state().activeOrders.isError()
                && bloc->state().activeOrders.isLoaded();
        })) << c.what << ": the order is not shown as the back-end has it";
        // A refusal says clearly that nothing happened, so there is nothing to read again. The
        // events are drained first to give an unwanted reload the chance to appear.
        if (c.fault.kind == Fault::Kind::status) {
            test::drainEvents();
            EXPECT_EQ(requestsTo("/api/driver/active/orders"), reads) << c.what << ": a refusal reloads nothing";
        }
    }
    // The payment and the completion both name cash for the same order, yet the 120.00 is booked a
    // single time.
    EXPECT_EQ(backend->driverDesk().collectedHalalas(DriverDesk::kDemoDriver), 12000); // taken once
    bloc->close();
}

TEST_F(DeliveryRemoteTest, ASessionResetAbortsAHandOverOnTheWireAndEndsItAndItsRepeatRefused)
{
    test::VirtualClock clock; // no transfer times out: only the abort can end the held request
    auto [bloc, session] = startHolder();
    // Keeps the request open without an answer, which gives the test time to reset the session
    // while the hand-over is in flight.
    backend->addFault(devbackend::Fault{.kind = devbackend::Fault::Kind::hold, .path = QStringLiteral("/api/driver/wallet/collect")});
    const quint64 sent = bloc->nextRequestId();
    bloc->add(delivery::DeliveryEvents::TransferWallet{QString::fromLatin1(DriverDesk::kCollectToken), sent});
    // The reset must find the request at the back-end; fired earlier, it might end the hand-over
    // before anything was sent.
    ASSERT_TRUE(test::waitUntil([&] { return backend->heldCount() == 1; }));
    // A second press while it runs is not sent; the first one's end answers it.
    const quint64 repeat = bloc->nextRequestId();
    bloc->add(delivery::DeliveryEvents::TransferWallet{QString::fromLatin1(DriverDesk::kCollectToken), repeat});

    // Ends the old session and starts the next one in a single call: the hand-over is refused, and
    // further down the dashboard loads again.
    session->listener->onSessionReset(true);
    // The back-end sees the request given up: its connection closed.
    ASSERT_TRUE(test::waitUntil([&] { return !backend->abandoned().empty(); }, std::chrono::seconds(10)));
    EXPECT_EQ(backend->abandoned().front().path, QStringLiteral("/api/driver/wallet/collect"));
    backend->releaseHeld();
    // Both senders hear that it ended, refused for the session's change, so
    // neither the dialog nor the scanner page stays locked.
    ASSERT_TRUE(test::waitUntil([&] { return bloc->state().wallet.transferAnswers(sent); }, std::chrono::seconds(10)));
    const WalletSection& wallet = bloc->state().wallet;
    // The repeat has no request of its own, so the end of the first one must answer its id too, or
    // its sender would wait for ever.
    EXPECT_TRUE(wallet.transferAnswers(repeat));
    EXPECT_FALSE(wallet.isTransferring);
    EXPECT_FALSE(wallet.transferResp.has_value());
    ASSERT_TRUE(wallet.transferError.has_value());
    EXPECT_EQ(wallet.transferError->text().en, QStringLiteral("The session changed before the answer came"));
    EXPECT_EQ(wallet.transferError->text().ar, QStringLiteral("تغيّرت الجلسة قبل وصول الرد"));
    // Checked after both ids were answered, when a repeat that had merely been put off would
    // already have gone out.
    EXPECT_EQ(requestsTo("/api/driver/wallet/collect"), 1); // the repeat was never sent

    // The new session hands over normally.
    ASSERT_TRUE(test::waitUntil([&] { return bloc->state().activeOrders.isLoaded(); }));
    // No id is needed here: the refused hand-over left no response behind, so the first one to
    // appear belongs to this event.
    bloc->add(delivery::DeliveryEvents::TransferWallet{QString::fromLatin1(DriverDesk::kCollectToken)});
    ASSERT_TRUE(test::waitUntil([&] { return bloc->state().wallet.transferResp.has_value(); }));
    bloc->close();
}

TEST_F(DeliveryRemoteTest, AHandOverTheTransportSendsAgainMovesTheCashOnce)
{
    // Warm a connection, then have the back-end close it after carrying the
    // hand-over out: the transport sends the request again on a new one.
    ASSERT_TRUE(run(orders->markAsPaid({DriverDesk::kCodOnTheWay, QStringLiteral("cash")})).isSuccess());
    // Left at its default, the fault drops one answer only, so the copy gets through; the earlier
    // tests set times to -1 to lose that one as well.
    backend->addFault(devbackend::Fault{devbackend::Fault::Kind::commitThenDrop, QStringLiteral("POST"),
                                        QStringLiteral("/api/driver/wallet/collect")});
    // Calls the repository directly, without the holder, so the protection against a double
    // hand-over has to work below the holder's own guard.
    const Result<DriverActionResponse> result =
        run(wallet->driverWalletTransfer(QString::fromLatin1(DriverDesk::kCollectToken)));
    // The scenario needs the copy: without it the test proves nothing.
    ASSERT_EQ(requestsTo("/api/driver/wallet/collect"), 2) << "the transport did not send the hand-over again";
    // 40 transactions at the start, one for the payment and one for the hand-over; a copy that was
    // carried out again would make it 43.
    EXPECT_EQ(backend->driverDesk().transactionCount(DriverDesk::kDemoDriver), 42); // the payment, the hand-over once
    EXPECT_EQ(backend->driverDesk().collectedHalalas(DriverDesk::kDemoDriver), 0);
    ASSERT_TRUE(result.isSuccess()); // the copy got the first answer
    // The back-end's own wording, which shows that the copy was answered with a real result and
    // not with the client's substitute text.
    EXPECT_EQ(result.value().message.at("en"), "The cash was handed over");
}

} // namespace
} // namespace zarvo

namespace zarvo {
namespace {

TEST_F(DeliveryRemoteTest, PaymentAndCompletionTheTransportSendsAgainAreCarriedOutOnce)
{
    // Brings 1001 to "on the way", from where it can be paid and completed, and leaves a used
    // connection for the first case.
    ASSERT_TRUE(run(orders->scanOrder(QStringLiteral("order-1001"))).isSuccess());
    ASSERT_TRUE(run(orders->setOnTheWay(1001)).isSuccess());
    struct Case {
        const char* path;
        std::function<QCoro::Task<Result<OrderActionResult>>()> call;
        QString status;
    };
    // Run in this order: the completion finds the order already paid by the first case.
    const std::vector<Case> cases{
        {"/api/location/order/mark/as/paid", [&] { return orders->markAsPaid({1001, QStringLiteral("cash")}); }, "on the way"},
        {"/api/driver/order/complete",
         [&] { return orders->completeOrder({1001, QStringLiteral("cash"), QString::fromLatin1(DriverDesk::kCustomerOtp)}); },
         "complete"},
    };
    for (const Case& c : cases) {
        // The back-end carries the step out, then closes the reused connection
        // before answering: the transport sends the request again.
        backend->addFault(devbackend::Fault{devbackend::Fault::Kind::commitThenDrop, QStringLiteral("POST"),
                                            QString::fromLatin1(c.path)});
        // The difference is what counts, so requests made earlier on the same path do not disturb
        // the check.
        const int before = requestsTo(c.path);
        const Result<OrderActionResult> result = run(c.call());
        backend->clearFaults();
        // Exactly the first request and its copy; without a copy the checks below would pass
        // without having tested anything.
        ASSERT_EQ(requestsTo(c.path) - before, 2) << c.path << ": the transport did not send the step again";
        // The key has to be on both requests, since it is how the back-end recognises the copy and
        // repeats its answer.
        EXPECT_EQ(backend->driverDesk().keyedRequests(QString::fromLatin1(c.path)), 2) << c.path;
        // Without the key the copy is refused as a step out of order.
        ASSERT_TRUE(result.isSuccess()) << c.path << ": " << result.failure().toString().toStdString();
        // The repeated answer has to be complete, with the order in it, and not a bare
        // confirmation.
        ASSERT_TRUE(result.value().updatedOrder.has_value()) << c.path;
        EXPECT_EQ(statusEnOf(*result.value().updatedOrder), c.status) << c.path;
    }
    EXPECT_EQ(backend->driverDesk().order(1001).at("localized_status").at("en"), "complete");
    // Two paths with two requests each, four in all, and still only the 57.25 of one payment; each
    // extra booking would add another 5725.
    EXPECT_EQ(backend->driverDesk().collectedHalalas(DriverDesk::kDemoDriver), 5725); // collected once
}

} // namespace
} // namespace zarvo
