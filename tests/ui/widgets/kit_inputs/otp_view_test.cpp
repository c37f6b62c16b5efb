// The code sheet under a keyboard: the in-app keyboard's space below the
// content, the scroll that brings Confirm (or the code alone, when both do
// not fit) above the keyboard's estimated top, the space kept while a submit
// disables the input, and a sheet that goes while a reveal is pending.

#include "ui/layout/onscreen_keyboard_config.h"
#include "ui/widgets/dialogs/kit_dialog_parts.h"
#include "ui/widgets/inputs/app_otp_input.h"
#include "ui/widgets/inputs/otp_modal.h"
#include "ui/widgets/onscreen_keyboard.h"

#include "../kit_fixture.h"

#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

namespace zarvo {
namespace {

using namespace std::chrono_literals;
using test::KitTest;
using test::KitWindow;

class OtpViewTest : public KitTest {
protected:
    // The keyboard state is a single shared instance and the forced setting is static, so both
    // outlive a test. They are set after the base fixture is up, and forcing the keyboard on makes
    // the result independent of the machine's own input devices.
    void SetUp() override
    {
        KitTest::SetUp();
        OnscreenKeyboardState::instance().resetForTests();
        OnscreenKeyboard::setForcedForTests(true);
    }
    // This undoes SetUp in reverse, with the base fixture last. Passing nullopt lifts the forcing
    // altogether, which is not the same as forcing the keyboard off.
    void TearDown() override
    {
        OnscreenKeyboard::setForcedForTests(std::nullopt);
        OnscreenKeyboardState::instance().resetForTests();
        KitTest::TearDown();
    }
};

// A window holding just the sheet, with its keyboard, shown and active.
struct OtpSheetWindow {
    // The order matters: the sheet and the keyboard are in the window before it is shown, and the
    // window is made active before events are drained. Qt gives keyboard focus only within an
    // active window, so without that step the hasFocus() checks would fail.
    explicit OtpSheetWindow(QSize size)
        : w(false, false, size)
    {
        // Both callbacks do nothing, so a submit never starts loading by itself; tests that need
        // loading call update().
        modal = w.add(new OtpModal({.onSubmit = [](const QString&) {}, .onResend = [] {}}));
        OnscreenKeyboard::install(w.window.get());
        w.show();
        QApplication::setActiveWindow(w.window.get());
        test::drainEvents();
    }
    // The result is in window coordinates and so includes the scroll: after the sheet scrolls by
    // 40, the same widget's bottom is 40 smaller. That lets it be compared directly with
    // visibleHeight().
    [[nodiscard]] int bottomInWindow(const QWidget* widget) const
    {
        return widget->mapTo(w.window.get(), QPoint(0, widget->height())).y();
    }
    [[nodiscard]] int scroll() const { return modal->scrollArea()->verticalScrollBar()->value(); }
    // Where the in-app keyboard's estimated top lies, less the clearance.
    [[nodiscard]] int visibleHeight() const
    {
        // The value depends on the window's size alone, not on the scroll or the focus. It is cut
        // to a whole pixel, which is one reason the position checks allow a difference of 1.
        const QSize s = w.window->size();
        return int(s.height() - estimatedOnscreenKeyboardHeight(s.width(), 1.0) - OtpModal::kKeyboardClearance);
    }
    KitWindow w;
    // This is a plain pointer that does not follow the sheet's lifetime. A test that deletes the
    // sheet must not use it afterwards.
    OtpModal* modal = nullptr;
};

TEST_F(OtpViewTest, FocusingTheCodeScrollsItAboveTheInAppKeyboard)
{
    // The widget whose bottom edge should end at the keyboard's estimated top, or neither when no
    // scroll is expected.
    enum class Lands { confirmOnEdge, codeOnEdge, nowhere };
    struct Case {
        const char* name;
        QSize window;
        bool keyboardInUse;
        bool reducedMotion;
        bool expectSpace;
        Lands lands;
    };
    // Height decides the outcome at a width of 600: 500 leaves room for the code and Confirm
    // together, 400 for the code alone. At 1000 by 900 the space is still added but nothing needs
    // to move, so space and scroll are checked separately.
    const Case cases[] = {
        {"code and Confirm fit: Confirm lands on the keyboard's edge", {600, 500}, true, false, true, Lands::confirmOnEdge},
        {"same with motion reduced", {600, 500}, true, true, true, Lands::confirmOnEdge},
        {"too short for both: the code lands on the edge", {600, 400}, true, false, true, Lands::codeOnEdge},
        {"already above the keyboard: no scroll", {1000, 900}, true, false, true, Lands::nowhere},
        {"no in-app keyboard: no space, no scroll", {600, 400}, false, false, false, Lands::nowhere},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both settings come before the sheet is built, because the sheet focuses its code as it
        // opens and would otherwise react under the previous case's settings.
        OnscreenKeyboard::setForcedForTests(c.keyboardInUse);
        AppMotion::setAnimationsDisabled(c.reducedMotion);
        OtpSheetWindow s(c.window);
        ASSERT_TRUE(s.modal->codeInput()->field()->hasFocus()) << "the sheet opens with the code focused";
        EXPECT_EQ(s.modal->keyboardSpace()->isVisible(), c.expectSpace);

        // The sheet opens with the code focused and may already have scrolled. Dropping the focus
        // and letting the clock run brings it back to scroll 0, so that the reveal measured below
        // starts from a known place.
        s.modal->codeInput()->field()->clearFocus();
        test::drainEvents();
        clock.advance(400ms);
        test::drainEvents();
        EXPECT_FALSE(s.modal->keyboardSpace()->isVisible()) << "the space goes with the focus";
        ASSERT_EQ(s.scroll(), 0);

        s.modal->codeInput()->field()->setFocus();
        ASSERT_TRUE(s.modal->codeInput()->field()->hasFocus());
        // No events have been drained since setFocus(), so the space has to appear during the
        // focus change itself. The scroll needs that extra height to have somewhere to go.
        EXPECT_EQ(s.modal->keyboardSpace()->isVisible(), c.expectSpace);
        if (c.expectSpace) {
            EXPECT_GE(s.modal->keyboardSpace()->height(),
                      int(estimatedOnscreenKeyboardHeight(c.window.width(), 1.0)));
        }
        test::drainEvents();
        // The queued work has run but the clock has not moved. With reduced motion the scroll is
        // already at its end here; otherwise it must still be short of the value it reaches after
        // 400 ms.
        const int afterTurn = s.scroll();
        clock.advance(400ms);
        test::drainEvents();

        const int edge = s.visibleHeight();
        switch (c.lands) {
        case Lands::confirmOnEdge:
            EXPECT_GT(s.scroll(), 0);
            EXPECT_NEAR(s.bottomInWindow(s.modal->confirmButton()), edge, 1);
            break;
        case Lands::codeOnEdge:
            EXPECT_GT(s.scroll(), 0);
            EXPECT_NEAR(s.bottomInWindow(s.modal->codeInput()), edge, 1);
            EXPECT_GT(s.bottomInWindow(s.modal->confirmButton()), edge) << "Confirm stays under the keyboard";
            break;
        case Lands::nowhere:
            EXPECT_EQ(s.scroll(), 0);
            break;
        }
        if (c.lands != Lands::nowhere) {
            if (c.reducedMotion) {
                EXPECT_EQ(afterTurn, s.scroll()) << "reduced motion jumps there after the turn";
            } else {
                EXPECT_LT(afterTurn, s.scroll()) << "the scroll eases there on the clock";
            }
        }
    }
}

// A surface painted in a colour of its own (not through the palette, which
// its children would inherit).
class Backdrop : public QWidget {
public:
    // A strong colour that is easy to tell from a sheet's background if the sheet painted one.
    static inline const QColor kColor{0xC0, 0x10, 0x40};
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), kColor); }
};

