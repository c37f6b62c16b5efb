// The page scaffold: the compact/wide decision at 920, the body form that
// wins, gutters, band, safe area and floating button switching together,
// and the table's detail pane.

#include "core/error/state_error.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/app_page_scaffold.h"
#include "ui/widgets/app_search_bar.h"
#include "support/virtual_clock.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

// Resolves page parameters into slots for a given width and checks the values, then builds real
// pages in a window and resizes them to see the same decisions on screen. A body, header or button
// chosen by resolveAdaptive at 919 or 920 is what the built page should show on that side of the
// threshold. The later tests follow things that have to outlive a resize or a toggle: the body
// shown, typed search text and the columns a user has hidden. Built pages sit in no layout, so the
// window is resized first and the page is then given its size by hand.
AdaptiveContext at(double width, bool english = true) { return {width, english}; }

TEST(PageScaffoldTest, ChromeGuttersSafeAreaAndGradientSwitchAt920)
{
    struct Case {
        double width;
        bool compact;
        EdgeInsets padding;
        bool safeArea;
        bool gradient;
    };
    // The rows sit in pairs on either side of a step. From 599 to 600 the side gutter goes from 11
    // to 29, and from 919 to 920 it drops from 35 back to 29 while the vertical one goes from 15
    // to 16, so the gutter does not simply grow with width.
    const Case cases[] = {
        {599, true, {11, 15, 11, 15}, false, true},
        {600, true, {29, 15, 29, 15}, false, true},
        {919, true, {35, 15, 35, 15}, false, true},
        {920, false, {29, 16, 29, 16}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        QWidget child;
        QPushButton fab;
        AdaptivePageParams p;
        p.child = &child;
        p.compactFloatingActionButton = &fab;
        // Resolving needs no parent widget, so one set of parameters can be asked about several
        // widths; the stack widgets outlive the slots that point at them.
        const AppPageScaffoldSlots s = AppPageScaffold::resolveAdaptive(p, at(c.width));
        EXPECT_EQ(s.compact, c.compact);
        EXPECT_EQ(s.padding, c.padding);
        EXPECT_EQ(s.safeArea, c.safeArea);
        EXPECT_EQ(s.gradient, c.gradient);
        EXPECT_EQ(s.extendBehindAppBar, c.compact);
        EXPECT_EQ(s.compactFloatingActionButton != nullptr, c.compact);
        // Asserted rather than expected, because the next lines read through the bar and would
        // dereference an empty value.
        ASSERT_TRUE(s.appBar);
        EXPECT_FALSE(s.appBar->showNotification);
        EXPECT_TRUE(s.appBar->showSettings);
        EXPECT_TRUE(s.appBar->centerTitle);
        EXPECT_TRUE(s.appBar->searchOnscreenKeyboard);
        EXPECT_TRUE(s.tabsFilled);
        EXPECT_TRUE(s.pageColorScope);
    }
}

// At compact width the order shown is compactChild, then list, then child. At wide width wideChild
// beats wideView, which beats wideViews, which beats list. A form meant for the other width is
// ignored, so a page with nothing but wide forms resolves to none when compact.
TEST(PageScaffoldTest, TheFirstMatchingBodyFormWins)
{
    using Form = AppPageScaffoldSlots::BodyForm;
    QWidget child, compactChild, wideChild, list;
    const AppPageView custom = AppCustomView{[](QWidget*) { return new QWidget; }};
    struct Case {
        const char* name;
        std::function<void(AdaptivePageParams&)> fill;
        Form compact;
        Form wide;
    };
    const Case cases[] = {
        {"compactChild and list", [&](AdaptivePageParams& p) { p.compactChild = &compactChild; p.list = &list; },
         Form::child, Form::list},
        {"child and list", [&](AdaptivePageParams& p) { p.child = &child; p.list = &list; }, Form::list, Form::list},
        {"wideView and wideViews",
         [&](AdaptivePageParams& p) {
             p.wideView = custom;
             p.wideViews = std::vector<std::pair<QString, AppPageView>>{{QStringLiteral("a"), custom}};
             p.child = &child;
         },
         Form::child, Form::wideView},
        {"wideChild beats wideView", [&](AdaptivePageParams& p) { p.wideChild = &wideChild; p.wideView = custom; },
         Form::none, Form::child},
        {"wideViews alone", [&](AdaptivePageParams& p) {
             p.wideViews = std::vector<std::pair<QString, AppPageView>>{{QStringLiteral("a"), custom}};
             p.list = &list;
         },
         Form::list, Form::wideViews},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh parameters for each row, since a form left over from the previous row could win
        // over the one under test.
        AdaptivePageParams p;
        c.fill(p);
        // One parameter set is resolved on both sides of the threshold, so a difference between
        // the two results comes from the width alone.
        const auto compact = AppPageScaffold::resolveAdaptive(p, at(919));
        const auto wide = AppPageScaffold::resolveAdaptive(p, at(920));
        EXPECT_EQ(compact.bodyForm(), c.compact);
        EXPECT_EQ(wide.bodyForm(), c.wide);
        for (const auto* s : {&compact, &wide}) {
            // A losing form has to be cleared, not just outranked. With compactChild and list both
            // given, the compact slots must carry a null list and no refresh callback, or later
            // code could act on a list that is not shown.
            if (s->bodyForm() != Form::list) {
                EXPECT_EQ(s->list, nullptr);
                EXPECT_FALSE(s->onListRefresh);
                EXPECT_FALSE(s->filtersLoading);
            }
            if (s->bodyForm() != Form::wideView) {
                EXPECT_FALSE(s->wideView);
            }
        }
    }
}

// Resolving without a body is allowed and yields Form::none, as the table above shows for a
// compact width; the error belongs to building the page.
TEST(PageScaffoldTest, APageWithoutABodyFailsWhenBuilt)
{
    QWidget window;
    window.resize(1000, 700);
    // A try block instead of EXPECT_THROW, because the message is checked as well as the type.
    try {
        (void)AppPageScaffold::adaptive(&window, AdaptivePageParams{});
        FAIL() << "built without a body";
    } catch (const StateError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("AppPageScaffold has no body"));
    }
}

