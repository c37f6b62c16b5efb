// The bottom bar's slots and actions by geometry, and the status tabs'
// selection, counts, skeletons and filled form.

#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_status_tabs.h"
#include "ui/widgets/kit_tap_target.h"
#include "ui/widgets/nav/app_bottom_bar.h"
#include "../kit_fixture.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using test::KitTest;
using test::KitWindow;

// Labels run from "Item 0" to "Item n-1", and each tap appends its item's label to `taps`. The
// list is held by pointer, so it must be alive whenever a tap can run. A `selected` outside 0 to
// n-1 marks no item.
QList<AppBottomBarItem> items(int n, int selected, QStringList* taps)
{
    QList<AppBottomBarItem> out;
    for (int i = 0; i < n; ++i) {
        const QString label = QStringLiteral("Item %1").arg(i);
        out << AppBottomBarItem{.icon = AppGlyphs::store(), .label = label, .selected = i == selected,
                                .onTap = [taps, label] { *taps << label; }};
    }
    return out;
}

TEST_F(KitTest, SlotsSplitAroundTheCentreDiscByHalves)
{
    struct Case {
        int n;
        bool center;
        int gapIndex; // the empty share, -1 for none
    };
    // The empty share follows the first half, rounded up: 3 items with a centre give 4 shares with
    // index 2 empty, so two slots stand before the disc and one after; 5 items give 6 shares with
    // index 3 empty.
    for (const Case& c : {Case{3, true, 2}, Case{4, true, 2}, Case{5, true, 3}, Case{4, false, -1}}) {
        KitWindow window(false, false, {500, 300});
        QStringList taps;
        std::optional<AppBottomBarAction> center;
        if (c.center) {
            center = AppBottomBarAction{AppGlyphs::search(), [&taps] { taps << "centre"; }};
        }
        auto* bar = window.add(new AppBottomBar(items(c.n, 0, &taps), center));
        window.column->addStretch(1);
        window.show();
        const QList<QRect> shares = bar->shares();
        ASSERT_EQ(shares.size(), c.n + (c.center ? 1 : 0));
        // The bar's width need not divide evenly by the number of shares, so they may differ by
        // one pixel.
        for (const QRect& share : shares) {
            EXPECT_NEAR(share.width(), shares[0].width(), 1);
        }
        QList<int> used;
        for (KitTapTarget* slot : bar->slots_()) {
            // indexOf matches the whole rectangle, so a slot one pixel off gives -1 and leaves its
            // share unused in the check below.
            used << int(shares.indexOf(slot->geometry()));
        }
        // With a gapIndex of -1 the right side is true for each i, so the bar without a centre
        // must fill all its shares.
        for (int i = 0; i < shares.size(); ++i) {
            EXPECT_EQ(used.contains(i), i != c.gapIndex) << c.n << " " << i;
        }
        EXPECT_EQ(bar->height(), 64 + (c.center ? 10 : 0));
        if (c.center) {
            QTest::mouseClick(bar->centerDisc(), Qt::LeftButton);
            // The list holds this one entry, so the press on the disc ran no item's onTap.
            EXPECT_EQ(taps, QStringList{"centre"});
        }
    }
}

TEST_F(KitTest, TheIndicatorReplacesTheHairlineOnlyWithoutACentre)
{
    KitWindow window;
    QStringList taps;
    auto* plain = window.add(new AppBottomBar(items(3, 1, &taps), std::nullopt, true));
    // Both bars pass true for the indicator and differ only in the centre action, so that action
    // alone turns it off.
    auto* centred = window.add(new AppBottomBar(items(3, 1, &taps), AppBottomBarAction{AppGlyphs::search(), [] {}}, true));
    window.show();
    EXPECT_TRUE(plain->indicatorOn());
    EXPECT_FALSE(centred->indicatorOn());
    // Two more than the 64 that a bar without a centre measures when the indicator is not asked
    // for.
    EXPECT_EQ(plain->height(), 66);
}

