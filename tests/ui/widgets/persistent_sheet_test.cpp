// The in-page sheet: its peek size, the collapsed bar that takes the
// header's place, toggling, and its count pill.

#include "ui/layout/app_tokens.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/app_persistent_sheet.h"
#include "ui/widgets/app_pill.h"
#include "support/virtual_clock.h"
#include "support/wait_for.h"

#include <QAbstractButton>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

struct SheetReducedMotion {
    SheetReducedMotion() { AppMotion::setAnimationsDisabled(true); }
    ~SheetReducedMotion() { AppMotion::setAnimationsDisabled(false); }
};

AppPersistentSheetOptions scanned(std::optional<int> count)
{
    AppPersistentSheetOptions o;
    o.title = QStringLiteral("Scanned codes");
    o.subtitle = QStringLiteral("Scanning continues — every new code is added here automatically");
    o.count = count;
    o.collapsedBuilder = [](QWidget*) { return new QLabel(QStringLiteral("3 codes")); };
    o.contentBuilder = [](QWidget*) { return new QLabel(QStringLiteral("list")); };
    return o;
}

TEST(PersistentSheetTest, ThePeekSizeComesFromThePeekHeightWhenThereIsRoom)
{
    AppPersistentSheetOptions o;
    o.peekHeight = 150;
    const struct {
        double available;
        double peek;
    } cases[] = {{800, 150.0 / 800}, {100, 0.85}, {0, 0.26}};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(AppPersistentSheet::peekSizeFor(o, c.available), c.peek) << c.available;
    }
    o.peekHeight.reset();
    EXPECT_DOUBLE_EQ(AppPersistentSheet::peekSizeFor(o, 800), 0.26);
}

TEST(PersistentSheetTest, ItTogglesBetweenPeekAndFullAndTheCollapsedBarFollowsItsSize)
{
    SheetReducedMotion reduced;
    QWidget page;
    page.resize(600, 800);
    AppPersistentSheet* sheet = AppModal::persistentSheet(scanned(std::nullopt), &page);
    page.show();
    test::drainEvents();
    EXPECT_TRUE(sheet->isCollapsed());
    EXPECT_EQ(sheet->height(), 150);
    EXPECT_EQ(sheet->geometry().bottom(), 799);
    EXPECT_TRUE(sheet->collapsedBar()->isVisible());
    EXPECT_FALSE(sheet->header()->isVisible());

    QTest::mouseClick(sheet->dragHandle(), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(sheet->size(), 0.85);
    EXPECT_FALSE(sheet->isCollapsed());
    EXPECT_TRUE(sheet->header()->isVisible());
    EXPECT_FALSE(sheet->collapsedBar()->isVisible());
    static_cast<QAbstractButton*>(sheet->closeButton())->click();
    EXPECT_TRUE(sheet->isCollapsed());
    QTest::mouseClick(sheet->collapsedBar(), Qt::LeftButton);
    EXPECT_FALSE(sheet->isCollapsed());

    // Within 0.005 above the peek counts as collapsed.
    const double peek = sheet->peekSize();
    sheet->jumpTo(peek + 0.004);
    EXPECT_TRUE(sheet->isCollapsed());
    sheet->jumpTo(peek + 0.006);
    EXPECT_FALSE(sheet->isCollapsed());

    // A drag up that ends nearer the top snaps open; one near the peek
    // snaps back.
    sheet->jumpTo(peek);
    QWidget* handle = sheet->dragHandle();
    const QPoint at = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, {}, at);
    QTest::mouseMove(handle, at + QPoint(0, -10));
    QTest::mouseMove(handle, at + QPoint(0, -500));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, at + QPoint(0, -500));
    test::drainEvents();
    EXPECT_DOUBLE_EQ(sheet->size(), 0.85);
}

void dragBy(QWidget* on, int dy)
{
    const QPoint at = on->rect().center();
    QTest::mousePress(on, Qt::LeftButton, {}, at);
    QTest::mouseMove(on, at + QPoint(0, dy / 4));
    QTest::mouseMove(on, at + QPoint(0, dy));
    QTest::mouseRelease(on, Qt::LeftButton, {}, at + QPoint(0, dy));
    test::drainEvents();
}

