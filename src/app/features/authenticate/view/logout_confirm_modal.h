#pragma once

#include "features/authenticate/domain/sign_out_prompt.h"

#include <QWidget>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace zarvo {

class SignInAccess;
struct AppConfirmModalArgs;

// The dialog's texts and motif, without its action.
[[nodiscard]] AppConfirmModalArgs logoutConfirmArgs(const QWidget* context);

// The sign-out confirmation: "Log out?" with the warning motif and a
// destructive "Log Out". On confirm it asks the sign-in holder to sign out
// and stays busy until the holder's flow is no longer loading; the result is
// true then, false when cancelled or when the sign-out failed, none when
// dismissed.
QCoro::Task<std::optional<bool>> showLogoutConfirmModal(QWidget* context, std::shared_ptr<SignInAccess> signIn);

// The dialog behind SignOutPrompt.
class LogoutConfirmPrompt final : public SignOutPrompt {
public:
    QCoro::Task<std::optional<bool>> confirmSignOut(QObject* context, std::shared_ptr<SignInAccess> signIn) override;
};

} // namespace zarvo
