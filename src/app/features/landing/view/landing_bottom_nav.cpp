/*
 * Builds the bar's slots once, in the constructor, from the session snapshot and the selected tab,
 * and hands them to an AppBottomBar that fills this widget. Each slot carries its own tap
 * callback, which navigates unless its tab is already the selected one. The device mode and the
 * snapshot decide whether the driver's slots and the centre action exist. Labels are read in the
 * language of that moment and kept in m_labels.
 */
#include "features/landing/view/landing_bottom_nav.h"

#include "features/landing/domain/landing_routes.h"
#include "features/orders_delivery/domain/delivery_routes.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_bar/bar_style.h"
#include "ui/widgets/nav/app_bottom_bar.h"

#include <QBoxLayout>

namespace zarvo {

namespace {

StrokeIcon navGlyph(const char* name, std::initializer_list<const char*> paths)
{
    StrokeIcon icon{.name = QString::fromLatin1(name), .paths = {}, .pathData = {}};
    for (const char* path : paths) {
        icon.pathData << QString::fromLatin1(path);
    }
    return icon;
}

StrokeIcon homeGlyph() { return navGlyph("home", {"M4 11l8-7 8 7", "M6 9.5V20h12V9.5", "M10 20v-5h4v5"}); }
StrokeIcon ordersGlyph() { return navGlyph("orders", {"M5 8h14l-1 12H6z", "M9 8V6a3 3 0 0 1 6 0v2"}); }
StrokeIcon walletGlyph() { return navGlyph("wallet", {"M4 7h15v12H4z", "M4 7l11-3v3", "M15 12h4v3h-4z"}); }

// A missing snapshot counts as personal. The callers below therefore test the snapshot again
// before they read the driver or quick-action state from it.
bool personalDevice(const AppSessionSnapshot* snapshot)
{
    return !snapshot || snapshot->deviceMode == DeviceMode::personal || snapshot->deviceMode == DeviceMode::locationPersonal;
}

} // namespace

LandingBottomNav::LandingBottomNav(Args args, QWidget* parent) : QWidget(parent), m_args(std::move(args))
{
    setObjectName(QStringLiteral("landingBottomNav"));
    // Read from m_args, because args has been moved from by now; m_args also keeps the snapshot
    // for as long as this widget lives.
    const AppSessionSnapshot* snapshot = m_args.snapshot.get();
    const bool personal = personalDevice(snapshot);
    const LandingTab selected = m_args.selected;
    const PageNavigation navigation = m_args.navigation;
    QList<AppBottomBarItem> items;
    // The callbacks capture the tab and the navigation by value, so they do not reach back into
    // this widget.
    items << AppBottomBarItem{.icon = homeGlyph(),
                              .label = bilingualText(parent ? parent : this, "Home", "الرئيسية"),
                              .selected = selected == LandingTab::home,
                              .onTap = [selected, navigation] {
                                  if (selected != LandingTab::home) {
                                      navigation.go(resolvePath(LandingRoutes::landing));
                                  }
                              }};
    // The slots are appended in display order. A delivery driver on a personal device gets Home,
    // My Orders, Wallet, More; the same driver in another device mode, or a session without a
    // snapshot, gets Home and More.
    if (personal && snapshot && snapshot->isDeliveryDriver()) {
        items << AppBottomBarItem{.icon = ordersGlyph(),
                                  .label = bilingualText(parent ? parent : this, "My Orders", "طلباتي"),
                                  .selected = selected == LandingTab::myOrders,
                                  .onTap = [selected, navigation] {
                                      if (selected != LandingTab::myOrders) {
                                          navigation.go(resolvePath(DeliveryRoutes::ordersDelivery));
                                      }
                                  }};
        items << AppBottomBarItem{.icon = walletGlyph(),
                                  .label = bilingualText(parent ? parent : this, "Wallet", "المحفظة"),
                                  .selected = selected == LandingTab::wallet,
                                  .onTap = [selected, navigation] {
                                      if (selected != LandingTab::wallet) {
                                          // Wallet is the one slot that pushes its page; the other
                                          // slots use go.
                                          navigation.push(resolvePath(DeliveryRoutes::ordersDeliveryWallet));
                                      }
                                  }};
    }
    items << AppBottomBarItem{.icon = BarGlyphs::grid(),
                              .label = bilingualText(parent ? parent : this, "More", "المزيد"),
                              .selected = selected == LandingTab::more,
                              .onTap = [selected, navigation] {
                                  if (selected != LandingTab::more) {
                                      navigation.go(resolvePath(LandingRoutes::more));
                                  }
                              }};
    for (const AppBottomBarItem& item : items) {
        m_labels << item.label;
    }
    std::optional<AppBottomBarAction> center;
    // The callback is tested here because calling an empty std::function throws. Without it, or
    // without quick actions in the session, center stays empty.
    if (personal && snapshot && snapshot->hasQuickActions() && m_args.openQuickActions) {
        center = AppBottomBarAction{.icon = BarGlyphs::plus(),
                                    .onTap = [this] { m_args.openQuickActions(this); },
                                    .label = bilingualText(parent ? parent : this, "Quick Actions", "وصول سريع")};
    }
    // Only a store terminal's bar slides its selection mark.
    m_bar = new AppBottomBar(items, center, !personal);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    // The bar is created without a parent; adding it to this widget's layout makes it a child,
    // which is then deleted with this widget.
    box->addWidget(m_bar);
}

// The centre action is not a slot, so its label is not in this list.
QStringList LandingBottomNav::labels() const { return m_labels; }

bool LandingBottomNav::hasCenterAction() const { return m_bar->centerDisc() != nullptr; }

} // namespace zarvo
