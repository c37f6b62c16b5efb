// The More menu and the More page: which entries each session sees and in
// what order, where each entry's work runs, the side sheet's header and its
// Log Out footer, and, over a signed-in courier in the composed program,
// log-out from the sheet and the page's way back to the landing page.

#include "features/composed_app.h"

#include "core/app_session/domain/app_session_snapshot.h"
#include "core/helpers/async.h"
#include "core/app_session/application/app_session_bloc.h"
#include "features/admin/view/settings_dialogs.h"
#include "features/authenticate/domain/authenticate_routes.h"
#include "features/landing/domain/landing_routes.h"
#include "features/landing/view/more_entries_view.h"
#include "features/landing/view/more_groups.h"
#include "features/landing/view/more_menu_body.h"
#include "features/landing/view/more_page.h"
#include "features/landing/view/landing_screen.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_bar/app_bar_services.h"
#include "ui/widgets/dialogs/app_confirm_modal.h"
#include "ui/widgets/dialogs/kit_dialog_parts.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/settings/app_settings_toggles.h"
#include "ui/widgets/settings/setting_row.h"

#include <QCoreApplication>

namespace zarvo {
namespace {

// Builds a tenant with the three fields these tests read. The id goes through fromLatin1 because
// it is plain ASCII; both names go through fromUtf8 because Arabic letters lie outside Latin-1 and
// would come out garbled.
TenantEntity moreTenant(const char* id, const char* en, const char* ar)
{
    TenantEntity t;
    t.id = QString::fromLatin1(id);
    t.companyNameEn = QString::fromUtf8(en);
    t.companyNameAr = QString::fromUtf8(ar);
    return t;
}

// A session for Sami Staff in the given mode, with Demo Store as the active tenant. The count
// works as a switch: 1 gives demo alone, and any number above 1 adds north once, so 3 would still
// give two tenants. New tenants go after demo, or index 0 would stop meaning Demo Store.
AppSessionSnapshot moreSession(DeviceMode mode, int tenants)
{
    AppSessionSnapshot snapshot;
    snapshot.deviceMode = mode;
    snapshot.user.name = QStringLiteral("Sami Staff");
    snapshot.tenants = {moreTenant("demo", "Demo Store", "متجر تجريبي")};
    if (tenants > 1) {
        snapshot.tenants.push_back(moreTenant("north", "North Trading", "الشمال للتجارة"));
    }
    snapshot.activeTenantIndex = 0;
    return snapshot;
}

// "Title: entry, entry" per group, in order.
QStringList moreShapeOf(const QList<MoreEntryGroup>& groups)
{
    QStringList lines;
    for (const MoreEntryGroup& group : groups) {
        QStringList labels;
        for (const MoreEntry& entry : group.entries) {
            labels << entry.label;
        }
        // A group without entries still gives a line, its title with a colon and a space, which is
        // why some expected shapes hold "Workspace: " with nothing after it.
        lines << group.title + QStringLiteral(": ") + labels.join(QStringLiteral(", "));
    }
    return lines;
}

// Each case compares the whole menu as text, so a missing, extra or moved entry fails it. The
// two-tenant rows belong together: Change Tenant appears for a personal device, but not for one
// bound for personal use or with no mode chosen, so the number of tenants alone does not bring it.
TEST(MoreGroups, EachSessionSeesItsEntriesInOrder)
{
    QWidget context;
    const QString prefs = QStringLiteral("Preferences: Theme, Language");
    struct Case {
        const char* name;
        // Left empty for the case without a session, which reaches buildMoreGroups as a null
        // pointer.
        std::optional<AppSessionSnapshot> snapshot;
        QStringList shape;
    };
    const std::vector<Case> cases{
        {"no session", std::nullopt,
         {prefs, QStringLiteral("Workspace: "), QStringLiteral("System: Settings, App Updates")}},
        {"store terminal", moreSession(DeviceMode::store, 1),
         {prefs, QStringLiteral("Workspace: Device Information"),
          QStringLiteral("System: Admin settings, Settings, App Updates")}},
        {"personal, one tenant", moreSession(DeviceMode::personal, 1),
         {prefs, QStringLiteral("Workspace: Personal information"),
          QStringLiteral("System: Settings, App Updates, Log Out")}},
        {"personal, two tenants", moreSession(DeviceMode::personal, 2),
         {prefs, QStringLiteral("Workspace: Personal information, Change Tenant"),
          QStringLiteral("System: Settings, App Updates, Log Out")}},
        {"bound for personal use, two tenants", moreSession(DeviceMode::locationPersonal, 2),
         {prefs, QStringLiteral("Workspace: Personal information"),
          QStringLiteral("System: Settings, App Updates, Log Out")}},
        {"no mode chosen", moreSession(DeviceMode::unClaimed, 2),
         {prefs, QStringLiteral("Workspace: "), QStringLiteral("System: Settings, App Updates")}},
    };
    for (const Case& c : cases) {
        // The actions and the close callback are left empty because no entry is tapped in this
        // test; only labels, flags and the version suffix are read.
        const QList<MoreEntryGroup> groups =
            buildMoreGroups(&context, c.snapshot ? &*c.snapshot : nullptr, {}, {}, QStringLiteral("v7.3.0"));
        EXPECT_EQ(moreShapeOf(groups), c.shape) << c.name;
        // An ASSERT where the shape above is only an EXPECT: the lines below index groups 0 and 2,
        // so a wrong count has to end the test before they run.
        ASSERT_EQ(groups.size(), 3) << c.name;
        EXPECT_TRUE(groups[0].hideTitleInList) << c.name;
        EXPECT_FALSE(groups[2].hideTitleInList) << c.name;
        // Only Log Out is destructive, and the version stands beside App Updates.
        for (const MoreEntry& entry : groups[2].entries) {
            // Comparing the two booleans checks both directions: Log Out must be destructive and
            // no other System entry may be. In the sessions without Log Out, every entry must
            // therefore be false.
            EXPECT_EQ(entry.destructive, entry.label == QStringLiteral("Log Out")) << c.name;
            // An absent suffix and an empty one count as the same here, so entries other than App
            // Updates may have either.
            EXPECT_EQ(entry.valueSuffix.value_or(QString()),
                      entry.label == QStringLiteral("App Updates") ? QStringLiteral("v7.3.0") : QString())
                << c.name;
        }
    }

    // Only the kinds asked for, then the opener's groups unchanged.
    MoreEntryGroup till{.title = QStringLiteral("Till"), .entries = {MoreEntry{.label = QStringLiteral("Cash In/Out")}}};
    const AppSessionSnapshot personal = moreSession(DeviceMode::personal, 1);
    // Asking for the System kind alone leaves out Preferences and also Workspace, which this
    // personal session would fill with Personal information. The Till group is not filtered by
    // kind and lands after the built ones.
    EXPECT_EQ(moreShapeOf(buildMoreGroups(&context, &personal, {}, {}, QString(), {till}, {MoreGroupKind::system})),
              (QStringList{QStringLiteral("System: Settings, App Updates, Log Out"), QStringLiteral("Till: Cash In/Out")}));
    // The Workspace group stands empty; consumers drop it.
    EXPECT_EQ(moreShapeOf(withoutEmptyGroups(buildMoreGroups(&context, nullptr, {}, {}, QString()))),
              (QStringList{prefs, QStringLiteral("System: Settings, App Updates")}));
}

// Finds the first entry with this label, or null when there is none. The pointer leads into the
// caller's list, so that list must outlive it and stay unchanged while it is used.
const MoreEntry* moreEntryNamed(const QList<MoreEntryGroup>& groups, const QString& label)
{
    for (const MoreEntryGroup& group : groups) {
        for (const MoreEntry& entry : group.entries) {
            if (entry.label == label) {
                return &entry;
            }
        }
    }
    return nullptr;
}

// Every callback writes to the one calls list, so comparing that list checks what ran, in what
// order and over which widget. The order differs by entry: Settings closes the menu and then
// opens, while Log Out asks first and closes only after a yes.
TEST(MoreGroups, AnEntryClosesTheMenuFirstAndOpensOverTheNavigatorLogOutOnlyOnceConfirmed)
{
    QWidget context;
    QWidget navigator;
    // Captured by reference in the navigator callback, so setting it to null later changes what
    // the already built entries find when they are tapped, without building the groups again.
    QWidget* shownNavigator = &navigator;
    QStringList calls;
    bool confirmAnswer = false;
    MoreActions actions{
        .navigator = [&] { return shownNavigator; },
        .openSettings = [&](QWidget* at) { calls << (at == &navigator ? QStringLiteral("settings over the navigator")
                                                                       : QStringLiteral("settings over the context")); },
        .confirmSignOut = [&](QWidget* at) -> QCoro::Task<bool> {
            calls << (at == &navigator ? QStringLiteral("confirm over the navigator") : QStringLiteral("confirm elsewhere"));
            // The answer is passed as a parameter, so it is copied into the coroutine's frame and
            // does not depend on the lambda, a temporary that is gone after this statement. The
            // coroutine never suspends and QCoro tasks start at once, so the answer is ready on
            // return and the checks can follow onTap directly.
            return [](bool answer) -> QCoro::Task<bool> { co_return answer; }(confirmAnswer);
        },
    };
    const AppSessionSnapshot personal = moreSession(DeviceMode::personal, 1);
    const QList<MoreEntryGroup> groups =
        buildMoreGroups(&context, &personal, actions, [&] { calls << QStringLiteral("close"); }, QString());
    const MoreEntry* settings = moreEntryNamed(groups, QStringLiteral("Settings"));
    const MoreEntry* logOut = moreEntryNamed(groups, QStringLiteral("Log Out"));
    // Both pointers lead into groups, which lives to the end of the test. A label that was not
    // found ends the test here, before the taps below use it.
    ASSERT_TRUE(settings && logOut);

    settings->onTap();
    EXPECT_EQ(calls, (QStringList{QStringLiteral("close"), QStringLiteral("settings over the navigator")}));
    calls.clear();
    // confirmAnswer is still false, so the question is recorded and no "close" follows it.
    logOut->onTap();
    EXPECT_EQ(calls, (QStringList{QStringLiteral("confirm over the navigator")})) << "cancelled: the menu stays";
    calls.clear();
    confirmAnswer = true;
    logOut->onTap();
    EXPECT_EQ(calls, (QStringList{QStringLiteral("confirm over the navigator"), QStringLiteral("close")}));

    // Without a navigator an entry opens over the menu's own context, and
    // log-out asks nothing.
    shownNavigator = nullptr;
    calls.clear();
    settings->onTap();
    logOut->onTap();
    // Two taps leave two records, and both come from Settings: without a navigator Log Out neither
    // asks nor closes the menu.
    EXPECT_EQ(calls, (QStringList{QStringLiteral("close"), QStringLiteral("settings over the context")}));
}

// The sheet's App Updates row: on a wide window its title carries the
// version after two spaces and its Check button checks, the row itself
// doing nothing; on a compact one the version stands beside the title and
// the row is what is pressed.
TEST(MoreMenuRows, AppUpdatesChecksByItsButtonWhenWideAndByTheRowWhenCompact)
{
    // What one window width should show: the row's title text, and whether a Check button stands
    // at its end.
    struct Case {
        int width;
        QString title;
        bool button;
    };
    for (const Case& c : {Case{1400, QStringLiteral("App Updates  v7.3.0"), true},
                          Case{500, QStringLiteral("App Updates"), false}}) {
        SCOPED_TRACE(c.width);
        QWidget window;
        window.resize(c.width, 900);
        int checks = 0;
        MoreActions actions{.checkForUpdate = [&checks](QWidget*) { ++checks; }};
        // The version is given without its "v", and the row is expected to show "v7.3.0". The body
        // is a child of the window, which deletes it at the end of each pass.
        auto* body = new MoreMenuBody({.actions = actions, .version = [] { return QStringLiteral("7.3.0"); }}, &window);
        body->resize(window.size());
        window.show();
        SettingRow* updates = nullptr;
        for (SettingRow* row : body->rows()) {
            // The row is found by its entryLabel property and not by its title, because the title
            // changes with the width: at 1400 it also holds the version.
            if (row->property("entryLabel").toString() == QStringLiteral("App Updates")) {
                updates = row;
            }
        }
        ASSERT_NE(updates, nullptr);
        EXPECT_EQ(updates->titleText(), c.title);
        // Holds at both widths. At 500 titleText is "App Updates" alone, yet the label that draws
        // it still contains the version.
        EXPECT_TRUE(updates->titleLabel()->text().contains(QStringLiteral("v7.3.0")));
        // Null when the row ends in nothing or in some other widget, so this one cast tells the
        // wide form from the compact one.
        auto* check = qobject_cast<AppActionButton*>(updates->trailing());
        EXPECT_EQ(check != nullptr, c.button);
        // Pressed four pixels from the left edge at mid-height, to hit the row itself and not the
        // button at its other end.
        QTest::mouseClick(updates, Qt::LeftButton, {}, QPoint(4, updates->height() / 2));
        EXPECT_EQ(checks, c.button ? 0 : 1) << "a press on the row";
        if (check) {
            EXPECT_EQ(check->args().label, QStringLiteral("Check"));
            check->click();
            // The press on the row left the count at 0 in the wide form, so 1 here comes from the
            // button alone.
            EXPECT_EQ(checks, 1) << "a press on Check";
        }
    }
}

// Walks the order in which the header finds its words: the opener's identity first, then the
// terminal's name and branch or the user's name and tenant, and empty text without a session. The
// store pill shows only for a store terminal whose opener gave no identity.
TEST(MoreMenuHeader, NamesTheTerminalOrTheUserAndTheOpenersIdentityWins)
{
    QWidget context;
    AppSessionSnapshot store = moreSession(DeviceMode::store, 1);
    LocationEntity branch;
    branch.nameEn = QStringLiteral("Main branch");
    branch.nameAr = QString::fromUtf8("الفرع الرئيسي");
    store.boundLocation = branch;
    store.deviceName = QStringLiteral("Till 1");
    // Copied once store is fully filled in, then stripped of its device name and branch. What is
    // left makes the fallback case: a dash for the title and the tenant's name, Demo Store, below
    // it.
    AppSessionSnapshot unnamed = store;
    unnamed.deviceName.reset();
    unnamed.boundLocation.reset();
    const AppSessionSnapshot personal = moreSession(DeviceMode::personal, 1);
    // The role is a word the header translates, "Cashier" becoming "كاشير" in Arabic, while the
    // name stays as given.
    const MoreMenuIdentity cashier{.name = QStringLiteral("Cashier Carl"), .role = QStringLiteral("Cashier")};
    struct Case {
        const char* name;
        const AppSessionSnapshot* snapshot;
        std::optional<MoreMenuIdentity> profile;
        bool arabic;
        const char* title;
        const char* subtitle;
        bool pill;
    };
    const std::vector<Case> cases{
        {"store terminal", &store, std::nullopt, false, "Till 1", "Main branch", true},
        {"store terminal in Arabic", &store, std::nullopt, true, "Till 1", "الفرع الرئيسي", true},
        {"store terminal without name or location", &unnamed, std::nullopt, false, "—", "Demo Store", true},
        {"store terminal, the opener's identity", &store, cashier, false, "Cashier Carl", "Cashier", false},
        {"store terminal, the opener's identity in Arabic", &store, cashier, true, "Cashier Carl", "كاشير", false},
        {"personal device", &personal, std::nullopt, false, "Sami Staff", "Demo Store", false},
        {"no session", nullptr, std::nullopt, false, "", "", false},
    };
    for (const Case& c : cases) {
        // Installed on the same widget for every case, English ones included, so an Arabic case
        // does not carry its language into the next.
        LocaleScope::install(&context, QLocale(c.arabic ? QLocale::Arabic : QLocale::English));
        const MoreMenuBody::Identity identity = MoreMenuBody::identityFor(&context, c.snapshot, c.profile);
        EXPECT_EQ(identity.title, QString::fromUtf8(c.title)) << c.name;
        EXPECT_EQ(identity.subtitle, QString::fromUtf8(c.subtitle)) << c.name;
        EXPECT_EQ(identity.storePill, c.pill) << c.name;
    }
}

// ---- over a signed-in courier ----

class MoreJourneyTest : public test::ComposedAppTest {
public:
    // Fixes the version the tests expect to read as "v7.3.0". It is set before the program is
    // composed, and the old value is kept because the application version belongs to the whole
    // process and would leak into later tests.
    void beforeCompose() override
    {
        m_version = QCoreApplication::applicationVersion();
        QCoreApplication::setApplicationVersion(QStringLiteral("7.3.0"));
    }
    // The base teardown runs first, so the old version returns only after the fixture's own
    // program has been dealt with.
    void TearDown() override
    {
        test::ComposedAppTest::TearDown();
        QCoreApplication::setApplicationVersion(m_version);
    }
    // Returns once the landing page is up and its transition has ended, so that what follows acts
    // on a settled page.
    void signInCourier()
    {
        signInByKeyboard(QStringLiteral("courier@demo.test"));
        ASSERT_TRUE(untilWithClock([this] { return page<LandingScreen>() != nullptr && !view->isTransitioning(); }));
    }
    // Reads the entry's own label from the property, since the visible title may also hold the
    // version. The label follows the language, so after a switch it is Arabic.
    static QStringList rowLabels(const QList<SettingRow*>& rows)
    {
        QStringList labels;
        for (SettingRow* row : rows) {
            labels << row->property("entryLabel").toString();
        }
        return labels;
    }

private:
    QString m_version;
};

TEST_F(MoreJourneyTest, TheSheetsLogOutIsItsFooterAndConfirmingSignsOutToTheSignInPage)
{
    signInCourier();
    const AppSessionSnapshotPtr snapshot = locator.get<AppSessionBloc>()->state().snapshot;
    // showMoreMenu is a callback that may be unset, so it is checked before it is called.
    ASSERT_TRUE(AppBarServices::instance().showMoreMenu);
    AppBarServices::instance().showMoreMenu(page<LandingScreen>(), {}, std::nullopt, kAllMoreGroups());
    ASSERT_TRUE(untilWithClock([this] { return openModal<MoreMenuBody>() != nullptr; }));
    MoreMenuBody* sheet = openModal<MoreMenuBody>();
    EXPECT_EQ(sheet->headerTitle(), snapshot->user.name);
    EXPECT_FALSE(sheet->showsStorePill());
    EXPECT_EQ(sheet->versionText(), QStringLiteral("v7.3.0"));
    const QStringList rows = rowLabels(sheet->rows());
    // Log Out is missing here although the System group holds it: the sheet takes it out of its
    // rows and shows it as the footer button checked below.
    EXPECT_EQ(rows, (QStringList{QStringLiteral("Theme"), QStringLiteral("Language"), QStringLiteral("Personal information"),
                                 QStringLiteral("Settings"), QStringLiteral("App Updates")}));
    ASSERT_NE(sheet->footerButton(), nullptr);
    EXPECT_EQ(sheet->footerButton()->args().label, QStringLiteral("Log Out"));

    // Cancelling leaves the sheet open and the user signed in.
    sheet->footerButton()->activate();
    ASSERT_TRUE(untilWithClock([this] { return openModal<AppConfirmModal>() != nullptr; }));
    openModal<AppConfirmModal>()->cancelButton()->click();
    ASSERT_TRUE(untilWithClock([this] { return openModal<AppConfirmModal>() == nullptr; }));
    EXPECT_EQ(openModal<MoreMenuBody>(), sheet);
    EXPECT_EQ(access().status, AuthStatus::authenticated);

    // Asked again through the footer's action (the button itself took no
    // second press after the cancelled dialog here).
    sheet->footerButton()->args().onTap();
    ASSERT_TRUE(untilWithClock([this] { return openModal<AppConfirmModal>() != nullptr; }));
    EXPECT_EQ(openModal<AppConfirmModal>()->titleLabel()->text(), QStringLiteral("Log out?"));
    openModal<AppConfirmModal>()->confirmButton()->click();
    ASSERT_TRUE(untilWithClock([this] { return router->location() == resolvePath(AuthenticateRoutes::logIn); }))
        << router->location().toStdString();
    EXPECT_TRUE(untilWithClock([this] { return openModal<MoreMenuBody>() == nullptr; }));
    // Log Out was asked for twice in this test, so a single request shows that the cancelled round
    // never reached the back-end.
    EXPECT_EQ(backend->countRequests(QStringLiteral("/api/auth/logout")), 1);
}

TEST_F(MoreJourneyTest, TheSheetsOwnLanguageToggleRewordsItInPlace)
{
    signInCourier();
    AppBarServices::instance().showMoreMenu(page<LandingScreen>(), {}, std::nullopt, kAllMoreGroups());
    ASSERT_TRUE(untilWithClock([this] { return openModal<MoreMenuBody>() != nullptr; }));
    MoreMenuBody* sheet = openModal<MoreMenuBody>();
    AppLocaleToggle* toggle = nullptr;
    for (AppLocaleToggle* shown : sheet->findChildren<AppLocaleToggle*>()) {
        // Only a toggle on show can take the click, so hidden ones among the sheet's children are
        // passed over.
        if (shown->isVisible()) {
            toggle = shown;
        }
    }
    ASSERT_NE(toggle, nullptr);
    // Its first segment is Arabic.
    QTest::mouseClick(toggle->pill()->segments()[0], Qt::LeftButton);
    // The same sheet, its rows and footer now in Arabic.
    ASSERT_TRUE(untilWithClock([&] {
        // The footer button is fetched again on every try and checked for null, so the wait does
        // not rely on the button from before the switch. Comparing the sheet's pointer shows that
        // it was reworded and not closed and opened anew.
        return openModal<MoreMenuBody>() == sheet && sheet->footerButton()
            && sheet->footerButton()->args().label == QString::fromUtf8("تسجيل الخروج");
    }));
    const QStringList rows = rowLabels(sheet->rows());
    EXPECT_EQ(rows, (QStringList{QString::fromUtf8("المظهر"), QString::fromUtf8("اللغة"), QString::fromUtf8("المعلومات الشخصية"),
                                 QString::fromUtf8("الإعدادات"), QString::fromUtf8("تحديثات التطبيق")}));
}

// The sheet's entries open their dialogs over the shell's window, outside
// the layers that carry the session: Change Tenant's switch found no session
// there and changed nothing.
TEST_F(MoreJourneyTest, TheSheetsChangeTenantSwitchesTheSession)
{
    // The manager is first asked to choose a mode, unlike the courier, so this test signs in by
    // itself and goes through that page. The mode offered there is accepted as it stands.
    signInByKeyboard(QStringLiteral("manager@demo.test"));
    ASSERT_TRUE(untilWithClock([this] { return router->location() == resolvePath(AuthenticateRoutes::modeChoice); }));
    ASSERT_TRUE(untilWithClock([this] { return view->currentPage() && !view->isTransitioning(); }));
    auto* proceed = view->currentPage()->findChild<QWidget*>(QStringLiteral("modeContinue"));
    ASSERT_NE(proceed, nullptr);
    // The key press goes to whatever has focus, so the button must have it before Return is sent.
    proceed->setFocus();
    press(Qt::Key_Return);
    ASSERT_TRUE(untilWithClock([this] { return page<LandingScreen>() != nullptr && !view->isTransitioning(); }));

    AppBarServices::instance().showMoreMenu(page<LandingScreen>(), {}, std::nullopt, kAllMoreGroups());
    ASSERT_TRUE(untilWithClock([this] { return openModal<MoreMenuBody>() != nullptr; }));
    SettingRow* row = nullptr;
    for (SettingRow* shown : openModal<MoreMenuBody>()->rows()) {
        if (shown->property("entryLabel").toString() == QStringLiteral("Change Tenant")) {
            row = shown;
        }
    }
    ASSERT_NE(row, nullptr);
    // On this row the action is taken from the button inside it, so the button is activated and
    // not the row.
    row->findChild<AppActionButton*>()->activate();
    ASSERT_TRUE(untilWithClock([this] { return openModal<ChangeTenantContent>() != nullptr; }));
    auto* switcher = openModal<ChangeTenantContent>();
    switcher->select(QStringLiteral("north"));
    switcher->save();
    // The snapshot is read from the bloc again on each try, because one taken before the save
    // would keep showing the old tenant.
    ASSERT_TRUE(untilWithClock([this] {
        const AppSessionSnapshotPtr now = locator.get<AppSessionBloc>()->state().snapshot;
        return now && now->activeTenantId() == QStringLiteral("north");
    }));
    EXPECT_TRUE(untilWithClock([] { return flashes().contains(QStringLiteral("Switched to North Trading")); }))
        << flashes().join(u'|').toStdString();
}

TEST_F(MoreJourneyTest, ThePagesLogOutIsTheLastRowOfSystemAndBackGoesToTheLandingPage)
{
    signInCourier();
    // Nothing awaits the navigation; the wait below notices its end by the page being there and at
    // rest.
    fireAndForget(router->goTo(LandingRoutes::more));
    ASSERT_TRUE(untilWithClock([this] { return page<MorePage>() != nullptr && !view->isTransitioning(); }));
    MorePage* more = page<MorePage>();
    const QList<SettingsSection*> sections = more->entries()->sections();
    // Must hold before sections[0] is read, just as the check for empty rows must come before
    // rows.back().
    ASSERT_EQ(sections.size(), 3);
    EXPECT_EQ(sections[0]->titleLabel(), nullptr) << "the Preferences group shows no title on the page";
    const QStringList rows = rowLabels(more->entries()->rows());
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_EQ(rows.back(), QStringLiteral("Log Out"));
    // Together with the check above, this shows that the page keeps Log Out as an ordinary row,
    // last and single, where the sheet moves it to its footer.
    EXPECT_EQ(rows.count(QStringLiteral("Log Out")), 1);

    // The hero collapses to the band as the list scrolls, never below it.
    EXPECT_EQ(more->heroHeight(), MorePage::kFullHeight - MorePage::kOverlap);
    // At rest the wash is taller than the hero by exactly kOverlap, the part that reaches below
    // it.
    EXPECT_EQ(more->washHeight(), MorePage::kFullHeight);

    // The page needs focus for Escape to reach it. It was entered by goTo, and Escape is still
    // expected to lead to the landing page.
    more->setFocus();
    press(Qt::Key_Escape);
    ASSERT_TRUE(untilWithClock([this] { return router->location() == resolvePath(LandingRoutes::landing); }))
        << router->location().toStdString();
}

} // namespace
} // namespace zarvo
