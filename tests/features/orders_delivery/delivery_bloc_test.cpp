// The delivery state holder over repositories that answer when the test
// says: steps on one entry go out one at a time and a repeat is dropped, a
// transfer is never shown as done when it was refused or its answer was lost,
// changes merged while a dashboard GET is out survive its older snapshot,
// nothing is sent without a session that may deliver, and neither the
// customer's code nor the collect token reaches the log.

#include "delivery_fakes.h"
#include "delivery_json.h"
#include "support/log_capture.h"

#include "core/logging/dev_log.h"
#include "features/orders_delivery/data/delivery_wire.h"

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using namespace delivery;
using namespace delivery::DeliveryEvents;
using test::dashboardJson;
using test::groupJson;
using test::orderJson;
using test::subOrderJson;

Json message(const char* en) { return Json{{"en", en}, {"ar", "تم"}}; }

OrderActionResult messageOnly(const char* en = "Done")
{
    return OrderActionResult::messageOnly(DriverActionResponse{message(en), QStringLiteral("success"), {}, {}});
}

Dashboard dashboardOf(Json withAction, Json withoutAction = Json::array())
{
    return decodeDashboard(dashboardJson(std::move(withAction), std::move(withoutAction))).dashboard;
}

Json frame(const Json& order, const char* type)
{
    return Json{{"data", Json{{"order", order}, {"type", type}}.dump()}};
}

class DeliveryBlocTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        realtime->retain(true);
        bloc = makeHolder<OrdersDeliveryBloc>(test::useCasesOver(repos), session, realtime);
        bloc->setFlashPresenter(flash);
        ASSERT_NE(session->listener, nullptr);
        session->listener->onSessionReset(true);
        ASSERT_EQ(repos->count(QStringLiteral("dashboard")), 1);
        repos->answer(QStringLiteral("dashboard"),
                      dashboardOf(Json::array({orderJson(7, "R-7", "on the way"), orderJson(8, "R-8", "processing")})));
        repos->calls.clear();
    }
    void TearDown() override
    {
        if (!bloc->isClosed()) {
            bloc->close();
        }
        repos->abandonAll();
        // Waits on signals resume a turn later: let them end.
        test::drainEvents();
    }

    [[nodiscard]] const OrdersDeliveryState& state() const { return bloc->state(); }
    [[nodiscard]] std::vector<qint64> orderIds() const
    {
        std::vector<qint64> ids;
        for (const Entry& entry : *state().ordersWithAction) {
            if (const auto* order = std::get_if<OrderPtr>(&entry)) {
                ids.push_back((*order)->id);
            }
        }
        return ids;
    }

    std::shared_ptr<test::FakeDriverRepositories> repos = std::make_shared<test::FakeDriverRepositories>();
    std::shared_ptr<test::FakeDeliverySession> session = std::make_shared<test::FakeDeliverySession>();
    std::shared_ptr<DeliveryRealtimeService> realtime = std::make_shared<DeliveryRealtimeService>();
    std::shared_ptr<test::RecordingFlash> flash = std::make_shared<test::RecordingFlash>();
    std::shared_ptr<OrdersDeliveryBloc> bloc;
};

