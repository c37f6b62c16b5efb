#pragma once

#include "core/lan/identity/lan_endpoint.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace zarvo {

// Where a till's link to its master stands.
enum class LinkState { unconfigured, resolving, handshaking, connected, degraded, waiting, lost, refused };

[[nodiscard]] QString memberName(LinkState state);
// "LinkState.unconfigured".
[[nodiscard]] QString toString(LinkState state);

// The master a link status concerns.
struct LinkMaster {
    QString deviceId;
    friend bool operator==(const LinkMaster&, const LinkMaster&) = default;
};

// What a till's link publishes.
struct LinkStatus {
    LinkState state = LinkState::unconfigured;
    std::optional<LinkMaster> master;
    std::optional<QString> detail;
    std::optional<QString> note;
    // The address being dialled or connected, and since when the state holds.
    std::optional<LanEndpoint> endpoint;
    std::optional<QDateTime> since;
    // Attempts made in this state.
    int count = 0;

    // (`unconfigured`, count 0, nothing else).
    [[nodiscard]] static LinkStatus idle() { return LinkStatus{}; }

    friend bool operator==(const LinkStatus&, const LinkStatus&) = default;
    // "LinkStatus(LinkState.connected m-1 note [detail])"; the idle status
    // prints "LinkStatus(LinkState.unconfigured)".
    [[nodiscard]] QString toString() const;
};

} // namespace zarvo
