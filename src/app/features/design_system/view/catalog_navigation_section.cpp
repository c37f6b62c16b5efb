/*
 * Builds the catalogue section on app bars, the bottom bar, the settings menu and footers.
 * navigationSection joins the entries of barEntries and chromeEntries in one vector,
 * attachNavigationPreviews then adds live widgets to some of them by name, and
 * withArabicDescriptions last receives them with the pairs from navigationInArabic. Names are thus
 * the key shared by text, previews and translations. The paging and bottom bar demos keep their
 * state in a shared pointer outside the widgets, change it in a tap handler and then ask their
 * PreviewDemo to rebuild.
 */
#include "features/design_system/view/catalog_demo_pieces.h"
#include "features/design_system/view/catalog_entry_kit.h"
#include "features/design_system/view/catalog_icons.h"
#include "features/design_system/view/catalog_sections.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_bar/app_bars.h"
#include "ui/widgets/app_bar/bar_style.h"
#include "ui/widgets/app_status_tabs.h"
#include "ui/widgets/footer/app_pages_footer.h"
#include "ui/widgets/footer/app_wide_footer.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/nav/app_bottom_bar.h"
#include "ui/widgets/panel_box.h"
#include "ui/widgets/settings/app_settings_toggles.h"

#include <QPointer>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <memory>

