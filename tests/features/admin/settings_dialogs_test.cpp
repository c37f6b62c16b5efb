// The settings rows' dialogs: Change Tenant (save rule, one save, the
// outcome flashed at home), Rename and Unbind over a scripted location
// binding (the match rule, the administrator check, each outcome), the key
// rotation confirmation and the personal information dialog; every quoted
// text of the device dialogs, in English and Arabic.

#include "features/admin/domain/location_binding_bloc.h"
#include "features/admin/domain/location_rebind_wizard.h"
#include "features/admin/view/device_assignment_page.h"
#include "features/admin/view/device_dialogs.h"
#include "features/admin/view/settings_dialogs.h"

#include "core/app_session/domain/app_session_snapshot.h"
#include "core/error/rest_client_exception.h"
#include "core/routing/app_route.h"
#include "support/virtual_clock.h"
#include "support/wait_for.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/app_tokens.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_flash_message.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/dialogs/app_confirm_modal.h"
#include "ui/widgets/dialogs/kit_dialog_parts.h"
#include "ui/widgets/inputs/app_input.h"
#include "ui/widgets/inputs/field_frame.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/modal_host.h"
#include "ui/widgets/zarvo_banner.h"
#include "features/admin/domain/admin_routes.h"

#include <QAbstractButton>
#include <QPointer>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using test::drainEvents;
using test::waitUntil;

// The binding's outcomes are scripted here; the real holder over the
// back-end is the settings screen test's.
class ScriptedBinding final : public LocationBindingBloc {
public:
    [[nodiscard]] const LocationBindingState& state() const override { return current; }
    // Renames and deletes are only recorded and leave the state as it was. A test plays the
    // back-end by calling set() with the outcome it wants, so it decides when a dialog sees
    // progress, failure or success.
    void add(LocationBindingEvent event) override
    {
        if (auto* rename = std::get_if<LocationBindingEvents::RenameDeviceRequested>(&event)) {
            renames << rename->deviceName;
        } else if (auto* release = std::get_if<LocationBindingEvents::DeviceLocationDeleteRequested>(&event)) {
            deletes << release->deviceId;
        } else {
            // Any event other than a rename or a delete counts as a reset and returns to the
            // default state. That goes through set(), so stateChanged is emitted again, possibly
            // while a listener is still handling the change that made it ask for the reset.
            ++resets;
            set({});
        }
    }
    void set(LocationBindingState next)
    {
        // The state is stored before the signal goes out, because a slot that calls state() must
        // find the new value.
        current = std::move(next);
        Q_EMIT stateChanged();
    }
    LocationBindingState current;
    QStringList renames;
    QStringList deletes;
    int resets = 0;
};

// The id is read as Latin-1 and the names as UTF-8, since the Arabic names are not ASCII. Other
// fields keep their defaults; the tests that need a colour set it themselves.
TenantEntity tenant(const char* id, const char* en, const char* ar)
{
    TenantEntity t;
    t.id = QString::fromLatin1(id);
    t.companyNameEn = QString::fromUtf8(en);
    t.companyNameAr = QString::fromUtf8(ar);
    return t;
}

// Each test gets a shown window with a modal host, a scripted binding and a counting elevation
// runner. The dialogs open inside that window, and the helpers find them by searching its
// children.
class SettingsDialogsTest : public ::testing::Test {
protected:
    SettingsDialogsTest()
    {
        AppMotion::setAnimationsDisabled(true);
        window.resize(1300, 860);
        ModalHost::install(&window, true);
        window.show();
        // The dialogs depend on keyboard focus, which Qt gives only within the active window.
        QApplication::setActiveWindow(&window);
        drainEvents();
    }
    ~SettingsDialogsTest() override
    {
        // Dialogs are closed while the members still exist, since they hold the binding and a
        // runner that captures this fixture. Animations are switched back on only after that, so
        // closing does not have to wait for a transition.
        ModalHost::of(&window)->dismissAll();
        drainEvents();
        AppMotion::setAnimationsDisabled(false);
    }
    // Nothing switches back within a test: once called, the window stays Arabic until another
    // locale is installed.
    void arabic() { LocaleScope::install(&window, QLocale(QLocale::Arabic)); }
    template <class T>
    T* shown()
    {
        // Returns the first content of the given type whose route is not closing, or null. A route
        // on its way out can still be in the tree, and returning its content would hand a test the
        // previous dialog instead of the new one.
        drainEvents();
        for (T* content : window.findChildren<T*>()) {
            if (ModalRoute::of(content) && !ModalRoute::of(content)->isClosing()) {
                return content;
            }
        }
        return nullptr;
    }
    // Every text on screen, for flashes.
    bool showsText(const QString& text)
    {
        drainEvents();
        // Matches on a substring. Labels must be visible to count, while flash messages are
        // matched by title or message whether visible or not.
        for (auto* label : window.findChildren<QLabel*>()) {
            if (label->isVisible() && label->text().contains(text)) {
                return true;
            }
        }
        for (auto* flash : window.findChildren<AppFlashMessage*>()) {
            if (flash->title().contains(text) || flash->message().contains(text)) {
                return true;
            }
        }
        return false;
    }
    void type(QWidget* into, const QString& text)
    {
        into->setFocus();
        QTest::keyClicks(into, text);
        drainEvents();
    }

