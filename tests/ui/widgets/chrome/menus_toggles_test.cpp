// Menus by mouse and keyboard, the pill toggle's corners, slide-to-confirm
// at the edge of its threshold in both directions, the icon group and the
// header layouts.

#include "ui/extensions/context_extension.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/app_page_header.h"
#include "ui/widgets/buttons/app_buttons.h"
#include "ui/widgets/buttons/app_menus.h"
#include "ui/widgets/buttons/app_toggles.h"
#include "ui/widgets/modal_busy_lock.h"
#include "../kit_fixture.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using test::KitTest;
using test::KitWindow;

// Puts menus, toggles, sliders and headers into a test window, drives them with mouse and key
// events, and checks geometry, state and the calls they make. Callbacks write into locals of the
// test, such as this log, through captured references, so the locals must live as long as taps can
// arrive. Positions are read after the window is shown, because the layouts have not placed
// anything before that. Where a menu has to close or a lock has to lift, the event queue is
// drained before the result is read. Direction tests repeat the same steps in left-to-right and
// right-to-left windows.
struct MenuLog {
    QStringList selected, removed;
};

// The last flag of an item says whether it can be removed, so t1 and t2 can and t3 cannot. The
// selected id is passed on unchecked, which lets a test pass one that matches no item.
AppMenuButton<QString>* menuButton(KitWindow& window, MenuLog& log, std::optional<QString> selected,
                                   bool withRemove = true)
{
    AppMenuButton<QString>::TypedArgs args;
    args.items = {{"t1", "Tab one", true}, {"t2", "Tab two", true}, {"t3", "Tab three", false}};
    args.selected = selected;
    args.onSelected = [&log](const QString& v) { log.selected << v; };
    // Without this callback the menu shows no remove marks, even on items flagged as removable.
    if (withRemove) {
        args.onRemove = [&log](const QString& v) { log.removed << v; };
    }
    args.width = 200;
    return window.add(new AppMenuButton<QString>(args));
}

// Keeps the order of the menu's rows but drops those that are not tap targets, so an index here
// matches rows() only while nothing has been dropped.
QList<KitTapTarget*> rowsOf(AnchoredMenu* menu)
{
    QList<KitTapTarget*> rows;
    for (QWidget* w : menu->rows()) {
        if (auto* t = qobject_cast<KitTapTarget*>(w)) {
            rows << t;
        }
    }
    return rows;
}

TEST_F(KitTest, TheTriggerShowsTheSelectedLabelOrADashAndNoItemsTakeNoSpace)
{
    KitWindow window;
    MenuLog log;
    EXPECT_EQ(menuButton(window, log, "t2")->shownValue(), "Tab two");
    // An id that matches no item shows the same dash as no selection at all.
    EXPECT_EQ(menuButton(window, log, "zz")->shownValue(), QStringLiteral("—"));
    EXPECT_EQ(menuButton(window, log, std::nullopt)->shownValue(), QStringLiteral("—"));
    auto* empty = window.add(new AppMenuButton<QString>({.items = {}, .onSelected = [](const QString&) {}}));
    window.show();
    EXPECT_EQ(empty->size(), QSize(0, 0));
}

