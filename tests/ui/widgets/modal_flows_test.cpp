// Paged flows, the action sheet, dragging or flicking a sheet away and the header's
// title styles.

#include "core/error/state_error.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/app_modal_header.h"
#include "ui/widgets/app_modal_shell.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/modal_busy_lock.h"
#include "support/virtual_clock.h"
#include "support/wait_for.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

// Switches animations off for a scope. The destructor also runs when a failed ASSERT leaves the
// test early. It sets the switch to false rather than to its former value, so guards must not be
// nested.
struct ReducedMotion {
    ReducedMotion() { AppMotion::setAnimationsDisabled(true); }
    ~ReducedMotion() { AppMotion::setAnimationsDisabled(false); }
};

// A shown and active window with a modal host and a focused input, the state from which a modal is
// opened.
struct Window {
    QWidget window;
    explicit Window(int width = 1300, int height = 800)
    {
        window.resize(width, height);
        auto* opener = new QLineEdit(&window);
        ModalHost::install(&window, true);
        window.show();
        // QApplication::focusWidget() is null while no window is active, and the focus checks
        // below depend on it.
        QApplication::setActiveWindow(&window);
        opener->setFocus();
        // Lets the show and focus events run before the test opens anything.
        test::drainEvents();
    }
    ModalHost* host() { return ModalHost::of(&window); }
};

// The label's minimum height sets how tall the page is, and the input gives it something to hold
// the focus. The page is returned without a parent for the modal to take in.
QWidget* page(const QString& text, int height = 200)
{
    auto* w = new QWidget;
    auto* layout = new QVBoxLayout(w);
    auto* label = new QLabel(text, w);
    label->setMinimumHeight(height);
    layout->addWidget(label);
    layout->addWidget(new QLineEdit(w));
    return w;
}

TEST(ModalFlowsTest, ThePagedTypeFollowsTheShapeAndRefusesAPersistentSheet)
{
    struct Case {
        int width;
        ModalShape shape;
        ModalShape resolved;
        int enterMs;
        bool drags;
    };
    // The adaptive shape turns from bottom sheet to side sheet between 599 and 600. The bottom
    // sheet enters in 350 ms, the others in 300, and only the two sheets can be dragged away.
    const Case cases[] = {
        {599, ModalShape::adaptive, ModalShape::bottomSheet, 350, true},
        {600, ModalShape::adaptive, ModalShape::sideSheet, 300, true},
        {600, ModalShape::dialog, ModalShape::dialog, 300, false},
        {400, ModalShape::alertDialog, ModalShape::alertDialog, 300, false},
    };
    for (const Case& c : cases) {
        // The type is worked out from the window's width, so each case needs a window of its own.
        Window w(c.width);
        const PagedModalType type = AppModal::pagedTypeFor(&w.window, c.shape);
        EXPECT_EQ(type.shape, c.resolved) << c.width;
        EXPECT_EQ(type.enterDuration.count(), c.enterMs) << c.width;
        EXPECT_EQ(type.exitDuration.count(), 250);
        EXPECT_EQ(type.radius, 16);
        EXPECT_EQ(type.dragToDismiss, c.drags) << c.width;
    }

    Window w;
    // Stays false if the refusal comes before the pages are built, so a refused call leaves no
    // page widgets behind.
    bool built = false;
    const ModalPagesBuilder pages = [&](QWidget*) {
        built = true;
        return QList<QWidget*>{page(QStringLiteral("One"))};
    };
    EXPECT_THROW(AppModal::openPagedRaw(&w.window, pages, {ModalShape::persistentSheet, {}, {}, {}}),
                 UnsupportedError);
    // Here the requested shape is allowed but the type builder answers with a persistent sheet, so
    // the check has to look at the resolved type and not only at the argument.
    EXPECT_THROW(AppModal::openPagedRaw(&w.window, pages,
                                        {ModalShape::adaptive,
                                         [](QWidget*) {
                                             PagedModalType type;
                                             type.shape = ModalShape::persistentSheet;
                                             return type;
                                         }, {}, {}}),
                 UnsupportedError);
    EXPECT_FALSE(built);
    EXPECT_EQ(w.host()->openCount(), 0);
}

