// The scanner surfaces: geometry, what each state shows, mirroring, names
// and roles for assistive technology, keyboard use, and states driven by a
// state holder.

#include "scanner_fakes.h"
#include "virtual_clock.h"
#include "wait_for.h"

#include "core/scanner/adapters/camera_scanner_adapter.h"
#include "ui/widgets/scanner/camera_preview.h"
#include "core/state/bloc.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_chip.h"
#include "ui/widgets/scanner/app_camera_scanner.h"
#include "ui/widgets/scanner/app_hardware_scanner_panel.h"
#include "ui/widgets/scanner/app_scanner_dock.h"
#include "ui/widgets/scanner/app_scanner_header.h"
#include "ui/widgets/scanner/app_scanner_settings_list.h"
#include "ui/widgets/scanner/camera_error_actions.h"
#include "ui/widgets/scanner/camera_scan_overlay.h"
#include "ui/widgets/scanner/scanner_layout.h"
#include "ui/widgets/scanner/scanner_painters.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QTest>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace zarvo {
namespace {

// Drives the scanner widgets with scripted camera failures, key and mouse events and a virtual
// clock, then reads back geometry, accessible names and painted pixels. Most widgets take their
// whole look from an Inputs value, so a test changes its copy and calls setInputs again, as a page
// does on a state change. Camera failures take another path: the rig's controller reports them and
// the widgets react through the adapter they were given. Animations and timeouts advance only as a
// test moves its clock, which makes exact millisecond checks possible.
AppScannerLabels labels()
{
    // Labels left out here keep the defaults of AppScannerLabels. The tests count on one of them:
    // "Re-try" is expected on a button although it is not set here.
    AppScannerLabels l;
    l.pointHint = QStringLiteral("Point at a code");
    l.cameraOff = QStringLiteral("Camera off");
    l.pause = QStringLiteral("Pause");
    l.resume = QStringLiteral("Resume");
    l.cameraPaused = QStringLiteral("Camera paused");
    l.cameraPausedHint = QStringLiteral("Tap to resume.");
    l.cameraUnavailable = QStringLiteral("Camera unavailable");
    l.cameraUnavailableReason = QStringLiteral("Camera permission is blocked or no camera was found.");
    l.openSettings = QStringLiteral("Open settings");
    l.useScanner = QStringLiteral("Use scanner");
    l.continuousCaption = QStringLiteral("Continuous");
    l.hardwareSource = QStringLiteral("Scanner");
    l.hardwareReady = QStringLiteral("Ready to scan");
    l.hardwareConnected = QStringLiteral("connected");
    l.hardwareListening = QStringLiteral("Listening for scanner input");
    l.hardwareCaptured = QStringLiteral("Code captured");
    l.hardwarePaused = QStringLiteral("Scanner paused");
    l.hardwarePausedHint = QStringLiteral("Resume to capture scans.");
    l.hardwareTriggerHint = QStringLiteral("Pull the trigger.");
    return l;
}

// Used both ways a failure can arrive: reported by the rig's controller, and handed straight to
// CameraErrorActions in its inputs.
const CameraFailure kSurfacesDenied{CameraErrorCode::permissionDenied, QStringLiteral("denied")};

// A camera adapter over a scripted controller. The adapter owns the controller, and the raw
// pointer stays behind so that a test can make it fail; it is good only while the adapter lives.
// Widgets get the adapter as a raw pointer too, so a test declares its rig before the widget:
// locals go in reverse order, and the widget goes first.
struct CameraRig {
    std::shared_ptr<test::CallLog> log = std::make_shared<test::CallLog>();
    test::ScriptedCameraController* controller = nullptr;
    std::shared_ptr<CameraScannerAdapter> adapter;
    CameraRig()
    {
        auto c = std::make_unique<test::ScriptedCameraController>(log);
        // Taken before the move, since the unique_ptr is null afterwards.
        controller = c.get();
        adapter = std::make_shared<CameraScannerAdapter>(std::move(c));
    }
};

// Asks Qt's accessibility layer, as a screen reader would, rather than the widget's own
// properties. A widget without an interface gives an empty name, so a comparison with a real name
// fails instead of crashing. Qt owns the interface, so it is not deleted here.
QString accessibleName(QWidget* w)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    return iface ? iface->text(QAccessible::Name) : QString();
}
// The same query for the role; a widget without an interface gives NoRole.
QAccessible::Role accessibleRole(QWidget* w)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    return iface ? iface->role() : QAccessible::NoRole;
}

