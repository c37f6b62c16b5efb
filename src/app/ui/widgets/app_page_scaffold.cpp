/*
 * Builds a page as one widget with an app bar, an optional band, a body, a footer and bottom
 * controls, and keeps Tab moving through them in reading order. adaptive() stores the parameters,
 * takes over their widgets and calls rebuildFromParams(), which turns them into slots with
 * resolveAdaptive() and hands those to apply(); the direct constructor calls apply() itself.
 * apply() builds body and band, hides the children it does not place and ends in layoutChildren(),
 * which sets geometry by hand. A resize, show or parent change asks for the decision again once
 * the width class differs from m_lastCompact.
 */
#include "ui/widgets/app_page_scaffold.h"

#include "core/error/state_error.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/mirroring.h"
#include "ui/layout/page_color_scope.h"
#include "ui/layout/theme_builder.h"
#include "ui/widgets/app_surface_treatments.h"

#include <QApplication>
#include <algorithm>
#include <QBoxLayout>
#include <QGridLayout>
#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QTimer>

namespace zarvo {

namespace {

// Dynamic property on the window that carries a QMarginsF from setMediaPadding() to
// mediaPadding(); both must use the same name and type.
constexpr auto kMediaPaddingProperty = "zarvoMediaPadding";
constexpr double kFabInset = 16;

// The band of a wide page with a title and nothing else.
QWidget* widePageTitle(const QString& title)
{
    auto* label = new QLabel(title);
    label->setContentsMargins(0, 0, 0, 16);
    label->setAccessibleName(title);
    watchScopes(label, [label](int) { label->setFont(textTheme(label).headlineSmall().withWeight(700).font()); });
    return label;
}

// A widget Tab can land on, as Qt's own chain judges one.
bool isTabStop(const QWidget* w)
{
    // The mask matters because focus policies are bit sets: StrongFocus and WheelFocus contain
    // TabFocus, ClickFocus does not. A widget with a focus proxy hands its focus on, so the proxy
    // is judged in its place. isVisible() also needs every ancestor shown, so nothing counts as a
    // stop before the page is on screen.
    return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isEnabled() && !w->focusProxy()
        && w->isVisible();
}

// The widgets a layout places, in its order: a box's from its start to its
// end, a grid's row by row; nested layouts where they stand.
void appendLayoutWidgets(const QLayout* layout, QList<QWidget*>& out)
{
    // Each item is keyed by its cell so that one sort serves both kinds of layout. A box gives
    // (0,0), (0,1), (0,2) from its own index and keeps its order. In a grid, a button added first
    // at row 1 and a label added later at row 0 get (1,0) and (0,0), so the label comes out first.
    QList<std::pair<std::pair<int, int>, QLayoutItem*>> items;
    const auto* grid = qobject_cast<const QGridLayout*>(layout);
    for (int i = 0; i < layout->count(); ++i) {
        int row = 0;
        int column = i;
        if (grid) {
            int rowSpan = 0;
            int columnSpan = 0;
            grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
        }
        items.append({{row, column}, layout->itemAt(i)});
    }
    // Only the cells are compared, never the item pointers; stability leaves items that share a
    // cell in the order they were added.
    std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Spacers are neither a widget nor a layout and drop out here.
    for (const auto& [at, item] : items) {
        if (QWidget* w = item->widget()) {
            out << w;
        } else if (const QLayout* inner = item->layout()) {
            appendLayoutWidgets(inner, out);
        }
    }
}

// The shown widgets under `root` in reading order (depth first; each
// parent's children as its layout places them, then the rest in the order
// they were added), stops only, and `keep` wherever it stands.
void collectInTreeOrder(const QWidget* root, QList<QWidget*>& out, const QWidget* keep)
{
    QList<QWidget*> children;
    if (const QLayout* layout = root->layout()) {
        appendLayoutWidgets(layout, children);
    }
    // Children outside the layout come after the placed ones; the contains() test keeps a placed
    // widget from being listed twice.
    for (QObject* object : root->children()) {
        if (auto* w = qobject_cast<QWidget*>(object); w && !children.contains(w)) {
            children << w;
        }
    }
    for (QWidget* w : children) {
        // Skipping a hidden widget skips its whole subtree as well, and a child that is a window
        // of its own, such as a dialog, has its own Tab order.
        if (w->parentWidget() != root || w->isWindow() || w->isHidden()) {
            continue;
        }
        if (w == keep || isTabStop(w)) {
            out << w;
        }
        // Descends even when w itself is no stop, since plain containers hold the stops.
        collectInTreeOrder(w, out, keep);
    }
}

} // namespace

// The first form that is set wins, in the order child, wideView, wideViews, list. An empty
// wideViews is passed over, which is what lets buildBody() dereference views.begin().
AppPageScaffoldSlots::BodyForm AppPageScaffoldSlots::bodyForm() const
{
    if (child) {
        return BodyForm::child;
    }
    if (wideView) {
        return BodyForm::wideView;
    }
    if (wideViews && !wideViews->empty()) {
        return BodyForm::wideViews;
    }
    if (list) {
        return BodyForm::list;
    }
    return BodyForm::none;
}

HorizontalSpacing AppPageScaffold::defaultCompactPadding(double width)
{
    return HorizontalPadding::forWidth(width, true, 15);
}

// Decides which band a wide page gets without building it; buildBand() does that. A given
// wideHeader beats everything, and without a title there is no band even if actions are set. With
// wideTitle on, title "Orders" and no actions, extras, view options or tabs, the result is {title,
// "Orders"}; one action turns it into {header, "Orders"}.
WideBandSpec AppPageScaffold::wideBandFor(const AdaptivePageParams& p)
{
    if (p.wideHeader) {
        return {WideBandSpec::Kind::given, {}};
    }
    // wideHeaderTitle wins over the page title even when it is an empty string, because only its
    // presence is tested.
    std::optional<QString> title = p.wideHeaderTitle;
    if (!title && p.wideTitle) {
        title = p.title;
    }
    if (!title) {
        return {};
    }
    if (p.wideHeaderActions.isEmpty() && p.wideHeaderExtras.isEmpty() && !p.wideHeaderViewOptions
        && !p.wideHeaderTabItems) {
        return {WideBandSpec::Kind::title, *title};
    }
    // Tabs without a callback are refused here, before any widget of the band is built.
    if (p.wideHeaderTabItems && !p.onWideHeaderTabSelected) {
        throw StateError(QStringLiteral("wideHeaderTabItems needs onWideHeaderTabSelected"));
    }
    return {WideBandSpec::Kind::header, *title};
}

// Works from its arguments alone and creates, reparents or hides no widget. It fills the slots for
// one width class only; widgets of the other class are left out of the result, and apply() then
// keeps them hidden.
AppPageScaffoldSlots AppPageScaffold::resolveAdaptive(const AdaptivePageParams& p, const AdaptiveContext& context)
{
    AppPageScaffoldSlots s;
    const bool compact = context.compact();
    s.compact = compact;
    // A child meant for this width class beats the wide views and the list; the shared child is
    // the last resort. With wideView, list and child all set, a wide page shows the view and a
    // compact one the list, and child is not used.
    QWidget* chosen = compact ? p.compactChild : p.wideChild;

    if (!compact && p.wideView && !chosen) {
        s.wideView = p.wideView;
    } else if (!compact && p.wideViews && !chosen) {
        s.wideViews = p.wideViews;
    } else if (p.list && !chosen) {
        s.list = p.list;
        s.tabs = p.tabs;
        s.tabItems = p.tabItems;
        s.tabSelected = p.tabSelected;
        s.onTabSelected = p.onTabSelected;
        s.filters = p.filters;
        s.filterNodes = p.filterNodes;
        s.filterSelected = p.filterSelected;
        s.onFilterSelected = p.onFilterSelected;
        s.filterAllLabel = p.filterAllLabel;
        s.filtersLoading = p.filtersLoading;
        s.summary = p.summary;
        s.summaryText = p.summaryText;
        s.onListRefresh = p.onListRefresh;
    } else {
        s.child = chosen ? chosen : p.child;
    }
    s.tabsFilled = true;

    std::optional<QList<MoreEntryGroup>> groups = p.settingsGroups;
    // settingsGroups wins when both are given; otherwise each heading with its entries becomes one
    // group, in the order given.
    if (!groups && p.settingsSections) {
        groups.emplace();
        for (const auto& [heading, entries] : *p.settingsSections) {
            groups->append(MoreEntryGroup{heading, entries});
        }
    }

    // Nothing in the bar options depends on the width, only the search hint on the language, so
    // the same bar can serve both width classes.
    AdaptiveAppBarOptions bar;
    bar.title = p.title;
    bar.showBack = p.showBack;
    bar.onBack = p.onBack;
    if (p.onSearch) {
        bar.searchHint = context.english ? QStringLiteral("search") : QStringLiteral("بحث");
    }
    bar.showNotification = false;
    bar.showSearch = p.showSearch;
    bar.showSettings = true;
    bar.hasColor = true;
    bar.showLanguage = p.showLanguage;
    bar.showDarkMode = p.showDarkMode;
    bar.showLogo = p.showLogo;
    bar.showMenuIconForSettings = p.showMenuIconForSettings;
    bar.settingsGroups = groups;
    bar.centerTitle = true;
    bar.onSearch = p.onSearch;
    bar.onSearchOpened = p.onSearchOpened;
    bar.searchOnscreenKeyboard = true;
    bar.onFilter = p.onFilter;
    bar.filterCount = p.filterCount;
    bar.compactActions = p.compactActions;
    bar.compactSettings = p.compactSettings;
    bar.wideLeading = p.wideLeading;
    bar.wideCenter = p.wideCenter;
    bar.wideTrailing = p.wideTrailing;
    bar.compactTitleWidget = p.compactTitleWidget;
    s.appBar = bar;

    // The page's own value wins wherever one is set; otherwise compact pages get the gradient and
    // run behind the bar, while wide pages keep to the safe area. For the gutters, the padding of
    // the width class comes first, then the common padding, then the default.
    s.safeArea = p.safeArea.value_or(!compact);
    if (compact) {
        s.padding = p.compactPadding.value_or(p.padding.value_or(defaultCompactPadding(context.width)));
    } else {
        s.padding = p.widePadding.value_or(p.padding.value_or(kWidePadding.resolve(false)));
    }
    // A common footer is used at both widths; wideFooter only stands in for it on wide pages.
    s.footer = p.footer ? p.footer : (compact ? nullptr : p.wideFooter);
    s.compactFloatingActionButton = compact ? p.compactFloatingActionButton : nullptr;
    s.gradient = p.gradient.value_or(compact);
    // With clearAppBar set, the body starts below the bar whichever value this takes; see the top
    // computation in layoutChildren().
    s.extendBehindAppBar = p.extendBehindAppBar.value_or(compact);
    s.clearAppBar = true;
    s.pageColorScope = true;
    s.wideHeaderView = p.wideHeaderView;
    s.resizeToAvoidBottomInset = p.resizeToAvoidBottomInset;
    s.bottomNavigationBar = compact ? p.bottomNavigationBar : nullptr;
    return s;
}

// Direct form: m_params stays empty, so the page does not decide again when its width changes and
// no band is built beyond a given wideBand. Slots without any body form end in a StateError from
// buildBody().
AppPageScaffold::AppPageScaffold(AppPageScaffoldSlots given, QWidget* parent) : QWidget(parent)
{
    apply(std::move(given));
}

// QWidget's destructor deletes the children after this class's own members are gone, so
// onFocusChanged() must be cut off before that point.
AppPageScaffold::~AppPageScaffold()
{
    // Focus moves while the children go; this page no longer hears of it.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

AppPageScaffold* AppPageScaffold::adaptive(QWidget* context, AdaptivePageParams params)
{
    auto* scaffold = new AppPageScaffold(Deferred{}, context);
    scaffold->m_params = std::move(params);
    // Everything the parameters hold belongs to the page from now on, shown
    // or not at the current width.
    const AdaptivePageParams& p = *scaffold->m_params;
    // Widgets of both width classes are adopted now, so those the current width leaves out are
    // still deleted with the page.
    for (QWidget* w : {p.child, p.compactChild, p.wideChild, p.list, p.tabs, p.filters, p.summary, p.footer,
                       p.wideFooter, p.compactFloatingActionButton, p.bottomNavigationBar, p.wideHeader,
                       p.compactTitleWidget, p.wideLeading, p.wideCenter, p.wideTrailing}) {
        scaffold->adopt(w);
    }
    for (QWidget* w : p.wideHeaderActions + p.wideHeaderExtras + p.compactActions) {
        scaffold->adopt(w);
    }
    scaffold->rebuildFromParams();
    return scaffold;
}

EdgeInsets AppPageScaffold::mediaPadding(const QWidget* context)
{
    if (!context) {
        return {};
    }
    // Read from the top-level window, so every page in one window sees the same insets.
    const QVariant value = context->window()->property(kMediaPaddingProperty);
    if (!value.isValid()) {
        return {};
    }
    const QMarginsF m = value.value<QMarginsF>();
    return {m.left(), m.top(), m.right(), m.bottom()};
}

// Pass the window itself: mediaPadding() looks only there, and a value set on an inner widget
// would not be found. layoutChildren() picks up the new value the next time it runs.
void AppPageScaffold::setMediaPadding(QWidget* window, const EdgeInsets& padding)
{
    window->setProperty(kMediaPaddingProperty, QVariant::fromValue(padding.toMarginsF()));
}

void AppPageScaffold::adopt(QWidget* widget)
{
    // Besides reparenting, hide() marks the widget as explicitly hidden; without it, showing the
    // page would show every adopted child too. A widget already parented here keeps its
    // visibility.
    if (widget && widget->parent() != this) {
        widget->setParent(this);
        widget->hide();
    }
}

void AppPageScaffold::rebuildFromParams()
{
    if (!m_params) {
        return;
    }
    // The responsive width decides, not this widget's own width().
    const AdaptiveContext context{responsive(this).width(), !isAr(this)};
    AppPageScaffoldSlots resolved = resolveAdaptive(*m_params, context);
    // A page that builds itself again for a new width often gives each
    // scaffold only the body of the width it was made for (the list to the
    // compact one, the split view to the wide one). Crossing the threshold
    // before the page has built again (while it leaves, or between two
    // resizes) keeps the body shown: the page's own rebuild replaces it.
    if (m_body && resolved.bodyForm() == AppPageScaffoldSlots::BodyForm::none) {
        return;
    }
    // Recorded only when slots are applied. After the early return it still names the old class,
    // so the next resize, show or parent change tries again if the width is still across the
    // threshold.
    m_lastCompact = context.compact();
    apply(std::move(resolved));
}

// Installs a new set of slots and brings the widget tree in line with it. Widgets are adopted
// before the body is built, and body and band are built before the hiding loop, which tells placed
// children from the rest by comparing with them.
void AppPageScaffold::apply(AppPageScaffoldSlots given)
{
    m_slots = std::move(given);
    for (QWidget* w : {m_slots.child, m_slots.list, m_slots.tabs, m_slots.filters, m_slots.summary, m_slots.header,
                       m_slots.footer, m_slots.compactFloatingActionButton, m_slots.bottomNavigationBar,
                       m_slots.wideBand}) {
        adopt(w);
    }
    // The bar is made once, from the first slots that ask for one; later calls only show or hide
    // it.
    if (m_slots.appBar && !m_appBar) {
        m_appBar = new AdaptiveAppBar(*m_slots.appBar, this);
    }
    if (m_appBar) {
        m_appBar->setVisible(bool(m_slots.appBar));
    }
    if (m_slots.pageColorScope) {
        PageColorScope::install(this);
    }

    m_body = buildBody();
    m_band = m_slots.wideBand ? m_slots.wideBand : buildBand();

    // Everything of this scaffold that the new slots do not place is hidden.
    for (QObject* object : children()) {
        auto* w = qobject_cast<QWidget*>(object);
        if (!w || w == m_appBar) {
            continue;
        }
        // This also hides a widget that was added straight to the scaffold from outside, so extra
        // content belongs inside one of the slots.
        const bool placed = w == m_body || w == m_band || w == m_slots.header || w == m_slots.footer
            || w == m_slots.compactFloatingActionButton || w == m_slots.bottomNavigationBar;
        w->setVisible(placed);
    }
    layoutChildren();
    update();
}

// Returns the widget for the current body form. Page views and the list body are made on first use
// and kept in members, so returning to a form brings back the same widget.
QWidget* AppPageScaffold::buildBody()
{
    switch (m_slots.bodyForm()) {
    case AppPageScaffoldSlots::BodyForm::child:
        return m_slots.child;
    case AppPageScaffoldSlots::BodyForm::wideView:
        if (!m_singleView) {
            m_singleView = buildPageView(*m_slots.wideView, this);
            m_singleView->setParent(this);
        }
        return m_singleView;
    case AppPageScaffoldSlots::BodyForm::wideViews: {
        const auto& views = *m_slots.wideViews;
        // Starts at the first view, which stays the choice when wideHeaderView is unset or matches
        // no name. With views "day" and "week", "week" picks the second and "month" falls back to
        // "day".
        auto picked = views.begin();
        if (m_slots.wideHeaderView) {
            for (auto it = views.begin(); it != views.end(); ++it) {
                if (it->first == *m_slots.wideHeaderView) {
                    picked = it;
                    break;
                }
            }
        }
        // operator[] inserts a null entry for a new name, and built refers to the entry inside the
        // hash. Nothing may be inserted into m_builtViews before the assignment, since growing the
        // hash would leave the reference dangling.
        QWidget*& built = m_builtViews[picked->first];
        if (!built) {
            built = buildPageView(picked->second, this);
            built->setParent(this);
        }
        return built;
    }
    case AppPageScaffoldSlots::BodyForm::list: {
        if (!m_listBody) {
            AppListPageBodyOptions options;
            options.list = m_slots.list;
            options.onRefresh = m_slots.onListRefresh;
            options.tabs = m_slots.tabs;
            if (!options.tabs && m_slots.tabItems) {
                options.tabs = new AppStatusTabs(*m_slots.tabItems, m_slots.tabSelected.value_or(QString()),
                                                 m_slots.onTabSelected, false, m_slots.tabsFilled);
            }
            options.filters = m_slots.filters;
            if (!options.filters && m_slots.filterNodes) {
                auto* strip = new QWidget;
                auto* column = new QVBoxLayout(strip);
                column->setContentsMargins(0, 6, 0, 0);
                const AppFilterSelection selected = m_slots.filterSelected;
                const auto report = m_slots.onFilterSelected;
                column->addWidget(new AppFilterStrip<QString>(
                    {.nodes = *m_slots.filterNodes,
                     .selected = selected.value,
                     .onSelected = [report](std::optional<QString> value) {
                         if (report) {
                             report({value, std::nullopt});
                         }
                     },
                     .selectedChild = selected.child,
                     .onChildSelected = [report, selected](std::optional<QString> child) {
                         if (report) {
                             report({selected.value, child});
                         }
                     },
                     .allLabel = m_slots.filterAllLabel,
                     .loading = m_slots.filtersLoading}));
                options.filters = strip;
            }
            options.summary = m_slots.summary;
            if (!options.summary && m_slots.summaryText) {
                options.summary = buildSummaryLine(*m_slots.summaryText);
            }
            // Kept hidden while unused; shown now that the body holds them.
            for (QWidget* w : {options.list, options.tabs, options.filters, options.summary}) {
                if (w) {
                    w->setVisible(true);
                }
            }
            m_listBody = new AppListPageBody(std::move(options), this);
        }
        return m_listBody;
    }
    case AppPageScaffoldSlots::BodyForm::none:
        break;
    }
    throw StateError(QStringLiteral("AppPageScaffold has no body"));
}

// Returns null for compact pages and for the direct form. A title or header band is built once and
// reused each time the page turns wide again; a given wideHeader is returned as it is.
QWidget* AppPageScaffold::buildBand()
{
    if (!m_params || m_slots.compact) {
        return nullptr;
    }
    const WideBandSpec bandShape = wideBandFor(*m_params);
    if (bandShape.kind == WideBandSpec::Kind::none) {
        return nullptr;
    }
    if (bandShape.kind == WideBandSpec::Kind::given) {
        return m_params->wideHeader;
    }
    if (!m_builtBand) {
        if (bandShape.kind == WideBandSpec::Kind::title) {
            m_builtBand = widePageTitle(bandShape.title);
        } else {
            AppPageHeaderOptions header;
            header.title = bandShape.title;
            header.extras = m_params->wideHeaderExtras;
            header.actions = m_params->wideHeaderActions;
            header.viewOptions = m_params->wideHeaderViewOptions;
            header.currentView = m_params->wideHeaderView;
            header.onViewChanged = m_params->onWideHeaderViewChanged;
            if (m_params->wideHeaderTabItems) {
                header.tabs = new AppStatusTabs(*m_params->wideHeaderTabItems,
                                                m_params->wideHeaderTabSelected.value_or(QString()),
                                                m_params->onWideHeaderTabSelected, m_params->wideHeaderTabsLoading,
                                                false);
            }
            header.card = true;
            // adopt() hid these explicitly, and that state survives a move to a new parent, so
            // without this they would stay invisible inside the header.
            for (QWidget* w : header.actions + header.extras) {
                w->setVisible(true);
            }
            m_builtBand = new AppPageHeader(std::move(header));
        }
        m_builtBand->setParent(this);
    }
    return m_builtBand;
}

void AppPageScaffold::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_params && m_lastCompact != isCompactPage(this)) {
        rebuildFromParams();
        return;
    }
    layoutChildren();
}

