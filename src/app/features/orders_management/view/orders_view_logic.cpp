/*
 * Turns orders into what the order and kitchen screens show: which actions are offered and in what
 * order, their labels and icons, chips, list rows and board layout. A typical path starts with
 * orderWorkflowActions, whose list is then passed to leadFirst and isSecondaryOrderAction to pick
 * the main button, while labels and glyphs are looked up by string key. For the kitchen,
 * kitchenSections merges and sorts two lists, kitchenGeometry sets the column count and
 * kitchenMasonry places cards by height. Nothing is kept between calls, so paging progress has to
 * be handed back in by the caller as the previous KitchenPaging.
 */
#include "features/orders_management/view/orders_view_logic.h"

#include "core/error/bilingual_text.h"
#include "features/orders_management/view/orders_texts.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <cstring>
#include <unordered_set>

namespace zarvo {

namespace {

int subOrderCount(const OrderEntity& order)
{
    const MainOrderDetails* main = order.main();
    return main ? int(main->subOrders.items.size()) : 0;
}

// False for an order without main details, so a sub-order lacking them takes the not-on-site
// branch wherever this is tested.
bool onSite(const OrderEntity& order)
{
    return order.main() && fulfillmentFor(order.main()->shippingMethod) == Fulfillment::onSite;
}

} // namespace

// An order of any type but subOrder must carry main details, because its shipping method is read
// without a null test. A sub-order has no shipping method of its own here: it asks for the
// fulfillment of an absent method and reports zero sub-orders.
std::vector<OrderAction> orderWorkflowActions(const OrderEntity& order, SubOrderPolicy policy)
{
    const bool sub = order.type == OrderType::subOrder;
    const Fulfillment fulfillment = sub ? fulfillmentFor(std::nullopt) : fulfillmentFor(order.main()->shippingMethod);
    return orderActionsFor(order.status, fulfillment, sub, policy, sub ? 0 : subOrderCount(order));
}

// Tells whether an action should give way to another in the same list, so the answer depends on
// the whole list and not on the action alone. Returning is secondary in every case; checking
// availability only when accepting the whole order is offered beside it.
bool isSecondaryOrderAction(const OrderEntity& order, OrderAction action, const std::vector<OrderAction>& actions)
{
    if (action == OrderAction::returnOrder) {
        return true;
    }
    const auto has = [&](OrderAction wanted) { return std::find(actions.begin(), actions.end(), wanted) != actions.end(); };
    if (action == OrderAction::checkAvailability && has(OrderAction::acceptWholeOrder)) {
        return true;
    }
    // Assigning a driver leads only while it is the sole action and no driver is set. Once a
    // driver exists it merely changes one, so it stays secondary even when alone.
    return action == OrderAction::assignOrderDriver && (order.hasOrderDriver() || actions.size() > 1);
}

// The checking flag matters only for check_availability on an order that is not on site, and
// header only for assign_order_driver, where it selects the short text. An unknown key comes back
// unchanged, so a new action shows its raw key until it gets a branch here.
QString orderActionLabel(const OrderEntity& order, const QString& key, bool checking, bool header, bool arabic)
{
    if (key == QLatin1String("check_availability")) {
        if (onSite(order)) {
            return pick(arabic, "Create sub orders", "إنشاء الطلبات الفرعية");
        }
        return checking ? pick(arabic, "Confirm Order", "تأكيد الطلب") : pick(arabic, "Check Availability", "التحقق من التوفر");
    }
    if (key == QLatin1String("ready_for_pickup")) {
        return pick(arabic, "Ready For Pickup", "جاهز للاستلام");
    }
    if (key == QLatin1String("assign_driver")) {
        return pick(arabic, "Assign Driver", "تعيين سائق");
    }
    if (key == QLatin1String("complete")) {
        return pick(arabic, "Complete Order", "إكمال الطلب");
    }
    if (key == QLatin1String("return_order")) {
        return pick(arabic, "Return Order", "إرجاع الطلب");
    }
    if (key == QLatin1String("accept_whole_order")) {
        return onSite(order) ? pick(arabic, "Processing", "قيد المعالجة") : pick(arabic, "Accept order", "قبول الطلب");
    }
    if (key == QLatin1String("assign_order_driver")) {
        if (header) {
            return pick(arabic, "Driver", "السائق");
        }
        return order.hasOrderDriver() ? pick(arabic, "Change Driver", "تغيير السائق") : pick(arabic, "Assign Driver", "تعيين سائق");
    }
    return key;
}

QString orderActionGlyph(const OrderEntity& order, const QString& key, bool checking, bool header)
{
    (void)header;
    if (key == QLatin1String("check_availability")) {
        // On site is tested first, so there the checking flag has no effect, matching the label
        // for the same key.
        return onSite(order) ? QStringLiteral("parcelPlus") : checking ? QStringLiteral("checkCircle") : QStringLiteral("parcel");
    }
    if (key == QLatin1String("ready_for_pickup")) {
        return QStringLiteral("parcelTick");
    }
    if (key == QLatin1String("assign_driver")) {
        return QStringLiteral("idCard");
    }
    if (key == QLatin1String("complete")) {
        return QStringLiteral("checkCircle");
    }
    if (key == QLatin1String("return_order")) {
        return QStringLiteral("parcelReturn");
    }
    if (key == QLatin1String("accept_whole_order")) {
        return QStringLiteral("parcelClock");
    }
    if (key == QLatin1String("assign_order_driver")) {
        return order.hasOrderDriver() ? QStringLiteral("pencil") : QStringLiteral("personPlus");
    }
    return QStringLiteral("play");
}

// Items can change only before the order is split: a single sub-order locks them. A sub-order
// without main details is never editable.
bool canEditOrderItems(const OrderEntity& order)
{
    const MainOrderDetails* main = order.main();
    const OrderStatus status = order.wireStatus();
    // An absent itemsEditable counts as editable; only an explicit false blocks.
    return main && main->itemsEditable.value_or(true) && main->subOrders.items.empty() &&
           (status == OrderStatus::pending || status == OrderStatus::processing);
}

// Accepts the same orders as item editing plus those ready for pickup, and ignores the
// itemsEditable flag.
bool canCancelOrder(const OrderEntity& order)
{
    const MainOrderDetails* main = order.main();
    const OrderStatus status = order.wireStatus();
    return main && main->subOrders.items.empty() &&
           (status == OrderStatus::pending || status == OrderStatus::processing || status == OrderStatus::readyForPickup);
}

bool offersPrint(const OrderEntity& order)
{
    const OrderStatus status = order.wireStatus();
    return status == OrderStatus::processing || status == OrderStatus::readyForPickup;
}

// With a bottom bar, or in a status that offers no printing, nothing is placed. Otherwise print
// becomes an icon when it shares the space with workflow actions or a QR code, and a full button
// when it stands alone.
PrintPlacement printPlacementFor(const OrderEntity& order, bool bottomBar, bool hasWorkflowActions)
{
    if (bottomBar || !offersPrint(order)) {
        return PrintPlacement::none;
    }
    // The || binds tighter than the ?:, so both tests together choose between the two placements.
    return hasWorkflowActions || (order.qrData && !order.qrData->isEmpty()) ? PrintPlacement::iconGroup
                                                                             : PrintPlacement::button;
}

// The driver offer for a sub-order is a fallback: it appears only when the workflow gives no
// action at all and no driver is assigned yet.
bool offersSubOrderDriver(const OrderEntity& order, const std::vector<OrderAction>& actions)
{
    return actions.empty() && !order.hasAssignedDriver() && subOrderTakesDriver(order);
}

bool subOrderTakesDriver(const OrderEntity& order)
{
    if (order.type != OrderType::subOrder) {
        return false;
    }
    // Statuses not listed, including any added later, refuse a driver through the default branch.
    switch (order.wireStatus()) {
    case OrderStatus::waitingForAssignment:
    case OrderStatus::pending:
    case OrderStatus::processing:
    case OrderStatus::readyForPickup:
    case OrderStatus::assignment:
        return true;
    default:
        return false;
    }
}

// Only the availability check of an order that is not on site needs the detail view. For an
// on-site order the same action creates sub-orders and can run elsewhere.
bool runsOutsideDetail(const OrderEntity& order, OrderAction action)
{
    return !(action == OrderAction::checkAvailability && !onSite(order));
}

bool offersAvailabilityCheck(const OrderEntity& order)
{
    const OrderStatus status = order.wireStatus();
    return order.type == OrderType::order && !onSite(order) &&
           (status == OrderStatus::pending || status == OrderStatus::placed);
}

bool showsAvailabilityHint(const OrderEntity& order, bool checking)
{
    return !checking && offersAvailabilityCheck(order);
}

// Builds the request from the confirmed entries and derives one overall word for them. For items
// wanting 3 and 1, confirming 3 and 1 gives full_available, 2 and 1 gives partial_available, and
// so does confirming just one of the two entries.
ConfirmAvailabilityParams availabilityParams(const OrderEntity& order, const std::vector<ItemAvailability>& confirmed)
{
    ConfirmAvailabilityParams params;
    params.orderId = order.id;
    // Equal counts are the first condition for a full match; the loop can then only turn this
    // false, never back to true.
    bool whole = confirmed.size() == order.items.size();
    for (const ItemAvailability& entry : confirmed) {
        whole = whole && entry.quantity >= entry.item.quantity;
        // The line id is preferred because it identifies the order line; the item id stands in
        // when there is none.
        params.items.push_back(Json{{"item_id", entry.item.lineId.value_or(entry.item.id)}, {"quantity", entry.quantity}});
    }
    // Emptiness must be tested first: with no order items and no entries the counts match, and
    // whole would still be true.
    params.availability = confirmed.empty() ? QStringLiteral("not_available")
                          : whole           ? QStringLiteral("full_available")
                                            : QStringLiteral("partial_available");
    return params;
}

// The type is passed with the id because a main order and a sub-order may share an id, and one
// must not show the other as busy.
bool isRunning(const OperationFlow& flow, const QString& key, const OrderEntity& order)
{
    return flow.isBusyWith(key, order.type, order.id);
}

// Moves the first action that is not secondary to the front and keeps the rest in their given
// order. For example, assignOrderDriver followed by complete becomes complete, then
// assignOrderDriver, since a driver action in a list of two is secondary.
std::vector<OrderAction> leadFirst(const OrderEntity& order, const std::vector<OrderAction>& actions)
{
    // The fallback below dereferences the first element, so an empty list must leave here.
    if (actions.empty()) {
        return actions;
    }
    auto lead = std::find_if(actions.begin(), actions.end(),
                             [&](OrderAction a) { return !isSecondaryOrderAction(order, a, actions); });
    // When every action is secondary the first one leads, which leaves the list as it was.
    if (lead == actions.end()) {
        lead = actions.begin();
    }
    std::vector<OrderAction> ordered{*lead};
    for (auto it = actions.begin(); it != actions.end(); ++it) {
        if (it != lead) {
            ordered.push_back(*it);
        }
    }
    return ordered;
}

// Identifies a row within the list. The type is part of an order's key because ids may repeat
// across types, and the day prefix keeps dividers apart from orders.
QString OrdersListRow::key() const
{
    if (order) {
        return orderTypeWire(order->type) + u':' + QString::number(order->id);
    }
    return QStringLiteral("day:") + divider;
}

std::vector<OrdersListRow> groupOrdersByDay(const std::vector<OrderRef>& orders, const QDateTime& now, bool arabic)
{
    return groupOrdersByDay(orders, [&](const OrderEntity& order) { return orderDayLabel(order.createdAt, now, arabic); });
}

// Inserts a divider whenever the label differs from that of the order before it. Input is neither
// sorted nor regrouped, so labels A, A, B, A yield three dividers with the keys A, B and A#2. The
// order references must not be null.
std::vector<OrdersListRow> groupOrdersByDay(const std::vector<OrderRef>& orders,
                                            const std::function<QString(const OrderEntity&)>& labelOf)
{
    std::vector<OrdersListRow> rows;
    rows.reserve(orders.size() + 4);
    QString previous;
    // Needed because previous starts out empty: without it a first order with an empty label would
    // get no divider.
    bool first = true;
    std::set<QString> used;
    for (const OrderRef& order : orders) {
        const QString label = labelOf(*order);
        if (first || label != previous) {
            // A divider's key is its label; a label seen again later in the
            // list (an unsorted page) still gets a key of its own.
            QString key = label;
            for (int n = 2; used.count(key); ++n) {
                key = label + u'#' + QString::number(n);
            }
            used.insert(key);
            rows.push_back(OrdersListRow{key, nullptr});
            // Holds the plain label and not the numbered key; comparing against A#2 would open a
            // new divider for every further order labelled A.
            previous = label;
            first = false;
        }
        rows.push_back(OrdersListRow{QString(), order});
    }
    return rows;
}

// Merges both lists into one board, oldest first, dropping repeats and orders whose status is not
// pending, placed or processing. The status alone decides the section, not the list an order came
// from. An order present in both lists is taken from processing, which is read first.
KitchenSections kitchenSections(const std::vector<OrderRef>& processing, const std::vector<OrderRef>& pending)
{
    // Each order's instant and status read once, not at every comparison.
    struct Keyed {
        qint64 created;
        qint64 id;
        bool preparing;
        // Points into the caller's vectors, which stay unchanged during the call, so sorting moves
        // small records and not the order references.
        const OrderRef* order;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(processing.size() + pending.size());
    std::unordered_set<qint64> seen;
    seen.reserve(processing.size() + pending.size());
    // A board holds a handful of distinct status texts: compare with the
    // ones met so far instead of hashing each order's text.
    struct Met {
        QString text;
        OrderStatus status;
    };
    std::vector<Met> met;
    const auto statusOf = [&met](const QString& text) {
        for (const Met& known : met) {
            // Exact units, as the status map itself matches them.
            if (known.text.size() == text.size() &&
                (known.text.constData() == text.constData() ||
                 std::memcmp(known.text.constData(), text.constData(), size_t(text.size()) * sizeof(QChar)) == 0)) {
                return known.status;
            }
        }
        const OrderStatus status = OrderStatuses::fromWire(text);
        // The cap keeps the linear search short. Texts beyond the first sixteen are still resolved
        // correctly, only converted anew each time.
        if (met.size() < 16) {
            met.push_back(Met{text, status});
        }
        return status;
    };
    for (const auto* list : {&processing, &pending}) {
        for (const OrderRef& order : *list) {
            const OrderStatus status = statusOf(order->status);
            if (status != OrderStatus::pending && status != OrderStatus::placed && status != OrderStatus::processing) {
                continue;
            }
            // (type, id): a main order and a sub-order may share an id.
            if (seen.insert(order->id * 2 + (order->type == OrderType::subOrder ? 1 : 0)).second) {
                // Doubling the id leaves the lowest bit for the type: id 7 becomes 14 for a main
                // order and 15 for a sub-order. The status filter runs before this, so a copy that
                // was filtered out does not block a later copy that qualifies.
                keyed.push_back(Keyed{order->createdAt.toMSecsSinceEpoch(), order->id, status == OrderStatus::processing, &order});
            }
        }
    }
    // The id settles equal creation times, so cards do not swap places between refreshes. A main
    // order and a sub-order equal in both keep their input order.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        return a.created != b.created ? a.created < b.created : a.id < b.id;
    });
    KitchenSections sections;
    sections.all.reserve(keyed.size());
    // Walking the sorted records once gives all three lists the same oldest-first order.
    for (const Keyed& entry : keyed) {
        (entry.preparing ? sections.preparing : sections.newer).push_back(*entry.order);
        sections.all.push_back(*entry.order);
    }
    return sections;
}

