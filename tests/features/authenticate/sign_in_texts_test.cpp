// What the sign-in and settings screens say and how they read by keyboard
// and to assistive technology, in English and Arabic, in the composed
// program against the development back-end: every quoted text of the
// sign-in page, the reset flow, the mode choice, the administrator's dialog,
// the log-out dialog and the settings page (one table, both languages); the
// reset flow on the wide card and the reset page switched between the
// languages at each step; the same Tab order in both languages with the
// form mirrored in Arabic; the
// accessible names and roles of the form; the phone number and the code
// kept left to right.

#include "features/authenticate/sign_in_app_test.h"

#include "app_setup/settings/settings_scope.h"
#include "core/helpers/async.h"
#include "features/admin/application/admin_session_bloc.h"
#include "features/admin/domain/admin_gate.h"
#include "features/admin/view/admin_access_guard.h"
#include "features/admin/view/settings_page.h"
#include "features/authenticate/view/mode_choice_page.h"
#include "features/authenticate/view/password_reset_flow.h"
#include "features/landing/view/landing_screen.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_values.h"
#include "features/authenticate/domain/authenticate_routes.h"
#include "ui/widgets/app_success_sheet.h"
#include "ui/widgets/dialogs/app_confirm_modal.h"
#include "ui/widgets/dialogs/kit_dialog_parts.h"
#include "ui/widgets/inputs/app_otp_input.h"
#include "ui/widgets/inputs/field_frame.h"
#include "ui/widgets/inputs/phone_field_view.h"
#include "ui/widgets/inputs/phone_number.h"
#include "ui/widgets/inputs/app_input.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/modal_host.h"
#include "features/landing/domain/landing_routes.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QPointer>