TEST_F(DeliveryBlocTest, ARepeatedStepOnOneEntryIsSentOnce)
{
    // Each sender picks its request's id, so it can tell its own outcome.
    const quint64 first = bloc->nextRequestId();
    const quint64 repeat = bloc->nextRequestId();
    bloc->add(SendOtp{QStringLiteral("4821")});
    bloc->add(CompleteOrder{CompleteOrderParams{7, QStringLiteral("cash"), QString()}, QStringLiteral("on the way"), first});
    bloc->add(CompleteOrder{CompleteOrderParams{7, QStringLiteral("cash"), QString()}, QStringLiteral("on the way"), repeat});
    EXPECT_EQ(repos->names(), QStringList{QStringLiteral("complete:7:otp=4821")});
    EXPECT_EQ(state().action.kind, OperationFlow::Kind::loading);
    EXPECT_EQ(state().action.requestId, first);
    EXPECT_EQ(state().action.entry, QStringLiteral("order:7"));
    EXPECT_TRUE(state().action.answers(repeat)); // the dropped repeat's sender follows the one that runs

    repos->answer(QStringLiteral("complete:7"), messageOnly("Completed"));
    EXPECT_EQ(repos->count(QStringLiteral("complete:")), 1); // the repeat is gone, not queued
    EXPECT_EQ(state().action.kind, OperationFlow::Kind::loaded);
    EXPECT_TRUE(state().action.answers(first));
    EXPECT_TRUE(state().action.answers(repeat));
    EXPECT_FALSE(state().action.answers(repeat + 1));
    EXPECT_EQ(state().action.operation, DeliveryOperation::completeOrder);
    EXPECT_FALSE(state().customerOtp.has_value()); // the code is used once
    EXPECT_EQ(repos->count(QStringLiteral("dashboard")), 1); // an answer without an order reloads
    ASSERT_FALSE(flash->shown.empty());
    EXPECT_EQ(flash->shown.back().message, QStringLiteral("Completed"));

    // Once answered, the same step may be asked again.
    bloc->add(CompleteOrder{CompleteOrderParams{7, QStringLiteral("cash"), QStringLiteral("1111")}, std::nullopt});
    EXPECT_EQ(repos->count(QStringLiteral("complete:7:otp=1111")), 1);
}

TEST_F(DeliveryBlocTest, DifferentStepsOnOneEntryGoOutInArrivalOrderEachAfterTheLastAnswer)
{
    const quint64 paying = bloc->nextRequestId();
    const quint64 completing = bloc->nextRequestId();
    bloc->add(MarkAsPaid{MarkAsPaidParams{7, QStringLiteral("cash")}, paying});
    bloc->add(CompleteOrder{CompleteOrderParams{7, QStringLiteral("cash"), QStringLiteral("9")}, std::nullopt, completing});
    bloc->add(SetOnTheWay{8, QStringLiteral("processing")}); // another entry: not held up
    bloc->add(MarkAsPaid{MarkAsPaidParams{7, QStringLiteral("cash")}}); // queued already: dropped
    EXPECT_EQ(repos->names(), (QStringList{QStringLiteral("markpaid:7"), QStringLiteral("ontheway:8")}));

    Json paid = orderJson(7, "R-7", "on the way", "2026-12-18T11:00:00Z");
    paid["payment"] = Json{{"method", "Cash On Delivery"}, {"is_paid", true}};
    repos->answer(QStringLiteral("markpaid:7"),
                  OrderActionResult{DriverActionResponse{message("Paid"), QStringLiteral("success"), {}, paid},
                                    decodeOrder(paid)});
    EXPECT_EQ(repos->names(),
              (QStringList{QStringLiteral("markpaid:7"), QStringLiteral("ontheway:8"), QStringLiteral("complete:7:otp=9")}));
    EXPECT_TRUE(state().heldOrder(7)->isPaid()); // merged from the answer, no reload
    // The completion's sender does not take the payment's outcome for its own.
    EXPECT_EQ(state().action.kind, OperationFlow::Kind::loading);
    EXPECT_TRUE(state().action.answers(completing));
    EXPECT_FALSE(state().action.answers(paying));
    EXPECT_EQ(repos->count(QStringLiteral("dashboard")), 0);

    repos->fail<OrderActionResult>(QStringLiteral("complete:7"), test::refused("Wrong code"));
    EXPECT_EQ(state().action.kind, OperationFlow::Kind::failure);
    EXPECT_TRUE(state().action.answers(completing));
    EXPECT_EQ(state().action.operation, DeliveryOperation::completeOrder);
    EXPECT_EQ(flash->shown.back().message, QStringLiteral("Wrong code"));
    EXPECT_EQ(repos->count(QStringLiteral("markpaid:")), 1);
}

