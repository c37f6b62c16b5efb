// Gallery pages of the personal home: its order figures (loaded, wide and
// compact, and loading), the compact header at rest and half collapsed with
// the user's card, and the wide hero header.

#include "gallery.h"

#include "core/app_session/domain/app_session_snapshot.h"
#include "features/landing/domain/landing_module_def.h"
#include "features/landing/view/compact_user_info_card.h"
#include "features/landing/view/order_stats_section.h"
#include "features/landing/view/personal_compact_view.h"
#include "features/landing/view/personal_landing_header.h"
#include "features/landing/view/personal_landing_view.h"
#include "features/orders_delivery/domain/order_stats_source.h"
#include "ui/extensions/context_extension.h"

#include <QBoxLayout>
#include <QPainter>

namespace zarvo::gallery {

namespace {

// Feeds the personal home's widgets a made-up courier session and fixed order figures, so the
// pages need no server and come out the same each time. The statistics and header pages set single
// widgets up by hand, while the wide and compact pages hand a whole view its modules, snapshot,
// order source and attention panel. Each builder puts the variant's language in place first, then
// fills a ground widget that paints the page background and becomes the parent of what it shows.
class Personal80Ground : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), pageBackground(this)); }
};

// The courier's figures, as the delivery work would hold them.
class DemoOrderStats final : public OrderStatsSource {
public:
    // The two groups split the full list between them: 2 + 3 orders with an action and 6 + 1
    // without make the 12 in `allOrders`. Change a status in one place and the other must follow.
    // The phase is already loaded, so a reader has no loading state to wait through.
    delivery::OrderStatsReading read() const override
    {
        delivery::Statistics stats;
        stats.allOrdersWithAction = {{QStringLiteral("ready for pickup"), 2}, {QStringLiteral("on the way"), 3}};
        stats.allOrdersWithoutAction = {{QStringLiteral("complete"), 6}, {QStringLiteral("holded"), 1}};
        stats.allOrders = {{QStringLiteral("ready for pickup"), 2}, {QStringLiteral("on the way"), 3},
                           {QStringLiteral("complete"), 6}, {QStringLiteral("holded"), 1}};
        return {stats, delivery::ActiveOrdersPhase::loaded};
    }
    // The callback is dropped and an empty subscription returned: the figures are constant, so
    // there is never a change to report.
    Subscription watch(std::function<void()>) override { return {}; }
    // Nothing to start, since read() reports loaded from the first call.
    void ensureOrdersLoaded() override {}
    Subscription holdRealtime() override { return {}; }
};

// The modules a personal driver sees, titled in the variant's language.
std::vector<LandingModuleDef> driverModules(bool arabic, const AppSessionSnapshot& snapshot)
{
    // The table needs its actions, but a still picture has nowhere to go, so each one is an empty
    // function. The titles follow `arabic`.
    std::vector<LandingModuleDef> table = landingModuleTable(arabic, {.go = [](const QString&) {},
                                                                      .push = [](const QString&) {},
                                                                      .pointOfSale = [] {},
                                                                      .loadTasks = [] {}});
    // Keeps the modules the split calls visible for this snapshot, so the session built by
    // courier() decides which rows appear. The snapshot is passed by address and has to outlive
    // the call.
    return splitModules(std::move(table), &snapshot).visible;
}

// Where the attention panel goes: a quiet block of its size.
QWidget* attentionStandIn(bool, QWidget* parent)
{
    // The flag is ignored, so the wide and compact views get the same block. The parent owns it.
    auto* block = new QWidget(parent);
    block->setMinimumHeight(160);
    return block;
}

