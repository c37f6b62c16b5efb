#pragma once

#include "core/auth/auth_status.h"

namespace zarvo {

class BlocBase;

// What the router and the refused-token guard read of the sign-in state
// holder, and the one thing they ask of it. The sign-in feature's holder
// implements it, so the runtime never sees the feature.
class SignInAccess {
public:
    virtual ~SignInAccess() = default;
    [[nodiscard]] virtual AuthStatus signInStatus() const = 0;
    // A sign-in or sign-out is running.
    [[nodiscard]] virtual bool isSignInLoading() const = 0;
    // Signs the user out; `isTokenExpired` when the back-end refused the token.
    virtual void requestLogout(bool isTokenExpired) = 0;
    // The holder itself, whose stateChanged comes with every new state.
    [[nodiscard]] virtual BlocBase& stateSource() = 0;
};

} // namespace zarvo
