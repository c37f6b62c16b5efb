// Flashes: one app-wide stack on the window's top layer; replacing and
// stacking, one dismissal per card, placement by window width and language,
// reduced motion, and never a stolen focus.

#include "core/services/flash_presenter.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_flash.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/kit_tap_target.h"
#include "kit_fixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace zarvo {
namespace {

using namespace std::chrono_literals;

// Shows flashes in a KitWindow, steps the fixture's clock by hand and reads the result back
// through AppFlash's static accessors: cards() for the stack in display order, entry() for the
// layer that carries it. That state is static, so TearDown has to empty the stack before the next
// test. Removal has stages the tests keep apart: with motion on, a dismissed card stays listed
// while its exit runs on the clock, and the widgets are deleted later, when events are drained.
// The FlashText table at the end needs no window and checks how a message's text is chosen.
class FlashTest : public test::KitTest {
protected:
    // The order matters: dismiss() starts the exits, a second on the clock outlasts the 300 ms
    // they take, and draining then runs the pending deletions. The base TearDown comes last
    // because these steps still use the fixture's clock.
    void TearDown() override
    {
        // Leave no flash behind for the next test.
        for (AppFlashCard* card : AppFlash::cards()) {
            card->dismiss();
        }
        clock.advance(1s);
        test::drainEvents();
        test::KitTest::TearDown();
    }
    static AppFlash::Args flash(const QString& title, bool stack = false, std::chrono::milliseconds duration = 4s)
    {
        return AppFlash::Args{.status = AppFlashStatus::success, .title = title, .duration = duration, .stack = stack};
    }
    // A dialog layer made and raised over the whole window after the flash:
    // a press on the first card still lands on the flash entry.
    static void expectEntryAboveANewLayer(test::KitWindow& w)
    {
        auto* dialogLayer = new QWidget(w.window.get());
        dialogLayer->setGeometry(w.window->rect());
        dialogLayer->show();
        dialogLayer->raise();
        test::drainEvents();
        // The card's geometry is in its parent's coordinates and childAt() expects the window's,
        // hence the mapping. The card must have grown in first: at height 0 there is no point on
        // it to press.
        const QPoint inCard = AppFlash::entry()->mapTo(w.window.get(), AppFlash::cards()[0]->geometry().center());
        QWidget* hit = w.window->childAt(inCard);
        ASSERT_NE(hit, nullptr);
        EXPECT_TRUE(hit == AppFlash::entry() || AppFlash::entry()->isAncestorOf(hit));
    }
    static QStringList titles()
    {
        QStringList out;
        for (AppFlashCard* card : AppFlash::cards()) {
            out << card->message()->title();
        }
        return out;
    }
};

TEST_F(FlashTest, UnstackedReplacesAndStackedAppendsUnderneath)
{
    struct Case {
        const char* name;
        bool stackSecond;
        bool stackThird;
        QStringList shown;
    };
    // In the last row B is unstacked and replaces A, then C is stacked and goes underneath, which
    // leaves B, C. In the row before, B joins A and the unstacked C then clears them both.
    const Case cases[] = {
        {"replace", false, false, {"C"}},
        {"stack", true, true, {"A", "B", "C"}},
        {"stack then replace", true, false, {"C"}},
        {"replace then stack", false, true, {"B", "C"}},
    };
    for (const Case& c : cases) {
        test::KitWindow w;
        w.show();
        AppFlash::show(w.window.get(), flash("A"));
        AppFlash::show(w.window.get(), flash("B", c.stackSecond));
        AppFlash::show(w.window.get(), flash("C", c.stackThird));
        EXPECT_EQ(titles(), c.shown) << c.name;
        // A replaced card is gone at once, without its exit.
        EXPECT_EQ(w.window->findChildren<AppFlashMessage*>().size(), c.shown.size()) << c.name;
        ASSERT_NE(AppFlash::entry(), nullptr);
        EXPECT_EQ(AppFlash::entry()->parentWidget(), w.window.get());
        for (AppFlashCard* card : AppFlash::cards()) {
            card->dismiss();
        }
        // 400 ms outlasts the exit. No events are drained here: entry() must already be null once
        // the last card has left, whether or not its widget has been deleted.
        clock.advance(400ms);
        EXPECT_EQ(AppFlash::entry(), nullptr) << c.name;
    }
}

TEST_F(FlashTest, ClosingStackedCardsLeavesTheOthersAndTheLastTakesTheEntry)
{
    test::KitWindow w;
    w.show();
    for (const char* t : {"first", "middle", "last"}) {
        // 10 s keeps the cards' own timers out of the test, which runs for 900 ms in all, so a
        // card that goes has been closed by hand.
        AppFlash::show(w.window.get(), flash(t, true, 10s));
    }
    clock.advance(300ms);
    ASSERT_EQ(titles(), (QStringList{"first", "middle", "last"}));
    // The first sits at the top.
    EXPECT_LT(AppFlash::cards()[0]->y(), AppFlash::cards()[1]->y());

    AppFlash::cards()[1]->message()->closeButton()->activate();
    EXPECT_EQ(titles().size(), 3) << "the card leaves over its exit";
    clock.advance(300ms);
    EXPECT_EQ(titles(), (QStringList{"first", "last"}));

    // Both closes can use the present indexes: the first card stays in cards() while its exit
    // runs, so index 1 is still the last card on the next line.
    AppFlash::cards()[0]->message()->closeButton()->activate();
    AppFlash::cards()[1]->message()->closeButton()->activate();
    clock.advance(300ms);
    test::drainEvents();
    EXPECT_EQ(AppFlash::entry(), nullptr);
    EXPECT_TRUE(w.window->findChildren<AppFlashMessage*>().isEmpty());
}

TEST_F(FlashTest, ACardClosedByHandIsDismissedOnceAndItsTimerNeverFires)
{
    test::KitWindow w;
    w.show();
    AppFlash::show(w.window.get(), flash("closed early"));
    AppFlash::show(w.window.get(), flash("stays", true, 10s));
    // The serial is noted instead of the card's pointer, because the card goes during the test and
    // a number can still be looked up afterwards.
    const int closedSerial = AppFlash::serials().first();
    // The counter is static and may already hold dismissals from earlier tests, so the checks
    // compare with its value at this point and not with zero.
    const int reported = AppFlash::dismissalsReported();
    clock.advance(1s);
    AppFlash::cards()[0]->message()->closeButton()->activate();
    AppFlash::cards()[0]->dismiss(); // a second close does nothing
    clock.advance(300ms);
    EXPECT_FALSE(AppFlash::serials().contains(closedSerial));
    EXPECT_EQ(AppFlash::dismissalsReported(), reported + 1);
    // Past the 4 s the closed card would have had.
    clock.advance(4s);
    // 5.3 s have passed since the show: more than the closed card's 4 s, so a timer left running
    // would have added a second dismissal, and less than the 10 s of the card that stays.
    EXPECT_EQ(AppFlash::dismissalsReported(), reported + 1);
    EXPECT_EQ(titles(), (QStringList{"stays"}));
}

TEST_F(FlashTest, TheStackIsCentredOnNarrowWindowsAndAtTheEndCornerFrom920)
{
    struct Case {
        int width;
        bool arabic;
        enum { centred, right, left } place;
    };
    // 919 and 920 pin the switch from both sides. The end corner is the right in English and the
    // left in Arabic; below 920 the language makes no difference.
    const Case cases[] = {
        {919, false, Case::centred},
        {919, true, Case::centred},
        {920, false, Case::right},
        {920, true, Case::left},
        {1400, true, Case::left},
        {400, false, Case::centred},
    };
    for (const Case& c : cases) {
        test::KitWindow w(c.arabic, false, QSize(c.width, 600));
        w.show();
        AppFlash::show(w.window.get(), flash("placed"));
        clock.advance(300ms);
        QWidget* entry = AppFlash::entry();
        ASSERT_NE(entry, nullptr);
        const QRect card(entry->mapTo(w.window.get(), AppFlash::cards()[0]->pos()), AppFlash::cards()[0]->size());
        EXPECT_LE(card.width(), 460);
        EXPECT_EQ(card.top(), 8);
        const int leftGap = card.left();
        // QRect::right() is the last pixel inside the card, hence the extra 1. At 920 wide, a card
        // whose right() is 903 leaves 920 - 903 - 1 = 16.
        const int rightGap = c.width - card.right() - 1;
        switch (c.place) {
        case Case::centred:
            // An odd remainder cannot be halved: a 460 px card in 919 leaves 459, which splits
            // into 229 and 230.
            EXPECT_NEAR(leftGap, rightGap, 1) << c.width << " " << c.arabic;
            break;
        case Case::right:
            EXPECT_EQ(rightGap, 16) << c.width;
            break;
        case Case::left:
            EXPECT_EQ(leftGap, 16) << c.width;
            break;
        }
        AppFlash::cards()[0]->dismiss();
        clock.advance(300ms);
    }
}

TEST_F(FlashTest, OnlyTheCardsTakeThePointerTheMarginsAroundAndBetweenThemLetItThrough)
{
    test::KitWindow w(false, false, QSize(1400, 600));
    // A control under the stack's corner, as the app bar's More is.
    auto* under = new QPushButton(QStringLiteral("More"), w.window.get());
    // The button spans the full width and the top 300 px, so a probe that misses the cards has it
    // underneath.
    under->setGeometry(0, 0, 1400, 300);
    w.show();
    AppFlash::show(w.window.get(), flash("first"));
    AppFlash::show(w.window.get(), flash("second", true));
    clock.advance(300ms);
    test::drainEvents();
    ASSERT_EQ(AppFlash::cards().size(), 2);
    QWidget* entry = AppFlash::entry();
    const QRect first(entry->mapTo(w.window.get(), AppFlash::cards()[0]->pos()), AppFlash::cards()[0]->size());
    const QRect second(entry->mapTo(w.window.get(), AppFlash::cards()[1]->pos()), AppFlash::cards()[1]->size());
    // Strictly less means at least one free row of pixels. With bottom 50 and top 52 the probe
    // between the cards lands on 51; without a gap the midpoint would fall on a card.
    ASSERT_LT(first.bottom() + 1, second.top()) << "a gap between the cards";
    // The margin probes stay within the 16 px at the side and the 8 px at the top that the
    // placement test measures, where a layer taking the pointer over its whole area would catch
    // them.
    const struct {
        const char* where;
        QPoint at;
        bool card;
    } cases[] = {
        {"on the first card", first.center(), true},
        {"on the second card", second.center(), true},
        {"in the side margin at the end", QPoint(1400 - 6, first.center().y()), false},
        {"in the side margin at the start", QPoint(first.left() - 6, first.center().y()), false},
        {"above the first card", QPoint(first.center().x(), first.top() - 4), false},
        {"between the cards", QPoint(first.center().x(), (first.bottom() + second.top()) / 2), false},
        {"below the last card", QPoint(second.center().x(), second.bottom() + 4), false},
    };
    for (const auto& c : cases) {
        QWidget* hit = w.window->childAt(c.at);
        ASSERT_NE(hit, nullptr) << c.where;
        const bool onCard = hit == entry || entry->isAncestorOf(hit);
        EXPECT_EQ(onCard, c.card) << c.where;
        if (!c.card) {
            EXPECT_EQ(hit, under) << c.where;
        }
    }
}

TEST_F(FlashTest, ReducedMotionShowsAndRemovesAtOnceWithTheSameTimings)
{
    AppMotion::setAnimationsDisabled(true);
    test::KitWindow w;
    w.show();
    AppFlash::show(w.window.get(), flash("still"));
    ASSERT_EQ(AppFlash::cards().size(), 1);
    EXPECT_DOUBLE_EQ(AppFlash::cards()[0]->shown(), 1.0);
    EXPECT_GT(AppFlash::cards()[0]->height(), 0);
    // The 4 s count from the show, entrance or not. One millisecond short the card is still there;
    // on the last one the entry goes in the same step, with no exit to wait for.
    clock.advance(3999ms);
    EXPECT_EQ(AppFlash::cards().size(), 1);
    clock.advance(1ms);
    EXPECT_EQ(AppFlash::entry(), nullptr);
}

TEST_F(FlashTest, WithMotionTheCardGrowsInOverItsEntrance)
{
    test::KitWindow w;
    w.show();
    AppFlash::show(w.window.get(), flash("grows"));
    AppFlashCard* card = AppFlash::cards()[0];
    // No clock time has passed, so the card takes no height yet. It has to reach the message's
    // full height at 300 ms.
    EXPECT_EQ(card->height(), 0);
    clock.advance(150ms);
    const int half = card->height();
    EXPECT_GT(half, 0);
    clock.advance(150ms);
    EXPECT_GT(card->height(), half);
    EXPECT_EQ(card->height(), card->message()->height());
}

TEST_F(FlashTest, AFlashNeverTakesTheFocusFromAField)
{
    test::KitWindow w;
    auto* field = w.add(new QLineEdit);
    w.show();
    // hasFocus() needs an active window, so the window is activated before the focus is set. The
    // ASSERT below makes sure of this starting state before the flash comes.
    w.window->activateWindow();
    field->setFocus();
    test::drainEvents();
    ASSERT_TRUE(field->hasFocus());
    auto* action = new QPushButton(QStringLiteral("Print"));
    AppFlash::show(w.window.get(), AppFlash::Args{.status = AppFlashStatus::warning,
                                                  .title = QStringLiteral("No printer"),
                                                  .duration = 8s,
                                                  .stack = true,
                                                  .action = action});
    clock.advance(300ms);
    test::drainEvents();
    EXPECT_TRUE(field->hasFocus());
    QTest::keyClicks(field, QStringLiteral("abc"));
    EXPECT_EQ(field->text(), QStringLiteral("abc"));
    // The close cross is not in the tab chain.
    EXPECT_EQ(AppFlash::cards()[0]->message()->closeButton()->focusPolicy(), Qt::NoFocus);
}

TEST_F(FlashTest, TheEntryStaysAboveDialogLayersAddedOrRaisedAfterIt)
{
    test::KitWindow w;
    w.show();
    AppFlash::show(w.window.get(), flash("over dialogs", false, 10s));
    clock.advance(300ms);
    expectEntryAboveANewLayer(w);
}

TEST_F(FlashTest, AFlashShownInTheTurnTheLastOneLeftTakesANewEntryAboveLaterLayers)
{
    test::KitWindow w;
    w.show();
    AppFlash::show(w.window.get(), flash("leaving", false, 10s));
    clock.advance(300ms);
    test::drainEvents();
    QWidget* leaving = AppFlash::entry();
    ASSERT_NE(leaving, nullptr);
    // The last card goes and, before its entry is deleted, the next flash
    // comes (a refusal answered at once): two entries side by side.
    AppFlash::cards()[0]->dismiss();
    // The exit runs out but no events are drained, so the old entry still exists although entry()
    // no longer names it. Draining here would delete it and lose the case under test.
    clock.advance(1s);
    ASSERT_EQ(AppFlash::entry(), nullptr);
    AppFlash::show(w.window.get(), flash("next", false, 10s));
    ASSERT_NE(AppFlash::entry(), leaving);
    // Now the old entry is deleted while the new one is in use; its going must not take the new
    // card off the list.
    test::drainEvents();
    EXPECT_EQ(titles(), QStringList{QStringLiteral("next")});
    // Grown in: only a card's drawn area takes the pointer.
    clock.advance(300ms);
    expectEntryAboveANewLayer(w);
}

TEST_F(FlashTest, AGoneOverlayDropsItsListAndTheNextFlashStartsFresh)
{
    {
        test::KitWindow old;
        old.show();
        AppFlash::show(old.window.get(), flash("old", false, 10s));
        AppFlash::show(old.window.get(), flash("older", true, 10s));
    }
    // Both flashes still had their 10 s to run when their window was destroyed, so it is the
    // window's end that must clear the static list.
    EXPECT_EQ(AppFlash::entry(), nullptr);
    test::KitWindow w;
    w.show();
    // Stacked on purpose: an unstacked flash would replace any leftovers and so hide them from the
    // check below.
    AppFlash::show(w.window.get(), flash("fresh", true));
    EXPECT_EQ(titles(), (QStringList{"fresh"}));
    EXPECT_EQ(AppFlash::entry()->parentWidget(), w.window.get());
}

TEST_F(FlashTest, OutsideTextsShowAsTypedAndAnEmptyMessageTakesNoLine)
{
    test::KitWindow w;
    w.show();
    AppFlash::show(w.window.get(), AppFlash::Args{.status = AppFlashStatus::error,
                                                  .title = QStringLiteral("<b>x</b>"),
                                                  .message = QString()});
    AppFlashMessage* card = AppFlash::cards()[0]->message();
    const auto labels = card->findChildren<KitLabel*>();
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels[0]->text(), QStringLiteral("<b>x</b>"));
    // With Qt's automatic text format the title would be taken for rich text and shown as a bold x
    // without its tags.
    EXPECT_EQ(labels[0]->textFormat(), Qt::PlainText);
    EXPECT_EQ(card->messageLabel(), nullptr);

