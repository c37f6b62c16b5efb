// Gallery pages of the settings' e-invoicing unit (each stage, busy, a
// failure, a renewal) and the settings dialogs (Change Tenant, Rename,
// Unbind, Rotate Key, personal and device information, the id plate).

#include "gallery.h"
#include "gallery_widgets.h"
#include "demo_session.h"

#include "features/admin/application/admin_session_bloc.h"
#include "features/admin/domain/admin_access.h"
#include "core/app_session/application/app_session_scope.h"
#include "features/admin/view/settings_page.h"

#include "core/app_session/domain/app_session_snapshot.h"
#include "core/app_session/domain/tenant_entity.h"
#include "features/admin/view/device_dialogs.h"
#include "features/admin/view/unavailable_seams.h"
#include "ui/widgets/dialogs/app_confirm_modal.h"
#include "ui/widgets/inputs/app_input.h"
#include "core/zatca/unit/zatca_unit_cubit.h"
#include "features/admin/view/settings_dialogs.h"
#include "features/admin/view/zatca_unit_view.h"
#include "ui/layout/app_tokens.h"
#include "ui/layout/scopes.h"
#include "ui/layout/settings_controls.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>

namespace zarvo::gallery {

namespace {

// Builds sample widgets in fixed states for the gallery, with no live service behind them.
// settingsPages hands out three builder functions; each takes a Variant (locale, brightness,
// width), sets the application's language for the length of the build, makes its samples, captions
// them and lays them out with settingsGrid. The e-invoicing samples get their state through fixed,
// which wraps a prepared ZatcaUnitState in a holder. This class gives the finished page the
// variant's settings, while the language guard has to exist before the first sample is
// constructed, since it only covers widgets built during its lifetime.
class SettingsFixedSettings final : public SettingsControls {
public:
    // The locale and brightness are copied out, so the variant is not needed after construction.
    SettingsFixedSettings(QWidget* host, const Variant& variant) : SettingsControls(host), m_locale(variant.locale), m_dark(variant.dark) {}
    [[nodiscard]] QLocale settingsLocale() const override { return m_locale; }
    [[nodiscard]] AppThemeMode settingsThemeMode() const override { return m_dark ? AppThemeMode::dark : AppThemeMode::light; }
    [[nodiscard]] DensityPreference settingsDensity() const override { return DensityPreference::comfortable; }
    // The setters ignore what they are given: a control on a sample that asks for another language
    // or theme cannot move the page away from its variant.
    void setLocale(const QLocale&) override {}
    void setThemeMode(AppThemeMode) override {}
    void switchTheme() override {}

private:
    QLocale m_locale;
    bool m_dark;
};

// Scope guard for the application-wide locale. Each builder declares one as its first statement,
// so the samples it makes see the variant's language and the next builder starts from the earlier
// one.
class SettingsBuildLanguage {
public:
    // The initialiser reads the old locale before the body replaces it; reading it in the body
    // after setLocale would save the new one and lose the old.
    explicit SettingsBuildLanguage(const Variant& variant) : m_previous(ApplicationScopes::locale())
    {
        ApplicationScopes::setLocale(variant.locale);
        // Only the locale is put back by the destructor. Animations stay off once a builder with
        // this guard has run.
        AppMotion::setAnimationsDisabled(true);
    }
    // Runs after the builder's return expression is evaluated, so widgets created inside that
    // expression still get the variant's language.
    ~SettingsBuildLanguage() { ApplicationScopes::setLocale(m_previous); }

private:
    QLocale m_previous;
};

// A unit holder that shows a state given to it (no driver behind it).
class FixedUnit final : public ZatcaUnitCubit {
public:
    // Null collaborators and an empty string suffice because the samples get their state from set
    // and not from a loaded unit.
    FixedUnit() : ZatcaUnitCubit(nullptr, nullptr, QString(), nullptr) {}
    void set(ZatcaUnitState state) { emitState(std::move(state)); }
};

// Gives each caller its own holder, already in the wanted state before a widget is attached. The
// state is taken by value, so a caller can go on changing its copy for the next sample.
std::shared_ptr<ZatcaUnitCubit> fixed(ZatcaUnitState state)
{
    auto unit = makeHolder<FixedUnit>();
    unit->set(std::move(state));
    return unit;
}

// Baseline unit for the samples; just the state string varies. The key, the certificate's expiry
// and the clock skew are not set here, so samples that show them fill them in afterwards. The
// string must be Latin-1.
ZatcaUnit settingsRow(const char* state)
{
    ZatcaUnit unit;
    unit.tenantId = QStringLiteral("demo");
    unit.environment = QStringLiteral("simulation");
    unit.state = QString::fromLatin1(state);
    unit.pendingAction = QStringLiteral("none");
    unit.deviceCode = QStringLiteral("EGS-demo-1");
    unit.nextIcv = 1;
    unit.icvSeries = 1;
    return unit;
}


// Fills row by row: with three columns, index 4 lands in row 1, column 1. The column count divides
// the index, so it must not be zero. The page becomes the parent of the widgets through its
// layout.
QWidget* settingsGrid(QList<QWidget*> widgets, const Variant& variant, int columns)
{
    auto* page = new QWidget;
    // Needs no variable: the page is passed as the host, and the object is reached through it.
    new SettingsFixedSettings(page, variant);
    auto* layout = new QGridLayout(page);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(24);
    for (int i = 0; i < widgets.size(); ++i) {
        // Top alignment keeps a short sample at its own height when a taller one shares its row;
        // otherwise the cell would stretch it.
        layout->addWidget(widgets[i], i / columns, i % columns, Qt::AlignTop);
    }
    return page;
}

// The minimum width keeps the body from being squeezed when three of them share a row.
QWidget* unitBody(ZatcaUnitState state)
{
    auto* body = new ZatcaUnitBody(fixed(std::move(state)), {});
    body->setMinimumWidth(440);
    return body;
}

QWidget* buildUnit(const Variant& variant)
{
    const SettingsBuildLanguage language(variant);
    // Read once, so that the expiry dates and the time of the sent checks are all offsets from the
    // same moment.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QList<QWidget*> widgets;

    // Left as constructed, this state stands for loading; the other base states clear the flag
    // explicitly.
    ZatcaUnitState loading;
    widgets << captioned(QStringLiteral("Row: loading"), new ZatcaUnitRow(fixed(loading), {}), false, -1);
    ZatcaUnitState notRegistered;
    notRegistered.loading = false;
    notRegistered.stage = OnboardingStage::notRegistered;
    notRegistered.unit = settingsRow("not_started");
    widgets << captioned(QStringLiteral("Row: not registered"), new ZatcaUnitRow(fixed(notRegistered), {}), false, -1);
    widgets << captioned(QStringLiteral("Not registered"), unitBody(notRegistered), false, -1);

    // From here on most states are copies of an earlier one with a few fields changed. A field
    // added to notRegistered therefore also reaches waiting, refused, ready and what is copied
    // from them.
    ZatcaUnitState waiting = notRegistered;
    waiting.stage = OnboardingStage::awaitingOtp;
    waiting.unit = settingsRow("awaiting_otp");
    widgets << captioned(QStringLiteral("Waiting for OTP"), unitBody(waiting), false, -1);

    // Copied from notRegistered and not from waiting, so the unit keeps its "not_started" string
    // and only the stage and the code list tell of the refusal.
    ZatcaUnitState refused = notRegistered;
    refused.stage = OnboardingStage::csrRejected;
    refused.codes = {QStringLiteral("csr_subject_mismatch")};
    widgets << captioned(QStringLiteral("Request refused"), unitBody(refused), false, -1);

    // The stage stays awaitingOtp: a failure is a separate field laid over the stage, as busy is
    // in the next sample.
    ZatcaUnitState failed = waiting;
    failed.failure = ZatcaFailure::unreachable;
    widgets << captioned(QStringLiteral("Failure"), unitBody(failed), false, -1);

    ZatcaUnitState busy = waiting;
    busy.busy = true;
    widgets << captioned(QStringLiteral("Busy"), unitBody(busy), false, -1);

    ZatcaUnitState ready = notRegistered;
    ready.stage = OnboardingStage::ready;
    ready.unit = settingsRow("active");
    // These three fields are missing from settingsRow. Setting them on ready also supplies the
    // renewal, expired, retiring and retired copies.
    ready.unit->unitKey = QStringLiteral("unit-demo");
    ready.unit->certificateExpiresAt = now.addDays(300);
    ready.unit->clockSkewMs = -7000;
    widgets << captioned(QStringLiteral("Active"), unitBody(ready), false, -1);
    widgets << captioned(QStringLiteral("Row: active"), new ZatcaUnitRow(fixed(ready), {}), false, -1);

    ZatcaUnitState renewal = ready;
    renewal.stage = OnboardingStage::renewalPending;
    // Replaces the 300 days inherited from ready with 5. Only this copy changes, so the active
    // samples keep theirs.
    renewal.unit->certificateExpiresAt = now.addDays(5);
    renewal.renewal.phase = RenewalPhase::zatcaNoAnswer;
    renewal.renewal.inProgress = true;
    renewal.renewal.lastAnswer = QStringLiteral("zatca_timeout");
    // Minus 600 seconds puts the sending ten minutes before now.
    renewal.renewal.checksSentAt = now.addSecs(-600);
    // The counter, the series and the invoice number have to agree: series 2 and counter 41 give
    // "INV-2-41". The unit's own counter and series stay at 1 from settingsRow.
    renewal.renewal.nextIcv = 41;
    renewal.renewal.nextSeries = 2;
    renewal.renewal.nextInvoiceNumber = QStringLiteral("INV-2-41");
    renewal.renewal.unreported = 3;
    widgets << captioned(QStringLiteral("Renewal: ZATCA didn't answer"), unitBody(renewal), false, -1);

    ZatcaUnitState probes = waiting;
    probes.stage = OnboardingStage::probesPending;
    probes.unit = settingsRow("probes_pending");
    widgets << captioned(QStringLiteral("Probes to sign"), unitBody(probes), false, -1);
    ZatcaUnitState probesRefused = probes;
    probesRefused.stage = OnboardingStage::probesRejected;
    // Two codes, where the refused request has one, so the sample also covers a list longer than a
    // single entry.
    probesRefused.codes = {QStringLiteral("probe_rejected:p:hash"), QStringLiteral("probe_rejected:q:signature")};
    widgets << captioned(QStringLiteral("Probes refused"), unitBody(probesRefused), false, -1);

    ZatcaUnitState expired = ready;
    expired.stage = OnboardingStage::expired;
    // A date three days in the past, so the date and the expired stage tell the same story.
    expired.unit->certificateExpiresAt = now.addDays(-3);
    widgets << captioned(QStringLiteral("Expired"), unitBody(expired), false, -1);
    ZatcaUnitState retiring = ready;
    retiring.stage = OnboardingStage::decommissionPending;
    widgets << captioned(QStringLiteral("Being retired"), unitBody(retiring), false, -1);
    ZatcaUnitState retired = ready;
    retired.stage = OnboardingStage::decommissioned;
    widgets << captioned(QStringLiteral("Retired"), unitBody(retired), false, -1);

    // Starts from a fresh state instead of a copy, so loading has to be cleared again here.
    ZatcaUnitState off;
    off.loading = false;
    off.stage = OnboardingStage::notApplicable;
    off.unit = settingsRow("not_applicable");
    widgets << captioned(QStringLiteral("Not enabled"), unitBody(off), false, -1);
    // Below 900 wide the samples stack in one column; from 900 up there are three. The 16 samples
    // then take six rows, the last (index 15) alone in row 5, column 0.
    return settingsGrid(widgets, variant, variant.width < 900 ? 1 : 3);
}

// The names are decoded as UTF-8 because they may hold Arabic; the id goes through Latin-1 and
// must be plain ASCII to make a sensible domain. "demo" gives "demo.example.sa".
TenantEntity settingsTenant(const char* id, const char* en, const char* ar)
{
    TenantEntity t;
    t.id = QString::fromLatin1(id);
    t.companyNameEn = QString::fromUtf8(en);
    t.companyNameAr = QString::fromUtf8(ar);
    t.companyDomain = QString::fromLatin1(id) + QStringLiteral(".example.sa");
    return t;
}

// Holds a dialog's content between 400 and 440 on narrow variants and between 480 and 560 on
// others. The same widget is returned, so the call can sit inside captioned.
QWidget* settingsSized(QWidget* w, const Variant& variant)
{
    w->setMinimumWidth(variant.width < 900 ? 400 : 480);
    w->setMaximumWidth(variant.width < 900 ? 440 : 560);
    return w;
}

QWidget* settingsBuildDialogs(const Variant& variant)
{
    const SettingsBuildLanguage language(variant);
    ChangeTenantContent::Args args;
    args.tenants = {settingsTenant("demo", "Demo Trading Company", "شركة العرض التجارية"),
                    settingsTenant("acme", "Acme Foods with a rather long company name", "أكمي للأغذية"),
                    settingsTenant("north", "North Branch Co.", "شركة فرع الشمال")};
    // A tenant with its own colour washes its logo panel in it.
    args.tenants[2].primaryColor = QStringLiteral("#C2410C");
    args.activeTenantId = QStringLiteral("demo");
    auto* change = new ChangeTenantContent(args);
    // Selects a tenant other than the active "demo", so the active mark and the selection fall on
    // different entries.
    change->select(QStringLiteral("acme"));
    change->setMinimumWidth(variant.width < 900 ? 400 : 640);
    // Default arguments carry no tenants, which brings up the dialog's empty state.
    auto* none = new ChangeTenantContent(ChangeTenantContent::Args{});

    auto* rename = new RenameDeviceContent(QStringLiteral("Front counter till 1"), nullptr, {});
    rename->input()->setText(QStringLiteral("Front Counter Till — Second Floor"));
    auto* unbind = new UnbindDeviceContent(QStringLiteral("DEV-7f3a"), nullptr, {});
    // The same id as the device's, typed in lower case, to show how the dialog treats a difference
    // in case alone.
    unbind->input()->setText(QStringLiteral("dev-7f3a"));
    // The texts are passed in already translated. The test looks at the language and not the
    // territory, so ar_SA and ar_EG both get the Arabic ones.
    auto* rotate = new AppConfirmModal({.lottie = QStringLiteral("assets/icons/motif/warning_triangle.json"),
                                        .title = variant.locale.language() == QLocale::Arabic ? QString::fromUtf8("تدوير المفتاح")
                                                                                             : QStringLiteral("Rotate Key"),
                                        .message = variant.locale.language() == QLocale::Arabic
                                                       ? QString::fromUtf8("أنشئ مفتاح تشفير جديدًا للحفاظ على أمان هذا الجهاز")
                                                       : QStringLiteral("Generate a new encryption key to keep this device secure"),
                                        .confirmLabel = variant.locale.language() == QLocale::Arabic
                                                            ? QString::fromUtf8("تدوير مفتاح التشفير")
                                                            : QStringLiteral("Rotate Encryption Key")});

    AppSessionSnapshot store;
    TenantEntity demo = settingsTenant("demo", "Demo Trading Company", "شركة العرض التجارية");
    demo.role = QStringLiteral("Cashier");
    store.tenants = {demo};
    // Index of the single tenant put in the list above; the two must change together.
    store.activeTenantIndex = 0;
    LocationEntity branch;
    branch.nameEn = QStringLiteral("Main branch — King Fahd Road, Riyadh");
    branch.nameAr = QString::fromUtf8("الفرع الرئيسي — طريق الملك فهد، الرياض");
    store.boundLocation = branch;
    store.deviceName = QStringLiteral("Front counter till 1");
    store.deviceId = QStringLiteral("DEV-7f3a");
    store.deviceMode = DeviceMode::store;
    store.user.name = QStringLiteral("Mona Al-Qahtani");
    store.user.email = QStringLiteral("mona.alqahtani.with.a.long.address@demo-store.sa");
    auto* info = new DeviceInfoContent(&store);
    AppSessionSnapshot unclaimed;
    auto* empty = new DeviceInfoContent(&unclaimed);
    auto* plate = new DeviceIdPlate(QStringLiteral("DEV-7f3a-2b9c-4e1d"));
    return settingsGrid({captioned(QStringLiteral("Change Tenant (another selected)"), change, false, -1),
                         captioned(QStringLiteral("Change Tenant (no tenants)"), none, false, -1),
                         captioned(QStringLiteral("Rename (long new name)"), settingsSized(rename, variant), false, -1),
                         captioned(QStringLiteral("Unbind (id in another case)"), settingsSized(unbind, variant), false, -1),
                         captioned(QStringLiteral("Rotate Key"), settingsSized(rotate, variant), false, -1),
                         captioned(QStringLiteral("Device Information (store)"), settingsSized(info, variant), false, -1),
                         captioned(QStringLiteral("Device Information (unclaimed)"), settingsSized(empty, variant), false, -1),
                         captioned(QStringLiteral("Device id plate"), settingsSized(plate, variant), false, -1)},
                        variant, 1);
}

// An administrator of the demo tenant, let in at once.
class DemoAdministrator final : public AdminAccessRepository {
public:
    // The parameters are ignored and the body never suspends: any login gets the same
    // administrator. The right to change the device's location sits on the tenant, not on the
    // user.
    QCoro::Task<Result<UserEntity>> adminLogin(LoginParams) override
    {
        UserEntity admin;
        admin.token = QStringLiteral("gallery-admin");
        TenantEntity demo = settingsTenant("demo", "Demo Store", "متجر تجريبي");
        demo.permissions = {QStringLiteral("update location device")};
        admin.tenants = {demo};
        co_return admin;
    }
};

// Makes one settings page. The session may be null, and elevated adds an administrator whose login
// has finished before the page is built, so the page starts in the elevated state.
QWidget* settingsPage(std::shared_ptr<AppSessionBloc> session, bool elevated)
{
    std::shared_ptr<AdminSessionBloc> admin;
    if (elevated) {
        admin = makeHolder<AdminSessionBloc>(std::make_shared<AdminUseCase>(std::make_shared<DemoAdministrator>()), session);
        admin->add(AdminSessionEvents::LoginRequested{LoginParams{}});
        // The login is handled through the event loop, so events are pumped here until it takes
        // effect. The loop has no other way out: the repository above must answer with an
        // administrator that makes the state active.
        while (!admin->state().isActive()) {
            QCoreApplication::processEvents();
        }
    }
    ZatcaUnitState ready;
    ready.loading = false;
    ready.stage = OnboardingStage::ready;
    ready.unit = settingsRow("active");
    ready.unit->unitKey = QStringLiteral("unit-demo");
    ready.unit->certificateExpiresAt = QDateTime::currentDateTimeUtc().addDays(300);
    // The lambda owns a copy of the state, so it can run after this function returns, and each
    // call makes a separate holder.
    auto* page = new SettingsPage(SettingsPage::Deps{.admin = admin,
                                                     .session = session,
                                                     .version = QStringLiteral("1.4.0"),
                                                     .makeZatcaUnit = [ready] { return fixed(ready); }});
    // Without a session there is nothing to put in scope, as in the "No session" sample.
    if (session) {
        new AppSessionScope(session, page);
    }
    // The captured pointers keep both holders alive as long as the page, since the connection goes
    // with its sender. The administrator's holder is null unless elevated, hence the check; the
    // session is not closed here.
    QObject::connect(page, &QObject::destroyed, [admin, session] {
        if (admin) {
            admin->close();
        }
    });
    return page;
}

QWidget* buildSettings(const Variant& variant)
{
    const SettingsBuildLanguage language(variant);
    // The wide footer reads the program's version, as the rows' text does.
    QCoreApplication::setApplicationVersion(QStringLiteral("1.4.0"));
    // Narrow pages get more height, 2100 against 1800.
    const int height = variant.width < 900 ? 2100 : 1800;
    QList<QWidget*> pages;
    // All five pages are built while this list is, before the loop body first runs. Each
    // demoSession call supplies the session for one page, and only the store terminal is elevated.
    for (auto [caption, widget] : QList<std::pair<QString, QWidget*>>{
             {QStringLiteral("No session"), settingsPage(nullptr, false)},
             {QStringLiteral("Personal device, two tenants, the location right"),
              settingsPage(demoSession(DemoDevice::personalTwoTenants), false)},
             {QStringLiteral("Bound for personal use"), settingsPage(demoSession(DemoDevice::locationPersonal), false)},
             {QStringLiteral("Store terminal, administrator elevated"), settingsPage(demoSession(DemoDevice::store), true)},
             {QStringLiteral("Store terminal without a name, not elevated"),
              settingsPage(demoSession(DemoDevice::storeUnnamed), false)}}) {
        widget->setFixedHeight(height);
        pages << captioned(caption, widget, false, -1);
    }
    // A page further down the trail: its crumb after "Settings", in the
    // primary colour, and the footer closing it on a wide window.
    const bool arabic = variant.locale.language() == QLocale::Arabic;
    const QString assignment = arabic ? QStringLiteral("تعيين الجهاز") : QStringLiteral("Device Assignment");
    SettingsScaffold::Args trail;
    trail.breadcrumbs = {arabic ? QStringLiteral("الجهاز") : QStringLiteral("Device"), assignment};
    trail.title = assignment;
    // An empty body is enough, as the sample is about the trail and the footer.
    trail.bodyBuilder = [](QWidget*, bool) { return new QWidget; };
    auto* crumbs = new SettingsScaffold(nullptr, nullptr, std::move(trail));
    crumbs->setFixedHeight(420);
    pages << captioned(QStringLiteral("A page two crumbs down"), crumbs, false, -1);
    return settingsGrid(pages, variant, 1);
}

} // namespace

// The only function visible outside this file. It builds no widgets: the entries hold builder
// addresses, and a builder runs when the gallery calls it with a variant.
QList<Page> settingsPages()
{
    return {
        {QStringLiteral("einvoicing-unit"), QStringLiteral("E-invoicing unit row and dialog"), {}, &buildUnit},
        {QStringLiteral("settings-dialogs"), QStringLiteral("Settings dialogs"), {}, &settingsBuildDialogs},
        {QStringLiteral("settings"), QStringLiteral("Settings page"), {}, &buildSettings},
    };
}

} // namespace zarvo::gallery
