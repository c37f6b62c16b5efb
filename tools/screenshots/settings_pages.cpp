// Gallery pages of the settings' e-invoicing unit (each stage, busy, a
// failure, a renewal) and the settings dialogs (Change Tenant, no tenants).

#include "gallery.h"

#include "core/app_session/domain/tenant_entity.h"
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

class FixedSettings final : public SettingsControls {
public:
    FixedSettings(QWidget* host, const Variant& variant) : SettingsControls(host), m_locale(variant.locale), m_dark(variant.dark) {}
    [[nodiscard]] QLocale settingsLocale() const override { return m_locale; }
    [[nodiscard]] AppThemeMode settingsThemeMode() const override { return m_dark ? AppThemeMode::dark : AppThemeMode::light; }
    [[nodiscard]] DensityPreference settingsDensity() const override { return DensityPreference::comfortable; }
    void setLocale(const QLocale&) override {}
    void setThemeMode(AppThemeMode) override {}
    void switchTheme() override {}

private:
    QLocale m_locale;
    bool m_dark;
};

class BuildLanguage {
public:
    explicit BuildLanguage(const Variant& variant) : m_previous(ApplicationScopes::locale())
    {
        ApplicationScopes::setLocale(variant.locale);
        AppMotion::setAnimationsDisabled(true);
    }
    ~BuildLanguage() { ApplicationScopes::setLocale(m_previous); }

private:
    QLocale m_previous;
};

// A unit holder that shows a state given to it (no driver behind it).
class FixedUnit final : public ZatcaUnitCubit {
public:
    FixedUnit() : ZatcaUnitCubit(nullptr, nullptr, QString(), nullptr) {}
    void set(ZatcaUnitState state) { emitState(std::move(state)); }
};

std::shared_ptr<ZatcaUnitCubit> fixed(ZatcaUnitState state)
{
    auto unit = makeHolder<FixedUnit>();
    unit->set(std::move(state));
    return unit;
}

ZatcaUnit row(const char* state)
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

QWidget* framed(const QString& caption, QWidget* screen)
{
    auto* box = new QFrame;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(caption);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    column->addWidget(label);
    column->addWidget(screen);
    return box;
}

QWidget* grid(QList<QWidget*> widgets, const Variant& variant, int columns)
{
    auto* page = new QWidget;
    new FixedSettings(page, variant);
    auto* layout = new QGridLayout(page);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(24);
    for (int i = 0; i < widgets.size(); ++i) {
        layout->addWidget(widgets[i], i / columns, i % columns, Qt::AlignTop);
    }
    return page;
}

QWidget* unitBody(ZatcaUnitState state)
{
    auto* body = new ZatcaUnitBody(fixed(std::move(state)), {});
    body->setMinimumWidth(440);
    return body;
}

QWidget* buildUnit(const Variant& variant)
{
    const BuildLanguage language(variant);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QList<QWidget*> widgets;

    ZatcaUnitState loading;
    widgets << framed(QStringLiteral("Row: loading"), new ZatcaUnitRow(fixed(loading), {}));
    ZatcaUnitState notRegistered;
    notRegistered.loading = false;
    notRegistered.stage = OnboardingStage::notRegistered;
    notRegistered.unit = row("not_started");
    widgets << framed(QStringLiteral("Row: not registered"), new ZatcaUnitRow(fixed(notRegistered), {}));
    widgets << framed(QStringLiteral("Not registered"), unitBody(notRegistered));

    ZatcaUnitState waiting = notRegistered;
    waiting.stage = OnboardingStage::awaitingOtp;
    waiting.unit = row("awaiting_otp");
    widgets << framed(QStringLiteral("Waiting for OTP"), unitBody(waiting));

    ZatcaUnitState refused = notRegistered;
    refused.stage = OnboardingStage::csrRejected;
    refused.codes = {QStringLiteral("csr_subject_mismatch")};
    widgets << framed(QStringLiteral("Request refused"), unitBody(refused));

    ZatcaUnitState failed = waiting;
    failed.failure = ZatcaFailure::unreachable;
    widgets << framed(QStringLiteral("Failure"), unitBody(failed));

    ZatcaUnitState busy = waiting;
    busy.busy = true;
    widgets << framed(QStringLiteral("Busy"), unitBody(busy));

    ZatcaUnitState ready = notRegistered;
    ready.stage = OnboardingStage::ready;
    ready.unit = row("active");
    ready.unit->unitKey = QStringLiteral("unit-demo");
    ready.unit->certificateExpiresAt = now.addDays(300);
    ready.unit->clockSkewMs = -7000;
    widgets << framed(QStringLiteral("Active"), unitBody(ready));
    widgets << framed(QStringLiteral("Row: active"), new ZatcaUnitRow(fixed(ready), {}));

    ZatcaUnitState renewal = ready;
    renewal.stage = OnboardingStage::renewalPending;
    renewal.unit->certificateExpiresAt = now.addDays(5);
    renewal.renewal.phase = RenewalPhase::zatcaNoAnswer;
    renewal.renewal.inProgress = true;
    renewal.renewal.lastAnswer = QStringLiteral("zatca_timeout");
    renewal.renewal.checksSentAt = now.addSecs(-600);
    renewal.renewal.nextIcv = 41;
    renewal.renewal.nextSeries = 2;
    renewal.renewal.nextInvoiceNumber = QStringLiteral("INV-2-41");
    renewal.renewal.unreported = 3;
    widgets << framed(QStringLiteral("Renewal: ZATCA didn't answer"), unitBody(renewal));

    ZatcaUnitState off;
    off.loading = false;
    off.stage = OnboardingStage::notApplicable;
    off.unit = row("not_applicable");
    widgets << framed(QStringLiteral("Not enabled"), unitBody(off));
    return grid(widgets, variant, variant.width < 900 ? 1 : 3);
}

TenantEntity tenant(const char* id, const char* en, const char* ar)
{
    TenantEntity t;
    t.id = QString::fromLatin1(id);
    t.companyNameEn = QString::fromUtf8(en);
    t.companyNameAr = QString::fromUtf8(ar);
    t.companyDomain = QString::fromLatin1(id) + QStringLiteral(".example.sa");
    return t;
}

QWidget* buildDialogs(const Variant& variant)
{
    const BuildLanguage language(variant);
    ChangeTenantContent::Args args;
    args.tenants = {tenant("demo", "Demo Trading Company", "شركة العرض التجارية"),
                    tenant("acme", "Acme Foods with a rather long company name", "أكمي للأغذية"),
                    tenant("north", "North Branch Co.", "شركة فرع الشمال")};
    args.activeTenantId = QStringLiteral("demo");
    auto* change = new ChangeTenantContent(args);
    change->select(QStringLiteral("acme"));
    change->setMinimumWidth(variant.width < 900 ? 400 : 640);
    auto* none = new ChangeTenantContent(ChangeTenantContent::Args{});
    return grid({framed(QStringLiteral("Change Tenant (another selected)"), change),
                 framed(QStringLiteral("Change Tenant (no tenants)"), none)},
                variant, 1);
}

} // namespace

QList<Page> settingsPages()
{
    return {
        {QStringLiteral("einvoicing-unit"), QStringLiteral("E-invoicing unit row and dialog"), {}, &buildUnit},
        {QStringLiteral("settings-dialogs"), QStringLiteral("Settings dialogs"), {}, &buildDialogs},
    };
}

} // namespace zarvo::gallery