    AppFlashMessage withMessage(AppFlashMessage::Args{.status = AppFlashStatus::error,
                                                      .title = QStringLiteral("t"),
                                                      .message = QStringLiteral("<i>m</i>")});
    ASSERT_NE(withMessage.messageLabel(), nullptr);
    EXPECT_EQ(withMessage.messageLabel()->text(), QStringLiteral("<i>m</i>"));
    EXPECT_GT(withMessage.heightForWidth(400), card->heightForWidth(400));
}

TEST_F(FlashTest, StatusesTakeTheirAccentsFromTheTheme)
{
    test::KitWindow w;
    const ColorScheme scheme = colorScheme(w.window.get());
    const AppColors semantic = colors(w.window.get());
    struct Case {
        AppFlashStatus status;
        QColor accent;
    };
    // Error and neutral are looked up in the ColorScheme, the other three in AppColors.
    for (const Case& c : {Case{AppFlashStatus::error, scheme.error}, Case{AppFlashStatus::warning, semantic.warning},
                          Case{AppFlashStatus::success, semantic.success}, Case{AppFlashStatus::info, semantic.info},
                          Case{AppFlashStatus::neutral, scheme.primary}}) {
        EXPECT_EQ(flashAccent(w.window.get(), c.status), c.accent) << int(c.status);
    }
}

