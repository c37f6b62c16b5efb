/*
 * Turns the with-action and without-action lists into the rows to show, and folds one changed
 * order or sub-order back into them. For display, unify joins the two lists, visibleRows applies
 * the tab and the filters to the joined rows, and searchWithin can narrow rows further. For a
 * change, mergeChange finds the held copy through findHeld, decides whether the change is stale,
 * then takes the item out of both lists and puts it at the front of one. Groups are shared as
 * pointers to const, so a group that differs is rebuilt while untouched entries are shared by the
 * old and new lists.
 */
#include "features/orders_delivery/application/delivery_lists.h"

#include <QStringList>

#include <QHash>
#include <unordered_set>

namespace zarvo::delivery {

// Built on the first call and shared afterwards, so callers get a non-null pointer that
// mergeChange can dereference without a check.
EntryListPtr emptyList()
{
    static const EntryListPtr empty = std::make_shared<const EntryList>();
    return empty;
}

QString OrderFilters::toString() const
{
    // The sets iterate in sorted order, so equal filters give equal text whatever order the values
    // were chosen in.
    const auto join = [](const std::set<QString>& values) { return QStringList(values.begin(), values.end()).join(u','); };
    return QStringLiteral("OrderFilters(kinds: %1, payments: %2, locations: [%3], responsibleLocations: [%4], "
                          "statuses: [%5], shippingMethods: [%6])")
        .arg(kinds.size())
        .arg(payments.size())
        .arg(join(locations), join(responsibleLocations), join(statuses), join(shippingMethods));
}

// Exactly one chosen kind narrows the dataset. None chosen and both chosen mean the same here:
// all.
DeliveryDataset datasetForKinds(const std::set<OrderKind>& kinds)
{
    if (kinds.size() == 1) {
        return *kinds.begin() == OrderKind::order ? DeliveryDataset::orders : DeliveryDataset::subOrders;
    }
    return DeliveryDataset::all;
}

Json initStatusFilter() { return allStatusDescriptor(); }

// The shape is checked first, so null, a non-object or a non-text "en" gives nullopt instead of an
// exception from the JSON library. matchesStatus reads nullopt as "matches everything", but
// shouldReapplyFilter reads it as "nothing to reapply".
std::optional<QString> tabStatus(const Json& filteredStatus)
{
    if (!filteredStatus.is_object() || !filteredStatus.contains("en") || !filteredStatus.at("en").is_string()) {
        return std::nullopt;
    }
    return QString::fromStdString(filteredStatus.at("en").get<std::string>());
}

// Starts from a copy of the with-action rows, so they keep their positions and win over a
// without-action duplicate. For example, orders 1, 2 joined with orders 2, 3 give 1, 2, 3, with 2
// taken from the first list.
EntryList unify(const EntryList& withAction, const EntryList& withoutAction)
{
    EntryList out = withAction;
    out.reserve(withAction.size() + withoutAction.size());
    // Maps a group's reference number to its index in `out`. The indexes stay valid because rows
    // are only appended or replaced in place, never erased or moved.
    QHash<QString, std::size_t> groupAt;
    std::unordered_set<qint64> orderIds;
    orderIds.reserve(withAction.size() + withoutAction.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (const auto* group = std::get_if<SubGroupPtr>(&out[i])) {
            groupAt[(*group)->referenceNumber] = i;
        } else {
            orderIds.insert(orderOf(out[i])->id);
        }
    }
    for (const Entry& entry : withoutAction) {
        if (const auto* order = asOrder(entry)) {
            if (orderIds.insert((*order)->id).second) {
                out.push_back(entry);
            }
            continue;
        }
        const SubGroupPtr& incoming = std::get<SubGroupPtr>(entry);
        const auto at = groupAt.find(incoming->referenceNumber);
        if (at == groupAt.end()) {
            groupAt[incoming->referenceNumber] = out.size();
            out.push_back(entry);
            continue;
        }
        const std::size_t position = *at;
        const SubGroupPtr& existing = std::get<SubGroupPtr>(out[position]);
        // Sub-order ids already in the group. Held [5, 6] with incoming [6, 7] becomes [5, 6, 7],
        // and the held copy of 6 stays.
        std::unordered_set<qint64> present;
        for (const SubOrderPtr& sub : existing->orders) {
            present.insert(sub->id);
        }
        // A copy is extended because the group itself is const and is also referenced by the
        // caller's list.
        SubOrderList merged = existing->orders;
        bool grew = false;
        for (const SubOrderPtr& sub : incoming->orders) {
            if (present.insert(sub->id).second) {
                merged.push_back(sub);
                grew = true;
            }
        }
        // Without a new sub-order the row keeps its original pointer, so nothing is allocated for
        // an unchanged group.
        if (grew) {
            out[position] = std::make_shared<const SubGroup>(SubGroup{existing->referenceNumber, std::move(merged)});
        }
    }
    return out;
}

namespace {

// Folds subProcessing into processing, so a tab for either one shows rows of both.
OrderStatus bucketOf(const std::optional<QString>& status)
{
    const OrderStatus s = OrderStatuses::fromWire(status);
    return s == OrderStatus::subProcessing ? OrderStatus::processing : s;
}

// Must give the same "city|district" text that OrderFilters::locations holds, since the two are
// compared as whole strings.
QString destinationKey(const OrderLocationEntity& location)
{
    return location.address.city.en + u'|' + location.address.district.en;
}

// An empty set means the filter is not set and lets every value through.
template <class T>
bool allows(const std::set<T>& chosen, const T& value)
{
    return chosen.empty() || chosen.contains(value);
}

// The keys are built only for a filter that is set.
bool locationsAllow(const OrderShipping& shipping, const OrderFilters& filters)
{
    return (filters.locations.empty() || filters.locations.contains(destinationKey(shipping.dropoffLocation)))
        && (filters.responsibleLocations.empty()
            || filters.responsibleLocations.contains(QString::number(shipping.pickupLocation.id.value_or(0))));
}

bool anyStatus(const std::optional<QString>& tab) { return !tab || *tab == QLatin1String("all"); }

// homeDelivery and shipping share one name, so a filter on "homeDelivery" takes in orders of both
// methods. A value outside the listed cases gives an empty string.
QString methodName(ShippingMethod method)
{
    switch (method) {
    case ShippingMethod::homeDelivery:
    case ShippingMethod::shipping: return QStringLiteral("homeDelivery");
    case ShippingMethod::storePickup: return QStringLiteral("storePickup");
    case ShippingMethod::onSiteDelivery: return QStringLiteral("onSiteDelivery");
    case ShippingMethod::subOrder: return QStringLiteral("subOrder");
    }
    return {};
}

} // namespace

bool matchesStatus(const std::optional<QString>& rowStatus, const std::optional<QString>& tab)
{
    if (!tab || *tab == QLatin1String("all")) {
        return true;
    }
    // Equal texts match before any parsing, so the buckets matter only when the wording differs.
    if (rowStatus == tab) {
        return true;
    }
    return bucketOf(rowStatus) == bucketOf(tab);
}

// The filter fields combine with AND, the values inside one field with OR. Kinds and the tab are
// not looked at here; visibleRows handles those.
bool matchesOrderFilters(const OrderEntity& order, const OrderFilters& filters)
{
    // An order is either cash on delivery or prepaid, so choosing both payments passes every
    // order, just as choosing none does.
    if (!filters.payments.empty()) {
        const bool cod = isCodOrder(order);
        if (!((cod && filters.payments.contains(OrderPaymentFilter::cod))
              || (!cod && filters.payments.contains(OrderPaymentFilter::prepaid)))) {
            return false;
        }
    }
    // Location filters apply only when shipping data is present; an order without it is not
    // rejected for its location.
    if (driverPartOf(order).shipping && !locationsAllow(*driverPartOf(order).shipping, filters)) {
        return false;
    }
    // A missing status is looked up as an empty string, so it passes only if the set holds that
    // string.
    if (!filters.statuses.empty() && !filters.statuses.contains(statusEn(order).value_or(QString()))) {
        return false;
    }
    return filters.shippingMethods.empty()
        || filters.shippingMethods.contains(methodName(ShippingMethods::fromWire(mainOf(order).shippingMethod.value_or(QString()))));
}

// Checks tab, status and locations only. Payment and shipping method play no part for a sub-order.
bool matchesSubOrder(const OrderEntity& sub, const std::optional<QString>& tab, const OrderFilters& filters)
{
    const std::optional<QString> status = statusEn(sub);
    return matchesStatus(status, tab) && (filters.statuses.empty() || filters.statuses.contains(status.value_or(QString())))
        && (!driverPartOf(sub).shipping || locationsAllow(*driverPartOf(sub).shipping, filters));
}

EntryList visibleRows(const EntryList& withAction, const EntryList& withoutAction, const std::optional<QString>& tab,
                      const OrderFilters& filters)
{
    EntryList out;
    for (const Entry& entry : unify(withAction, withoutAction)) {
        if (const auto* order = asOrder(entry)) {
            if (allows(filters.kinds, OrderKind::order) && (anyStatus(tab) || matchesStatus(statusEn(**order), tab))
                && matchesOrderFilters(**order, filters)) {
                out.push_back(entry);
            }
            continue;
        }
        // An active payment filter hides groups altogether, because matchesSubOrder has no payment
        // test to apply to their sub-orders.
        if ((!filters.kinds.empty() && !filters.kinds.contains(OrderKind::sub)) || !filters.payments.empty()) {
            continue;
        }
        const SubGroupPtr& group = std::get<SubGroupPtr>(entry);
        SubOrderList passing;
        for (const SubOrderPtr& sub : group->orders) {
            if (matchesSubOrder(*sub, tab, filters)) {
                passing.push_back(sub);
            }
        }
        // A group that passes whole keeps its pointer. If two of three sub-orders pass, a new
        // group with those two is shown and the held group keeps all three. A group with none
        // passing is left out.
        if (passing.size() == group->orders.size() && !passing.empty()) {
            out.push_back(entry);
        } else if (!passing.empty()) {
            out.push_back(std::make_shared<const SubGroup>(SubGroup{group->referenceNumber, std::move(passing)}));
        }
    }
    return out;
}

// An empty query is contained in every text, so it keeps the first row of each reference.
EntryList searchWithin(const EntryList& rows, const QString& query)
{
    EntryList out;
    // Only references of rows already output go in here. A row that failed to match does not block
    // a later row with the same reference.
    std::set<QString> used;
    for (const Entry& entry : rows) {
        const QString reference = referenceOf(entry);
        if (used.contains(reference)) {
            continue;
        }
        if (const auto* order = asOrder(entry)) {
            // The customer name is read only when the order has its main part; otherwise the
            // reference alone can match.
            const QString name = (*order)->main() ? mainOf(**order).customer.fullName.toLower() : QString();
            if (name.contains(query) || reference.toLower().contains(query)) {
                used.insert(reference);
                out.push_back(entry);
            }
            continue;
        }
        const SubGroupPtr& group = std::get<SubGroupPtr>(entry);
        if (reference.toLower().contains(query)) {
            used.insert(reference);
            out.push_back(entry);
            continue;
        }
        // When the group's reference does not match, its sub-orders are searched by id and the row
        // shrinks to the hits.
        SubOrderList kept;
        for (const SubOrderPtr& sub : group->orders) {
            if (QString::number(sub->id).contains(query)) {
                kept.push_back(sub);
            }
        }
        if (!kept.empty()) {
            used.insert(reference);
            out.push_back(std::make_shared<const SubGroup>(SubGroup{reference, std::move(kept)}));
        }
    }
    return out;
}

namespace {
// Returns the first match in row order, or null. With `includeOwn`, sub-orders listed under an
// order row count as well as those in groups.
SubOrderPtr subIn(const EntryList& rows, qint64 id, bool includeOwn)
{
    for (const Entry& entry : rows) {
        if (const auto* group = std::get_if<SubGroupPtr>(&entry)) {
            for (const SubOrderPtr& sub : (*group)->orders) {
                if (sub->id == id) {
                    return sub;
                }
            }
        } else if (includeOwn) {
            for (const SubOrderPtr& sub : mainOf(*orderOf(entry)).subOrders.items) {
                if (sub->id == id) {
                    return sub;
                }
            }
        }
    }
    return nullptr;
}

OrderPtr orderByReference(const EntryList& rows, const QString& reference)
{
    for (const Entry& entry : rows) {
        if (const auto* order = asOrder(entry); order && orderReferenceOf(**order) == reference) {
            return *order;
        }
    }
    return nullptr;
}
} // namespace

// Orders are matched by reference and sub-orders by id. A sub-order also counts as held when it
// appears only under its parent order.
bool holds(const EntryList& rows, const DeliveryItem& selected)
{
    if (const auto* order = asOrder(selected)) {
        return orderByReference(rows, orderReferenceOf(**order)) != nullptr;
    }
    return subIn(rows, selected->id, true) != nullptr;
}

// Falls back to the passed item when the rows no longer contain it, so the caller keeps what it
// had selected.
DeliveryItem freshCopy(const EntryList& rows, const DeliveryItem& selected)
{
    if (const auto* order = asOrder(selected)) {
        if (OrderPtr fresh = orderByReference(rows, orderReferenceOf(**order))) {
            return fresh;
        }
        return selected;
    }
    if (SubOrderPtr fresh = subIn(rows, selected->id, true)) {
        return fresh;
    }
    return selected;
}

// A group counts once per sub-order, not as one row: two orders and a group of three give 5.
int countRows(const EntryList& rows)
{
    int count = 0;
    for (const Entry& entry : rows) {
        count += entry.index() == 0 ? 1 : int(std::get<SubGroupPtr>(entry)->orders.size());
    }
    return count;
}

OrderPtr findOrder(const EntryList& withAction, const EntryList& withoutAction, qint64 id)
{
    for (const EntryList* list : {&withAction, &withoutAction}) {
        for (const Entry& entry : *list) {
            if (const auto* order = asOrder(entry); order && (*order)->id == id) {
                return *order;
            }
        }
    }
    return nullptr;
}

SubOrderPtr findSubInGroups(const EntryList& withAction, const EntryList& withoutAction, qint64 id)
{
    if (SubOrderPtr sub = subIn(withAction, id, false)) {
        return sub;
    }
    return subIn(withoutAction, id, false);
}

// `key.sub` decides which kind is searched, so an order and a sub-order with the same id number
// are not confused. Sub-orders listed only under an order do not count as held.
std::optional<Held> findHeld(const EntryList& withAction, const EntryList& withoutAction, const EntryKey& key)
{
    const EntryList* lists[2] = {&withAction, &withoutAction};
    for (int i = 0; i < 2; ++i) {
        if (key.sub) {
            if (SubOrderPtr sub = subIn(*lists[i], key.id, false)) {
                return Held{i == 0, sub};
            }
        } else {
            for (const Entry& entry : *lists[i]) {
                if (const auto* order = asOrder(entry); order && (*order)->id == key.id) {
                    return Held{i == 0, *order};
                }
            }
        }
    }
    return std::nullopt;
}

// Gives the on-site order whose own sub-orders include the id. Orders that are not on-site are
// skipped even if they list it.
OrderPtr onSiteParentOf(const EntryList& withAction, const EntryList& withoutAction, qint64 subOrderId)
{
    for (const EntryList* list : {&withAction, &withoutAction}) {
        for (const Entry& entry : *list) {
            const auto* order = asOrder(entry);
            if (!order || !isOnSite(**order)) {
                continue;
            }
            for (const SubOrderPtr& sub : mainOf(**order).subOrders.items) {
                if (sub->id == subOrderId) {
                    return *order;
                }
            }
        }
    }
    return nullptr;
}

// Two sub-orders could give "41:processing:true:7,42:null:false:null". The list order is part of
// the text, so reordered sub-orders count as a difference. A null order and an order without
// sub-orders both give an empty string.
QString sectionSig(const OrderPtr& order)
{
    if (!order) {
        return {};
    }
    QStringList parts;
    for (const SubOrderPtr& sub : mainOf(*order).subOrders.items) {
        parts << QStringLiteral("%1:%2:%3:%4")
                     .arg(sub->id)
                     .arg(statusEn(*sub).value_or(QStringLiteral("null")))
                     .arg(driverPartOf(*sub).isAssignedToYou ? QStringLiteral("true") : QStringLiteral("false"))
                     .arg(driverPartOf(*sub).driver ? QString::number(driverPartOf(*sub).driver->id) : QStringLiteral("null"));
    }
    return parts.join(u',');
}

// Looks for the word anywhere in the text, in lower case only, and tests "deleted" before
// "created". Any other text, including an empty one, counts as an update.
OrderChangeType changeTypeFromString(const QString& type)
{
    if (type.contains(QLatin1String("deleted"))) {
        return OrderChangeType::deleted;
    }
    if (type.contains(QLatin1String("created"))) {
        return OrderChangeType::created;
    }
    return OrderChangeType::updated;
}

namespace {

// Returns a copy of the list without the item. Removing an order leaves groups alone; removing a
// sub-order touches only groups with its parent's reference, not the sub-orders listed under an
// order.
EntryList removed(const EntryList& list, const DeliveryItem& item)
{
    EntryList out;
    out.reserve(list.size());
    if (const auto* order = asOrder(item)) {
        const qint64 id = (*order)->id;
        for (const Entry& entry : list) {
            const auto* held = asOrder(entry);
            if (!held || (*held)->id != id) {
                out.push_back(entry);
            }
        }
        return out;
    }
    const SubOrderPtr& sub = item;
    for (const Entry& entry : list) {
        const auto* group = std::get_if<SubGroupPtr>(&entry);
        if (!group || (*group)->referenceNumber != parentReferenceOf(*sub)) {
            out.push_back(entry);
            continue;
        }
        SubOrderList kept;
        for (const SubOrderPtr& held : (*group)->orders) {
            if (held->id != sub->id) {
                kept.push_back(held);
            }
        }
        // Equal sizes mean the sub-order was not in this group, so the entry is kept as it is. A
        // group that loses its last sub-order disappears.
        if (kept.size() == (*group)->orders.size()) {
            out.push_back(entry);
        } else if (!kept.empty()) {
            out.push_back(std::make_shared<const SubGroup>(SubGroup{(*group)->referenceNumber, std::move(kept)}));
        }
    }
    return out;
}

// Puts the item at the front. For an order no older copy is looked for, so `removed` has to run
// first or the order would be listed twice.
EntryList upserted(EntryList list, const DeliveryItem& item)
{
    if (const auto* order = asOrder(item)) {
        list.insert(list.begin(), *order);
        return list;
    }
    const SubOrderPtr& sub = item;
    for (auto it = list.begin(); it != list.end(); ++it) {
        const auto* group = std::get_if<SubGroupPtr>(&*it);
        if (!group || (*group)->referenceNumber != parentReferenceOf(*sub)) {
            continue;
        }
        // The new copy leads, followed by the others without its old copy: adding 6 to [5, 6, 7]
        // gives [6, 5, 7].
        SubOrderList orders{sub};
        for (const SubOrderPtr& held : (*group)->orders) {
            if (held->id != sub->id) {
                orders.push_back(held);
            }
        }
        // Built before the erase, because `group` points into the list and the erase invalidates
        // it. Returning right after also keeps the loop from using the dead iterator.
        const Entry moved = std::make_shared<const SubGroup>(SubGroup{parentReferenceOf(*sub), std::move(orders)});
        list.erase(it);
        list.insert(list.begin(), moved);
        return list;
    }
    list.insert(list.begin(), std::make_shared<const SubGroup>(SubGroup{parentReferenceOf(*sub), SubOrderList{sub}}));
    return list;
}

} // namespace

// Both list pointers must be non-null. The input lists are not altered, so whoever still holds
// them keeps a consistent snapshot.
MergeResult mergeChange(const EntryListPtr& withAction, const EntryListPtr& withoutAction, const OrderChange& change,
                        bool deleteOnlyIfNotNewer)
{
    // Filled with the inputs up front, so each early return hands back the same two lists with
    // `applied` false.
    MergeResult out;
    out.withAction = withAction;
    out.withoutAction = withoutAction;
    out.stored = change.item;
    const EntryKey key = keyOf(change.item);
    const bool deleted = change.type == OrderChangeType::deleted;
    const std::optional<Held> held = findHeld(*withAction, *withoutAction, key);
    // Recorded before the stale checks, so the caller learns the former status even when the
    // change is dropped.
    if (held) {
        out.heldStatus = statusEnOf(held->item);
    }
    if (held) {
        // `mine` is the time of the incoming change, `theirs` that of the held copy.
        const QDateTime mine = updatedAtOf(change.item);
        const QDateTime theirs = updatedAtOf(held->item);
        if (!deleted) {
            // With a held copy from 10:05, an update from 10:00 is dropped. One from 10:05 is
            // dropped only if the status is the same and, for an order, the sub-order signature
            // too; a different status at the same moment still goes in.
            const bool older = mine < theirs;
            bool duplicate = mine == theirs && statusEnOf(change.item) == out.heldStatus;
            if (duplicate && !key.sub) {
                duplicate = sectionSig(orderOf(change.item)) == sectionSig(orderOf(held->item));
            }
            if (older || duplicate) {
                return out;
            }
        } else if (deleteOnlyIfNotNewer && theirs > mine) {
            return out;
        }
    } else if (deleted) {
        return out;
    }
    // An incoming order without sub-orders takes over those of the held copy, so an update that
    // does not carry them does not wipe them from the list.
    if (const auto* order = asOrder(change.item); order && mainOf(**order).subOrders.items.empty() && held) {
        const OrderPtr& heldOrder = orderOf(held->item);
        if (!mainOf(*heldOrder).subOrders.items.empty()) {
            out.stored = withSubOrders(*(*order), mainOf(*heldOrder).subOrders.items);
        }
    }
    // Taken out of both lists, because the change may move the item from one to the other. A
    // deletion ends here, with nothing put back.
    EntryList with = removed(*withAction, out.stored);
    EntryList without = removed(*withoutAction, out.stored);
    if (!deleted) {
        if (change.orderWithAction) {
            with = upserted(std::move(with), out.stored);
        } else {
            without = upserted(std::move(without), out.stored);
        }
    }
    out.withAction = std::make_shared<const EntryList>(std::move(with));
    out.withoutAction = std::make_shared<const EntryList>(std::move(without));
    out.applied = true;
    return out;
}

// Tells whether the change can affect the rows under this tab. The status before the change counts
// too: on a "processing" tab, a row that leaves processing must trigger a new pass or it would
// stay visible.
bool shouldReapplyFilter(const OrderChange& change, const std::optional<QString>& heldStatus,
                         const std::optional<QString>& tab)
{
    if (!tab) {
        return false;
    }
    if (*tab == QLatin1String("all")) {
        return true;
    }
    // Each status is tested for presence first, so a missing one is never compared by bucket with
    // the tab.
    const std::optional<QString> status = statusEnOf(change.item);
    if (status && matchesStatus(status, tab)) {
        return true;
    }
    if (heldStatus && matchesStatus(heldStatus, tab)) {
        return true;
    }
    return change.oldStatus && matchesStatus(change.oldStatus, tab);
}

// The first descriptor whose English text matches, ignoring case, decides the result. If it has no
// "type" text the answer is false, while a status found in no descriptor gives true.
bool isWithActionStatus(const std::vector<Json>& statuses, const std::optional<QString>& status)
{
    if (!status || status->trimmed().isEmpty()) {
        return true;
    }
    const QString wanted = status->trimmed().toLower();
    for (const Json& descriptor : statuses) {
        const Json* en = descriptor.is_object() && descriptor.contains("en") ? &descriptor.at("en") : nullptr;
        if (en && en->is_string() && QString::fromStdString(en->get<std::string>()).toLower() == wanted) {
            const Json* type = descriptor.contains("type") ? &descriptor.at("type") : nullptr;
            return type && type->is_string() && type->get<std::string>() == "with_action";
        }
    }
    return true;
}

} // namespace zarvo::delivery
