#pragma once

namespace zarvo {

// The stage shown to the operator.
enum class OnboardingStage {
    notApplicable,
    notRegistered,
    csrSubmitted,
    csrRejected,
    awaitingOtp,
    probesPending,
    probesRejected,
    ready,
    renewalAvailable,
    renewalPending,
    expired,
    stopped,
    decommissionPending,
    decommissioned,
};

} // namespace zarvo
