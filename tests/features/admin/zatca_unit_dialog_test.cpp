// The e-invoicing unit dialog and row over a real unit holder, driver,
// HTTPS back-end and test CA: the registration walkthrough by its buttons and
// confirmations, refusal and failure banners in both languages, the busy
// spinner, the dialog closing with its holder, and every button and
// confirmation as it must read in English and Arabic.

#include "features/admin/view/zatca_unit_view.h"

#include "core/zatca/unit/zatca_unit_cubit.h"
#include "online_fixture.h"
#include "support/log_capture.h"
#include "ui/layout/scopes.h"
#include "ui/layout/app_tokens.h"
#include "ui/widgets/app_pill.h"
#include "ui/widgets/dialogs/app_confirm_modal.h"
#include "ui/widgets/dialogs/kit_dialog_parts.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/modal_host.h"
#include "ui/widgets/settings/setting_row.h"
#include "ui/widgets/zarvo_banner.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <vector>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using namespace zarvo::test;

// Drives the e-invoicing unit dialog and its settings row through one real unit holder, reading
// what the widgets show and what reaches the back-end. The fixture builds a window, a driver and
// the holder; a test loads the holder, opens the dialog and then presses actions by name. A press
// that needs agreement opens a confirmation, whose yes goes through the counted administrator
// runner to the holder. The back-end is changed directly to play the accountant or the authority,
// so the holder must refresh before the dialog can show the new stage. The helpers drain events
// before they read, because the widgets follow the holder's state through the event loop.
const QString kCsrPath = QStringLiteral("/api/zatca/egs/csr");
const QString kStatusPath = QStringLiteral("/api/zatca/egs");

// The unit dialog's buttons and confirmations, as they must read.
struct UnitText {
    // Both texts are UTF-8 and are matched whole, so a changed full stop or apostrophe in the
    // dialog fails the walk.
    const char* en;
    const char* ar;
};
const UnitText kRegister[] = {
    {"Register device", "تسجيل الجهاز"},
};
// A confirmation's entries are its title, its explanation and the label of its yes button. The
// order is for the reader; expectTexts looks each one up in a set.
const UnitText kRegisterConfirm[] = {
    {"Register with ZATCA?", "التسجيل لدى الهيئة؟"},
    {"This creates the device's signing key and sends its registration request. Next, the accountant enters the OTP "
     "from the Fatoora portal.",
     "سيُنشأ مفتاح التوقيع لهذا الجهاز ويُرسل طلب تسجيله. بعد ذلك يُدخل المحاسب رمز التحقق من بوابة فاتورة."},
    {"Register device", "تسجيل الجهاز"},
};
const UnitText kAwaitingOtp[] = {
    {"Send request again", "إعادة إرسال الطلب"},
    {"Check again", "تحقّق مجددًا"},
};
const UnitText kFinishConfirm[] = {
    {"Finish registration?", "إكمال التسجيل؟"},
    {"This device signs ZATCA's test invoices and sends them. Once ZATCA accepts them, the device signs every sale from "
     "then on.",
     "سيوقّع هذا الجهاز الفواتير الاختبارية من الهيئة ويرسلها. وبعد قبولها سيوقّع كل عملية بيع من الآن فصاعدًا."},
    {"Finish registration", "إكمال التسجيل"},
};
const UnitText kRenewConfirm[] = {
    {"Renew the certificate?", "تجديد الشهادة؟"},
    {"This device creates a new signing key and asks ZATCA for a new certificate. Your accountant then enters a new "
     "ZATCA code. Once it's in, the till finishes the renewal by itself and pauses checkout for about a minute, best "
     "after the session closes.",
     "سينشئ هذا الجهاز مفتاح توقيع جديدًا ويطلب من الهيئة شهادة جديدة له. بعد ذلك يُدخل المحاسب رمزًا جديدًا من هيئة "
     "الزكاة، ثم تُكمل نقطة البيع التجديد تلقائيًا وتوقف الدفع مؤقتًا لمدة دقيقة تقريبًا، ويُفضَّل أن يكون ذلك بعد "
     "إغلاق الجلسة."},
    {"Renew certificate", "تجديد الشهادة"},
};
const UnitText kRetireConfirm[] = {
    {"Remove the signing key?", "حذف مفتاح التوقيع؟"},
    {"The key can't be recovered. To sign again, this device must register as a new unit, which needs a new OTP.",
     "لا يمكن استعادة المفتاح. ليوقّع هذا الجهاز مجددًا يجب تسجيله كوحدة جديدة، وهذا يتطلب رمز تحقق جديدًا."},
    {"Finish retiring", "إكمال الإيقاف"},
};

