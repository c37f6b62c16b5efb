// The administrator's check and the settings page in the composed program,
// against the development back-end: who passes at once, who is asked and
// refused or let through (one sign-in however often Enter is pressed; Escape
// or closing abandons, and a late answer then grants nothing), the rows a
// session is offered and lost with the elevation, and on a shared store
// terminal the rename, the release and the e-invoicing unit's registration
// through their dialogs, each asking for the administrator first while no
// elevation is active and sending its request once after the password.

#include "features/authenticate/sign_in_app_test.h"
#include "support/log_capture.h"

#include "core/app_session/application/app_session_bloc.h"
#include "core/app_session/bearer_tokens.h"
#include "core/networking/api_routes.h"
#include "core/networking/http_rest_client.h"
#include "core/helpers/async.h"
#include "core/components/database/app_database.h"
#include "core/zatca/egs/egs_status_refresher.h"
#include "core/zatca/egs/egs_unit_store.h"
#include "core/zatca/unit/zatca_unit_cubit.h"
#include "features/admin/domain/location_binding_bloc.h"
#include "features/admin/view/device_dialogs.h"
#include "features/admin/view/zatca_unit_view.h"
#include "features/authenticate/data/sign_in_models.h"
#include "support/backend/dev_commands.h"
#include "ui/widgets/app_flash.h"
#include "ui/widgets/app_flash_message.h"
#include "ui/widgets/inputs/app_input.h"

#include <QLabel>
#include <QPointer>
#include <QTest>
#include "features/admin/application/admin_session_bloc.h"
#include "features/admin/domain/admin_gate.h"
#include "features/admin/view/admin_access_guard.h"
#include "features/admin/view/device_assignment_page.h"
#include "features/admin/view/settings_page.h"
#include "features/landing/view/landing_screen.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/dialogs/app_confirm_modal.h"
#include "ui/widgets/dialogs/kit_dialog_parts.h"
#include "ui/widgets/modal_host.h"
#include "ui/widgets/app_bar/app_bar_services.h"
#include "ui/widgets/settings/setting_row.h"
#include "ui/widgets/zarvo_banner.h"
#include "features/admin/domain/admin_routes.h"
#include "features/authenticate/domain/authenticate_routes.h"
#include "features/landing/domain/landing_routes.h"

namespace zarvo {
namespace {

class SettingsScreenTest : public test::SignInAppTest {
public:
    void TearDown() override
    {
        // A store terminal's unit keeps refreshing (reading its keys from the
        // keyring): the last refresh ends before the program does.
        if (locator.isRegistered<EgsStatusRefresher>()) {
            test::waitFor(locator.get<EgsStatusRefresher>()->refresh());
        }
        test::SignInAppTest::TearDown();
    }
    // As the base's, but the clock runs at most three seconds per wait: the
    // motion needs no more, and a wait for the back-end must not let the
    // elevation's idle time pass while the loop spins.
    bool untilWithClock(const std::function<bool()>& condition)
    {
        std::chrono::milliseconds moved{0};
        return test::waitUntil([&] {
            if (moved < std::chrono::seconds(3)) {
                clock.advance(std::chrono::milliseconds(20));
                moved += std::chrono::milliseconds(20);
            }
            return condition();
        });
    }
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
    [[nodiscard]] AppSessionSnapshotPtr snapshot() { return locator.get<AppSessionBloc>()->state().snapshot; }

