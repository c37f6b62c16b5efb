// The first-run setup in the composed program against the development
// back-end: from the mode choice through the four steps and the summary to
// a store terminal's home, the Next rule at each step, a registered name
// refused at once and one the back-end refuses under the field, a failed
// bind that keeps every choice, and the page in Arabic; on a narrow window
// its success in a sheet only its action closes. The same steps in the
// settings on a store terminal: the warning coming and going over the step in
// view, the guarded way out, the close when the elevation ends, the layout by
// the window's width, and the wizard's height in a host that bounds it or not.

#include "features/composed_app.h"

#include "core/app_session/application/app_session_bloc.h"
#include "core/components/database/daos/session_dao.h"
#include "features/admin/application/admin_session_bloc.h"
#include "features/lan_trust/view/lan_enrolment_progress.h"
#include "ui/widgets/app_bar/app_bars.h"
#include "ui/widgets/app_bar/bar_style.h"
#include "ui/widgets/stepper/app_stepper.h"
#include "ui/widgets/dialogs/app_confirm_modal.h"
#include "ui/widgets/dialogs/kit_dialog_parts.h"
#include "ui/widgets/modal_host.h"
#include "features/admin/view/device_assignment_page.h"
#include "features/authenticate/view/mode_choice_page.h"
#include "ui/widgets/zarvo_banner.h"
#include "features/location/application/location_binding_holder.h"
#include "features/location/view/setup_flow.h"
#include "features/location/view/setup_page.h"
#include "ui/widgets/app_icon_cards.h"
#include "ui/widgets/app_images.h"
#include "ui/widgets/app_pill.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_search_bar.h"
#include "ui/widgets/app_success_sheet.h"
#include "ui/widgets/inputs/app_input.h"
#include "ui/widgets/kit_label.h"
#include "app_setup/settings/settings_scope.h"
#include "ui/layout/scopes.h"
#include "features/landing/domain/landing_routes.h"
#include "features/admin/domain/admin_routes.h"
#include "features/admin/domain/location_binding_bloc.h"
#include "features/admin/domain/location_rebind_wizard.h"

#include <QBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QWindow>

#include <cmath>

namespace zarvo {
namespace {

using namespace std::chrono_literals;

// Where the keyboard is: the focused control and its parents, for a failure.
std::string keyboardPath()
{
    std::string path;
    for (const QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        path += std::string(w->metaObject()->className()) + " " + w->accessibleName().toStdString() + " < ";
        if (qobject_cast<const LoginScreen*>(w)) {
            break;
        }
    }
    return path.empty() ? std::string("nowhere") : path;
}

// The sign-in page shown, with the keyboard in its first field.
bool signInReadyToType(LoginScreen* login)
{
    const QWidget* focused = QApplication::focusWidget();
    const QWidget* first = login ? login->form()->identifierField() : nullptr;
    return first && focused && focused->isVisible() && (focused == first || first->isAncestorOf(focused));
}

class LocationsScreens : public test::ComposedAppTest {
public:
    void openSetup()
    {
        signInByKeyboard(QStringLiteral("manager@demo.test"));
        ASSERT_TRUE(untilWithClock([this] { return page<ModeChoicePage>() != nullptr && !view->isTransitioning(); }));
        page<ModeChoicePage>()->select(ModeChoicePage::Choice::location);
        page<ModeChoicePage>()->proceed();
        ASSERT_TRUE(untilWithClock([this] { return page<SetupPage>() != nullptr && !view->isTransitioning(); }));
        ASSERT_EQ(router->location(), QStringLiteral("/setup"));
        setup = page<SetupPage>();
    }
    template <class T = AppIconChoiceCard>
    T* card(const QString& name)
    {
        T* found = nullptr;
        untilWithClock([&] {
            found = setup->findChild<T*>(name);
            return found != nullptr && found->isVisible();
        });
        return found;
    }
    bool nextEnabled() { return setup->primaryButton() && setup->primaryButton()->isTappable(); }
    void next()
    {
        ASSERT_TRUE(untilWithClock([this] { return nextEnabled(); }));
        setup->primaryButton()->click();
        test::drainEvents();
    }
    // Through the tenant, the kind of device and Main branch to the name.
    void toDeviceStep(const char* kind)
    {
        ASSERT_FALSE(nextEnabled()) << "no tenant yet";
        card(QStringLiteral("setupTenant-demo"))->activate();
        next();
        ASSERT_TRUE(untilWithClock([this] { return setup->flow()->step() == 1; }));
        ASSERT_FALSE(nextEnabled()) << "no kind of device yet";
        card(QString::fromLatin1(kind))->activate();
        next();
        ASSERT_TRUE(untilWithClock([this] { return setup->flow()->step() == 2; }));
        ASSERT_FALSE(nextEnabled()) << "no location yet";
        card(QStringLiteral("setupLocation-11"))->activate();
        next();
        ASSERT_TRUE(untilWithClock([this] { return setup->flow()->step() == 3 && setup->nameInput()->isVisible(); }));
    }
    void typeName(const QString& name)
    {
        setup->nameInput()->lineEdit()->setFocus();
        setup->nameInput()->lineEdit()->selectAll();
        type(name);
        test::drainEvents();
    }
    // The manager at home, the device put to personal use.
    void managerAtPersonalHome()
    {
        signInByKeyboard(QStringLiteral("manager@demo.test"));
        ASSERT_TRUE(untilWithClock([this] { return page<ModeChoicePage>() != nullptr && !view->isTransitioning(); }));
        page<ModeChoicePage>()->select(ModeChoicePage::Choice::personal);
        page<ModeChoicePage>()->proceed();
        ASSERT_TRUE(untilWithClock([this] { return router->location() == resolvePath(LandingRoutes::landing); }));
    }
    // The settings' device assignment, its wizard on the device's tenant.
    void openDeviceAssignment()
    {
        test::waitFor(router->goTo(AdminRoutes::settingsDeviceAssignment));
        ASSERT_TRUE(untilWithClock([this] { return page<SettingsDeviceAssignmentPage>() != nullptr && !view->isTransitioning(); }));
        setup = page<SettingsDeviceAssignmentPage>()->findChild<SetupPage*>();
        ASSERT_NE(setup, nullptr) << "the settings host the real wizard";
        ASSERT_TRUE(untilWithClock([this] { return holder()->state().selection.tenant.has_value(); }));
    }
    // From the wizard's first step through a shared counter at Main branch,
    // named `name`, to its summary.
    void toSharedCounterSummary(const QString& name)
    {
        next();
        card(QStringLiteral("setupShared"))->activate();
        next();
        card(QStringLiteral("setupLocation-11"))->activate();
        next();
        ASSERT_TRUE(untilWithClock([this] { return setup->flow()->step() == 3 && setup->nameInput()->isVisible(); }));
        typeName(name);
        next();
        ASSERT_TRUE(untilWithClock([this] { return setup->flow()->summaryOpen(); }));
    }
    [[nodiscard]] std::shared_ptr<LocationBindingHolder> holder()
    {
        return std::dynamic_pointer_cast<LocationBinding>(ShellHolders::read<LocationBindingBloc>(view))->holder();
    }

