// A driver's round in the composed program at phone width, over HTTPS and
// the broadcasting service of the development back-end: signed in by
// keyboard, the driver scans an order, sees a card leave on the store's
// frame, tells the customer, completes the order with
// the customer's code and cash, picks up and completes the last section of
// an on-site order once its payment is collected, and hands the cash over by
// scanning the collector's code. The back-end carries each operation out
// once, and no log holds the customer's or the collector's code.

#include "core/helpers/async.h"
#include "features/orders_delivery/domain/delivery_routes.h"
#include "features/composed_app.h"
#include "support/log_capture.h"

#include "features/orders_delivery/view/delivery_details_page.h"
#include "features/orders_delivery/view/delivery_on_site_page.h"
#include "features/orders_delivery/view/delivery_overlays.h"
#include "features/orders_delivery/view/delivery_shell.h"
#include "features/orders_delivery/view/delivery_wallet.h"
#include "features/orders_delivery/view/orders_list_view.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_cards.h"
#include "ui/widgets/app_bar/app_bar_services.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/dialogs/kit_dialog_parts.h"
#include "ui/widgets/inputs/app_otp_input.h"
#include "ui/widgets/inputs/otp_modal.h"
#include "ui/widgets/modal_host.h"
#include "features/landing/domain/landing_routes.h"
#include "features/landing/view/landing_bottom_nav.h"
#include "ui/widgets/nav/app_bottom_bar.h"

#include <QListView>

