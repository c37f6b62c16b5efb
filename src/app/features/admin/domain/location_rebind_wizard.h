#pragma once

#include "core/routing/page_factory.h"

#include <functional>
#include <memory>

class QWidget;

namespace zarvo {

class LocationBindingBloc;
class SignInAccess;

// What the page around the rebind wizard gives it: the exit, the binding
// the settings share, the page's way on and the sign-in holder.
struct RebindHost {
    std::function<void()> onExit;
    std::shared_ptr<LocationBindingBloc> binding{};
    PageNavigation navigation{};
    std::shared_ptr<SignInAccess> signIn{};
    // A host is its exit where only the exit is wanted.
    operator std::function<void()>() const { return onExit; }
};

// Builds the wizard that moves a bound device to another location (the
// locations feature registers it). `onExit` runs when the user leaves the
// wizard: backing out of its first step, the elevation ending while it is
// neither submitting nor showing a success, or its done action, unless that
// success restarts the app or leads home.
struct LocationRebindWizard {
    std::function<QWidget*(RebindHost host)> build;
};

} // namespace zarvo
