/*
 * Turns order and section entities into the decisions, texts and links that the delivery screens
 * show. Wire statuses and driver assignment are reduced to small answers (an on-site path, a
 * section action, an action bar rule), which the views can then render without looking at statuses
 * again. The functions work from their arguments and keep no mutable state between calls, so the
 * lists passed in must already be the current ones. Some functions form pairs that have to agree:
 * filter values are written and read with the same keys, and links are built in the shapes that
 * the link check accepts.
 */
#include "features/orders_delivery/view/delivery_rules.h"
#include "core/helpers/json_reader.h"

#include "ui/common/date_helpers.h"
#include "ui/common/text_helpers.h"

#include <QRegularExpression>
#include <QUrlQuery>
#include <algorithm>
#include <cmath>
#include <set>

namespace zarvo::delivery {

namespace {

bool isOnSiteOrder(const OrderEntity& order) { return isOnSite(order); }

OrderStatus statusOf(const OrderEntity& order) { return wireStatusOf(order); }

// Visits the entries with an action first, then the others. The destination and location options
// keep the first copy they see, so this order also decides the order of those options. Both list
// pointers are dereferenced unchecked and must be set.
template <class F>
void eachOrderAndGroup(const OrdersDeliveryState& state, F&& visit)
{
    for (const EntryListPtr& list : {state.ordersWithAction, state.ordersWithoutAction}) {
        for (const Entry& entry : *list) {
            visit(entry);
        }
    }
}

} // namespace

// ------------------------------------------------------------ targets

OnSitePath onSitePathOf(const QString& statusWire, int subOrderCount)
{
    const OrderStatus status = OrderStatuses::fromWire(statusWire);
    // Having sections outranks the status: a pending order with 2 sections is split, while a
    // pending order with none is undecided. The two section statuses mean split even when the
    // count is 0.
    if (subOrderCount > 0 || status == OrderStatus::subProcessing || status == OrderStatus::subPending) {
        return OnSitePath::split;
    }
    return status == OrderStatus::pending ? OnSitePath::undecided : OnSitePath::whole;
}

// An empty result means the order is not on site at all. Comparing it with a path is still valid:
// an empty optional equals no path, so isWholeOnSite answers false for such an order.
std::optional<OnSitePath> onSitePath(const OrderEntity& order)
{
    if (!isOnSiteOrder(order)) {
        return std::nullopt;
    }
    return onSitePathOf(statusEn(order).value_or(QString()), int(mainOf(order).subOrders.items.size()));
}

bool isWholeOnSite(const OrderEntity& order) { return onSitePath(order) == OnSitePath::whole; }
// The three checks below split a whole on-site order by status: processing waits, ready for pickup
// can be picked up, picked up can be completed. At most one holds at a time, and for other
// statuses none does.
bool isWholeAwaitingReady(const OrderEntity& order) { return isWholeOnSite(order) && statusOf(order) == OrderStatus::processing; }
bool canPickUpWhole(const OrderEntity& order) { return isWholeOnSite(order) && statusOf(order) == OrderStatus::readyForPickup; }
bool canCompleteWhole(const OrderEntity& order) { return isWholeOnSite(order) && statusOf(order) == OrderStatus::pickedUp; }

DeliveryOrderTarget deliveryTargetFor(const OrderEntity& order)
{
    const std::optional<OnSitePath> path = onSitePath(order);
    // The on-site page takes split and undecided orders. A whole on-site order is handled like an
    // ordinary delivery, so it opens the details page together with the orders that are not on
    // site.
    return path && *path != OnSitePath::whole ? DeliveryOrderTarget::onSitePage : DeliveryOrderTarget::details;
}

int onSiteDoneCount(const SubOrderList& subs)
{
    // Sections are dereferenced directly, here and in the sorts below, so a list must not hold
    // null pointers.
    return int(std::count_if(subs.begin(), subs.end(),
                             [](const SubOrderPtr& sub) { return wireStatusOf(*sub) == OrderStatus::complete; }));
}

bool onSiteAllDone(const std::optional<SubOrderList>& subs)
{
    // A missing list and an empty one both answer false. Without the empty check, 0 done out of 0
    // would count as finished.
    return subs && !subs->empty() && onSiteDoneCount(*subs) == int(subs->size());
}

SubOrderList sortedById(const SubOrderList& subs)
{
    // Sorts a copy, so the caller's list keeps its order. The stable sort leaves sections with
    // equal ids in their original sequence.
    SubOrderList out = subs;
    std::stable_sort(out.begin(), out.end(), [](const SubOrderPtr& a, const SubOrderPtr& b) { return a->id < b->id; });
    return out;
}

// ------------------------------------------------------------ on-site groups

SubOrderList actionableFirst(SubOrderList subs)
{
    // Unfinished sections come first, and each half is ordered by id: 5 (complete), 9, 2 becomes
    // 2, 9, 5. The completion test must come before the id test, otherwise a finished section with
    // a low id would stay on top.
    std::stable_sort(subs.begin(), subs.end(), [](const SubOrderPtr& a, const SubOrderPtr& b) {
        const bool aDone = wireStatusOf(*a) == OrderStatus::complete;
        const bool bDone = wireStatusOf(*b) == OrderStatus::complete;
        if (aDone != bDone) {
            return !aDone;
        }
        return a->id < b->id;
    });
    return subs;
}

DriverGroups groupByDriver(const SubOrderList& subs)
{
    DriverGroups out;
    for (const SubOrderPtr& sub : subs) {
        // Your own assignment is tested before the driver, because a section assigned to you may
        // carry a driver as well and would otherwise land among the others. Each section goes into
        // exactly one group.
        if (driverPartOf(*sub).isAssignedToYou) {
            out.mine.push_back(sub);
        } else if (driverPartOf(*sub).driver) {
            out.others.push_back(sub);
        } else {
            out.noDriver.push_back(sub);
        }
    }
    // Only your own sections are reordered. The other two groups keep the order of the input.
    out.mine = actionableFirst(std::move(out.mine));
    return out;
}

QString sectionDriverLabel(const OrderEntity& sub, bool arabic)
{
    if (driverPartOf(sub).driver && !driverPartOf(sub).driver->name.isEmpty()) {
        return driverPartOf(sub).driver->name;
    }
    if (driverPartOf(sub).isAssignedToYou || driverPartOf(sub).driver) {
        return pick(arabic, "Another driver", "سائق آخر");
    }
    return pick(arabic, "No driver assigned", "لم يُعيَّن سائق");
}

SectionAction sectionActionOf(const OrderEntity& sub)
{
    const OrderStatus status = wireStatusOf(sub);
    const bool done = status == OrderStatus::complete;
    // The order of these checks matters. A section that is not yours is reported as another
    // driver's before its status is looked at, so a canceled one is otherDriver, not stopped.
    // Completion is exempt, so a finished section shows as completed whoever carried it.
    if (!driverPartOf(sub).isAssignedToYou && !done) {
        return SectionAction::otherDriver;
    }
    // The exception for completed sections keeps a delivered section from being reported as
    // stopped.
    if (isFinishedStatus(status) && !done) {
        return SectionAction::stopped;
    }
    if (done) {
        return SectionAction::completed;
    }
    if (status == OrderStatus::processing) {
        return SectionAction::waiting;
    }
    if (status == OrderStatus::readyForPickup) {
        return SectionAction::pickUp;
    }
    // Everything still open that is neither processing nor ready for pickup ends here, for
    // instance picked up or on the way.
    return SectionAction::complete;
}

// ------------------------------------------------------------ texts

QString shippingMethodLabel(ShippingMethod method, bool arabic)
{
    // There is no default branch, so a compiler that checks enum switches can point out a new
    // method without a label. The return after the switch covers values outside the enum.
    switch (method) {
    case ShippingMethod::homeDelivery:
    case ShippingMethod::shipping: return pick(arabic, "Home Delivery", "توصيل للعميل");
    case ShippingMethod::storePickup: return pick(arabic, " Store Pickup ", "استلام من المتجر");
    case ShippingMethod::onSiteDelivery: return pick(arabic, "On Site Delivery", "التوصيل في الموقع");
    case ShippingMethod::subOrder: return pick(arabic, "Sub-Order", "طلب فرعي");
    }
    return {};
}

// These names are identifiers, not display text: filterFields uses them as option values, and they
// come back through parseFilterValues into the shipping method filter. Renaming one changes what
// that filter holds.
QString shippingMethodName(ShippingMethod method)
{
    switch (method) {
    case ShippingMethod::homeDelivery: return QStringLiteral("homeDelivery");
    case ShippingMethod::storePickup: return QStringLiteral("storePickup");
    case ShippingMethod::onSiteDelivery: return QStringLiteral("onSiteDelivery");
    case ShippingMethod::shipping: return QStringLiteral("shipping");
    case ShippingMethod::subOrder: return QStringLiteral("subOrder");
    }
    return {};
}

namespace {

QString statusShown(const QString& en, const QString& local, const QString& language)
{
    // The back-end's own text in the language; the built-in one only when it gave none.
    if (!local.trimmed().isEmpty()) {
        // Trimming serves only the blank test; the text is returned exactly as it was sent.
        return local;
    }
    // The built-in labels exist in two languages, so every language other than "en" gets the
    // Arabic one. An empty English status is passed on as no status and shows as a dash.
    return statusLabel(en.isEmpty() ? std::nullopt : std::optional<QString>(en), language != QLatin1String("en"));
}

} // namespace

QString statusText(const Json& localized, const QString& language)
{
    return statusShown(textIn(localized, QStringLiteral("en")), textIn(localized, language), language);
}

QString statusText(const QMap<QString, QString>& localized, const QString& language)
{
    return statusShown(textIn(localized, QStringLiteral("en")), textIn(localized, language), language);
}

QString statusLabel(const std::optional<QString>& statusEn, bool arabic)
{
    if (!statusEn) {
        return QStringLiteral("—");
    }
    switch (OrderStatuses::fromWire(*statusEn)) {
    case OrderStatus::pickedUp: return pick(arabic, "Picked Up", "تم الاستلام");
    case OrderStatus::onTheWay: return pick(arabic, "On The Way", "في الطريق");
    case OrderStatus::readyForPickup: return pick(arabic, "Ready For Pickup", "جاهز للاستلام");
    case OrderStatus::complete: return pick(arabic, "Delivered", "تم التسليم");
    case OrderStatus::holded: return pick(arabic, "On Hold", "معلق");
    case OrderStatus::canceled: return pick(arabic, "Canceled", "ملغى");
    case OrderStatus::processing: return pick(arabic, "Processing", "جارٍ المعالجة");
    // A status without a label of its own is shown as its wire text, in both languages.
    default: return *statusEn;
    }
}

OrderChipTone statusTone(const std::optional<QString>& statusEn) { return chipToneForStatus(statusEn.value_or(QString())); }

QString methodLabel(const QString& method, bool arabic)
{
    // Matches the exact wire words, where "credit" stands for a card payment. Any other method is
    // returned unchanged, so a new one shows under its own name.
    if (method == QLatin1String("cash")) {
        return pick(arabic, "Cash", "نقدا");
    }
    if (method == QLatin1String("credit")) {
        return pick(arabic, "Card", "بطاقة");
    }
    return method;
}

QString subRef(qint64 id, bool arabic)
{
    return u'#' + orderNumberText(id, true, pick(arabic, "ORD", "طلب"), pick(arabic, "SUB", "فرعي"));
}

QString referenceText(const QString& reference, bool arabic)
{
    const QString text = u'#' + reference;
    // Isolating the text keeps the hash sign and the reference in left-to-right order when they
    // stand inside Arabic text.
    return arabic ? ltrIsolate(text) : text;
}

QString orderPageTitle(const OrderEntity* order, const OrderEntity* sub, bool arabic)
{
    // The order wins when both pointers are given. Either may be null, and an order without a
    // reference gets the bare word, so no lone hash sign appears in the title.
    if (order) {
        return orderReferenceOf(*order).isEmpty()
                   ? pick(arabic, "Order", "طلب")
                   : pick(arabic, "Order", "طلب") + u' ' + referenceText(orderReferenceOf(*order), arabic);
    }
    if (sub) {
        return subRef(sub->id, arabic);
    }
    return pick(arabic, "Sub-Order", "طلب فرعي");
}

QString addressText(const OrderAddress& address, bool arabic)
{
    const QString city = arabic ? address.city.ar : address.city.en;
    const QString district = arabic ? address.district.ar : address.district.en;
    return city + QStringLiteral(" — ") + district;
}

std::optional<QString> shortTimestamp(const QString& wire, bool arabic)
{
    const std::optional<QDateTime> parsed = parseLocalTimestamp(wire);
    // Text that cannot be read as a timestamp gives no value, so the caller can tell it apart from
    // a formatted time.
    if (!parsed) {
        return std::nullopt;
    }
    return localizedDate(arabic, *parsed,
                         {QStringLiteral("M"), QStringLiteral(" "), QStringLiteral("d"), QStringLiteral(", "), QStringLiteral("h"),
                          QStringLiteral(":"), QStringLiteral("nn"), QStringLiteral(" "), QStringLiteral("am")});
}

QString textIn(const QMap<QString, QString>& map, const QString& language) { return map.value(language); }

QString locationName(const OrderLocationEntity& location, const QString& language) { return location.name.of(language); }

QString sourceText(const OrderShipping& shipping, const QString& language, bool arabic, bool nameOnly)
{
    const QString name = locationName(shipping.pickupLocation, language);
    // The short form is the name alone; the long form adds city and district in the screen's
    // language.
    return nameOnly ? name : name + QStringLiteral(", ") + addressText(shipping.pickupLocation.address, arabic);
}

QString destText(const OrderShipping& shipping, const QString& language, bool arabic, bool nameOnly, bool showName)
{
    const QString name = locationName(shipping.dropoffLocation, language);
    // nameOnly takes precedence over showName: with nameOnly set, the name is returned even if
    // showName is false. Otherwise showName decides whether the name precedes the address.
    if (nameOnly) {
        return name;
    }
    const QString address = addressText(shipping.dropoffLocation.address, arabic);
    return showName ? name + QStringLiteral(", ") + address : address;
}

// ------------------------------------------------------------ time left

std::optional<qint64> deliveryDifferenceMicros(const DeliveryTimeSlotEntity& period, const QDateTime& now)
{
    const std::optional<QDateTime> end = parseLocalTimestamp(period.end.value_or(QString()));
    if (!end) {
        return std::nullopt;
    }
    // Positive before the slot ends and negative after it. The clock is read in milliseconds and
    // scaled up, so the result is always a multiple of 1000 microseconds.
    return (end->toMSecsSinceEpoch() - now.toMSecsSinceEpoch()) * 1000;
}

TimerUrgency timerUrgencyFor(qint64 differenceMicros)
{
    if (differenceMicros < 0) {
        return TimerUrgency::overdue;
    }
    // The limit is one microsecond short of 30 minutes. Exactly 30 minutes left (1,800,000,000) is
    // still normal, 29:59.999 is a warning, and so is exactly 0, because only negative values are
    // overdue.
    return differenceMicros > 1'799'999'999 ? TimerUrgency::normal : TimerUrgency::warning;
}

QString timeLeftText(qint64 differenceMicros, bool arabic)
{
    // The sign is dropped here and returns only as the "Delayed" prefix. For example,
    // -3,725,000,000 microseconds is 3725 seconds, so h = 1, m = 2, s = 5 and the text is "Delayed
    // 1:02:05".
    const qint64 seconds = std::llabs(differenceMicros) / 1'000'000;
    const qint64 h = seconds / 3600;
    const qint64 m = (seconds / 60) % 60;
    const qint64 s = seconds % 60;
    const auto two = [](qint64 v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    // Hours appear only when there are some, and without padding: 125 seconds reads "02:05".
    // Fractions of a second are cut off, so half a second late reads "Delayed 00:00".
    const QString clock = h == 0 ? QString(two(m) + u':' + two(s)) : QString(QString::number(h) + u':' + two(m) + u':' + two(s));
    return differenceMicros < 0 ? pick(arabic, "Delayed ", "متأخر ") + clock : clock;
}

// Either an end time or a display text is enough, so a true answer does not promise that
// deliveryDifferenceMicros can compute a value.
bool showsTimeLeft(const OrderEntity& order) { return !hasNoAction(order) && order.main() && (order.main()->deliveryTimeSlot.end || order.main()->deliveryTimeSlot.display); }

// ------------------------------------------------------------ cards

AmountBadgeKind amountBadgeKind(const OrderEntity& order)
{
    const bool paid = isPaid(order);
    // Collecting needs an order that is both unpaid and collectible. An unpaid order that is not
    // collectible gets the plain badge, so it is not mistaken for a paid one.
    if (!paid && isPaymentCollectible(order)) {
        return AmountBadgeKind::collect;
    }
    return paid ? AmountBadgeKind::paid : AmountBadgeKind::plain;
}

bool BandModel::anySelected() const
{
    return std::any_of(rows.begin(), rows.end(), [](const BandRow& row) { return row.selected; });
}

QString deliveredOf(int delivered, int total, bool arabic)
{
    return arabic ? QStringLiteral("تم تسليم %1 من %2").arg(delivered).arg(total)
                  : QStringLiteral("%1 of %2 delivered").arg(delivered).arg(total);
}

// The counts cover all sections of the order, while the rows list only yours. With 5 sections, 2
// delivered and 3 yours, the text is "2 of 5 delivered", progress is 0.4, and three rows are
// followed by a "+2" row.
BandModel orderBand(const OrderEntity& order, bool arabic, const QString& language)
{
    BandModel band;
    band.key = QStringLiteral("sections-%1").arg(order.id);
    const int total = int(mainOf(order).subOrders.items.size());
    const int delivered = onSiteDoneCount(mainOf(order).subOrders.items);
    band.text = deliveredOf(delivered, total, arabic);
    // An order without sections has progress 0; dividing would give 0/0, which is not a number.
    band.progress = total > 0 ? double(delivered) / double(total) : 0;
    int mine = 0;
    for (const SubOrderPtr& sub : mainOf(order).subOrders.items) {
        if (!driverPartOf(*sub).isAssignedToYou) {
            continue;
        }
        ++mine;
        // Rows of an order's band are never selected and carry no section, unlike those of
        // groupBand. A section without shipping gets an empty location name.
        band.rows.push_back(BandRow{subRef(sub->id, arabic),
                                    driverPartOf(*sub).shipping ? locationName(driverPartOf(*sub).shipping->pickupLocation, language) : QString(),
                                    statusEn(*sub), statusText(driverPartOf(*sub).localizedStatus, language), false, nullptr});
    }
    if (total > mine) {
        // The remaining sections share one row with no status and no section behind it.
        band.rows.push_back(BandRow{QStringLiteral("+%1").arg(total - mine),
                                    pick(arabic, "Assigned to other drivers", "مسندة لسائقين آخرين"), std::nullopt, {},
                                    false, nullptr});
    }
    return band;
}

BandModel groupBand(const SubGroup& group, std::optional<qint64> selectedSub, bool arabic, const QString& language)
{
    BandModel band;
    // This prefix differs from the one in orderBand, so a group and an order cannot produce the
    // same key.
    band.key = QStringLiteral("subs-") + group.referenceNumber;
    const int total = int(group.orders.size());
    const int delivered = onSiteDoneCount(group.orders);
    band.text = deliveredOf(delivered, total, arabic);
    band.progress = total > 0 ? double(delivered) / double(total) : 0;
    for (const SubOrderPtr& sub : group.orders) {
        // Each row carries its section, so a tap can lead to it. The row is marked selected when
        // its id equals the chosen one; without a chosen id no row is.
        band.rows.push_back(BandRow{subRef(sub->id, arabic),
                                    driverPartOf(*sub).shipping ? locationName(driverPartOf(*sub).shipping->pickupLocation, language) : QString(),
                                    statusEn(*sub), statusText(driverPartOf(*sub).localizedStatus, language),
                                    selectedSub && *selectedSub == sub->id, sub});
    }
    return band;
}

OrderPtr onSiteMainOf(const SubGroup& group, const EntryList& withAction, const EntryList& withoutAction)
{
    // The list with an action is searched first, and the first on-site order with the group's
    // reference wins. A null result means that no such order is in either list.
    for (const EntryList* list : {&withAction, &withoutAction}) {
        for (const Entry& entry : *list) {
            if (const auto* order = asOrder(entry);
                order && orderReferenceOf(**order) == group.referenceNumber && isOnSite(**order)) {
                return *order;
            }
        }
    }
    return nullptr;
}

EntryList cardRows(const EntryList& rows)
{
    // The references are collected in a pass of their own, because a group may stand before its
    // order in the list. A group is dropped only when its on-site order is among these same rows;
    // otherwise it keeps its own card.
    std::set<QString> onSite;
    for (const Entry& entry : rows) {
        if (const auto* order = asOrder(entry); order && isOnSite(**order)) {
            onSite.insert(orderReferenceOf(**order));
        }
    }
    EntryList out;
    out.reserve(rows.size());
    for (const Entry& entry : rows) {
        if (const auto* group = std::get_if<SubGroupPtr>(&entry); group && onSite.contains((*group)->referenceNumber)) {
            continue;
        }
        out.push_back(entry);
    }
    return out;
}

// ------------------------------------------------------------ scanning

ScanChoice chooseScanOperation(const QString& scanned, const EntryList& withAction, const EntryList& withoutAction)
{
    const ScannedCode code = classifyScan(scanned);
    ScanChoice choice;
    choice.raw = code.raw;
    // Any code that is not a section's, or that has no id, returns here with only the raw text
    // filled in. The other fields keep their defaults.
    if (code.kind != ScannedKind::subOrder || !code.id) {
        return choice;
    }
    const qint64 id = *code.id;
    SubOrderPtr found;
    for (const EntryList* list : {&withAction, &withoutAction}) {
        for (const Entry& entry : *list) {
            const SubOrderList& subs = isOrderItem(entry) ? mainOf(*orderOf(entry)).subOrders.items
                                                                              : std::get<SubGroupPtr>(entry)->orders;
            for (const SubOrderPtr& sub : subs) {
                // The first hit wins and later copies are ignored, so a copy in the list with an
                // action is preferred.
                if (!found && sub->id == id) {
                    found = sub;
                }
            }
        }
    }
    // Stays true when neither list holds a matching order, so a scanned section whose parent is
    // unknown is treated as on site.
    bool onSite = true;
    bool decided = false;
    for (const EntryList* list : {&withAction, &withoutAction}) {
        for (const Entry& entry : *list) {
            const auto* order = asOrder(entry);
            if (decided || !order) {
                continue;
            }
            // The parent is recognised in two ways. A section found inside a group names its
            // parent by reference even if the order does not list it, while an order that holds
            // the id matches without any reference.
            const bool byReference = found && parentReferenceOf(*found) == orderReferenceOf(**order);
            const bool holds = std::any_of(mainOf(**order).subOrders.items.begin(), mainOf(**order).subOrders.items.end(),
                                           [id](const SubOrderPtr& sub) { return sub->id == id; });
            if (byReference || holds) {
                onSite = isOnSite(**order);
                decided = true;
            }
        }
    }
    choice.id = id;
    choice.isOnsite = onSite;
    // Scanning needs a section that was found, is yours and is in a state to be scanned. Every
    // other id, including one in neither list, becomes an assignment.
    choice.kind = found && driverPartOf(*found).isAssignedToYou && isScanOrder(*found) ? ScanChoice::scanSubOrder : ScanChoice::assignSubOrder;
    return choice;
}

// ------------------------------------------------------------ action bar

bool notifyFirst(const OrderEntity& order, bool needsNotify)
{
    // An order that is not on site has no path, which also differs from whole, so it can ask for
    // the notice too. Once the order is on the way the notice is no longer due.
    return needsNotify && onSitePath(order) != OnSitePath::whole && wireStatusOf(order) != OrderStatus::onTheWay;
}

ActionBarRule actionBarRule(const OrderEntity* order, const OrderEntity* sub, bool needsNotify)
{
    ActionBarRule rule;
    const bool subReady = sub && wireStatusOf(*sub) == OrderStatus::readyForPickup;
    const bool subProcessing = sub && isProcessing(*sub);
    // A section outranks the order here. This flag also implies that the order is set, which the
    // dereferences in the two lines below and in the enabled branch rely on.
    const bool wholeOnSite = !sub && order && isWholeOnSite(*order);
    const bool wholePickUp = wholeOnSite && canPickUpWhole(*order);
    const bool awaitingReady = wholeOnSite && isWholeAwaitingReady(*order);
    rule.showNotice = !sub && order && !wholeOnSite && wireStatusOf(*order) != OrderStatus::onTheWay && needsNotify;
    rule.pickupLabel = subReady || subProcessing || wholePickUp || awaitingReady;
    // A section still being prepared, or a customer still to be notified, blocks the button
    // whatever the later branches would allow.
    if (subProcessing || rule.showNotice) {
        rule.enabled = false;
    } else if (!wholeOnSite) {
        rule.enabled = true;
    } else {
        // A whole on-site order can be pressed when it is ready for pickup or already picked up.
        // While it is processing, the button carries the pickup label but stays disabled.
        rule.enabled = wholePickUp || canCompleteWhole(*order);
    }
    // The press is filled in even when the button is disabled: a whole order still processing gets
    // completeOrder. Read it only together with enabled. For a section, ready for pickup means
    // scanning; any other status means completing.
    if (wholePickUp) {
        rule.press = ActionBarRule::pickUpWhole;
    } else if (!sub) {
        rule.press = ActionBarRule::completeOrder;
    } else {
        rule.press = subReady ? ActionBarRule::scanSub : ActionBarRule::completeSub;
    }
    return rule;
}

// ------------------------------------------------------------ filters

std::vector<DestinationOption> availableDestinations(const OrdersDeliveryState& state)
{
    std::vector<DestinationOption> out;
    std::set<QString> seen;
    const auto take = [&](const ShippingPtr& shipping) {
        if (!shipping) {
            return;
        }
        const OrderAddress& address = shipping->dropoffLocation.address;
        // Both English names are required, so an address that has only Arabic ones is not offered.
        if (address.city.en.isEmpty() || address.district.en.isEmpty()) {
            return;
        }
        DestinationOption option{address.city, address.district};
        // The key identifies a destination, so many orders to one district give one option, at the
        // place where it was first seen.
        if (seen.insert(option.key()).second) {
            out.push_back(option);
        }
    };
    eachOrderAndGroup(state, [&](const Entry& entry) {
        // An order contributes its own shipping only, not that of its sections. For a group, the
        // sections are visited, since the shipping is theirs.
        if (const auto* order = asOrder(entry)) {
            take(driverPartOf(**order).shipping);
        } else {
            for (const SubOrderPtr& sub : std::get<SubGroupPtr>(entry)->orders) {
                take(driverPartOf(*sub).shipping);
            }
        }
    });
    return out;
}

std::vector<OrderLocationEntity> availableResponsibleLocations(const OrdersDeliveryState& state)
{
    std::vector<OrderLocationEntity> out;
    std::set<qint64> seen;
    const auto take = [&](const ShippingPtr& shipping) {
        // A location without an id counts as id 0, so all such locations collapse into the first
        // one. filterFields and the label use the same 0.
        if (shipping && seen.insert(shipping->pickupLocation.id.value_or(0)).second) {
            out.push_back(shipping->pickupLocation);
        }
    };
    eachOrderAndGroup(state, [&](const Entry& entry) {
        if (const auto* order = asOrder(entry)) {
            take(driverPartOf(**order).shipping);
        } else {
            for (const SubOrderPtr& sub : std::get<SubGroupPtr>(entry)->orders) {
                take(driverPartOf(*sub).shipping);
            }
        }
    });
    return out;
}

QString responsibleLocationLabel(const OrderLocationEntity& location, bool arabic)
{
    QString name = arabic ? location.name.ar : location.name.en;
    // The name falls back to English, then to Arabic. The district has no fallback and follows the
    // screen's language, giving for example "Main - #12 - North".
    if (name.isEmpty()) {
        name = location.name.en;
    }
    if (name.isEmpty()) {
        name = location.name.ar;
    }
    const QString district = arabic ? location.address.district.ar : location.address.district.en;
    return name + QStringLiteral(" - #") + QString::number(location.id.value_or(0)) + QStringLiteral(" - ") + district;
}

QList<DynamicFilterField> filterFields(const std::vector<DestinationOption>& destinations,
                                       const std::vector<OrderLocationEntity>& locations, const std::vector<Json>& statuses,
                                       bool arabic)
{
    // Labels are fixed in the language the sheet opens in: both slots hold it.
    const auto field = [arabic](const char* key, const char* en, const char* ar) {
        DynamicFilterField f;
        f.key = QString::fromLatin1(key);
        const QString label = pick(arabic, en, ar);
        f.labels = {{QStringLiteral("en"), label}, {QStringLiteral("ar"), label}};
        f.input = DynamicFilterInput::select;
        // Several values may be chosen, and they travel as an array. parseFilterValues ignores
        // anything that is not an array, so a field changed to a single value would be lost there.
        f.multiple = true;
        f.datatype = QStringLiteral("array");
        return f;
    };
    const auto option = [](const QString& value, const QString& en, const QString& ar) {
        DynamicFilterOption o;
        o.value = value.toStdString();
        o.labelEn = en;
        o.labelAr = ar;
        return o;
    };
    QList<DynamicFilterField> out;
    DynamicFilterField shipping = field("shipping_method", "Delivery Type", "نوع التوصيل");
    // Only these two methods are offered. The label goes into both language slots, as with the
    // field labels.
    for (const ShippingMethod method : {ShippingMethod::homeDelivery, ShippingMethod::onSiteDelivery}) {
        const QString label = shippingMethodLabel(method, arabic);
        shipping.options << option(shippingMethodName(method), label, label);
    }
    out << shipping;
    DynamicFilterField payment = field("payment_method", "Payment Method", "طريقة الدفع");
    payment.options << option(QStringLiteral("cod"), pick(arabic, "Cash On Delivery", "الدفع عند الاستلام"),
                              pick(arabic, "Cash On Delivery", "الدفع عند الاستلام"))
                    << option(QStringLiteral("prepaid"), pick(arabic, "Prepaid", "مدفوع مسبقاً"),
                              pick(arabic, "Prepaid", "مدفوع مسبقاً"));
    out << payment;
    // Destinations and locations come from the loaded rows, so either field is left out when there
    // is nothing to choose. Their options, unlike the fixed ones above, have real text in each
    // language slot.
    if (!destinations.empty()) {
        DynamicFilterField destination = field("destination_location", "Destination Location", "الموقع المستلم");
        for (const DestinationOption& d : destinations) {
            destination.options << option(d.key(), d.city.en + QStringLiteral(" - ") + d.district.en,
                                           d.city.ar + QStringLiteral(" - ") + d.district.ar);
        }
        out << destination;
    }
    if (!locations.empty()) {
        DynamicFilterField responsible = field("responsible_location", "Responsible location", "الموقع المسؤول");
        for (const OrderLocationEntity& l : locations) {
            responsible.options << option(QString::number(l.id.value_or(0)), responsibleLocationLabel(l, false),
                                          responsibleLocationLabel(l, true));
        }
        out << responsible;
    }
    DynamicFilterField status = field("status", "Status", "الحالة");
    for (const Json& entry : statuses) {
        const QString en = textIn(entry, QStringLiteral("en"));
        // The "all" entry is not offered as a choice, nor is a status without an English text,
        // because that text serves as the option's value. If nothing remains, the whole field is
        // dropped.
        if (en.isEmpty() || en == QLatin1String("all")) {
            continue;
        }
        status.options << option(en, statusText(entry, QStringLiteral("en")), statusText(entry, QStringLiteral("ar")));
    }
    if (!status.options.isEmpty()) {
        out << status;
    }
    return out;
}

// The reverse of parseFilterValues, with the same keys. An empty set writes no key at all, which
// reads back as an empty set, so filters survive the round trip.
Json filterValuesOf(const OrderFilters& filters)
{
    Json values = Json::object();
    const auto list = [](const std::set<QString>& set) {
        Json out = Json::array();
        for (const QString& v : set) {
            out.push_back(v.toStdString());
        }
        return out;
    };
    if (!filters.kinds.empty()) {
        Json kinds = Json::array();
        for (const OrderKind kind : filters.kinds) {
            kinds.push_back(kind == OrderKind::order ? "order" : "sub");
        }
        values["order_type"] = kinds;
    }
    if (!filters.payments.empty()) {
        Json payments = Json::array();
        for (const OrderPaymentFilter payment : filters.payments) {
            payments.push_back(payment == OrderPaymentFilter::cod ? "cod" : "prepaid");
        }
        values["payment_method"] = payments;
    }
    if (!filters.locations.empty()) {
        values["destination_location"] = list(filters.locations);
    }
    if (!filters.responsibleLocations.empty()) {
        values["responsible_location"] = list(filters.responsibleLocations);
    }
    if (!filters.statuses.empty()) {
        values["status"] = list(filters.statuses);
    }
    if (!filters.shippingMethods.empty()) {
        values["shipping_method"] = list(filters.shippingMethods);
    }
    return values;
}

OrderFilters parseFilterValues(const Json& values)
{
    const auto texts = [&values](const char* key) {
        std::set<QString> out;
        // A missing key, a value that is not an array, or input that is not an object all give an
        // empty set, meaning no restriction.
        if (values.is_object() && values.contains(key) && values.at(key).is_array()) {
            for (const Json& v : values.at(key)) {
                // Values that are not strings are kept as their JSON text, so a location id sent
                // as the number 12 matches the option value "12".
                out.insert(v.is_string() ? QString::fromStdString(v.get<std::string>()) : QString::fromStdString(v.dump()));
            }
        }
        return out;
    };
    OrderFilters filters;
    // Unknown words are dropped for kinds and payments, while the four sets below keep whatever
    // text they get. filterFields offers no order_type field, so values holding only the sheet's
    // fields leave the kinds empty; the sheet's apply step has to carry them over.
    for (const QString& kind : texts("order_type")) {
        if (kind == QLatin1String("order")) {
            filters.kinds.insert(OrderKind::order);
        } else if (kind == QLatin1String("sub")) {
            filters.kinds.insert(OrderKind::sub);
        }
    }
    for (const QString& payment : texts("payment_method")) {
        if (payment == QLatin1String("cod")) {
            filters.payments.insert(OrderPaymentFilter::cod);
        } else if (payment == QLatin1String("prepaid")) {
            filters.payments.insert(OrderPaymentFilter::prepaid);
        }
    }
    filters.locations = texts("destination_location");
    filters.responsibleLocations = texts("responsible_location");
    filters.statuses = texts("status");
    filters.shippingMethods = texts("shipping_method");
    return filters;
}

// ------------------------------------------------------------ wallet

QString walletAmount(const QString& sent)
{
    const std::optional<Halalas> amount = json_reader::amountOfText(sent);
    // An amount that cannot be parsed is shown exactly as it was sent.
    return amount ? amount->text() : sent;
}

bool isCredit(const Transaction& transaction) { return transaction.type == QLatin1String("credit"); }

QString transactionTitle(const Transaction& transaction, bool arabic)
{
    const QString order = transaction.orderId.value_or(QString());
    // A credit is an order's payment. Every other type is worded as a transfer to the party named
    // in the transaction.
    if (isCredit(transaction)) {
        return arabic ? QString(QStringLiteral("دفعة الطلب #") + order)
                      : QString(QStringLiteral("Order #") + order + QStringLiteral(" payment"));
    }
    return pick(arabic, "Transfered to", "التحويل إلى") + u' ' + transaction.facilitatedBy;
}

MethodChip methodChipOf(const QString& accountType, bool arabic)
{
    // Looks for the word anywhere and ignores case, unlike methodLabel, which needs an exact
    // match. Cash is tested first, so a type that mentions both cash and card is shown as cash.
    const QString lower = accountType.toLower();
    if (lower.contains(QLatin1String("cash"))) {
        return {pick(arabic, "Cash", "نقدا"), WalletTone::warning};
    }
    if (lower.contains(QLatin1String("credit")) || lower.contains(QLatin1String("card"))) {
        return {pick(arabic, "Card", "بطاقة"), WalletTone::info};
    }
    return {accountType, WalletTone::neutral};
}

CollectionProgress walletProgress(const WalletBalance& balance)
{
    const Halalas zero(0);
    // The inactive total counts as collected and as due. With 30 of 100 active collected and 50
    // inactive, progress is 80 of 150. The sums saturate on overflow, and a negative result is
    // raised to zero.
    return collectionProgress(std::max(zero, saturatingSum(balance.activeCollected, balance.inactiveTotal)),
                              std::max(zero, saturatingSum(balance.activeTotal, balance.inactiveTotal)));
}

// ------------------------------------------------------------ links

QString dialable(const QString& phone)
{
    QString out;
    for (const QChar c : phone) {
        // Only ASCII digits and plus signs survive, so spaces, brackets and Arabic-Indic digits
        // are dropped. "12 34-5" becomes "+12345", and "+12 34" becomes "+1234" with no second
        // plus.
        if ((c >= u'0' && c <= u'9') || c == u'+') {
            out += c;
        }
    }
    return out.startsWith(u'+') ? out : u'+' + out;
}

QUrl telUrl(const QString& phone)
{
    QUrl url;
    url.setScheme(QStringLiteral("tel"));
    // The number goes into the path, with no host or query, which is the form
    // isAllowedDeliveryLink requires of a tel link.
    url.setPath(dialable(phone));
    return url;
}

QUrl whatsappUrl(const QString& phone, const QString& message)
{
    // Every character outside the unreserved set is percent-encoded.
    const QByteArray text = QUrl::toPercentEncoding(message);
    // The leading plus must be encoded as well, since a bare plus in a query is often read as a
    // space. isAllowedDeliveryLink decodes the number before it looks for the plus.
    const QByteArray number = QUrl::toPercentEncoding(dialable(phone));
    return QUrl::fromEncoded("whatsapp://send?phone=" + number + "&text=" + text, QUrl::StrictMode);
}

QString coordinateText(double value)
{
    // The fallback: 17 significant digits are enough to restore any finite double. The loop
    // usually finds a shorter form, for example "24.5" at precision 3.
    QString text = QString::number(value, 'g', 17);
    // The shortest text that reads back the same value.
    for (int precision = 1; precision <= 17; ++precision) {
        const QString candidate = QString::number(value, 'g', precision);
        if (candidate.toDouble() == value) {
            text = candidate;
            break;
        }
    }
    // Short forms can come out with an exponent, which the coordinate pattern in
    // isAllowedDeliveryLink does not accept. The value 20 is found as "2e+01", rewritten as
    // "20.0000000000" and trimmed to "20.0".
    if (text.contains(u'e') || text.contains(u'E')) {
        text = QString::number(value, 'f', 10);
        // Stops at ".0", so one decimal always remains. Values too small for ten decimals end up
        // as "0.0".
        while (text.endsWith(u'0') && !text.endsWith(QStringLiteral(".0"))) {
            text.chop(1);
        }
    }
    if (!text.contains(u'.')) {
        text += QStringLiteral(".0");
    }
    return text;
}

namespace {
bool isHostName(const QString& host)
{
    // Needs at least two labels joined by dots, each of 1 to 63 characters and with no hyphen at
    // either end. "localhost" fails, as does a host with a port or a path. Only lower case
    // matches, so callers convert first.
    static const QRegularExpression shape(QStringLiteral("^[a-z0-9]([a-z0-9-]{0,61}[a-z0-9])?(\\.[a-z0-9]([a-z0-9-]{0,61}[a-z0-9])?)+$"));
    return shape.match(host).hasMatch();
}
} // namespace

std::optional<QUrl> mapsUrl(std::optional<double> latitude, std::optional<double> longitude, const QString& host)
{
    // The finite checks cannot be left to the range checks: every comparison with NaN is false, so
    // NaN would pass them. The limits themselves, 90 and 180, are accepted.
    if (!latitude || !longitude || !std::isfinite(*latitude) || !std::isfinite(*longitude) || std::fabs(*latitude) > 90
        || std::fabs(*longitude) > 180 || !isHostName(host.toLower())) {
        return std::nullopt;
    }
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(host.toLower());
    url.setPath(QStringLiteral("/"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("q"), coordinateText(*latitude) + u',' + coordinateText(*longitude));
    url.setQuery(query);
    return url;
}

// Accepts only the three link shapes built above and refuses every other scheme. A change to
// telUrl, whatsappUrl or mapsUrl needs the matching change here, or the new links will be refused.
bool isAllowedDeliveryLink(const QUrl& url, const QString& mapsHost)
{
    if (!url.isValid() || !url.userInfo().isEmpty()) {
        return false;
    }
    static const QRegularExpression telPath(QStringLiteral("^\\+[0-9]*$"));
    if (url.scheme() == QLatin1String("tel")) {
        return telPath.match(url.path()).hasMatch() && url.host().isEmpty() && !url.hasQuery();
    }
    if (url.scheme() == QLatin1String("whatsapp")) {
        const QUrlQuery query(url);
        // "send" is checked as the host because it follows the two slashes in the link. The phone
        // is fully decoded first, which turns %2B back into the plus that the pattern expects.
        return url.host() == QLatin1String("send") && url.path().isEmpty() && query.hasQueryItem(QStringLiteral("phone"))
            && query.hasQueryItem(QStringLiteral("text"))
            && telPath.match(query.queryItemValue(QStringLiteral("phone"), QUrl::FullyDecoded)).hasMatch();
    }
    if (url.scheme() == QLatin1String("https")) {
        static const QRegularExpression q(QStringLiteral("^q=-?[0-9]+(\\.[0-9]+)?,-?[0-9]+(\\.[0-9]+)?$"));
        // A port of -1 means that none was given. The pattern covers the whole query, so an extra
        // parameter is refused, and the comma may arrive either plain or encoded.
        return url.host() == mapsHost.toLower() && url.port() == -1 && url.path() == QLatin1String("/")
            && q.match(url.query(QUrl::FullyEncoded).replace(QStringLiteral("%2C"), QStringLiteral(","))).hasMatch()
            && url.fragment().isEmpty();
    }
    return false;
}

// ------------------------------------------------------------ sub-order steps

int subOrderStep(const OrderEntity& sub, bool onSite)
{
    // On site the steps run from 0 to 2, elsewhere from 0 to 3, because on site ready for pickup
    // and picked up share step 1. A picked up section is therefore at step 1 on site and at step 2
    // otherwise. Statuses not listed, canceled among them, show step 0.
    switch (wireStatusOf(sub)) {
    case OrderStatus::complete: return onSite ? 2 : 3;
    case OrderStatus::pickedUp:
    case OrderStatus::onTheWay: return onSite ? 1 : 2;
    case OrderStatus::readyForPickup: return 1;
    default: return 0;
    }
}

} // namespace zarvo::delivery
