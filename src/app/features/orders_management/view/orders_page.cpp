/*
 * Keeps one orders holder and the shell around it in step. User actions become events added to the
 * holder, and its stateChanged signal comes back to onState, which compares the new state with a
 * kept copy. That comparison decides whether an operation's outcome is shown, while a change of
 * shellKey decides whether the shell is built anew. buildShell hands the content of both widths to
 * an adaptive scaffold, then puts the new scaffold in the old one's place. The mobile detail page
 * is a child of the page itself, outside the layout, so it outlives a rebuild and has to be sized
 * and raised by hand.
 */
#include "features/orders_management/view/orders_page.h"

#include "core/helpers/async.h"
#include "features/orders_management/view/order_detail_view.h"
#include "features/orders_management/view/order_glyphs.h"
#include "features/orders_management/view/order_signed_page_buttons.h"
#include "features/orders_management/view/orders_kitchen_view.h"
#include "features/orders_management/view/orders_list_pane.h"
#include "features/orders_management/view/orders_table_view.h"
#include "features/orders_management/view/orders_texts.h"
#include "features/orders_management/view/orders_view_logic.h"
#include "features/orders_management/view/orders_view_style.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_flash.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/app_page_scaffold.h"
#include "ui/widgets/app_success_sheet.h"
#include "ui/widgets/buttons/app_toggles.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/app_status_tabs.h"
#include "ui/widgets/footer/app_wide_footer.h"
#include "ui/widgets/settings/more_entries.h"

#include <QBoxLayout>
#include <QResizeEvent>

