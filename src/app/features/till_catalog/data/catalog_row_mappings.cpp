/*
 * Copies catalogue rows into the till's own entities one at a time, without filtering, so an
 * inactive row still comes through with its flag.
 */
#include "features/till_catalog/data/catalog_row_mappings.h"

namespace zarvo::pos_rows {

PosItemEntity itemToEntity(const Item& row)
{
    PosItemEntity item;
    item.id = row.id;
    item.name = row.name;
    // A row without a price becomes 0, so from here on it looks the same as one stored with price
    // 0.
    item.price = row.price.value_or(0);
    item.description = row.description;
    item.sku = row.sku;
    item.barcode = row.barcode;
    item.image = row.image;
    item.taxPercent = row.taxPercent;
    item.costPrice = row.costPrice;
    item.isActive = row.isActive;
    item.stock = row.quantity;
    item.alertTitle = row.alertTitle;
    item.alertDescription = row.alertDescription;
    item.extraFields = ItemExtraField::decode(row.extraFields);
    return item;
}

PosCategoryEntity categoryToEntity(const Category& row)
{
    PosCategoryEntity category;
    category.id = row.id;
    category.name = row.name;
    category.image = row.image;
    // Only the id is carried over; the parent category itself is not looked up here.
    category.parentId = row.parentId;
    category.isActive = row.isActive;
    return category;
}

} // namespace zarvo::pos_rows
