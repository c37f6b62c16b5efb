#pragma once

// The stock answers as the back-end sends them. A required key that is
// absent or null, or a value that does not read as its type, throws
// InventoryDecodeError naming the field; an optional key may be absent or
// null; keys a model does not list are ignored. Numbers read from a number
// or a numeric text (an integer field rounds), flags from true/false, a
// number (non-zero is true) or a text (only "true" is true), texts from any
// value's text form.

#include "core/helpers/json.h"
#include "core/state/page_meta.h"
#include "features/inventory/domain/inventory_entities.h"

#include <QString>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace zarvo {

class InventoryDecodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The page object rewritten before it is read: exactly "items" (from
// "stock_list" when that is not null, else from "items") and "pagination".
struct InventoryListHook {
    [[nodiscard]] static Json beforeDecode(const Json& page);
};

// A row rewritten before it is read: "item_id" from "item_id", else "id";
// "image" from the cleaned "image_view_url" when usable, else the cleaned
// "image" (a blank or "null" text is no image).
struct InventoryItemHook {
    [[nodiscard]] static Json beforeDecode(const Json& row);
};

// A text from outside, trimmed; none when absent, blank or "null".
[[nodiscard]] std::optional<QString> cleanedText(const Json* value);

struct InventoryTextModel {
    std::optional<QString> en;
    std::optional<QString> ar;
    [[nodiscard]] static InventoryTextModel fromJson(const Json& json, const char* field);
    [[nodiscard]] InventoryText toEntity() const { return InventoryText{en, ar}; }
};

struct InventoryCategoryModel {
    qint64 id = 0;
    InventoryTextModel name;
    std::optional<qint64> parentId;
    std::shared_ptr<const InventoryCategoryModel> parent;
    std::optional<bool> isActive;

    [[nodiscard]] static InventoryCategoryModel fromJson(const Json& json);
    // None for a category without a name in either language; a nameless
    // parent is left out the same way.
    [[nodiscard]] std::optional<InventoryCategoryEntity> toEntity() const;
};

struct InventoryItemModel {
    qint64 itemId = 0;
    InventoryTextModel name;
    double price = 0;
    std::optional<QString> type;
    std::optional<qint64> quantity;
    std::optional<QString> sku;
    std::optional<QString> brand;
    std::optional<InventoryCategoryModel> category;
    std::optional<double> taxPercent;
    std::optional<QString> barcode;
    std::optional<QString> image;
    std::optional<InventoryTextModel> description;
    std::optional<bool> isActive;
    std::optional<qint64> minimumQuantity;

    // Reads the row after InventoryItemHook.
    [[nodiscard]] static InventoryItemModel fromJson(const Json& json);
    [[nodiscard]] InventoryItemEntity toEntity() const;
};

struct InventoryListModel {
    std::vector<InventoryItemModel> items;
    PaginationModel pagination;
    // Reads the page after InventoryListHook.
    [[nodiscard]] static InventoryListModel fromJson(const Json& json);
    [[nodiscard]] InventoryListEntity toEntity() const;
};

// The envelope of the stock list and of the source catalogue.
struct InventoryResponse {
    QString status;
    Json message = Json::object();
    InventoryListModel data;
    [[nodiscard]] static InventoryResponse fromJson(const Json& json);
    [[nodiscard]] InventoryResponseEntity toEntity() const { return InventoryResponseEntity{data.toEntity()}; }
};

struct ItemTypeModel {
    qint64 id = 0;
    std::optional<QString> value;
    std::optional<InventoryTextModel> name;
    [[nodiscard]] static ItemTypeModel fromJson(const Json& json);
    [[nodiscard]] ItemTypeEntity toEntity() const;
};

// A status is a number here, not a flag: 1 is active, any other inactive.
struct ItemStatusModel {
    std::optional<qint64> isActive;
    [[nodiscard]] static ItemStatusModel fromJson(const Json& json);
};

struct StockFilterListsModel {
    std::vector<ItemTypeModel> itemTypes;
    std::vector<InventoryCategoryModel> itemCategories;
    std::vector<ItemStatusModel> itemStatuses;
    [[nodiscard]] static StockFilterListsModel fromJson(const Json& json);
    [[nodiscard]] StockFilterListsEntity toEntity() const;
};

struct StockFilterListsResponse {
    QString status;
    Json message = Json::object();
    StockFilterListsModel data;
    [[nodiscard]] static StockFilterListsResponse fromJson(const Json& json);
    [[nodiscard]] StockFilterListsEntity toEntity() const { return data.toEntity(); }
};

} // namespace zarvo
