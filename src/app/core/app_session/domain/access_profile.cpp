/*
 * Turns a tenant's solutions and function type into JSON maps, readable text and hashes, and
 * builds them back from JSON. Reading and writing follow the same nesting: a function type hands
 * its features to their own converter, which hands on the shipping methods. The feature switches
 * keep unset apart from false in all these forms, while the shipping flags are plain booleans.
 * Each key is spelled once in fromMap and once in toMap, and the two must stay equal for a value
 * to survive the round trip. The hashes pass the seed from field to field, so the order of the
 * fields is part of the result.
 */
#include "core/app_session/domain/access_profile.h"

#include <QHashFunctions>

namespace zarvo {

using namespace json_fields;

namespace {

QString flagText(const std::optional<bool>& value)
{
    return value ? (*value ? QStringLiteral("true") : QStringLiteral("false")) : QStringLiteral("null");
}

// Shares its name with the two-argument reader in json_fields, which fromMap calls with its
// namespace spelled out. Here an unset value and the text "null" print alike, so the output is for
// reading, not for parsing back.
QString optionalText(const std::optional<QString>& value) { return value ? *value : QStringLiteral("null"); }

QString mapText(const Json& map) { return QString::fromStdString(map.dump()); }

// Unset, false and true feed 0, 1 and 2 into the hash, so an unset switch is not treated as one
// that is off.
size_t hashFlag(const std::optional<bool>& value, size_t seed)
{
    return ::qHash(value ? (*value ? 2 : 1) : 0, seed);
}

} // namespace

// ---- ShippingMethodsAvailability ----

ShippingMethodsAvailability ShippingMethodsAvailability::fromMap(const Json& map)
{
    expectObject(map, "available_shipping_methods");
    ShippingMethodsAvailability value;
    // Unset collapses to false here, so toMap later writes true or false for all three flags and
    // never null.
    value.storePickup = optionalFlag(map, "store_pickup").value_or(false);
    value.homeDelivery = optionalFlag(map, "home_delivery").value_or(false);
    value.onSiteDelivery = optionalFlag(map, "on_site_delivery").value_or(false);
    return value;
}

Json ShippingMethodsAvailability::toMap() const
{
    Json map = Json::object();
    map["store_pickup"] = storePickup;
    map["home_delivery"] = homeDelivery;
    map["on_site_delivery"] = onSiteDelivery;
    return map;
}

QString ShippingMethodsAvailability::toString() const
{
    return QStringLiteral("ShippingMethodsAvailability(storePickup: %1, homeDelivery: %2, onSiteDelivery: %3)")
        .arg(flagText(storePickup), flagText(homeDelivery), flagText(onSiteDelivery));
}

size_t qHash(const ShippingMethodsAvailability& value, size_t seed)
{
    return ::qHashMulti(seed, value.storePickup, value.homeDelivery, value.onSiteDelivery);
}

// ---- FunctionTypeFeatures ----

FunctionTypeFeatures FunctionTypeFeatures::fromMap(const Json& map)
{
    expectObject(map, "features");
    FunctionTypeFeatures value;
    value.hasPinCode = optionalFlag(map, "has_pin_code");
    value.allowOrderDelivery = optionalFlag(map, "allow_order_delivery");
    value.posEnabled = optionalFlag(map, "pos_enabled");
    value.inventoryHandling = json_fields::optionalText(map, "inventory_handling");
    value.allowSourceLocation = optionalFlag(map, "allow_source_location");
    value.allowFulfillingOrder = optionalFlag(map, "allow_fulfilling_order");
    // Stays unset when the map has no such entry, which is a different value from an object whose
    // three flags are all false.
    if (const Json* shipping = find(map, "available_shipping_methods")) {
        value.availableShippingMethods = ShippingMethodsAvailability::fromMap(*shipping);
    }
    value.onSiteDeliveryVisibility = json_fields::optionalText(map, "on_site_delivery_visibility");
    return value;
}

Json FunctionTypeFeatures::toMap() const
{
    Json map = Json::object();
    map["has_pin_code"] = fromOptional(hasPinCode);
    map["allow_order_delivery"] = fromOptional(allowOrderDelivery);
    map["pos_enabled"] = fromOptional(posEnabled);
    map["inventory_handling"] = fromText(inventoryHandling);
    map["allow_source_location"] = fromOptional(allowSourceLocation);
    map["allow_fulfilling_order"] = fromOptional(allowFulfillingOrder);
    // The key is written even when the value is unset, as null. Json(nullptr) is spelled out so
    // that both branches of the conditional have the same type.
    map["available_shipping_methods"] = availableShippingMethods ? availableShippingMethods->toMap() : Json(nullptr);
    map["on_site_delivery_visibility"] = fromText(onSiteDeliveryVisibility);
    return map;
}

QString FunctionTypeFeatures::toString() const
{
    return QStringLiteral("FunctionTypeFeatures(hasPinCode: %1, allowOrderDelivery: %2, posEnabled: %3, "
                          "inventoryHandling: %4, allowSourceLocation: %5, allowFulfillingOrder: %6, "
                          "availableShippingMethods: %7, onSiteDeliveryVisibility: %8)")
        .arg(flagText(hasPinCode), flagText(allowOrderDelivery), flagText(posEnabled), optionalText(inventoryHandling),
             flagText(allowSourceLocation), flagText(allowFulfillingOrder),
             availableShippingMethods ? availableShippingMethods->toString() : QStringLiteral("null"),
             optionalText(onSiteDeliveryVisibility));
}

size_t qHash(const FunctionTypeFeatures& value, size_t seed)
{
    seed = hashFlag(value.hasPinCode, seed);
    seed = hashFlag(value.allowOrderDelivery, seed);
    seed = hashFlag(value.posEnabled, seed);
    // value_or gives unset and empty text the same string, so the seed carries the difference:
    // unset hashes the empty string with seed, a set but empty text with seed ^ 1. The last field
    // below does the same.
    seed = ::qHash(value.inventoryHandling.value_or(QString()), seed ^ (value.inventoryHandling ? 1 : 0));
    seed = hashFlag(value.allowSourceLocation, seed);
    seed = hashFlag(value.allowFulfillingOrder, seed);
    // The plain qHash picks this namespace's overload for the shipping methods; the leading ::
    // reaches Qt's own, which the overloads here would hide for an int argument.
    seed = value.availableShippingMethods ? qHash(*value.availableShippingMethods, seed) : ::qHash(0, seed);
    return ::qHash(value.onSiteDeliveryVisibility.value_or(QString()), seed ^ (value.onSiteDeliveryVisibility ? 1 : 0));
}

// ---- TenantSolution ----

TenantSolution TenantSolution::fromMap(const Json& map)
{
    expectObject(map, "solution");
    TenantSolution value;
    value.key = requiredText(map, "key");
    value.name = objectOrEmpty(map, "name");
    return value;
}

Json TenantSolution::toMap() const
{
    Json map = Json::object();
    map["key"] = key.toStdString();
    map["name"] = name;
    return map;
}

QString TenantSolution::toJson() const { return QString::fromStdString(toMap().dump()); }

QString TenantSolution::toString() const
{
    // Both values go into one arg() call, which fills the places in a single pass. A key that
    // itself contains "%2" is therefore printed as it is; chained calls would replace it with the
    // name.
    return QStringLiteral("TenantSolution(key: %1, name: %2)").arg(key, mapText(name));
}

// The hash of the key becomes the seed for the hash of the name's content, so both fields count.
size_t qHash(const TenantSolution& value, size_t seed)
{
    return contentHash(value.name, ::qHash(value.key, seed));
}

// ---- FunctionTypeOption ----

FunctionTypeOption FunctionTypeOption::fromMap(const Json& map)
{
    expectObject(map, "function type");
    FunctionTypeOption value;
    value.key = requiredText(map, "key");
    value.label = objectOrEmpty(map, "label");
    // Without a features entry the default-constructed features stay. The function type still
    // exists then, so canAccessOrderDelivery() goes by its switch and not by the permission.
    if (const Json* features = find(map, "features")) {
        value.features = FunctionTypeFeatures::fromMap(*features);
    }
    return value;
}

Json FunctionTypeOption::toMap() const
{
    Json map = Json::object();
    map["key"] = key.toStdString();
    map["label"] = label;
    // Written whether or not the source map had features, so a function type read without them
    // gains the entry when it is written back.
    map["features"] = features.toMap();
    return map;
}

QString FunctionTypeOption::toJson() const { return QString::fromStdString(toMap().dump()); }

QString FunctionTypeOption::toString() const
{
    return QStringLiteral("FunctionTypeOption(key: %1, label: %2, features: %3)")
        .arg(key, mapText(label), features.toString());
}

// Reads from the inside out: key first, then label, then features, each result seeding the next.
size_t qHash(const FunctionTypeOption& value, size_t seed)
{
    return qHash(value.features, contentHash(value.label, ::qHash(value.key, seed)));
}

} // namespace zarvo
