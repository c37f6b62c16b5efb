// A delivery notification's action in the composed program, as
// driver@demo.test against the development back-end: the bell's sheet
// offers "View Details" for the driver's order, which is looked up among the
// driver's orders (read afresh) and opened beside the list from 920 wide or
// on its own page below; a section of an on-site order and an order no
// longer the driver's; one look-up for a double press; and nothing at all
// (no read mark, no page) when the sheet was left before the look-up came.

#include "core/helpers/async.h"
#include "features/composed_app.h"

#include "core/networking/api_routes.h"
#include "features/notifications/application/notifications_stream_bloc.h"
#include "features/notifications/view/notification_views.h"
#include "features/orders_delivery/application/orders_delivery_bloc.h"
#include "features/orders_delivery/domain/delivery_routes.h"
#include "features/orders_delivery/view/delivery_details_page.h"
#include "features/orders_delivery/view/delivery_shell.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_bar/app_bar_services.h"
#include "ui/widgets/modal_host.h"

namespace zarvo {
namespace {

using devbackend::DriverDesk;

class NotificationsDelivery : public test::ComposedAppTest {
public:
    void SetUp() override
    {
        ComposedAppTest::SetUp();
        signInByKeyboard(QStringLiteral("driver@demo.test"));
        ASSERT_TRUE(untilWithClock([this] { return router->location().startsWith(QStringLiteral("/landing")); }))
            << router->location().toStdString();
        list = ShellHolders::read<NotificationsStramBloc>(view);
        ASSERT_TRUE(untilWithClock([this] { return list->state().listFor(NotifScope::unread).isLoaded(); }));
        ASSERT_TRUE(untilWithClock([this] {
            return backend->realtime().subscribedChannels().contains(
                QStringLiteral("private-demo.notifications.%1").arg(DriverDesk::kDemoDriver));
        }));
    }
    void TearDown() override
    {
        list.reset();
        ComposedAppTest::TearDown();
    }

    // Raises a delivery notification and opens the bell's sheet on its tile.
    NotificationTile* raisedInTheSheet(const char* type, QString& id, const Json& fields = Json::object())
    {
        const Json raised = backend->notificationsDesk().raise(QStringLiteral("demo"), DriverDesk::kDemoDriver,
                                                               QString::fromLatin1(type), fields);
        id = QString::fromStdString(raised["id"].get<std::string>());
        EXPECT_TRUE(untilWithClock([] { return AppBarServices::instance().unreadCount() >= 1; }));
        AppBarServices::instance().showNotificationList(view);
        NotificationTile* tile = nullptr;
        EXPECT_TRUE(untilWithClock([&] {
            auto* sheet = openModal<NotificationsSheetContent>();
            tile = nullptr;
            for (NotificationTile* candidate : sheet ? sheet->list()->tiles() : QList<NotificationTile*>()) {
                if (candidate->notification()->notificationId == id) {
                    tile = candidate;
                }
            }
            return tile != nullptr && !view->isTransitioning();
        }));
        return tile;
    }
    // The tile of `id` now, in the sheet or else on the notifications page
    // (a list makes its tiles anew as it changes).
    NotificationTile* tileIn(const QString& id)
    {
        NotificationListContent* content = nullptr;
        if (auto* sheet = openModal<NotificationsSheetContent>()) {
            content = sheet->list();
        } else if (auto* shown = page<NotificationsPage>()) {
            content = shown->list();
        }
        for (NotificationTile* candidate : content ? content->tiles() : QList<NotificationTile*>()) {
            if (candidate->notification()->notificationId == id) {
                return candidate;
            }
        }
        return nullptr;
    }
    // Presses the action of the sheet's tile of `id`.
    [[nodiscard]] bool pressAction(const QString& id)
    {
        if (!untilWithClock([&] { return tileIn(id) && tileIn(id)->actionButton(); })) {
            return false;
        }
        tileIn(id)->actionButton()->activate();
        return true;
    }
    // The driver's orders being read, their answer held: a look-up waits for it.
    void holdAnOrdersRead()
    {
        backend->addFault({.kind = devbackend::Fault::Kind::hold, .method = QStringLiteral("GET"),
                           .path = ApiRoutes::driver_active_orders(), .times = -1});
        locator.get<OrdersDeliveryBloc>()->add(delivery::DeliveryEvents::ListActiveOrders{});
        ASSERT_TRUE(untilWithClock([this] { return backend->heldCount() == 1; }));
    }
    [[nodiscard]] std::optional<delivery::EntryKey> selected()
    {
        const auto& chosen = locator.get<OrdersDeliveryBloc>()->state().selectedOrder;
        return chosen ? std::optional(delivery::keyOf(*chosen)) : std::nullopt;
    }
    void home()
    {
        fireAndForget(router->go(QStringLiteral("/landing")));
        ASSERT_TRUE(untilWithClock([this] { return router->location() == QStringLiteral("/landing") && !view->isTransitioning(); }));
    }

