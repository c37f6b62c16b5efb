// Banners, the alert popover, the feedback state and the success sheet:
// folding by click and keyboard, what screen readers hear, the callout's
// width, side and lifetime, retry wording in both languages.

#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_alert_popover.h"
#include "ui/widgets/app_feedback_state.h"
#include "ui/widgets/app_lottie.h"
#include "ui/widgets/app_success_sheet.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/zarvo_banner.h"
#include "core/helpers/async.h"
#include "core/state/bloc.h"
#include "ui/widgets/app_loaders.h"
#include "kit_fixture.h"

#include <QAccessible>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace zarvo {
namespace {

using namespace std::chrono_literals;

// Puts feedback widgets in a KitWindow, drives them with synthetic clicks, keys and wheel events,
// and reads back text, geometry, focus and accessibility nodes. Time moves when a test calls
// clock.advance, and test::drainEvents lets queued work run, so a check that depends on either has
// to come after it. The last test joins the pieces into one flow: ItemsCubit emits a state,
// ItemsView replaces its child on stateChanged, and the error child's retry calls load() again.
class FeedbackTest : public test::KitTest {};

// Has to be too long for the folded banner in a 360 px window: the fold test expects the shown
// text to end in an ellipsis, which a short message would not produce.
const QString kLong = QStringLiteral("The card terminal did not answer. Check its cable and power, then try the payment "
                                     "again; if it still fails, take the payment by another method.");

TEST_F(FeedbackTest, ACollapsibleBannerFoldsByClickAndKeyboardAndAnnouncesItsState)
{
    test::KitWindow w(false, false, QSize(360, 400));
    auto* banner = w.add(new ZarvoBanner(ZarvoBanner::Args{.message = kLong, .tone = ZarvoBannerTone::warning,
                                                           .collapsible = true}));
    // The stretch takes the spare height of the window, so banner->height() measures the banner's
    // own fold and not leftover space.
    w.column->addStretch(1);
    w.show();
    const int folded = banner->height();
    EXPECT_TRUE(banner->isCollapsed());
    // messageLabel() holds the text as shown, already cut, and not the full message; once unfolded
    // it equals kLong again.
    EXPECT_EQ(banner->messageLabel()->text().right(1), QStringLiteral("…"));
    EXPECT_EQ(banner->focusPolicy(), Qt::StrongFocus);

    // The node is fetched once and read again after the click, so its state has to be worked out
    // from the banner at each call and not kept from the first one.
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(banner);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->role(), QAccessible::Button);
    EXPECT_TRUE(node->state().expandable);
    EXPECT_FALSE(node->state().expanded);

    QTest::mouseClick(banner, Qt::LeftButton, {}, QPoint(10, 10));
    test::drainEvents();
    EXPECT_TRUE(banner->isExpanded());
    EXPECT_EQ(banner->messageLabel()->text(), kLong);
    EXPECT_TRUE(node->state().expanded);
    // The expanded flag and the full text change with the click itself, while height and chevron
    // are animated. They are therefore read after the clock has covered the whole 200 ms.
    clock.advance(200ms);
    test::drainEvents();
    EXPECT_GT(banner->height(), folded) << "grown over the fold's 200 ms";
    EXPECT_DOUBLE_EQ(banner->chevronTurn(), 1.0) << "the chevron points up";

    banner->setFocus();
    // The banner is open at this point, so Space closes it and Return opens it again: both keys
    // toggle, neither has a fixed direction.
    QTest::keyClick(banner, Qt::Key_Space);
    EXPECT_FALSE(banner->isExpanded());
    QTest::keyClick(banner, Qt::Key_Return);
    EXPECT_TRUE(banner->isExpanded());
    // Disabled while open, so a key that still worked would show up as a closed banner.
    banner->setEnabled(false);
    QTest::keyClick(banner, Qt::Key_Return);
    EXPECT_TRUE(banner->isExpanded()) << "a disabled banner does not fold";
}

