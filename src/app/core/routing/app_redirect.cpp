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

std::optional<AppRoute> resolveAppRedirect(const RouteTable& routes, AuthStatus status, AppRoute route,
                                           AppSessionStatus sessionStatus, const AppSessionSnapshot* snapshot)
{
    using Step = OnboardingStep;
    const bool setupDone = snapshot && snapshot->hasCompletedInitialSetup;
    const bool reoffer = snapshot && snapshot->shouldShowModeChoiceAfterDeactivation;
    const AppRoute modeChoice = routes.step(Step::modeChoice);
    if (status == AuthStatus::guest && !routes.isPublic(route)) {
        return routes.step(Step::signIn);
    }
    if (status != AuthStatus::authenticated) {
        return std::nullopt;
    }
    if (!snapshot) {
        if (isBusy(sessionStatus)) {
            return unless(modeChoice, route);
        }
        return routes.isPublic(route) ? std::nullopt : std::optional<AppRoute>(routes.step(Step::signIn));
    }
    if (!modeChosen(snapshot)) {
        if (!snapshot->canChangeDeviceLocation()) {
            return unless(modeChoice, route);
        }
        if (!reoffer && setupDone) {
            return routes.requiresMode(route) || route == modeChoice
                ? std::optional<AppRoute>(routes.step(Step::deviceSetup))
                : std::nullopt;
        }
        return routes.requiresMode(route) ? std::optional<AppRoute>(modeChoice) : std::nullopt;
    }
    return routes.isOnboarding(route) ? std::optional<AppRoute>(routes.step(Step::home)) : std::nullopt;
}

RedirectDecision decideGlobalRedirect(const RouteTable& routes, const RedirectInputs& inputs)
{
    RedirectDecision decision;
    const std::optional<AppRoute> route = routes.routeOf(inputs.location);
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
        goTo(resolveAppRedirect(routes, inputs.authStatus, *route, inputs.sessionStatus, snapshot));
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
            if (!routes.isPublic(*route)) {
                decision.target = resolvePath(routes.step(OnboardingStep::signIn));
            }
            return decision;
        }
        holdOnboarding = true;
    } else if (modeChosen(snapshot) || snapshot->canChangeDeviceLocation()) {
        goTo(resolveAppRedirect(routes, inputs.authStatus, *route, inputs.sessionStatus, snapshot));
        return decision;
    } else {
        // An unclaimed device whose user may not move it becomes personal.
        if (snapshot->activeTenant() && inputs.sessionStatus == AppSessionStatus::idle) {
            decision.event = RedirectChoosePersonalMode{*snapshot->activeTenant(), false};
        }
        holdOnboarding = true;
    }
    if (holdOnboarding && !routes.isOnboarding(*route)) {
        decision.target = resolvePath(routes.step(OnboardingStep::modeChoice));
    }
    return decision;
}

} // namespace zarvo