TEST_F(DeliveryBlocTest, NothingIsSentWithoutASessionThatMayDeliverOrBeforeThePaymentIsCollected)
{
    // The last open section of an unpaid on-site cash order waits for the payment.
    Json onSite = orderJson(30, "R-30", "on the way");
    onSite["shipping_method"] = "On Site Delivery";
    onSite["sub_orders"] = Json::array({subOrderJson(91, "R-30", 30, "on the way")});
    bloc->add(ApplyOrderChange{OrderChange{decodeOrder(onSite), OrderChangeType::created, std::nullopt, true}});
    ASSERT_TRUE(state().onSiteParentOfSub(91));
    const quint64 upload = bloc->nextRequestId();
    bloc->add(UploadPartialOrderPod{OrderUploadPodParams{91, {}}, std::nullopt, true, upload});
    EXPECT_EQ(state().action.kind, OperationFlow::Kind::blocked);
    EXPECT_TRUE(state().action.answers(upload));
    EXPECT_EQ(state().action.reason, DriverBlockReason::collectPaymentFirst);
    EXPECT_EQ(repos->count(QStringLiteral("pod:")), 0);

    session->deliver = false;
    bloc->add(CompleteOrder{CompleteOrderParams{7, QStringLiteral("cash"), QStringLiteral("1")}, std::nullopt});
    bloc->add(ListActiveOrders{});
    bloc->add(TransferWallet{QStringLiteral("C-1")});
    bloc->add(LoadWallet{});
    bloc->add(ScanOrder{QStringLiteral("order-7")});
    EXPECT_TRUE(repos->calls.empty()) << repos->names().join(u',').toStdString();
}

TEST_F(DeliveryBlocTest, EveryRequestMadeWithoutASessionThatMayDeliverEndsRefusedWithItsReason)
{
    session->deliver = false;
    const QString reason = QStringLiteral("This device may not deliver orders now");
    struct Case {
        const char* what;
        std::function<void(quint64)> send;
    };
    const std::vector<Case> cases{
        {"completion", [&](quint64 id) { bloc->add(CompleteOrder{CompleteOrderParams{7, QStringLiteral("cash"), {}}, {}, id}); }},
        {"payment", [&](quint64 id) { bloc->add(MarkAsPaid{MarkAsPaidParams{7, QStringLiteral("cash")}, id}); }},
        {"scan", [&](quint64 id) { bloc->add(ScanOrder{QStringLiteral("order-7"), id}); }},
        {"proof of delivery", [&](quint64 id) { bloc->add(UploadPartialOrderPod{OrderUploadPodParams{91, {}}, {}, true, id}); }},
        {"code resend", [&](quint64 id) { bloc->add(ResendCustomerOtp{7, id}); }},
    };
    for (const Case& c : cases) {
        const quint64 id = bloc->nextRequestId();
        c.send(id);
        EXPECT_EQ(state().action.kind, OperationFlow::Kind::failure) << c.what;
        EXPECT_TRUE(state().action.answers(id)) << c.what;
        ASSERT_TRUE(state().action.failure.has_value()) << c.what;
        EXPECT_EQ(state().action.failure->text().en, reason) << c.what;
        EXPECT_FALSE(state().action.failure->text().ar.isEmpty()) << c.what;
    }
    const quint64 transfer = bloc->nextRequestId();
    bloc->add(TransferWallet{QStringLiteral("C-1"), transfer});
    EXPECT_TRUE(state().wallet.transferAnswers(transfer));
    ASSERT_TRUE(state().wallet.transferError.has_value());
    EXPECT_EQ(state().wallet.transferError->text().en, reason);
    bloc->add(LoadWallet{});
    ASSERT_TRUE(state().wallet.transactions.isError()); // the wallet page leaves its spinner
    bloc->refreshLandingOrders();
    EXPECT_TRUE(repos->calls.empty()) << repos->names().join(u',').toStdString();
}

