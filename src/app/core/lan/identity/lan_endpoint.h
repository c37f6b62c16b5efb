#pragma once

#include "core/helpers/json.h"

#include <QString>
#include <optional>

namespace zarvo {

// A master's address on the store's network: {"ip": text, "port": number}.
struct LanEndpoint {
    QString ip;
    int port = 0;

    // LanTypeError when "ip" is not a text or "port" not a number in 1-65535
    // (a real port is truncated toward zero: 8443.9 is 8443).
    [[nodiscard]] static LanEndpoint fromJson(const Json& json);
    // The endpoint, or absent for anything fromJson would refuse.
    [[nodiscard]] static std::optional<LanEndpoint> maybeFrom(const Json& value);
    [[nodiscard]] Json toJson() const;

    friend bool operator==(const LanEndpoint&, const LanEndpoint&) = default;
    // "192.168.1.20:8443".
    [[nodiscard]] QString toString() const { return ip + QLatin1Char(':') + QString::number(port); }
};

} // namespace zarvo