TEST(ScanGeometry, WindowsAndOverlaysSitWhereTheyShould)
{
    const QRectF phone = ScannerLayout::windowIn({390, 780}, 0.5);
    // 241.8 is 0.62 of the width 390. At 1000 wide the same share would be 620, but the width
    // expected below is 250, so wide views do not get an ever larger window. The centre is half of
    // each side, 195 and 390.
    EXPECT_NEAR(phone.width(), 241.8, 1e-9);
    EXPECT_NEAR(phone.center().y(), 390, 1e-9);
    EXPECT_NEAR(phone.center().x(), 195, 1e-9);
    EXPECT_DOUBLE_EQ(ScannerLayout::windowIn({1000, 800}, 0.5).width(), 250);
    // A square of 240 (315 - 75) about the centre (195, 390) of the view.
    EXPECT_EQ(cameraScanWindow({390, 780}), QRectF(QPointF(75, 270), QPointF(315, 510)));
    // Only the width goes in. The hole is 260 square and centred across at 195, while its vertical
    // centre is at 450.
    EXPECT_EQ(QrScanOverlayGeometry::hole(390), QRectF(QPointF(65, 320), QPointF(325, 580)));
    // With no actions, one 44 pixel button is still reserved, the width of the back button
    // opposite. Three actions need 3 × 44 plus two gaps of 8, which is 148.
    EXPECT_DOUBLE_EQ(ScannerLayout::balancedHeaderSide(0), 44);
    EXPECT_DOUBLE_EQ(ScannerLayout::balancedHeaderSide(3), 148);
    // Three buttons go from one row to a stack somewhere between 280 and 300. The
    // CameraErrorActions test checks the same two widths on the real widget.
    EXPECT_TRUE(ScannerLayout::errorActionsInOneRow(300, 3));
    EXPECT_FALSE(ScannerLayout::errorActionsInOneRow(280, 3));
}

TEST(ScanOverlay, FollowsItsFrameSizeAndKeepsPhysicalCornersInArabic)
{
    // The clock is not passed to the overlay, yet it drives the laser. It is declared first, so it
    // is in place before the overlay exists and outlives it.
    test::VirtualClock clock;
    CameraScanOverlay overlay(130);
    overlay.resize(390, 780);
    overlay.setLayoutDirection(Qt::RightToLeft);
    // The frame is centred: (390 - 130) / 2 = 130 across and (780 - 130) / 2 = 325 down.
    EXPECT_EQ(overlay.frameRect(), QRectF(130, 325, 130, 130));
    EXPECT_DOUBLE_EQ(overlay.laserTop(), 0);
    clock.advance(900ms);
    EXPECT_DOUBLE_EQ(overlay.laserTop(), 0) << "no frames while hidden";
    overlay.show();
    // Frames come every 16 ms: the laser is within a frame's travel of each end.
    clock.advance(1800ms);
    // The laser needs 1800 ms for 128 pixels, two short of the frame's 130, and as long again to
    // come back. 1800 is not a multiple of 16, so the last frame falls at 1792 ms, hence the
    // tolerance.
    EXPECT_NEAR(overlay.laserTop(), 128, 1.5);
    clock.advance(1800ms);
    EXPECT_NEAR(overlay.laserTop(), 0, 1.5);
    const QList<QRectF> corners = overlay.cornerRects();
    // Corners are listed by physical place, top-left then top-right. If the right-to-left layout
    // mirrored them, the first would lie on the right edge.
    EXPECT_EQ(corners[0].topLeft(), overlay.frameRect().topLeft()) << "top-left stays on the left";
    EXPECT_EQ(corners[1].topRight(), overlay.frameRect().topRight());
}