TEST_F(FeedbackTest, PlainAndErrorBannersNeverFoldAndKeepTheirGlyphOnTheFirstLine)
{
    test::KitWindow w(false, false, QSize(360, 400));
    auto* action = new QPushButton(QStringLiteral("Collect"));
    auto* plain = w.add(new ZarvoBanner(ZarvoBanner::Args{.message = kLong, .tone = ZarvoBannerTone::info,
                                                          .action = action}));
    auto* error = w.add(new ZarvoErrorBanner(kLong));
    w.column->addStretch(1);
    w.show();
    // The casts give both entries one pointer type, which the braced list needs to deduce its
    // element type.
    for (ZarvoBanner* banner : {static_cast<ZarvoBanner*>(plain), static_cast<ZarvoBanner*>(error)}) {
        // A banner that cannot fold is neither collapsed nor, further down, expanded. The two
        // queries are not opposites, so code must not derive one by negating the other.
        EXPECT_FALSE(banner->isCollapsed());
        EXPECT_EQ(banner->messageLabel()->text(), kLong);
        EXPECT_EQ(banner->focusPolicy(), Qt::NoFocus);
        QTest::mouseClick(banner, Qt::LeftButton, {}, QPoint(10, 10));
        EXPECT_FALSE(banner->isExpanded());
        // Top-aligned: the glyph stays level with the first line.
        EXPECT_LE(banner->glyphWidget()->y(), banner->messageLabel()->y() + 4);
        // With nothing to press, the button role would promise screen reader users an action that
        // does not exist.
        EXPECT_NE(QAccessible::queryAccessibleInterface(banner)->role(), QAccessible::Button);
    }
    EXPECT_EQ(error->tone(), ZarvoBannerTone::error);
    // Text that looks like markup has to reach the label with its tags intact. No window is
    // needed, since only the stored text is read.
    const ZarvoBanner raw(ZarvoBanner::Args{.message = QStringLiteral("<b>x</b>")});
    EXPECT_EQ(raw.messageLabel()->text(), QStringLiteral("<b>x</b>"));
}

TEST_F(FeedbackTest, ThePopoverCalloutOpensTowardsTheStartAndFitsNarrowWindows)
{
    // Expected geometry per language and window width. At 1000 px the callout is 300 wide; at 320
    // px it is 288, which leaves 32 px of the window free even though 300 would still fit inside
    // it.
    struct Case {
        bool arabic;
        int width;
        int calloutWidth;
    };
    for (const Case& c : {Case{false, 1000, 300}, Case{true, 1000, 300}, Case{false, 320, 288}, Case{true, 320, 288}}) {
        test::KitWindow w(c.arabic, false, QSize(c.width, 500));
        auto* popover = w.addCentred(new AppAlertPopover(AppAlertPopover::Args{.message = QStringLiteral("Terminal offline")}));
        w.show();
        // The message is the trigger's accessible name, so it can be heard before the callout is
        // opened.
        EXPECT_EQ(QAccessible::queryAccessibleInterface(popover)->text(QAccessible::Name),
                  QStringLiteral("Terminal offline"));
        QTest::mouseClick(popover, Qt::LeftButton);
        ASSERT_TRUE(popover->isOpen());
        QWidget* card = popover->callout()->card();
        // Trigger and card have different parents, so both are mapped into window coordinates
        // before comparing. mapTo needs the window to be an ancestor, so the callout has to live
        // inside it and not be a top-level window.
        const QRect trigger(popover->mapTo(w.window.get(), QPoint(0, 0)), popover->size());
        const QRect callout(card->mapTo(w.window.get(), QPoint(0, 0)), card->size());
        EXPECT_EQ(callout.width(), c.calloutWidth);
        // QRect::bottom() is the last row inside the rectangle, hence the + 1 before the gap of 4.
        // A trigger at y 240 with height 20 has bottom() 259, and the callout starts at 264.
        EXPECT_EQ(callout.top(), trigger.bottom() + 1 + 4);
        // Sharing the left edge makes the callout grow to the right, which is the start side in
        // Arabic; sharing the right edge makes it grow to the left for English.
        if (c.arabic) {
            EXPECT_EQ(callout.left(), trigger.left()) << c.width;
        } else {
            EXPECT_EQ(callout.right(), trigger.right()) << c.width;
        }
    }
}