// A page that makes one scaffold per width gives the wide one only its
// split view; a resize across 920 that reaches this scaffold before the page
// builds again (a page on its way out) must not take it for a page without
// a body, which threw out of the resize and out of the event loop.
TEST(PageScaffoldTest, AWidthWhoseBodyThePageDidNotGiveKeepsTheBodyShown)
{
    QWidget window;
    window.resize(1000, 700);
    auto* left = new QWidget;
    auto* right = new QWidget;
    AdaptivePageParams p;
    // With the split view as its sole body, this page resolves to none below 920, which is the
    // state the first resize brings about.
    p.wideView = AppSplitView{.leftPane = left, .rightPane = right};
    auto* page = AppPageScaffold::adaptive(&window, p);
    page->resize(window.size());
    window.show();
    ASSERT_FALSE(page->isCompact());
    // Kept so that later checks compare identity: an equal-looking split view built anew would
    // lose whatever state the panes hold.
    QWidget* const wide = page->body();
    ASSERT_NE(wide, nullptr);

    window.resize(800, 700);
    EXPECT_NO_THROW(page->resize(window.size()));
    EXPECT_EQ(page->body(), wide);
    EXPECT_TRUE(wide->isVisible());

    // Back to wide: the same split view, still shown.
    window.resize(1000, 700);
    EXPECT_NO_THROW(page->resize(window.size()));
    EXPECT_EQ(page->body(), wide);
    EXPECT_TRUE(wide->isVisible());
}