TEST(ScannerHeader, BackMirrorsActionsPackAtTheEndAndEveryControlIsNamed)
{
    int backs = 0;
    int closes = 0;
    AppScannerHeader::Inputs in;
    in.onBack = [&] { ++backs; };
    in.status = {QStringLiteral("Live"), true};
    in.actions = {{ScannerGlyphs::close(), QStringLiteral("Close"), [&] { ++closes; }},
                  {ScannerGlyphs::sound(), QStringLiteral("Sound"), [] {}},
                  {ScannerGlyphs::flash(), QStringLiteral("Torch"), [] {}}};
    in.centerStatus = true;
    // One Inputs value serves both directions, so the counters add up over two rounds: one press
    // of Back and one of Close in each, hence 2 and 2 at the end.
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        QWidget host;
        host.setLayoutDirection(direction);
        auto* header = new AppScannerHeader(in, &host);
        host.resize(600, 100);
        // The host has no layout, so the header must be given its size by hand before its
        // children's places can be read.
        header->resize(600, header->sizeHint().height());
        host.show();
        const bool rtl = direction == Qt::RightToLeft;
        // A margin of 16 and a button of 44: the left edge is at 16, or mirrored at 600 - 16 - 44
        // = 540.
        EXPECT_EQ(header->backButton()->geometry().left(), rtl ? 600 - 16 - 44 : 16);
        // Balanced: the pill at the true centre.
        EXPECT_NEAR(header->statusChip()->geometry().center().x(), 300, 1.5);
        // Two more buttons of 44, each with a gap of 8, lie between the first action and the
        // margin. Left to right its right edge is at 600 - 16 - 104 = 480; mirrored, its left edge
        // is at 16 + 104 = 120. QRect::right() is one less than the true edge, hence the + 1 in
        // the check.
        const QRect first = header->actionButtons().front()->geometry();
        // The first action is the one nearest the pill; the group ends at the end edge.
        EXPECT_EQ(rtl ? first.left() : first.right() + 1, rtl ? 16 + 2 * (44 + 8) : 600 - 16 - 2 * (44 + 8))
            << "actions in order";
        EXPECT_EQ(accessibleName(header->backButton()), QStringLiteral("Back"));
        EXPECT_EQ(accessibleRole(header->backButton()), QAccessible::Button);
        EXPECT_EQ(accessibleName(header->actionButtons()[1]), QStringLiteral("Sound"));
        // Keyboard: Space and Enter press the focused control.
        header->backButton()->setFocus();
        // The two keys go to different controls, so Space is proved on Back and Enter on Close.
        QTest::keyClick(header->backButton(), Qt::Key_Space);
        QTest::keyClick(header->actionButtons().front(), Qt::Key_Return);
    }
    EXPECT_EQ(backs, 2);
    EXPECT_EQ(closes, 2);
}