namespace zarvo {

using namespace Qt::Literals::StringLiterals;

namespace {

// Paths that more than one entry uses are constants, so a moved header is changed in one place; a
// path with a single use is written in its entry. These QStrings are set up during static
// initialisation of this translation unit, so navigationSection has to be called after that. A
// static object in another unit must not call it from its initialiser, because the order between
// units is not fixed.
const QString kBarStyle = u"ui/widgets/app_bar/bar_style.h"_s;
// Shared by the compact bar, the wide bar, the logo variant and the bell button, which are
// separate entries over one header.
const QString kAppBars = u"ui/widgets/app_bar/app_bars.h"_s;
const QString kBottomBar = u"ui/widgets/nav/app_bottom_bar.h"_s;
// Covers the row, the group and the set of shared cards. showMoreMenu, which displays them, gives
// a path of its own.
const QString kMoreEntries = u"ui/widgets/settings/more_entries.h"_s;
const QString kSettingsToggles = u"ui/widgets/settings/app_settings_toggles.h"_s;
// Used for the wide footer and the powered-by strip; the paging footer has a header of its own.
const QString kWideFooter = u"ui/widgets/footer/app_wide_footer.h"_s;

// Returns the first part of the section: the bar style, the bars and the controls on them, with
// the status tabs and the data column factories. A catalogEntry call takes a name, a path, a
// description, a sample and tags, and variants as an optional last argument. No preview is passed
// here. attachNavigationPreviews adds those later by name, so an entry renamed here has to be
// renamed there and in navigationInArabic as well.
std::vector<CatalogEntry> barEntries()
{
    // BarStyle and BarStyle / BarInk are two separate entries whose names begin alike, so a lookup
    // has to use the full text. The samples are string data that the compiler does not check.
    // Their lines start at the left margin because indentation inside a raw literal becomes part
    // of the sample. Quotes may be used freely in them, but a closing bracket followed at once by
    // a double quote would end the literal early.
    return {
        catalogEntry(u"BarStyle"_s, kBarStyle,
                 u"The single place to change how a bar's controls look. A bar wraps its content in one and every "
                 u"control below reads it, so a page cannot render a control that disagrees with the bar it sits in, "
                 u"and a control added to a bar needs no styling arguments at all. Absent, a control falls back to "
                 u"BarInk.onSurface. Pass `ground` on a transparent bar so the ink can be judged against whatever the "
                 u"host painted — the bar cannot see it. Controls read the resolved values through BarPaint rather than "
                 u"computing any colour themselves."_s,
                 R"(BarStyle::install(barRow, {
    .ink = BarInk::onColor,
    .ground = LandingGlassyBackground::groundColorOf(this),
});
barRow->layout()->addWidget(new AppBarIconButton({.icon = backIcon, .label = loc(this).back(), .onTap = onBack}));)",
                 {u"bar"_s, u"style"_s, u"ink"_s, u"tone"_s, u"app bar"_s, u"controls"_s}),
        catalogEntry(u"AppStatusTabs"_s, u"ui/widgets/app_status_tabs.h"_s,
                 u"The scrolling status-tab strip that sits under a page header: a card band, a 2px track, "
                 u"underline-selected labels and an optional AppCountBadge, with skeleton pills while the tabs load. "
                 u"It existed twice and the second copy said so — DeliveryStatusTabs' doc opened with \"mirrors "
                 u"orders_management's OrdersStatusTabs\". Both carried a private _Tab AND a private _TabSkeletons "
                 u"under the same names, disagreeing only on the side gutter and whether a count showed. Tabs key by "
                 u"String rather than a type parameter, because they travel through AppPageScaffold, which cannot be "
                 u"generic — reach them there as headerTabItems / headerTabSelected / onHeaderTabSelected. count: null "
                 u"hides the badge, which is how orders keeps its per-status numbers off while the backend serves them "
                 u"from a stale cache. AppStatusTab.icon puts a glyph before a label and trailing a small mark after "
                 u"the count (a \"+1\" chip)."_s,
                 R"(QList<AppStatusTab> tabs;
for (const TabDefinition& definition : state.tabs) {
    tabs.append({.value = definition.key, .label = labelOf(definition)});
}
new AppStatusTabs({
    .tabs = tabs,
    .selected = state.activeTab,
    .onSelected = [bloc](const QString& key) { bloc->add(SelectTab{key}); },
    .loading = state.isLoadingTabs,
});)",
                 {u"tabs"_s, u"status"_s, u"strip"_s, u"underline"_s, u"filter"_s, u"nav"_s}),
        catalogEntry(u"AppDataColumn"_s, u"ui/widgets/table/app_data_column.h"_s,
                 u"The column factories of the data-grid wrappers. `createTextColumn` and `createNumberColumn` apply the "
                 u"shared title style, alignment, sizing and filter behaviour so every table reads the same. Used by "
                 u"POS, inventory and orders_management."_s,
                 R"(const QList<AppGridColumn> columns{
    AppDataColumn::createTextColumn(QStringLiteral("name"), loc(this).item_name(), {.minWidth = 280, .width = 320}),
    AppDataColumn::createNumberColumn(QStringLiteral("unitPrice"), loc(this).unit_price(), {.format = QStringLiteral("#,##0.00")}),
};)",
                 {u"table"_s, u"data grid"_s, u"column"_s, u"grid"_s, u"header"_s, u"number"_s, u"text"_s}),
        catalogEntry(u"AdaptiveAppBar"_s, u"ui/widgets/adaptive_app_bar.h"_s,
                 u"The one app bar a page should reach for: the `.of(context)` factory picks WideAppBar on two-pane "
                 u"layouts and CompactAppBar on narrow ones, and forwards the chosen bar's preferredSize — so a page "
                 u"never branches on the breakpoint itself. Wide-only and compact-only arguments are ignored by the "
                 u"other layout. A page whose bar carries its own chrome passes the wide slots (wideLeading, "
                 u"wideCenter, wideTrailing) and their compact counterparts (compactLeading, compactTitleWidget, "
                 u"compactActions) — nothing is mapped across, because the two bars lay out differently. "
                 u"`compactSettings: true` adds the More-menu button CompactAppBar has no slot for, opening the same "
                 u"showMoreMenu the wide bar does, so a till keeps its settings on a handheld. The preview is "
                 u"tap-disabled: the wide branch always carries the real settings button, which opens the app-wide "
                 u"settings sheet."_s,
                 R"(AdaptiveAppBar::of(this, {
    .showBack = true,
    .onBack = [this] { navigation().pop(); },
    .showSearch = true,
    .showLanguage = true,
    .showDarkMode = true,
    .showNotification = true,
    .compactTitle = loc(this).orders(),
    .onSearch = [bloc](const QString& text) { bloc->add(Search{text}); },
    .onFilter = [this] { openFilter(); },
    .filterCount = state.activeFilterCount,
});)",
                 {u"app bar"_s, u"appbar"_s, u"responsive"_s, u"header"_s, u"toolbar"_s}),
        catalogEntry(u"CompactAppBar"_s, kAppBars,
                 u"Mobile / narrow app bar (120dp by default): circular back button, centered title, then actions + "
                 u"search + filter pinned to the trailing edge. Passing `onSearch` adds a search icon that cross-fades "
                 u"the title row into an inline AppSearchBar without moving the bar."_s,
                 R"(new CompactAppBar({
    .title = loc(this).orders(),
    .onBack = [this] { navigation().pop(); },
    .searchHint = loc(this).search_orders(),
    .onSearch = [bloc](const QString& text) { bloc->add(Search{text}); },
    .onFilter = [this] { openFilter(); },
    .filterCount = state.activeFilterCount,
    .actions = {new AppToolbarIconButton({.icon = reloadIcon, .tooltip = loc(this).refresh(), .onTap = onRefresh})},
});)",
                 {u"app bar"_s, u"mobile"_s, u"search"_s, u"filter"_s, u"title"_s},
                 {
                     codeVariant(u"centerTitle: false + titleWidget (greeting bar)"_s, R"(new CompactAppBar({
    .title = QString(),
    .showBack = false,
    .centerTitle = false,
    .compactLeading = new AppInitialsAvatar(user.name),
    .compactTitleWidget = greetingColumn, // greeting over a subtitle
});)"),
                     codeVariant(u"frosted: true + extendBodyBehindAppBar"_s, R"(new AppPageScaffold({
    .topBar = new CompactAppBar({.title = QStringLiteral("Profile"), .frosted = true}),
    .extendBodyBehindAppBar = true,
    .body = scrollingList,
});)"),
                 }),
        catalogEntry(u"WideAppBar"_s, kAppBars,
                 u"Desktop / two-pane app bar (60dp, 72dp with search). Renders the tenant logo plate with the company "
                 u"name over the location, straight from the session snapshot — the same two lines with or without "
                 u"search — plus optional global search, language and dark-mode toggles, notification bell and "
                 u"settings. `showNotification` needs NotificationsStramBloc in scope; the preview leaves it off and "
                 u"replaces the settings trigger with a no-op so nothing really opens. The settings button opens the "
                 u"shared More menu at every width — an edge-docked side sheet. A page adds its own cards with "
                 u"`settingsGroups` (each MoreEntryGroup is one titled card), names its own principal with "
                 u"`settingsProfile`, and picks which shared cards it shows with `settingsSharedGroups` (POS shows "
                 u"Preferences only). Shared rows live in `buildMoreGroups`, gated by `MoreVisibility` — see its doc "
                 u"for the four ways to add one."_s,
                 R"(new WideAppBar({
    .onBack = [this] { navigation().pop(); },
    .showSearch = true,
    .searchHint = loc(this).search_anything(),
    .showLanguage = true,
    .showDarkMode = true,
    .showNotification = true,
    .onTenantInfoTap = [this] { openTenantSwitcher(); },
    .settingsProfile = MoreMenuIdentity{.name = user.name, .role = user.role},
    .settingsGroups = {MoreEntryGroup{.title = loc(this).quick_actions(), .entries = pageRows}},
    .settingsSharedGroups = {MoreGroupKind::preferences},
});)",
                 {u"app bar"_s, u"desktop"_s, u"header"_s, u"toolbar"_s, u"tenant"_s, u"search"_s},
                 {
                     codeVariant(u"default layout (showSearch: false) — the same two-line identity"_s, R"(new WideAppBar({
    .onBack = [this] { navigation().pop(); },
    .trailing = {new AppActionButton({.label = loc(this).export_(), .onTap = onExport})},
});)"),
                     codeVariant(u"hasColor: false — glassy controls over a brand hero"_s, R"(new AppPageScaffold({
    .topBar = new WideAppBar({.hasColor = false, .showSearch = true, .showLanguage = true}),
    .extendBodyBehindAppBar = true,
    .body = landingHero,
});)"),
                 }),
        catalogEntry(u"WideAppBarLogoVariant"_s, kAppBars,
                 u"Which mark [WideAppBar] shows: `tenant` (default) renders the active tenant logo through TenantLogo "
                 u"and falls back to the Zarvo asset, `zarvo` always renders the Zarvo mark — for pre-session screens "
                 u"(device setup, mode choice) where no tenant is bound yet."_s,
                 R"(new WideAppBar({
    .logoVariant = WideAppBarLogoVariant::zarvo,
    .brandTitle = QStringLiteral("Zarvo Desk"),
    .brandSubtitle = loc(this).choose_mode(),
});)",
                 {u"enum"_s, u"logo"_s, u"branding"_s, u"tenant"_s, u"app bar"_s}),
        catalogEntry(u"AppBarIconButton"_s, kBarStyle,
                 u"The one icon control for every app bar. Owns size (one table, BarControl: a 38dp pill with an 18dp "
                 u"glyph), shape (BarControlShape: rounded for the wide bar, circle for the compact bars and the "
                 u"identity band), fill, hover, a 46dp touch hit area (BarControl.touchBox — capped below the app-wide "
                 u"48 so the row can close to 8dp) and an optional BarBadge. It takes no colour — the treatment comes "
                 u"from the BarStyle the bar declares. Space two of them with BarControl.gap(context, 8), not a raw "
                 u"fixed spacer: under a finger the target grows past the 38dp pill, so a gap written as a plain "
                 u"number reads 8dp wider on a tablet than on the desktop it was tuned on."_s,
                 R"(new AppBarIconButton({
    .icon = qrCodeIcon,
    .label = loc(this).scan_order(),
    .onTap = [this] { startScan(); },
});)",
                 {u"app bar button"_s, u"icon button"_s, u"bar control"_s, u"back button"_s, u"glassy"_s, u"spacing"_s,
                  u"tap target"_s},
                 {
                     codeVariant(u"shape: circle — the compact bars and the hero band"_s,
                                 R"(new AppBarIconButton({.icon = backIcon, .label = loc(this).back(), .shape = BarControlShape::circle, .onTap = onBack});)"),
                     codeVariant(u"on a colored ground — the landing identity band"_s, R"(BarStyle::install(band, {.ink = BarInk::onColor, .shape = BarControlShape::rounded});
new AppBarIconButton({
    .icon = bellIcon,
    .label = loc(this).notifications(),
    .shape = BarControlShape::circle,
    .badge = BarBadge::count(3, BarBadgeTone::alert),
    .onTap = onInbox,
});)"),
                 }),
        catalogEntry(u"BarStyle / BarInk"_s, kBarStyle,
                 u"Which ink an app bar's contents paint with — onColor (a translucent scrim over a hero or frosted "
                 u"ground) or onSurface (the opaque pill, on the scaffold). The bar declares it once, along with the "
                 u"ground it judged; controls read BarStyle.paintOf(context) instead of taking a glassy: flag. The "
                 u"scrim goes white or dark depending on that ground's luminance, so a pale tenant brand — or a frosted "
                 u"bar in the light theme — no longer gets white-on-white."_s,
                 R"(BarStyle::install(barRow, {.ink = BarInk::onColor});
barRow->layout()->addWidget(new AppBarIconButton({.icon = settingsIcon, .label = loc(this).settings(), .onTap = onSettings}));

// Inside a control:
const BarPaint paint = BarStyle::paintOf(this);
const QColor fill = paint.fill(/*hovered*/ underMouse());)",
                 {u"bar tone"_s, u"glassy"_s, u"ink"_s, u"app bar colour"_s, u"translucent"_s}),
        catalogEntry(u"BarBadge"_s, kBarStyle,
                 u"The badge on a bar control, in two forms: .count(n) for a number and .dot() for state with no "
                 u"number. Zero draws nothing and anything over 99 shows as 99+, so callers do not gate it. The tone "
                 u"picks the colour — alert (error) for unread, info (primary) for a neutral count like active "
                 u"filters, online (success) for presence — and the ring comes from the surrounding BarStyle, so it "
                 u"reads as punched out of the bar."_s,
                 R"(new AppBarIconButton({
    .icon = bellIcon,
    .label = loc(this).notifications(),
    .badge = BarBadge::count(state.inboxCount, BarBadgeTone::alert),
    .onTap = [this] { openInbox(); },
});)",
                 {u"badge"_s, u"count"_s, u"unread"_s, u"dot"_s, u"presence"_s, u"filter count"_s}),
        catalogEntry(u"NotificationTab"_s, kAppBars,
                 u"The bell button used in the app bars: an AppBarIconButton with a BarBadge count over it. Size, "
                 u"shape, ink and badge all come from the primitive, the surrounding BarStyle and BarBadge — this "
                 u"widget owns only the count it is given and the tap. Zero draws no badge, and anything over 99 shows "
                 u"as 99+. Tapping opens the notifications modal and reads NotificationsStramBloc, so the preview is "
                 u"tap-disabled — normally you get it for free via `WideAppBar(showNotification: true)`."_s,
                 R"(auto* bell = new NotificationTab({.count = notifications->state().inboxCount});
connect(notifications.get(), &StateHolderBase::stateChanged, bell, [bell, notifications] {
    bell->setCount(notifications->state().inboxCount); // a no-op when the count did not change
});)",
                 {u"notification"_s, u"bell"_s, u"badge"_s, u"inbox"_s, u"count"_s},
                 {codeVariant(u"over a colored hero — the tone decides the treatment"_s, R"(BarStyle::install(hero, {.ink = BarInk::onColor, .shape = BarControlShape::rounded});
new NotificationTab({.count = 3});)")}),
    };
}