TEST_F(DeliveryBlocTest, StepsASessionResetCutShortEndRefusedAndAreNeverSent)
{
    std::vector<OperationFlow> outcomes;
    QObject::connect(bloc.get(), &BlocBase::stateChanged, bloc.get(), [&] {
        if (state().action.isSettled()) {
            outcomes.push_back(state().action);
        }
    });
    const quint64 completing = bloc->nextRequestId();
    const quint64 paying = bloc->nextRequestId();
    const quint64 resending = bloc->nextRequestId();
    bloc->add(CompleteOrder{CompleteOrderParams{7, QStringLiteral("cash"), QStringLiteral("1")}, {}, completing});
    bloc->add(MarkAsPaid{MarkAsPaidParams{7, QStringLiteral("cash")}, paying}); // waits behind the completion
    bloc->add(ResendCustomerOtp{8, resending});
    session->listener->onSessionReset(true);
    repos->answer(QStringLiteral("complete:7"), messageOnly("Completed"));
    repos->answer(QStringLiteral("resend:8"), DriverActionResponse{message("Sent"), QStringLiteral("success"), {}, {}});
    EXPECT_EQ(repos->count(QStringLiteral("markpaid:")), 0); // never sent into the new session
    for (const quint64 id : {completing, paying, resending}) {
        const auto it = std::find_if(outcomes.begin(), outcomes.end(), [id](const OperationFlow& f) { return f.answers(id); });
        ASSERT_NE(it, outcomes.end()) << "request " << id << " got no outcome";
        EXPECT_EQ(it->kind, OperationFlow::Kind::failure);
        EXPECT_EQ(it->failure->text().en, QStringLiteral("The session changed before the answer came"));
    }
}

TEST_F(DeliveryBlocTest, ACompletionOrPaymentWhoseAnswerIsLostReloadsTheOrders)
{
    struct Case {
        const char* what;
        OrdersDeliveryEvent event;
        QString call;
        Failure failure;
        int reloads;
    };
    const std::vector<Case> cases{
        {"completion, no answer", CompleteOrder{CompleteOrderParams{7, QStringLiteral("cash"), QStringLiteral("1")}, {}},
         QStringLiteral("complete:7"), test::connectionLost(), 1},
        {"payment, no answer", MarkAsPaid{MarkAsPaidParams{7, QStringLiteral("cash")}}, QStringLiteral("markpaid:7"),
         test::connectionLost(), 1},
        {"proof of delivery, no answer", UploadPartialOrderPod{OrderUploadPodParams{91, {}}, {}, true},
         QStringLiteral("pod:91"), test::connectionLost(), 1},
        {"completion refused", CompleteOrder{CompleteOrderParams{7, QStringLiteral("cash"), QStringLiteral("1")}, {}},
         QStringLiteral("complete:7"), test::refused("Wrong code"), 0},
        {"on the way, no answer", SetOnTheWay{8, QStringLiteral("processing")}, QStringLiteral("ontheway:8"),
         test::connectionLost(), 0},
    };
    for (const Case& c : cases) {
        repos->calls.clear();
        bloc->add(c.event);
        repos->fail<OrderActionResult>(c.call, c.failure);
        EXPECT_EQ(state().action.kind, OperationFlow::Kind::failure) << c.what;
        EXPECT_EQ(repos->count(QStringLiteral("dashboard")), c.reloads) << c.what;
        if (c.reloads > 0) {
            repos->answer(QStringLiteral("dashboard"), dashboardOf(Json::array({orderJson(8, "R-8", "processing")}),
                                                                   Json::array({orderJson(7, "R-7", "complete")})));
        }
    }
    EXPECT_TRUE(state().heldOrder(7)->hasNoAction()); // shown as the back-end has it
}