// Puts each card, in input order, into the column that currently ends highest up. With heights
// 100, 50 and 30 in two columns, the first two start at 0 in columns 0 and 1, and the third goes
// to column 1 at 50 plus the gap. A column count below one is treated as one.
std::vector<KitchenPlacement> kitchenMasonry(const std::vector<double>& heights, int columns)
{
    std::vector<double> tops(size_t(std::max(1, columns)), 0.0);
    std::vector<KitchenPlacement> placements;
    placements.reserve(heights.size());
    for (const double height : heights) {
        size_t shortest = 0;
        for (size_t c = 1; c < tops.size(); ++c) {
            // The strict comparison sends ties to the leftmost column, so the first row fills in
            // reading order of the column index.
            if (tops[c] < tops[shortest]) {
                shortest = c;
            }
        }
        placements.push_back(KitchenPlacement{int(shortest), tops[shortest]});
        tops[shortest] += height + kKitchenGap;
    }
    return placements;
}

double kitchenMasonryHeight(const std::vector<double>& heights, int columns)
{
    const std::vector<KitchenPlacement> placed = kitchenMasonry(heights, columns);
    double height = 0;
    for (size_t i = 0; i < placed.size(); ++i) {
        // Measured from the cards and not from the running column ends, which include a gap after
        // the last card. No cards gives a height of 0.
        height = std::max(height, placed[i].top + heights[i]);
    }
    return height;
}

