/*
 * Reads a page of items or categories in two steps: envelopeOf finds the list and the next-page
 * flag, then each element is built by small readers that give a default for what is absent or
 * misshapen. The numeric readers are the exception: they throw an error naming model and key,
 * which no caller here catches, so one bad number in an active element ends the page. Category ids
 * on the category page bypass those readers, which is why a bad one costs just its own element.
 */
#include "features/orders_management/data/orders_catalog_wire.h"

#include "core/helpers/json_reader.h"
#include "features/orders_management/data/orders_wire.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <limits>

namespace zarvo::orders_wire {

namespace {

const Json* at(const Json& map, const char* key)
{
    return json_reader::present(map, key);
}

// A number made an integer (toward zero); absent is none; anything else,
// or a number past 64 bits, fails.
std::optional<qint64> number(const Json& map, const char* key, const char* model)
{
    const Json* value = at(map, key);
    if (!value) {
        return std::nullopt;
    }
    if (!value->is_number()) {
        throw OrderDecodeError(QStringLiteral("%1 at %2: expected a number, found %3")
                                   .arg(QLatin1String(model), QLatin1String(key), QLatin1String(value->type_name())));
    }
    const std::optional<qint64> whole = wholeNumberOf(*value);
    if (!whole) {
        throw OrderDecodeError(QStringLiteral("%1 at %2: %3 does not fit in 64 bits")
                                   .arg(QLatin1String(model), QLatin1String(key), json_reader::numberText(*value)));
    }
    return whole;
}

// A count of selections: a whole number from 0 up to what an int holds;
// anything past that fails, never cut to its low bits (4294967297 is no 1).
std::optional<int> selections(const Json& map, const char* key, const char* model)
{
    const std::optional<qint64> count = number(map, key, model);
    if (count && (*count < 0 || *count > std::numeric_limits<int>::max())) {
        throw OrderDecodeError(QStringLiteral("%1 at %2: %3 is out of range")
                                   .arg(QLatin1String(model), QLatin1String(key), QString::number(*count)));
    }
    // The range check above makes this cast exact; 2147483647 is the largest count that reaches
    // it.
    return count ? std::optional<int>(int(*count)) : std::nullopt;
}

std::optional<QString> text(const Json& map, const char* key)
{
    return json_reader::textOf(map, key);
}

// An object as sent, one text for both languages, else empty.
BilingualText names(const Json* value)
{
    BilingualText out;
    if (!value) {
        return out;
    }
    // The languages do not fill in for each other in an object: {"en": "Tea"} leaves Arabic empty,
    // while the plain text "Tea" fills both. A number or a list gives two empty texts.
    if (value->is_object()) {
        if (const Json* en = at(*value, "en")) {
            out.en = jsonAsText(*en);
        }
        if (const Json* ar = at(*value, "ar")) {
            out.ar = jsonAsText(*ar);
        }
    } else if (value->is_string()) {
        out.en = out.ar = wire::qstr(*value);
    }
    return out;
}

// Only a boolean false hides an element. An absent flag, a 0 or the text "false" all leave it
// active.
bool active(const Json& element)
{
    const Json* flag = at(element, "is_active");
    return !(flag && flag->is_boolean() && !flag->get<bool>());
}

// The list may mix objects and plain texts. Inactive objects are dropped, but an active object
// without a name still adds an entry, with empty texts. Elements of other types are skipped.
std::vector<BilingualText> declarations(const Json* value)
{
    std::vector<BilingualText> out;
    if (!value || !value->is_array()) {
        return out;
    }
    for (const Json& element : *value) {
        if (element.is_object() && active(element)) {
            out.push_back(names(at(element, "name")));
        } else if (element.is_string()) {
            out.push_back(names(&element));
        }
    }
    return out;
}

// Inactive groups and options are skipped before their numbers are read, so a malformed id or sort
// order inside one does not fail the page.
std::vector<ModifierGroup> groups(const Json* value)
{
    std::vector<ModifierGroup> out;
    if (!value || !value->is_array()) {
        return out;
    }
    for (const Json& element : *value) {
        if (!element.is_object() || !active(element)) {
            continue;
        }
        ModifierGroup group;
        group.id = number(element, "id", "ModifierGroup").value_or(0);
        group.name = names(at(element, "name"));
        group.kind = text(element, "kind").value_or(QStringLiteral("choice"));
        const Json* required = at(element, "is_required");
        // A sent minimum wins over the required flag: with "is_required" true and "min_selections"
        // 0 the result is 0. The flag counts only when no minimum is sent, giving 1 for true and 0
        // otherwise.
        group.minSelections = selections(element, "min_selections", "ModifierGroup")
                                  .value_or(required && required->is_boolean() && required->get<bool>() ? 1 : 0);
        // An absent maximum becomes 0, so readers of the group cannot tell it from a sent 0.
        group.maxSelections = selections(element, "max_selections", "ModifierGroup").value_or(0);
        // An absent mode compares unequal to the text, so the group is then not single.
        group.single = text(element, "selection_mode") == QStringLiteral("single");
        group.sortOrder = number(element, "sort_order", "ModifierGroup").value_or(0);
        if (const Json* options = at(element, "options"); options && options->is_array()) {
            for (const Json& option : *options) {
                if (!option.is_object() || !active(option)) {
                    continue;
                }
                const Json* free = at(option, "is_free");
                // An absent id or sort order becomes 0. The price adjustment stays text and may be
                // none, which keeps "not sent" apart from a zero amount.
                group.options.push_back(ModifierOption{number(option, "id", "ModifierOption").value_or(0),
                                                       names(at(option, "name")), text(option, "price_adjustment"),
                                                       free && free->is_boolean() && free->get<bool>(),
                                                       number(option, "sort_order", "ModifierOption").value_or(0)});
            }
            // A stable sort keeps the sent order among equals. Options A, B, C and D with sort
            // orders 2, none, 1 and 0 come out as B, D, C, A, since none counts as 0 and B was
            // sent before D.
            std::stable_sort(group.options.begin(), group.options.end(),
                             [](const ModifierOption& a, const ModifierOption& b) { return a.sortOrder < b.sortOrder; });
        }
        out.push_back(std::move(group));
    }
    // The same rule for groups, applied once all are collected.
    std::stable_sort(out.begin(), out.end(),
                     [](const ModifierGroup& a, const ModifierGroup& b) { return a.sortOrder < b.sortOrder; });
    return out;
}

CatalogItemEntity catalogItemOf(const Json& element)
{
    // Stands in for a missing or misshapen "pricing" or "category", so the lookups below find
    // nothing instead of each needing a null check. It is static because the references bound to
    // it must outlive the expression that picks it.
    static const Json kEmpty = Json::object();
    const Json* pricingValue = at(element, "pricing");
    const Json& pricing = pricingValue && pricingValue->is_object() ? *pricingValue : kEmpty;
    const Json* categoryValue = at(element, "category");
    const Json& category = categoryValue && categoryValue->is_object() ? *categoryValue : kEmpty;
    CatalogItemEntity item;
    item.id = number(element, "id", "CatalogItem").value_or(0);
    item.name = names(at(element, "name"));
    item.priceInclTax = text(pricing, "price_incl_tax");
    item.price = text(pricing, "price");
    // Read as text first, so a percentage sent as a string is accepted too. Text that does not
    // parse, such as "15%", leaves the field at its default instead of failing the page.
    if (const auto percent = text(pricing, "tax_percent")) {
        bool ok = false;
        const double value = percent->toDouble(&ok);
        if (ok) {
            item.taxPercent = value;
        }
    }
    if (const Json* inclusive = at(pricing, "has_inclusive_price"); inclusive && inclusive->is_boolean()) {
        item.hasInclusivePrice = inclusive->get<bool>();
    }
    item.image = text(element, "image_view_url");
    // The plain "image" is used only when the view address gives no text.
    if (!item.image) {
        item.image = text(element, "image");
    }
    // Kept optional, so an unknown quantity is not mistaken for 0.
    item.quantity = number(element, "quantity", "CatalogItem");
    item.calories = text(element, "calories");
    item.ingredients = declarations(at(element, "ingredients"));
    item.allergens = declarations(at(element, "allergens"));
    const Json* requires_ = at(element, "requires_modifier_selection");
    item.requiresModifierSelection = requires_ && requires_->is_boolean() && requires_->get<bool>();
    // A category that is no object gives no id, but an object whose id is, say, a text fails the
    // whole page.
    item.categoryId = number(category, "id", "CatalogItem.category");
    item.categoryName = names(at(category, "name"));
    item.modifierGroups = groups(at(element, "modifier_groups"));
    return item;
}

// The object the page is read from, its list under `key`, and whether a next page exists.
struct Envelope {
    // Points into the body passed to envelopeOf, so it is valid only while that body lives; null
    // means no usable list.
    const Json* list = nullptr;
    bool hasMore = false;
};

Envelope envelopeOf(const Json& body, const char* key)
{
    // The list and the pagination are both taken from the same level: inside "data" when that is
    // an object, otherwise the body itself.
    const Json* data = at(body, "data");
    const Json& source = data && data->is_object() ? *data : body;
    Envelope envelope;
    if (const Json* list = at(source, key); list && list->is_array()) {
        envelope.list = list;
    }
    if (const Json* pagination = at(source, "pagination"); pagination && pagination->is_object()) {
        // Only the presence of the address matters; its value is not used.
        envelope.hasMore = at(*pagination, "next_page_url") != nullptr;
    }
    return envelope;
}

} // namespace

CatalogPage catalogPageFromMap(const Json& body)
{
    const Envelope envelope = envelopeOf(body, "items");
    CatalogPage page;
    page.hasMore = envelope.hasMore;
    if (envelope.list) {
        for (const Json& element : *envelope.list) {
            if (element.is_object()) {
                page.items.push_back(catalogItemOf(element));
            }
        }
    }
    return page;
}

CatalogCategoryPage catalogCategoryPageFromMap(const Json& body)
{
    const Envelope envelope = envelopeOf(body, "categories");
    CatalogCategoryPage page;
    page.hasMore = envelope.hasMore;
    if (!envelope.list) {
        return page;
    }
    // Each id's place, rather than a search among the categories before for
    // each element, which grew with the square of a page's length.
    QHash<qint64, std::size_t> placeOf;
    for (const Json& element : *envelope.list) {
        const Json* id = element.is_object() ? at(element, "id") : nullptr;
        // Unlike number(), this turns an unusable id into none, so the element can be skipped
        // without an exception.
        const std::optional<qint64> key = id ? wholeNumberOf(*id) : std::nullopt;
        if (!key) {
            continue;
        }
        const BilingualText name = names(at(element, "name"));
        if (const auto known = placeOf.constFind(*key); known != placeOf.constEnd()) {
            // Ids 5, 7, 5 named A, B, C give two entries: 5 named C, then 7 named B.
            page.categories[*known].second = name; // a later element replaces the name, keeping the first place
        } else {
            // The size before the append is the index the new entry will get, so this must come
            // before emplace_back.
            placeOf.insert(*key, page.categories.size());
            page.categories.emplace_back(*key, name);
        }
    }
    return page;
}

} // namespace zarvo::orders_wire
