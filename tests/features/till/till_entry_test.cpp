// The till's entry on the home page in the composed program: without an open
// till session the open sheet comes over the home page; with one, the till
// page opens under its route, built by its factory from the container, with
// the real catalogue, scanner, customer and return screens in its slots.

#include "wiring/started_container.h"
#include "support/wait_for.h"

#include "app_setup/app.h"
#include "app_setup/routed_page.h"
#include "core/components/database/app_database.h"
#include "core/components/database/tables/pos/customers_table.h"
#include "core/components/database/tables/pos/pos_sessions_table.h"
#include "core/components/database/tables/user_table.h"
#include "core/app_session/application/app_session_bloc.h"
#include "core/routing/app_router.h"
#include "features/landing/view/landing_screen.h"
#include "features/till/domain/till_entry.h"
#include "features/till_catalog/view/catalog_pane.h"
#include "features/till/application/pos_orders_bloc.h"
#include "features/till_sessions/view/close_session_summary_page.h"
#include "features/till_catalog/view/customer_selection_flow.h"
#include "features/till_sessions/view/open_session_modal.h"
#include "features/till/view/pos_shell_page.h"
#include "features/till/view/order_pane.h"
#include "features/till/view/pos_shell_parts.h"
#include "features/till/till_shell_module.h"
#include "features/till_sessions/till_sessions_module.h"
#include "features/till/view/refusal_notices.h"
#include "features/till_catalog/view/scanner_pane.h"
#include "features/till_catalog/application/pos_scanner_bloc.h"
#include "fakes/counted_cameras.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_flash.h"
#include "ui/widgets/app_flash_message.h"
#include "ui/widgets/app_values.h"
#include "features/landing/domain/landing_routes.h"
#include "features/till/domain/till_routes.h"

#include <QApplication>
#include <QListView>
#include <QTest>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

class TillEntryTest : public test::StartedContainerTest {
protected:
    TillEntryTest() : StartedContainerTest(QStringLiteral("Zarvo Desk till entry test")) {}

    void SetUp() override
    {
        StartedContainerTest::SetUp();
        CompositionRoot root;
        app = std::make_unique<App>(QCoro::waitFor(root.compose(locator)), nullptr, &locator);
        app->resize(1200, 800);
        app->show();
        router = app->router();
        test::waitFor(router->go(resolvePath(LandingRoutes::landing)));
        test::drainEvents();
    }
    void TearDown() override
    {
        app.reset();
        StartedContainerTest::TearDown();
    }
    [[nodiscard]] QWidget* page() const { return static_cast<RoutedPage*>(app->routedPageSlot())->currentPage(); }
    // The home's point-of-sale module, as it enters the till (this device
    // has no session, so the home shows no module to press).
    void tapTill()
    {
        auto* home = qobject_cast<LandingScreen*>(page());
        ASSERT_NE(home, nullptr);
        locator.get<TillEntry>()->enter(home, [this] { fireAndForget(router->go(resolvePath(TillRoutes::posLanding))); });
    }
    template <class W>
    [[nodiscard]] static W* shown()
    {
        for (QWidget* widget : QApplication::allWidgets()) {
            if (auto* found = qobject_cast<W*>(widget); found && found->isVisible()) {
                return found;
            }
        }
        return nullptr;
    }
    void openSessionRow()
    {
        PosSessionsCompanion session = PosSessionsCompanion::insert(QDateTime::currentDateTimeUtc(), QStringLiteral("open"));
        QCoro::waitFor(locator.get<AppDatabase>()->insert(session));
    }

    std::unique_ptr<App> app;
    AppRouter* router = nullptr;
};

TEST_F(TillEntryTest, WithoutASessionTheOpenSheetComesOverTheHomeAndNoTillPageIsBuilt)
{
    tapTill();
    ASSERT_TRUE(test::waitUntil([] { return shown<OpenSessionBody>() != nullptr; }));
    EXPECT_EQ(router->location(), resolvePath(LandingRoutes::landing));
    EXPECT_NE(qobject_cast<LandingScreen*>(page()), nullptr);
}

