/*
 * Turns the back-end's stock answers into models and those models into domain entities, in two
 * separate steps. Decoding runs from the envelope through the page to the rows, and a bad field
 * anywhere throws InventoryDecodeError through refuse, so an answer is read whole or not at all.
 * The hooks rewrite a page or a row before its fields are read, which leaves one set of key names
 * for the readers. The toEntity step then fills defaults, drops categories without a name and
 * works out the price with VAT.
 */
#include "features/inventory/data/inventory_models.h"

#include "core/error/bilingual_text.h"
#include "core/helpers/json_reader.h"

#include <algorithm>

namespace zarvo {

namespace {

namespace jr = json_reader;

// Being noreturn, it can end a helper that returns a value. The text names the field and the
// reason, as in: stock answer: "price" is not a number.
[[noreturn]] void refuse(const char* field, const char* why)
{
    throw InventoryDecodeError(std::string("stock answer: \"") + field + "\" " + why);
}

// Treats null like an absent key. The reference points into the object passed in, so that object
// must outlive every use of the result.
const Json& required(const Json& object, const char* field)
{
    const Json* value = jr::present(object, field);
    if (!value) {
        refuse(field, "is missing");
    }
    return *value;
}

// Gives a number or throws, never an empty optional, so a caller may dereference the result
// unchecked. The optional type is there for optionalNumber, which returns either this result or
// none.
std::optional<double> numberOf(const Json& value, const char* field)
{
    if (const std::optional<double> number = jr::lenientNumber(value)) {
        return number;
    }
    refuse(field, "is not a number");
}

qint64 integerOf(const Json& value, const char* field)
{
    // Called only for its throw: a value that is no number at all is refused as such here, which
    // leaves "is out of range" for a number that cannot be given as a qint64.
    numberOf(value, field);
    if (const std::optional<qint64> whole = jr::lenientInteger(value)) {
        return *whole;
    }
    refuse(field, "is out of range");
}

bool flagOf(const Json& value, const char* field)
{
    if (const std::optional<bool> flag = jr::lenientFlag(value)) {
        return *flag;
    }
    refuse(field, "is not a flag");
}

std::optional<QString> optionalText(const Json& object, const char* field) { return jr::textOf(object, field); }

// Optional covers absence only: a missing or null key gives none, while a value that is there but
// does not read as an integer still throws.
std::optional<qint64> optionalInteger(const Json& object, const char* field)
{
    const Json* value = jr::present(object, field);
    return value ? std::optional<qint64>(integerOf(*value, field)) : std::nullopt;
}

std::optional<double> optionalNumber(const Json& object, const char* field)
{
    const Json* value = jr::present(object, field);
    return value ? numberOf(*value, field) : std::nullopt;
}

std::optional<bool> optionalFlag(const Json& object, const char* field)
{
    const Json* value = jr::present(object, field);
    return value ? std::optional<bool>(flagOf(*value, field)) : std::nullopt;
}

const Json& objectOf(const Json& value, const char* field)
{
    if (!value.is_object()) {
        refuse(field, "is not an object");
    }
    return value;
}

const Json& listOf(const Json& value, const char* field)
{
    if (!value.is_array()) {
        refuse(field, "is not a list");
    }
    return value;
}

QString requiredText(const Json& object, const char* field) { return jsonAsText(required(object, field)); }

// Returns a copy, so the response keeps its message after the parsed answer is gone. A message
// that is plain text, not an object, is refused.
Json messageOf(const Json& object)
{
    return objectOf(required(object, "message"), "message");
}

} // namespace

std::optional<QString> cleanedText(const Json* value)
{
    if (!value || value->is_null()) {
        return std::nullopt;
    }
    const QString text = jsonAsText(*value).trimmed();
    // Compared after the trim and with case, so " null " is no text while "NULL" is kept as one.
    if (text.isEmpty() || text == QLatin1String("null")) {
        return std::nullopt;
    }
    return text;
}

// Both keys are written even when the page lacks them. A missing one becomes null, which required
// then refuses by name.
Json InventoryListHook::beforeDecode(const Json& page)
{
    if (!page.is_object()) {
        return page;
    }
    Json rewritten = Json::object();
    const Json* stockList = jr::present(page, "stock_list");
    const Json* items = jr::find(page, "items");
    // An empty "stock_list" is still present and wins, so the page reads as having no rows even if
    // "items" holds some.
    rewritten["items"] = stockList ? *stockList : (items ? *items : Json());
    const Json* pagination = jr::find(page, "pagination");
    rewritten["pagination"] = pagination ? *pagination : Json();
    return rewritten;
}

Json InventoryItemHook::beforeDecode(const Json& row)
{
    if (!row.is_object()) {
        return row;
    }
    // Starts from the full row because the reader needs its other keys too; only "item_id" and
    // "image" are overwritten.
    Json copy = row;
    const Json* itemId = jr::present(row, "item_id");
    const Json* id = jr::find(row, "id");
    // With "item_id" null and "id" 7 the row gets 7. With neither it gets null, and the reader
    // refuses the row for a missing "item_id".
    copy["item_id"] = itemId ? *itemId : (id ? *id : Json());
    std::optional<QString> image = cleanedText(jr::find(row, "image_view_url"));
    if (!image) {
        image = cleanedText(jr::find(row, "image"));
    }
    // Null, not an empty text, so that the reader takes the row as having no image.
    copy["image"] = image ? Json(image->toStdString()) : Json();
    return copy;
}

InventoryTextModel InventoryTextModel::fromJson(const Json& json, const char* field)
{
    const Json& object = objectOf(json, field);
    InventoryTextModel model;
    model.en = optionalText(object, "en");
    model.ar = optionalText(object, "ar");
    return model;
}

InventoryCategoryModel InventoryCategoryModel::fromJson(const Json& json)
{
    const Json& object = objectOf(json, "category");
    InventoryCategoryModel model;
    model.id = integerOf(required(object, "id"), "id");
    model.name = InventoryTextModel::fromJson(required(object, "name"), "name");
    model.parentId = optionalInteger(object, "parent_id");
    // Reads the chain of parents by recursion, one level for each nested "parent" object. The
    // pointer is needed because a model cannot hold its own type by value. A bad field in an
    // ancestor refuses the whole answer.
    if (const Json* parent = jr::present(object, "parent")) {
        model.parent = std::make_shared<const InventoryCategoryModel>(fromJson(*parent));
    }
    model.isActive = optionalFlag(object, "is_active");
    return model;
}

std::optional<InventoryCategoryEntity> InventoryCategoryModel::toEntity() const
{
    InventoryCategoryEntity entity;
    entity.name = name.toEntity();
    // Checked before anything else is converted, so a nameless category costs no walk up its
    // parents.
    if (entity.name.isEmpty()) {
        return std::nullopt;
    }
    entity.id = id;
    entity.parentId = parentId;
    if (parent) {
        // A nameless parent leaves the pointer null, but parentId stays: a child with parentId 4
        // still reports 4 without a parent object. The ancestors above the dropped parent go with
        // it.
        if (std::optional<InventoryCategoryEntity> converted = parent->toEntity()) {
            entity.parent = std::make_shared<const InventoryCategoryEntity>(std::move(*converted));
        }
    }
    // A category counts as active unless the back-end says otherwise.
    entity.isActive = isActive.value_or(true);
    return entity;
}

InventoryItemModel InventoryItemModel::fromJson(const Json& json)
{
    // The hook returns a new object, kept in this local because the pointers and references taken
    // below point into it.
    const Json object = InventoryItemHook::beforeDecode(objectOf(json, "items"));
    InventoryItemModel model;
    model.itemId = integerOf(required(object, "item_id"), "item_id");
    model.name = InventoryTextModel::fromJson(required(object, "name"), "name");
    model.price = *numberOf(required(object, "price"), "price");
    model.type = optionalText(object, "type");
    model.quantity = optionalInteger(object, "quantity");
    model.sku = optionalText(object, "sku");
    model.brand = optionalText(object, "brand");
    if (const Json* category = jr::present(object, "category")) {
        model.category = InventoryCategoryModel::fromJson(*category);
    }
    model.taxPercent = optionalNumber(object, "tax_percent");
    model.barcode = optionalText(object, "barcode");
    model.image = optionalText(object, "image");
    if (const Json* description = jr::present(object, "description")) {
        model.description = InventoryTextModel::fromJson(*description, "description");
    }
    model.isActive = optionalFlag(object, "is_active");
    model.minimumQuantity = optionalInteger(object, "minimum_quantity");
    return model;
}

InventoryItemEntity InventoryItemModel::toEntity() const
{
    InventoryItemEntity entity;
    entity.itemId = itemId;
    entity.quantity = quantity;
    entity.name = name.toEntity();
    entity.sku = sku;
    entity.price = price;
    entity.type = type;
    entity.brand = brand;
    // A category without a name leaves the item without a category; the item itself is kept.
    entity.category = category ? category->toEntity() : std::nullopt;
    entity.taxPercent = taxPercent;
    entity.barcode = barcode;
    entity.image = image;
    if (description) {
        entity.description = description->toEntity();
    }
    entity.isActive = isActive.value_or(true);
    entity.minimumQuantity = minimumQuantity;
    // Worked out once, from the same two values stored above. Changing price or taxPercent on the
    // entity later does not update it.
    entity.priceInclVat = priceInclVatOf(price, taxPercent);
    return entity;
}

InventoryListModel InventoryListModel::fromJson(const Json& json)
{
    const Json page = InventoryListHook::beforeDecode(objectOf(json, "data"));
    InventoryListModel model;
    // The loop refers into the local page, which therefore has to live until the rows are read.
    // One row that does not decode refuses the whole page rather than being skipped.
    for (const Json& row : listOf(required(page, "items"), "items")) {
        model.items.push_back(InventoryItemModel::fromJson(row));
    }
    // Pagination has an error type of its own, which the repository does not name in its handlers.
    // It is rethrown as InventoryDecodeError with its text kept; a refusal by objectOf or required
    // already has that type and passes through.
    try {
        model.pagination = PaginationModel::fromJson(objectOf(required(page, "pagination"), "pagination"));
    } catch (const PaginationDecodeError& error) {
        throw InventoryDecodeError(std::string("stock answer: ") + error.what());
    }
    return model;
}

InventoryListEntity InventoryListModel::toEntity() const
{
    InventoryListEntity entity;
    entity.items.reserve(items.size());
    for (const InventoryItemModel& item : items) {
        entity.items.push_back(item.toEntity());
    }
    entity.pagination = pagination.toEntity();
    return entity;
}

InventoryResponse InventoryResponse::fromJson(const Json& json)
{
    const Json& object = objectOf(json, "answer");
    InventoryResponse response;
    // The status is only required to be there and kept as text; its value is not judged here.
    // Fields are read in this order, so the first bad one is the one reported.
    response.status = requiredText(object, "status");
    response.message = messageOf(object);
    response.data = InventoryListModel::fromJson(required(object, "data"));
    return response;
}

// Only the id is required. A type without a name is kept with an empty InventoryText, unlike a
// category, which is dropped.
ItemTypeModel ItemTypeModel::fromJson(const Json& json)
{
    const Json& object = objectOf(json, "item_types");
    ItemTypeModel model;
    model.id = integerOf(required(object, "id"), "id");
    model.value = optionalText(object, "value");
    if (const Json* name = jr::present(object, "name")) {
        model.name = InventoryTextModel::fromJson(*name, "name");
    }
    return model;
}

ItemTypeEntity ItemTypeModel::toEntity() const
{
    return ItemTypeEntity{id, name ? name->toEntity() : InventoryText{}, value};
}

ItemStatusModel ItemStatusModel::fromJson(const Json& json)
{
    const Json& object = objectOf(json, "item_statuses");
    return ItemStatusModel{optionalInteger(object, "is_active")};
}

// A list that is absent or null stays empty, so a filter sheet can still be built from the others.
// A key that holds something other than a list is refused.
StockFilterListsModel StockFilterListsModel::fromJson(const Json& json)
{
    const Json& object = objectOf(json, "data");
    StockFilterListsModel model;
    if (const Json* types = jr::present(object, "item_types")) {
        for (const Json& type : listOf(*types, "item_types")) {
            model.itemTypes.push_back(ItemTypeModel::fromJson(type));
        }
    }
    if (const Json* categories = jr::present(object, "item_categories")) {
        for (const Json& category : listOf(*categories, "item_categories")) {
            model.itemCategories.push_back(InventoryCategoryModel::fromJson(category));
        }
    }
    if (const Json* statuses = jr::present(object, "item_statuses")) {
        for (const Json& status : listOf(*statuses, "item_statuses")) {
            model.itemStatuses.push_back(ItemStatusModel::fromJson(status));
        }
    }
    return model;
}

StockFilterListsEntity StockFilterListsModel::toEntity() const
{
    StockFilterListsEntity entity;
    for (const ItemTypeModel& type : itemTypes) {
        entity.itemTypes.push_back(type.toEntity());
    }
    for (const InventoryCategoryModel& category : itemCategories) {
        if (std::optional<InventoryCategoryEntity> converted = category.toEntity()) {
            entity.itemCategories.push_back(std::move(*converted));
        }
    }
    // The statuses are reduced to which of the two kinds occur. Values 0, 1, 1 and 5 give true and
    // then false: duplicates fold together, 5 counts as inactive, and an entry without a value
    // adds nothing.
    bool active = false;
    bool inactive = false;
    for (const ItemStatusModel& status : itemStatuses) {
        if (status.isActive) {
            (*status.isActive == 1 ? active : inactive) = true;
        }
    }
    // Active goes first whatever order the back-end sent.
    if (active) {
        entity.itemStatuses.push_back(true);
    }
    if (inactive) {
        entity.itemStatuses.push_back(false);
    }
    return entity;
}

StockFilterListsResponse StockFilterListsResponse::fromJson(const Json& json)
{
    const Json& object = objectOf(json, "answer");
    StockFilterListsResponse response;
    response.status = requiredText(object, "status");
    response.message = messageOf(object);
    response.data = StockFilterListsModel::fromJson(required(object, "data"));
    return response;
}

} // namespace zarvo