// Fields that come in an English and an Arabic form are both filled, and the reader picks one. The
// role and the department have a single text here, so `arabic` chooses it now, and the flag must
// match the variant the page is drawn in.
AppSessionSnapshotPtr courier(bool arabic)
{
    auto snapshot = std::make_shared<AppSessionSnapshot>();
    snapshot->deviceMode = DeviceMode::locationPersonal;
    snapshot->user.name = QStringLiteral("Camil Courier");
    snapshot->user.email = QStringLiteral("courier@demo.test");
    snapshot->user.phoneNumber = QStringLiteral("+966500000014");
    TenantEntity tenant;
    tenant.id = QStringLiteral("demo");
    tenant.companyNameEn = QStringLiteral("Demo Store");
    tenant.companyNameAr = QStringLiteral("متجر التجربة");
    tenant.role = arabic ? QStringLiteral("سائق") : QStringLiteral("Driver");
    tenant.employeId = QStringLiteral("E-14");
    LocationEntity location;
    location.nameEn = QStringLiteral("Olaya Branch");
    location.nameAr = QStringLiteral("فرع العليا");
    tenant.location = location;
    tenant.departments.push_back(DepartmentEntity{1, arabic ? QStringLiteral("الخدمات اللوجستية") : QStringLiteral("Logistics"), false});
    // Permissions, solutions and function type travel in the snapshot that driverModules() splits
    // the module table by; editing them can add or remove modules on the wide and compact pages.
    tenant.permissions = {QStringLiteral("deliver orders"), QStringLiteral("scan codes"), QStringLiteral("view tasks")};
    tenant.solutions.push_back(TenantSolution{QStringLiteral("tasks"), Json::object()});
    FunctionTypeOption type;
    type.key = QStringLiteral("driver");
    type.features = FunctionTypeFeatures::fromMap(Json::parse(R"({"allow_order_delivery":true})"));
    tenant.functionType = type;
    snapshot->tenants.push_back(tenant);
    // Makes the tenant just pushed the active one; it is the only entry, so its index is 0.
    snapshot->activeTenantIndex = 0;
    return snapshot;
}

QWidget* statsPage(const Variant& variant)
{
    const VariantLanguage language(variant);
    auto* page = new Personal80Ground;
    page->setMinimumWidth(variant.width);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(28);
    // The parts add up to the total, 7 + 4 + 1 = 12, and the wide and compact sections share them
    // so that only the layout differs between the two.
    const OrderFigures figures{.total = 12, .toDeliver = 7, .completed = 4, .onHold = 1};
    auto* wide = new OrderStatsSection(true, page);
    wide->setFigures(figures);
    column->addWidget(wide);
    auto* compact = new OrderStatsSection(false, page);
    compact->setFigures(figures);
    column->addWidget(compact);
    auto* loading = new OrderStatsSection(false, page);
    // Sets just the loading flag and leaves the counts at their defaults, so this section shows
    // its waiting look and not the figures above.
    loading->setFigures({.loading = true});
    column->addWidget(loading);
    // Takes the spare height, which keeps the sections at the top at their own size.
    column->addStretch(1);
    return page;
}

QWidget* headersPage(const Variant& variant)
{
    const VariantLanguage language(variant);
    const bool arabic = variant.locale.language() == QLocale::Arabic;
    auto* page = new Personal80Ground;
    page->setMinimumWidth(variant.width);
    auto* column = new QVBoxLayout(page);
    // No side margins on the page: the headers run from edge to edge and receive their inset as a
    // parameter.
    column->setContentsMargins(0, 0, 0, 24);
    column->setSpacing(24);
    // Comes from the window size class of the variant's width. The headers and the card row below
    // share this one value, so their contents stay aligned when the width changes.
    const double inset = PersonalLandingHeader::horizontalInsetFor(WindowSizes::fromWidth(variant.width));
    column->addWidget(PersonalLandingHeader::compact({.horizontalInset = inset, .snapshot = courier(arabic), .chrome = PersonalHeaderChrome::landing(courier(arabic))}, page));
    // Built with the same arguments as the header above, so the shrink offset alone accounts for
    // the difference between the two pictures.
    auto* half = PersonalLandingHeader::compact({.horizontalInset = inset, .snapshot = courier(arabic), .chrome = PersonalHeaderChrome::landing(courier(arabic))}, page);
    half->setShrinkOffset(81);
    column->addWidget(half);
    column->addWidget(PersonalLandingHeader::wide({.tenantName = arabic ? QStringLiteral("متجر التجربة") : QStringLiteral("Demo Store"),
                                                   .chrome = PersonalHeaderChrome::landing(courier(arabic))},
                                                  page));
    // Gets no snapshot, so nothing of the courier reaches this card. It stands outside a header
    // here, and its height is fixed by hand.
    auto* noSession = new CompactUserInfoCard(nullptr, page);
    noSession->setFixedHeight(230);
    // The card has no inset of its own on this page, so a row with the headers' inset as side
    // margins holds it in line with them.
    auto* row = new QHBoxLayout;
    row->setContentsMargins(int(inset), 0, int(inset), 0);
    row->addWidget(noSession);
    column->addLayout(row);
    column->addStretch(1);
    return page;
}

