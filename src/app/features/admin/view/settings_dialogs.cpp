/*
 * Builds the tenant switcher and the small key rotation prompts of the settings page. The switcher
 * keeps the user's pick in m_chosen; each pick rebuilds the whole card grid, which also
 * re-evaluates whether Save is enabled. Saving locks the content, copies what it still needs into
 * locals, closes the route and leaves a detached coroutine to report the result. Texts are chosen
 * from the language around a widget, so a widget needs its parent before it asks for them.
 */
#include "features/admin/view/settings_dialogs.h"

#include "core/app_session/domain/app_session_snapshot.h"
#include "core/helpers/async.h"
#include "core/state/guarded_by.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/theme_builder.h"
#include "ui/layout/page_color_scope.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_cards.h"
#include "ui/widgets/app_flash.h"
#include "ui/widgets/app_grid.h"
#include "ui/widgets/app_images.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/dialogs/app_confirm_modal.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/modal_host.h"

#include <QBoxLayout>
#include <QPainter>

namespace zarvo {

namespace {
QString settingsDialogText(const QWidget* w, const char* en, const char* ar) { return bilingualText(w, en, ar); }

// The card's label: the company name in the language, else its domain.
QString nameOf(const TenantEntity& tenant, bool arabic) { return tenant.displayName(!arabic); }
} // namespace

TenantLogoPanel::TenantLogoPanel(QString tenantColor, QWidget* parent) : QWidget(parent), m_tenantColor(std::move(tenantColor))
{
    setObjectName(QStringLiteral("tenantLogoPanel"));
}

QColor TenantLogoPanel::fill() const
{
    // The fallback is looked up on each call, so a panel without a readable colour of its own
    // takes whatever primary the theme has at paint time.
    QColor tint = HexColor::tryFromHex(m_tenantColor).value_or(colorScheme(this).primary);
    tint.setAlphaF(0.05);
    return tint;
}

void TenantLogoPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Without this the painter's default pen would outline the wash.
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill());
    painter.drawRoundedRect(QRectF(rect()), 8, 8);
}

QString ChangeTenantContent::logoUrl(const TenantEntity& tenant, bool arabic)
{
    // The square logo is a plain string while the other two are optional, so an empty one becomes
    // nullopt to fit the same array.
    const std::optional<QString> square =
        tenant.logoSquarePath.isEmpty() ? std::nullopt : std::optional<QString>(tenant.logoSquarePath);
    // The logo in the reader's language wins, then the square one, then the other language's. In
    // Arabic with no Arabic logo but both others set, the square one is returned; with none set,
    // the result is an empty string.
    const std::optional<QString> order[3] = {arabic ? tenant.logoArPath : tenant.logoEnPath, square,
                                             arabic ? tenant.logoEnPath : tenant.logoArPath};
    for (const auto& url : order) {
        if (url && !url->isEmpty()) {
            return *url;
        }
    }
    return {};
}

