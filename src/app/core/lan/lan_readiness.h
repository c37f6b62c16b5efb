#pragma once

namespace zarvo {

// Whether the store network may run on this terminal, for its enrolment view.
enum class LanBlock { notApplicable, blocked, ready };
enum class IdentityState { notEnrolled, enrolling, enrolled };

struct LanReadiness {
    LanBlock block = LanBlock::notApplicable;
    IdentityState identity = IdentityState::notEnrolled;
    bool discovering = false;
    bool serving = false;
    friend bool operator==(const LanReadiness&, const LanReadiness&) = default;
};

} // namespace zarvo
