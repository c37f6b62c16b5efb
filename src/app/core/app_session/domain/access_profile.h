#pragma once

// What the back-end says a tenant membership may do beyond its permission
// list: the tenant's solutions (product modules) and the membership's
// function type with its feature switches. Immutable values with value
// equality; each decodes from a JSON object (`fromMap`, throwing
// JsonMappingException for a missing required key or a value that does not
// convert) and encodes to one (`toMap`, every field written, absent ones as
// null) or to its text (`toJson`).

#include "core/app_session/domain/json_fields.h"

#include <QList>
#include <QString>
#include <optional>

namespace zarvo {

struct ShippingMethodsAvailability {
    bool storePickup = false;
    bool homeDelivery = false;
    bool onSiteDelivery = false;

    // Each flag false when absent.
    static ShippingMethodsAvailability fromMap(const Json& map);
    [[nodiscard]] Json toMap() const;
    [[nodiscard]] QString toString() const;
    friend bool operator==(const ShippingMethodsAvailability&, const ShippingMethodsAvailability&) = default;
};

struct FunctionTypeFeatures {
    std::optional<bool> hasPinCode;
    std::optional<bool> allowOrderDelivery;
    std::optional<bool> posEnabled;
    std::optional<QString> inventoryHandling;
    std::optional<bool> allowSourceLocation;
    std::optional<bool> allowFulfillingOrder;
    std::optional<ShippingMethodsAvailability> availableShippingMethods;
    std::optional<QString> onSiteDeliveryVisibility;

    static FunctionTypeFeatures fromMap(const Json& map);
    [[nodiscard]] Json toMap() const;
    [[nodiscard]] QString toString() const;
    friend bool operator==(const FunctionTypeFeatures&, const FunctionTypeFeatures&) = default;
};

struct TenantSolution {
    QString key;
    // Localised names as the back-end sends them.
    Json name = Json::object();

    static TenantSolution fromMap(const Json& map);
    [[nodiscard]] Json toMap() const;
    [[nodiscard]] QString toJson() const;
    [[nodiscard]] QString toString() const;
    friend bool operator==(const TenantSolution& a, const TenantSolution& b)
    {
        return a.key == b.key && json_fields::sameContent(a.name, b.name);
    }
};

// A tenant's solutions. Shared on copy: every snapshot copies the list from
// the decoded columns kept by their text, and most snapshots never change it.
using TenantSolutions = QList<TenantSolution>;

struct FunctionTypeOption {
    QString key;
    Json label = Json::object();
    // Never absent: a missing "features" decodes to every switch absent.
    FunctionTypeFeatures features;

    static FunctionTypeOption fromMap(const Json& map);
    [[nodiscard]] Json toMap() const;
    [[nodiscard]] QString toJson() const;
    [[nodiscard]] QString toString() const;
    friend bool operator==(const FunctionTypeOption& a, const FunctionTypeOption& b)
    {
        return a.key == b.key && json_fields::sameContent(a.label, b.label) && a.features == b.features;
    }
};

size_t qHash(const ShippingMethodsAvailability& value, size_t seed = 0);
size_t qHash(const FunctionTypeFeatures& value, size_t seed = 0);
size_t qHash(const TenantSolution& value, size_t seed = 0);
size_t qHash(const FunctionTypeOption& value, size_t seed = 0);

} // namespace zarvo
