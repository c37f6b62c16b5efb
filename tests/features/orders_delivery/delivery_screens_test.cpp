// The delivery page and its overlays at work over the development back-end:
// the shell's two shapes either side of 920 px and what its controls keep,
// the compact list pulled to refresh by a drag on its cards (not during a search),
// one attendance notice at a time, the collect-payment form and the issue
// report acting on their own requests only, and the completion by code and
// payment sending one request for two presses.

#include "delivery_screens_fixture.h"

#include "features/orders_delivery/view/delivery_detail_cards.h"
#include "features/orders_delivery/view/delivery_details_page.h"
#include "features/orders_delivery/view/delivery_overlays.h"
#include "features/orders_delivery/view/delivery_shell.h"
#include "features/orders_delivery/view/orders_list_view.h"
#include "support/pointer_drag.h"
#include "support/virtual_clock.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_cards.h"
#include "ui/widgets/app_pull_to_refresh.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/inputs/app_input.h"
#include "ui/widgets/inputs/app_otp_input.h"
#include "ui/widgets/inputs/otp_modal.h"
#include "ui/widgets/zarvo_banner.h"

#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QPointer>
#include <QScrollBar>
#include <map>

namespace zarvo {
namespace {

using namespace delivery;
using namespace std::chrono_literals;
using test::DeliveryScreensTest;

// Reads the English text whatever the screen's language, so the tests can compare with fixed words
// such as "all".
QString statusOf(const OrdersDeliveryState& state) { return textIn(state.filteredStatus, QStringLiteral("en")); }

TEST_F(DeliveryScreensTest, TheShellSplitsAt920AndItsControlsKeepWhatTheyShould)
{
    startHolder();
    // The width is set before the shell is placed, so its first layout is already the compact one,
    // one pixel under the split.
    resizeWindow(919);
    // The landing's bottom bar, as its hook builds it.
    DeliveryScreenDeps d = deps();
    // The bar is created later, when the shell calls the hook, and may be deleted by the shell
    // too. QPointer turns null in that case, so the checks below can tell "gone" from "hidden"
    // without touching a dead widget.
    QPointer<QWidget> bar;
    d.bottomNavigation = [&bar](QWidget*) {
        bar = new QWidget;
        bar->setFixedHeight(56);
        return bar.data();
    };
    auto* page = place(new OrdersDeliveryShell(d));
    // The list may not exist yet right after the shell is placed, so the wait covers its creation
    // as well as its visibility.
    ASSERT_TRUE(test::waitUntil([&] { return page->compactList() && page->compactList()->isVisible(); }));
    // The wide pane may be missing or merely hidden below the split; the check accepts both.
    EXPECT_FALSE(page->listPane() && page->listPane()->isVisible());
    EXPECT_TRUE(bar && bar->isVisible()) << "no bottom bar below 920";
    resizeWindow(920);
    ASSERT_TRUE(test::waitUntil([&] { return page->listPane() && page->listPane()->isVisible(); }));
    EXPECT_TRUE(page->detailPane()->isVisible());
    // The compact list is used here without a null check: going wide must hide it, not delete it.
    EXPECT_FALSE(page->compactList()->isVisible());
    EXPECT_FALSE(bar && bar->isVisible()) << "a bottom bar from 920";

    // The dataset keeps the filters; only the kinds change.
    OrderFilters cod;
    cod.payments = {OrderPaymentFilter::cod};
    // The payment filter goes in before the dataset changes. If selecting a dataset built its
    // filters anew, the payments would be lost and the check after the wait would fail.
    bloc->add(DeliveryEvents::ApplyFilters{cod});
    page->selectDataset(DeliveryDataset::subOrders);
    ASSERT_TRUE(test::waitUntil([&] { return bloc->state().filters.kinds == std::set<OrderKind>{OrderKind::sub}; }));
    EXPECT_EQ(bloc->state().filters.payments, cod.payments);

    // A status tab, then the search widens to every status.
    page->selectStatus(QStringLiteral("on the way"));
    ASSERT_TRUE(test::waitUntil([&] { return statusOf(bloc->state()) == QLatin1String("on the way"); }));
    // Widening replaces the chosen status with "all". The wait before it makes sure the tab's own
    // change has arrived, so that the "all" seen next cannot be the starting value.
    page->widenSearchScope();
    ASSERT_TRUE(test::waitUntil([&] { return statusOf(bloc->state()) == QLatin1String("all"); }));
}

TEST_F(DeliveryScreensTest, TheCompactListIsPulledToRefreshFromItsTopAndNeverWhileASearchResultShows)
{
    startHolder();
    resizeWindow(600);
    auto* page = place(new OrdersDeliveryShell(deps()));
    ASSERT_TRUE(test::waitUntil([&] {
        return page->compactList() && page->compactList()->isVisible() && bloc->state().activeOrders.isLoaded();
    }));
    // The list view and its pull widget are fetched once and used through all the cases, so the
    // page has to keep the same two widgets while a search starts and ends.
    QListView* cards = page->compactList()->listView();
    AppPullToRefresh* pull = page->compactList()->cardsPull();
    int pulled = 0;
    // The pull widget is also the context of the connection, which therefore ends with it. The
    // counter must live as long as that, since the lambda holds a reference to it.
    QObject::connect(pull, &AppPullToRefresh::refreshStarted, pull, [&pulled] { ++pulled; });
    const auto listed = [&] { return requestsTo("/api/driver/active/orders"); };

    struct Case {
        const char* name;
        bool searching;
        bool scrolled; // the list moved down from its top first
        bool refreshes;
    };
    // The cases run in this order on one page and build on each other: the last one starts with
    // the search of the third still on and has to end it first, which proves that pulling works
    // again afterwards.
    for (const Case& c : {Case{"a pull at the top", false, false, true},
                          Case{"a drag below the top scrolls", false, true, false},
                          Case{"a search result", true, false, false},
                          Case{"the search ended", false, false, true}}) {
        SCOPED_TRACE(c.name);
        if (c.searching) {
            page->search(QStringLiteral("ORD-1001"));
            ASSERT_TRUE(test::waitUntil([&] { return bloc->state().activeSearch; }));
        } else if (bloc->state().activeSearch) {
            page->search(QString());
            ASSERT_TRUE(test::waitUntil([&] { return !bloc->state().activeSearch; }));
        }
        // A refresh started by an earlier case may still be running. Waiting for the loaded list
        // and the idle indicator keeps its effects out of the counts taken below.
        ASSERT_TRUE(test::waitUntil([&] { return bloc->state().activeOrders.isLoaded() && !pull->isRefreshing(); }));
        test::drainEvents();
        ASSERT_TRUE(cards->isVisible()) << "the cards are not shown";
        QScrollBar* bar = cards->verticalScrollBar();
        // The scroll position is capped at the end of the list. A list that does not scroll would
        // stay at 0 and make the "below the top" case a pull at the top, which the next assertion
        // reports as such.
        bar->setValue(c.scrolled ? std::min(bar->maximum(), 240) : 0);
        ASSERT_TRUE(!c.scrolled || bar->value() > 0) << "the list is too short to scroll";
        // Both counts are taken just before the drag, so what follows is measured against this
        // case alone and not against the earlier pulls.
        const int before = listed();
        const int started = pulled;
        test::dragDown(cards->viewport(), 240);
        // The signal is expected by the time the drag returns, whereas the request it causes takes
        // time and is waited for below.
        EXPECT_EQ(pulled - started, c.refreshes ? 1 : 0);
        // (The landing feed reads the same list a little later on its own.)
        if (c.refreshes) {
            ASSERT_TRUE(test::waitUntil([&] { return listed() > before && bloc->state().activeOrders.isLoaded(); }));
        } else {
            // No pull distance may be left over: the drag either scrolled the cards or did
            // nothing. The requests are not compared here, as the feed's own read could raise
            // their number.
            EXPECT_EQ(pull->pull(), 0) << "an indicator was drawn";
        }
    }
}

TEST_F(DeliveryScreensTest, TheSecondsTickRepaintsTheTimeLeftOfTheCardsInView)
{
    startHolder();
    auto* list = place(new OrdersListView(deps(), false));
    // Rows must be showing and the model filled before a tick has anything to repaint.
    ASSERT_TRUE(test::waitUntil([&] { return list->showing() == OrdersListView::Showing::rows && list->model()->rowCount() > 0; }));
    // The first cards are the cash orders with a slot (1001 and 1002).
    ASSERT_TRUE(test::waitUntil([&] { return list->tickTimeLeft() >= 2; }));
    // The part's rectangle is in viewport coordinates, which is why it can be compared with the
    // viewport's own below. Row 0 is one of the cards with a slot, so its chip exists.
    const QRect chip = list->partRect(0, OrdersListView::Part::timeLeft);
    EXPECT_TRUE(chip.isValid());
    EXPECT_TRUE(list->listView()->viewport()->rect().contains(chip));
}

TEST_F(DeliveryScreensTest, AListRefusedForAttendanceShowsOneNoticeAndAgainAfterItCloses)
{
    // The driver is marked absent before the holder starts, so that the very first list request is
    // refused.
    backend->driverDesk().setAttended(DriverDesk::kDemoDriver, false);
    startHolder(false);
    auto* page = place(new OrdersDeliveryShell(deps()));
    ASSERT_TRUE(test::waitUntil([&] { return inModal<QWidget>() && openModals() == 1; }));
    // With exactly one modal open, the front route is the notice, and the name of its child
    // confirms that it is this notice and not some other dialog.
    ASSERT_NE(host()->routes().front()->panel()->findChild<QWidget*>(QStringLiteral("attendanceNotice")), nullptr);

    const int before = requestsTo("/api/driver/active/orders");
    page->refresh();
    // The list is already in error from the first refusal, so the error alone would prove nothing.
    // The risen request count shows that the refresh really went out again.
    ASSERT_TRUE(test::waitUntil([&] { return requestsTo("/api/driver/active/orders") > before && bloc->state().activeOrders.isError(); }));
    // Gives a second notice the chance to open before the modals are counted; without this the
    // count of 1 could be taken too early.
    test::drainEvents();
    EXPECT_EQ(openModals(), 1); // still the one notice

    host()->routes().front()->close();
    ASSERT_TRUE(test::waitUntil([&] { return openModals() == 0; }));
    // The rule is one notice at a time, not one per session: once the driver has closed it, the
    // next refusal must bring it back.
    page->refresh();
    ASSERT_TRUE(test::waitUntil([&] { return openModals() == 1; }));

    // Its button leads to the attendance page.
    auto* start = host()->routes().front()->panel()->findChild<AppActionButton*>(QStringLiteral("startAttendance"));
    ASSERT_NE(start, nullptr);
    start->click();
    // The trail records the navigation the page asked for; the attendance page itself is not
    // opened in this test.
    EXPECT_TRUE(trail.contains(QStringLiteral("attendance")));
}

TEST_F(DeliveryScreensTest, TheCollectFormNeedsAMethodAndHearsOnlyItsOwnOutcome)
{
    startHolder();
    showCollectPaymentModal(&window, deps(), order(DriverDesk::kOnSiteSplit));
    auto* form = inModal<CollectPaymentForm>();
    ASSERT_NE(form, nullptr);
    // The button stays off until a method is chosen, so a payment cannot be sent without saying
    // how it was made.
    EXPECT_FALSE(form->confirmButton()->isTappable()); // no method yet
    EXPECT_EQ(form->amount(), QStringLiteral("87.50"));

    // Another screen's operation is out first; ours waits behind it.
    hold("/api/driver/order/set/on/the/way");
    // The operation carries its own request id from the bloc. The form is given an id for its
    // payment in the same manner, and by that it can tell its outcome from this one's.
    bloc->add(DeliveryEvents::SetOnTheWay{DriverDesk::kCodHome, QStringLiteral("ready for pickup"), bloc->nextRequestId()});
    ASSERT_TRUE(test::waitUntil([&] { return backend->heldCount() == 1; }));
    form->choice()->option(CustomerPaymentMethod::cash)->activate();
    ASSERT_TRUE(form->confirmButton()->isTappable());
    form->confirmButton()->click();
    // The second press falls while the first is still waiting behind the held operation. A form
    // that became busy only once its request went out would let this press through.
    form->confirmButton()->click(); // a second press sends nothing
    EXPECT_TRUE(form->isBusy());

    // The payment's path is held before the other request is let go. In the reverse order the
    // payment could go out and be answered at once, and the moment in between could not be
    // observed.
    hold("/api/location/order/mark/as/paid");
    backend->releaseHeld(); // the other operation succeeds: the form stays busy
    // One request is held again, but now it is the payment: the count on its own path shows that
    // the queue has moved on.
    ASSERT_TRUE(test::waitUntil([&] { return backend->heldCount() == 1 && requestsTo("/api/location/order/mark/as/paid") == 1; }));
    test::drainEvents();
    // The other order's success has been delivered by now. A form that listened for just any
    // success would have closed here and told the driver that the money was recorded.
    EXPECT_TRUE(form->isBusy());
    EXPECT_EQ(openModals(), 1);

    backend->releaseHeld(); // ours: the form closes
    ASSERT_TRUE(test::waitUntil([&] { return openModals() == 0; }));
    // Counted after the form has closed, so both presses have had their effect: one payment for
    // order 1004 in the back-end.
    EXPECT_EQ(operationsOn("/api/location/order/mark/as/paid", QStringLiteral("order:1004")), 1);
}

TEST_F(DeliveryScreensTest, ARefusedPaymentLeavesTheFormOpenAndReady)
{
    startHolder();
    showCollectPaymentModal(&window, deps(), order(DriverDesk::kOnSiteSplit));
    auto* form = inModal<CollectPaymentForm>();
    ASSERT_NE(form, nullptr);
    // The next payment request is answered with status 422 and a message in both languages, as the
    // back-end refuses an operation, and not as a broken connection.
    backend->addFault(devbackend::Fault{.kind = devbackend::Fault::Kind::status,
                                        .path = QStringLiteral("/api/location/order/mark/as/paid"),
                                        .status = 422,
                                        .body = R"({"message":{"en":"Refused","ar":"مرفوض"}})"});
    form->choice()->option(CustomerPaymentMethod::credit)->activate();
    form->submit();
    ASSERT_TRUE(test::waitUntil([&] { return !form->isBusy(); }));
    // After a refusal the chosen method is still set and the button works again, so the driver can
    // retry without filling in the form a second time.
    EXPECT_TRUE(form->confirmButton()->isTappable());
    EXPECT_EQ(openModals(), 1);
}

TEST_F(DeliveryScreensTest, TheIssueReportOffersReasonsInTheScreensLanguageAndSendsOtherAsTyped)
{
    startHolder();
    // The flag asks for the Arabic reasons; the first one stands for the list being in that
    // language.
    EXPECT_EQ(issueReasons(true).first(), QStringLiteral("العميل لا يرد علي الجوال"));
    auto* issue = place(new OrderIssueContent(order(DriverDesk::kCodHome), deps()));
    EXPECT_EQ(issue->reasonCards().size(), 11);
    EXPECT_FALSE(issue->reportButton()->isTappable());
    // The reasons are numbered from 1, so 11 is the last of the eleven cards. Unlike a fixed
    // reason it is not enough by itself: the button stays off until something is typed.
    issue->select(11); // Other Reason: a text of one's own
    EXPECT_TRUE(issue->reasonInput()->isVisible());
    EXPECT_FALSE(issue->reportButton()->isTappable());
    auto* field = issue->reasonInput()->findChild<QLineEdit*>();
    ASSERT_NE(field, nullptr);
    // The outer spaces are typed on purpose. The back-end's record below must show them, so the
    // text reaches it untrimmed.
    QTest::keyClicks(field, QStringLiteral("  gate locked  "));
    ASSERT_TRUE(issue->reportButton()->isTappable());
    issue->report();
    // Operations are counted per path and subject; "order:1001" is the cash order the page was
    // built with.
    ASSERT_TRUE(test::waitUntil([&] { return operationsOn("/api/driver/order/issue", QStringLiteral("order:1001")) == 1; }));
    EXPECT_EQ(backend->driverDesk().order(DriverDesk::kCodHome).at("latest_status").at("reason"), "  gate locked  ");
}

TEST_F(DeliveryScreensTest, AFailedReportShowsWhyAndCanBeSentAgain)
{
    startHolder();
    auto* issue = place(new OrderIssueContent(order(DriverDesk::kDelivered), deps())); // delivered: refused
    // A fixed reason needs no text, so the report can go out at once and the refusal comes from
    // the back-end, not from the form.
    issue->select(1);
    issue->report();
    // The report is answered later, so the error text is waited for. It then has to be the
    // back-end's own message.
    ASSERT_TRUE(test::waitUntil([&] { return !issue->errorText().isEmpty(); }));
    EXPECT_EQ(issue->errorText(), QStringLiteral("This order cannot be reported now"));
    // The refusal must not leave the button off, or the driver would have to close the page and
    // start again.
    EXPECT_TRUE(issue->reportButton()->isTappable());
}

TEST_F(DeliveryScreensTest, AWrongCodeShowsItsBannerTwoSecondsThenAFreshCodeStep)
{
    // The clock is in place before the holder and the flow are made. The two seconds then pass by
    // advance(), so the test neither waits for them nor depends on the speed of the machine.
    test::VirtualClock clock;
    startHolder();
    const OrderPtr cod = order(DriverDesk::kCodOnTheWay);
    auto* flow = place(new CompleteFlow(cod, deps()));
    ASSERT_EQ(flow->step(), CompleteFlow::Step::otp);
    // Confirming a code does not check it for an unpaid order: even this wrong one leads on to the
    // payment step. The back-end judges code and payment together when the completion is sent.
    flow->otpStep()->confirm(QStringLiteral("0000"));
    ASSERT_TRUE(test::waitUntil([&] { return flow->step() == CompleteFlow::Step::payment; }));
    CompletePaymentStep* payment = flow->paymentStep();
    // The new step starts without a choice, so the completion cannot go out before the method is
    // known.
    EXPECT_FALSE(payment->sendButton()->isTappable()); // cash or card first
    payment->choice()->option(CustomerPaymentMethod::cash)->activate();
    payment->send();
    ASSERT_TRUE(test::waitUntil([&] { return payment->showsError(); }));
    EXPECT_NE(payment->findChild<ZarvoBanner*>(QStringLiteral("completeError")), nullptr);
    // 1900 ms is just short of the two seconds and the step must still be the payment; the further
    // 200 ms make 2100 ms and go past it. Together the two checks pin the delay from both sides.
    clock.advance(1900ms);
    test::drainEvents();
    EXPECT_EQ(flow->step(), CompleteFlow::Step::payment);
    clock.advance(200ms);
    ASSERT_TRUE(test::waitUntil([&] { return flow->step() == CompleteFlow::Step::otp; }));
    // Without a status the count covers the operations that succeeded, of which there are none;
    // with 422 it covers the refused ones. The pair shows that the wrong code reached the back-end
    // once and changed nothing.
    EXPECT_EQ(operationsOn("/api/driver/order/complete", QStringLiteral("order:1002")), 0);
    EXPECT_EQ(backend->driverDesk().operationsOn(QStringLiteral("/api/driver/order/complete"), QStringLiteral("order:1002"), 422), 1);

    // The right code, then cash: two presses of Send make one completion.
    flow->otpStep()->confirm(QString::fromLatin1(DriverDesk::kCustomerOtp));
    ASSERT_TRUE(test::waitUntil([&] { return flow->step() == CompleteFlow::Step::payment; }));
    // The step is fetched again after the flow has been through the code once more. The pointer
    // from the first attempt must not be used, as the flow may have replaced that step.
    payment = flow->paymentStep();
    payment->choice()->option(CustomerPaymentMethod::cash)->activate();
    // One press comes through the button and one straight through send(), so the protection
    // against a double completion has to lie in the step and not just in the button being off.
    payment->sendButton()->click();
    payment->send();
    ASSERT_TRUE(test::waitUntil([&] { return operationsOn("/api/driver/order/complete", QStringLiteral("order:1002")) == 1; }));
    test::drainEvents();
    EXPECT_EQ(requestsTo("/api/driver/order/complete"), 2); // the refused one and this one
    // The amounts are in halalas: 12000 is 120.00 riyals, added once. A second completion or a
    // counted refusal would show here as well.
    EXPECT_EQ(backend->driverDesk().collectedHalalas(DriverDesk::kDemoDriver), 12000);
}

TEST_F(DeliveryScreensTest, APrepaidOrderCompletesByCodeAsCardAndAResentCodeStartsTheCountdown)
{
    test::VirtualClock clock;
    startHolder();
    // The customer is told the order is on its way first.
    bloc->add(DeliveryEvents::SetOnTheWay{DriverDesk::kPrepaidHome, QStringLiteral("picked up"), bloc->nextRequestId()});
    // The status arrives through the bloc's state, so the order is looked up anew on each try and
    // once more below; an entity fetched earlier would still say that it was picked up.
    ASSERT_TRUE(test::waitUntil([&] { return order(DriverDesk::kPrepaidHome)->wireStatus() == OrderStatus::onTheWay; }));
    const OrderPtr prepaid = order(DriverDesk::kPrepaidHome);
    auto* flow = place(new CompleteFlow(prepaid, deps()));
    CompleteOtpStep* step = flow->otpStep();
    step->resend();
    ASSERT_TRUE(test::waitUntil([&] { return operationsOn("/api/driver/order/resend/otp", QStringLiteral("order:1003")) == 1; }));
    // The countdown starts with the answer to the resend and not with the press, hence the wait.
    // It begins at 120 s, and one second on the virtual clock must bring it to 119.
    ASSERT_TRUE(test::waitUntil([&] { return step->otp()->secondsLeft() == 120; }));
    clock.advance(1s);
    ASSERT_TRUE(test::waitUntil([&] { return step->otp()->secondsLeft() == 119; }));

    // A prepaid order has no payment step: confirming the code sends the completion itself. That
    // makes this the place where a second press has to be stopped.
    step->confirm(QString::fromLatin1(DriverDesk::kCustomerOtp));
    step->confirm(QString::fromLatin1(DriverDesk::kCustomerOtp)); // one request for two presses
    ASSERT_TRUE(test::waitUntil([&] { return operationsOn("/api/driver/order/complete", QStringLiteral("order:1003")) == 1; }));
    test::drainEvents();
    EXPECT_EQ(requestsTo("/api/driver/order/complete"), 1);
    // The driver received nothing in hand, so his cash must stay at 0 although the order is
    // completed.
    EXPECT_EQ(backend->driverDesk().collectedHalalas(DriverDesk::kDemoDriver), 0); // paid online: no cash
}

TEST_F(DeliveryScreensTest, AnUnpaidPayAtLocationOrderIsCompletedOnlyWithItsPayment)
{
    startHolder();
    // A home delivery paid at the location, on its way; a whole on-site one picked up.
    nlohmann::json home = backend->driverDesk().order(DriverDesk::kCodOnTheWay);
    home["id"] = 1101;
    home["reference_number"] = "ORD-1101";
    home["payment_method"] = "Pay At Location";
    // The method stands in two places, on the order and inside its payment, and both are changed
    // so that the copy does not contradict itself.
    home["payment"]["method"] = "Pay At Location";
    // Copied after the changes above, so the on-site order shares the payment method and the
    // unpaid state and differs in its id, reference, shipping and status.
    nlohmann::json onSite = home;
    onSite["id"] = 1102;
    onSite["reference_number"] = "ORD-1102";
    onSite["shipping_method"] = "On Site Delivery";
    onSite["localized_status"] = {{"en", "picked up"}, {"ar", "تم الاستلام"}};
    // Without sections the order counts as a whole one, which is completed as an order and not
    // section by section.
    onSite.erase("sub_orders");
    backend->driverDesk().putOrder(DriverDesk::kDemoDriver, home);
    backend->driverDesk().putOrder(DriverDesk::kDemoDriver, onSite);
    // The orders were put straight into the back-end, so the app learns of them through a new list
    // request.
    bloc->add(DeliveryEvents::ListActiveOrders{});
    ASSERT_TRUE(test::waitUntil([&] { return order(1101) && order(1102); }));
    // What follows means something only while the order is unpaid, hence an assertion on the
    // starting point.
    ASSERT_FALSE(isPaid(*order(1101)));

    // The details page and the wide pane offer to collect it, as they do for cash on delivery.
    {
        const auto collectLink = [](const QWidget* shown) { return shown->findChild<KitTapTarget*>(QStringLiteral("paymentCollect")); };
        auto* page = place(new OrderDetailsPage(deps(), OrderDetailsPageArgs{order(1101), nullptr}));
        EXPECT_TRUE(test::waitUntil([&] { return collectLink(page) != nullptr; })) << "the details page";
        // The page goes before the pane is built, so that one of the two is shown at a time.
        delete page;
        resizeWindow(1000);
        auto* pane = place(new DeliveryOrderDetailPane(deps()));
        bloc->add(DeliveryEvents::SelectOrder{DeliveryItem(order(1101))});
        // The pane shows nothing until the selection has come through the state; the link is
        // looked for after that.
        ASSERT_TRUE(test::waitUntil([&] { return !pane->isEmptyPane(); }));
        EXPECT_TRUE(test::waitUntil([&] { return collectLink(pane) != nullptr; })) << "the pane";
        delete pane;
    }

    // The customer's code does not complete it: the payment step asks how it is paid.
    auto* flow = place(new CompleteFlow(order(1101), deps()));
    flow->otpStep()->confirm(QString::fromLatin1(DriverDesk::kCustomerOtp));
    ASSERT_TRUE(test::waitUntil([&] { return flow->step() == CompleteFlow::Step::payment; }));
    // The prepaid order completes on the code alone, but here no request may have gone out: the
    // money is still owed, and completing now would lose track of how it was paid.
    EXPECT_EQ(requestsTo("/api/driver/order/complete"), 0);
    EXPECT_FALSE(flow->paymentStep()->sendButton()->isTappable());
    flow->paymentStep()->choice()->option(CustomerPaymentMethod::cash)->activate();
    flow->paymentStep()->send();
    ASSERT_TRUE(test::waitUntil([&] { return operationsOn("/api/driver/order/complete", QStringLiteral("order:1101")) == 1; }));
    // The back-end has stored the method chosen in the payment step, and the cash is added to what
    // the driver holds: 12000 halalas, or 120.00 riyals.
    EXPECT_EQ(backend->driverDesk().order(1101).at("customer_payment_method"), "cash");
    EXPECT_EQ(backend->driverDesk().collectedHalalas(DriverDesk::kDemoDriver), 12000);

    // Opened straight at the payment (on site): no "already paid" note, the choice first.
    showOrderCompleteModal(&window, deps(), order(1102), false, false);
    test::drainEvents();
    auto* step = inModal<CompletePaymentStep>();
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->findChild<ZarvoBanner*>(QStringLiteral("paidNote")), nullptr);
    EXPECT_FALSE(step->sendButton()->isTappable());
    step->choice()->option(CustomerPaymentMethod::credit)->activate();
    step->send();
    ASSERT_TRUE(test::waitUntil([&] { return operationsOn("/api/driver/order/complete", QStringLiteral("order:1102")) == 1; }));
    // The same choice on the on-site order is stored as "credit".
    EXPECT_EQ(backend->driverDesk().order(1102).at("customer_payment_method"), "credit");
}

TEST_F(DeliveryScreensTest, OnlyTheBandOfTheGroupHoldingTheSelectedSectionOpens)
{
    startHolder();
    // A second group of sections beside the seeded one of ORD-1050.
    nlohmann::json other = backend->driverDesk().order(DriverDesk::kGroupOrder);
    other["id"] = 1060;
    other["reference_number"] = "ORD-1060";
    for (nlohmann::json& sub : other["sub_orders"]) {
        sub["id"] = sub["id"].get<qint64>() + 10;
        sub["order_reference_number"] = "ORD-1060";
        sub["order_id"] = 1060;
    }
    backend->driverDesk().putOrder(DriverDesk::kDemoDriver, other);
    bloc->add(DeliveryEvents::ListActiveOrders{});
    // Section 1061 can be found once the new list has arrived; selecting or rendering earlier
    // would show the seeded group alone.
    ASSERT_TRUE(test::waitUntil([&] { return bloc->state().heldSub(1061) != nullptr; }));
    // The cards are first seen with a section of ORD-1050 selected.
    bloc->add(DeliveryEvents::SelectOrder{bloc->state().heldSub(1051)});
    auto* list = place(new OrdersListView(deps(), true));
    // The list stands by itself here, without a page to pass the state on, so the test hands it
    // over. This first render has to open the band of the selected section.
    list->render(bloc->state());
    // Collected by reference number, so the result does not depend on the order in which the list
    // places the two groups.
    std::map<QString, bool> open;
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        const CardRow& card = list->model()->card(row);
        // Plain order cards have no group and are skipped; the remaining rows are the groups whose
        // bands can fold.
        if (const auto* group = std::get_if<SubGroupPtr>(&card.entry)) {
            open[(*group)->referenceNumber] = list->isBandOpen(row);
        }
    }
    // Asserted first, because at() would throw if one of the two groups were missing.
    ASSERT_EQ(open.size(), 2u);
    EXPECT_TRUE(open.at(QStringLiteral("ORD-1050")));
    EXPECT_FALSE(open.at(QStringLiteral("ORD-1060")));
}