// Holds the window, the holder and the helpers that the tests share. Helpers that use ASSERT leave
// only themselves on failure, so the test that called them runs on to its own next check.
class ZatcaUnitDialogTest : public OnlineUnitTest {
protected:
    ZatcaUnitDialogTest()
    {
        // The setting belongs to the whole process, not to this window, which is why the
        // destructor turns animations back on for the tests that follow.
        AppMotion::setAnimationsDisabled(true);
        window.resize(1300, 860);
        ModalHost::install(&window, true);
        // The window has to be shown, since shownTexts skips every widget that is not visible.
        window.show();
        QApplication::setActiveWindow(&window);
        drainEvents();
    }
    ~ZatcaUnitDialogTest() override
    {
        // Closing the holder here, while the window still stands, lets an open dialog follow it
        // away in the drained events. Members are destroyed only after this body ends.
        cubit->close();
        drainEvents();
        AppMotion::setAnimationsDisabled(false);
    }
    // Nothing in the fixture switches back, so a test that reads both languages has to read
    // English first.
    void arabic() { LocaleScope::install(&window, QLocale(QLocale::Arabic)); }
    // Opens the dialog over the window, as the row does.
    ZatcaUnitBody* open()
    {
        // The route is kept so that a test can close the dialog itself.
        route = showZatcaUnitModal(&window, cubit, elevated);
        // While the holder is busy the dialog offers no actions, so returning earlier would let a
        // test read an empty list.
        EXPECT_TRUE(waitUntil([this] { return !cubit->state().busy && !cubit->state().loading; }));
        drainEvents();
        return body();
    }
    // The dialog's content while its dialog is open.
    ZatcaUnitBody* openBody() const
    {
        for (auto* body : window.findChildren<ZatcaUnitBody*>()) {
            // A dialog on its way out may still be a child of the window. Without the closing
            // check, a second opening in one test could find the first dialog's content.
            if (ModalRoute::of(body) && !ModalRoute::of(body)->isClosing()) {
                return body;
            }
        }
        return nullptr;
    }
    ZatcaUnitBody* body() const { return openBody(); }
    // Gives the action names in the order shown. The list is empty both for a dialog without
    // actions and for no dialog at all, so a test that expects no actions needs other proof that
    // the dialog is open.
    QStringList actions()
    {
        drainEvents();
        return body() ? body()->actionNames() : QStringList();
    }
    // Joins the texts of every label under the named widget with "|", and gives an empty string
    // when the widget is not there. Callers therefore test with contains and not for equality.
    QString text(const char* name)
    {
        drainEvents();
        auto* widget = body() ? body()->findChild<QWidget*>(QString::fromLatin1(name)) : nullptr;
        if (!widget) {
            return {};
        }
        QStringList parts;
        for (auto* label : widget->findChildren<QLabel*>()) {
            parts << label->text();
        }
        // findChildren does not return the widget it is called on, so a named widget that is
        // itself a label is added here, ahead of its children.
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            parts.prepend(label->text());
        }
        return parts.join(QLatin1Char('|'));
    }
    // The confirmation open now, if any.
    AppConfirmModal* openConfirm()
    {
        drainEvents();
        for (auto* confirm : window.findChildren<AppConfirmModal*>()) {
            if (ModalRoute::of(confirm) && !ModalRoute::of(confirm)->isClosing()) {
                return confirm;
            }
        }
        return nullptr;
    }
    // Presses an action, answers its confirmation yes and waits for the
    // step it runs behind the administrator check.
    void pressAndConfirm(const QString& name)
    {
        // The count is taken before the press so that the wait below can tell this step from
        // earlier ones.
        const int before = elevations;
        ASSERT_TRUE(body()->press(name)) << name.toStdString() << " not in " << actions().join(',').toStdString();
        AppConfirmModal* confirm = openConfirm();
        ASSERT_NE(confirm, nullptr);
        confirm->confirmButton()->click();
        // Not being busy is also true before the step has begun. Asking for a new elevation as
        // well makes the wait cover the step itself.
        ASSERT_TRUE(waitUntil([&] {
            drainEvents();
            return elevations > before && !cubit->state().busy;
        }));
        drainEvents();
    }
    // Waits for the holder's current step only. If no step has begun it returns at once, so it
    // proves nothing about one that is still to start.
    void settle()
    {
        ASSERT_TRUE(waitUntil([this] { return !cubit->state().busy; }));
        drainEvents();
    }
    // Every text the window shows now, visible widgets only.
    QSet<QString> shownTexts()
    {
        drainEvents();
        QSet<QString> texts;
        // Walks the whole window and not just the dialog, so the texts of a confirmation lying
        // over the dialog are gathered together with those beneath it.
        for (const QWidget* w : window.findChildren<QWidget*>()) {
            if (!w->isVisible()) {
                continue;
            }
            // One widget can give up to two texts, its accessible name and its label or button
            // text. The set drops the repeats.
            for (const QString& text : {w->accessibleName(), qobject_cast<const QLabel*>(w) ? static_cast<const QLabel*>(w)->text() : QString(),
                                        qobject_cast<const QAbstractButton*>(w) ? static_cast<const QAbstractButton*>(w)->text() : QString()}) {
                if (!text.isEmpty()) {
                    texts.insert(text);
                }
            }
        }
        return texts;
    }
    // Checks each pair both ways: the text of the asked language is shown and the other language's
    // is not. This works only while the two texts of a pair differ. N comes from the array, so a
    // table can grow without a change here.
    template <std::size_t N>
    void expectTexts(const UnitText (&quoted)[N], bool inArabic, const char* where)
    {
        SCOPED_TRACE(where);
        const QSet<QString> texts = shownTexts();
        for (const UnitText& q : quoted) {
            EXPECT_TRUE(texts.contains(QString::fromUtf8(inArabic ? q.ar : q.en))) << q.en;
            EXPECT_FALSE(texts.contains(QString::fromUtf8(inArabic ? q.en : q.ar))) << q.en;
        }
    }
    // Presses an action and waits for its confirmation.
    AppConfirmModal* ask(const QString& name)
    {
        // After a refresh the wanted button may appear a little later, and a busy dialog has none,
        // so both are waited for before the press.
        EXPECT_TRUE(waitUntil([&] { return !cubit->state().busy && body() && body()->actionNames().contains(name); }))
            << name.toStdString() << " not in " << actions().join(',').toStdString();
        // A null return lets the caller's own assertion stop the test in place of a crash on a
        // missing dialog.
        if (!body() || !body()->press(name)) {
            return nullptr;
        }
        // The confirmation must have finished its way in, because its texts are read and its
        // buttons clicked straight after this returns.
        EXPECT_TRUE(waitUntil([this] {
            AppConfirmModal* confirm = openConfirm();
            return confirm && ModalRoute::of(confirm)->phase() == ModalRoute::Phase::open;
        }));
        return openConfirm();
    }
    // A confirmation that has begun to close already counts as gone, since openConfirm skips it.
    void cancel(AppConfirmModal* confirm)
    {
        confirm->cancelButton()->click();
        ASSERT_TRUE(waitUntil([this] { return openConfirm() == nullptr; }));
    }
    // The unit from its first registration to its retiring, reading each
    // button and confirmation in one language.
    void walkTexts(bool inArabic)
    {
        // The language is set before the dialog is opened, so the dialog is built in it.
        if (inArabic) {
            arabic();
        }
        waitFor(cubit->load());
        open();
        ASSERT_NE(body(), nullptr);
        expectTexts(kRegister, inArabic, "not registered");
        AppConfirmModal* confirm = ask(QStringLiteral("zatcaRegister"));
        ASSERT_NE(confirm, nullptr);
        expectTexts(kRegisterConfirm, inArabic, "the registration's confirmation");
        confirm->confirmButton()->click();
        ASSERT_TRUE(waitUntil([this] { return openConfirm() == nullptr; }));
        settle();
        // The refresh asks the back-end for the unit's stage; the next texts belong to the stage
        // it answers with.
        run(cubit->refresh());
        settle();
        expectTexts(kAwaitingOtp, inArabic, "waiting for the OTP");

        // Plays the accountant's part in the back-end. The dialog learns of the code only through
        // the check pressed next, after which finishing is offered.
        ASSERT_TRUE(backend->einvoicing().enterOtp(QString::fromLatin1(kTenant)));
        ASSERT_TRUE(body()->press(QStringLiteral("zatcaCheckAgain")));
        settle();
        confirm = ask(QStringLiteral("zatcaFinishRegistration"));
        ASSERT_NE(confirm, nullptr);
        expectTexts(kFinishConfirm, inArabic, "finishing the registration");
        confirm->confirmButton()->click();
        ASSERT_TRUE(waitUntil([this] { return openConfirm() == nullptr; }));
        settle();
        // The renewal and the retiring below both start from a registered unit, so the walk stops
        // here if the registration did not end in ready.
        ASSERT_EQ(cubit->state().shownStage(), OnboardingStage::ready) << cubit->state().toString().toStdString();

        // The offer exists only at the back-end until the refresh brings it to the holder.
        backend->einvoicing().offerRenewal(QString::fromLatin1(kTenant));
        run(cubit->refresh());
        settle();
        confirm = ask(QStringLiteral("zatcaRenew"));
        ASSERT_NE(confirm, nullptr);
        expectTexts(kRenewConfirm, inArabic, "renewing");
        // The renewal is read but not run, so the unit is still a registered one when it is
        // decommissioned below.
        cancel(confirm);

        backend->einvoicing().decommission(QString::fromLatin1(kTenant));
        run(cubit->refresh());
        settle();
        confirm = ask(QStringLiteral("zatcaFinishRetiring"));
        ASSERT_NE(confirm, nullptr);
        expectTexts(kRetireConfirm, inArabic, "retiring");
        cancel(confirm);
    }

    // Declared first and so destroyed last: the holder, the driver and the runner are gone before
    // the window is.
    QWidget window;
    ModalRoute* route = nullptr;
    int elevations = 0;
    // Stands in for the administrator check. It counts the call, ignores the widget it is given
    // and runs the action at once, so a higher count means that the step has been started.
    ElevatedRunner elevated = [this](QWidget*, std::function<void()> action) {
        ++elevations;
        action();
    };
    std::shared_ptr<OnboardingDriver> driver = driverFor();
    // The holder is built from the driver, so the driver has to stay declared above it. The store
    // is passed as a shared pointer with an empty owner: it points at the fixture's store without
    // keeping it alive or deleting it.
    std::shared_ptr<ZatcaUnitCubit> cubit = makeHolder<ZatcaUnitCubit>(
        driver, nullptr, QString::fromLatin1(kTenant), std::shared_ptr<EgsUnitStore>(std::shared_ptr<void>{}, &units()));
};