    QWidget window;
    std::shared_ptr<ScriptedBinding> binding = std::make_shared<ScriptedBinding>();
    int elevations = 0;
    // Stands in for the administrator check: it counts the request and runs the action at once. A
    // button's effect on the binding can therefore be checked directly after activate(), and the
    // count proves that the action went through the runner.
    ElevatedRunner elevated = [this](QWidget*, std::function<void()> action) {
        ++elevations;
        action();
    };
};

// changeTenant and noTenants open the same modal; they differ in the snapshot given to it, one
// with two tenants and one with none.
enum class DeviceDialog { changeTenant, noTenants, rename, unbind, rotateKey, deviceInfo };

// One quoted text in both languages. In a given language the one must be on screen and the other
// must not, so a row's two strings have to differ.
struct DialogText {
    DeviceDialog dialog;
    const char* en;
    const char* ar;
};

// The device dialogs' own texts, as they must read.
const DialogText kDialogTexts[] = {
    {DeviceDialog::changeTenant, "Change Tenant", "تغيير المنشأة"},
    {DeviceDialog::changeTenant, "Save Changes", "حفظ التغييرات"},
    {DeviceDialog::noTenants, "Change Tenant", "تغيير المنشأة"},
    {DeviceDialog::noTenants, "No Tenants Available", "لا توجد مؤسسات متاحة"},
    {DeviceDialog::rename, "Rename Device", "إعادة تسمية الجهاز"},
    {DeviceDialog::rename, "CURRENT DEVICE", "الجهاز الحالي"},
    {DeviceDialog::rename, "Reset", "إعادة تعيين"},
    {DeviceDialog::rename, "Save Changes", "حفظ التغييرات"},
    {DeviceDialog::unbind, "Unbind this device?", "فصل هذا الجهاز؟"},
    {DeviceDialog::unbind, "This releases the device from its location and ends its session. Type the device ID below to confirm.",
     "سيؤدي هذا إلى إزالة ربط الجهاز بموقعه وإنهاء جلسته. اكتب معرّف الجهاز أدناه للتأكيد."},
    {DeviceDialog::unbind, "Device ID", "معرّف الجهاز"},
    {DeviceDialog::unbind, "The device ID does not match.", "معرّف الجهاز غير مطابق."},
    {DeviceDialog::unbind, "Cancel", "إلغاء"},
    {DeviceDialog::unbind, "Unbind", "فصل"},
    {DeviceDialog::rotateKey, "Rotate Key", "تدوير المفتاح"},
    {DeviceDialog::rotateKey, "Generate a new encryption key to keep this device secure", "أنشئ مفتاح تشفير جديدًا للحفاظ على أمان هذا الجهاز"},
    {DeviceDialog::rotateKey, "Rotate Encryption Key", "تدوير مفتاح التشفير"},
    {DeviceDialog::deviceInfo, "Device Information", "معلومات الجهاز"},
    {DeviceDialog::deviceInfo, "TENANT", "الشركة"},
    {DeviceDialog::deviceInfo, "LOCATION", "الموقع"},
    {DeviceDialog::deviceInfo, "DEVICE NAME", "اسم الجهاز"},
    {DeviceDialog::deviceInfo, "MODE", "الوضع"},
    {DeviceDialog::deviceInfo, "Shared location", "موقع مشترك"},
};

// Every text the window shows now: labels, buttons, field titles,
// placeholders, error texts and accessible names of the visible widgets.
QSet<QString> dialogTextsOf(const QWidget* root)
{
    // Whole strings are collected, so the later lookups are exact, unlike the substring match of
    // showsText(). Repeated texts collapse into one entry.
    QSet<QString> texts;
    const auto add = [&texts](const QString& text) {
        if (!text.isEmpty()) {
            texts.insert(text);
        }
    };
    for (const QWidget* w : root->findChildren<QWidget*>()) {
        // isVisible() is also false when an ancestor is hidden, so the contents of hidden panels
        // are left out.
        if (!w->isVisible()) {
            continue;
        }
        add(w->accessibleName());
        if (auto* label = qobject_cast<const QLabel*>(w)) {
            add(label->text());
        }
        // The branches are not exclusive: a widget adds its accessible name and also whatever its
        // type offers, such as a field's placeholder.
        if (auto* button = qobject_cast<const QAbstractButton*>(w)) {
            add(button->text());
        }
        if (auto* title = qobject_cast<const FieldTitle*>(w)) {
            add(title->text());
        }
        if (auto* edit = qobject_cast<const QLineEdit*>(w)) {
            add(edit->placeholderText());
        }
    }
    return texts;
}

