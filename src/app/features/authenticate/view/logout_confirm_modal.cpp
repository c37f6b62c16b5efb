/*
 * Confirms a sign-out with the user and then carries it out. The prompt class checks what it was
 * given and hands over to the modal function, which takes the prepared texts, attaches the
 * sign-out as the confirm action and returns the dialog's answer. The sign-out coroutine holds its
 * own share of the sign-in holder, so the holder outlives the wait between request and answer.
 */
#include "features/authenticate/view/logout_confirm_modal.h"

#include "core/auth/sign_in_access.h"
#include "core/state/bloc_base.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/dialogs/app_confirm_modal.h"
#include "core/state/next_emission.h"


namespace zarvo {

namespace {
// Asks for the sign-out and resumes once the holder's flow stops loading.
QCoro::Task<void> signOut(std::shared_ptr<SignInAccess> signIn)
{
    signIn->requestLogout(false);
    // The request is queued: wait for the holder to take it up, then for it
    // to finish.
    BlocBase& source = signIn->stateSource();
    // Waits before the first look: right after the request the holder is not loading yet, so
    // testing first would end the wait before the sign-out had begun.
    do {
        co_await nextEmission(&source, &BlocBase::stateChanged);
    } while (signIn->isSignInLoading());
}
} // namespace

AppConfirmModalArgs logoutConfirmArgs(const QWidget* context)
{
    AppConfirmModalArgs args;
    args.lottie = QStringLiteral("assets/icons/motif/warning_triangle.json");
    args.title = bilingualText(context, "Log out?", "تسجيل الخروج؟");
    args.message = bilingualText(context, "You will need to sign in again to keep using the app on this device.",
                                 "ستحتاج إلى تسجيل الدخول مرة أخرى لمتابعة استخدام التطبيق على هذا الجهاز.");
    args.confirmLabel = bilingualText(context, "Log Out", "تسجيل الخروج");
    args.isDestructive = true;
    return args;
}

QCoro::Task<std::optional<bool>> showLogoutConfirmModal(QWidget* context, std::shared_ptr<SignInAccess> signIn)
{
    AppConfirmModalArgs args = logoutConfirmArgs(context);
    args.onConfirm = [signIn]() -> QCoro::Task<void> { return signOut(signIn); };
    co_return co_await showAppConfirmModal(context, std::move(args));
}

QCoro::Task<std::optional<bool>> LogoutConfirmPrompt::confirmSignOut(QObject* context,
                                                                     std::shared_ptr<SignInAccess> signIn)
{
    auto* widget = qobject_cast<QWidget*>(context);
    // A context that is no widget, or a missing holder, gives none, the same answer as a dismissed
    // dialog.
    if (!widget || !signIn) {
        co_return std::nullopt;
    }
    co_return co_await showLogoutConfirmModal(widget, std::move(signIn));
}

} // namespace zarvo