// Returns the second part, which navigationSection appends after the bars: the bottom bar, the
// settings menu with its row types, the two toggles, and the footers with their paging helper. The
// position of an entry in this list is also its position behind the bars in the merged vector.
std::vector<CatalogEntry> chromeEntries()
{
    // The variant label of AppBottomBar, long dash included, is typed again in
    // attachNavigationPreviews as the key for a live variant, so the two strings have to stay
    // equal. Comments inside the raw literals, such as the numbered steps for a gated row, belong
    // to the displayed sample and do not describe this function. Sizes quoted in the descriptions,
    // for instance 64dp for the bar or 500dp for the side sheet, are plain text that nothing here
    // computes or checks.
    return {
        catalogEntry(u"AppBottomBar"_s, kBottomBar,
                 u"The single mobile bottom navigation bar — 64dp, surface fill, hairline top border and safe-area "
                 u"padding. Slots are pure config ([AppBottomBarItem]); an optional [AppBottomBarAction] centre splits "
                 u"the items evenly around a raised primary disc. `showIndicator: true` swaps the hairline for a top "
                 u"selection track — one segment per item, the selected one in the brand colour, for two-tab bars. It "
                 u"is ignored beside a centre action, where the gap would make the segments uneven. "
                 u"AppBottomBar.actions is the same bar carrying page actions instead of navigation — what a compact "
                 u"detail screen pins to the bottom. Two screens were drawing that by hand and agreed on nothing but "
                 u"the safe-area line: different fill, different shadow, one hairline and one not, one inset 16 at the "
                 u"sides and the other twelve percent of the screen width (48dp on a phone and growing). The chrome is "
                 u"this bar's, so the app has one bottom edge. Actions lay out by count: one fills the width, two share "
                 u"it, three or more wrap. `oneRow: true` keeps them on one line instead: the first action stretches "
                 u"and the rest keep their own width — pass the main action first and the others as icon buttons. The "
                 u"phone order detail keeps its overflow in an app-bar ⋮ (AppActionMenu.showUnder), not in the bar."_s,
                 R"(page->setBottomBar(new AppBottomBar(
    {
        {.icon = houseIcon, .label = loc(this).home(), .selected = m_index == 0, .onTap = [this] { setIndex(0); }},
        // … the other items
    },
    AppBottomBarAction{.icon = addIcon, .onTap = [this] { startNewOrder(); }, .label = loc(this).new_order()}));)",
                 {u"bottom bar"_s, u"navigation"_s, u"tab bar"_s, u"fab"_s, u"mobile"_s},
                 {codeVariant(u"no centre action — items fill the width"_s, R"(new AppBottomBar(items); // no centre action)")}),
        catalogEntry(u"AppBottomBarItem"_s, kBottomBar,
                 u"Config for one slot of an [AppBottomBar]. `icon` takes any icon-like value (an icon-font glyph, a "
                 u"stroke-icon path list, an SVG or any ready-made widget) through `IconHelper`. `activeIcon` swaps in "
                 u"while `selected`, which also switches the label to primary + semibold."_s,
                 R"(AppBottomBarItem{
    .icon = invoiceIcon,
    .activeIcon = invoiceFilledIcon,
    .label = loc(this).orders(),
    .selected = m_index == 1,
    .onTap = [this] { setIndex(1); },
};)",
                 {u"bottom bar"_s, u"nav item"_s, u"tab"_s, u"config"_s}),
        catalogEntry(u"AppBottomBarAction"_s, kBottomBar,
                 u"Config for the raised centre disc of an [AppBottomBar] — a pale primary halo behind a solid primary "
                 u"circle with a white core. Optional: leave `center` null and the items simply spread out."_s,
                 R"(AppBottomBarAction{.icon = addIcon, .onTap = [this] { startNewOrder(); }, .label = loc(this).new_order()};)",
                 {u"bottom bar"_s, u"fab"_s, u"quick action"_s, u"centre"_s, u"config"_s}),
        catalogEntry(u"showMoreMenu"_s, u"features/landing/view/more_menu_body.h"_s,
                 u"The settings menu behind the app bar's More button — an edge-docked, full-height side sheet at every "
                 u"width (90% of a compact screen, 35% on wide, capped at 500dp). Renders `buildMoreGroups`, the same "
                 u"rows the More tab shows, so a row cannot appear on one surface and be missing from the other. Wide "
                 u"gives each row a trailing verb button and leaves the row inert; compact drops the button and makes "
                 u"the whole row tappable. The destructive row (sign out) is pinned to the footer. Three shared cards — "
                 u"Preferences, Workspace (personal / device info, change tenant) and System — each switchable per "
                 u"host via `sharedGroups`. Pages reach it through `WideAppBar.settingsGroups` rather than calling "
                 u"this directly. Preview is tap-disabled — the live rows open routes and modals."_s,
                 R"(// Usually opened by WideAppBar's More button:
new WideAppBar({
    .settingsProfile = MoreMenuIdentity{.name = user.name, .role = QStringLiteral("Cashier")},
    .settingsGroups = {MoreEntryGroup{.title = loc(this).quick_actions(), .entries = pageRows}},
    .settingsSharedGroups = {MoreGroupKind::preferences}, // omitted: all three
});
// For the gated rows, see the variants.)",
                 {u"settings"_s, u"menu"_s, u"more"_s, u"side sheet"_s, u"drawer replacement"_s, u"sign out"_s,
                  u"preferences"_s},
                 {
                     codeVariant(u"add a row everyone sees — more_entries"_s, R"(// In buildMoreGroups, in the group the row belongs to:
MoreEntry{
    .icon = settingsIcon,
    .label = loc(context).settings(),
    .actionLabel = loc(context).open(), // the wide button; compact taps the row
    // Navigating closes the host panel first, then acts on a live navigator.
    .onTap = [context] { closeHostThen(context, [](AppNavigation& nav) { nav.push(AdminRoutes::settings.path); }); },
};)"),
                     codeVariant(u"add a PERMISSION-gated row — more_visibility"_s, R"(// 1. The flag, from the session snapshot only (the class is pure and snapshot-only,
//    so the whole visibility matrix stays reviewable in one place):
showCashReports = snapshot.hasPermission(ZarvoPermission::viewCashReport);
// 2. The row, gated by the flag in buildMoreGroups. Rows are absent, never disabled:
//    someone with no business seeing an entry does not learn that it exists.
if (visibility.showCashReports) {
    rows.append({.icon = chartIcon, .label = loc(context).cash_reports(), .actionLabel = loc(context).open(),
                 .onTap = [context] { closeHostThen(context, [](AppNavigation& nav) { nav.push(cashReportsPath); }); }});
})"),
                     codeVariant(u"add an ADMIN row (credentials) — admin_access_guard"_s, R"(// Two gates: visibility decides who is offered the row, the guard what a tap does.
// Skip either and the row fails on tap, or prompts for credentials nobody has.
if (AdminSettingsEntry::isOfferedTo(snapshot)) {
    rows.append({.icon = AdminSettingsEntry::icon(), .label = AdminSettingsEntry::title(context),
                 .actionLabel = loc(context).manage(),
                 // elevatedThen prompts once per admin session and skips the prompt when the session
                 // already is the principal; the action runs elevated. Elevation ends on leaving
                 // Settings or after the admin session's idle timeout: nothing is cached across it.
                 .onTap = [guard, context] { guard->elevatedThen(context, cashDrawerPath); }});
})"),
                     codeVariant(u"add rows for ONE page only — WideAppBar.settingsGroups"_s, R"(// The shared list stays as it is; the page builds and gates its own rows.
new WideAppBar({
    .settingsGroups = {MoreEntryGroup{.title = loc(this).quick_actions(), .entries = myPageRows()}},
});)"),
                 }),
        catalogEntry(u"MoreEntry"_s, kMoreEntries,
                 u"Config for one row of the settings menu / More list. A row is either NAVIGATIONAL (an `onTap`, plus "
                 u"an `actionLabel` for the wide button's verb) or INLINE (a `trailing` control it is operated by, like "
                 u"the theme toggle) — never both, so a tap is never ambiguous. `destructive: true` gives the error "
                 u"tint and pins it to the menu's footer; `busy: true` spins its control; `valueSuffix` is the accented "
                 u"tail used for the version number. `labelMaxLines` (default 1) lets a long page-supplied label wrap "
                 u"above its `subtitle` instead of being cut short. A navigational row must close the host panel before "
                 u"it navigates."_s,
                 R"(MoreEntry{
    .icon = userListIcon,
    .label = loc(this).customers(),
    .actionLabel = loc(this).open(),
    .onTap = [this] { closeHostThen(this, [](AppNavigation& nav) { nav.push(customersPath); }); },
};