QWidget* widePage(const Variant& variant)
{
    const VariantLanguage language(variant);
    const bool arabic = variant.locale.language() == QLocale::Arabic;
    // One snapshot serves the module split, the view and the header chrome, so all three describe
    // the same session.
    const AppSessionSnapshotPtr snapshot = courier(arabic);
    auto* page = new Personal80Ground;
    // A minimum and not a fixed size: the view fills at least this height and the page can still
    // grow with its content.
    page->setMinimumSize(variant.width, 1100);
    auto* box = new QVBoxLayout(page);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(new PersonalLandingView({.tenantName = arabic ? QStringLiteral("متجر التجربة") : QStringLiteral("Demo Store"),
                                            .modules = driverModules(arabic, *snapshot),
                                            .snapshot = snapshot,
                                            .orderStats = std::make_shared<DemoOrderStats>(),
                                            .attentionPanel = attentionStandIn,
                                            .chrome = PersonalHeaderChrome::landing(snapshot)},
                                           page));
    return page;
}

QWidget* compactPage(const Variant& variant)
{
    const VariantLanguage language(variant);
    const bool arabic = variant.locale.language() == QLocale::Arabic;
    const AppSessionSnapshotPtr snapshot = courier(arabic);
    auto* page = new Personal80Ground;
    page->setMinimumSize(variant.width, 1000);
    auto* box = new QVBoxLayout(page);
    box->setContentsMargins(0, 0, 0, 0);
    // Takes the same kind of inputs as the wide view apart from the tenant name, which this view
    // is not given. Each page creates its own order source, so the two share no state.
    box->addWidget(new PersonalCompactView({.modules = driverModules(arabic, *snapshot),
                                            .snapshot = snapshot,
                                            .orderStats = std::make_shared<DemoOrderStats>(),
                                            .attentionPanel = attentionStandIn,
                                            .chrome = PersonalHeaderChrome::landing(snapshot)},
                                           page));
    return page;
}

} // namespace

QList<Page> landingPersonalPages()
{
    // The first text of each entry is the name the command line matches, so renaming one changes
    // how the page is asked for. The builders sit in lambdas and run when a page is laid out, not
    // when the list is made.
    return {
        {QStringLiteral("landing-personal-stats"), QStringLiteral("Personal home: order figures, wide, compact and loading"), {},
         [](const Variant& v) { return statsPage(v); }},
        {QStringLiteral("landing-personal-headers"), QStringLiteral("Personal home: compact header at rest and half collapsed, wide hero"),
         {}, [](const Variant& v) { return headersPage(v); }},
        {QStringLiteral("landing-personal-wide"), QStringLiteral("Personal home, wide: hero, figures, modules, attention pane"), {},
         [](const Variant& v) { return widePage(v); }},
        {QStringLiteral("landing-personal-compact"), QStringLiteral("Personal home, compact: identity header, card, figures, rows"), {},
         [](const Variant& v) { return compactPage(v); }},
    };
}

} // namespace zarvo::gallery