TEST(ScannerChrome, APressBegunBeforeThePageRefreshesItsHeaderOrDockEndsInATap)
{
    // The scan page refreshes its header when a scan starts and a second
    // after its outcome; a person may be pressing Close just then.
    int firstBacks = 0;
    // Separate counters for the old and the new action tell a lost tap from one that ran a stale
    // callback.
    int backs = 0;
    int sounds = 0;
    AppScannerHeader::Inputs in;
    in.onBack = [&] { ++firstBacks; };
    in.status = {QStringLiteral("Scan Order"), false};
    in.actions = {{ScannerGlyphs::sound(), QStringLiteral("Sound"), [] {}}};
    QWidget host;
    auto* header = new AppScannerHeader(in, &host);
    host.resize(600, 100);
    header->resize(600, header->sizeHint().height());
    host.show();
    AppScannerGlassButton* back = header->backButton();
    AppScannerGlassButton* sound = header->actionButtons().front();
    const QPoint middle = back->rect().center();
    // Press and release are sent apart, so the refresh can fall between them. Qt makes a click
    // only if the same button gets both, so a header that rebuilt its buttons would lose the tap.
    QTest::mousePress(back, Qt::LeftButton, {}, middle);
    AppScannerHeader::Inputs refreshed = in;
    refreshed.onBack = [&] { ++backs; };
    refreshed.backTooltip = QStringLiteral("Close");
    refreshed.status = {QStringLiteral("Scan Order"), true};
    refreshed.actions.front().onTap = [&] { ++sounds; };
    header->setInputs(refreshed);
    // Work the refresh left in the event queue runs before the release, as it would under a real
    // finger.
    test::drainEvents();
    ASSERT_EQ(header->backButton(), back) << "the refresh put another button under the press";
    QTest::mouseRelease(back, Qt::LeftButton, {}, middle);
    EXPECT_EQ(backs, 1) << "the press begun before the refresh was lost";
    EXPECT_EQ(firstBacks, 0) << "the tap ran the action the page had replaced";
    // The button was kept, but its tooltip was not: the accessible name follows the new
    // backTooltip.
    EXPECT_EQ(accessibleName(back), QStringLiteral("Close"));
    EXPECT_TRUE(header->statusChip()->isActive());
    // The action buttons are reused as well. The pointer taken before the refresh is still the one
    // shown, and now runs the new callback.
    ASSERT_EQ(header->actionButtons().front(), sound);
    QTest::mouseClick(sound, Qt::LeftButton, {}, sound->rect().center());
    EXPECT_EQ(sounds, 1);
    // Fewer actions: the one gone is removed, and none is left without an action.
    refreshed.actions.clear();
    header->setInputs(refreshed);
    EXPECT_TRUE(header->actionButtons().isEmpty());
    refreshed.onBack = nullptr;
    header->setInputs(refreshed);
    // Back without a callback is disabled, not removed, so the pointer taken at the start still
    // holds.
    EXPECT_FALSE(back->isEnabled());

    // The dock's Pause, pressed as the scan it paused for starts.
    int pauses = 0;
    // The same press across a refresh, now on the dock. Here the label changes with the state,
    // from Pause to Resume, while the button under the press must stay the same object.
    AppScannerDock::Inputs dockIn;
    dockIn.labels = labels();
    dockIn.surface = ScannerInputSurface::hardware;
    dockIn.isLive = true;
    dockIn.onPauseResume = [&] { ++pauses; };
    auto* dock = new AppScannerDock(dockIn, &host);
    dock->setGeometry(0, 100, 360, dock->heightForWidth(360));
    dock->show();
    KitPaintedTarget* pause = dock->pauseResumeButton();
    QTest::mousePress(pause, Qt::LeftButton, {}, pause->rect().center());
    dockIn.isLive = false;
    dock->setInputs(dockIn);
    test::drainEvents();
    ASSERT_EQ(dock->pauseResumeButton(), pause) << "the refresh put another button under the press";
    QTest::mouseRelease(pause, Qt::LeftButton, {}, pause->rect().center());
    EXPECT_EQ(pauses, 1) << "the press begun before the refresh was lost";
    EXPECT_EQ(accessibleName(pause), QStringLiteral("Resume"));
}