    std::shared_ptr<NotificationsStramBloc> list;
};

// GIVEN an order notification for an order the driver holds, at 920 and at
// 919 wide; WHEN its "View Details" is pressed in the sheet; THEN the sheet
// closes, the notification is read once, and the
// order is selected: on the delivery page (920) or on its details page (919).
TEST_F(NotificationsDelivery, ViewDetailsOpensTheHeldOrderBesideTheListFrom920AndOnItsOwnPageBelow)
{
    struct Row {
        int width;
        AppRoute route;
    };
    for (const Row& row : {Row{920, DeliveryRoutes::ordersDelivery}, Row{919, DeliveryRoutes::ordersDeliveryDetails}}) {
        SCOPED_TRACE(row.width);
        app->resize(row.width, 900);
        test::drainEvents();
        QString id;
        NotificationTile* tile = raisedInTheSheet("delivery-orders", id);
        ASSERT_NE(tile, nullptr);
        ASSERT_NE(tile->actionButton(), nullptr) << "a driver's order notification offers its action";
        EXPECT_EQ(tile->actionButton()->args().label, QStringLiteral("View Details"));
        tile->actionButton()->activate();
        ASSERT_TRUE(untilWithClock([&] {
            return router->location() == resolvePath(row.route) && !view->isTransitioning() &&
                   openModal<NotificationsSheetContent>() == nullptr;
        })) << router->location().toStdString();
        EXPECT_EQ(selected(), (delivery::EntryKey{DriverDesk::kCodHome, false}));
        if (row.width < 920) {
            EXPECT_NE(page<delivery::OrderDetailsPage>(), nullptr);
        } else {
            EXPECT_NE(page<delivery::OrdersDeliveryPage>(), nullptr);
        }
        EXPECT_TRUE(untilWithClock([&] { return backend->notificationsDesk().markReadRequests(id) == 1; }));
        home();
    }
}

// GIVEN a section of an on-site order, and an order another driver holds;
// WHEN their action is pressed; THEN the section opens the
// delivery page (its order is delivered as a whole), and the other
// driver's order says it is no longer this driver's and opens nothing; both
// are read.
TEST_F(NotificationsDelivery, ASectionOfAnOnSiteOrderOpensTheDeliveryPageAndAnotherDriversOrderSaysItIsGone)
{
    app->resize(800, 900);
    test::drainEvents();
    QString sectionId;
    NotificationTile* section = raisedInTheSheet("delivery-sub-orders", sectionId);
    ASSERT_NE(section, nullptr);
    ASSERT_NE(section->actionButton(), nullptr);
    section->actionButton()->activate();
    ASSERT_TRUE(untilWithClock([&] {
        return router->location() == resolvePath(DeliveryRoutes::ordersDelivery) && !view->isTransitioning();
    })) << router->location().toStdString();
    EXPECT_TRUE(untilWithClock([&] { return backend->notificationsDesk().markReadRequests(sectionId) == 1; }));
    home();

    QString movedId;
    NotificationTile* moved = raisedInTheSheet("delivery-orders", movedId, {{"order_id", DriverDesk::kSecondDriversOrder}});
    ASSERT_NE(moved, nullptr);
    ASSERT_NE(moved->actionButton(), nullptr);
    moved->actionButton()->activate();
    ASSERT_TRUE(untilWithClock([] { return flashes().contains(QStringLiteral("This order is no longer assigned to you")); }))
        << flashes().join(u'|').toStdString() << " " << router->location().toStdString() << " "
        << (selected() ? selected()->id : 0);
    EXPECT_TRUE(untilWithClock([&] { return backend->notificationsDesk().markReadRequests(movedId) == 1; }));
    EXPECT_EQ(router->location(), QStringLiteral("/landing"));
    EXPECT_EQ(selected(), std::nullopt);
}

// GIVEN the driver's orders being read, their answer held; WHEN "View
// Details" is pressed twice on the notifications page THEN one look-up
// runs: once answered, one details page opens.
// GIVEN the answer held again; WHEN the sheet is closed before it comes THEN
// the late answer marks nothing read and opens nothing.
TEST_F(NotificationsDelivery, ADoublePressLooksUpOnceAndALookUpAnsweredAfterTheSheetClosedOpensNothing)
{
    app->resize(800, 900);
    test::drainEvents();
    // On the notifications page, which stays under the page the answer
    // opens until that page's motion ends.
    const Json raised = backend->notificationsDesk().raise(QStringLiteral("demo"), DriverDesk::kDemoDriver,
                                                           QStringLiteral("delivery-orders"));
    const QString id = QString::fromStdString(raised["id"].get<std::string>());
    fireAndForget(router->push(QStringLiteral("/landing/notifications")));
    ASSERT_TRUE(untilWithClock([&] { return page<NotificationsPage>() && !view->isTransitioning() && tileIn(id); }));
    holdAnOrdersRead();
    ASSERT_TRUE(pressAction(id));
    test::drainEvents();
    ASSERT_TRUE(pressAction(id)) << "the page stands while the look-up runs";
    test::drainEvents();
    EXPECT_EQ(router->location(), QStringLiteral("/landing/notifications")) << "nothing opens before the orders are read";
    backend->clearFaults();
    backend->releaseHeld();
    ASSERT_TRUE(untilWithClock([&] {
        return router->location() == resolvePath(DeliveryRoutes::ordersDeliveryDetails) && !view->isTransitioning();
    })) << router->location().toStdString();
    test::drainEvents();
    EXPECT_EQ(router->stack().size(), 3u) << "one details page over the notifications: the second press looked nothing up";
    EXPECT_TRUE(untilWithClock([&] { return backend->notificationsDesk().markReadRequests(id) == 1; }));
    home();

    QString lateId;
    NotificationTile* late = raisedInTheSheet("delivery-orders", lateId);
    ASSERT_NE(late, nullptr);
    ASSERT_NE(late->actionButton(), nullptr);
    holdAnOrdersRead();
    ASSERT_TRUE(pressAction(lateId));
    test::drainEvents();
    ModalRoute* sheet = ModalHost::of(view)->top();
    ASSERT_NE(sheet, nullptr);
    sheet->close();
    ASSERT_TRUE(untilWithClock([this] { return openModal<NotificationsSheetContent>() == nullptr; }));
    backend->clearFaults();
    backend->releaseHeld();
    ASSERT_TRUE(untilWithClock([this] { return backend->heldCount() == 0; }));
    // Two seconds for what a late answer would do: a read mark reaches the
    // back-end and a page is pushed well within them.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 2000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        clock.advance(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(router->location(), QStringLiteral("/landing"));
    EXPECT_EQ(backend->notificationsDesk().markReadRequests(lateId), 0) << "the late answer marks nothing read";
}

} // namespace
} // namespace zarvo