MoreEntry{
    .icon = printerIcon,
    .label = loc(this).ready_slip(),
    .subtitle = loc(this).ready_slip_hint(),
    .labelMaxLines = 2,
    .trailing = readySlipToggle,
};)",
                 {u"menu item"_s, u"row"_s, u"settings"_s, u"more"_s, u"destructive"_s, u"config"_s}),
        catalogEntry(u"MoreEntryGroup"_s, kMoreEntries,
                 u"One titled card of the settings menu. Groups rather than a flat row list so a page can label its own "
                 u"sections — POS shows a Quick Actions card of destinations above a Settings card of actions. "
                 u"`hideTitleInList` drops the heading on the More page while the menu keeps it; it is a surface flag, "
                 u"not a width test."_s,
                 R"(MoreEntryGroup{
    .title = loc(this).quick_actions(),
    .entries = {catalogueRow, customersRow, ordersRow},
};)",
                 {u"menu"_s, u"group"_s, u"card"_s, u"section"_s, u"settings"_s, u"config"_s}),
        catalogEntry(u"MoreGroupKind"_s, kMoreEntries,
                 u"The three shared cards of the settings menu — `preferences` (theme, language), `workspace` "
                 u"(personal info on a personal session, device info on a bound device, change tenant) and `system` "
                 u"(Admin settings, Settings, app updates, sign out). A host passes the set it wants; `kAllMoreGroups` "
                 u"is all three and is the default. Rows inside a card are still gated by MoreVisibility, so narrowing "
                 u"this hides a whole card, it does not grant anything."_s,
                 R"(.settingsSharedGroups = kAllMoreGroups,                                      // everything (or omit it)
.settingsSharedGroups = {MoreGroupKind::preferences},                       // what the point of sale shows
.settingsSharedGroups = {MoreGroupKind::preferences, MoreGroupKind::workspace}, // the identity card back at the till)",
                 {u"menu"_s, u"groups"_s, u"toggle"_s, u"settings"_s, u"pos"_s, u"config"_s}),
        catalogEntry(u"AppLocaleToggle"_s, kSettingsToggles,
                 u"AR / EN pill toggle built on AppPillToggle and wired straight to SettingsScope — drop it into any "
                 u"header or settings surface. It is live here: tapping really switches the app locale."_s,
                 R"(new AppLocaleToggle();                    // the 36dp desktop pill
new AppLocaleToggle({.compact = true});   // the 30dp mobile header pill)",
                 {u"locale"_s, u"language"_s, u"toggle"_s, u"arabic"_s, u"english"_s, u"i18n"_s},
                 {codeVariant(u"compact: true"_s, R"(new AppLocaleToggle({.compact = true});)")}),
        catalogEntry(u"AppThemeToggle"_s, kSettingsToggles,
                 u"Light / dark pill toggle, same shape as [AppLocaleToggle] and also wired to SettingsScope. Live "
                 u"here: tapping really switches the app theme."_s,
                 R"(new AppThemeToggle();                    // the 36dp desktop pill
new AppThemeToggle({.compact = true});   // the 30dp mobile header pill)",
                 {u"theme"_s, u"dark mode"_s, u"light mode"_s, u"toggle"_s, u"brightness"_s},
                 {codeVariant(u"compact: true"_s, R"(new AppThemeToggle({.compact = true});)")}),
        catalogEntry(u"AppWideFooter"_s, kWideFooter,
                 u"The single wide-page footer: localized \"Powered by\" line, an optional app-version label, and "
                 u"reload / support icon buttons (a null callback hides its button). It depends on no state holder: "
                 u"each page passes its own callbacks."_s,
                 R"(new AppWideFooter({
    .onReload = [bloc] { bloc->add(LandingRefresh{}); },
    .onSupport = [this] { openSupportChat(); },
    .supportTooltip = loc(this).customer_service(),
    .showVersion = true,
});)",
                 {u"footer"_s, u"powered by"_s, u"version"_s, u"reload"_s, u"support"_s},
                 {codeVariant(u"attribution only"_s, R"(new AppWideFooter({});)")}),
        catalogEntry(u"AppPoweredByFooter"_s, kWideFooter,
                 u"Centered \"Powered by …\" strip for full-screen flows (login, device setup, mode choice). Defaults to "
                 u"bodySmall / onSurfaceVariant with no padding — override `style` and `padding` per surface."_s,
                 R"(// The padding is the strip's own; its words keep the small body style.
new AppPoweredByFooter(QMargins(0, 0, 0, int(AppSpacing::lg)));)",
                 {u"footer"_s, u"powered by"_s, u"attribution"_s, u"auth"_s, u"setup"_s}),
        catalogEntry(u"AppPagesFooter"_s, u"ui/widgets/footer/app_pages_footer.h"_s,
                 u"Cursor-pagination footer: the current range on the left, then the pages already FETCHED as "
                 u"clickable chips (windowed with an ellipsis past 4) plus prev / next arrows. Only fetched pages are "
                 u"listed — a cursor endpoint can't jump — and \"next\" past the last one fires a load-more. Pair it "
                 u"with [CursorPageWindow]."_s,
                 R"(new AppPagesFooter({
    .page = m_window.page(),
    .fetchedPages = m_window.pageCount(),
    .startIndex = m_window.startIndex(),
    .pageItemCount = int(currentPage.size()),
    .total = state.total, // absent for pure cursor pagination
    .hasMore = state.hasMore,
    .isLoadingMore = state.isLoadingMore,
    .onPrev = [this] { m_window.prev(); rebuild(); },
    .onNext = [this, bloc] {
        if (m_window.next()) {
            bloc->add(LoadMore{});
        }
        rebuild();
    },
    .onGoTo = [this](int page) { m_window.goTo(page); rebuild(); },
});)",
                 {u"pagination"_s, u"footer"_s, u"cursor"_s, u"pages"_s, u"load more"_s}),
        catalogEntry(u"CursorPageWindow"_s, u"ui/widgets/footer/cursor_page_window.h"_s,
                 u"Widget-local windowing over a cursor-accumulated list: each server fetch becomes exactly one footer "
                 u"page, so variable page sizes never misalign. Hold one per list State, call `sync` at the top of "
                 u"every build, then read `page` / `pageCount` / `startIndex` and slice the accumulated list. "
                 u"Controller only — nothing to render."_s,
                 R"(CursorPageWindow m_window; // one per list view

// At the top of each build:
m_window.sync({
    .navigationKey = QStringLiteral("orders|") + state.tab,
    .isFreshLoad = state.isLoading && state.items.isEmpty(),
    .isLoadingMore = state.isLoadingMore,
    .loadedCount = int(state.items.size()),
});
const auto page = m_window.slice(state.items);)",
                 {u"pagination"_s, u"cursor"_s, u"controller"_s, u"window"_s, u"slice"_s}),
    };
}

// A badge in an 18-high box over its caption.
QWidget* badgeSample(BarBadge* badge, const QString& caption)
{
    // A box of its own separates the badge from the caption, so the caption's place does not
    // depend on how large the badge is or whether it draws at all.
    auto* box = new QWidget;
    // With 18 for the box and 4 for the spacing, a caption starts 22 below the top when the column
    // has no spare height, so the captions of several samples in a row line up, even the one under
    // a zero count.
    box->setFixedHeight(18);
    auto* centre = new QHBoxLayout(box);
    // Without this the default margins of the widget style would take up part of the 18 that the
    // badge has.
    centre->setContentsMargins(0, 0, 0, 0);
    // Stretch 0 with centre alignment leaves the badge at its preferred size instead of stretching
    // it over the box. Adding it also makes box its parent, so the caller of badgeSample gives up
    // ownership.
    centre->addWidget(badge, 0, Qt::AlignCenter);
    // The column is returned without a parent. Whoever receives it has to put it in a layout or
    // give it a parent, which will then delete it together with the box, the badge and the label.
    auto* column = new QWidget;
    auto* lines = new QVBoxLayout(column);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(4);
    lines->addWidget(box);
    lines->addWidget(new KitLabel(caption, TextRole::labelSmall));
    return column;
}

