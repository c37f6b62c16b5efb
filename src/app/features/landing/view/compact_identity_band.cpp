/*
 * Builds the app bar that names the user or place and the tenant on the compact landing page. The
 * text comes from the session snapshot: titleOf() picks title and subtitle by device mode, with
 * the product name as the last resort, and bar() puts them into a CompactAppBar with the avatar
 * and an optional bell. CompactIdentityBandBar wraps that bar in a widget and paints the ground
 * behind it.
 */
#include "features/landing/view/compact_identity_band.h"

#include "features/landing/view/landing_glassy_background.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_bar/app_bars.h"

#include <QBoxLayout>
#include <QPainter>

namespace zarvo {

namespace {

constexpr double kBandHeight = 94;

QString productName() { return QStringLiteral("Zarvo Desk"); }

// No snapshot counts as a personal device. titleOf() relies on this: past its check the snapshot
// is not null.
bool isPersonalDevice(const AppSessionSnapshot* snapshot)
{
    return !snapshot || snapshot->deviceMode == DeviceMode::personal || snapshot->deviceMode == DeviceMode::locationPersonal;
}

} // namespace

double CompactIdentityBand::heightOf(const QWidget*)
{
    // A desktop window has no safe-area inset.
    return kBandHeight;
}

QString CompactIdentityBand::plainTitleOf(const AppSessionSnapshot* snapshot, bool arabic)
{
    if (!snapshot) {
        return productName();
    }
    // The flag is the reverse of ours, hence the negation. A title of nothing but spaces is empty
    // once trimmed and gives way to the product name.
    const QString title = snapshot->headerIdentity(!arabic).title.trimmed();
    return title.isEmpty() ? productName() : title;
}

// Tries the name in the reader's language, then the other one, then the product name. With Arabic
// chosen and only an English name filled in, the English name is shown.
QString CompactIdentityBand::tenantNameOf(const AppSessionSnapshot* snapshot, bool arabic)
{
    const TenantEntity* tenant = snapshot ? snapshot->activeTenant() : nullptr;
    if (!tenant) {
        return productName();
    }
    const QString first = (arabic ? tenant->companyNameAr : tenant->companyNameEn).trimmed();
    const QString second = (arabic ? tenant->companyNameEn : tenant->companyNameAr).trimmed();
    if (!first.isEmpty()) {
        return first;
    }
    return second.isEmpty() ? productName() : second;
}

CompactHeaderIdentity::Args CompactIdentityBand::titleOf(const AppSessionSnapshot* snapshot, bool arabic)
{
    if (isPersonalDevice(snapshot)) {
        return {.title = plainTitleOf(snapshot, arabic), .subtitle = tenantNameOf(snapshot, arabic), .hideIcon = true};
    }
    const HeaderIdentity identity = snapshot->headerIdentity(!arabic);
    return {.title = plainTitleOf(snapshot, arabic), .subtitle = identity.subtitle.trimmed(), .isLocation = identity.subIsLocation};
}

// The context serves for language, colour and height; the bar gets no parent from it, so the
// caller has to place it. The bell may be null, which leaves the actions empty.
CompactAppBar* CompactIdentityBand::bar(const QWidget* context, const AppSessionSnapshot* snapshot, QWidget* bell)
{
    const bool arabic = isAr(context);
    QList<QWidget*> actions;
    if (bell) {
        actions << bell;
    }
    auto* bar = new CompactAppBar({.title = QString(),
                                   .titleWidget = new CompactHeaderIdentity(titleOf(snapshot, arabic)),
                                   .showBack = false,
                                   .leading = new CompactProfileAvatar(arabic),
                                   .centerTitle = false,
                                   .actions = actions,
                                   .searchOnscreenKeyboard = true,
                                   .ink = BarInk::onColor,
                                   .ground = LandingGlassyBackground::groundColorOf(context),
                                   .height = heightOf(context)});
    bar->setObjectName(QStringLiteral("compactIdentityBand"));
    return bar;
}

CompactProfileAvatar::CompactProfileAvatar(bool arabic, QWidget* parent)
    : AppBarIconButton({.icon = BarGlyphs::person(),
                        .semanticLabel = arabic ? QStringLiteral("المعلومات الشخصية") : QStringLiteral("Personal information"),
                        .shape = BarControlShape::circle,
                        .badge = BarBadge::dot(BarBadgeTone::online),
                        .badgeAtBottom = true},
                       parent)
{
    setObjectName(QStringLiteral("compactProfileAvatar"));
}

CompactIdentityBandBar::CompactIdentityBandBar(AppSessionSnapshotPtr snapshot, QWidget* bell, QWidget* parent)
    : QWidget(parent)
{
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    // A parent, when there is one, is asked for language and colours, as this widget is still
    // being built. The language is read here once.
    m_bar = CompactIdentityBand::bar(parent ? parent : this, snapshot.get(), bell);
    box->addWidget(m_bar);
}

void CompactIdentityBandBar::paintEvent(QPaintEvent*)
{
    // The colour is looked up at each paint, so the ground follows the theme.
    QPainter(this).fillRect(rect(), LandingGlassyBackground::groundColorOf(this));
}

} // namespace zarvo
