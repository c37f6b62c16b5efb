// The home in the composed program: a shared store terminal's wide and
// compact forms either side of 920, a personal device's never with an app
// bar, the greeting by the hour, the title of a tenant without names, and
// the point-of-sale module through the till's entry: a tap held while the
// entry reads the till session opens one sheet however often it was
// pressed, and an answer that comes after the home was left opens nothing;
// the wide footer's Support, only for a session that sees the tickets.

#include "features/composed_app.h"
#include "support/database_hold.h"

#include "core/components/database/app_database.h"
#include "features/admin/domain/admin_routes.h"
#include "features/landing/domain/landing_routes.h"
#include "app_setup/shell_holders.h"
#include "features/tickets/application/ticket_chat_bloc.h"
#include "features/tickets/view/chat_view.h"
#include "features/tickets/view/ticket_list_view.h"
#include "features/tickets/view/tickets_sheet.h"

#include <QListView>
#include "features/landing/view/attention_panel.h"
#include "features/landing/view/landing_bottom_nav.h"
#include "features/landing/view/landing_screen.h"
#include "features/landing/view/store_compact_view.h"
#include "features/landing/view/store_landing_view.h"
#include "features/till_sessions/view/open_session_modal.h"
#include "features/landing/view/more_menu_body.h"
#include "ui/layout/page_color_scope.h"
#include "ui/layout/scopes.h"
#include "ui/layout/text_theme.h"
#include "ui/layout/theme_builder.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/adaptive_app_bar.h"
#include "ui/widgets/app_bar/app_bars.h"
#include "ui/widgets/footer/app_wide_footer.h"
#include "ui/widgets/footer/footer_controls.h"

namespace zarvo::landing_screen_test {
namespace {

class LandingScreenTest : public test::ComposedAppTest {
public:
    [[nodiscard]] AppSessionSnapshotPtr snapshot() { return locator.get<AppSessionBloc>()->state().snapshot; }
    [[nodiscard]] LandingScreen* home() const { return page<LandingScreen>(); }
    // The cashier signs in and the back-end binds the device to the Main
    // branch as a shared store terminal.
    void storeTerminal()
    {
        signInByKeyboard(QStringLiteral("cashier@demo.test"));
        ASSERT_TRUE(untilWithClock([this] { return home() != nullptr; })) << router->location().toStdString();
        ASSERT_TRUE(untilWithClock([this] { return snapshot() && snapshot()->canAccessPos(); }));
        bindStoreTerminal();
        ASSERT_TRUE(untilWithClock([this] {
            const AppSessionSnapshotPtr now = snapshot();
            return now && now->deviceMode == DeviceMode::store && home() && home()->moduleTitles().contains("Point of Sale");
        }));
        ASSERT_TRUE(untilWithClock([this] { return !view->isTransitioning(); }));
    }
    void resizeTo(int width)
    {
        app->resize(width, 900);
        ASSERT_TRUE(untilWithClock([this, width] { return home() && home()->isWide() == (width >= 920) && home()->width() == width; }));
    }
    // The help desk on a wide home presses Support; the sheet it opens, once
    // its list is read (none when it did not come).
    TicketsSheet* openSupportSheet()
    {
        signInByKeyboard(QStringLiteral("helpdesk@demo.test"));
        EXPECT_TRUE(untilWithClock([this] { return home() && !view->isTransitioning() && snapshot() && snapshot()->canAccessTickets(); }));
        resizeTo(1400);
        EXPECT_TRUE(untilWithClock([this] { return home()->footer() && home()->footer()->supportButton(); }));
        tickets = ShellHolders::read<TicketChatBloc>(view);
        QTest::mouseClick(home()->footer()->supportButton(), Qt::LeftButton);
        TicketsSheet* sheet = nullptr;
        EXPECT_TRUE(untilWithClock([&] {
            const QList<TicketsSheet*> sheets = app->findChildren<TicketsSheet*>();
            sheet = sheets.size() == 1 && sheets.front()->isVisible() ? sheets.front() : nullptr;
            return sheet && tickets->state().streaming.isLoaded() && tickets->state().streaming.tickets &&
                   !tickets->state().streaming.tickets->tickets.empty();
        }));
        return sheet;
    }
    static void openFirstTicket(TicketsSheet* sheet)
    {
        QListView* list = sheet->inbox()->list()->view();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());
    }
    void TearDown() override
    {
        tickets.reset();
        test::ComposedAppTest::TearDown();
    }
    std::shared_ptr<TicketChatBloc> tickets;