// Each device dialog opened in each language says its quoted texts in that
// language and none of the other's.
TEST_F(SettingsDialogsTest, EveryQuotedTextOfTheDeviceDialogsReadsAsWrittenInBothLanguages)
{
    // Filled so that the change-tenant and device information dialogs have real values to show.
    // The store mode is what yields the quoted "Shared location" text.
    AppSessionSnapshot snapshot;
    snapshot.tenants = {tenant("demo", "Demo", "العرض"), tenant("acme", "Acme Foods", "أكمي")};
    snapshot.activeTenantIndex = 0;
    snapshot.deviceName = QStringLiteral("Till 1");
    snapshot.deviceMode = DeviceMode::store;
    LocationEntity branch;
    branch.nameEn = QStringLiteral("Main branch");
    branch.nameAr = QString::fromUtf8("الفرع الرئيسي");
    snapshot.boundLocation = branch;
    const AppSessionSnapshot empty;
    const std::pair<DeviceDialog, const char*> dialogs[] = {
        {DeviceDialog::changeTenant, "Change Tenant"}, {DeviceDialog::noTenants, "Change Tenant without tenants"},
        {DeviceDialog::rename, "Rename"},              {DeviceDialog::unbind, "Unbind"},
        {DeviceDialog::rotateKey, "Rotate Key"},       {DeviceDialog::deviceInfo, "Device Information"},
    };
    for (const bool inArabic : {false, true}) {
        // Installed and drained before any dialog opens, so each one is built in the language
        // under test.
        LocaleScope::install(&window, inArabic ? QLocale(QLocale::Arabic) : QLocale(QLocale::English));
        drainEvents();
        for (const auto& [dialog, name] : dialogs) {
            SCOPED_TRACE(std::string(name) + (inArabic ? " in Arabic" : " in English"));
            // Holds the rotation task outside the switch, so that it lives until the end of this
            // pass, past the point where the dialog is dismissed. For the other dialogs it stays
            // empty.
            std::optional<test::StartedTask<std::optional<bool>>> asked;
            switch (dialog) {
            case DeviceDialog::changeTenant:
                showChangeTenantModal(&window, &snapshot, {}, {});
                break;
            case DeviceDialog::noTenants:
                showChangeTenantModal(&window, &empty, {}, {});
                break;
            case DeviceDialog::rename:
                showRenameDeviceModal(&window, QStringLiteral("Till 1"), binding, elevated);
                break;
            case DeviceDialog::unbind:
                showUnbindDeviceModal(&window, QStringLiteral("DEV-7f3a"), binding, elevated);
                // The mismatch text shows for a wrong id.
                ASSERT_NE(shown<UnbindDeviceContent>(), nullptr);
                // "DEV-0000" differs from "DEV-7f3a", which brings up the error text. Without it
                // the mismatch row of the table would not be on screen.
                shown<UnbindDeviceContent>()->input()->setText(QStringLiteral("DEV-0000"));
                break;
            case DeviceDialog::rotateKey:
                asked.emplace(showRotateKeyModal(&window));
                break;
            case DeviceDialog::deviceInfo:
                showDeviceInfoModal(&window, &snapshot);
                break;
            }
            drainEvents();
            // Let the dialog's own entrance end.
            ASSERT_TRUE(waitUntil([this] {
                drainEvents();
                return !window.findChildren<ModalRoute*>().isEmpty()
                    && window.findChildren<ModalRoute*>().constLast()->phase() == ModalRoute::Phase::open;
            }));
            const QSet<QString> texts = dialogTextsOf(&window);
            for (const DialogText& quoted : kDialogTexts) {
                if (quoted.dialog == dialog) {
                    // Both directions matter: the first check finds a missing or altered text, the
                    // second a string left in the other language.
                    EXPECT_TRUE(texts.contains(QString::fromUtf8(inArabic ? quoted.ar : quoted.en))) << quoted.en;
                    EXPECT_FALSE(texts.contains(QString::fromUtf8(inArabic ? quoted.en : quoted.ar))) << quoted.en;
                }
            }
            ModalHost::of(&window)->dismissAll();
            drainEvents();
            // Waits until the tree holds no route at all. Otherwise the next pass could read the
            // old dialog's phase and collect its texts along with the new ones.
            ASSERT_TRUE(waitUntil([this] {
                drainEvents();
                return window.findChildren<ModalRoute*>().isEmpty();
            }));
        }
    }
}