// A cursor-paged list of 42 items fetched 10 at a time, three pages
// fetched already; next past the last fetched page loads one more at once.
QWidget* pagesFooterDemo()
{
    // The whole state of the demo. The start index, the item count and the more flag are derived
    // from these two numbers on each build and not stored, so they cannot fall out of step with
    // them.
    struct Paging {
        // Counted from 1, hence the subtraction of 1 in the start index.
        int page = 1;
        // Number of pages treated as loaded. It grows by one per load and stops at 5, since 5 * 10
        // is no longer below 42.
        int fetched = 3;
    };
    // The builder below runs again for each rebuild, so plain locals inside it would fall back to
    // page 1 at every tap. The builder and the handlers hold copies of this pointer and so see the
    // same numbers. Each call of pagesFooterDemo makes its own Paging, which keeps two previews
    // from moving each other.
    auto state = std::make_shared<Paging>();
    // Makes a fresh footer from the current state; nothing here updates an existing footer in
    // place.
    return new PreviewDemo([state](PreviewDemo* demo) -> QWidget* {
        // Being constexpr, this and the page size can be read in the nested onNext handler without
        // a capture. Turned into ordinary variables, they would have to join its capture list.
        constexpr int total = 42;
        constexpr int pageSize = 10;
        // Index of the first item, counted from 0: page 1 gives 0, page 3 gives 20 and page 5
        // gives 40.
        const int start = (state->page - 1) * pageSize;
        // Captures the raw demo pointer, so the demo has to outlive the footer whose handlers call
        // this.
        const auto again = [demo] { demo->rebuild(); };
        // An empty std::function stands for no handler. It is filled in when there is a page to go
        // back to, which also keeps the page from dropping to 0.
        std::function<void()> prev;
        // Tested when the footer is built, not when the tap comes. That holds because each page
        // change is followed by a rebuild: on page 2 the handler exists, and once it has run, the
        // footer for page 1 is built without one.
        if (state->page > 1) {
            prev = [state, again] {
                // Changed before the rebuild, because the builder reads the page from the shared
                // state.
                --state->page;
                again();
            };
        }
        // The item count is what remains of the total, held between 0 and 10: page 1 has 42 left
        // and gives 10, while page 5 starts at 40 and gives 2. More can be loaded while fetched *
        // 10 is below 42, so 3 or 4 fetched pages give true and 5 gives false. The loading flag is
        // constantly false, because a load is completed inside the handler and there is no waiting
        // state to show.
        return new AppPagesFooter({.page = state->page,
                                   .fetchedPages = state->fetched,
                                   .startIndex = start,
                                   .pageItemCount = std::clamp(total - start, 0, pageSize),
                                   .total = total,
                                   .hasMore = state->fetched * pageSize < total,
                                   .isLoadingMore = false,
                                   .onPrev = prev,
                                   .onNext =
                                       [state, again] {
                                           // A step among pages already fetched needs no load:
                                           // from page 1 of 3 this leads to page 2, and fetched
                                           // stays 3.
                                           if (state->page < state->fetched) {
                                               ++state->page;
                                           } else if (state->fetched * pageSize < total) {
                                               // On the last fetched page both numbers rise
                                               // together, so page 3 of 3 becomes page 4 of 4.
                                               // Raising fetched alone would leave the view where
                                               // it was, and raising page alone would put it beyond
                                               // the pages fetched.
                                               ++state->fetched;
                                               ++state->page;
                                           }
                                           // Runs even when neither branch applied, as on page 5
                                           // of 5, where the footer is rebuilt with the same
                                           // values.
                                           again();
                                       },
                                   .onGoTo =
                                       [state, again](int page) {
                                           // Stored as given, so the footer has to pass a number
                                           // from 1 to the fetched count. A page such as 9 would
                                           // start at 80 and have its item count held at 0.
                                           state->page = page;
                                           again();
                                       }});
    });
}

// One tone cell: its ground, a bar style of its ink around a control and
// the caption, the caption inked by the style's resolved paint.
QWidget* toneCell(const QWidget* stage, std::optional<QColor> ground, BarInk ink, const QString& caption)
{
    // The background is passed as a function of the widget and not as a finished colour, so a cell
    // without a ground takes the surface colour of the scheme that applies when the function is
    // called. The optional is captured by copy, so the function does not depend on the caller's
    // argument.
    auto* cell = new PanelBox(0, [ground](const QWidget* w) { return ground.value_or(colorScheme(w).surface); }, {});
    auto* line = new QHBoxLayout(cell);
    // Leaves 12 of the ground visible around the control and the caption, so the ink can be
    // compared with what lies behind it.
    line->setContentsMargins(12, 12, 12, 12);
    line->setSpacing(8);
    // The same optional feeds the fill and the style, so the colour that is painted and the ground
    // the ink is judged against cannot drift apart. Without a ground the style gets an empty
    // optional too. The style is installed before the button and the label are added, so both
    // enter a cell that already carries it.
    BarStyle::install(cell, {.ink = ink, .ground = ground, .shape = BarControlShape::rounded});
    // No colour is given to the button; by the entry texts above it comes from the style around
    // it. The tap does nothing, and stage is used here just to find the wording of the label.
    line->addWidget(new AppBarIconButton({.icon = BarGlyphs::sliders(),
                                          .onTap = [] {},
                                          .semanticLabel = bilingualText(stage, "tone sample", "عينة النغمة")}));
    // The colour is a function of the label and not a value, because at this point the label has
    // no parent and so no link to the style on the cell.
    line->addWidget(new KitLabel(caption, TextRole::labelSmall, [](const QWidget* w) { return BarStyle::paintOf(w).foreground(); }));
    // Takes up the remaining width, so the button and the caption stay together at the leading
    // edge when the cell grows.
    line->addStretch(1);
    return cell;
}

// The bar under a framed page body that names the selected item.
QWidget* bottomBarFrame(AppBottomBar* bar, const QString& caption, int width = 0)
{
    // Fill and outline are both functions of the widget, so they are resolved against the frame's
    // own colour scheme when called, and no colour is captured here.
    auto* frame = new PanelBox(12, [](const QWidget* w) { return colorScheme(w).surfaceContainerLowOr(); },
                               [](const QWidget* w) { return withAlpha(colorScheme(w).outlineVariant, 0.6); });
    // The height is fixed and shared by two parts: the bar takes the height it asks for, and the
    // caption gets the rest of the 200.
    frame->setFixedHeight(200);
    // Zero, the default, means that no width was asked for. A negative width ends up in the same
    // branch, since the test is for greater than zero.
    if (width > 0) {
        // Sets the minimum and the maximum to the same value, so a surrounding layout cannot
        // change the width.
        frame->setFixedWidth(width);
    } else {
        // Sets a lower bound and no upper one: the frame may grow with the space it is given, but
        // a layout will not make it narrower than 300.
        frame->setMinimumWidth(300);
    }
    auto* column = new QVBoxLayout(frame);
    // Together with the zero spacing this lets the bar reach the side and lower edges of the frame
    // and touch the body above it, as at the foot of a page.
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The caption is not updated afterwards. A new selection brings a new frame with a new label,
    // made by the builder in bottomBarDemo.
    auto* body = new KitLabel(caption, TextRole::bodyMedium, [](const QWidget* w) { return colorScheme(w).onSurfaceVariantOr(); });
    // Centres the text inside the label, which itself fills the area above the bar. An alignment
    // passed to addWidget would shrink the label to its preferred size instead.
    body->setAlignment(Qt::AlignCenter);
    // Stretch 1 against the bar's 0 sends the spare height to the body, and that is what holds the
    // bar at the bottom.
    column->addWidget(body, 1);
    // Added last so that it lies lowest. The layout makes frame the parent, so the bar handed in
    // by the caller is deleted along with the frame.
    column->addWidget(bar);
    return frame;
}

// Four items (the last "More") and, when asked, the raised centre action;
// tapping an item selects it for as long as the demo is shown.
QWidget* bottomBarDemo(const QWidget* stage, bool withCentre)
{
    // The selection has to outlive the single bar, since a tap leads to a new one being built. The
    // builder and the item handlers hold copies of this pointer. It starts at 0, so the first item
    // is selected at first.
    auto selected = std::make_shared<int>(0);
    // The stage is watched, not owned. The builder runs again on later taps, and a QPointer reads
    // as null once its widget has been destroyed, where a raw pointer would be left dangling.
    const QPointer<const QWidget> words(stage);
    // withCentre is captured by value and stays the same for the life of the demo, so the
    // selection is what changes from one build to the next.
    return new PreviewDemo([selected, withCentre, words](PreviewDemo* demo) -> QWidget* {
        // Icons and labels are parallel arrays in which one index makes one item: 1 is the file
        // glyph with Orders. A further item needs an element in both, a larger size in both types
        // and a higher bound in the loop below.
        const std::array<StrokeIcon, 4> icons{AppGlyphs::store(), AppGlyphs::file(), AppGlyphs::box(), BarGlyphs::ellipsisVertical()};
        // English comes first and Arabic second, the order in which they are passed to
        // bilingualText. The pairs hold pointers to string literals, which last for the whole run,
        // so there is nothing to copy or free.
        const std::array<std::pair<const char*, const char*>, 4> labels{
            std::pair{"Home", "الرئيسية"}, std::pair{"Orders", "الطلبات"}, std::pair{"Items", "الأصناف"}, std::pair{"More", "المزيد"}};
        QList<AppBottomBarItem> items;
        // The items are made anew on each build, and the selected flag comes from comparing the
        // index with the stored one, so exactly one item carries it and no old flag has to be
        // cleared.
        for (int i = 0; i < 4; ++i) {
            // The wording is looked up on each build, through the stage while it exists and
            // through the demo after that, so bilingualText gets a live widget in both cases. The
            // handler captures i by value, so each item keeps its own index after the loop has
            // moved on.
            items.append({.icon = icons[std::size_t(i)],
                          .label = bilingualText(words ? words.data() : demo, labels[std::size_t(i)].first,
                                                 labels[std::size_t(i)].second),
                          .selected = i == *selected,
                          .onTap = [selected, demo, i] {
                              *selected = i;
                              // Comes after the write because the builder reads the selection
                              // again. Tapping the second item stores 1, and the next build then
                              // marks item 1 and puts its label in the caption.
                              demo->rebuild();
                          }});
        }
        // Stays empty when no centre is wanted, and the bar then receives an empty optional
        // instead of an action without a handler.
        std::optional<AppBottomBarAction> centre;
        if (withCentre) {
            // The tap of the centre does nothing, so the selection and the caption change through
            // the four items alone.
            centre = AppBottomBarAction{.icon = BarGlyphs::plus(), .onTap = [] {}};
        }
        // Read after the loop, so the text is already in the page's language. The index needs no
        // check, since it starts at 0 and the handlers write the loop's values 0 to 3.
        const QString caption = items[*selected].label;
        return bottomBarFrame(new AppBottomBar(items, centre, false), caption);
    });
}

