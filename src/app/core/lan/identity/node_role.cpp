#include "core/lan/identity/node_role.h"

#include "core/lan/lan_errors.h"

namespace zarvo {

QString wireText(NodeRole role) { return role == NodeRole::master ? QStringLiteral("master") : QStringLiteral("till"); }

QString wireText(LeasePolicy policy)
{
    return policy == LeasePolicy::availability ? QStringLiteral("availability") : QStringLiteral("security");
}

QString toString(NodeRole role) { return QStringLiteral("NodeRole.") + wireText(role); }
QString toString(LeasePolicy policy) { return QStringLiteral("LeasePolicy.") + wireText(policy); }

NodeRole nodeRoleFromWire(const QString& text)
{
    for (const NodeRole role : {NodeRole::master, NodeRole::till}) {
        if (wireText(role) == text) {
            return role;
        }
    }
    throw LanFormatException(QStringLiteral("unknown node role: ") + text);
}

LeasePolicy leasePolicyFromWire(const QString& text)
{
    for (const LeasePolicy policy : {LeasePolicy::availability, LeasePolicy::security}) {
        if (wireText(policy) == text) {
            return policy;
        }
    }
    throw LanFormatException(QStringLiteral("unknown lease policy: ") + text);
}

} // namespace zarvo
