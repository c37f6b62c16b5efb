#pragma once

// The order-completion code sheet: an optional question above, a short
// explanation, the code boxes, a resend countdown, Confirm and a resend
// link. A plain view the caller shows inside an adaptive modal; the owner's
// state holder drives `loading` and the resend status through update().

#include <QWidget>
#include <functional>
#include <memory>

namespace zarvo {

class AppOtpInput;
class AppTextLink;
class KitActionButton;
class KitLabel;
class TimerHandle;

enum class OtpResendStatus { idle, sending, sent, failed };
[[nodiscard]] QString toString(OtpResendStatus status);

class OtpModal : public QWidget {
    Q_OBJECT
public:
    struct Args {
        std::function<void(const QString&)> onSubmit;
        std::function<void()> onResend{};
        OtpResendStatus resendStatus = OtpResendStatus::idle;
        bool loading = false;
        int codeLength = 4;
        int resendSeconds = 120;
        QWidget* above = nullptr;
        bool ready = true;
    };
    explicit OtpModal(Args args, QWidget* parent = nullptr);
    ~OtpModal() override;

    // The owner's rebuild: a change of the resend status to `sent` restarts
    // the countdown; `loading` disables the code and busies Confirm.
    void update(bool loading, OtpResendStatus resendStatus);
    void setReady(bool ready);

    [[nodiscard]] int secondsLeft() const { return m_secondsLeft; }
    // "2:00", "1:05", "0:09".
    [[nodiscard]] static QString countdownText(int seconds);
    [[nodiscard]] AppOtpInput* codeInput() const { return m_code; }
    [[nodiscard]] KitActionButton* confirmButton() const { return m_confirm; }
    [[nodiscard]] AppTextLink* resendLink() const { return m_resend; }
    [[nodiscard]] KitLabel* countdownLabel() const { return m_countdown; }
    [[nodiscard]] KitLabel* titleLabel() const { return m_title; }
    [[nodiscard]] KitLabel* explanationLabel() const { return m_explanation; }
    [[nodiscard]] bool canResend() const;

private:
    void sync();
    void restyle();
    void tick();
    Args m_args;
    int m_secondsLeft = 0;
    std::shared_ptr<TimerHandle> m_timer;
    KitLabel* m_title;
    KitLabel* m_explanation;
    AppOtpInput* m_code;
    KitLabel* m_countdown;
    KitActionButton* m_confirm;
    QWidget* m_resendRow = nullptr;
    KitLabel* m_resendPrompt = nullptr;
    AppTextLink* m_resend = nullptr;
};

} // namespace zarvo