TEST_F(SettingsDialogsTest, UnbindIsOfferedOnlyForTheExactDeviceIdAndFollowsEachOutcome)
{
    const QString id = QStringLiteral("DEV-7f3a");
    ModalRoute* route = showUnbindDeviceModal(&window, id, binding, elevated);
    // The route is deleted once closed: watched through a guard.
    const QPointer<ModalRoute> alive(route);
    auto* content = shown<UnbindDeviceContent>();
    ASSERT_NE(content, nullptr);
    EXPECT_FALSE(content->unbindButton()->isEnabled());

    struct Typed {
        const char* text;
        bool matches;
        bool error;
    };
    // Matching is case-sensitive and needs the full id, but ignores surrounding spaces: "
    // DEV-7f3a  " passes, "dev-7f3a" and the shortened "DEV-7f3" do not. An empty field blocks the
    // button without showing an error. The matching row stands last so that the button is enabled
    // for the step that follows.
    const Typed typed[] = {{"dev-7f3a", false, true}, {"DEV-7f3", false, true}, {"", false, false}, {"  DEV-7f3a  ", true, false}};
    for (const Typed& c : typed) {
        content->input()->setText(QString::fromLatin1(c.text));
        drainEvents();
        EXPECT_EQ(content->unbindButton()->isEnabled(), c.matches) << c.text;
        EXPECT_EQ(showsText(QStringLiteral("The device ID does not match.")), c.error) << c.text;
    }

    content->unbindButton()->activate();
    EXPECT_EQ(elevations, 1) << "the release runs behind the administrator check";
    // The request carries the id the dialog was opened with, without the spaces that are still in
    // the field.
    EXPECT_EQ(binding->deletes, QStringList{id});
    // The script now plays a release in progress. Until it ends, the button is disabled, the field
    // is read-only and Escape must not close the dialog.
    binding->set({.status = BindStatus::deleting});
    drainEvents();
    EXPECT_FALSE(content->unbindButton()->isEnabled());
    EXPECT_TRUE(content->input()->lineEdit()->isReadOnly());
    // Nothing may hold the focus once the button is disabled, so the key then goes to the window.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window, Qt::Key_Escape);
    drainEvents();
    EXPECT_FALSE(route->isClosing()) << "no Escape while deleting";

    // The language changes while the dialog is open and before the failure arrives, so the
    // two-language message has to be picked in Arabic.
    arabic();
    binding->set({.status = BindStatus::deleteFailure,
                  .failure = Failure::fromException(CustomBackendException(
                      BilingualText{QStringLiteral("Not here"), QString::fromUtf8("ليس هنا")}, 422))});
    drainEvents();
    EXPECT_EQ(content->errorText(), QString::fromUtf8("ليس هنا"));
    EXPECT_EQ(content->input()->text(), QStringLiteral("  DEV-7f3a  ")) << "the typed id is kept";
    EXPECT_FALSE(route->isClosing());

    // A failure leaves the dialog usable: the kept id still matches, so a second attempt goes
    // through and makes the recorded deletes two.
    content->unbindButton()->activate();
    EXPECT_EQ(binding->deletes.size(), 2);
    binding->set({.status = BindStatus::deleteSuccess});
    // Closing may have finished already, in which case the guard is null, or may still be under
    // way. Either counts as closed.
    ASSERT_TRUE(waitUntil([alive] { return !alive || alive->isClosing(); }));
}

TEST_F(SettingsDialogsTest, RenameSendsTheTrimmedNameOnceItDiffersAndFollowsTheOutcome)
{
    ModalRoute* route = showRenameDeviceModal(&window, QStringLiteral("Till 1"), binding, elevated);
    // The route is deleted once closed: watched through a guard.
    const QPointer<ModalRoute> alive(route);
    auto* content = shown<RenameDeviceContent>();
    ASSERT_NE(content, nullptr);
    // The field starts with the current name, so there is nothing to save yet. Saving needs a
    // trimmed text that is not empty and differs from that name: "  Till 1 " trims to the same
    // name and "   " to nothing, while " Front till " passes as "Front till".
    EXPECT_EQ(content->input()->text(), QStringLiteral("Till 1"));
    EXPECT_FALSE(content->saveButton()->isEnabled());
    content->input()->setText(QStringLiteral("  Till 1 "));
    drainEvents();
    EXPECT_FALSE(content->saveButton()->isEnabled()) << "the same name after trimming";
    content->input()->setText(QStringLiteral("   "));
    drainEvents();
    EXPECT_FALSE(content->saveButton()->isEnabled());
    content->input()->setText(QStringLiteral(" Front till "));
    drainEvents();
    ASSERT_TRUE(content->saveButton()->isEnabled());
    EXPECT_TRUE(content->resetButton()->isEnabled());

    content->saveButton()->activate();
    EXPECT_EQ(elevations, 1);
    // Trimming applies to what is sent. The field keeps its spaces, as the check after the failure
    // shows.
    EXPECT_EQ(binding->renames, QStringList{QStringLiteral("Front till")});
    binding->set({.status = BindStatus::renaming});
    drainEvents();
    EXPECT_FALSE(content->saveButton()->isEnabled());

    // A failure with no details attached must still give the general error text. The dialog then
    // sends a reset, which takes the binding back to its default state, and stays open with the
    // typed name for another try.
    binding->set({.status = BindStatus::failure});
    drainEvents();
    EXPECT_TRUE(showsText(QStringLiteral("Something went wrong!")));
    EXPECT_EQ(binding->resets, 1);
    EXPECT_FALSE(route->isClosing());
    EXPECT_EQ(content->input()->text(), QStringLiteral(" Front till "));

    content->saveButton()->activate();
    // The flash shows the dialog's own success text and not the "Renamed" carried by the state.
    // Success sends a reset as well, so the count rises to two, and this time the dialog closes.
    binding->set({.status = BindStatus::renameSuccess,
                  .message = BilingualText{QStringLiteral("Renamed"), QString::fromUtf8("تمت")},
                  .deviceName = QStringLiteral("Front till")});
    drainEvents();
    EXPECT_TRUE(showsText(QStringLiteral("Device renamed successfully")));
    EXPECT_EQ(binding->resets, 2);
    ASSERT_TRUE(waitUntil([alive] { return !alive || alive->isClosing(); }));
}