bool AppPageScaffold::event(QEvent* event)
{
    // Reparenting and showing can change the width class without a resize of this widget, so the
    // class is checked here too.
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show) {
        if (m_params && m_lastCompact != isCompactPage(this)) {
            rebuildFromParams();
        }
    }
    if (event->type() == QEvent::Show) {
        // Once shown (what is hidden is no stop), after the page's own
        // widgets have come in.
        QTimer::singleShot(0, this, [this] { syncTabChain(tabStops()); });
    }
    // The scaffold has no QLayout; a child whose size hint changed announces it to its parent with
    // this event, and the geometry has to be worked out again by hand.
    if (event->type() == QEvent::LayoutRequest) {
        layoutChildren();
    }
    return QWidget::event(event);
}

// Collects the stops in tree order, then groups them by the region they sit in. Tree order alone
// would follow the order in which the direct children were made.
QList<QWidget*> AppPageScaffold::tabStops() const
{
    QList<QWidget*> stops;
    collectInTreeOrder(this, stops, nullptr);
    // The slots stand in reading order whatever order they were made in
    // (the bar comes after the content it is given) or raised in.
    QList<QWidget*> regions;
    for (QWidget* w : {static_cast<QWidget*>(m_appBar), m_band, m_slots.header, m_body, m_slots.footer,
                       m_slots.compactFloatingActionButton, m_slots.bottomNavigationBar}) {
        // Empty slots are skipped, and so is a widget that is not a direct child, because
        // regionOf() only ever arrives at direct children.
        if (w && w->parentWidget() == this && !regions.contains(w)) {
            regions << w;
        }
    }
    // Climbs from a stop to the direct child that holds it. A stop outside the known regions gets
    // the index past the last one and sorts to the end.
    const auto regionOf = [&](QWidget* w) {
        while (w->parentWidget() != this) {
            w = w->parentWidget();
        }
        const qsizetype at = regions.indexOf(w);
        return at < 0 ? regions.size() : at;
    };
    // Stability is needed: stops of one region compare equal and must keep their tree order.
    std::stable_sort(stops.begin(), stops.end(), [&](QWidget* a, QWidget* b) { return regionOf(a) < regionOf(b); });
    return stops;
}