TEST_F(DeliveryBlocTest, TheCollectFirstGuardReadsTheSectionsAsTheOnSitePageShowsThem)
{
    // The order's own copy of section 90 is older than the one the lists hold
    // (its own frame): the page shows 90 complete, so 91 is the last open one.
    Json onSite = orderJson(30, "R-30", "on the way", "2026-12-18T10:00:00Z", "Pay At Location");
    onSite["shipping_method"] = "On Site Delivery";
    onSite["sub_orders"] = Json::array({subOrderJson(90, "R-30", 30, "on the way", "2026-12-18T10:00:00Z"),
                                        subOrderJson(91, "R-30", 30, "on the way", "2026-12-18T10:00:00Z")});
    repos->calls.clear();
    bloc->add(ListActiveOrders{});
    repos->answer(QStringLiteral("dashboard"),
                  dashboardOf(Json::array({onSite, groupJson("R-30", Json::array({subOrderJson(
                                                                         90, "R-30", 30, "complete",
                                                                         "2026-12-18T10:05:00Z")}))})));
    ASSERT_TRUE(state().heldSub(90));
    ASSERT_EQ(state().shownSubsOf(*state().onSiteParentOfSub(91))[0]->wireStatus(), OrderStatus::complete);
    EXPECT_TRUE(state().mustCollectBefore(91));
    EXPECT_FALSE(state().mustCollectBefore(90));
    const quint64 upload = bloc->nextRequestId();
    bloc->add(UploadPartialOrderPod{OrderUploadPodParams{91, {}}, std::nullopt, true, upload});
    EXPECT_EQ(state().action.kind, OperationFlow::Kind::blocked);
    EXPECT_TRUE(state().action.answers(upload));
    EXPECT_EQ(repos->count(QStringLiteral("pod:")), 0);
}

TEST_F(DeliveryBlocTest, ASectionCompletedInsideItsOnSiteOrderStaysInsideIt)
{
    // The back-end lists the paid on-site order whole, its sections inside
    // it. The section the proof of delivery completes is shown done there,
    // and the lists hold what the back-end lists: no entry of its own.
    Json onSite = orderJson(30, "R-30", "processing", "2026-12-18T10:00:00Z", "Pay At Location");
    onSite["shipping_method"] = "On Site Delivery";
    onSite["payment"] = Json{{"method", "Pay At Location"}, {"is_paid", true}};
    onSite["sub_orders"] = Json::array({subOrderJson(90, "R-30", 30, "complete"), subOrderJson(91, "R-30", 30, "on the way")});
    repos->calls.clear();
    bloc->add(ListActiveOrders{});
    repos->answer(QStringLiteral("dashboard"), dashboardOf(Json::array({onSite})));
    const auto entries = [&] { return state().ordersWithAction->size() + state().ordersWithoutAction->size(); };
    ASSERT_EQ(entries(), 1u);
    ASSERT_FALSE(state().mustCollectBefore(91));

    const quint64 upload = bloc->nextRequestId();
    bloc->add(UploadPartialOrderPod{OrderUploadPodParams{91, {}}, std::nullopt, false, upload});
    const Json done = subOrderJson(91, "R-30", 30, "complete", "2026-12-18T10:05:00Z");
    repos->answer(QStringLiteral("pod:91"),
                  OrderActionResult{DriverActionResponse{message("Done"), QStringLiteral("success"), {}, done},
                                    DeliveryItem{decodeSubOrder(done)}});
    EXPECT_EQ(state().action.kind, OperationFlow::Kind::loaded);
    EXPECT_TRUE(state().action.answers(upload));
    EXPECT_EQ(entries(), 1u) << "the section became an entry the back-end does not list";
    EXPECT_FALSE(state().heldSub(91));
    const OrderPtr parent = state().onSiteParentOfSub(91);
    ASSERT_TRUE(parent);
    const SubOrderList shown = state().shownSubsOf(*parent);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1]->wireStatus(), OrderStatus::complete);
    EXPECT_EQ(repos->count(QStringLiteral("pod:")), 1);
}