TEST(ScannerDock, HidesWhatItsInputsLackAndKeepsItsHeightOnACameraFailure)
{
    CameraRig rig;
    QList<ScannerInputSurface> changes;
    AppScannerDock::Inputs in;
    in.labels = labels();
    in.surface = ScannerInputSurface::camera;
    in.camera = rig.adapter.get();
    in.isLive = true;
    AppScannerDock dock(in);
    dock.resize(360, dock.heightForWidth(360));
    // The reference for the checks below: a camera failure must leave it unchanged, and a caption
    // must exceed it.
    const int height = dock.heightForWidth(360);
    EXPECT_FALSE(dock.pauseResumeButton()->isHidden());
    EXPECT_EQ(accessibleName(dock.pauseResumeButton()), QStringLiteral("Pause"));

    // No setInputs follows: the dock hears of the failure through its adapter and hides the button
    // at once. Its height stays, so the page around it does not jump.
    rig.controller->fail(kSurfacesDenied);
    EXPECT_TRUE(dock.pauseResumeButton()->isHidden()) << "the retry under the frame is the only action";
    EXPECT_EQ(dock.heightForWidth(360), height);

    // No camera given on the camera surface: the button always shows.
    in.camera = nullptr;
    // The failure still stands in the adapter, but a dock without a camera does not look at it.
    dock.setInputs(in);
    EXPECT_FALSE(dock.pauseResumeButton()->isHidden());

    // A caption only with `continuous`; results only with all three inputs.
    in.continuous = true;
    dock.setInputs(in);
    EXPECT_GT(dock.heightForWidth(360), height);
    in.resultCount = 3;
    in.onResults = [] {};
    // The count and the callback are there and only the title is missing, which is enough for no
    // button to be made.
    in.labels.resultsTitle.reset();
    dock.setInputs(in);
    EXPECT_EQ(dock.resultsButton(), nullptr);

    // The source switch: the selected segment does not react.
    in.showSurfaceSwitch = true;
    // The selected segment comes from the inputs. With hardware selected, its own click reports
    // nothing and the camera's click reports once, so the list holds a single entry.
    in.surface = ScannerInputSurface::hardware;
    in.onSurfaceChanged = [&](ScannerInputSurface s) { changes << s; };
    dock.setInputs(in);
    dock.hardwareSegment()->click();
    dock.cameraSegment()->click();
    EXPECT_EQ(changes, QList<ScannerInputSurface>{ScannerInputSurface::camera});
}

TEST(CameraErrorActionsView, OffersTheWayOutTheFailureCallsFor)
{
    CameraRig rig;
    // Filled by position, so the order of the members in Inputs matters here. The flag set to
    // false near the end is the one changed below as `expand`.
    CameraErrorActions::Inputs in{labels(), kSurfacesDenied, rig.adapter.get(), true, [] {}, Qt::AlignHCenter, false, {}};
    CameraErrorActions actions(in);
    ASSERT_EQ(actions.buttons().size(), 3);
    // Pills: the first filled, the others outlined.
    auto pill = [&](int i, bool filled) {
        // A pill is a button with no explicit style; `primary` alone decides between filled and
        // outlined.
        return actions.buttons()[i]->args().primary == filled && !actions.buttons()[i]->args().style;
    };
    EXPECT_EQ(actions.buttons()[0]->text(), QStringLiteral("Open settings"));
    EXPECT_TRUE(pill(0, true));
    EXPECT_EQ(actions.buttons()[1]->text(), QStringLiteral("Re-try"));
    EXPECT_TRUE(pill(1, false));
    EXPECT_TRUE(pill(2, false));

    // Both changes take a button away: without a denied permission there is no way to the
    // settings, and without its label no switch to the scanner. The one left becomes the primary.
    in.error = CameraFailure{CameraErrorCode::noCamera, QStringLiteral("none")};
    in.labels.useScanner.reset();
    in.expand = true;
    actions.setInputs(in);
    ASSERT_EQ(actions.buttons().size(), 1);
    ASSERT_TRUE(actions.buttons()[0]->args().style) << "the styled form";
    EXPECT_TRUE(actions.buttons()[0]->args().primary);

    in.error = kSurfacesDenied;
    in.labels = labels();
    actions.setInputs(in);
    // `expand` is still true from above, so these are the styled buttons with the three labels
    // back.
    actions.resize(300, actions.heightForWidth(300));
    EXPECT_TRUE(actions.inOneRow());
    const int styled = actions.buttons()[0]->sizeHint().height();
    EXPECT_EQ(actions.heightForWidth(300), styled);
    actions.resize(280, actions.heightForWidth(280));
    EXPECT_FALSE(actions.inOneRow());
    // Stacked, the height is three buttons and two gaps of 8. It must come from the width asked
    // for, since the view is resized with this very value.
    EXPECT_EQ(actions.heightForWidth(280), 3 * styled + 2 * 8);
}

