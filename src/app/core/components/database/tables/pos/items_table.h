#pragma once

#include "core/components/database/typed/sql_executor.h"

namespace zarvo {

// The device's copy of the sellable catalogue, keyed by the back-end's item id.
// The column list also drives the schema upgrade that rebuilds this table, so
// changing it changes what that upgrade does.
#define ZARVO_ITEMS_COLUMNS(C) \
    C(id, "id", Integer, NotNull) \
    C(name, "name", Text, NotNull) \
    C(sku, "sku", Text, Nullable) \
    C(barcode, "barcode", Text, Nullable) \
    C(brand, "brand", Text, Nullable) \
    C(division, "division", Text, Nullable) \
    C(price, "price", Real, Nullable) \
    C(costPrice, "cost_price", Real, Nullable) \
    C(image, "image", Text, Nullable) \
    C(taxPercent, "tax_percent", Real, Nullable) \
    C(taxCategory, "tax_category", Text, Nullable) \
    C(taxExemptionReasonCode, "tax_exemption_reason_code", Text, Nullable) \
    C(taxExemptionReason, "tax_exemption_reason", Text, Nullable) \
    C(standardCode, "standard_code", Text, Nullable) \
    C(standardCodeType, "standard_code_type", Text, Nullable) \
    C(gtin, "gtin", Text, Nullable) \
    C(type, "type", Text, NotNull, .defaultsTo("product")) \
    C(wasfatyCode, "wasfaty_code", Text, Nullable) \
    C(wasfatyGenericCode, "wasfaty_generic_code", Text, Nullable) \
    C(genericName, "generic_name", Text, Nullable) \
    C(description, "description", Text, Nullable) \
    C(slug, "slug", Text, Nullable) \
    C(discontinueDate, "discontinue_date", DateTime, Nullable) \
    C(isActive, "is_active", Bool, NotNull, .defaultsTo(true)) \
    C(manufacturerId, "manufacturer_id", Integer, Nullable) \
    C(alertTitle, "alert_title", Text, Nullable) \
    C(alertDescription, "alert_description", Text, Nullable) \
    C(extraFields, "extra_fields", Text, Nullable) \
    C(quantity, "quantity", Integer, NotNull, .defaultsTo(0)) \
    C(minimumQuantity, "minimum_quantity", Integer, NotNull, .defaultsTo(0)) \
    C(createdAt, "created_at", DateTime, Nullable) \
    C(updatedAt, "updated_at", DateTime, Nullable) \
    C(deletedAt, "deleted_at", DateTime, Nullable)

struct Item;

struct ItemsCompanion {
    ZARVO_DB_COMPANION(ItemsCompanion, Item, ZARVO_ITEMS_COLUMNS)

    // The required columns as plain values; every other member absent.
    static ItemsCompanion insert(QString name);
};

struct Item {
    ZARVO_DB_ROW(Item, ItemsCompanion, ZARVO_ITEMS_COLUMNS)
};

ZARVO_DB_EXTERN_QUERIES(Item)

using ItemsTable = db::Table<Item>;

inline ItemsCompanion ItemsCompanion::insert(QString name)
{
    ItemsCompanion companion;
    companion.name = std::move(name);
    return companion;
}

} // namespace zarvo