namespace zarvo {
namespace {

using namespace delivery;
using namespace std::chrono_literals;
using devbackend::DriverDesk;

class DeliveryJourneyTest : public test::ComposedAppTest {
public:
    // As untilWithClock, with replaced widgets deleted each turn as the
    // program's own event loop deletes them (a waiting loop inside the test
    // never does; a flash stack dismissed then would stay beside the next).
    bool until(const std::function<bool()>& condition)
    {
        return untilWithClock([&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return condition();
        });
    }
    template <class Page>
    Page* onPage()
    {
        Page* page = nullptr;
        EXPECT_TRUE(until([&] {
            page = qobject_cast<Page*>(view->currentPage());
            return page && !view->isTransitioning();
        })) << router->location().toStdString();
        return page;
    }
    // The open modal holding a T.
    template <class T>
    T* inModal()
    {
        T* found = nullptr;
        until([&] {
            for (T* candidate : app->window()->findChildren<T*>()) {
                ModalRoute* route = ModalRoute::of(candidate);
                if (candidate->isVisible() && route && route->phase() == ModalRoute::Phase::open) {
                    found = candidate;
                }
            }
            return found != nullptr;
        });
        return found;
    }
    [[nodiscard]] int openModals() const
    {
        int n = 0;
        for (ModalRoute* route : ModalHost::of(app->window())->routes()) {
            n += !route->isClosing();
        }
        return n;
    }
    // From the home, where its entries go: Scan Order (a quick action) is
    // pushed over it, the Order Delivery module is gone to, the Wallet
    // module pushed.
    void fromHome(const AppRoute& route, bool push)
    {
        ASSERT_TRUE(until([this] { return router->location() == resolvePath(LandingRoutes::landing) && !view->isTransitioning(); }));
        fireAndForget(push ? router->push(resolvePath(route)) : router->go(resolvePath(route)));
    }
    void back()
    {
        AppBarServices::instance().goBack(view->currentPage());
        until([this] { return !view->isTransitioning(); });
    }
    // A scanner's burst into whatever holds the focus: characters 10 ms apart, then Enter.
    void wedge(const QString& code)
    {
        for (const QChar c : code) {
            clock.advance(10ms);
            const Qt::Key key = c.isDigit() ? Qt::Key(Qt::Key_0 + c.digitValue()) : Qt::Key(c.toUpper().unicode());
            QTest::sendKeyEvent(QTest::Press, static_cast<QWidget*>(nullptr), key, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, static_cast<QWidget*>(nullptr), key, QString(c), Qt::NoModifier);
        }
        clock.advance(10ms);
        QTest::sendKeyEvent(QTest::Press, static_cast<QWidget*>(nullptr), Qt::Key_Return, QStringLiteral("\r"), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, static_cast<QWidget*>(nullptr), Qt::Key_Return, QStringLiteral("\r"), Qt::NoModifier);
    }
    // Taps the "View Details" of the list's card of `orderId`.
    void openCard(OrdersListView* list, qint64 orderId)
    {
        int row = -1;
        ASSERT_TRUE(until([&] {
            for (int r = 0; r < list->model()->rowCount(); ++r) {
                const auto* order = std::get_if<OrderPtr>(&list->model()->card(r).entry);
                if (order && (*order)->id == orderId) {
                    row = r;
                }
            }
            return row >= 0;
        })) << orderId;
        list->listView()->scrollTo(list->model()->index(row, 0));
        test::drainEvents();
        const QRect link = list->partRect(row, OrdersListView::Part::link);
        ASSERT_TRUE(link.isValid());
        QTest::mouseClick(list->listView()->viewport(), Qt::LeftButton, Qt::NoModifier, link.center());
    }
    [[nodiscard]] int operationsOn(const char* path, const char* entry) const
    {
        return backend->driverDesk().operationsOn(QString::fromLatin1(path), QString::fromLatin1(entry));
    }
};

TEST_F(DeliveryJourneyTest, ADriverScansDeliversCollectsAndHandsTheCashOverEachStepReachingTheBackEndOnce)
{
    test::LogCapture log;
    app->resize(412, 900);
    signInByKeyboard(QStringLiteral("driver@demo.test"));
    ASSERT_TRUE(until([this] { return router->location() == resolvePath(LandingRoutes::landing); }))
        << router->location().toStdString();

    // Scan Order: the scanner reads ORDER-1001.
    fromHome(DeliveryRoutes::ordersDeliveryScan, true);
    auto* scan = onPage<ScanOrderPage>();
    ASSERT_NE(scan, nullptr);
    ASSERT_TRUE(until([scan] { return scan->arbiter() != nullptr; }));
    test::drainEvents();
    wedge(QStringLiteral("ORDER-1001"));
    ASSERT_TRUE(until([this] { return operationsOn("/api/driver/order/scan", "scan:ORDER-1001") == 1; }));
    clock.advance(1100ms);
    back();

    // My Orders → its details: Notify, then Complete with the code and cash.
    fromHome(DeliveryRoutes::ordersDelivery, false);
    auto* listPage = onPage<OrdersDeliveryPage>();
    ASSERT_NE(listPage, nullptr);
    OrdersDeliveryShell* list = listPage->shell();
    // The store hands the prepaid order to another driver: its frame takes the card away.
    const auto listed = [&](qint64 id) {
        OrdersListView* cards = list->compactList();
        for (int r = 0; r < cards->model()->rowCount(); ++r) {
            const auto* order = std::get_if<OrderPtr>(&cards->model()->card(r).entry);
            if (order && (*order)->id == id) {
                return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(until([&] { return listed(DriverDesk::kPrepaidHome); }));
    backend->driverDesk().reassignOrder(QStringLiteral("demo"), DriverDesk::kPrepaidHome, DriverDesk::kSecondDriver);
    ASSERT_TRUE(until([&] { return !listed(DriverDesk::kPrepaidHome); }));
    openCard(list->compactList(), DriverDesk::kCodHome);
    auto* details = onPage<OrderDetailsPage>();
    ASSERT_NE(details, nullptr);
    ASSERT_NE(details->actionBar(), nullptr);
    ASSERT_NE(details->actionBar()->notifyLink(), nullptr);
    details->actionBar()->notifyLink()->activate();
    ASSERT_TRUE(until([this] { return operationsOn("/api/driver/order/set/on/the/way", "order:1001") == 1; }));
    ASSERT_TRUE(until([&] { return details->actionBar() && details->actionBar()->primaryButton()->isTappable(); }));
    details->actionBar()->primaryButton()->click();
    auto* flow = inModal<CompleteFlow>();
    ASSERT_NE(flow, nullptr);
    flow->otpStep()->otp()->codeInput()->setFocus();
    type(QString::fromLatin1(DriverDesk::kCustomerOtp));
    flow->otpStep()->otp()->confirmButton()->click();
    ASSERT_TRUE(until([flow] { return flow->step() == CompleteFlow::Step::payment; }));
    flow->paymentStep()->choice()->option(CustomerPaymentMethod::cash)->activate();
    flow->paymentStep()->sendButton()->click();
    ASSERT_TRUE(until([this] { return operationsOn("/api/driver/order/complete", "order:1001") == 1; }));
    ASSERT_TRUE(until([this] { return openModals() == 0 && qobject_cast<OrdersDeliveryPage*>(view->currentPage()); }))
        << router->location().toStdString();

    // The on-site order: its last section is picked up by scanning it.
    listPage = onPage<OrdersDeliveryPage>();
    ASSERT_NE(listPage, nullptr);
    list = listPage->shell();
    openCard(list->compactList(), DriverDesk::kOnSiteSplit);
    auto* onSite = onPage<OnSiteOrderPage>();
    ASSERT_NE(onSite, nullptr);
    const auto cardOf = [&](qint64 id) -> SubOrderActionCard* {
        for (SubOrderActionCard* card : onSite->cards()) {
            if (card->subId() == id) {
                return card;
            }
        }
        return nullptr;
    };
    ASSERT_TRUE(until([&] { return cardOf(1043) && cardOf(1043)->action() == SectionAction::pickUp; }));
    cardOf(1043)->button()->click();
    auto* single = onPage<ScanOrderPage>();
    ASSERT_NE(single, nullptr);
    ASSERT_TRUE(until([single] { return single->arbiter() != nullptr; }));
    test::drainEvents();
    wedge(QStringLiteral("SUBORDER-1043"));
    ASSERT_TRUE(until([this] { return operationsOn("/api/driver/sub/pickup", "scan:SUBORDER-1043") == 1; }));
    clock.advance(1100ms);
    onSite = onPage<OnSiteOrderPage>();
    ASSERT_NE(onSite, nullptr);

    // Completing it first asks for the payment: nothing goes.
    ASSERT_TRUE(until([&] { return cardOf(1043) && cardOf(1043)->action() == SectionAction::complete; }));
    cardOf(1043)->button()->click();
    test::drainEvents();
    EXPECT_EQ(backend->countRequests(QStringLiteral("/api/driver/sub/upload/pod")), 0);
    ASSERT_NE(onSite->paymentCollectLink(), nullptr);
    static_cast<KitTapTarget*>(onSite->paymentCollectLink())->activate();
    auto* collect = inModal<CollectPaymentForm>();
    ASSERT_NE(collect, nullptr);
    EXPECT_EQ(collect->amount(), QStringLiteral("87.50"));
    collect->choice()->option(CustomerPaymentMethod::cash)->activate();
    collect->confirmButton()->click();
    ASSERT_TRUE(until([this] { return operationsOn("/api/location/order/mark/as/paid", "order:1004") == 1 && openModals() == 0; }));
    ASSERT_TRUE(until([&] { return cardOf(1043) && cardOf(1043)->button() && cardOf(1043)->button()->isTappable(); }));
    cardOf(1043)->button()->click();
    ASSERT_TRUE(until([this] { return operationsOn("/api/driver/sub/upload/pod", "sub:1043") == 1; }));

    // The wallet holds both orders' cash to the halala; the collector's code hands it over.
    while (router->location() != resolvePath(LandingRoutes::landing)) {
        back();
        ASSERT_TRUE(until([this] { return !view->isTransitioning(); }));
    }
    fromHome(DeliveryRoutes::ordersDeliveryWallet, true);
    auto* wallet = onPage<WalletPage>();
    ASSERT_NE(wallet, nullptr);
    ASSERT_TRUE(until([this] { return backend->driverDesk().collectedHalalas(DriverDesk::kDemoDriver) == 5725 + 8750; }));
    ASSERT_TRUE(until([&] { return wallet->findChild<WalletBalanceHero*>() != nullptr; }));
    ASSERT_TRUE(until([&] {
        auto* hero = wallet->findChild<WalletBalanceHero*>();
        return hero && hero->balanceText().contains(QStringLiteral("144.75"));
    }));
    wallet->transferButton()->click();
    auto* transfer = onPage<TransferWalletPage>();
    ASSERT_NE(transfer, nullptr);
    ASSERT_TRUE(until([transfer] { return transfer->arbiter() != nullptr; }));
    test::drainEvents();
    wedge(QString::fromLatin1(DriverDesk::kCollectToken));
    ASSERT_TRUE(until([this] { return operationsOn("/api/driver/wallet/collect", "wallet") == 1; }));
    wallet = onPage<WalletPage>();
    ASSERT_NE(wallet, nullptr);
    ASSERT_TRUE(until([&] { return wallet->successModals() == 1; }));
    ASSERT_TRUE(until([&] {
        auto* hero = wallet->findChild<WalletBalanceHero*>();
        return hero && hero->balanceText().contains(QStringLiteral("0.00"));
    }));
    EXPECT_EQ(backend->driverDesk().collectedHalalas(DriverDesk::kDemoDriver), 0);

    // Each operation once; the codes in no log.
    test::drainEvents();
    EXPECT_EQ(backend->driverDesk().operations().size(), 7u);
    for (const DriverDesk::Operation& op : backend->driverDesk().operations()) {
        EXPECT_EQ(op.status, 200) << op.path.toStdString() << " " << op.entry.toStdString();
    }
    EXPECT_FALSE(log.contains(QString::fromLatin1(DriverDesk::kCustomerOtp)));
    EXPECT_FALSE(log.contains(QString::fromLatin1(DriverDesk::kCollectToken)));
}

TEST_F(DeliveryJourneyTest, BelowItsSplitMyOrdersShowsTheHomesBottomBarWithMyOrdersSelected)
{
    app->resize(412, 900);
    // A delivery driver by function type: the home's bar has the driver's tabs.
    signInByKeyboard(QStringLiteral("courier@demo.test"));
    ASSERT_TRUE(until([this] { return router->location() == resolvePath(LandingRoutes::landing); }))
        << router->location().toStdString();
    fromHome(DeliveryRoutes::ordersDelivery, false);
    auto* page = onPage<OrdersDeliveryPage>();
    ASSERT_NE(page, nullptr);
    QPointer<LandingBottomNav> nav;
    const auto shownBar = [&] {
        nav = page->findChild<LandingBottomNav*>();
        return nav && nav->isVisible();
    };
    ASSERT_TRUE(until(shownBar)) << "no bottom bar on the compact delivery page";
    // The courier's function type comes with its access profile, after the
    // page may have shown: the bar follows it.
    const QStringList driversTabs{"Home", "My Orders", "Wallet", "More"};
    EXPECT_TRUE(until([&] { return shownBar() && nav->labels() == driversTabs; })) << nav->labels().join(u',').toStdString();
    ASSERT_TRUE(nav);
    QList<KitTapTarget*> tabs = nav->bar()->slots_();
    ASSERT_EQ(tabs.size(), 4);
    for (int i = 0; i < tabs.size(); ++i) {
        EXPECT_EQ(tabs[i]->accessibleDescription() == QLatin1String("selected"), i == 1) << i;
    }
    // My Orders is where the driver is: pressed, nothing moves.
    const QString here = router->location();
    const std::size_t depth = router->stack().size();
    tabs[1]->activate();
    test::drainEvents();
    EXPECT_EQ(router->location(), here);
    EXPECT_EQ(router->stack().size(), depth);
    // Wallet opens over the page, and back comes to it.
    tabs[2]->activate();
    ASSERT_NE(onPage<WalletPage>(), nullptr);
    back();
    ASSERT_EQ(onPage<OrdersDeliveryPage>(), page);

    // From the split on, the wide page has no bottom bar.
    app->resize(1100, 900);
    ASSERT_TRUE(until([&] { return page->shell()->listPane() && page->shell()->listPane()->isVisible(); }));
    EXPECT_FALSE(nav && nav->isVisible());

    // Narrow again, Home goes home.
    app->resize(412, 900);
    ASSERT_TRUE(until(shownBar));
    tabs = nav->bar()->slots_();
    ASSERT_EQ(tabs.size(), 4);
    tabs[0]->activate();
    ASSERT_TRUE(until([this] { return router->location() == resolvePath(LandingRoutes::landing) && !view->isTransitioning(); }))
        << router->location().toStdString();
}

} // namespace
} // namespace zarvo