namespace zarvo {
namespace {

// Drives the composed program by focus and key events and compares the text its widgets hold with
// one bilingual table. The walk through the screens keeps one language for a whole session, while
// the reset walk changes language in the middle of the flow; both select table rows by screen and
// collect what is shown with the same text gatherer. Navigation and language changes finish later
// than the call that starts them, so steps poll for a condition before touching the next page.
// Page pointers are fetched again after such a wait, because the earlier widget may have been
// replaced.
enum class Screen { signIn, reset, modeChoice, adminDialog, logOut, settings };

// One row of the table: a screen and the same text in both languages. Rows are looked up by screen
// and matched by membership in a set, so their order carries no meaning.
struct Quoted {
    Screen screen;
    // Both texts are UTF-8 bytes and must go through QString::fromUtf8 before they are compared.
    const char* en;
    const char* ar;
};

// The system's own texts, as they must read.
const Quoted kTexts[] = {
    {Screen::signIn, "Welcome Back 👋", "مرحباً بعودتك 👋"},
    {Screen::signIn, "Please fill in your details to continue.", "الرجاء إدخال بياناتك للمتابعة."},
    {Screen::signIn, "Email or Phone number", "البريد الإلكتروني أو رقم الجوال"},
    {Screen::signIn, "Password", "كلمة المرور"},
    {Screen::signIn, "Enter your password", "أدخل كلمة المرور"},
    {Screen::signIn, "Forget Password ?", "نسيت كلمة المرور؟"},
    {Screen::signIn, "Sign In", "تسجيل الدخول"},
    {Screen::signIn, "Everything Your Business Needs", "كل ما يحتاجه عملك"},
    {Screen::signIn, "Manage orders, inventory, employees, and daily operations from one seamless platform",
     "إدارة الطلبات والمخزون والموظفين والعمليات اليومية من منصة واحدة سلسة"},
    {Screen::signIn, "Powered by Brimvale", "مشغل بواسطة بريمفيل"},
    {Screen::reset, "Reset Password", "إعادة تعيين كلمة المرور"},
    {Screen::reset, "Enter your phone number and we'll send you a code to reset your password.",
     "أدخل رقم جوالك وسنرسل لك رمزًا لإعادة تعيين كلمة المرور."},
    {Screen::reset, "Phone number", "رقم الهاتف"},
    {Screen::reset, "Send", "إرسال"},
    {Screen::reset, "Back", "العودة"},
    {Screen::reset, "Security Verification", "التحقق الأمني"},
    {Screen::reset, "Please enter the 4-digit code to confirm your identity.", "الرجاء إدخال الرمز المكون من 4 أرقام لتأكيد هويتك."},
    {Screen::reset, "Verify", "تحقق"},
    {Screen::reset, "Set New Password", "تعيين كلمة مرور جديدة"},
    {Screen::reset, "Create a strong password to secure your account.", "أنشئ كلمة مرور قوية لحماية حسابك."},
    {Screen::reset, "Confirm Password", "تأكيد كلمة المرور"},
    {Screen::reset, "Enter your confirm password", "أعد إدخال كلمة المرور"},
    {Screen::reset, "At least 8 characters long", "يجب أن تتكون من ٨ أحرف على الأقل"},
    {Screen::reset, "Uppercase and lowercase letters", "يجب أن تحتوي على حروف كبيرة وصغيرة"},
    {Screen::reset, "Includes at least one number (0-9)", "يجب أن تتضمن رقمًا واحدًا على الأقل (0-9)"},
    {Screen::reset, "Special character (e.g., @, #, \\$, %, etc.)", "يجب أن تحتوي على رمز (مثل @, #, $, %)"},
    {Screen::modeChoice, "Set up this device", "إعداد هذا الجهاز"},
    {Screen::modeChoice, "Choose how this device will be used. You can change this later in Admin settings.",
     "اختر كيفية استخدام هذا الجهاز. يمكنك تغيير ذلك لاحقاً من إعدادات المسؤول."},
    {Screen::modeChoice, "Personal use", "استخدام شخصي"},
    {Screen::modeChoice, "For your own account only — sign in and work on this device.",
     "لحسابك أنت فقط. سجّل الدخول واعمل على هذا الجهاز."},
    {Screen::modeChoice, "Set up a location", "إعداد موقع"},
    {Screen::modeChoice, "Tie this device to a branch so the staff there can share it.",
     "اربط هذا الجهاز بفرع ليتمكن الموظفون هناك من مشاركته."},
    {Screen::modeChoice, "Continue", "المتابعة"},
    {Screen::adminDialog, "Enter your email", "أدخل بريدك الإلكتروني"},
    {Screen::adminDialog, "Password", "كلمة المرور"},
    {Screen::adminDialog, "Submit", "إرسال"},
    {Screen::logOut, "Log out?", "تسجيل الخروج؟"},
    {Screen::logOut, "You will need to sign in again to keep using the app on this device.",
     "ستحتاج إلى تسجيل الدخول مرة أخرى لمتابعة استخدام التطبيق على هذا الجهاز."},
    {Screen::logOut, "Log Out", "تسجيل الخروج"},
    {Screen::logOut, "Cancel", "إلغاء"},
    {Screen::settings, "Preferences", "التفضيلات"},
    {Screen::settings, "Languages", "اللغات"},
    {Screen::settings, "Choose your preferred languages", "اختر لغتك المفضلة"},
    {Screen::settings, "Appearance", "المظهر"},
    {Screen::settings, "Workspace", "مساحة العمل"},
    {Screen::settings, "Personal information", "المعلومات الشخصية"},
    {Screen::settings, "Change Tenant", "تغيير المنشأة"},
    {Screen::settings, "Pick the organisation you want to work in.", "اختر المنشأة التي تريد العمل بها."},
    {Screen::settings, "Device Management", "إدارة الجهاز"},
    {Screen::settings, "Device Information", "معلومات الجهاز"},
    {Screen::settings, "Assign Location", "تحديد الموقع"},
    {Screen::settings, "This device is not assigned to a location yet.", "هذا الجهاز غير مرتبط بموقع بعد."},
    {Screen::settings, "Advanced", "متقدم"},
    {Screen::settings, "Printer", "الطابعة"},
    {Screen::settings, "Configure receipt printer", "تكوين طابعة الإيصالات"},
    {Screen::settings, "System", "النظام"},
    {Screen::settings, "App Updates", "تحديثات التطبيق"},
    {Screen::settings, "Log Out", "تسجيل الخروج"},
};

class SignInTextsTest : public test::SignInAppTest {
public:
    // Sets the locale on the settings scope nearest the view, then polls until the view itself
    // reports the language wanted. The events drained afterwards let pending widget updates run
    // before a caller reads any text. A failed ASSERT leaves only this helper, so callers wait for
    // their own page as well.
    void setLanguage(bool arabic)
    {
        InheritedScope::nearest<SettingsScope>(view)->setLocale(arabic ? QLocale(QLocale::Arabic) : QLocale(QLocale::English));
        ASSERT_TRUE(untilWithClock([this, arabic] { return isAr(view) == arabic; }));
        test::drainEvents();
    }
    // Every text a widget tree says: labels, buttons, field titles,
    // placeholders and accessible names.
    static QSet<QString> textsOf(const QWidget* root)
    {
        // Visibility is not consulted, so text in a hidden widget counts too. That is what allows
        // the rows of all three reset steps to be checked while only the first step is open.
        // Repeated texts collapse into one entry.
        QSet<QString> texts;
        // Empty strings are dropped, so a widget without a name or text adds nothing to the set.
        const auto add = [&texts](const QString& text) {
            if (!text.isEmpty()) {
                texts.insert(text);
            }
        };
        // findChildren returns descendants only, so the root is put in by hand; otherwise its own
        // accessible name would be missed.
        QList<const QWidget*> all{root};
        for (const QWidget* child : root->findChildren<QWidget*>()) {
            all << child;
        }
        // The checks are independent rather than exclusive: a label, for example, gives both its
        // accessible name and its text. Strings are stored exactly as the widget holds them, so a
        // table row has to match character for character.
        for (const QWidget* w : all) {
            add(w->accessibleName());
            if (auto* label = qobject_cast<const QLabel*>(w)) {
                add(label->text());
            }
            if (auto* button = qobject_cast<const QAbstractButton*>(w)) {
                add(button->text());
            }
            if (auto* title = qobject_cast<const FieldTitle*>(w)) {
                add(title->text());
            }
            // Only the placeholder is taken, not the content, so what a test types into a field
            // cannot pass for a text of the screen.
            if (auto* edit = qobject_cast<const QLineEdit*>(w)) {
                add(edit->placeholderText());
            }
        }
        return texts;
    }
    // Looks in one direction only: a row missing from the widgets fails, while extra text on the
    // screen does not. EXPECT rather than ASSERT lets one run report every missing row.
    void expectTexts(Screen screen, const QWidget* root, bool arabic)
    {
        const QSet<QString> shown = textsOf(root);
        for (const Quoted& quoted : kTexts) {
            if (quoted.screen == screen) {
                const QString text = QString::fromUtf8(arabic ? quoted.ar : quoted.en);
                // The screen is printed as its position in the enum, so a failure starting with 1
                // concerns the reset flow and one starting with 5 the settings page.
                EXPECT_TRUE(shown.contains(text)) << int(screen) << ": " << text.toStdString();
            }
        }
    }