// Qt passes a Tab press up the parents from the focused widget, so this one override handles Tab
// for the whole page. It moves focus within tabStops(), then to a stop elsewhere in the window,
// then round the page again.
bool AppPageScaffold::focusNextPrevChild(bool next)
{
    // A scaffold inside another (an embedded page) is read in the outer
    // page's order.
    for (QWidget* up = parentWidget(); up && !up->isWindow(); up = up->parentWidget()) {
        if (qobject_cast<AppPageScaffold*>(up)) {
            // QWidget's version hands the request to the parent, so it climbs on to the outer
            // scaffold.
            return QWidget::focusNextPrevChild(next);
        }
    }
    QWidget* current = QApplication::focusWidget();
    if (!current || !isAncestorOf(current)) {
        return QWidget::focusNextPrevChild(next);
    }
    QList<QWidget*> order = tabStops();
    // The set of stops changes as widgets appear, hide or get disabled, so Qt's chain is brought
    // up to date before each move.
    syncTabChain(order);
    if (!order.contains(current)) {
        // Focus given by a click to a widget Tab does not stop at: go on
        // from where it stands.
        QList<QWidget*> withCurrent;
        collectInTreeOrder(this, withCurrent, current);
        const qsizetype at = withCurrent.indexOf(current);
        QWidget* before = nullptr;
        for (qsizetype i = at - 1; i >= 0 && !before; --i) {
            before = withCurrent[i] != current ? withCurrent[i] : nullptr;
        }
        order.insert(before ? order.indexOf(before) + 1 : 0, current);
    }
    const qsizetype at = order.indexOf(current);
    const qsizetype target = next ? at + 1 : at - 1;
    const Qt::FocusReason reason = next ? Qt::TabFocusReason : Qt::BacktabFocusReason;
    if (target >= 0 && target < order.size()) {
        order[target]->setFocus(reason);
        return true;
    }
    // Past the page's last stop (or before its first): the window's next
    // stop outside the page, else round the page again.
    QWidget* edge = order[at];
    // Follows Qt's chain away from the current widget and takes the first stop in this window that
    // is not part of the page; coming back to edge means there is none.
    for (QWidget* w = next ? edge->nextInFocusChain() : edge->previousInFocusChain(); w && w != edge;
         w = next ? w->nextInFocusChain() : w->previousInFocusChain()) {
        if (w != this && !isAncestorOf(w) && w->window() == window() && !w->isWindow() && isTabStop(w)) {
            w->setFocus(reason);
            return true;
        }
    }
    QWidget* round = next ? order.first() : order.last();
    // If the page has a single stop, focus stays there. Returning true still reports the key as
    // handled.
    if (round != current) {
        round->setFocus(reason);
    }
    return true;
}