    [[nodiscard]] static int openSheets()
    {
        int count = 0;
        for (QWidget* widget : QApplication::allWidgets()) {
            count += qobject_cast<OpenSessionBody*>(widget) && widget->isVisible() ? 1 : 0;
        }
        return count;
    }
};

TEST_F(LandingScreenTest, AStoreTerminalIsCompactBelow920AndWideWithItsBarAndFooterFrom920)
{
    storeTerminal();
    for (const int width : {919, 920, 919}) {
        SCOPED_TRACE(width);
        resizeTo(width);
        LandingScreen* screen = home();
        ASSERT_NE(screen, nullptr);
        EXPECT_FALSE(screen->isPersonal());
        const bool wide = width >= 920;
        EXPECT_EQ(screen->appBar() != nullptr, wide);
        EXPECT_EQ(screen->footer() != nullptr, wide);
        EXPECT_EQ(screen->bottomNav() != nullptr, !wide);
        EXPECT_EQ(qobject_cast<StoreCompactView*>(screen->body()) != nullptr, !wide);
        EXPECT_EQ(screen->body()->findChild<StoreLandingView*>() != nullptr, wide);
        if (!wide) {
            EXPECT_EQ(screen->bottomNav()->labels(), (QStringList{"Home", "More"}));
        }
        EXPECT_EQ(screen->moduleTitles(), (QStringList{"Orders", "Point of Sale"}));
    }
    EXPECT_TRUE(home()->lastGateTrace().startsWith(QStringLiteral("store|Orders, Point of Sale|")));
}

TEST_F(LandingScreenTest, APersonalDeviceNeverShowsTheAppBar)
{
    signInByKeyboard(QStringLiteral("courier@demo.test"));
    ASSERT_TRUE(untilWithClock([this] { return home() != nullptr && !view->isTransitioning(); }));
    ASSERT_TRUE(untilWithClock([this] { return snapshot() && snapshot()->isDeliveryDriver(); }));
    for (const int width : {1400, 600}) {
        SCOPED_TRACE(width);
        resizeTo(width);
        EXPECT_TRUE(home()->isPersonal());
        EXPECT_EQ(home()->appBar(), nullptr);
        EXPECT_EQ(home()->findChild<AdaptiveAppBar*>(), nullptr);
    }
    ASSERT_TRUE(untilWithClock([this] { return home()->moduleTitles().contains("Order Delivery"); }));
    EXPECT_EQ(home()->moduleTitles(), (QStringList{"Order Delivery", "Wallet", "Code Scanner"}));
    EXPECT_EQ(home()->bottomNav()->labels(), (QStringList{"Home", "My Orders", "Wallet", "More"}));
}

// The personal home's attention pane is the panel over the owners' feeds,
// not an empty pane: the courier's open orders wait there, wide and compact.
TEST_F(LandingScreenTest, ThePersonalHomeShowsTheCouriersOrdersInItsAttentionPanel)
{
    signInByKeyboard(QStringLiteral("courier@demo.test"));
    ASSERT_TRUE(untilWithClock([this] { return home() != nullptr && !view->isTransitioning(); }));
    for (const int width : {1400, 600}) {
        SCOPED_TRACE(width);
        resizeTo(width);
        ASSERT_TRUE(untilWithClock([this] {
            auto* panel = home()->findChild<AttentionPanel*>();
            return panel && panel->shown() == AttentionPanel::Shown::feeds
                && !panel->cards(AttentionPanel::Feed::orders).empty();
        }));
        auto* panel = home()->findChild<AttentionPanel*>();
        EXPECT_EQ(panel->visibleFeeds(), std::vector<AttentionPanel::Feed>{AttentionPanel::Feed::orders});
    }
}

TEST_F(LandingScreenTest, ThePersonalHomesMoreOpensTheMoreMenu)
{
    signInByKeyboard(QStringLiteral("staff@demo.test"));
    ASSERT_TRUE(untilWithClock([this] { return home() && !view->isTransitioning() && home()->findChild<WideAppBar*>(); }));
    WideAppBar* bar = home()->findChild<WideAppBar*>();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->settingsButton(), nullptr);
    QWidget* more = bar->settingsButton();
    ASSERT_TRUE(more->isVisible());
    EXPECT_EQ(app->window()->childAt(more->mapTo(app->window(), more->rect().center())), more)
        << "the More button is under the pointer";
    // Through the window, where the pointer is, as a person clicks.
    QTest::mouseClick(app->window()->windowHandle(), Qt::LeftButton, {}, more->mapTo(app->window(), more->rect().center()));
    ASSERT_TRUE(untilWithClock([this] { return openModal<MoreMenuBody>() != nullptr; }));
}

