/*
 * Places an identity in one state by checks whose order sets the precedence: missing, revoked, not
 * yet valid, expired, then active or expiring. The last choice depends on the renew window, which
 * effectiveRenewWindow() first caps.
 */
#include "core/lan/identity/identity_state.h"

#include "core/lan/identity/lan_json.h"
#include "core/lan/identity/node_identity.h"

namespace zarvo {

std::chrono::microseconds effectiveRenewWindow(std::chrono::microseconds renewWindow, std::chrono::microseconds lifetime)
{
    if (lifetime.count() <= 0) {
        return renewWindow;
    }
    // With a window of 30 days and a lifetime of 20, half is 10 days and wins; with a lifetime of
    // 90, the 30 days stay.
    const std::chrono::microseconds half(lifetime.count() / 2);
    return half < renewWindow ? half : renewWindow;
}

IdentityState resolveIdentityState(bool pending, const std::optional<NodeIdentity>& identity, const QDateTime& now,
                                   std::chrono::microseconds renewWindow, bool revoked)
{
    if (!identity) {
        return pending ? IdentityState::enrolling : IdentityState::notEnrolled;
    }
    if (revoked) {
        return IdentityState::revoked;
    }
    // All times are compared in microseconds, and both ends of the validity are inclusive: at
    // exactly notAfter the identity is not yet expired.
    const qint64 at = lanjson::micros(now);
    const qint64 notBefore = lanjson::micros(identity->notBefore);
    const qint64 notAfter = lanjson::micros(identity->notAfter);
    if (at < notBefore) {
        return IdentityState::notYetValid;
    }
    if (at > notAfter) {
        return IdentityState::expired;
    }
    // The checks above leave notBefore <= at <= notAfter, so the lifetime is not negative. For a
    // validity from 0 to 100 and a window of 80, the window becomes 50: active up to 49, expiring
    // from 50.
    const std::chrono::microseconds window =
        effectiveRenewWindow(renewWindow, std::chrono::microseconds(notAfter - notBefore));
    // In 128 bits: a window from the back-end's settings may be near the
    // 64-bit limit.
    return __int128(at) < __int128(notAfter) - window.count() ? IdentityState::active : IdentityState::expiring;
}

} // namespace zarvo
