// Gallery pages of the sign-in screens: the sign-in page (empty, filled,
// signing in, biometrics offered, refused), the reset flow (each step, a
// refusal, the narrow success sheet), the splash, the mode choice, the
// log-out confirmation and the home, and the administrator's dialog (empty,
// filled, refused, signing in).

#include "gallery.h"
#include "gallery_widgets.h"
#include "demo_session.h"

#include "core/app_session/application/app_session_scope.h"
#include "features/admin/application/admin_session_bloc.h"
#include "features/admin/domain/admin_access.h"
#include "features/authenticate/view/logout_confirm_modal.h"
#include "core/error/rest_client_exception.h"
#include "ui/widgets/app_flash.h"
#include "ui/widgets/app_success_sheet.h"
#include "ui/widgets/dialogs/app_confirm_modal.h"
#include "ui/widgets/inputs/app_otp_input.h"
#include "ui/widgets/inputs/phone_field_view.h"
#include "ui/widgets/inputs/phone_number.h"
#include "ui/layout/app_tokens.h"

#include "features/admin/view/admin_access_guard.h"
#include "features/admin/view/settings_page.h"
#include "features/authenticate/view/login_form_controller.h"
#include "features/authenticate/view/mode_choice_page.h"
#include "features/authenticate/view/password_reset_flow.h"
#include "features/authenticate/view/login_screen.h"
#include "features/authenticate/view/splash_view.h"
#include "ui/layout/scopes.h"
#include "ui/layout/settings_controls.h"
#include "ui/widgets/inputs/app_input.h"
#include "ui/widgets/inputs/identifier_input_field.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <qcoro/qcorosignal.h>

