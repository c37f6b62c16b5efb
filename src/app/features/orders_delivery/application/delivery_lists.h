#pragma once

// The pure rules of the delivery lists: the unified rows, the status tab,
// the filter sheet, the search, the selection, and the merge of one changed
// order or sub-order into the two dashboard lists. The state holder's
// handlers apply them; nothing here keeps state.

#include "features/orders_delivery/domain/delivery_entities.h"

#include <QSet>
#include <map>
#include <set>

namespace zarvo::delivery {

using EntryListPtr = std::shared_ptr<const EntryList>;
[[nodiscard]] EntryListPtr emptyList();

enum class OrderKind { order, sub };
enum class OrderPaymentFilter { cod, prepaid };
enum class DeliveryDataset { all, subOrders, orders };
enum class OrderChangeType { created, deleted, updated };

struct OrderFilters {
    std::set<OrderKind> kinds;
    std::set<OrderPaymentFilter> payments;
    std::set<QString> locations;            // "city|district" of the drop-off
    std::set<QString> responsibleLocations; // pick-up location id
    std::set<QString> statuses;             // English status texts
    std::set<QString> shippingMethods;      // ShippingMethod member names
    bool operator==(const OrderFilters&) const = default;
    [[nodiscard]] int activeCount() const
    {
        return int(payments.size() + locations.size() + responsibleLocations.size() + statuses.size()
                   + shippingMethods.size());
    }
    [[nodiscard]] QString toString() const;
};

[[nodiscard]] DeliveryDataset datasetForKinds(const std::set<OrderKind>& kinds);

// The "all" tab.
[[nodiscard]] Json initStatusFilter();
[[nodiscard]] std::optional<QString> tabStatus(const Json& filteredStatus);

// One row per order and per sub-order group: the with-action rows first,
// then the without-action rows they do not already hold (groups of one
// reference merged, sub-orders once).
[[nodiscard]] EntryList unify(const EntryList& withAction, const EntryList& withoutAction);

// A null or "all" tab matches everything; otherwise equal texts or equal
// status buckets (sub processing counts as processing).
[[nodiscard]] bool matchesStatus(const std::optional<QString>& rowStatus, const std::optional<QString>& tab);
[[nodiscard]] bool matchesOrderFilters(const OrderEntity& order, const OrderFilters& filters);
[[nodiscard]] bool matchesSubOrder(const OrderEntity& sub, const std::optional<QString>& tab, const OrderFilters& filters);

// The rows that pass the tab and the filters.
[[nodiscard]] EntryList visibleRows(const EntryList& withAction, const EntryList& withoutAction,
                                    const std::optional<QString>& tab, const OrderFilters& filters);
// `query` trimmed and in lower case; each reference number once.
[[nodiscard]] EntryList searchWithin(const EntryList& rows, const QString& query);
[[nodiscard]] bool holds(const EntryList& rows, const DeliveryItem& selected);
[[nodiscard]] DeliveryItem freshCopy(const EntryList& rows, const DeliveryItem& selected);
[[nodiscard]] int countRows(const EntryList& rows);

// The held copy of an order or sub-order: with-action first.
struct Held {
    bool withAction = true;
    DeliveryItem item;
};
[[nodiscard]] std::optional<Held> findHeld(const EntryList& withAction, const EntryList& withoutAction,
                                           const EntryKey& key);
[[nodiscard]] OrderPtr findOrder(const EntryList& withAction, const EntryList& withoutAction, qint64 id);
// Sub-orders only inside groups.
[[nodiscard]] SubOrderPtr findSubInGroups(const EntryList& withAction, const EntryList& withoutAction, qint64 id);
[[nodiscard]] OrderPtr onSiteParentOf(const EntryList& withAction, const EntryList& withoutAction, qint64 subOrderId);
// "id:status:assigned:driver" of each own sub-order, joined with ",".
[[nodiscard]] QString sectionSig(const OrderPtr& order);

[[nodiscard]] OrderChangeType changeTypeFromString(const QString& type);

struct OrderChange {
    DeliveryItem item;
    OrderChangeType type = OrderChangeType::updated;
    std::optional<QString> oldStatus;
    bool orderWithAction = true;
};

struct MergeResult {
    bool applied = false;
    EntryListPtr withAction;
    EntryListPtr withoutAction;
    DeliveryItem stored;                 // what went into the list (held sub-orders kept)
    std::optional<QString> heldStatus;   // the held copy's English status before
};

// Applies one change by the stale rule: an update older than the held copy,
// or the same moment, status and sub-order signature, is dropped; a deletion
// of nothing held is dropped. `deleteOnlyIfNotNewer`: a deletion is dropped
// too when the held copy is newer than the deleted one (a change replayed
// over a fresher snapshot).
[[nodiscard]] MergeResult mergeChange(const EntryListPtr& withAction, const EntryListPtr& withoutAction,
                                      const OrderChange& change, bool deleteOnlyIfNotNewer = false);

[[nodiscard]] bool shouldReapplyFilter(const OrderChange& change, const std::optional<QString>& heldStatus,
                                       const std::optional<QString>& tab);

// True when the status is empty, unknown to `statuses`, or listed "with_action".
[[nodiscard]] bool isWithActionStatus(const std::vector<Json>& statuses, const std::optional<QString>& status);

} // namespace zarvo::delivery
