// The renewal layer in the composed program: where the till's strips float
// (the landing screens but the orders screens), under which dialogs they
// hide, that hiding keeps the cashier's closings, how the column follows its
// cards, and the running bar over a real renewal.

#include "features/composed_app.h"
#include "wiring/started_container.h"
#include "support/virtual_clock.h"
#include "support/wait_for.h"

#include "app_setup/app.h"
#include "app_setup/zatca_renewal_layer.h"
#include "core/components/database/app_database.h"
#include "core/components/database/tables/pos/orders_table.h"
#include "core/components/database/tables/pos/pos_sessions_table.h"
#include "core/components/database/tables/sync/outbox_ops_table.h"
#include "core/components/database/tables/zatca/zatca_document_acks_table.h"
#include "core/components/database/tables/zatca/zatca_documents_table.h"
#include "core/routing/app_router.h"
#include "core/routing/modal_route_watcher.h"
#include "core/zatca/egs/egs_status_refresher.h"
#include "core/zatca/egs/onboarding_driver.h"
#include "features/landing/view/landing_screen.h"
#include "features/till/view/till_status_strips.h"
#include "ui/widgets/app_flash_message.h"
#include "ui/layout/app_tokens.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/app_page_scaffold.h"
#include "ui/widgets/modal_host.h"
#include "features/landing/domain/landing_routes.h"
#include "features/till/domain/till_routes.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