// An input emptied by hand stays empty while typing; a new current name or
// a language switch fills it again, and never overwrites what was typed.
TEST_F(SettingsDialogsTest, RenameRefillsAnEmptyInputWhenTheCurrentNameOrTheLanguageChanges)
{
    showRenameDeviceModal(&window, QStringLiteral("Till 1"), binding, elevated);
    auto* content = shown<RenameDeviceContent>();
    ASSERT_NE(content, nullptr);
    content->input()->setText(QString());
    drainEvents();
    EXPECT_EQ(content->input()->text(), QString()) << "an edit alone does not refill";

    arabic();
    drainEvents();
    EXPECT_EQ(content->input()->text(), QStringLiteral("Till 1")) << "the language switch refills it";

    // With text in the field, a new current name updates only the name on display. The refill
    // applies to an empty field alone, which the last step shows by clearing it and then changing
    // the name to "Back till".
    content->input()->setText(QStringLiteral("Typed"));
    content->setCurrentName(QStringLiteral("Front till"));
    drainEvents();
    EXPECT_EQ(content->input()->text(), QStringLiteral("Typed"));
    EXPECT_TRUE(showsText(QStringLiteral("Front till"))) << "the current name shown follows";
    EXPECT_TRUE(content->resetButton()->isEnabled());

    content->input()->setText(QString());
    content->setCurrentName(QStringLiteral("Back till"));
    drainEvents();
    EXPECT_EQ(content->input()->text(), QStringLiteral("Back till"));
    EXPECT_FALSE(content->saveButton()->isEnabled()) << "the same name as the current one";
}

// A coroutine standing in for the tenant switch. The id is taken by value so that the coroutine
// owns it; the two pointers refer to the caller's locals, which must outlive the call.
QCoro::Task<bool> answer(bool ok, int* calls, QString* asked, QString id)
{
    // QCoro tasks start running when called, so the counter and the id are already set when save()
    // returns and can be checked without waiting.
    ++*calls;
    *asked = id;
    co_return ok;
}

TEST_F(SettingsDialogsTest, ChangeTenantSavesOnceForATenantOfTheListAndFlashesTheOutcome)
{
    struct Case {
        bool arabic;
        bool ok;
        const char* flash;
    };
    const Case cases[] = {{false, true, "Switched to Acme Foods"},
                          {false, false, "Couldn't switch to Acme Foods"},
                          {true, false, "تعذّر التحويل إلى أكمي"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flash);
        // Arabic is installed for the last case only, and it stays in force for the check after
        // the loop.
        if (c.arabic) {
            arabic();
        }
        AppSessionSnapshot snapshot;
        snapshot.tenants = {tenant("demo", "Demo", "العرض"), tenant("acme", "Acme Foods", "أكمي")};
        snapshot.activeTenantIndex = 0;
        int calls = 0;
        int homes = 0;
        QString asked;
        // The callbacks capture locals of this pass by reference, which is why the dialog is
        // dismissed and events are drained before the pass ends.
        ModalRoute* route = showChangeTenantModal(
            &window, &snapshot, [&](QString id) { return answer(c.ok, &calls, &asked, id); }, [&homes] { ++homes; });
        const QPointer<ModalRoute> alive(route);
        auto* content = shown<ChangeTenantContent>();
        ASSERT_NE(content, nullptr);
        EXPECT_EQ(content->selectedId(), QStringLiteral("demo"));
        EXPECT_FALSE(content->canSave()) << "the active tenant is no switch";
        // An id that is not in the list can be selected but not saved. Calling save() regardless
        // must do nothing, so the rule holds in save() itself and not just in the state of a
        // button.
        content->select(QStringLiteral("gone"));
        EXPECT_FALSE(content->canSave()) << "a tenant not in the list cannot be saved";
        content->save();
        EXPECT_EQ(calls, 0);
        content->select(QStringLiteral("acme"));
        ASSERT_TRUE(content->canSave());
        content->save();
        // The second call arrives while the first save is already handled and must be ignored;
        // otherwise the switch would be requested twice.
        content->save();
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(asked, QStringLiteral("acme"));
        // Going home happens once per save, whatever the answer: two of the three cases fail and
        // still expect it.
        EXPECT_EQ(homes, 1);
        ASSERT_TRUE(waitUntil([alive] { return !alive || alive->isClosing(); }));
        // Looked for after the dialog has begun to close, so the outcome must be shown outside it.
        EXPECT_TRUE(showsText(QString::fromUtf8(c.flash)));
        ModalHost::of(&window)->dismissAll();
        drainEvents();
    }

    // A snapshot without tenants. The window is still Arabic from the last case, hence the Arabic
    // text.
    AppSessionSnapshot lonely;
    showChangeTenantModal(&window, &lonely, {}, {});
    EXPECT_TRUE(showsText(QString::fromUtf8("لا توجد مؤسسات متاحة")));
}

