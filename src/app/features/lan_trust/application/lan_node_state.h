#pragma once

#include "core/error/bilingual_text.h"
#include "core/lan/identity/expected_master.h"
#include "core/lan/identity/lan_endpoint.h"
#include "core/lan/identity/link_status.h"
#include "core/lan/identity/node_identity.h"
#include "core/lan/identity/node_role.h"
#include "core/lan/identity/pki_config.h"
#include "core/lan/lan_readiness.h"
#include "core/lan/master/device_registry.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <vector>

namespace zarvo {

// How the master's secure adapter fared with the connections it accepted.
struct LanAcceptStats {
    int accepted = 0;
    int refused = 0;
    int timedOut = 0;
    friend bool operator==(const LanAcceptStats&, const LanAcceptStats&) = default;
};

// What changes in a LanNodeState copy: a value given replaces the field, an
// absent one keeps it, and a clear flag wins over the value of its field.
struct LanNodeChange {
    std::optional<NodeIdentity> identity;
    std::optional<IdentityState> identityState;
    std::optional<NodeRole> role;
    std::optional<PkiConfig> pkiConfig;
    std::optional<ExpectedMaster> expectedMaster;
    std::optional<QStringList> localAddresses;
    std::optional<bool> running;
    std::optional<BilingualText> error;
    std::optional<int> masterPort;
    std::optional<QString> advertising;
    std::optional<bool> firewall;
    std::optional<bool> localNetworkDenied;
    std::optional<bool> needsReEnrollment;
    std::optional<std::vector<DeviceRegistryRow>> registryRows;
    std::optional<QDateTime> registrySyncedAt;
    std::optional<QDateTime> lease;
    std::optional<std::map<QString, int>> sessions;
    std::optional<LanAcceptStats> acceptStats;
    std::optional<LanAcceptStats> acceptStatsBefore;
    std::optional<LinkStatus> link;
    std::optional<std::vector<LanEndpoint>> candidates;
    std::optional<QStringList> events;
    std::optional<QStringList> received;
    std::optional<bool> sending;

    bool clearAcceptStats = false;
    bool clearError = false;
    bool clearExpectedMaster = false;
    bool clearIdentity = false;
    bool clearLastOutcome = false;
    bool clearNeedsReEnrollment = false;
    bool clearRole = false;
};

// What this terminal's store-network node shows: one immutable value the
// node's holder publishes. In this system nothing starts the node, so only
// the event log and the stop's idle values ever change.
struct LanNodeState {
    std::optional<NodeIdentity> identity;
    std::optional<IdentityState> identityState;
    std::optional<NodeRole> role;
    std::optional<PkiConfig> pkiConfig;
    std::optional<ExpectedMaster> expectedMaster;
    QStringList localAddresses;
    // The masters each discovered service name resolved to.
    std::map<QString, QString> resolvedMasters;
    // When the last discovery round ended.
    std::optional<QDateTime> discoveredAt;
    bool running = false;
    // Whether a discovery round is under way.
    bool discovering = false;
    // Why the node stopped, in both languages; the cause goes to the log.
    std::optional<BilingualText> error;
    std::optional<int> masterPort;
    // The advertised service name.
    std::optional<QString> advertising;
    // Whether the system's firewall lets the master's port in.
    std::optional<bool> firewall;
    bool localNetworkDenied = false;
    bool needsReEnrollment = false;
    std::vector<DeviceRegistryRow> registryRows;
    std::optional<QDateTime> registrySyncedAt;
    // Until when the master's lease holds.
    std::optional<QDateTime> lease;
    // Open sessions per device id.
    std::map<QString, int> sessions;
    std::optional<LanAcceptStats> acceptStats;
    std::optional<LanAcceptStats> acceptStatsBefore;
    std::optional<LinkStatus> link;
    std::vector<LanEndpoint> candidates;
    // The event log, oldest first, at most 200 lines.
    QStringList events;
    QStringList received;
    bool sending = false;
    // What the last message sent came to.
    std::optional<QString> lastOutcome;

    [[nodiscard]] LanNodeState copyWith(const LanNodeChange& change) const;

    friend bool operator==(const LanNodeState&, const LanNodeState&) = default;
    // Short: running, role, identity state, link, event count; no identity
    // or key material.
    [[nodiscard]] QString toString() const;
};

} // namespace zarvo
