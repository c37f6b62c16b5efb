// The driver's order figures on the personal home, over the real delivery
// state holder, the development back-end and its realtime link, signed in as
// the courier (three open orders, none finished): the figures count what
// the holder holds, take the back-end's steps live from the link only while
// they are on screen, and give their realtime hold back when they go.

#include "core/networking/realtime/realtime_fixture.h"

#include "core/networking/realtime/web_socket_manager.h"
#include "features/landing/view/driver_order_stats.h"
#include "features/landing/view/order_stats_section.h"
#include "features/orders_delivery/application/holder_order_stats_source.h"
#include "features/orders_delivery/application/orders_delivery_bloc.h"
#include "features/orders_delivery/data/delivery_realtime_service.h"
#include "features/orders_delivery/data/driver_repositories_impl.h"
#include "ui/widgets/app_skeleton.h"

#include <QApplication>
#include <QBoxLayout>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using namespace delivery;
using devbackend::DriverDesk;

class CourierSession final : public DeliverySessionAccess {
public:
    SessionResettable* listener = nullptr;
    Subscription registerResettable(SessionResettable* l) override
    {
        listener = l;
        return {};
    }
    bool canDeliver() const override { return true; }
    bool isSettled() const override { return true; }
};

class PersonalStatsTest : public test::BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        const QString token = backend->store().issueToken(DriverDesk::kCourier, QStringLiteral("user"));
        HttpClientManager::instance().setUserToken(token);
        linkSession->userToken = token;
        linkSession->context = test::sessionOf(DeviceMode::personal);
        linkSession->context.userId = DriverDesk::kCourier;
        linkSession->context.activeTenantUserId = DriverDesk::kCourier;
        installSessionContextSource(linkSession);
        window.resize(900, 400);
        column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        window.show();
    }
    void TearDown() override
    {
        delete stats;
        if (bloc) {
            bloc->close();
        }
        link.reset();
        test::drainEvents();
        HttpClientManager::instance().setUserToken(std::nullopt);
        BackendTest::TearDown();
    }

    // The courier's terminal on its notification channel, as the app's link is.
    void joinCourierChannel()
    {
        RealtimeReceivers receivers;
        receivers.delivery = realtime;
        link = std::make_unique<WebSocketManager>(linkSession, client, WebSocketNotificationService(receivers));
        link->build();
        const QString channel = QStringLiteral("private-demo.notifications.%1").arg(DriverDesk::kCourier);
        ASSERT_TRUE(test::waitUntil([&] { return link->joinedChannels().contains(channel); }));
    }
    void startHolder()
    {
        bloc = makeHolder<OrdersDeliveryBloc>(DeliveryUseCases::over(orders, wallet), session, realtime);
        session->listener->onSessionReset(true);
    }
    DriverOrderStats* show(bool wide)
    {
        stats = new DriverOrderStats({.source = std::make_shared<HolderOrderStatsSource>(bloc, realtime), .wide = wide});
        column->addWidget(stats);
        test::drainEvents();
        return stats;
    }
    [[nodiscard]] QStringList shown() const { return stats->section()->shownValues(); }

    std::shared_ptr<test::FakeRealtimeSession> linkSession = std::make_shared<test::FakeRealtimeSession>();
    std::shared_ptr<HttpRestClient> client = std::make_shared<HttpRestClient>();
    std::shared_ptr<DriverOrdersRepositoryImpl> orders =
        std::make_shared<DriverOrdersRepositoryImpl>(std::make_shared<DriverOrdersDataSourceImpl>(client));
    std::shared_ptr<DriverWalletRepositoryImpl> wallet =
        std::make_shared<DriverWalletRepositoryImpl>(std::make_shared<DriverWalletDataSourceImpl>(client));
    std::shared_ptr<DeliveryRealtimeService> realtime = std::make_shared<DeliveryRealtimeService>();
    std::shared_ptr<CourierSession> session = std::make_shared<CourierSession>();
    std::unique_ptr<WebSocketManager> link;
    std::shared_ptr<OrdersDeliveryBloc> bloc;
    QWidget window;
    QVBoxLayout* column = nullptr;
    DriverOrderStats* stats = nullptr;
};

