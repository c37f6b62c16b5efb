#include "core/routing/app_redirect.h"

namespace zarvo {

namespace {
bool isBusy(AppSessionStatus status)
{
    return status == AppSessionStatus::bootstrapping || status == AppSessionStatus::processing;
}

bool modeChosen(const AppSessionSnapshot* snapshot)
{
    return snapshot && snapshot->deviceMode != DeviceMode::unClaimed;
}

std::optional<AppRoute> unless(AppRoute target, AppRoute route)
{
    return route == target ? std::nullopt : std::optional<AppRoute>(target);
}
} // namespace

std::optional<AppRoute> resolveAppRedirect(AuthStatus status, AppRoute route, AppSessionStatus sessionStatus,
                                           const AppSessionSnapshot* snapshot)
{
    const bool setupDone = snapshot && snapshot->hasCompletedInitialSetup;
    const bool reoffer = snapshot && snapshot->shouldShowModeChoiceAfterDeactivation;
    if (status == AuthStatus::guest && !isPublic(route)) {
        return AppRoute::logIn;
    }
    if (status != AuthStatus::authenticated) {
        return std::nullopt;
    }
    if (!snapshot) {
        if (isBusy(sessionStatus)) {
            return unless(AppRoute::modeChoice, route);
        }
        return isPublic(route) ? std::nullopt : std::optional<AppRoute>(AppRoute::logIn);
    }
    if (!modeChosen(snapshot)) {
        if (!snapshot->canChangeDeviceLocation()) {
            return unless(AppRoute::modeChoice, route);
        }
        if (!reoffer && setupDone) {
            return requiresMode(route) || route == AppRoute::modeChoice ? std::optional<AppRoute>(AppRoute::deviceSetup)
                                                                         : std::nullopt;
        }
        return requiresMode(route) ? std::optional<AppRoute>(AppRoute::modeChoice) : std::nullopt;
    }
    return bouncesToLandingWhenReady(route) ? std::optional<AppRoute>(AppRoute::landing) : std::nullopt;
}

std::optional<AppRoute> resolveOrdersDeliveryRedirect(const AppSessionSnapshot* snapshot)
{
    if (snapshot && !snapshot->canAccessOrderDelivery()) {
        return AppRoute::landing;
    }
    return std::nullopt;
}

RedirectDecision decideGlobalRedirect(const RedirectInputs& inputs)
{
    RedirectDecision decision;
    const std::optional<AppRoute> route = appRouteOf(inputs.location);
    if (!route) {
        return decision;
    }
    const AppSessionSnapshot* snapshot = inputs.snapshot.get();
    const auto goTo = [&decision](std::optional<AppRoute> target) {
        if (target) {
            decision.target = resolvePath(*target);
        }
    };
    if (inputs.authStatus != AuthStatus::authenticated) {
        goTo(resolveAppRedirect(inputs.authStatus, *route, inputs.sessionStatus, snapshot));
        return decision;
    }
    bool holdOnboarding = false;
    if (!snapshot) {
        if (!isBusy(inputs.sessionStatus)) {
            // Signed in by the sign-in holder's account, yet no session:
            // the stored session is gone, so the sign-in is over too.
            if (!inputs.authLoading) {
                decision.event = RedirectLogoutRequest{true};
            }
            if (!isPublic(*route)) {
                decision.target = resolvePath(AppRoute::logIn);
            }
            return decision;
        }
        holdOnboarding = true;
    } else if (modeChosen(snapshot) || snapshot->canChangeDeviceLocation()) {
        goTo(resolveAppRedirect(inputs.authStatus, *route, inputs.sessionStatus, snapshot));
        return decision;
    } else {
        // An unclaimed device whose user may not move it becomes personal.
        if (snapshot->activeTenant() && inputs.sessionStatus == AppSessionStatus::idle) {
            decision.event = RedirectChoosePersonalMode{*snapshot->activeTenant(), false};
        }
        holdOnboarding = true;
    }
    if (holdOnboarding && !bouncesToLandingWhenReady(*route)) {
        decision.target = resolvePath(AppRoute::modeChoice);
    }
    return decision;
}

} // namespace zarvo
