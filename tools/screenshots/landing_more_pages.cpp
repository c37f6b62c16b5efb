// Gallery pages of the More menu (the side sheet's body for a store
// terminal, a personal device with two tenants and a caller's own identity),
// the More page, and the personal information modal's body.

#include "gallery.h"
#include "gallery_widgets.h"
#include "demo_session.h"

#include "core/app_session/domain/app_session_snapshot.h"
#include "features/landing/view/more_menu_body.h"
#include "features/landing/view/more_page.h"
#include "features/landing/view/personal_info_modal.h"
#include "features/landing/view/quick_actions_sheet.h"
#include "features/landing/view/compact_identity_band.h"
#include "features/landing/view/landing_glassy_background.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/page_color_scope.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QPainter>

namespace zarvo::gallery {

namespace {

// A box in the page's ground, its caption above it.
class MoreGround : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), pageBackground(this)); }
};

// Puts a caption above a ground of fixed size. The content gets exactly that size whatever the
// variant's width, since the inner layout has no margins.
QWidget* moreFramed(const QString& caption, QWidget* content, int width, int height)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(caption);
    galleryWords(label);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    column->addWidget(label);
    auto* ground = new MoreGround;
    // Installed on the ground and not on the box, so the caption, which is the ground's sibling,
    // stays outside the scope.
    PageColorScope::install(ground);
    ground->setFixedSize(width, height);
    auto* inner = new QVBoxLayout(ground);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->addWidget(content);
    column->addWidget(ground);
    return box;
}

QWidget* moreRow(const QList<QWidget*>& widgets, bool stacked)
{
    auto* page = new QWidget;
    // The two layout types are unrelated pointers to the conditional operator, so one is cast to
    // the common base and the other then converts by itself. Everything after this line works the
    // same for a row and a column.
    QBoxLayout* line = stacked ? static_cast<QBoxLayout*>(new QVBoxLayout(page)) : new QHBoxLayout(page);
    line->setContentsMargins(12, 12, 12, 12);
    line->setSpacing(24);
    for (QWidget* w : widgets) {
        line->addWidget(w, 0, Qt::AlignTop);
    }
    line->addStretch(1);
    return page;
}

// A fixed text, so the pictures do not change with each release. The menu and the page take the
// function itself, not its result.
QString version() { return QStringLiteral("1.4.0"); }

QWidget* buildMoreMenu(const Variant& variant)
{
    const VariantLanguage language(variant);
    // One limit decides two things: at 599 the frames are 380 wide and stacked, at 600 they are
    // 400 wide and side by side.
    const bool compact = variant.width < 600;
    const int width = compact ? 380 : 400;
    MoreEntry cash{.label = variant.locale.language() == QLocale::Arabic ? QString::fromUtf8("إيداع/سحب نقدي")
                                                                          : QStringLiteral("Cash In/Out"),
                   .onTap = [] {},
                   .actionLabel = variant.locale.language() == QLocale::Arabic ? QString::fromUtf8("فتح")
                                                                               : QStringLiteral("Open")};
    // Each session is made before any body: making one runs the event loop.
    const std::shared_ptr<AppSessionBloc> store = demoSession(DemoDevice::store);
    const std::shared_ptr<AppSessionBloc> personal = demoSession(DemoDevice::personalTwoTenants);
    const std::shared_ptr<AppSessionBloc> bound = demoSession(DemoDevice::locationPersonal);
    auto* storeBody = new MoreMenuBody({.session = store, .version = version});
    auto* personalBody = new MoreMenuBody({.session = personal, .version = version});
    // The one body with something from its caller: a settings group holding the cash entry, and an
    // identity with its own name and role. The two bodies above get just a session and the
    // version.
    auto* boundBody = new MoreMenuBody({.session = bound,
                                        .settingsGroups = {MoreEntryGroup{.title = variant.locale.language() == QLocale::Arabic ? QString::fromUtf8("الصندوق") : QStringLiteral("Till"), .entries = {cash}}},
                                        .settingsProfile = MoreMenuIdentity{.name = QStringLiteral("Cashier Carl"),
                                                                            .role = QStringLiteral("Till 1")}});
    return moreRow({moreFramed(QStringLiteral("Store terminal"), storeBody, width, 760),
                    moreFramed(QStringLiteral("Personal device, two tenants"), personalBody, width, 760),
                    moreFramed(QStringLiteral("Bound for personal use, the caller's identity and group"), boundBody, width, 760)},
                   compact);
}

