#pragma once

#include "core/routing/page_factory.h"
#include "features/authenticate/application/auth_state.h"
#include "features/authenticate/view/login_banner.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QBoxLayout;
class QStackedWidget;

namespace zarvo {

class AppActionButton;
class AppInput;
class AppTextLink;
class AuthBloc;
class AuthStepSwitcher;
class BiometricService;
class IdentifierInputField;
class LoginBanner;
class LoginFormController;
class TenantLogoLoader;

// The sign-in form: identifier (e-mail or phone), password, the reset link,
// "Sign In", and the biometric button when biometrics and cached credentials
// are both there. Enter in either input submits; a submit sends one sign-in
// request and no other until that one has answered.
class LogInForm : public QWidget {
    Q_OBJECT
public:
    struct Deps {
        std::shared_ptr<AuthBloc> auth;
        LoginFormController* controller = nullptr; // the page's
        std::shared_ptr<BiometricService> biometrics;
        std::function<void()> onForgotPassword;
    };
    explicit LogInForm(Deps deps, QWidget* parent = nullptr);
    ~LogInForm() override;

    [[nodiscard]] IdentifierInputField* identifierField() const { return m_identifier; }
    [[nodiscard]] AppInput* passwordInput() const { return m_password; }
    [[nodiscard]] AppTextLink* forgotLink() const { return m_forgot; }
    [[nodiscard]] AppActionButton* signInButton() const { return m_signIn; }
    [[nodiscard]] AppActionButton* biometricButton() const { return m_biometric; }
    // Whether the biometric prompt opened by itself.
    [[nodiscard]] bool promptTriggered() const { return m_promptTriggered; }

    void submit();

private:
    void onControllerChanged();
    void onAuthState();
    void runBiometric();
    [[nodiscard]] bool requestRunning() const;

    Deps m_deps;
    IdentifierInputField* m_identifier = nullptr;
    AppInput* m_password = nullptr;
    AppTextLink* m_forgot = nullptr;
    AppActionButton* m_signIn = nullptr;
    AppActionButton* m_biometric = nullptr;
    bool m_promptTriggered = false;
    // A request was sent and has not answered yet (the holder takes events
    // on its own turn, so its loading state is not there at once).
    bool m_sent = false;
};

// The page of /login: compact below 920 wide (the form in one column on the
// brand gradient), else the sign-in card beside the animated banner. It
// shows the holder's failures as flashes, covers itself while a sign-in runs
// or once signed in, and never navigates on success: the router follows the
// session.
class LoginScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWideFrom = 920;

    struct Deps {
        std::shared_ptr<AuthBloc> auth;
        std::shared_ptr<BiometricService> biometrics;
        PageNavigation navigation;
        // Reads the realtime link, which connects it.
        std::function<void()> startRealtime;
        // The reset flow shown in the card on wide windows; none pushes the
        // reset page instead.
        std::function<QWidget*(std::function<void()> onClose)> resetFlow;
    };
    explicit LoginScreen(Deps deps, QWidget* parent = nullptr);
    ~LoginScreen() override;

    [[nodiscard]] bool isCompact() const { return m_compact; }
    [[nodiscard]] LogInForm* form() const { return m_form; }
    [[nodiscard]] LoginFormController* controller() const { return m_controller; }
    [[nodiscard]] LoginBanner* banner() const { return m_banner; }
    [[nodiscard]] QWidget* overlay() const { return m_overlay; }
    [[nodiscard]] bool showsResetFlow() const { return m_reset != nullptr; }
    // The card's form and reset flow, on wide windows.
    [[nodiscard]] AuthStepSwitcher* cardSteps() const { return m_steps; }

    static bool compactFor(double width) { return width < kWideFrom; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The identifier takes the keyboard on the next turn: as the page opens,
    // or later when what held the keyboard is gone.
    void takeKeyboardLater(bool opening);
    void onAuthState();
    void relayout();
    void forgotPassword();
    void closeReset();
    void buildForm();
    void build();

    Deps m_deps;
    LoginFormController* m_controller = nullptr;
    QPointer<QWidget> m_card;
    QBoxLayout* m_cardColumn = nullptr;
    QWidget* m_signInStep = nullptr;
    QWidget* m_signInScroll = nullptr;
    AuthStepSwitcher* m_steps = nullptr;
    QPointer<QWidget> m_reset;
    QPointer<LogInForm> m_form;
    QPointer<LoginBanner> m_banner;
    QWidget* m_footer = nullptr;
    QWidget* m_overlay = nullptr;
    bool m_compact = false;
    bool m_laidOut = false;
    bool m_builtArabic = false;
    bool m_buildPending = false;
    std::optional<AuthFlow> m_lastFlow;
};

} // namespace zarvo
