/*
 * Names and paths of the sign-in pages as compile-time constants, usable without creating an
 * AuthenticateRoutes object.
 */
#pragma once

#include "core/routing/app_route.h"

namespace zarvo {

// The pages of signing in.
struct AuthenticateRoutes {
    static constexpr AppRoute splash{"splash", "/splash"};
    static constexpr AppRoute logIn{"logIn", "/login"};
    static constexpr AppRoute resetPassword{"resetPassword", "/reset-password"};
    static constexpr AppRoute modeChoice{"modeChoice", "/mode-choice"};
};

} // namespace zarvo
