// The corner stack of chat and refresh: the rings mark unread chats and only
// them, each press opens the chat once, a refresh runs once until its reload
// ends, and both buttons are named in the page's language and stand at its
// end corner.

#include "core/state/next_emission.h"
#include "ui/widgets/buttons/app_toggles.h"
#include "ui/layout/app_tokens.h"
#include "../kit_fixture.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using namespace std::chrono_literals;
using test::KitTest;
using test::KitWindow;

// A reload that lasts until the test releases it.
struct Reload : QObject {
    Q_OBJECT
public:
    // Must point to a list before run() is called, because run() writes to it at once. The list
    // belongs to the test and has to outlive the reload.
    QStringList* log = nullptr;
    // Read after the wait, so a test can decide that a reload fails while it is already under way.
    bool fail = false;
    // Logs its start before suspending, so a test can tell that the reload began while it is still
    // held open. It then ends normally or by exception, depending on `fail`.
    QCoro::Task<void> run()
    {
        *log << QStringLiteral("reload");
        co_await nextEmission(this, &Reload::released);
        if (fail) {
            throw std::runtime_error("reload failed");
        }
    }
Q_SIGNALS:
    // This signal is why the struct needs Q_OBJECT, and why the file has to include its own moc
    // output at the end.
    void released();
};

// A page of its own with the stack pinned in its corner.
struct Page {
    explicit Page(FloatingActionButtons::Args args, bool arabic = false) : window(arabic)
    {
        host = window.add(new QWidget);
        stack = new FloatingActionButtons(std::move(args));
        // The margin of 24 returns in the corner checks of the last test; change them together.
        stack->pinTo(host, 24);
        window.show();
    }
    // Finds the rings by their traits, since the stack offers no accessor here: a direct child of
    // the host, beside the stack, that lets mouse events through. Returns null when there is none,
    // which the test without a chat opener relies on.
    QWidget* rings() const
    {
        for (QWidget* child : host->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (child != stack && child->testAttribute(Qt::WA_TransparentForMouseEvents)) {
                return child;
            }
        }
        return nullptr;
    }
    KitWindow window;
    QWidget* host = nullptr;
    FloatingActionButtons* stack = nullptr;
};

// Follows one page from read to unread and back. The rings widget exists from the start and is
// merely hidden, so visibility is checked apart from the count.
TEST_F(KitTest, TheRingsRippleAroundTheChatOnlyWhileChatsAreUnread)
{
    Page page({.reload = FloatingActionButtons::reloadOf({}), .openChat = [] {}});
    // Asserted, not expected, because both pointers are dereferenced further down.
    ASSERT_NE(page.stack->chatButton(), nullptr);
    ASSERT_NE(page.rings(), nullptr);
    EXPECT_EQ(page.stack->ringCount(), 0);
    EXPECT_TRUE(page.stack->ringRadii().isEmpty());
    EXPECT_FALSE(page.rings()->isVisible());
    EXPECT_TRUE(page.stack->chatButton()->accessibleDescription().isEmpty());

    page.stack->setUnread(true);
    test::drainEvents();
    EXPECT_EQ(page.stack->ringCount(), 5);
    EXPECT_TRUE(page.rings()->isVisible());
    // The button's geometry is in the stack's coordinates and the rings' in the host's, so the
    // centre is mapped before comparing.
    EXPECT_EQ(page.rings()->geometry().center(), page.stack->mapTo(page.host, page.stack->chatButton()->geometry().center()))
        << "the rings stand around the chat button";
    EXPECT_EQ(page.stack->chatButton()->accessibleDescription(), QStringLiteral("Unread messages"));
    const QList<double> first = page.stack->ringRadii();
    ASSERT_EQ(first.size(), 5);
    for (const double radius : first) {
        EXPECT_GE(radius, 50.0);
        EXPECT_LE(radius, 70.0);
    }
    // A fifth of the 4.5 s cycle (900 of 4500 ms), so the rings cannot be back where they began.
    clock.advance(900ms);
    test::drainEvents();
    EXPECT_NE(page.stack->ringRadii(), first) << "the rings move outwards";

    // A ring's cycle is 4.5 s: a whole cycle later they stand where they stood.
    const QList<double> before = page.stack->ringRadii();
    clock.advance(4500ms);
    test::drainEvents();
    const QList<double> after = page.stack->ringRadii();
    // Guards the loop below, which indexes both lists by the same counter.
    ASSERT_EQ(after.size(), before.size());
    for (qsizetype i = 0; i < after.size(); ++i) {
        // The tolerance of 0.3 is small against the 50 to 70 range the radii move in, so a ring at
        // another stage of its cycle would normally stand out.
        EXPECT_NEAR(after[i], before[i], 0.3);
    }

    page.stack->setUnread(false);
    test::drainEvents();
    EXPECT_EQ(page.stack->ringCount(), 0);
    EXPECT_FALSE(page.rings()->isVisible());
    EXPECT_TRUE(page.stack->chatButton()->accessibleDescription().isEmpty());
}