KitchenGeometry kitchenGeometry(double width)
{
    KitchenGeometry geometry;
    geometry.inner = width - 32;
    // The gap is added once because n columns have only n - 1 gaps between them, so each column
    // with one gap must cover 312. An inner width plus gap of 1000 therefore gives 3 columns. The
    // lower bound of one also keeps the division below from dividing by zero.
    geometry.columns = std::clamp(int(std::floor((geometry.inner + kKitchenGap) / 312)), 1, 99);
    // Rounding down keeps the cards and their gaps within the inner width; a remainder smaller
    // than one unit per column is left over.
    geometry.cardWidth = std::floor((geometry.inner - (geometry.columns - 1) * kKitchenGap) / geometry.columns);
    return geometry;
}

// The limits belong to the higher level: 14 minutes is info, 15 is warning, 29 is still warning
// and 30 is danger.
OrderTone kitchenWaitTone(qint64 minutes)
{
    return minutes < 15 ? OrderTone::info : minutes < 30 ? OrderTone::warning : OrderTone::danger;
}

// A vertical movement wins over a horizontal one and is not mirrored; only the horizontal part
// changes sign in right-to-left layouts.
int kitchenRowWheelDelta(QPoint angleDelta, bool rtl)
{
    if (angleDelta.y() != 0) {
        return angleDelta.y();
    }
    return rtl ? -angleDelta.x() : angleDelta.x();
}

