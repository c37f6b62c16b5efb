// The split view and the draggable sheet: pane widths from flex or a fixed
// width in both directions, the master-detail paddings, the start pane's
// heading, and a sheet that folds by its size, closes the keyboard when it
// moves down, and keeps its chevron where a toggle sends it.

#include "ui/layout/app_tokens.h"
#include "ui/widgets/desktop_split_view.h"
#include "ui/widgets/draggable_sheet_layout.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/kit_tap_target.h"
#include "kit_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

namespace zarvo {
namespace {

using namespace std::chrono_literals;

// Adds only a suite name. The clock that the tests advance comes from the base fixture.
class SplitSheetTest : public test::KitTest {};

TEST_F(SplitSheetTest, PanesShareTheWidthByFlexOrKeepAFixedEndWidthInBothDirections)
{
    struct Case {
        // When set, the end pane takes exactly this width and both flex values are ignored: 984 -
        // 300 = 684 for the start pane, whether the right flex is 5 or 0. Without it, 2 to 1
        // splits 984 into 656 and 328.
        std::optional<double> rightPaneWidth;
        int leftFlex, rightFlex;
        int left, right;
    };
    // 1000 wide, a gap of 16: 984 to share.
    for (const Case& c : {Case{std::nullopt, 2, 1, 656, 328}, Case{300.0, 2, 5, 684, 300}, Case{300.0, 1, 0, 684, 300}}) {
        for (bool arabic : {false, true}) {
            test::KitWindow w(arabic, false, QSize(1000, 600));
            // The column's own margins would come off the 1000 that the expected widths are worked
            // out from.
            w.column->setContentsMargins(0, 0, 0, 0);
            auto* view = w.add(new DesktopSplitView({.leftChild = new QWidget, .rightChild = new QWidget,
                                                     .leftFlex = c.leftFlex, .rightFlex = c.rightFlex,
                                                     .rightPaneWidth = c.rightPaneWidth}));
            w.show();
            const QRect left = view->leftPane()->geometry();
            const QRect right = view->rightPane()->geometry();
            EXPECT_EQ(left.width(), c.left);
            EXPECT_EQ(right.width(), c.right);
            // The start pane stands at the reading start: on the right in Arabic.
            EXPECT_EQ(arabic ? left.right() : left.left(), arabic ? 999 : 0);
            // QRect::right() is the last pixel inside, not the edge after it, hence the extra 1.
            // For 656 and 328 left to right: 672 - 655 - 1 = 16. The same rule makes the far edge
            // 999 above.
            EXPECT_EQ(arabic ? left.left() - right.right() - 1 : right.left() - left.right() - 1, 16);
        }
    }
}

TEST_F(SplitSheetTest, TheStartPaneShowsItsTitleInCapitalsUnlessAHeaderIsGiven)
{
    test::KitWindow w;
    auto* titled = w.add(new DesktopSplitView({.leftChild = new QWidget, .rightChild = new QWidget,
                                               .leftTitle = QStringLiteral("Orders")}));
    auto* header = new QLabel(QStringLiteral("custom"));
    // Title and header are both given here: the header wins and no title label is made at all,
    // which is why the pointer is null below rather than the label hidden.
    auto* headed = w.add(new DesktopSplitView({.leftChild = new QWidget, .rightChild = new QWidget,
                                               .leftTitle = QStringLiteral("Orders"), .leftHeader = header}));
    auto* bare = w.add(new DesktopSplitView({.leftChild = new QWidget, .rightChild = new QWidget}));
    w.show();
    ASSERT_NE(titled->leftTitleLabel(), nullptr);
    // The label's text carries a leading space before the capitals, so a comparison with the bare
    // word would fail.
    EXPECT_EQ(titled->leftTitleLabel()->fullText(), QStringLiteral(" ORDERS"));
    EXPECT_EQ(headed->leftTitleLabel(), nullptr);
    EXPECT_TRUE(headed->leftPane()->isAncestorOf(header));
    EXPECT_EQ(bare->leftTitleLabel(), nullptr);
}

// The expected margins are sums of margin and padding. For the start pane, left and right are 20 +
// 15 = 35, the top is 10 + 15 = 25 and the bottom 10 + 4 = 14.
TEST_F(SplitSheetTest, MasterDetailPadsTheEndPaneByDefaultOrAsGiven)
{
    test::KitWindow w;
    auto* fallback = w.add(DesktopSplitView::masterDetail(w.window.get(), {.leftChild = new QWidget,
                                                                           .rightChild = new QWidget}));
    auto* given = w.add(DesktopSplitView::masterDetail(w.window.get(), {.leftChild = new QWidget,
                                                                        .rightChild = new QWidget,
                                                                        .rightPanePadding = EdgeInsets::all(8)}));
    w.show();
    // The end pane's margin is 2 on top only.
    EXPECT_EQ(fallback->rightPane()->layout()->contentsMargins(), QMargins(32, 26, 32, 24));
    // Padding 8 on each side plus the top margin of 2 gives 10 there. The default works the same
    // way: 24 + 2 = 26.
    EXPECT_EQ(given->rightPane()->layout()->contentsMargins(), QMargins(8, 10, 8, 8));
    // The start pane: margin 20/10 around padding 15, 15, 15, 4.
    EXPECT_EQ(fallback->leftPane()->layout()->contentsMargins(), QMargins(35, 25, 35, 14));
    EXPECT_FALSE(fallback->leftPane()->decoration().border.isValid());
    EXPECT_TRUE(fallback->rightPane()->decoration().border.isValid());
}

// A sheet over a static text field, with a record of each content build. The controller is
// declared before the window and so outlives it, as the sheet in that window holds a pointer to
// it.
struct SheetWindow {
    // At 1000 high, a sheet size reads straight as pixels: 0.6 is 600, and a drag of 250 changes
    // the size by 0.25. Pass false to leave the sheet unshown and its controller unattached.
    explicit SheetWindow(bool show = true) : window(false, false, QSize(400, 1000))
    {
        window.column->setContentsMargins(0, 0, 0, 0);
        auto* ground = new QWidget;
        field = new QLineEdit(ground);
        field->setGeometry(10, 10, 200, 30);
        sheet = window.add(new DraggableSheetLayout({.draggableController = &controller, .staticContent = ground,
                                                     .sheetContentBuilder = [this](QWidget*, QScrollArea*, bool expanded) {
                                                         // The same label is handed back on each build; only
                                                         // the flag is noted, so the list tells how often and
                                                         // in which state the content was asked for.
                                                         builtWith << expanded;
                                                         return content;
                                                     }}));
        if (show) {
            window.show();
            // A widget gets keyboard focus only in the active window, so focusField depends on
            // this.
            window.window->activateWindow();
        }
    }
    void focusField()
    {
        field->setFocus();
        // An ASSERT in a helper leaves only the helper. The test goes on after a failure here,
        // though it is marked as failed.
        ASSERT_TRUE(field->hasFocus());
    }
    DraggableSheetController controller;
    test::KitWindow window;
    QLineEdit* field = nullptr;
    QWidget* content = new QLabel(QStringLiteral("content"));
    DraggableSheetLayout* sheet = nullptr;
    QList<bool> builtWith;
};

TEST_F(SplitSheetTest, MovingTheSheetDownClosesTheKeyboardAndItFoldsBelowSixTenths)
{
    SheetWindow w;
    ASSERT_TRUE(w.controller.isAttached());
    EXPECT_DOUBLE_EQ(w.controller.size(), 0.6);
    EXPECT_EQ(w.sheet->sheet()->height(), 600);
    // The sheet starts at exactly 0.6 and counts as folded there.
    EXPECT_FALSE(w.sheet->isExpanded());
    w.controller.jumpTo(0.95);
    EXPECT_TRUE(w.sheet->isExpanded());
    EXPECT_EQ(w.builtWith.last(), true);

    // A drag on the strip from 0.95 down to 0.7.
    w.focusField();
    QWidget* face = w.sheet->sheet();
    const QPoint from(5, 5);
    // Positions are given in the sheet's own coordinates. The events go straight to the sheet,
    // past the platform's input queue, so each one is handled before the next line runs.
    auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, face->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(face, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    send(QEvent::MouseMove, from + QPoint(0, 250), Qt::LeftButton);
    // 0.95 - 250 / 1000 = 0.7, still above the fold limit.
    EXPECT_NEAR(w.controller.size(), 0.7, 1e-9);
    EXPECT_FALSE(w.field->hasFocus()) << "the sheet moved down: the keyboard goes";
    EXPECT_TRUE(w.sheet->isExpanded());
    // The distance counts from the press, not from the last move: 0.95 - 0.4 = 0.55, which is
    // under 0.6.
    send(QEvent::MouseMove, from + QPoint(0, 400), Qt::LeftButton);
    EXPECT_FALSE(w.sheet->isExpanded());
    // Let go at 0.55: it comes to rest at the nearer end.
    send(QEvent::MouseButtonRelease, from + QPoint(0, 400), Qt::NoButton);
    // The release starts an animation, so the resting size can be read only after time has passed.
    clock.advance(400ms);
    EXPECT_DOUBLE_EQ(w.controller.size(), DraggableSheetLayout::kMinSize);

    // Moving up leaves the keyboard alone.
    w.focusField();
    // The sheet rests at its smallest size, so 0.8 is a move up.
    w.controller.jumpTo(0.8);
    EXPECT_TRUE(w.field->hasFocus());
}

TEST_F(SplitSheetTest, TappingTheStripBeforeTheSheetIsShownOnlyClosesTheKeyboard)
{
    // The focus sits in a separate window, which shows that toggle() clears it wherever it is and
    // not only in the sheet's own content.
    test::KitWindow other;
    auto* field = other.add(new QLineEdit);
    other.show();
    other.window->activateWindow();
    field->setFocus();
    SheetWindow w(false);
    w.sheet->toggle();
    EXPECT_FALSE(field->hasFocus());
    EXPECT_FALSE(w.controller.isAttached());
    EXPECT_FALSE(w.sheet->isExpanded());
    // A controller without a shown sheet reports 0, not the opening size of 0.6.
    EXPECT_DOUBLE_EQ(w.controller.size(), 0);
}

TEST_F(SplitSheetTest, TappingTheStripUnfoldsAtOnceAndTheChevronHoldsThroughTheAnimation)
{
    SheetWindow w;
    w.controller.jumpTo(0.5);
    ASSERT_FALSE(w.sheet->isExpanded());
    QTest::mouseClick(w.sheet->toggleButton(), Qt::LeftButton);
    EXPECT_TRUE(w.sheet->isExpanded()) << "flipped before the sheet moves";
    EXPECT_EQ(w.sheet->toggleButton()->expandedState(), std::optional<bool>(true));
    clock.advance(48ms);
    // 48 ms lands part of the way from 0.5 to 0.95, still below the fold limit. Were the state
    // taken from the size alone, the sheet would read as folded here.
    EXPECT_LT(w.controller.size(), 0.6);
    EXPECT_GT(w.controller.size(), 0.5);
    EXPECT_TRUE(w.sheet->isExpanded()) << "passing below 0.6 on the way up does not fold it back";
    clock.advance(300ms);
    EXPECT_DOUBLE_EQ(w.controller.size(), 0.95);
    EXPECT_TRUE(w.sheet->isExpanded());
    // Folding, without motion, lands at once.
    AppMotion::setAnimationsDisabled(true);
    // No clock advance follows: with animations off, the new size must be in place when activate()
    // returns.
    w.sheet->toggleButton()->activate();
    EXPECT_DOUBLE_EQ(w.controller.size(), 0.5);
    EXPECT_FALSE(w.sheet->isExpanded());
    // The content was asked for again whenever the fold changed.
    EXPECT_EQ(w.builtWith, (QList<bool>{false, true, false}));
}

} // namespace
} // namespace zarvo