// Lines Qt's own focus chain up with the given stops and starts watching focus. Before the first
// call, made just after the page is shown or on a Tab press, onFocusChanged() is not connected.
void AppPageScaffold::syncTabChain(const QList<QWidget*>& stops)
{
    if (!m_watchingFocus) {
        m_watchingFocus = true;
        connect(qApp, &QApplication::focusChanged, this, &AppPageScaffold::onFocusChanged);
    }
    for (QWidget* stop : stops) {
        // Safe to repeat: Qt moves a filter that is already installed instead of adding it twice.
        stop->installEventFilter(this);
    }
    // Qt's own chain holds the page's stops in a row too, so that Tab from
    // a control beside the page (a floating button over it) comes in at the
    // bar, and Shift+Tab at the page's last stop.
    for (qsizetype i = 1; i < stops.size(); ++i) {
        QWidget* next = stops[i - 1]->nextInFocusChain();
        while (next && next != stops[i] && !isTabStop(next) && next != stops[i - 1]) {
            next = next->nextInFocusChain();
        }
        if (next != stops[i]) {
            QWidget::setTabOrder(stops[i - 1], stops[i]);
        }
    }
}

// Only takes notes and lets the event through. focusChanged does not carry a reason, but Qt
// delivers FocusIn before emitting it, so onFocusChanged() finds the reason here.
bool AppPageScaffold::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        m_lastFocusIn = {qobject_cast<QWidget*>(watched), static_cast<QFocusEvent*>(event)->reason()};
    }
    return QWidget::eventFilter(watched, event);
}

