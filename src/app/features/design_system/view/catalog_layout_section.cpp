#include "features/design_system/view/catalog_entry_kit.h"
#include "features/design_system/view/catalog_icons.h"
#include "features/design_system/view/catalog_sections.h"
#include "features/design_system/view/catalog_token_pieces.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/onscreen_keyboard_config.h"
#include "ui/layout/window_size.h"
#include "ui/widgets/app_grid.h"
#include "ui/widgets/app_small_pieces.h"
#include "ui/widgets/desktop_split_view.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/panel_box.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

namespace zarvo {

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kPageHeader = u"ui/widgets/app_page_header.h"_s;
const QString kPageView = u"ui/widgets/app_page_view.h"_s;
const QString kWindowSize = u"ui/layout/window_size.h"_s;
const QString kResponsiveWidgets = u"ui/layout/responsive_widgets.h"_s;
const QString kKeyboardConfig = u"ui/layout/onscreen_keyboard_config.h"_s;
const QString kSmallPiecesLayout = u"ui/widgets/app_small_pieces.h"_s;
const QString kSplitView = u"ui/widgets/desktop_split_view.h"_s;

std::vector<CatalogEntry> shellEntries()
{
    return {
        catalogEntry(u"AppWebViewPage"_s, u"ui/widgets/app_web_view_page.h"_s,
                    u"A full page wrapping a web view behind the app's own chrome: the shared bar with a back arrow and "
                    u"a reload action, plus the app's loading and error states instead of the platform's. Pass "
                    u"`headers` for an authenticated URL and `refreshUri` when reload should re-mint a signed link "
                    u"rather than re-fetch the old one. renewWhenSignedOut: true never shows the site's sign-in page: "
                    u"when its session runs out (a /login page or a 419), a new link from refreshUri loads instead. No "
                    u"preview: it needs a live web view and a route."_s,
                    R"(// This build has no web view: the record opens in the browser through a
// short-lived signed https link minted for it. No bearer token, and no
// header of ours, ever goes to the page.
const Result<QUrl> link = co_await (*actionUrl)({.target = target, .id = id});
if (link.isSuccess()) {
    launchHttpsUrl(link.value()); // refuses anything but an https address
})",
                    {u"web"_s, u"webview"_s, u"browser"_s, u"page"_s, u"external"_s}),
        catalogEntry(u"AppPersistentSheet"_s, u"ui/widgets/app_persistent_sheet.h"_s,
                    u"The one sheet that does NOT open a route — it lives in the page, peeking at `peekFraction` and "
                    u"dragging up to `fullFraction`. Reach it through `AppModal.persistentSheet(...)` rather than "
                    u"directly. It owns the colour, corners, shadow, drag handle and header, and a `controller` lets "
                    u"your own code open or close it."_s,
                    R"(AppModal::persistentSheet(this, {
    .controller = m_sheet,
    .content = [](QScrollBar* scroll) { return scannedList(scroll); },
});)",
                    {u"sheet"_s, u"persistent"_s, u"draggable"_s, u"peek"_s, u"bottom sheet"_s}),
        catalogEntry(u"AppPageHeader"_s, kPageHeader,
                    u"The carded page header the wide layouts use: title at the start, actions at the end, tabs along "
                    u"the bottom edge. It existed twice — orders_management as a public OrdersTitleBar, orders_delivery "
                    u"as a private _TitleBar whose own doc said it mirrored the first, each with its own copy of the "
                    u"title widget. Same card colour, same window-aware gutters, same tinted last word and trailing "
                    u"dots; one laid its band out as a wrapping run and the other as a plain row. Actions wrap onto "
                    u"their own line before the title truncates; viewLeading is never wrapped apart from the view "
                    u"switcher, so put a date navigator or a live clock there, not in actions. The tabs sit below the "
                    u"padded band, which is how both pages already stacked them — they read as one surface because they "
                    u"share the card colour, not a box. accentLastWord: false for a plain title. viewOptions describes "
                    u"the trailing view switcher — cards / table / kitchen — as AppViewOption data rather than a built "
                    u"toggle, with the orders switcher's look as the default: a small pill whose selected segment is a "
                    u"raised surface, not a primary wash. iconSize is per option because glyphs of one nominal size do "
                    u"not read as equal. Leave title out when the page names itself in the bar: the view switcher then "
                    u"leads the band and actions trail it. AppViewOption.count puts the house count badge after a "
                    u"label. subtitle adds a muted full-width line of its own under the title row; null leaves the band "
                    u"exactly as it was, so every header without one is untouched."_s,
                    R"(new AppPageHeader({
    .title = loc(this).orders_list(),
    .subtitle = QStringLiteral("Every order placed today, newest first."),
    .actions = {datasetToggle},
    .viewOptions = {AppViewOption{.value = QStringLiteral("cards"), .icon = dashboardIcon}},
    .tabs = statusTabs,
});)",
                    {u"header"_s, u"title"_s, u"subtitle"_s, u"page"_s, u"wide"_s, u"tabs"_s, u"toolbar"_s}),
        catalogEntry(u"AppDetailHeader"_s, kPageHeader,
                    u"The band at the top of a detail pane: an icon tile, the record's reference and when it was made, "
                    u"then whatever acts on it. `actions` takes built widgets, so a host whose state holder rebuilds "
                    u"them keeps that holder outside the header. `overflow` sits outside the wrap so a more-actions menu "
                    u"keeps its place when the buttons rewrap; `trailing` takes a QR; `chips` adds a status row "
                    u"underneath; `onClose` adds a dismiss button. The title block is capped at `titleMaxWidth` (250) so "
                    u"the buttons have room — pass `titleMaxWidth: null` for a header with no actions and the title "
                    u"takes the width instead of ellipsizing beside a gap. `titleStyle`, `titleMaxLines: null` (wrap a "
                    u"sentence) and `subtitleWidget` (a meta line that is not one string plus one glyph) cover the rest. "
                    u"inline: true lays the tile, title, actions and subtitle on one wrapping line, for a band inside a "
                    u"card; subtitleStyle restyles the subtitle. actionsBelowWhenTight: true moves the actions to a "
                    u"full-width row of their own under the title, aligned to the end, whenever they would wrap or "
                    u"squeeze beside it; the tile, title, overflow and trailing stay on the first row. Off by default, "
                    u"so other headers keep their one row."_s,
                    R"(new AppDetailHeader({
    .title = order.reference,
    .subtitle = localizedShortDateTime(this, order.createdAt),
    .actions = orderActionButtons(order),
    .overflow = new OrderActionsMenu({.onPrintReceipt = [this] { printReceipt(); }}),
    .chips = orderMetaChips(order),
    .onClose = [this] { closeDetail(); },
});)",
                    {u"detail"_s, u"header"_s, u"pane"_s, u"actions"_s, u"overflow"_s, u"menu"_s},
                    {
                        codeVariant(u"no actions — uncapped, wrapping title and a custom meta line"_s, R"(new AppDetailHeader({
    .title = notification.title,
    .titleMaxWidth = std::nullopt,
    .titleMaxLines = std::nullopt,
    .titleStyle = textTheme(this).titleMedium(),
    .leading = new AppIconTile({.icon = iconOf(notification.type), .tint = accentOf(notification.type)}),
    .subtitleWidget = notificationMetaLine(notification),
});)"),
                        codeVariant(u"actionsBelowWhenTight — buttons drop under the title when the pane is narrow"_s, R"(new AppDetailHeader({
    .title = order.reference,
    .subtitle = localizedShortDateTime(this, order.createdAt),
    .actions = orderActionButtons(order),
    .actionsBelowWhenTight = true,
    .trailing = waybillQrTile(order),
});)"),
                        codeVariant(u"chips row and a close button"_s, R"(new AppDetailHeader({
    .title = order.reference,
    .chips = orderMetaChips(order),
    .onClose = [this] { closeDetail(); },
});)"),
                    }),
        catalogEntry(u"AppDetailSections"_s, kPageView,
                    u"A detail body's stack of section cards, evenly spaced, with the absent ones left out. A section is "
                    u"a widget or null, so an optional one is a plain `if` rather than a spread plus a spacer, and `gap` "
                    u"is stated once for the whole stack. `scrollable` wraps it in a scroll view with `padding`."_s,
                    R"(new AppDetailSections({
    .scrollable = true,
    .sections = {
        order.note ? noteSection(order) : nullptr, // absent sections just vanish
        itemsSection(order),
        order.isMain ? pricingFooter(order) : nullptr,
    },
});)",
                    {u"detail"_s, u"sections"_s, u"stack"_s, u"spacing"_s, u"gap"_s, u"pane"_s}),
        catalogEntry(u"AppListPageBody"_s, kPageView,
                    u"The compact list-page body: tabs, then filter chips, then a result count, then the list filling "
                    u"what is left. Everything but the list is optional. The order is the point — it is the stack the "
                    u"compact order screens already built by hand, and writing that stack as a plain vertical layout on "
                    u"every page is how one of them ended up with the count above the chips. No padding or clearance of "
                    u"its own: AppPageScaffold owns the gutters and the gap under the bar. onSearch adds the search "
                    u"field a master-detail list pane leads with, where a page leads with tabs — the field, its clear "
                    u"button and its debounce are the shell's. Each strip is describable rather than built: tabItems / "
                    u"tabSelected / onTabSelected make an AppStatusTabs (full width here, scrolling in the header), "
                    u"filterNodes / filterSelected / onFilterSelected make an AppFilterStrip, and summaryText is the "
                    u"result-count line. A page passes values and what a tap means. onRefresh adds pull-to-refresh "
                    u"around the list — null leaves it off, which is how the screens carrying one were writing a "
                    u"ternary with the same child in both branches (refresh while browsing, none while searching). It "
                    u"wraps the list rather than the whole body, because pull-to-refresh needs a scrolling descendant "
                    u"and the tabs and chips above the list are not one; reach it through `AppPageScaffold` as "
                    u"`onListRefresh`."_s,
                    R"(new AppListPageBody({
    .tabItems = datasetTabs(state),
    .tabSelected = state.dataset,
    .onTabSelected = [bloc](const QString& key) { bloc->add(SelectDataset{key}); },
    .filterNodes = filterNodesOf(state.filters),
    .filterSelected = state.activeTab,
    .onFilterSelected = [bloc](std::optional<int> tab) { bloc->add(SelectTab{tab}); },
    .summaryText = QStringLiteral("%1 %2").arg(state.total).arg(loc(this).orders()),
    .list = compactOrdersList,
    .onRefresh = [bloc] { bloc->add(Refresh{}); },
});)",
                    {u"list"_s, u"body"_s, u"compact"_s, u"tabs"_s, u"filters"_s, u"page"_s}),
        catalogEntry(u"AppDetailPane"_s, kPageView,
                    u"The detail half of a master-detail pair: whatever is selected, or a line telling you to select "
                    u"something. The \"nothing selected yet\" state is the part worth sharing — screens were reaching "
                    u"for whatever empty state was nearest, and POS's history pane showed \"no orders found\" beside a "
                    u"list that plainly had orders in it, which reads as a failure rather than an invitation. Pass "
                    u"child: null and an emptyMessage that invites."_s,
                    R"(new AppPageScaffold({
    .leftPane = new AppListPageBody({.onSearch = onSearch, .list = cards}),
    .rightPane = new AppDetailPane({
        .emptyMessage = loc(this).select_an_order(),
        .child = state.selected ? orderDetail(*state.selected) : nullptr,
    }),
});)",
                    {u"detail"_s, u"pane"_s, u"empty"_s, u"master detail"_s, u"split"_s}),
        catalogEntry(u"AppPagedList<T>"_s, u"ui/widgets/app_paged_list.h"_s,
                    u"Renders a PagedAsync list: skeleton while it loads, an empty state when it comes back with "
                    u"nothing, an error state with retry, and the items otherwise. Four screens write that maybeWhen "
                    u"ladder by hand, and the ladder is where a list quietly gets it wrong — idle falling through to a "
                    u"spinner that never resolves, or an empty loaded rendering as a blank scroll view instead of \"no "
                    u"results\". Here idle and loading share the skeleton and an empty loaded is the empty slot, once. "
                    u"builder gets isLoadingMore so a page appends a footer spinner rather than replacing the list. "
                    u"errorBuilder overrides the default AppFeedbackState for a screen with its own. Generic on the "
                    u"item type, so it goes in the list slot rather than through an AppPageScaffold parameter — the "
                    u"shell cannot be generic, and this is the level where the type still matters. It owns the "
                    u"scrolling too: the list view and its scroll bar, the always-scrollable behaviour that lets a short "
                    u"list still be pulled to refresh, the footer, and the load-more trigger with its five guards "
                    u"(already loading, exhausted, far from the bottom, inside the cooldown, dispatch after the frame). "
                    u"The footer says WHICH of two things is true: a spinner while a page is in flight, and — with "
                    u"[showLoadMoreAction] — a tappable \"load more\" when another page exists and none is. Turn that on "
                    u"for a list that can be shorter than its viewport: the scroll trigger cannot fire without a "
                    u"scroll, so such a list can never page itself and its end is otherwise a dead end. It is OFF by "
                    u"default because an existing list should not grow a control silently. [AppPagedList.withRefreshBar] "
                    u"adds a permanent 4dp progress-bar slot above the list, filled while refreshing — for a list you "
                    u"can act on, where answering one row refetches the page and blanking it to a skeleton would take "
                    u"away what you were reading. It is a named constructor, not a flag, because the slot has to exist "
                    u"in EVERY state: a slot that comes and goes puts the list at a different depth in each state, so "
                    u"every refresh rebuilds it and the scroll position returns to zero. `emptyScrolls` puts the empty "
                    u"state in an always-scrollable view so that pull-to-refresh above an empty list still works, and is "
                    u"off by default so no existing empty state moves. A page says what a row looks like via rowBuilder "
                    u"and, when rows are not items one-for-one (day dividers between orders), how to make them via rows. "
                    u"The empty and error states are built here too, both as AppFeedbackState: a page gives emptyMessage "
                    u"(and onRetry), not two widgets. The orders feature had its own empty-list and list-error views, the "
                    u"same centred stack of animation and message twice over, and the wording was the only part that "
                    u"ever differed per screen."_s,
                    R"(new AppPagedList<Order>({
    .state = state.orders,
    .skeleton = ordersShimmer(this),
    .emptyMessage = state.query.isEmpty() ? loc(this).no_orders_yet() : loc(this).no_results(),
    .onRetry = [bloc] { bloc->add(ReloadTab{}); },
    .onLoadMore = [bloc] { bloc->add(LoadMore{}); },
    .rows = groupByDay,
    .rowBuilder = [](const OrderRow& row) { return row.isDivider ? dayDivider(row.day) : orderCard(row.order); },
});)",
                    {u"paged"_s, u"list"_s, u"state"_s, u"empty"_s, u"error"_s, u"skeleton"_s}),
        catalogEntry(u"AppPageView"_s, kPageView,
                    u"What a page's body IS, as a value — AppPageView.split builds DesktopSplitView.masterDetail, "
                    u"`AppPageView.table` builds an `AppDataTableCard`, and `AppPageView.custom` takes a builder for "
                    u"anything else. This is the difference between handing AppPageScaffold a widget and describing "
                    u"one: a page with cards / table / kitchen views used to construct the split and the grid itself, "
                    u"so every such page repeated both configurations. Give the scaffold `view` for one, or `views` "
                    u"keyed like AppViewOption.value for a set the header's switcher picks between. Every value of the "
                    u"split preset and all 27 of the table card's parameters are here, so nothing is lost by describing "
                    u"instead of building — and the 15 split overrides came off AppPageScaffold when they moved here. "
                    u"The table variant carries the parts that are not the data: a default twelve-row skeleton, an "
                    u"empty state from emptyMessage (alone, with no column titles over it, when columnTitlesWhenEmpty is "
                    u"false), the filter / hide / resize affordances on every visible column, and — with detailPane — "
                    u"the pane's 300ms collapse plus hiding the columns outside compactColumns while it is open. Columns "
                    u"and rows stay the page's, because a cell renderer is the content. `margin` gives the whole view "
                    u"breathing room: the orders page had wrapped its grid in padding of start 20, top 10 and bottom 10 "
                    u"while the till had none, so the two sat differently under the same header; null keeps the view "
                    u"flush."_s,
                    R"(new AppPageScaffold({
    .views = {
        {QStringLiteral("cards"), AppSplitView{.left = list, .right = detail}},
        {QStringLiteral("table"), AppTableView{.columns = columns, .rows = rows,
                                               .onSearch = [bloc](const QString& q) { bloc->add(Search{q}); },
                                               .isLoading = state.isLoading, .emptyState = emptyList}},
        {QStringLiteral("kitchen"), AppCustomView{.builder = [this] { return kitchenBoard(); }}},
    },
});)",
                    {u"body"_s, u"view"_s, u"split"_s, u"table"_s, u"page"_s, u"scaffold"_s}),
        catalogEntry(u"AppHeaderAction"_s, kPageHeader,
                    u"A header action as data — an icon, what it is called, and what it does. The page says what the "
                    u"button IS; the header decides what it looks like, rendering it as an AppBarIconButton. Anything "
                    u"that carries its own state, such as a toggle bound to a state holder, stays a widget and goes in "
                    u"the header's extras instead, so that its rebuilds stay its own rather than the page's. Reach it "
                    u"through AppPageScaffold as headerActions / wideHeaderActions."_s,
                    R"(AppHeaderAction{
    .icon = qrCodeIcon,
    .label = loc(this).scan_order(),
    .onTap = [this] { navigation().push(DeliveryRoutes::scanOrder.path); },
};)",
                    {u"header"_s, u"action"_s, u"icon"_s, u"button"_s, u"data"_s}),
        catalogEntry(u"AppViewOption"_s, kPageHeader,
                    u"One choice in a page header's view switcher — cards / table / kitchen. Described rather than "
                    u"built: the header renders them as an AppSegmentedToggle with the house look, a small pill whose "
                    u"selected segment is a raised surface rather than a primary wash. iconSize is per option because "
                    u"glyphs of one nominal size do not read as equal — the orders switcher runs 20 / 23 / 21. value is "
                    u"a string key rather than a type parameter, for the same reason AppStatusTab's is: the options "
                    u"travel through AppPageScaffold, which cannot be generic. Pair it with viewBodies / views so the "
                    u"switcher also picks what is under it. Pass a `label` instead of an `icon` for a worded segment, "
                    u"sized to its text; one of the two is required."_s,
                    R"(.wideHeaderViewOptions = {
    AppViewOption{.value = QStringLiteral("cards"), .icon = dashboardIcon, .iconSize = 20},
    AppViewOption{.value = QStringLiteral("table"), .icon = gridTableIcon, .iconSize = 23},
},
.wideHeaderSelectedView = toString(state.view),
.onViewChanged = [bloc](const QString& view) { bloc->add(SetView{view}); },

