#pragma once

// Folding one changed order into everything the orders holder keeps. Pure
// functions: each returns a new state in which only the lists the change
// touched are rebuilt; lists not yet loaded are never created.
//
// Of two copies of one order the older (by `updatedAt`) never replaces the
// newer: a change older than a copy already held (a late frame after an
// operation's answer, a detail older than a frame) changes nothing in that
// working set, neither its lists nor its counts. Equal or unknown times: the
// later arrival wins.
//
// A deleted order is remembered (its id and last known time) so that a late
// frame of an earlier change cannot bring it back: a change of it is taken
// only when it is newer than the deletion, or when a list shows the order
// again.

#include "features/orders_management/application/orders_state.h"

namespace zarvo::orders_reducer {

// `type` decides the dataset ("sub" anywhere: sub-orders) and the kind
// ("delete" anywhere: a deletion). `counts` are tab counts of that dataset.
// The lists follow the order itself, not `oldStatus` (a missed or reordered
// frame names a status the list no longer shows): a changed order leaves
// every loaded tab but its new status's, a deleted one every loaded tab.
[[nodiscard]] OrdersState applyOrderChange(const OrdersState& state, const QString& oldStatus, const OrderRef& order,
                                           const std::optional<TabCounts>& counts, const QString& type,
                                           std::optional<qint64> orderId = std::nullopt);
[[nodiscard]] OrdersState applyStatusCounts(const OrdersState& state, const std::optional<TabCounts>& orders,
                                            const std::optional<TabCounts>& subOrders);
// Replaces the set's copies of the order in place (never by an older copy).
[[nodiscard]] DatasetScope patchOrderInScope(const DatasetScope& scope, const OrderRef& order);
[[nodiscard]] TabCounts mergeCounts(const TabCounts& first, const TabCounts& second);

} // namespace zarvo::orders_reducer