void AppPageScaffold::onFocusChanged(QWidget* old, QWidget* now)
{
    // Tab from a control beside the page (a floating button, the shell)
    // comes in at the page's first stop, Shift+Tab at its last, wherever
    // Qt's chain put them.
    if (!now || !isAncestorOf(now) || (old && (isAncestorOf(old) || old->window() != window()))) {
        return;
    }
    // A widget without the event filter leaves an older entry in m_lastFocusIn, whose reason says
    // nothing about this move.
    if (m_lastFocusIn.first != now) {
        return;
    }
    const Qt::FocusReason reason = m_lastFocusIn.second;
    if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason) {
        return;
    }
    // In an embedded page the outer scaffold decides where focus enters.
    for (QWidget* up = parentWidget(); up && !up->isWindow(); up = up->parentWidget()) {
        if (qobject_cast<AppPageScaffold*>(up)) {
            return;
        }
    }
    const QList<QWidget*> stops = tabStops();
    if (stops.isEmpty()) {
        return;
    }
    QWidget* entry = reason == Qt::TabFocusReason ? stops.first() : stops.last();
    if (entry != now) {
        // This emits focusChanged again, now with the old widget inside the page, so the first
        // test ends that second call and there is no loop.
        entry->setFocus(reason);
    }
}