TEST_F(DeliveryBlocTest, ATransferIsDoneOnlyWhenTheBackEndSaysSo)
{
    const DriverActionResponse moved{message("Transferred"), QStringLiteral("success"), {}, {}};

    // A double tap sends one transfer; its success reloads the wallet and the dashboard.
    bloc->add(TransferWallet{QStringLiteral("C-1")});
    bloc->add(TransferWallet{QStringLiteral("C-1")});
    EXPECT_EQ(repos->count(QStringLiteral("transfer:")), 1);
    EXPECT_TRUE(state().wallet.isTransferring);
    repos->answer(QStringLiteral("transfer:C-1"), moved);
    EXPECT_EQ(state().wallet.transferResp, moved);
    EXPECT_FALSE(state().wallet.transferError.has_value());
    EXPECT_EQ(repos->count(QStringLiteral("wallet:first")), 1);
    EXPECT_EQ(repos->count(QStringLiteral("dashboard")), 1);
    Wallet page;
    page.balance = QStringLiteral("0.00");
    page.transactions.meta = PageMeta::url(std::nullopt, 0);
    repos->answer(QStringLiteral("wallet:first"), page);
    repos->answer(QStringLiteral("dashboard"), dashboardOf(Json::array()));
    EXPECT_TRUE(state().wallet.transactions.isLoaded());
    EXPECT_EQ(state().wallet.transferResp, moved); // a reload keeps the outcome
    repos->calls.clear();

    // A refusal is an error, nothing else.
    bloc->add(TransferWallet{QStringLiteral("BAD")});
    repos->fail<DriverActionResponse>(QStringLiteral("transfer:BAD"), test::refused("Unknown collector"));
    EXPECT_FALSE(state().wallet.transferResp.has_value());
    ASSERT_TRUE(state().wallet.transferError.has_value());
    EXPECT_FALSE(state().wallet.isTransferring);
    EXPECT_EQ(repos->names(), QStringList{QStringLiteral("transfer:BAD")});
    EXPECT_EQ(flash->shown.back().status, AppFlashStatus::error);
    repos->calls.clear();

    // A lost answer may have moved the cash: failure shown, wallet and balance read again.
    bloc->add(TransferWallet{QStringLiteral("C-2")});
    repos->fail<DriverActionResponse>(QStringLiteral("transfer:C-2"), test::connectionLost());
    EXPECT_FALSE(state().wallet.transferResp.has_value());
    EXPECT_TRUE(state().wallet.transferError.has_value());
    EXPECT_EQ(repos->count(QStringLiteral("wallet:first")), 1);
    EXPECT_EQ(repos->count(QStringLiteral("dashboard")), 1);
    Dashboard after = dashboardOf(Json::array());
    after.walletBalance.activeCollected = Halalas(0);
    repos->answer(QStringLiteral("dashboard"), after);
    EXPECT_EQ(state().walletBalance.activeCollected, Halalas(0));
    EXPECT_FALSE(state().wallet.transferResp.has_value()); // still not shown as done
}

TEST_F(DeliveryBlocTest, ASessionResetDuringATransferDropsItsOutcomeAndLetsANewOneStart)
{
    bloc->add(TransferWallet{QStringLiteral("C-1")});
    session->listener->onSessionReset(true);
    EXPECT_FALSE(state().wallet.isTransferring);
    bloc->add(TransferWallet{QStringLiteral("C-3")});
    EXPECT_EQ(repos->count(QStringLiteral("transfer:C-3")), 1);
    repos->answer(QStringLiteral("transfer:C-1"), DriverActionResponse{message("Old"), QStringLiteral("success"), {}, {}});
    EXPECT_FALSE(state().wallet.transferResp.has_value()); // the old session's answer is dropped
    EXPECT_TRUE(state().wallet.isTransferring);
}