// The list as a driver taps it with the pointer, in both forms and both
// directions: a card opens its page (compact) or only selects (wide), its
// View Details link does the same, a group's band header folds the band, a
// section in a group's band opens that section, a row of an order's own
// sections is its card, and a group's body opens nothing.
TEST_F(DeliveryScreensTest, ListTapsOpenOrSelectWhatTheDriverTapped)
{
    startHolder();
    using Part = OrdersListView::Part;
    struct Case {
        const char* what;
        qint64 row; // the entry's id (a group by its order's)
        Part part;
        int section;
        const char* compactTrail; // the compact form's navigation; the wide form never navigates
        std::optional<EntryKey> selected; // none: the selection is left as it was
    };
    // The trail tells the three targets apart: the details of an order, the on-site page, and the
    // details of a section, marked by "sub". A section row inside an order's own card leads to the
    // order, whereas the same part in a group leads to the section itself.
    const Case cases[] = {
        {"a home order's card", DriverDesk::kCodHome, Part::card, 0, "details:1001", EntryKey{1001, false}},
        {"its View Details link", DriverDesk::kCodHome, Part::link, 0, "details:1001", EntryKey{1001, false}},
        {"a split on-site order's card", DriverDesk::kOnSiteSplit, Part::card, 0, "onsite:1004", EntryKey{1004, false}},
        {"a row of its own sections", DriverDesk::kOnSiteSplit, Part::section, 0, "onsite:1004", EntryKey{1004, false}},
        {"the first section of a group", DriverDesk::kGroupOrder, Part::section, 0, "details:sub:1051", EntryKey{1051, true}},
        {"the second section of a group", DriverDesk::kGroupOrder, Part::section, 1, "details:sub:1052", EntryKey{1052, true}},
        {"a group's body", DriverDesk::kGroupOrder, Part::card, 0, "", std::nullopt},
    };
    // The selection is compared by key, meaning the id plus whether it is a section, so a new
    // entity for the same order after a refresh still counts as the same one.
    const auto selectedKey = [&]() -> std::optional<EntryKey> {
        const auto& selected = bloc->state().selectedOrder;
        return selected ? std::optional<EntryKey>(keyOf(*selected)) : std::nullopt;
    };
    for (const bool wide : {false, true}) {
        for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
            auto* list = new OrdersListView(deps(), wide);
            list->setLayoutDirection(direction);
            // The list is the context object, so the connection ends when the list is deleted at
            // the end of each round and later state changes do not reach a dead widget.
            QObject::connect(bloc.get(), &BlocBase::stateChanged, list, [this, list] { list->render(bloc->state()); });
            place(list);
            // A change of state may not follow by itself, so the current one is rendered once by
            // hand.
            list->render(bloc->state());
            // Finds the row by id, because the positions depend on how the list sorts. A group has
            // no order entity of its own, so it is matched by the parent order of its first
            // section. -1 means that there is no such row, which the callers assert against.
            const auto rowOf = [&](qint64 id) {
                for (int row = 0; row < list->model()->rowCount(); ++row) {
                    const Entry& entry = list->model()->card(row).entry;
                    const auto* group = std::get_if<SubGroupPtr>(&entry);
                    if (group ? parentIdOf(*(*group)->orders.front()) == id : orderOf(entry)->id == id) {
                        return row;
                    }
                }
                return -1;
            };
            const auto tap = [&](int row, Part part, int section) {
                // The row is scrolled into view before its rectangle is read. The rectangle is in
                // viewport coordinates, so one read before the scroll would aim the click at the
                // wrong place.
                list->listView()->scrollTo(list->model()->index(row));
                test::drainEvents();
                const QRect at = list->partRect(row, part, section);
                EXPECT_TRUE(at.isValid()) << int(part);
                // A card is tapped near its top, clear of the band below.
                const QPoint point = part == Part::card ? QPoint(at.center().x(), at.top() + 20) : at.center();
                // The click goes to the viewport, the widget that receives the pointer in a
                // scrolling view, and not to the list view around it.
                QTest::mouseClick(list->listView()->viewport(), Qt::LeftButton, {}, point);
                test::drainEvents();
            };
            {
                // The View Details link is drawn where the view says it is, at
                // the card's reading end: its ink, in the link's colour, lies
                // in that part and not in its mirror image. The taps below,
                // aimed at the parts the view names, then hit what is drawn.
                SCOPED_TRACE(std::string("the link's ink") + (wide ? ", wide" : ", compact")
                             + (direction == Qt::RightToLeft ? ", right to left" : ""));
                const int row = rowOf(DriverDesk::kCodHome);
                ASSERT_GE(row, 0);
                list->listView()->scrollTo(list->model()->index(row));
                test::drainEvents();
                QWidget* viewport = list->listView()->viewport();
                const QRect link = list->partRect(row, Part::link, 0);
                const QImage image = viewport->grab().toImage();
                // The image is in device pixels and the rectangles in logical ones. At a ratio of
                // 2 the point (10, 5) is read at pixel (20, 10).
                const qreal ratio = image.devicePixelRatio();
                const QColor ink = colorScheme(list).primary;
                const auto inked = [&](const QRect& area) {
                    int count = 0;
                    for (int y = area.top(); y <= area.bottom(); ++y) {
                        for (int x = area.left(); x <= area.right(); ++x) {
                            const QColor c = image.pixelColor(int(x * ratio), int(y * ratio));
                            // A pixel counts as ink if its red, green and blue are together less
                            // than 90 away from the link's colour, which lets in the softened
                            // edges of the letters. Differences of 10, 20 and 30 add up to 60 and
                            // count; 30 on each channel makes 90 and does not.
                            count += std::abs(c.red() - ink.red()) + std::abs(c.green() - ink.green()) + std::abs(c.blue() - ink.blue()) < 90;
                        }
                    }
                    return count;
                };
                // The same area reflected across the middle. In a viewport 400 wide a link from
                // 300 to 379 is 80 wide and its mirror starts at 400 - 1 - 379 = 20. The extra 1
                // is there because right() is the last column inside the rectangle.
                const QRect mirrored(viewport->width() - 1 - link.right(), link.top(), link.width(), link.height());
                // The link must lie in the right half exactly when the layout runs left to right;
                // comparing the two conditions covers both directions in one line.
                EXPECT_EQ(link.center().x() > viewport->width() / 2, direction == Qt::LeftToRight) << link.x();
                EXPECT_GT(inked(link), 20);
                // A few pixels of a similar colour may lie on the other side too, so the limit is
                // a quarter of the link's own ink and not zero.
                EXPECT_LT(inked(mirrored), inked(link) / 4);
            }
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(c.what) + (wide ? ", wide" : ", compact")
                             + (direction == Qt::RightToLeft ? ", right to left" : ""));
                // Something else selected first, so that a tap that selects shows.
                bloc->add(DeliveryEvents::SelectOrder{DeliveryItem(order(DriverDesk::kPrepaidHome))});
                // The other selection has to arrive first. Otherwise it could come after the tap
                // and undo what the tap selected.
                ASSERT_TRUE(test::waitUntil([&] { return selectedKey() == EntryKey{DriverDesk::kPrepaidHome, false}; }));
                test::drainEvents();
                // Cleared right before the taps, so that the trail holds the navigation of this
                // case alone.
                trail.clear();
                const int row = rowOf(c.row);
                ASSERT_GE(row, 0);
                // The band keeps its state between the cases, so it is opened only if it is still
                // folded; a second tap on the header would close it again and hide the section to
                // be tapped.
                if (c.part == Part::section && !list->isBandOpen(row)) {
                    // The band comes folded: its header opens it and opens nothing else.
                    tap(row, Part::bandHeader, 0);
                    EXPECT_TRUE(list->isBandOpen(row));
                    EXPECT_TRUE(trail.isEmpty()) << trail.join(u',').toStdString();
                }
                tap(row, c.part, c.section);
                // A case without a key of its own expects the selection made above to be still
                // there, which shows that the tap selected nothing.
                const std::optional<EntryKey> expected = c.selected ? c.selected : EntryKey{DriverDesk::kPrepaidHome, false};
                EXPECT_TRUE(test::waitUntil([&] { return selectedKey() == expected; }))
                    << (selectedKey() ? selectedKey()->toString().toStdString() : "none");
                // Navigation is expected in the compact form alone, and there not for a group's
                // body; otherwise the trail must hold exactly one entry, so that a card and its
                // link cannot both answer one tap.
                const QStringList wanted = wide || !*c.compactTrail ? QStringList() : QStringList{QString::fromLatin1(c.compactTrail)};
                EXPECT_EQ(trail, wanted);
            }
            // Removed before the next form is built, so that a single list is shown and follows
            // the state at a time.
            delete list;
        }
    }
}

