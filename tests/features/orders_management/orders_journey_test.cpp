// The kitchen's round in the composed program over HTTPS and the
// broadcasting service of the development back-end, on the virtual clock: a
// store terminal signed in and bound to its branch opens the kitchen board;
// an order the back-end places arrives by its frame, is accepted by a
// double-click that reaches the back-end once, moves to "Preparing", is made
// ready (the driver's slip printed once) and leaves the board.

#include "features/composed_app.h"
#include "orders_holder_fixture.h"

#include "core/app_session/application/app_session_bloc.h"
#include "core/app_session/bearer_tokens.h"
#include "core/networking/api_routes.h"
#include "core/networking/http_rest_client.h"
#include "core/networking/realtime/web_socket_manager.h"
#include "core/sync/engine/sync_engine.h"
#include "core/zatca/egs/egs_status_refresher.h"
#include "features/authenticate/data/sign_in_models.h"
#include "features/landing/view/placeholder_home_page.h"
#include "features/orders_management/application/orders_bloc.h"
#include "features/orders_management/domain/orders_printing.h"
#include "features/orders_management/view/orders_kitchen_view.h"
#include "features/orders_management/view/orders_page.h"
#include "support/backend/orders_desk.h"
#include "ui/widgets/app_action_button.h"

#include <QScrollArea>

