// Modals: sizes of every shape, the focus trap, Escape, focus return, the
// exact open count the router reads, and results that reach each awaiting
// caller once.

#include "core/routing/modal_route_watcher.h"
#include "core/error/state_error.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/app_modal_header.h"
#include "ui/widgets/app_modal_shell.h"
#include "ui/widgets/modal_busy_lock.h"
#include "ui/widgets/scanner/app_scanner_settings_list.h"
#include "ui/layout/scopes.h"
#include "support/virtual_clock.h"
#include "support/wait_for.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

// Sets the switch either way, so a test can also insist on running with animations. On leaving the
// scope they are on again, whatever was asked for.
struct ModalReducedMotion {
    explicit ModalReducedMotion(bool on) { AppMotion::setAnimationsDisabled(on); }
    ~ModalReducedMotion() { AppMotion::setAnimationsDisabled(false); }
};

// Handling one event can queue another, so a single pass may stop short of the final state.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
    }
}

// Dialog options with nothing but a title, which is enough to give the dialog a header.
DialogOptions titled(const QString& title)
{
    DialogOptions options;
    options.title = title;
    return options;
}

// A content of two inputs and a button.
QWidget* form(QLineEdit** first = nullptr, QPushButton** done = nullptr)
{
    // Returned without a parent, for the modal to take in. The first input is where the focus
    // tests expect to land.
    auto* w = new QWidget;
    auto* layout = new QVBoxLayout(w);
    auto* a = new QLineEdit(w);
    auto* b = new QLineEdit(w);
    auto* button = new QPushButton(QStringLiteral("Done"), w);
    a->setObjectName(QStringLiteral("a"));
    b->setObjectName(QStringLiteral("b"));
    layout->addWidget(a);
    layout->addWidget(b);
    layout->addWidget(button);
    // Both out pointers are optional, and they are set before the form is handed to a modal.
    if (first) {
        *first = a;
    }
    if (done) {
        *done = button;
    }
    return w;
}

// The main window with its root host, a button below the modals that counts
// its clicks, and an input to open from.
struct ModalWindow {
    // Declared first and so destroyed last of the members; the two widgets below are its children
    // and are deleted with it.
    QWidget window;
    QPushButton* below;
    QLineEdit* opener;
    int belowClicks = 0;
    explicit ModalWindow(int width = 1300, int height = 800)
    {
        window.resize(width, height);
        auto* layout = new QVBoxLayout(&window);
        opener = new QLineEdit(&window);
        below = new QPushButton(QStringLiteral("Below"), &window);
        layout->addWidget(opener);
        layout->addWidget(below);
        // The lambda keeps this, so a ModalWindow must stay where it was built; tests that need to
        // end its life early hold it by unique_ptr.
        QObject::connect(below, &QPushButton::clicked, [this] { ++belowClicks; });
        // Installed before anything opens, since the modals of this window are pushed on the host
        // found from it.
        ModalHost::install(&window, true);
        window.show();
        QApplication::setActiveWindow(&window);
        opener->setFocus();
        // Activation and focus are settled before the body runs, so the opener is the widget that
        // focus returns to.
        settle();
    }
    ModalHost* host() { return ModalHost::of(&window); }
};

