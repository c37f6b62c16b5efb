// Size and colour changes on the virtual clock: a folding banner grows and
// shrinks from its top over 200 ms, a chip eases its colours over 180 ms, a
// tap target's ink eases towards hover and press, and each lands at once
// under reduced motion. The scanner surfaces' endless animations run on the
// same driver and stop asking for frames while they are hidden, and a modal
// route's entrance and exit end exactly on their durations.

#include "ui/extensions/context_extension.h"
#include "ui/layout/app_tokens.h"
#include "ui/widgets/app_bar/app_bars.h"
#include "ui/widgets/app_alert_popover.h"
#include "ui/widgets/app_chip.h"
#include "ui/widgets/footer/footer_controls.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/app_surface_treatments.h"
#include "ui/widgets/app_search_bar.h"
#include "ui/widgets/buttons/app_toggles.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/kit_size_transition.h"
#include "ui/widgets/kit_tap_target.h"
#include "ui/widgets/modal_host.h"
#include "ui/widgets/scanner/app_camera_scanner.h"
#include "ui/widgets/scanner/app_hardware_scanner_panel.h"
#include "ui/widgets/scanner/app_scanner_dock.h"
#include "ui/widgets/zarvo_banner.h"
#include "kit_fixture.h"

#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

namespace zarvo {
namespace {

using namespace std::chrono_literals;

// Steps widget animations by hand on a virtual clock and samples what they paint, lay out or
// report at the start, partway through and past the end. The tests that loop over reduced motion
// set that flag before they build the window and the widget, then apply one change and advance the
// clock. Posted events are drained where a result depends on layout, focus or deferred deletion,
// because advancing the clock is a separate step. Midway checks are mostly strict bounds or
// tolerances, so they pin the direction and rough pace of a change, while the end values are
// compared exactly.
class KitMotionTest : public test::KitTest {};

TEST_F(KitMotionTest, AFoldingBannerChangesItsHeightOverTwoHundredMilliseconds)
{
    for (bool reduced : {false, true}) {
        AppMotion::setAnimationsDisabled(reduced);
        test::KitWindow w(false, false, QSize(320, 600));
        auto* banner = w.add(new ZarvoBanner(
            {.message = QStringLiteral("The printer is offline. Receipts are kept and printed when it comes back, "
                                       "in the order they were taken."),
             .tone = ZarvoBannerTone::warning,
             .collapsible = true}));
        // The stretch takes the spare height of the 600 px window, so the banner stands at its own
        // height and a fold or unfold shows up in height().
        w.column->addStretch(1);
        w.show();
        const int folded = banner->height();
        banner->activate();
        test::drainEvents();
        // With reduced motion the clock is never advanced here: draining the posted layout work
        // alone must bring the banner to a greater height.
        if (reduced) {
            EXPECT_GT(banner->height(), folded) << "lands at once";
            continue;
        }
        EXPECT_EQ(banner->height(), folded) << "starts where it stood";
        // 96 ms is a little under half of the 200 ms, so the height must already have left its
        // folded value. The next advance brings the total to 296 ms, well past the end, and the
        // open height must then exceed this one.
        clock.advance(96ms);
        test::drainEvents();
        const int midway = banner->height();
        EXPECT_GT(midway, folded);
        clock.advance(200ms);
        test::drainEvents();
        const int open = banner->height();
        EXPECT_GT(open, midway);
        // A minimum height left over from the animation would keep the banner from folding again
        // or from following its text, so it has to be back at 0 once the change is done.
        EXPECT_EQ(banner->minimumHeight(), 0) << "the layout has its say again";
        // The second tap folds the banner. One advance of 300 ms covers the whole 200 ms, and the
        // height must return to exactly the value measured before the first tap.
        banner->activate();
        clock.advance(300ms);
        test::drainEvents();
        EXPECT_EQ(banner->height(), folded);
    }
}

TEST_F(KitMotionTest, APaneThatShrinksInACellThatKeepsItsHeightStaysAtTheTopAsItEases)
{
    // The pane fills a window that does not shrink with it (a dialog keeps
    // its height): its shorter content must not slide down while the
    // height eases, and not jump when the layout has its say again.
    test::KitWindow w(false, false, QSize(320, 600));
    // No stretch follows the pane in the window's column, unlike in the banner test, so the pane
    // is given the whole cell and not just the height of its content.
    auto* pane = w.add(new QWidget);
    auto* column = new QVBoxLayout(pane);
    column->setContentsMargins(0, 0, 0, 0);
    auto* tall = new QWidget;
    tall->setFixedHeight(400);
    column->addWidget(tall);
    auto* row = new QWidget;
    row->setFixedHeight(60);
    row->hide();
    column->addWidget(row);
    // This stretch is inside the pane: it soaks up the slack below the content, so the visible
    // child always sits at the pane's top edge and any movement of the row comes from the pane
    // itself.
    column->addStretch(1);
    auto* transition = new KitSizeTransition(pane, 200ms, QEasingCurve::InOutCubic);
    w.show();
    const int top = pane->y();
    // The height has to be read before the content is swapped, because run() below is given it as
    // the height to ease from.
    const int before = pane->height();
    ASSERT_GT(before, 400) << "the pane fills its cell";
    // The content drops from 400 px to 60 px in one go, and the transition starts only afterwards,
    // so it can ease from the old height towards what the new content needs.
    tall->hide();
    row->show();
    transition->run(before);
    test::drainEvents();
    // Mapped to the window and not to the pane, so that a pane sliding inside its cell would show
    // up as a moved row.
    const QPoint rowAtRest = row->mapTo(w.window.get(), QPoint());
    // The three steps end at 50, 100 and 150 ms, all inside the 200 ms, so the transition must
    // still be running at each sample.
    for (const auto step : {50ms, 50ms, 50ms}) {
        clock.advance(step);
        test::drainEvents();
        ASSERT_TRUE(transition->isRunning());
        EXPECT_LT(pane->height(), before) << "the height eases down";
        EXPECT_EQ(pane->y(), top) << "held at its top, not centred in its cell";
        EXPECT_EQ(row->mapTo(w.window.get(), QPoint()), rowAtRest) << "its content stays where it stood";
    }
    clock.advance(200ms);
    test::drainEvents();
    EXPECT_FALSE(transition->isRunning());
    // The cell never shrank, so the pane ends at its old full height although its content is now
    // only 60 px tall. The x and width come from the pane itself, which leaves the top and the
    // height as the values under test.
    EXPECT_EQ(pane->geometry(), QRect(pane->x(), top, pane->width(), before)) << "the layout has its say again";
    EXPECT_EQ(row->mapTo(w.window.get(), QPoint()), rowAtRest);
}

TEST_F(KitMotionTest, AChipEasesItsColoursOnceShown)
{
    test::KitWindow w;
    auto* chip = w.add(new AppFilterChip({.label = QStringLiteral("Delivered"), .onTap = [] {}}));
    // fill() is the colour the chip's state calls for and paintedFill() the one it draws. Before
    // the first show the two must agree, or a chip would appear in the middle of a change.
    EXPECT_EQ(chip->paintedFill(), chip->fill()) << "no easing before it is shown";
    w.show();
    const QColor resting = chip->paintedFill();
    chip->setSelected(true);
    // The expected colour is worked out from the chip's own theme, so the test follows a change of
    // the primary colour but not one of the 8 % opacity.
    const QColor selected = withAlpha(colorScheme(chip).primary, 0.08);
    EXPECT_EQ(chip->fill(), selected);
    // The target has moved at once while the drawn colour has not, since no time has passed on the
    // virtual clock.
    EXPECT_EQ(chip->paintedFill(), resting);
    clock.advance(80ms);
    EXPECT_NE(chip->paintedFill(), resting);
    EXPECT_NE(chip->paintedFill(), selected);
    // 80 + 120 = 200 ms, which is 20 ms past the 180 ms duration, so the drawn colour must equal
    // the target exactly.
    clock.advance(120ms);
    EXPECT_EQ(chip->paintedFill(), selected);
    // The flag is switched on an existing, visible chip, so the chip has to heed it at the next
    // change and not only when it is built.
    AppMotion::setAnimationsDisabled(true);
    chip->setSelected(false);
    EXPECT_EQ(chip->paintedFill(), resting);
}

TEST_F(KitMotionTest, ATargetsInkEasesTowardsHoverAndPressAndLandsAtOnceUnderReducedMotion)
{
    for (bool reduced : {false, true}) {
        AppMotion::setAnimationsDisabled(reduced);
        test::KitWindow w;
        auto* target = w.add(new KitPaintedTarget(QStringLiteral("Pause"), {}, QSize(46, 46)));
        target->setOnTap([] {});
        w.show();
        // The enter event is built and sent directly, which delivers it synchronously and keeps
        // the test independent of where the real pointer is.
        QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
        QApplication::sendEvent(target, &enter);
        if (reduced) {
            EXPECT_DOUBLE_EQ(target->inkLevel(), 0.06);
        } else {
            EXPECT_DOUBLE_EQ(target->inkLevel(), 0) << "starts from rest";
            // The samples fall at 60 ms, between rest and hover, and at 140 ms, where the hover
            // level of 0.06 must be reached exactly.
            clock.advance(60ms);
            EXPECT_GT(target->inkLevel(), 0);
            EXPECT_LT(target->inkLevel(), 0.06);
            clock.advance(80ms);
            EXPECT_DOUBLE_EQ(target->inkLevel(), 0.06);
        }
        // The press starts from the settled hover level, so the ink travels from 0.06 to 0.12 and
        // not from 0. At 100 of 200 ms it must lie strictly between the two, and at 220 ms it has
        // landed.
        QTest::mousePress(target, Qt::LeftButton, {}, QPoint(10, 10));
        if (!reduced) {
            clock.advance(100ms);
            EXPECT_GT(target->inkLevel(), 0.06) << "a press deepens over 200 ms";
            EXPECT_LT(target->inkLevel(), 0.12);
            clock.advance(120ms);
        }
        EXPECT_DOUBLE_EQ(target->inkLevel(), 0.12);
        QTest::mouseRelease(target, Qt::LeftButton, {}, QPoint(10, 10));
        // Released, the ink falls back to the hover level and not to 0, because no leave event was
        // sent and the pointer still counts as inside. Under reduced motion the advance has
        // nothing left to do.
        clock.advance(200ms);
        EXPECT_DOUBLE_EQ(target->inkLevel(), 0.06);
    }
}

TEST_F(KitMotionTest, ASuccessTickGrowsInOverTwoHundredMilliseconds)
{
    for (bool reduced : {false, true}) {
        AppMotion::setAnimationsDisabled(reduced);
        test::KitWindow w;
        auto* button = w.add(new AppActionButton(QStringLiteral("Charge"), [] {}));
        w.show();
        button->setSuccess(true);
        if (reduced) {
            EXPECT_DOUBLE_EQ(button->tickScale(), 1) << "at once";
            continue;
        }
        EXPECT_DOUBLE_EQ(button->tickScale(), 0);
        // The samples fall at 100, 160 and 220 ms. The scale climbs beyond 1 before the 200 ms are
        // up and then settles back, so a value above 1 at 160 ms is expected and the last sample
        // must be exactly 1.
        clock.advance(100ms);
        EXPECT_GT(button->tickScale(), 0.3);
        clock.advance(60ms);
        EXPECT_GT(button->tickScale(), 1) << "it overshoots a little";
        clock.advance(60ms);
        EXPECT_DOUBLE_EQ(button->tickScale(), 1);
    }
}

TEST_F(KitMotionTest, ScannerFillsEaseOverTheirDurationsAndLandAtOnceUnderReducedMotion)
{
    // The dock's source switch moves its fill in 180 ms; the hardware orb's
    // disc takes its accent in 200 ms. Each reads 0 → 1 as drawn.
    struct Case {
        const char* name;
        std::chrono::milliseconds duration;
        // A factory and not a widget, because each case runs twice, with and without motion, and
        // each run needs a fresh widget in its own window.
        std::function<QWidget*()> make;
        std::function<void(QWidget*)> change;
        // The table holds plain QWidget pointers, so change and level cast back to the concrete
        // type. The cast holds because a case only ever hands them the widget its own make built.
        std::function<double(QWidget*)> level;
    };
    // setInputs() takes a whole set of inputs, so both states come from this one helper and differ
    // in the surface alone. Nothing else can then cause the fill to move.
    auto dockInputs = [](ScannerInputSurface surface) {
        AppScannerDock::Inputs in;
        in.showSurfaceSwitch = true;
        in.surface = surface;
        in.onSurfaceChanged = [](ScannerInputSurface) {};
        return in;
    };
    const std::vector<Case> cases{
        {"dock segment", 180ms, [&] { return new AppScannerDock(dockInputs(ScannerInputSurface::camera)); },
         [&](QWidget* w) { static_cast<AppScannerDock*>(w)->setInputs(dockInputs(ScannerInputSurface::hardware)); },
         [](QWidget* w) { return static_cast<AppScannerDock*>(w)->segmentFill(ScannerInputSurface::hardware); }},
        {"hardware orb", 200ms, [] { return new AppHardwareScannerPanel({.onPauseResume = [] {}}); },
         [](QWidget* w) { static_cast<AppHardwareScannerPanel*>(w)->setInputs({.live = true, .onPauseResume = [] {}}); },
         [](QWidget* w) { return static_cast<AppHardwareScannerPanel*>(w)->orbFill(); }},
    };
    for (const Case& c : cases) {
        for (bool reduced : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (reduced ? ", reduced" : ""));
            AppMotion::setAnimationsDisabled(reduced);
            test::KitWindow w(false, false, QSize(420, 640));
            QWidget* widget = w.add(c.make());
            w.show();
            // Both cases start empty: the dock is built on the camera, so its hardware segment is
            // not filled, and the panel is built without live set.
            EXPECT_DOUBLE_EQ(c.level(widget), 0);
            c.change(widget);
            if (!reduced) {
                EXPECT_DOUBLE_EQ(c.level(widget), 0) << "starts where it stood";
                // Half the duration is 90 ms for the dock and 100 ms for the orb. The second
                // advance adds the other half and 20 ms, which gives 200 and 220 ms in all, just
                // past each end.
                clock.advance(c.duration / 2);
                EXPECT_GT(c.level(widget), 0.2);
                EXPECT_LT(c.level(widget), 1);
                clock.advance(c.duration / 2 + 20ms);
            }
            EXPECT_DOUBLE_EQ(c.level(widget), 1);
        }
    }
}

TEST_F(KitMotionTest, TheCompactBarsSearchRowSwapsInOverThreeHundredTwentyMilliseconds)
{
    for (bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced" : "motion");
        AppMotion::setAnimationsDisabled(reduced);
        test::KitWindow w(false, false, QSize(480, 300));
        auto* bar = w.add(new CompactAppBar({.title = QStringLiteral("Orders"), .onSearch = [](const QString&) {}}));
        w.column->addStretch(1);
        w.show();
        // rowSwitch() is an optional: it holds the progress while a swap is running and is empty
        // otherwise, so testing it for a value asks whether anything is moving.
        EXPECT_FALSE(bar->rowSwitch()) << "nothing runs before a swap";
        bar->openSearch();
        test::drainEvents();
        // The field exists only once the search is open, and the checks below dereference it, so a
        // null must end the test here.
        ASSERT_NE(bar->searchField(), nullptr);
        EXPECT_TRUE(bar->searchField()->hasFocus()) << "typing goes to the field from the start";
        if (!reduced) {
            ASSERT_TRUE(bar->rowSwitch());
            EXPECT_DOUBLE_EQ(*bar->rowSwitch(), 0);
            // 160 ms is exactly half of 320 ms, hence 0.5 with a small tolerance. The next 180 ms
            // make 340 ms, after which the optional must be empty again.
            clock.advance(160ms);
            ASSERT_TRUE(bar->rowSwitch());
            EXPECT_NEAR(*bar->rowSwitch(), 0.5, 0.06);
            clock.advance(180ms);
            test::drainEvents();
        }
        EXPECT_FALSE(bar->rowSwitch());
        // The field's parent is the live search row. An effect still set on it after the swap
        // would keep altering how the real row is drawn.
        const QWidget* row = bar->searchField()->parentWidget();
        EXPECT_EQ(row->graphicsEffect(), nullptr) << "the live row is drawn again";
        bar->closeSearch();
        test::drainEvents();
        EXPECT_EQ(bool(bar->rowSwitch()), !reduced) << "closing swaps back the same way";
        // 340 ms covers the 320 ms of the closing swap. Under reduced motion nothing is running
        // and the advance changes nothing.
        clock.advance(340ms);
        test::drainEvents();
        EXPECT_FALSE(bar->rowSwitch());
        EXPECT_NE(bar->titleLabel(), nullptr);
    }
}

TEST_F(KitMotionTest, APillToggleMovesItsSelectionOverTwoHundredMilliseconds)
{
    for (bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced" : "motion");
        AppMotion::setAnimationsDisabled(reduced);
        test::KitWindow w;
        auto* toggle = w.add(new AppPillToggleBase(
            {.segments = {{QStringLiteral("all"), PillContent{.text = QStringLiteral("All")}},
                          {QStringLiteral("sub"), PillContent{.text = QStringLiteral("Sub-orders")}}},
             .selected = QStringLiteral("all"),
             .onChanged = [](const QVariant&) {}}));
        w.show();
        // Levels are read by segment index: 0 is "all" and 1 is "sub". The segment selected at
        // construction is at 1 from the start.
        EXPECT_DOUBLE_EQ(toggle->selectionLevel(0), 1) << "built selected, no easing";
        toggle->setSelected(QStringLiteral("sub"));
        if (!reduced) {
            EXPECT_DOUBLE_EQ(toggle->selectionLevel(1), 0);
            // At 100 of 200 ms both segments must be on their way, one rising and the other
            // falling, which rules out a selection that leaves the old segment at once. The total
            // of 220 ms then lands both.
            clock.advance(100ms);
            EXPECT_GT(toggle->selectionLevel(1), 0);
            EXPECT_LT(toggle->selectionLevel(1), 1);
            EXPECT_GT(toggle->selectionLevel(0), 0);
            EXPECT_LT(toggle->selectionLevel(0), 1);
            clock.advance(120ms);
        }
        EXPECT_DOUBLE_EQ(toggle->selectionLevel(1), 1);
        EXPECT_DOUBLE_EQ(toggle->selectionLevel(0), 0);
    }
}

TEST_F(KitMotionTest, APagedFlowSlidesItsPagesByReadingDirectionOverThreeHundredMilliseconds)
{
    for (bool arabic : {false, true}) {
        for (bool reduced : {false, true}) {
            SCOPED_TRACE(std::string(arabic ? "ar" : "en") + (reduced ? " reduced" : " motion"));
            AppMotion::setAnimationsDisabled(reduced);
            test::KitWindow w(arabic, false, QSize(1000, 700));
            w.show();
            // Each page carries a line edit so that there is something on it able to take the
            // focus; a label alone would leave the focus check below without a candidate.
            const auto page = [](const char* name) {
                auto* p = new QWidget;
                auto* column = new QVBoxLayout(p);
                column->addWidget(new QLabel(QString::fromLatin1(name)));
                column->addWidget(new QLineEdit);
                return p;
            };
            ModalRoute* route = AppModal::openPagedRaw(
                w.window.get(), [&](QWidget*) { return QList<QWidget*>{page("One"), page("Two")}; },
                {.modalTypeBuilder = [](QWidget*) { return PagedModalType::standardDialog(AppPagedDialogType{500, {}}); }});
            // The dialog gets time for its own entrance first, so that the page slide is measured
            // by itself.
            clock.advance(400ms);
            test::drainEvents();
            auto* paged = route->panel()->findChild<PagedModal*>();
            ASSERT_NE(paged, nullptr);
            EXPECT_FALSE(paged->pageSlide()) << "nothing slides before a page change";
            // Forward: out towards the start, in from the end; back: the
            // other way. The end is on the right in English.
            for (bool forward : {true, false}) {
                // The order matters with two pages: the flow opens on the first, so next() has to
                // come before previous() for both to succeed.
                ASSERT_TRUE(forward ? paged->next() : paged->previous());
                QWidget* shown = paged->currentPage();
                EXPECT_TRUE(shown->isAncestorOf(QApplication::focusWidget())) << "the page takes the focus at once";
                if (reduced) {
                    EXPECT_FALSE(paged->pageSlide());
                    continue;
                }
                const double width = shown->width();
                const double fromEnd = arabic ? -1 : 1;
                const double side = forward ? fromEnd : -fromEnd;
                ASSERT_TRUE(paged->pageSlide());
                // The side works out as follows: forward in English gives +1, so the new page
                // starts one width to the right; forward in Arabic gives -1, so it starts one
                // width to the left. Going back flips the sign in both languages.
                EXPECT_DOUBLE_EQ(paged->pageSlide()->incomingX, side * width);
                EXPECT_NE(shown->graphicsEffect(), nullptr) << "the live page waits under the slide";
                clock.advance(150ms);
                ASSERT_TRUE(paged->pageSlide());
                EXPECT_NEAR(paged->pageSlide()->progress, 0.5, 0.06);
                // Half way, the incoming page has half a width left to go and the outgoing one has
                // covered half a width the other way. On a 500 px page going forward in English
                // that is about +250 and -250, within 30 px.
                EXPECT_NEAR(paged->pageSlide()->incomingX, side * width / 2, width * 0.06);
                EXPECT_NEAR(paged->pageSlide()->outgoingX, -side * width / 2, width * 0.06);
                // 150 + 170 = 320 ms, past the 300 ms, so the slide must be gone before the loop
                // turns round and asks for the opposite page change.
                clock.advance(170ms);
                test::drainEvents();
                EXPECT_FALSE(paged->pageSlide());
                EXPECT_EQ(shown->graphicsEffect(), nullptr) << "the live page is drawn again";
            }
            route->close(std::nullopt);
            clock.advance(300ms);
            test::drainEvents();
        }
    }
}

TEST_F(KitMotionTest, AModalRouteEasesOutInAndInOutOverItsDurationsAndJumpsUnderReducedMotion)
{
    for (bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced" : "motion");
        AppMotion::setAnimationsDisabled(reduced);
        test::KitWindow w(false, false, QSize(800, 600));
        w.show();
        // The panel sits 100 px below its place when hidden (t = 0).
        const QRectF rest(200, 150, 400, 300);
        ModalRouteRequest request;
        request.panel = new QWidget;
        // The resting place ignores the host's size, so the panel's position depends only on the
        // motion below.
        request.place = [rest](const QRectF&, QWidget*) { return rest; };
        request.motion = [](const QRectF& at, double t) { return at.translated(0, 100 * (1 - t)); };
        request.enterDuration = 300ms;
        request.exitDuration = 200ms;
        ModalRoute* route = ModalHost::of(w.window.get())->push(std::move(request), w.window.get());
        // Both pointers are guarded: they turn null when the object is destroyed, which lets the
        // test ask whether the route is gone without touching freed memory.
        QPointer<ModalRoute> alive(route);
        QPointer<QWidget> panel(route->panel());
        // Turns the panel's position back into t by inverting the motion: at y = 250 it gives 1 -
        // 100 / 100 = 0, at y = 180 it gives 0.7 and at rest it gives 1. Widget positions are
        // whole pixels, so the result moves in steps of 0.01, which is why the tolerance below is
        // 0.011.
        const auto shown = [&] { return 1 - (panel->y() - rest.y()) / 100.0; };
        if (reduced) {
            EXPECT_EQ(route->phase(), ModalRoute::Phase::open);
            EXPECT_EQ(panel->geometry(), rest.toRect());
            route->close(std::nullopt);
            // The phase is read before the events are drained because the route object is deleted
            // later: it is already closed here, but only the drain below makes the guarded pointer
            // null.
            EXPECT_EQ(route->phase(), ModalRoute::Phase::closed) << "gone at once";
            test::drainEvents();
            EXPECT_FALSE(alive);
            continue;
        }
        EXPECT_EQ(route->phase(), ModalRoute::Phase::opening);
        EXPECT_NEAR(shown(), 0, 0.011) << "starts hidden";
        clock.advance(150ms);
        // Decelerating in: past half way at half the time.
        EXPECT_GT(shown(), 0.6);
        EXPECT_LT(shown(), 1);
        EXPECT_EQ(route->phase(), ModalRoute::Phase::opening);
        // The two advances add up to exactly 300 ms with nothing to spare, so a route that needed
        // one more frame after its duration would fail here. The exit is held to its 200 ms in the
        // same way.
        clock.advance(150ms);
        EXPECT_EQ(route->phase(), ModalRoute::Phase::open) << "open exactly on its duration";
        EXPECT_EQ(panel->geometry(), rest.toRect());
        route->close(std::nullopt);
        clock.advance(100ms);
        // Accelerating out: not yet half way at half the time.
        EXPECT_GT(shown(), 0.6);
        EXPECT_LT(shown(), 1);
        EXPECT_EQ(route->phase(), ModalRoute::Phase::closing);
        clock.advance(100ms);
        EXPECT_EQ(route->phase(), ModalRoute::Phase::closed);
        test::drainEvents();
        EXPECT_FALSE(alive) << "the route and its motion are gone with it";
        clock.advance(100ms); // no frame may reach the route any more
    }
}

TEST_F(KitMotionTest, ANeumorphicSurfaceBlendsIntoANewThemeOverOneHundredMillisecondsLinearly)
{
    for (bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced" : "motion");
        AppMotion::setAnimationsDisabled(reduced);
        test::KitWindow w(false, false, QSize(400, 300));
        auto* surface = w.add(new NeumorphicContainer(new QLabel(QStringLiteral("09:00"))));
        w.show();
        // Painted synchronously, so that there is a drawn look for the blend to start from when
        // the theme changes.
        surface->repaint();
        const NeumorphicContainer::Look light = surface->paintedLook();
        ASSERT_GT(light.dark.alpha(), 0) << "the light theme casts a shade";
        ThemeScope::install(w.window.get(), MaterialContext::buildDynamicTheme(w.window.get(), QLocale(QLocale::English),
                                                                               true, std::nullopt, false));
        // fill() and shadows() give the new theme's values at once, while paintedLook() follows
        // over time. In dark.dark below, the first word is this look and the second is its shade.
        const NeumorphicContainer::Look dark{surface->fill(), surface->shadows().first, surface->shadows().second};
        ASSERT_NE(dark.fill, light.fill);
        EXPECT_EQ(dark.dark.alpha(), 0) << "and the dark one none";
        if (!reduced) {
            EXPECT_EQ(surface->paintedLook().fill, light.fill) << "the change starts from what was drawn";
            // At 50 of 100 ms a linear blend is half way. The shade ends at alpha 0, so it must
            // have halved: from 0.2, for example, to about 0.1. An eased start or end with the
            // same midpoint would not be told apart here.
            clock.advance(50ms);
            const NeumorphicContainer::Look half = surface->paintedLook();
            const QColor mid = lerpColor(light.fill, dark.fill, 0.5);
            EXPECT_NEAR(half.fill.red(), mid.red(), 8);
            EXPECT_NEAR(half.fill.green(), mid.green(), 8);
            EXPECT_NEAR(half.fill.blue(), mid.blue(), 8);
            EXPECT_NEAR(half.dark.alphaF(), light.dark.alphaF() / 2, 0.06) << "linear: half the shade at half time";
            clock.advance(60ms);
        }
        EXPECT_EQ(surface->paintedLook().fill, dark.fill);
        EXPECT_EQ(surface->paintedLook().dark.alpha(), 0);
    }
}

TEST_F(KitMotionTest, AnAlertCalloutFadesInAndGrowsFromTheCornerUnderItsTrigger)
{
    for (bool arabic : {false, true}) {
        for (bool reduced : {false, true}) {
            SCOPED_TRACE(std::string(arabic ? "ar" : "en") + (reduced ? " reduced" : " motion"));
            AppMotion::setAnimationsDisabled(reduced);
            test::KitWindow w(arabic, false, QSize(800, 400));
            auto* popover = w.addCentred(new AppAlertPopover(AppAlertPopover::Args{.message = QStringLiteral("Terminal offline")}));
            w.show();
            popover->open();
            ASSERT_TRUE(popover->isOpen());
            AppAlertCallout* callout = popover->callout();
            // The card's geometry is taken while the entrance is still at its start and compared
            // again at the end, so the growth has to happen in the painting and not in the layout.
            const QRect card = callout->card()->geometry();
            // The corner tied to the trigger stays put: top right in English,
            // top left in Arabic.
            const QPointF corner = arabic ? QPointF(card.topLeft()) : QPointF(card.left() + card.width(), card.top());
            // The right edge is left + width and not QRect::right(), which is one less: a card at
            // 100 that is 200 wide has its corner at 300, while right() would give 299.
            EXPECT_EQ(callout->entrance().anchor, corner);
            if (!reduced) {
                EXPECT_DOUBLE_EQ(callout->entrance().opacity, 0);
                EXPECT_DOUBLE_EQ(callout->entrance().scale, 0.96);
                clock.advance(100ms);
                const AppAlertCallout::Entrance half = callout->entrance();
                EXPECT_GT(half.opacity, 0.2);
                EXPECT_LT(half.opacity, 1);
                // The scale has to be derived from the same eased value as the opacity: at an
                // opacity of 0.5 it must be 0.96 + 0.02 = 0.98. Two separate animations or curves
                // would drift apart here.
                EXPECT_NEAR(half.scale, 0.96 + 0.04 * half.opacity, 1e-9) << "one value drives both";
                clock.advance(120ms);
            }
            EXPECT_DOUBLE_EQ(callout->entrance().opacity, 1);
            EXPECT_DOUBLE_EQ(callout->entrance().scale, 1);
            EXPECT_EQ(callout->card()->geometry(), card) << "the card itself never moves or resizes";
        }
    }
}

TEST_F(KitMotionTest, AFooterButtonEasesItsColoursIntoTheHoverOverOneHundredTwentyMilliseconds)
{
    for (bool filled : {true, false}) {
        for (bool reduced : {false, true}) {
            SCOPED_TRACE(std::string(filled ? "filled" : "outlined") + (reduced ? " reduced" : " motion"));
            AppMotion::setAnimationsDisabled(reduced);
            test::KitWindow w;
            auto* button = w.add(new FooterButton({}, filled, QStringLiteral("Reload"), [] {}));
            w.show();
            const FooterButton::Colors resting = button->paintedColors();
            QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
            QApplication::sendEvent(button, &enter);
            if (!reduced) {
                EXPECT_EQ(button->paintedColors().fill, resting.fill) << "starts from rest";
                // 50 of 120 ms is partway, so the fill must have left its resting colour. The
                // total of 140 ms is past the end, and the colours read below are the settled
                // ones.
                clock.advance(50ms);
                EXPECT_NE(button->paintedColors().fill, resting.fill);
                clock.advance(90ms);
            }
            const FooterButton::Colors hovered = button->paintedColors();
            const ColorScheme s = colorScheme(button);
            // A filled button fades its primary colour, while an outlined one takes a surface
            // colour and keeps its glyph in primary. Both are worked out from the theme the button
            // itself sees.
            EXPECT_EQ(hovered.fill, filled ? withAlpha(s.primary, 0.82) : s.surfaceContainerHighOr());
            EXPECT_EQ(hovered.glyph, filled ? s.onPrimary : s.primary);
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(button, &leave);
            // The way back takes the same time, so 140 ms is enough. Under reduced motion the
            // colour has no easing left to run.
            clock.advance(140ms);
            EXPECT_EQ(button->paintedColors().fill, resting.fill) << "and back";
        }
    }
}

TEST_F(KitMotionTest, TheScannersEndlessAnimationsAskForNoFramesWhileHidden)
{
    struct Case {
        const char* name;
        std::function<QWidget*()> make;
    };
    const std::vector<Case> cases{
        {"hardware panel, full screen",
         [] {
             return new AppHardwareScannerPanel({.variant = AppHardwareScannerVariant::fullscreen,
                                                 .live = true,
                                                 .sourceLabel = QStringLiteral("Scanner"),
                                                 .onPauseResume = [] {}});
         }},
        {"hardware panel, hero", [] { return new AppHardwareScannerPanel({.live = true, .onPauseResume = [] {}}); }},
        {"camera view", [] { return new AppCameraScanner({.live = true, .onResume = [] {}}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::KitWindow w(false, false, QSize(420, 640));
        w.add(c.make());
        w.show();
        clock.advance(50ms);
        // The count covers the whole clock and not one widget, so each case has a window of its
        // own that holds only the widget under test and is destroyed before the next case starts.
        EXPECT_GT(clock.pendingTimers(), 0) << "live: frames keep coming";
        w.window->hide();
        // A frame asked for before the window was hidden may still be due. Letting 50 ms pass uses
        // it up, so a count of 0 shows that no new one was asked for.
        clock.advance(50ms);
        EXPECT_EQ(clock.pendingTimers(), 0) << "hidden: nothing ticks";
        w.window->show();
        // The widget was not rebuilt or told to go live again: becoming visible has to be enough
        // to restart the frames.
        test::drainEvents();
        clock.advance(50ms);
        EXPECT_GT(clock.pendingTimers(), 0) << "shown again: it goes on";
    }
}

} // namespace
} // namespace zarvo