TEST_F(KitTest, UnderReducedMotionTheRingsStillShowButStandStill)
{
    // Set before the page is built, so the stack is created with animations already off.
    AppMotion::setAnimationsDisabled(true);
    Page page({.reload = FloatingActionButtons::reloadOf({}), .openChat = [] {}, .unread = true});
    EXPECT_EQ(page.stack->ringCount(), 5);
    EXPECT_TRUE(page.rings()->isVisible());
    const QList<double> still = page.stack->ringRadii();
    clock.advance(1s);
    test::drainEvents();
    // Compared exactly, without the tolerance used for moving rings: no radius may change at all.
    EXPECT_EQ(page.stack->ringRadii(), still);
}

// Unread is set on purpose: without an opener there is no chat button to mark, so the flag must
// have no effect and the stack shrinks to the single 56 by 56 button.
TEST_F(KitTest, WithoutAChatOpenerOnlyTheRefreshShowsAndNothingRipples)
{
    Page page({.reload = FloatingActionButtons::reloadOf({}), .unread = true});
    EXPECT_EQ(page.stack->chatButton(), nullptr);
    EXPECT_EQ(page.stack->ringCount(), 0);
    EXPECT_EQ(page.rings(), nullptr);
    EXPECT_EQ(page.stack->size(), QSize(56, 56));
}

// One counter runs through the whole test: 1 after the click, 2 after the double click, 3 after
// the held key.
TEST_F(KitTest, EachPressOpensTheChatOnceByMouseAndKeyboard)
{
    int opened = 0;
    Page page({.reload = FloatingActionButtons::reloadOf({}), .openChat = [&] { ++opened; }});
    KitTapTarget* chat = page.stack->chatButton();
    QTest::mouseClick(chat, Qt::LeftButton);
    EXPECT_EQ(opened, 1);
    // Starts a new turn, so the double click below is judged as a separate press from the click
    // above.
    test::drainEvents();
    // What a widget receives of a double click: press, release, the double
    // click in place of the second press, release.
    const QPointF at = chat->rect().center();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                              QEvent::MouseButtonRelease}) {
        // A release event reports the buttons still held, which are none, while press and double
        // click report the left one.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, chat->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(chat, &event);
    }
    test::drainEvents();
    EXPECT_EQ(opened, 2) << "a double click is one press";

    // Enter held down: the first press acts, its repeats do not.
    chat->setFocus(Qt::TabFocusReason);
    // Separates the key press from the double click before it, so it can count.
    test::drainEvents();
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(chat, &down);
    for (int i = 0; i < 5; ++i) {
        // The last argument marks the event as auto-repeat; the press above leaves it false and is
        // the one that counts.
        QKeyEvent held(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(chat, &held);
    }
    test::drainEvents();
    EXPECT_EQ(opened, 3);
}