TEST(TillLayerRoutes, TheOrdersScreensAndThoseBelowThemButNotASiblingSharingTheLetters)
{
    using Flags = ZatcaRenewalLayer::RouteFlags;
    const struct {
        const char* path;
        Flags flags;
    } cases[] = {
        {"/landing", {true, false, false}},
        {"/landing/pos-landing", {true, true, false}},
        {"/landing/pos-landing/order-history?q=05", {true, true, false}},
        {"/landing/orders", {true, false, true}},
        {"/landing/orders?tab=2", {true, false, true}},
        {"/landing/orders/details", {true, false, true}},
        {"/landing/ordersX", {true, false, false}},
        {"/landing/orders-delivery", {true, false, false}},
        {"/login", {false, false, false}},
        {"/splash", {false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const Flags flags = Flags::of(QString::fromLatin1(c.path));
        EXPECT_EQ(flags.landing, c.flags.landing);
        EXPECT_EQ(flags.pointOfSale, c.flags.pointOfSale);
        EXPECT_EQ(flags.orders, c.flags.orders);
    }
}

class TillLayerTest : public test::StartedContainerTest {
protected:
    TillLayerTest() : StartedContainerTest(QStringLiteral("Zarvo Desk till layer test")) {}

    void SetUp() override
    {
        StartedContainerTest::SetUp();
        seedWaitingSale();
        CompositionRoot root;
        app = std::make_unique<App>(QCoro::waitFor(root.compose(locator)), nullptr, &locator);
        app->resize(1200, 800);
        app->show();
        router = app->router();
        layer = qobject_cast<ZatcaRenewalLayer*>(app->layer(QStringLiteral("ZatcaRenewalLayer")));
        ASSERT_NE(layer, nullptr);
        strips = qobject_cast<TillStatusStrips*>(layer->strips());
        ASSERT_NE(strips, nullptr);
        go(resolvePath(LandingRoutes::landing));
    }
    void TearDown() override
    {
        app.reset();
        test::drainEvents();
        StartedContainerTest::TearDown();
    }

    // A signed sale whose send has waited ten minutes.
    void seedWaitingSale(int n = 1)
    {
        const std::shared_ptr<AppDatabase> database = locator.get<AppDatabase>();
        const QString order = QStringLiteral("SALE-%1").arg(n);
        const QString uuid = QStringLiteral("INV-UUID-%1").arg(n);
        const QDateTime issued = QDateTime::currentDateTimeUtc().addSecs(-600);
        QCoro::waitFor(database->insert(OrdersCompanion::insert(order, QStringLiteral("completed"))));
        ZatcaDocumentsCompanion document = ZatcaDocumentsCompanion::insert(
            QStringLiteral("unit-demo"), n, uuid, QStringLiteral("INV-%1").arg(n),
            QStringLiteral("simplified_invoice"), QStringLiteral("pih"), QStringLiteral("hash"), QStringLiteral("sig"),
            QStringLiteral("qr"), QStringLiteral("PHhtbC8+"), issued, QStringLiteral("fp"));
        document.icvSeries = n;
        document.orderUuid = order;
        QCoro::waitFor(database->insert(document));
        QCoro::waitFor(database->insert(ZatcaDocumentAcksCompanion::insert(uuid)));
        OutboxOpsCompanion op = OutboxOpsCompanion::insert(QStringLiteral("order"), QString::number(-n),
                                                           QStringLiteral("{}"), order);
        op.operation = QStringLiteral("create");
        op.priority = 20;
        op.nextRetryAt = issued;
        op.createdAt = issued;
        QCoro::waitFor(database->insert(op));
    }
    void go(const QString& location)
    {
        test::waitFor(router->go(location));
        test::drainEvents();
    }
    // The strip's card up, and the column where the cashier sees it, grown
    // to its full height.
    [[nodiscard]] bool cardOnScreen() const
    {
        return layer->stripsShown() && strips->unsent()->isShowing() && strips->isVisible()
            && strips->geometry().height() > 0 && strips->height() == strips->sizeHint().height();
    }

    std::unique_ptr<App> app;
    AppRouter* router = nullptr;
    ZatcaRenewalLayer* layer = nullptr;
    TillStatusStrips* strips = nullptr;
};

TEST_F(TillLayerTest, TheStripsFloatOverLandingScreensButNotTheOrdersScreens)
{
    ASSERT_TRUE(test::waitUntil([this] { return cardOnScreen(); }));
    EXPECT_EQ(strips->geometry().top(), ZatcaRenewalLayer::kStripsTopElsewhere);
    EXPECT_EQ(strips->unsent()->card()->title(), QStringLiteral("1 invoice is waiting to be sent to the server."));
    // The whole card shows: as tall as its wrapped text, inside the column.
    AppFlashMessage* card = strips->unsent()->card();
    EXPECT_LE(card->width(), 420);
    EXPECT_GE(card->height(), card->heightForWidth(card->width()));
    EXPECT_GE(strips->height(), card->mapTo(strips, QPoint(0, card->height())).y());

    const struct {
        QString location;
        bool shown;
    } steps[] = {
        {QStringLiteral("/landing/orders"), false},
        {QStringLiteral("/landing/ordersX"), true},
        {QStringLiteral("/landing/orders/details?id=3"), false},
        {resolvePath(LandingRoutes::landing), true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.location.toStdString());
        go(step.location);
        ASSERT_TRUE(router->location().startsWith(step.location.section(u'?', 0, 0))) << router->location().toStdString();
        EXPECT_EQ(layer->stripsShown(), step.shown);
        EXPECT_EQ(strips->isVisible(), step.shown);
    }
    // Off the signed-in screens nothing floats, the running bar neither.
    EXPECT_FALSE(layer->runningBarShown());
}

TEST_F(TillLayerTest, ADialogHidesTheStripsAndAClosingMadeBeforeHoldsAfterIt)
{
    ASSERT_TRUE(test::waitUntil([this] { return cardOnScreen(); }));
    const int base = ModalRouteWatcher::open();
    ModalRoute* first = AppModal::openDialog(app->routedPageSlot(), new QLabel(QStringLiteral("first")));
    ModalRoute* second = AppModal::openDialog(app->routedPageSlot(), new QLabel(QStringLiteral("second")));
    EXPECT_EQ(ModalRouteWatcher::open(), base + 2);
    EXPECT_FALSE(layer->stripsShown());
    // Hidden, the strip goes on: its card is still up behind the dialogs.
    EXPECT_TRUE(strips->unsent()->isShowing());
    second->close(std::any());
    EXPECT_FALSE(layer->stripsShown()) << "until the last one closes";
    first->close(std::any());
    EXPECT_TRUE(layer->stripsShown());
    EXPECT_TRUE(cardOnScreen());

    // Closed by the cashier, then a dialog comes and goes: still closed.
    strips->unsent()->close();
    ModalRoute* third = AppModal::openDialog(app->routedPageSlot(), new QLabel(QStringLiteral("third")));
    EXPECT_FALSE(layer->stripsShown());
    third->close(std::any());
    test::drainEvents();
    EXPECT_TRUE(layer->stripsShown());
    EXPECT_FALSE(strips->unsent()->isShowing());
}

// The same program on the test's clock, from before it is composed until it
// is gone (nothing it schedules is left waiting on a clock that went first).
class TillLayerOnTheClockTest : public TillLayerTest {
protected:
    bool untilWithClock(const std::function<bool()>& condition)
    {
        return test::waitUntil([&] {
            clock.advance(std::chrono::milliseconds(20));
            return condition();
        });
    }
    test::VirtualClock clock{QDateTime::currentDateTimeUtc()};
};

// The column follows its cards over 200 ms from the height on screen, lands
// at once under reduced motion, and keeps below the window's top inset.
TEST_F(TillLayerOnTheClockTest, TheStripsColumnFollowsItsCardsOver200msOrAtOnceUnderReducedMotion)
{
    using namespace std::chrono_literals;
    ASSERT_TRUE(untilWithClock([this] { return cardOnScreen(); }));
    AppPageScaffold::setMediaPadding(layer->window(), EdgeInsets{0, 24, 0, 0});
    app->resize(1210, 800);
    test::drainEvents();
    EXPECT_EQ(strips->geometry().top(), 24 + ZatcaRenewalLayer::kStripsTopElsewhere);

    const int open = strips->height();
    strips->unsent()->close();
    test::drainEvents();
    const int closed = strips->sizeHint().height();
    ASSERT_LT(closed, open);
    EXPECT_EQ(strips->height(), open) << "nothing moves before time does";
    clock.advance(100ms);
    test::drainEvents();
    EXPECT_LT(strips->height(), open);
    EXPECT_GT(strips->height(), closed);
    clock.advance(100ms);
    test::drainEvents();
    EXPECT_EQ(strips->height(), closed) << "there after 200 ms";

    // Under reduced motion a card that comes takes its room at once: the
    // sale has now waited 12 hours, so the closed notice became a warning,
    // which shows again.
    AppMotion::setAnimationsDisabled(true);
    clock.advance(12h);
    ASSERT_TRUE(untilWithClock([this] { return strips->unsent()->isShowing(); }));
    test::drainEvents();
    EXPECT_GT(strips->height(), closed);
    EXPECT_EQ(strips->height(), strips->sizeHint().height()) << "at once";
    EXPECT_EQ(strips->geometry().top(), 24 + ZatcaRenewalLayer::kStripsTopElsewhere) << "the top stays put";
    AppMotion::setAnimationsDisabled(false);
}

TEST_F(TillLayerTest, KeepSellingGoesBackToTheTillAndStaysThere)
{
    QCoro::waitFor(locator.get<AppDatabase>()->insert(
        PosSessionsCompanion::insert(QDateTime::currentDateTimeUtc(), QStringLiteral("open"))));
    layer->keepSelling();
    ASSERT_TRUE(test::waitUntil([this] { return router->location() == resolvePath(TillRoutes::posLanding); }));
    test::drainEvents();
    EXPECT_TRUE(layer->routeFlags().pointOfSale);
    ASSERT_TRUE(test::waitUntil([this] { return cardOnScreen(); }));
    EXPECT_EQ(strips->geometry().top(), ZatcaRenewalLayer::kStripsTopOnTill);

    // On the till it navigates nowhere.
    const size_t depth = router->stack().size();
    layer->keepSelling();
    test::drainEvents();
    EXPECT_EQ(router->location(), resolvePath(TillRoutes::posLanding));
    EXPECT_EQ(router->stack().size(), depth);
}

// The running bar over a real renewal: the demo cashier's store terminal
// registers its unit with the development back-end, a renewal is offered and
// its code entered; the bar runs along the top while the renewal holds
// checkout and is gone once it is done.
class TillRenewalBarTest : public test::ComposedAppTest {};

TEST_F(TillRenewalBarTest, TheRunningBarShowsWhileTheRenewalHoldsCheckoutAndGoesWhenItIsDone)
{
    using namespace std::chrono_literals;
    backend->einvoicing().setNow([] { return zarvo::clock().nowUtc(); });
    signInByKeyboard(QStringLiteral("cashier@demo.test"));
    ASSERT_TRUE(untilWithClock([this] { return router->location() == resolvePath(LandingRoutes::landing); }));
    bindStoreTerminal();
    ASSERT_TRUE(untilWithClock([this] {
        const AppSessionSnapshotPtr now = locator.get<AppSessionBloc>()->state().snapshot;
        return now && now->deviceMode == DeviceMode::store && page<LandingScreen>() && !view->isTransitioning();
    }));
    const std::shared_ptr<EgsStatusRefresher> refresher = locator.get<EgsStatusRefresher>();
    const std::shared_ptr<OnboardingDriver> driver = refresher->driverFor(QStringLiteral("demo"));
    OnboardingResult result;
    for (int step = 0; step < 8 && result.stage != OnboardingStage::ready; ++step) {
        backend->einvoicing().enterOtp(QStringLiteral("demo"));
        result = test::waitFor(driver->step());
    }
    ASSERT_EQ(result.stage, OnboardingStage::ready) << result.toString().toStdString();

    auto* layer = qobject_cast<ZatcaRenewalLayer*>(app->layer(QStringLiteral("ZatcaRenewalLayer")));
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(layer->routeFlags().landing);
    EXPECT_FALSE(layer->runningBarShown());
    // What the layer shows at each step of the renewal, read after the layer
    // has taken the step (it listens first).
    std::vector<std::pair<RenewalPhase, bool>> seen;
    QObject::connect(refresher.get(), &EgsStatusRefresher::renewalChanged, layer,
                     [&seen, layer](const RenewalView& view) { seen.emplace_back(view.phase, layer->runningBarShown()); });

    const auto probesSent = [this] {
        return std::count_if(backend->requests().begin(), backend->requests().end(), [](const auto& request) {
            return request.path.endsWith(QStringLiteral("/zatca/egs/compliance/probes"));
        });
    };
    const auto probesBefore = probesSent();
    backend->einvoicing().offerRenewal(QStringLiteral("demo"));
    EXPECT_EQ(test::waitFor(driver->autoStep()).stage, OnboardingStage::renewalPending);
    EXPECT_TRUE(backend->einvoicing().enterOtp(QStringLiteral("demo")));
    (void)test::waitFor(driver->peek());
    ASSERT_TRUE(untilWithClock([&] { return refresher->renewal().phase == RenewalPhase::startingSoon; }));
    EXPECT_FALSE(layer->runningBarShown()) << "not while it only counts down";
    clock.advance(60s);
    ASSERT_TRUE(untilWithClock([&] { return refresher->renewal().phase == RenewalPhase::done; }));
    test::drainEvents();
    EXPECT_FALSE(layer->runningBarShown());

    const auto running = std::find_if(seen.begin(), seen.end(), [](const auto& step) {
        return step.first == RenewalPhase::running;
    });
    ASSERT_NE(running, seen.end()) << "the renewal ran";
    for (const auto& [phase, bar] : seen) {
        SCOPED_TRACE(int(phase));
        EXPECT_EQ(bar, phase == RenewalPhase::running || phase == RenewalPhase::finishingSale);
    }
    EXPECT_GT(probesSent(), probesBefore) << "the renewal's checks reached the back-end";
    waitFor(refresher->refresh());
}

// The running bar is named in the language shown, and again when the
// language changes.
TEST(TillRenewalBarNameTest, TheRunningBarIsNamedInTheLanguageShownAndFollowsAChange)
{
    QWidget window;
    auto* layer = new ZatcaRenewalLayer(nullptr, nullptr, &window);
    const QWidget* bar = layer->findChild<QWidget*>(QStringLiteral("renewalRunningBar"));
    ASSERT_NE(bar, nullptr);
    for (const auto& [language, name] : {std::pair(QLocale::Arabic, "جارٍ تحديث الفواتير"),
                                         std::pair(QLocale::English, "Invoice update in progress"),
                                         std::pair(QLocale::Arabic, "جارٍ تحديث الفواتير")}) {
        LocaleScope::install(&window, QLocale(language));
        test::drainEvents();
        EXPECT_EQ(bar->accessibleName().toStdString(), name) << QLocale::languageToString(language).toStdString();
    }
}

} // namespace
} // namespace zarvo