// One parameter object is changed step by step, so each check depends on the assignments before it
// and the order of the blocks matters.
TEST(PageScaffoldTest, FooterBandSearchHintAndMoreMenuFollowTheParameters)
{
    QWidget child, footer;
    AdaptivePageParams p;
    p.child = &child;
    p.wideFooter = &footer;
    p.onSearch = [](const QString&) {};
    // The second section has no entries on purpose: it must still come through as a group, which
    // is why two groups are expected below.
    p.settingsSections = std::vector<std::pair<QString, QList<MoreEntry>>>{
        {QStringLiteral("Account"), {MoreEntry{QStringLiteral("Profile"), {}}}},
        {QStringLiteral("Device"), {}}};
    EXPECT_EQ(AppPageScaffold::resolveAdaptive(p, at(920)).footer, &footer);
    EXPECT_EQ(AppPageScaffold::resolveAdaptive(p, at(919)).footer, nullptr);
    EXPECT_EQ(AppPageScaffold::resolveAdaptive(p, at(920, false)).appBar->searchHint, QStringLiteral("بحث"));
    EXPECT_EQ(AppPageScaffold::resolveAdaptive(p, at(920, true)).appBar->searchHint, QStringLiteral("search"));
    // The groups are copied out because the slots they belong to are a temporary that is gone at
    // the end of this statement.
    const auto groups = *AppPageScaffold::resolveAdaptive(p, at(920)).appBar->settingsGroups;
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups[0].title, QStringLiteral("Account"));
    EXPECT_EQ(groups[1].title, QStringLiteral("Device"));

    // A padding given by the page replaces the gutters at both widths. A default EdgeInsets still
    // counts as given and does not fall back to 29 or 35.
    p.padding = EdgeInsets{};
    EXPECT_EQ(AppPageScaffold::resolveAdaptive(p, at(500)).padding, EdgeInsets{});
    EXPECT_EQ(AppPageScaffold::resolveAdaptive(p, at(1500)).padding, EdgeInsets{});

    // The band: none without a title, the plain title, or a header once
    // actions join.
    EXPECT_EQ(AppPageScaffold::wideBandFor(p).kind, WideBandSpec::Kind::none);
    // Actions without a title do not make a band. The footer widget merely serves as some widget
    // to put in the list.
    p.wideHeaderActions = {&footer};
    EXPECT_EQ(AppPageScaffold::wideBandFor(p).kind, WideBandSpec::Kind::none);
    p.wideHeaderActions = {};
    p.wideTitle = true;
    p.title = QStringLiteral("Orders");
    EXPECT_EQ(AppPageScaffold::wideBandFor(p).kind, WideBandSpec::Kind::title);
    p.wideHeaderActions = {&footer};
    EXPECT_EQ(AppPageScaffold::wideBandFor(p).kind, WideBandSpec::Kind::header);
    // The title and the actions are still set here, so adding tab items asks for a combination
    // that wideBandFor refuses with an exception instead of dropping one of them.
    p.wideHeaderTabItems = QList<AppStatusTab>{{QStringLiteral("all"), QStringLiteral("All"), {}}};
    EXPECT_THROW((void)AppPageScaffold::wideBandFor(p), StateError);
}

// Both bodies, the button and the title are handed over once. The page has to pick among them
// again at each resize, without the caller building it anew.
TEST(PageScaffoldTest, ResizingAcross920SwitchesBarBodyBandAndButtonTogether)
{
    QWidget window;
    window.resize(919, 700);
    auto* compactBody = new QLabel(QStringLiteral("compact"));
    auto* wideBody = new QLabel(QStringLiteral("wide"));
    auto* fab = new QPushButton(QStringLiteral("+"));
    AdaptivePageParams p;
    p.title = QStringLiteral("Orders");
    p.wideTitle = true;
    p.compactChild = compactBody;
    p.wideChild = wideBody;
    p.compactFloatingActionButton = fab;
    auto* page = AppPageScaffold::adaptive(&window, p);
    page->resize(window.size());
    window.show();

    EXPECT_TRUE(page->isCompact());
    EXPECT_EQ(page->body(), compactBody);
    EXPECT_TRUE(fab->isVisible());
    // The title and wideTitle are already set, so the missing band is due to the compact width and
    // not to the parameters.
    EXPECT_EQ(page->band(), nullptr);
    // The body extends behind the bar and is cleared by its height.
    EXPECT_EQ(page->bodyRect().top(), int(page->appBar()->preferredHeight()) + 15);
    // 35 is the side gutter resolved for 919, and the 15 added to the bar height above is the top
    // one from the same row.
    EXPECT_EQ(page->bodyRect().left(), 35);

    // One pixel more is enough to cross the threshold, so a part that used its own limit would
    // stay behind here.
    window.resize(920, 700);
    page->resize(window.size());
    EXPECT_FALSE(page->isCompact());
    EXPECT_EQ(page->body(), wideBody);
    // The compact body is hidden, not deleted: its pointer is still valid after the switch.
    EXPECT_FALSE(compactBody->isVisible());
    EXPECT_FALSE(fab->isVisible());
    ASSERT_NE(page->band(), nullptr);
    EXPECT_TRUE(page->band()->isVisible());
    // The band starts at the wide padding, 29 from the left and 16 below the bar, where the
    // compact body had 35 and 15.
    EXPECT_EQ(page->band()->geometry().left(), 29);
    EXPECT_EQ(page->band()->geometry().top(), int(page->appBar()->preferredHeight()) + 16);
}