TEST_F(KitTest, ARefreshRestartsTheChatThenReloadsOnceAndIsBusyUntilTheReloadEnds)
{
    QStringList log;
    Reload reload;
    reload.log = &log;
    // Both callbacks write to the same list, so its order proves that the chat restarts before the
    // reload begins.
    Page page({.reload = [&] { return reload.run(); }, .openChat = [] {}, .restartChat = [&] { log << QStringLiteral("restart"); }});
    KitTapTarget* refresh = page.stack->refreshButton();
    QTest::mouseClick(refresh, Qt::LeftButton);
    test::drainEvents();
    EXPECT_EQ(log, (QStringList{QStringLiteral("restart"), QStringLiteral("reload")}));
    EXPECT_TRUE(page.stack->isRefreshing());
    EXPECT_TRUE(refresh->isLoading());

    // Pressed again while the reload runs: nothing more.
    QTest::mouseClick(refresh, Qt::LeftButton);
    // Tries the direct call as well as the mouse, so the busy guard must cover both ways in.
    refresh->activate();
    test::drainEvents();
    EXPECT_EQ(log.size(), 2);

    // Lets the suspended reload finish; until then the stack must stay busy.
    Q_EMIT reload.released();
    test::drainEvents();
    EXPECT_FALSE(page.stack->isRefreshing());
    EXPECT_FALSE(refresh->isLoading());
    QTest::mouseClick(refresh, Qt::LeftButton);
    test::drainEvents();
    // Two more entries, restart and reload, on top of the first two. This second reload is now
    // waiting, and the failure below is applied to it.
    EXPECT_EQ(log.size(), 4) << "ready again once the reload has ended";

    // A reload that fails still ends the busy look.
    reload.fail = true;
    Q_EMIT reload.released();
    test::drainEvents();
    // The exception must not skip the step that ends the busy state.
    EXPECT_FALSE(page.stack->isRefreshing());
}

TEST_F(KitTest, TheStackIsNamedInThePagesLanguageAndStandsAtItsEndCorner)
{
    struct Case {
        bool arabic;
        const char* refresh;
        const char* chat;
    };
    for (const Case& c : {Case{false, "Refresh The Page", "Tickets chat"}, Case{true, "تحديث الصفحة", "محادثة التذاكر"}}) {
        SCOPED_TRACE(c.arabic ? "ar" : "en");
        Page page({.reload = FloatingActionButtons::reloadOf({}), .openChat = [] {}}, c.arabic);
        EXPECT_EQ(page.stack->refreshButton()->accessibleName(), QString::fromUtf8(c.refresh));
        EXPECT_EQ(page.stack->refreshButton()->toolTip(), QString::fromUtf8(c.refresh));
        EXPECT_EQ(page.stack->chatButton()->accessibleName(), QString::fromUtf8(c.chat));
        // The chat above the refresh, 10 apart.
        EXPECT_EQ(page.stack->refreshButton()->geometry().top() - page.stack->chatButton()->geometry().bottom() - 1, 10);
        const QRect at = page.stack->geometry();
        // The host's last row is height - 1, and the margin of 24 is counted up from there. The
        // left edge in Arabic needs no such correction, because columns start at 0.
        EXPECT_EQ(at.bottom(), page.host->height() - 1 - 24);
        if (c.arabic) {
            EXPECT_EQ(at.left(), 24) << "the end corner is the left one in Arabic";
        } else {
            EXPECT_EQ(at.right(), page.host->width() - 1 - 24);
        }
        // The stack stays in its corner when the page is resized.
        page.window.window->resize(700, 500);
        // Lets the resize and the move that follows from it take effect before the position is
        // read again.
        test::drainEvents();
        EXPECT_EQ(page.stack->geometry().bottom(), page.host->height() - 1 - 24);
    }
}

} // namespace
} // namespace zarvo

#include "floating_buttons_test.moc"
