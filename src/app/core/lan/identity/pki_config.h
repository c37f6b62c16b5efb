#pragma once

#include "core/helpers/json.h"
#include "core/lan/identity/node_role.h"

#include <QString>
#include <chrono>

namespace zarvo {

// The back-end's settings for store-network certificates and leases.
struct PkiConfig {
    std::chrono::microseconds certLifetime = std::chrono::days(30);
    std::chrono::microseconds renewWindow = std::chrono::days(7);
    std::chrono::microseconds renewJitter = std::chrono::hours(6);
    std::chrono::microseconds leaseDuration = std::chrono::days(3);
    LeasePolicy leasePolicy = LeasePolicy::availability;

    // Each duration from a number of seconds, truncated toward zero; a
    // missing value, one that is not a number, not finite or beyond what a
    // duration holds keeps the default. "lease_policy": a missing or non-text
    // value is `availability`; an unknown text fails (LanFormatException).
    [[nodiscard]] static PkiConfig fromJson(const Json& json);
    // Whole seconds (sub-second parts dropped) and the policy's wire text.
    [[nodiscard]] Json toJson() const;

    friend bool operator==(const PkiConfig&, const PkiConfig&) = default;
    [[nodiscard]] QString toString() const;
};

} // namespace zarvo