TEST(PageScaffoldTest, TheListBodyAndWhatWasTypedInItSurviveWidthSwitches)
{
    QWidget window;
    window.resize(700, 700);
    AdaptivePageParams p;
    p.list = new QWidget;
    p.summaryText = QStringLiteral("12 orders");
    p.tabItems = QList<AppStatusTab>{{QStringLiteral("all"), QStringLiteral("All"), {}}};
    p.onTabSelected = [](const QString&) {};
    auto* page = AppPageScaffold::adaptive(&window, p);
    page->resize(window.size());
    window.show();
    AppListPageBody* body = page->listBody();
    ASSERT_NE(body, nullptr);
    // Starting from 700, each step crosses 920, so the body is carried from compact to wide, back,
    // and to wide again. The same pointer each time shows it is moved and not rebuilt.
    for (int width : {1000, 700, 1200}) {
        window.resize(width, 700);
        page->resize(window.size());
        EXPECT_EQ(page->listBody(), body) << width;
        EXPECT_EQ(page->body(), body) << width;
    }

    // The list body's search field reports after 400 ms of quiet, clearing at
    // once, and keeps its text for as long as the body lives.
    test::VirtualClock clock;
    QStringList searched;
    AppListPageBody direct({[&](const QString& text) { searched << text; }, {}, nullptr, nullptr, nullptr,
                            new QWidget, {}});
    direct.show();
    QTest::keyClicks(direct.searchBar(), QStringLiteral("ab"));
    // Time is stepped by hand to pin the limit: nothing at 399 ms, then one report at 400. The two
    // keystrokes arrive as a single "ab", with no earlier report of "a".
    clock.advance(std::chrono::milliseconds(399));
    EXPECT_TRUE(searched.isEmpty());
    clock.advance(std::chrono::milliseconds(1));
    EXPECT_EQ(searched, QStringList{QStringLiteral("ab")});
    direct.resize(900, 600);
    EXPECT_EQ(direct.searchBar()->text(), QStringLiteral("ab"));
    direct.searchBar()->clear();
    // The clock has not moved since the clear, so the empty text was reported without the 400 ms
    // wait.
    EXPECT_EQ(searched.last(), QString());
}

TEST(PageScaffoldTest, DetailPaneWidthFollowsTheScreen)
{
    // The pane takes a smaller share as the screen grows: 440 of 600 is about 73 percent, 600 of
    // 1000 is 60, and 660 of 1400 is about 47.
    const std::pair<double, double> cases[] = {{600, 440}, {1000, 600}, {1400, 660}};
    for (const auto& [screen, pane] : cases) {
        EXPECT_DOUBLE_EQ(TableWithDetail::paneWidthFor(screen), pane) << screen;
    }
}

// The grid's column state as the table-with-detail sees it.
class Columns final : public DataGridColumnState {
public:
    QStringList order{"id", "customer", "total", "status", "notes"};
    QSet<QString> hidden;
    bool attached = true;
    // Hidden columns stay in this list, so the view can find one to show again.
    QStringList fields() const override { return order; }
    bool isHidden(const QString& f) const override { return hidden.contains(f); }
    // The casts give both branches the type void, since insert returns an iterator and remove a
    // bool. Hiding a hidden column or showing a visible one changes nothing.
    void setHidden(const QString& f, bool h) override { h ? (void)hidden.insert(f) : (void)hidden.remove(f); }
    bool isAttached() const override { return attached; }
};

TEST(PageScaffoldTest, ClosingTheDetailPaneRestoresOnlyTheColumnsItHid)
{
    // A process-wide switch, set back at the end so that later tests animate again. Without
    // animation the pane's change is complete once the events have run.
    AppMotion::setAnimationsDisabled(true);
    Columns grid;
    grid.hidden = {QStringLiteral("notes")}; // hidden by the user
    TableWithDetail view(AppTableView{new QWidget, new QWidget, false, {QStringLiteral("id"), QStringLiteral("total")}, std::nullopt});
    view.attachGrid(&grid);
    view.setDetailOpen(true);
    QCoreApplication::processEvents();
    // Of the five columns, the compact set keeps id and total, leaving three hidden. The pane's
    // own record must leave out notes, which was hidden before it opened; otherwise closing would
    // reveal it.
    EXPECT_EQ(grid.hidden, (QSet<QString>{"customer", "status", "notes"}));
    EXPECT_EQ(view.hiddenByPane(), (QSet<QString>{"customer", "status"}));

    // A change of the compact set while open hides the newly excluded column.
    view.setCompactColumns({QStringLiteral("id")});
    QCoreApplication::processEvents();
    EXPECT_TRUE(grid.hidden.contains(QStringLiteral("total")));

    view.setDetailOpen(false);
    QCoreApplication::processEvents();
    // customer and status come back, and so does total, which was hidden while the pane was open;
    // notes keeps the user's choice.
    EXPECT_EQ(grid.hidden, QSet<QString>{"notes"});
    AppMotion::setAnimationsDisabled(false);
}

} // namespace
} // namespace zarvo