    // Signs the manager in and goes through every screen, checking its texts.
    void walk(bool arabic)
    {
        LoginScreen* screen = openLogin();
        setLanguage(arabic);
        ASSERT_TRUE(untilWithClock([this] { return page<LoginScreen>() != nullptr; }));
        // Taken again after the language switch, so that nothing below relies on the pointer from
        // before it.
        screen = page<LoginScreen>();
        expectTexts(Screen::signIn, screen, arabic);
        screen->form()->forgotLink()->activate();
        // Checked without waiting: in the wide window the flow opens inside the sign-in card at
        // once, with no navigation.
        ASSERT_TRUE(screen->showsResetFlow());
        expectTexts(Screen::reset, screen->findChild<PasswordResetFlow*>(), arabic);
        screen->findChild<PasswordResetFlow*>()->backButton()->activate();
        // The form's fields are focused next, so the flow has to be gone first.
        ASSERT_TRUE(untilWithClock([screen] { return !screen->showsResetFlow(); }));

        // Only the email field is focused by hand. Tab has to lead to the password and Return has
        // to submit, so a changed Tab order would send the password elsewhere and the wait for the
        // mode choice would fail.
        screen->form()->identifierField()->emailInput()->lineEdit()->setFocus();
        type(QStringLiteral("manager@demo.test"));
        press(Qt::Key_Tab);
        type(QStringLiteral("demo-pass"));
        press(Qt::Key_Return);
        // The page is tested for null before it is asked anything, since the poll also runs while
        // another page is current.
        ASSERT_TRUE(untilWithClock([this] { return page<ModeChoicePage>() && page<ModeChoicePage>()->showsChoice(); }));
        test::drainEvents();
        expectTexts(Screen::modeChoice, page<ModeChoicePage>(), arabic);
        // Nothing is selected beforehand: the choice the page opens with is the one that must lead
        // to the landing screen.
        page<ModeChoicePage>()->proceed();
        // The landing page can be current while the view is still animating, so both conditions
        // are needed before the next step uses currentPage.
        ASSERT_TRUE(untilWithClock([this] { return page<LandingScreen>() && !view->isTransitioning(); }));

        // The manager is an administrator by session: the dialog is shown
        // here as a staff member would see it.
        showAdminCredentialsModal(view->currentPage(), ShellHolders::read<AdminSessionBloc>(view), [] {});
        // The callback handed over is empty, so nothing follows from the dialog; it is opened for
        // its texts alone.
        ASSERT_TRUE(untilWithClock([this] { return openModal<AdminCredentialsContent>() != nullptr; }));
        expectTexts(Screen::adminDialog, openModal<AdminCredentialsContent>(), arabic);
        press(Qt::Key_Escape);
        // Waits for the dialog to be gone, so that it does not lie over the home screen when the
        // settings are opened.
        ASSERT_TRUE(untilWithClock([this] { return openModal<AdminCredentialsContent>() == nullptr; }));

        openSettingsFromHome();
        ASSERT_TRUE(untilWithClock([this] { return page<SettingsPage>() && !view->isTransitioning(); }));
        test::drainEvents();
        expectTexts(Screen::settings, page<SettingsPage>(), arabic);
        // The navigation is asynchronous and this function cannot await it, so it is started and
        // its arrival is polled for on the next line.
        fireAndForget(router->go(resolvePath(LandingRoutes::landing)));
        ASSERT_TRUE(untilWithClock([this] { return page<LandingScreen>() && !view->isTransitioning(); }));

        logOutFromHome();
        ASSERT_TRUE(untilWithClock([this] { return openModal<AppConfirmModal>() != nullptr; }));
        expectTexts(Screen::logOut, openModal<AppConfirmModal>(), arabic);
        // Cancel ends the walk without confirming the log-out; only the wording of the dialog is
        // under test here.
        openModal<AppConfirmModal>()->cancelButton()->click();
    }
};

// The two homes of the reset flow: the sign-in card of a wide window, and a
// page of its own below 920. Each is switched to the other language at each
// step of the flow and must then read in that language only, mirrored as it,
// on the step it had reached and with what was typed; then it goes on in that
// language to its end (a flash over the card, a success sheet over the page).
struct ResetWay {
    // Goes into the trace of a failure, together with the starting language.
    const char* name;
    // Has to agree with the window width the test has set, since it decides where the flow is
    // looked for and which ending is expected.
    bool ownPage;
    // Must stay below the length of the code: the last digit moves the flow on without a button,
    // and the switch would then come too late for this step.
    int codeTypedBeforeSwitch; // digits of the code typed when the language switches
    // Must be a beginning of "Fresh-pass9", because the walk completes it by typing only the
    // characters that are left.
    QString confirmBeforeSwitch; // what the confirmation holds then ("Fresh-pass9" matches)
};

// "Fresh-pass" lacks the final 9, so this way also covers the mismatch hint across a switch.
const ResetWay kResetInCard{"the card's reset flow", false, 2, QStringLiteral("Fresh-pass")};
// The confirmation is already complete here, so the hint has to stay hidden after the switch.
const ResetWay kResetPage{"the reset page", true, 3, QStringLiteral("Fresh-pass9")};

class SignInResetSwitchTest : public SignInTextsTest {
protected:
    // Runs the flow twice so that each step is switched in both directions. Each run switches
    // three times: from English it goes to Arabic, English, Arabic and ends in Arabic; from Arabic
    // it ends in English. The two endings are therefore read once in each language.
    void walkResetThroughLanguageSwitches(const ResetWay& way)
    {
        for (const bool startArabic : {false, true}) {
            SCOPED_TRACE(std::string(way.name) + (startArabic ? ", from Arabic" : ", from English"));
            walkOnce(way, startArabic);
            // A fatal failure returns from walkOnce only. Without this check the second run would
            // start from wherever the first one stopped.
            if (HasFatalFailure()) {
                return;
            }
        }
    }

private:
    void walkOnce(const ResetWay& way, bool startArabic)
    {
        // The first run opens the sign-in page; the second finds it already there, because both
        // endings lead back to it.
        if (!page<LoginScreen>()) {
            openLogin();
        }
        setLanguage(startArabic);
        ASSERT_TRUE(untilWithClock([this] { return page<LoginScreen>() != nullptr && !view->isTransitioning(); }));
        // A QPointer turns null when its widget is destroyed, so the later conditions can test for
        // that instead of reading a dangling pointer.
        const QPointer<LoginScreen> screen = page<LoginScreen>();
        screen->form()->forgotLink()->activate();
        QPointer<ResetPasswordPage> resetPage;
        // Also serves the card's ending, where its turning null is the proof that the closed flow
        // was destroyed.
        QPointer<PasswordResetFlow> flow;
        if (way.ownPage) {
            // Here the link navigates to another page, so the arrival is awaited; in the card the
            // flow is there as soon as the link is activated.
            ASSERT_TRUE(untilWithClock([this] { return page<ResetPasswordPage>() != nullptr && !view->isTransitioning(); }));
            resetPage = page<ResetPasswordPage>();
            flow = resetPage->flow();
        } else {
            ASSERT_TRUE(screen->showsResetFlow());
            flow = screen->findChild<PasswordResetFlow*>();
        }
        ASSERT_NE(flow, nullptr);
        // What reads in one language: the page when it is one, else the flow.
        const auto shownRoot = [&]() -> QWidget* { return way.ownPage ? static_cast<QWidget*>(resetPage) : flow.data(); };
        bool arabic = startArabic;
        // Flips the language and checks the step in it. The flag is captured by reference, so
        // after each call it holds the language now shown and the code below can pick its expected
        // texts by it. An ASSERT in here leaves only the lambda, which is why each call is
        // followed by a check for fatal failure.
        const auto switchAndCheck = [&](PasswordResetFlow::Step step) {
            arabic = !arabic;
            setLanguage(arabic);
            // setLanguage waits for the view; this waits for the flow itself to follow, and gives
            // up if the flow has been destroyed.
            ASSERT_TRUE(untilWithClock([&] { return flow && isAr(flow) == arabic && !view->isTransitioning(); }));
            test::drainEvents();
            if (way.ownPage) {
                EXPECT_EQ(page<ResetPasswordPage>(), resetPage) << "the page itself follows; it is not built anew";
            } else {
                // Asks the accessibility interface rather than the widget, so the name is the one
                // assistive technology receives after the switch.
                EXPECT_EQ(QAccessible::queryAccessibleInterface(flow->backButton())->text(QAccessible::Name),
                          arabic ? QString::fromUtf8("العودة") : QStringLiteral("Back"));
            }
            EXPECT_EQ(flow->step(), step);
            ASSERT_NE(shownRoot(), nullptr);
            EXPECT_EQ(shownRoot()->isRightToLeft(), arabic);
            const QSet<QString> shown = textsOf(shownRoot());
            // Every row must be present in the new language and absent in the old one, which
            // catches a text left behind. Hidden steps are included, so steps not yet reached or
            // already passed must follow too. This works only while no reset row reads the same in
            // both languages.
            for (const Quoted& quoted : kTexts) {
                if (quoted.screen == Screen::reset) {
                    EXPECT_TRUE(shown.contains(QString::fromUtf8(arabic ? quoted.ar : quoted.en))) << quoted.en;
                    EXPECT_FALSE(shown.contains(QString::fromUtf8(arabic ? quoted.en : quoted.ar))) << quoted.en;
                }
            }
        };

        flow->phoneField()->numberEdit()->setFocus();
        type(QStringLiteral("500000003"));
        switchAndCheck(PasswordResetFlow::Step::requestOtp);
        ASSERT_FALSE(HasFatalFailure());
        // The typed 500000003 must survive the switch and come out with the field's own country
        // code in front, +966500000003.
        EXPECT_EQ(flow->phone()->e164(), QStringLiteral("+966500000003"));
        ASSERT_TRUE(flow->sendButton()->isTappable());
        flow->sendButton()->activate();
        // The step alone is not enough: the request must also have finished before the code step
        // is used.
        ASSERT_TRUE(untilWithClock([&] {
            return flow->step() == PasswordResetFlow::Step::verifyOtp && flow->loading() == PasswordResetFlow::Action::none;
        }));
        // The code is read straight from the development back-end, under the full international
        // number; the optional is empty when no code is pending for it.
        const std::optional<QString> code = backend->accounts().pendingCode(QStringLiteral("+966500000003"));
        ASSERT_TRUE(code.has_value());

        flow->codeInput()->field()->setFocus();
        type(code->left(way.codeTypedBeforeSwitch));
        switchAndCheck(PasswordResetFlow::Step::verifyOtp);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(flow->codeInput()->text(), code->left(way.codeTypedBeforeSwitch));
        EXPECT_TRUE(flow->resendLink()->isVisible());
        // Focus is set again because the rest is typed by keyboard after a switch. With two digits
        // kept, left(2) went in before and mid(2) follows, so the code is right only if the first
        // part was preserved.
        flow->codeInput()->field()->setFocus();
        type(code->mid(way.codeTypedBeforeSwitch));
        // No button is pressed: completing the code is what starts the verification.
        ASSERT_TRUE(untilWithClock([&] { return flow->step() == PasswordResetFlow::Step::setNewPassword; }));

        flow->newPasswordInput()->lineEdit()->setFocus();
        type(QStringLiteral("Fresh-pass9"));
        flow->confirmInput()->lineEdit()->setFocus();
        type(way.confirmBeforeSwitch);
        switchAndCheck(PasswordResetFlow::Step::setNewPassword);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(flow->newPasswordInput()->text(), QStringLiteral("Fresh-pass9"));
        EXPECT_EQ(flow->confirmInput()->text(), way.confirmBeforeSwitch);
        // True for "Fresh-pass" and false for "Fresh-pass9", so the same line expects the hint in
        // the card and its absence on the page.
        const bool mismatched = way.confirmBeforeSwitch != QStringLiteral("Fresh-pass9");
        EXPECT_EQ(flow->mismatchHint()->isVisible(), mismatched);
        if (mismatched) {
            EXPECT_EQ(flow->mismatchHint()->text(), arabic ? QString::fromUtf8("كلمتا المرور غير متطابقتين.")
                                                           : QStringLiteral("Passwords do not match."));
            flow->confirmInput()->lineEdit()->setFocus();
            // Types just the missing tail: "Fresh-pass" has 10 characters, so mid(10) is "9".
            type(QStringLiteral("Fresh-pass9").mid(way.confirmBeforeSwitch.size()));
        }
        ASSERT_TRUE(flow->createButton()->isTappable());
        flow->createButton()->activate();

        if (!way.ownPage) {
            // Done in the language switched to.
            const QString done = arabic ? QString::fromUtf8("تم إعادة تعيين كلمة المرور بنجاح!")
                                        : QStringLiteral("Your password has been successfully reset!");
            // The flash is looked for among all those recorded, and on failure the recorded ones
            // are printed, joined by a bar.
            ASSERT_TRUE(untilWithClock([&] { return flashes().contains(done); })) << flashes().join(u'|').toStdString();
            ASSERT_TRUE(untilWithClock([screen] { return screen && !screen->showsResetFlow(); }));
            // Events are drained inside the poll so that the pending deletion gets a chance to run
            // between two looks at the pointer.
            ASSERT_TRUE(untilWithClock([&] {
                test::drainEvents();
                return flow == nullptr;
            })) << "the closed flow goes once it faded out";
            return;
        }
        // The sheet says it in the language switched to, and leads back.
        ASSERT_TRUE(untilWithClock([this] { return openModal<AppSuccessSheet>() != nullptr; }));
        ASSERT_TRUE(untilWithClock([this] { return !view->isTransitioning(); }));
        test::drainEvents();
        const QSet<QString> sheet = textsOf(openModal<AppSuccessSheet>());
        // English stands at index 0 and Arabic at 1, which is how the loop below picks by
        // language.
        const char* const said[][2] = {
            {"Your password has been successfully reset!", "تم إعادة تعيين كلمة المرور بنجاح!"},
            {"You can now sign in with your new password. If you encounter any issues, please contact support.",
             "يمكنك الآن تسجيل الدخول بكلمة المرور الجديدة. إذا واجهت أي مشكلة، يرجى التواصل مع الدعم."},
            {"Back to Login", "العودة لتسجيل الدخول"},
        };
        for (const auto& text : said) {
            EXPECT_TRUE(sheet.contains(QString::fromUtf8(text[arabic ? 1 : 0]))) << text[0];
        }
        openModal<AppSuccessSheet>()->findChild<AppActionButton*>()->activate();
        // The route is checked first, then that the sheet is gone and the view at rest, which is
        // the state the next run starts from.
        ASSERT_TRUE(untilWithClock([this] { return router->location() == resolvePath(AuthenticateRoutes::logIn); }));
        ASSERT_TRUE(untilWithClock([this] { return openModal<AppSuccessSheet>() == nullptr && !view->isTransitioning(); }));
    }
};

TEST_F(SignInResetSwitchTest, TheResetFlowFollowsALanguageSwitchAtEachStepKeepingTheStepAndWhatWasTyped)
{
    walkResetThroughLanguageSwitches(kResetInCard);
}

TEST_F(SignInResetSwitchTest, TheResetPageFollowsALanguageSwitchAtEachStepKeepingTheStepAndWhatWasTyped)
{
    // 900 lies below the 920 limit, and the resize comes before the sign-in page is opened so that
    // the reset link leads to the separate page.
    app->resize(900, 900);
    test::drainEvents();
    walkResetThroughLanguageSwitches(kResetPage);
}

// Each test gets a fresh fixture object, so the two languages each sign in through their own walk.
TEST_F(SignInTextsTest, EveryQuotedTextReadsAsWrittenInEnglish) { walk(false); }

TEST_F(SignInTextsTest, EveryQuotedTextReadsAsWrittenInArabic) { walk(true); }

TEST_F(SignInTextsTest, TheFormTabsInTheSameOrderInBothLanguagesAndMirrorsInArabic)
{
    LoginScreen* screen = openLogin();
    for (const bool arabic : {false, true}) {
        SCOPED_TRACE(arabic ? "Arabic" : "English");
        setLanguage(arabic);
        ASSERT_TRUE(untilWithClock([this] { return page<LoginScreen>() != nullptr; }));
        screen = page<LoginScreen>();
        LogInForm* form = screen->form();
        form->identifierField()->emailInput()->lineEdit()->setFocus();
        // The email is filled in as well, because Sign In has to be enabled before Tab can stop on
        // it.
        type(QStringLiteral("staff@demo.test"));
        // Built anew for each language from the current form, since the comparison below is by
        // widget pointer.
        const QList<QWidget*> expected{form->passwordInput()->lineEdit(), form->forgotLink(), form->signInButton()};
        // A password typed first enables Sign In, so it takes the focus too.
        press(Qt::Key_Tab);
        type(QStringLiteral("pw"));
        // Typing does not move the focus, so this records where the first Tab arrived: the
        // password field.
        QList<QWidget*> reached{QApplication::focusWidget()};
        press(Qt::Key_Tab);
        reached << QApplication::focusWidget();
        press(Qt::Key_Tab);
        reached << QApplication::focusWidget();
        EXPECT_EQ(reached, expected);
        // Backwards the same way.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        // Focus stood on Sign In, so one step back has to land on the link.
        EXPECT_EQ(QApplication::focusWidget(), form->forgotLink());

        // The link stands at the start edge: left in English, right in Arabic.
        const int linkCentre = form->forgotLink()->mapTo(form, form->forgotLink()->rect().center()).x();
        // The centre is measured in the form's coordinates. In a form 400 wide, a link centred at
        // 60 gives false, as English expects, and one at 340 gives true, as Arabic does.
        EXPECT_EQ(linkCentre > form->width() / 2, arabic) << linkCentre << " of " << form->width();
        // Both fields are emptied so that the second language starts from the same form and its
        // typed text is not added to the first.
        form->identifierField()->emailInput()->setText(QString());
        form->passwordInput()->setText(QString());
    }
}

TEST_F(SignInTextsTest, TheFormHasAccessibleNamesAndRolesAndThePhoneAndCodeReadLeftToRight)
{
    LoginScreen* screen = openLogin();
    LogInForm* form = screen->form();
    struct Case {
        const char* what;
        QWidget* widget;
        QAccessible::Role role;
        QString name;
    };
    // The names are the English ones, so these cases have to run before the switch to Arabic
    // further down. The reset link is expected to announce itself as a button.
    const Case cases[] = {
        {"the password", form->passwordInput()->lineEdit(), QAccessible::EditableText, QStringLiteral("Password")},
        {"sign in", form->signInButton(), QAccessible::Button, QStringLiteral("Sign In")},
        {"the reset link", form->forgotLink(), QAccessible::Button, QStringLiteral("Forget Password ?")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(c.widget);
        // Stops the test before a null interface is used in the checks that follow.
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->role(), c.role);
        EXPECT_EQ(accessible->text(QAccessible::Name), c.name);
    }
    // Kept out of the table because only a name that is not empty is required here, not a
    // particular wording.
    QAccessibleInterface* identifier = QAccessible::queryAccessibleInterface(form->identifierField()->emailInput()->lineEdit());
    ASSERT_NE(identifier, nullptr);
    EXPECT_EQ(identifier->role(), QAccessible::EditableText);
    EXPECT_FALSE(identifier->text(QAccessible::Name).isEmpty());

    setLanguage(true);
    ASSERT_TRUE(untilWithClock([this] { return page<LoginScreen>() != nullptr; }));
    screen = page<LoginScreen>();
    screen->form()->forgotLink()->activate();
    auto* flow = screen->findChild<PasswordResetFlow*>();
    ASSERT_NE(flow, nullptr);
    // Establishes that the flow is mirrored. Qt widgets take their direction from the parent
    // unless given their own, so the two checks that follow show that the number and the code are
    // deliberate exceptions.
    EXPECT_TRUE(flow->isRightToLeft());
    EXPECT_FALSE(flow->phoneField()->numberEdit()->isRightToLeft()) << "the number reads left to right in Arabic";
    // The code input is asked while the flow still stands at the phone step, so it has to exist
    // before its step is reached.
    EXPECT_FALSE(flow->codeInput()->isRightToLeft()) << "so does the code";
    EXPECT_EQ(QAccessible::queryAccessibleInterface(flow->sendButton())->text(QAccessible::Name), QString::fromUtf8("إرسال"));
}

} // namespace
} // namespace zarvo