TEST(ModalFlowsTest, APagedFlowShowsOnePageAtATimeAndReturnsItsValue)
{
    ReducedMotion reduced;
    Window w;
    // Without an active window the focus checks below would fail for a reason that has nothing to
    // do with the flow.
    ASSERT_EQ(QApplication::activeWindow(), &w.window);
    const PagedModalTypeBuilder narrow = [](QWidget*) {
        return PagedModalType::standardDialog(AppPagedDialogType{500, {}});
    };
    // Filled in when the page builder runs, so it is null until the flow has opened.
    QWidget* second = nullptr;
    test::StartedTask<std::optional<QString>> result(AppModal::paged<QString>(
        &w.window,
        [&](QWidget*) {
            second = page(QStringLiteral("Two"), 300);
            return QList<QWidget*>{page(QStringLiteral("One")), second};
        },
        ModalShape::adaptive, std::nullopt, narrow));
    // The route is on the host only after the started task has had its turn.
    test::drainEvents();
    ModalRoute* route = w.host()->top();
    ASSERT_NE(route, nullptr);
    EXPECT_EQ(route->panel()->width(), 500); // the page's own dialog type
    PagedModal* flow = route->panel()->findChild<PagedModal*>();
    ASSERT_NE(flow, nullptr);
    EXPECT_EQ(flow->pageIndex(), 0);
    EXPECT_TRUE(flow->currentPage()->isAncestorOf(QApplication::focusWidget()));
    // At the first page previous() returns false and stays put, as next() does at the last.
    EXPECT_FALSE(flow->previous());
    // Measured before the move: the second page's label is 300 high against 200, so the panel has
    // to grow.
    const int firstHeight = route->panel()->height();
    EXPECT_TRUE(flow->next());
    test::drainEvents();
    EXPECT_EQ(flow->currentPage(), second);
    EXPECT_GT(route->panel()->height(), firstHeight); // the panel follows the taller page
    EXPECT_TRUE(second->isAncestorOf(QApplication::focusWidget()));
    EXPECT_FALSE(flow->next());

    // Closing from a widget inside the page is enough to find the flow it belongs to, and the
    // value reaches the awaiting caller as a QString.
    AppModal::close(second, QStringLiteral("done"));
    ASSERT_TRUE(test::waitUntil([&] { return result.done(); }));
    EXPECT_EQ(result.take(), std::optional<QString>(QStringLiteral("done")));
}