TEST_F(ZatcaUnitDialogTest, EveryButtonAndConfirmationReadsAsWrittenInEnglish) { walkTexts(false); }

TEST_F(ZatcaUnitDialogTest, EveryButtonAndConfirmationReadsAsWrittenInArabic) { walkTexts(true); }

TEST_F(ZatcaUnitDialogTest, AnAdministratorRegistersTheDeviceThroughTheDialog)
{
    // Captures from before the first load, so the last check of this test covers every message of
    // the registration.
    LogCapture log;
    waitFor(cubit->load());
    open();
    ASSERT_NE(body(), nullptr);
    EXPECT_EQ(actions(), QStringList{QStringLiteral("zatcaRegister")});
    EXPECT_TRUE(text("zatcaStatusPill").contains(QStringLiteral("Not registered")));

    // Cancel on the confirmation does nothing.
    ASSERT_TRUE(body()->press(QStringLiteral("zatcaRegister")));
    drainEvents();
    auto* confirm = openConfirm();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->titleLabel()->text(), QStringLiteral("Register with ZATCA?"));
    confirm->cancelButton()->click();
    ASSERT_TRUE(waitUntil([this] { return openConfirm() == nullptr; }));
    // A refused confirmation must stop before the administrator check as well as before the
    // network.
    EXPECT_EQ(elevations, 0);
    EXPECT_EQ(posts(kCsrPath), 0);

    pressAndConfirm(QStringLiteral("zatcaRegister"));
    EXPECT_EQ(elevations, 1) << "registration runs behind the administrator check";
    // Exactly one request: the cancelled attempt above sent none, and the agreed one must not send
    // two.
    EXPECT_EQ(posts(kCsrPath), 1);
    run(cubit->refresh());
    drainEvents();
    EXPECT_TRUE(text("zatcaStatusPill").contains(QStringLiteral("Waiting for OTP"))) << text("zatcaStatusPill").toStdString();
    EXPECT_EQ(actions(), (QStringList{QStringLiteral("zatcaSendAgain"), QStringLiteral("zatcaCheckAgain")}));
    EXPECT_TRUE(text("zatcaDeviceCode").contains(QStringLiteral("EGS-demo-1")));

    ASSERT_TRUE(backend->einvoicing().enterOtp(QString::fromLatin1(kTenant)));
    ASSERT_TRUE(body()->press(QStringLiteral("zatcaCheckAgain")));
    settle();
    // With the code entered, sending the request again is no longer offered. The comparison also
    // fixes the order of the buttons.
    EXPECT_EQ(actions(), (QStringList{QStringLiteral("zatcaFinishRegistration"), QStringLiteral("zatcaCheckAgain")}));

    pressAndConfirm(QStringLiteral("zatcaFinishRegistration"));
    EXPECT_EQ(elevations, 2);
    EXPECT_EQ(cubit->state().shownStage(), OnboardingStage::ready) << cubit->state().toString().toStdString();
    // The check ends before the date, which depends on the certificate that was issued.
    EXPECT_TRUE(text("zatcaStatusPill").contains(QStringLiteral("Active · expires "))) << text("zatcaStatusPill").toStdString();
    EXPECT_TRUE(text("zatcaNextIcv").contains(QStringLiteral("1")));
    EXPECT_TRUE(text("zatcaNextInvoice").contains(QStringLiteral("#1"))) << text("zatcaNextInvoice").toStdString();
    EXPECT_TRUE(text("zatcaCertificateExpiry").contains(QStringLiteral("days left")));
    // A ready unit with no renewal on offer has no actions. The texts read just above show that
    // the dialog is still open, so the empty list is not that of a missing dialog.
    EXPECT_TRUE(actions().isEmpty());
    EXPECT_FALSE(log.contains(QStringLiteral("PRIVATE KEY")));
}