TEST_F(TillEntryTest, WithASessionTheTillPageHoldsTheRealCatalogueScannerReturnsAndCloseSheet)
{
    openSessionRow();
    tapTill();
    ASSERT_TRUE(test::waitUntil([this] { return qobject_cast<PosShellPage*>(page()) != nullptr; }));
    EXPECT_EQ(router->location(), resolvePath(TillRoutes::posLanding));
    EXPECT_EQ(shown<OpenSessionBody>(), nullptr);
    auto* till = qobject_cast<PosShellPage*>(page());
    ASSERT_TRUE(test::waitUntil([till] { return qobject_cast<CatalogPane*>(till->mainPane()) != nullptr; }));
    // Its quick actions offer the return of a sale while the session is open.
    ASSERT_TRUE(test::waitUntil([till] {
        auto* bar = till->mainPane()->findChild<QuickActionsBar*>();
        if (!bar) {
            return false;
        }
        const QList<AppActionButton*> actions = bar->actions();
        return std::any_of(actions.begin(), actions.end(), [](AppActionButton* button) {
            return button->objectName() == QLatin1String("quickReturn") && button->isEnabled();
        });
    }));

    // The cashier's menu offers the returns and the close once the session
    // is known to be open.
    ASSERT_TRUE(test::waitUntil([till] {
        QStringList labels;
        for (const MoreEntryGroup& group : till->menuGroups()) {
            for (const MoreEntry& entry : group.entries) {
                labels << entry.label;
            }
        }
        return labels.contains(QStringLiteral("Return a sale")) && labels.contains(QStringLiteral("Close Session"));
    }));

    till->toggleScanner();
    test::drainEvents();
    ASSERT_TRUE(test::waitUntil([till] { return qobject_cast<ScannerOverlay*>(till->mainPane()) != nullptr; }));

    // The menu's close opens the close sheet's summary, with its X-report.
    for (const MoreEntryGroup& group : till->menuGroups()) {
        for (const MoreEntry& entry : group.entries) {
            if (entry.label == QStringLiteral("Close Session")) {
                entry.onTap();
            }
        }
    }
    ASSERT_TRUE(test::waitUntil([] { return shown<CloseSessionSummaryPage>() != nullptr; }));
}

// The till's scanner view is the overlay its own tests drive: Escape there
// dismisses the scanner and leaves the till for the page below it.
TEST_F(TillEntryTest, TheScannerViewIsTheScannerOverlayAndItsEscapeDismissesTheScannerAndLeavesTheTill)
{
    // A wedge terminal: no camera page comes over the till.
    CameraAvailabilityService::install(countedCameras(0));
    const std::shared_ptr<void> cameras(nullptr, [](void*) { CameraAvailabilityService::install(nullptr); });
    openSessionRow();
    tapTill();
    PosShellPage* till = nullptr;
    ASSERT_TRUE(test::waitUntil([&] {
        till = qobject_cast<PosShellPage*>(page());
        return till != nullptr;
    }));
    till->toggleScanner();
    ScannerOverlay* overlay = nullptr;
    ASSERT_TRUE(test::waitUntil([&] {
        overlay = qobject_cast<ScannerOverlay*>(till->mainPane());
        return overlay && overlay->isVisible();
    }));
    EXPECT_EQ(router->location(), resolvePath(TillRoutes::posLanding));
    const std::shared_ptr<PosScannerBloc> scanner = locator.get<PosScannerBloc>();
    ASSERT_TRUE(test::waitUntil([&] { return !std::holds_alternative<PosScannerStates::Idle>(scanner->state()); }));

    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : app.get(), Qt::Key_Escape);
    ASSERT_TRUE(test::waitUntil([&] { return router->location() == resolvePath(LandingRoutes::landing); }))
        << router->location().toStdString();
    EXPECT_TRUE(std::holds_alternative<PosScannerStates::Idle>(scanner->state()));
}

TEST_F(TillEntryTest, ACounterThatCannotStartSaysSoInTheOrderPaneAndTriesAgainByItselfOnceSomeoneSignsIn)
{
    // Nobody has signed in: the device has no identity to number its sales.
    openSessionRow();
    tapTill();
    PosShellPage* till = nullptr;
    ASSERT_TRUE(test::waitUntil([&] {
        till = qobject_cast<PosShellPage*>(page());
        return till && till->counterFailure() && till->counterFailure()->isVisible();
    }));
    EXPECT_EQ(till->counterFailure()->title(), QStringLiteral("This till cannot start a sale"));
    const std::shared_ptr<PosOrdersBloc> orders = locator.get<PosOrdersBloc>();
    EXPECT_FALSE(orders->state().hasTabs());
    // Laid over the empty order, under its header, not over the catalogue.
    ASSERT_NE(till->orderPane(), nullptr);
    const QRect pane(till->orderPane()->mapTo(till, QPoint()), till->orderPane()->size());
    const QRect notice(till->counterFailure()->mapTo(till, QPoint()), till->counterFailure()->size());
    EXPECT_TRUE(pane.contains(notice)) << "notice " << notice.x() << ',' << notice.y() << " pane " << pane.x();
    EXPECT_GE(notice.top(), till->orderPane()->linesView()->mapTo(till, QPoint()).y());

    // Someone signs in: the device now has its identity, and the till opens
    // its sale with nobody touching Retry.
    QCoro::waitFor(locator.get<AppDatabase>()->insert(UserCompanion::insert(7, QStringLiteral("Noura"))));
    const std::shared_ptr<AppSessionBloc> session = locator.get<AppSessionBloc>();
    session->add(AppSessionEvents::SnapshotChanged{});
    ASSERT_TRUE(test::waitUntil([&] { return orders->state().tabs.size() == 1; }));
    ASSERT_TRUE(test::waitUntil([&] { return till->counterFailure() == nullptr; }));
    test::drainEvents();
    EXPECT_EQ(orders->state().tabs.size(), 1U);
}