// A count below one gives the bare word without a number. Arabic picks its form from the last two
// digits, so 103 takes the form of 3 and 111 that of 11.
QString kitchenMoreItemsLabel(int count, bool arabic)
{
    if (count < 1) {
        return pick(arabic, "More", "المزيد");
    }
    if (!arabic) {
        return count == 1 ? QStringLiteral("+ 1 more item") : QStringLiteral("+ %1 more items").arg(count);
    }
    // The Arabic plural forms: one, two, few (3–10), many (11–99), other.
    const int rest = count % 100;
    // One and two are compared with the full count and not with the remainder, so 101 and 102 fall
    // through to the last form, as does 100.
    if (count == 1) {
        return QStringLiteral("+ صنف آخر");
    }
    if (count == 2) {
        return QStringLiteral("+ صنفان آخران");
    }
    if (rest >= 3 && rest <= 10) {
        return QStringLiteral("+ %1 أصناف أخرى").arg(count);
    }
    if (rest >= 11) {
        return QStringLiteral("+ %1 صنفًا آخر").arg(count);
    }
    return QStringLiteral("+ %1 صنف آخر").arg(count);
}

// Condenses where the next page would start into one comparable text. No value means there is no
// page metadata at all, which differs from metadata whose links are all absent: that gives three
// bare separators.
std::optional<QString> pagePosition(const OrderPage& list)
{
    const PageMetaPtr meta = list.meta();
    if (!meta) {
        return std::nullopt;
    }
    const auto* orders = dynamic_cast<const OrderPaginationEntity*>(meta.get());
    // The separators are kept even when the metadata is not of the orders type, so both kinds
    // produce four fields and compare evenly.
    return meta->nextPageUrl().value_or(QString()) + u'|' + meta->nextCursor().value_or(QString()) + u'|' +
           (orders ? orders->ordersNext.value_or(QString()) + u'|' + orders->subOrdersNext.value_or(QString())
                   : QStringLiteral("|"));
}

