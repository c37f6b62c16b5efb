#pragma once

// The location's stock as the inventory screens work with it: a stock row
// (also a row of the source location's catalogue), its category, the filter
// lists, a page of rows, the stock filter and the add-stock request.

#include "core/error/bilingual_text.h"
#include "core/helpers/json.h"
#include "core/helpers/money/halalas.h"
#include "core/state/page_meta.h"

#include <QList>
#include <memory>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace zarvo {

// A text the back-end sends in both languages; either side may be absent.
struct InventoryText {
    std::optional<QString> en;
    std::optional<QString> ar;

    // "ar": Arabic, else English; any other code: English, else Arabic;
    // empty when neither is set.
    [[nodiscard]] QString valueFor(const QString& languageCode) const;
    // Neither side holds a text.
    [[nodiscard]] bool isEmpty() const;
    [[nodiscard]] QString toString() const;
    bool operator==(const InventoryText&) const = default;
};

struct InventoryCategoryEntity {
    qint64 id = 0;
    InventoryText name;
    std::optional<qint64> parentId;
    // A category nests its parent; shared so that the value stays copyable.
    std::shared_ptr<const InventoryCategoryEntity> parent;
    bool isActive = true;

    bool operator==(const InventoryCategoryEntity& other) const;
    [[nodiscard]] QString toString() const;
};

// One stock row, or one item of the source location's catalogue.
struct InventoryItemEntity {
    qint64 itemId = 0;
    // At the location (stock) or at the source (catalogue); none when not sent.
    std::optional<qint64> quantity;
    InventoryText name;
    std::optional<QString> sku;
    // As received: before VAT, in riyals.
    double price = 0;
    std::optional<QString> type;
    std::optional<QString> brand;
    std::optional<InventoryCategoryEntity> category;
    // As sent: a percent (15) or a fraction (0.15), or none.
    std::optional<double> taxPercent;
    std::optional<QString> barcode;
    std::optional<QString> image;
    std::optional<InventoryText> description;
    bool isActive = true;
    std::optional<qint64> minimumQuantity;
    // What every screen shows: the price with the VAT of the row's rate.
    Halalas priceInclVat;

    // The same row with another quantity.
    [[nodiscard]] InventoryItemEntity copyWith(std::optional<qint64> newQuantity) const;
    // The rate as a percent (0.15 and 15 both give 15; none gives 0).
    [[nodiscard]] double vatPercent() const;
    bool operator==(const InventoryItemEntity&) const = default;
    [[nodiscard]] QString toString() const;
};

// The VAT-inclusive price of a row: the rate through normalizeVatRate, the
// gross through grossOf, to whole halalas.
[[nodiscard]] Halalas priceInclVatOf(double price, std::optional<double> taxPercent);

struct ItemTypeEntity {
    // What the type filter sends.
    qint64 id = 0;
    InventoryText name;
    // The `type` text of the rows of this type.
    std::optional<QString> value;
    bool operator==(const ItemTypeEntity&) const = default;
};

struct StockFilterListsEntity {
    std::vector<ItemTypeEntity> itemTypes;
    std::vector<InventoryCategoryEntity> itemCategories;
    // Each flag at most once, true before false.
    std::vector<bool> itemStatuses;
    bool operator==(const StockFilterListsEntity&) const = default;
    [[nodiscard]] QString toString() const;
};

struct InventoryListEntity {
    std::vector<InventoryItemEntity> items;
    PaginationEntity pagination;
    bool operator==(const InventoryListEntity&) const = default;
};

struct InventoryResponseEntity {
    InventoryListEntity data;
    bool operator==(const InventoryResponseEntity&) const = default;
};

enum class InventoryActiveFilter { all, active, inactive };
enum class InventoryFilterSlot { active, types, categories };

// The stock filter: by status, by item types and by categories. Its sets
// keep the order members were added in and hold each member once.
struct InventoryFilter {
    InventoryActiveFilter active = InventoryActiveFilter::all;
    std::vector<ItemTypeEntity> types;
    std::vector<InventoryCategoryEntity> categories;

    [[nodiscard]] bool isEmpty() const;
    // Chosen criteria: each type, each category, and the status unless all.
    [[nodiscard]] int count() const;
    [[nodiscard]] InventoryFilter copyWith(std::optional<InventoryActiveFilter> newActive,
                                           std::optional<std::vector<ItemTypeEntity>> newTypes = std::nullopt,
                                           std::optional<std::vector<InventoryCategoryEntity>> newCategories =
                                               std::nullopt) const;
    [[nodiscard]] InventoryFilter cleared(InventoryFilterSlot slot) const;
    [[nodiscard]] InventoryFilter withoutType(const ItemTypeEntity& type) const;
    [[nodiscard]] InventoryFilter withoutCategory(const InventoryCategoryEntity& category) const;
    // Adds a member unless it is there already.
    [[nodiscard]] InventoryFilter withType(const ItemTypeEntity& type) const;
    [[nodiscard]] InventoryFilter withCategory(const InventoryCategoryEntity& category) const;

    // The filter as query items, name and value, in this order: the status
    // ("filters[is_active][]" 1 or 0), each type ("filters[type][]" and its
    // id), each category ("filters[category_id][]" and its id).
    [[nodiscard]] QList<std::pair<QString, QString>> toQuerySegments() const;
    // The same items as a request's filters (a name with its values).
    [[nodiscard]] Json toQueryFilters() const;

    bool operator==(const InventoryFilter&) const = default;
    [[nodiscard]] QString toString() const;
};

// Moves `quantity` of an item into the location's stock. Both travel as the
// decimal text of a whole number ("12", never "12.0").
struct AddInventoryProductParams {
    QString itemId;
    QString quantity;

    [[nodiscard]] static AddInventoryProductParams of(qint64 itemId, qint64 quantity);
    [[nodiscard]] Json toJson() const;
    bool operator==(const AddInventoryProductParams&) const = default;
};

// Why a quantity cannot be added, or none: below 1, or above the source's
// quantity when that is positive (a source of 0 or none sets no limit).
[[nodiscard]] std::optional<BilingualText> addQuantityRefusal(qint64 quantity, std::optional<qint64> sourceQuantity);

} // namespace zarvo