TEST(ModalFlowsTest, ASheetDraggedPastHalfOrFlickedDownClosesElseItSpringsBack)
{
    // Shares are measured from the press, not from the move before: 0.2 then 0.45 means a quarter
    // of the height between the two.
    struct Move {
        double at; // share of the sheet's height below the press
        int ms;    // since the move before
    };
    struct Case {
        const char* name;
        std::vector<Move> moves;
        int heldMs; // still before the release
        bool enableDrag;
        bool busy;
        bool closes;
    };
    // A sheet is a bit over 300 high: a fifth of it in 40 ms is well over
    // 700 px/s, a third in 400 ms well under.
    const std::vector<Move> slowThird{{0.1, 100}, {0.2, 150}, {0.3, 150}};
    // The last step is a quarter of the sheet in 150 ms, a little over 500 px/s. That is too slow
    // for a flick, so the distance alone closes it.
    const std::vector<Move> slowPastHalf{{0.2, 150}, {0.45, 150}, {0.7, 150}};
    // Speed at the release outweighs distance. Going from 0.7 back to 0.55 in 20 ms is upwards at
    // over 2000 px/s, so the sheet stays although it is past half. A pause of 60 ms wipes out a
    // flick's speed.
    const Case cases[] = {
        {"a slow short drag springs back", slowThird, 0, true, false, false},
        {"past half closes", slowPastHalf, 0, true, false, true},
        {"a quick short flick down closes", {{0.1, 20}, {0.2, 20}}, 0, true, false, true},
        {"a flick held still before the release springs back", {{0.1, 20}, {0.2, 20}}, 60, true, false, false},
        {"past half, then flicked back up, stays", {{0.2, 150}, {0.45, 150}, {0.7, 150}, {0.55, 20}}, 0, true, false,
         false},
        {"drag off", slowPastHalf, 0, false, false, false},
        {"busy", {{0.1, 20}, {0.2, 20}}, 0, true, true, false},
    };
    for (const Case& c : cases) {
        ReducedMotion reduced;
        // The drag's speed is measured on this clock. Declared before the window, it outlives the
        // widgets that use it.
        test::VirtualClock clock;
        Window w(500, 800);
        QWidget* content = page(QStringLiteral("Sheet"), 300);
        SheetOptions options;
        options.enableDrag = c.enableDrag;
        test::StartedTask<std::optional<std::any>> result(AppModal::sheet(&w.window, content, options));
        test::drainEvents();
        ModalRoute* route = w.host()->top();
        ASSERT_NE(route, nullptr);
        // Becomes null if the route is deleted, so it is asked first after the release; the raw
        // pointer is used again only where the sheet stays open.
        const QPointer<ModalRoute> guard = route;
        if (c.busy) {
            // Locked after the sheet has opened, so the drag has to respect a lock that arrives
            // late.
            ModalBusyLock::install(content, true);
        }
        // The shares are taken from this height, and a sheet that springs back must match this
        // rectangle exactly.
        const QRect rest = route->panel()->geometry();
        auto* label = content->findChild<QLabel*>();
        const QPoint start = label->rect().center();
        // The label moves with the sheet: each point is fixed on the screen.
        const QPoint startOnScreen = label->mapToGlobal(start);
        // Recomputed for each event because the label has moved meanwhile. With a sheet 320 high,
        // share 0.2 is 64 pixels down the screen; if the label already followed by 32, the point
        // lies only 32 below the start in its own coordinates.
        const auto at = [&](double share) {
            return label->mapFromGlobal(startOnScreen + QPoint(0, int(share * rest.height())));
        };
        QTest::mousePress(label, Qt::LeftButton, {}, start);
        for (const Move& m : c.moves) {
            // Time passes before the move is sent, so each move is stamped the given interval
            // after the one before.
            clock.advance(std::chrono::milliseconds(m.ms));
            QTest::mouseMove(label, at(m.at));
        }
        if (c.enableDrag && !c.busy) {
            EXPECT_GT(route->panel()->y(), rest.y()) << c.name; // follows the pointer
        }
        clock.advance(std::chrono::milliseconds(c.heldMs));
        // Released at the last point, so the release itself adds no travel.
        QTest::mouseRelease(label, Qt::LeftButton, {}, at(c.moves.back().at));
        test::drainEvents();
        // A route that closed may already be deleted.
        EXPECT_EQ(!guard || guard->isClosing(), c.closes) << c.name;
        if (c.closes) {
            ASSERT_TRUE(test::waitUntil([&] { return result.done(); }));
            // A sheet dragged away gives its caller an empty value, the same as any dismissal.
            EXPECT_FALSE(result.take().has_value()) << c.name;
        } else {
            // Under reduced motion the way back takes no time on the clock, so draining the events
            // is enough.
            EXPECT_EQ(route->panel()->geometry(), rest) << c.name;
            // Still open: when the host lets it go, the caller hears "no value".
            w.host()->dismissAll();
            ASSERT_TRUE(test::waitUntil([&] { return result.done(); })) << c.name;
            EXPECT_FALSE(result.take().has_value()) << c.name;
        }
    }
}

TEST(ModalFlowsTest, TheActionSheetListsItsActionsThenCancelAndReturnsTheChoice)
{
    ReducedMotion reduced;
    Window w;
    ActionSheetOptions options;
    options.title = QStringLiteral("Receipt");
    options.message = QStringLiteral("How should it go out?");
    options.actions = {{QStringLiteral("Print"), QStringLiteral("print")},
                       {QStringLiteral("Void"), QStringLiteral("void"), true}};
    options.cancel = ModalAction{QStringLiteral("Cancel"), QStringLiteral("cancel")};
    test::StartedTask<std::optional<QString>> picked(AppModal::actionSheet<QString>(&w.window, options));
    test::drainEvents();
    ModalRoute* route = w.host()->top();
    ASSERT_NE(route, nullptr);
    QStringList order;
    // findChildren follows the object tree, so this list also shows that index 1, clicked below,
    // is "Void".
    for (QAbstractButton* b : route->panel()->findChildren<QAbstractButton*>()) {
        order << b->text();
    }
    EXPECT_EQ(order, (QStringList{QStringLiteral("Print"), QStringLiteral("Void"), QStringLiteral("Cancel")}));
    // QRect::bottom() is the last row inside the rectangle, so a panel touching the edge of a
    // window 800 high ends at 799.
    EXPECT_GE(route->panel()->geometry().bottom(), w.window.height() - 1); // rises from the bottom
    route->panel()->findChildren<QAbstractButton*>()[1]->click();
    ASSERT_TRUE(test::waitUntil([&] { return picked.done(); }));
    EXPECT_EQ(picked.take(), std::optional<QString>(QStringLiteral("void")));

    test::StartedTask<std::optional<QString>> dismissed(AppModal::actionSheet<QString>(&w.window, options));
    test::drainEvents();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_TRUE(test::waitUntil([&] { return dismissed.done(); }));
    // Escape gives no value at all, which a caller can tell apart from the "cancel" value of the
    // Cancel button.
    EXPECT_FALSE(dismissed.take().has_value());
}

