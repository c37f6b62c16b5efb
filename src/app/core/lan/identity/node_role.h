#pragma once

#include <QString>

namespace zarvo {

// The part a terminal plays in its store's network; the wire text is the
// member's name.
enum class NodeRole { master, till };
// What a till does when its lease runs out without the master: keep selling
// (availability) or stop (security).
enum class LeasePolicy { availability, security };

[[nodiscard]] QString wireText(NodeRole role);
[[nodiscard]] QString wireText(LeasePolicy policy);
// "NodeRole.master", "LeasePolicy.security".
[[nodiscard]] QString toString(NodeRole role);
[[nodiscard]] QString toString(LeasePolicy policy);

// The member whose wire text is exactly `text` (case counts);
// LanFormatException "unknown node role: <text>" otherwise.
[[nodiscard]] NodeRole nodeRoleFromWire(const QString& text);
// LanFormatException "unknown lease policy: <text>" for an unknown text.
[[nodiscard]] LeasePolicy leasePolicyFromWire(const QString& text);

} // namespace zarvo