TEST_F(LandingScreenTest, APosTapHeldWhileTheTillSessionIsReadOpensOneSheet)
{
    storeTerminal();
    {
        test::DatabaseHold hold(*locator.get<AppDatabase>());
        ASSERT_TRUE(home()->tapModule(QStringLiteral("Point of Sale")));
        ASSERT_TRUE(home()->tapModule(QStringLiteral("Point of Sale")));
        test::drainEvents();
        EXPECT_TRUE(home()->isTapHeld());
        EXPECT_EQ(openSheets(), 0);
    }
    ASSERT_TRUE(untilWithClock([] { return openSheets() > 0; }));
    for (int i = 0; i < 20; ++i) {
        clock.advance(std::chrono::milliseconds(20));
        test::drainEvents();
    }
    EXPECT_EQ(openSheets(), 1);
    EXPECT_FALSE(home()->isTapHeld());
    EXPECT_EQ(router->location(), resolvePath(LandingRoutes::landing));
}

TEST_F(LandingScreenTest, ATillAnswerAfterTheHomeWasLeftOpensNothing)
{
    storeTerminal();
    {
        test::DatabaseHold hold(*locator.get<AppDatabase>());
        ASSERT_TRUE(home()->tapModule(QStringLiteral("Point of Sale")));
        test::drainEvents();
        fireAndForget(router->push(resolvePath(AdminRoutes::settings)));
        ASSERT_TRUE(untilWithClock([this] { return router->location() == resolvePath(AdminRoutes::settings) && !view->isTransitioning(); }));
    }
    for (int i = 0; i < 40; ++i) {
        clock.advance(std::chrono::milliseconds(20));
        test::drainEvents();
    }
    EXPECT_EQ(openSheets(), 0);
    EXPECT_EQ(router->location(), resolvePath(AdminRoutes::settings));
}

// The wide home's footer offers Support only to a session that may see the
// tickets: the tickets page turns anyone else back to the home, so the button
// would only flash the page it was pressed on; the right arriving later
// brings it.
TEST_F(LandingScreenTest, TheWideFootersSupportIsOfferedOnlyToASessionThatSeesTheTickets)
{
    signInByKeyboard(QStringLiteral("staff@demo.test"));
    ASSERT_TRUE(untilWithClock([this] { return home() && !view->isTransitioning() && snapshot(); }));
    resizeTo(1400);
    ASSERT_FALSE(snapshot()->canAccessTickets());
    ASSERT_NE(home()->footer(), nullptr);
    EXPECT_EQ(home()->footer()->supportButton(), nullptr);

    // The right arriving later, on the same home, brings the button.
    backend->accounts().setProfile(QStringLiteral("staff@demo.test"), QStringLiteral("demo"),
                                   {QStringLiteral("scan codes"), QStringLiteral("view tickets")},
                                   nlohmann::json::array({{{"key", "tickets"}, {"name", {{"en", "Tickets"}}}}}));
    locator.get<AppSessionBloc>()->add(AppSessionEvents::RefreshPermissions{});
    ASSERT_TRUE(untilWithClock([this] { return snapshot()->canAccessTickets(); }));
    EXPECT_TRUE(untilWithClock([this] { return home()->footer() && home()->footer()->supportButton(); }));
    // The refresh's own reading of the stored session ends with this test.
    ASSERT_TRUE(untilWithClock([this] { return !locator.get<AppSessionBloc>()->permissionsSyncing().value(); }));
}

