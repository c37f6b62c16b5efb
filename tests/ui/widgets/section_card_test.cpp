// Section cards: the first fold from the nearest collapse scope, read once;
// folding by click and keyboard; framing and borders by the window and the
// blend asked for; the header's absence; count badges; the accent bar's
// mirrored corners.

#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_count_badge.h"
#include "ui/widgets/app_section_card.h"
#include "ui/widgets/kit_label.h"
#include "kit_fixture.h"

#include <QAccessible>
#include <QLabel>
#include <QTest>

namespace zarvo {
namespace {

class SectionCardTest : public test::KitTest {
protected:
    // Returns a card without a parent, so it can meet a scope only once a test puts it into a
    // layout. No count and a count of 0 are different requests: the first gives no badge, the
    // second a badge showing 0.
    static AppSectionCard* titled(const QString& title, std::optional<int> count = std::nullopt)
    {
        return AppSectionCard::titled({.title = title, .body = new QLabel(QStringLiteral("body")), .count = count});
    }
};

TEST_F(SectionCardTest, CardsUnderAFoldedScopeStartFoldedAndKeepTheirOwnFoldAfterwards)
{
    test::KitWindow w;
    auto* pane = w.add(new QWidget);
    auto* column = new QVBoxLayout(pane);
    // The scope is in place before the cards join the pane, and both must then start folded.
    auto* scope = AppSectionCollapseScope::install(pane, true);
    auto* first = titled(QStringLiteral("Customer"));
    auto* second = titled(QStringLiteral("Payment"));
    column->addWidget(first);
    column->addWidget(second);
    w.show();
    EXPECT_FALSE(first->isExpanded());
    EXPECT_FALSE(second->isExpanded());
    // isVisible() is false for everything in a window not yet shown, so this check means something
    // only after show().
    EXPECT_FALSE(first->body()->isVisible());

    // Opening the first card by its header must leave the second folded: the two share a starting
    // state, not a fold.
    first->headerTarget()->activate();
    EXPECT_TRUE(first->isExpanded());
    EXPECT_TRUE(first->body()->isVisible());
    EXPECT_FALSE(second->isExpanded());

    scope->setCollapsed(false);
    test::drainEvents();
    EXPECT_TRUE(first->isExpanded());
    EXPECT_FALSE(second->isExpanded()) << "the scope sets only where a card starts";
    // The scope itself did change, and a lookup from the second card sees the new value, false,
    // although that card remains folded.
    EXPECT_EQ(AppSectionCollapseScope::collapsedOf(second), std::optional<bool>(false));
}

TEST_F(SectionCardTest, TheNearestScopeWinsAndWithoutOneACardStartsOpen)
{
    test::KitWindow w;
    auto* outer = w.add(new QWidget);
    auto* outerColumn = new QVBoxLayout(outer);
    AppSectionCollapseScope::install(outer, true);
    auto* inner = new QWidget;
    auto* innerColumn = new QVBoxLayout(inner);
    // The card in here has two scopes above it, folded outside and open inside. It must start
    // open, while its neighbour directly in the outer pane starts folded.
    AppSectionCollapseScope::install(inner, false);
    outerColumn->addWidget(inner);
    auto* nearer = titled(QStringLiteral("Items"));
    innerColumn->addWidget(nearer);
    auto* folded = titled(QStringLiteral("Notes"));
    outerColumn->addWidget(folded);
    auto* free = w.add(titled(QStringLiteral("Free")));
    w.show();
    EXPECT_TRUE(nearer->isExpanded());
    EXPECT_FALSE(folded->isExpanded());
    EXPECT_TRUE(free->isExpanded());
    // nullopt means there is no scope above the card, as opposed to false, a scope that is open.
    // Both let a card start open.
    EXPECT_EQ(AppSectionCollapseScope::collapsedOf(free), std::nullopt);
}

TEST_F(SectionCardTest, TheFoldHeaderActsByKeyboardAndAnnouncesItsState)
{
    test::KitWindow w;
    auto* card = w.add(titled(QStringLiteral("Customer")));
    w.show();
    KitTapTarget* header = card->headerTarget();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->focusPolicy(), Qt::StrongFocus);
    // The same interface is kept through the test and its state() read again after each key, so it
    // must report the current fold and not the one at the time of the query.
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(header);
    EXPECT_EQ(node->role(), QAccessible::Button);
    EXPECT_TRUE(node->state().expanded);
    header->setFocus();
    QTest::keyClick(header, Qt::Key_Space);
    EXPECT_FALSE(card->isExpanded());
    EXPECT_FALSE(node->state().expanded);
    QTest::keyClick(header, Qt::Key_Enter);
    EXPECT_TRUE(card->isExpanded());
    // Disabling the card disables its header too. The card is open at this point, so an Enter that
    // got through would fold it and fail the last check.
    card->setEnabled(false);
    QTest::keyClick(header, Qt::Key_Enter);
    EXPECT_TRUE(card->isExpanded());
}

TEST_F(SectionCardTest, CountBadgesShowZeroAndNoCountShowsNone)
{
    test::KitWindow w;
    auto* zero = w.add(titled(QStringLiteral("Items"), 0));
    auto* none = w.add(titled(QStringLiteral("Items")));
    w.show();
    ASSERT_NE(zero->countBadge(), nullptr);
    EXPECT_EQ(zero->countBadge()->text(), QStringLiteral("0"));
    EXPECT_EQ(zero->countBadge()->fill(), colorScheme(zero).primary);
    EXPECT_EQ(none->countBadge(), nullptr);
    // The badge is made on its own, without a card or window: with overflow set, 100 is written as
    // "100+".
    const AppCountBadge overflow(AppCountBadge::Args{.count = 100, .selected = true, .overflow = true});
    EXPECT_EQ(overflow.text(), QStringLiteral("100+"));
}

TEST_F(SectionCardTest, ACardWithoutHeaderHasNoDividerAndNoTarget)
{
    test::KitWindow w;
    // Both header options are on, yet without a title there must be no tap target. The body has to
    // show, as there would be no header to unfold it by.
    auto* card = w.add(new AppSectionCard(AppSectionCard::Args{.body = new QLabel(QStringLiteral("body")),
                                                               .collapsible = true,
                                                               .showHeaderDivider = true}));
    w.show();
    EXPECT_EQ(card->headerTarget(), nullptr);
    EXPECT_TRUE(card->body()->isVisible());
}

TEST_F(SectionCardTest, FramingBordersAndShadowsFollowTheWindow)
{
    struct Case {
        const char* name;
        int window;
        // nullopt leaves the choice to the window's width, a value overrides it. At 700 wide the
        // tinted card with nullopt gets the chevron header, while the one with an explicit false
        // does not.
        std::optional<bool> compact;
        bool tinted;
        bool modal;
        bool framed;
        int shadows;
        bool circleHeader;
    };
    const Case cases[] = {
        {"tinted wide", 1400, std::nullopt, true, false, true, 2, false},
        {"tinted narrow", 700, std::nullopt, true, false, false, 1, true},
        {"modal narrow", 700, std::nullopt, false, true, true, 1, false},
        {"explicit wide on a narrow window", 700, false, false, false, false, 1, false},
    };
    for (const Case& c : cases) {
        test::KitWindow w(false, false, QSize(c.window, 600));
        auto* card = w.add(AppSectionCard::titled({.title = QStringLiteral("Customer"),
                                                   .body = new QLabel(QStringLiteral("body")),
                                                   .tinted = c.tinted,
                                                   .compact = c.compact,
                                                   .isModal = c.modal}));
        w.show();
        EXPECT_EQ(card->isFramed(), c.framed) << c.name;
        EXPECT_EQ(card->shadowLayers(), c.shadows) << c.name;
        // The round header is recognised by the chevron widget inside it. headerTarget() is used
        // without a null check because each of these cards has a title.
        EXPECT_EQ(card->headerTarget()->findChild<AppCollapseChevron*>() != nullptr, c.circleHeader) << c.name;
        // Only the 1400 case skips this. The three at 700 must have the outline colour whatever
        // their tint, modal flag or compact setting.
        if (c.window < 920) {
            EXPECT_EQ(card->borderColor(), colorScheme(card).outline) << c.name;
        }
    }
}

// The titled form blends as the full card does: in a light window the
// blended border is the low container colour, 1 wide, the plain one the
// lowest container colour, 0.1 wide; a dark window has its hairline either way.
TEST_F(SectionCardTest, ATitledCardTakesTheBlendedBorderItIsAskedFor)
{
    struct Case {
        const char* name;
        bool dark;
        bool blend;
        double width;
    };
    for (const Case& c : {Case{"light, blended", false, true, 1.0}, Case{"light, plain", false, false, 0.1},
                          Case{"dark, blended", true, true, 0.5}}) {
        SCOPED_TRACE(c.name);
        test::KitWindow w(false, c.dark, QSize(1400, 600));
        auto* card = w.add(AppSectionCard::titled(
            {.title = QStringLiteral("Order Information"), .body = new QLabel(QStringLiteral("body")), .blend = c.blend}));
        w.show();
        EXPECT_DOUBLE_EQ(card->borderWidth(), c.width);
        // The dark case is checked by its width of 0.5 alone; the container colours are compared
        // in the light window only.
        if (!c.dark) {
            const ColorScheme scheme = colorScheme(card);
            EXPECT_EQ(card->borderColor(), c.blend ? scheme.surfaceContainerLowOr() : scheme.surfaceContainerLowestOr());
        }
    }
}

TEST_F(SectionCardTest, ACardMadeApartBuildsOneHeaderForItsWindowAndFoldsAwayItsWholeBody)
{
    for (const bool narrow : {false, true}) {
        SCOPED_TRACE(narrow ? "narrow" : "wide");
        test::KitWindow w(false, false, QSize(narrow ? 700 : 1400, 600));
        auto* body = new QLabel(QStringLiteral("body"));
        // The card is built without a parent and only then added to the window, so it cannot know
        // the window's width while being constructed. The counts below are taken before any events
        // are drained.
        auto* card = w.add(AppSectionCard::titled({.title = QStringLiteral("Customer"), .body = body, .count = 3}));
        ASSERT_NE(card->headerTarget(), nullptr);
        // A header built for the parentless card and then replaced would
        // linger here until the event loop turns.
        EXPECT_EQ(card->findChildren<KitTapTarget*>().size(), 1);
        EXPECT_EQ(card->findChildren<AppCollapseChevron*>().size(), narrow ? 1 : 0);
        // The title and its count sit in the header's own row, no row
        // widget around them.
        auto* title = card->headerTarget()->findChild<KitLabel*>();
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->parentWidget(), card->headerTarget());
        EXPECT_EQ(card->countBadge()->parentWidget(), card->headerTarget());
        w.show();
        // QRect::right() is the title's last column, so + 1 gives the first column after it and 10
        // is the gap: a title at x 0 and 60 wide ends at 59 and puts the badge at 70. Both share a
        // parent, so the coordinates match.
        EXPECT_EQ(card->countBadge()->x(), title->geometry().right() + 1 + 10);
        // Taken before the toggle. No events are drained afterwards, so the size hint must reflect
        // the fold at once.
        const int open = card->sizeHint().height();
        card->toggle();
        // The divider (1), the gap under the header (10) and the padded body go.
        EXPECT_EQ(open - card->sizeHint().height(), 1 + 10 + 16 + 16 + body->sizeHint().height());
    }
}

TEST_F(SectionCardTest, TheAccentBarRoundsTopEndAndBottomStart)
{
    // Mirroring swaps left and right, so the rounded corners move from the second and fourth
    // places to the first and third.
    EXPECT_EQ(AppAccentBar::cornersFor(4, false), (CornerRadii{0, 4, 0, 4}));
    EXPECT_EQ(AppAccentBar::cornersFor(4, true), (CornerRadii{4, 0, 4, 0}));
}

} // namespace
} // namespace zarvo
