// The push service's entry points in the composed program (this desktop
// has no push transport, so the test calls them as the service would): a
// tap while signing in opens the page once the landing area shows, one
// older than 30 s is dropped, and a push of another tenant of a personal
// device asks first, switching only when confirmed, and one answered after
// the session moved on switches and opens nothing.

#include "features/composed_app.h"

#include "core/services/notification_push_entries.h"
#include "features/authenticate/view/mode_choice_page.h"
#include "features/notifications/view/notification_views.h"
#include "features/notifications/view/notifications_push_entries.h"
#include "ui/widgets/dialogs/app_confirm_modal.h"
#include "core/app_session/application/app_session_scope.h"
#include "ui/widgets/dialogs/kit_dialog_parts.h"

namespace zarvo {
namespace {

using namespace std::chrono_literals;

class NotificationsPush : public test::ComposedAppTest {
public:
    [[nodiscard]] QString activeTenant()
    {
        const AppSessionSnapshotPtr snapshot = locator.get<AppSessionBloc>()->state().snapshot;
        return snapshot ? snapshot->activeTenantId().value_or(QString()) : QString();
    }
    // A switch made elsewhere (the settings' tenant list), as the user would.
    void switchTenantElsewhere(const char* tenant)
    {
        AppSessionScope* scope = app->window()->findChild<AppSessionScope*>();
        ASSERT_NE(scope, nullptr);
        test::StartedTask<bool> switching(scope->switchActiveTenant(QString::fromLatin1(tenant)));
        ASSERT_TRUE(untilWithClock([&] { return switching.done(); }));
        ASSERT_TRUE(switching.take());
        ASSERT_EQ(activeTenant(), QString::fromLatin1(tenant));
    }
    [[nodiscard]] std::shared_ptr<NotificationPushEntries> entries() { return locator.get<NotificationPushEntries>(); }
    bool landed()
    {
        return untilWithClock([this] { return router->location().startsWith(QStringLiteral("/landing")); });
    }
    void signInPersonal(const char* email)
    {
        signInByKeyboard(QString::fromLatin1(email));
        ASSERT_TRUE(untilWithClock([this] {
            return (page<ModeChoicePage>() != nullptr && !view->isTransitioning()) ||
                   router->location().startsWith(QStringLiteral("/landing"));
        }));
        if (auto* choice = page<ModeChoicePage>()) {
            choice->select(ModeChoicePage::Choice::personal);
            choice->proceed();
        }
        ASSERT_TRUE(landed());
    }
};

TEST_F(NotificationsPush, ATapWhileSigningInOpensThePageOnceLandingShows)
{
    openLogin();
    EXPECT_TRUE(entries()->open());
    test::drainEvents();
    EXPECT_EQ(router->location(), QStringLiteral("/login"));
    type(QStringLiteral("helpdesk@demo.test"));
    press(Qt::Key_Tab);
    type(QStringLiteral("demo-pass"));
    press(Qt::Key_Return);
    ASSERT_TRUE(untilWithClock([this] { return router->location() == QStringLiteral("/landing/notifications"); }));
    EXPECT_TRUE(untilWithClock([this] { return page<NotificationsPage>() != nullptr; }));
}

TEST_F(NotificationsPush, ATapOlderThanThirtySecondsIsDropped)
{
    openLogin();
    EXPECT_TRUE(entries()->open());
    clock.advance(30s);
    test::drainEvents();
    type(QStringLiteral("helpdesk@demo.test"));
    press(Qt::Key_Tab);
    type(QStringLiteral("demo-pass"));
    press(Qt::Key_Return);
    ASSERT_TRUE(landed());
    for (int i = 0; i < 20; ++i) {
        clock.advance(50ms);
        test::drainEvents();
    }
    EXPECT_NE(router->location(), QStringLiteral("/landing/notifications"));
}

TEST_F(NotificationsPush, AnotherTenantsPushAsksAndSwitchesOnlyWhenConfirmed)
{
    signInPersonal("manager@demo.test");
    const auto active = [this] {
        const AppSessionSnapshotPtr snapshot = locator.get<AppSessionBloc>()->state().snapshot;
        return snapshot ? snapshot->activeTenantId().value_or(QString()) : QString();
    };
    ASSERT_EQ(active(), QStringLiteral("demo"));

    entries()->promptTenantSwitch(QStringLiteral("north"), 30s);
    AppConfirmModal* modal = nullptr;
    ASSERT_TRUE(untilWithClock([&] { return (modal = openModal<AppConfirmModal>()) != nullptr; }));
    modal->cancelButton()->click();
    ASSERT_TRUE(untilWithClock([&] { return openModal<AppConfirmModal>() == nullptr; }));
    test::drainEvents();
    EXPECT_EQ(active(), QStringLiteral("demo"));
    EXPECT_NE(router->location(), QStringLiteral("/landing/notifications"));

    entries()->promptTenantSwitch(QStringLiteral("north"), 30s);
    ASSERT_TRUE(untilWithClock([&] { return (modal = openModal<AppConfirmModal>()) != nullptr; }));
    // A second tap while the prompt is open asks nothing more.
    entries()->promptTenantSwitch(QStringLiteral("north"), 30s);
    test::drainEvents();
    int open = 0;
    for (AppConfirmModal* shown : app->window()->findChildren<AppConfirmModal*>()) {
        open += ModalRoute::of(shown) && !ModalRoute::of(shown)->isClosing() ? 1 : 0;
    }
    EXPECT_EQ(open, 1);
    modal->confirmButton()->click();
    ASSERT_TRUE(untilWithClock([&] { return active() == QStringLiteral("north"); }));
    EXPECT_TRUE(untilWithClock([this] { return router->location() == QStringLiteral("/landing/notifications"); }));
}

TEST_F(NotificationsPush, APromptAnsweredAfterTheSessionMovedOnSwitchesAndOpensNothing)
{
    signInPersonal("manager@demo.test");
    ASSERT_EQ(activeTenant(), QStringLiteral("demo"));
    entries()->promptTenantSwitch(QStringLiteral("north"), 30s);
    AppConfirmModal* modal = nullptr;
    ASSERT_TRUE(untilWithClock([&] { return (modal = openModal<AppConfirmModal>()) != nullptr; }));
    const QPointer<AppConfirmModal> prompt(modal);
    // While it is open the tenant changes and comes back: the prompt was
    // asked in a session that is gone.
    switchTenantElsewhere("north");
    switchTenantElsewhere("demo");
    ASSERT_TRUE(untilWithClock([&] { return router->location().startsWith(QStringLiteral("/landing")); }));
    const QString before = router->location();
    ASSERT_TRUE(prompt) << "the prompt stays open across the switches";
    prompt->confirmButton()->click();
    ASSERT_TRUE(untilWithClock([&] { return !locator.get<NotificationsPushEntries>()->isPrompting(); }));
    for (int i = 0; i < 20; ++i) {
        clock.advance(50ms);
        test::drainEvents();
    }
    EXPECT_EQ(activeTenant().toStdString(), "demo");
    EXPECT_EQ(router->location().toStdString(), before.toStdString());
}

} // namespace
} // namespace zarvo
