#pragma once

#include "core/routing/page_factory.h"
#include "features/authenticate/application/auth_state.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>

class QSpacerItem;
#include <array>
#include <chrono>
#include <utility>
#include <functional>
#include <memory>
#include <optional>

namespace zarvo {

class AppActionButton;
class AppGradientBackground;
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
    // The action whose progress shows: the step's own first, then a resend.
    [[nodiscard]] Action loading() const;
    // Sent and not answered yet.
    [[nodiscard]] bool isAwaiting(Action action) const { return m_awaiting[std::size_t(action)]; }
    // The step's content as its first fade has it (1 once faded in).
    [[nodiscard]] double stepOpacity(Step step) const;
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

    // Each step's content fades in over this the first time it shows.
    static constexpr std::chrono::milliseconds kFirstFade{250};

Q_SIGNALS:
    // The reset is done (the success flash or sheet is up).
    void succeeded();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Builds the steps and "Back" in the window's language, keeping what
    // was typed and the step when built again.
    void build();
    void onState();
    void refresh();
    void restartCountdown();
    void tick();
    void succeed();
    [[nodiscard]] bool running(Action action) const { return m_running[std::size_t(action)]; }
    // Fades a step's content in as it first shows, once per step.
    void fadeInOnFirstShow(Step step, QWidget* content);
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
    // Per action, sent and not answered yet: the holder takes an event on its
    // own turn, so Enter pressed twice sends it once. A resend and a code
    // check may run side by side; each answer names its request.
    std::array<bool, 5> m_awaiting{};
    // Per action, the holder said it is under way (its progress shows).
    std::array<bool, 5> m_running{};
    // The reset flow as last seen, with the request it told of: only a
    // change after one of this flow's own events is acted on.
    std::optional<std::pair<AuthFlow, ResetRequest>> m_seenFlow;
    // The steps that have faded in once; a step built again (a language
    // switch) shows at once.
    std::array<bool, 3> m_faded{};
    std::array<QPointer<QWidget>, 3> m_fadeContent{};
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
    // The sign-in wash behind the page (it shows in the light theme).
    [[nodiscard]] AppGradientBackground* wash() const { return m_wash; }

    // The gaps above and below the flow, as fractions of the window height.
    static constexpr double kGapAboveFlow = 0.04;
    static constexpr double kGapBelowFlow = 0.01;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeGaps();
    PasswordResetFlow* m_flow;
    AppGradientBackground* m_wash = nullptr;
    QSpacerItem* m_gapAbove = nullptr;
    QSpacerItem* m_gapBelow = nullptr;
};

} // namespace zarvo
