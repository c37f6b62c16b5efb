#pragma once

#include <QObject>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace zarvo {

class SignInAccess;

// Asks the user to confirm signing out, then signs out. Other features (the
// home page, the More menu) reach the sign-in feature's dialog through it.
class SignOutPrompt {
public:
    virtual ~SignOutPrompt() = default;
    // Opens the confirmation over `context` (a widget): true once the
    // sign-out has run, false when cancelled or when it failed, none when
    // the dialog was dismissed otherwise.
    virtual QCoro::Task<std::optional<bool>> confirmSignOut(QObject* context, std::shared_ptr<SignInAccess> signIn) = 0;
};

} // namespace zarvo
