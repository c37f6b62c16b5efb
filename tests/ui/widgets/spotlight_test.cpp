// The spotlight: placed over its anchor and kept 16 inside the window, it
// counts as an open modal, and only its content closes it.

#include "core/routing/modal_route_watcher.h"
#include "ui/layout/app_tokens.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/app_spotlight.h"
#include "support/wait_for.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

TEST(SpotlightTest, ItSitsOverItsAnchorAndOnlyItsContentClosesIt)
{
    // Without animations, opening and closing are complete once the events are drained, so no
    // clock is needed.
    AppMotion::setAnimationsDisabled(true);
    QWidget window;
    window.resize(1000, 800);
    ModalHost::install(&window, true);
    auto* card = new QLabel(QStringLiteral("Order 12"), &window);
    card->setGeometry(900, 700, 200, 80); // runs past the right edge
    window.show();
    QApplication::setActiveWindow(&window);
    // The count is shared by the whole process, so the test compares with the value it found
    // rather than with 0.
    const int base = ModalRouteWatcher::open();

    auto* content = new QLabel(QStringLiteral("Edit order 12"));
    content->setMinimumHeight(120);
    test::StartedTask<void> shown(AppSpotlight::show(card, content));
    test::drainEvents();
    ModalRoute* route = ModalHost::of(&window)->top();
    ASSERT_NE(route, nullptr);
    EXPECT_EQ(route->kind(), ModalRouteKind::spotlight);
    EXPECT_EQ(ModalRouteWatcher::open(), base + 1);
    const QRect placed = route->panel()->geometry();
    EXPECT_EQ(placed.width(), 200);
    // The anchor runs from 900 to 1100. The panel keeps its width of 200 and moves left instead,
    // to 784 up to 984, which leaves the 16 free.
    EXPECT_EQ(placed.right() + 1, 1000 - 16);
    EXPECT_EQ(placed.bottom() + 1, 800 - 16);

    // The key goes where a user's would, to the focused widget, or to the panel if nothing has
    // focus.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : route->panel(), Qt::Key_Escape);
    // The corner (5, 5) lies far from the panel, so this is a click outside the content.
    QTest::mouseClick(route->barrier(), Qt::LeftButton, {}, QPoint(5, 5));
    test::drainEvents();
    EXPECT_FALSE(route->isClosing());
    EXPECT_FALSE(shown.done());

    // The content alone is enough to name the modal to close; the task from show() then finishes.
    AppModal::dismiss(content);
    test::drainEvents();
    EXPECT_TRUE(shown.done());
    EXPECT_EQ(ModalRouteWatcher::open(), base);
    AppMotion::setAnimationsDisabled(false);
}

} // namespace
} // namespace zarvo
