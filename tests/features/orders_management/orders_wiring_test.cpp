// The orders model in the composed container: nothing is sent at start, and
// a location order frame the back-end announces reaches a container-built
// orders holder through the realtime dispatcher the link uses.

#include "core/networking/realtime/realtime_receivers.h"
#include "core/networking/realtime/web_socket_manager.h"
#include "core/networking/realtime/web_socket_notification_service.h"
#include "features/orders_management/application/orders_bloc.h"
#include "features/orders_management/data/orders_realtime_service.h"
#include "support/wait_for.h"
#include "wiring/started_container.h"

#include <gtest/gtest.h>

namespace zarvo {
namespace {

class EventRecorder : public BlocObserver {
public:
    // Each entry is the bloc's name, a colon and the event's text, so a test has to search within
    // an entry rather than compare it whole.
    void onEvent(const BlocBase& bloc, const EventInfo& event) override
    {
        events << bloc.blocName() + u':' + event.text;
    }
    QStringList events;
};

class OrdersWiringTest : public test::StartedContainerTest {
protected:
    OrdersWiringTest() : StartedContainerTest(QStringLiteral("Zarvo Desk orders wiring test")) {}
};

TEST_F(OrdersWiringTest, ABackEndFrameReachesAContainerBuiltHolder)
{
    // Counted before anything is taken from the locator, so a request made by a holder built later
    // cannot be mistaken for one sent at start.
    for (const char* path : {"/api/location/orders", "/api/location/order/config", "/api/location/drivers"}) {
        EXPECT_EQ(backend->countRequests(QString::fromLatin1(path)), 0) << path;
    }
    const auto receivers = locator.get<RealtimeReceivers>();
    ASSERT_TRUE(receivers->locationOrders);
    // Compares addresses after the upcast: the dispatcher's receiver and the service in the
    // container must be one and the same object, not merely two of a kind.
    EXPECT_EQ(receivers->locationOrders.get(),
              static_cast<LocationOrdersReceiver*>(locator.get<OrdersRealtimeService>().get()));

    auto recorder = std::make_shared<EventRecorder>();
    // Set before the holder is built, so that events it adds from its construction on are recorded
    // too.
    BlocRuntime::setObserver(recorder);
    const std::shared_ptr<OrdersBloc> holder = locator.get<OrdersBloc>();
    EXPECT_NE(holder, locator.get<OrdersBloc>()); // a new holder for every page

    auto& desk = backend->ordersDesk();
    const qint64 id = desk.placeOrder(QStringLiteral("demo"), 11)["order_id"].get<qint64>();
    // The order just placed is the desk's last frame. Its data goes in as dumped JSON text, a
    // string inside the outer object.
    const Json frame{{"event", WebSocketManager::kNotificationEvent},
                     {"channel", "private-demo.notifications.1"},
                     {"data", desk.frames().back().data.dump()}};
    WebSocketNotificationService(*receivers).handleNotification(frame);
    const QString expected = QStringLiteral("OrdersEvent.realtimeChanges(type: flutter-order-created, orderId: %1").arg(id);
    // The event may arrive after the call returns, hence the wait. The expected text stops after
    // the order id, so whatever follows it is not compared.
    EXPECT_TRUE(test::waitUntil([&] {
        return std::any_of(recorder->events.begin(), recorder->events.end(),
                           [&](const QString& event) { return event.contains(expected); });
    })) << recorder->events.join(u'\n').toStdString();
    holder->close();
    BlocRuntime::setObserver(nullptr);
}

} // namespace
} // namespace zarvo