TEST(CameraView, PausedUnavailableAndCapturingStates)
{
    test::VirtualClock clock;
    CameraRig rig;
    int resumes = 0;
    AppCameraScanner::Inputs in;
    in.camera = rig.adapter.get();
    in.labels = labels();
    in.live = true;
    in.onResume = [&] { ++resumes; };
    AppCameraScanner view(in);
    view.resize(390, 780);
    view.show();
    EXPECT_FALSE(view.statusChip()->isHidden());
    EXPECT_EQ(view.statusChip()->label(), QStringLiteral("Point at a code"));

    // Paused: the play button resumes; the hidden preview keeps its size.
    in.paused = true;
    view.setInputs(in);
    EXPECT_TRUE(view.statusChip()->isHidden());
    EXPECT_TRUE(view.preview()->isHidden());
    // Hiding must not shrink the preview, so that it has its full size again when the camera
    // resumes.
    EXPECT_EQ(view.preview()->size(), QSize(390, 780));
    EXPECT_EQ(accessibleName(view.resumeButton()), QStringLiteral("Resume"));
    view.resumeButton()->click();
    EXPECT_EQ(resumes, 1);

    // A failure with little room under the window: no frame, no chip.
    in.paused = false;
    view.setInputs(in);
    // The failure comes while the view is still tall. The shorter size follows, so the fit has to
    // be worked out again on resize and not just when the failure arrives.
    rig.controller->fail(kSurfacesDenied);
    view.resize(390, 420);
    EXPECT_FALSE(view.failureMessageFits());
    EXPECT_TRUE(view.statusChip()->isHidden());
    ASSERT_NE(view.errorActions(), nullptr);
    // Even where the message does not fit, the buttons stay, or the person would have no way out.
    EXPECT_FALSE(view.errorActions()->isHidden());

    // Capturing: the disc grows from 0.4, overshoots, and holds at full size.
    in.capturing = true;
    view.setInputs(in);
    // The failure has not been cleared, and the disc still starts at 0.4. It is above 1.0 at 300
    // ms, back at 1.0 at 500 ms and still there at 2.5 s, so the animation runs once and does not
    // loop.
    EXPECT_NEAR(view.captureDiscScale(), 0.4, 1e-9);
    clock.advance(300ms);
    EXPECT_GT(view.captureDiscScale(), 1.0);
    clock.advance(200ms);
    EXPECT_NEAR(view.captureDiscScale(), 1.0, 1e-9);
    clock.advance(2s);
    EXPECT_NEAR(view.captureDiscScale(), 1.0, 1e-9);
}

// A test state holder for the panel's inputs.
struct PanelState {
    bool live = false;
    bool captured = false;
    std::optional<QString> failure;
    std::optional<QDateTime> failureAt;
    // Compares each member, the failure time included, so the same message at a later time is a
    // different state.
    bool operator==(const PanelState&) const = default;
};
class PanelCubit : public Cubit<PanelState> {
public:
    PanelCubit() : Cubit(PanelState{}) {}
    // Lets the test emit whole states directly.
    void set(PanelState s) { emitState(std::move(s)); }
};

