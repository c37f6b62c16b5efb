#pragma once

// The catalogue as the back-end sends it: categories, items, function types
// and the change-feed entry, with how each becomes a row.

#include "core/components/database/tables/pos/categories_table.h"
#include "core/components/database/tables/pos/function_types_table.h"
#include "core/components/database/tables/pos/items_table.h"
#include "core/helpers/json.h"
#include "core/sync/domain/change_entry.h"

#include <QList>
#include <QString>
#include <optional>
#include <vector>

namespace zarvo {

struct CategoryDto {
    qint64 id = 0;
    std::optional<Json> name; // names by language
    std::optional<QString> description;
    std::optional<QString> image;
    std::optional<bool> isActive;
    std::optional<qint64> parentId;
    std::optional<QString> createdAt;
    std::optional<QString> updatedAt;

    // A "name" that is not an object fails.
    static CategoryDto fromMap(const Json& map);
    // Every column present; the name as JSON text ("{}" without one).
    [[nodiscard]] CategoriesCompanion toCompanion() const;
    friend bool operator==(const CategoryDto&, const CategoryDto&) = default;
};

// An item entry made ready for its row: the companion (every mapped column
// present, the stock set) and the item's category links.
struct PreparedItem {
    ItemsCompanion companion;
    QList<qint64> categoryIds;
    // "image_view_url" as sent.
    std::optional<QString> imageUrl;
};

struct ItemDto {
    qint64 id = 0;
    QString name;
    std::optional<QString> sku, barcode, brand, division;
    std::optional<double> price, costPrice;
    std::optional<QString> image;
    std::optional<double> taxPercent;
    std::optional<QString> taxCategory, taxExemptionReasonCode, taxExemptionReason, standardCode, standardCodeType,
        gtin, type, wasfatyCode, wasfatyGenericCode, genericName, description, slug, discontinueDate;
    std::optional<bool> isActive;
    std::optional<qint64> manufacturerId;
    std::optional<QString> alertTitle, alertDescription;
    std::optional<Json> extraFields;
    std::optional<QString> createdAt, updatedAt, deletedAt;
    std::optional<std::vector<qint64>> categoryIds;

    static ItemDto fromMap(const Json& map);
    // The mapped columns present (null included); the stock left absent.
    [[nodiscard]] ItemsCompanion toCompanion() const;
    friend bool operator==(const ItemDto&, const ItemDto&) = default;

    // Extra fields as stored: a non-empty list as JSON text, a text with
    // something besides blanks unchanged, anything else null.
    [[nodiscard]] static std::optional<QString> encodeExtraFields(const std::optional<Json>& value);
};

// Prepares an item entry (change feed, realtime or bootstrap) and builds its
// companion: category ids from "categories" (else "category_ids"), the
// picture URL as "image" when not empty, object names and descriptions as
// JSON text, an integer "is_active" as a flag, and the stock from
// "quantity" (0 when absent; a number that is not whole fails the entry).
[[nodiscard]] PreparedItem prepareItemEntry(const Json& entry);

// Function-type entries to rows; the type has no fields of its own.
class FunctionTypeOptionDto {
public:
    FunctionTypeOptionDto() = delete;
    // None when the entry lacks an id, an entity or a non-empty key. An
    // entity or key that is neither text nor null fails.
    [[nodiscard]] static std::optional<FunctionTypesCompanion> toCompanion(
        const Json& entry, const std::optional<QString>& entityOverride = std::nullopt);
    // A bootstrap listing: deleted elements skipped, "options" expanded
    // under their element's entity.
    [[nodiscard]] static std::vector<FunctionTypesCompanion> fromListing(const Json& listing);
    [[nodiscard]] static std::optional<qint64> idOf(const Json& entry);
    [[nodiscard]] static qint64 intOr(const Json* value);
    [[nodiscard]] static std::optional<QString> encode(const Json* value);
};

// "is_deleted" true or 1.
[[nodiscard]] bool isDeletedEntry(const Json& entry);

} // namespace zarvo