TEST_F(DeliveryBlocTest, AFrameDuringAHeldDashboardGetSurvivesTheOlderSnapshotOnceAndANewerSnapshotWins)
{
    bloc->add(ListActiveOrders{});
    ASSERT_EQ(repos->count(QStringLiteral("dashboard")), 1);
    realtime->ingestOrder(frame(orderJson(5, "R-5", "processing", "2026-12-18T11:00:00Z"), "order-driver-created"));
    realtime->ingestOrder(frame(orderJson(8, "R-8", "processing"), "order-driver-deleted"));
    EXPECT_EQ(orderIds(), (std::vector<qint64>{5, 7}));

    // The snapshot was taken before both frames.
    repos->answer(QStringLiteral("dashboard"),
                  dashboardOf(Json::array({orderJson(7, "R-7", "on the way"), orderJson(8, "R-8", "processing")})));
    EXPECT_EQ(orderIds(), (std::vector<qint64>{5, 7}));

    // A later snapshot knows better: its newer copy of order 5 wins over a
    // frame that arrives while it is out.
    bloc->add(ListActiveOrders{});
    realtime->ingestOrder(frame(orderJson(5, "R-5", "processing", "2026-12-18T11:00:00Z"), "order-driver-updated"));
    repos->answer(QStringLiteral("dashboard"),
                  dashboardOf(Json::array({orderJson(5, "R-5", "on the way", "2026-12-18T11:30:00Z"),
                                           orderJson(7, "R-7", "on the way")})));
    EXPECT_EQ(orderIds(), (std::vector<qint64>{5, 7}));
    EXPECT_EQ(state().heldOrder(5)->statusEn(), QStringLiteral("on the way"));
}

TEST_F(DeliveryBlocTest, TheSelectedEntryTakenAwayIsNamedAndFlashedOnlyWithASectionOpen)
{
    bloc->add(SelectOrder{state().heldOrder(8)});
    realtime->ingestOrder(frame(orderJson(8, "R-8", "processing"), "order-driver-deleted"));
    EXPECT_FALSE(state().selectedOrder.has_value());
    EXPECT_EQ(state().removedOrder, (EntryKey{8, false}));
    EXPECT_EQ(flash->shown.size(), 1u);

    realtime->release(true);
    realtime->retain(false); // the landing card listens without a section
    bloc->add(SelectOrder{state().heldOrder(7)});
    realtime->ingestOrder(frame(orderJson(7, "R-7", "on the way"), "order-driver-deleted"));
    EXPECT_EQ(state().removedOrder, (EntryKey{7, false}));
    EXPECT_EQ(flash->shown.size(), 1u);
}

