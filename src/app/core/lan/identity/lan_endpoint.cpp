/*
 * Reads and writes a network address as JSON. fromJson() throws on bad input where maybeFrom()
 * returns nothing, and both leave the port rules to lanjson::port(), so they accept the same
 * ports.
 */
#include "core/lan/identity/lan_endpoint.h"

#include "core/lan/identity/lan_json.h"
#include "core/lan/lan_errors.h"

namespace zarvo {

LanEndpoint LanEndpoint::fromJson(const Json& json)
{
    const QString ip = lanjson::requireText(json, "ip");
    const auto it = json.find("port");
    // A missing port and an unusable one, such as the text "8443" or the number 0, both end as
    // absent and share one error.
    const std::optional<int> port = it == json.end() ? std::nullopt : lanjson::port(*it);
    if (!port) {
        throw LanTypeError(QStringLiteral("\"port\" is missing or not a number from 1 to 65535"));
    }
    return LanEndpoint{ip, *port};
}

std::optional<LanEndpoint> LanEndpoint::maybeFrom(const Json& value)
{
    // Checked before the lookups below, so a null or a list gives absent instead of an error.
    if (!value.is_object()) {
        return std::nullopt;
    }
    const auto ip = value.find("ip");
    const auto port = value.find("port");
    if (ip == value.end() || !ip->is_string() || port == value.end()) {
        return std::nullopt;
    }
    const std::optional<int> number = lanjson::port(*port);
    if (!number) {
        return std::nullopt;
    }
    return LanEndpoint{QString::fromStdString(ip->get<std::string>()), *number};
}

Json LanEndpoint::toJson() const { return Json{{"ip", ip.toStdString()}, {"port", port}}; }

} // namespace zarvo