TEST_F(OtpViewTest, TheSheetHasNoFillOfItsOwn)
{
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        KitWindow w(false, dark, {600, 500});
        auto* backdrop = w.add(new Backdrop);
        auto* modal = new OtpModal({.onSubmit = [](const QString&) {}});
        (new QVBoxLayout(backdrop))->addWidget(modal);
        w.show();
        const QImage shot = w.window->grab().toImage();
        // Inside the sheet, just before the first code box.
        const AppOtpInput* code = modal->codeInput();
        // The point lies 6 pixels left of the code input and halfway down it. The window runs left
        // to right, so that is blank sheet before the first box.
        const QPoint blank = code->mapTo(w.window.get(), QPoint(-6, code->height() / 2));
        // The grabbed image is measured in device pixels, while the point is in logical ones. At a
        // ratio of 2, the point (100, 50) is read at (200, 100).
        const qreal ratio = shot.devicePixelRatio();
        // Comparing names, such as "#c01040", makes a failure readable and leaves alpha out of the
        // comparison.
        EXPECT_EQ(shot.pixelColor(int(blank.x() * ratio), int(blank.y() * ratio)).name(), Backdrop::kColor.name());
    }
}

TEST_F(OtpViewTest, ShrinkingTheWindowWithTheCodeFocusedRevealsAgain)
{
    OtpSheetWindow s({600, 800});
    s.modal->codeInput()->field()->setFocus();
    test::drainEvents();
    clock.advance(400ms);
    test::drainEvents();
    ASSERT_EQ(s.scroll(), 0) << "everything is above the keyboard in a tall window";

    // The focus does not change here, so the smaller window is the only thing that can set off the
    // new reveal.
    s.w.window->resize(600, 500);
    test::drainEvents();
    clock.advance(400ms);
    test::drainEvents();
    EXPECT_NEAR(s.bottomInWindow(s.modal->confirmButton()), s.visibleHeight(), 1);
}