// One step of a small state machine; feed each result back as previous. It remembers the position
// when loading more begins and, once loading ends, reports a stall if the position has not moved.
// A list that is not loaded resets everything.
KitchenPaging kitchenPagingStep(const KitchenPaging& previous, const OrderPage& list)
{
    if (!list.isLoaded()) {
        return {};
    }
    if (list.isLoadingMore()) {
        // The position is taken once per load and then held, since a later step during the same
        // load must not overwrite the starting point.
        return {previous.pagingFrom ? previous.pagingFrom : pagePosition(list), previous.stalled};
    }
    // No load was being tracked, so there is nothing to compare and the earlier verdict stands.
    if (!previous.pagingFrom) {
        return {std::nullopt, previous.stalled};
    }
    return {std::nullopt, previous.pagingFrom == pagePosition(list)};
}

QString orderDriverName(const std::optional<Json>& driver)
{
    if (!driver || !driver->is_object()) {
        return {};
    }
    const auto name = driver->find("name");
    return name != driver->end() && name->is_string() ? QString::fromStdString(name->get<std::string>()).trimmed() : QString();
}

// Tries phone_number before phone and moves on when a value is null or blank after trimming.
// Unlike the name, the value need not be a JSON string, as it goes through jsonAsText.
QString orderDriverPhone(const Json& driver)
{
    if (!driver.is_object()) {
        return {};
    }
    for (const char* key : {"phone_number", "phone"}) {
        const auto found = driver.find(key);
        if (found != driver.end() && !found->is_null()) {
            const QString text = jsonAsText(*found).trimmed();
            if (!text.isEmpty()) {
                return text;
            }
        }
    }
    return {};
}

