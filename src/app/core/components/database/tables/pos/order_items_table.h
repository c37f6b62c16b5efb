/*
 * Describes the order_items table through one column list, which the companion (values to write,
 * each present or absent), the row struct and the table definition all expand, so a column added
 * to the list reaches all three. A line is tied to its order through orderId, a reference to
 * orders.id.
 */
#pragma once

#include "core/components/database/typed/sql_executor.h"

namespace zarvo {

// The lines of an order. Amounts are riyals; `taxPercent` is a percentage.
#define ZARVO_ORDER_ITEMS_COLUMNS(C) \
    C(id, "id", Integer, NotNull, .autoIncrement()) \
    C(orderId, "order_id", Integer, Nullable, .references(QStringLiteral("orders"), QStringLiteral("id"))) \
    C(itemId, "item_id", Integer, Nullable) \
    C(name, "name", Text, Nullable) \
    C(price, "price", Real, Nullable) \
    C(priceInclTax, "price_incl_tax", Real, Nullable) \
    C(quantity, "quantity", Integer, NotNull) \
    C(taxPercent, "tax_percent", Real, Nullable) \
    C(taxAmount, "tax_amount", Real, Nullable) \
    C(subtotal, "subtotal", Real, Nullable) \
    C(discountAmount, "discount_amount", Real, Nullable) \
    C(taxableAmount, "taxable_amount", Real, Nullable) \
    C(rowTotal, "row_total", Real, Nullable) \
    C(rowTotalInclTax, "row_total_incl_tax", Real, Nullable) \
    C(standardCode, "standard_code", Text, Nullable) \
    C(parentId, "parent_id", Text, Nullable) \
    C(itemSnapshot, "item_snapshot", Text, Nullable) \
    C(status, "status", Real, Nullable) \
    C(createdAt, "created_at", DateTime, Nullable) \
    C(updatedAt, "updated_at", DateTime, Nullable)

struct OrderItem;

struct OrderItemsCompanion {
    ZARVO_DB_COMPANION(OrderItemsCompanion, OrderItem, ZARVO_ORDER_ITEMS_COLUMNS)

    // The required columns as plain values; every other member absent.
    static OrderItemsCompanion insert(qint64 quantity);
};

struct OrderItem {
    ZARVO_DB_ROW(OrderItem, OrderItemsCompanion, ZARVO_ORDER_ITEMS_COLUMNS)
};

ZARVO_DB_EXTERN_QUERIES(OrderItem)

using OrderItemsTable = db::Table<OrderItem>;

// Quantity is the only NOT NULL column besides the auto-increment id, hence the single parameter.
// The order link is nullable and not asked for: insert(3) gives a companion with quantity 3 and
// orderId absent, so a caller attaching the line to an order sets orderId on the result.
inline OrderItemsCompanion OrderItemsCompanion::insert(qint64 quantity)
{
    OrderItemsCompanion companion;
    companion.quantity = std::move(quantity);
    return companion;
}

} // namespace zarvo