// In an Arabic program the painter takes the application's right-to-left
// direction; the trigger's label still starts at its right, beside no
// chevron, and at its left in English.
TEST_F(KitTest, TheTriggersLabelStartsAtTheReadingStartUnderTheProgramsDirection)
{
    for (const bool arabic : {false, true}) {
        // Saved and put back around each pass because the locale belongs to the program. The inner
        // block destroys the window before the locale changes back.
        const QLocale previous = ApplicationScopes::locale();
        ApplicationScopes::setLocale(arabic ? QLocale(QLocale::Arabic) : QLocale(QLocale::English));
        {
            KitWindow window(arabic);
            MenuLog log;
            AppMenuButton<QString>* button = menuButton(window, log, "t2");
            window.show();
            const QImage image = button->grab().toImage();
            // Columns holding the label's dark ink (not the pale border).
            int first = -1;
            int last = -1;
            // Skips 4 px at each edge to keep the border out, and counts a column once it has one
            // pixel darker than grey 140. The first hit stays in first, while last moves on with
            // each further hit. In an image 200 px wide, Arabic ink must reach beyond column 150
            // and English ink must begin before column 50.
            for (int x = 4; x < image.width() - 4; ++x) {
                for (int y = 4; y < image.height() - 4; ++y) {
                    if (qGray(image.pixel(x, y)) < 140) {
                        first = first < 0 ? x : first;
                        last = x;
                        break;
                    }
                }
            }
            // With no ink found first is still -1, which would pass the English check below, so a
            // blank label has to fail here.
            ASSERT_GE(first, 0) << (arabic ? "ar" : "en");
            if (arabic) {
                EXPECT_GT(last, image.width() * 3 / 4) << "the label ends at the trigger's right";
            } else {
                EXPECT_LT(first, image.width() / 4) << "the label starts at the trigger's left";
            }
        }
        ApplicationScopes::setLocale(previous);
    }
}

TEST_F(KitTest, ChoosingReFiresTheSelectedValueAndRemovingCallsOnlyOnRemove)
{
    KitWindow window(false, false, {600, 600});
    MenuLog log;
    auto* button = menuButton(window, log, "t1");
    // The stretch holds the button at the top and leaves the rest of the 600 px window free for
    // the menu to open below it.
    window.column->addStretch(1);
    window.show();
    QTest::mouseClick(button->trigger(), Qt::LeftButton);
    ASSERT_NE(button->menu(), nullptr);
    EXPECT_EQ(button->menu()->width(), button->trigger()->width());
    // The menu's y is in window coordinates, so the trigger's top is mapped to the window first. A
    // trigger at y 10 gives a menu at y 50.
    EXPECT_EQ(button->menu()->y(), button->trigger()->mapTo(window.window.get(), QPoint(0, 0)).y() + 36 + 4);
    // The rows: each removable row carries its mark.
    const auto rows = rowsOf(button->menu());
    ASSERT_EQ(rows.size(), 3);
    QTest::mouseClick(rows[0], Qt::LeftButton, {}, QPoint(20, 10));
    test::drainEvents();
    EXPECT_EQ(log.selected, QStringList{"t1"}); // the selected value again
    // The menu reads as null once closed, so rows taken from it earlier must not be used from here
    // on; the next opening fetches its own marks.
    EXPECT_EQ(button->menu(), nullptr);

    QTest::mouseClick(button->trigger(), Qt::LeftButton);
    auto marks = button->menu()->findChildren<KitGlyphButton*>();
    ASSERT_EQ(marks.size(), 2); // t3 is not removable
    // Index 1 is the mark of t2, as the marks follow the item order. The tap must reach the mark
    // and not the row beneath it: the list of selected values keeps its single entry from the
    // first opening.
    QTest::mouseClick(marks[1], Qt::LeftButton);
    test::drainEvents();
    EXPECT_EQ(log.removed, QStringList{"t2"});
    EXPECT_EQ(log.selected, QStringList{"t1"});
}

TEST_F(KitTest, WithoutOnRemoveNoRowShowsARemoveMark)
{
    KitWindow window(false, false, {600, 600});
    MenuLog log;
    auto* button = menuButton(window, log, "t1", false);
    window.column->addStretch(1);
    window.show();
    QTest::mouseClick(button->trigger(), Qt::LeftButton);
    EXPECT_TRUE(button->menu()->findChildren<KitGlyphButton*>().isEmpty());
}