// Without QR data nothing is shown. A sub-order shows its code only while it has no waybill link,
// whatever the page size; for a main order the page size decides which conditions apply.
bool showsPickupQr(const OrderEntity& order, bool compactPage)
{
    if (!order.qrData || order.qrData->isEmpty()) {
        return false;
    }
    if (const SubOrderDetails* sub = order.sub()) {
        return !sub->waybillFileLink || sub->waybillFileLink->isEmpty();
    }
    const MainOrderDetails* main = order.main();
    if (!main) {
        return false;
    }
    if (!compactPage) {
        return !order.isStorePickUp();
    }
    // The compact page is stricter than the wide one about status and waybill, but does not look
    // at store pickup.
    return order.wireStatus() == OrderStatus::readyForPickup && (!main->waybillFileLink || main->waybillFileLink->isEmpty());
}

// Three actions have fixed texts, which replace the backend message. Any other action, or none,
// gets the general title with the backend message as its body.
OrderOutcomeCopy orderOutcomeCopy(const std::optional<QString>& action, const BilingualText& backendMessage)
{
    const QString key = action.value_or(QString());
    if (key == QLatin1String("check_availability")) {
        return {OrdersTexts::orderConfirmed(), OrdersTexts::orderConfirmedMessage()};
    }
    if (key == QLatin1String("complete")) {
        return {OrdersTexts::orderCompleted(), OrdersTexts::orderCompletedMessage()};
    }
    if (key == QLatin1String("accept_whole_order")) {
        return {OrdersTexts::orderAccepted(), OrdersTexts::orderAcceptedMessage()};
    }
    return {OrdersTexts::done(), backendMessage};
}

// An absent action still opens the sheet on a compact page, because only the two named actions are
// excluded.
bool opensSuccessSheet(const std::optional<QString>& action, bool compact)
{
    const QString key = action.value_or(QString());
    return compact && key != QLatin1String("complete") && key != QLatin1String("accept_whole_order");
}

