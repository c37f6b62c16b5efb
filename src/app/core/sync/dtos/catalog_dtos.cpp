/*
 * Turns the catalogue's JSON into database row companions in two steps: fromMap checks and decodes
 * the keys into a DTO, then toCompanion fills defaults, parses dates and serialises nested values.
 * For items, prepareItemEntry runs ahead of that, reshaping a copy of the entry so that
 * ItemDto::fromMap can decode it, and sets the stock afterwards. Function types have no DTO object
 * and go straight to rows. A missing required value throws WireDecodeException, whereas a function
 * type without an id, entity or key is passed over.
 */
#include "core/sync/dtos/catalog_dtos.h"

#include "core/helpers/json_reader.h"
#include "core/sync/dtos/wire_decoding.h"

namespace zarvo {

using namespace wire;

namespace {

std::optional<QDateTime> dateOf(const std::optional<QString>& text)
{
    return text ? parseIsoDateTime(*text) : std::nullopt;
}

// A missing key and an explicit null both give no text; a number, flag, list or object throws. The
// last argument only names the kind of entry in the message.
std::optional<QString> textOrNull(const Json& entry, const char* key, const char* what)
{
    const Json* value = find(entry, key);
    if (!value || value->is_null()) {
        return std::nullopt;
    }
    if (!value->is_string()) {
        throw WireDecodeException(QStringLiteral("a %1 \"%2\" that is not text").arg(QLatin1String(what), QLatin1String(key)));
    }
    return qstr(*value);
}

} // namespace

bool isDeletedEntry(const Json& entry)
{
    const Json* value = find(entry, "is_deleted");
    if (!value) {
        return false;
    }
    // true, 1 and 1.0 count as deleted; the text "1", the number 2 and null do not.
    return (value->is_boolean() && value->get<bool>()) || (value->is_number() && value->get<double>() == 1);
}

ChangeEntry ChangeEntry::fromMap(const Json& map)
{
    if (!map.is_object()) {
        throw WireDecodeException(QStringLiteral("a change entry is not an object"));
    }
    ChangeEntry entry;
    entry.entityType = require(decodeText(map, "entity_type"), "entity_type");
    entry.operation = require(decodeText(map, "operation"), "operation");
    entry.entityId = require(decodeInt(map, "entity_id"), "entity_id");
    entry.data = decodeObject(map, "data");
    entry.timestamp = require(decodeText(map, "timestamp"), "timestamp");
    return entry;
}

CategoryDto CategoryDto::fromMap(const Json& map)
{
    if (!map.is_object()) {
        throw WireDecodeException(QStringLiteral("a category is not an object"));
    }
    CategoryDto dto;
    dto.id = require(decodeInt(map, "id"), "id");
    dto.name = decodeObject(map, "name");
    dto.description = decodeText(map, "description");
    dto.image = decodeText(map, "image");
    dto.isActive = decodeFlag(map, "is_active");
    dto.parentId = decodeInt(map, "parent_id");
    dto.createdAt = decodeText(map, "created_at");
    dto.updatedAt = decodeText(map, "updated_at");
    return dto;
}

CategoriesCompanion CategoryDto::toCompanion() const
{
    CategoriesCompanion row;
    row.id = id;
    // Dumped to text because the column stores the whole map of languages, for example
    // {"en":"Tea"}.
    row.name = name ? QString::fromStdString(name->dump()) : QStringLiteral("{}");
    row.description = description;
    row.image = image;
    // An entry that says nothing about is_active is stored as active.
    row.isActive = isActive.value_or(true);
    row.parentId = parentId;
    row.createdAt = dateOf(createdAt);
    row.updatedAt = dateOf(updatedAt);
    return row;
}

ItemDto ItemDto::fromMap(const Json& map)
{
    if (!map.is_object()) {
        throw WireDecodeException(QStringLiteral("an item is not an object"));
    }
    ItemDto dto;
    dto.id = require(decodeInt(map, "id"), "id");
    dto.name = require(decodeText(map, "name"), "name");
    dto.sku = decodeText(map, "sku");
    dto.barcode = decodeText(map, "barcode");
    dto.brand = decodeText(map, "brand");
    dto.division = decodeText(map, "division");
    dto.price = decodeReal(map, "price");
    dto.costPrice = decodeReal(map, "cost_price");
    dto.image = decodeText(map, "image");
    dto.taxPercent = decodeReal(map, "tax_percent");
    dto.taxCategory = decodeText(map, "tax_category");
    dto.taxExemptionReasonCode = decodeText(map, "tax_exemption_reason_code");
    dto.taxExemptionReason = decodeText(map, "tax_exemption_reason");
    dto.standardCode = decodeText(map, "standard_code");
    dto.standardCodeType = decodeText(map, "standard_code_type");
    dto.gtin = decodeText(map, "gtin");
    dto.type = decodeText(map, "type");
    dto.wasfatyCode = decodeText(map, "wasfaty_code");
    dto.wasfatyGenericCode = decodeText(map, "wasfaty_generic_code");
    dto.genericName = decodeText(map, "generic_name");
    dto.description = decodeText(map, "description");
    dto.slug = decodeText(map, "slug");
    dto.discontinueDate = decodeText(map, "discontinue_date");
    dto.isActive = decodeFlag(map, "is_active");
    dto.manufacturerId = decodeInt(map, "manufacturer_id");
    dto.alertTitle = decodeText(map, "alert_title");
    dto.alertDescription = decodeText(map, "alert_description");
    if (has(map, "extra_fields")) {
        // Kept as sent, whatever its JSON kind; encodeExtraFields decides in toCompanion what is
        // stored.
        dto.extraFields = *find(map, "extra_fields");
    }
    dto.createdAt = decodeText(map, "created_at");
    dto.updatedAt = decodeText(map, "updated_at");
    dto.deletedAt = decodeText(map, "deleted_at");
    dto.categoryIds = decodeIntList(map, "category_ids");
    return dto;
}

// [] and a text of blanks give null, [1,2] becomes the text [1,2], and " x " keeps its blanks
// because only the test is trimmed. An object, number or flag is dropped without an error.
std::optional<QString> ItemDto::encodeExtraFields(const std::optional<Json>& value)
{
    if (!value) {
        return std::nullopt;
    }
    if (value->is_array()) {
        return value->empty() ? std::nullopt : std::optional<QString>(QString::fromStdString(value->dump()));
    }
    if (value->is_string()) {
        const QString text = qstr(*value);
        return text.trimmed().isEmpty() ? std::nullopt : std::optional<QString>(text);
    }
    return std::nullopt;
}

// categoryIds is not written to the row, so a caller that wants the links must take them from the
// DTO or from PreparedItem.
ItemsCompanion ItemDto::toCompanion() const
{
    ItemsCompanion row;
    row.id = id;
    row.name = name;
    row.sku = sku;
    row.barcode = barcode;
    row.brand = brand;
    row.division = division;
    row.price = price;
    row.costPrice = costPrice;
    row.image = image;
    row.taxPercent = taxPercent;
    row.taxCategory = taxCategory;
    row.taxExemptionReasonCode = taxExemptionReasonCode;
    row.taxExemptionReason = taxExemptionReason;
    row.standardCode = standardCode;
    row.standardCodeType = standardCodeType;
    row.gtin = gtin;
    row.type = type.value_or(QStringLiteral("product"));
    row.wasfatyCode = wasfatyCode;
    row.wasfatyGenericCode = wasfatyGenericCode;
    row.genericName = genericName;
    row.description = description;
    row.slug = slug;
    row.discontinueDate = dateOf(discontinueDate);
    row.isActive = isActive.value_or(true);
    row.manufacturerId = manufacturerId;
    row.alertTitle = alertTitle;
    row.alertDescription = alertDescription;
    row.extraFields = encodeExtraFields(extraFields);
    row.createdAt = dateOf(createdAt);
    row.updatedAt = dateOf(updatedAt);
    row.deletedAt = dateOf(deletedAt);
    return row;
}

PreparedItem prepareItemEntry(const Json& entry)
{
    if (!entry.is_object()) {
        throw WireDecodeException(QStringLiteral("an item entry is not an object"));
    }
    PreparedItem prepared;
    const Json* categories = find(entry, "categories");
    // A "categories" list wins even when empty: [] means no links, and the "category_ids" of the
    // entry is then not read.
    if (categories && categories->is_array()) {
        for (const Json& category : *categories) {
            const Json* id = find(category, "id");
            // Only a JSON integer passes: {"id":7} gives 7, while 7.0 or "7" fails the whole item,
            // so no item is prepared with part of its links.
            const std::optional<qint64> categoryId =
                id && id->is_number_integer() ? json_reader::integralOf(*id) : std::nullopt;
            if (!categoryId) {
                throw WireDecodeException(QStringLiteral("a category of an item without an integer id"));
            }
            prepared.categoryIds << *categoryId;
        }
    } else if (const auto ids = decodeIntList(entry, "category_ids")) {
        prepared.categoryIds = QList<qint64>(ids->begin(), ids->end());
    }
    const Json* url = find(entry, "image_view_url");
    if (url && !url->is_null()) {
        if (!url->is_string()) {
            throw WireDecodeException(QStringLiteral("\"image_view_url\" is not text"));
        }
        prepared.imageUrl = qstr(*url);
    }
    // The entry is const and still needed for "quantity" below, so the reshaping happens on a
    // copy.
    Json copy = entry;
    copy.erase("categories");
    copy.erase("image_view_url");
    Json ids = Json::array();
    for (const qint64 id : prepared.categoryIds) {
        ids.push_back(id);
    }
    // Replaces any "category_ids" sent with the list found above, so fromMap decodes ids that have
    // already been checked.
    copy["category_ids"] = ids;
    // An empty URL leaves "image" as it was sent, although prepared.imageUrl still holds the empty
    // text.
    if (prepared.imageUrl && !prepared.imageUrl->isEmpty()) {
        copy["image"] = json(*prepared.imageUrl);
    }
    // ItemDto takes both as text, so {"en":"Tea"} is turned into its JSON text first; a plain text
    // stays as it is.
    for (const char* key : {"name", "description"}) {
        if (const Json* value = find(copy, key); value && value->is_object()) {
            copy[key] = value->dump();
        }
    }
    // Must precede fromMap, which reads is_active as a flag.
    integerFlagToBool(copy, "is_active");
    prepared.companion = ItemDto::fromMap(copy).toCompanion();
    // Handled after toCompanion, which leaves the stock unset. 5 is stored as 5, null or a missing
    // key as 0, and 5.5 or "5" throws.
    const Json* quantity = find(entry, "quantity");
    if (!quantity || quantity->is_null()) {
        prepared.companion.quantity = qint64(0);
    } else if (const std::optional<qint64> whole =
                   quantity->is_number_integer() ? json_reader::integralOf(*quantity) : std::nullopt) {
        prepared.companion.quantity = *whole;
    } else {
        throw WireDecodeException(QStringLiteral("\"quantity\" is not a whole number"));
    }
    return prepared;
}

namespace {
std::optional<qint64> integerOrText(const Json* value)
{
    return value ? json_reader::integerOrText(*value) : std::nullopt;
}
} // namespace

std::optional<qint64> FunctionTypeOptionDto::idOf(const Json& entry) { return integerOrText(find(entry, "id")); }

// A missing or unconvertible value reads as 0, so the result cannot be told apart from a real 0.
qint64 FunctionTypeOptionDto::intOr(const Json* value) { return integerOrText(value).value_or(0); }

// dump keeps the JSON quoting, so the text Cash is stored with its quotes as "Cash" and the column
// can be parsed back as JSON.
std::optional<QString> FunctionTypeOptionDto::encode(const Json* value)
{
    if (!value || value->is_null()) {
        return std::nullopt;
    }
    return QString::fromStdString(value->dump());
}

std::optional<FunctionTypesCompanion> FunctionTypeOptionDto::toCompanion(const Json& entry,
                                                                         const std::optional<QString>& entityOverride)
{
    const std::optional<qint64> id = idOf(entry);
    // A given override replaces the entry's own "entity", which is then neither read nor checked.
    const std::optional<QString> entity = entityOverride ? entityOverride : textOrNull(entry, "entity", "function type");
    const std::optional<QString> key = textOrNull(entry, "key", "function type");
    // Wrongly typed texts have thrown by now, even without an id; an entry that is merely
    // incomplete is skipped quietly. An empty entity passes, an empty key does not.
    if (!id || !entity || !key || key->isEmpty()) {
        return std::nullopt;
    }
    FunctionTypesCompanion row = FunctionTypesCompanion::insert(*entity, *key);
    row.id = *id;
    row.labelJson = encode(find(entry, "label"));
    row.featuresJson = encode(find(entry, "features"));
    row.orderIndex = intOr(find(entry, "order_index"));
    return row;
}

std::vector<FunctionTypesCompanion> FunctionTypeOptionDto::fromListing(const Json& listing)
{
    std::vector<FunctionTypesCompanion> rows;
    if (!listing.is_array()) {
        return rows;
    }
    for (const Json& element : listing) {
        if (!element.is_object() || isDeletedEntry(element)) {
            continue;
        }
        const Json* options = find(element, "options");
        // An element with an options list gives rows for its options only, not for itself; with an
        // empty list it gives none.
        if (options && options->is_array()) {
            // When the element has no entity, the override is null and an option falls back to its
            // own.
            const std::optional<QString> entity = textOrNull(element, "entity", "function type");
            for (const Json& option : *options) {
                if (!option.is_object()) {
                    continue;
                }
                // For entity "sale" with options {"id":1,"key":"a"} and {"id":2,"key":""}, one row
                // (sale, a) results, since the second key is empty.
                if (auto row = toCompanion(option, entity)) {
                    rows.push_back(std::move(*row));
                }
            }
            continue;
        }
        if (auto row = toCompanion(element)) {
            rows.push_back(std::move(*row));
        }
    }
    return rows;
}

} // namespace zarvo