TEST_F(KitTest, MenusWorkByKeyboardAndEscapeOrAnOutsidePressGivesNothing)
{
    for (const bool arabic : {false, true}) {
        KitWindow window(arabic, false, {600, 600});
        MenuLog log;
        auto* button = menuButton(window, log, "t1");
        auto* outside = window.add(new QWidget);
        outside->setMinimumHeight(100);
        window.show();
        button->trigger()->setFocus(Qt::TabFocusReason);
        // Space opens the menu here and Enter opens it further down, so both keys are covered.
        QTest::keyClick(button->trigger(), Qt::Key_Space);
        ASSERT_NE(button->menu(), nullptr);
        // The selected row has the focus; Down moves to the next one, Enter chooses it.
        EXPECT_EQ(QApplication::focusWidget(), rowsOf(button->menu())[0]);
        // Keys go to whichever widget has the focus at that moment, because the focus moves from
        // row to row. Starting on t1, one Down leads to t2.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
        test::drainEvents();
        EXPECT_EQ(log.selected, QStringList{"t2"});

        QTest::keyClick(button->trigger(), Qt::Key_Enter);
        ASSERT_NE(button->menu(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        test::drainEvents();
        EXPECT_EQ(button->menu(), nullptr);
        // Focus must return to the trigger, or a keyboard user would lose their place after
        // Escape.
        EXPECT_EQ(QApplication::focusWidget(), button->trigger());

        QTest::mouseClick(button->trigger(), Qt::LeftButton);
        // The spare widget gives the press a target that belongs to neither the trigger nor a row.
        QTest::mouseClick(outside, Qt::LeftButton);
        test::drainEvents();
        EXPECT_EQ(button->menu(), nullptr);
        // The one entry dates from the keyboard choice, so neither Escape nor the outside press
        // has added a value.
        EXPECT_EQ(log.selected, QStringList{"t2"}) << arabic;
        EXPECT_TRUE(log.removed.isEmpty());
    }
}

TEST_F(KitTest, ADisabledMenuButtonIgnoresTaps)
{
    KitWindow window;
    auto* button = window.add(new AppMenuButton<int>(
        {.items = {{1, "One"}}, .selected = 1, .onSelected = [](const int&) {}, .enabled = false}));
    window.show();
    // The tap is stopped at the trigger: no menu comes into being, so there is no row that could
    // report a value.
    QTest::mouseClick(button->trigger(), Qt::LeftButton);
    EXPECT_EQ(button->menu(), nullptr);
}

TEST_F(KitTest, TheActionMenuRunsTheChosenCommandAndLocksExplainedRows)
{
    KitWindow window(false, false, {600, 600});
    QStringList ran;
    auto* menu = window.add(new AppActionMenu({
        {.icon = BarGlyphs::print(), .label = "Print", .onSelected = [&] { ran << "print"; }, .dividerBefore = true},
        {.icon = BarGlyphs::refresh(), .label = "Refund", .onSelected = [&] { ran << "refund"; }, .enabled = false,
         .subtitle = QString("Only a manager may refund")},
        {.icon = AppGlyphs::trash(), .label = "Cancel", .onSelected = [&] { ran << "cancel"; }, .isDestructive = true},
    }));
    window.column->addStretch(1);
    window.show();
    EXPECT_EQ(AppActionMenu::maxWidthFor({{.icon = {}, .label = "x", .onSelected = {}}}), 280);
    // This menu takes focus and keys itself, whereas the tests above address a separate trigger
    // inside the button.
    menu->setFocus(Qt::TabFocusReason);
    QTest::keyClick(menu, Qt::Key_Enter);
    ASSERT_NE(menu->menu(), nullptr);
    const QList<QWidget*> rows = menu->menu()->rows();
    // Print asks for a divider before it, but as the first row it gets none. A divider would make
    // this 4 and shift the indexes used below.
    ASSERT_EQ(rows.size(), 3); // no divider above the first row
    EXPECT_EQ(rows[1]->focusPolicy(), Qt::NoFocus);
    // A disabled row stays visible with its explanation but takes no focus and runs nothing. The
    // menu also has to stay open after this tap, because the next click uses a row from the same
    // list.
    QTest::mouseClick(rows[1], Qt::LeftButton);
    test::drainEvents();
    EXPECT_TRUE(ran.isEmpty());
    QTest::mouseClick(rows[2], Qt::LeftButton);
    test::drainEvents();
    EXPECT_EQ(ran, QStringList{"cancel"});
    EXPECT_EQ(menu->menu(), nullptr);
}

// ---- pill toggle ----

TEST_F(KitTest, PillSegmentsRoundOnlyTheirInnerPhysicalSidesInBothDirections)
{
    for (const bool arabic : {false, true}) {
        KitWindow window(arabic);
        auto* toggle = window.add(new AppPillToggle<int>(
            {.segments = {{1, {"One"}}, {2, {"Two"}}, {3, {"Three"}}}, .selected = 1, .onChanged = [](const int&) {}}));
        window.show();
        // The outer clip and the single segments have separate radii; the corner values below use
        // the segment radius of 4.
        EXPECT_EQ(toggle->clipRadius(), 6.5);
        EXPECT_EQ(toggle->segmentRadius(), 4);
        // By place on screen, left to right.
        QList<std::pair<int, KitTapTarget*>> byX;
        // segments() is in logical order, which in Arabic runs from right to left. Sorting by x
        // gives the order on screen, and indexOf then turns each place back into the logical index
        // that cornersOf expects. In Arabic the leftmost segment is therefore index 2.
        for (int i = 0; i < 3; ++i) {
            byX.append({toggle->segments()[i]->x(), toggle->segments()[i]});
        }
        std::sort(byX.begin(), byX.end(), [](auto& a, auto& b) { return a.first < b.first; });
        const SegmentCorners left = toggle->cornersOf(int(toggle->segments().indexOf(byX[0].second)));
        const SegmentCorners middle = toggle->cornersOf(int(toggle->segments().indexOf(byX[1].second)));
        const SegmentCorners right = toggle->cornersOf(int(toggle->segments().indexOf(byX[2].second)));
        // The expected corners are the same in both directions because rounding follows the
        // physical side. The leftmost segment has its two 4s on its right side, the rightmost on
        // its left, and the middle one on both.
        EXPECT_EQ(left, (SegmentCorners{0, 4, 4, 0})) << arabic;
        EXPECT_EQ(middle, (SegmentCorners{4, 4, 4, 4})) << arabic;
        EXPECT_EQ(right, (SegmentCorners{4, 0, 0, 4})) << arabic;
    }
}

TEST_F(KitTest, APillToggleReportsEveryTapAndSharesAMinimumWidth)
{
    KitWindow window;
    QList<int> changes;
    auto* hug = window.add(new AppPillToggle<int>(
        {.segments = {{1, {"A"}}, {2, {"Longer"}}}, .selected = 1, .onChanged = [&](const int& v) { changes << v; }}));
    auto* wide = window.add(new AppPillToggle<int>(
        {.segments = {{1, {"A"}}, {2, {"B"}}}, .selected = 1, .onChanged = [](const int&) {}, .minWidth = 120}));
    window.show();
    QTest::mouseClick(hug->segments()[0], Qt::LeftButton);
    QTest::mouseClick(hug->segments()[1], Qt::LeftButton);
    EXPECT_EQ(changes, (QList<int>{1, 2})); // the selected one reports too
    EXPECT_GE(wide->width(), 120);
    // With a minimum width the segments come out equally wide; without one, as in the other
    // toggle, each follows its own label.
    EXPECT_EQ(wide->segments()[0]->width(), wide->segments()[1]->width());
    EXPECT_LT(hug->segments()[0]->width(), hug->segments()[1]->width());
}

// ---- slide to confirm ----

struct SlideCase {
    // Becomes the suffix of the test's name, so it must be unique within the suite and hold just
    // letters, digits and underscores.
    const char* name;
    bool arabic;
    // The part of the full travel that is dragged, from 0 to 1.
    double share;
    int width;
    bool completes;
};

// Joins the kit's set-up with the parameter interface, which is what lets TEST_P use both.
class SlideThreshold : public KitTest, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(SlideThreshold, CompletesFromNinetyPercentOfARealTravel)
{
    const SlideCase& c = GetParam();
    KitWindow window(c.arabic, false, {c.width + 40, 200});
    int done = 0;
    auto* slide = new AppSlideAction({.label = "Slide to check in", .onComplete = [&] { ++done; }});
    slide->setFixedWidth(c.width);
    window.add(slide);
    window.show();
    const double travel = slide->maxOffset();
    // The travel is the width less 16 and 38, and never below zero. A width of 254 gives 200, so
    // the 0.89 and 0.90 drags are 178 and 180 px; a width of 50 would give -4 and is held at 0.
    EXPECT_EQ(travel, std::max(0.0, c.width - 16.0 - 38.0));
    // A drag towards the reading end: left in Arabic.
    const double dx = (c.arabic ? -1 : 1) * c.share * travel;
    const QPoint start = slide->thumbRect().center().toPoint();
    QTest::mousePress(slide, Qt::LeftButton, {}, start);
    // Built by hand so that the move carries a fractional position and the left button as held
    // down, which is what makes it a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(start.x() + dx, start.y()), slide->mapToGlobal(QPointF(start.x() + dx, start.y())),
                     Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(slide, &move);
    // The tolerance of about half a pixel allows for an offset that was rounded to whole pixels.
    EXPECT_NEAR(slide->offset(), c.share * travel, 0.51);
    QTest::mouseRelease(slide, Qt::LeftButton, {}, QPoint(int(start.x() + dx), start.y()));
    EXPECT_EQ(done, c.completes ? 1 : 0);
    EXPECT_EQ(slide->offset(), 0); // snaps back either way
}

// The pairs sit just below and exactly on the 90 percent limit in each direction. The last case
// has no travel: its drag is 0 px, and an offset of 0 is also 90 percent of 0, so a bare
// comparison would count it as complete. It must not.
INSTANTIATE_TEST_SUITE_P(Edges, SlideThreshold,
                         ::testing::Values(SlideCase{"ltr_89", false, 0.89, 254, false},
                                           SlideCase{"ltr_90", false, 0.90, 254, true},
                                           SlideCase{"rtl_89", true, 0.89, 254, false},
                                           SlideCase{"rtl_90", true, 0.90, 254, true},
                                           SlideCase{"no_travel", false, 1.0, 50, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KitTest, ADisabledOrLoadingSlideCannotMove)
{
    KitWindow window;
    int done = 0;
    auto* off = window.add(new AppSlideAction({.label = "Off", .onComplete = [&] { ++done; }, .enabled = false}));
    auto* busy = window.add(new AppSlideAction({.label = "Busy", .onComplete = [&] { ++done; }, .loading = true}));
    window.show();
    for (AppSlideAction* s : {off, busy}) {
        // Far beyond any possible travel, so an enabled slide would complete on release. Calling
        // dragBy and release directly shows that the refusal does not depend on mouse handling.
        s->dragBy(10000);
        EXPECT_EQ(s->offset(), 0);
        s->release();
    }
    EXPECT_EQ(done, 0);
    // Just the disabled slide is faded; a loading one keeps its content at full strength though it
    // is locked as well.
    EXPECT_EQ(off->contentOpacity(), 0.6);
    EXPECT_EQ(busy->contentOpacity(), 1.0);
}

TEST_F(KitTest, TheIconGroupGreysWhenAllAreOffAndALoadingItemIsNoTarget)
{
    KitWindow window;
    int taps = 0;
    auto* off = window.add(new AppIconButtonGroup({{.icon = BarGlyphs::print(), .tooltip = "Print", .enabled = false}}));
    auto* mixed = window.add(new AppIconButtonGroup(
        {{.icon = BarGlyphs::print(), .tooltip = "Print", .onTap = [&] { ++taps; }, .loading = true},
         {.icon = AppGlyphs::tag(), .tooltip = "QR", .onTap = [&] { ++taps; }}}));
    window.show();
    // Compared as rgba values, that is by 8-bit channels, so finer differences in how a QColor
    // stores its alpha do not matter.
    EXPECT_EQ(off->borderColor().rgba(), withAlpha(colorScheme(off).onSurface, 0.12).rgba());
    // The loading item has a working callback, so the single tap counted below comes from the
    // second item alone.
    QTest::mouseClick(mixed->segments()[0], Qt::LeftButton);
    QTest::mouseClick(mixed->segments()[1], Qt::LeftButton);
    EXPECT_EQ(taps, 1);
}

TEST_F(KitTest, TheFilterButtonTintsAndBadgesFromOneFilter)
{
    KitWindow window;
    auto* none = window.add(new AppFilterButton([] {}, 0));
    auto* many = window.add(new AppFilterButton([] {}, 150));
    window.show();
    // The second constructor argument is the number of active filters. At 0 there is no badge
    // object at all, rather than an empty one.
    EXPECT_EQ(none->badge(), nullptr);
    EXPECT_EQ(none->currentForeground(), colorScheme(none).outline);
    EXPECT_EQ(many->currentForeground(), colorScheme(many).primary);
    // A count of 150 is capped in the badge, and the label itself stays unchanged.
    EXPECT_EQ(many->badge()->text(), "99+");
    EXPECT_EQ(many->text(), "Filter");
}

// ---- headers ----

QWidget* fixedBox(int w, int h)
{
    // A fixed size leaves a layout nothing to stretch or shrink, which is why the tests can expect
    // exact pixels. The box has no parent until a layout adds it.
    auto* box = new QWidget;
    box->setFixedSize(w, h);
    return box;
}

struct TightCase {
    const char* name;
    // Width of the whole band in pixels, which decides whether the actions fit beside the head.
    int width;
    bool arabic;
    // The expected result: true when the actions move to a row of their own.
    bool below;
};

class ActionsBelow : public KitTest, public ::testing::WithParamInterface<TightCase> {};

TEST_P(ActionsBelow, PlacesTheActionsBesideOrUnderTheHead)
{
    // head 200 × 50, actions two buttons of 100 × 40 (10 apart: 210), tail 40 × 30.
    const TightCase& c = GetParam();
    KitWindow window(c.arabic);
    auto* band = new QWidget;
    auto* layout = new ActionsBelowWhenTight(band);
    auto* head = fixedBox(200, 50);
    auto* actions = new QWidget;
    // The buttons sit in a wrapping layout, so the height of the actions depends on the width they
    // are given.
    auto* wrap = new WrapLayout(10, 8, WrapLayout::Align::end, actions);
    wrap->addWidget(fixedBox(100, 40));
    wrap->addWidget(fixedBox(100, 40));
    auto* tail = fixedBox(40, 30);
    layout->addWidget(head);
    layout->addWidget(actions);
    layout->addWidget(tail);
    band->setFixedWidth(c.width);
    window.add(band);
    window.column->addStretch(1);
    window.show();
    const auto& p = layout->lastPlacement();
    EXPECT_EQ(p.below, c.below);
    const bool rtl = c.arabic;
    // Distance from the edge where reading starts, so one set of numbers serves both directions.
    // QRect::right() is x + width - 1, hence the extra 1: in a 600 px Arabic band the head spans
    // 400 to 599, and 600 - 599 - 1 is 0.
    auto startX = [&](QWidget* w) { return rtl ? c.width - w->geometry().right() - 1 : w->x(); };
    EXPECT_EQ(startX(head), 0);
    EXPECT_EQ(startX(tail), c.width - 40);
    if (c.below) {
        // The head's 50 px, a gap of 8 and the actions. With both buttons in one run of 40 px the
        // band is 98 high. The tail stays in the head's row and adds nothing.
        EXPECT_EQ(band->height(), 50 + 8 + actions->height());
        EXPECT_EQ(actions->y(), 58);
        EXPECT_EQ(startX(actions) + actions->width(), c.width); // at the end edge of its own row
    } else {
        EXPECT_EQ(band->height(), 50);
        EXPECT_EQ(actions->y(), 0);
        // At a width of 600 the actions end at 560, where the tail begins.
        EXPECT_EQ(startX(actions) + actions->width(), c.width - 40); // directly before the tail
    }
}

// Head, actions and tail need 200 + 210 + 40 = 450 px before any gaps. A band of 600 holds them
// and one of 400 does not. At 252 just 12 px remain beside head and tail, so the actions must go
// below there too.
INSTANTIATE_TEST_SUITE_P(Widths, ActionsBelow,
                         ::testing::Values(TightCase{"beside", 600, false, false},
                                           TightCase{"beside_rtl", 600, true, false},
                                           TightCase{"room_exactly_zero", 252, false, true},
                                           TightCase{"narrowed", 400, false, true},
                                           TightCase{"narrowed_rtl", 400, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KitTest, AWrapKeepsItsMarginsInItsPlacementAndItsHeight)
{
    // Three 100 × 40 boxes, 10 apart, runs 8 apart, in 250 px with margins
    // 20 | 6 top | 20 | 14 bottom: two runs, the first 210 wide in the 210 left.
    for (const bool arabic : {false, true}) {
        KitWindow window(arabic);
        auto* area = new QWidget;
        auto* wrap = new WrapLayout(10, 8, WrapLayout::Align::start, area);
        wrap->setContentsMargins(20, 6, 20, 14);
        QList<QWidget*> boxes;
        for (int i = 0; i < 3; ++i) {
            boxes << fixedBox(100, 40);
            wrap->addWidget(boxes.last());
        }
        // The margins take 40 of the 250 px, so the first two boxes and their gap fill the
        // remaining 210 exactly. A full run must still count as fitting; the third box would need
        // 110 more and starts a new run.
        area->setFixedWidth(250);
        window.add(area);
        window.column->addStretch(1);
        window.show();
        EXPECT_EQ(wrap->heightForWidth(250), 6 + 40 + 8 + 40 + 14) << (arabic ? "ar" : "en");
        EXPECT_EQ(area->height(), 108) << (arabic ? "ar" : "en");
        // Measures from the reading start, as the margins of 20 are equal on both sides and the
        // numbers then hold for either direction.
        const auto startX = [&](QWidget* w) { return arabic ? 250 - w->geometry().right() - 1 : w->x(); };
        EXPECT_EQ(startX(boxes[0]), 20) << (arabic ? "ar" : "en");
        // The start margin, one box and one gap: 20 + 100 + 10.
        EXPECT_EQ(startX(boxes[1]), 130) << (arabic ? "ar" : "en");
        EXPECT_EQ(boxes[0]->y(), 6) << (arabic ? "ar" : "en");
        EXPECT_EQ(startX(boxes[2]), 20) << (arabic ? "ar" : "en");
        // The top margin, the first run and the gap between runs: 6 + 40 + 8.
        EXPECT_EQ(boxes[2]->y(), 54) << (arabic ? "ar" : "en");
        // The hint describes a single unwrapped run, three boxes and two gaps making 320 plus
        // margins, so it does not depend on the 250 px the area really has.
        EXPECT_EQ(wrap->sizeHint(), QSize(40 + 320, 6 + 40 + 14)) << (arabic ? "ar" : "en");
    }
}

TEST_F(KitTest, PageTitlesAccentTheirLastWordOnlyAfterAnInnerSpace)
{
    KitWindow window;
    struct Case {
        QString title;
        bool accent;
        // The plain part first, then the accented part, which keeps its leading space and gains
        // four dots. The second is empty when nothing is accented.
        std::pair<QString, QString> parts;
    };
    // One word has nothing to split, and a leading space does not count as a break between words.
    // With accent off the title stays whole. Tags are kept as ordinary characters, so the split
    // falls at the space after them.
    for (const Case& c : {Case{"Orders", true, {"Orders", ""}}, Case{"Orders List", true, {"Orders", " List...."}},
                          Case{" Orders", true, {" Orders", ""}}, Case{"Orders List", false, {"Orders List", ""}},
                          Case{"<b>Stock</b> now", true, {"<b>Stock</b>", " now...."}}}) {
        // Lives on the stack although it has a parent: it is destroyed at the end of each pass,
        // before the window, and takes itself off the parent's list of children.
        AppPageTitle title(c.title, c.accent, window.window.get());
        EXPECT_EQ(title.parts(), c.parts) << c.title.toStdString();
    }
}

TEST_F(KitTest, APageHeadersTitleReadsAsALabelWithItsWholeTitle)
{
    // A screen reader meets the page's heading as a label named by the title
    // as written, without the painted accent's dots.
    KitWindow window;
    auto* header = window.add(new AppPageHeader({.title = "Scan code", .subtitle = QStringLiteral("Scan a pass.")}));
    window.show();
    // Qt keeps ownership of the returned interface, so the test must not delete it.
    QAccessibleInterface* title = QAccessible::queryAccessibleInterface(header->titleWidget());
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->role(), QAccessible::StaticText);
    EXPECT_EQ(title->text(QAccessible::Name), QStringLiteral("Scan code"));
}

TEST_F(KitTest, APageHeaderWithoutActionsOrViewsHasOnlyItsTitle)
{
    KitWindow window;
    auto* plain = window.add(new AppPageHeader({.title = "Orders"}));
    QString picked;
    auto* full = window.add(new AppPageHeader({.title = "Orders List",
                                               .viewOptions = QList<AppViewOption>{{"cards", "Cards", BarGlyphs::grid()},
                                                                                   {"table", "Table", BarGlyphs::menu()}},
                                               .onViewChanged = [&](const QString& v) { picked = v; }}));
    window.show();
    // With neither actions nor views the header builds no end group, so callers of endGroup() have
    // to expect null.
    EXPECT_EQ(plain->endGroup(), nullptr);
    ASSERT_NE(full->viewSwitcher(), nullptr);
    // The cast is not checked at run time, so it holds just as long as the switcher really is a
    // segmented toggle.
    auto* toggle = static_cast<AppSegmentedToggleBase*>(full->viewSwitcher());
    EXPECT_EQ(toggle->value().toString(), "cards"); // the first option when none is given
    QTest::mouseClick(toggle->segments()[1], Qt::LeftButton);
    EXPECT_EQ(picked, "table");
}

TEST_F(KitTest, TheModalCloseButtonRefusesWhileTheModalIsBusy)
{
    KitWindow window;
    int closes = 0;
    auto* modal = window.add(new QWidget);
    auto* column = new QVBoxLayout(modal);
    auto* button = new AppModalCloseButton([&] { ++closes; });
    column->addWidget(button);
    // The lock is installed on the modal after the button was added and is busy from the start, so
    // the button has to notice a lock that did not exist when it was built.
    auto* lock = ModalBusyLock::install(modal, true);
    window.show();
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(closes, 0);
    EXPECT_TRUE(button->isLocked());
    lock->setBusy(false);
    // Lets the change reach the button before the second click, which would otherwise risk meeting
    // the old locked state.
    test::drainEvents();
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(closes, 1);
}

} // namespace
} // namespace zarvo