// Both passes use the same unit. The first finds it unregistered; the second finds it already
// refused, which is why the first button differs by language. English must come first, as the
// Arabic scope stays installed.
TEST_F(ZatcaUnitDialogTest, RefusalsAndFailuresShowTheirTextInBothLanguages)
{
    struct Case {
        bool arabic;
        const char* refused;
        const char* lastAttempt;
        const char* again;
    };
    const Case cases[] = {
        {false, "Refused: csr_subject_mismatch", "Last attempt: Couldn't reach the server. Try again.", "Register again"},
        {true, "رُفض: csr_subject_mismatch", "آخر محاولة: تعذّر الوصول إلى الخادم. أعد المحاولة.", "إعادة التسجيل"},
    };
    waitFor(cubit->load());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arabic ? "ar" : "en");
        if (c.arabic) {
            arabic();
        }
        backend->addFault({devbackend::Fault::Kind::status, QStringLiteral("POST"), kCsrPath, 422,
                           R"({"message":"csr_subject_mismatch"})"});
        open();
        const QString first = c.arabic ? QStringLiteral("zatcaRegisterAgain") : QStringLiteral("zatcaRegister");
        pressAndConfirm(first);
        EXPECT_EQ(cubit->state().shownStage(), OnboardingStage::csrRejected);
        EXPECT_TRUE(text("zatcaFailureBanner").contains(QString::fromUtf8(c.refused))) << text("zatcaFailureBanner").toStdString();
        EXPECT_EQ(actions(), QStringList{QStringLiteral("zatcaRegisterAgain")});

        // The back-end goes away: the banner says so and Check again is offered.
        // Every attempt of the client's retries is dropped.
        for (int i = 0; i < 8; ++i) {
            backend->addFault({devbackend::Fault::Kind::drop, QStringLiteral("GET"), kStatusPath});
        }
        run(cubit->refresh());
        drainEvents();
        // The failed check is kept beside the stage and does not replace it: Register again stays
        // on offer and Check again joins it.
        ASSERT_EQ(cubit->state().failure, ZatcaFailure::unreachable) << cubit->state().toString().toStdString();
        EXPECT_TRUE(text("zatcaFailureBanner").contains(QString::fromUtf8(c.lastAttempt))) << text("zatcaFailureBanner").toStdString();
        EXPECT_EQ(actions(), (QStringList{QStringLiteral("zatcaRegisterAgain"), QStringLiteral("zatcaCheckAgain")}));
        // The client may have used fewer than the eight drops; any left over would break the
        // refresh that follows.
        backend->clearFaults();
        run(cubit->refresh());
        drainEvents();
        EXPECT_FALSE(cubit->state().failure);
        // Closing the dialog leaves the holder alive, so the refused stage carries over to the
        // dialog opened in the next language.
        route->close();
        ASSERT_TRUE(waitUntil([this] { drainEvents(); return openBody() == nullptr; }));
    }
}

