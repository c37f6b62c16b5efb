// Gallery pages of the sign-in screens: the sign-in page (empty, filled,
// signing in), the splash and the placeholder home.

#include "gallery.h"

#include "features/admin/view/admin_access_guard.h"
#include "features/admin/view/settings_page.h"
#include "features/authenticate/view/login_form_controller.h"
#include "features/authenticate/view/mode_choice_page.h"
#include "features/authenticate/view/password_reset_flow.h"
#include "features/authenticate/view/login_screen.h"
#include "features/authenticate/view/splash_view.h"
#include "features/landing/view/placeholder_home_page.h"
#include "ui/widgets/inputs/app_input.h"
#include "ui/widgets/inputs/identifier_input_field.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

namespace zarvo::gallery {

namespace {
QWidget* framed(const QString& caption, QWidget* screen, int height)
{
    auto* box = new QFrame;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(caption);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    column->addWidget(label);
    screen->setFixedHeight(height);
    column->addWidget(screen);
    return box;
}

QWidget* column(QList<QWidget*> widgets)
{
    auto* page = new QWidget;
    auto* box = new QVBoxLayout(page);
    box->setContentsMargins(8, 8, 8, 8);
    box->setSpacing(16);
    for (QWidget* w : widgets) {
        box->addWidget(w);
    }
    return page;
}

LoginScreen* login() { return new LoginScreen(LoginScreen::Deps{}); }

QWidget* buildSignIn(const Variant&)
{
    LoginScreen* empty = login();
    LoginScreen* filled = login();
    filled->form()->identifierField()->emailInput()->setText(QStringLiteral("cashier.with.a.rather.long.address@example-store.sa"));
    filled->form()->passwordInput()->setText(QStringLiteral("not-a-real-one"));
    LoginScreen* busy = login();
    busy->form()->identifierField()->emailInput()->setText(QStringLiteral("owner@example.sa"));
    busy->overlay()->show();
    return column({framed(QStringLiteral("Empty"), empty, 860), framed(QStringLiteral("Filled (long address)"), filled, 860),
                   framed(QStringLiteral("Signing in"), busy, 700)});
}

QWidget* buildReset(const Variant&)
{
    auto* request = new PasswordResetFlow(nullptr, {});
    auto* verify = new PasswordResetFlow(nullptr, {});
    verify->goTo(PasswordResetFlow::Step::verifyOtp);
    auto* password = new PasswordResetFlow(nullptr, {});
    password->goTo(PasswordResetFlow::Step::setNewPassword);
    password->newPasswordInput()->setText(QStringLiteral("Abcdefg1'"));
    password->confirmInput()->setText(QStringLiteral("Abcdefg1"));
    auto* page = new ResetPasswordPage(nullptr, {});
    return column({framed(QStringLiteral("Reset page"), page, 620), framed(QStringLiteral("Request a code"), request, 420),
                   framed(QStringLiteral("Verify"), verify, 420),
                   framed(QStringLiteral("New password (rules, mismatch)"), password, 640)});
}

QWidget* buildAdminCredentials(const Variant&)
{
    auto* empty = new AdminCredentialsContent(nullptr, {});
    auto* filled = new AdminCredentialsContent(nullptr, {});
    filled->emailInput()->setText(QStringLiteral("administrator.with.a.long.address@example-store.sa"));
    filled->passwordInput()->setText(QStringLiteral("secret"));
    auto* wrap = [](QWidget* w) {
        auto* box = new QWidget;
        auto* l = new QVBoxLayout(box);
        l->setContentsMargins(24, 16, 24, 16);
        l->addWidget(w);
        box->setMaximumWidth(440);
        return box;
    }(empty);
    return column({framed(QStringLiteral("Admin Credentials"), wrap, 300), framed(QStringLiteral("Filled"), filled, 300)});
}

QWidget* buildSettings(const Variant&)
{
    auto* page = new SettingsPage(SettingsPage::Deps{.version = QStringLiteral("1.4.0")});
    return column({framed(QStringLiteral("Settings (no session)"), page, 1100)});
}

QWidget* buildStart(const Variant&)
{
    auto* splash = new SplashView(SplashView::Deps{});
    auto* home = new PlaceholderHomePage(PlaceholderHomePage::Deps{});
    return column({framed(QStringLiteral("Splash"), splash, 360), framed(QStringLiteral("Home (no session)"), home, 420)});
}
} // namespace

QList<Page> signinPages()
{
    return {
        {QStringLiteral("signin"), QStringLiteral("Sign-in page"), {}, &buildSignIn},
        {QStringLiteral("mode-choice"), QStringLiteral("Splash, mode choice and home"), {}, &buildStart},
        {QStringLiteral("reset-password"), QStringLiteral("Password reset"), {}, &buildReset},
        {QStringLiteral("admin-credentials"), QStringLiteral("Administrator credentials"), {}, &buildAdminCredentials},
        {QStringLiteral("settings"), QStringLiteral("Settings page"), {}, &buildSettings},
    };
}

} // namespace zarvo::gallery
