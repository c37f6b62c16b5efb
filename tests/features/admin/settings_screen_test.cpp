// The administrator's check and the settings page in the composed program,
// against the development back-end: who passes at once, who is asked and
// refused or let through, and the rows a session is offered.

#include "features/composed_app.h"
#include "support/log_capture.h"

#include "core/app_session/application/app_session_bloc.h"
#include "features/admin/application/admin_session_bloc.h"
#include "features/admin/domain/admin_gate.h"
#include "features/admin/view/admin_access_guard.h"
#include "features/admin/view/settings_page.h"
#include "features/landing/view/placeholder_home_page.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/dialogs/app_confirm_modal.h"
#include "ui/widgets/dialogs/kit_dialog_parts.h"
#include "ui/widgets/modal_host.h"
#include "ui/widgets/app_bar/app_bar_services.h"
#include "ui/widgets/settings/setting_row.h"
#include "ui/widgets/zarvo_banner.h"

namespace zarvo {
namespace {

class SettingsScreenTest : public test::ComposedAppTest {
public:
    void signInTo(const QString& email, AppRoute page)
    {
        signInByKeyboard(email);
        ASSERT_TRUE(untilWithClock([&] { return router->location() == resolvePath(page); }))
            << router->location().toStdString();
        ASSERT_TRUE(untilWithClock([this] { return !view->isTransitioning() && view->currentPage(); }));
    }
    // The credentials dialog on screen, if any.
    AdminCredentialsContent* dialog()
    {
        for (auto* content : app->window()->findChildren<AdminCredentialsContent*>()) {
            if (content->isVisible() && ModalRoute::of(content) && !ModalRoute::of(content)->isClosing()) {
                return content;
            }
        }
        return nullptr;
    }
    std::shared_ptr<AdminSessionBloc> admin() { return ShellHolders::read<AdminSessionBloc>(view); }
};

TEST_F(SettingsScreenTest, AStaffMemberIsAskedForAnAdministratorAndTheActionRunsOnceAfterwardsWithoutAsking)
{
    test::LogCapture log;
    signInTo(QStringLiteral("staff@demo.test"), AppRoute::landing);
    auto gate = locator.get<AdminGate>();
    int ran = 0;
    gate->elevatedThen(view->currentPage(), [&ran] { ++ran; });
    ASSERT_TRUE(untilWithClock([this] {
        return dialog() != nullptr && ModalRoute::of(dialog())->phase() == ModalRoute::Phase::open;
    }));
    EXPECT_EQ(ran, 0);
    AdminCredentialsContent* content = dialog();
    content->emailInput()->lineEdit()->setFocus();
    type(QStringLiteral("admin@demo.test"));
    press(Qt::Key_Tab);
    type(QStringLiteral("wrong-pass"));
    press(Qt::Key_Return);
    ASSERT_TRUE(untilWithClock([content] { return content->errorBanner() != nullptr; }));
    EXPECT_EQ(ran, 0);
    // The administrator's refused password is no word on the staff member's
    // own session: nobody is signed out.
    test::drainEvents();
    EXPECT_EQ(access().status, AuthStatus::authenticated);
    EXPECT_FALSE(access().flow.isLoading()) << "a sign-out started";
    EXPECT_EQ(router->location(), resolvePath(AppRoute::landing));
    // An edit clears the refusal.
    type(QStringLiteral("x"));
    ASSERT_TRUE(untilWithClock([content] { return content->errorBanner() == nullptr; }));
    content->passwordInput()->setText(QStringLiteral("demo-pass"));
    content->passwordInput()->lineEdit()->setFocus();
    press(Qt::Key_Return);
    press(Qt::Key_Return);
    ASSERT_TRUE(untilWithClock([&ran] { return ran == 1; })) << admin()->state().toString().toStdString();
    ASSERT_TRUE(untilWithClock([this] { return dialog() == nullptr; }));
    EXPECT_TRUE(admin()->state().isActive());

    gate->elevatedThen(view->currentPage(), [&ran] { ++ran; });
    EXPECT_EQ(ran, 2) << "an active elevation runs without asking";
    EXPECT_FALSE(log.contains(QStringLiteral("wrong-pass")));
}

TEST_F(SettingsScreenTest, AManagerOnAPersonalDeviceIsAnAdministratorBySessionAndSeesTheAssignmentRow)
{
    signInByKeyboard(QStringLiteral("manager@demo.test"));
    ASSERT_TRUE(untilWithClock([this] { return router->location() == resolvePath(AppRoute::modeChoice); }));
    ASSERT_TRUE(untilWithClock([this] { return view->currentPage() && view->currentPage()->objectName() == QStringLiteral("ModeChoicePage"); }));
    // Personal use by keyboard: the first card is chosen, Continue.
    auto* page = view->currentPage();
    auto* proceed = page->findChild<QWidget*>(QStringLiteral("modeContinue"));
    ASSERT_NE(proceed, nullptr);
    proceed->setFocus();
    press(Qt::Key_Return);
    ASSERT_TRUE(untilWithClock([this] { return router->location() == resolvePath(AppRoute::landing); }));

    int ran = 0;
    locator.get<AdminGate>()->elevatedThen(view->currentPage(), [&ran] { ++ran; });
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(dialog(), nullptr);

    test::waitFor(router->push(resolvePath(AppRoute::settings)));
    ASSERT_TRUE(untilWithClock([this] { return qobject_cast<SettingsPage*>(view->currentPage()) != nullptr; }));
    auto* settings = qobject_cast<SettingsPage*>(view->currentPage());
    EXPECT_TRUE(settings->visibility().deviceAssignment);
    EXPECT_TRUE(settings->visibility().logOut);
    EXPECT_TRUE(settings->visibility().changeTenant);
    EXPECT_NE(settings->findChild<SettingRow*>(QStringLiteral("rowAssignment")), nullptr);
    EXPECT_NE(settings->findChild<SettingRow*>(QStringLiteral("rowChangeTenant")), nullptr);
    EXPECT_EQ(settings->findChild<SettingRow*>(QStringLiteral("rowRename")), nullptr);

    // Back returns home through the bar's back button.
    AppBarServices::instance().goBack(settings);
    ASSERT_TRUE(untilWithClock([this] { return router->location() == resolvePath(AppRoute::landing); }));
}

} // namespace
} // namespace zarvo