TEST(DeliveryMerge, ChangesFollowTheStaleRule)
{
    const auto lists = [](Json with, Json without = Json::array()) {
        const Dashboard d = dashboardOf(std::move(with), std::move(without));
        return std::pair{std::make_shared<const EntryList>(d.allOrdersWithAction),
                         std::make_shared<const EntryList>(d.allOrdersWithoutAction)};
    };
    Json own = orderJson(1, "R-1", "processing", "2026-12-18T10:00:00Z");
    own["sub_orders"] = Json::array({subOrderJson(11, "R-1", 1, "processing")});
    const auto [with, without] =
        lists(Json::array({own, groupJson("G-2", Json::array({subOrderJson(21, "G-2", 2), subOrderJson(22, "G-2", 2)}))}),
              Json::array({orderJson(3, "R-3", "complete")}));

    struct Case {
        const char* name;
        DeliveryItem item;
        OrderChangeType type;
        bool withAction;
        bool applied;
        int withCount;
        int withoutCount;
    };
    Json ownNewerNoSubs = orderJson(1, "R-1", "on the way", "2026-12-18T10:05:00Z");
    Json ownSameSubsChanged = own;
    ownSameSubsChanged["sub_orders"][0]["is_assigned_to_you"] = false;
    const std::vector<Case> cases{
        {"older", decodeOrder(orderJson(1, "R-1", "complete", "2026-12-18T09:00:00Z")), OrderChangeType::updated, false,
         false, 2, 1},
        {"duplicate", decodeOrder(own), OrderChangeType::updated, true, false, 2, 1},
        {"same moment, other sub-orders", decodeOrder(ownSameSubsChanged), OrderChangeType::updated, true, true, 2, 1},
        {"deletion of nothing held", decodeOrder(orderJson(99, "R-99")), OrderChangeType::deleted, true, false, 2, 1},
        {"moves to the other list", decodeOrder(ownNewerNoSubs), OrderChangeType::updated, false, true, 1, 2},
        {"new sub-order makes a group", decodeSubOrder(subOrderJson(41, "G-4", 4)), OrderChangeType::created, true, true,
         3, 1},
        {"duplicate sub-order", decodeSubOrder(subOrderJson(21, "G-2", 2)), OrderChangeType::updated, true, false, 2, 1},
        {"deleting a group's sub-order", decodeSubOrder(subOrderJson(21, "G-2", 2)), OrderChangeType::deleted, true, true,
         2, 1},
    };
    for (const Case& c : cases) {
        const MergeResult r = mergeChange(with, without, OrderChange{c.item, c.type, std::nullopt, c.withAction});
        EXPECT_EQ(r.applied, c.applied) << c.name;
        EXPECT_EQ(int(r.withAction->size()), c.withCount) << c.name;
        EXPECT_EQ(int(r.withoutAction->size()), c.withoutCount) << c.name;
    }
    // An order change without sub-orders keeps the held ones; the moved entry goes first.
    const MergeResult moved =
        mergeChange(with, without, OrderChange{decodeOrder(ownNewerNoSubs), OrderChangeType::updated, std::nullopt, false});
    EXPECT_EQ(std::get<OrderPtr>(moved.withoutAction->front())->subOrders.size(), 1u);
    // The last sub-order of a group leaves with its group.
    const auto [single, none] = lists(Json::array({groupJson("G-5", Json::array({subOrderJson(51, "G-5", 5)}))}));
    const MergeResult emptied = mergeChange(
        single, none, OrderChange{decodeSubOrder(subOrderJson(51, "G-5", 5)), OrderChangeType::deleted, std::nullopt, true});
    EXPECT_TRUE(emptied.withAction->empty());
}

TEST_F(DeliveryBlocTest, TheLogHoldsNoCustomerCodeOrCollectToken)
{
    DevLog::setEnabled(true);
    test::LogCapture log;
    bloc->add(SendOtp{QStringLiteral("482193")});
    EXPECT_FALSE(textForm(state()).contains(QStringLiteral("482193"))); // what the observer prints
    bloc->add(CompleteOrder{CompleteOrderParams{7, QStringLiteral("cash"), QString()}, std::nullopt});
    repos->answer(QStringLiteral("complete:7"), messageOnly());
    bloc->add(TransferWallet{QStringLiteral("COLLECT-77Q")});
    repos->fail<DriverActionResponse>(QStringLiteral("transfer:"), test::connectionLost());
    DevLog::setEnabled(false);
    EXPECT_EQ(repos->count(QStringLiteral("complete:7:otp=482193")), 1);
    EXPECT_EQ(log.count(QStringLiteral("482193")), 0);
    EXPECT_EQ(log.count(QStringLiteral("COLLECT-77Q")), 0);
    EXPECT_FALSE(textForm(OrdersDeliveryEvent{SendOtp{QStringLiteral("482193")}}).contains(QStringLiteral("482193")));
    EXPECT_FALSE(textForm(OrdersDeliveryEvent{TransferWallet{QStringLiteral("COLLECT-77Q")}}).contains(QStringLiteral("COLLECT")));
}

} // namespace
} // namespace zarvo