// Worded segments: not a constant list, because a localised label is not.
{AppViewOption{.value = QStringLiteral("timeline"), .label = loc(this).timeline()},
 AppViewOption{.value = QStringLiteral("queue"), .label = loc(this).queue()}};)",
                    {u"view"_s, u"switcher"_s, u"toggle"_s, u"header"_s, u"cards"_s, u"table"_s, u"label"_s, u"words"_s}),
        catalogEntry(u"AppPageScaffold"_s, u"ui/widgets/app_page_scaffold.h"_s,
                    u"One shell for the \"app bar drawn over a gradient\" pages. Five screens had grown their own copy "
                    u"and disagreed on the gap that keeps the body clear of a bar it is drawn behind — two said 120, one "
                    u"said 100 against a 120dp bar, one derived it, one had none. clearAppBar takes it from the bar's "
                    u"own preferredSize, so no literal is left to drift. Everything else is a parameter rather than a "
                    u"default: gradient, extendBehindAppBar (defaults to isExtendedBody), padding, safeArea. Leave "
                    u"clearAppBar off for a frosted bar — there content is meant to show through. "
                    u"`AppPageScaffold.adaptive` names the two combinations pages kept writing by hand: narrow gets "
                    u"gradient, extension behind the bar and the clearance; wide gets a plain page inside the system's "
                    u"safe insets; both keyed off `isExtendedBody`, the same switch `AdaptiveAppBar` picks its bar with. "
                    u"Given an `AppPageBar` configuration instead of a built bar, it describes the bar itself: every "
                    u"argument `AdaptiveAppBar.of` takes is a parameter here, grouped as that constructor groups them "
                    u"(shared, wide-only, compact-only), so a page never opens the bar's own constructor to see what is "
                    u"on offer, and the two lists are held in step. `settingsSections` writes the More menu as "
                    u"heading-to-entries pairs instead of one `MoreEntryGroup` per section. `gradient`, "
                    u"`extendBehindAppBar`, `clearAppBar` and `safeArea` each override one knob of the preset, so a page "
                    u"with one disagreement stays on the adaptive form. `wideTitle` repeats the title in the body in the "
                    u"house page-title style (the wide bar shows the tenant's identity instead); `header` sits above the "
                    u"body inside the gutters; `footer` and `wideFooter` below it, full-bleed; a floating action button, "
                    u"`compactFloatingActionButton` for the compact-only case, and `bottomNavigationBar`, typed "
                    u"`AppBottomBar` so that a page cannot roll its own. The body has three forms, one of which a page "
                    u"picks: a child (or `compactChild` / `wideChild` when the bodies differ, `child` alone when one "
                    u"serves both); a master-detail split through `leftPane` / `rightPane`, every value of the split "
                    u"preset being a parameter so a page tunes the split without naming `DesktopSplitView`; or a list "
                    u"body through `tabs` / `filters` / `summary` / `list`, which builds an `AppListPageBody`. Or "
                    u"`viewBodies`: a body per view, keyed like `AppViewOption.value` and picked by the header's "
                    u"switcher, so a page with cards, table and kitchen views stops branching on the view itself; they "
                    u"are builders, so only the visible one is built, and an unknown key falls back to the first entry "
                    u"rather than blanking the page. The header likewise: `headerTitle` plus `headerActions` "
                    u"(`AppHeaderAction` data: icon, label, tap) and `headerTabs` build an `AppPageHeader`, with "
                    u"`headerExtras` for anything that holds its own state, such as a toggle bound to a state holder; "
                    u"the `wideHeader` family of parameters is the same set for a band that belongs on wide only. "
                    u"`scrollable` scrolls the body with the header and footer pinned; it refuses the list and split "
                    u"forms, which bound their own children. A bar the shell cannot describe still goes through "
                    u"`appBar`. The gutters and the page-colour scope come free: the adaptive form applies the house "
                    u"padding per width unless the page names `padding` (both widths) or `compactPadding` / "
                    u"`widePadding` (one each), zero insets opt out, and it wraps itself in `PageColorScope`, which every "
                    u"page had been doing by hand. `AppPageBar` fills in the standard \"Search\" hint whenever "
                    u"`onSearch` is given."_s,
                    R"(AppPageScaffold::adaptive({
    .bar = AppPageBar{
        .title = loc(this).orders(),
        .onSearch = [bloc](const QString& q) { bloc->add(Search{q}); },
        .compactSettings = true,
    },
    .settingsSections = {{loc(this).quick_actions(), quickActions}},
    .wideTitle = true,
    // The body: a child, a left/right split, or a list body; here one body per view.
    .wideViewBodies = {
        {QStringLiteral("cards"), [this] { return split(list, detail); }},
        {QStringLiteral("table"), [this] { return table(columns, rows); }},
    },
    // Gutters, gradient, bar clearance and the page-colour scope are the shell's.
});)",
                    {u"scaffold"_s, u"page"_s, u"shell"_s, u"gradient"_s, u"app bar"_s, u"clearance"_s,
                     u"extendbehindappbar"_s, u"template"_s}),
    };
}

