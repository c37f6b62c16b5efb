// Confirm modal, update prompt and progress dialog: the three answers of a
// confirmation, a confirmation that is inert while its work runs, a failing
// work that closes with false and leaves the program running, a mandatory
// update prompt that nothing but the update gets past, and the floating
// card's shape.

#include "core/state/next_emission.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/dialogs/app_confirm_modal.h"
#include "ui/widgets/dialogs/app_update_prompt.h"
#include "ui/widgets/dialogs/kit_dialog_parts.h"
#include "ui/widgets/dialogs/progress_dialog/progress_dialog.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/modal_host.h"

#include "../kit_fixture.h"
#include "log_capture.h"

#include <QScrollBar>
#include <QTest>

#include <stdexcept>

namespace zarvo {
namespace {

using test::KitTest;
using test::KitWindow;

// Work that finishes (or fails) when the test says so.
class DialogGate : public QObject {
    Q_OBJECT
public:
    // Counts the call before it suspends, so started is already right while the work is held. The
    // failure is thrown after the wait, and so leaves through the task as a real failure of the
    // work would. Emit opened after the work has begun: a Qt signal is not kept for later
    // listeners.
    QCoro::Task<void> wait(bool fail)
    {
        ++started;
        co_await nextEmission(this, &DialogGate::opened);
        if (fail) {
            throw std::runtime_error("the printer is offline");
        }
    }
    int started = 0;
Q_SIGNALS:
    void opened();
};

// Each test starts a dialog as a task, settles so that it is open, acts on it, settles again and
// then asks the task for its answer. The modal is found through the window, because the call that
// shows it returns just the task.
class DialogsTest : public KitTest {
protected:
    // Moves the clock past the opening or closing of a dialog first, then delivers the events this
    // leaves in the queue. Checks made without it would see a dialog still on its way.
    void settle()
    {
        clock.advance(std::chrono::milliseconds(400));
        test::drainEvents();
    }
    // Without an argument the work is an empty function, and the confirmation answers at once with
    // nothing to wait for.
    AppConfirmModalArgs args(std::function<QCoro::Task<void>()> work = {})
    {
        return {.lottie = QStringLiteral("assets/icons/motif/check_circle.json"),
                .title = QStringLiteral("Delete this tab?"),
                .message = QStringLiteral("Its lines go with it."),
                .confirmLabel = QStringLiteral("Delete"),
                .isDestructive = true,
                .onConfirm = std::move(work)};
    }
};

TEST_F(DialogsTest, ConfirmAnswersTrueCancelFalseAndADismissalNothing)
{
    struct Case {
        const char* name;
        std::function<void(AppConfirmModal*, ModalRoute*)> act;
        // Three outcomes in one optional: true for Confirm, false for Cancel, and no value when
        // the dialog was dismissed without an answer.
        std::optional<bool> answer;
    };
    // Escape goes to the widget that has focus, as a real key would; the barrier is clicked near
    // its corner, away from the panel.
    const QList<Case> cases = {
        {"confirm", [](AppConfirmModal* m, ModalRoute*) { m->confirmButton()->click(); }, true},
        {"cancel", [](AppConfirmModal* m, ModalRoute*) { m->cancelButton()->click(); }, false},
        {"escape", [](AppConfirmModal*, ModalRoute*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); },
         std::nullopt},
        {"barrier", [](AppConfirmModal*, ModalRoute* r) { QTest::mouseClick(r->barrier(), Qt::LeftButton, {}, QPoint(2, 2)); },
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KitWindow w;
        w.show();
        test::StartedTask<std::optional<bool>> task(showAppConfirmModal(w.window.get(), args()));
        settle();
        auto* modal = w.window->findChild<AppConfirmModal*>();
        // The act uses the modal straight away, so a dialog that did not open has to stop the test
        // here.
        ASSERT_NE(modal, nullptr);
        c.act(modal, ModalRoute::of(modal));
        settle();
        ASSERT_TRUE(task.done());
        EXPECT_EQ(task.take(), c.answer);
    }
}

// A confirmation as wide as its copy asks for, up to its maximum: in a
// 1280 window a long line of copy makes it the full 440 and wraps inside it,
// a short one leaves it narrower, and in either language the whole of the
// title and the message shows with no scroll bar.
TEST_F(DialogsTest, AConfirmationIsAsWideAsItsCopyUpToItsMaximumAndShowsAllOfItWithoutAScrollBar)
{
    struct Case {
        const char* name;
        bool arabic;
        QString title;
        QString message;
        QString confirm;
        // Whether the copy is long enough to take the panel to its maximum width.
        bool full;
    };
    const QList<Case> cases = {
        {"long, English", false, QStringLiteral("Leave setup?"),
         QStringLiteral("Your selections will be discarded. This device is not bound yet, so nothing has been saved."),
         QStringLiteral("Leave setup"), true},
        {"long, Arabic", true, QStringLiteral("الخروج من اعداد الجهاز؟"),
         QStringLiteral("سيتم تجاهل اختياراتك. لم يتم ربط هذا الجهاز بعد، لذا لم يُحفظ شيء."),
         QStringLiteral("الخروج من اعداد الجهاز"), true},
        {"short, English", false, QStringLiteral("Delete?"), QStringLiteral("It goes."), QStringLiteral("Delete"),
         false},
        {"short, Arabic", true, QStringLiteral("حذف؟"), QStringLiteral("سيُحذف."), QStringLiteral("حذف"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The window is far wider than 440, so the limit that applies is the dialog's own.
        KitWindow w(c.arabic, false, {1280, 800});
        w.show();
        test::StartedTask<std::optional<bool>> task(
            showAppConfirmModal(w.window.get(), {.lottie = QStringLiteral("assets/icons/motif/warning_triangle.json"),
                                                 .title = c.title,
                                                 .message = c.message,
                                                 .confirmLabel = c.confirm,
                                                 .isDestructive = true}));
        settle();
        auto* modal = w.window->findChild<AppConfirmModal*>();
        ASSERT_NE(modal, nullptr);
        QWidget* panel = ModalRoute::of(modal)->panel();
        if (c.full) {
            EXPECT_EQ(panel->width(), 440);
        } else {
            EXPECT_LT(panel->width(), 440);
            // A panel that shrinks to short copy must still leave its button the room the button
            // asks for.
            EXPECT_GE(modal->confirmButton()->width(), modal->confirmButton()->minimumSizeHint().width());
        }
        // Looks at hidden bars as well, since a scroll area owns its bars even when they are not
        // needed.
        for (const QScrollBar* bar : panel->findChildren<QScrollBar*>()) {
            EXPECT_FALSE(bar->isVisible()) << "a scroll bar shows";
        }
        for (KitLabel* label : {modal->titleLabel(), modal->messageLabel()}) {
            SCOPED_TRACE(label->text().toStdString());
            // The height the text needs at the width the label really got; anything less would cut
            // the last line.
            EXPECT_GE(label->height(), label->heightForWidth(label->width())) << "the text is cut at the bottom";
            // Every line fits across the label.
            const QFontMetrics metrics(label->font());
            // The rectangle is far taller than the text, so just the width is put to the test.
            // Wrapping breaks between words, and a single word wider than the label would still
            // stick out.
            EXPECT_LE(metrics.boundingRect(QRect(0, 0, label->width(), 10000), Qt::TextWordWrap, label->text()).width(),
                      label->width());
            // And the label lies wholly inside the panel.
            const QRect inPanel(label->mapTo(panel, QPoint(0, 0)), label->size());
            EXPECT_TRUE(panel->rect().contains(inPanel)) << "the text runs past the dialog";
        }
        // Ends the dialog, so that its task is finished before the window goes out of scope.
        modal->cancelButton()->click();
        settle();
        ASSERT_TRUE(task.done());
    }
}

TEST_F(DialogsTest, WhileTheWorkRunsNothingClosesTheModalAndItThenAnswersTrue)
{
    KitWindow w;
    w.show();
    DialogGate gate;
    test::StartedTask<std::optional<bool>> task(
        showAppConfirmModal(w.window.get(), args([&gate] { return gate.wait(false); })));
    settle();
    auto* modal = w.window->findChild<AppConfirmModal*>();
    ModalRoute* route = ModalRoute::of(modal);
    modal->confirmButton()->click();
    // The answer waits for the work: the click makes the modal busy and does not close it.
    ASSERT_TRUE(modal->isBusy());
    EXPECT_TRUE(modal->confirmButton()->isBusy());
    EXPECT_FALSE(modal->cancelButton()->isEnabled());

    // Tries every way out while the work is held: a second Confirm, Cancel, Escape and the
    // barrier.
    modal->confirmButton()->click();
    modal->cancelButton()->click();
    // The buttons are disabled now and may have given up the focus, so the window takes the key
    // when no widget has it.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w.window.get(), Qt::Key_Escape);
    QTest::mouseClick(route->barrier(), Qt::LeftButton, {}, QPoint(2, 2));
    settle();
    EXPECT_FALSE(task.done());
    EXPECT_FALSE(route->isClosing());
    // The second click on Confirm did not start the work again.
    EXPECT_EQ(gate.started, 1);

    // Lets the work finish. The modal then closes by itself, with no further click.
    Q_EMIT gate.opened();
    settle();
    ASSERT_TRUE(task.done());
    EXPECT_EQ(task.take(), std::optional(true));
}

TEST_F(DialogsTest, AFailingWorkClosesWithFalseIsLoggedAndTheProgramGoesOn)
{
    // Set up before the dialog, so that it is listening by the time the work fails.
    test::LogCapture logs;
    KitWindow w;
    w.show();
    DialogGate gate;
    test::StartedTask<std::optional<bool>> task(
        showAppConfirmModal(w.window.get(), args([&gate] { return gate.wait(true); })));
    settle();
    w.window->findChild<AppConfirmModal*>()->confirmButton()->click();
    // The gate throws once it is released, after the modal has become busy.
    Q_EMIT gate.opened();
    settle();
    ASSERT_TRUE(task.done());
    EXPECT_EQ(task.take(), std::optional(false));
    // Cancel answers false too, so the log is what tells a failed work from a refusal.
    EXPECT_TRUE(logs.contains(QStringLiteral("the printer is offline")));
}

// Here the update is an action and not an answer: it runs, and the prompt stays open behind it.
TEST_F(DialogsTest, AMandatoryPromptSurvivesEscapeAndTheBarrierAndStaysAfterTheUpdate)
{
    KitWindow w;
    w.show();
    int updates = 0;
    test::StartedTask<void> task(showAppUpdatePrompt(
        w.window.get(), {.installedVersion = QStringLiteral("2.3.0"),
                         .storeVersion = QStringLiteral("2.4.1"),
                         .onUpdate = [&updates]() -> QCoro::Task<void> {
                             ++updates;
                             co_return;
                         },
                         .mandatory = true}));
    settle();
    auto* prompt = w.window->findChild<AppUpdatePrompt*>();
    ASSERT_NE(prompt, nullptr);
    // A mandatory prompt has no such button at all, so the pointer is null, not a hidden widget.
    EXPECT_EQ(prompt->laterButton(), nullptr);
    EXPECT_EQ(prompt->titleLabel()->text(), QStringLiteral("Update required"));
    ModalRoute* route = ModalRoute::of(prompt);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : prompt, Qt::Key_Escape);
    QTest::mouseClick(route->barrier(), Qt::LeftButton, {}, QPoint(2, 2));
    prompt->updateButton()->click();
    settle();
    // The update did run, which shows that the prompt was live and simply did not close.
    EXPECT_EQ(updates, 1);
    EXPECT_FALSE(task.done());
    EXPECT_FALSE(route->isClosing());
    // No way out within the prompt closes it, so the test closes the route itself and lets the
    // task end.
    route->close();
    settle();
}

TEST_F(DialogsTest, AnOptionalPromptClosesOnLaterOnTheBarrierAndAfterTheUpdate)
{
    struct Case {
        const char* name;
        std::function<void(AppUpdatePrompt*)> act;
    };
    // The task of a prompt carries no value, so the three ways out look the same to the caller: it
    // is done.
    const QList<Case> cases = {
        {"later", [](AppUpdatePrompt* p) { p->laterButton()->click(); }},
        {"barrier", [](AppUpdatePrompt* p) { QTest::mouseClick(ModalRoute::of(p)->barrier(), Qt::LeftButton, {}, QPoint(2, 2)); }},
        {"update now", [](AppUpdatePrompt* p) { p->updateButton()->click(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An Arabic window, which also puts the translated title to the test.
        KitWindow w(true);
        w.show();
        test::StartedTask<void> task(showAppUpdatePrompt(
            w.window.get(), {.installedVersion = QStringLiteral("2.3.0"),
                             .storeVersion = QStringLiteral("2.4.1"),
                             .onUpdate = []() -> QCoro::Task<void> { co_return; }}));
        settle();
        auto* prompt = w.window->findChild<AppUpdatePrompt*>();
        ASSERT_NE(prompt, nullptr);
        EXPECT_EQ(prompt->titleLabel()->text(), QStringLiteral("تحديث جديد متوفر"));
        c.act(prompt);
        settle();
        EXPECT_TRUE(task.done());
    }
}

// Reads single pixels of the drawn badge, in both directions.
TEST_F(DialogsTest, ThePromptsIconSitsAtTheStartAndItsBadgeOverhangsTheBottomEndCorner)
{
    for (bool arabic : {false, true}) {
        KitWindow w(arabic);
        auto* prompt = w.add(new AppUpdatePrompt({.installedVersion = QStringLiteral("2.3.0"),
                                                  .storeVersion = QStringLiteral("2.4.1")}));
        w.show();
        auto* badge = prompt->findChild<QWidget*>(QStringLiteral("updateIconBadge"));
        ASSERT_NE(badge, nullptr);
        QImage image(badge->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        // Draws the children without the window background, and into a transparent image, so a
        // bare spot keeps an alpha of 0.
        badge->render(&image, {}, {}, QWidget::DrawChildren);
        // 84 wide: the 76-unit logo leaves 8 bare at the end side above
        // the badge; the 30-unit badge leaves the start side bare below.
        const auto inked = [&](int startX, int y) {
            const int x = arabic ? image.width() - 1 - startX : startX;
            return qAlpha(image.pixel(x, y)) > 128;
        };
        const std::string where = arabic ? "ar" : "en";
        // The logo covers 0 to 76 and the badge the last 30 units, from 54 on. So 80 across is
        // past the logo and inked just at the badge's height, and 80 down is below the logo with
        // the badge too far away to reach 3.
        EXPECT_TRUE(inked(3, 38)) << where << ": the logo's start edge";
        EXPECT_FALSE(inked(80, 20)) << where << ": bare beside the logo at the end";
        EXPECT_TRUE(inked(80, 69)) << where << ": the badge at the bottom end";
        EXPECT_FALSE(inked(3, 80)) << where << ": bare below the logo at the start";
    }
}

TEST_F(DialogsTest, TheUpgradeAlertChangesNothingOnTheDesktop)
{
    KitWindow w;
    auto* child = new QWidget;
    auto* alert = w.add(new AppUpgradeAlert(child));
    w.show();
    EXPECT_EQ(alert->child(), child);
    // The alert takes the widget it is given as its own child.
    EXPECT_EQ(child->parentWidget(), alert);
    test::StartedTask<UpdateCheckOutcome> check(AppUpgradeAlert::checkForUpdate(alert));
    // Done without settling: the check finishes at once here, with no wait and no dialog.
    ASSERT_TRUE(check.done());
    EXPECT_EQ(check.take(), UpdateCheckOutcome::handledByPlatform);
    EXPECT_EQ(ModalHost::of(w.window.get())->openCount(), 0);
}

TEST_F(DialogsTest, TheLoadingDialogIgnoresEscapeAndTheBarrierUntilItsCallerClosesIt)
{
    KitWindow w;
    w.show();
    // Gives back the route and not a task, so closing it is up to whoever asked for it.
    ModalRoute* route = ProgressDialog::showLoading(w.window.get());
    settle();
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w.window.get(), Qt::Key_Escape);
    QTest::mouseClick(route->barrier(), Qt::LeftButton, {}, QPoint(2, 2));
    settle();
    EXPECT_FALSE(route->isClosing());
    // The same route that ignored the user closes for its caller, and close() confirms it by
    // returning true.
    EXPECT_TRUE(route->close());
}

TEST(FloatingSheetTest, ASmallCardIsExactlyItsWidthAtMostFourFifthsTallAndCentred)
{
    // Equal minimum and maximum widths fix the card at 300 in a wide and in a narrow space alike.
    const FloatingBottomSheetType small{300, true};
    for (const QSizeF available : {QSizeF(1400, 800), QSizeF(480, 900)}) {
        const auto limits = small.constraints(available);
        EXPECT_EQ(limits.minWidth, 300);
        EXPECT_EQ(limits.maxWidth, 300);
        // 800 high allows 640 and 900 high allows 720.
        EXPECT_DOUBLE_EQ(limits.maxHeight, available.height() * 0.8);
        const QRectF placed = small.place(available, QSizeF(300, 200));
        EXPECT_DOUBLE_EQ(placed.center().x(), available.width() / 2);
        EXPECT_DOUBLE_EQ(placed.center().y(), available.height() / 2);
    }
    // With the flag off, 300 is not the minimum: at 1400 wide the card is at least 700.
    EXPECT_EQ(FloatingBottomSheetType({300, false}).constraints({1400, 800}).minWidth, 700);
}

} // namespace
} // namespace zarvo

#include "dialogs_test.moc"