TEST(HardwarePanel, FollowsItsStateHolderAndShowsEachFailureFor1800ms)
{
    test::VirtualClock clock;
    auto cubit = makeHolder<PanelCubit>();
    AppHardwareScannerPanel::Inputs in;
    in.labels = labels();
    in.variant = AppHardwareScannerVariant::hero;
    in.onPauseResume = [] {};
    AppHardwareScannerPanel panel(in);
    // The panel is the connection's context, so the connection ends with it. The lambda writes to
    // `in` by reference; `in` is declared before the panel and so outlives the connection.
    QObject::connect(cubit.get(), &BlocBase::stateChanged, &panel, [&] {
        const PanelState& s = cubit->state();
        in.live = s.live;
        in.captured = s.captured;
        in.failureMessage = s.failure;
        in.failureAt = s.failureAt;
        panel.setInputs(in);
    });
    EXPECT_EQ(panel.title(), QStringLiteral("Scanner paused"));
    cubit->set({true, false, std::nullopt, std::nullopt});
    EXPECT_EQ(panel.title(), QStringLiteral("Ready to scan"));
    EXPECT_EQ(panel.pauseResumeButton()->text(), QStringLiteral("Pause"));

    const QDateTime t0 = clock.now();
    // A failure time without a message: the look stays normal.
    cubit->set({true, false, std::nullopt, t0});
    // The time alone is not enough: the failure look needs a message too.
    EXPECT_FALSE(panel.failureLook());
    // Captured while a failure shows: the failure wins.
    cubit->set({true, true, QStringLiteral("Not <b>found</b>"), t0.addMSecs(1)});
    // This failure arrives at t0, so alone it would show until t0 + 1800 ms.
    EXPECT_TRUE(panel.failureLook());
    EXPECT_EQ(panel.title(), QStringLiteral("Not <b>found</b>"));
    EXPECT_EQ(&panel.orbGlyph(), &ScannerGlyphs::warning());
    // Two failures 1 s apart: the look lasts until 1.8 s after the second.
    clock.advance(1s);
    // The clock stands at t0 + 1000 ms. The look is still there at t0 + 2799 and gone at t0 +
    // 2800, so the 1800 ms run from the moment the inputs arrive, not from the stamp, which is 1
    // ms later. The first failure's end at 1800 must not cut the second one short.
    cubit->set({true, true, QStringLiteral("Again"), t0.addMSecs(1001)});
    clock.advance(1799ms);
    EXPECT_TRUE(panel.failureLook());
    clock.advance(1ms);
    EXPECT_FALSE(panel.failureLook());
    // `captured` was true all along and shows only once the failure look has ended.
    EXPECT_EQ(panel.title(), QStringLiteral("Code captured"));
    EXPECT_EQ(&panel.orbGlyph(), &ScannerGlyphs::check());

    // Same live state, the strip's own words; no button when asked.
    in.variant = AppHardwareScannerVariant::strip;
    // `in` still carries the message "Again" with its old time. Handing the same failure over once
    // more must not bring its look back, so the title is the strip's own.
    in.captured = false;
    in.showPauseResume = false;
    panel.setInputs(in);
    EXPECT_EQ(panel.title(), QStringLiteral("Listening for scanner input"));
    EXPECT_EQ(panel.pauseResumeButton(), nullptr);
    // Outside text never becomes markup.
    in.lastCode = QStringLiteral("<img src=x>");
    panel.setInputs(in);
    // With plain text the label shows the tag as typed. Qt's automatic format could take such a
    // string for rich text.
    EXPECT_EQ(panel.codeLabel()->textFormat(), Qt::PlainText);
}

// The hero card's glass shows what lies behind it now: its blurred
// backdrop is kept for the orb's frames, and a panel painted anew in another
// colour shows through in that colour, not the old one.
TEST(HardwarePanel, TheGlassShowsWhatLiesBehindItOnceThePanelIsPaintedAnew)
{
    QWidget window;
    window.resize(500, 500);
    auto* column = new QVBoxLayout(&window);
    AppHardwareScannerPanel::Inputs in;
    in.labels = labels();
    in.variant = AppHardwareScannerVariant::hero;
    in.live = true;
    in.showPauseResume = false;
    auto* panel = new AppHardwareScannerPanel(in);
    column->addWidget(panel);
    // Recolours what is painted behind the glass by changing the panel's palette, then lets the
    // repaint happen. This is a repaint of the panel itself, which must renew the kept backdrop.
    const auto behind = [&](const QColor& color) {
        QPalette palette = panel->palette();
        palette.setColor(QPalette::Window, color);
        panel->setPalette(palette);
        test::drainEvents();
    };
    behind(Qt::red);
    window.show();
    test::drainEvents();
    QWidget* card = panel->card();
    ASSERT_NE(card, nullptr);
    // Beside the orb and the texts, inside the rounded card.
    const QPoint glass(12, card->height() / 2);
    // Grabs the card anew each time. The tests compare red with blue and not exact colours, since
    // the glass blurs and tints what it lets through.
    const auto seen = [&] { return card->grab().toImage().pixelColor(glass); };
    const QColor onRed = seen();
    EXPECT_GT(onRed.red(), onRed.blue());
    behind(Qt::blue);
    const QColor onBlue = seen();
    EXPECT_GT(onBlue.blue(), onBlue.red()) << "the glass still shows the red that was behind it";
}