TEST_F(KitTest, TheActionsFormLaysOutByCount)
{
    KitWindow window(false, false, {400, 600});
    // Each call makes a new button, because a widget can sit in only one layout at a time.
    auto make = [] { return new AppActionButton({.label = "Act", .onTap = [] {}}); };
    auto* none = window.add(AppBottomBar::actions({}));
    auto* one = window.add(AppBottomBar::actions({make()}));
    QWidget* a = make();
    QWidget* b = make();
    auto* two = window.add(AppBottomBar::actions({a, b}));
    QWidget* main = make();
    QWidget* icon = AppActionButton::icon({.label = "More", .icon = AppGlyphs::copy(), .onTap = [] {}});
    auto* oneRow = window.add(AppBottomBar::actions({main, icon}, true));
    window.column->addStretch(1);
    window.show();
    EXPECT_EQ(none->height(), 0);
    // The 32 is what the bar keeps free beside a single button, both sides together.
    EXPECT_EQ(one->layout()->itemAt(0)->widget()->width(), one->width() - 32);
    EXPECT_NEAR(a->width(), b->width(), 1);
    // QRect::right() is x + width - 1, hence the extra -1: a button at 0 of width 100 has right()
    // 99, and a neighbour at 112 gives 112 - 99 - 1 = 12.
    EXPECT_EQ(b->x() - a->geometry().right() - 1, 12);
    // With the second argument true the two do not share the width evenly, as `a` and `b` do.
    EXPECT_GT(main->width(), icon->width() * 3);
    (void)two;
    (void)oneRow;
}

TEST_F(KitTest, StatusTabsSelectByKeyShowCountsAndIgnoreTheSelectedTab)
{
    KitWindow window;
    QStringList picked;
    auto* tabs = window.add(new AppStatusTabs({{"all", "All", 12}, {"new", "New", 0}, {"done", "Done", std::nullopt}},
                                              "all", [&](const QString& key) { picked << key; }));
    window.show();
    const auto list = tabs->tabs();
    ASSERT_EQ(list.size(), 3);
    // The first click lands on the tab already selected and must report nothing; the second must
    // report its key, so `picked` ends with one entry.
    QTest::mouseClick(list[0], Qt::LeftButton);
    QTest::mouseClick(list[2], Qt::LeftButton);
    EXPECT_EQ(picked, QStringList{"done"});
    EXPECT_EQ(list[0]->focusPolicy(), Qt::NoFocus); // the selected tab is no target
    // A count of 0 still shows; no count shows none.
    EXPECT_EQ(list[1]->accessibleName(), "New 0");
    EXPECT_EQ(list[2]->accessibleName(), "Done");
}

TEST_F(KitTest, TabGoesFromTheControlBeforeScrollingTabsStraightToTheFirstTabItCanChoose)
{
    for (const bool arabic : {false, true}) {
        KitWindow window(arabic);
        auto* before = window.add(new QPushButton(QStringLiteral("Before")));
        auto* tabs = window.add(
            new AppStatusTabs({{"all", "All"}, {"new", "New"}, {"done", "Done"}}, "all", [](const QString&) {}));
        window.show();
        // QApplication::focusWidget() only knows the active window's focus, so the window is made
        // active before the focus is set.
        QApplication::setActiveWindow(window.window.get());
        window.window->activateWindow();
        before->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), before);
        QTest::keyClick(before, Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        // Index 0 is the selected tab, which takes no focus, so the first stop is index 1 in both
        // directions of reading.
        EXPECT_EQ(focused, tabs->tabs().at(1))
            << (arabic ? "Arabic" : "English") << ": Tab stopped on a "
            << (focused ? focused->metaObject()->className() : "nothing");
    }
}

TEST_F(KitTest, LoadingScrollingTabsShowSkeletonsWhileTheFilledFormShowsItsTabs)
{
    KitWindow window;
    // Both widgets pass true as the fourth argument; the fifth decides whether skeletons or the
    // tabs themselves appear.
    auto* loading = window.add(new AppStatusTabs({{"all", "All"}}, "all", {}, true, false));
    auto* filled = window.add(new AppStatusTabs({{"all", "All"}, {"x", "A very long label that must shrink"}}, "all", {},
                                                true, true));
    window.show();
    EXPECT_TRUE(loading->tabs().isEmpty());
    EXPECT_NE(loading->skeletons(), nullptr);
    EXPECT_EQ(filled->tabs().size(), 2);
    // The long label must not make the row taller.
    EXPECT_EQ(filled->height(), 44);
}

TEST_F(KitTest, ArabicTabsReadFromTheRight)
{
    KitWindow window(true);
    auto* tabs = window.add(new AppStatusTabs({{"a", "الكل"}, {"b", "جديد"}}, "a", {}));
    window.show();
    const auto list = tabs->tabs();
    // A widget's own x is relative to its parent, so both corners are mapped to the tabs widget
    // before they are compared.
    EXPECT_GT(list[0]->mapTo(tabs, QPoint()).x(), list[1]->mapTo(tabs, QPoint()).x());
}

} // namespace
} // namespace zarvo
