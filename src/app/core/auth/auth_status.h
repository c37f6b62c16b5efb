#pragma once

#include <QString>

namespace zarvo {

// Who is signed in, as the sign-in state holder says. Readers that ask
// whether someone is signed in accept `authenticated` or `admin`; nothing
// sets `admin`.
enum class AuthStatus { unknown, guest, authenticated, admin };

[[nodiscard]] inline QString nameOf(AuthStatus status)
{
    switch (status) {
    case AuthStatus::unknown: return QStringLiteral("unknown");
    case AuthStatus::guest: return QStringLiteral("guest");
    case AuthStatus::authenticated: return QStringLiteral("authenticated");
    case AuthStatus::admin: return QStringLiteral("admin");
    }
    return {};
}

} // namespace zarvo
