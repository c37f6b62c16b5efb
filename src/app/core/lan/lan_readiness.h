#pragma once

#include <QString>

namespace zarvo {

// What keeps the store network from running on this terminal. The system
// only ever produces `notApplicable`; the other members are for a start of
// the node to report.
enum class LanBlock { notApplicable, blocked, ready };

// Where this terminal's store-network identity stands, computed from the
// identity document and the present time (resolveIdentityState); never
// stored.
enum class IdentityState { notEnrolled, enrolling, active, expiring, expired, notYetValid, revoked };

// "notEnrolled"; the text form below is "IdentityState.notEnrolled".
[[nodiscard]] QString memberName(IdentityState state);
[[nodiscard]] QString memberName(LanBlock block);
[[nodiscard]] QString toString(IdentityState state);
[[nodiscard]] QString toString(LanBlock block);

// What the app session shows about the store network. The default value is
// the only one the system produces.
struct LanReadiness {
    LanBlock block = LanBlock::notApplicable;
    IdentityState identity = IdentityState::notEnrolled;
    bool discovering = false;
    bool serving = false;

    friend bool operator==(const LanReadiness&, const LanReadiness&) = default;
    // "LanReadiness(notApplicable identity=notEnrolled)", then the flags that are set.
    [[nodiscard]] QString toString() const;
};

} // namespace zarvo
