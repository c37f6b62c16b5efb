/*
 * Holds the rules of the stock domain: which language a text shows, when categories are equal,
 * what a filter contains and which quantity may be added. Filters work as values, so each change
 * returns a new filter and leaves the old one alone. For a request, a filter becomes name and
 * value pairs, then lists grouped by name, and inventoryPageRequest joins those with the search
 * text.
 */
#include "features/inventory/domain/inventory_entities.h"
#include "features/inventory/domain/inventory_repository.h"

#include "core/helpers/money/money.h"
#include "features/till/domain/entities/pos_cart_line_entity.h"

#include <algorithm>

namespace zarvo {

namespace {
QString optional(const std::optional<QString>& text) { return text ? *text : QStringLiteral("null"); }
QString optional(const std::optional<qint64>& value) { return value ? QString::number(*value) : QStringLiteral("null"); }

template <class T>
bool contains(const std::vector<T>& set, const T& member)
{
    return std::find(set.begin(), set.end(), member) != set.end();
}
} // namespace

// Code "ar" tries Arabic first, any other code English. An empty text counts as missing: with en
// empty and ar set, "en" returns the Arabic. With neither, the result is an empty string.
QString InventoryText::valueFor(const QString& languageCode) const
{
    const bool arabic = languageCode == QLatin1String("ar");
    const std::optional<QString>& first = arabic ? ar : en;
    const std::optional<QString>& second = arabic ? en : ar;
    if (first && !first->isEmpty()) {
        return *first;
    }
    return second.value_or(QString());
}

// Only length counts, so a name made of spaces is not empty.
bool InventoryText::isEmpty() const { return (!en || en->isEmpty()) && (!ar || ar->isEmpty()); }

QString InventoryText::toString() const
{
    return QStringLiteral("{en: ") + optional(en) + QStringLiteral(", ar: ") + optional(ar) + u'}';
}

bool InventoryCategoryEntity::operator==(const InventoryCategoryEntity& other) const
{
    // Parents are compared by content, since two decoded answers hold the same parent at different
    // addresses. The pointer test comes first: it covers two null parents and a shared one without
    // walking the chain.
    const bool sameParent = parent == other.parent || (parent && other.parent && *parent == *other.parent);
    return id == other.id && name == other.name && parentId == other.parentId && sameParent &&
           isActive == other.isActive;
}

QString InventoryCategoryEntity::toString() const
{
    return QStringLiteral("InventoryCategoryEntity(id: ") + QString::number(id) + QStringLiteral(", name: ") +
           name.toString() + QStringLiteral(", parentId: ") + optional(parentId) + QStringLiteral(", parent: ") +
           (parent ? parent->toString() : QStringLiteral("null")) + QStringLiteral(", isActive: ") +
           (isActive ? QStringLiteral("true") : QStringLiteral("false")) + u')';
}

// Uses the same normalised rate as vatPercent, so the rate shown and the price with VAT agree.
Halalas priceInclVatOf(double price, std::optional<double> taxPercent)
{
    return Halalas::fromRiyals(grossOf(price, normalizeVatRate(taxPercent)));
}

// Passing none clears the quantity; it does not mean keep, as it does in
// InventoryFilter::copyWith.
InventoryItemEntity InventoryItemEntity::copyWith(std::optional<qint64> newQuantity) const
{
    InventoryItemEntity copy = *this;
    copy.quantity = newQuantity;
    return copy;
}

double InventoryItemEntity::vatPercent() const { return normalizeVatRate(taxPercent); }

QString InventoryItemEntity::toString() const
{
    return QStringLiteral("InventoryItemEntity(itemId: ") + QString::number(itemId) + QStringLiteral(", quantity: ") +
           optional(quantity) + QStringLiteral(", name: ") + name.toString() + QStringLiteral(", sku: ") +
           optional(sku) + QStringLiteral(", barcode: ") + optional(barcode) + QStringLiteral(", priceInclVat: ") +
           priceInclVat.text() + u')';
}

QString StockFilterListsEntity::toString() const
{
    return QStringLiteral("StockFilterListsEntity(itemTypes: %1, itemCategories: %2, itemStatuses: %3)")
        .arg(itemTypes.size())
        .arg(itemCategories.size())
        .arg(itemStatuses.size());
}

bool InventoryFilter::isEmpty() const
{
    return active == InventoryActiveFilter::all && types.empty() && categories.empty();
}

// Counts each type and category, and the active choice as one more: two types, one category and
// "inactive" give 4.
int InventoryFilter::count() const
{
    return int(types.size()) + int(categories.size()) + (active == InventoryActiveFilter::all ? 0 : 1);
}

// None keeps a field as it is, while an empty list clears it.
InventoryFilter InventoryFilter::copyWith(std::optional<InventoryActiveFilter> newActive,
                                          std::optional<std::vector<ItemTypeEntity>> newTypes,
                                          std::optional<std::vector<InventoryCategoryEntity>> newCategories) const
{
    InventoryFilter copy = *this;
    if (newActive) {
        copy.active = *newActive;
    }
    if (newTypes) {
        copy.types.clear();
        for (const ItemTypeEntity& type : *newTypes) {
            // Added one at a time through withType so that duplicates fall out: A, B, A becomes A,
            // B.
            copy = copy.withType(type);
        }
    }
    if (newCategories) {
        copy.categories.clear();
        for (const InventoryCategoryEntity& category : *newCategories) {
            copy = copy.withCategory(category);
        }
    }
    return copy;
}

InventoryFilter InventoryFilter::cleared(InventoryFilterSlot slot) const
{
    InventoryFilter copy = *this;
    switch (slot) {
    case InventoryFilterSlot::active:
        copy.active = InventoryActiveFilter::all;
        break;
    case InventoryFilterSlot::types:
        copy.types.clear();
        break;
    case InventoryFilterSlot::categories:
        copy.categories.clear();
        break;
    }
    return copy;
}

InventoryFilter InventoryFilter::withoutType(const ItemTypeEntity& type) const
{
    InventoryFilter copy = *this;
    std::erase(copy.types, type);
    return copy;
}

// Matches on the full equality above, not the id alone: a category with the same id but another
// name stays. When nothing matches, the copy equals this filter.
InventoryFilter InventoryFilter::withoutCategory(const InventoryCategoryEntity& category) const
{
    InventoryFilter copy = *this;
    std::erase(copy.categories, category);
    return copy;
}

// Adding a type already chosen changes nothing; a new one goes to the end, so the order of
// choosing is kept.
InventoryFilter InventoryFilter::withType(const ItemTypeEntity& type) const
{
    InventoryFilter copy = *this;
    if (!contains(copy.types, type)) {
        copy.types.push_back(type);
    }
    return copy;
}

InventoryFilter InventoryFilter::withCategory(const InventoryCategoryEntity& category) const
{
    InventoryFilter copy = *this;
    if (!contains(copy.categories, category)) {
        copy.categories.push_back(category);
    }
    return copy;
}

// The name is repeated for each value. "Inactive" with types 3 and 5 gives filters[is_active][]=0,
// filters[type][]=3 and filters[type][]=5. The choice "all" adds no pair, which leaves the list
// unfiltered by status.
QList<std::pair<QString, QString>> InventoryFilter::toQuerySegments() const
{
    QList<std::pair<QString, QString>> segments;
    if (active != InventoryActiveFilter::all) {
        segments.append({QStringLiteral("filters[is_active][]"),
                         active == InventoryActiveFilter::active ? QStringLiteral("1") : QStringLiteral("0")});
    }
    for (const ItemTypeEntity& type : types) {
        segments.append({QStringLiteral("filters[type][]"), QString::number(type.id)});
    }
    for (const InventoryCategoryEntity& category : categories) {
        segments.append({QStringLiteral("filters[category_id][]"), QString::number(category.id)});
    }
    return segments;
}

Json InventoryFilter::toQueryFilters() const
{
    Json filters = Json::object();
    for (const auto& [name, value] : toQuerySegments()) {
        Json& values = filters[name.toStdString()];
        // A name met for the first time reads as null and becomes a list here, so even a single
        // value is held as a list: types 3 and 5 end as ["3", "5"] under one name.
        if (!values.is_array()) {
            values = Json::array();
        }
        values.push_back(value.toStdString());
    }
    return filters;
}

QString InventoryFilter::toString() const
{
    const char* activeName = active == InventoryActiveFilter::all      ? "all"
                             : active == InventoryActiveFilter::active ? "active"
                                                                       : "inactive";
    return QStringLiteral("InventoryFilter(active: %1, types: %2, categories: %3)")
        .arg(QString::fromLatin1(activeName))
        .arg(types.size())
        .arg(categories.size());
}

// Both numbers travel as texts: item 12 with quantity 3 is sent as "12" and "3". The quantity is
// not checked here; addQuantityRefusal does that.
AddInventoryProductParams AddInventoryProductParams::of(qint64 itemId, qint64 quantity)
{
    return AddInventoryProductParams{QString::number(itemId), QString::number(quantity)};
}

Json AddInventoryProductParams::toJson() const
{
    return Json{{"item_id", itemId.toStdString()}, {"quantity", quantity.toStdString()}};
}

PageRequest inventoryPageRequest(const QString& search, int perPage, std::optional<int> page,
                                 const InventoryFilter& filter, std::optional<QString> nextPageUrl)
{
    PageRequest request;
    request.perPage = perPage;
    request.page = page;
    request.nextPageUrl = std::move(nextPageUrl);
    Json filters = Json::object();
    // An empty search leaves the key out instead of sending it blank. The text is not trimmed
    // here.
    if (!search.isEmpty()) {
        filters["search_query"] = search.toStdString();
    }
    // Kept in a named local because items() only refers to the object it walks, which must live
    // through the loop. The filter names begin with "filters[", so none can overwrite
    // "search_query".
    const Json segments = filter.toQueryFilters();
    for (const auto& [name, values] : segments.items()) {
        filters[name] = values;
    }
    request.filters = std::move(filters);
    return request;
}

// None means the quantity is accepted; otherwise the result is the message to show, in both
// languages.
std::optional<BilingualText> addQuantityRefusal(qint64 quantity, std::optional<qint64> sourceQuantity)
{
    if (quantity < 1) {
        return BilingualText{QStringLiteral("Enter a quantity greater than zero"),
                             QStringLiteral("أدخل كمية أكبر من صفر")};
    }
    // An unknown source quantity counts as 0, and only a positive one sets an upper limit. With 10
    // available, 10 passes and 11 is refused; with none given, 50 passes.
    const qint64 available = sourceQuantity.value_or(0);
    if (available > 0 && quantity > available) {
        return BilingualText{QStringLiteral("Quantity exceeds available stock"),
                             QStringLiteral("الكمية أكبر من المخزون المتاح")};
    }
    return std::nullopt;
}

} // namespace zarvo