TEST_F(ZatcaUnitDialogTest, AFailedCheckIsToldInArabicAndItsCauseIsLogged)
{
    struct Row {
        const char* name;
        devbackend::Fault fault;
        const char* banner;
        const char* logged; // the start of the one line that tells of it
        const char* cause;  // what the transport said, in that line
    };
    // A message in two languages shows that the banner takes the Arabic one, since the dialog is
    // open in Arabic when it arrives.
    const QByteArray moving = R"({"message":{"en":"The unit is being moved","ar":"الوحدة قيد النقل"}})";
    // One row for each kind of failure the log line names: validation, network and server. The
    // fault decides what the transport reports; the banner and the log are the two places where it
    // must come out.
    const std::vector<Row> rows{
        {"the back-end explains, in both languages",
         {devbackend::Fault::Kind::status, QStringLiteral("GET"), kStatusPath, 422, moving},
         "آخر محاولة: حدث خطأ: الوحدة قيد النقل",
         "The e-invoicing unit's status check failed (validation): CustomBackendException(", "statusCode: 422"},
        {"no answer at all",
         {.kind = devbackend::Fault::Kind::drop, .method = QStringLiteral("GET"), .path = kStatusPath, .times = -1},
         "آخر محاولة: تعذّر الوصول إلى الخادم. أعد المحاولة.",
         "The e-invoicing unit's status check failed (network): ConnectionException(", "statusCode: null"},
        {"a server's page instead of an answer",
         {.kind = devbackend::Fault::Kind::status, .method = QStringLiteral("GET"), .path = kStatusPath, .status = 502,
          .body = "<html>bad gateway</html>", .contentType = "text/html", .times = -1},
         "آخر محاولة: حدث خطأ: حدث خطأ ما !!", "The e-invoicing unit's status check failed (server): ", "502"},
    };
    waitFor(cubit->load());
    arabic();
    open();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new capture for each row, so the count below holds only the lines of this row's
        // failure.
        LogCapture log;
        backend->addFault(row.fault);
        run(cubit->refresh());
        drainEvents();
        ASSERT_TRUE(cubit->state().failure) << cubit->state().toString().toStdString();
        EXPECT_TRUE(text("zatcaFailureBanner").contains(QString::fromUtf8(row.banner)))
            << text("zatcaFailureBanner").toStdString();
        EXPECT_FALSE(text("zatcaFailureBanner").contains(QStringLiteral("Exception")));
        // The lines are counted and not merely looked for, so a second report of the same failed
        // check would fail the test.
        int lines = 0;
        for (const LogMessage& line : log.records()) {
            if (line.message.startsWith(QString::fromUtf8(row.logged))) {
                ++lines;
                EXPECT_TRUE(line.message.contains(QString::fromUtf8(row.cause))) << line.message.toStdString();
                EXPECT_EQ(line.level, LoggerLevel::info);
            }
        }
        EXPECT_EQ(lines, 1);
        backend->clearFaults();
        // The next row must start from a holder without a failure, or its banner could be the one
        // left by this row.
        run(cubit->refresh());
        drainEvents();
        EXPECT_FALSE(cubit->state().failure);
    }
}