// The order's payment card, as a driver reads it: paid (with its method or
// its payments), to be collected (with Collect where the page offers it),
// or pending elsewhere (never collected here), in both languages.
TEST(DeliveryScreensCards, ThePaymentBannerSaysPaidToCollectOrPendingInBothLanguages)
{
    // Amounts are texts here, as the payment record holds them; they reach the card without
    // passing through a number in this test.
    const auto record = [](const char* method, const char* amount) {
        OrderPaymentRecord r;
        r.paymentMethod = QString::fromLatin1(method);
        r.amount = QString::fromLatin1(amount);
        return r;
    };
    struct Case {
        const char* what;
        const char* method;      // the order's payment method
        BilingualText localized; // its localized name
        std::optional<OrderPayment> payment;
        bool onSiteSplit;
        const char* english;
        const char* arabic;
        ZarvoBannerTone tone;
        bool collect;      // the Collect link shows
        int paymentRows;   // one row per payment record
    };
    OrderPayment paidByCard;
    paidByCard.isPaid = true;
    paidByCard.customerPaymentMethod = QStringLiteral("credit");
    OrderPayment paidBare;
    paidBare.isPaid = true;
    // With two payment records the method is left out of the banner, although "cash" is set on the
    // payment: naming one would be wrong for the other. The records get a row each instead.
    OrderPayment paidTwice;
    paidTwice.isPaid = true;
    paidTwice.customerPaymentMethod = QStringLiteral("cash");
    paidTwice.payments = {record("cash", "50.00"), record("credit", "7.50")};
    OrderPayment unpaid;
    const BilingualText cod{QStringLiteral("Cash On Delivery"), QStringLiteral("الدفع عند الاستلام")};
    const BilingualText gateway{QStringLiteral("Card online"), QStringLiteral("بطاقة عبر الإنترنت")};
    // An unpaid order offers the Collect link for cash on delivery and for Pay At Location, in the
    // warning tone. One that goes through a card gateway is merely reported as pending, in the
    // info tone, since the driver has nothing to collect. The split on-site order adds that any of
    // its drivers may take the money.
    const Case cases[] = {
        {"paid by card", kCashOnDelivery, cod, paidByCard, false, "Paid · Card", "مدفوع · بطاقة", ZarvoBannerTone::success,
         false, 0},
        {"paid, nothing more known", kCashOnDelivery, cod, paidBare, false, "Paid", "مدفوع", ZarvoBannerTone::success, false, 0},
        {"paid twice", kPayAtLocation, {}, paidTwice, false, "Paid", "مدفوع", ZarvoBannerTone::success, false, 2},
        {"cash on delivery, home", kCashOnDelivery, cod, unpaid, false, "Cash On Delivery", "الدفع عند الاستلام",
         ZarvoBannerTone::warning, true, 0},
        {"cash on delivery, split on site", kCashOnDelivery, cod, unpaid, true,
         "Cash On Delivery · any driver on the order can collect it", "الدفع عند الاستلام · يمكن لأي سائق في الطلب تحصيل المبلغ",
         ZarvoBannerTone::warning, true, 0},
        {"pay at location, unnamed", kPayAtLocation, {}, unpaid, false, "Pending Payment", "بإنتظار الدفع",
         ZarvoBannerTone::warning, true, 0},
        {"a card gateway's, unpaid", "Credit Card", gateway, unpaid, false, "Pending Payment · Card online",
         "بإنتظار الدفع · بطاقة عبر الإنترنت", ZarvoBannerTone::info, false, 0},
    };
    for (const bool arabic : {false, true}) {
        // The locale is shared by the whole process, so the earlier one is kept here and put back
        // after the cases of each language, before other tests read it.
        const QLocale previous = ApplicationScopes::locale();
        ApplicationScopes::setLocale(arabic ? QLocale(QLocale::Arabic) : QLocale(QLocale::English));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (arabic ? ", ar" : ", en"));
            // The entity is copied out of its pointer, so each case fills a fresh order and
            // nothing is carried over from the case before.
            OrderEntity order = *newOrder(1004, QString());
            MainOrderDetails& main = mainToFill(order);
            main.paymentMethod = QString::fromLatin1(c.method);
            main.localizedPaymentMethod = c.localized;
            driverPartToFill(order).localizedStatus = {{QStringLiteral("en"), QStringLiteral("processing")}};
            order.status = QStringLiteral("processing");
            main.shippingMethod = c.onSiteSplit ? QStringLiteral("On Site Delivery") : QStringLiteral("Home Delivery");
            // One section is enough to turn the on-site order into a split one, which is what adds
            // the sentence about any driver to the banner.
            if (c.onSiteSplit) {
                main.subOrders.items = {newSubOrder(1043, order.id, QString())};
            }
            main.payment = c.payment;
            QWidget context;
            int collected = 0;
            // The card is declared after the context and the counter, so it is destroyed before
            // them: its callback never refers to a counter that is gone, and the context does not
            // delete it a second time.
            std::unique_ptr<QWidget> card(makeOrderPaymentCard(&context, order, false, [&collected] { ++collected; }));
            auto* banner = card->findChild<ZarvoBanner*>(QStringLiteral("paymentBanner"));
            ASSERT_NE(banner, nullptr);
            EXPECT_EQ(banner->messageLabel()->fullText(), QString::fromUtf8(arabic ? c.arabic : c.english));
            EXPECT_EQ(banner->tone(), c.tone);
            EXPECT_EQ(int(card->findChildren<AppPriceRow*>().size()), c.paymentRows);
            auto* link = card->findChild<KitTapTarget*>(QStringLiteral("paymentCollect"));
            // Checked in both directions: the link must be there when collecting is offered and
            // missing when it is not. The null check below then covers the cases without it.
            ASSERT_EQ(link != nullptr, c.collect);
            if (link) {
                link->activate();
                // One activation must reach the page's callback exactly once.
                EXPECT_EQ(collected, 1);
            }
        }
        ApplicationScopes::setLocale(previous);
    }
}

} // namespace
} // namespace zarvo