// A glow is blurred once per shape and drawn wherever its path lies: moved,
// it is the same picture at its new place; another shape of the same size
// (or a path that only starts like it) gets a glow of its own.
TEST(ScannerGlow, AMovedPathGlowsTheSameAtItsNewPlaceAndEveryShapeGlowsAsItself)
{
    // Each call paints on a fresh transparent picture, so a difference between two results comes
    // from the path or from what paintBlurredPath kept between calls.
    const auto glow = [](const QPainterPath& path, QSize size = {240, 240}) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        paintBlurredPath(painter, path, QColor(20, 120, 220, 200), 6);
        return image;
    };
    QPainterPath disc;
    disc.addEllipse(QRectF(60, 60, 40, 40));
    const QImage here = glow(disc);
    const QImage moved = glow(disc.translated(70, 50));
    // The pixel at (0, 0) of the first picture belongs at (70, 50) of the moved one. Only 240 - 70
    // = 170 by 240 - 50 = 190 pixels exist in both, so just that part is compared.
    EXPECT_EQ(moved.copy(70, 50, 170, 190), here.copy(0, 0, 170, 190)) << "the same glow, 70 across and 50 down";
    // Painted after the moved disc, so a kept glow that remembered the last place would show up
    // here.
    EXPECT_EQ(glow(disc), here) << "drawn again where it was";

    // The ellipse's bounding box, as a square: the same size, another shape.
    QPainterPath square;
    square.addRect(QRectF(60, 60, 40, 40));
    const QImage squared = glow(square);
    EXPECT_NE(squared, here);
    // The point lies 3 pixels inside the square's corner. From the disc's centre (80, 80) it is
    // about 24 pixels away, with a radius of 20, so it is some 4 pixels outside the disc.
    EXPECT_GT(qAlpha(squared.pixel(63, 63)), qAlpha(here.pixel(63, 63))) << "a square's corner glows, a disc's does not";
    // Two paths that share their first points but not their last.
    QPainterPath wedge;
    // Both triangles have the same bounding box, the same number of points and the same first
    // edge. Only the third point differs, (60, 100) against (100, 100), so telling them apart
    // takes every point of the path.
    wedge.moveTo(60, 60);
    wedge.lineTo(100, 60);
    wedge.lineTo(60, 100);
    wedge.closeSubpath();
    QPainterPath otherWedge;
    otherWedge.moveTo(60, 60);
    otherWedge.lineTo(100, 60);
    otherWedge.lineTo(100, 100);
    otherWedge.closeSubpath();
    EXPECT_NE(glow(wedge), glow(otherWedge));
}

TEST(ScannerSettings, RowsDividersSwitchesAndNames)
{
    QList<bool> changes;
    AppScannerSettingsList one({{ScannerGlyphs::sound(), QStringLiteral("Beep"), QStringLiteral("On scan"), true, {}}});
    // Dividers lie between rows: none for one row, one for two.
    EXPECT_EQ(one.dividerCount(), 0);
    AppScannerSettingsList list({
        {ScannerGlyphs::continuous(), QStringLiteral("Continuous"), QStringLiteral("Keep going"), false,
         [&](bool v) { changes << v; }},
        {ScannerGlyphs::sound(), QStringLiteral("Beep"), QStringLiteral("On scan"), true, {}},
    });
    EXPECT_EQ(list.dividerCount(), 1);
    ScannerSwitch* toggle = list.switches()[0];
    EXPECT_EQ(accessibleName(toggle), QStringLiteral("Continuous"));
    EXPECT_EQ(accessibleRole(toggle), QAccessible::CheckBox);
    QTest::keyClick(toggle, Qt::Key_Space);
    // The row began as off, so the one press reports true.
    EXPECT_EQ(changes, QList<bool>{true});
    ScannerSwitch* inert = list.switches()[1];
    // A row with an empty callback is left out of the Tab order. A click on it changes nothing, so
    // it stays checked as given.
    EXPECT_EQ(inert->focusPolicy(), Qt::NoFocus);
    inert->click();
    EXPECT_TRUE(inert->isChecked()) << "an inert switch only shows its value";
}

} // namespace
} // namespace zarvo
