/*
 * Builds the delivery orders screen for compact and wide layouts and keeps both in step with one
 * bloc. Taps, searches and filter choices change no list here: they are added to the bloc as
 * events, and the new state comes back through stateChanged. Each onState compares that state with
 * the copy in m_last to decide what to rebuild, so m_last may be overwritten only after the
 * comparisons. Lists and panes are made once and moved from scaffold to scaffold, while tabs,
 * chips and headers are rebuilt inside slots that stay in place. The slots must therefore exist
 * before buildScaffold places them and renderChrome fills them.
 */
#include "features/orders_delivery/view/delivery_shell.h"

#include "core/error/rest_client_exception.h"
#include "features/orders_delivery/view/delivery_details_page.h"
#include "features/orders_delivery/view/delivery_glyphs.h"
#include "features/orders_delivery/view/delivery_overlays.h"
#include "features/orders_delivery/view/orders_list_view.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/color_scheme.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_filter_strip.h"
#include "ui/widgets/app_lottie.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/app_page_header.h"
#include "ui/widgets/app_page_scaffold.h"
#include "ui/widgets/app_search_bar.h"
#include "ui/widgets/app_status_tabs.h"
#include "ui/widgets/buttons/app_buttons.h"
#include "ui/widgets/buttons/app_toggles.h"
#include "ui/widgets/footer/app_wide_footer.h"
#include "ui/widgets/kit_label.h"

#include <QBoxLayout>

namespace zarvo::delivery {

namespace {

// The language-free key of a dataset. The tabs and the toggle hand this key back on a tap and
// datasetOf turns it into the dataset again, so the keys must stay distinct.
QString datasetName(DeliveryDataset dataset)
{
    switch (dataset) {
    case DeliveryDataset::all: return QStringLiteral("all");
    case DeliveryDataset::subOrders: return QStringLiteral("subOrders");
    case DeliveryDataset::orders: return QStringLiteral("orders");
    }
    return {};
}

// Finds the dataset by comparing against datasetName, so the two cannot drift apart: "orders"
// fails against "all" and "subOrders" and then matches the third. An unknown key gives none, and
// the callers then do nothing. A new dataset has to be added to this list as well as to the
// switches.
std::optional<DeliveryDataset> datasetOf(const QString& name)
{
    for (const DeliveryDataset d : {DeliveryDataset::all, DeliveryDataset::subOrders, DeliveryDataset::orders}) {
        if (datasetName(d) == name) {
            return d;
        }
    }
    return std::nullopt;
}

// The shown text, kept apart from the key so that a change of language leaves selection untouched.
QString datasetLabel(DeliveryDataset dataset, bool arabic)
{
    switch (dataset) {
    case DeliveryDataset::all: return pick(arabic, "All", "الكل");
    case DeliveryDataset::subOrders: return pick(arabic, "Sub Orders", "الطلبات الفرعية");
    case DeliveryDataset::orders: return pick(arabic, "Orders", "الطلبات");
    }
    return {};
}

QString entryLabel(const Json& entry, const QString& lang)
{
    // As the cards show a status: the back-end's own text.
    return statusText(entry, lang);
}

// Compares without regard to case, so "All" and "ALL" both count as the entry for every status.
// Only the English text decides; the shown language plays no part.
bool isAllEntry(const Json& entry) { return textIn(entry, QStringLiteral("en")).toLower() == QLatin1String("all"); }

// The notice's body.
QWidget* attendanceContent(const QWidget* context, std::function<void()> onStart)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(24, 16, 24, 24);
    column->setSpacing(16);
    auto* heading = new KitLabel(bilingualText(context, "You Are Not Attended !", "! الحضور غير مسجل"), TextRole::titleLarge);
    heading->setWeight(700);
    heading->setAlignment(Qt::AlignCenter);
    column->addWidget(heading);
    column->addWidget(new AppLottie(AppLottie::Args{.asset = QStringLiteral("assets/icons/motif/truck_delivery.json"),
                                                    .size = 140,
                                                    .play = LottiePlay::loop}),
                      0, Qt::AlignHCenter);
    auto* text = new KitLabel(bilingualText(context, "Please register your attendance to scan and deliver orders",
                                 "الرجاء تسجيل الحضور لتتمكن من مسح وتوصيل الطلبات"),
                              TextRole::bodyMedium);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text);
    auto* start = new AppActionButton(AppActionButton::Args{.label = bilingualText(context, "Start Attendance", "سجل حضورك"), .onTap = std::move(onStart)});
    start->setObjectName(QStringLiteral("startAttendance"));
    column->addWidget(start);
    box->setObjectName(QStringLiteral("attendanceNotice"));
    return box;
}

} // namespace