namespace zarvo::gallery {

namespace {
// The settings a running program has above its screens, fixed to the
// variant: the brand-fixed screens take their language and brightness from it.
class SigninFixedSettings final : public SettingsControls {
public:
    // Takes copies of the locale and the brightness, so the variant may go away once the page is
    // built.
    SigninFixedSettings(QWidget* host, const Variant& variant)
        : SettingsControls(host), m_locale(variant.locale), m_dark(variant.dark)
    {
    }
    [[nodiscard]] QLocale settingsLocale() const override { return m_locale; }
    [[nodiscard]] AppThemeMode settingsThemeMode() const override { return m_dark ? AppThemeMode::dark : AppThemeMode::light; }
    [[nodiscard]] DensityPreference settingsDensity() const override { return DensityPreference::comfortable; }
    // Changes asked for by a sample are dropped, which keeps every screen on the page in the
    // variant's language and theme.
    void setLocale(const QLocale&) override {}
    void setThemeMode(AppThemeMode) override {}
    void switchTheme() override {}

private:
    QLocale m_locale;
    bool m_dark;
};

// The application's language for the widgets built while it lives, as the
// running program has it from its settings.
class SigninBuildLanguage {
public:
    // Saves the current locale before replacing it. Unlike the guard of the settings pages it
    // leaves animations alone, so a builder that needs them off says so itself.
    explicit SigninBuildLanguage(const Variant& variant) : m_previous(ApplicationScopes::locale())
    {
        ApplicationScopes::setLocale(variant.locale);
    }
    // Comes after the builder's return value is made, so screens and texts created in the return
    // statement are still in the variant's language.
    ~SigninBuildLanguage() { ApplicationScopes::setLocale(m_previous); }

private:
    QLocale m_previous;
};

// Puts a bold caption over a screen of fixed height. The minimum is measured once, at this call,
// so fill a screen with its text and choose its step before framing it.
QWidget* signinFramed(const QString& caption, QWidget* screen, int height)
{
    auto* box = new QFrame;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(caption);
    galleryWords(label);
    // QLabel hands out its font as read-only, so a copy is changed and set back.
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    column->addWidget(label);
    // The screen's height, or what its content needs when that is more: a
    // screen squeezed below it would cut its fields' text.
    screen->setFixedHeight(std::max(height, screen->minimumSizeHint().height()));
    column->addWidget(screen);
    return box;
}

// Stacks the samples in a single column at any width; the variant only feeds the settings object
// placed on the page.
QWidget* signinColumn(QList<QWidget*> widgets, const Variant& variant)
{
    auto* page = new QWidget;
    new SigninFixedSettings(page, variant);
    auto* box = new QVBoxLayout(page);
    box->setContentsMargins(8, 8, 8, 8);
    box->setSpacing(16);
    for (QWidget* w : widgets) {
        box->addWidget(w);
    }
    return page;
}

// With empty dependencies the screen has nothing to sign in with. The samples reach their states
// by writing to its form, overlay and controller directly.
LoginScreen* login() { return new LoginScreen(LoginScreen::Deps{}); }

bool signinArabic(const Variant& variant) { return variant.locale.language() == QLocale::Arabic; }
// Picks one of two UTF-8 texts by language alone, so any Arabic locale gets the Arabic one and
// every other locale the English.
QString signinPick(const Variant& variant, const char* en, const char* ar)
{
    return signinArabic(variant) ? QString::fromUtf8(ar) : QString::fromUtf8(en);
}

// A refusal the way the screens show one: the flash over them.
QWidget* withFlash(QWidget* screen, const QString& title)
{
    // Shown on the screen itself: it is its own window while it is built.
    AppFlash::show(screen, {.status = AppFlashStatus::error, .title = title, .duration = std::chrono::hours(1)});
    // Handing the screen back lets the call nest inside signinFramed. The flash lasts an hour so
    // that it does not time out while the gallery is being drawn.
    return screen;
}

// Five independent screens, each brought to its state before being framed. No login is run for any
// of them.
QWidget* buildSignIn(const Variant& variant)
{
    const SigninBuildLanguage language(variant);
    LoginScreen* empty = login();
    LoginScreen* filled = login();
    filled->form()->identifierField()->emailInput()->setText(QStringLiteral("cashier.with.a.rather.long.address@example-store.sa"));
    filled->form()->passwordInput()->setText(QStringLiteral("not-a-real-one"));
    LoginScreen* busy = login();
    busy->form()->identifierField()->emailInput()->setText(QStringLiteral("owner@example.sa"));
    // Showing the overlay by hand gives the look of a login in progress without starting one that
    // would have to end.
    busy->overlay()->show();
    LoginScreen* biometric = login();
    // Two separate facts are set for this sample: that a biometric method is available, and that
    // there are stored credentials to unlock with it.
    biometric->controller()->setBio(true, QStringList{QStringLiteral("fingerprint")});
    biometric->controller()->setHasCachedCredentials(true);
    LoginScreen* refused = login();
    refused->form()->identifierField()->emailInput()->setText(QStringLiteral("staff@demo.test"));
    refused->form()->passwordInput()->setText(QStringLiteral("wrong-pass"));
    return signinColumn({signinFramed(QStringLiteral("Empty"), empty, 860), signinFramed(QStringLiteral("Filled (long address)"), filled, 860),
                         signinFramed(QStringLiteral("Signing in"), busy, 700), signinFramed(QStringLiteral("Biometrics offered"), biometric, 860),
                         signinFramed(QStringLiteral("Refused (flash)"),
                                      withFlash(refused, signinPick(variant, "Invalid credentials", "بيانات الدخول غير صحيحة")), 860)},
                        variant);
}

// Each sample is its own flow, moved straight to a step with goTo, so no code is requested and no
// earlier step has to succeed.
QWidget* buildReset(const Variant& variant)
{
    const SigninBuildLanguage language(variant);
    // This is a global switch and is not put back at the end. It comes before the flows are made,
    // so their step changes below happen with animations already off.
    AppMotion::setAnimationsDisabled(true);
    auto* request = new PasswordResetFlow(nullptr, {});
    auto* badNumber = new PasswordResetFlow(nullptr, {});
    // Two digits are too few for a phone number, which puts the field in its invalid state.
    badNumber->phone()->setNationalNumber(QStringLiteral("12"));
    auto* verify = new PasswordResetFlow(nullptr, {});
    verify->goTo(PasswordResetFlow::Step::verifyOtp);
    // Only part of a code is typed; the refusal itself comes from the flash added when the sample
    // is framed.
    verify->codeInput()->setText(QStringLiteral("48"));
    auto* password = new PasswordResetFlow(nullptr, {});
    password->goTo(PasswordResetFlow::Step::setNewPassword);
    // The two entries differ only by the apostrophe that ends the first, so the sample shows the
    // mismatch next to the rules.
    password->newPasswordInput()->setText(QStringLiteral("Abcdefg1'"));
    password->confirmInput()->setText(QStringLiteral("Abcdefg1"));
    auto* strong = new PasswordResetFlow(nullptr, {});
    strong->goTo(PasswordResetFlow::Step::setNewPassword);
    // Upper and lower case, a digit and a symbol in 11 characters, and the same text in both
    // fields, so neither the rules nor the comparison complains.
    strong->newPasswordInput()->setText(QStringLiteral("Fresh-pass9"));
    strong->confirmInput()->setText(QStringLiteral("Fresh-pass9"));
    // Its gaps are fractions of the window's height, here the whole
    // gallery's: the sample is as tall as the header, those gaps and a step.
    auto* page = new ResetPasswordPage(nullptr, {});
    auto* sheet = new AppSuccessSheet(
        {.title = signinPick(variant, "Your password has been successfully reset!", "تم إعادة تعيين كلمة المرور بنجاح!"),
         .message = signinPick(variant,
                               "You can now sign in with your new password. If you encounter any issues, please contact support.",
                               "يمكنك الآن تسجيل الدخول بكلمة المرور الجديدة. إذا واجهت أي مشكلة، يرجى التواصل مع الدعم."),
         .actionLabel = signinPick(variant, "Back to Login", "العودة لتسجيل الدخول")});
    sheet->setMaximumWidth(480);
    return signinColumn({signinFramed(QStringLiteral("Reset page"), page, 840), signinFramed(QStringLiteral("Request a code"), request, 420),
                         signinFramed(QStringLiteral("Wrong code (flash)"),
                                      withFlash(verify, signinPick(variant, "The code is incorrect", "الرمز غير صحيح")), 420),
                         signinFramed(QStringLiteral("A number that is not valid"), badNumber, 420),
                         signinFramed(QStringLiteral("New password (rules, mismatch)"), password, 640),
                         signinFramed(QStringLiteral("New password (all rules)"), strong, 640),
                         signinFramed(QStringLiteral("Success below 920"), sheet, 420)},
                        variant);
}

// An administrator check answered as the gallery wants: refused, or never.
class DemoAdminAccess final : public AdminAccessRepository {
public:
    // The flag says whether a reply comes at all, not whether the login is accepted: true gives a
    // refusal, false leaves the call pending.
    explicit DemoAdminAccess(bool answer) : m_answer(answer) {}
    QCoro::Task<Result<UserEntity>> adminLogin(LoginParams) override
    {
        if (!m_answer) {
            // Suspends here, which holds the dialog in its signing-in state. The failure below is
            // what the coroutine returns if it is ever resumed.
            co_await UntilPageGone{};
            co_return Failure::unexpected(std::make_exception_ptr(std::runtime_error("the page is gone")));
        }
        // The message carries both languages, so one refusal serves every variant.
        co_return Failure::fromException(CustomBackendException(
            BilingualText{QStringLiteral("Don't have the permission to change location"),
                          QString::fromUtf8("ليس لديك الصلاحية لتغيير الموقع")},
            422));
    }

private:
    bool m_answer;
};

// A new holder for each sample, so that one being refused does not change the state of another.
// There is no session behind it.
std::shared_ptr<AdminSessionBloc> demoAdmin(bool answer)
{
    return makeHolder<AdminSessionBloc>(std::make_shared<AdminUseCase>(std::make_shared<DemoAdminAccess>(answer)), nullptr);
}

// Gives dialog content the margins it would have inside a dialog. The limit of 440 includes them:
// with 24 on each side, at most 392 is left for the content.
QWidget* dialogBox(QWidget* w)
{
    auto* box = new QWidget;
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(24, 16, 24, 16);
    l->addWidget(w);
    box->setMaximumWidth(440);
    return box;
}

// Shows four dialogs, three with a holder of their own. They differ in how far the login gets: not
// submitted, submitted and refused, or submitted and still waiting.
QWidget* buildAdminCredentials(const Variant& variant)
{
    const SigninBuildLanguage language(variant);
    auto* empty = new AdminCredentialsContent(nullptr, {});
    // Built with the repository that does not reply, though this sample never submits, so the
    // holder stays in its first state.
    auto idle = demoAdmin(false);
    auto* filled = new AdminCredentialsContent(idle, {});
    filled->emailInput()->setText(QStringLiteral("administrator.with.a.long.address@example-store.sa"));
    filled->passwordInput()->setText(QStringLiteral("secret"));
    auto refusing = demoAdmin(true);
    auto* refused = new AdminCredentialsContent(refusing, {});
    refused->emailInput()->setText(QStringLiteral("admin@demo.test"));
    refused->passwordInput()->setText(QStringLiteral("demo-pass"));
    refused->submit();
    // The refusal arrives through the event loop, so it is pumped until the state says failed.
    // This ends only because the holder was made with true; with false no reply would come and the
    // loop would go on.
    while (refusing->state().kind != AdminSessionState::Kind::failed) {
        QCoreApplication::processEvents();
    }
    auto waiting = demoAdmin(false);
    auto* busy = new AdminCredentialsContent(waiting, {});
    busy->emailInput()->setText(QStringLiteral("admin@demo.test"));
    busy->passwordInput()->setText(QStringLiteral("demo-pass"));
    // No waiting loop after this submit: the call stays pending, and that pending state is the one
    // to show.
    busy->submit();
    // The holders go with the page.
    auto* page = signinColumn({signinFramed(QStringLiteral("Admin Credentials"), dialogBox(empty), 300),
                               signinFramed(QStringLiteral("Filled"), dialogBox(filled), 300),
                               signinFramed(QStringLiteral("Refused"), dialogBox(refused), 360),
                               signinFramed(QStringLiteral("Signing in"), dialogBox(busy), 300)},
                              variant);
    // The captures keep the three holders alive after this function returns, and they are closed
    // when the page is destroyed. A holder added for another sample belongs in this list too.
    QObject::connect(page, &QObject::destroyed, [refusing, waiting, idle] {
        refusing->close();
        waiting->close();
        idle->close();
    });
    return page;
}

QWidget* buildStart(const Variant& variant)
{
    const SigninBuildLanguage language(variant);
    AppMotion::setAnimationsDisabled(true);
    auto* splash = new SplashView(SplashView::Deps{});
    // One session serves both mode-choice pages, which differ only in the option selected.
    const std::shared_ptr<AppSessionBloc> deciding = demoSession(DemoDevice::unclaimedManager);
    auto* choice = new ModeChoicePage(deciding, {});
    auto* location = new ModeChoicePage(deciding, {});
    // The other page keeps its initial selection, captioned as personal use; this one is moved to
    // the location.
    location->select(ModeChoicePage::Choice::location);
    // The arguments are made from the splash, so that widget has to exist before this line.
    auto* logOut = new AppConfirmModal(logoutConfirmArgs(splash));
    logOut->setMaximumWidth(440);
    // The scopes take the pages as their second argument, so they come after them and before the
    // pages are framed.
    new AppSessionScope(deciding, choice);
    new AppSessionScope(deciding, location);
    auto* page = signinColumn({signinFramed(QStringLiteral("Splash"), splash, 360),
                               signinFramed(QStringLiteral("Mode choice (personal use chosen)"), choice, 620),
                               signinFramed(QStringLiteral("Mode choice (a location chosen)"), location, 620),
                               signinFramed(QStringLiteral("Log out?"), logOut, 360)},
                              variant);
    // The empty body is deliberate: the capture is what matters, as it holds the session until the
    // page is destroyed. Without it this function's own reference would end at the return.
    QObject::connect(page, &QObject::destroyed, [deciding] {});
    return page;
}
} // namespace

// Lists builders without running them. The first string of an entry is its short key and the
// second its readable title; the order here is independent of the order of the definitions above.
QList<Page> signinPages()
{
    return {
        {QStringLiteral("signin"), QStringLiteral("Sign-in page"), {}, &buildSignIn},
        {QStringLiteral("mode-choice"), QStringLiteral("Splash and mode choice"), {}, &buildStart},
        {QStringLiteral("reset-password"), QStringLiteral("Password reset"), {}, &buildReset},
        {QStringLiteral("admin-credentials"), QStringLiteral("Administrator credentials"), {}, &buildAdminCredentials},
    };
}

} // namespace zarvo::gallery