TEST_F(SettingsDialogsTest, RotateKeyAsksFirst)
{
    // The wrapper keeps the dialog's task running while the test clicks, and lets it ask for
    // completion and take the result.
    test::StartedTask<std::optional<bool>> cancelled(showRotateKeyModal(&window));
    auto* confirm = shown<AppConfirmModal>();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->titleLabel()->text(), QStringLiteral("Rotate Key"));
    confirm->cancelButton()->click();
    ASSERT_TRUE(waitUntil([&] { return cancelled.done(); }));
    // Cancelling gives a definite false, which is not the same as an empty optional.
    EXPECT_EQ(cancelled.take(), std::optional(false));
}

TEST_F(SettingsDialogsTest, DeviceInformationShowsTenantLocationNameAndModeInTheReadersLanguage)
{
    using Rows = QList<std::pair<QString, QString>>;
    // Builds a claimed device with one active tenant. The Arabic name is passed as a ready QString
    // and replaces the helper's value, so a null string reaches the entity as null; in that case
    // the Arabic dialog falls back to the English "Demo Store".
    const auto bound = [](DeviceMode mode, QString arabicName) {
        AppSessionSnapshot snapshot;
        TenantEntity demo = tenant("demo", "Demo Store", "");
        demo.companyNameAr = std::move(arabicName);
        snapshot.tenants = {demo};
        snapshot.activeTenantIndex = 0;
        LocationEntity branch;
        branch.nameEn = QStringLiteral("Main branch");
        branch.nameAr = QString::fromUtf8("الفرع الرئيسي");
        snapshot.boundLocation = branch;
        snapshot.deviceName = QStringLiteral("Till 1");
        snapshot.deviceMode = mode;
        return snapshot;
    };
    struct Case {
        const char* name;
        bool arabic;
        // The dialog receives a pointer to this snapshot. The array outlives each pass and the
        // dialog is dismissed within it, so the pointer stays valid.
        AppSessionSnapshot snapshot;
        Rows rows;
    };
    const QString dash = QStringLiteral("—");
    const Case cases[] = {
        {"a store terminal", false, bound(DeviceMode::store, QString::fromUtf8("متجر تجريبي")),
         {{"TENANT", "Demo Store"}, {"LOCATION", "Main branch"}, {"DEVICE NAME", "Till 1"}, {"MODE", "Shared location"}}},
        {"personal use", false, bound(DeviceMode::personal, QString()),
         {{"TENANT", "Demo Store"}, {"LOCATION", "Main branch"}, {"DEVICE NAME", "Till 1"}, {"MODE", "Personal Use"}}},
        {"in Arabic", true, bound(DeviceMode::locationPersonal, QString::fromUtf8("متجر تجريبي")),
         {{QString::fromUtf8("الشركة"), QString::fromUtf8("متجر تجريبي")},
          {QString::fromUtf8("الموقع"), QString::fromUtf8("الفرع الرئيسي")},
          {QString::fromUtf8("اسم الجهاز"), "Till 1"},
          {QString::fromUtf8("الوضع"), QString::fromUtf8("موقع — تسجيل دخول شخصي")}}},
        {"in Arabic without an Arabic name", true, bound(DeviceMode::store, QString()),
         {{QString::fromUtf8("الشركة"), "Demo Store"},
          {QString::fromUtf8("الموقع"), QString::fromUtf8("الفرع الرئيسي")},
          {QString::fromUtf8("اسم الجهاز"), "Till 1"},
          {QString::fromUtf8("الوضع"), QString::fromUtf8("موقع مشترك")}}},
        {"in Arabic with an empty Arabic name", true, bound(DeviceMode::store, QStringLiteral("")),
         {{QString::fromUtf8("الشركة"), dash},
          {QString::fromUtf8("الموقع"), QString::fromUtf8("الفرع الرئيسي")},
          {QString::fromUtf8("اسم الجهاز"), "Till 1"},
          {QString::fromUtf8("الوضع"), QString::fromUtf8("موقع مشترك")}}},
        {"an unclaimed device", false, AppSessionSnapshot{},
         {{"TENANT", dash}, {"LOCATION", dash}, {"DEVICE NAME", dash}, {"MODE", dash}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocaleScope::install(&window, c.arabic ? QLocale(QLocale::Arabic) : QLocale(QLocale::English));
        drainEvents();
        showDeviceInfoModal(&window, &c.snapshot);
        auto* content = shown<DeviceInfoContent>();
        ASSERT_NE(content, nullptr);
        // Compares titles, values and order together: tenant, location, device name, mode. An
        // unclaimed device keeps all four rows, each with a dash.
        EXPECT_EQ(content->rows(), c.rows);
        ModalHost::of(&window)->dismissAll();
        drainEvents();
    }
    // A null snapshot is accepted as well and still gives four rows. This content lives on the
    // stack with the window as its parent; it is destroyed first and takes itself off the parent's
    // list, so it is not deleted twice.
    DeviceInfoContent none(nullptr, &window);
    EXPECT_EQ(none.rows().size(), 4);
    EXPECT_EQ(none.rows()[3].second, dash) << "no session: no mode";
}

TEST_F(SettingsDialogsTest, TheDeviceIdPlateCopiesAndKeepsItsTickUntilAfterTheLastTap)
{
    test::VirtualClock clock;
    auto* plate = new DeviceIdPlate(QStringLiteral("DEV-7f3a"), &window);
    plate->show();
    QTest::mouseClick(plate, Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("DEV-7f3a"));
    EXPECT_TRUE(plate->isCopied());
    EXPECT_TRUE(showsText(QStringLiteral("Copied")));
    // The first tap alone would expire at 1600 ms. The second comes at 1000, by keyboard this
    // time, and moves the end to 2600: at 2000 the tick still stands, at 2700 it is gone.
    clock.advance(std::chrono::milliseconds(1000));
    plate->setFocus();
    QTest::keyClick(plate, Qt::Key_Return);
    clock.advance(std::chrono::milliseconds(1000));
    drainEvents();
    EXPECT_TRUE(plate->isCopied()) << "the second tap restarts the 1.6 s";
    clock.advance(std::chrono::milliseconds(700));
    drainEvents();
    EXPECT_FALSE(plate->isCopied());
    delete plate;
    // Time runs on after the plate is deleted, so a timer still aimed at it would fire here.
    clock.advance(std::chrono::milliseconds(5000));
    drainEvents();
}

TEST_F(SettingsDialogsTest, ThePlateTakesThePrimaryTintOver200MillisecondsAndCrossFadesToTheTickIn120)
{
    test::VirtualClock clock;
    // The fixture turned animations off; this test needs the transitions to run so that it can
    // look at them part-way.
    AppMotion::setAnimationsDisabled(false);
    auto* plate = new DeviceIdPlate(QStringLiteral("DEV-7f3a"), &window);
    plate->show();
    drainEvents();
    const QColor resting = plate->restingFill(false);
    const QColor copied = plate->restingFill(true);
    // With equal fills, the checks for being between the two colours would mean nothing.
    ASSERT_NE(resting, copied);
    EXPECT_EQ(plate->currentFill(), resting);
    EXPECT_EQ(plate->tickShare(), 0.0);

    plate->copy();
    // The copy is at 0 ms. At 60 the 120 ms cross-fade is part-way; at 130 it is complete while
    // the 200 ms fill is still between its two colours; at 210 the fill has arrived too.
    clock.advance(std::chrono::milliseconds(60));
    drainEvents();
    EXPECT_GT(plate->tickShare(), 0.0);
    EXPECT_LT(plate->tickShare(), 1.0) << "half-way through the cross-fade";
    clock.advance(std::chrono::milliseconds(70));
    drainEvents();
    EXPECT_EQ(plate->tickShare(), 1.0) << "the tick stands after 120 ms";
    EXPECT_NE(plate->currentFill(), copied) << "the fill takes 200 ms";
    EXPECT_NE(plate->currentFill(), resting);
    clock.advance(std::chrono::milliseconds(80));
    drainEvents();
    EXPECT_EQ(plate->currentFill(), copied);

    // 1.6 s after the tap both go back the same way.
    clock.advance(std::chrono::milliseconds(DeviceIdPlate::kCopiedMs - 210 + 60));
    drainEvents();
    EXPECT_FALSE(plate->isCopied());
    EXPECT_GT(plate->tickShare(), 0.0);
    EXPECT_LT(plate->tickShare(), 1.0);
    clock.advance(std::chrono::milliseconds(200));
    drainEvents();
    EXPECT_EQ(plate->tickShare(), 0.0);
    EXPECT_EQ(plate->currentFill(), resting);
    delete plate;
}

TEST_F(SettingsDialogsTest, UnderReducedMotionThePlateChangesAtOnce)
{
    test::VirtualClock clock;
    auto* plate = new DeviceIdPlate(QStringLiteral("DEV-7f3a"), &window);
    plate->show();
    // Animations are still off from the fixture, so the end state must be there with no clock
    // advance between the copy and the checks. The way back is equally direct: advancing by
    // exactly kCopiedMs is enough.
    plate->copy();
    drainEvents();
    EXPECT_EQ(plate->tickShare(), 1.0);
    EXPECT_EQ(plate->currentFill(), plate->restingFill(true));
    clock.advance(std::chrono::milliseconds(DeviceIdPlate::kCopiedMs));
    drainEvents();
    EXPECT_EQ(plate->tickShare(), 0.0);
    EXPECT_EQ(plate->currentFill(), plate->restingFill(false));
    delete plate;
}

TEST_F(SettingsDialogsTest, EachTenantCardsLogoPanelIsAFivePercentWashOfTheTenantsColour)
{
    TenantEntity orange = tenant("orange", "Orange", "برتقالي");
    // One tenant has a colour that can be parsed, the other a text that cannot. The second must
    // fall back to the theme's primary colour.
    orange.primaryColor = QStringLiteral("#FF5722");
    TenantEntity plain = tenant("plain", "Plain", "عادي");
    plain.primaryColor = QStringLiteral("not a colour");
    // Built directly in the window without a modal route, since only the painting and the sizes of
    // the cards matter here.
    ChangeTenantContent content({.tenants = {orange, plain}, .activeTenantId = QStringLiteral("orange")}, &window);
    content.resize(700, 400);
    content.show();
    drainEvents();
    struct Case {
        const char* card;
        QColor colour;
    };
    const Case cases[] = {{"tenantCard_orange", QColor(0xFF, 0x57, 0x22)},
                          {"tenantCard_plain", colorScheme(&content).primary}};
    for (const Case& c : cases) {
        auto* card = content.findChild<QWidget*>(QString::fromLatin1(c.card));
        ASSERT_NE(card, nullptr) << c.card;
        auto* panel = card->findChild<TenantLogoPanel*>();
        ASSERT_NE(panel, nullptr) << c.card;
        QColor expected = c.colour;
        // Set through the same call on a QColor, so the alpha is rounded like the panel's and the
        // two can be compared exactly.
        expected.setAlphaF(0.05);
        EXPECT_EQ(panel->fill(), expected) << c.card;
        // The panel spans the card's inside, above the name.
        EXPECT_EQ(panel->width(), panel->parentWidget()->width()) << c.card;
        // Allows the panel to be up to 28 pixels narrower than the card in all, for the card's own
        // insets, and then asks for more than half of its height.
        EXPECT_GE(panel->width(), card->width() - 28) << c.card;
        EXPECT_GT(panel->height(), card->height() / 2) << c.card;
    }
}

TEST_F(SettingsDialogsTest, TheAssignmentPageHostsTheWizardAndLosesItsBackAfterABindingThatNeedsASignIn)
{
    // Filled when the page calls the wizard's builder. Calling it later lets the test leave the
    // wizard the way a finished step would.
    std::function<void()> exit;
    auto wizard = std::make_shared<LocationRebindWizard>();
    wizard->build = [&exit](std::function<void()> onExit) {
        exit = std::move(onExit);
        auto* step = new QLabel(QStringLiteral("wizard step"));
        step->setObjectName(QStringLiteral("wizardStep"));
        return step;
    };
    QStringList went;
    int pops = 0;
    bool canPop = true;
    PageNavigation navigation;
    navigation.go = [&went](const QString& location) { went << location; };
    navigation.pop = [&pops] { ++pops; };
    // Reads the local by reference, so the test can change the answer after the page has been
    // built.
    navigation.canPop = [&canPop] { return canPop; };
    auto* page = new SettingsDeviceAssignmentPage({.binding = binding, .wizard = wizard, .navigation = navigation}, &window);
    page->resize(1200, 800);
    page->show();
    drainEvents();
    EXPECT_NE(page->findChild<QLabel*>(QStringLiteral("wizardStep")), nullptr);
    EXPECT_TRUE(page->showsBack());
    // Proves that the builder has run and handed over its exit callback; calling an empty
    // std::function would throw.
    ASSERT_TRUE(exit);
    // While there is a page to go back to, leaving the wizard pops it. The final check on the
    // recorded routes also shows that this exit did not navigate by path.
    exit();
    EXPECT_EQ(pops, 1);

    // Success alone keeps the back button. Only the state that also requires a logout removes it,
    // so both are tried in turn.
    binding->set({.status = BindStatus::success, .requiresLogout = false});
    EXPECT_TRUE(page->showsBack());
    binding->set({.status = BindStatus::success, .requiresLogout = true});
    drainEvents();
    EXPECT_FALSE(page->showsBack());
    // With nothing to pop, the same exit must go to the settings route instead, and the number of
    // pops stays at one.
    canPop = false;
    exit();
    EXPECT_EQ(went, QStringList{resolvePath(AdminRoutes::settings)});
    EXPECT_EQ(pops, 1);
}

} // namespace
} // namespace zarvo