// Support opens the tickets with their chat in a sheet over the home (the
// home stays the page): the list, a ticket's chat inside the sheet and back;
// closing the sheet leaves no screen of it and the holder as a closed inbox
// leaves it.
TEST_F(LandingScreenTest, TheWideFootersSupportOpensTheTicketsAndTheirChatInASheetOverTheHome)
{
    const QString landing = resolvePath(LandingRoutes::landing);
    TicketsSheet* sheet = openSupportSheet();
    ASSERT_NE(sheet, nullptr);
    const std::shared_ptr<TicketChatBloc> holder = tickets;
    EXPECT_EQ(router->location(), landing) << "the sheet stands over the home";
    EXPECT_TRUE(holder->ticketsPageOpened());
    EXPECT_EQ(sheet->inbox()->scaffold(), nullptr) << "no page app bar inside the sheet";
    ASSERT_FALSE(sheet->inbox()->isTwoPane()) << sheet->inbox()->width();
    ASSERT_GT(sheet->inbox()->list()->view()->model()->rowCount(), 0);

    // A ticket's chat opens on the sheet's second page; Back returns to the list.
    openFirstTicket(sheet);
    ASSERT_TRUE(untilWithClock([&] { return sheet->details() && sheet->details()->chat() && holder->state().selectedTicket; }));
    EXPECT_TRUE(sheet->details()->isVisible());
    EXPECT_EQ(router->location(), landing) << "nothing was pushed under the sheet";
    ASSERT_TRUE(untilWithClock([&] { return sheet->details()->chat()->model()->rowCount() > 0; }));
    QWidget* back = nullptr;
    for (QWidget* button : sheet->details()->findChildren<QWidget*>()) {
        if (button->isVisible() && button->accessibleName() == QStringLiteral("Back")) {
            back = button;
        }
    }
    ASSERT_NE(back, nullptr);
    QTest::mouseClick(back, Qt::LeftButton);
    ASSERT_TRUE(untilWithClock([&] { return !sheet->details() && !holder->state().selectedTicket; }));
    EXPECT_TRUE(sheet->inbox()->isVisible());
    EXPECT_EQ(router->location(), landing);

    // Open a ticket again, then close the sheet over it.
    openFirstTicket(sheet);
    ASSERT_TRUE(untilWithClock([&] { return sheet->details() != nullptr; }));
    ModalRoute* top = ModalHost::of(app.get())->top();
    ASSERT_NE(top, nullptr);
    const QPointer<TicketsSheet> closing(sheet);
    EXPECT_TRUE(top->close());
    ASSERT_TRUE(untilWithClock([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return closing.isNull();
    }));
    test::drainEvents();
    EXPECT_TRUE(app->findChildren<TicketsScreen*>().isEmpty());
    EXPECT_TRUE(app->findChildren<TicketDetailsPage*>().isEmpty());
    EXPECT_TRUE(app->findChildren<ChatPane*>().isEmpty());
    EXPECT_FALSE(holder->ticketsPageOpened()) << "realtime announcements follow the closed inbox";
    EXPECT_TRUE(untilWithClock([&] { return !holder->state().selectedTicket.has_value(); }));
    EXPECT_EQ(ModalHost::of(app.get())->top(), nullptr);
    EXPECT_EQ(router->location(), landing);
}