void AppPageScaffold::layoutChildren()
{
    //  +----------------------------------------------+
    //  | app bar (preferred height)                   |  drawn over the body
    //  |  [bar height again when the body is cleared] |  when it extends
    //  |  padding                                     |  behind the bar
    //  |    band / header / body form                 |
    //  | footer (full width, outside the gutters)     |
    //  | bottom bar                                   |
    //  +----------------------------------------------+
    QRectF frame(rect());
    if (m_slots.safeArea) {
        const EdgeInsets media = mediaPadding(this);
        // The top inset is not taken off, so the app bar starts at the widget's upper edge.
        frame = frame.adjusted(media.left, 0, -media.right, -media.bottom);
    }
    const double barHeight = m_appBar && m_slots.appBar ? m_appBar->preferredHeight() : 0;
    if (m_appBar && m_slots.appBar) {
        m_appBar->setGeometry(QRectF(frame.left(), frame.top(), frame.width(), barHeight).toRect());
    }
    // bottom moves up as each strip is placed. At height 800, a bottom bar of 60 takes 740 to 800
    // and a footer of 40 takes 700 to 740, which leaves 700 as the lower limit for the content.
    double bottom = frame.bottom();
    if (m_slots.bottomNavigationBar) {
        const double h = m_slots.bottomNavigationBar->sizeHint().height();
        m_slots.bottomNavigationBar->setGeometry(QRectF(frame.left(), bottom - h, frame.width(), h).toRect());
        bottom -= h;
    }
    if (m_slots.footer) {
        const double h = m_slots.footer->sizeHint().height();
        m_slots.footer->setGeometry(QRectF(frame.left(), bottom - h, frame.width(), h).toRect());
        bottom -= h;
    }
    // For a bar of 56 the content starts at 56 either without extending or with extending and
    // clearing; only extending without clearing starts it at 0, under the bar.
    double top = m_slots.extendBehindAppBar ? frame.top() : frame.top() + barHeight;
    if (m_slots.extendBehindAppBar && m_slots.clearAppBar) {
        top += barHeight;
    }
    // The height is held at zero when the bars need more room than the page has.
    const QRectF content = m_slots.padding.deflate(QRectF(frame.left(), top, frame.width(), std::max(0.0, bottom - top)));
    double y = content.top();
    for (QWidget* w : {m_band, m_slots.header}) {
        if (w) {
            // A title or header that wraps needs its height for the actual content width; the size
            // hint serves widgets without that dependency.
            const int h = w->hasHeightForWidth() ? w->heightForWidth(int(content.width())) : w->sizeHint().height();
            w->setGeometry(QRectF(content.left(), y, content.width(), h).toRect());
            y += h;
        }
    }
    // The body gets what is left. For content from 72 to 684 and a band of 48, y is 120 and the
    // body is 564 high.
    m_bodyRect = QRectF(content.left(), y, content.width(), std::max(0.0, content.bottom() - y)).toRect();
    if (m_body) {
        m_body->setGeometry(m_bodyRect);
    }
    if (m_slots.compactFloatingActionButton) {
        QWidget* fab = m_slots.compactFloatingActionButton;
        const QSize size = fab->sizeHint();
        // bottom already lies above the footer and the bottom bar, so the button floats clear of
        // both. In a frame 400 wide, a button 56 wide starts at 400 - 16 - 56 = 328 before
        // rtlRect() handles right-to-left pages.
        const QRectF at(frame.right() - kFabInset - size.width(), bottom - kFabInset - size.height(), size.width(),
                        size.height());
        fab->setGeometry(rtlRect(at, width(), isRtl(this)).toRect());
        fab->raise();
    }
    // Raised last, so the bar stays above the button and above a body that extends behind it.
    if (m_appBar) {
        m_appBar->raise();
    }
}

void AppPageScaffold::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), pageBackground(this));
    // The signed-in wash, as AppGradientBackground paints it (none on wide
    // windows).
    if (m_slots.gradient) {
        if (const auto wash = AppGradientBackground::washFor(this, {.isAuthed = true})) {
            AppGradientBackground::paintWash(painter, rect(), *wash);
        }
    }
}

} // namespace zarvo