namespace zarvo {

namespace {

// "All 12", "Orders 9", "Sub Orders 3": the dataset switch with its counts.
// Wide: a segmented toggle in the header. Compact: tabs across the whole
// width above the list, shared 4 : 5 : 5.
class DatasetToggle final : public QWidget {
public:
    DatasetToggle(std::shared_ptr<OrdersBloc> bloc, bool compact, QWidget* parent)
        : QWidget(parent), m_bloc(std::move(bloc)), m_compact(compact)
    {
        setObjectName(QStringLiteral("ordersDatasetToggle"));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        // The signal comes for changes of the whole state, so refresh compares a key first and
        // does nothing when neither the dataset nor a count has moved.
        connect(m_bloc.get(), &BlocBase::stateChanged, this, [this] { refresh(); });
        watchLanguage(this, [this] {
            // The key holds no words. Without clearing it, refresh would find it unchanged and
            // keep the labels of the former language.
            m_key.clear();
            refresh();
        });
        refresh();
    }

private:
    // Builds the control again instead of updating it, as the counts are part of its labels. With
    // counts of 12, 9 and 3 the key ends in "|12|9|3"; another holder change that leaves these as
    // they are keeps the control, and a tap in progress on it, alone.
    void refresh()
    {
        const OrdersState& state = m_bloc->state();
        const QString key = QStringLiteral("%1|%2|%3|%4")
                                .arg(int(state.activeDataset))
                                .arg(state.dataSetCount(OrderDataset::all))
                                .arg(state.dataSetCount(OrderDataset::orders))
                                .arg(state.dataSetCount(OrderDataset::subOrders));
        if (key == m_key) {
            return;
        }
        m_key = key;
        if (m_toggle) {
            // A tap on the tabs ends here: they go once it is over.
            layout()->removeWidget(m_toggle);
            // Out of the layout the old control is still a child of this widget until its deferred
            // deletion, so it is hidden to keep it from showing beside the new one.
            m_toggle->hide();
            m_toggle->deleteLater();
        }
        if (m_compact) {
            // The tap handler takes its own reference to the holder and needs nothing of this
            // widget.
            const std::shared_ptr<OrdersBloc> bloc = m_bloc;
            const auto tab = [&](OrderDataset dataset, const char* key, const char* en, const char* ar, int flex) {
                return AppStatusTab{.key = QString::fromLatin1(key),
                                    .label = bilingualText(this, en, ar),
                                    .count = state.dataSetCount(dataset),
                                    .flex = flex};
            };
            const QList<AppStatusTab> tabs{tab(OrderDataset::all, "all", "All", "الكل", 4),
                                           tab(OrderDataset::orders, "orders", "Orders", "الطلبات", 5),
                                           tab(OrderDataset::subOrders, "subOrders", "Sub Orders", "الطلبات الفرعية", 5)};
            // The keys here must be those given to the tabs above and read back in the handler
            // below; a value outside the two named cases counts as "all" in both directions.
            const QString selected = state.activeDataset == OrderDataset::orders      ? QStringLiteral("orders")
                                     : state.activeDataset == OrderDataset::subOrders ? QStringLiteral("subOrders")
                                                                                      : QStringLiteral("all");
            auto* strip = new AppStatusTabs(
                tabs, selected,
                [bloc](const QString& key) {
                    bloc->add(OrdersEvents::SelectDataset{key == QLatin1String("orders")      ? OrderDataset::orders
                                                          : key == QLatin1String("subOrders") ? OrderDataset::subOrders
                                                                                              : OrderDataset::all});
                },
                false, true);
            strip->setObjectName(QStringLiteral("ordersDatasetTabs"));
            m_toggle = strip;
            layout()->addWidget(strip);
            return;
        }
        const auto segment = [&](OrderDataset dataset, const char* en, const char* ar) {
            // The count stands between the Unicode marks U+2066 and U+2069, a left-to-right
            // isolate, so its digits and the space before them keep their place in a right-to-left
            // Arabic label.
            return std::pair<QVariant, PillContent>{
                int(dataset),
                PillContent{bilingualText(this, en, ar) + u' ' + QChar(0x2066) +
                            QString::number(state.dataSetCount(dataset)) + QChar(0x2069)}};
        };
        AppPillToggleBase::Args args;
        args.segments = {segment(OrderDataset::all, "All", "الكل"), segment(OrderDataset::orders, "Orders", "الطلبات"),
                         segment(OrderDataset::subOrders, "Sub Orders", "الطلبات الفرعية")};
        args.selected = int(state.activeDataset);
        const std::shared_ptr<OrdersBloc> bloc = m_bloc;
        // A segment's value is its dataset as an int, so the cast back here holds as long as the
        // segments are made from OrderDataset values.
        args.onChanged = [bloc](const QVariant& value) {
            bloc->add(OrdersEvents::SelectDataset{OrderDataset(value.toInt())});
        };
        args.height = 36;
        m_toggle = new AppPillToggleBase(args);
        layout()->addWidget(m_toggle);
    }