TEST(ModalTest, SizesOfEveryShape)
{
    // The adaptive modal: a full-width sheet below 600, a docked side sheet
    // at the end edge from 600.
    EXPECT_EQ(ModalLayout::resolveShape(ModalShape::adaptive, true), ModalShape::bottomSheet);
    EXPECT_EQ(ModalLayout::resolveShape(ModalShape::adaptive, false), ModalShape::sideSheet);
    // The width is 40 % of the window, 240 of 600, and the end edge is the right one when reading
    // left to right: 600 - 240 = 360.
    EXPECT_EQ(ModalLayout::placeSideSheet({}, false, QRectF(0, 0, 600, 800)), QRectF(360, 0, 240, 800));

    // Dialog widths by tier, and a minimum above the maximum.
    const std::pair<double, double> tiers[] = {{400, 480}, {700, 560}, {1000, 560}, {1300, 640}, {1700, 720}};
    for (const auto& [width, max] : tiers) {
        EXPECT_EQ(ModalLayout::dialogConstraints({}, QSizeF(width, 800), 0, std::nullopt).maxWidth, max) << width;
    }
    DialogOptions wideMin;
    // The maximum wins over a larger minimum: at 700 wide the tier allows 560, so both limits
    // become 560.
    wideMin.minWidth = 700;
    const BoxConstraints fixed = ModalLayout::dialogConstraints(wideMin, QSizeF(700, 800), 0, std::nullopt);
    EXPECT_EQ(fixed.minWidth, 560);
    EXPECT_EQ(fixed.maxWidth, 560);
    // The limits are 30 % and 90 % of the height: 240 and 720 of 800. A keyboard of 300 leaves
    // 500, and 90 % of that is the 450 below. The centred dialog then starts at (700 - 560) / 2 =
    // 70 and (800 - 240) / 2 = 280.
    EXPECT_EQ(fixed.minHeight, 240);
    EXPECT_EQ(fixed.maxHeight, 720);
    // The keyboard shrinks the height limits with it.
    EXPECT_EQ(ModalLayout::dialogConstraints({}, QSizeF(700, 800), 300, std::nullopt).maxHeight, 450);
    // A small content is still 30 % of the height tall, centred.
    EXPECT_EQ(ModalLayout::placeDialog(fixed, QSizeF(100, 10), QRectF(0, 0, 700, 800)),
              QRectF(70, 280, 560, 240));

    // Sheets: the full window below 920, the content's width from 920.
    SheetOptions tall;
    // The wish for 95 % is cut to 90 %, so a window 1000 high gives 900 and not 950.
    tall.heightFraction = 0.95;
    EXPECT_DOUBLE_EQ(ModalLayout::sheetConstraints(tall, QSizeF(900, 1000), 0).minHeight, 900);
    // A sheet sits on the bottom edge, 800 - 200 = 600. From 920 on it keeps its content's width
    // and is centred: (1000 - 300) / 2 = 350.
    EXPECT_EQ(ModalLayout::placeSheet(ModalLayout::sheetConstraints({}, QSizeF(900, 800), 0), QSizeF(300, 200),
                                      QRectF(0, 0, 900, 800)),
              QRectF(0, 600, 900, 200));
    EXPECT_EQ(ModalLayout::placeSheet(ModalLayout::sheetConstraints({}, QSizeF(1000, 800), 0), QSizeF(300, 200),
                                      QRectF(0, 0, 1000, 800)),
              QRectF(350, 600, 300, 200));

    // The paged dialog type.
    const AppPagedDialogType paged{560, 680};
    // The larger width starts at 1400. Below it the width is 560 or the window less 48, whichever
    // is smaller: 608 just fits, 600 gives 552. The height is 90 % of the window but at most 800,
    // so 1000 gives 800 and 400 gives 360.
    const std::tuple<double, double, double, double> pagedCases[] = {
        {1400, 1000, 680, 800}, {1399, 1000, 560, 800}, {608, 400, 560, 360}, {600, 400, 552, 360}};
    for (const auto& [w, h, width, maxHeight] : pagedCases) {
        EXPECT_EQ(paged.layoutModal(QSizeF(w, h)), (AppPagedDialogType::Layout{width, maxHeight})) << w;
    }

    // Side sheets: start docks at the right in Arabic, end at the left; the
    // width caps at 520; a height fraction makes the panel float.
    SideSheetOptions start;
    start.side = SideSheetSide::start;
    // QRectF::right() is x plus width, so a docked panel ends at exactly 1000, unlike the
    // last-pixel value of a QRect.
    EXPECT_EQ(ModalLayout::placeSideSheet(start, true, QRectF(0, 0, 1000, 800)).right(), 1000);
    EXPECT_EQ(ModalLayout::placeSideSheet({}, true, QRectF(0, 0, 1000, 800)).left(), 0);
    // 40 % of 2000 would be 800, so the cap applies; 40 % of 1000 is 400 and stays under it.
    EXPECT_EQ(ModalLayout::placeSideSheet({}, false, QRectF(0, 0, 2000, 800)).width(), 520);
    EXPECT_EQ(ModalLayout::placeSideSheet({}, false, QRectF(0, 0, 1000, 800)).width(), 400);
    SideSheetOptions floating;
    // The fraction is taken from the height left by the padding: 800 - 40 = 760, and 0.6 of it is
    // 456. The panel is centred in that space, at 20 + (760 - 456) / 2 = 172.
    floating.heightFraction = 0.6;
    EXPECT_TRUE(ModalLayout::sideSheetFloats(floating));
    EXPECT_EQ(ModalLayout::placeSideSheet(floating, false, QRectF(0, 0, 1000, 800), {0, 20, 0, 20}),
              QRectF(600, 172, 400, 456));

    // The spotlight card stays 16 inside the padding.
    const EdgeInsets padding{10, 20, 10, 20};
    // The card is pushed back inside: at most 1000 - 10 - 16 - 200 = 774 across and 800 - 20 - 16
    // - 100 = 664 down.
    EXPECT_EQ(ModalLayout::anchorPosition(QRectF(900, 700, 200, 100), QSizeF(1000, 800), padding, QSizeF(200, 100)),
              QPointF(774, 664));
    // A card wider than the window cannot satisfy both sides, and the left margin wins: 10 + 16 =
    // 26. The height fits, so 300 is kept.
    EXPECT_EQ(ModalLayout::anchorPosition(QRectF(-50, 300, 1200, 100), QSizeF(1000, 800), padding, QSizeF(1200, 100)),
              QPointF(26, 300));
    // Two margins of 20 + 16 leave 728 of 800. In a window only 20 high the result would be
    // negative and is held at 0.
    EXPECT_EQ(ModalLayout::anchorConstraints(QRectF(0, 0, 300, 50), QSizeF(1000, 800), padding).maxHeight, 728);
    EXPECT_EQ(ModalLayout::anchorConstraints(QRectF(0, 0, 300, 50), QSizeF(1000, 20), padding).maxHeight, 0);

    // The header changes its padding at the same width of 600 at which the adaptive modal changes
    // its shape.
    EXPECT_EQ(AppModalHeader::framePaddingFor(WindowSizes::fromWidth(599)), (EdgeInsets{16, 2, 16, 8}));
    EXPECT_EQ(AppModalHeader::framePaddingFor(WindowSizes::fromWidth(600)), (EdgeInsets{16, 14, 16, 14}));
}