// Opens the notice at most once at a time. The flag lives in the shared notice object, so other
// holders of the same object see it too, and a repeated failure does not stack a second dialog.
void showAttendanceNotice(QWidget* context, const DeliveryNavigation& navigation,
                          const std::shared_ptr<AttendanceNotice>& notice)
{
    if (notice->showing) {
        return;
    }
    // Set before the dialog is opened, so a call arriving while it opens already returns early.
    notice->showing = true;
    // The button's callback needs the content widget, which does not exist until attendanceContent
    // returns. The shared pointer is captured empty and filled afterwards; the QPointer inside
    // turns null if the widget is destroyed, which the callback checks before dismissing.
    auto shown = std::make_shared<QPointer<QWidget>>();
    QWidget* content = attendanceContent(context, [shown, navigation] {
        if (*shown) {
            AppModal::dismiss(*shown);
        }
        navigation.openAttendance();
    });
    *shown = content;
    DialogOptions options;
    // Neither a tap outside nor a close button ends the notice, which leaves the start button as
    // the way on that the content offers.
    options.barrierDismissible = false;
    options.showCloseButton = false;
    options.maxWidth = 440;
    ModalRoute* route = AppModal::openDialog(context, content, options);
    // The route is also the connection's context, so the connection goes when the route does. The
    // lambda holds its own reference to the notice, which keeps the flag alive until the dialog
    // has closed and the next failure may show it again.
    QObject::connect(route, &ModalRoute::closed, route, [notice] { notice->showing = false; });
}

// Counts the rows each dataset would show if it were chosen, under the current status and the
// other filters. The kinds in the state's filters are replaced for each count: with only
// sub-orders selected, the orders count is still taken with the kind set to order and does not
// drop to zero.
DatasetCounts datasetCounts(const OrdersDeliveryState& state)
{
    const std::optional<QString> tab = tabStatus(state.filteredStatus);
    const auto count = [&](std::set<OrderKind> kinds) {
        // A copy, so that trying out other kinds leaves the state's own filters as they are.
        OrderFilters filters = state.filters;
        filters.kinds = std::move(kinds);
        return countRows(visibleRows(*state.ordersWithAction, *state.ordersWithoutAction, tab, filters));
    };
    // An empty set of kinds means no restriction by kind, which is how selectDataset writes the
    // "all" dataset too.
    return DatasetCounts{count({}), count({OrderKind::order}), count({OrderKind::sub})};
}

// The mirror of datasetCounts: here the status varies and the filters, kinds included, stay as
// selected. With the dataset on orders, a status tab therefore counts orders only.
int statusTabCount(const OrdersDeliveryState& state, const QString& statusEn)
{
    return countRows(visibleRows(*state.ordersWithAction, *state.ordersWithoutAction, statusEn, state.filters));
}

// ------------------------------------------------------------ list pane