std::vector<CatalogEntry> responsiveEntries()
{
    return {
        catalogEntry(u"AppBreakpoints"_s, kWindowSize,
                    u"Raw width constants the product uses: veryCompact 380, tiny 480, compact 640, small 700, medium "
                    u"920, wide 1180. These are app-specific switch points, deliberately not the Material table — "
                    u"AppBreakpoints.compact is 640, WindowSize.compact ends at 600."_s,
                    R"(if (deviceSizeWidth(this) < AppBreakpoints::medium) {
    return tabletAndBelowLayout();
})",
                    {u"breakpoint"_s, u"width"_s, u"threshold"_s, u"dp"_s}),
        catalogEntry(u"ResponsiveInfo"_s, kWindowSize,
                    u"Resolved responsive state for one width — flags (isCompact, isMediumUp, isTwoPane…), breakpoint, "
                    u"catalogColumns, device facts and a value<T>() picker. Build it with `fromWidth`, or with "
                    u"`fromConstraints` inside a ResponsiveBuilder that receives the pane's width."_s,
                    R"(new ResponsiveBuilder([](WindowSize, const ResponsiveInfo& info) {
    const double padding = info.value<double>({.compact = 16, .medium = 24, .expanded = 32});
    return padded(child, padding);
});)",
                    {u"responsive"_s, u"info"_s, u"twoPane"_s, u"columns"_s}),
        catalogEntry(u"ResponsiveContextExtension (context.responsive)"_s, kWindowSize,
                    u"A helper on a widget that returns a `ResponsiveInfo` for the window width: the screen-level "
                    u"question. Pane-level questions use a ResponsiveBuilder with `ResponsiveInfo`."_s,
                    R"(if (responsive(this).isTwoPane()) {
    return desktopBody();
}
const int columns = responsive(this).catalogColumns();)",
                    {u"context"_s, u"extension"_s, u"qscreen"_s, u"screen"_s}),
        catalogEntry(u"DeviceCapability (context.isHandheld)"_s, u"ui/layout/device_capability.h"_s,
                    u"Hardware facts, deliberately kept out of the width tiers — isHandheld, isSunmi, hasBuiltInPrinter, "
                    u"plus isCompactLayout (handheld OR a compact window). A Sunmi handheld is ~480dp, so width alone "
                    u"would read it as a phone: ask the hardware directly and let WindowSize answer for width."_s,
                    R"(if (isHandheld(this)) {
    return handheldCart();
}
if (isCompactLayout(this)) { // a handheld counts even when it is wide
    return stackedBody();
}
if (hasBuiltInPrinter(this)) {
    printReceipt();
})",
                    {u"device"_s, u"hardware"_s, u"handheld"_s, u"sunmi"_s, u"printer"_s, u"capability"_s,
                     u"compact layout"_s}),
        catalogEntry(u"WindowSize"_s, kWindowSize,
                    u"Material 3 breakpoint table, half-open [min, end) so the tiers tile the number line: compact "
                    u"0–600, medium 600–840, expanded 840–1200, large 1200–1600, extraLarge 1600+. Carries min/end, "
                    u"isInRange(), fromWidth(), value<T>() and tier comparison operators."_s,
                    R"(const WindowSize tier = windowSize(this);
if (tier == WindowSize::compact) {
    return mobileNavigation();
}
if (WindowSizes::isInRange(WindowSize::expanded, deviceSizeWidth(this))) {
    return railNavigation();
})",
                    {u"material3"_s, u"breakpoint"_s, u"window"_s, u"size class"_s},
                    {codeVariant(u"WindowSize.value<T>()"_s, R"(// Exact tier, then the nearest smaller, then the nearest bigger:
// two tiers answer for all five.
const int columns = tierValue<int>(windowSize(this), /*compact*/ 1, /*medium*/ std::nullopt, /*expanded*/ 3);)")}),
        catalogEntry(u"WindowSizeConstraintsExtension (constraints.materialBreakpoint)"_s, kWindowSize,
                    u"Resolves a `WindowSize` from the largest width a pane is given: the pane-accurate variant, to "
                    u"reach for inside a ResponsiveBuilder when a split view makes the pane narrower than the window."_s,
                    R"(new ResponsiveBuilder([](WindowSize paneTier, const ResponsiveInfo&) {
    return paneTier == WindowSize::compact ? oneColumn() : twoColumns();
});)",
                    {u"constraints"_s, u"responsivebuilder"_s, u"pane"_s, u"breakpoint"_s}),
        catalogEntry(u"WindowSizeMediaQuery (context.windowSize)"_s, kWindowSize,
                    u"The screen-level `WindowSize` of the window in one call, without a ResponsiveBuilder; for page "
                    u"chrome decisions (a navigation rail or a bottom bar)."_s,
                    R"(if (windowSize(this) >= WindowSize::expanded) {
    showRail();
})",
                    {u"context"_s, u"extension"_s, u"qscreen"_s, u"windowsize"_s}),
        catalogEntry(u"Responsive"_s, kWindowSize,
                    u"Responsive.when<T>() — inline value picker over the WindowSize tiers, straight from context. "
                    u"Fallback cascade: exact tier → nearest smaller → nearest bigger. The optional handheld value wins "
                    u"over every width tier when context.isHandheld."_s,
                    R"(const int columns = responsiveWhen<int>(this, /*compact*/ 1, /*medium*/ 2, /*expanded*/ std::nullopt,
                                        /*large*/ 4, /*extraLarge*/ std::nullopt,
                                        /*handheld*/ 1); // the handheld hardware beats the width tiers)",
                    {u"when"_s, u"picker"_s, u"value"_s, u"tier"_s, u"handheld"_s}),
        catalogEntry(u"AppContentWidth"_s, kWindowSize,
                    u"Content max-width tokens: reading 768, tablet 1280, unconstrained 1920. Feed them to "
                    u"ConstrainedWidth.maxWidth."_s,
                    R"(new ConstrainedWidth(articleBody, AppContentWidth::reading);)",
                    {u"max width"_s, u"content"_s, u"reading"_s, u"column"_s}),
        catalogEntry(u"ConstrainedWidth"_s, kResponsiveWidgets,
                    u"Centers its child and caps its width — automatically per WindowSize (1280 on medium, 1920 "
                    u"elsewhere) unless you pass maxWidth."_s,
                    R"(new ConstrainedWidth(column, AppContentWidth::reading);)",
                    {u"center"_s, u"max width"_s, u"gutter"_s, u"column"_s}),
        catalogEntry(u"ResponsiveBuilder"_s, kResponsiveWidgets,
                    u"Hands its callback the `WindowSize` and the `ResponsiveInfo` of the width it is given (not of the "
                    u"screen) in one call: pane-accurate, so that a split view gets its own tier. Hardware is a "
                    u"separate question, answered by `isHandheld`."_s,
                    R"(new ResponsiveBuilder([this](WindowSize, const ResponsiveInfo& info) {
    return info.isTwoPane() ? splitBody() : stackedBody();
});)",
                    {u"builder"_s, u"responsivebuilder"_s, u"responsive"_s}),
        catalogEntry(u"HorizontalPadding"_s, kWindowSize,
                    u"Context-driven page padding: getHorizontalPadding() picks the breakpoint gutter, getCentered() "
                    u"clamps content to maxWidth. Constructed with a named context argument."_s,
                    R"(const EdgeInsets gutter = HorizontalPadding(this).getHorizontalPadding(/*vertical*/ AppSpacing::sm);)",
                    {u"page padding"_s, u"gutter"_s, u"inset"_s, u"margin"_s}),
        catalogEntry(u"HorizontalSpacing"_s, kWindowSize,
                    u"EdgeInsets with one variant per tier — compact (26), mediumUp (29), largeUp (35), plus "
                    u"forWindow(WindowSize) and centered(windowWidth). All delegate to AppSpacing.pagePadding."_s,
                    R"(HorizontalSpacing::compact(AppSpacing::sm);
HorizontalSpacing::forWindow(windowSize(this));
HorizontalSpacing::centered(deviceSizeWidth(this), AppContentWidth::reading);)",
                    {u"edgeinsets"_s, u"page padding"_s, u"gutter"_s, u"spacing"_s}),
        catalogEntry(u"TextScale"_s, kWindowSize,
                    u"Per-breakpoint text-scale clamp: min is always 1, max is 1.40 on compact, 1.30 on medium, 1.20 on "
                    u"wider windows. The shell clamps the platform's text scale with it."_s,
                    R"(const TextScale scale(this);
const double factor = std::clamp(platformTextScale(), scale.minScale(), scale.maxScale());)",
                    {u"text scale"_s, u"accessibility"_s, u"clamp"_s, u"font"_s}),
        catalogEntry(u"AppBarHeight"_s, kWindowSize,
                    u"App-bar height policy — 80 on compact windows, 90 everywhere else. One number so every app bar "
                    u"agrees."_s,
                    R"(wideAppBar->setFixedHeight(int(AppBarHeight(this).value()));)",
                    {u"appbar"_s, u"toolbar"_s, u"height"_s, u"chrome"_s}),
        catalogEntry(u"InputKind"_s, kWindowSize,
                    u"touch vs pointer, resolved from the platform (web and desktop are pointer, mobile is touch). Drives "
                    u"hover affordances and minTapTarget (48 touch / 32 pointer)."_s,
                    R"(const InputKind kind = InputKinds::resolve(/*handheldOverride*/ isHandheld(this));
const double target = InputKinds::minTapTarget(kind);
return kind == InputKind::pointer ? rowWithHover() : plainRow();)",
                    {u"touch"_s, u"pointer"_s, u"mouse"_s, u"tap target"_s, u"hover"_s}),
        catalogEntry(u"InputKindContext (context.inputKind)"_s, kWindowSize,
                    u"Context getters for InputKind — context.inputKind, or inputKindWith(handheldOverride:) when Sunmi "
                    u"hardware must force touch."_s,
                    R"(const InputKind kind = InputKinds::resolve();
const InputKind forced = InputKinds::resolve(/*handheldOverride*/ isHandheld(this));)",
                    {u"context"_s, u"extension"_s, u"touch"_s, u"pointer"_s}),
        catalogEntry(u"useOnscreenKeyboard"_s, kWindowSize,
                    u"True only on an Android/iOS tablet (shortestSide ≥ 600) — the devices that get the in-app "
                    u"onscreen keyboard instead of the OS one. Desktop and phones return false."_s,
                    R"(if (useOnscreenKeyboard(this)) {
    showInAppKeyboard();
})",
                    {u"keyboard"_s, u"onscreen"_s, u"tablet"_s, u"pos"_s}),
        catalogEntry(u"onscreenKeyboardModeFor"_s, kKeyboardConfig,
                    u"Maps a Locale to the keyboard layout mode name — Arabic locales get onscreenKeyboardModeArabic, "
                    u"everything else English. Modes: english, arabic, symbols, numeric."_s,
                    R"(OnscreenKeyboard::open(this, {.mode = onscreenKeyboardModeFor(QLocale(locale(this))), .bilingual = true});)",
                    {u"keyboard"_s, u"locale"_s, u"arabic"_s, u"mode"_s, u"numeric"_s}),
        catalogEntry(u"onscreenKeyboardThemeFor"_s, kKeyboardConfig,
                    u"The in-app keyboard's theme for a brightness: the light or dark key colours it paints with."_s,
                    R"(OnscreenKeyboard::setTheme(keyboard, onscreenKeyboardThemeFor(isDark(this) ? Brightness::dark : Brightness::light));)",
                    {u"keyboard"_s, u"theme"_s, u"brightness"_s, u"dark"_s}),
        catalogEntry(u"estimatedOnscreenKeyboardHeight"_s, kKeyboardConfig,
                    u"How much vertical room the in-app keyboard will take: width (capped at 840) ÷ 3 aspect + 80 of "
                    u"chrome. Use it to reserve space or scroll a focused field clear."_s,
                    R"(const double bottom = keyboardVisible ? estimatedOnscreenKeyboardHeight(deviceSizeWidth(this)) : 0;)",
                    {u"keyboard"_s, u"height"_s, u"inset"_s, u"reserve"_s}),
        catalogEntry(u"MaterialSpacer"_s, kSmallPiecesLayout,
                    u"The horizontal gap between two panes: a box of the given width that defaults to `AppSpacing.xl` "
                    u"(26)."_s,
                    R"(row->addWidget(leftPane);
row->addWidget(new MaterialSpacer());
row->addWidget(rightPane);
row->addWidget(new MaterialSpacer(AppSpacing::sm));)",
                    {u"gap"_s, u"spacer"_s, u"horizontal"_s, u"qspaceritem"_s}),
        catalogEntry(u"VerticalSpacer"_s, kSmallPiecesLayout,
                    u"The vertical counterpart of `MaterialSpacer`: a box of the given height that defaults to "
                    u"`AppSpacing.xl` (26)."_s,
                    R"(column->addWidget(first);
column->addWidget(new VerticalSpacer());
column->addWidget(second);
column->addWidget(new VerticalSpacer(AppSpacing::md));)",
                    {u"gap"_s, u"spacer"_s, u"vertical"_s, u"qspaceritem"_s}),
        catalogEntry(u"AppGrid"_s, u"ui/widgets/app_grid.h"_s,
                    u"Responsive grid in three flavours: auto-fit from minCellWidth (capped by maxColumns), fixed "
                    u".count(columns:), or .extent(maxCrossAxisExtent:). Shrink-wraps by default — the caller owns "
                    u"scrolling."_s,
                    R"(new AppGrid({.children = cards, .minCellWidth = 220, .maxColumns = 4, .childAspectRatio = 2});)",
                    {u"grid"_s, u"qgridlayout"_s, u"columns"_s, u"cards"_s, u"auto-fit"_s},
                    {
                        codeVariant(u"AppGrid (auto-fit)"_s, R"(new AppGrid({.children = cells, .minCellWidth = 160, .maxColumns = 4});)"),
                        codeVariant(u"AppGrid.count"_s, R"(new AppGrid({.children = cells, .columns = 3, .childAspectRatio = 1.9}); // a fixed count)"),
                        codeVariant(u"AppGrid.extent"_s, R"(new AppGrid({.children = cells, .maxCrossAxisExtent = 200}); // cells at most 200 wide)"),
                    }),
        catalogEntry(u"DesktopSplitView"_s, kSplitView,
                    u"Two-pane desktop shell — optional topLevels above, then a flexed left pane (leftFlex 2, with "
                    u"leftTitle/leftHeader) and right pane (rightFlex 1, with rightHeader). Needs a bounded height; "
                    u"padding, margin, gap and decoration are overridable. rightPaneWidth pins the right pane to a fixed "
                    u"width instead of sharing space by rightFlex. DesktopSplitView.masterDetail is the orders preset — "
                    u"surface panes (the page colour in dark, so the cards inside stand out), hairline border, 3:4 split "
                    u"and the paddings those screens settled on — so a second master-detail screen names two panes "
                    u"instead of copying eleven arguments. AppPageScaffold reaches it through leftPane / rightPane."_s,
                    R"(DesktopSplitView::masterDetail(ordersListPane, ordersDetailPane);

// Anything else:
new DesktopSplitView({
    .leftTitle = QStringLiteral("Orders"),
    .leftChild = ordersList,
    .rightChild = orderDetail,
    .leftFlex = 2,
    .rightFlex = 1,
});)",
                    {u"two pane"_s, u"split"_s, u"desktop"_s, u"master detail"_s}),
        catalogEntry(u"DesktopEmptyPane"_s, kSplitView,
                    u"Centered icon + title + subtitle placeholder for the detail pane before anything is selected. icon "
                    u"is a Widget, so pass a sized Icon or an illustration."_s,
                    R"(new DesktopEmptyPane({
    .icon = new StrokeIconWidget(longReceiptIcon, 48, colorScheme(this).outline),
    .title = QStringLiteral("No order selected"),
    .subtitle = QStringLiteral("Pick an order from the list to see its details."),
});)",
                    {u"empty state"_s, u"placeholder"_s, u"detail pane"_s}),
        catalogEntry(u"buildDesktopPaneDecoration"_s, kSplitView,
                    u"A pane decoration factory: a decoration with the fill colour only, for the split view's left or "
                    u"right pane decoration, to drop the default bordered surface."_s,
                    R"(new DesktopSplitView({/* … */ .leftPaneDecoration = buildDesktopPaneDecoration(colorScheme(this).surfaceContainerLow)});)",
                    {u"decoration"_s, u"pane"_s, u"background"_s, u"border"_s}),
        catalogEntry(u"buildDesktopSidePaneDecoration"_s, kSplitView,
                    u"The pinned side pane's panel treatment — a surface fill with a hairline border. The shape "
                    u"pos_landing's order pane established; pass it as DesktopSplitView.rightPaneDecoration on any "
                    u"screen with a pinned side pane. The border does the job a vertical divider would, and the fill "
                    u"means the pane's content need not paint a background in each of its branches."_s,
                    R"(new DesktopSplitView({
    /* … */
    .rightPaneWidth = width * 0.4,
    .leftPanePadding = EdgeInsets{},
    .rightPanePadding = EdgeInsets{},
    .leftPaneDecoration = PaneDecoration{},
    .rightPaneDecoration = buildDesktopSidePaneDecoration(this),
    .gap = 0,
});)",
                    {u"decoration"_s, u"pane"_s, u"side"_s, u"panel"_s, u"border"_s, u"split"_s}),
        catalogEntry(u"AppPagedDialogType"_s, u"ui/widgets/app_modal.h"_s,
                    u"A dialog shape for the paged modal sheets pinned to a target width, with at least 48dp of free "
                    u"space on either side and a height cap of 80% of the viewport, the cap never below 360. The paged "
                    u"sheet's own dialog shape sizes from the viewport, which leaves a dialog stretched across a wide "
                    u"till; pass this as the modal-type builder of `AppModal.paged` or `AppModal.pagedRaw` instead of "
                    u"each screen writing another private dialog shape. Setting `wideWidth` lets it grow past "
                    u"`wideBreakpoint`."_s,
                    R"(AppModal::openPagedRaw(this, [](QWidget*) { return QList<ModalPage>{summaryPage, pinPage}; }, {
    .modalTypeBuilder = [](QWidget* context) {
        return isCompactLayout(context) ? PagedModalType::bottomSheet()
                                        : PagedModalType::standardDialog(AppPagedDialogType{.width = 560, .wideWidth = 680});
    },
});)",
                    {u"pagedsheet"_s, u"dialog"_s, u"width"_s, u"modal type"_s, u"sizing"_s}),
        catalogEntry(u"DraggableSheetLayout"_s, u"ui/widgets/draggable_sheet_layout.h"_s,
                    u"A static header with a snapping draggable sheet over it (initial size 0.63, minimum 0.55, maximum "
                    u"0.98 of the height). The caller owns the sheet's controller; dragging down closes the keyboard. "
                    u"Drag the handle in the preview."_s,
                    R"(new DraggableSheetLayout({
    .controller = m_sheet,
    .isExpanded = m_expanded,
    .staticContent = headerCarousel,
    .sheetContentBuilder = [](QWidget*, QScrollBar* scroll, bool expanded) { return sheetList(scroll, expanded); },
});)",
                    {u"sheet"_s, u"bottom sheet"_s, u"draggable"_s, u"snap"_s}),
    };
}