// Changes the entries in place and expects the merged vector, because the names come from both
// lists: BarBadge and the status tabs from barEntries, the bottom bar and the footers from
// chromeEntries. No widget is made here. Each lambda is a factory that is handed the stage it
// builds for, so whatever it needs must be captured by value or made inside it. The order of the
// calls is free, since each one names its own entry.
void attachNavigationPreviews(std::vector<CatalogEntry>& entries)
{
    // Uses the same demo as the variant below, with the raised centre switched on. The factory
    // makes a new selection on each call, so this preview and the variant do not follow each
    // other's taps.
    attachPreview(entries, u"AppBottomBar"_s, [](QWidget* stage) { return bottomBarDemo(stage, true); });
    // Takes two keys, the name of the entry and the label of the variant. The label has to equal
    // the one typed in chromeEntries, long dash included.
    attachVariantPreview(entries, u"AppBottomBar"_s, u"no centre action — items fill the width"_s,
                         [](QWidget* stage) { return bottomBarDemo(stage, false); });
    // The name with the slash is meant here; the entry called plain BarStyle is a different one.
    attachPreview(entries, u"BarStyle / BarInk"_s, [](QWidget* stage) -> QWidget* {
        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        // With no margins and no spacing the three cells touch, so their grounds meet edge to edge
        // and the inks can be compared directly.
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(0);
        // An empty ground makes toneCell fall back to the surface colour, which is the plain
        // onSurface case. The stretch of 1 on all three cells shares the width equally, as far as
        // their minimum widths allow.
        line->addWidget(toneCell(stage, std::nullopt, BarInk::onSurface, u"onSurface"_s), 1);
        // fromRgb reads the number as red 28, green 86 and blue 141. It ignores the alpha byte, so
        // the zero there still gives an opaque colour, where fromRgba would give a transparent
        // one.
        line->addWidget(toneCell(stage, QColor::fromRgb(0x1C568D), BarInk::onColor, u"onColor · dark"_s), 1);
        // The same ink on red 242, green 233 and blue 107. With the usual weights of 0.299, 0.587
        // and 0.114 the brightness is about 221 of 255, against about 75 for the cell before it,
        // so the style has one light and one dark ground to judge for the same ink.
        line->addWidget(toneCell(stage, QColor::fromRgb(0xF2E96B), BarInk::onColor, u"onColor · pale"_s), 1);
        return row;
    });
    // The stage goes unused because the demo passes no translated words to the footer.
    attachPreview(entries, u"AppPagesFooter"_s, [](QWidget*) { return pagesFooterDemo(); });
    // Captured by value in the factories that use it. They may run after this function has
    // returned, when a reference to this local would no longer be valid.
    const auto noop = [] {};
    // The selected key is fixed and the handler ignores the key it is given, so nothing here
    // follows a tap. In a page the handler would store the key and pass it back as the selected
    // one.
    attachPreview(entries, u"AppStatusTabs"_s, [](QWidget* stage) -> QWidget* {
        // Tabs are identified by their key and not by the translated label, so the selected
        // argument has to equal one of the keys whatever the language. The last tab leaves out its
        // count, which puts a tab without a number beside those with 128 and 12.
        return new AppStatusTabs({{.key = u"all"_s, .label = bilingualText(stage, "All", "الكل"), .count = 128},
                                  {.key = u"new"_s, .label = bilingualText(stage, "New", "جديد"), .count = 12},
                                  {.key = u"done"_s, .label = bilingualText(stage, "Completed", "مكتمل")}},
                                 u"all"_s, [](const QString&) {});
    });
    // Shows two shapes side by side: the first button asks for the circle, and the second names no
    // shape and takes the one that applies by default.
    attachPreview(entries, u"AppBarIconButton"_s, [noop](QWidget* stage) -> QWidget* {
        // Both taps go to the no-op, so pressing the back arrow does not leave the catalogue.
        return previewRow({new AppBarIconButton({.icon = BarGlyphs::back(),
                                                 .onTap = noop,
                                                 .semanticLabel = bilingualText(stage, "Back", "رجوع"),
                                                 .shape = BarControlShape::circle}),
                           new AppBarIconButton({.icon = BarGlyphs::sliders(),
                                                 .onTap = noop,
                                                 .semanticLabel = bilingualText(stage, "Settings", "الإعدادات")})},
                          12);
    });
    // Runs through the cases that the entry text describes: 3 is shown as it is, 128 goes over the
    // limit and becomes 99+, the dot has no number, and zero draws nothing while its caption
    // remains.
    attachPreview(entries, u"BarBadge"_s, [](QWidget* stage) -> QWidget* {
        // Captions made of a tone and a number are the same in both languages. The words for the
        // dot and for zero go through bilingualText, and the stage is needed for those two.
        return previewRow({badgeSample(BarBadge::count(3, BarBadgeTone::alert), u"alert 3"_s),
                           badgeSample(BarBadge::count(128, BarBadgeTone::alert), u"alert 128"_s),
                           badgeSample(BarBadge::count(2, BarBadgeTone::info), u"info 2"_s),
                           badgeSample(BarBadge::dot(BarBadgeTone::online), bilingualText(stage, "online", "متصل")),
                           badgeSample(BarBadge::count(0, BarBadgeTone::alert), bilingualText(stage, "zero", "صفر"))},
                          16);
    });
    // A tap would open the notifications modal: shown behind an inert layer.
    attachPreview(entries, u"NotificationTab"_s, [](QWidget*) -> QWidget* {
        // The counts 7, 128 and 0 stand for a plain number, one above the limit of 99 and the case
        // without a badge. The layer is put around the whole row, so a single one covers all three
        // buttons.
        return inertLayer(previewRow({new NotificationTab(7), new NotificationTab(128), new NotificationTab(0)}, 24));
    });
    // Live: each changes the running program's language or theme.
    attachPreview(entries, u"AppLocaleToggle"_s, [](QWidget*) -> QWidget* { return previewRow({new AppLocaleToggle()}); });
    attachPreview(entries, u"AppThemeToggle"_s, [](QWidget*) -> QWidget* { return previewRow({new AppThemeToggle()}); });
    // Both callbacks are set because, by the entry text, a null one hides its button. The no-op
    // keeps the button in view and leaves the tap without effect.
    attachPreview(entries, u"AppWideFooter"_s, [noop](QWidget* stage) -> QWidget* {
        return new AppWideFooter({.onReload = noop, .onSupport = noop, .supportTooltip = bilingualText(stage, "Support", "الدعم")});
    });
    // Built without arguments, so it shows the strip with the defaults that the entry text names,
    // no padding among them.
    attachPreview(entries, u"AppPoweredByFooter"_s, [](QWidget*) -> QWidget* { return new AppPoweredByFooter(); });
}

