/*
 * Builds the next value of a node state from a sparse change, and renders a state as one short
 * line of text. A copy runs in two passes: values given in the change overwrite their fields, then
 * the clear flags empty theirs, so the order of the passes is what makes a flag win. The source
 * state is left as it was.
 */
#include "features/lan_trust/application/lan_node_state.h"

namespace zarvo {

namespace {
template <class T>
void take(T& field, const std::optional<T>& value)
{
    if (value) {
        field = *value;
    }
}
// Serves fields that are themselves optional; the plain overload cannot match them, as T would
// have to be two types at once. An absent value keeps the field, so emptying one takes a clear
// flag.
template <class T>
void take(std::optional<T>& field, const std::optional<T>& value)
{
    if (value) {
        field = value;
    }
}
} // namespace

LanNodeState LanNodeState::copyWith(const LanNodeChange& change) const
{
    LanNodeState next = *this;
    take(next.identity, change.identity);
    take(next.identityState, change.identityState);
    take(next.role, change.role);
    take(next.pkiConfig, change.pkiConfig);
    take(next.expectedMaster, change.expectedMaster);
    take(next.localAddresses, change.localAddresses);
    take(next.running, change.running);
    take(next.error, change.error);
    take(next.masterPort, change.masterPort);
    take(next.advertising, change.advertising);
    take(next.firewall, change.firewall);
    take(next.localNetworkDenied, change.localNetworkDenied);
    take(next.needsReEnrollment, change.needsReEnrollment);
    take(next.registryRows, change.registryRows);
    take(next.registrySyncedAt, change.registrySyncedAt);
    take(next.lease, change.lease);
    take(next.sessions, change.sessions);
    take(next.acceptStats, change.acceptStats);
    take(next.acceptStatsBefore, change.acceptStatsBefore);
    take(next.link, change.link);
    take(next.candidates, change.candidates);
    take(next.events, change.events);
    take(next.received, change.received);
    take(next.sending, change.sending);

    if (change.clearIdentity) {
        next.identity.reset();
        next.identityState.reset();
    }
    if (change.clearRole) {
        next.role.reset();
    }
    if (change.clearExpectedMaster) {
        next.expectedMaster.reset();
    }
    if (change.clearError) {
        next.error.reset();
    }
    if (change.clearNeedsReEnrollment) {
        // A plain bool has no empty value, so clearing it means false.
        next.needsReEnrollment = false;
    }
    if (change.clearAcceptStats) {
        next.acceptStats.reset();
        next.acceptStatsBefore.reset();
    }
    if (change.clearLastOutcome) {
        next.lastOutcome.reset();
    }
    return next;
}

QString LanNodeState::toString() const
{
    // Absent parts are left out: a stopped state with only three events reads
    // LanNodeState(running=false events=3).
    QString text = QStringLiteral("LanNodeState(running=") + (running ? QStringLiteral("true") : QStringLiteral("false"));
    if (role) {
        text += QStringLiteral(" role=") + wireText(*role);
    }
    if (identityState) {
        text += QStringLiteral(" identity=") + memberName(*identityState);
    }
    if (link) {
        text += QStringLiteral(" link=") + memberName(link->state);
    }
    text += QStringLiteral(" events=") + QString::number(events.size()) + QLatin1Char(')');
    return text;
}

} // namespace zarvo