namespace pieces = token_pieces;

// The readouts' building blocks: a number, a labelled block, a panel, rows
// of values and a list of tiers with the active ones marked.
QString px(double value)
{
    return value == std::trunc(value) ? QString::number(qint64(value)) : QString::number(value, 'f', 1);
}

QWidget* block(const QString& label, std::optional<int> height = std::nullopt, std::optional<int> width = std::nullopt)
{
    auto* box = new PanelBox(8, [](const QWidget* w) { return withAlpha(colorScheme(w).primary, 0.18); }, {});
    box->setFixedHeight(height.value_or(40));
    if (width) {
        box->setFixedWidth(*width);
    }
    auto* centre = new QHBoxLayout(box);
    centre->setContentsMargins(4, 0, 4, 0);
    centre->addWidget(pieces::code(label, TextRole::labelSmall), 0, Qt::AlignCenter);
    return box;
}

QWidget* layoutPanel(QWidget* child)
{
    return pieces::panel(child, 12, [](const QWidget* w) { return withAlpha(colorScheme(w).surfaceContainerHighestOr(), 0.35); },
                         [](const QWidget* w) { return withAlpha(colorScheme(w).outlineVariant, 0.5); }, 12);
}

QWidget* readout(const std::vector<std::pair<QString, QString>>& rows)
{
    std::vector<QWidget*> lines;
    for (const auto& [label, value] : rows) {
        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 3, 0, 3);
        line->setSpacing(8);
        auto* name = static_cast<KitLabel*>(pieces::code(label, TextRole::labelSmall, pieces::quietInk()));
        name->setElided(true);
        name->setFixedWidth(170);
        line->addWidget(name);
        auto* shown = static_cast<KitLabel*>(pieces::code(value, TextRole::labelMedium));
        shown->setWeight(600);
        line->addWidget(shown, 1);
        lines.push_back(row);
    }
    return layoutPanel(pieces::stacked(lines));
}

struct Tier {
    QString name;
    QString range;
    bool active;
};

QWidget* tierList(const std::vector<Tier>& tiers)
{
    std::vector<QWidget*> rows;
    for (const Tier& tier : tiers) {
        const bool active = tier.active;
        auto* body = new QWidget;
        auto* line = new QHBoxLayout(body);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        auto* mark = new PanelBox(7, [active](const QWidget* w) { return active ? colorScheme(w).primary : QColor(Qt::transparent); },
                                  [active](const QWidget* w) { return active ? colorScheme(w).primary : colorScheme(w).outline; });
        mark->setFixedSize(14, 14);
        line->addWidget(mark);
        auto* name = static_cast<KitLabel*>(pieces::code(tier.name, TextRole::labelMedium));
        name->setWeight(active ? 700 : 400);
        line->addWidget(name, 1);
        line->addWidget(pieces::code(tier.range, TextRole::labelSmall, pieces::quietInk()));
        auto* row = new PanelBox(8, [active](const QWidget* w) { return active ? withAlpha(colorScheme(w).primary, 0.14) : QColor(Qt::transparent); },
                                 [active](const QWidget* w) {
                                     return active ? withAlpha(colorScheme(w).primary, 0.6) : withAlpha(colorScheme(w).outlineVariant, 0.4);
                                 });
        auto* pad = new QHBoxLayout(row);
        pad->setContentsMargins(8, 6, 8, 6);
        pad->addWidget(body);
        rows.push_back(row);
    }
    return layoutPanel(pieces::stacked(rows, 4));
}