TEST(ModalTest, ShellInsetsPerFrame)
{
    const EdgeInsets fp{16, 14, 16, 14};
    using I = AppModalShell::Insets;
    EXPECT_EQ(AppModalShell::insetsFor(ModalFrame::standard, true, true, true, fp),
              (I{{16, 12, 16, 12}, {16, 16, 16, 20}, {16, 16, 16, 16}}));
    // The next two calls differ only in the second flag, and it alone moves the body's bottom
    // inset from 0 to 32.
    EXPECT_EQ(AppModalShell::insetsFor(ModalFrame::roomy, true, true, false, fp).body.bottom, 0);
    EXPECT_EQ(AppModalShell::insetsFor(ModalFrame::roomy, true, false, false, fp).body.bottom, 32);
    EXPECT_EQ(AppModalShell::insetsFor(ModalFrame::hosted, false, false, false, fp).body.top, 0);
    // Without actions no bar is built, so actionBar() can be null and has to be checked.
    AppModalShell empty({.content = new QWidget, .actions = {}});
    EXPECT_EQ(empty.actionBar(), nullptr);
}

TEST(ModalTest, AdaptiveOpensTheShapeOfTheWindow)
{
    ModalReducedMotion reduced(true);
    // The two widths on either side of the breakpoint. Each gets a new window, as the shape is
    // chosen when the modal opens.
    for (int width : {599, 600}) {
        ModalWindow w(width, 800);
        ModalRoute* route = AppModal::openAdaptive(&w.window, form());
        settle();
        if (width == 599) {
            EXPECT_EQ(route->kind(), ModalRouteKind::bottomSheet);
            EXPECT_EQ(route->panel()->geometry().width(), 599);
            // The last pixel row of a window 800 high is 799, so the sheet touches the bottom
            // edge.
            EXPECT_EQ(route->panel()->geometry().bottom(), 799);
        } else {
            EXPECT_EQ(route->kind(), ModalRouteKind::sideSheet);
            EXPECT_EQ(route->panel()->geometry(), QRect(360, 0, 240, 800));
        }
        route->close();
        settle();
    }
    ModalWindow w;
    AdaptiveModalOptions persistent;
    // The default window is 1300 wide, so the desktop shape is the one used. A persistent sheet
    // cannot be opened this way, and the refusal leaves the open count at 0.
    persistent.desktop = ModalShape::persistentSheet;
    EXPECT_THROW(AppModal::openAdaptive(&w.window, form(), persistent), UnsupportedError);
    EXPECT_EQ(w.host()->openCount(), 0);
}