ChangeTenantContent::ChangeTenantContent(Args args, QWidget* parent) : QWidget(parent), m_args(std::move(args))
{
    setObjectName(QStringLiteral("ChangeTenantContent"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);
    // This path returns before Save and the grid exist, so saveButton() is null for an empty list.
    if (m_args.tenants.empty()) {
        auto* none = new KitLabel(settingsDialogText(this, "No Tenants Available", "لا توجد مؤسسات متاحة"), TextRole::bodyLarge);
        none->setObjectName(QStringLiteral("noTenants"));
        none->setAlignment(Qt::AlignCenter);
        none->setContentsMargins(0, 20, 0, 20);
        column->addWidget(none);
        return;
    }
    // Made before rebuild(), which ends by setting the button's enabled state. It joins the layout
    // afterwards, below the grid.
    m_save = new AppActionButton({.label = settingsDialogText(this, "Save Changes", "حفظ التغييرات"), .onTap = [this] { save(); }});
    m_save->setObjectName(QStringLiteral("tenantSave"));
    rebuild();
    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    actions->addWidget(m_save);
    column->addLayout(actions);
}

QString ChangeTenantContent::selectedId() const
{
    // Until a card is tapped the active tenant counts as selected, so its card is the one
    // highlighted at first.
    return !m_chosen.isEmpty() ? m_chosen : m_args.activeTenantId;
}

bool ChangeTenantContent::canSave() const
{
    const QString id = selectedId();
    // With "t1" active, picking "t2" allows a save, and picking "t1" again withdraws it.
    if (m_saving || id.isEmpty() || id == m_args.activeTenantId) {
        return false;
    }
    // Only a tenant of the list on screen can be switched to.
    return std::any_of(m_args.tenants.begin(), m_args.tenants.end(), [&id](const TenantEntity& settingsDialogText) { return settingsDialogText.id == id; });
}

void ChangeTenantContent::select(const QString& tenantId)
{
    // Once a save has begun the choice is frozen, so the tenant being switched to stays the one
    // selected.
    if (m_saving) {
        return;
    }
    m_chosen = tenantId;
    // The cards get their selected state when they are made, so m_chosen has to be set before
    // this.
    rebuild();
}

void ChangeTenantContent::rebuild()
{
    const bool arabic = isAr(this);
    QList<QWidget*> cards;
    for (const TenantEntity& tenant : m_args.tenants) {
        auto* inner = new QWidget;
        auto* column = new QVBoxLayout(inner);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(8);
        auto* panel = new TenantLogoPanel(tenant.primaryColor);
        auto* panelLayout = new QVBoxLayout(panel);
        panelLayout->setContentsMargins(8, 8, 8, 8);
        panelLayout->addWidget(new TenantLogo({.logoUrl = logoUrl(tenant, arabic), .size = 56, .radius = 8}), 0,
                               Qt::AlignCenter);
        column->addWidget(panel, 1);
        auto* name = new KitLabel(nameOf(tenant, arabic), TextRole::labelLarge);
        name->setAlignment(Qt::AlignCenter);
        name->setElided(true);
        column->addWidget(name);
        // The tap handler holds its own copy of the id, since the loop's reference is gone by the
        // time of a tap.
        const QString id = tenant.id;
        auto* card = new AppSelectableCard({.child = inner,
                                            .selected = tenant.id == selectedId(),
                                            .onTap = [this, id] { select(id); }});
        card->setObjectName(QStringLiteral("tenantCard_") + tenant.id);
        card->setAccessibleName(nameOf(tenant, arabic));
        cards << card;
    }
    auto* grid = new AppGrid({.children = cards, .minCellWidth = 150, .maxColumns = 4, .spacing = 16,
                              .childAspectRatio = 1.3157894736842106});
    // The cast relies on the constructor having installed a QVBoxLayout on this widget.
    auto* column = static_cast<QVBoxLayout*>(layout());
    if (m_grid) {
        // replaceWidget hands back the old layout item, which the caller must delete. The old grid
        // widget itself survives this and is dealt with below.
        delete column->replaceWidget(m_grid, grid);
        // Gone at once; deleted after the press that replaced it.
        m_grid->hide();
        // rebuild() can run from a card's own onTap, and that card lives in the old grid; deleting
        // it directly would destroy the card while its handler is still running.
        m_grid->deleteLater();
    } else {
        column->insertWidget(0, grid);
    }
    m_grid = grid;
    if (m_save) {
        m_save->setButtonEnabled(canSave());
    }
}

void ChangeTenantContent::save()
{
    if (!canSave() || !m_args.switchTenant) {
        return;
    }
    // One dialog saves at most once.
    m_saving = true;
    m_save->setButtonEnabled(false);
    const QString id = selectedId();
    // canSave() has just found this id in the same list, so the search can't end without a match.
    const auto tenant = std::find_if(m_args.tenants.begin(), m_args.tenants.end(), [&id](const TenantEntity& settingsDialogText) { return settingsDialogText.id == id; });
    const bool arabic = isAr(this);
    const QString name = nameOf(*tenant, arabic);
    const QString switched = (arabic ? QString::fromUtf8("تم التحويل إلى ") : QStringLiteral("Switched to ")) + name;
    const QString failed = (arabic ? QString::fromUtf8("تعذّر التحويل إلى ") : QStringLiteral("Couldn't switch to ")) + name;
    // Looked up while this content is still in its window, before the route is closed.
    QPointer<QWidget> overlay = AppFlash::rootOverlayOf(this);
    // Copied out because m_args goes with the dialog. After the close below, only locals are used.
    auto goHome = m_args.goHome;
    // Called before the close, while the callback in m_args still exists.
    QCoro::Task<bool> switching = m_args.switchTenant(id);
    if (ModalRoute* route = ModalRoute::of(this); route && !route->isClosing()) {
        route->close();
    }
    if (goHome) {
        goHome();
    }
    // The lambda captures nothing and takes its data as parameters: those are kept in the
    // coroutine's frame, whereas captures would die with the temporary lambda at the end of this
    // statement.
    fireAndForget([](QCoro::Task<bool> switching, QWidget* overlay, QString switched,
                     QString failed) -> QCoro::Task<void> {
        // Told on the window's overlay, which stays when this dialog goes.
        const auto ok = co_await guardedQuietly(overlay, std::move(switching));
        // An empty result shows no flash at all; only a definite true or false is reported.
        if (ok) {
            AppFlash::showOn(overlay, {.status = *ok ? AppFlashStatus::success : AppFlashStatus::error,
                                       .title = *ok ? switched : failed});
        }
    }(std::move(switching), overlay, switched, failed));
}

ModalRoute* showChangeTenantModal(QWidget* context, const AppSessionSnapshot* snapshot,
                                  std::function<QCoro::Task<bool>(QString tenantId)> switchTenant,
                                  std::function<void()> goHome)
{
    ChangeTenantContent::Args args;
    // Without a snapshot the list stays empty and the dialog shows its "No Tenants Available"
    // text. The tenants are copied, so later session changes don't alter an open dialog.
    if (snapshot) {
        args.tenants = snapshot->tenants;
        // With no active tenant the id stays empty, and Save waits for a card to be picked.
        if (const TenantEntity* active = snapshot->activeTenant()) {
            args.activeTenantId = active->id;
        }
    }
    args.switchTenant = std::move(switchTenant);
    args.goHome = std::move(goHome);
    // Made under the caller first, so its texts take the caller's language.
    auto* content = new ChangeTenantContent(std::move(args), context);
    PageColorScope::install(content);
    AdaptiveModalOptions options;
    options.desktop = ModalShape::dialog;
    options.title = settingsDialogText(context, "Change Tenant", "تغيير المنشأة");
    options.titleHighlightWords = 1;
    options.maxWidth = 720;
    return AppModal::openAdaptive(context, content, std::move(options));
}

QCoro::Task<std::optional<bool>> showRotateKeyModal(QWidget* context)
{
    AppConfirmModalArgs args;
    args.lottie = QStringLiteral("assets/icons/motif/warning_triangle.json");
    args.title = settingsDialogText(context, "Rotate Key", "تدوير المفتاح");
    args.message = settingsDialogText(context, "Generate a new encryption key to keep this device secure",
                     "أنشئ مفتاح تشفير جديدًا للحفاظ على أمان هذا الجهاز");
    args.confirmLabel = settingsDialogText(context, "Rotate Encryption Key", "تدوير مفتاح التشفير");
    // Not a coroutine itself: the texts are read from context during this call, and the confirm
    // dialog's task is handed to the caller to await.
    return showAppConfirmModal(context, std::move(args));
}

void showKeyRotationComingFlash(QWidget* context)
{
    AppFlash::show(context, {.status = AppFlashStatus::info,
                             .title = settingsDialogText(context, "Key rotation will be available in an upcoming release.",
                                        "سيتوفر تدوير المفتاح في إصدار قادم.")});
}

} // namespace zarvo