TEST_F(TillEntryTest, TheTillsCustomerActionOpensTheSelectionAndTheChosenCustomerJoinsTheActiveTab)
{
    CustomersCompanion row = CustomersCompanion::insert(QStringLiteral("uuid-41"), QStringLiteral("g-41"),
                                                        QStringLiteral("Sara Ali"), QStringLiteral("+966501234567"));
    row.id = 41;
    QCoro::waitFor(locator.get<AppDatabase>()->insert(row));
    openSessionRow();
    tapTill();
    PosShellPage* till = nullptr;
    ASSERT_TRUE(test::waitUntil([&] {
        till = qobject_cast<PosShellPage*>(page());
        return till != nullptr;
    }));
    // Nobody is signed in here, so the till's counter has no reference
    // prefix to start from: the sale is opened by hand.
    const std::shared_ptr<PosOrdersBloc> orders = locator.get<PosOrdersBloc>();
    test::drainEvents();
    if (!orders->state().hasTabs()) {
        orders->add(PosOrdersEvents::CreateNewOrder{});
    }
    ASSERT_TRUE(test::waitUntil([&] { return orders->state().hasTabs(); }));
    // A second sale, the active one; the first must stay without a customer.
    orders->add(PosOrdersEvents::CreateNewOrder{});
    ASSERT_TRUE(test::waitUntil([&] { return orders->state().tabs.size() == 2; }));
    const qint64 activeId = orders->state().activeTab().order.id;

    // Wide: the chip of the order pane beside the catalogue; narrow: the
    // chip of the open bottom drawer.
    struct Case {
        const char* name;
        int width;
    };
    for (const Case& c : {Case{"order pane", 1200}, Case{"drawer", 800}}) {
        SCOPED_TRACE(c.name);
        orders->add(PosOrdersEvents::ClearCustomer{});
        app->resize(c.width, 800);
        QWidget* action = nullptr;
        ASSERT_TRUE(test::waitUntil([&] {
            if (c.width >= 920) {
                action = till->orderPane() ? till->orderPane()->findChild<QWidget*>(QStringLiteral("customerPill")) : nullptr;
                return action && action->isVisible() && !till->drawer();
            }
            if (!till->drawer()) {
                return false;
            }
            if (!till->drawer()->isOpen()) {
                till->drawer()->toggle();
            }
            action = till->drawer()->customerChip();
            return action && action->isVisible();
        }));
        QTest::mouseClick(action, Qt::LeftButton);
        PosSelectCustomerPage* picker = nullptr;
        ASSERT_TRUE(test::waitUntil([&] { return (picker = shown<PosSelectCustomerPage>()) != nullptr; }));
        const std::vector<PosCustomerEntity> found = picker->localMatches(QStringLiteral("0501234567"));
        ASSERT_EQ(found.size(), 1u);
        picker->pick(found.front());
        picker->pressContinue();
        ASSERT_TRUE(test::waitUntil([&] { return orders->state().activeTab().order.selectedCustomer.has_value(); }));
        EXPECT_EQ(orders->state().activeTab().order.selectedCustomer->id, 41);
        for (const SectionState& tab : orders->state().tabs) {
            EXPECT_EQ(tab.order.selectedCustomer.has_value(), tab.order.id == activeId) << tab.order.id;
        }
        ASSERT_TRUE(test::waitUntil([] { return shown<PosSelectCustomerPage>() == nullptr; }));
    }
}

TEST_F(TillEntryTest, TheCloseSheetShowsEachRefusedInvoiceWithTheTillsRefusalCard)
{
    const CloseSessionServices services = closeSessionServicesFrom(locator, {});
    ASSERT_TRUE(services.refusalNotice);
    CloseSessionDraft draft;
    CloseSessionSummaryPage::Inputs inputs;
    inputs.figures = std::make_shared<CloseSessionFigures>(CloseSessionData{});
    inputs.blockingCount = [](QObject*, std::function<void(const qint64&)> onValue, auto) { onValue(0); };
    inputs.heldSaleCount = [](QObject*, std::function<void(const qint64&)> onValue, auto) { onValue(0); };
    inputs.refusedSales = [](QObject*, std::function<void(const std::vector<RefusedSignedSale>&)> onValue) {
        onValue({RefusedSignedSale{.orderId = 7, .invoiceNumber = QStringLiteral("INV-7"), .code = QStringLiteral("BR-KSA-01")}});
    };
    inputs.refusalNotice = services.refusalNotice;
    CloseSessionSummaryPage summary(std::move(inputs), draft);
    test::drainEvents();
    const QList<SyncRefusalNotice*> notices = summary.findChildren<SyncRefusalNotice*>();
    ASSERT_EQ(notices.size(), 1);
    const QString shown = notices.front()->AppFlashMessage::title() + notices.front()->AppFlashMessage::message();
    EXPECT_TRUE(shown.contains(QStringLiteral("INV-7"))) << shown.toStdString();
}

} // namespace
} // namespace zarvo
