#pragma once

#include "core/routing/page_factory.h"

#include <functional>
#include <memory>

class QObject;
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
    // Tells the administrator elevation that its holder is still at work.
    std::function<void()> reportActivity{};
    // Calls `ended` while `context` lives, each time an active elevation
    // ends (the wizard then closes unless it is binding or done).
    std::function<void(QObject* context, std::function<void()> ended)> whenElevationEnds{};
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
    // The host's back action on a wizard `build` made: the wizard leaves
    // through `onExit` when it may, asks first or refuses when it may not.
    std::function<void(QWidget* wizard)> back{};
};

} // namespace zarvo