    QPointer<SetupPage> setup;
};

// Each tenant's card holds the tenant's logo, with its monogram for when the
// logo cannot be had (here none is served, so both fall back to it).
TEST_F(LocationsScreens, TheTenantCardsHoldTheirLogoAndShowTheirMonogramWhereItCannotBeHad)
{
    openSetup();
    for (const auto& [name, initials] : {std::pair{"setupTenant-demo", "DS"}, std::pair{"setupTenant-north", "NT"}}) {
        SCOPED_TRACE(name);
        AppIconChoiceCard* tenant = card(QString::fromLatin1(name));
        ASSERT_NE(tenant, nullptr);
        auto* logo = tenant->findChild<TenantLogo*>(QStringLiteral("setupTenantLogo"));
        ASSERT_NE(logo, nullptr);
        // It stands inside the card's round badge, as a glyph does.
        const QWidget* badge = logo->parentWidget();
        ASSERT_NE(badge, nullptr);
        EXPECT_TRUE(badge->rect().contains(logo->geometry()))
            << logo->geometry().x() << "," << logo->geometry().y() << " " << logo->width() << " in " << badge->width();
        EXPECT_LE(std::abs(logo->geometry().center().x() - badge->rect().center().x()), 1);
        EXPECT_LE(std::abs(logo->geometry().center().y() - badge->rect().center().y()), 1);
        ASSERT_TRUE(test::waitUntil([&] { return logo->state() == PictureState::failed; }));
        EXPECT_TRUE(logo->showsFallback());
        auto* monogram = logo->findChild<KitLabel*>();
        ASSERT_NE(monogram, nullptr);
        EXPECT_TRUE(monogram->isVisible());
        EXPECT_EQ(monogram->fullText(), QString::fromLatin1(initials));
    }
}

TEST_F(LocationsScreens, TheManagerMakesAFreshDeviceMainBranchsStoreTerminal)
{
    openSetup();
    toDeviceStep("setupShared");
    // A registered name, in another case, is refused without asking.
    ASSERT_TRUE(untilWithClock([this] { return holder()->state().devices.list.isLoaded(); }));
    const int checks = backend->countRequests(QStringLiteral("/api/check/device/name"));
    typeName(QStringLiteral("COUNTER 2"));
    EXPECT_FALSE(nextEnabled());
    EXPECT_EQ(setup->nameInput()->shownError(),
              QStringLiteral("A device with this name is already registered at this location. Please choose a different name."));
    EXPECT_EQ(backend->countRequests(QStringLiteral("/api/check/device/name")), checks);
    // The registered name it repeats is drawn as the clash as it is typed,
    // and no longer once the name is free.
    const auto clashes = [this] {
        QStringList names;
        for (KitLabel* chip : setup->findChildren<KitLabel*>(QStringLiteral("setupDeviceClash"))) {
            names << chip->fullText();
        }
        return names;
    };
    EXPECT_EQ(clashes(), QStringList{QStringLiteral("Counter 2")});
    // Blanks only are no name: Next waits, with nothing to say under the field.
    typeName(QStringLiteral("   "));
    EXPECT_FALSE(nextEnabled());
    EXPECT_TRUE(setup->nameInput()->shownError().isEmpty());
    EXPECT_TRUE(clashes().isEmpty());
    typeName(QStringLiteral("Till 1"));
    EXPECT_TRUE(setup->nameInput()->shownError().isEmpty());
    EXPECT_TRUE(clashes().isEmpty());
    next();
    ASSERT_TRUE(untilWithClock([this] { return setup->flow()->summaryOpen(); }));
    EXPECT_EQ(setup->primaryButton()->text(), QStringLiteral("Submit"));
    next();
    // In real time: the bind waits for the session on the clock, which a
    // poll that moves it would run out while a loaded machine answers.
    ASSERT_TRUE(test::waitUntil([this] {
        test::drainEvents();
        return setup->succeeded();
    }));
    auto* success = card<AppSuccessSheet>(QStringLiteral("setupSuccess"));
    ASSERT_NE(success, nullptr);
    EXPECT_TRUE(success->messageLabel()->text().contains(QStringLiteral("Main branch under Demo Store")));
    const AppSessionSnapshotPtr now = locator.get<AppSessionBloc>()->state().snapshot;
    EXPECT_EQ(now->deviceMode, DeviceMode::store);
    EXPECT_EQ(now->deviceName, QStringLiteral("Till 1"));
    EXPECT_EQ(router->location(), QStringLiteral("/setup")) << "the success stays until it is left";
    static_cast<AppActionButton*>(success->actionButton())->click();
    ASSERT_TRUE(untilWithClock([this] { return router->location() == resolvePath(LandingRoutes::landing); }));
}

// Compact below a window 920 wide: the compact bar and the rail across the
// top; from 920 the wide bar and the rail in its own column beside the step.
TEST_F(LocationsScreens, TheLayoutIsCompactBelowAWindow920WideAndWideFrom920)
{
    openSetup();
    struct Case {
        int width;
        bool wide;
    };
    for (const Case c : {Case{919, false}, Case{920, true}, Case{919, false}}) {
        SCOPED_TRACE(c.width);
        app->resize(c.width, 900);
        ASSERT_TRUE(untilWithClock([&] {
            return (setup->findChild<WideAppBar*>(QStringLiteral("setupBar")) != nullptr) == c.wide
                && (setup->findChild<CompactAppBar*>(QStringLiteral("setupBar")) != nullptr) != c.wide;
        }));
        test::drainEvents();
        auto* rail = setup->findChild<AppStepper*>(QStringLiteral("setupRail"));
        ASSERT_NE(rail, nullptr);
        ASSERT_TRUE(setup->primaryButton() != nullptr);
        const QRect railAt(rail->mapTo(setup, QPoint()), rail->size());
        const QRect nextAt(setup->primaryButton()->mapTo(setup, QPoint()), setup->primaryButton()->size());
        // The tenants' cells keep their most width however few they are.
        auto* tenant = setup->findChild<AppIconChoiceCard*>(QStringLiteral("setupTenant-demo"));
        ASSERT_NE(tenant, nullptr);
        EXPECT_LE(tenant->width(), c.wide ? 250 : 150);
        if (c.wide) {
            EXPECT_LE(rail->width(), 300) << "a column of its own";
            EXPECT_LT(railAt.right(), nextAt.left()) << "beside the step";
        } else {
            EXPECT_GT(rail->width(), c.width / 2) << "across the top";
            EXPECT_LT(railAt.bottom(), nextAt.top());
        }
    }
}

TEST_F(LocationsScreens, ANewStepSlidesInFromTheEndGoingForwardAndFromTheStartGoingBack)
{
    openSetup();
    card(QStringLiteral("setupTenant-demo"))->activate();
    struct Case {
        bool arabic;
        double forwardSign; // where a forward step comes from: +1 the right
    };
    for (const Case c : {Case{false, 1}, Case{true, -1}}) {
        SCOPED_TRACE(c.arabic ? "Arabic" : "English");
        InheritedScope::nearest<SettingsScope>(view)->setLocale(c.arabic ? QLocale(QLocale::Arabic)
                                                                         : QLocale(QLocale::English));
        ASSERT_TRUE(untilWithClock([this] { return !setup->stepSlideOffset().has_value() && nextEnabled(); }));
        next();
        ASSERT_TRUE(setup->stepSlideOffset().has_value()) << "the step swaps in with a slide";
        const double start = *setup->stepSlideOffset();
        EXPECT_GT(start * c.forwardSign, 0);
        clock.advance(150ms);
        test::drainEvents();
        ASSERT_TRUE(setup->stepSlideOffset().has_value());
        EXPECT_LT(std::abs(*setup->stepSlideOffset()), std::abs(start)) << "on its way in";
        EXPECT_TRUE(untilWithClock([this] { return !setup->stepSlideOffset().has_value(); }));
        setup->pressBack();
        test::drainEvents();
        ASSERT_TRUE(setup->stepSlideOffset().has_value());
        EXPECT_LT(*setup->stepSlideOffset() * c.forwardSign, 0) << "back comes from the other side";
    }
}

TEST_F(LocationsScreens, RefusalsKeepTheChoicesAndShowWhy)
{
    openSetup();
    toDeviceStep("setupPersonal");
    ASSERT_TRUE(untilWithClock([this] { return holder()->state().devices.list.isLoaded() && !transfersUnderWay(); }));
    // Someone else takes the name between the list and the check.
    RestPostOptions options;
    options.body = Json{{"id", 11}, {"version", "1"}, {"device_name", "Till 5"}, {"session_type", "multi-user"},
                        {"tenant", "demo"}};
    options.tenantOverride = QStringLiteral("demo");
    options.injectLocationId = false;
    options.accessToken = backend->store().issueToken(5, QStringLiteral("user"));
    options.usePAT = true;
    test::waitFor(HttpRestClient().post(ApiRoutes::set_location(), std::move(options)));
    typeName(QStringLiteral("till 5"));
    next();
    ASSERT_TRUE(untilWithClock([this] { return setup->flow()->nameError().has_value(); }));
    EXPECT_EQ(setup->nameInput()->shownError(), QStringLiteral("This name is already used at this location"));
    EXPECT_FALSE(nextEnabled()) << "until the name is edited";
    typeName(QStringLiteral("Till 6"));
    EXPECT_TRUE(untilWithClock([this] { return nextEnabled(); }));
    next();
    ASSERT_TRUE(untilWithClock([this] { return setup->flow()->summaryOpen(); }));
    // The bind is refused: a flash, and everything chosen stays.
    backend->addFault({.method = QStringLiteral("POST"), .path = QStringLiteral("/api/set/location"), .status = 500});
    const int flash = lastFlash();
    next();
    ASSERT_TRUE(untilWithClock([flash] { return lastFlash() > flash; }));
    EXPECT_TRUE(setup->flow()->summaryOpen());
    EXPECT_EQ(setup->nameInput()->text(), QStringLiteral("Till 6"));
    EXPECT_TRUE(holder()->state().selection.location.has_value());
    // The button takes presses again once the refusal has settled (the
    // flash can come a frame before it).
    EXPECT_TRUE(untilWithClock([this] { return nextEnabled(); })) << "Submit can be pressed again";
    EXPECT_EQ(locator.get<AppSessionBloc>()->state().snapshot->deviceMode, DeviceMode::unClaimed);
}

// A press held while the holder changes state (the tenant's locations
// loading, a choice just made arriving) is released on the control it began
// on: the page updates in place, so the card or button under the pointer is
// the one that took the press, and the tap counts.
TEST_F(LocationsScreens, APressHeldWhileTheHolderAnswersIsTakenOnRelease)
{
    openSetup();
    card(QStringLiteral("setupTenant-demo"))->activate();
    next();
    const auto reloadLocations = [this] {
        holder()->add(LocationSetupEvents::LocationsRequested{true});
        return [this] { return holder()->state().locations.list.isLoaded() && !transfersUnderWay(); };
    };
    const auto mainBranchChosen = [this] {
        holder()->add(LocationSetupEvents::LocationSelected{holder()->state().locations.list.itemsOrEmpty().front()});
        return [this] { return holder()->state().selection.location && holder()->state().selection.location->id == 11; };
    };
    struct Case {
        const char* what;
        QString control;
        // Sets the change off; answers when it has come.
        std::function<std::function<bool()>()> change;
        std::function<bool()> taken;
    };
    const std::vector<Case> cases = {
        {"the shared device card while the tenant's locations load", QStringLiteral("setupShared"), reloadLocations,
         [this] { return holder()->state().selection.isPersonalDevice == false; }},
        {"Next Step while they load again", QStringLiteral("setupNext"), reloadLocations,
         [this] { return setup->flow()->step() == 2; }},
        {"Airport kiosk's card while Main branch, tapped first, is chosen", QStringLiteral("setupLocation-12"),
         mainBranchChosen,
         [this] { return holder()->state().selection.location && holder()->state().selection.location->id == 12; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(card<QWidget>(c.control), nullptr);
        ASSERT_TRUE(untilWithClock([this] { return !setup->stepSlideOffset() && !transfersUnderWay(); }));
        const QPointer<QWidget> control = setup->findChild<QWidget*>(c.control);
        ASSERT_FALSE(control.isNull());
        // Through the window, as a pointer's would: the release goes to the
        // widget that took the press while it lives.
        QWindow* window = app->windowHandle();
        const QPoint at = window->mapFromGlobal(control->mapToGlobal(control->rect().center()));
        QTest::mousePress(window, Qt::LeftButton, {}, at);
        ASSERT_TRUE(untilWithClock(c.change()));
        test::drainEvents();
        EXPECT_FALSE(control.isNull()) << "the control under the pointer was built again";
        QTest::mouseRelease(window, Qt::LeftButton, {}, at);
        test::drainEvents();
        EXPECT_TRUE(untilWithClock(c.taken)) << "the release was no tap";
    }
}

TEST_F(LocationsScreens, LocationsLoadMoreUntilAllAreShown)
{
    backend->accounts().addLocations(QStringLiteral("demo"), 37);
    openSetup();
    card(QStringLiteral("setupTenant-demo"))->activate();
    next();
    ASSERT_TRUE(untilWithClock([this] { return setup->flow()->step() == 1; }));
    card(QStringLiteral("setupShared"))->activate();
    next();
    // Load more asks for the step's own list once the step is shown.
    ASSERT_TRUE(untilWithClock([this] { return setup->flow()->step() == 2; }));
    ASSERT_TRUE(untilWithClock([this] { return holder()->state().locations.list.isLoaded(); }));
    auto* more = card<AppActionButton>(QStringLiteral("setupLoadMore"));
    ASSERT_NE(more, nullptr) << "15 of 40";
    for (int i = 0; i < 2; ++i) {
        // Load more is pressed when it takes a press and the list is not
        // already reading its next page: the step's content takes no press
        // while it slides in, and a press the holder takes while it is still
        // busy with the step's own first read is no second page. The next
        // page shows once, whatever the press it answered.
        const size_t shown = std::min<size_t>(15u * (i + 2), 40);
        ASSERT_TRUE(untilWithClock([&] {
            if (holder()->state().locations.list.itemsOrEmpty().size() == shown) {
                return true;
            }
            more = setup->findChild<AppActionButton*>(QStringLiteral("setupLoadMore"));
            if (more != nullptr && more->isVisible() && more->isActionable()
                && !holder()->state().locations.list.isLoadingMore() && !transfersUnderWay()) {
                more->click();
            }
            return false;
        })) << holder()->state().locations.list.itemsOrEmpty().size();
        EXPECT_EQ(holder()->state().locations.list.itemsOrEmpty().size(), shown);
    }
    test::drainEvents();
    EXPECT_EQ(setup->findChild<AppActionButton*>(QStringLiteral("setupLoadMore")), nullptr) << "40 of 40";
    // A search that finds nothing says so with the text as typed.
    setup->searchBar()->setFocus();
    type(QStringLiteral("zz "));
    clock.advance(300ms);
    ASSERT_TRUE(test::waitUntil([this] {
        return holder()->state().locations.list.isLoaded() && holder()->state().locations.list.itemsOrEmpty().empty();
    }));
}

TEST_F(LocationsScreens, ThePersonalManagerMakesTheDeviceACounterFromTheSettingsAndIsWarnedOfLosingTheRight)
{
    signInByKeyboard(QStringLiteral("manager@demo.test"));
    ASSERT_TRUE(untilWithClock([this] { return page<ModeChoicePage>() != nullptr && !view->isTransitioning(); }));
    page<ModeChoicePage>()->select(ModeChoicePage::Choice::personal);
    page<ModeChoicePage>()->proceed();
    ASSERT_TRUE(untilWithClock([this] {
        const AppSessionSnapshotPtr now = locator.get<AppSessionBloc>()->state().snapshot;
        return now && now->deviceMode == DeviceMode::personal && router->location() == resolvePath(LandingRoutes::landing);
    }));
    test::waitFor(router->goTo(AdminRoutes::settingsDeviceAssignment));
    ASSERT_TRUE(untilWithClock([this] { return page<SettingsDeviceAssignmentPage>() != nullptr && !view->isTransitioning(); }));
    setup = page<SettingsDeviceAssignmentPage>()->findChild<SetupPage*>();
    ASSERT_NE(setup, nullptr) << "the settings host the real wizard";
    // It opens on the device as it is: the active tenant and personal use.
    ASSERT_TRUE(untilWithClock([this] {
        return holder()->state().selection.tenant && holder()->state().selection.tenant->id == QLatin1String("demo")
            && holder()->state().selection.isPersonalDevice == true;
    }));
    ASSERT_NO_FATAL_FAILURE(toSharedCounterSummary(QStringLiteral("Till 4")));
    EXPECT_NE(card<ZarvoBanner>(QStringLiteral("rebindOwnAccess")), nullptr)
        << "a manager by session loses the right on a shared counter";
    next();
    // In real time: the bind waits for the session on the clock, which a
    // poll that moves it would run out while a loaded machine answers.
    ASSERT_TRUE(test::waitUntil([this] {
        test::drainEvents();
        return setup->succeeded();
    }));
    EXPECT_EQ(locator.get<AppSessionBloc>()->state().snapshot->deviceMode, DeviceMode::store);
    auto* success = card<AppSuccessSheet>(QStringLiteral("setupSuccess"));
    ASSERT_NE(success, nullptr);
    static_cast<AppActionButton*>(success->actionButton())->click();
    ASSERT_TRUE(untilWithClock([this] { return router->location() == resolvePath(LandingRoutes::landing); }));
}

// Under an administrator's elevation the manager keeps a way to manage the
// device: the summary does not warn of losing it.
TEST_F(LocationsScreens, UnderAnElevationTheSummaryDoesNotWarnOfLosingTheRight)
{
    ASSERT_NO_FATAL_FAILURE(managerAtPersonalHome());
    const std::shared_ptr<AdminSessionBloc> admin = locator.get<AdminSessionBloc>();
    admin->add(AdminSessionEvents::LoginRequested{
        LoginParams{QStringLiteral("admin@demo.test"), IdentifierType::email, QStringLiteral("demo-pass")}});
    ASSERT_TRUE(test::waitUntil([&] { return admin->state().isActive(); }));
    ASSERT_NO_FATAL_FAILURE(openDeviceAssignment());
    ASSERT_NO_FATAL_FAILURE(toSharedCounterSummary(QStringLiteral("Till 4")));
    test::drainEvents();
    ASSERT_TRUE(admin->state().isActive());
    EXPECT_EQ(setup->findChild<ZarvoBanner*>(QStringLiteral("rebindOwnAccess")), nullptr);
}

// The settings around the wizard name the signed-in member in the page's
// language: the role as the program words it, the name as given, a Latin
// one isolated so that it keeps its order in an Arabic line.
TEST_F(LocationsScreens, TheDeviceAssignmentBarNamesTheMemberAndTheirRoleInThePagesLanguage)
{
    ASSERT_NO_FATAL_FAILURE(managerAtPersonalHome());
    app->resize(1400, 900);
    ASSERT_NO_FATAL_FAILURE(openDeviceAssignment());
    struct Case {
        bool arabic;
        QString role;
        QString name;
    };
    // In Arabic: behind a right-to-left mark, so the line starts at the right.
    const QString isolated = QString(QChar(0x200F)) + QChar(0x2068) + QStringLiteral("Mona Manager") + QChar(0x2069);
    for (const Case& c : {Case{false, QStringLiteral("Manager"), QStringLiteral("Mona Manager")},
                          Case{true, QStringLiteral("مدير"), isolated}}) {
        SCOPED_TRACE(c.arabic ? "Arabic" : "English");
        InheritedScope::nearest<SettingsScope>(view)->setLocale(c.arabic ? QLocale(QLocale::Arabic)
                                                                         : QLocale(QLocale::English));
        // The settings rebuild after the language changes, on a later turn.
        QString bandRole;
        WideAppBar* bar = nullptr;
        const bool bandShowsRole = untilWithClock([&] {
            auto* host = page<SettingsDeviceAssignmentPage>();
            auto* pill = host ? host->findChild<AppPill*>(QStringLiteral("settingsRole")) : nullptr;
            bandRole = pill ? pill->labelWidget()->fullText() : QString();
            bar = nullptr;
            for (WideAppBar* one : host ? host->findChildren<WideAppBar*>() : QList<WideAppBar*>()) {
                if (one->isVisible()) {
                    bar = one;
                }
            }
            return bar && bandRole.toUpper() == c.role.toUpper();
        });
        EXPECT_TRUE(bandShowsRole) << "the settings band, in capitals: " << bandRole.toStdString();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->locationName(), c.role) << "the line under the name";
        EXPECT_EQ(bar->companyName(), c.name);
    }
}

// A first personal bind ends the manager's session: "Reset app" signs out to
// the sign-in page, whose first field has the keyboard for the next account.
TEST_F(LocationsScreens, ResetAppAfterAPersonalBindOpensTheSignInPageReadyToType)
{
    openSetup();
    toDeviceStep("setupPersonal");
    typeName(QStringLiteral("Stock desk"));
    next();
    ASSERT_TRUE(untilWithClock([this] { return setup->flow()->summaryOpen(); }));
    next();
    ASSERT_TRUE(test::waitUntil([this] {
        test::drainEvents();
        return setup->succeeded();
    }));
    auto* success = card<AppSuccessSheet>(QStringLiteral("setupSuccess"));
    ASSERT_NE(success, nullptr);
    auto* reset = static_cast<AppActionButton*>(success->actionButton());
    ASSERT_EQ(reset->text(), QStringLiteral("Reset app"));
    // Pressed as a person presses it, so the keyboard starts on the button.
    reset->setFocus();
    QTest::mouseClick(reset, Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([this] {
        test::drainEvents();
        return router->location() == QStringLiteral("/login");
    }));
    auto* login = page<LoginScreen>();
    ASSERT_NE(login, nullptr);
    EXPECT_TRUE(untilWithClock([&] { return !view->isTransitioning() && signInReadyToType(login); }))
        << "the keyboard is in " << keyboardPath();
    clock.advance(std::chrono::seconds(1));
    test::drainEvents();
}

TEST_F(LocationsScreens, OnANarrowWindowTheSetupEndsInASheetOnlyItsActionCloses)
{
    app->resize(800, 900);
    openSetup();
    ASSERT_LT(setup->width(), 920);
    toDeviceStep("setupPersonal");
    typeName(QStringLiteral("Till 1"));
    next();
    ASSERT_TRUE(untilWithClock([this] { return setup->flow()->summaryOpen(); }));
    next();
    ASSERT_TRUE(test::waitUntil([this] {
        test::drainEvents();
        return setup->successSheet() != nullptr;
    }));
    ModalRoute* sheet = setup->successSheet();
    auto* success = openModal<AppSuccessSheet>();
    ASSERT_NE(success, nullptr) << "the success shows in the sheet";
    EXPECT_EQ(ModalRoute::of(success), sheet);
    EXPECT_NE(success->findChild<LanEnrolmentProgress*>(), nullptr) << "the enrolment indicator under the message";
    // Neither the barrier nor Escape closes it.
    sheet->maybeDismiss();
    QTest::keyClick(success, Qt::Key_Escape);
    test::drainEvents();
    EXPECT_FALSE(sheet->isClosing());
    EXPECT_EQ(router->location(), QStringLiteral("/setup"));
    // A first personal bind leaves the session without access: the sheet's
    // one way on signs out.
    EXPECT_EQ(static_cast<AppActionButton*>(success->actionButton())->text(), QStringLiteral("Reset app"));
    static_cast<AppActionButton*>(success->actionButton())->click();
    ASSERT_TRUE(test::waitUntil([this] {
        test::drainEvents();
        return router->location() == QStringLiteral("/login");
    }));
    EXPECT_TRUE(untilWithClock([this] { return openModal<AppSuccessSheet>() == nullptr; }));
    // The sign-in page takes the keyboard in its first field, as it does
    // when the program opens on it.
    auto* login = page<LoginScreen>();
    ASSERT_NE(login, nullptr);
    EXPECT_TRUE(untilWithClock([&] { return signInReadyToType(login); })) << "the keyboard is in " << keyboardPath();
    // The search the page cleared on its way out rests on the clock: it
    // ends before the program does.
    clock.advance(std::chrono::seconds(1));
    test::drainEvents();
}

// The settings' wizard on a store terminal, reached under an elevation.
class LocationsRebind : public LocationsScreens {
public:
    void openOnStoreTerminal()
    {
        signInByKeyboard(QStringLiteral("manager@demo.test"));
        ASSERT_TRUE(untilWithClock([this] { return page<ModeChoicePage>() != nullptr && !view->isTransitioning(); }));
        bindStoreTerminal();
        ASSERT_TRUE(untilWithClock([this] { return router->location() == resolvePath(LandingRoutes::landing); }));
        admin = locator.get<AdminSessionBloc>();
        admin->add(AdminSessionEvents::LoginRequested{
            LoginParams{QStringLiteral("admin@demo.test"), IdentifierType::email, QStringLiteral("demo-pass")}});
        ASSERT_TRUE(test::waitUntil([this] { return admin->state().isActive(); }));
        test::waitFor(router->goTo(AdminRoutes::settingsDeviceAssignment));
        ASSERT_TRUE(untilWithClock([this] {
            return page<SettingsDeviceAssignmentPage>() != nullptr && !view->isTransitioning();
        }));
        setup = page<SettingsDeviceAssignmentPage>()->findChild<SetupPage*>();
        ASSERT_NE(setup, nullptr);
        ASSERT_TRUE(untilWithClock([this] { return holder()->state().selection.tenant.has_value(); }));
    }
    [[nodiscard]] bool onWizard() const
    {
        return router->location() == resolvePath(AdminRoutes::settingsDeviceAssignment);
    }
    [[nodiscard]] ZarvoBanner* tillWarning() const { return setup->findChild<ZarvoBanner*>(QStringLiteral("rebindOpenTill")); }
    // The settings page's own back control.
    void pressHostBack()
    {
        AppBarIconButton* back = nullptr;
        for (AppBarIconButton* button : page<SettingsDeviceAssignmentPage>()->findChildren<AppBarIconButton*>()) {
            if (button->isVisible() && button->accessibleName() == QLatin1String("Back")) {
                back = button;
            }
        }
        ASSERT_NE(back, nullptr);
        back->activate();
        test::drainEvents();
    }

    std::shared_ptr<AdminSessionBloc> admin;
};

TEST_F(LocationsRebind, AnOpenTillSessionIsWarnedOfAndTheElevationEndingClosesTheWizard)
{
    openOnStoreTerminal();
    test::drainEvents();
    EXPECT_EQ(tillWarning(), nullptr) << "no till session yet";
    PosSessionsCompanion row = PosSessionsCompanion::insert(clock.now(), QStringLiteral("open"));
    const qint64 id = test::waitFor(locator.get<SessionDao>()->upsertRemoteSession(row));
    ASSERT_TRUE(untilWithClock([this] { return tillWarning() != nullptr; }));
    EXPECT_EQ(tillWarning()->messageLabel()->text(),
              QStringLiteral("A POS session is open on this device. Close it before changing the location."));
    // It only warns: the steps go on under it.
    next();
    ASSERT_TRUE(untilWithClock([this] { return setup->flow()->step() == 1; }));
    next();
    ASSERT_TRUE(untilWithClock([this] { return setup->flow()->step() == 2; }));
    // The locations shown first: the session then closes over a step that
    // adds its pages in place, and the warning must go all the same.
    ASSERT_TRUE(untilWithClock([this] {
        return holder()->state().locations.list.isLoaded() && setup->findChild<AppIconChoiceCard*>() != nullptr;
    }));
    EXPECT_NE(tillWarning(), nullptr);
    row.id = id;
    row.status = QStringLiteral("closed");
    test::waitFor(locator.get<SessionDao>()->upsertRemoteSession(row));
    // Kept, the warning would wait out the elevation, which closes the wizard.
    ASSERT_TRUE(untilWithClock([this] { return setup.isNull() || tillWarning() == nullptr; }));
    ASSERT_FALSE(setup.isNull()) << "the wizard closed with the warning still shown";
    EXPECT_EQ(tillWarning(), nullptr) << "gone once the session closed";
    // The elevation ends while choosing: the wizard closes, asking nothing.
    admin->add(AdminSessionEvents::EndRequested{});
    ASSERT_TRUE(untilWithClock([this] { return !onWizard(); }));
    EXPECT_EQ(openModal<AppConfirmModal>(), nullptr);
}

// The warning comes and goes above the step in view, which stays as it was:
// the same cards, the list scrolled where the user left it, the search typed.
TEST_F(LocationsRebind, TheTillWarningComesAndGoesOverTheStepInViewWithoutBuildingItAgain)
{
    backend->accounts().addLocations(QStringLiteral("demo"), 37);
    openOnStoreTerminal();
    next();
    ASSERT_TRUE(untilWithClock([this] { return setup->flow()->step() == 1; }));
    next();
    ASSERT_TRUE(untilWithClock([this] {
        return setup->flow()->step() == 2 && holder()->state().locations.list.isLoaded()
            && setup->findChild<AppIconChoiceCard*>(QStringLiteral("setupLocation-12")) != nullptr
            && !setup->stepSlideOffset() && !transfersUnderWay();
    }));
    test::drainEvents();
    const QPointer<QWidget> card = setup->findChild<AppIconChoiceCard*>(QStringLiteral("setupLocation-12"));
    const QPointer<QWidget> primary = setup->primaryButton();
    QPointer<QScrollArea> steps;
    for (QScrollArea* area : setup->findChildren<QScrollArea*>()) {
        if (area->isAncestorOf(card)) {
            steps = area;
        }
    }
    ASSERT_FALSE(steps.isNull());
    const QPointer<QWidget> content = steps->widget();
    ASSERT_GT(steps->verticalScrollBar()->maximum(), 40) << "15 of 40 locations overflow the step";
    steps->verticalScrollBar()->setValue(40);
    const auto unchanged = [&] {
        EXPECT_FALSE(card.isNull()) << "the location cards were built again";
        EXPECT_FALSE(primary.isNull()) << "the navigation was built again";
        EXPECT_FALSE(content.isNull()) << "the step was built again";
        ASSERT_FALSE(steps.isNull()) << "the step's scroll area was built again";
        EXPECT_EQ(steps->verticalScrollBar()->value(), 40) << "the list went back to its top";
    };
    PosSessionsCompanion row = PosSessionsCompanion::insert(clock.now(), QStringLiteral("open"));
    row.id = test::waitFor(locator.get<SessionDao>()->upsertRemoteSession(row));
    ASSERT_TRUE(untilWithClock([this] { return tillWarning() != nullptr && tillWarning()->isVisible(); }));
    test::drainEvents();
    {
        SCOPED_TRACE("the session opened");
        unchanged();
        ASSERT_FALSE(steps.isNull());
        // Above the steps.
        const QRect notice(tillWarning()->mapTo(setup, QPoint()), tillWarning()->size());
        EXPECT_LE(notice.bottom(), steps->mapTo(setup, QPoint()).y());
    }
    row.status = QStringLiteral("closed");
    test::waitFor(locator.get<SessionDao>()->upsertRemoteSession(row));
    ASSERT_TRUE(untilWithClock([this] { return setup.isNull() || tillWarning() == nullptr; }));
    ASSERT_FALSE(setup.isNull());
    test::drainEvents();
    SCOPED_TRACE("the session closed");
    unchanged();
    EXPECT_EQ(tillWarning(), nullptr);
}

// The settings' gutters make the wizard narrower than its window: the
// window's width is what decides its layout. The settings' chrome changes
// across 920 too, around the same wizard: the step reached stays.
TEST_F(LocationsRebind, TheWindowsWidthNotTheWizardsDecidesItsLayoutAndAResizeKeepsTheStep)
{
    openOnStoreTerminal();
    next();
    ASSERT_TRUE(untilWithClock([this] { return setup->flow()->step() == 1; }));
    const QPointer<SetupPage> wizard = setup;
    struct Case {
        int width;
        bool wide;
    };
    for (const Case c : {Case{940, true}, Case{919, false}, Case{920, true}}) {
        SCOPED_TRACE(c.width);
        app->resize(c.width, 900);
        ASSERT_TRUE(untilWithClock([&] { return setup.isNull() || (setup->isVisible() && setup->width() < 920); }));
        ASSERT_FALSE(setup.isNull()) << "the wizard was built again";
        test::drainEvents();
        ASSERT_EQ(setup, wizard);
        auto* rail = setup->findChild<AppStepper*>(QStringLiteral("setupRail"));
        ASSERT_NE(rail, nullptr);
        EXPECT_EQ(rail->width() <= 260, c.wide) << "the rail is " << rail->width() << " wide";
        EXPECT_LT(setup->width(), 920) << "inside the settings' gutters";
        EXPECT_EQ(setup->flow()->step(), 1);
        EXPECT_EQ(holder()->state().selection.tenant.value_or(TenantEntity{}).id, QStringLiteral("demo"));
    }
}

TEST_F(LocationsRebind, LeavingAsksOnceSomethingWasChosen)
{
    openOnStoreTerminal();
    next();
    ASSERT_TRUE(untilWithClock([this] { return setup->flow()->step() == 1; }));
    // The settings' back control asks first; cancelled, the wizard stays.
    pressHostBack();
    ASSERT_TRUE(untilWithClock([this] { return openModal<AppConfirmModal>() != nullptr; }));
    EXPECT_EQ(openModal<AppConfirmModal>()->messageLabel()->text(),
              QStringLiteral("Your selections will be discarded. This device stays bound to its current location."));
    openModal<AppConfirmModal>()->cancelButton()->click();
    ASSERT_TRUE(untilWithClock([this] { return openModal<AppConfirmModal>() == nullptr; }));
    EXPECT_TRUE(onWizard());
    EXPECT_EQ(setup->flow()->step(), 1);
    // Escape is the same back action.
    setup->primaryButton()->setFocus();
    QTest::keyClick(setup->primaryButton(), Qt::Key_Escape);
    ASSERT_TRUE(untilWithClock([this] { return openModal<AppConfirmModal>() != nullptr; }));
    EXPECT_TRUE(onWizard());
    openModal<AppConfirmModal>()->confirmButton()->click();
    ASSERT_TRUE(untilWithClock([this] { return !onWizard(); }));
}

// A host that bounds the wizard's height (the settings page's body) has it
// filled; inside a scroll area's content, which bounds nothing, the wizard
// takes four fifths of the window's height and follows the window's resizes.
TEST_F(LocationsScreens, TheRebindWizardFillsABoundedHostAndTakesFourFifthsOfTheWindowInAnUnboundedOne)
{
    const std::shared_ptr<LocationRebindWizard> wizards = locator.get<LocationRebindWizard>();
    QWidget* wizard = wizards->build(RebindHost{.onExit = [] {}, .binding = ShellHolders::read<LocationBindingBloc>(view)});
    ASSERT_NE(wizard, nullptr);
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    column->addWidget(scroll);
    auto* content = new QWidget;
    auto* inScroll = new QVBoxLayout(content);
    inScroll->setContentsMargins(0, 0, 0, 0);
    scroll->setWidget(content);
    auto* plain = new QWidget;
    auto* inPlain = new QVBoxLayout(plain);
    inPlain->setContentsMargins(0, 0, 0, 0);
    column->addWidget(plain);
    struct Case {
        const char* host;
        QVBoxLayout* into;
        int windowHeight;
        int height; // of the wizard; 0: the host's own
    };
    const std::vector<Case> cases = {
        {"a scroll area's content", inScroll, 900, 720},
        {"the same, the window taller", inScroll, 1000, 800},
        {"a column that bounds it", inPlain, 900, 0},
        {"the scroll area again", inScroll, 800, 640},
    };
    window.resize(1200, 900);
    window.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        scroll->setVisible(c.into == inScroll);
        plain->setVisible(c.into == inPlain);
        c.into->addWidget(wizard);
        window.resize(1200, c.windowHeight);
        test::drainEvents();
        window.layout()->activate();
        c.into->parentWidget()->layout()->activate();
        test::drainEvents();
        EXPECT_EQ(wizard->height(), c.height ? c.height : c.into->parentWidget()->height());
        if (c.into == inPlain) {
            EXPECT_EQ(wizard->height(), c.windowHeight) << "it fills the column";
        }
    }
    delete wizard;
}

TEST_F(LocationsScreens, ARefusedBindInTheSettingsSaysWhyOnTheSummaryAndRetryBindsOnce)
{
    ASSERT_NO_FATAL_FAILURE(managerAtPersonalHome());
    ASSERT_NO_FATAL_FAILURE(openDeviceAssignment());
    ASSERT_NO_FATAL_FAILURE(toSharedCounterSummary(QStringLiteral("Till 8")));
    backend->addFault({.method = QStringLiteral("POST"), .path = QStringLiteral("/api/set/location"), .status = 500});
    const int binds = backend->countRequests(QStringLiteral("/api/set/location"));
    const int flash = lastFlash();
    next();
    ASSERT_TRUE(test::waitUntil([this] {
        test::drainEvents();
        return setup->bindError().has_value();
    }));
    EXPECT_EQ(*setup->bindError(), QStringLiteral("Scripted failure"));
    EXPECT_EQ(lastFlash(), flash) << "the summary says it, no flash";
    EXPECT_TRUE(setup->flow()->summaryOpen());
    auto* retry = card<AppActionButton>(QStringLiteral("rebindRetry"));
    ASSERT_NE(retry, nullptr);
    EXPECT_NE(setup->findChild<ZarvoBanner*>(QStringLiteral("rebindBindError")), nullptr);
    retry->click();
    ASSERT_TRUE(test::waitUntil([this] {
        test::drainEvents();
        return setup->succeeded();
    }));
    EXPECT_EQ(backend->countRequests(QStringLiteral("/api/set/location")), binds + 2) << "the refused one, then one more";
    EXPECT_FALSE(setup->bindError().has_value());
}

} // namespace
} // namespace zarvo
