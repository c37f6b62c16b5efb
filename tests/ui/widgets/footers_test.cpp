// The cursor page window over a growing list, the cursor footer's page
// entries and range, and the wide footer's buttons.

#include "ui/widgets/footer/app_pages_footer.h"
#include "ui/widgets/footer/app_wide_footer.h"
#include "ui/widgets/footer/cursor_page_window.h"
#include "ui/widgets/footer/footer_controls.h"
#include "ui/widgets/kit_label.h"

#include <QTextDocument>
#include "kit_fixture.h"

#include <QAccessible>
#include <QTest>

#include <gtest/gtest.h>
#include <vector>

namespace zarvo {
namespace {

using test::KitTest;
using test::KitWindow;

// Tests paging from the bare logic up to the widgets. CursorPageWindow is fed snapshots of a list
// through sync and answers next, prev and goTo; AppPagesFooter turns page numbers and counts into
// chips and a range text; AppWideFooter shows a button for each callback it is given. The widget
// tests hand over Args, press the controls and read counters or lists that the callbacks fill. The
// helper returns 0 to n - 1, so a value equals its index and a slice shows which positions it
// covers; an n of 0 gives an empty list.
QList<int> items(int n)
{
    QList<int> out;
    for (int i = 0; i < n; ++i) {
        out << i;
    }
    return out;
}

TEST(CursorPageWindowTest, FollowsAGrowingListPageByPage)
{
    // The cases below show what the sync fields mean, in order: a key for the list, whether a
    // fresh load runs, whether a load-more runs, and how many items there are now.
    CursorPageWindow w;
    // GIVEN 15 items loaded as one page
    w.sync({QStringLiteral("orders|all|"), false, false, 15});
    // Page ends are running totals, one past the last item of each page: 15 stands for items 0 to
    // 14. Page numbers start at 1.
    EXPECT_EQ(w.pageEnds(), QList<int>{15});
    EXPECT_EQ(w.page(), 1);
    // WHEN the user asks for the next page
    EXPECT_TRUE(w.next(true, false));
    // THEN nothing moves while the fetch runs
    w.sync({QStringLiteral("orders|all|"), false, true, 15});
    // The same snapshot twice on purpose: an owner may sync again while the fetch runs, and that
    // must not count as an arrival.
    w.sync({QStringLiteral("orders|all|"), false, true, 15});
    // next() returned true to ask for a fetch, but the page moves when the items arrive, so the
    // user does not land on an empty page.
    EXPECT_EQ(w.page(), 1);
    EXPECT_EQ(w.pageEnds(), QList<int>{15});
    // AND the arrival becomes page 2
    w.sync({QStringLiteral("orders|all|"), false, false, 30});
    EXPECT_EQ(w.pageEnds(), (QList<int>{15, 30}));
    EXPECT_EQ(w.page(), 2);
    // A page starts where the one before it ends, so page 2 covers indexes 15 to 29.
    EXPECT_EQ(w.startIndex(), 15);
    EXPECT_EQ(w.slice(items(30)), items(30).mid(15));
    // back, then forward again over a page already fetched: no fetch
    w.prev();
    EXPECT_EQ(w.page(), 1);
    // False means there is nothing to fetch, not that nothing happened: the window still moves to
    // page 2. A caller must use the result to decide on a fetch and read page() for the position.
    EXPECT_FALSE(w.next(true, false));
    EXPECT_EQ(w.page(), 2);
}

TEST(CursorPageWindowTest, Edges)
{
    // The steps run on a new window, then its ends and page are compared. Return values are not in
    // the table, so the steps that care about them check them on the spot.
    struct Case {
        const char* name;
        std::function<void(CursorPageWindow&)> steps;
        QList<int> ends;
        int page;
    };
    const QString key = QStringLiteral("k");
    const QList<Case> cases = {
        {"items at the head shift every end",
         [&](CursorPageWindow& w) {
             w.sync({key, false, false, 15});
             // Nobody called next(), so growth from 15 to 18 stretches page 1 to {18}; it does not
             // open a second page as {15, 18}.
             w.sync({key, false, false, 18});
         },
         {18}, 1},
        {"a new key starts over, the first items are page 1 whatever their number",
         [&](CursorPageWindow& w) {
             w.sync({key, false, false, 15});
             w.next(true, false);
             w.sync({key, false, false, 30});
             // Two pages, {15, 30}, exist by now. The new key drops both, and its 42 items form
             // one page although the earlier pages held 15.
             w.sync({QStringLiteral("other"), false, false, 42});
         },
         {42}, 1},
        {"a fresh load starts over",
         [&](CursorPageWindow& w) {
             w.sync({key, false, false, 15});
             w.next(true, false);
             w.sync({key, false, false, 30});
             // A fresh load clears the ends, yet the page number stays at 1 and not 0, so code
             // that reads page() must allow for an empty list of ends.
             w.sync({key, true, false, 0});
         },
         {}, 1},
        {"a load-more that brings nothing keeps the page, the next growth is the new page",
         [&](CursorPageWindow& w) {
             w.sync({key, false, false, 15});
             w.next(true, false);
             w.sync({key, false, true, 15});
             // The fetch ended with the same 15 items. The request stays open, which is why the
             // growth to 25 in the next step becomes page 2, unlike growth that was not asked for.
             w.sync({key, false, false, 15});
             w.sync({key, false, false, 25});
         },
         {15, 25}, 2},
        {"next on the last page without more changes nothing",
         [&](CursorPageWindow& w) {
             w.sync({key, false, false, 15});
             // The first argument says whether the list has more to fetch. Without more, the last
             // page has nowhere to go and no fetch is requested.
             EXPECT_FALSE(w.next(false, false));
         },
         {15}, 1},
        {"next while loading more changes nothing",
         [&](CursorPageWindow& w) {
             w.sync({key, false, true, 15});
             // The second argument says a load-more is already running; refusing here keeps
             // repeated presses from starting several fetches.
             EXPECT_FALSE(w.next(true, true));
         },
         {15}, 1},
        {"prev on page 1 changes nothing",
         [&](CursorPageWindow& w) {
             w.sync({key, false, false, 15});
             // There is no page 0: going back from the first page leaves it at 1.
             w.prev();
         },
         {15}, 1},
        {"goTo is held inside the fetched pages",
         [&](CursorPageWindow& w) {
             w.sync({key, false, false, 15});
             // One page is fetched, so a request for page 7 is held at 1.
             w.goTo(7);
         },
         {15}, 1},
    };
    for (const Case& c : cases) {
        CursorPageWindow w;
        c.steps(w);
        // As vectors: Qt's comparison of two empty lists hands memcmp a null
        // pointer, which the sanitizers refuse.
        const QList<int> ends = w.pageEnds();
        EXPECT_EQ(std::vector<int>(ends.begin(), ends.end()), std::vector<int>(c.ends.begin(), c.ends.end())) << c.name;
        // The case name is printed on failure, since the line number is the same for the whole
        // table.
        EXPECT_EQ(w.page(), c.page) << c.name;
    }
}

TEST(CursorPageWindowTest, SliceOfAListShorterThanThePageStartIsEmpty)
{
    CursorPageWindow w;
    w.sync({QStringLiteral("k"), false, false, 10});
    w.next(true, false);
    w.sync({QStringLiteral("k"), false, false, 20});
    ASSERT_EQ(w.page(), 2);
    // Page 2 starts at index 10, past the end of a list of 8. The list handed to slice may be
    // shorter than the count last synced, and that has to give an empty slice.
    EXPECT_TRUE(w.slice(items(8)).isEmpty());
    // With 14 items the page is cut short: indexes 10 to 13, four items instead of ten.
    EXPECT_EQ(w.slice(items(14)), items(14).mid(10));
}

TEST(PagesFooterTest, PageEntries)
{
    struct Case {
        int page;
        int fetched;
        QList<int> entries; // 0: ellipsis
    };
    // The first and last page, the current one and its neighbours are listed, and a 0 marks a run
    // left out. Page 5 of 10 gives 1, a gap for 2 and 3, then 4, 5, 6, a gap for 7 to 9, then 10.
    // On page 3 of 10 the neighbour 2 touches 1, so there is no gap on the left.
    const QList<Case> cases = {
        {1, 10, {1, 2, 0, 10}}, {5, 10, {1, 0, 4, 5, 6, 0, 10}}, {10, 10, {1, 0, 9, 10}},
        {3, 10, {1, 2, 3, 4, 0, 10}}, {2, 4, {1, 2, 3, 4}}, {3, 5, {1, 2, 3, 4, 5}}, {1, 1, {1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AppPagesFooter::window(c.page, c.fetched), c.entries) << c.page << " of " << c.fetched;
    }
}

class PagesFooterWidgetTest : public KitTest {};

TEST_F(PagesFooterWidgetTest, RangeArrowsAndSpinner)
{
    struct Case {
        bool arabic;
        AppPagesFooter::Args args;
        QString range;
    };
    // Total is left unset here, which selects the short range. The start index counts from 0 and
    // the text from 1, so 15 with 15 items reads 16 – 30.
    AppPagesFooter::Args noTotal;
    noTotal.startIndex = 15;
    noTotal.pageItemCount = 15;
    AppPagesFooter::Args empty;
    // A total of 0 is not the same as no total: it selects the full sentence, with 0 to 0 rather
    // than 1 to 0.
    empty.total = 0;
    AppPagesFooter::Args withTotal;
    // Start 30 with 10 items reads 31 to 40: 30 + 1 and 30 + 10.
    withTotal.startIndex = 30;
    withTotal.pageItemCount = 10;
    withTotal.total = 40;
    // In Arabic the short range is wrapped in U+2066 and U+2069, a left-to-right isolate, so that
    // right-to-left text around it cannot swap the two numbers.
    const QList<Case> cases = {
        {false, noTotal, QStringLiteral("16 – 30")},
        {true, noTotal, QStringLiteral("\u206616 – 30\u2069")},
        {false, empty, QStringLiteral("Showing 0 to 0 of 0 results")},
        {false, withTotal, QStringLiteral("Showing 31 to 40 of 40 results")},
        {true, withTotal, QStringLiteral("عرض 31 إلى 40 من 40 نتيجة")},
    };
    for (const Case& c : cases) {
        KitWindow window(c.arabic);
        auto* footer = window.add(new AppPagesFooter(c.args));
        window.show();
        EXPECT_EQ(footer->rangeText(), c.range);
    }

    KitWindow window;
    int nexts = 0;
    AppPagesFooter::Args args;
    args.page = 4;
    args.fetchedPages = 4;
    // Page 4 is the last one fetched, so next can be enabled only because the list has more.
    args.hasMore = true;
    args.onNext = [&] { ++nexts; };
    auto* footer = window.add(new AppPagesFooter(args));
    window.show();
    EXPECT_EQ(footer->pageChips().size(), 4);
    EXPECT_FALSE(footer->backButton()->isEnabled()) << "no onPrev: back is disabled";
    ASSERT_NE(footer->nextButton(), nullptr);
    EXPECT_TRUE(footer->nextButton()->isEnabled()) << "more exists past the last fetched page";
    // Relies on the footer building its next control as a KitTapTarget; the static_cast does not
    // check it.
    static_cast<KitTapTarget*>(footer->nextButton())->activate();
    EXPECT_EQ(nexts, 1);
    args.isLoadingMore = true;
    footer->setArgs(args);
    EXPECT_TRUE(footer->showsSpinner());
    // While more is loading, the spinner stands in for the button and nextButton() is null.
    // Pointers to the controls have to be fetched again after such a change.
    EXPECT_EQ(footer->nextButton(), nullptr);
    args.isLoadingMore = false;
    args.hasMore = false;
    footer->setArgs(args);
    // The button is back but disabled. onNext is still set, so it is the lack of further pages
    // that disables it.
    EXPECT_FALSE(footer->nextButton()->isEnabled());
}

TEST_F(PagesFooterWidgetTest, ThePageChipsGoToTheirPageAndTheCurrentOneIsNotAButton)
{
    KitWindow window;
    QList<int> visited;
    AppPagesFooter::Args args;
    args.page = 2;
    // Three pages leave no gap, so the chip at index i stands for page i + 1.
    args.fetchedPages = 3;
    args.onGoTo = [&](int p) { visited << p; };
    auto* footer = window.add(new AppPagesFooter(args));
    window.show();
    const auto chips = footer->pageChips();
    ASSERT_EQ(chips.size(), 3);
    for (QWidget* chip : chips) {
        QTest::mouseClick(chip, Qt::LeftButton);
    }
    // All three chips were clicked, and the one for the current page, 2, did not call back.
    EXPECT_EQ(visited, (QList<int>{1, 3}));
    QAccessibleInterface* current = QAccessible::queryAccessibleInterface(chips.at(1));
    ASSERT_NE(current, nullptr);
    // The current page does nothing when pressed, so it must not be announced as a button.
    EXPECT_NE(current->role(), QAccessible::Button);
    QAccessibleInterface* other = QAccessible::queryAccessibleInterface(chips.at(0));
    EXPECT_EQ(other->role(), QAccessible::Button);
    EXPECT_EQ(other->text(QAccessible::Name), QStringLiteral("1"));
}

// An owner hands the footer its args on every render of its list: the same
// pages keep their controls (no pile of controls waiting to be deleted),
// new pages rebuild them, and every control calls the newest action.
TEST_F(PagesFooterWidgetTest, TheSameArgsKeepTheControlsAndEveryTapRunsTheNewestAction)
{
    KitWindow window;
    QStringList ran;
    // Makes new closures on each call, as an owner does on each render. Closures cannot be
    // compared, so the footer has to judge sameness by the page data. The tag is captured by value
    // because the caller's temporary is gone by the time an action runs.
    const auto argsOf = [&](const QString& tag) {
        AppPagesFooter::Args args;
        args.page = 2;
        args.fetchedPages = 3;
        args.hasMore = true;
        args.onPrev = [&ran, tag] { ran << tag + QStringLiteral(" back"); };
        args.onNext = [&ran, tag] { ran << tag + QStringLiteral(" next"); };
        args.onGoTo = [&ran, tag](int p) { ran << tag + QStringLiteral(" ") + QString::number(p); };
        return args;
    };
    auto* footer = window.add(new AppPagesFooter(argsOf(QStringLiteral("first"))));
    window.show();
    const QList<QWidget*> chips = footer->pageChips();
    QWidget* next = footer->nextButton();
    // Counts all children, not just the visible controls. No events are drained during the loop,
    // so controls replaced and waiting for deletion would raise this number.
    const int children = int(footer->children().size());
    for (int render = 0; render < 50; ++render) {
        footer->setArgs(argsOf(QStringLiteral("newest")));
    }
    EXPECT_EQ(footer->pageChips(), chips) << "the same pages were built again";
    EXPECT_EQ(footer->nextButton(), next);
    EXPECT_EQ(int(footer->children().size()), children);
    // These controls were built with the first args, yet have to run the actions handed over last;
    // an action bound at construction would log the tag first.
    static_cast<KitTapTarget*>(footer->backButton())->activate();
    static_cast<KitTapTarget*>(footer->nextButton())->activate();
    QTest::mouseClick(chips.at(0), Qt::LeftButton);
    EXPECT_EQ(ran, (QStringList{QStringLiteral("newest back"), QStringLiteral("newest next"), QStringLiteral("newest 1")}));

    // Another page: built again, the old controls out of sight at once.
    AppPagesFooter::Args moved = argsOf(QStringLiteral("newest"));
    moved.page = 3;
    footer->setArgs(moved);
    EXPECT_NE(footer->pageChips(), chips);
    // Reads the old pointers before any events are drained. This depends on replaced chips being
    // hidden within setArgs but deleted later; deleting them at once would leave these pointers
    // dangling.
    for (QWidget* old : chips) {
        EXPECT_FALSE(old->isVisible()) << "a replaced page chip still shows";
    }
}

class WideFooterTest : public KitTest {};

TEST_F(WideFooterTest, ButtonsFollowTheirCallbacksAndSupportDoesWhatItsPagePassed)
{
    struct Case {
        bool reload;
        bool support;
    };
    // The four combinations show that each button depends on its own callback and not on the other
    // one.
    for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        KitWindow window;
        int reloads = 0;
        int supports = 0;
        AppWideFooter::Args args;
        if (c.reload) {
            args.onReload = [&] { ++reloads; };
        }
        if (c.support) {
            args.onSupport = [&] { ++supports; };
            // Contains tags on purpose: the accessible name has to carry them as plain characters,
            // and the tooltip has to escape them.
            args.supportTooltip = QStringLiteral("<b>Orders</b>");
        }
        auto* footer = window.add(new AppWideFooter(args));
        window.show();
        EXPECT_EQ(footer->reloadButton() != nullptr, c.reload);
        EXPECT_EQ(footer->supportButton() != nullptr, c.support);
        // showVersion was not set, so no version label is made.
        EXPECT_EQ(footer->versionLabel(), nullptr);
        if (c.support) {
            QTest::mouseClick(footer->supportButton(), Qt::LeftButton);
            EXPECT_EQ(supports, 1) << "the support button calls onSupport";
            EXPECT_EQ(reloads, 0);
            EXPECT_EQ(footer->supportButton()->accessibleName(), QStringLiteral("<b>Orders</b>"));
            // Qt shows a tooltip that looks like HTML as rich text, so it is rendered the same way
            // here before comparing. Unescaped input would come out as Orders, with the tags lost.
            QTextDocument shown;
            shown.setHtml(footer->supportButton()->toolTip());
            EXPECT_EQ(shown.toPlainText(), QStringLiteral("<b>Orders</b>")) << "the tooltip shows the caller's text as typed";
        }
        if (c.reload) {
            QTest::mouseClick(footer->reloadButton(), Qt::LeftButton);
            EXPECT_EQ(reloads, 1);
        }
    }
}

TEST_F(WideFooterTest, TheReloadButtonIsWordedInTheLanguageOfWhereItIsAndFollowsAChange)
{
    KitWindow window;
    // Made apart, as a page built before it is placed makes it.
    auto* footer = new AppWideFooter({[] {}, {}, {}, false});
    // The language is set before the footer joins the window, so wording fixed at construction
    // would not be in Arabic.
    LocaleScope::on(window.window.get())->setLocale(QLocale(QLocale::Arabic));
    window.add(footer);
    window.show();
    EXPECT_EQ(footer->reloadButton()->accessibleName(), QStringLiteral("إعادة تحميل"));
    LocaleScope::on(window.window.get())->setLocale(QLocale(QLocale::English));
    // Lets the language change reach the footer before its wording is read again.
    test::drainEvents();
    EXPECT_EQ(footer->reloadButton()->accessibleName(), QStringLiteral("Reload"));
    QTextDocument shown;
    shown.setHtml(footer->reloadButton()->toolTip());
    EXPECT_EQ(shown.toPlainText(), QStringLiteral("Reload"));
}

TEST_F(WideFooterTest, SpaceAndEnterActOnlyOnTheFocusedButton)
{
    KitWindow window;
    int reloads = 0;
    int supports = 0;
    auto* footer = window.add(new AppWideFooter({[&] { ++reloads; }, [&] { ++supports; }, QStringLiteral("Orders"), false}));
    window.show();
    // Keyboard focus takes effect in the active window, so this precedes setFocus.
    window.window->activateWindow();
    footer->reloadButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(footer->reloadButton(), Qt::Key_Space);
    QTest::keyClick(footer->reloadButton(), Qt::Key_Return);
    // Space and Return count once each. Support stays at 0, so the keys belong to the focused
    // button and are not shortcuts of the whole footer.
    EXPECT_EQ(reloads, 2);
    EXPECT_EQ(supports, 0);
}

TEST_F(WideFooterTest, TheVersionShowsWithItsPrefixWhenThePlatformHasOne)
{
    const QString before = QCoreApplication::applicationVersion();
    // The label takes its number from this process-wide value, so it is set before the footer is
    // built; 2.4.1 is then shown as v2.4.1.
    QCoreApplication::setApplicationVersion(QStringLiteral("2.4.1"));
    KitWindow window;
    AppWideFooter::Args args;
    args.showVersion = true;
    auto* footer = window.add(new AppWideFooter(args));
    window.show();
    ASSERT_NE(footer->versionLabel(), nullptr);
    EXPECT_EQ(footer->versionLabel()->text(), QStringLiteral("v2.4.1"));
    QCoreApplication::setApplicationVersion(before);
}

} // namespace
} // namespace zarvo