namespace zarvo {
namespace {

constexpr qint64 kBranch = 11;
const QString kTenant = QStringLiteral("demo");


class OrdersJourneyTest : public test::ComposedAppTest {
public:
    void TearDown() override
    {
        if (locator.isRegistered<EgsStatusRefresher>()) {
            test::waitFor(locator.get<EgsStatusRefresher>()->refresh());
        }
        // The store terminal's catalogue start-up (its keys read from the
        // keyring) ends before its database goes.
        if (locator.isRegistered<SyncEngine>()) {
            test::waitFor(locator.get<SyncEngine>()->initialize());
        }
        test::ComposedAppTest::TearDown();
    }
    bool until(const std::function<bool()>& condition)
    {
        std::chrono::milliseconds moved{0};
        return test::waitUntil([&] {
            if (moved < std::chrono::seconds(3)) {
                clock.advance(std::chrono::milliseconds(20));
                moved += std::chrono::milliseconds(20);
            }
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return condition();
        });
    }
    // What a mouse sends for a double-click: press, release, the second
    // press as a double-click, release.
    static void doubleClick(QWidget* target)
    {
        QTest::mouseClick(target, Qt::LeftButton);
        const QPointF at = QRectF(target->rect()).center();
        QMouseEvent second(QEvent::MouseButtonDblClick, at, target->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                           Qt::NoModifier);
        QApplication::sendEvent(target, &second);
        QTest::mouseRelease(target, Qt::LeftButton);
    }
    [[nodiscard]] AppSessionSnapshotPtr snapshot() { return locator.get<AppSessionBloc>()->state().snapshot; }
    // The cashier signs in and the back-end binds the device to the Main
    // branch as a shared terminal (an administrator's token authorises the
    // binding, as the setup wizard's would).
    void storeTerminal()
    {
        signInByKeyboard(QStringLiteral("cashier@demo.test"));
        ASSERT_TRUE(until([&] { return router->location() == resolvePath(AppRoute::landing); }))
            << router->location().toStdString();
        const QString token = bindStoreTerminal("Kitchen 1");
        backend->ordersDesk().grantLocation(token, kBranch);
        ASSERT_TRUE(until([this] {
            const AppSessionSnapshotPtr now = snapshot();
            return now && now->deviceMode == DeviceMode::store && now->boundLocation && page<PlaceholderHomePage>();
        }));
        ASSERT_TRUE(until([this] { return !view->isTransitioning(); }));
    }
    // The operations the back-end carried out on an order, in order.
    [[nodiscard]] QStringList acceptedFor(qint64 id) const
    {
        QStringList paths;
        for (const devbackend::OrdersDesk::Accepted& call : backend->ordersDesk().accepted()) {
            if (call.id == id) {
                paths << call.path;
            }
        }
        return paths;
    }
};

TEST_F(OrdersJourneyTest, AnOrderPlacedByTheBackEndIsAcceptedMadeReadyWithOneSlipAndLeavesTheBoard)
{
    auto printing = std::make_shared<test::OrdersPrintingStandIn>();
    locator.registerSingleton<OrdersPrinting>(printing);
    backend->ordersDesk().seed(kTenant, kBranch, 6, 0);
    storeTerminal();

    router->push(resolvePath(AppRoute::orders));
    OrdersPage* orders = nullptr;
    ASSERT_TRUE(until([&] {
        orders = page<OrdersPage>();
        return orders && !view->isTransitioning();
    })) << router->location().toStdString();
    orders->bloc()->add(OrdersEvents::SetView{OrderView::kitchen});
    OrdersKitchenView* board = nullptr;
    ASSERT_TRUE(until([&] {
        board = orders->findChild<OrdersKitchenView*>();
        return board && board->showing() != QLatin1String("loading");
    }));

    // The terminal listens on its channel before anything is placed.
    ASSERT_TRUE(until([&] { return !locator.get<WebSocketManager>()->joinedChannels().isEmpty(); }));

    // The back-end places an order: its frame brings it to "New orders".
    // (The desk varies its orders by id: every fourth is a store pickup.)
    qint64 id = 0;
    while (id % 4 != 1) {
        id = backend->ordersDesk().placeOrder(kTenant, kBranch, QStringLiteral("pending"))["order_id"].get<qint64>();
    }
    KitchenCard* card = nullptr;
    ASSERT_TRUE(until([&] {
        card = board->cardOf(OrderType::order, id);
        return card && card->mainButton() && card->mainButton()->isVisible();
    }));
    const auto inRow = [&] { return board->cardOf(OrderType::order, id) && board->rowCanvas()->isAncestorOf(board->cardOf(OrderType::order, id)); };
    EXPECT_TRUE(inRow());

    // A double-click on its next step reaches the back-end once; it moves to "Preparing".
    ASSERT_TRUE(until([&] { return !orders->bloc()->state().scope().action.isLoading(); }));
    for (int turn = 0; turn < 10; ++turn) { // the frame's follow-ups (counts, the entry fade) land
        clock.advance(std::chrono::milliseconds(100));
        test::drainEvents();
    }
    card = board->cardOf(OrderType::order, id);
    ASSERT_TRUE(card && card->mainButton());
    // The newest order is at the row's end: staff scroll to it.
    board->row()->ensureWidgetVisible(card);
    test::drainEvents();
    AppActionButton* accept = card->mainButton();
    const QString firstStep = accept->objectName();
    ASSERT_TRUE(accept->isVisible() && accept->args().enabled) << accept->text().toStdString();
    doubleClick(accept);
    ASSERT_TRUE(until([&] {
        KitchenCard* now = board->cardOf(OrderType::order, id);
        return now && now->order()->wireStatus() == OrderStatus::processing && board->gridCanvas()->isAncestorOf(now) &&
               !orders->bloc()->state().scope().action.isLoading();
    })) << acceptedFor(id).join(u',').toStdString() << " | " << flashes().join(u',').toStdString() << " | "
        << (board->cardOf(OrderType::order, id) ? board->cardOf(OrderType::order, id)->order()->status.toStdString() : "gone")
        << " | " << orders->bloc()->state().scope().action.toString().toStdString();
    EXPECT_EQ(firstStep, QStringLiteral("kitchenMainAction"));
    EXPECT_EQ(acceptedFor(id), QStringList{QStringLiteral("/api/location/order/set/processing")});

    // "Ready For Pickup": one slip, and the order leaves the kitchen.
    card = board->cardOf(OrderType::order, id);
    ASSERT_TRUE(card && card->mainButton());
    card->mainButton()->click();
    ASSERT_TRUE(until([&] { return board->cardOf(OrderType::order, id) == nullptr; }));
    EXPECT_EQ(acceptedFor(id), (QStringList{QStringLiteral("/api/location/order/set/processing"),
                                            QStringLiteral("/api/location/order/set/ready")}));
    test::drainEvents();
    EXPECT_EQ(printing->slips, std::vector<qint64>{id});
    EXPECT_TRUE(printing->documents.empty());
}

} // namespace
} // namespace zarvo