// The entries' descriptions as an Arabic page shows them.
std::vector<std::pair<QString, QString>> navigationInArabic()
{
    // Each pair opens with the exact name from barEntries or chromeEntries, and the pairs follow
    // the order of those two lists, which makes a gap easy to spot. The name is the sole link
    // between the languages, so a description changed in English has to be changed here by hand.
    // Code names, sizes and option names stay in Latin script, so that they still match the source
    // they refer to.
    return {
        {u"BarStyle"_s,
         u"الموضع الوحيد لتغيير مظهر عناصر التحكم في الشريط. يلف الشريط محتواه بواحد، ويقرؤه كل عنصر تحكم تحته، فلا تستطيع صفحة عرض عنصر تحكم يخالف الشريط الذي يقع فيه، ولا يحتاج عنصر يضاف إلى الشريط إلى أي وسائط تنسيق. وفي غيابه يرجع العنصر إلى BarInk.onSurface. مرّر `ground` على الشريط الشفاف ليُحكم على الحبر مقابل ما رسمه المضيف، فالشريط لا يراه. تقرأ عناصر التحكم القيم المحسومة عبر BarPaint بدل حساب أي لون بنفسها."_s},
        {u"AppStatusTabs"_s,
         u"شريط تبويبات الحالة القابل للتمرير تحت رأس الصفحة: شريحة بطاقة، ومسار 2px، وتسميات يُبرز المختار منها بخط سفلي، وAppCountBadge اختيارية، مع كبسولات هيكلية أثناء تحميل التبويبات. كان موجودًا مرتين وقالت النسخة الثانية ذلك: افتُتح توثيق DeliveryStatusTabs بـ \"mirrors orders_management's OrdersStatusTabs\". وحملت كلتاهما _Tab و_TabSkeletons خاصّين بالاسمين نفسيهما، لا تختلفان إلا في الهامش الجانبي وظهور العدد. تُفهرس التبويبات بنص لا بمعامل نوع، لأنها تمر عبر AppPageScaffold الذي لا يمكن أن يكون عامًّا، فتصلها هناك بـ headerTabItems / headerTabSelected / onHeaderTabSelected. count: null يخفي الشارة، وهكذا تُبقي الطلبات أرقامها لكل حالة مخفية بينما يقدمها الخادم من ذاكرة قديمة. AppStatusTab.icon يضع رمزًا قبل التسمية، وtrailing علامة صغيرة بعد العدد (رقاقة \"+1\")."_s},
        {u"AppDataColumn"_s,
         u"مصانع أعمدة أغلفة شبكة البيانات. `createTextColumn` و`createNumberColumn` يطبّقان نمط العنوان المشترك والمحاذاة والتحجيم وسلوك التصفية لتبدو الجداول كلها واحدة. تستخدمها نقطة البيع والمخزون وorders_management."_s},
        {u"AdaptiveAppBar"_s,
         u"شريط التطبيق الوحيد الذي ينبغي للصفحة أن تلجأ إليه: يختار المصنع `.of(context)` الـ WideAppBar في التخطيطات ذات اللوحين والـ CompactAppBar في الضيقة، ويمرر preferredSize للشريط المختار، فلا تتفرع الصفحة على نقطة التحول بنفسها. الوسائط الخاصة بالعريض وحده أو المضغوط وحده يتجاهلها التخطيط الآخر. الصفحة التي يحمل شريطها إطاره الخاص تمرر خانات العريض (wideLeading وwideCenter وwideTrailing) ونظائرها المضغوطة (compactLeading وcompactTitleWidget وcompactActions)، ولا يُنقل شيء بينها لأن الشريطين يتخطّطان بشكل مختلف. `compactSettings: true` يضيف زر قائمة المزيد الذي لا خانة له في CompactAppBar، فيفتح showMoreMenu نفسها التي يفتحها الشريط العريض، فيحتفظ الصندوق بإعداداته على الجهاز المحمول. المعاينة معطّلة اللمس: الفرع العريض يحمل دائمًا زر الإعدادات الحقيقي الذي يفتح ورقة إعدادات التطبيق."_s},
        {u"CompactAppBar"_s,
         u"شريط تطبيق للهاتف والشاشات الضيقة (120dp افتراضيًا): زر رجوع دائري، وعنوان في المنتصف، ثم الإجراءات والبحث والتصفية مثبتة عند حافة النهاية. تمرير `onSearch` يضيف أيقونة بحث تمزج صف العنوان في AppSearchBar داخلي دون تحريك الشريط."_s},
        {u"WideAppBar"_s,
         u"شريط تطبيق لسطح المكتب واللوحين (60dp، و72dp مع البحث). يعرض لوحة شعار المستأجر واسم الشركة فوق الموقع مباشرة من لقطة الجلسة، بالسطرين نفسيهما مع البحث أو بدونه، ومعها بحث عام اختياري، ومفتاحا اللغة والوضع الداكن، وجرس الإشعارات، والإعدادات. `showNotification` يحتاج NotificationsStramBloc في النطاق؛ والمعاينة تتركه مطفأ وتستبدل مشغّل الإعدادات بآخر لا يفعل شيئًا فلا يُفتح شيء فعلًا. يفتح زر الإعدادات قائمة المزيد المشتركة في كل عرض: ورقة جانبية ملتصقة بالحافة. تضيف الصفحة بطاقاتها بـ `settingsGroups` (كل MoreEntryGroup بطاقة بعنوان)، وتسمّي صاحبها بـ `settingsProfile`، وتختار البطاقات المشتركة التي تعرضها بـ `settingsSharedGroups` (نقطة البيع تعرض التفضيلات فقط). الصفوف المشتركة في `buildMoreGroups`، تحرسها `MoreVisibility`؛ انظر توثيقها لطرق الإضافة الأربع."_s},
        {u"WideAppBarLogoVariant"_s,
         u"أي علامة يعرضها [WideAppBar]: `tenant` (الافتراضي) يعرض شعار المستأجر النشط عبر TenantLogo ويرجع إلى أصل Zarvo، و`zarvo` يعرض علامة Zarvo دائمًا، لشاشات ما قبل الجلسة (إعداد الجهاز واختيار النمط) حيث لا مستأجر مربوط بعد."_s},
        {u"AppBarIconButton"_s,
         u"عنصر التحكم الأيقوني الوحيد لكل أشرطة التطبيق. يملك الحجم (جدول واحد، BarControl: كبسولة 38dp برمز 18dp)، والشكل (BarControlShape: مدوّر للشريط العريض، ودائرة للأشرطة المضغوطة وشريحة الهوية)، والتعبئة، والمرور، ومساحة لمس 46dp (BarControl.touchBox، محدودة دون الـ 48 العامة ليتقارب الصف إلى 8dp)، وBarBadge اختيارية. لا يأخذ لونًا: المعالجة تأتي من BarStyle الذي يعلنه الشريط. باعد بين اثنين بـ BarControl.gap(context, 8) لا بفاصل ثابت خام: تحت الإصبع يكبر الهدف فوق كبسولة 38dp، فالفجوة المكتوبة رقمًا مجردًا تبدو أعرض بـ 8dp على اللوحي منها على سطح المكتب الذي ضُبطت عليه."_s},
        {u"BarStyle / BarInk"_s,
         u"أي حبر ترسم به محتويات شريط التطبيق: onColor (ستارة شفافة جزئيًا فوق بطل أو أرضية مصنفرة) أو onSurface (الكبسولة المعتمة على الهيكل). يعلنه الشريط مرة واحدة مع الأرضية التي حكم عليها؛ وتقرأ عناصر التحكم BarStyle.paintOf(context) بدل أخذ علامة glassy:. تصير الستارة بيضاء أو داكنة حسب سطوع تلك الأرضية، فلا تنال علامة مستأجر باهتة، أو شريط مصنفر في السمة الفاتحة، أبيض على أبيض بعد الآن."_s},
        {u"BarBadge"_s,
         u"الشارة على عنصر تحكم في الشريط، بشكلين: .count(n) للرقم و.dot() للحالة بلا رقم. الصفر لا يرسم شيئًا وما فوق 99 يظهر 99+، فلا يحرسها المستدعون. النغمة تختار اللون: تنبيه (خطأ) لغير المقروء، ومعلومات (أساسي) لعدد محايد كالمرشحات النشطة، ومتصل (نجاح) للحضور، والحلقة تأتي من BarStyle المحيط، فتبدو مثقوبة في الشريط."_s},
        {u"NotificationTab"_s,
         u"زر الجرس في أشرطة التطبيق: AppBarIconButton فوقه عدد BarBadge. الحجم والشكل والحبر والشارة كلها من العنصر الأولي وBarStyle المحيط وBarBadge؛ ولا يملك هذا العنصر إلا العدد المعطى واللمس. الصفر لا يرسم شارة، وما فوق 99 يظهر 99+. اللمس يفتح نافذة الإشعارات ويقرأ NotificationsStramBloc، فالمعاينة معطّلة اللمس؛ وعادة تناله مجانًا عبر `WideAppBar(showNotification: true)`."_s},
        {u"AppBottomBar"_s,
         u"شريط التنقل السفلي الوحيد للهاتف: 64dp، وتعبئة السطح، وحد علوي رفيع، وحشوة المنطقة الآمنة. الخانات إعداد بحت ([AppBottomBarItem])؛ و[AppBottomBarAction] اختياري في المنتصف يقسم العناصر بالتساوي حول قرص أساسي بارز. `showIndicator: true` يبدّل الخط الرفيع بمسار تحديد علوي، مقطع لكل عنصر والمختار بلون العلامة، للأشرطة ذات التبويبين. ويُتجاهل بجانب إجراء المنتصف، حيث تجعل الفجوة المقاطع غير متساوية. AppBottomBar.actions هو الشريط نفسه يحمل إجراءات الصفحة بدل التنقل، ما تثبّته شاشة تفاصيل مضغوطة في الأسفل. كانت شاشتان ترسمان ذلك يدويًا ولا تتفقان إلا على خط المنطقة الآمنة: تعبئة مختلفة وظل مختلف، وإحداهما بخط رفيع والأخرى بلا، وإحداهما بإزاحة 16 على الجانبين والأخرى اثنا عشر بالمئة من عرض الشاشة (48dp على الهاتف ويزداد). الإطار لهذا الشريط، فللتطبيق حافة سفلية واحدة. تتخطّط الإجراءات حسب عددها: واحد يملأ العرض، واثنان يتقاسمانه، وثلاثة فأكثر تلتف. `oneRow: true` يبقيها على سطر واحد: يمتد الإجراء الأول ويحتفظ البقية بعرضها، فمرّر الإجراء الرئيسي أولًا والبقية أزرار أيقونات. تفاصيل الطلب على الهاتف تبقي فائضها في ⋮ شريط التطبيق (AppActionMenu.showUnder) لا في الشريط."_s},
        {u"AppBottomBarItem"_s,
         u"إعداد خانة واحدة في [AppBottomBar]. `icon` يأخذ أي قيمة شبيهة بالأيقونة (رمز من خط أيقونات، أو قائمة مسارات أيقونة خطية، أو SVG، أو أي عنصر جاهز) عبر `IconHelper`. `activeIcon` يحل محله أثناء `selected`، الذي يحوّل التسمية كذلك إلى الأساسي وشبه الغامق."_s},
        {u"AppBottomBarAction"_s,
         u"إعداد القرص البارز في منتصف [AppBottomBar]: هالة أساسية باهتة خلف دائرة أساسية صلبة بلب أبيض. اختياري: اترك `center` فارغًا فتتوزع العناصر ببساطة."_s},
        {u"showMoreMenu"_s,
         u"قائمة الإعدادات خلف زر المزيد في شريط التطبيق: ورقة جانبية ملتصقة بالحافة بكامل الارتفاع في كل عرض (90% من الشاشة المضغوطة، و35% في العريضة، بحد أقصى 500dp). تعرض `buildMoreGroups`، الصفوف نفسها التي يعرضها تبويب المزيد، فلا يظهر صف في سطح ويغيب عن الآخر. يعطي العريض كل صف زر فعل عند النهاية ويترك الصف نفسه خاملًا؛ ويحذف المضغوط الزر ويجعل الصف كله قابلًا للمس. الصف الهدّام (تسجيل الخروج) مثبت في التذييل. ثلاث بطاقات مشتركة، التفضيلات ومساحة العمل (المعلومات الشخصية أو معلومات الجهاز وتغيير المستأجر) والنظام، كل منها قابلة للتبديل لكل مضيف عبر `sharedGroups`. تصلها الصفحات عبر `WideAppBar.settingsGroups` بدل استدعائها مباشرة. المعاينة معطّلة اللمس: الصفوف الحية تفتح مسارات ونوافذ."_s},
        {u"MoreEntry"_s,
         u"إعداد صف واحد في قائمة الإعدادات أو قائمة المزيد. الصف إما تنقلي (`onTap`، مع `actionLabel` لفعل الزر العريض) أو مضمّن (عنصر تحكم `trailing` يُشغَّل به، كمفتاح السمة)، لا كلاهما، فلا يكون اللمس ملتبسًا أبدًا. `destructive: true` يعطي صبغة الخطأ ويثبّته في تذييل القائمة؛ و`busy: true` يدوّر عنصر تحكمه؛ و`valueSuffix` الذيل المميّز المستخدم لرقم الإصدار. `labelMaxLines` (افتراضيًا 1) يدع تسمية طويلة تقدمها الصفحة تلتف فوق `subtitle` بدل قطعها. يجب أن يغلق الصف التنقلي اللوح المضيف قبل أن ينتقل."_s},
        {u"MoreEntryGroup"_s,
         u"بطاقة واحدة بعنوان في قائمة الإعدادات. مجموعات لا قائمة صفوف مسطحة، لتسمي الصفحة أقسامها: نقطة البيع تعرض بطاقة إجراءات سريعة بالوجهات فوق بطاقة إعدادات بالإجراءات. `hideTitleInList` يحذف العنوان في صفحة المزيد بينما تحتفظ به القائمة؛ وهو علامة سطح لا اختبار عرض."_s},
        {u"MoreGroupKind"_s,
         u"البطاقات المشتركة الثلاث في قائمة الإعدادات: `preferences` (السمة واللغة)، و`workspace` (المعلومات الشخصية في جلسة شخصية، ومعلومات الجهاز على جهاز مربوط، وتغيير المستأجر)، و`system` (إعدادات المسؤول والإعدادات وتحديثات التطبيق وتسجيل الخروج). يمرر المضيف المجموعة التي يريدها؛ و`kAllMoreGroups` الثلاث كلها وهي الافتراضي. الصفوف داخل البطاقة ما زالت تحرسها MoreVisibility، فتضييق هذه يخفي بطاقة كاملة ولا يمنح شيئًا."_s},
        {u"AppLocaleToggle"_s,
         u"مفتاح كبسولي للعربية والإنجليزية مبني على AppPillToggle وموصول مباشرة بـ SettingsScope: ضعه في أي رأس أو سطح إعدادات. هو حي هنا: اللمس يبدّل لغة التطبيق فعلًا."_s},
        {u"AppThemeToggle"_s,
         u"مفتاح كبسولي للفاتح والداكن، بشكل [AppLocaleToggle] نفسه وموصول كذلك بـ SettingsScope. حي هنا: اللمس يبدّل سمة التطبيق فعلًا."_s},
        {u"AppWideFooter"_s,
         u"تذييل الصفحة العريضة الوحيد: سطر «مشغّل بواسطة» مترجم، وتسمية إصدار التطبيق اختيارية، وأزرار أيقونات لإعادة التحميل والدعم (الاستدعاء الفارغ يخفي زره). لا يعتمد على أي حامل حالة: كل صفحة تمرر استدعاءاتها."_s},
        {u"AppPoweredByFooter"_s,
         u"شريط «مشغّل بواسطة …» في المنتصف للتدفقات بملء الشاشة (الدخول وإعداد الجهاز واختيار النمط). افتراضيه bodySmall / onSurfaceVariant بلا حشوة؛ تجاوز `style` و`padding` لكل سطح."_s},
        {u"AppPagesFooter"_s,
         u"تذييل ترقيم بالمؤشر: النطاق الحالي عند البداية، ثم الصفحات التي جُلبت فعلًا رقائقَ قابلة للنقر (بنافذة وعلامة حذف بعد 4) مع سهمي السابق والتالي. لا تُدرج إلا الصفحات المجلوبة، فنقطة المؤشر لا تستطيع القفز، و«التالي» بعد آخرها يطلق تحميل المزيد. اقرنه بـ [CursorPageWindow]."_s},
        {u"CursorPageWindow"_s,
         u"نافذة محلية للعنصر فوق قائمة متراكمة بالمؤشر: كل جلب من الخادم يصير صفحة تذييل واحدة بالضبط، فلا تختل أحجام الصفحات المتغيرة. احتفظ بواحدة لكل حالة قائمة، واستدعِ `sync` في أعلى كل بناء، ثم اقرأ `page` / `pageCount` / `startIndex` واقتطع القائمة المتراكمة. متحكم فقط: لا شيء يُعرض."_s},
    };
}

} // namespace