TEST(PersistentSheetTest, DraggingAScrollingContentDragsTheSheetUntilItIsOpen)
{
    SheetReducedMotion reduced;
    QWidget page;
    page.resize(600, 800);
    AppPersistentSheetOptions o = scanned(std::nullopt);
    o.collapsedBuilder = {};
    QListWidget* list = nullptr;
    o.contentBuilder = [&list](QWidget*) {
        list = new QListWidget;
        for (int i = 0; i < 200; ++i) {
            list->addItem(QStringLiteral("Code %1").arg(i));
        }
        return list;
    };
    AppPersistentSheet* sheet = AppModal::persistentSheet(std::move(o), &page);
    page.show();
    test::drainEvents();
    ASSERT_TRUE(sheet->isCollapsed());
    // GIVEN a collapsed sheet, WHEN its list is dragged up THEN the sheet opens.
    dragBy(list->viewport(), -400);
    EXPECT_DOUBLE_EQ(sheet->size(), 0.85);
    EXPECT_EQ(list->verticalScrollBar()->value(), 0);
    // An open sheet whose list is scrolled down lets the list have the drag.
    list->verticalScrollBar()->setValue(300);
    dragBy(list->viewport(), 300);
    EXPECT_DOUBLE_EQ(sheet->size(), 0.85);
    // From the list's top, a drag down brings the sheet down.
    list->verticalScrollBar()->setValue(0);
    dragBy(list->viewport(), 500);
    EXPECT_TRUE(sheet->isCollapsed());
}

TEST(PersistentSheetTest, APeekLowerThanTheHeaderShowsItsTopAndSqueezesNothing)
{
    SheetReducedMotion reduced;
    QWidget page;
    page.resize(600, 400);
    AppPersistentSheetOptions o = scanned(7);
    o.collapsedBuilder = {};
    o.peekHeight = 40;
    auto* sheet = new AppPersistentSheet(std::move(o), &page);
    page.show();
    test::drainEvents();
    ASSERT_TRUE(sheet->isCollapsed());
    // 40 px show above the page's bottom edge; the rest hangs below it.
    EXPECT_EQ(sheet->geometry().top(), 360);
    EXPECT_GE(sheet->header()->height(), sheet->header()->minimumSizeHint().height());
    EXPECT_GE(sheet->countPill()->height(), sheet->countPill()->minimumSizeHint().height());
    // Open, it is its share of the page again.
    sheet->jumpTo(0.85);
    EXPECT_EQ(sheet->geometry(), QRect(0, 60, 600, 340));
}

TEST(PersistentSheetTest, ACollapsedSheetKeepsItsPeekHeightAsItsParentChangesSize)
{
    // GIVEN a sheet peeking 150 from a page 400 high (a share of 0.375)
    SheetReducedMotion reduced;
    QWidget page;
    page.resize(600, 400);
    AppPersistentSheet* sheet = AppModal::persistentSheet(scanned(3), &page);
    page.show();
    test::drainEvents();
    ASSERT_TRUE(sheet->isCollapsed());
    ASSERT_EQ(sheet->geometry(), QRect(0, 250, 600, 150));
    // WHEN the page grows and shrinks THEN it still peeks 150, collapsed,
    // with its collapsed bar
    for (const int h : {900, 1200, 500, 900}) {
        page.resize(600, h);
        test::drainEvents();
        EXPECT_TRUE(sheet->isCollapsed()) << h;
        EXPECT_EQ(sheet->geometry(), QRect(0, h - 150, 600, 150)) << h;
        EXPECT_TRUE(sheet->collapsedBar()->isVisible()) << h;
    }
    // An open sheet keeps its share of the height.
    sheet->jumpTo(0.85);
    page.resize(600, 1000);
    test::drainEvents();
    EXPECT_FALSE(sheet->isCollapsed());
    EXPECT_EQ(sheet->geometry(), QRect(0, 150, 600, 850));
}

TEST(PersistentSheetTest, ASheetCollapsingWhileItsParentGrowsEndsAtItsPeekHeight)
{
    using namespace std::chrono_literals;
    test::VirtualClock clock;
    QWidget page;
    page.resize(600, 400);
    AppPersistentSheet* sheet = AppModal::persistentSheet(scanned(std::nullopt), &page);
    page.show();
    test::drainEvents();
    sheet->jumpTo(0.85);
    // GIVEN a sheet on its way down
    sheet->collapse();
    clock.advance(100ms);
    test::drainEvents();
    ASSERT_FALSE(sheet->isCollapsed());
    // WHEN the page grows before it arrives THEN it comes to rest 150 high
    page.resize(600, 1000);
    test::drainEvents();
    clock.advance(1s);
    test::drainEvents();
    EXPECT_TRUE(sheet->isCollapsed());
    EXPECT_EQ(sheet->geometry(), QRect(0, 850, 600, 150));
}

TEST(PersistentSheetTest, TheCountShowsInAPillEvenAtZero)
{
    QWidget page;
    page.resize(600, 800);
    AppPersistentSheet* sheet = AppModal::persistentSheet(scanned(0), &page);
    ASSERT_NE(sheet->countPill(), nullptr);
    EXPECT_EQ(sheet->countPill()->findChild<QLabel*>()->text(), QStringLiteral("0"));
    sheet->setCount(std::nullopt);
    EXPECT_EQ(sheet->countPill(), nullptr);
}

} // namespace
} // namespace zarvo
