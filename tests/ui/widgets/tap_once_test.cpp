// A tap acts once per press: a double-click and a held key fire a plain
// target once, while keys that step a value (keypad keys, stepper buttons)
// count every press; a target that asks acts once per event-loop turn.

#include "ui/widgets/inputs/app_keypad.h"
#include "ui/widgets/inputs/quantity_stepper.h"
#include "ui/widgets/kit_tap_target.h"
#include "kit_fixture.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace zarvo {
namespace {

class TapOnceTest : public test::KitTest {};

TEST_F(TapOnceTest, PlainTargetsActOncePerPressAndSteppingKeysCountEachPress)
{
    struct Case {
        const char* name;
        std::function<KitTapTarget*()> build;
        int perDoubleClick;
    };
    const Case cases[] = {
        {"plain target", [] { return new KitTapTarget; }, 1},
        {"keypad key", [] { return new KeypadKeyButton({.label = QStringLiteral("7")}, {}); }, 2},
        {"stepper button", [] { return new StepButton(StepButton::Glyph::plus); }, 2},
    };
    for (const Case& c : cases) {
        test::KitWindow w;
        KitTapTarget* target = w.add(c.build());
        target->setMinimumSize(40, 40);
        int taps = 0;
        target->setOnTap([&] { ++taps; });
        w.show();
        // What a widget receives of a double-click: press, release, the
        // double-click in place of the second press, release.
        const QPointF at = target->rect().center();
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                  QEvent::MouseButtonRelease}) {
            const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
            QMouseEvent event(type, at, target->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
            QApplication::sendEvent(target, &event);
        }
        EXPECT_EQ(taps, c.perDoubleClick) << c.name << ": a double-click";
        test::drainEvents();

        taps = 0;
        target->setFocus();
        QKeyEvent first(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QKeyEvent held(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(target, &first);
        test::drainEvents();
        QApplication::sendEvent(target, &held);
        QApplication::sendEvent(target, &held);
        test::drainEvents();
        EXPECT_EQ(taps, 1) << c.name << ": a held Enter key";
    }
}

// Two quick presses at one place make a double-click, whatever lies there:
// a target shown in place of the one the first press went to (the next
// step's button where the last one was) acts on the second.
TEST_F(TapOnceTest, ADoubleClicksSecondPressActsOnATargetThatCameInAfterTheFirst)
{
    test::KitWindow w;
    auto* first = w.add(new KitTapTarget);
    first->setMinimumSize(40, 40);
    int firstTaps = 0;
    first->setOnTap([&] { ++firstTaps; });
    w.show();
    const QPointF at = first->rect().center();
    const auto send = [&](KitTapTarget* target, QEvent::Type type) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, target->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    };
    send(first, QEvent::MouseButtonPress);
    send(first, QEvent::MouseButtonRelease);
    ASSERT_EQ(firstTaps, 1);
    // The tap replaces the target with the next one.
    delete first;
    auto* next = w.add(new KitTapTarget);
    next->setMinimumSize(40, 40);
    int nextTaps = 0;
    next->setOnTap([&] { ++nextTaps; });
    send(next, QEvent::MouseButtonDblClick);
    send(next, QEvent::MouseButtonRelease);
    EXPECT_EQ(nextTaps, 1) << "the press on the new target was lost";
    // On the target that took the first press, the second is still swallowed.
    send(next, QEvent::MouseButtonDblClick);
    send(next, QEvent::MouseButtonRelease);
    EXPECT_EQ(nextTaps, 1);
}

TEST_F(TapOnceTest, ATargetThatAsksForItActsOncePerTurnOfTheEventLoop)
{
    for (bool oncePerTurn : {false, true}) {
        test::KitWindow w;
        auto* target = w.add(new KitTapTarget);
        target->setOncePerTurn(oncePerTurn);
        int taps = 0;
        target->setOnTap([&] { ++taps; });
        w.show();
        // Two separate presses before the busy state the first one starts.
        target->activate();
        target->activate();
        EXPECT_EQ(taps, oncePerTurn ? 1 : 2);
        test::drainEvents();
        target->activate();
        EXPECT_EQ(taps, oncePerTurn ? 2 : 3) << "a later turn acts again";
    }
}

} // namespace
} // namespace zarvo