    std::shared_ptr<OrdersBloc> m_bloc;
    bool m_compact;
    // Goes null by itself once the control is deleted.
    QPointer<QWidget> m_toggle;
    // What the control on show was built from; empty forces the next refresh to build.
    QString m_key;
};

// What one segment of a settings switch shows (a glyph) and is called (words).
struct SwitchSegment {
    // The glyph's id is read as Latin-1 and the two names as UTF-8, so Arabic text belongs in `ar`
    // and never in `glyph`.
    const char* glyph;
    const char* en;
    const char* ar;
};

// An on/off switch of a settings row: icons only, "on" first. The segments
// are named in the window's language, now and on every change, as a glyph's
// own name is an internal id.
QWidget* deviceToggle(QWidget* context, const QString& name, const DeviceSwitch& device, bool fallback, SwitchSegment on,
                      SwitchSegment off)
{
    AppPillToggleBase::Args args;
    args.segments = {{true, PillContent{QString(), orderGlyph(QString::fromLatin1(on.glyph))}},
                     {false, PillContent{QString(), orderGlyph(QString::fromLatin1(off.glyph))}}};
    // Read once, while the switch is built; `fallback` stands in when the device switch has no
    // getter. The result is a bool, to match the segments' true and false values.
    args.selected = device.isOn(fallback);
    args.height = 30;
    args.minWidth = 120;
    // Copies the device switch, since the parameter is a reference and taps come long after this
    // function has returned.
    args.onChanged = [device](const QVariant& value) {
        if (device.set) {
            fireAndForget(device.set(value.toBool()));
        }
    };
    auto* toggle = new AppPillToggleBase(args, context);
    toggle->setObjectName(name);
    const QList<KitTapTarget*> segments = toggle->segments();
    // Segment 0 is "on" and segment 1 is "off", in the order of args.segments; changing one order
    // without the other would swap the spoken names.
    keepKitName(segments.at(0), QString::fromUtf8(on.en), QString::fromUtf8(on.ar));
    keepKitName(segments.at(1), QString::fromUtf8(off.en), QString::fromUtf8(off.ar));
    return toggle;
}

} // namespace

// A null `services` is replaced by an empty set, so the rest of the page may dereference
// m_view.services without a check. Its entries can still be empty and are tested where they are
// used.
OrdersPage::OrdersPage(std::shared_ptr<OrdersBloc> bloc, std::shared_ptr<const OrdersPageServices> services,
                       std::optional<OrdersPrefill> prefill, QWidget* parent)
    : QWidget(parent), m_view{std::move(bloc), services ? std::move(services) : std::make_shared<const OrdersPageServices>()}
{
    setObjectName(QStringLiteral("OrdersPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The first events: the configuration, then the seeded search, the search, or the tab.
    OrdersBloc& holder = *m_view.bloc;
    holder.add(OrdersEvents::LoadConfig{});
    const QString query = prefill ? prefill->query.trimmed() : QString();
    // A query that is not empty implies a prefill, which is why it may be dereferenced here. A
    // query of spaces trims to nothing and takes the last branch, which loads the tab even when a
    // preloaded page came with it.
    if (!query.isEmpty() && prefill->preloaded) {
        holder.add(OrdersEvents::SeedSearched{query, *prefill->preloaded});
    } else if (!query.isEmpty()) {
        holder.add(OrdersEvents::SearchOrders{query});
    } else {
        holder.add(OrdersEvents::LoadTab{});
    }
    // Copied after the first events were added and before the signal is connected, so the first
    // onState compares against what these left behind.
    m_previous = holder.state();
    connect(m_view.bloc.get(), &BlocBase::stateChanged, this, &OrdersPage::onState);
    // Builds without asking shellKey, which says nothing about the language.
    watchLanguage(this, [this] { buildShell(); });
    buildShell();
}

// Closes the holder explicitly because callbacks and child views share ownership of it; dropping
// the page's reference would not end it. The child widgets are destroyed after this body, by the
// QWidget destructor.
OrdersPage::~OrdersPage()
{
    // The page's holder goes with the page.
    m_view.bloc->close();
}

// False as well while no scaffold exists yet.
bool OrdersPage::isCompact() const
{
    return m_scaffold && m_scaffold->isCompact();
}

std::vector<OrderTabDef> OrdersPage::tabDefs() const
{
    return m_view.bloc->tabDefs(m_view.bloc->state().activeDataset);
}

// Names everything whose change needs a new shell; whatever else the shell reads from the state
// stays as built until the key changes. The configuration counts by its address, so another object
// means a rebuild even if its content is equal.
QString OrdersPage::shellKey() const
{
    const OrdersState& state = m_view.bloc->state();
    const DatasetScope& scope = state.scope();
    QString key = QStringLiteral("%1|%2|%3|%4|%5")
                      .arg(int(state.activeDataset))
                      .arg(scope.activeTab)
                      .arg(int(scope.view))
                      .arg(quintptr(state.config.get()))
                      .arg(int(state.configStatus));
    // Below 920 the number of filter values joins the key, so the filter count follows it. At 900
    // wide with two filters the key ends in "|2"; at 1000 that part is absent. Crossing 920
    // therefore changes the key in itself.
    if (width() < 920) {
        key += u'|' + QString::number(scope.filterValues.is_object() ? scope.filterValues.size() : 0);
    }
    return key;
}

void OrdersPage::onState()
{
    const OrdersState& next = m_view.bloc->state();
    // A copy, with m_previous moved on before anything is shown: should the feedback below lead to
    // another state change, that call compares with this state and does not report the same
    // outcome twice.
    const OrdersState previous = m_previous;
    m_previous = next;
    // Each dataset has its own scope with its own operation, so across a switch the two flows
    // belong to different lists and their difference is no outcome.
    if (previous.activeDataset == next.activeDataset) {
        const OperationFlow& before = previous.scope().action;
        const OperationFlow& now = next.scope().action;
        if (!(before == now)) {
            showFeedback(before, now);
            // The driver's slip, once per loading → loaded of a ready-for-pickup.
            const auto* loaded = now.asLoaded();
            if (before.isLoading() && loaded && loaded->updatedOrder && loaded->action == QLatin1String("ready_for_pickup") &&
                m_view.services->printing) {
                fireAndForget(m_view.services->printing->printReadySlip(this, loaded->updatedOrder));
            }
        }
    }
    // Comes last, after the feedback. Most changes leave the key alone and are followed by the
    // views themselves, which listen to the same holder.
    if (shellKey() != m_shellKey) {
        buildShell();
    }
}

// Reports an operation at the moment it stops loading: loaded gives the sheet or a success flash,
// failed gives an error flash, and another ending shows nothing.
void OrdersPage::showFeedback(const OperationFlow& previous, const OperationFlow& next)
{
    if (!previous.isLoading()) {
        return;
    }
    if (const auto* loaded = next.asLoaded()) {
        const OrderOutcomeCopy copy = orderOutcomeCopy(loaded->action, loaded->message);
        // Measures the window, whereas the shell's 920 limit in shellKey measures the page itself.
        if (opensSuccessSheet(loaded->action, window()->width() < 920)) {
            showSuccessSheet(copy);
            return;
        }
        AppFlash::show(this, {.status = AppFlashStatus::success,
                              .title = textIn(this, copy.title),
                              .message = textIn(this, copy.message)});
    } else if (const auto* failed = next.asFailed()) {
        // A failure with an empty or blank message gets the general text as its title, so the
        // flash is not left without words.
        const QString message = failed->failure.messageFor(zarvo::locale(this));
        AppFlash::show(this, {.status = AppFlashStatus::error,
                              .title = message.trimmed().isEmpty() ? textIn(this, OrdersTexts::somethingWentWrong()) : message});
    }
}

void OrdersPage::showSuccessSheet(const OrderOutcomeCopy& copy)
{
    // Its one way out closes it, then the order's page under it: back to the list.
    auto route = std::make_shared<QPointer<ModalRoute>>();
    // The button's handler is made before openSheet returns the route it must close. Both
    // therefore share a slot, filled after the sheet is opened; it is empty until then and again
    // once the route is deleted.
    auto* sheet = new AppSuccessSheet({.title = textIn(this, copy.title),
                                       .message = textIn(this, copy.message),
                                       .actionLabel = textIn(this, OrdersTexts::backToOrders()),
                                       .onAction = [route] {
                                           if (*route) {
                                               (*route)->close();
                                           }
                                       }});
    sheet->setObjectName(QStringLiteral("ordersSuccessSheet"));
    SheetOptions options;
    // With dismissal and dragging off, the button remains the way out, so the step back tied to
    // `closed` follows a deliberate tap.
    options.isDismissible = false;
    options.enableDrag = false;
    options.showDragHandle = false;
    *route = AppModal::openSheet(this, sheet, options);
    if (*route) {
        const QPointer<OrdersPage> self(this);
        // Goes back only if a mobile detail page is still open by then; otherwise closing the
        // sheet changes nothing beneath it.
        QObject::connect(*route, &ModalRoute::closed, this, [self] {
            if (self && self->m_mobile) {
                self->m_mobile->back();
            }
        });
    }
}

// The kitchen board has its own way to reload, so that view returns before the tab's refresh. The
// configuration is asked for in either case.
void OrdersPage::reload()
{
    m_view.bloc->add(OrdersEvents::LoadConfig{});
    if (m_view.bloc->state().scope().view == OrderView::kitchen) {
        OrdersKitchenView::reloadKitchenBoard(*m_view.bloc);
        return;
    }
    OrdersEvents::LoadTab refresh;
    refresh.refresh = true;
    m_view.bloc->add(refresh);
}

// Takes no data from `order`, as the detail page reads from the shared view context, where the
// order must be selected beforehand. While a detail page is open, a further call is ignored.
void OrdersPage::openMobileDetail(const OrderRef& order)
{
    (void)order;
    if (m_mobile) {
        return;
    }
    const QPointer<OrdersPage> self(this);
    m_mobile = new OrdersMobileDetailPage(m_view, [self] {
        if (self && self->m_mobile) {
            // It asked to go from inside its own handler: it is deleted once that has returned.
            OrdersMobileDetailPage* closing = self->m_mobile;
            // Cleared ahead of the deferred deletion, so that another order can be opened at once
            // and a resize or rebuild no longer touches the closing page.
            self->m_mobile.clear();
            closing->hide();
            closing->deleteLater();
        }
    }, this);
    // No layout manages this page: it covers the shell by geometry, which resizeEvent renews.
    m_mobile->setGeometry(rect());
    m_mobile->show();
    m_mobile->raise();
    m_mobile->setFocus();
}

void OrdersPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_mobile) {
        m_mobile->setGeometry(rect());
    }
    // An invalid old size has a width of -1 and so counts as below 920. Resizing from 900 to 1000
    // crosses the limit; from 1000 to 1200 does not, and keeps the shell.
    const bool crossed = (event->oldSize().width() < 920) != (event->size().width() < 920);
    if (crossed && shellKey() != m_shellKey) {
        buildShell();
    }
}

// Makes a complete new shell from the current state and only then retires the old one. The order
// at the end matters: the new scaffold goes in, the old one is scheduled for deletion, loose panes
// of the last shell are cleared, and m_given takes over this shell's panes.
void OrdersPage::buildShell()
{
    ++m_builds;
    m_shellKey = shellKey();
    const OrdersState& state = m_view.bloc->state();
    const DatasetScope& scope = state.scope();
    const std::vector<OrderTabDef> tabs = tabDefs();
    const bool arabic = isAr(this);
    const std::shared_ptr<OrdersBloc> bloc = m_view.bloc;
    const OrdersViewContext view = m_view;
    const bool kitchen = scope.view == OrderView::kitchen;

    // Collects the panes created here as children of the page, so the next build can tell which of
    // them the scaffold never took.
    std::vector<QPointer<QWidget>> given;
    AdaptivePageParams params;
    params.title = textIn(this, OrdersTexts::orders());
    params.showSearch = true;
    params.onSearch = [bloc](const QString& text) { bloc->add(OrdersEvents::SearchOrders{text}); };
    params.onFilter = [this, view] {
        if (view.services->editors.openOrdersFilter) {
            view.services->editors.openOrdersFilter(this, view.bloc, true);
        } else {
            showUnavailable(this);
        }
    };
    // Values that are not a JSON object, such as null, count as no filters.
    params.filterCount = int(scope.filterValues.is_object() ? scope.filterValues.size() : 0);
    MoreEntryGroup settings;
    settings.title = textIn(this, OrdersTexts::orderManagement());
    settings.entries = {
        MoreEntry{.label = textIn(this, OrdersTexts::newOrderSound()),
                  .trailing = deviceToggle(this, QStringLiteral("newOrderSoundToggle"), m_view.services->newOrderSound, true,
                                           {"speaker", "Sound on", "تشغيل الصوت"}, {"speakerMuted", "Sound off", "كتم الصوت"})},
        MoreEntry{.label = textIn(this, OrdersTexts::printDriverSlipWhenReady()),
                  .subtitle = textIn(this, OrdersTexts::printDriverSlipWhenReadyHint()),
                  .trailing = deviceToggle(
                      this, QStringLiteral("readySlipToggle"),
                      DeviceSwitch{[printing = m_view.services->printing] { return printing && printing->readySlipEnabled(); },
                                   [printing = m_view.services->printing](bool on) -> QCoro::Task<void> {
                                       // Without a printing service the switch reads as off, since
                                       // its getter is set and answers false, and setting it does
                                       // nothing. The `false` fallback is thus not reached for
                                       // this row.
                                       if (printing) {
                                           co_await printing->setReadySlipEnabled(on);
                                       }
                                   }},
                      false, {"printer", "Print the slip", "طباعة القسيمة"}, {"printerOff", "Don't print", "بدون طباعة"})},
        MoreEntry{.label = textIn(this, OrdersTexts::kitchenBoard()),
                  .subtitle = textIn(this, OrdersTexts::kitchenBoardHint()),
                  .trailing = deviceToggle(this, QStringLiteral("kitchenLayoutToggle"), m_view.services->kitchenTwoSections, true,
                                           {"twoSections", "Two sections", "قسمان"}, {"oneList", "One list", "قائمة واحدة"})}};
    params.settingsGroups = QList<MoreEntryGroup>{settings};
    // The signed-page buttons are made twice, here and for the wide header, because a widget can
    // sit in one parent at a time.
    params.compactActions = {signedPageButton(view, SignedPage::collectPayment, true, this),
                             signedPageButton(view, SignedPage::locationItems, true, this)};
    params.wideHeaderActions = {signedPageButton(view, SignedPage::collectPayment, false, this),
                                signedPageButton(view, SignedPage::locationItems, false, this)};
    params.safeArea = false;
    params.widePadding = EdgeInsets{};
    params.wideHeaderTitle = textIn(this, OrdersTexts::ordersList());
    // The kitchen view goes without the dataset switch here and without the header's status tabs
    // below.
    if (!kitchen) {
        params.wideHeaderExtras = {new DatasetToggle(bloc, false, this)};
    }
    params.wideHeaderViewOptions = QList<AppViewOption>{
        {QStringLiteral("cards"), bilingualText(this, "Cards", "بطاقات"), orderGlyph(QStringLiteral("cards")), 20},
        {QStringLiteral("table"), bilingualText(this, "Table", "جدول"), orderGlyph(QStringLiteral("table")), 23},
        {QStringLiteral("kitchen"), bilingualText(this, "Kitchen", "المطبخ"), orderGlyph(QStringLiteral("kitchen")), 21}};
    params.wideHeaderView = orderViewName(scope.view);
    // A name other than "table" or "kitchen" falls to the cards view.
    params.onWideHeaderViewChanged = [bloc](const QString& name) {
        bloc->add(OrdersEvents::SetView{name == QLatin1String("table")     ? OrderView::table
                                        : name == QLatin1String("kitchen") ? OrderView::kitchen
                                                                           : OrderView::cards});
    };
    QList<AppStatusTab> tabItems;
    QList<AppFilterNode<>> filterNodes;
    QString allLabel;
    // One list of tabs feeds two controls. The wide tabs take every entry; the compact filter
    // takes "all" as the label of its unfiltered choice and the others as nodes.
    for (const OrderTabDef& tab : tabs) {
        const QString label = orderTabLabel({tab.key, tab.labels}, arabic);
        tabItems.append(AppStatusTab{tab.key, label});
        if (tab.key == QLatin1String("all")) {
            allLabel = label;
        } else {
            filterNodes.append(AppFilterNode<>{tab.key, label});
        }
    }
    if (!kitchen) {
        params.wideHeaderTabItems = tabItems;
    }
    params.wideHeaderTabSelected = scope.activeTab;
    params.onWideHeaderTabSelected = [bloc](const QString& key) { bloc->add(OrdersEvents::SelectTab{key}); };
    // Counts as loading while no configuration is held. During a reload the old one is still
    // there, so its tabs stay on show.
    params.wideHeaderTabsLoading = state.configStatus == SchemaStatus::loading && !state.config;
    // The footer's support action serves to clear the selected order here.
    params.wideFooter = new AppWideFooter({.onReload = [this] { reload(); },
                                           .onSupport = [bloc] { bloc->add(OrdersEvents::ClearSelection{}); },
                                           .supportTooltip = textIn(this, OrdersTexts::orders())},
                                          this);
    params.wideViews = std::vector<std::pair<QString, AppPageView>>{
        {QStringLiteral("cards"),
         [&] {
             AppSplitView split;
             // The scaffold builds only the view on show; panes made for
             // another would stay behind as loose children of the page, each
             // following the holder (a loose detail pane took the check a
             // kitchen card asked of the one shown).
             if (scope.view == OrderView::cards) {
                 // These panes exist as soon as this lambda runs, which is during buildShell, so
                 // they need the check above and an entry in `given`. The table and kitchen views
                 // are passed as functions that make their widget when called.
                 split.leftPane = new OrdersListPane({.view = view}, this);
                 split.rightPane = new OrdersDetailPane(view, this);
                 given.emplace_back(split.leftPane);
                 given.emplace_back(split.rightPane);
             }
             return split;
         }()},
        {QStringLiteral("table"), AppCustomView{[view](QWidget* context) -> QWidget* { return new OrdersTableView(view, context); }}},
        {QStringLiteral("kitchen"), AppCustomView{[view](QWidget* context) -> QWidget* {
             // The fallback of true must match the one given to the kitchen layout switch in the
             // settings, or switch and board would disagree on a device that has no stored getter.
             return new OrdersKitchenView(
                 {.view = view,
                  .twoSections = [view] { return view.services->kitchenTwoSections.isOn(true); },
                  .watchTwoSections = view.services->kitchenTwoSections.watch},
                 context);
         }}}};
    params.tabs = new DatasetToggle(bloc, true, this);
    params.filterNodes = filterNodes;
    params.filterAllLabel = allLabel;
    // The filter expresses "all" as no value, and the handler below turns no value back into
    // "all"; other tab keys pass through unchanged.
    params.filterSelected = AppFilterSelection{scope.activeTab == QLatin1String("all") ? std::nullopt
                                                                                       : std::optional<QString>(scope.activeTab),
                                               std::nullopt};
    params.onFilterSelected = [bloc](const AppFilterSelection& selection) {
        bloc->add(OrdersEvents::SelectTab{selection.value.value_or(QStringLiteral("all"))});
    };
    const QPointer<OrdersPage> self(this);
    // Made at either width, since the scaffold chooses between its compact and wide content. When
    // it is left unplaced, `given` lets the next build remove it.
    params.list = new OrdersListPane({.view = view,
                                      .compact = true,
                                      .onOpen = [self](const OrderRef& order) {
                                          if (self) {
                                              self->openMobileDetail(order);
                                          }
                                      },
                                      .showSearch = false},
                                     this);
    given.emplace_back(params.list);
    // Refreshes the tab's list alone; unlike reload(), it does not ask for the configuration
    // again.
    params.onListRefresh = [bloc] {
        OrdersEvents::LoadTab refresh;
        refresh.refresh = true;
        bloc->add(refresh);
    };

    AppPageScaffold* previous = m_scaffold;
    m_scaffold = AppPageScaffold::adaptive(this, std::move(params));
    m_scaffold->setObjectName(QStringLiteral("ordersScaffold"));
    layout()->addWidget(m_scaffold);
    if (previous) {
        layout()->removeWidget(previous);
        previous->hide();
        // Deferred, because a build can be started by a tap inside this very scaffold, whose
        // handler must return before its widget goes.
        previous->deleteLater();
    }
    // What the last shell left loose still follows the holder: it goes with
    // that shell's scaffold.
    for (const QPointer<QWidget>& loose : m_given) {
        // A pane that was placed now has another parent and goes with the old scaffold; one still
        // parented to the page was never placed. Panes already deleted read as null.
        if (loose && loose->parentWidget() == this) {
            loose->hide();
            loose->deleteLater();
        }
    }
    // Has to follow the loop: set earlier, the loop would remove the new shell's own unplaced
    // panes.
    m_given = std::move(given);
    if (m_mobile) {
        // A new child widget is stacked above its older siblings, so the fresh scaffold would
        // otherwise cover the open detail page.
        m_mobile->raise();
    }
}

} // namespace zarvo