// The program closing with the sheet open and a ticket's chat on its second
// page: the window's teardown closes the ticket, and the inbox going with it
// moves no widget of the tree being torn down (it crashed in Qt's focus
// bookkeeping).
TEST_F(LandingScreenTest, TheProgramClosesWithTheSupportSheetAndATicketOpenInIt)
{
    TicketsSheet* sheet = openSupportSheet();
    ASSERT_NE(sheet, nullptr);
    openFirstTicket(sheet);
    ASSERT_TRUE(untilWithClock([&] { return sheet->details() && sheet->details()->chat(); }));
}

// Under a tenant's own colours the home draws its cards, skeletons and fills
// in the neutral page palette (the greys every page reads), keeping only the
// tenant's primary; the tenant's tinted surfaces stay above it.
TEST(LandingScreenLook, TheHomeDrawsInThePagePaletteUnderATenantsColours)
{
    const FontChoice font = FontChoice::forScript(false);
    SchemeColors tenant = schemeLight();
    tenant.primary = QColor::fromRgba(0xFFB3261E);
    const ThemePtr theme = getLightTheme(tenant, DensityPreference::comfortable, font.family, font.fallback,
                                         InputKind::pointer, false, WindowSize::large);
    const ColorScheme page = PageColorScope::schemeFor(theme->colorScheme);
    ASSERT_NE(theme->colorScheme.surfaceContainerLowest, page.surfaceContainerLowest) << "the tenant's surfaces are tinted";
    QWidget root;
    ThemeScope::install(&root, theme);
    root.resize(1400, 900);
    auto* home = new LandingScreen(LandingScreen::Deps{}, &root);
    home->resize(root.size());
    ASSERT_NE(home->body(), nullptr);
    for (QWidget* inside : {static_cast<QWidget*>(home), home->body()}) {
        EXPECT_EQ(colorScheme(inside).surfaceContainerLowest, page.surfaceContainerLowest);
        EXPECT_EQ(colorScheme(inside).surface, page.surface);
        EXPECT_EQ(colorScheme(inside).primary, theme->colorScheme.primary);
    }
}

TEST(LandingScreenTexts, TheGreetingFollowsTheHour)
{
    struct Case {
        QTime time;
        const char* english;
        const char* arabic;
    };
    const Case cases[] = {
        {QTime(0, 0), "Good Morning", "صباح الخير"},
        {QTime(11, 59), "Good Morning", "صباح الخير"},
        {QTime(12, 0), "Good Afternoon", "مساء الخير"},
        {QTime(16, 59), "Good Afternoon", "مساء الخير"},
        {QTime(17, 0), "Good Evening", "مساء الخير"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time.toString().toStdString());
        EXPECT_EQ(LandingScreen::greetingAt(c.time, false), QString::fromUtf8(c.english));
        EXPECT_EQ(LandingScreen::greetingAt(c.time, true), QString::fromUtf8(c.arabic));
    }
}

TEST(LandingScreenTexts, ATenantWithoutNamesIsTitledByTheProduct)
{
    auto snapshot = std::make_shared<AppSessionSnapshot>();
    snapshot->deviceMode = DeviceMode::store;
    TenantEntity tenant;
    tenant.id = QStringLiteral("demo");
    snapshot->tenants.push_back(tenant);
    snapshot->activeTenantIndex = 0;
    EXPECT_EQ(LandingScreen::tenantNameOf(snapshot.get(), false), QStringLiteral("Zarvo Desk"));
    EXPECT_EQ(LandingScreen::tenantNameOf(snapshot.get(), true), QStringLiteral("Zarvo Desk"));
    snapshot->tenants[0].companyNameEn = QStringLiteral("Demo Store");
    EXPECT_EQ(LandingScreen::tenantNameOf(snapshot.get(), true), QStringLiteral("Demo Store"));
    EXPECT_EQ(LandingScreen::tenantNameOf(nullptr, false), QStringLiteral("Zarvo Desk"));
}

} // namespace
} // namespace zarvo::landing_screen_test