// A message's text in the screen's language, else in the other language,
// else the generic word: never a blank flash, never English on an Arabic
// screen that has its Arabic, whatever the service answered.
TEST(FlashText, TheScreensLanguageThenTheOtherThenTheGenericWord)
{
    struct Case {
        const char* name;
        const char* message;
        const char* language;
        AppFlashStatus status;
        const char* shown;
    };
    // The generic word depends on the status: the error word for an error, the done word in the
    // warning and success rows. Blank is judged after trimming, so two spaces fall through like an
    // empty text. The \n in the trimming row is a JSON escape that the parser turns into a real
    // line break.
    const Case cases[] = {
        {"Arabic on an Arabic screen", R"({"en":"Marked","ar":"تم التعليم"})", "ar", AppFlashStatus::success, "تم التعليم"},
        {"English on an English screen", R"({"en":"Marked","ar":"تم التعليم"})", "en", AppFlashStatus::success, "Marked"},
        {"a blank Arabic falls back to English", R"({"en":"Marked","ar":"  "})", "ar", AppFlashStatus::success, "Marked"},
        {"an empty Arabic falls back to English", R"({"en":"Failed","ar":""})", "ar", AppFlashStatus::error, "Failed"},
        {"no English falls back to Arabic", R"({"ar":"تم التعليم"})", "en", AppFlashStatus::success, "تم التعليم"},
        {"an empty English falls back to Arabic", R"({"en":"","ar":"فشل"})", "en", AppFlashStatus::error, "فشل"},
        {"texts are trimmed", R"({"en":" Marked \n"})", "en", AppFlashStatus::success, "Marked"},
        {"a non-text entry is no text", R"({"en":12,"ar":"تم"})", "en", AppFlashStatus::success, "تم"},
        {"nothing: the error word in Arabic", R"({"en":"","ar":""})", "ar", AppFlashStatus::error, "حدث خطأ ما !"},
        {"nothing: the error word in English", "null", "en", AppFlashStatus::error, "Something went wrong!"},
        {"nothing: a warning is done", "{}", "en", AppFlashStatus::warning, "Done"},
        {"no map: done in Arabic", R"("Marked")", "ar", AppFlashStatus::success, "تم"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(flashTextOf(Json::parse(c.message), QString::fromLatin1(c.language), c.status),
                  QString::fromUtf8(c.shown))
            << c.name;
    }
}

} // namespace
} // namespace zarvo
