#pragma once

#include "core/routing/page_factory.h"
#include "features/authenticate/application/auth_state.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace zarvo {

class AppActionButton;
class AuthStepSwitcher;
class AppInput;
class AppOtpInput;
class AppTextLink;
class AuthBloc;
class KitLabel;
class PhoneController;
class PhoneFieldView;
class TimerHandle;

// The four rules a new password must meet: at least 8 UTF-16 units; a basic
// Latin lower-case and upper-case letter; a digit 0-9; one of the 29 symbols
// !"#$%&()*+,-./:;<=>?@[\]^_{|} (not the apostrophe, backtick or tilde).
struct PasswordRules {
    bool length = false;
    bool mixedCase = false;
    bool number = false;
    bool symbol = false;
    [[nodiscard]] bool all() const { return length && mixedCase && number && symbol; }
    [[nodiscard]] static PasswordRules of(const QString& password);
    [[nodiscard]] static const QString& symbols();
};

// "mm:ss" below an hour, "hh:mm:ss" from an hour on.
[[nodiscard]] QString resendCountdown(int seconds);
// The resend cooldown for the reset state's expiry data: 0 when the code is
// expired or the time is missing or unreadable; else the whole seconds until
// it (a time without an offset is local), or 60 when that is not ahead.
[[nodiscard]] int resendSecondsLeft(bool isOtpExp, const std::optional<QString>& otpExpTime, const QDateTime& now);

// The three-step reset by phone code: request a code, verify it, set the new
// password. It drives the reset part of the sign-in holder and reacts only to
// answers to the events it sent itself. "Back" closes it at any time.
class PasswordResetFlow : public QWidget {
    Q_OBJECT
public:
    enum class Step { requestOtp, verifyOtp, setNewPassword };
    enum class Action { none, requestOtp, resendOtp, verifyOtp, createPassword };

    PasswordResetFlow(std::shared_ptr<AuthBloc> auth, std::function<void()> onClose, QWidget* parent = nullptr);
    ~PasswordResetFlow() override;

    [[nodiscard]] Step step() const { return m_step; }
    [[nodiscard]] Action loading() const { return m_loading; }
    [[nodiscard]] int secondsLeft() const { return m_secondsLeft; }
    [[nodiscard]] PhoneController* phone() const { return m_phone; }
    [[nodiscard]] PhoneFieldView* phoneField() const { return m_phoneField; }
    [[nodiscard]] AppOtpInput* codeInput() const { return m_code; }
    [[nodiscard]] AppInput* newPasswordInput() const { return m_newPassword; }
    [[nodiscard]] AppInput* confirmInput() const { return m_confirm; }
    [[nodiscard]] AppActionButton* sendButton() const { return m_send; }
    [[nodiscard]] AppActionButton* verifyButton() const { return m_verify; }
    [[nodiscard]] AppActionButton* createButton() const { return m_create; }
    [[nodiscard]] AppActionButton* backButton() const { return m_back; }
    [[nodiscard]] AppTextLink* resendLink() const { return m_resend; }
    [[nodiscard]] KitLabel* mismatchHint() const { return m_mismatch; }
    [[nodiscard]] QString resendLabel() const;

    // Shows a step (the flow itself only moves forward, on answers).
    void goTo(Step step);
    void requestOtp();
    void resendOtp();
    void verifyOtp();
    void createPassword();

Q_SIGNALS:
    // The reset is done (the success flash or sheet is up).
    void succeeded();

private:
    // Builds the steps and "Back" in the window's language, keeping what
    // was typed and the step when built again.
    void build();
    void onState();
    void refresh();
    void restartCountdown();
    void tick();
    void succeed();
    [[nodiscard]] bool idle() const { return m_loading == Action::none && !m_awaiting; }
    [[nodiscard]] bool canRequest() const;
    [[nodiscard]] bool canVerify() const;
    [[nodiscard]] bool canCreate() const;
    QWidget* buildRequestStep();
    QWidget* buildVerifyStep();
    QWidget* buildPasswordStep();
    QWidget* shell(const QString& title, const QString& highlight, const QString& subtitle, QList<QWidget*> body,
                   QList<QWidget*> footer);

    std::shared_ptr<AuthBloc> m_auth;
    std::function<void()> m_onClose;
    Step m_step = Step::requestOtp;
    Action m_last = Action::none;
    Action m_loading = Action::none;
    // The reset flow as last seen: only a change after one of this flow's
    // own events is acted on.
    std::optional<AuthFlow> m_seenFlow;
    bool m_awaiting = false;
    bool m_done = false;
    bool m_builtArabic = false;
    bool m_buildPending = false;
    bool m_restoring = false;
    bool m_seenOtpExp = false;
    std::optional<QString> m_seenOtpExpTime;
    int m_secondsLeft = 0;
    std::shared_ptr<TimerHandle> m_timer;

    AuthStepSwitcher* m_steps = nullptr;
    PhoneController* m_phone = nullptr;
    PhoneFieldView* m_phoneField = nullptr;
    AppOtpInput* m_code = nullptr;
    AppInput* m_newPassword = nullptr;
    AppInput* m_confirm = nullptr;
    AppActionButton* m_send = nullptr;
    AppActionButton* m_verify = nullptr;
    AppActionButton* m_create = nullptr;
    AppActionButton* m_back = nullptr;
    AppTextLink* m_resend = nullptr;
    KitLabel* m_mismatch = nullptr;
    std::array<QWidget*, 4> m_ruleRows{};
};

// The page of /reset-password: the header without the theme toggle over the
// reset flow; closing the flow leaves the route when there is a page below
// to go back to, and does nothing otherwise.
class ResetPasswordPage : public QWidget {
    Q_OBJECT
public:
    ResetPasswordPage(std::shared_ptr<AuthBloc> auth, PageNavigation navigation, QWidget* parent = nullptr);
    [[nodiscard]] PasswordResetFlow* flow() const { return m_flow; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PasswordResetFlow* m_flow;
};

} // namespace zarvo