QString flag(bool value)
{
    return value ? u"true"_s : u"false"_s;
}

QWidget* breakpointsPreview(QWidget* stage)
{
    const double width = deviceSizeWidth(stage);
    const auto row = [width](const QString& name, const QString& comparison, double bound, bool below) {
        const bool active = below ? width < bound : width >= bound;
        return Tier{name, comparison + u" "_s + px(bound) + u"  "_s + flag(active), active};
    };
    return tierList({row(u"veryCompact"_s, u"<"_s, AppBreakpoints::veryCompact, true),
                     row(u"tiny"_s, u"<"_s, AppBreakpoints::tiny, true),
                     row(u"compact"_s, u"<"_s, AppBreakpoints::compact, true),
                     row(u"small"_s, u"<"_s, AppBreakpoints::small, true),
                     row(u"medium"_s, u"≥"_s, AppBreakpoints::medium, false),
                     row(u"wide"_s, u"≥"_s, AppBreakpoints::wide, false)});
}

QWidget* windowSizePreview(QWidget* stage)
{
    const double width = deviceSizeWidth(stage);
    std::vector<Tier> tiers;
    for (const WindowSize tier : kWindowSizes) {
        const double min = WindowSizes::minWidth(tier);
        const double end = WindowSizes::maxWidth(tier);
        const bool open = !std::isfinite(end);
        tiers.push_back({WindowSizes::toString(tier).section(u'.', -1), u"["_s + px(min) + u", "_s + (open ? u"∞"_s : px(end)) + u")"_s,
                         width >= min && (open || width < end)});
    }
    return tierList(tiers);
}

QWidget* contentWidthPreview(QWidget*)
{
    std::vector<QWidget*> rows;
    for (const auto& [name, value] : {std::pair{u"reading"_s, AppContentWidth::reading}, std::pair{u"tablet"_s, AppContentWidth::tablet},
                                      std::pair{u"unconstrained"_s, AppContentWidth::unconstrained}}) {
        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(0);
        auto* label = static_cast<KitLabel*>(pieces::code(name, TextRole::labelSmall));
        label->setFixedWidth(120);
        line->addWidget(label);
        // As wide as its share of 1920 of the rest of the row.
        const int share = int(std::lround(value / AppContentWidth::unconstrained * 1000));
        line->addWidget(block(px(value) + u"dp"_s, 22), share);
        line->addStretch(1000 - share);
        rows.push_back(row);
    }
    return pieces::stacked(rows, 8);
}

QWidget* textScalePreview(QWidget* stage)
{
    const TextScale scale(stage);
    return readout({{u"minScale"_s, px(scale.minScale())}, {u"maxScale"_s, px(scale.maxScale())}});
}

QWidget* appBarHeightPreview(QWidget* stage)
{
    const double height = AppBarHeight(stage).value();
    return pieces::stacked({pieces::code(u"AppBarHeight(context).value = "_s + px(height), TextRole::labelSmall, pieces::quietInk()),
                            block(u"app bar ("_s + px(height) + u"dp)"_s, int(height))},
                           4);
}

QWidget* inputKindPreview(QWidget*)
{
    const InputKind kind = InputKinds::resolve();
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    line->addWidget(block(u"48"_s, 48, 48));
    line->addWidget(block(u"32"_s, 32, 32));
    line->addWidget(pieces::code(u"resolve() → "_s + (kind == InputKind::touch ? u"touch"_s : u"pointer"_s) + u" (minTapTarget "_s +
                                     px(InputKinds::minTapTarget(kind)) + u")"_s,
                                 TextRole::labelSmall));
    line->addStretch(1);
    return pieces::stacked({tierList({{u"touch"_s, u"tap target 48"_s, kind == InputKind::touch},
                                      {u"pointer"_s, u"tap target 32"_s, kind == InputKind::pointer}}),
                            layoutPanel(row)},
                           8);
}

QWidget* keyboardHeightPreview(QWidget* stage)
{
    const double width = deviceSizeWidth(stage);
    const double estimate = estimatedOnscreenKeyboardHeight(width, 1);
    auto* room = new QWidget;
    room->setFixedHeight(120);
    auto* top = new QVBoxLayout(room);
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(block(u"keyboard would occupy "_s + px(estimate) + u"dp"_s, int(std::clamp(estimate, 40.0, 120.0))), 0,
                   Qt::AlignLeading | Qt::AlignTop);
    top->addStretch(1);
    return pieces::stacked({readout({{u"screen width"_s, px(width)}, {u"estimated height"_s, px(estimate) + u"dp"_s}}), room}, 8);
}

QWidget* horizontalSpacerPreview(QWidget*)
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    line->addWidget(block(u"A"_s, std::nullopt, 64));
    line->addWidget(new MaterialSpacer(26));
    line->addWidget(block(u"B (default 26)"_s, std::nullopt, 120));
    line->addWidget(new MaterialSpacer(8));
    line->addWidget(block(u"C (8)"_s, std::nullopt, 64));
    line->addStretch(1);
    return layoutPanel(row);
}

QWidget* verticalSpacerPreview(QWidget*)
{
    auto* column = new QWidget;
    auto* lines = new QVBoxLayout(column);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(0);
    lines->addWidget(block(u"A"_s, 28));
    lines->addWidget(new VerticalSpacer(26));
    lines->addWidget(block(u"B (default 26)"_s, 28));
    lines->addWidget(new VerticalSpacer(8));
    lines->addWidget(block(u"C (8)"_s, 28));
    return layoutPanel(column);
}

QWidget* emptyPanePreview(QWidget* stage)
{
    auto* box = new QWidget;
    box->setFixedHeight(180);
    box->setMinimumWidth(240);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new DesktopEmptyPane({.title = bilingualText(stage, "No order selected", "لم يُحدَّد طلب"),
                                            .subtitle = bilingualText(stage, "Pick an order from the list to see its details.",
                                                                      "اختر طلبًا من القائمة لترى تفاصيله."),
                                            .icon = new StrokeIconWidget(AppGlyphs::file(), 44, colorScheme(stage).outline)}));
    return box;
}

// A readout of the window it is shown in: built again when it is shown and
// whenever that window's width changes (a stage is built before it joins
// its page, when its window is still itself).
class WindowReadout : public PreviewDemo {
public:
    explicit WindowReadout(std::function<QWidget*(QWidget* context)> build)
        : PreviewDemo([build](PreviewDemo* self) { return build(self); })
    {
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        PreviewDemo::showEvent(event);
        follow(window());
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && event->type() == QEvent::Resize && m_window->width() != m_width) {
            m_width = m_window->width();
            rebuild();
        }
        return PreviewDemo::eventFilter(watched, event);
    }

private:
    void follow(QWidget* top)
    {
        if (top != m_window) {
            if (m_window) {
                m_window->removeEventFilter(this);
            }
            m_window = top;
            m_window->installEventFilter(this);
        }
        if (m_window->width() != m_width) {
            m_width = m_window->width();
            rebuild();
        }
    }
    QPointer<QWidget> m_window;
    int m_width = -1;
};

CatalogPreview followsWindow(QWidget* (*build)(QWidget*))
{
    return [build](QWidget*) -> QWidget* { return new WindowReadout(build); };
}

QString insetsText(const EdgeInsets& insets)
{
    return u"L"_s + px(insets.left) + u" T"_s + px(insets.top) + u" R"_s + px(insets.right) + u" B"_s + px(insets.bottom);
}

QString tierName(WindowSize tier)
{
    return WindowSizes::toString(tier).section(u'.', -1);
}

QWidget* responsiveContextPreview(QWidget* stage)
{
    const ResponsiveInfo info = responsive(stage);
    return readout({{u"context.responsive.width"_s, px(info.width())},
                    {u".breakpoint"_s, tierName(info.breakpoint())},
                    {u".isCompact"_s, flag(info.isCompact())},
                    {u".isMediumUp"_s, flag(info.isMediumUp())},
                    {u".isTwoPane"_s, flag(info.isTwoPane())},
                    {u".catalogColumns"_s, QString::number(info.catalogColumns())}});
}

QWidget* windowSizeQueryPreview(QWidget* stage)
{
    const WindowSize tier = windowSize(stage);
    const double end = WindowSizes::maxWidth(tier);
    std::vector<std::pair<QString, QString>> rows{
        {u"context.windowSize"_s, tierName(tier)},
        {u"range"_s, u"["_s + px(WindowSizes::minWidth(tier)) + u", "_s + (std::isfinite(end) ? px(end) : u"∞"_s) + u")"_s}};
    for (const WindowSize each : kWindowSizes) {
        QString name = tierName(each);
        name[0] = name[0].toUpper();
        rows.emplace_back(u"is"_s + name, flag(each == tier));
    }
    return readout(rows);
}

QWidget* gutterStrip(const EdgeInsets& padding, const QString& label)
{
    auto* strip = new PanelBox(0, [](const QWidget* w) { return withAlpha(colorScheme(w).outlineVariant, 0.3); }, {});
    auto* pad = new QVBoxLayout(strip);
    pad->setContentsMargins(padding.toMargins());
    pad->addWidget(block(label, 40));
    return strip;
}

QWidget* horizontalPaddingPreview(QWidget* stage)
{
    const HorizontalPadding padding(stage);
    return pieces::stacked({readout({{u"getHorizontalPadding()"_s, insetsText(padding.getHorizontalPadding())},
                                     {u"getHorizontalPadding(vertical: 8)"_s, insetsText(padding.getHorizontalPadding(false, 8))},
                                     {u"getCentered() (768)"_s, insetsText(padding.getCentered())}}),
                            gutterStrip(padding.getHorizontalPadding(false, 8), u"padded content"_s)},
                           8);
}

QWidget* horizontalSpacingPreview(QWidget* stage)
{
    const WindowSize tier = windowSize(stage);
    return pieces::stacked({readout({{u"HorizontalSpacing.compact()"_s, insetsText(HorizontalSpacing::compact())},
                                     {u"HorizontalSpacing.mediumUp()"_s, insetsText(HorizontalSpacing::mediumUp())},
                                     {u"HorizontalSpacing.largeUp()"_s, insetsText(HorizontalSpacing::largeUp())},
                                     {u"forWindow("_s + tierName(tier) + u")"_s, insetsText(HorizontalSpacing::forWindow(tier))},
                                     {u"centered(width)"_s, insetsText(HorizontalSpacing::centered(deviceSizeWidth(stage)))}}),
                            gutterStrip(HorizontalSpacing::forWindow(tier, 8), u"forWindow gutters"_s)},
                           8);
}

QWidget* inputKindContextPreview(QWidget*)
{
    const InputKind kind = InputKinds::resolve();
    return readout({{u"context.inputKind"_s, InputKinds::toString(kind).section(u'.', -1)},
                    {u"inputKindWith(handheldOverride: true)"_s, InputKinds::toString(InputKinds::resolve(true)).section(u'.', -1)},
                    {u"minTapTarget"_s, px(InputKinds::minTapTarget(kind))}});
}

