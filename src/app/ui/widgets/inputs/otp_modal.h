#pragma once

// The order-completion code sheet: an optional question above, a short
// explanation, the code boxes, a resend countdown, Confirm and a resend
// link. A plain view the caller shows inside an adaptive modal; the owner's
// state holder drives `loading` and the resend status through update().
//
// While a keyboard is up the sheet keeps the code (and Confirm, when both
// fit) scrolled into view. The in-app keyboard covers the window rather than
// shrinking it, so the sheet adds a blank space of the keyboard's estimated
// height below its content to have room to scroll above it.

#include <QPointer>
#include <QSize>
#include <QWidget>
#include <chrono>
#include <functional>
#include <memory>

class QScrollArea;

class QSpacerItem;

namespace zarvo {

class AppOtpInput;
class AppTextLink;
class KitAnimation;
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

    [[nodiscard]] QScrollArea* scrollArea() const { return m_scroll; }
    // The blank space kept below the content while the in-app keyboard
    // covers the window.
    [[nodiscard]] QWidget* keyboardSpace() const { return m_keyboardSpace; }
    // Whether the in-app keyboard covers the window for this sheet: it is in
    // use and the code has focus (while loading: had focus when loading
    // began, so the space stays while the input is disabled).
    [[nodiscard]] bool keyboardCovers() const;

    // A reveal runs after this turn of the event loop and again this long
    // after the last request, to catch the end of a keyboard's animation.
    static constexpr std::chrono::milliseconds kRevealSettle{300};
    // What stays clear above the in-app keyboard's estimated top.
    static constexpr int kKeyboardClearance = 12;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void sync();
    void restyle();
    void tick();
    void syncKeyboardSpace();
    void watchWindow();
    // Called whenever something the reveal depends on may have moved: asks
    // for a reveal when the keyboard inset or the window size changed.
    void checkMetrics();
    void requestReveal();
    void reveal();
    void scrollTo(int value);
    [[nodiscard]] double systemKeyboardInset() const;
    [[nodiscard]] double inAppKeyboardHeight() const;
    Args m_args;
    int m_secondsLeft = 0;
    std::shared_ptr<TimerHandle> m_timer;
    KitLabel* m_title;
    KitLabel* m_explanation;
    AppOtpInput* m_code;
    // The gaps that differ between wide and narrow windows.
    QSpacerItem* m_codeGap{};
    QSpacerItem* m_confirmGap{};
    QSpacerItem* m_bottomGap{};
    QSpacerItem* m_indentStart{};
    QSpacerItem* m_indentEnd{};
    KitLabel* m_countdown;
    KitActionButton* m_confirm;
    QWidget* m_resendRow = nullptr;
    KitLabel* m_resendPrompt = nullptr;
    AppTextLink* m_resend = nullptr;
    QScrollArea* m_scroll;
    QWidget* m_content;
    QWidget* m_keyboardSpace;
    KitAnimation* m_scrollMotion;
    std::shared_ptr<TimerHandle> m_revealTimer;
    bool m_revealQueued = false;
    bool m_focusWhenLoadingBegan = false;
    // The keyboard inset (in-app and system) and window size seen last.
    double m_lastInset = 0;
    QSize m_lastScreen;
    QPointer<QWidget> m_watchedWindow;
};

} // namespace zarvo