TEST_F(OtpViewTest, TheSpaceStaysWhileLoadingOnlyWhenTheCodeHadFocus)
{
    for (const bool focused : {true, false}) {
        SCOPED_TRACE(focused ? "code focused when loading began" : "focus elsewhere when loading began");
        OtpSheetWindow s({600, 500});
        s.modal->codeInput()->setText(QStringLiteral("4821"));
        if (focused) {
            s.modal->codeInput()->field()->setFocus();
        } else {
            s.modal->confirmButton()->setFocus();
        }
        test::drainEvents();
        clock.advance(400ms);
        test::drainEvents();
        const int scrolled = s.scroll();
        // Only focus in the code scrolls the sheet. With Confirm focused the sheet stays at 0,
        // which gives the loading step two different starting points.
        EXPECT_EQ(scrolled > 0, focused);

        // Loading disables the field, and Qt takes the focus from a disabled widget. If the space
        // went with it, the content would get shorter and the scroll bar would clamp its value to
        // the new maximum, which would move the sheet in the middle of a submit.
        s.modal->update(true, OtpResendStatus::idle);
        test::drainEvents();
        clock.advance(400ms);
        test::drainEvents();
        EXPECT_FALSE(s.modal->codeInput()->field()->isEnabled());
        EXPECT_FALSE(s.modal->codeInput()->field()->hasFocus());
        EXPECT_EQ(s.modal->keyboardSpace()->isVisible(), focused);
        EXPECT_EQ(s.scroll(), scrolled) << "the sheet does not jump while the submit runs";

        // When loading ends the code gets the focus in both cases, even if Confirm had it before.
        // That is why the space and the position of Confirm are no longer tied to the loop's flag.
        s.modal->update(false, OtpResendStatus::idle);
        test::drainEvents();
        clock.advance(400ms);
        test::drainEvents();
        EXPECT_TRUE(s.modal->codeInput()->field()->hasFocus()) << "the code takes the focus back";
        EXPECT_TRUE(s.modal->keyboardSpace()->isVisible());
        EXPECT_NEAR(s.bottomInWindow(s.modal->confirmButton()), s.visibleHeight(), 1);
    }
}

TEST_F(OtpViewTest, ASheetClosedWithARevealPendingLeavesNothingBehind)
{
    // Closed before the turn ends (both reveals pending), and halfway
    // through the scroll (the settle reveal still pending).
    for (const auto closeAfter : {0ms, 100ms}) {
        SCOPED_TRACE(closeAfter.count());
        OtpSheetWindow s({600, 500});
        s.modal->codeInput()->field()->setFocus();
        // For 0 ms nothing is drained, so work queued for the end of the turn is still waiting
        // when the sheet goes. For 100 ms the turn ends and the scroll is under way.
        if (closeAfter > 0ms) {
            test::drainEvents();
            clock.advance(closeAfter);
        }
        // The QPointer becomes null when the sheet is destroyed, whereas the plain pointer in the
        // struct keeps its old address.
        QPointer<OtpModal> modal = s.modal;
        delete s.modal;
        EXPECT_TRUE(modal.isNull());
        test::drainEvents();
        // One second is well past the 400 ms in which the other tests let a reveal settle, so a
        // callback still holding the deleted sheet would run here.
        clock.advance(1s);
        test::drainEvents();
        EXPECT_FALSE(OnscreenKeyboard::of(s.w.window.get())->isVisible()) << "the keyboard left with the code";
    }
}

} // namespace
} // namespace zarvo