QWidget* buildMorePage(const Variant& variant)
{
    const VariantLanguage language(variant);
    // This local pointer ends with the function. The page's settings and the identity bar's
    // function hold their own copies, so the session is still there when the bar is made.
    const std::shared_ptr<AppSessionBloc> session = demoSession(DemoDevice::personalTwoTenants);
    auto* page = new MorePage(
        {.session = session,
         .version = version,
         .identityBar = [session](QWidget* parent) -> QWidget* {
             // The snapshot is read when this function is called, not when the page is described.
             // The null stands where the home's bands pass a notification tab, so this bar has
             // none.
             return new CompactIdentityBandBar(session->sessionSnapshot(), nullptr, parent);
         },
         .background = [](QWidget* parent) -> QWidget* { return new LandingGlassyBackground(nullptr, parent); }});
    page->setFixedHeight(900);
    return page;
}

QWidget* buildPersonalInfo(const Variant& variant)
{
    const VariantLanguage language(variant);
    AppSessionSnapshot full;
    TenantEntity demo;
    demo.id = QStringLiteral("demo");
    demo.companyNameEn = QStringLiteral("Demo Trading Company");
    demo.companyNameAr = QString::fromUtf8("شركة العرض التجارية");
    // The spaces around the role are part of the sample, so the page shows how the body treats
    // them.
    demo.role = QStringLiteral("  Store Manager ");
    full.tenants = {demo};
    full.activeTenantIndex = 0;
    full.deviceMode = DeviceMode::personal;
    full.user.name = QStringLiteral("Mona Al-Qahtani");
    full.user.email = QStringLiteral("mona.alqahtani@demo-store.sa");
    full.user.phoneNumber = QStringLiteral("+966500000002");
    // Copied once the full snapshot is complete, so the two differ in the three fields changed
    // next and nothing else. The role and the phone number become absent, while the Arabic company
    // name is still there but empty.
    AppSessionSnapshot noRole = full;
    noRole.tenants[0].role.reset();
    noRole.tenants[0].companyNameAr.clear();
    noRole.user.phoneNumber.reset();
    const int width = variant.width < 600 ? 400 : 440;
    // Frame width and stacking have separate limits: at 700 the frames already have their wide
    // size of 440 but still stand one below the other.
    return moreRow({moreFramed(QStringLiteral("With a role"), new PersonalInfoBody(&full), width, 420),
                    moreFramed(QStringLiteral("No role, no phone, no Arabic company name"), new PersonalInfoBody(&noRole), width, 360)},
                   variant.width < 900);
}

// Makes a personal session with one active tenant that holds just the given rights. Each solution
// gets an empty settings object; empty lists leave a tenant with no rights at all.
AppSessionSnapshot rightsOf(QStringList permissions, const QStringList& solutions)
{
    AppSessionSnapshot snapshot;
    snapshot.deviceMode = DeviceMode::personal;
    TenantEntity tenant;
    tenant.id = QStringLiteral("demo");
    tenant.permissions = std::move(permissions);
    for (const QString& key : solutions) {
        tenant.solutions.push_back(TenantSolution{key, Json::object()});
    }
    snapshot.tenants = {tenant};
    snapshot.activeTenantIndex = 0;
    return snapshot;
}

QWidget* buildQuickActions(const Variant& variant)
{
    const VariantLanguage language(variant);
    const AppSessionSnapshot everything =
        rightsOf({QStringLiteral("create tickets"), QStringLiteral("view location stock"), QStringLiteral("add location stock"),
                  QStringLiteral("deliver orders")},
                 {QStringLiteral("tickets"), QStringLiteral("inventory-sync")});
    const AppSessionSnapshot driver = rightsOf({QStringLiteral("deliver orders")}, {});
    // There is still an active tenant here, so the list is seen without rights, not without a
    // tenant.
    const AppSessionSnapshot nothing = rightsOf({}, {});
    const int width = variant.width < 600 ? 400 : 480;
    // Stacks up to a much wider limit than the frames' own: at 1280 they are 480 wide and still in
    // a column.
    return moreRow({moreFramed(QStringLiteral("Every action"), new QuickActionsList(&everything, {}, nullptr), width, 240),
                    moreFramed(QStringLiteral("A driver"), new QuickActionsList(&driver, {}, nullptr), width, 100),
                    moreFramed(QStringLiteral("Nothing allowed"), new QuickActionsList(&nothing, {}, nullptr), width, 80)},
                   variant.width < 1500);
}

} // namespace

QList<Page> landingMorePages()
{
    // These builders take just the variant, so their addresses serve directly and nothing is built
    // until the gallery calls them.
    return {
        {QStringLiteral("more-menu"), QStringLiteral("More menu side sheet"), {}, &buildMoreMenu},
        {QStringLiteral("more-page"), QStringLiteral("More page"), {}, &buildMorePage},
        {QStringLiteral("personal-info"), QStringLiteral("Personal information"), {}, &buildPersonalInfo},
        {QStringLiteral("quick-actions"), QStringLiteral("Quick actions"), {}, &buildQuickActions},
    };
}

} // namespace zarvo::gallery
