// The code input and its sheet, the quantity stepper, the step indicator and
// typed amounts: the caret held after the last digit, pastes that keep their
// digits, Confirm and the countdown following the owner's state holder, the
// stepper's commit and clamp rules, a held button that counts once, and
// exact halalas from typed text.

#include "core/helpers/money/typed_amount.h"
#include "core/state/bloc.h"
#include "ui/layout/text_theme.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/dialogs/kit_dialog_parts.h"
#include "ui/widgets/inputs/app_otp_input.h"
#include "ui/widgets/inputs/otp_modal.h"
#include "ui/widgets/inputs/quantity_stepper.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/stepper/app_stepper.h"

#include "../kit_fixture.h"

#include <QClipboard>
#include <QLineEdit>
#include <QTest>

namespace zarvo {
namespace {

using test::KitTest;
using test::KitWindow;

// Drives the widgets in a KitWindow with synthetic keys, clicks and pastes, then compares what
// their callbacks reported with what they show. Time is moved by hand through the fixture's clock,
// so fades and countdowns are checked at exact moments. The widgets report a change through a
// callback, and where a test plays the owner it hands the new value or state back with setValue or
// update. The step indicator is read from its states and geometry without a window, and the amount
// parser is called as a plain function.
class CodeStepperTest : public KitTest {};

TEST_F(CodeStepperTest, TheCaretStaysAfterTheLastDigitAndPastesKeepOnlyDigits)
{
    // An Arabic window, so the left-to-right check below proves that the input overrides the
    // direction around it.
    KitWindow w(true);
    QStringList changes;
    QStringList completions;
    auto* input = w.add(new AppOtpInput({.length = 4,
                                         .onChanged = [&](const QString& t) { changes << t; },
                                         .onCompleted = [&](const QString& t) { completions << t; }}));
    w.show();
    EXPECT_EQ(input->layoutDirection(), Qt::LeftToRight) << "the boxes run left to right in Arabic";
    input->field()->setFocus();
    QTest::keyClicks(input->field(), QStringLiteral("12"));
    // Left would put the caret at 1, between the two digits, where the next digit would be
    // inserted in the middle of the code.
    QTest::keyClick(input->field(), Qt::Key_Left);
    EXPECT_EQ(input->field()->cursorPosition(), 2) << "a caret moved into the code goes back to the end";
    // Boxes count from 0, so with two digits typed the current box is 2, the third one.
    EXPECT_EQ(input->currentBox(), std::optional(2));

    input->field()->clear();
    // Six characters with four digits among them. The filter has to run before the cut to length:
    // cutting first would leave "12a3" and a code of only "123".
    QApplication::clipboard()->setText(QStringLiteral("12a3 4"));
    input->field()->paste();
    EXPECT_EQ(input->text(), QStringLiteral("1234"));
    // One paste gives one completion, although it fills four boxes at once.
    EXPECT_EQ(completions, QStringList{QStringLiteral("1234")});
    EXPECT_EQ(input->currentBox(), std::nullopt) << "a full code has no current box";

    QApplication::clipboard()->setText(QStringLiteral("9"));
    input->field()->paste();
    EXPECT_EQ(input->text(), QStringLiteral("1234")) << "a paste into a full code is refused";
    // A full code also ignores a letter, and the last reported text stays the code itself.
    QTest::keyClicks(input->field(), QStringLiteral("x"));
    EXPECT_EQ(input->text(), QStringLiteral("1234"));
    EXPECT_EQ(changes.last(), QStringLiteral("1234"));
    // The helper takes the text and both ends of the selection. A bare caret at 1 in three digits
    // is sent to 3; a selected range (0 to 2) and a caret already at 3 give no new position. If a
    // range were answered too, selecting the code to type over it could not last.
    EXPECT_EQ(otpCaretAtEnd(QStringLiteral("123"), 1, 1), std::optional(3));
    EXPECT_EQ(otpCaretAtEnd(QStringLiteral("123"), 0, 2), std::nullopt);
    EXPECT_EQ(otpCaretAtEnd(QStringLiteral("123"), 3, 3), std::nullopt);
}

TEST_F(CodeStepperTest, SelectingAFullCodeToTypeOverItCompletesOnlyTheNewCode)
{
    KitWindow w(false);
    QStringList changes;
    QStringList completions;
    auto* input = w.add(new AppOtpInput({.length = 4,
                                         .onChanged = [&](const QString& t) { changes << t; },
                                         .onCompleted = [&](const QString& t) { completions << t; }}));
    w.show();
    input->field()->setFocus();
    QTest::keyClicks(input->field(), QStringLiteral("1234"));
    // The rest of the test needs exactly one completion on record, so that a second one can be
    // told apart.
    ASSERT_EQ(completions, QStringList{QStringLiteral("1234")});

    // A refused code, selected whole to be typed over: not sent again.
    QTest::keyClick(input->field(), Qt::Key_A, Qt::ControlModifier);
    // Without a real selection the digits typed below would meet a full code and be refused, and
    // the test would prove nothing about typing over.
    ASSERT_TRUE(input->field()->hasSelectedText());
    EXPECT_EQ(changes.last(), QStringLiteral("1234")) << "the selection still reports the code";
    EXPECT_EQ(completions, QStringList{QStringLiteral("1234")}) << "selecting a full code completes it again";
    // The 5 replaces the whole selection, so the text grows through "5", "56" and "567" to "5678".
    // Just the last of these is four long, hence one more completion.
    QTest::keyClicks(input->field(), QStringLiteral("5678"));
    EXPECT_EQ(input->text(), QStringLiteral("5678"));
    EXPECT_EQ(completions, (QStringList{QStringLiteral("1234"), QStringLiteral("5678")}));
}

TEST_F(CodeStepperTest, TheCaretFadesInTheNextBoxOnlyWhileTheInputHasFocus)
{
    using namespace std::chrono_literals;
    // Both languages run the same steps, because the boxes keep their left-to-right order in an
    // Arabic window too.
    for (const bool arabic : {false, true}) {
        SCOPED_TRACE(arabic ? "Arabic" : "English");
        KitWindow w(arabic);
        // A second field for the focus to go to, so that the input can lose it later in the test.
        auto* elsewhere = w.add(new QLineEdit);
        auto* input = w.add(new AppOtpInput({.length = 4}));
        w.show();
        EXPECT_EQ(input->caretOpacity(), std::nullopt) << "no caret without focus";

        input->field()->setFocus();
        QTest::keyClicks(input->field(), QStringLiteral("7"));
        ASSERT_EQ(input->currentBox(), std::optional(1));
        EXPECT_LT(input->boxRect(1).left(), input->boxRect(2).left()) << "the next digit's box counts from the left";
        // One fade lasts 600 ms: in, out, in again, for as long as focus stays.
        struct Step {
            // Counted from the step before, not from the start: the opacity is read at 0, 300,
            // 600, 1200 and 1800 ms.
            std::chrono::milliseconds after;
            // A band rather than an exact value, so the halfway reading does not depend on the
            // curve of the fade.
            double low, high;
        };
        // At 0 ms the caret is out, at 300 ms partway in, at 600 ms fully in. The next 600 ms take
        // it out again and the last 600 ms bring it back, which shows that the fade reverses and
        // repeats.
        const Step steps[] = {{0ms, 0.0, 0.05}, {300ms, 0.2, 0.8}, {300ms, 0.95, 1.0},
                              {600ms, 0.0, 0.05}, {600ms, 0.95, 1.0}};
        for (const Step& step : steps) {
            clock.advance(step.after);
            const std::optional<double> opacity = input->caretOpacity();
            // Stops here when there is no caret, since the two checks below read through the
            // optional.
            ASSERT_TRUE(opacity.has_value());
            EXPECT_GE(*opacity, step.low);
            EXPECT_LE(*opacity, step.high);
        }
        // Typing moves the caret on without breaking its rhythm.
        QTest::keyClicks(input->field(), QStringLiteral("4"));
        // The fade stood at its peak after the last step. Had the digit restarted it, the opacity
        // would be back near 0; value_or(0) makes a missing caret fail the same check.
        EXPECT_EQ(input->currentBox(), std::optional(2));
        EXPECT_GE(input->caretOpacity().value_or(0), 0.95);

        elsewhere->setFocus();
        EXPECT_EQ(input->caretOpacity(), std::nullopt);
        EXPECT_FALSE(input->isCaretBlinking()) << "the caret's timer stops with the focus";

        // The code already holds "74", so these two digits fill it. The input has focus again,
        // which leaves the full code as the reason for the missing caret.
        input->field()->setFocus();
        QTest::keyClicks(input->field(), QStringLiteral("12"));
        EXPECT_EQ(input->caretOpacity(), std::nullopt) << "a full code has no caret";
        EXPECT_FALSE(input->isCaretBlinking());
    }
}

TEST_F(CodeStepperTest, WithMotionReducedTheCaretStaysOn)
{
    // Set before the input is built, so it has motion reduced from its first focus on.
    AppMotion::setAnimationsDisabled(true);
    KitWindow w;
    auto* input = w.add(new AppOtpInput({.length = 4}));
    w.show();
    input->field()->setFocus();
    // Reads the caret at 0, 450 and 900 ms. With fades of 600 ms the last two would fall in the
    // middle of one, so a caret that still faded could not read 1.0 each time.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(input->caretOpacity(), std::optional(1.0));
        EXPECT_FALSE(input->isCaretBlinking());
        clock.advance(std::chrono::milliseconds(450));
    }
}

// Both fields have defaults, so a test can name just the one it changes. The other then goes back
// to its default: setting resend also ends loading.
struct OtpState {
    bool loading = false;
    OtpResendStatus resend = OtpResendStatus::idle;
    bool operator==(const OtpState&) const = default;
};

// The owner's state holder: its loading flag and resend request.
class OtpOwner : public Cubit<OtpState> {
public:
    OtpOwner() : Cubit(OtpState{}) {}
    // Replaces the whole state and merges nothing from the one before.
    void set(OtpState next) { emitState(next); }
};

TEST_F(CodeStepperTest, ConfirmAndTheCountdownFollowTheOwnersStateHolder)
{
    KitWindow w;
    OtpOwner cubit;
    QStringList submitted;
    int resends = 0;
    auto* modal = w.add(new OtpModal({.onSubmit = [&](const QString& code) { submitted << code; },
                                      .onResend = [&] { ++resends; }}));
    // The modal is the context object, so Qt drops the connection when the modal is destroyed. The
    // handler reads the state at the time of the signal and passes both fields on together.
    QObject::connect(&cubit, &BlocBase::stateChanged, modal,
                     [&] { modal->update(cubit.state().loading, cubit.state().resend); });
    w.show();
    // Nothing is typed yet, and Confirm needs a whole code.
    EXPECT_FALSE(modal->confirmButton()->isEnabled());
    EXPECT_TRUE(modal->canResend()) << "no countdown before the first resend";
    modal->codeInput()->setText(QStringLiteral("4821"));
    EXPECT_TRUE(modal->confirmButton()->isEnabled());
    // Taking one digit away has to switch Confirm off again; it follows the text both ways.
    modal->codeInput()->setText(QStringLiteral("482"));
    EXPECT_FALSE(modal->confirmButton()->isEnabled());
    modal->codeInput()->setText(QStringLiteral("4821"));
    modal->confirmButton()->click();
    EXPECT_EQ(submitted, QStringList{QStringLiteral("4821")});

    // The code is still complete here, so it is the owner's loading flag alone that disables
    // Confirm and the field.
    cubit.set({.loading = true});
    EXPECT_TRUE(modal->confirmButton()->isBusy());
    EXPECT_FALSE(modal->confirmButton()->isEnabled());
    EXPECT_FALSE(modal->codeInput()->field()->isEnabled());
    cubit.set({.loading = false});
    EXPECT_TRUE(modal->codeInput()->field()->isEnabled());

    // Asking again is blocked while the request is under way, before any countdown has begun.
    cubit.set({.resend = OtpResendStatus::sending});
    EXPECT_FALSE(modal->canResend());
    // The change to sent starts the countdown at 120 seconds, shown as 2:00.
    cubit.set({.resend = OtpResendStatus::sent});
    EXPECT_EQ(modal->countdownLabel()->text(), QStringLiteral("Resend Code in 2:00"));
    // 120 less 55 leaves 65 seconds, written 1:05 with the seconds padded to two digits.
    clock.advance(std::chrono::seconds(55));
    EXPECT_EQ(modal->countdownLabel()->text(), QStringLiteral("Resend Code in 1:05"));
    // Passing through sending makes the second sent a change again. The 65 seconds still left are
    // dropped and the count starts over at 120.
    cubit.set({.resend = OtpResendStatus::sending});
    cubit.set({.resend = OtpResendStatus::sent});
    EXPECT_EQ(modal->secondsLeft(), 120) << "a new change to sent restarts the countdown";
    // 120 less 111 leaves 9, the case where the minutes are 0 and the seconds need a leading zero.
    clock.advance(std::chrono::seconds(111));
    EXPECT_EQ(modal->countdownLabel()->text(), QStringLiteral("Resend Code in 0:09"));
    // The last 9 seconds bring the count to 0. The label hides and resending is possible again,
    // although the owner's state still says sent.
    clock.advance(std::chrono::seconds(9));
    EXPECT_FALSE(modal->countdownLabel()->isVisible());
    EXPECT_TRUE(modal->canResend());
    // The code is full and nothing is loading, so readiness is the one condition left that can
    // keep Confirm off.
    modal->setReady(false);
    EXPECT_FALSE(modal->confirmButton()->isEnabled()) << "an unanswered question above keeps Confirm off";
}

TEST_F(CodeStepperTest, TheStepperCommitsClampedValuesOnlyWhenTheyChange)
{
    struct Case {
        const char* name;
        int min;
        int max;
        int value;
        // Acts on a stepper already shown. The stepper reports a value and leaves it to the owner
        // to accept it, so an act that plays the owner calls setValue itself.
        std::function<void(QuantityStepper*)> act;
        QList<int> reported;
        // The text in the field afterwards. Where the act does not call setValue, a button leaves
        // it alone: plus from 5 reports 6 and the field still reads 5.
        QString fieldAfter;
    };
    // Buttons first, then typing. A typed number is clamped into the range and reported when the
    // result differs from the current value, which the two cases above a maximum show from both
    // sides.
    const QList<Case> cases = {
        {"trash at one reports zero", 0, 99, 1, [](QuantityStepper* s) { s->minusButton()->activate(); }, {0}, "1"},
        {"minus disabled at min", 1, 10, 1, [](QuantityStepper* s) { QTest::mouseClick(s->minusButton(), Qt::LeftButton); }, {},
         "1"},
        {"plus", 0, 99, 5, [](QuantityStepper* s) { s->plusButton()->activate(); }, {6}, "5"},
        {"two zeros after five", 0, 99, 5,
         [](QuantityStepper* s) {
             // The caret goes behind the 5, so the first 0 makes 50. With 50 accepted the second 0
             // makes 500, which is clamped to 99 and reported because it differs from 50. The last
             // setValue brings the field to 99.
             s->field()->setFocus();
             s->field()->end(false);
             QTest::keyClick(s->field(), Qt::Key_0);
             s->setValue(50);
             QTest::keyClick(s->field(), Qt::Key_0);
             s->setValue(99);
         },
         {50, 99}, "99"},
        {"a seven after zero", 0, 99, 0,
         [](QuantityStepper* s) {
             // The 7 lands behind the 0 and is read as the number 7. After the owner accepts it
             // the field shows "7", without the leading zero.
             s->field()->setFocus();
             s->field()->end(false);
             QTest::keyClick(s->field(), Qt::Key_7);
             s->setValue(7);
         },
         {7}, "7"},
        {"larger than max reports nothing until submit", 0, 9, 9,
         [](QuantityStepper* s) {
             // 95 is clamped to 9, which is already the value, so there is nothing to report and
             // the typed text stays in the field.
             s->field()->setFocus();
             s->field()->end(false);
             QTest::keyClick(s->field(), Qt::Key_5);
         },
         {}, "95"},
        {"empty submit gives min", 2, 9, 5,
         [](QuantityStepper* s) {
             // Clearing the field reports nothing by itself. Return turns the empty text into the
             // minimum, 2, and writes it into the field without the owner's help.
             s->field()->setFocus();
             s->field()->clear();
             QTest::keyClick(s->field(), Qt::Key_Return);
         },
         {2}, "2"},
        {"letters and an eighth digit are refused", 0, 99999999, 1234567,
         [](QuantityStepper* s) {
             // The value has seven digits. The letter and the minus sign are refused, and so is
             // the 8, although 12345678 would still be below the maximum: the limit here is the
             // length.
             s->field()->setFocus();
             s->field()->end(false);
             QTest::keyClicks(s->field(), QStringLiteral("a-8"));
         },
         {}, "1234567"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KitWindow w;
        QList<int> reported;
        // A new window and stepper for each case, so no value or focus carries over.
        auto* stepper = w.add(new QuantityStepper(
            {.minValue = c.min, .maxValue = c.max, .value = c.value, .onChanged = [&](int v) { reported << v; }}));
        w.show();
        c.act(stepper);
        EXPECT_EQ(reported, c.reported);
        EXPECT_EQ(stepper->field()->text(), c.fieldAfter);
    }
}

TEST_F(CodeStepperTest, TheStepperShowsTrashOnlyFromOneToZeroAndCollapsesToALonePlus)
{
    KitWindow w;
    // With 1 as the value and 0 as the minimum, the next step down reaches zero, and the button
    // shows trash.
    auto* trash = w.add(new QuantityStepper({.minValue = 0, .maxValue = 99, .value = 1, .onChanged = [](int) {}}));
    // The value is 1 here as well, but it is the minimum, so minus keeps its own glyph and is
    // disabled.
    auto* plain = w.add(new QuantityStepper({.minValue = 1, .maxValue = 10, .value = 1, .onChanged = [](int) {}}));
    // The value equals the minimum and collapsing is on, so the plus stands alone at the collapsed
    // size.
    auto* collapsed = w.add(new QuantityStepper({.minValue = 0, .maxValue = 10, .value = 0, .onChanged = [](int) {},
                                                 .collapseAtMin = true, .collapsedSize = 44}));
    w.show();
    EXPECT_EQ(trash->minusButton()->glyph(), StepButton::Glyph::trash);
    EXPECT_TRUE(trash->minusButton()->isEnabled());
    EXPECT_EQ(plain->minusButton()->glyph(), StepButton::Glyph::minus);
    EXPECT_FALSE(plain->minusButton()->isEnabled());
    EXPECT_TRUE(collapsed->isCollapsed());
    EXPECT_FALSE(collapsed->minusButton()->isVisible());
    EXPECT_EQ(collapsed->plusButton()->size(), QSize(44, 44));
}

TEST_F(CodeStepperTest, AButtonHeldForTwoSecondsCountsOnce)
{
    KitWindow w;
    QList<int> reported;
    auto* stepper =
        w.add(new QuantityStepper({.minValue = 0, .maxValue = 99, .value = 5, .onChanged = [&](int v) { reported << v; }}));
    w.show();
    QTest::mousePress(stepper->plusButton(), Qt::LeftButton);
    // Two seconds of holding, with the events drained before the release, give a repeat timer
    // every chance to fire.
    clock.advance(std::chrono::seconds(2));
    test::drainEvents();
    QTest::mouseRelease(stepper->plusButton(), Qt::LeftButton);
    EXPECT_EQ(reported, QList<int>{6});

    // The owner accepted nothing, so the value is still 5 and the key press below reports 6 once
    // more.
    reported.clear();
    stepper->plusButton()->setFocus();
    // The last argument marks auto-repeat: false for the real press, true for the twenty that
    // follow. No key release is sent, so the count has to come from the press itself.
    QKeyEvent first(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), false);
    QApplication::sendEvent(stepper->plusButton(), &first);
    for (int i = 0; i < 20; ++i) {
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
        QApplication::sendEvent(stepper->plusButton(), &repeat);
    }
    EXPECT_EQ(reported, QList<int>{6}) << "auto-repeat of a held key is not a tap";
}

TEST_F(CodeStepperTest, StepStatesAndConnectorsFollowTheCurrentIndex)
{
    // The third field is the line shown before a step is done, the fourth the line shown once it
    // is. The last step has neither, so its second line stays empty in every state.
    const QList<AppStepItem> steps = {
        {AppGlyphs::store(), QStringLiteral("Branch"), QStringLiteral("Step 1"), QStringLiteral("Main branch")},
        {AppGlyphs::box(), QStringLiteral("Device"), QStringLiteral("Step 2"), QStringLiteral("Till 3")},
        {AppGlyphs::check(), QStringLiteral("Done"), std::nullopt, std::nullopt},
    };
    struct Case {
        const char* name;
        int current;
        bool allDone;
        QList<StepState> states;
        // Connector i joins step i to the next one and is solid once step i is done, which gives
        // one entry fewer than there are steps.
        QList<bool> solid;
        QList<std::optional<QString>> lines;
    };
    using S = StepState;
    // An index of 3 is one past the last step and means that all are done. The allDone flag gives
    // the same result with the index still at 1, so it outranks the index.
    const QList<Case> cases = {
        {"at the start", 0, false, {S::active, S::pending, S::pending}, {false, false},
         {QStringLiteral("Step 1"), QStringLiteral("Step 2"), std::nullopt}},
        {"past the end", 3, false, {S::done, S::done, S::done}, {true, true},
         {QStringLiteral("Main branch"), QStringLiteral("Till 3"), std::nullopt}},
        {"all done", 1, true, {S::done, S::done, S::done}, {true, true},
         {QStringLiteral("Main branch"), QStringLiteral("Till 3"), std::nullopt}},
        {"in the middle", 1, false, {S::done, S::active, S::pending}, {true, false},
         {QStringLiteral("Main branch"), QStringLiteral("Step 2"), std::nullopt}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppStepper stepper({.steps = steps, .currentIndex = c.current, .allDone = c.allDone});
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(stepper.stateOf(i), c.states[i]) << i;
            EXPECT_EQ(stepper.secondLine(i), c.lines[i]) << i;
        }
        EXPECT_EQ(stepper.connectorDone(0), c.solid[0]);
        EXPECT_EQ(stepper.connectorDone(1), c.solid[1]);
    }
    // The last of three dashes runs from 16 to 20 and leaves the end of the 21 bare. With a length
    // of 18 that dash is cut to 2.
    const auto dashes = AppStepper::dashSegments(21);
    ASSERT_EQ(dashes.size(), 3);
    EXPECT_EQ(dashes.last(), (std::pair<double, double>(16, 20)));
    EXPECT_EQ(AppStepper::dashSegments(18).last(), (std::pair<double, double>(16, 18))) << "the last dash stops at the end";
}

// A horizontal step is as wide as its caption, so step names show whole
// where they fit ("التحقق من الإعداد" was cut to 72 px), mirrored in Arabic;
// when they do not fit, the steps share the width.
TEST_F(CodeStepperTest, AHorizontalStepIsAsWideAsItsCaptionOrAnEqualShareWhenTheyDoNotFit)
{
    struct Case {
        const char* name;
        Qt::LayoutDirection direction;
        QStringList captions;
        int width;
        bool fits;
    };
    const QList<Case> cases = {
        {"Arabic names in a dialog", Qt::RightToLeft,
         {QStringLiteral("إرسال الفواتير"), QStringLiteral("التحقق من الإعداد"), QStringLiteral("التفعيل")}, 452, true},
        {"English names in a dialog", Qt::LeftToRight,
         {QStringLiteral("Send invoices"), QStringLiteral("Check setup"), QStringLiteral("Activate")}, 452, true},
        {"English names too wide to stand side by side", Qt::LeftToRight,
         {QStringLiteral("Send invoices"), QStringLiteral("Check setup"), QStringLiteral("Activate")}, 150, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QList<AppStepItem> steps;
        for (const QString& caption : c.captions) {
            steps.append({AppGlyphs::check(), caption, caption, std::nullopt});
        }
        AppStepper stepper({.steps = steps, .currentIndex = 1, .axis = Qt::Horizontal});
        stepper.setLayoutDirection(c.direction);
        // The stepper is not shown; its columns have to follow from its size and direction alone.
        stepper.resize(c.width, 60);
        const QList<QRectF> columns = stepper.stepColumns();
        ASSERT_EQ(columns.size(), 3);
        // Measures with the theme's own caption style at weight 600, since another weight would
        // give other widths.
        const QFontMetricsF metrics(textTheme(&stepper).labelSmall().withWeight(600).font());
        for (int i = 0; i < 3; ++i) {
            if (c.fits) {
                // A column may be wider than its caption, but not narrower, or the name would be
                // cut.
                EXPECT_GE(columns[i].width(), metrics.horizontalAdvance(c.captions[i])) << i;
            } else {
                // 150 shared by three steps gives 50 each, whatever the length of the names.
                EXPECT_DOUBLE_EQ(columns[i].width(), c.width / 3.0) << i;
            }
            EXPECT_GE(columns[i].left(), 0) << i;
            // The small allowance takes up rounding from adding fractional widths.
            EXPECT_LE(columns[i].right(), c.width + 0.01) << i;
        }
        // The first step at the start side, and no two columns overlap.
        if (c.direction == Qt::RightToLeft) {
            // In Arabic the first step is the rightmost, so each column has to begin where the
            // next one ends or further right.
            EXPECT_GE(columns[0].left(), columns[1].right());
            EXPECT_GE(columns[1].left(), columns[2].right());
            EXPECT_NEAR(columns[0].right(), c.width, 0.01);
        } else {
            EXPECT_LE(columns[0].right(), columns[1].left());
            EXPECT_LE(columns[1].right(), columns[2].left());
            EXPECT_NEAR(columns[0].left(), 0, 0.01);
        }
    }
}

TEST(TypedAmountTest, DigitTextReadsExactlyIntoHalalas)
{
    struct Case {
        const char* text;
        std::optional<int64_t> halalas;
    };
    // Amounts go by their digits, not through a double: 19.99 times 100 is slightly under 1999 in
    // binary and would truncate to 1998. A side of the point may be empty but not both, and Arabic
    // and Persian digits count. A third decimal is refused, not rounded, as are signs, exponents
    // and spaces. The twenty nines do not fit in 64 bits and give no amount.
    const QList<Case> cases = {
        {"19.99", 1999}, {"5", 500}, {"0.5", 50}, {".5", 50}, {"12.", 1200}, {"0.07", 7},
        {"1000000.01", 100000001}, {"١٩٫٩٩", 1999}, {"۲.۵۰", 250},
        {"", std::nullopt}, {".", std::nullopt}, {"-1", std::nullopt}, {"1.999", std::nullopt},
        {"1.2.3", std::nullopt}, {"1e3", std::nullopt}, {" 5", std::nullopt}, {"99999999999999999999", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto got = halalasFromTypedText(QString::fromUtf8(c.text));
        // Turns a refused text into nullopt and an amount into its count, so one comparison covers
        // both kinds of case.
        EXPECT_EQ(got ? std::optional(got->count()) : std::nullopt, c.halalas);
    }
}

// The sheet's column follows the window: wider gaps and a bottom space on
// narrow windows, an indented explanation on wide ones, and the code as wide
// as the column allows up to 360, centred.
TEST_F(CodeStepperTest, TheCodeSheetsGapsFollowTheWindowWidth)
{
    struct Case {
        QSize window;
        int codeGap;
        int confirmGap;
        bool indented;
    };
    for (const Case c : {Case{{1200, 800}, 25, 20, true}, Case{{600, 900}, 32, 26, false}}) {
        SCOPED_TRACE(c.window.width());
        KitWindow w(false, false, c.window);
        auto* modal = w.add(new OtpModal({.onSubmit = [](const QString&) {}}));
        w.show();
        test::drainEvents();
        // Maps each widget into the modal's coordinates, so that the three can be compared
        // whatever their parents are.
        const auto box = [&](QWidget* widget) { return QRect(widget->mapTo(modal, QPoint()), widget->size()); };
        const QRect explanation = box(modal->explanationLabel());
        const QRect code = box(modal->codeInput());
        const QRect confirm = box(modal->confirmButton());
        // Adds the height to the top because QRect's bottom() is one pixel less than that sum.
        EXPECT_EQ(code.top() - (explanation.top() + explanation.height()), c.codeGap);
        // The countdown is hidden until a resend: its 10 above the gap stay.
        EXPECT_EQ(confirm.top() - (code.top() + code.height()), 10 + c.confirmGap);
        // Confirm spans the column, so its width stands for the width the code could take.
        EXPECT_EQ(code.width(), std::min(360, confirm.width()));
        // Whole-pixel centres of an even and an odd width can differ by one.
        EXPECT_NEAR(code.center().x(), confirm.center().x(), 1);
        // Wide windows indent it by 5 % of their width on each side.
        EXPECT_EQ(confirm.width() - explanation.width(), c.indented ? 2 * int(c.window.width() * 0.05) : 0);
    }
}

} // namespace
} // namespace zarvo