TEST_F(PersonalStatsTest, TheCouriersFiguresCountAbsentStatusesAsZeroAndMoveLiveWithTheBackEndsSteps)
{
    ASSERT_NO_FATAL_FAILURE(joinCourierChannel());
    startHolder();
    show(true);
    // The figures hold the realtime service as a card, not as a delivery screen.
    EXPECT_EQ(realtime->listenerCount(), 1);
    EXPECT_EQ(realtime->sectionCount(), 0);
    ASSERT_TRUE(test::waitUntil([&] { return bloc->state().activeOrders.isLoaded(); }));
    test::drainEvents();
    // Total, to deliver, completed, on hold: no order of the courier is
    // finished, so neither "complete" nor "holded" is counted at all.
    EXPECT_EQ(shown(), (QStringList{"3", "3", "0", "0"}));

    // Steps taken on the back-end (another terminal of the courier's): only
    // the link tells the holder, and the figures follow.
    ASSERT_TRUE(test::waitFor(orders->completeOrder({DriverDesk::kCourierOnTheWay, QStringLiteral("credit"),
                                                     QString::fromLatin1(DriverDesk::kCustomerOtp)}))
                    .isSuccess());
    ASSERT_TRUE(test::waitUntil([&] { return shown() == QStringList({"3", "2", "1", "0"}); })) << shown().join(u',').toStdString();
    ASSERT_TRUE(test::waitFor(orders->deliveryIssue({QString::number(DriverDesk::kCourierCod), QStringLiteral("Closed shop")}))
                    .isSuccess());
    ASSERT_TRUE(test::waitUntil([&] { return shown() == QStringList({"3", "1", "1", "1"}); })) << shown().join(u',').toStdString();

    // Gone from the screen, it gives its hold back: the next step's frame is
    // dropped and the holder keeps its counts.
    delete stats;
    stats = nullptr;
    EXPECT_EQ(realtime->listenerCount(), 0);
    ASSERT_TRUE(test::waitFor(orders->setOnTheWay(DriverDesk::kCourierPickedUp)).isSuccess());
    test::drainEvents();
    EXPECT_EQ(statusEn(*bloc->state().heldOrder(DriverDesk::kCourierPickedUp)), std::optional<QString>(QStringLiteral("picked up")));
}

TEST_F(PersonalStatsTest, FourSkeletonsStandInWhileTheListLoadsThenTheCardsFlowInTheirForm)
{
    // The dashboard held: the list is loading and nothing is counted yet.
    backend->addFault(devbackend::Fault{.kind = devbackend::Fault::Kind::hold, .path = QStringLiteral("/api/driver/active/orders")});
    startHolder();
    show(false);
    ASSERT_TRUE(test::waitUntil([&] { return backend->heldCount() == 1; }));
    ASSERT_EQ(bloc->state().activeOrders.kind, OrdersListState::Kind::loading);
    test::drainEvents();
    EXPECT_TRUE(stats->section()->figures().loading);
    ASSERT_EQ(stats->section()->cells().size(), 4);
    for (QWidget* cell : stats->section()->cells()) {
        EXPECT_NE(qobject_cast<SkeletonBox*>(cell), nullptr);
    }
    EXPECT_NE(stats->findChild<SkeletonWrap*>(), nullptr);

    backend->releaseHeld();
    ASSERT_TRUE(test::waitUntil([&] { return !stats->section()->figures().loading; }));
    EXPECT_EQ(shown(), (QStringList{"3", "3", "0", "0"}));
}

TEST_F(PersonalStatsTest, AFailedListShowsTheCardsWithZerosInsteadOfSkeletons)
{
    backend->addFault(devbackend::Fault{.kind = devbackend::Fault::Kind::status, .path = QStringLiteral("/api/driver/active/orders"),
                                        .status = 503});
    startHolder();
    show(true);
    ASSERT_TRUE(test::waitUntil([&] { return bloc->state().activeOrders.isError(); }));
    test::drainEvents();
    EXPECT_FALSE(stats->section()->figures().loading);
    EXPECT_EQ(shown(), (QStringList{"0", "0", "0", "0"}));
}

// The cards' rows by form and reading direction: the wide form one row of
// four 85 high, the compact form two rows of two 70 high, 12 apart; the
// first card at the start (left in English, right in Arabic).
TEST_F(PersonalStatsTest, TheCardsStandInRowsByFormAndMirrorInArabic)
{
    startHolder();
    ASSERT_TRUE(test::waitUntil([&] { return bloc->state().activeOrders.isLoaded(); }));
    struct Case {
        bool wide;
        Qt::LayoutDirection direction;
        int width;
        // Each cell's x, y and width, in order.
        std::vector<std::array<int, 3>> cells;
        int height;
    };
    const Case cases[] = {
        {true, Qt::LeftToRight, 836, {{0, 0, 200}, {212, 0, 200}, {424, 0, 200}, {636, 0, 200}}, 85},
        {true, Qt::RightToLeft, 836, {{636, 0, 200}, {424, 0, 200}, {212, 0, 200}, {0, 0, 200}}, 85},
        {false, Qt::LeftToRight, 412, {{0, 0, 200}, {212, 0, 200}, {0, 82, 200}, {212, 82, 200}}, 70},
        {false, Qt::RightToLeft, 412, {{212, 0, 200}, {0, 0, 200}, {212, 82, 200}, {0, 82, 200}}, 70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.wide ? "wide " : "compact ") << (c.direction == Qt::RightToLeft ? "rtl" : "ltr"));
        window.setLayoutDirection(c.direction);
        show(c.wide);
        const QList<QWidget*> cells = stats->section()->cells();
        ASSERT_EQ(cells.size(), 4);
        QWidget* flow = cells[0]->parentWidget();
        window.resize(c.width, 400);
        test::drainEvents();
        ASSERT_EQ(flow->width(), c.width);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(cells[i]->geometry(), QRect(c.cells[i][0], c.cells[i][1], c.cells[i][2], c.height)) << i;
        }
        EXPECT_EQ(flow->heightForWidth(c.width), c.wide ? 85 : 152);
        delete stats;
        stats = nullptr;
    }
}

} // namespace
} // namespace zarvo