TEST_F(FeedbackTest, APressOutsideClosesTheCalloutAndGoesNoFurther)
{
    test::KitWindow w;
    int pressed = 0;
    auto* button = w.add(new QPushButton(QStringLiteral("Pay")));
    QObject::connect(button, &QPushButton::clicked, button, [&] { ++pressed; });
    auto* popover = w.add(new AppAlertPopover(AppAlertPopover::Args{.message = QStringLiteral("Terminal offline")}));
    w.column->addStretch(1);
    w.show();
    QTest::mouseClick(popover, Qt::LeftButton);
    ASSERT_TRUE(popover->isOpen());
    const QPoint onButton = button->mapTo(w.window.get(), button->rect().center());
    // QTest delivers a click to the widget it is given, without hit testing. Looking up the
    // topmost child at that point first is what makes this press land where a user's would.
    QWidget* under = w.window->childAt(onButton);
    ASSERT_NE(under, nullptr);
    QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(w.window.get(), onButton));
    test::drainEvents();
    EXPECT_FALSE(popover->isOpen());
    // The press that closes the callout is used up by it; the button gets its click from the next
    // press, once the callout is gone.
    EXPECT_EQ(pressed, 0);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(pressed, 1);
}

TEST_F(FeedbackTest, TheWheelScrollsThePageUnderAnOpenCalloutWhichFollowsItsTrigger)
{
    test::KitWindow w(false, false, QSize(600, 300));
    auto* scroll = w.add(new QScrollArea);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->addSpacing(40);
    auto* popover = new AppAlertPopover(AppAlertPopover::Args{.message = QStringLiteral("Low stock")});
    column->addWidget(popover);
    // Makes the content much taller than the 300 px window, so there is something to scroll.
    column->addSpacing(1500);
    // Comes after the layout is filled, because setWidget sizes the content from its size hint at
    // that moment; an empty layout would leave nothing to scroll.
    scroll->setWidget(content);
    w.show();
    QTest::mouseClick(popover, Qt::LeftButton);
    ASSERT_TRUE(popover->isOpen());
    QWidget* card = popover->callout()->card();
    const int before = card->mapTo(w.window.get(), QPoint(0, 0)).y();
    const QPoint at = popover->callout()->mapFromGlobal(scroll->viewport()->mapToGlobal(QPoint(100, 200)));
    // An angle delta of -120 is one notch of a common mouse wheel, turned towards the user, which
    // scrolls down.
    QWheelEvent wheel(at, popover->callout()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // Sent to the callout and not to the scroll area, so a scroll bar that moves shows the callout
    // passed the wheel on.
    QCoreApplication::sendEvent(popover->callout(), &wheel);
    test::drainEvents();
    // Guards the equality below, which would hold as 0 == 0 if nothing had scrolled.
    EXPECT_GT(scroll->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(popover->isOpen());
    const int after = card->mapTo(w.window.get(), QPoint(0, 0)).y();
    // The card moves up by exactly the scrolled distance: if the bar stands at 60, a card that was
    // at y 80 is now at y 20.
    EXPECT_EQ(before - after, scroll->verticalScrollBar()->value());
}

TEST_F(FeedbackTest, EscapeClosesTheCalloutAndTheFocusGoesBackToTheTrigger)
{
    test::KitWindow w;
    bool retried = false;
    // The action is a callable that builds the widget, not a ready widget; the button is looked up
    // inside the callout once that is open.
    auto* popover = w.add(new AppAlertPopover(AppAlertPopover::Args{
        .message = QStringLiteral("Terminal offline"), .action = [&] {
            auto* retry = new QPushButton(QStringLiteral("Retry"));
            QObject::connect(retry, &QPushButton::clicked, retry, [&] { retried = true; });
            return static_cast<QWidget*>(retry);
        }}));
    w.column->addStretch(1);
    w.show();
    // hasFocus() is true only in the active window, so the focus check at the end of the Escape
    // step depends on this.
    w.window->activateWindow();
    popover->setFocus(Qt::TabFocusReason);
    QTest::keyClick(popover, Qt::Key_Return);
    ASSERT_TRUE(popover->isOpen());
    auto* retry = popover->callout()->findChild<QPushButton*>();
    ASSERT_NE(retry, nullptr);
    // Focus moves into the callout so that Escape is pressed on a child of it, which is where a
    // keyboard user would be.
    retry->setFocus();
    QTest::keyClick(retry, Qt::Key_Escape);
    test::drainEvents();
    EXPECT_FALSE(popover->isOpen());
    EXPECT_TRUE(popover->hasFocus());
    // Removing the popover removes an open callout with it.
    QTest::keyClick(popover, Qt::Key_Space);
    ASSERT_TRUE(popover->isOpen());
    // A QPointer turns null when its object is destroyed. No events are drained after the delete,
    // so the callout must go together with the popover and not through a later deleteLater.
    QPointer<AppAlertCallout> callout = popover->callout();
    delete popover;
    EXPECT_TRUE(callout.isNull());
    EXPECT_FALSE(retried);
}

TEST_F(FeedbackTest, TheFeedbackStateCentresInABoundedPaneAndOffersRetryInBothLanguages)
{
    for (bool arabic : {false, true}) {
        test::KitWindow w(arabic, false, QSize(500, 400));
        // Without margins the state can fill the pane, so the centring is measured against its
        // full height.
        w.column->setContentsMargins(0, 0, 0, 0);
        int retries = 0;
        auto* state = w.add(new AppFeedbackState(AppFeedbackState::Args{
            .message = QStringLiteral("Nothing here"), .lottie = QStringLiteral("assets/icons/motif/no_such.json"),
            .isError = true, .onRetry = [&] { ++retries; }}));
        w.show();
        ASSERT_NE(state->retryLink(), nullptr);
        EXPECT_EQ(state->retryLink()->text(), arabic ? QStringLiteral("إعادة المحاولة") : QStringLiteral("Re-try"));
        EXPECT_EQ(state->tint(), colorScheme(state).error);
        // Centred: the space above the animation equals the space below the link.
        const int above = state->animation()->y();
        // The free rows under the link. With a state 400 high and a link at y 260 that is 20 high,
        // bottom() is 279 and 400 - 279 - 1 gives 120. The tolerance of 2 below allows for
        // rounding when the spare height is split.
        const int below = state->height() - state->retryLink()->geometry().bottom() - 1;
        EXPECT_NEAR(above, below, 2);
        EXPECT_EQ(state->animation()->height(), 80);
        QTest::mouseClick(state->retryLink(), Qt::LeftButton);
        state->retryLink()->setFocus();
        QTest::keyClick(state->retryLink(), Qt::Key_Space);
        // One retry from the click and one from Space; the counter is declared inside the loop, so
        // each language starts at zero.
        EXPECT_EQ(retries, 2);
    }
    const AppFeedbackState unbounded(AppFeedbackState::Args{.message = QStringLiteral("Empty"),
                                                            .lottie = QStringLiteral("x.json"),
                                                            .retryLabel = QStringLiteral("Back to Orders")});
    // A retry label without an onRetry callback makes no link, so callers must test the pointer
    // for null.
    EXPECT_EQ(unbounded.retryLink(), nullptr);
    // Outside a pane there is no height to centre in, so the hint has to come from the content and
    // stay small.
    EXPECT_LT(unbounded.sizeHint().height(), 300);
}

TEST_F(FeedbackTest, TheSuccessSheetHasNoMessageGapWithoutAMessage)
{
    test::KitWindow w;
    int done = 0;
    auto* with = w.add(new AppSuccessSheet(AppSuccessSheet::Args{.title = QStringLiteral("Saved"),
                                                                 .message = QStringLiteral("All set"),
                                                                 .actionLabel = QStringLiteral("Done"),
                                                                 .onAction = [&] { ++done; }}));
    auto* without = w.add(new AppSuccessSheet(AppSuccessSheet::Args{.title = QStringLiteral("Saved"),
                                                                    .actionLabel = QStringLiteral("Done"),
                                                                    .onAction = [&] { ++done; }}));
    w.show();
    // No label is made at all. An empty one could still take up a row and its spacing, which the
    // height comparison below would reveal.
    EXPECT_EQ(without->messageLabel(), nullptr);
    EXPECT_LT(without->sizeHint().height(), with->sizeHint().height());
    auto* tick = qobject_cast<AppLottie*>(with->animation());
    ASSERT_NE(tick, nullptr);
    EXPECT_TRUE(tick->isLoaded());
    EXPECT_EQ(tick->height(), 84);
    QTest::mouseClick(with->actionButton(), Qt::LeftButton);
    EXPECT_EQ(done, 1);
}

// A list screen as features write it: a cubit that loads, and a view that
// shows the kit's spinner, its error state with a retry, or the content.
struct Loading {
    // A std::variant can be compared only if each of its alternatives can, so all three states
    // define equality. Two Loading values are equal since they hold no data.
    bool operator==(const Loading&) const = default;
};
struct Failed {
    QString message;
    bool operator==(const Failed&) const = default;
};
struct Loaded {
    QStringList items;
    bool operator==(const Loaded&) const = default;
};
using ItemsState = std::variant<Loading, Failed, Loaded>;

// A load that fails the first time it finishes and succeeds after that, so one instance can take a
// view through the error and the retry.
class ItemsCubit : public Cubit<ItemsState> {
public:
    ItemsCubit() : Cubit(Loading{}) {}
    QCoro::Task<void> load()
    {
        // Emitted before the first suspension, so a retry swaps the error for the spinner as soon
        // as load() is called.
        emitState(Loading{});
        // Waits on the clock the test controls; clock.advance(500ms) ends it without real time
        // passing.
        co_await guarded(zarvo::clock().sleep(500ms));
        // The counter is read and then raised: the first load to get here sees 0 and fails, the
        // second sees 1 and loads.
        if (m_attempts++ == 0) {
            emitState(Failed{QStringLiteral("The network is down")});
        } else {
            emitState(Loaded{{QStringLiteral("Tea"), QStringLiteral("Coffee")}});
        }
    }

private:
    int m_attempts = 0;
};

// Shows one child for the cubit's current state and rebuilds it on each stateChanged. It shares
// ownership of the cubit, and the connection ends with the view because this is its context
// object.
class ItemsView : public QWidget {
public:
    explicit ItemsView(std::shared_ptr<ItemsCubit> cubit) : m_cubit(std::move(cubit))
    {
        m_column = new QVBoxLayout(this);
        QObject::connect(m_cubit.get(), &BlocBase::stateChanged, this, [this] { render(); });
        // Draws the state the cubit already has, for which no signal will come. Must follow the
        // creation of m_column, which render() adds to.
        render();
    }
    // The child for the latest state. Each render replaces it, so a pointer read from here must
    // not be kept across a state change.
    QWidget* shown = nullptr;

private:
    void render()
    {
        if (shown) {
            // The retry link that asked for this render is still in its press.
            shown->hide();
            // The old child stays in the layout until events run; being hidden, it takes no space
            // next to the new one.
            shown->deleteLater();
        }
        const ItemsState& state = m_cubit->state();
        if (std::holds_alternative<Loading>(state)) {
            shown = new AppSpinner({});
        } else if (const auto* failed = std::get_if<Failed>(&state)) {
            // onRetry holds its own shared pointer to the cubit and not the view, so calling it
            // does not rely on the view still existing.
            shown = new AppFeedbackState(AppFeedbackState::Args{
                .message = failed->message, .lottie = QStringLiteral("assets/icons/motif/check_circle.json"),
                .isError = true, .onRetry = [cubit = m_cubit] { fireAndForget(cubit->load()); }});
        } else {
            shown = new KitLabel(std::get<Loaded>(state).items.join(u','), TextRole::bodyMedium);
        }
        m_column->addWidget(shown);
    }
    std::shared_ptr<ItemsCubit> m_cubit;
    QVBoxLayout* m_column;
};

TEST_F(FeedbackTest, AListGoesFromSpinnerToItsErrorStateAndRetriesIntoItsContent)
{
    test::KitWindow w;
    auto cubit = makeHolder<ItemsCubit>();
    auto* view = w.add(new ItemsView(cubit));
    w.show();
    fireAndForget(cubit->load());
    EXPECT_NE(qobject_cast<AppSpinner*>(view->shown), nullptr);
    clock.advance(500ms);
    auto* error = qobject_cast<AppFeedbackState*>(view->shown);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->messageLabel()->text(), QStringLiteral("The network is down"));
    ASSERT_NE(error->retryLink(), nullptr);
    EXPECT_EQ(error->retryLink()->text(), QStringLiteral("Re-try"));
    QTest::mouseClick(error->retryLink(), Qt::LeftButton);
    // Runs the deferred delete of the replaced error state, so the error pointer must not be used
    // from here on.
    test::drainEvents();
    EXPECT_NE(qobject_cast<AppSpinner*>(view->shown), nullptr);
    clock.advance(500ms);
    auto* content = qobject_cast<KitLabel*>(view->shown);
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->text(), QStringLiteral("Tea,Coffee"));
}

} // namespace
} // namespace zarvo
