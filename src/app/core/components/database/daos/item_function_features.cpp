/*
 * Converts a function type's features between a JSON object and a record of optional fields, and
 * gives that record a printable text and a hash. Decoding is strict: absence is accepted, but a
 * value of the wrong type throws, and the caller gets no partly filled record. Equality is
 * defaulted and follows the struct by itself, whereas decoding, encoding, text and hash each list
 * the fields by hand. A new field therefore has to be added in all four places.
 */
#include "core/components/database/daos/item_function_features.h"

#include "core/app_session/domain/json_fields.h"

#include <QHashFunctions>
#include <QStringList>

namespace zarvo {

namespace {

// Flags here are JSON booleans and texts JSON strings: the features come
// from our own function-type rows, and a flag of another type is a fault of
// that row, not something to guess a meaning for.
std::optional<bool> flag(const Json& map, const char* key)
{
    // A null pointer covers both a missing key and a JSON null, so absence stays distinct from a
    // stored false.
    const Json* value = json_fields::find(map, key);
    if (!value) {
        return std::nullopt;
    }
    // Nothing is coerced: 1 or "true" throws here, and the message names the key.
    if (!value->is_boolean()) {
        throw JsonMappingException(QStringLiteral("\"%1\" is not a boolean").arg(QLatin1String(key)));
    }
    return value->get<bool>();
}

std::optional<QString> text(const Json& map, const char* key)
{
    const Json* value = json_fields::find(map, key);
    if (!value) {
        return std::nullopt;
    }
    if (!value->is_string()) {
        throw JsonMappingException(QStringLiteral("\"%1\" is not a text").arg(QLatin1String(key)));
    }
    return QString::fromStdString(value->get<std::string>());
}

QString flagText(const std::optional<bool>& value)
{
    return value ? (*value ? QStringLiteral("true") : QStringLiteral("false")) : QStringLiteral("null");
}

// An absent text and a stored text "null" print alike, so this form suits logs and messages but
// cannot be read back.
QString textText(const std::optional<QString>& value) { return value ? *value : QStringLiteral("null"); }

} // namespace

ItemFunctionFeatures ItemFunctionFeatures::fromMap(const Json& map)
{
    // Rejects arrays and plain values up front, before any key is looked up.
    json_fields::expectObject(map, "features");
    ItemFunctionFeatures value;
    value.stocked = flag(map, "stocked");
    value.tracking = text(map, "tracking");
    value.fefo = flag(map, "fefo");
    value.expiryAware = flag(map, "expiry_aware");
    value.costingDefault = text(map, "costing_default");
    value.isBundle = flag(map, "is_bundle");
    value.isSubscription = flag(map, "is_subscription");
    value.isAvailableForPos = flag(map, "is_available_for_pos");
    value.isAvailableForEcommerce = flag(map, "is_available_for_ecommerce");
    value.orderPortalViewConfiguration = text(map, "order_portal_view_configuration");
    return value;
}

Json ItemFunctionFeatures::toMap() const
{
    using json_fields::fromOptional;
    using json_fields::fromText;
    // The keys must match the ones fromMap reads, or a record written here would lose that field
    // when decoded. Each key is written even when its field is absent.
    Json map = Json::object();
    map["stocked"] = fromOptional(stocked);
    map["tracking"] = fromText(tracking);
    map["fefo"] = fromOptional(fefo);
    map["expiry_aware"] = fromOptional(expiryAware);
    map["costing_default"] = fromText(costingDefault);
    map["is_bundle"] = fromOptional(isBundle);
    map["is_subscription"] = fromOptional(isSubscription);
    map["is_available_for_pos"] = fromOptional(isAvailableForPos);
    map["is_available_for_ecommerce"] = fromOptional(isAvailableForEcommerce);
    map["order_portal_view_configuration"] = fromText(orderPortalViewConfiguration);
    return map;
}

QString ItemFunctionFeatures::toJson() const { return QString::fromStdString(toMap().dump()); }

QString ItemFunctionFeatures::toString() const
{
    const QStringList parts = {
        QStringLiteral("stocked: ") + flagText(stocked),
        QStringLiteral("tracking: ") + textText(tracking),
        QStringLiteral("fefo: ") + flagText(fefo),
        QStringLiteral("expiryAware: ") + flagText(expiryAware),
        QStringLiteral("costingDefault: ") + textText(costingDefault),
        QStringLiteral("isBundle: ") + flagText(isBundle),
        QStringLiteral("isSubscription: ") + flagText(isSubscription),
        QStringLiteral("isAvailableForPos: ") + flagText(isAvailableForPos),
        QStringLiteral("isAvailableForEcommerce: ") + flagText(isAvailableForEcommerce),
        QStringLiteral("orderPortalViewConfiguration: ") + textText(orderPortalViewConfiguration),
    };
    return QStringLiteral("ItemFunctionFeatures(") + parts.join(QStringLiteral(", ")) + u')';
}

size_t qHash(const ItemFunctionFeatures& value, size_t seed)
{
    // Absent, false and true become 0, 1 and 2, so an absent flag and a false one, which compare
    // unequal, also feed different values to the hash.
    const auto flagCode = [](const std::optional<bool>& flag) { return flag ? (*flag ? 2 : 1) : 0; };
    // Qt treats a null and an empty QString as equal, so the "=" prefix keeps them apart: an
    // absent text gives "", an empty one "=", and "abc" gives "=abc".
    const auto textCode = [](const std::optional<QString>& text) { return text ? QString(u'=' + *text) : QString(); };
    // The arguments are combined in order, so the same flag set on a different field generally
    // gives another hash. Only fields that equality compares may be used here, or equal records
    // could hash differently.
    return ::qHashMulti(seed, flagCode(value.stocked), textCode(value.tracking), flagCode(value.fefo),
                        flagCode(value.expiryAware), textCode(value.costingDefault), flagCode(value.isBundle),
                        flagCode(value.isSubscription), flagCode(value.isAvailableForPos),
                        flagCode(value.isAvailableForEcommerce), textCode(value.orderPortalViewConfiguration));
}

} // namespace zarvo