TEST(ModalFlowsTest, HeaderTitlesTakeTheirStyleFromTheCallSiteTheFrameOrTheHost)
{
    Window w;
    const TextTheme text = textTheme(&w.window);
    const TextStyle frame = text.titleMedium().withWeight(500);
    const TextStyle host = text.labelLarge().withWeight(800);
    const TextStyle own = text.headlineSmall();
    struct Case {
        const char* name;
        ModalHeaderLeading leading;
        std::optional<TextStyle> style;
        bool inShell;
        TextStyle expected;
        int maxLines;
    };
    // A style from the call site wins, then the accent frame's own, then the shell's. A header
    // alone gets one line, one in a shell gets two.
    const Case cases[] = {
        {"accent alone", ModalHeaderLeading::accent, std::nullopt, false, frame, 1},
        {"accent in a shell", ModalHeaderLeading::accent, std::nullopt, true, frame, 2},
        {"plain in a shell", ModalHeaderLeading::none, std::nullopt, true, host, 2},
        {"own style in a shell", ModalHeaderLeading::none, own, true, own, 2},
    };
    for (const Case& c : cases) {
        AppModalHeaderOptions header;
        header.title = QStringLiteral("Close the till for the evening shift and count the drawer");
        header.leading = c.leading;
        header.titleStyle = c.style;
        AppModalHeader* made = nullptr;
        // Holds either the shell or the bare header, while made points to the header in it.
        // Deleting the owner at the end of each round also takes it out of the window's children.
        std::unique_ptr<QWidget> owner;
        if (c.inShell) {
            AppModalShellOptions shell;
            shell.header = header;
            shell.content = new QLabel(QStringLiteral("Body"));
            owner = std::make_unique<AppModalShell>(std::move(shell), &w.window);
            made = owner->findChild<AppModalHeader*>();
        } else {
            owner = std::make_unique<AppModalHeader>(header, &w.window);
            made = static_cast<AppModalHeader*>(owner.get());
        }
        ASSERT_NE(made, nullptr) << c.name;
        EXPECT_EQ(made->titleStyle(), c.expected) << c.name;
        // An unset limit counts as one line.
        EXPECT_EQ(made->options().maxLines.value_or(1), c.maxLines) << c.name;
        // At 220 wide the title needs more lines than either limit allows, so each case must end
        // in an ellipsis.
        owner->resize(220, 200);
        owner->show();
        // The label has its final width only after layout, and the height below is measured for
        // that width.
        test::drainEvents();
        const QFontMetrics metrics(made->titleLabel()->font());
        // Never more lines than allowed (and the room kept for their ink),
        // ellipsised at the end.
        const QMargins ink = made->titleLabel()->contentsMargins();
        EXPECT_LE(made->titleLabel()->heightForWidth(made->titleLabel()->width()),
                  metrics.lineSpacing() * c.maxLines + ink.top() + ink.bottom() + 2)
            << c.name;
        EXPECT_TRUE(made->titleLabel()->text().endsWith(u'…')) << c.name;
    }

    AppModalHeaderOptions highlighted;
    highlighted.title = QStringLiteral("Close the till");
    highlighted.titleHighlightWords = 1;
    AppModalHeader twoTone(highlighted, &w.window);
    // With highlighted words the title is a two-tone heading and titleLabel() is null, so code
    // that handles both kinds has to go through titleWidget().
    EXPECT_EQ(twoTone.titleLabel(), nullptr);
    EXPECT_NE(qobject_cast<AppTwoToneHeading*>(twoTone.titleWidget()), nullptr);
}

} // namespace
} // namespace zarvo