TEST(ModalTest, TheBarrierIsNamedForScreenReadersAndTheScannerSettingsOpenOnTheWindowsHost)
{
    ModalReducedMotion reduced(true);
    // Each case opens its modal in its own way, so it carries a function rather than options.
    struct Case {
        const char* name;
        bool arabic;
        std::function<ModalRoute*(QWidget*)> open;
        // The modal's label if it has one, else the word for dismissing in the window's language.
        // A dialog's title is not used: "Note" still gives "Dismiss".
        QString barrier;
    };
    const std::vector<Case> cases{
        {"side sheet with its label", false,
         [](QWidget* w) {
             SideSheetOptions o;
             o.semanticLabel = QStringLiteral("Filters");
             return AppModal::openSideSheet(w, form(), o);
         },
         QStringLiteral("Filters")},
        {"side sheet without", false, [](QWidget* w) { return AppModal::openSideSheet(w, form(), {}); },
         QStringLiteral("Dismiss")},
        {"dialog", false, [](QWidget* w) { return AppModal::openDialog(w, form(), titled(QStringLiteral("Note"))); },
         QStringLiteral("Dismiss")},
        {"dialog in Arabic", true, [](QWidget* w) { return AppModal::openDialog(w, form(), titled(QStringLiteral("ملاحظة"))); },
         QStringLiteral("إغلاق")},
        {"scanner settings", false,
         [](QWidget* w) {
             showAppScannerSettings(w, QStringLiteral("Scanner settings"), form(), {});
             // Read back as the top route, which also shows that the settings went to this
             // window's host and not to one of their own.
             return ModalHost::of(w)->top();
         },
         QStringLiteral("Scanner settings")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModalWindow w;
        // Installed before the modal opens, so the barrier's name can be taken in the right
        // language.
        LocaleScope::install(&w.window, QLocale(c.arabic ? QLocale::Arabic : QLocale::English));
        ModalRoute* route = c.open(&w.window);
        settle();
        ASSERT_NE(route, nullptr);
        EXPECT_EQ(w.host()->openCount(), 1) << "on the window's own host, counted";
        EXPECT_EQ(route->barrier()->accessibleName(), c.barrier);
        route->close();
        settle();
    }
}

TEST(ModalTest, FocusMovesInCyclesInsideAndReturnsToTheOpener)
{
    ModalReducedMotion reduced(true);
    ModalWindow w;
    QLineEdit* first = nullptr;
    ModalRoute* route = AppModal::openDialog(&w.window, form(&first), titled(QStringLiteral("Printer")));
    settle();
    // Focus goes to the first input, not to the header's close control, which is also in the
    // chain.
    EXPECT_EQ(QApplication::focusWidget(), first);
    const QList<QWidget*> chain = ModalHost::focusChain(route->panel());
    ASSERT_GE(chain.size(), 4); // the close control, two inputs and the button
    // As many Tab presses as the chain has members come round to the starting widget, and no press
    // on the way may leave the panel.
    for (qsizetype i = 1; i <= chain.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_TRUE(route->panel()->isAncestorOf(QApplication::focusWidget()));
    }
    EXPECT_EQ(QApplication::focusWidget(), first);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    // Adding the size before the modulo keeps the index from going negative: in a chain of 4, one
    // before index 0 is (0 - 1 + 4) % 4 = 3.
    EXPECT_EQ(QApplication::focusWidget(), chain[(chain.indexOf(first) - 1 + chain.size()) % chain.size()]);

    // Nothing below takes a click or the focus.
    QTest::mouseClick(w.below, Qt::LeftButton);
    EXPECT_EQ(w.belowClicks, 0);
    // Even a direct setFocus() from code must not get out; the host brings the focus back into the
    // panel.
    w.opener->setFocus();
    settle();
    EXPECT_TRUE(route->panel()->isAncestorOf(QApplication::focusWidget()));

    // Assistive technology reads a dialog named by its title.
    QAccessibleInterface* a11y = QAccessible::queryAccessibleInterface(route->panel());
    ASSERT_NE(a11y, nullptr);
    EXPECT_EQ(a11y->role(), QAccessible::Dialog);
    EXPECT_EQ(a11y->text(QAccessible::Name), QStringLiteral("Printer"));

    // Closing gives back both things the modal held: the focus returns to the opener, and the
    // button below counts its first click.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(w.host()->openCount(), 0);
    EXPECT_EQ(QApplication::focusWidget(), w.opener);
    QTest::mouseClick(w.below, Qt::LeftButton);
    EXPECT_EQ(w.belowClicks, 1);
}

TEST(ModalTest, EscapeClosesTheTopModalOnlyWhenItMay)
{
    ModalReducedMotion reduced(true);
    ModalWindow w;
    struct Case {
        const char* name;
        bool dismissible;
        bool busy;
        ModalRouteKind kind;
        bool closes;
    };
    const Case cases[] = {
        {"dismissible", true, false, ModalRouteKind::dialog, true},
        {"not dismissible", false, false, ModalRouteKind::dialog, false},
        {"busy", true, true, ModalRouteKind::dialog, false},
        {"spotlight", false, false, ModalRouteKind::spotlight, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* content = form();
        // The lock is installed in each case, idle or busy, so an idle lock is shown not to stand
        // in the way of Escape.
        ModalBusyLock* lock = ModalBusyLock::install(content, c.busy);
        // Pushed on the host directly, so that the kind and the dismissible flag are exactly those
        // of the case.
        ModalRouteRequest request;
        request.kind = c.kind;
        request.panel = content;
        request.dismissible = c.dismissible;
        // The request is moved from here on and must not be read again.
        ModalRoute* route = w.host()->push(std::move(request), w.opener);
        settle();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        settle();
        EXPECT_EQ(route->isClosing(), c.closes);
        if (c.busy) {
            // Only the lock held the modal back: once it is released, the same key closes it, with
            // nothing reopened or reset.
            lock->setBusy(false);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            settle();
            EXPECT_TRUE(route->isClosing());
        }
        // close() ignores the dismissible flag, which only governs the user's ways out. Each case
        // has to leave the host empty for the next.
        if (!route->isClosing()) {
            route->close();
        }
        settle();
        EXPECT_EQ(w.host()->openCount(), 0);
    }
}

TEST(ModalTest, TheHeaderCloseControlClosesItsOwnModalAndIsLockedWhileBusy)
{
    ModalReducedMotion reduced(true);
    ModalWindow w;
    ModalRoute* lower = AppModal::openDialog(&w.window, form(), titled(QStringLiteral("Lower")));
    QWidget* upperContent = form();
    ModalRoute* upper = AppModal::openDialog(&w.window, upperContent, titled(QStringLiteral("Upper")));
    settle();
    AppModalHeader* lowerHeader = lower->panel()->findChild<AppModalHeader*>();
    ASSERT_NE(lowerHeader, nullptr);
    // click() on the button skips hit testing, so it works under the upper modal. The control has
    // to close the modal it sits in, not the one on top.
    lowerHeader->closeButton()->click();
    settle();
    EXPECT_TRUE(lower->isClosing());
    EXPECT_FALSE(upper->isClosing());

    AppModalHeader* upperHeader = upper->panel()->findChild<AppModalHeader*>();
    // Installed after the header was built, so the header has to follow the lock and not read it
    // just once.
    ModalBusyLock* lock = ModalBusyLock::install(upperContent, true);
    EXPECT_FALSE(upperHeader->closeButton()->isEnabled());
    // Qt ignores click() on a disabled button, so the modal stays open without a check of its own
    // here.
    upperHeader->closeButton()->click();
    EXPECT_FALSE(upper->isClosing());
    // The button is enabled again before any event is processed.
    lock->setBusy(false);
    EXPECT_TRUE(upperHeader->closeButton()->isEnabled());
    upperHeader->closeButton()->click();
    EXPECT_TRUE(upper->isClosing());
}

TEST(ModalTest, AHeadersPaddingRunsFromTheReadingStart)
{
    // A header with a wider start than end inset (the filter sheet's): the
    // close control keeps the end inset in both directions, also after the
    // direction changes under it.
    QWidget host;
    host.resize(420, 120);
    auto* layout = new QVBoxLayout(&host);
    layout->setContentsMargins(0, 0, 0, 0);
    AppModalHeaderOptions options;
    options.title = QStringLiteral("Filter orders");
    options.subtitle = QStringLiteral("Choose what to see");
    options.closeStyle = ModalCloseStyle::glyph;
    // Start 16, top 0, end 12, bottom 8. The unequal sides reveal a header that mixes up left and
    // start.
    options.padding = DirectionalInsets{16, 0, 12, 8};
    auto* header = new AppModalHeader(std::move(options));
    layout->addWidget(header);
    layout->addStretch(1);
    host.show();
    settle();
    // Starts and ends right to left, so the switch is tried both ways on the same header.
    for (const Qt::LayoutDirection direction : {Qt::RightToLeft, Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(direction == Qt::RightToLeft ? "right to left" : "left to right");
        host.setLayoutDirection(direction);
        settle();
        const QRect close = header->closeButton()->geometry();
        const QRect title = header->titleWidget()->geometry();
        const bool rtl = direction == Qt::RightToLeft;
        // QRect::right() is the last pixel inside, hence the 1: in a header 420 wide a button
        // ending at 407 leaves 420 - 1 - 407 = 12.
        EXPECT_EQ(rtl ? close.left() : header->width() - 1 - close.right(), 12);
        EXPECT_TRUE(rtl ? title.left() > close.right() : title.right() < close.left())
            << "the title sits at the start, the close control at the end";
        EXPECT_EQ(header->layout()->contentsMargins(),
                  rtl ? QMargins(12, 0, 16, 8) : QMargins(16, 0, 12, 8));
    }
}

// Awaits a route's result the way a caller does and counts its resumptions.
struct Caller {
    int resumed = 0;
    // Empty until the result arrives, and still empty if it brings no value, so it is the counter
    // that tells the two apart.
    std::optional<int> value;
    // The running coroutine writes to this object, so a Caller must not move; the vector further
    // down holds them by unique_ptr.
    std::unique_ptr<test::StartedTask<void>> task;
    explicit Caller(ModalRoute* route)
    {
        // Started in the body, after the counter and the value are initialised, because the
        // coroutine may write them.
        task = std::make_unique<test::StartedTask<void>>(run(route->result()));
    }
    // The future is taken by value so that it lives in the coroutine's frame for as long as the
    // wait lasts.
    QCoro::Task<void> run(ModalResultFuture future)
    {
        value = co_await AppModal::resultAs<int>(std::move(future));
        ++resumed;
    }
};

TEST(ModalTest, TheOpenCountIsExactAtEveryStepAndEachCallerResumesOnce)
{
    test::VirtualClock clock;
    // Animations stay on, so that the states between close() and the route's removal can be looked
    // at.
    ModalReducedMotion motion(false);
    auto count = [] { return ModalRouteWatcher::open(); };
    // The count is shared by the whole process, so each check is relative to what was open at the
    // start.
    const int base = count();

    {
        SCOPED_TRACE("nested, closed in either order");
        // The lower modal may go first, and its route must then leave the stack without taking the
        // upper one with it.
        for (bool lowerFirst : {true, false}) {
            ModalWindow w;
            ModalRoute* a = AppModal::openDialog(&w.window, form());
            ModalRoute* b = AppModal::openDialog(&w.window, form());
            Caller ca(a), cb(b);
            EXPECT_EQ(count(), base + 2);
            (lowerFirst ? a : b)->close(std::any(1));
            // The count falls inside close() itself and does not wait for the animation.
            EXPECT_EQ(count(), base + 1);
            (lowerFirst ? b : a)->close(std::any(2));
            EXPECT_EQ(count(), base);
            // Longer than the closing animation, so both routes are removed from the host after
            // this.
            clock.advance(std::chrono::milliseconds(400));
            settle();
            EXPECT_EQ(ca.resumed, 1);
            EXPECT_EQ(cb.resumed, 1);
            // The first close passes 1 and the second 2, so the lower modal's caller gets 1 when
            // it is closed first and 2 otherwise.
            EXPECT_EQ(ca.value, lowerFirst ? 1 : 2);
            EXPECT_TRUE(w.host()->routes().empty());
        }
    }
    {
        SCOPED_TRACE("a value and a barrier tap in one turn");
        ModalWindow w;
        ModalRoute* a = AppModal::openDialog(&w.window, form());
        Caller ca(a);
        EXPECT_TRUE(a->close(std::any(7)));
        // The point lies in the corner, outside the centred panel. The tap and the dismissal both
        // come after the route has its value, so they neither replace 7 nor lower the count again.
        QTest::mouseClick(a->barrier(), Qt::LeftButton, {}, QPoint(2, 2));
        EXPECT_FALSE(a->maybeDismiss());
        EXPECT_EQ(count(), base);
        clock.advance(std::chrono::milliseconds(400));
        settle();
        EXPECT_EQ(ca.resumed, 1);
        EXPECT_EQ(ca.value, 7);
    }
    {
        SCOPED_TRACE("opened during a close animation");
        ModalWindow w;
        ModalRoute* a = AppModal::openDialog(&w.window, form());
        // Lets the opening finish, so the close below starts from a modal at rest.
        clock.advance(std::chrono::milliseconds(400));
        a->close();
        EXPECT_EQ(count(), base);
        // The first route is still animating out here, but it no longer counts.
        clock.advance(std::chrono::milliseconds(100));
        ModalRoute* b = AppModal::openDialog(&w.window, form());
        EXPECT_EQ(count(), base + 1);
        EXPECT_EQ(w.host()->top(), b);
        clock.advance(std::chrono::milliseconds(400));
        settle();
        // The old route has gone and only the new one is left, so ending one animation must not
        // remove the other's route.
        EXPECT_EQ(w.host()->routes().size(), 1u);
        EXPECT_EQ(count(), base + 1);
        b->close();
        EXPECT_EQ(count(), base);
        clock.advance(std::chrono::milliseconds(400));
        settle();
    }
    {
        SCOPED_TRACE("the opener deleted while its modal is open");
        ModalWindow w;
        // Opened from the input and not from the window: the host is found through the widget's
        // window.
        ModalRoute* a = AppModal::openDialog(w.opener, form());
        Caller ca(a);
        delete w.opener;
        // The window would otherwise keep a dangling pointer to the deleted input.
        w.opener = nullptr;
        a->close(std::any(3));
        clock.advance(std::chrono::milliseconds(400));
        settle();
        EXPECT_EQ(ca.resumed, 1);
        EXPECT_EQ(count(), base);
    }
    {
        SCOPED_TRACE("the window closed with three open");
        // On the heap, so the window can be destroyed while the callers are still there to be
        // resumed.
        auto w = std::make_unique<ModalWindow>();
        std::vector<std::unique_ptr<Caller>> callers;
        for (int i = 0; i < 3; ++i) {
            callers.push_back(std::make_unique<Caller>(AppModal::openDialog(&w->window, form())));
            EXPECT_EQ(count(), base + i + 1);
        }
        w->window.close();
        // Closing the window ends all three at once, before it is destroyed. Destroying it
        // afterwards must not lower the count a second time.
        EXPECT_EQ(count(), base);
        w.reset();
        settle();
        for (const auto& caller : callers) {
            EXPECT_EQ(caller->resumed, 1);
            // The callers resume without a value instead of waiting for a modal that no longer
            // exists.
            EXPECT_FALSE(caller->value);
        }
    }
    {
        SCOPED_TRACE("two opened in one turn, the window deleted");
        auto w = std::make_unique<ModalWindow>();
        Caller ca(AppModal::openDialog(&w->window, form()));
        Caller cb(AppModal::openSheet(&w->window, form()));
        // No events have run since the two were opened, so the count rises in the opening call
        // itself.
        EXPECT_EQ(count(), base + 2);
        w.reset();
        EXPECT_EQ(count(), base);
        settle();
        // Both callers resume even though their modals never had a turn of the event loop before
        // the window went.
        EXPECT_EQ(ca.resumed + cb.resumed, 2);
    }
}

TEST(ModalTest, ResultsAreTypedAndADialogFollowsItsWidth)
{
    ModalReducedMotion reduced(true);
    ModalWindow w;
    QPushButton* done = nullptr;
    test::StartedTask<std::optional<QString>> picked(AppModal::dialog<QString>(&w.window, form(nullptr, &done)));
    // The button is captured by value, because the variable is pointed at another form's button
    // further down.
    QObject::connect(done, &QPushButton::clicked, [done] { AppModal::close(done, QStringLiteral("Front desk")); });
    settle();
    done->click();
    settle();
    ASSERT_TRUE(picked.done());
    EXPECT_EQ(picked.take(), QStringLiteral("Front desk"));

    test::StartedTask<std::optional<int>> wrongType(AppModal::dialog<int>(&w.window, form(nullptr, &done)));
    // A text closes a dialog whose caller awaits an int. The mismatch comes out as no value, not
    // as an exception or a converted number.
    AppModal::close(done, QStringLiteral("text"));
    settle();
    EXPECT_EQ(wrongType.take(), std::nullopt);

    ModalWidth width(560);
    DialogOptions sized;
    // The options keep only the address, so the width has to outlive the route; the dialog is
    // closed and settled before it goes out of scope.
    sized.width = &width;
    ModalRoute* route = AppModal::openDialog(&w.window, form(), sized);
    settle();
    EXPECT_EQ(route->panel()->width(), 560);
    // The open dialog follows the new value within this call, with no events processed in between.
    width.setValue(800);
    EXPECT_EQ(route->panel()->width(), 800);
    route->close();
    settle();
}

} // namespace
} // namespace zarvo
