/*
 * Shows one delivery order or section in two hosts: a page of its own with a back button, and a
 * pane that draws the entry selected in the bloc. Both read the entry from the bloc's state while
 * building, put the finished widgets into a slot, and listen to stateChanged. In onState each
 * compares the new state with m_last and rebuilds only when something it draws has changed; a
 * running action merely reaches the current widgets as a busy flag. Taps go out as events carrying
 * a request id, and that id is how onState later tells the answer to its own request from other
 * outcomes.
 */
#include "features/orders_delivery/view/delivery_details_page.h"

#include "features/orders_delivery/view/delivery_detail_sections.h"
#include "features/orders_delivery/view/delivery_glyphs.h"
#include "features/orders_delivery/view/delivery_overlays.h"
#include "ui/common/date_helpers.h"
#include "ui/common/text_helpers.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/color_scheme.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_feedback_state.h"
#include "ui/widgets/app_lottie.h"
#include "ui/widgets/app_page_header.h"
#include "ui/widgets/app_page_scaffold.h"
#include "ui/widgets/app_small_pieces.h"
#include "ui/widgets/desktop_split_view.h"

#include <QBoxLayout>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

namespace zarvo::delivery {

namespace {


// Presence is compared first, so b's selection is dereferenced only when both states hold one. The
// orderSelect state counts as well, because with no entry to show the page draws its error or its
// "not found" text from it.
bool selectionChanged(const OrdersDeliveryState& a, const OrdersDeliveryState& b)
{
    const bool sameSelected = a.selectedOrder.has_value() == b.selectedOrder.has_value()
        && (!a.selectedOrder || sameItem(*a.selectedOrder, *b.selectedOrder));
    return !sameSelected || !(a.orderSelect == b.orderSelect);
}

QString headerWhen(const QWidget* context, const QString& created)
{
    // Text that cannot be parsed is returned as it came, so the header shows the raw value rather
    // than nothing.
    if (const std::optional<QDateTime> parsed = parseLocalTimestamp(created)) {
        return localizedDate(context, *parsed,
                             {QStringLiteral("d"), QStringLiteral(" "), QStringLiteral("M"), QStringLiteral(" "),
                              QStringLiteral("yyyy"), QStringLiteral(" · "), QStringLiteral("h"), QStringLiteral(":"),
                              QStringLiteral("nn"), QStringLiteral(" "), QStringLiteral("am")});
    }
    return created;
}

} // namespace

// ------------------------------------------------------------ details page

OrderDetailsPage::OrderDetailsPage(DeliveryScreenDeps deps, std::optional<OrderDetailsPageArgs> args, QWidget* parent)
    : QWidget(parent), m_deps(std::move(deps)), m_args(std::move(args))
{
    setObjectName(QStringLiteral("OrderDetailsPage"));
    // Kept in a member, so that it is held beyond this constructor, for as long as the page has
    // it.
    m_retain = m_deps.retainRealtime();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_slot = new DeliverySlot;
    column->addWidget(m_slot);
    // The baseline for the first onState: it is the same state the rebuild() below draws, so the
    // first change is measured against what is on screen.
    m_last = m_deps.bloc->state();
    connect(m_deps.bloc.get(), &BlocBase::stateChanged, this, &OrderDetailsPage::onState);
    onScopesChanged(this, [this] { rebuild(); });
    rebuild();
}

OrderDetailsPage::~OrderDetailsPage() = default;

void OrderDetailsPage::showEvent(QShowEvent* event)
{
    // The hooks are attached on each show event, not once at construction, so this runs again
    // whenever the page reappears.
    QWidget::showEvent(event);
    attachHolderHooks(this, m_deps);
}

// The bloc's selection wins over the arguments, but only if it is an order; a selected section
// falls through to the order the page was opened with. So an order and a section can both be set:
// opened with order 7 while section 12 is selected, this gives 7 and shownSub() gives 12.
OrderPtr OrderDetailsPage::shownOrder() const
{
    const auto& selected = m_deps.bloc->state().selectedOrder;
    if (selected) {
        if (const auto* order = asOrder(*selected)) {
            return *order;
        }
    }
    return m_args ? m_args->order : nullptr;
}

SubOrderPtr OrderDetailsPage::shownSub() const
{
    const auto& selected = m_deps.bloc->state().selectedOrder;
    if (selected) {
        if (const auto* sub = asSubOrder(*selected)) {
            return *sub;
        }
    }
    return m_args ? m_args->subOrder : nullptr;
}

void OrderDetailsPage::notify()
{
    const OrderPtr order = shownOrder();
    if (!order) {
        return;
    }
    // The id is stored before the event is added, so onState can match the answer however soon it
    // comes.
    m_notifyRequest = m_deps.bloc->nextRequestId();
    m_deps.bloc->add(DeliveryEvents::SetOnTheWay{order->id, statusEn(*order), m_notifyRequest});
}

// Builds the whole page anew from the current entry. m_bar and m_sections are cleared first
// because the widgets they point to are about to be replaced, and the read-only and feedback forms
// set neither; onState therefore tests m_bar before using it.
void OrderDetailsPage::rebuild()
{
    const OrderPtr order = shownOrder();
    const SubOrderPtr sub = shownSub();
    const bool arabic = isArabic(this);
    // With both an order and a section, the section decides whether the page is read-only, while
    // the title below follows the order.
    const bool readOnly = sub ? hasNoAction(*sub) : (order && hasNoAction(*order));
    m_title = orderPageTitle(order.get(), order ? nullptr : sub.get(), arabic);
    m_bar = nullptr;
    m_sections = nullptr;
    QWidget* body = nullptr;
    const auto back = [navigation = m_deps.navigation] { navigation.pop(); };
    if (!order && !sub) {
        const OrdersListState& select = m_deps.bloc->state().orderSelect;
        // The failure is dereferenced on the strength of isError() alone, so an error state must
        // carry one.
        body = select.isError()
            ? deliveryFeedback(failureText(this, *select.failure), QStringLiteral("assets/icons/motif/warning_triangle.json"), true, back, this)
            : deliveryFeedback(bilingualText(this, "Order Not Found", "لم يتم العثور على الطلب"), QStringLiteral("assets/icons/motif/archive.json"),
                       false, back, this);
    } else if (readOnly) {
        body = new OrderWithoutActionDetails(sub ? DeliveryItem(sub) : DeliveryItem(order));
    } else {
        DetailSectionsArgs args;
        args.order = order;
        args.subOrder = sub;
        // The section handed in is not used: the scan opens with the selection as it is, whereas
        // the pane's scanSub() selects the section first.
        args.onScan = [navigation = m_deps.navigation](const SubOrderPtr&) { navigation.openScan(true); };
        // onCollect stays empty for an order that is paid or whose payment cannot be collected.
        if (order && !isPaid(*order) && isPaymentCollectible(*order)) {
            args.onCollect = [this, order] { showCollectPaymentModal(this, m_deps, order); };
        }
        args.showSubOrders = true;
        args.flat = true;
        m_sections = new DeliveryDetailSections(args, m_deps);
        auto* padded = new QWidget;
        auto* c = new QVBoxLayout(padded);
        c->setContentsMargins(16, 12, 16, 24);
        c->addWidget(m_sections);
        c->addStretch(1);
        // A changed or replaced entry starts again at the top.
        const QString key = QStringLiteral("details-%1-%2")
                                .arg(order ? order->id : sub->id)
                                .arg((order ? order : sub)->updatedAt.value_or(QDateTime()).toMSecsSinceEpoch());
        auto* area = deliveryScrolling(padded);
        // The key doubles as the object name by which the next rebuild finds this area. Order 7
        // updated at 1000 ms gives "details-7-1000"; a rebuild for another reason, such as changed
        // scopes, yields the same key and keeps the place, while a later update time yields a new
        // one.
        area->setObjectName(key);
        if (key == m_shownKey) {
            if (auto* old = m_slot->findChild<QScrollArea*>(key)) {
                // Read while the old area still sits in the slot, so this has to come before
                // setChild() below.
                const int at = old->verticalScrollBar()->value();
                // The new area has no scroll range until it is laid out, and a scroll bar clamps
                // its value to its range, so setting it at once would end at 0. With the area as
                // context, the timer is dropped if the area goes first.
                QTimer::singleShot(0, area, [area, at] { area->verticalScrollBar()->setValue(at); });
            }
        }
        m_shownKey = key;
        body = area;
        // Here the bar carries notify() and the sections' onNotify stays unset; the pane has no
        // bar and gives notify() to the sections.
        m_bar = new OrderDeliveryActionBar(order, sub, !m_notified, m_deps, [this] { notify(); });
    }
    AdaptivePageParams params;
    params.title = m_title;
    params.showBack = true;
    params.onBack = back;
    params.child = body;
    params.footer = m_bar;
    params.resizeToAvoidBottomInset = true;
    m_scaffold = AppPageScaffold::adaptive(this, params);
    m_slot->setChild(m_scaffold);
}

void OrderDetailsPage::onState()
{
    // Taken by value, so the state compared here and the one stored in m_last are the same even if
    // the bloc moves on during the calls below.
    const OrdersDeliveryState state = m_deps.bloc->state();
    bool again = selectionChanged(state, m_last);
    const bool actionChanged = !(state.action == m_last.action);
    if (actionChanged) {
        const OperationFlow& action = state.action;
        // Only the outcome of this page's own request counts, and only once; another action that
        // loads meanwhile leaves the notify step in place. The rebuild then hands the new bar a
        // false notify flag.
        if (m_notifyRequest && action.answers(m_notifyRequest) && action.kind == OperationFlow::Kind::loaded
            && action.triggerOnDashboard && !m_notified) {
            m_notified = true;
            again = true;
        }
        // Any loading action makes the notify control busy, not just the notify request.
        const bool busy = action.kind == OperationFlow::Kind::loading;
        if (m_bar) {
            m_bar->setNotifyBusy(busy);
        }
    }
    const bool removedNow = state.removedOrder && state.removedOrder != m_last.removedOrder;
    // Stored before the removal branch, which can return early; otherwise the same removal would
    // look new at the next change.
    m_last = state;
    if (removedNow) {
        const OrderPtr order = shownOrder();
        const SubOrderPtr sub = m_args ? m_args->subOrder : nullptr;
        // The flag keeps orders and sections with equal numbers apart: order 7 is {7, false},
        // section 7 is {7, true}. The order goes first when there are both, and -1 is used when
        // the page has neither.
        const EntryKey key = order ? EntryKey{order->id, false} : (sub ? EntryKey{sub->id, true} : EntryKey{-1, false});
        // Only the removal of this page's own entry closes it.
        if (*state.removedOrder == key) {
            // Routes on top of the page are closed first, so that the pop below takes the page
            // itself and not something lying over it.
            closeRoutesAbove(this, m_deps.navigation);
            if (m_deps.navigation.canPop()) {
                m_deps.navigation.pop();
            }
            // No rebuild for a page that is closing.
            return;
        }
    }
    if (again) {
        rebuild();
    }
}

// ------------------------------------------------------------ wide pane

DeliveryOrderDetailPane::DeliveryOrderDetailPane(DeliveryScreenDeps deps, QWidget* parent)
    : QWidget(parent), m_deps(std::move(deps))
{
    setObjectName(QStringLiteral("deliveryDetailPane"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_slot = new DeliverySlot;
    column->addWidget(m_slot);
    m_last = m_deps.bloc->state();
    connect(m_deps.bloc.get(), &BlocBase::stateChanged, this, &DeliveryOrderDetailPane::onState);
    onScopesChanged(this, [this] { rebuild(); });
    rebuild();
}

// Finds the on-site order the pane should show for the selection. An order is looked up by its own
// reference, a section by its parent's, so selecting a section of order "A1" leads to "A1" itself.
// The list with action is searched first, and the first on-site match wins.
OrderPtr DeliveryOrderDetailPane::resolveOnSiteMain() const
{
    const OrdersDeliveryState& state = m_deps.bloc->state();
    if (!state.selectedOrder) {
        return nullptr;
    }
    const DeliveryItem& selected = *state.selectedOrder;
    const auto* order = asOrder(selected);
    const QString key = order ? orderReferenceOf(**order) : parentReferenceOf(*selected);
    for (const EntryListPtr& list : {state.ordersWithAction, state.ordersWithoutAction}) {
        for (const Entry& entry : *list) {
            const auto* candidate = asOrder(entry);
            if (candidate && orderReferenceOf(**candidate) == key
                && deliveryTargetFor(**candidate) == DeliveryOrderTarget::onSitePage) {
                return *candidate;
            }
        }
    }
    // An on-site order found in neither list still stands for itself; a section without a listed
    // parent gives null and is then shown alone.
    if (order && deliveryTargetFor(**order) == DeliveryOrderTarget::onSitePage) {
        return *order;
    }
    return nullptr;
}

void DeliveryOrderDetailPane::notify()
{
    const auto& selected = m_deps.bloc->state().selectedOrder;
    // Only a selected order is notified; with a section or nothing selected, no event is sent.
    const OrderPtr order = selected && isOrderItem(*selected) ? orderOf(*selected) : nullptr;
    if (!order) {
        return;
    }
    m_notifyRequest = m_deps.bloc->nextRequestId();
    m_deps.bloc->add(DeliveryEvents::SetOnTheWay{order->id, statusEn(*order), m_notifyRequest});
}

void DeliveryOrderDetailPane::completeSub(const SubOrderPtr& sub)
{
    if (m_busySub == sub->id) {
        return; // the first tap is still under way
    }
    // Checked before the section is marked busy: a tap turned away here sends no request, so no
    // answer would ever clear the mark and later taps on that section would be ignored.
    if (collectFirstFlash(this, m_deps.bloc->state(), sub->id)) {
        return;
    }
    m_busySub = sub->id;
    m_busyRequest = m_deps.bloc->nextRequestId();
    m_deps.bloc->add(DeliveryEvents::UploadPartialOrderPod{OrderUploadPodParams{sub->id, QString()}, statusEn(*sub), false,
                                                           m_busyRequest});
}

void DeliveryOrderDetailPane::scanSub(const SubOrderPtr& sub)
{
    // Selected before the scan opens, so the scan starts with this section as the selection. For a
    // section of a listed on-site order the pane goes on showing that order, since
    // resolveOnSiteMain() follows the parent reference.
    m_deps.bloc->add(DeliveryEvents::SelectOrder{sub});
    m_deps.navigation.openScan(true);
}

// Chooses the header's buttons by the entry's next step. An order that is not read-only gets
// Report and at most one step, the first that fits: payment on-site, pickup, a disabled pickup
// while it is not ready, else completion. A section shown alone gets one step by its status and no
// Report; a read-only entry gets none.
QWidget* DeliveryOrderDetailPane::actionHeader(const OrderPtr& order, const SubOrderPtr& sub, bool readOnly,
                                               std::optional<bool> allDone)
{
    (void)allDone;
    const bool arabic = isArabic(this);
    m_headerActions.clear();
    const bool compact = m_compactHeader;
    // Captures by reference, so it may only be called within this method; the tap handlers passed
    // to it outlive the method and capture by value. In the compact form the label is left to the
    // tooltip and the accessible name.
    const auto action = [&](const StrokeIcon& icon, const QString& label, std::function<void()> onTap, bool primary = true,
                            bool enabled = true, bool keepIcon = false) {
        AppActionButton::Args args{.label = label, .onTap = std::move(onTap), .primary = primary, .enabled = enabled};
        if (compact || keepIcon) {
            args.icon = icon;
        }
        AppActionButton* button = compact ? AppActionButton::icon(args) : new AppActionButton(args);
        button->setToolTip(label);
        button->setAccessibleName(label);
        m_headerActions << button;
        return button;
    };
    QList<QWidget*> actions;
    if (!readOnly) {
        if (order) {
            actions << action(AppGlyphs::warningTriangle(), pick(arabic, "Report", "إبلاغ"),
                              [this, order] { showOrderIssueModal(this, m_deps, order); }, false, true, true);
            // Tested before the pickup cases, so a paid on-site order gets no step here at all
            // instead of falling through to pickup or completion.
            if (resolveOnSiteMain()) {
                if (!isPaid(*order)) {
                    actions << action(DeliveryGlyphs::banknote(), pick(arabic, "Collect Payment", "تحصيل الدفع"),
                                      [this, order] { showCollectPaymentModal(this, m_deps, order); });
                }
            } else if (canPickUpWhole(*order)) {
                actions << action(AppGlyphs::box(), pick(arabic, "Pickup order", "استلام الطلب"),
                                  [navigation = m_deps.navigation] { navigation.openScan(true); });
            } else if (isWholeAwaitingReady(*order)) {
                // Shows the coming step but cannot be tapped, hence the empty handler; a section
                // being processed is treated alike below.
                actions << action(AppGlyphs::box(), pick(arabic, "Pickup order", "استلام الطلب"), {}, true, false);
            } else {
                actions << action(AppGlyphs::checkCircle(), pick(arabic, "Complete Order", "إكمال الطلب"), [this, order] {
                    // m_notified is read at the tap, not when the button is built, so the check
                    // goes by the current flag.
                    if (notifyFirst(*order, !m_notified)) {
                        AppFlash::show(this, AppFlashStatus::info,
                              bilingualText(this, "Please notify the customer before completing the order.",
                                 "يرجى إشعار العميل قبل إكمال الطلب."));
                        return;
                    }
                    const bool notOnSite = !isOnSite(*order);
                    showOrderCompleteModal(this, m_deps, order, notOnSite, notOnSite);
                });
            }
        } else if (sub) {
            const OrderStatus status = wireStatusOf(*sub);
            if (status == OrderStatus::readyForPickup) {
                actions << action(DeliveryGlyphs::qrCode(), pick(arabic, "Pickup order", "استلام الطلب"),
                                  [this, sub] { scanSub(sub); });
            } else if (status == OrderStatus::processing) {
                actions << action(DeliveryGlyphs::qrCode(), pick(arabic, "Pickup order", "استلام الطلب"), {}, true, false);
            } else {
                actions << action(AppGlyphs::checkCircle(), pick(arabic, "Complete Order", "إكمال الطلب"), [this, sub] {
                    // True means the flash was shown and the completion is held back, as in
                    // completeSub().
                    if (!collectFirstFlash(this, m_deps.bloc->state(), sub->id)) {
                        showPartialOrderCompleteModal(this, m_deps, sub);
                    }
                });
            }
        }
    }
    AppDetailHeaderArgs args;
    args.title = order ? referenceText(orderReferenceOf(*order), arabic) : (sub ? subRef(sub->id, arabic) : QStringLiteral("#"));
    const QString created = order ? driverPartOf(*order).createdAt : (sub ? driverPartOf(*sub).createdAt : QString());
    // Without a creation time the header gets neither subtitle nor calendar icon.
    if (!created.isEmpty()) {
        args.subtitle = headerWhen(this, created);
        args.subtitleIcon = DeliveryGlyphs::calendar();
    }
    args.icon = DeliveryGlyphs::package();
    args.actions = actions;
    args.actionsBelowWhenTight = true;
    auto* header = new AppDetailHeader(args);
    header->setObjectName(QStringLiteral("paneHeader"));
    return header;
}

void DeliveryOrderDetailPane::rebuild()
{
    const OrdersDeliveryState& state = m_deps.bloc->state();
    const OrderPtr main = resolveOnSiteMain();
    // The on-site order takes precedence over the selection itself, so a selected section shows
    // its whole order. The section is filled in only when there is no order; unlike on the page,
    // the two are never both set here.
    OrderPtr order = main;
    SubOrderPtr sub;
    if (!order && state.selectedOrder) {
        if (const auto* o = asOrder(*state.selectedOrder)) {
            order = *o;
        } else if (const auto* s = asSubOrder(*state.selectedOrder)) {
            sub = *s;
        }
    }
    // The place the driver had in the sections shown before, while the pane
    // shows the same entry (as after a completion of theirs).
    std::optional<EntryKey> nowShown;
    if (order || sub) {
        nowShown = order ? EntryKey{order->id, false} : EntryKey{sub->id, true};
    }
    // Must be read before m_sections is cleared and replaced. If order 7 is scrolled to 300 and
    // the lists change, 300 is carried over; choosing order 8 gives 0, as does coming from the
    // empty pane.
    const int keptOffset = m_sections && nowShown && nowShown == m_sectionsEntry ? m_sections->scrollOffset() : 0;
    m_sectionsEntry = nowShown;
    m_sections = nullptr;
    m_headerActions.clear();
    if (!order && !sub) {
        // Keeps resizeEvent() from rebuilding a pane that has no header to adapt.
        m_empty = true;
        auto* icon = new AppLottie(AppLottie::Args{.asset = QStringLiteral("assets/icons/motif/archive.json"), .size = 96});
        m_slot->setChild(new DesktopEmptyPane(DesktopEmptyPane::Args{
            .title = bilingualText(this, "No Order Selected", "لم يتم تحديد طلب"),
            .subtitle = bilingualText(this, "Select an order from the list to see its details.", "حدد طلبًا من قائمة الطلبات لعرض المعلومات التفصيلية"),
            .icon = icon}));
        return;
    }
    m_empty = false;
    const qint64 id = order ? order->id : sub->id;
    // Going from order 7 to 8 and back to 7 clears the flag both times, since only the last id is
    // remembered.
    if (m_shownId != id) {
        m_shownId = id; // the notify flag belongs to one order
        m_notified = false;
    }
    const bool readOnly = sub ? hasNoAction(*sub) : hasNoAction(*order);
    // Left unset, not empty, when the entry is not an on-site order, so the sections can tell that
    // apart from an on-site order with no sections.
    std::optional<SubOrderList> subs;
    if (main) {
        // The sections as the on-site page and the collect-first guard read them.
        subs = sortedById(m_deps.bloc->state().shownSubsOf(*main));
    }
    // A width of 0 counts as not laid out and gets the wide header; a width equal to the limit is
    // wide too.
    m_compactHeader = width() > 0 && width() < kCompactHeaderWidth;
    QWidget* header = actionHeader(order, sub, readOnly, main ? std::optional<bool>(onSiteAllDone(subs)) : std::nullopt);
    DetailSectionsArgs args;
    args.order = order;
    args.subOrder = sub;
    args.readOnly = readOnly;
    args.needsNotify = !m_notified;
    args.onSiteSubs = subs;
    args.onScan = [this](const SubOrderPtr& s) { scanSub(s); };
    args.onComplete = [this](const SubOrderPtr& s) { completeSub(s); };
    if (order && !isPaid(*order) && isPaymentCollectible(*order)) {
        args.onCollect = [this, order] { showCollectPaymentModal(this, m_deps, order); };
    }
    args.showSubOrders = true;
    args.scrollable = true;
    args.flat = false;
    args.onNotify = [this] { notify(); };
    m_sections = new DeliveryDetailSections(args, m_deps);
    auto* divider = new QWidget;
    divider->setFixedHeight(1);
    // A plain child widget paints no background of its own without this, and the line would not
    // show. The colour is fixed in the palette here, so another colour scheme takes effect at the
    // next rebuild.
    divider->setAutoFillBackground(true);
    QPalette palette = divider->palette();
    palette.setColor(QPalette::Window, colorScheme(this).outlineVariant);
    divider->setPalette(palette);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 12, 16, 0);
    column->setSpacing(12);
    column->addWidget(header);
    column->addWidget(divider);
    // The sections take the height that is left and scroll within it, so header and divider stay
    // in view; on the page the sections scroll with the area around them.
    column->addWidget(m_sections, 1);
    m_slot->setChild(body);
    // Comes after the sections are in the slot. Their content may not be tall enough yet, and
    // keepScrollOffset() waits for that.
    m_sections->keepScrollOffset(keptOffset);
}

void DeliveryOrderDetailPane::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool compact = width() < kCompactHeaderWidth;
    // Rebuilds only when the width crosses the limit. rebuild() stores the new form in
    // m_compactHeader, so further resizing on the same side costs nothing.
    if (compact != m_compactHeader && !m_empty) {
        rebuild();
    }
}

void DeliveryOrderDetailPane::onState()
{
    const OrdersDeliveryState state = m_deps.bloc->state();
    // Unlike the page, the pane finds its on-site order in the lists, so a changed list calls for
    // a rebuild even when the selection is the same.
    bool again = selectionChanged(state, m_last) || state.ordersWithAction != m_last.ordersWithAction
        || state.ordersWithoutAction != m_last.ordersWithoutAction;
    const bool actionChanged = !(state.action == m_last.action);
    if (actionChanged) {
        const OperationFlow& action = state.action;
        if (m_notifyRequest && action.answers(m_notifyRequest) && action.kind == OperationFlow::Kind::loaded
            && action.triggerOnDashboard && !m_notified) {
            m_notified = true;
            again = true;
        }
        // Only the answer to the latest completion request frees the section for another tap; the
        // outcome of some other action leaves it busy.
        if (m_busySub && action.answers(m_busyRequest) && action.isSettled()) {
            m_busySub.reset();
        }
        if (m_sections) {
            m_sections->setNotifyBusy(action.kind == OperationFlow::Kind::loading);
        }
    }
    // The last section of an unpaid on-site order done: the payment, once per
    // order. The driver's own last section waits for the payment, so the last
    // one is most often another driver's, which arrives with the lists rather
    // than with an outcome of ours.
    if (actionChanged || again) {
        if (const OrderPtr main = resolveOnSiteMain(); main && !hasNoAction(*main) && !isPaid(*main)
            && m_promptedReference != orderReferenceOf(*main) && onSiteAllDone(sortedById(state.shownSubsOf(*main)))) {
            // Remembered before the form is opened, so a further state change arriving before the
            // timer fires does not queue a second one.
            m_promptedReference = orderReferenceOf(*main);
            const QPointer<DeliveryOrderDetailPane> self(this);
            // Deferred until this handler is done, so the form opens after the rebuild below. The
            // lambda holds the order itself and does not depend on the selection staying the same.
            QTimer::singleShot(0, this, [self, main] {
                if (self) {
                    showCollectPaymentModal(self, self->m_deps, main);
                }
            });
        }
    }
    // An order gone from the lists (reassigned, cancelled) takes its payment
    // form with it: nothing is left to collect there.
    if (state.removedOrder && state.removedOrder != m_last.removedOrder && !state.removedOrder->sub) {
        // Only the removal of a whole order closes its form; a removed section leaves it open, as
        // the order is still there to be paid.
        closeCollectPaymentModals(this, state.removedOrder->id);
    }
    // Stored before rebuild(), so a change raised while building is compared with this state and
    // not with the one before it.
    m_last = state;
    if (again) {
        rebuild();
    }
}

} // namespace zarvo::delivery