DeliveryListPane::DeliveryListPane(DeliveryScreenDeps deps, QWidget* parent) : QWidget(parent), m_deps(std::move(deps))
{
    setObjectName(QStringLiteral("deliveryListPane"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    AppSearchBarOptions search;
    search.label = bilingualText(this, "Search by orderId or Customer name", "ابحث برقم الطلب أو اسم العميل");
    search.hint = bilingualText(this, "Search…", "بحث…");
    // Typing is held back for 400 ms, so a quickly typed number leads to one search and not one
    // for each digit. Submitting sends the same event.
    search.debounce = std::chrono::milliseconds(400);
    // The text is trimmed, so " 15 " and "15" ask for the same thing. The callbacks capture the
    // bloc and not the pane, so they do not depend on the pane's members.
    search.onChanged = [bloc = m_deps.bloc](const QString& text) { bloc->add(DeliveryEvents::SearchOrder{text.trimmed()}); };
    search.onSubmitted = [bloc = m_deps.bloc](const QString& text) { bloc->add(DeliveryEvents::SearchOrder{text.trimmed()}); };
    search.onCleared = [bloc = m_deps.bloc] { bloc->add(DeliveryEvents::ReturnLocalList{}); };
    m_search = new AppSearchBar(search);
    m_search->setObjectName(QStringLiteral("deliverySearch"));
    m_filterButton = new DeliverySlot;
    column->addWidget(deliveryRow({m_search, m_filterButton}, 10));
    // Gives the spare width to the search field and leaves the filter button at its own size. The
    // cast relies on deliveryRow laying its widgets out in a QHBoxLayout and being the direct
    // parent of the field.
    static_cast<QHBoxLayout*>(m_search->parentWidget()->layout())->setStretchFactor(m_search, 1);
    m_count = new KitLabel(QString(), TextRole::labelLarge, [](const QWidget* w) { return colorScheme(w).outline; });
    m_count->setObjectName(QStringLiteral("resultCount"));
    column->addWidget(m_count);
    m_list = new OrdersListView(m_deps, true);
    column->addWidget(m_list, 1);
    m_last = m_deps.bloc->state();
    m_last.filters.statuses.insert(QStringLiteral("\x01")); // differs: the first render builds the button
    connect(m_deps.bloc.get(), &BlocBase::stateChanged, this, &DeliveryListPane::onState);
    // Connecting does not deliver the state already reached, so the first render is called by
    // hand, after every widget it touches has been made.
    onState();
}

QString DeliveryListPane::resultCount() const { return m_count->fullText(); }

// Each part is renewed only when its own piece of the state differs from m_last, so a change
// elsewhere does not replace the button or touch the field.
void DeliveryListPane::onState()
{
    const OrdersDeliveryState state = m_deps.bloc->state();
    if (!(state.filters == m_last.filters)) {
        // The active count is given to the button when it is built, so a change of filters needs a
        // new button. The tap reads the bloc's state at that moment, so the sheet opens with the
        // filters then in force.
        auto* button = new AppFilterButton(
            [this] {
                showOrderFiltersModal(this, m_deps.bloc->state(),
                                      [bloc = m_deps.bloc](OrderFilters filters) { bloc->add(DeliveryEvents::ApplyFilters{filters}); });
            },
            state.filters.activeCount());
        button->setObjectName(QStringLiteral("filterButton"));
        m_filterButton->setChild(button);
    }
    if (!(state.activeOrders == m_last.activeOrders)) {
        // Shows for example "12 Orders" once the list is loaded. While it loads or after a failure
        // the line is blank, so an old count is not left standing.
        m_count->setText(state.activeOrders.isLoaded()
                                  ? QString::number(countRows(state.activeOrders.rows())) + u' ' + bilingualText(this, "Orders", "الطلبات")
                                  : QString());
    }
    // The holder ended the search: the field follows.
    if (state.searchQuery != m_last.searchQuery && state.searchQuery.isEmpty() && !m_search->text().isEmpty()) {
        // The field's signals are blocked for the clear, so following the holder is not announced
        // as an edit by the user. They must be switched on again straight after.
        m_search->blockSignals(true);
        m_search->clear();
        m_search->blockSignals(false);
    }
    m_last = state;
}

// ------------------------------------------------------------ page

OrdersDeliveryShell::OrdersDeliveryShell(DeliveryScreenDeps deps, QWidget* parent) : QWidget(parent), m_deps(std::move(deps))
{
    setObjectName(QStringLiteral("OrdersDeliveryShell"));
    // Held in a member so that the hold on the realtime updates lasts as long as the shell and not
    // just this constructor.
    m_retain = m_deps.retainRealtime();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_host = new DeliverySlot;
    column->addWidget(m_host);
    // The compact list and the list inside DeliveryListPane are separate widgets, but both are
    // given the same deps and so follow the same bloc.
    m_compactList = new OrdersListView(m_deps, false);
    m_compactList->setPullToRefresh([this] { refresh(); });
    m_compactList->setPullEnabled(!m_deps.bloc->state().activeSearch); // a search result is not pulled to refresh
    m_compactBody = m_compactList;
    m_pane = new DeliveryListPane(m_deps);
    m_detail = new DeliveryOrderDetailPane(m_deps);
    m_tabs = new DeliverySlot;
    m_chips = new DeliverySlot;
    m_summary = new DeliverySlot;
    m_header = new DeliverySlot;
    m_footer = new AppWideFooter(AppWideFooter::Args{.onReload = [this] { refresh(); },
                                                     .onSupport = [navigation = m_deps.navigation] { navigation.openWallet(); },
                                                     .supportTooltip = bilingualText(this, "Wallet balance", "رصيد المحفظة")});
    // The bottom bar is optional. Without a builder no slot is made, and neither the session watch
    // nor the scope watch is set up, so renewBottomBar is not reached. The slot has to be ready
    // before buildScaffold, which passes it on.
    if (m_deps.bottomNavigation) {
        m_bottomBar = new DeliverySlot;
        m_bottomBar->setObjectName(QStringLiteral("deliveryBottomBar"));
        renewBottomBar();
        // The watch result is kept in a member. Its callback uses this shell, so it must not
        // outlive it.
        if (m_deps.watchSession) {
            m_session = m_deps.watchSession([this] { renewBottomBar(); });
        }
        onScopesChanged(this, [this] { renewBottomBar(); });
    }
    // Taken before connecting, so the first onState has a real state to compare with and does not
    // react to what buildScaffold and renderChrome are about to draw.
    m_last = m_deps.bloc->state();
    connect(m_deps.bloc.get(), &BlocBase::stateChanged, this, &OrdersDeliveryShell::onState);
    buildScaffold();
    renderChrome();
    // The shell starts from the lists as they stand, then reads them again.
    m_deps.bloc->add(DeliveryEvents::ReturnLocalList{});
    m_deps.bloc->add(DeliveryEvents::ListActiveOrders{});
}

OrdersDeliveryShell::~OrdersDeliveryShell() = default;

void OrdersDeliveryShell::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Done on show and not in the constructor: the page creates the shell without a parent, so at
    // that point it is not yet inside its window. It runs on each show, not just the first.
    attachHolderHooks(this, m_deps);
}

// Builds a new adaptive scaffold around the existing parts. Needed at the start and whenever the
// number of active filters changes, because that number is handed over as a parameter at
// construction.
void OrdersDeliveryShell::buildScaffold()
{
    // The lasting parts move into the new scaffold; only its chrome is new.
    for (QWidget* part : {m_compactBody, static_cast<QWidget*>(m_pane), static_cast<QWidget*>(m_detail),
                          static_cast<QWidget*>(m_tabs), static_cast<QWidget*>(m_chips), static_cast<QWidget*>(m_summary),
                          static_cast<QWidget*>(m_header), m_footer, static_cast<QWidget*>(m_bottomBar)}) {
        // The bottom bar is null when the screen has none.
        if (part) {
            // Qt deletes children together with their parent. The parts must leave the old
            // scaffold before setChild below replaces it, or the lists and slots could be
            // destroyed with it while the members still point to them.
            part->setParent(nullptr);
        }
    }
    const bool arabic = isArabic(this);
    // Remembers the count this scaffold was built with; onState compares against it. Going from 0
    // to 2 filters rebuilds the scaffold, while swapping one filter for another keeps the count
    // and only redraws the chrome.
    m_filterCount = m_deps.bloc->state().filters.activeCount();
    AdaptivePageParams params;
    params.title = pick(arabic, "My Orders", "طلباتي");
    params.showBack = true;
    params.onBack = [navigation = m_deps.navigation] { navigation.pop(); };
    params.showSearch = true;
    params.onSearch = [this](const QString& text) { search(text); };
    params.onSearchOpened = [this] { widenSearchScope(); };
    params.onFilter = [this] { openFilters(); };
    params.filterCount = m_filterCount;
    params.list = m_compactBody;
    params.tabs = m_tabs;
    params.filters = m_chips;
    params.summary = m_summary;
    params.bottomNavigationBar = m_bottomBar;
    params.wideHeader = m_header;
    params.wideView = AppSplitView{.leftPane = m_pane, .rightPane = m_detail};
    params.wideFooter = m_footer;
    m_scaffold = AppPageScaffold::adaptive(this, params);
    m_host->setChild(m_scaffold);
}

// Must be called only when a bottomNavigation builder is set, since both the builder and the slot
// are used unchecked. If the builder returns null, the bar already in the slot stays.
void OrdersDeliveryShell::renewBottomBar()
{
    if (QWidget* bar = m_deps.bottomNavigation(this)) {
        m_bottomBar->setChild(bar);
    }
}

// Reads the text back from the slot. The slot is empty outside a search, which gives an empty
// string.
QString OrdersDeliveryShell::summary() const
{
    auto* label = m_summary->child() ? qobject_cast<KitLabel*>(m_summary->child()) : nullptr;
    return label ? label->fullText() : QString();
}

// Fills the slots afresh from the current state: dataset tabs, status chips, search summary and
// wide header. It keeps nothing from the previous widgets, so whatever they show as selected has
// to come from the state.
void OrdersDeliveryShell::renderChrome()
{
    const OrdersDeliveryState& state = m_deps.bloc->state();
    const bool arabic = isArabic(this);
    const QString lang = language(this);
    // Before the statuses arrive the datasets are shown without a number, so a list not yet read
    // does not look like a count of zero.
    const bool withCounts = !state.statuses->empty();
    const DatasetCounts counts = datasetCounts(state);
    // The selected dataset is derived from the filters' kinds and not stored, so it also follows a
    // change made in the filters sheet.
    const DeliveryDataset current = datasetForKinds(state.filters.kinds);
    // Dataset tabs (compact) and the dataset control (wide).
    QList<AppStatusTab> datasets;
    // The same datasets in the same order as the compact tabs, in the form the wide toggle takes.
    // Both use the same keys and end in selectDataset.
    QList<std::pair<QString, AppSegmentedToggleBase::Item>> segments;
    for (const DeliveryDataset d : {DeliveryDataset::all, DeliveryDataset::subOrders, DeliveryDataset::orders}) {
        const int n = d == DeliveryDataset::all ? counts.all : (d == DeliveryDataset::orders ? counts.orders : counts.subOrders);
        datasets << AppStatusTab{.key = datasetName(d), .label = datasetLabel(d, arabic), .count = withCounts ? std::optional<int>(n) : std::nullopt};
        AppSegmentedToggleBase::Item item;
        item.label = datasetLabel(d, arabic);
        if (withCounts) {
            item.count = n;
        }
        segments.append({datasetName(d), item});
    }
    auto* tabs = new AppStatusTabs(datasets, datasetName(current), [this](const QString& key) {
        if (const auto d = datasetOf(key)) {
            selectDataset(*d);
        }
    }, false, true);
    tabs->setObjectName(QStringLiteral("datasetTabs"));
    m_tabs->setChild(tabs);
    // Status chips (compact), hidden during a search.
    const QString selectedEn = textIn(state.filteredStatus, QStringLiteral("en"));
    // Missing statuses count as loading only while the list has not failed; after an error the
    // chips and tabs stop waiting.
    const bool loading = state.statuses->empty() && !state.activeOrders.isError();
    if (state.activeSearch) {
        m_chips->setChild(nullptr);
        m_chips->hide();
    } else {
        m_chips->show();
        AppFilterStrip<QString>::Args strip;
        std::optional<QString> allLabel;
        for (const Json& entry : *state.statuses) {
            // The "all" entry becomes the strip's own first choice and not a node, or it would
            // appear twice. Its text is kept as the label: entries "all" and "ready" give one
            // node, "ready", beside the all choice. Without such an entry the built-in word is
            // used.
            if (isAllEntry(entry)) {
                allLabel = entryLabel(entry, lang);
                continue;
            }
            strip.nodes << AppFilterNode<QString>{.value = textIn(entry, QStringLiteral("en")), .label = entryLabel(entry, lang)};
        }
        strip.allLabel = allLabel.value_or(pick(arabic, "All", "الكل"));
        // For "all" the selection is left unset, because the strip has no node with that value.
        if (selectedEn.toLower() != QLatin1String("all")) {
            strip.selected = selectedEn;
        }
        strip.onSelected = [this](std::optional<QString> value) { selectStatus(value); };
        strip.loading = loading;
        auto* chips = new AppFilterStrip<QString>(strip);
        chips->setObjectName(QStringLiteral("statusChips"));
        m_chips->setChild(chips);
    }
    // The search's summary line.
    m_summary->setChild(state.activeSearch ? new KitLabel(pick(arabic, "Search result", "نتائج البحث"), TextRole::labelLarge) : nullptr);
    m_summary->setVisible(state.activeSearch);
    // The wide header: title, scan and wallet, the dataset control, the status tabs.
    QList<AppStatusTab> statusTabs;
    for (const Json& entry : *state.statuses) {
        const QString statusEn = textIn(entry, QStringLiteral("en"));
        // Unlike the chips, the wide tabs keep "all" as an ordinary tab with its own key. The
        // built-in word steps in only when that entry has no text in the shown language.
        statusTabs << AppStatusTab{.key = statusEn,
                                   .label = isAllEntry(entry) && entryLabel(entry, lang).isEmpty() ? pick(arabic, "All", "الكل")
                                                                                                   : entryLabel(entry, lang),
                                   .count = statusTabCount(state, statusEn)};
    }
    auto* scan = new AppActionButton(AppActionButton::Args{.label = pick(arabic, "Scan Order", "امسح الطلب"),
                                                           .icon = DeliveryGlyphs::qrCode(),
                                                           .onTap = [navigation = m_deps.navigation] { navigation.openScan(false); }});
    scan->setObjectName(QStringLiteral("headerScan"));
    auto* wallet = new AppActionButton(AppActionButton::Args{.label = pick(arabic, "Wallet balance", "رصيد المحفظة"),
                                                             .icon = DeliveryGlyphs::wallet(),
                                                             .onTap = [navigation = m_deps.navigation] { navigation.openWallet(); },
                                                             .primary = false});
    wallet->setObjectName(QStringLiteral("headerWallet"));
    auto* toggle = new AppSegmentedToggle<QString>(datasetName(current), segments, [this](const QString& key) {
        if (const auto d = datasetOf(key)) {
            selectDataset(*d);
        }
    });
    toggle->setObjectName(QStringLiteral("datasetToggle"));
    AppPageHeaderOptions header;
    header.title = pick(arabic, "Orders List", "قائمة الطلبات");
    header.actions = {scan, wallet};
    header.extras = {toggle};
    header.tabs = new AppStatusTabs(statusTabs, selectedEn, [this](const QString& key) { selectStatus(key); }, loading, false);
    header.card = true;
    m_header->setChild(new AppPageHeader(header));
}

// Works out what changed, then reports a new failure, rebuilds the scaffold if the filter count
// moved, and redraws the chrome last.
void OrdersDeliveryShell::onState()
{
    const OrdersDeliveryState state = m_deps.bloc->state();
    // A reference to m_last and not a copy. Both comparisons below must be finished before m_last
    // is assigned, or they would compare the new state with itself.
    const OrdersDeliveryState& before = m_last;
    const bool chrome = state.statuses != before.statuses || !(state.filteredStatus == before.filteredStatus)
        || !(state.activeOrders == before.activeOrders) || state.activeSearch != before.activeSearch
        || !(state.filters == before.filters) || state.ordersWithAction != before.ordersWithAction
        || state.ordersWithoutAction != before.ordersWithoutAction;
    // A list failure: the attendance notice for a 400, else a flash.
    const bool newError = state.activeOrders.isError() && !(state.activeOrders == before.activeOrders);
    m_last = state;
    m_compactList->setPullEnabled(!state.activeSearch);
    if (newError) {
        const Failure& failure = *state.activeOrders.failure;
        if (failure.exception().statusCode() == 400) {
            showAttendanceNotice(this, m_deps.navigation, m_deps.attendance);
        } else {
            AppFlash::show(this, AppFlashStatus::error, failureText(this, failure));
        }
    }
    if (state.filters.activeCount() != m_filterCount) {
        buildScaffold();
    }
    if (chrome) {
        renderChrome();
    }
}

// Replaces only the kinds and keeps the other filters. The tabs move when the bloc's new state
// comes back through onState and datasetForKinds reads the kinds again.
void OrdersDeliveryShell::selectDataset(DeliveryDataset dataset)
{
    OrderFilters filters = m_deps.bloc->state().filters;
    filters.kinds = dataset == DeliveryDataset::orders    ? std::set<OrderKind>{OrderKind::order}
                  : dataset == DeliveryDataset::subOrders ? std::set<OrderKind>{OrderKind::sub}
                                                          : std::set<OrderKind>{};
    m_deps.bloc->add(DeliveryEvents::ApplyFilters{filters});
}

// Turns the chosen key into the full status entry, since the event carries the entry with its
// texts and not just the English word. No value is looked up as "all". If nothing matches, the
// current status is sent again.
void OrdersDeliveryShell::selectStatus(const std::optional<QString>& value)
{
    const OrdersDeliveryState& state = m_deps.bloc->state();
    const QString wanted = value.value_or(QStringLiteral("all"));
    Json status = state.filteredStatus;
    for (const Json& entry : *state.statuses) {
        if (textIn(entry, QStringLiteral("en")) == wanted) {
            status = entry;
            break;
        }
    }
    m_deps.bloc->add(DeliveryEvents::FilteredStatus{status, false});
}

void OrdersDeliveryShell::openFilters()
{
    // The sheet starts from the current filters and returns a complete set, which replaces the old
    // one as a whole.
    showOrderFiltersModal(this, m_deps.bloc->state(),
                          [bloc = m_deps.bloc](OrderFilters filters) { bloc->add(DeliveryEvents::ApplyFilters{filters}); });
}

void OrdersDeliveryShell::widenSearchScope()
{
    m_deps.bloc->add(DeliveryEvents::Initialize{false, {OrderTarget::selectedStatus}});
}

// Shared by the pull on the compact list and the reload button of the wide footer, so both layouts
// read the orders again in the same way.
void OrdersDeliveryShell::refresh()
{
    m_deps.bloc->add(DeliveryEvents::Initialize{true, {OrderTarget::list}});
    m_deps.bloc->add(DeliveryEvents::ListActiveOrders{});
}

void OrdersDeliveryShell::search(const QString& text) { m_deps.bloc->add(DeliveryEvents::SearchOrder{text.trimmed()}); }

OrdersDeliveryPage::OrdersDeliveryPage(DeliveryScreenDeps deps, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("OrdersDeliveryPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // Created without a parent; adding it to the layout makes the page its owner, so it is deleted
    // with the page.
    m_shell = new OrdersDeliveryShell(std::move(deps));
    column->addWidget(m_shell);
}

} // namespace zarvo::delivery