    // The cashier signs in on a device then bound as a shared store terminal.
    void storeSession()
    {
        signInTo(QStringLiteral("cashier@demo.test"), LandingRoutes::landing);
        bindStoreTerminal();
        ASSERT_TRUE(untilWithClock([this] {
            const AppSessionSnapshotPtr now = snapshot();
            return now && now->deviceMode == DeviceMode::store && now->boundLocation && page<LandingScreen>();
        }));
        ASSERT_TRUE(untilWithClock([this] { return !view->isTransitioning(); }));
    }
    // The demo administrator's address and password, typed into the open
    // credentials dialog and sent.
    void typeAdministrator()
    {
        dialog()->emailInput()->lineEdit()->setFocus();
        type(QStringLiteral("admin@demo.test"));
        press(Qt::Key_Tab);
        type(QStringLiteral("demo-pass"));
        press(Qt::Key_Return);
    }
    // Admin settings from home, through the administrator's gate as the
    // More menu's entry goes: the administrator signs in on the dialog.
    void openAdminSettings()
    {
        auto* home = page<LandingScreen>();
        ASSERT_NE(home, nullptr);
        locator.get<AdminGate>()->elevatedThen(home, [this] { fireAndForget(router->push(resolvePath(AdminRoutes::settings))); });
        ASSERT_TRUE(untilWithClock([this] { return dialog() != nullptr; })) << "a store device always asks";
        typeAdministrator();
        ASSERT_TRUE(untilWithClock([this] { return page<SettingsPage>() != nullptr && !view->isTransitioning(); }));
        ASSERT_TRUE(admin()->state().isActive());
    }
    // The administrator signs in on the credentials dialog the guard opened.
    void enterAdministrator()
    {
        ASSERT_TRUE(untilWithClock([this] {
            return dialog() != nullptr && ModalRoute::of(dialog())->phase() == ModalRoute::Phase::open;
        })) << "the guard asks for an administrator";
        typeAdministrator();
        ASSERT_TRUE(untilWithClock([this] { return admin()->state().isActive() && dialog() == nullptr; }))
            << admin()->state().toString().toStdString();
    }
    // The guard's runner as the settings page hands it to its dialogs.
    ElevatedRunner guardRunner()
    {
        return [gate = locator.get<AdminGate>()](QWidget* at, std::function<void()> action) {
            gate->elevatedThen(at, std::move(action));
        };
    }
    // The unit's holder built as the settings page builds it.
    std::shared_ptr<ZatcaUnitCubit> unitHolder()
    {
        const QString tenant = snapshot()->activeTenant()->id;
        const std::shared_ptr<EgsStatusRefresher> refresher = locator.get<EgsStatusRefresher>();
        const std::shared_ptr<AppDatabase> db = locator.get<AppDatabase>();
        std::shared_ptr<EgsUnitStore> units(new EgsUnitStore(*db), [db](EgsUnitStore* store) { delete store; });
        auto cubit = makeHolder<ZatcaUnitCubit>(refresher->driverFor(tenant), refresher.get(), tenant, std::move(units));
        fireAndForget(cubit->load());
        return cubit;
    }
    // Presses an action of the unit dialog and answers its confirmation yes.
    void pressAndConfirm(const QPointer<ZatcaUnitBody>& body, const QString& name)
    {
        ASSERT_TRUE(untilWithClock([&] { return body->actionNames().contains(name); }))
            << name.toStdString() << " not in " << body->actionNames().join(u',').toStdString();
        ASSERT_TRUE(body->press(name));
        ASSERT_TRUE(untilWithClock([this] { return openModal<AppConfirmModal>() != nullptr; }));
        openModal<AppConfirmModal>()->confirmButton()->click();
        ASSERT_TRUE(untilWithClock([this] { return openModal<AppConfirmModal>() == nullptr; }));
    }
    // Presses a unit step that asks for a confirmation and then for the
    // administrator: nothing reaches `path` before the administrator signs
    // in, then its request goes once and the unit's pill shows `pill`. The
    // dialog is closed after.
    void guardedStepGoesOnce(const std::shared_ptr<ZatcaUnitCubit>& unit, const QPointer<ZatcaUnitBody>& body,
                             const QString& action, const QString& path, const QString& pill)
    {
        const int before = backend->countRequests(path);
        ASSERT_NO_FATAL_FAILURE(pressAndConfirm(body, action));
        test::drainEvents();
        EXPECT_EQ(backend->countRequests(path), before) << "the step went before the administrator signed in";
        ASSERT_NO_FATAL_FAILURE(enterAdministrator());
        ASSERT_TRUE(untilWithClock([&] {
            return backend->countRequests(path) > before && !unit->state().busy && unitText(body, "zatcaStatusPill").contains(pill);
        })) << unitText(body, "zatcaStatusPill").toStdString() << "; " << unit->state().toString().toStdString();
        test::drainEvents();
        EXPECT_EQ(backend->countRequests(path), before + 1);
        ModalRoute::of(body)->close();
        ASSERT_TRUE(untilWithClock([this] { return openModal<ZatcaUnitBody>() == nullptr; }));
    }
    // Opens the unit dialog over the home page and follows the bound
    // terminal's own registration, which it starts by itself, to the
    // accountant's step ("Waiting for OTP").
    void openUnitDialogAtTheOtpStep(const std::shared_ptr<ZatcaUnitCubit>& unit)
    {
        showZatcaUnitModal(page<LandingScreen>(), unit, guardRunner());
        ASSERT_TRUE(untilWithClock([this] { return openModal<ZatcaUnitBody>() != nullptr; }));
        const QPointer<ZatcaUnitBody> body = openModal<ZatcaUnitBody>();
        ASSERT_TRUE(untilWithClock([&] {
            if (unitText(body, "zatcaStatusPill").contains(QStringLiteral("Waiting for OTP"))) {
                return !unit->state().busy;
            }
            if (!unit->state().busy) {
                body->press(QStringLiteral("zatcaCheckAgain"));
            }
            return false;
        })) << unitText(body, "zatcaStatusPill").toStdString();
    }
    [[nodiscard]] QString unitText(const QPointer<ZatcaUnitBody>& body, const char* name) const
    {
        if (!body) {
            return {};
        }
        auto* widget = body->findChild<QWidget*>(QString::fromLatin1(name));
        if (!widget) {
            return {};
        }
        QStringList parts;
        for (auto* label : widget->findChildren<QLabel*>()) {
            parts << label->text();
        }
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            parts.prepend(label->text());
        }
        return parts.join(u'|');
    }
};

TEST_F(SettingsScreenTest, AStaffMemberIsAskedForAnAdministratorAndTheActionRunsOnceAfterwardsWithoutAsking)
{
    test::LogCapture log;
    signInTo(QStringLiteral("staff@demo.test"), LandingRoutes::landing);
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
    EXPECT_EQ(router->location(), resolvePath(LandingRoutes::landing));
    // An edit clears the refusal.
    type(QStringLiteral("x"));
    ASSERT_TRUE(untilWithClock([content] { return content->errorBanner() == nullptr; }));
    content->passwordInput()->setText(QStringLiteral("demo-pass"));
    content->passwordInput()->lineEdit()->setFocus();
    const int signIns = signInRequests();
    press(Qt::Key_Return);
    press(Qt::Key_Return);
    ASSERT_TRUE(untilWithClock([&ran] { return ran == 1; })) << admin()->state().toString().toStdString();
    EXPECT_EQ(signInRequests(), signIns + 1) << "Enter twice signs the administrator in once";
    ASSERT_TRUE(untilWithClock([this] { return dialog() == nullptr; }));
    EXPECT_TRUE(admin()->state().isActive());

    gate->elevatedThen(view->currentPage(), [&ran] { ++ran; });
    EXPECT_EQ(ran, 2) << "an active elevation runs without asking";
    EXPECT_FALSE(log.contains(QStringLiteral("wrong-pass")));
}

TEST_F(SettingsScreenTest, AManagerOnAPersonalDeviceIsAnAdministratorBySessionAndSeesTheAssignmentRow)
{
    signInByKeyboard(QStringLiteral("manager@demo.test"));
    ASSERT_TRUE(untilWithClock([this] { return router->location() == resolvePath(AuthenticateRoutes::modeChoice); }));
    ASSERT_TRUE(untilWithClock([this] { return view->currentPage() && view->currentPage()->objectName() == QStringLiteral("ModeChoicePage"); }));
    // Personal use by keyboard: the first card is chosen, Continue.
    auto* page = view->currentPage();
    auto* proceed = page->findChild<QWidget*>(QStringLiteral("modeContinue"));
    ASSERT_NE(proceed, nullptr);
    proceed->setFocus();
    press(Qt::Key_Return);
    ASSERT_TRUE(untilWithClock([this] { return router->location() == resolvePath(LandingRoutes::landing); }));

    int ran = 0;
    locator.get<AdminGate>()->elevatedThen(view->currentPage(), [&ran] { ++ran; });
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(dialog(), nullptr);

    test::waitFor(router->push(resolvePath(AdminRoutes::settings)));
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
    ASSERT_TRUE(untilWithClock([this] { return router->location() == resolvePath(LandingRoutes::landing); }));
}

TEST_F(SettingsScreenTest, EscapeOrClosingTheDialogWhileItSignsInAbandonsAndTheLateAnswerGrantsNothing)
{
    signInTo(QStringLiteral("staff@demo.test"), LandingRoutes::landing);
    auto gate = locator.get<AdminGate>();
    struct Case {
        const char* name;
        bool holdTheAnswer;
    };
    for (const Case c : {Case{"Escape on an idle dialog", false}, Case{"closed while signing in", true}}) {
        SCOPED_TRACE(c.name);
        int ran = 0;
        gate->elevatedThen(view->currentPage(), [&ran] { ++ran; });
        ASSERT_TRUE(untilWithClock([this] { return dialog() && ModalRoute::of(dialog())->phase() == ModalRoute::Phase::open; }));
        AdminCredentialsContent* content = dialog();
        if (c.holdTheAnswer) {
            devbackend::Fault held;
            held.kind = devbackend::Fault::Kind::hold;
            held.path = QStringLiteral("/api/auth/login");
            backend->addFault(held);
            content->emailInput()->setText(QStringLiteral("admin@demo.test"));
            content->passwordInput()->setText(QStringLiteral("demo-pass"));
            content->passwordInput()->lineEdit()->setFocus();
            press(Qt::Key_Return);
            ASSERT_TRUE(test::waitUntil([this] { return backend->heldCount() == 1; }));
            EXPECT_EQ(admin()->state().kind, AdminSessionState::Kind::authenticating);
        } else {
            content->emailInput()->lineEdit()->setFocus();
        }
        press(Qt::Key_Escape);
        ASSERT_TRUE(untilWithClock([this] { return dialog() == nullptr; }));
        // Back to idle before the answer comes.
        ASSERT_TRUE(untilWithClock([this] { return admin()->state().kind == AdminSessionState::Kind::idle; }))
            << admin()->state().toString().toStdString();
        if (c.holdTheAnswer) {
            backend->releaseHeld();
            ASSERT_TRUE(test::waitUntil([this] { return backend->heldCount() == 0; }));
            test::drainEvents();
            clock.advance(std::chrono::seconds(1));
            test::drainEvents();
        }
        EXPECT_EQ(ran, 0);
        EXPECT_FALSE(admin()->state().isActive()) << "a sign-in answered after the dialog closed elevates nobody";
    }
}

TEST_F(SettingsScreenTest, OnAStoreTerminalTheAdministratorRenamesTheDeviceAndReleasesItAtTheBackEnd)
{
    storeSession();
    openAdminSettings();
    auto* settings = page<SettingsPage>();
    for (const char* name : {"rowRename", "rowAssignment", "rowUnbind", "rowRotate"}) {
        EXPECT_NE(settings->findChild<SettingRow*>(QString::fromLatin1(name)), nullptr) << name;
    }
    EXPECT_EQ(settings->findChild<SettingRow*>(QStringLiteral("rowLogOut")), nullptr);
    EXPECT_EQ(settings->findChild<QWidget*>(QStringLiteral("sectionWorkspace")), nullptr);
    EXPECT_NE(settings->findChild<ZatcaUnitRow*>(), nullptr);
    const QString deviceId = *snapshot()->deviceId;

    settings->findChild<SettingRow*>(QStringLiteral("rowRename"))->findChild<AppActionButton*>()->activate();
    ASSERT_TRUE(untilWithClock([this] { return openModal<RenameDeviceContent>() != nullptr; }));
    auto* rename = openModal<RenameDeviceContent>();
    rename->input()->setText(QString());
    rename->input()->lineEdit()->setFocus();
    type(QStringLiteral("front till"));
    EXPECT_EQ(rename->input()->text(), QStringLiteral("Front Till")) << "each typed word starts in capitals";
    press(Qt::Key_Return);
    ASSERT_TRUE(untilWithClock([this] { return openModal<RenameDeviceContent>() == nullptr; }));
    EXPECT_TRUE(flashes().contains(QStringLiteral("Device renamed successfully"))) << flashes().join(u'|').toStdString();
    EXPECT_EQ(backend->countRequests(QStringLiteral("/api/device/name/change")), 1);
    ASSERT_TRUE(untilWithClock([this] { return snapshot()->deviceName == QStringLiteral("Front Till"); }));

    // Opened again, the dialog starts from the new name.
    settings = page<SettingsPage>();
    settings->findChild<SettingRow*>(QStringLiteral("rowRename"))->findChild<AppActionButton*>()->activate();
    ASSERT_TRUE(untilWithClock([this] { return openModal<RenameDeviceContent>() != nullptr; }));
    EXPECT_EQ(openModal<RenameDeviceContent>()->input()->text(), QStringLiteral("Front Till"));
    EXPECT_EQ(openModal<RenameDeviceContent>()->currentName(), QStringLiteral("Front Till"));
    press(Qt::Key_Escape);
    ASSERT_TRUE(untilWithClock([this] { return openModal<RenameDeviceContent>() == nullptr; }));

    settings = page<SettingsPage>();
    settings->findChild<SettingRow*>(QStringLiteral("rowUnbind"))->findChild<AppActionButton*>()->activate();
    ASSERT_TRUE(untilWithClock([this] { return openModal<UnbindDeviceContent>() != nullptr; }));
    auto* unbind = openModal<UnbindDeviceContent>();
    unbind->input()->lineEdit()->setFocus();
    type(deviceId);
    press(Qt::Key_Return);
    press(Qt::Key_Return);
    ASSERT_TRUE(untilWithClock([this] { return openModal<UnbindDeviceContent>() == nullptr; }))
        << unbind->errorText().value_or(QStringLiteral("no error")).toStdString() << " typed " << unbind->input()->text().toStdString()
        << " requests " << backend->countRequests(QStringLiteral("/api/delete/device/location")) << " "
        << ShellHolders::read<LocationBindingBloc>(view)->state().toString().toStdString() << " held " << backend->heldCount()
        << " session " << int(locator.get<AppSessionBloc>()->state().status);
    EXPECT_EQ(backend->countRequests(QStringLiteral("/api/delete/device/location")), 1);
    EXPECT_EQ(backend->accounts().locationTokenOf(deviceId), std::nullopt);
    // A shared terminal released is nobody's: back to the sign-in.
    ASSERT_TRUE(untilWithClock([this] { return router->location() == resolvePath(AuthenticateRoutes::logIn); }))
        << router->location().toStdString();
}

TEST_F(SettingsScreenTest, TheAssignmentPageKeepsTheElevationAndItsEndTakesTheDeviceRowsAway)
{
    storeSession();
    openAdminSettings();
    auto* settings = page<SettingsPage>();
    settings->findChild<SettingRow*>(QStringLiteral("rowAssignment"))->findChild<AppActionButton*>()->activate();
    ASSERT_TRUE(untilWithClock([this] { return page<SettingsDeviceAssignmentPage>() != nullptr && !view->isTransitioning(); }));
    auto* back = page<SettingsDeviceAssignmentPage>()->findChild<AppActionButton*>(QStringLiteral("rebindBack"));
    ASSERT_NE(back, nullptr);
    back->activate();
    ASSERT_TRUE(untilWithClock([this] { return page<SettingsPage>() != nullptr && !view->isTransitioning(); }));
    clock.advance(AdminSessionBloc::kTeardownGrace * 2);
    test::drainEvents();
    EXPECT_TRUE(admin()->state().isActive()) << "the settings page stayed open under the assignment page";
    settings = page<SettingsPage>();
    EXPECT_NE(settings->findChild<SettingRow*>(QStringLiteral("rowRename")), nullptr);

    // Five minutes without a touch end the elevation: the rows it opened go.
    clock.advance(AdminSessionBloc::kIdleTimeout + std::chrono::seconds(1));
    ASSERT_TRUE(untilWithClock([this] { return !admin()->state().isActive(); }));
    ASSERT_TRUE(untilWithClock([settings] { return settings->findChild<SettingRow*>(QStringLiteral("rowRename")) == nullptr; }));
    EXPECT_EQ(settings->findChild<SettingRow*>(QStringLiteral("rowAssignment")), nullptr);
    EXPECT_EQ(settings->findChild<ZatcaUnitRow*>(), nullptr);
    EXPECT_NE(settings->findChild<SettingRow*>(QStringLiteral("rowDeviceInfo")), nullptr);
}

// The unit's row is built again whenever its holder changes, after the page
// was: a press on the new row at 299 s still keeps the elevation alive.
TEST_F(SettingsScreenTest, APressOnTheRebuiltUnitRowKeepsTheElevationAlive)
{
    storeSession();
    openAdminSettings();
    const std::shared_ptr<ZatcaUnitCubit> unit = page<SettingsPage>()->zatcaUnit();
    ASSERT_NE(unit, nullptr);

    // The idle time starts with a press on the page's own header.
    auto* header = page<SettingsPage>()->findChild<QWidget*>(QStringLiteral("settingsBreadcrumb"));
    ASSERT_NE(header, nullptr);
    QTest::mouseClick(header, Qt::LeftButton);
    test::drainEvents();
    clock.advance(AdminSessionBloc::kIdleTimeout - std::chrono::seconds(1));
    test::drainEvents();
    ASSERT_TRUE(admin()->state().isActive());

    // At 299 s, the clock held still: the unit row as the page built it,
    // then built again by itself when its holder changed (a refresh).
    QPointer<ZatcaUnitRow> unitRow;
    QPointer<SettingRow> builtWithThePage;
    const auto pill = [&]() -> QWidget* {
        return unitRow && unitRow->row() ? unitRow->row()->findChild<QWidget*>(QStringLiteral("zatcaRowPill")) : nullptr;
    };
    ASSERT_TRUE(test::waitUntil([&] {
        auto* now = page<SettingsPage>() ? page<SettingsPage>()->findChild<ZatcaUnitRow*>() : nullptr;
        if (!now) {
            return false;
        }
        if (now != unitRow) {
            unitRow = now;
            builtWithThePage = now->row();
            if (!unit->state().busy) {
                fireAndForget(unit->refresh());
            }
        }
        return unitRow->row() != builtWithThePage && !unit->state().busy && pill() != nullptr;
    })) << unit->state().toString().toStdString();
    // Pressed at once: the page builds itself again on a session change, and
    // events let run here could take this row away before the press.
    ASSERT_TRUE(unitRow && pill());
    // The pill takes the press itself: nothing above it sees it on its way.
    QTest::mousePress(pill(), Qt::LeftButton);
    test::drainEvents();
    clock.advance(std::chrono::seconds(2));
    test::drainEvents();
    EXPECT_TRUE(admin()->state().isActive()) << "the press at 299 s counted";
}

TEST_F(SettingsScreenTest, OnAStoreTerminalTheUnitIsRegisteredRetriedAndRetiredThroughItsDialog)
{
    backend->einvoicing().setNow([] { return zarvo::clock().nowUtc(); });
    storeSession();
    openAdminSettings();
    auto* row = page<SettingsPage>()->findChild<ZatcaUnitRow*>();
    ASSERT_NE(row, nullptr);
    // The page keeps the holder; its row is built again with the page.
    const std::shared_ptr<ZatcaUnitCubit> unit = page<SettingsPage>()->zatcaUnit();
    ASSERT_EQ(row->cubit(), unit);
    row->open();
    ASSERT_TRUE(untilWithClock([this] { return openModal<ZatcaUnitBody>() != nullptr; }));
    const QPointer<ZatcaUnitBody> body = openModal<ZatcaUnitBody>();

    // A shared terminal registers its unit by itself once it is bound; the
    // dialog, asked again while the request is only sent, follows it to the
    // accountant's step. Sending the request again runs behind the
    // administrator.
    ASSERT_TRUE(untilWithClock([&] {
        if (unitText(body, "zatcaStatusPill").contains(QStringLiteral("Waiting for OTP"))) {
            return true;
        }
        if (!unit->state().busy) {
            body->press(QStringLiteral("zatcaCheckAgain"));
        }
        return false;
    })) << unitText(body, "zatcaStatusPill").toStdString();
    const int csrs = backend->countRequests(QStringLiteral("/api/zatca/egs/csr"));
    ASSERT_TRUE(untilWithClock([&] { return body->press(QStringLiteral("zatcaSendAgain")); }));
    ASSERT_TRUE(untilWithClock([&] { return backend->countRequests(QStringLiteral("/api/zatca/egs/csr")) == csrs + 1; }));

    // The back-end fails for a while: the last attempt is named and Check
    // again offered.
    devbackend::Fault down;
    down.method = QStringLiteral("GET");
    down.path = QStringLiteral("/api/zatca/egs");
    down.status = 503;
    down.times = -1;
    backend->addFault(down);
    ASSERT_TRUE(untilWithClock([&] { return !unit->state().busy && body->press(QStringLiteral("zatcaCheckAgain")); }));
    ASSERT_TRUE(untilWithClock([&] { return unitText(body, "zatcaFailureBanner").contains(QStringLiteral("Last attempt")); }))
        << unit->state().toString().toStdString() << " banner " << unitText(body, "zatcaFailureBanner").toStdString();
    EXPECT_TRUE(body->actionNames().contains(QStringLiteral("zatcaCheckAgain")));
    backend->clearFaults();

    // The accountant enters the OTP at the back-end.
    ASSERT_TRUE(devbackend::runDevCommand(*backend, QStringLiteral("enter-otp demo")).ok);
    ASSERT_TRUE(untilWithClock([&] { return body->press(QStringLiteral("zatcaCheckAgain")); }));
    // The first probes are refused: "Try again" registers anew at once.
    backend->addFault({devbackend::Fault::Kind::status, QStringLiteral("POST"), QStringLiteral("/api/zatca/egs/compliance/probes"),
                       422, R"({"message":"probe_rejected:p:hash"})"});
    pressAndConfirm(body, QStringLiteral("zatcaFinishRegistration"));
    ASSERT_TRUE(untilWithClock([&] { return body->actionNames().contains(QStringLiteral("zatcaTryAgain")); }))
        << body->actionNames().join(u',').toStdString();
    // "Try again" sends the probes again at once, without a confirmation.
    const int probes = backend->countRequests(QStringLiteral("/api/zatca/egs/compliance/probes"));
    ASSERT_TRUE(body->press(QStringLiteral("zatcaTryAgain")));
    EXPECT_EQ(openModal<AppConfirmModal>(), nullptr);
    ASSERT_TRUE(untilWithClock([&] { return backend->countRequests(QStringLiteral("/api/zatca/egs/compliance/probes")) > probes; }));
    ASSERT_TRUE(untilWithClock([&] { return unitText(body, "zatcaStatusPill").contains(QStringLiteral("Active · expires ")); }))
        << unitText(body, "zatcaStatusPill").toStdString();
    // The first sale takes counter 1 (numbered with the unit's prefix).
    EXPECT_EQ(unitText(body, "zatcaNextIcv"), QStringLiteral("Next ICV|1"));
    EXPECT_TRUE(unitText(body, "zatcaNextInvoice").endsWith(QStringLiteral("1"))) << unitText(body, "zatcaNextInvoice").toStdString();

    // The back office retires the device.
    backend->einvoicing().decommission(QStringLiteral("demo"));
    ASSERT_TRUE(untilWithClock([&] { return !unit->state().busy; }));
    test::waitFor(unit->refresh());
    pressAndConfirm(body, QStringLiteral("zatcaFinishRetiring"));
    ASSERT_TRUE(untilWithClock([&] { return unitText(body, "zatcaStatusPill").contains(QStringLiteral("Retired")); }))
        << unitText(body, "zatcaStatusPill").toStdString();

    // Leaving the settings closes the dialog with the page's holder.
    fireAndForget(router->go(resolvePath(LandingRoutes::landing)));
    ASSERT_TRUE(untilWithClock([this] { return openModal<ZatcaUnitBody>() == nullptr; }));
    EXPECT_TRUE(unit->isClosed());
}

// A shared store terminal runs without an elevation: each guarded action of
// the device dialogs asks for the administrator first, and after the right
// password its request reaches the back-end once and the dialog moves on.
TEST_F(SettingsScreenTest, OnAStoreTerminalEachGuardedDialogActionRunsOnceAfterTheAdministratorsPassword)
{
    backend->einvoicing().setNow([] { return zarvo::clock().nowUtc(); });
    storeSession();
    ASSERT_FALSE(admin()->state().isActive());
    const QString csrPath = QStringLiteral("/api/zatca/egs/csr");
    const QString renamePath = QStringLiteral("/api/device/name/change");
    const QString releasePath = QStringLiteral("/api/delete/device/location");
    const std::shared_ptr<LocationBindingBloc> binding = ShellHolders::read<LocationBindingBloc>(view);
    const std::shared_ptr<ZatcaUnitCubit> unit = unitHolder();
    const QString deviceId = *snapshot()->deviceId;
    struct Case {
        const char* name;
        QString path;
        // Opens the dialog over the home page.
        std::function<void()> open;
        // Asks for the guarded action in it.
        std::function<void()> ask;
        // What the dialog shows once the request is answered.
        std::function<bool()> movedOn;
    };
    const std::vector<Case> cases{
        {"the unit's certificate request sent again", csrPath,
         [&] { ASSERT_NO_FATAL_FAILURE(openUnitDialogAtTheOtpStep(unit)); },
         // The dialog takes the holder's state on a later turn: Send again
         // is there once it has.
         [&] {
             ASSERT_TRUE(untilWithClock([this] { return openModal<ZatcaUnitBody>()->press(QStringLiteral("zatcaSendAgain")); }));
         },
         [&] {
             // The dialog, still open, shows the request as sent.
             const ZatcaUnitState& now = unit->state();
             return !now.busy && !now.failure
                 && unitText(openModal<ZatcaUnitBody>(), "zatcaStatusPill").contains(QStringLiteral("Request sent"));
         }},
        {"the rename", renamePath,
         [&] {
             showRenameDeviceModal(page<LandingScreen>(), QString(), binding, guardRunner(),
                                   locator.get<AppSessionBloc>());
             ASSERT_TRUE(untilWithClock([this] { return openModal<RenameDeviceContent>() != nullptr; }));
         },
         [&] {
             auto* rename = openModal<RenameDeviceContent>();
             rename->input()->setText(QString());
             rename->input()->lineEdit()->setFocus();
             type(QStringLiteral("front till"));
             press(Qt::Key_Return);
         },
         [&] { return openModal<RenameDeviceContent>() == nullptr && snapshot()->deviceName == QStringLiteral("Front Till"); }},
        {"the release", releasePath,
         [&] {
             showUnbindDeviceModal(page<LandingScreen>(), deviceId, binding, guardRunner());
             ASSERT_TRUE(untilWithClock([this] { return openModal<UnbindDeviceContent>() != nullptr; }));
         },
         [&] {
             openModal<UnbindDeviceContent>()->input()->lineEdit()->setFocus();
             type(deviceId);
             press(Qt::Key_Return);
         },
         [&] { return router->location() == resolvePath(AuthenticateRoutes::logIn); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        if (HasFatalFailure()) {
            return;
        }
        const int before = backend->countRequests(c.path);
        c.ask();
        if (HasFatalFailure()) {
            return;
        }
        EXPECT_EQ(backend->countRequests(c.path), before) << "nothing is sent before the administrator signs in";
        enterAdministrator();
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(untilWithClock([&] { return backend->countRequests(c.path) > before && c.movedOn(); }))
            << "requests " << backend->countRequests(c.path) - before << "; " << admin()->state().toString().toStdString()
            << "; unit " << unit->state().toString().toStdString() << "; dialog "
            << unitText(openModal<ZatcaUnitBody>(), "zatcaStatusPill").toStdString();
        test::drainEvents();
        EXPECT_EQ(backend->countRequests(c.path), before + 1);
        // The next action asks again.
        if (admin()->state().isActive()) {
            admin()->add(AdminSessionEvents::EndRequested{});
            ASSERT_TRUE(untilWithClock([this] { return !admin()->state().isActive(); }));
        }
        if (auto* body = openModal<ZatcaUnitBody>()) {
            ModalRoute::of(body)->close();
            ASSERT_TRUE(untilWithClock([this] { return openModal<ZatcaUnitBody>() == nullptr; }));
        }
    }
    unit->close();
}

// Without an elevation, each unit step that makes or drops the signing key
// (registering again after a refused request, finishing the registration,
// trying the probes again, renewing, retiring) asks for the administrator
// first, through the real guard: a wrong password sends nothing and leaves
// the unit where it was, at the back-end too; the right one, typed over it,
// runs the step and sends its request once.
TEST_F(SettingsScreenTest, OnAStoreTerminalEachUnitKeyStepWaitsForTheAdministratorAndAWrongPasswordChangesNothing)
{
    test::LogCapture log;
    backend->einvoicing().setNow([] { return zarvo::clock().nowUtc(); });
    const QString tenant = QStringLiteral("demo");
    const QString csrPath = QStringLiteral("/api/zatca/egs/csr");
    const QString probesPath = QStringLiteral("/api/zatca/egs/compliance/probes");
    const QString retirePath = QStringLiteral("/api/zatca/egs/decommission/ack");
    // The back-end refuses the certificate request the terminal sends by
    // itself once it is bound.
    backend->addFault({devbackend::Fault::Kind::status, QStringLiteral("POST"), csrPath, 422, R"({"message":"csr_invalid"})"});
    storeSession();
    ASSERT_FALSE(admin()->state().isActive());
    const std::shared_ptr<ZatcaUnitCubit> unit = unitHolder();
    showZatcaUnitModal(page<LandingScreen>(), unit, guardRunner());
    ASSERT_TRUE(untilWithClock([this] { return openModal<ZatcaUnitBody>() != nullptr; }));
    const QPointer<ZatcaUnitBody> body = openModal<ZatcaUnitBody>();

    // Presses a guarded step (answering its confirmation yes), is refused
    // once, then signs the administrator in; the elevation ends after it.
    // Without done, the dialog is then closed instead, and nothing is sent.
    const auto step = [&](const QString& action, bool confirmed, const QString& path, const std::function<bool()>& done) {
        SCOPED_TRACE(action.toStdString());
        ASSERT_FALSE(admin()->state().isActive());
        const int before = backend->countRequests(path);
        const nlohmann::json atBackEnd = backend->einvoicing().unit(tenant);
        const std::optional<OnboardingStage> stage = unit->state().shownStage();
        if (confirmed) {
            pressAndConfirm(body, action);
        } else {
            ASSERT_TRUE(untilWithClock([&] { return !unit->state().busy && body->press(action); }));
        }
        ASSERT_TRUE(untilWithClock([this] {
            return dialog() != nullptr && ModalRoute::of(dialog())->phase() == ModalRoute::Phase::open;
        })) << "the step asks for the administrator first";
        AdminCredentialsContent* content = dialog();
        content->emailInput()->lineEdit()->setFocus();
        type(QStringLiteral("admin@demo.test"));
        press(Qt::Key_Tab);
        type(QStringLiteral("wrong-pass"));
        press(Qt::Key_Return);
        ASSERT_TRUE(untilWithClock([content] { return content->errorBanner() != nullptr; }));
        test::drainEvents();
        EXPECT_EQ(dialog(), content) << "the refusal keeps the dialog for another try";
        EXPECT_FALSE(admin()->state().isActive());
        EXPECT_EQ(backend->countRequests(path), before) << "a wrong password sent the step";
        EXPECT_FALSE(unit->state().busy);
        EXPECT_EQ(unit->state().shownStage(), stage);
        EXPECT_EQ(backend->einvoicing().unit(tenant), atBackEnd);
        if (!done) {
            press(Qt::Key_Escape);
            ASSERT_TRUE(untilWithClock([this] { return dialog() == nullptr; }));
            test::drainEvents();
            EXPECT_EQ(backend->countRequests(path), before) << "closing the refused dialog sent the step";
            EXPECT_EQ(unit->state().shownStage(), stage);
            return;
        }

        content->passwordInput()->setText(QString());
        content->passwordInput()->lineEdit()->setFocus();
        type(QStringLiteral("demo-pass"));
        press(Qt::Key_Return);
        ASSERT_TRUE(untilWithClock([&] { return backend->countRequests(path) > before && !unit->state().busy && done(); }))
            << "requests " << backend->countRequests(path) - before << "; " << unit->state().toString().toStdString();
        test::drainEvents();
        EXPECT_EQ(backend->countRequests(path), before + 1);
        admin()->add(AdminSessionEvents::EndRequested{});
        ASSERT_TRUE(untilWithClock([this] { return !admin()->state().isActive(); }));
    };
    const auto offers = [&](const char* action) {
        return [&body, action] { return body && body->actionNames().contains(QString::fromLatin1(action)); };
    };
    const auto pill = [&](const char* text) {
        return [this, &body, text] { return unitText(body, "zatcaStatusPill").contains(QString::fromUtf8(text)); };
    };

    // Refused, the request is registered again from the dialog.
    ASSERT_TRUE(untilWithClock([&] {
        if (unit->state().busy) {
            return false;
        }
        if (offers("zatcaRegisterAgain")()) {
            return true;
        }
        body->press(QStringLiteral("zatcaCheckAgain"));
        return false;
    })) << unitText(body, "zatcaStatusPill").toStdString() << "; " << body->actionNames().join(u',').toStdString();
    step(QStringLiteral("zatcaRegisterAgain"), true, csrPath, pill("Request sent"));
    if (HasFatalFailure()) {
        return;
    }
    // The accountant then enters the OTP at the back-end.
    ASSERT_TRUE(devbackend::runDevCommand(*backend, QStringLiteral("enter-otp demo")).ok);
    ASSERT_TRUE(untilWithClock([&] { return !unit->state().busy && body->press(QStringLiteral("zatcaCheckAgain")); }));
    ASSERT_TRUE(untilWithClock([&] { return !unit->state().busy && offers("zatcaFinishRegistration")(); }))
        << body->actionNames().join(u',').toStdString();

    // The first probes are refused: "Try again" follows.
    backend->addFault({devbackend::Fault::Kind::status, QStringLiteral("POST"), probesPath, 422,
                       R"({"message":"probe_rejected:p:hash"})"});
    step(QStringLiteral("zatcaFinishRegistration"), true, probesPath, offers("zatcaTryAgain"));
    if (HasFatalFailure()) {
        return;
    }
    step(QStringLiteral("zatcaTryAgain"), false, probesPath, pill("Active · expires "));
    if (HasFatalFailure()) {
        return;
    }

    // A renewal offered: renewing would make a new key and send its
    // request; refused, and the dialog closed, it does neither.
    backend->einvoicing().offerRenewal(tenant);
    test::waitFor(unit->refresh());
    ASSERT_TRUE(untilWithClock([&] { return !unit->state().busy && offers("zatcaRenew")(); }))
        << body->actionNames().join(u',').toStdString();
    step(QStringLiteral("zatcaRenew"), true, csrPath, nullptr);
    if (HasFatalFailure()) {
        return;
    }

    // The back office retires the device: the till drops its key.
    backend->einvoicing().decommission(tenant);
    test::waitFor(unit->refresh());
    ASSERT_TRUE(untilWithClock([&] { return !unit->state().busy && offers("zatcaFinishRetiring")(); }))
        << body->actionNames().join(u',').toStdString();
    step(QStringLiteral("zatcaFinishRetiring"), true, retirePath, pill("Retired"));
    EXPECT_FALSE(log.contains(QStringLiteral("wrong-pass")));
    EXPECT_FALSE(log.contains(QStringLiteral("demo-pass")));
    if (auto* open = openModal<ZatcaUnitBody>()) {
        ModalRoute::of(open)->close();
        ASSERT_TRUE(untilWithClock([this] { return openModal<ZatcaUnitBody>() == nullptr; }));
    }
    unit->close();
}

// A unit the back-end asks to register anew (a new key) offers Register
// device; on a store terminal without an elevation it asks for the
// administrator first, and the request goes once after the password.
TEST_F(SettingsScreenTest, OnAStoreTerminalRegisteringTheDeviceWaitsForTheAdministrator)
{
    backend->einvoicing().setNow([] { return zarvo::clock().nowUtc(); });
    storeSession();
    const QString csrPath = QStringLiteral("/api/zatca/egs/csr");
    const std::shared_ptr<ZatcaUnitCubit> unit = unitHolder();
    ASSERT_NO_FATAL_FAILURE(openUnitDialogAtTheOtpStep(unit));
    const QPointer<ZatcaUnitBody> body = openModal<ZatcaUnitBody>();
    backend->einvoicing().patch(QStringLiteral("demo"), nlohmann::json{{"pending_action", "generate_key"}});
    test::waitFor(unit->refresh());
    ASSERT_TRUE(untilWithClock([&] { return !unit->state().busy && body->actionNames().contains(QStringLiteral("zatcaRegister")); }))
        << body->actionNames().join(u',').toStdString();
    ASSERT_NO_FATAL_FAILURE(guardedStepGoesOnce(unit, body, QStringLiteral("zatcaRegister"), csrPath, QStringLiteral("Request sent")));
    unit->close();
}

// A renewal asked for behind the guard goes once the administrator's
// password is given: the new key's request reaches the back-end once, and
// the unit is renewing.
TEST_F(SettingsScreenTest, OnAStoreTerminalARenewalGoesOnceAfterTheAdministratorsPassword)
{
    backend->einvoicing().setNow([] { return zarvo::clock().nowUtc(); });
    storeSession();
    const QString tenant = QStringLiteral("demo");
    const QString csrPath = QStringLiteral("/api/zatca/egs/csr");
    const std::shared_ptr<ZatcaUnitCubit> unit = unitHolder();
    ASSERT_NO_FATAL_FAILURE(openUnitDialogAtTheOtpStep(unit));
    const QPointer<ZatcaUnitBody> body = openModal<ZatcaUnitBody>();
    const auto pill = [&](const char* text) { return unitText(body, "zatcaStatusPill").contains(QString::fromUtf8(text)); };
    // Registered to the end first, behind the administrator.
    ASSERT_TRUE(devbackend::runDevCommand(*backend, QStringLiteral("enter-otp demo")).ok);
    ASSERT_TRUE(untilWithClock([&] { return !unit->state().busy && body->press(QStringLiteral("zatcaCheckAgain")); }));
    ASSERT_NO_FATAL_FAILURE(pressAndConfirm(body, QStringLiteral("zatcaFinishRegistration")));
    ASSERT_NO_FATAL_FAILURE(enterAdministrator());
    ASSERT_TRUE(untilWithClock([&] { return !unit->state().busy && pill("Active · expires "); }))
        << unitText(body, "zatcaStatusPill").toStdString();
    admin()->add(AdminSessionEvents::EndRequested{});
    ASSERT_TRUE(untilWithClock([this] { return !admin()->state().isActive(); }));

    backend->einvoicing().offerRenewal(tenant);
    test::waitFor(unit->refresh());
    ASSERT_NO_FATAL_FAILURE(guardedStepGoesOnce(unit, body, QStringLiteral("zatcaRenew"), csrPath, QStringLiteral("Renewing")));
    unit->close();
}

// The elevation's end closes the unit's holder and with it the dialog; a
// press on the dialog while it goes asks for no administrator and sends
// nothing for a holder that is gone.
TEST_F(SettingsScreenTest, TheUnitDialogClosingWithTheElevationStartsNothingMore)
{
    backend->einvoicing().setNow([] { return zarvo::clock().nowUtc(); });
    storeSession();
    openAdminSettings();
    const std::shared_ptr<ZatcaUnitCubit> unit = page<SettingsPage>()->zatcaUnit();
    page<SettingsPage>()->findChild<ZatcaUnitRow*>()->open();
    ASSERT_TRUE(untilWithClock([this] { return openModal<ZatcaUnitBody>() != nullptr; }));
    const QPointer<ZatcaUnitBody> body = openModal<ZatcaUnitBody>();
    ASSERT_TRUE(untilWithClock([&] {
        if (!unit->state().busy && body->actionNames().contains(QStringLiteral("zatcaSendAgain"))) {
            return true;
        }
        if (!unit->state().busy) {
            body->press(QStringLiteral("zatcaCheckAgain"));
        }
        return false;
    })) << body->actionNames().join(u',').toStdString();
    admin()->add(AdminSessionEvents::EndRequested{});
    ASSERT_TRUE(untilWithClock([&] { return unit->isClosed(); }));
    ASSERT_TRUE(body && ModalRoute::of(body)->isClosing()) << "the dialog is on its way out";
    ASSERT_TRUE(body->press(QStringLiteral("zatcaSendAgain")));
    test::drainEvents();
    EXPECT_EQ(dialog(), nullptr) << "an administrator was asked for a holder that is gone";
    ASSERT_TRUE(untilWithClock([this] { return openModal<ZatcaUnitBody>() == nullptr && dialog() == nullptr; }));
    EXPECT_FALSE(admin()->state().isActive());
}

} // namespace
} // namespace zarvo