TEST_F(ZatcaUnitDialogTest, ABusyHolderShowsTheSpinnerAndTheDialogClosesWithItsHolder)
{
    waitFor(cubit->load());
    open();
    backend->addFault({devbackend::Fault::Kind::hold, QStringLiteral("GET"), kStatusPath});
    // The refresh is started without being waited for, so the dialog can be looked at while the
    // request is held at the back-end.
    StartedTask<void> held(cubit->refresh());
    // One held request means that the refresh has reached the back-end and cannot finish until it
    // is released.
    ASSERT_TRUE(waitUntil([this] { return backend->heldCount() == 1; }));
    EXPECT_TRUE(actions().isEmpty());
    EXPECT_NE(body()->findChild<QWidget*>(QStringLiteral("zatcaBusy")), nullptr);
    backend->releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return held.done(); }));
    EXPECT_EQ(actions(), QStringList{QStringLiteral("zatcaRegister")});

    // A confirmation open over the dialog goes with it.
    ASSERT_TRUE(body()->press(QStringLiteral("zatcaRegister")));
    drainEvents();
    ASSERT_NE(openConfirm(), nullptr);
    // Closing the holder, not the dialog, must take down both the confirmation and the dialog
    // beneath it.
    cubit->close();
    ASSERT_TRUE(waitUntil([this] { return openBody() == nullptr && openConfirm() == nullptr; }));
    // The open confirmation was never answered, so its going must not count as a yes.
    EXPECT_EQ(posts(kCsrPath), 0);
}

TEST_F(ZatcaUnitDialogTest, TheRowShowsASpinnerUntilAStageIsKnownThenThePill)
{
    // The row is built before the holder is loaded, the one moment when no stage is known. The
    // window is its parent and deletes it.
    auto* row = new ZatcaUnitRow(cubit, elevated, &window);
    row->show();
    drainEvents();
    EXPECT_NE(row->findChild<QWidget*>(QStringLiteral("zatcaRowSpinner")), nullptr);
    waitFor(cubit->load());
    drainEvents();
    auto* pill = row->findChild<AppPill*>(QStringLiteral("zatcaRowPill"));
    ASSERT_NE(pill, nullptr);
    EXPECT_EQ(row->row()->titleText(), QStringLiteral("ZATCA e-invoicing"));
    // The row already stands when the language changes, so its title has to follow the new scope
    // without being built again.
    arabic();
    drainEvents();
    EXPECT_EQ(row->row()->titleText(), QString::fromUtf8("الفوترة الإلكترونية (زاتكا)"));
    row->open();
    ASSERT_TRUE(waitUntil([this] { drainEvents(); return body() != nullptr; }));
}

} // namespace
} // namespace zarvo