QWidget* onscreenKeyboardPreview(QWidget* stage)
{
    const QSizeF size = mediaSize(stage);
    return readout({{u"useOnscreenKeyboard(context)"_s, flag(useOnscreenKeyboard(stage))},
                    {u"shortestSide"_s, px(std::min(size.width(), size.height()))}});
}

QWidget* keyboardModePreview(QWidget* stage)
{
    return readout({{u"for Locale('en')"_s, onscreenKeyboardModeFor(QLocale(QLocale::English))},
                    {u"for Locale('ar')"_s, onscreenKeyboardModeFor(QLocale(QLocale::Arabic))},
                    {u"for current locale"_s, onscreenKeyboardModeFor(QLocale(zarvo::locale(stage)))},
                    {u"other modes"_s, u"symbols / numeric"_s}});
}

QWidget* gridPreview(const QString& word, int cells, int height, AppGrid::Args args)
{
    for (int i = 1; i <= cells; ++i) {
        QWidget* cell = block(word + QString::number(i));
        cell->setMinimumHeight(0); // the cell's height is the grid's aspect ratio
        cell->setMaximumHeight(QWIDGETSIZE_MAX);
        args.children.append(cell);
    }
    args.spacing = 16;
    auto* box = new QWidget;
    box->setFixedHeight(height);
    box->setMinimumWidth(240);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new AppGrid(std::move(args)));
    column->addStretch(1);
    return box;
}

void attachLayoutPreviews(std::vector<CatalogEntry>& entries)
{
    attachPreview(entries, u"AppGrid"_s, [](QWidget*) {
        return gridPreview(u"cell "_s, 8, 180, {.minCellWidth = 160, .maxColumns = 4, .childAspectRatio = 2.0});
    });
    attachVariantPreview(entries, u"AppGrid"_s, u"AppGrid (auto-fit)"_s, [](QWidget*) {
        return gridPreview(u"auto "_s, 6, 160, {.minCellWidth = 160, .maxColumns = 4, .childAspectRatio = 2.0});
    });
    attachVariantPreview(entries, u"AppGrid"_s, u"AppGrid.count"_s, [](QWidget*) {
        return gridPreview(u"fixed "_s, 6, 160, {.columns = 3, .childAspectRatio = 1.9});
    });
    attachVariantPreview(entries, u"AppGrid"_s, u"AppGrid.extent"_s, [](QWidget*) {
        return gridPreview(u"extent "_s, 8, 160, {.maxCrossAxisExtent = 200.0, .childAspectRatio = 2.0});
    });
    attachPreview(entries, u"ResponsiveContextExtension (context.responsive)"_s, followsWindow(responsiveContextPreview));
    attachPreview(entries, u"WindowSizeMediaQuery (context.windowSize)"_s, followsWindow(windowSizeQueryPreview));
    attachPreview(entries, u"HorizontalPadding"_s, followsWindow(horizontalPaddingPreview));
    attachPreview(entries, u"HorizontalSpacing"_s, followsWindow(horizontalSpacingPreview));
    attachPreview(entries, u"InputKindContext (context.inputKind)"_s, inputKindContextPreview);
    attachPreview(entries, u"useOnscreenKeyboard"_s, followsWindow(onscreenKeyboardPreview));
    attachPreview(entries, u"onscreenKeyboardModeFor"_s, keyboardModePreview);
    attachPreview(entries, u"AppBreakpoints"_s, followsWindow(breakpointsPreview));
    attachPreview(entries, u"WindowSize"_s, followsWindow(windowSizePreview));
    attachPreview(entries, u"AppContentWidth"_s, contentWidthPreview);
    attachPreview(entries, u"TextScale"_s, followsWindow(textScalePreview));
    attachPreview(entries, u"AppBarHeight"_s, followsWindow(appBarHeightPreview));
    attachPreview(entries, u"InputKind"_s, inputKindPreview);
    attachPreview(entries, u"estimatedOnscreenKeyboardHeight"_s, followsWindow(keyboardHeightPreview));
    attachPreview(entries, u"MaterialSpacer"_s, horizontalSpacerPreview);
    attachPreview(entries, u"VerticalSpacer"_s, verticalSpacerPreview);
    attachPreview(entries, u"DesktopEmptyPane"_s, emptyPanePreview);
}

