#pragma once

#include "core/helpers/json.h"

#include <QString>
#include <optional>

namespace zarvo {

// The feature flags of an item's function type. Every field is optional; the
// till reads one: a type whose `isAvailableForPos` is present and false hides
// its items.
struct ItemFunctionFeatures {
    std::optional<bool> stocked;
    std::optional<QString> tracking;
    std::optional<bool> fefo;
    std::optional<bool> expiryAware;
    std::optional<QString> costingDefault;
    std::optional<bool> isBundle;
    std::optional<bool> isSubscription;
    std::optional<bool> isAvailableForPos;
    std::optional<bool> isAvailableForEcommerce;
    std::optional<QString> orderPortalViewConfiguration;

    // Every field absent.
    static ItemFunctionFeatures empty() { return {}; }
    // Decodes an object; a missing or null key leaves its field absent.
    // Throws JsonMappingException for a value of the wrong type.
    static ItemFunctionFeatures fromMap(const Json& map);
    [[nodiscard]] Json toMap() const;
    [[nodiscard]] QString toJson() const;
    [[nodiscard]] QString toString() const;
    friend bool operator==(const ItemFunctionFeatures&, const ItemFunctionFeatures&) = default;
};

size_t qHash(const ItemFunctionFeatures& value, size_t seed = 0);

} // namespace zarvo