// The order of the steps matters. The lists are merged first because the previews name entries
// from both, the previews are attached while the vector is still held here, and the translations
// come last because that call takes the vector over.
CatalogSection navigationSection()
{
    std::vector<CatalogEntry> entries = barEntries();
    // The temporary vector lives until the loop has ended, so the references into it stay valid.
    // Its elements are not const, which lets std::move pass on their contents instead of copying
    // them.
    for (CatalogEntry& entry : chromeEntries()) {
        // Appending may move the whole vector to new memory, so a pointer or reference to an entry
        // must not be kept from before this loop.
        entries.push_back(std::move(entry));
    }
    // Has to come before the return statement, which moves the vector away; a preview attached
    // after that would not reach the section.
    attachNavigationPreviews(entries);
    // The members are initialised in the order written, which has to be their declared order. The
    // vector is moved in the last one and is not read again afterwards.
    return {
        .title = u"Navigation & Chrome"_s,
        .arabicTitle = u"التنقل وإطار الصفحة"_s,
        .icon = CatalogIcons::menu(),
        .description = u"App bars, bottom bar, the settings menu, settings surfaces and footers — the frame around a "
                       u"page."_s,
        .arabicDescription = u"أشرطة التطبيق والشريط السفلي وقائمة الإعدادات وأسطح الإعدادات والتذييلات: الإطار حول الصفحة."_s,
        .entries = withArabicDescriptions(std::move(entries), navigationInArabic()),
    };
}

} // namespace zarvo