// The entries' descriptions as an Arabic page shows them.
std::vector<std::pair<QString, QString>> layoutInArabic()
{
    return {
        {u"AppWebViewPage"_s,
         u"صفحة كاملة تلف عرض ويب خلف إطار التطبيق نفسه: الشريط المشترك بسهم رجوع وإجراء إعادة تحميل، مع حالات التحميل والخطأ الخاصة بالتطبيق بدل حالات النظام. مرّر `headers` لعنوان يتطلب مصادقة و`refreshUri` حين يجب أن تعيد إعادة التحميل سكّ رابط موقّع بدل جلب القديم. renewWhenSignedOut: true لا يعرض صفحة دخول الموقع أبدًا: حين تنتهي جلسته (صفحة /login أو 419) يُحمَّل بدلها رابط جديد من refreshUri. لا معاينة: يحتاج عرض ويب حيًّا ومسارًا."_s},
        {u"AppPersistentSheet"_s,
         u"الورقة الوحيدة التي لا تفتح مسارًا: تعيش في الصفحة، تطل عند `peekFraction` وتُسحب للأعلى حتى `fullFraction`. صِلها عبر `AppModal.persistentSheet(...)` لا مباشرة. تملك اللون والزوايا والظل ومقبض السحب والرأس، و`controller` يدع شيفرتك تفتحها أو تغلقها."_s},
        {u"AppPageHeader"_s,
         u"رأس الصفحة المبطّق الذي تستخدمه التخطيطات العريضة: العنوان عند البداية، والإجراءات عند النهاية، والتبويبات على الحافة السفلى. كان موجودًا مرتين، OrdersTitleBar عامًّا في orders_management و_TitleBar خاصًّا في orders_delivery قال توثيقه إنه يحاكي الأول، ولكل منهما نسخته من عنصر العنوان. لون البطاقة نفسه والهوامش المراعية للنافذة نفسها والكلمة الأخيرة المصبوغة والنقاط الختامية نفسها؛ رتّب أحدهما شريحته تدفقًا ملتفًّا والآخر صفًّا عاديًّا. تلتف الإجراءات إلى سطرها قبل أن يُقتطع العنوان؛ وviewLeading لا يُفصل أبدًا عن مبدّل العرض، فضع هناك متنقل تاريخ أو ساعة حية لا في الإجراءات. تقع التبويبات تحت الشريحة المحشوة كما كانت الصفحتان تكدسانها، وتُقرأ سطحًا واحدًا لأنها تتشارك لون البطاقة لا صندوقًا. accentLastWord: false لعنوان عادي. viewOptions يصف مبدّل العرض عند النهاية (بطاقات / جدول / مطبخ) بيانات AppViewOption لا مفتاحًا مبنيًّا، بمظهر مبدّل الطلبات افتراضيًا: كبسولة صغيرة مقطعها المختار سطح بارز لا غسلة أساسية. iconSize لكل خيار لأن الرموز بحجم اسمي واحد لا تبدو متساوية. اترك العنوان حين تسمّي الصفحة نفسها في الشريط: عندئذ يتقدم مبدّل العرض الشريحة وتتبعه الإجراءات. AppViewOption.count يضع شارة العدد بعد التسمية. subtitle يضيف سطرًا خافتًا بعرض كامل تحت صف العنوان؛ والفارغ يترك الشريحة كما كانت تمامًا، فلا يُمس رأس بلا عنوان فرعي."_s},
        {u"AppDetailHeader"_s,
         u"الشريحة أعلى لوح التفاصيل: مربع أيقونة، ومرجع السجل ووقت إنشائه، ثم ما يعمل عليه. `actions` يأخذ عناصر مبنية، فيحتفظ المضيف الذي يعيد حامل حالته بناءها بذلك الحامل خارج الرأس. `overflow` يقع خارج الالتفاف فتحتفظ قائمة مزيد الإجراءات بمكانها حين تلتف الأزرار؛ و`trailing` يأخذ رمز QR؛ و`chips` يضيف صف حالة تحته؛ و`onClose` يضيف زر صرف. كتلة العنوان محدودة بـ `titleMaxWidth` (250) لتجد الأزرار مكانًا؛ مرّر `titleMaxWidth: null` لرأس بلا إجراءات فيأخذ العنوان العرض بدل أن يُحذف بجانب فجوة. `titleStyle` و`titleMaxLines: null` (لالتفاف جملة) و`subtitleWidget` (سطر بيانات ليس نصًّا واحدًا ورمزًا واحدًا) تغطي البقية. inline: true يضع المربع والعنوان والإجراءات والعنوان الفرعي على سطر ملتف واحد، لشريحة داخل بطاقة؛ وsubtitleStyle يعيد تنسيق العنوان الفرعي. actionsBelowWhenTight: true ينقل الإجراءات إلى صف بعرض كامل تحت العنوان، محاذى إلى النهاية، كلما كانت ستلتف أو تنضغط بجانبه؛ ويبقى المربع والعنوان والفائض والنهاية في الصف الأول. مطفأ افتراضيًا، فتحتفظ الرؤوس الأخرى بصفها الواحد."_s},
        {u"AppDetailSections"_s,
         u"كومة بطاقات الأقسام في جسم التفاصيل، بتباعد متساوٍ، مع ترك الغائب منها. القسم عنصر أو فارغ، فيكون القسم الاختياري `if` عاديًّا لا نشرًا مع فاصل، و`gap` يُذكر مرة واحدة للكومة كلها. `scrollable` يلفها في عرض تمرير مع `padding`."_s},
        {u"AppListPageBody"_s,
         u"جسم صفحة القائمة المضغوط: التبويبات، ثم رقائق التصفية، ثم عدد النتائج، ثم القائمة تملأ ما تبقى. كل ما عدا القائمة اختياري. الترتيب هو المقصود: إنها الكومة التي كانت شاشات الطلبات المضغوطة تبنيها يدويًا، وكتابتها تخطيطًا عموديًّا عاديًّا في كل صفحة هي ما جعل إحداها تضع العدد فوق الرقائق. لا حشوة ولا إفساح خاصًّا به: AppPageScaffold يملك الهوامش والفجوة تحت الشريط. onSearch يضيف حقل البحث الذي يتقدم لوح قائمة في تخطيط رئيسي وتفاصيل، حيث تتقدم الصفحة بالتبويبات؛ والحقل وزر مسحه وتأخيره للهيكل. كل شريط موصوف لا مبني: tabItems / tabSelected / onTabSelected تصنع AppStatusTabs (بعرض كامل هنا، ومتمرّرًا في الرأس)، وfilterNodes / filterSelected / onFilterSelected تصنع AppFilterStrip، وsummaryText سطر عدد النتائج. تمرر الصفحة القيم وما يعنيه اللمس. onRefresh يضيف السحب للتحديث حول القائمة؛ والفارغ يتركه مطفأ، وهكذا كانت الشاشات التي تحمل واحدًا تكتب شرطًا ثلاثيًّا بالابن نفسه في الفرعين (تحديث أثناء التصفح، ولا شيء أثناء البحث). يلف القائمة لا الجسم كله، لأن السحب للتحديث يحتاج ذرية قابلة للتمرير، والتبويبات والرقائق فوق القائمة ليست كذلك؛ صِله عبر `AppPageScaffold` بوصفه `onListRefresh`."_s},
        {u"AppDetailPane"_s,
         u"نصف التفاصيل في زوج رئيسي وتفاصيل: ما هو محدد، أو سطر يدعوك إلى تحديد شيء. حالة «لم يُحدد شيء بعد» هي الجزء الجدير بالمشاركة: كانت الشاشات تلجأ إلى أقرب حالة فراغ، ولوح سجل نقطة البيع عرض «لم يُعثر على طلبات» بجانب قائمة فيها طلبات بوضوح، فيُقرأ فشلًا لا دعوة. مرّر child: null وemptyMessage يدعو."_s},
        {u"AppPagedList<T>"_s,
         u"يعرض قائمة PagedAsync: هيكلًا أثناء التحميل، وحالة فراغ حين تعود بلا شيء، وحالة خطأ بإعادة المحاولة، والعناصر في غير ذلك. أربع شاشات تكتب سلّم maybeWhen هذا يدويًا، والسلّم هو حيث تخطئ القائمة بصمت: الخمول ينزلق إلى مؤشر لا يُحسم أبدًا، أو فراغ محمّل يُعرض عرض تمرير فارغًا بدل «لا نتائج». هنا يتشارك الخمول والتحميل الهيكل، والفراغ المحمّل هو خانة الفراغ، مرة واحدة. يأخذ builder القيمة isLoadingMore فتلحق الصفحة مؤشر تذييل بدل استبدال القائمة. errorBuilder يتجاوز AppFeedbackState الافتراضية لشاشة لها حالتها. عام على نوع العنصر، فيوضع في خانة القائمة لا عبر معامل في AppPageScaffold؛ فالهيكل لا يمكن أن يكون عامًّا، وهذا المستوى حيث ما زال النوع مهمًّا. يملك التمرير أيضًا: عرض القائمة وشريط تمريره، والسلوك القابل للتمرير دائمًا الذي يدع قائمة قصيرة تُسحب للتحديث، والتذييل، ومشغّل تحميل المزيد بحراسه الخمسة (تحميل جارٍ، ونفاد، وبعد عن الأسفل، وداخل التهدئة، وإرسال بعد الإطار). يقول التذييل أي الأمرين صحيح: مؤشر أثناء طلب صفحة، و(مع [showLoadMoreAction]) «تحميل المزيد» قابلًا للمس حين توجد صفحة أخرى ولا طلب جارٍ. شغّله لقائمة قد تكون أقصر من إطار عرضها: مشغّل التمرير لا ينطلق بلا تمرير، فلا تستطيع قائمة كهذه ترقيم نفسها ويكون آخرها طريقًا مسدودًا. هو مطفأ افتراضيًا لأن قائمة قائمة لا ينبغي أن ينمو فيها عنصر تحكم بصمت. [AppPagedList.withRefreshBar] يضيف خانة شريط تقدم دائمة 4dp فوق القائمة، تمتلئ أثناء التحديث، لقائمة تعمل عليها، حيث يعيد الرد على صف جلب الصفحة وتفريغها إلى هيكل يسلبك ما كنت تقرؤه. هو منشئ مسمّى لا علامة، لأن الخانة يجب أن توجد في كل حالة: خانة تأتي وتذهب تضع القائمة على عمق مختلف في كل حالة، فيعيد كل تحديث بناءها ويعود موضع التمرير إلى الصفر. `emptyScrolls` يضع حالة الفراغ في عرض قابل للتمرير دائمًا ليعمل السحب للتحديث فوق قائمة فارغة، وهو مطفأ افتراضيًا فلا تتحرك حالة فراغ قائمة. تقول الصفحة كيف يبدو الصف عبر rowBuilder، وحين لا تكون الصفوف عناصر واحدًا لواحد (فواصل أيام بين الطلبات) كيف تُصنع عبر rows. حالتا الفراغ والخطأ تُبنيان هنا أيضًا، كلتاهما AppFeedbackState: تعطي الصفحة emptyMessage (وonRetry) لا عنصرين. كان لميزة الطلبات عرضا فراغ وخطأ خاصّان، الكومة نفسها من رسم متحرك ورسالة في المنتصف مرتين، ولم يختلف بين الشاشات إلا الصياغة."_s},
        {u"AppPageView"_s,
         u"ما هو جسم الصفحة، قيمةً: AppPageView.split يبني DesktopSplitView.masterDetail، و`AppPageView.table` يبني `AppDataTableCard`، و`AppPageView.custom` يأخذ بانيًا لأي شيء آخر. هذا الفرق بين تسليم AppPageScaffold عنصرًا ووصفه: الصفحة ذات عروض البطاقات والجدول والمطبخ كانت تنشئ التقسيم والشبكة بنفسها، فتكرر كل صفحة كهذه الإعدادين. أعطِ الهيكل `view` لواحد، أو `views` مفهرسة كـ AppViewOption.value لمجموعة يختار بينها مبدّل الرأس. كل قيمة في إعداد التقسيم المسبق ومعاملات بطاقة الجدول السبعة والعشرون كلها هنا، فلا يضيع شيء بالوصف بدل البناء، وخرجت تجاوزات التقسيم الخمسة عشر من AppPageScaffold حين انتقلت إلى هنا. يحمل نوع الجدول الأجزاء التي ليست البيانات: هيكلًا افتراضيًا من اثني عشر صفًّا، وحالة فراغ من emptyMessage (وحدها، بلا عناوين أعمدة فوقها، حين يكون columnTitlesWhenEmpty خطأ)، وإمكانات التصفية والإخفاء وتغيير الحجم في كل عمود ظاهر، و(مع detailPane) طي اللوح في 300ms وإخفاء الأعمدة خارج compactColumns وهو مفتوح. تبقى الأعمدة والصفوف للصفحة، لأن عارض الخانة هو المحتوى. `margin` يعطي العرض كله متنفسًا: كانت صفحة الطلبات تلف شبكتها بحشوة بداية 20 وأعلى 10 وأسفل 10 بينما لا شيء للصندوق، فجلستا مختلفتين تحت الرأس نفسه؛ والفارغ يبقي العرض ملاصقًا."_s},
        {u"AppHeaderAction"_s,
         u"إجراء رأس بيانات: أيقونة، واسمه، وما يفعله. تقول الصفحة ما هو الزر؛ ويقرر الرأس شكله، فيعرضه AppBarIconButton. ما يحمل حالته، كمفتاح مربوط بحامل حالة، يبقى عنصرًا ويذهب في إضافات الرأس بدلًا من ذلك، لتبقى إعادات بنائه له لا للصفحة. صِله عبر AppPageScaffold بوصفه headerActions / wideHeaderActions."_s},
        {u"AppViewOption"_s,
         u"خيار واحد في مبدّل العرض في رأس الصفحة: بطاقات / جدول / مطبخ. موصوف لا مبني: يعرضها الرأس AppSegmentedToggle بمظهر البيت، كبسولة صغيرة مقطعها المختار سطح بارز لا غسلة أساسية. iconSize لكل خيار لأن الرموز بحجم اسمي واحد لا تبدو متساوية، فمبدّل الطلبات يسير 20 / 23 / 21. value مفتاح نصي لا معامل نوع، للسبب نفسه في AppStatusTab: تمر الخيارات عبر AppPageScaffold الذي لا يمكن أن يكون عامًّا. اقرنه بـ viewBodies / views ليختار المبدّل ما تحته أيضًا. مرّر `label` بدل `icon` لمقطع بكلمات، محجّم على نصه؛ وأحدهما مطلوب."_s},
        {u"AppPageScaffold"_s,
         u"هيكل واحد لصفحات «شريط التطبيق المرسوم فوق تدرج». نمت لخمس شاشات نسخها واختلفت في الفجوة التي تبقي الجسم بعيدًا عن شريط يُرسم خلفه: اثنتان قالتا 120، وواحدة 100 مقابل شريط 120dp، وواحدة اشتقتها، وواحدة بلا. clearAppBar يأخذها من preferredSize الخاص بالشريط، فلا يبقى رقم حرفي ينجرف. كل ما عدا ذلك معامل لا افتراض: gradient، وextendBehindAppBar (افتراضيه isExtendedBody)، وpadding، وsafeArea. اترك clearAppBar مطفأ للشريط المصنفر، فهناك يُراد أن يظهر المحتوى من خلاله. `AppPageScaffold.adaptive` يسمّي التركيبتين اللتين ظلت الصفحات تكتبهما يدويًا: الضيق ينال التدرج والامتداد خلف الشريط والإفساح؛ والعريض صفحة عادية داخل هوامش النظام الآمنة؛ وكلاهما مفتاحه `isExtendedBody`، المفتاح نفسه الذي يختار به `AdaptiveAppBar` شريطه. وإن أُعطي إعداد `AppPageBar` بدل شريط مبني وصف الشريط نفسه: كل وسيط يأخذه `AdaptiveAppBar.of` معامل هنا، مجمّع كما يجمّعها ذلك المنشئ (مشترك، وعريض فقط، ومضغوط فقط)، فلا تفتح الصفحة منشئ الشريط لترى المعروض، وتُبقى القائمتان متوافقتين. `settingsSections` يكتب قائمة المزيد أزواج عنوان ومدخلات بدل `MoreEntryGroup` لكل قسم. `gradient` و`extendBehindAppBar` و`clearAppBar` و`safeArea` تتجاوز كل منها مقبضًا واحدًا من الإعداد المسبق، فتبقى الصفحة ذات الخلاف الواحد على الشكل المتكيف. `wideTitle` يكرر العنوان في الجسم بنمط عنوان الصفحة الخاص بالبيت (فالشريط العريض يعرض هوية المستأجر بدله)؛ و`header` فوق الجسم داخل الهوامش؛ و`footer` و`wideFooter` تحته بملء الحواف؛ وزر إجراء عائم، و`compactFloatingActionButton` لحالة المضغوط وحده، و`bottomNavigationBar` من نوع `AppBottomBar` فلا تصنع الصفحة شريطها. للجسم ثلاثة أشكال تختار الصفحة أحدها: ابن (أو `compactChild` / `wideChild` حين يختلف الجسمان، و`child` وحده حين يخدم واحد كليهما)؛ أو تقسيم رئيسي وتفاصيل عبر `leftPane` / `rightPane`، وكل قيمة في إعداد التقسيم المسبق معامل فتضبط الصفحة التقسيم دون تسمية `DesktopSplitView`؛ أو جسم قائمة عبر `tabs` / `filters` / `summary` / `list`، الذي يبني `AppListPageBody`. أو `viewBodies`: جسم لكل عرض، مفهرس كـ `AppViewOption.value` ويختاره مبدّل الرأس، فتكف صفحة البطاقات والجدول والمطبخ عن التفرع على العرض نفسه؛ وهي بُناة فلا يُبنى إلا الظاهر، والمفتاح المجهول يرجع إلى المدخل الأول بدل تفريغ الصفحة. والرأس كذلك: `headerTitle` مع `headerActions` (بيانات `AppHeaderAction`: أيقونة وتسمية ولمس) و`headerTabs` تبني `AppPageHeader`، مع `headerExtras` لما يحمل حالته، كمفتاح مربوط بحامل حالة؛ وعائلة معاملات `wideHeader` المجموعة نفسها لشريحة تخص العريض وحده. `scrollable` يمرر الجسم مع تثبيت الرأس والتذييل؛ ويرفض شكلي القائمة والتقسيم اللذين يحدّان أبناءهما. والشريط الذي لا يستطيع الهيكل وصفه يمر عبر `appBar`. الهوامش ونطاق لون الصفحة مجانيان: يطبق الشكل المتكيف حشوة البيت لكل عرض ما لم تسمِّ الصفحة `padding` (للعرضين) أو `compactPadding` / `widePadding` (لكل واحد)، والإزاحات الصفرية تلغي ذلك، ويلف نفسه في `PageColorScope`، الذي كانت كل صفحة تفعله يدويًا. `AppPageBar` يملأ تلميح «بحث» القياسي متى أُعطي `onSearch`."_s},
        {u"AppBreakpoints"_s,
         u"ثوابت العرض الخام التي يستخدمها المنتج: veryCompact 380، وtiny 480، وcompact 640، وsmall 700، وmedium 920، وwide 1180. هي نقاط تحول خاصة بالتطبيق، عمدًا ليست جدول Material: AppBreakpoints.compact هو 640، وWindowSize.compact ينتهي عند 600."_s},
        {u"ResponsiveInfo"_s,
         u"الحالة المتجاوبة المحسومة لعرض واحد: علامات (isCompact وisMediumUp وisTwoPane…)، ونقطة التحول، وcatalogColumns، ووقائع الجهاز، ومنتقي value<T>(). ابنه بـ `fromWidth`، أو بـ `fromConstraints` داخل ResponsiveBuilder يتلقى عرض اللوح."_s},
        {u"ResponsiveContextExtension (context.responsive)"_s,
         u"مساعد على العنصر يعيد `ResponsiveInfo` لعرض النافذة: سؤال مستوى الشاشة. أسئلة مستوى اللوح تستخدم ResponsiveBuilder مع `ResponsiveInfo`."_s},
        {u"DeviceCapability (context.isHandheld)"_s,
         u"وقائع العتاد، مُبعدة عمدًا عن فئات العرض: isHandheld وisSunmi وhasBuiltInPrinter، ومعها isCompactLayout (جهاز محمول أو نافذة مضغوطة). جهاز Sunmi المحمول نحو 480dp، فالعرض وحده يقرؤه هاتفًا: اسأل العتاد مباشرة ودع WindowSize يجيب عن العرض."_s},
        {u"WindowSize"_s,
         u"جدول نقاط التحول في Material 3، نصف مفتوح [min, end) لتبلّط الفئات خط الأعداد: compact من 0 إلى 600، وmedium من 600 إلى 840، وexpanded من 840 إلى 1200، وlarge من 1200 إلى 1600، وextraLarge من 1600 فأكثر. يحمل min/end وisInRange() وfromWidth() وvalue<T>() وعوامل مقارنة الفئات."_s},
        {u"WindowSizeConstraintsExtension (constraints.materialBreakpoint)"_s,
         u"يحسم `WindowSize` من أكبر عرض يُعطى للوح: النوع الدقيق للوح، تلجأ إليه داخل ResponsiveBuilder حين يجعل عرض التقسيم اللوح أضيق من النافذة."_s},
        {u"WindowSizeMediaQuery (context.windowSize)"_s,
         u"`WindowSize` مستوى الشاشة للنافذة في استدعاء واحد، دون ResponsiveBuilder؛ لقرارات إطار الصفحة (شريط تنقل جانبي أو شريط سفلي)."_s},
        {u"Responsive"_s,
         u"Responsive.when<T>(): منتقي قيمة مضمّن فوق فئات WindowSize، من السياق مباشرة. تسلسل الرجوع: الفئة المطابقة ← الأقرب الأصغر ← الأقرب الأكبر. قيمة الجهاز المحمول الاختيارية تغلب كل فئة عرض حين يكون context.isHandheld."_s},
        {u"AppContentWidth"_s,
         u"رموز أقصى عرض للمحتوى: القراءة 768، واللوحي 1280، وغير المقيّد 1920. مرّرها إلى ConstrainedWidth.maxWidth."_s},
        {u"ConstrainedWidth"_s,
         u"يضع ابنه في المنتصف ويحد عرضه، تلقائيًا حسب WindowSize (1280 في medium، و1920 في غيره) ما لم تمرر maxWidth."_s},
        {u"ResponsiveBuilder"_s,
         u"يسلّم استدعاءه `WindowSize` و`ResponsiveInfo` للعرض الذي يُعطى (لا للشاشة) في استدعاء واحد: دقيق للوح، فينال عرض التقسيم فئته. العتاد سؤال منفصل يجيب عنه `isHandheld`."_s},
        {u"HorizontalPadding"_s,
         u"حشوة صفحة يقودها السياق: getHorizontalPadding() يختار هامش نقطة التحول، وgetCentered() يحد المحتوى بـ maxWidth. يُنشأ بوسيط سياق مسمّى."_s},
        {u"HorizontalSpacing"_s,
         u"EdgeInsets بنوع لكل فئة: compact (26)، وmediumUp (29)، وlargeUp (35)، ومعها forWindow(WindowSize) وcentered(windowWidth). كلها تحيل إلى AppSpacing.pagePadding."_s},
        {u"TextScale"_s,
         u"حد لمقياس النص لكل نقطة تحول: الأدنى 1 دائمًا، والأقصى 1.40 في compact، و1.30 في medium، و1.20 في النوافذ الأعرض. يحد به الهيكل مقياس نص النظام."_s},
        {u"AppBarHeight"_s,
         u"سياسة ارتفاع شريط التطبيق: 80 في النوافذ المضغوطة، و90 في كل مكان آخر. رقم واحد لتتفق كل أشرطة التطبيق."_s},
        {u"InputKind"_s,
         u"اللمس مقابل المؤشر، محسومًا من المنصة (الويب وسطح المكتب مؤشر، والهاتف لمس). يقود إمكانات المرور وminTapTarget (48 للمس / 32 للمؤشر)."_s},
        {u"InputKindContext (context.inputKind)"_s,
         u"دوال السياق لـ InputKind: context.inputKind، أو inputKindWith(handheldOverride:) حين يجب أن يفرض عتاد Sunmi اللمس."_s},
        {u"useOnscreenKeyboard"_s,
         u"صحيح فقط على لوحي أندرويد أو iOS (shortestSide ≥ 600)، الأجهزة التي تنال لوحة المفاتيح الخاصة بالتطبيق بدل لوحة النظام. سطح المكتب والهواتف تعيد خطأ."_s},
        {u"onscreenKeyboardModeFor"_s,
         u"يربط Locale باسم نمط تخطيط لوحة المفاتيح: اللغات العربية تنال onscreenKeyboardModeArabic، وكل ما عداها الإنجليزي. الأنماط: english وarabic وsymbols وnumeric."_s},
        {u"onscreenKeyboardThemeFor"_s,
         u"سمة لوحة المفاتيح الخاصة بالتطبيق لسطوع ما: ألوان المفاتيح الفاتحة أو الداكنة التي ترسم بها."_s},
        {u"estimatedOnscreenKeyboardHeight"_s,
         u"كم من المساحة العمودية ستأخذ لوحة المفاتيح الخاصة بالتطبيق: العرض (بحد 840) ÷ نسبة 3 مع 80 للإطار. استخدمه لحجز مساحة أو لتمرير الحقل المركّز بعيدًا عنها."_s},
        {u"MaterialSpacer"_s,
         u"الفجوة الأفقية بين لوحين: صندوق بالعرض المعطى افتراضيه `AppSpacing.xl` (26)."_s},
        {u"VerticalSpacer"_s,
         u"النظير العمودي لـ `MaterialSpacer`: صندوق بالارتفاع المعطى افتراضيه `AppSpacing.xl` (26)."_s},
        {u"AppGrid"_s,
         u"شبكة متجاوبة بثلاثة أنواع: ملاءمة تلقائية من minCellWidth (بحد maxColumns)، أو .count(columns:) ثابت، أو .extent(maxCrossAxisExtent:). تتقلص على محتواها افتراضيًا، والتمرير للمستدعي."_s},
        {u"DesktopSplitView"_s,
         u"هيكل سطح المكتب ذو اللوحين: topLevels اختيارية فوقهما، ثم لوح أيسر مرن (leftFlex 2، مع leftTitle/leftHeader) ولوح أيمن (rightFlex 1، مع rightHeader). يحتاج ارتفاعًا محدودًا؛ والحشوة والهامش والفجوة والزخرفة قابلة للتجاوز. rightPaneWidth يثبّت اللوح الأيمن على عرض ثابت بدل تقاسم المساحة بـ rightFlex. DesktopSplitView.masterDetail إعداد الطلبات المسبق: ألواح سطح (لون الصفحة في الداكن، فتبرز البطاقات داخلها)، وحد رفيع، وتقسيم 3:4، والحشوات التي استقرت عليها تلك الشاشات، فتسمّي شاشة رئيسية وتفاصيل ثانية لوحين بدل نسخ أحد عشر وسيطًا. يصله AppPageScaffold عبر leftPane / rightPane."_s},
        {u"DesktopEmptyPane"_s,
         u"عنصر نائب في المنتصف بأيقونة وعنوان وعنوان فرعي للوح التفاصيل قبل تحديد أي شيء. icon عنصر، فمرّر أيقونة محجّمة أو رسمًا توضيحيًا."_s},
        {u"buildDesktopPaneDecoration"_s,
         u"مصنع زخرفة لوح: زخرفة بلون التعبئة فقط، لزخرفة اللوح الأيسر أو الأيمن في عرض التقسيم، لإسقاط السطح المحدد الافتراضي."_s},
        {u"buildDesktopSidePaneDecoration"_s,
         u"معالجة اللوح الجانبي المثبّت: تعبئة سطح بحد رفيع. الشكل الذي أرساه لوح الطلب في pos_landing؛ مرّره DesktopSplitView.rightPaneDecoration في أي شاشة بلوح جانبي مثبّت. يؤدي الحد عمل فاصل عمودي، والتعبئة تعني أن محتوى اللوح لا يحتاج إلى رسم خلفية في كل فرع من فروعه."_s},
        {u"AppPagedDialogType"_s,
         u"شكل حوار للأوراق متعددة الصفحات مثبّت على عرض مستهدف، بمساحة حرة 48dp على الأقل من كل جانب وحد ارتفاع 80% من إطار العرض، والحد لا يقل عن 360. شكل الحوار الخاص بالورقة متعددة الصفحات يتحجّم من إطار العرض، فيترك حوارًا ممتدًا عبر صندوق عريض؛ مرّر هذا باني نوع النافذة لـ `AppModal.paged` أو `AppModal.pagedRaw` بدل أن تكتب كل شاشة شكل حوار خاصًّا آخر. ضبط `wideWidth` يدعه يكبر بعد `wideBreakpoint`."_s},
        {u"DraggableSheetLayout"_s,
         u"رأس ثابت فوقه ورقة قابلة للسحب تثبت عند مواضع (الحجم الأول 0.63، والأدنى 0.55، والأقصى 0.98 من الارتفاع). المتحكم بالورقة للمستدعي؛ والسحب للأسفل يغلق لوحة المفاتيح. اسحب المقبض في المعاينة."_s},
    };
}

} // namespace

CatalogSection layoutSection()
{
    std::vector<CatalogEntry> entries = shellEntries();
    for (CatalogEntry& entry : responsiveEntries()) {
        entries.push_back(std::move(entry));
    }
    attachLayoutPreviews(entries);
    return {
        .title = u"Layout & Responsive"_s,
        .arabicTitle = u"التخطيط والتجاوب"_s,
        .icon = CatalogIcons::dashboard(),
        .description = u"Breakpoints, window-size tiers, device capabilities, responsive builders, page padding and the "
                       u"shared layout shells under core/utils/layout."_s,
        .arabicDescription = u"نقاط التحوّل وفئات حجم النافذة وقدرات الجهاز والبُناة المتجاوبة وهوامش الصفحة وهياكل التخطيط المشتركة في \u2066core/utils/layout\u2069."_s,
        .entries = withArabicDescriptions(std::move(entries), layoutInArabic()),
    };
}

} // namespace zarvo