// Chip order is display order. The compact card returns early with status, parent and a bare item
// count, while the full card leaves the status out and adds payment, kind and shipping.
std::vector<OrderCardChip> orderCardChips(const OrderEntity& order, bool arabic, bool compact)
{
    std::vector<OrderCardChip> chips;
    const MainOrderDetails* main = order.main();
    const SubOrderDetails* sub = order.sub();
    // Appends at the moment it is called, so its place among the chips depends on where each
    // layout calls it. It adds nothing without a parent summary with a positive id.
    const auto parent = [&] {
        if (sub && sub->parentSummary && sub->parentSummary->id > 0) {
            chips.push_back({parentOrderRef(*sub->parentSummary, arabic), OrderTone::outline, QStringLiteral("tree")});
        }
    };
    const QString count = QString::number(order.items.size());
    if (compact) {
        chips.push_back({localizedStatusLabel(nullptr, order.localizedStatus, order.status, arabic),
                         toneOf(chipToneForStatus(order.status)), QString()});
        parent();
        chips.push_back({count, OrderTone::outline, QStringLiteral("parcel")});
        return chips;
    }
    if (main) {
        const bool card = main->paymentMethod.trimmed() == QLatin1String("visa");
        chips.push_back({paymentMethodLabel(main->paymentMethod, arabic, true), paymentMethodTone(main->paymentMethod),
                         card ? QStringLiteral("creditCard") : QStringLiteral("banknote")});
    }
    chips.push_back({orderKindLabel(order, arabic), orderKindTone(order), QStringLiteral("parcel")});
    parent();
    if (main && main->shippingMethod && !main->shippingMethod->trimmed().isEmpty()) {
        chips.push_back({shippingMethodLabel(main->shippingMethod, arabic, true), shippingMethodTone(main->shippingMethod),
                         QStringLiteral("truck")});
    }
    const BilingualText items = OrdersTexts::items();
    chips.push_back({count + u' ' + (arabic ? items.ar : items.en), OrderTone::outline,
                     QStringLiteral("parcel")});
    return chips;
}

std::vector<OrderCardChip> orderDetailMetaChips(const OrderEntity& order, bool arabic)
{
    std::vector<OrderCardChip> chips;
    chips.push_back({localizedStatusLabel(nullptr, order.localizedStatus, order.status, arabic),
                     toneOf(chipToneForStatus(order.status)), QString()});
    const MainOrderDetails* main = order.main();
    const SubOrderDetails* sub = order.sub();
    // A sub-order has no payment method of its own here and borrows its parent's; with no parent
    // summary the chip is left out.
    std::optional<QString> payment;
    if (main) {
        payment = main->paymentMethod;
    } else if (sub && sub->parentSummary) {
        payment = sub->parentSummary->paymentMethod;
    }
    if (payment && !payment->trimmed().isEmpty()) {
        const bool card = *payment == QLatin1String("visa");
        chips.push_back({paymentMethodLabel(payment, arabic, true), paymentMethodTone(payment),
                         card ? QStringLiteral("creditCard") : QStringLiteral("banknote")});
    }
    if (main && main->shippingMethod && !main->shippingMethod->trimmed().isEmpty()) {
        chips.push_back({shippingMethodLabel(main->shippingMethod, arabic, true), shippingMethodTone(main->shippingMethod),
                         QStringLiteral("truck")});
    }
    if (main || sub) {
        // A main order shows where it is picked up, a sub-order where it is going. The test above
        // guarantees that sub is set when main is not.
        const BilingualText& name = main ? main->pickupLocation.name : sub->destination.name;
        // An empty Arabic name falls back to the English one; if that is empty too, no chip is
        // added.
        const QString shown = arabic && !name.ar.isEmpty() ? name.ar : name.en;
        if (!shown.isEmpty()) {
            chips.push_back({shown, OrderTone::outline, QStringLiteral("pin")});
        }
    }
    return chips;
}

} // namespace zarvo
