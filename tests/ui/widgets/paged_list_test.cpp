// The paged list fed by a state holder: skeleton, empty and error states,
// the load-more trigger's cooldown, the footer, appends without a model
// reset, and the pagination scroll controller.

#include "core/error/rest_client_exception.h"
#include "core/state/bloc.h"
#include "ui/widgets/app_feedback_state.h"
#include "ui/widgets/app_paged_list.h"
#include "ui/widgets/scroll_area_accessible.h"
#include "support/virtual_clock.h"

#include <QAccessible>
#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

// Drives the list from a state holder and back: NumbersCubit emits a state, Screen hands it to the
// list, and scrolling or a click calls back into the cubit for the next page. That page is held in
// pending until the test releases it, so the loading state can be examined in between. Events are
// run after each change and before results are read, and a virtual clock steps through the waiting
// times. The scroll controller is then tested alone on a bare scroll bar, and the accessible
// interface of scroll areas on real ones.
void settleList()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
    }
}

// The next address is set only when there are more pages: meta(true, 1) carries "?page=2", while
// meta(false, 5) has a current page and no next one.
PageMetaPtr meta(bool hasMore, int page)
{
    auto m = std::make_shared<PaginationEntity>();
    m->current = page;
    if (hasMore) {
        m->nextPageUrlValue = QStringLiteral("?page=") + QString::number(page + 1);
    }
    return m;
}

Failure serverFailure() { return Failure(std::make_exception_ptr(std::runtime_error("boom"))); }

// Pages of 20 numbers; the state holder a list screen would observe.
class NumbersCubit : public Cubit<PagedAsync<int>> {
public:
    NumbersCubit() : Cubit(PagedAsync<int>::idle()) {}
    // Counts the loads that were started. A loadMore turned away by the state does not count, so
    // the tests can tell a request from a mere call.
    int requests = 0;
    // Fails one answer and then clears itself, so a retry straight after it succeeds.
    bool failNext = false;
    // The last page number: page 4 still reports more, page 5 does not.
    int pages = 5;
    // The answer to the page in flight, given by the test.
    std::function<void()> pending;

    // Answers before it returns, unlike loadMore, and starts from an empty vector, so a reload
    // drops the pages gathered so far.
    void loadFirst()
    {
        ++requests;
        emitState(PagedAsync<int>::loading());
        answer(1, {});
    }
    void loadMore()
    {
        // Guards the reads below, which dereference the loaded state and its page number.
        if (!state().canLoadMore()) {
            return;
        }
        ++requests;
        const auto* loaded = state().asLoaded();
        const int next = *loaded->meta->currentPage() + 1;
        emitState(PagedAsync<int>::loaded(loaded->items, loaded->meta, true));
        pending = [this, next, items = *loaded->items] { answer(next, items); };
    }
    void release()
    {
        // The exchange empties pending before the answer runs, so an answer is given once and a
        // release with nothing in flight does nothing.
        if (auto run = std::exchange(pending, {})) {
            run();
        }
    }

private:
    // Takes the items so far by value and appends 20 numbers to them: page 2 adds 20 to 39 after 0
    // to 19. A failure emits an error that carries no items, so the earlier rows leave the state
    // too.
    void answer(int page, std::vector<int> items)
    {
        if (failNext) {
            failNext = false;
            emitState(PagedAsync<int>::error(serverFailure()));
            return;
        }
        for (int i = 0; i < 20; ++i) {
            items.push_back((page - 1) * 20 + i);
        }
        emitState(PagedAsync<int>::loaded(std::move(items), meta(page < pages, page), false));
    }
};

// Members are destroyed in reverse order, so the window goes first and takes its child list with
// it while the cubit is still alive. The callbacks hold this, so a Screen has to stay where it was
// built.
struct Screen {
    NumbersCubit cubit;
    QWidget window;
    AppPagedList* list;
    explicit Screen(AppPagedListOptions options = {})
    {
        // A fixed height makes scrolling predictable: 20 rows of 48 are 960 high and overflow the
        // 400 high list, while 3 rows are 144 and fit.
        options.row.height = [](const std::any&, int, int) { return 48; };
        options.row.paint = [](QPainter*, const QStyleOptionViewItem&, const std::any&, int) {};
        options.emptyMessage = QStringLiteral("No orders yet");
        options.onRetry = [this] { cubit.loadFirst(); };
        list = new AppPagedList(std::move(options), &window);
        list->resize(400, 400);
        window.resize(400, 400);
        // The list is the connection's context, so the connection ends when the list is destroyed.
        QObject::connect(&cubit, &BlocBase::stateChanged, list, [this] { list->setState(cubit.state()); });
        // The cubit's first state was set before the connection existed and has to be handed over
        // by hand.
        list->setState(cubit.state());
        window.show();
        settleList();
    }
    QScrollBar* bar() const { return list->listView()->verticalScrollBar(); }
    void scrollToEnd()
    {
        // A scroll bar emits nothing when set to the value it already has. Stepping one short of
        // the end first makes sure the next line is a real movement, even if the list was already
        // at its end.
        bar()->setValue(bar()->maximum() - 1);
        bar()->setValue(bar()->maximum());
        settleList();
    }
};

TEST(PagedListTest, EachStateShowsItsView)
{
    Screen s;
    EXPECT_EQ(s.list->showing(), AppPagedList::Showing::skeleton);
    s.list->setState(PagedAsync<int>::loading());
    EXPECT_EQ(s.list->showing(), AppPagedList::Showing::skeleton);
    s.list->setState(PagedAsync<int>::loaded(std::vector<int>{}, PageMeta::url(std::nullopt)));
    // The feedback view is read next, so a wrong view has to stop the test here.
    ASSERT_EQ(s.list->showing(), AppPagedList::Showing::empty);
    EXPECT_EQ(s.list->feedback()->message(), QStringLiteral("No orders yet"));
    EXPECT_EQ(s.list->feedback()->animationAsset(), QStringLiteral("assets/icons/motif/clipboard_time.json"));
    EXPECT_FALSE(s.list->feedback()->isError());
    s.list->setState(PagedAsync<int>::error(serverFailure()));
    ASSERT_EQ(s.list->showing(), AppPagedList::Showing::error);
    EXPECT_TRUE(s.list->feedback()->isError());
    EXPECT_EQ(s.list->feedback()->animationAsset(), QStringLiteral("assets/icons/motif/warning_triangle.json"));
    EXPECT_NE(s.list->feedback()->retryLink(), nullptr);
}

TEST(PagedListTest, TheFooterShowsTheSpinnerOrTheLoadMoreLink)
{
    AppPagedListOptions options;
    options.showLoadMoreAction = true;
    Screen s(options);
    const std::vector<int> items{1, 2, 3};
    struct Case {
        bool loadingMore;
        bool hasMore;
        bool withCallback;
        PagedFooter footer;
    };
    // The link needs three things at once: no load in flight, a further page and a callback. The
    // last two rows each take away one of them.
    const Case cases[] = {
        {true, true, true, PagedFooter::spinner},
        {false, true, true, PagedFooter::loadMore},
        {false, false, true, PagedFooter::none},
        {false, true, false, PagedFooter::none},
    };
    for (const Case& c : cases) {
        // An empty function stands for no callback, which is not the same as a callback that does
        // nothing.
        s.list->setOnLoadMore(c.withCallback ? std::function<void()>([] {}) : std::function<void()>());
        s.list->setState(PagedAsync<int>::loaded(items, meta(c.hasMore, 1), c.loadingMore));
        EXPECT_EQ(s.list->listView()->pagedModel()->footer(), c.footer);
        // The footer is an extra row of the model, so three items give a count of 4 with a spinner
        // or link and 3 without.
        EXPECT_EQ(s.list->listView()->model()->rowCount(), 3 + (c.footer == PagedFooter::none ? 0 : 1));
    }
    // A short list cannot scroll: only the link pages it.
    int asked = 0;
    s.list->setOnLoadMore([&] { ++asked; });
    s.list->setState(PagedAsync<int>::loaded(items, meta(true, 1), false));
    settleList();
    const QRect footer = s.list->listView()->footerRect();
    // The footer is drawn inside the view and is no widget of its own, so the click goes to the
    // viewport at the footer's rectangle.
    QTest::mouseClick(s.list->listView()->viewport(), Qt::LeftButton, {}, footer.center());
    EXPECT_EQ(asked, 1);
}

TEST(PagedListTest, ScrollingNearTheEndAsksForOnePageWithinTheCooldown)
{
    test::VirtualClock clock;
    Screen s;
    s.list->setOnLoadMore([&] { s.cubit.loadMore(); });
    s.cubit.loadFirst();
    settleList();
    ASSERT_EQ(s.cubit.requests, 1);
    // Taken after the first page, whose arrival may itself reset the model; what matters is that
    // the count stays the same when the second page arrives.
    const int resetsBefore = s.list->listView()->pagedModel()->resets();

    s.scrollToEnd();
    EXPECT_EQ(s.cubit.requests, 2);
    // While the page is loading more, scrolling asks for nothing.
    s.bar()->setValue(s.bar()->maximum() - 5);
    settleList();
    EXPECT_EQ(s.cubit.requests, 2);
    s.cubit.release();
    settleList();
    // The page was appended, not reset.
    EXPECT_EQ(s.list->listView()->pagedModel()->rows(), 40);
    EXPECT_EQ(s.list->listView()->pagedModel()->resets(), resetsBefore);

    clock.advance(std::chrono::milliseconds(500));
    s.scrollToEnd();
    EXPECT_EQ(s.cubit.requests, 2); // 500 ms after the first: within the cooldown
    // Nothing is pending at this point, since the scroll at 500 ms started no load, so this call
    // has no effect.
    s.cubit.release();
    clock.advance(std::chrono::milliseconds(400));
    s.scrollToEnd();
    EXPECT_EQ(s.cubit.requests, 3); // 900 ms after the first
}

TEST(PagedListTest, AFailedLoadMoreShowsTheErrorAndReTryRecovers)
{
    test::VirtualClock clock;
    Screen s;
    s.list->setOnLoadMore([&] { s.cubit.loadMore(); });
    s.cubit.loadFirst();
    settleList();
    // Set after the first page has loaded, so the failure hits the answer to the scroll and not
    // the initial load.
    s.cubit.failNext = true;
    s.scrollToEnd();
    s.cubit.release();
    settleList();
    ASSERT_EQ(s.list->showing(), AppPagedList::Showing::error);
    AppUnderlinedLink* retry = s.list->feedback()->retryLink();
    ASSERT_NE(retry, nullptr);
    EXPECT_EQ(retry->text(), QStringLiteral("Re-try"));
    QTest::mouseClick(retry, Qt::LeftButton);
    settleList();
    EXPECT_EQ(s.list->showing(), AppPagedList::Showing::rows);
    // 20 and not 40: the retry runs loadFirst, which begins again at page 1.
    EXPECT_EQ(s.list->listView()->pagedModel()->rows(), 20);
}

TEST(PagedListTest, ACallbackGivenAfterTheListIsShownStillPages)
{
    test::VirtualClock clock;
    Screen s;
    s.cubit.loadFirst();
    settleList();
    s.scrollToEnd();
    EXPECT_EQ(s.cubit.requests, 1);
    // Back to the top, so the next scroll to the end is a real journey towards it and not a move
    // of one pixel.
    s.bar()->setValue(0);
    s.list->setOnLoadMore([&] { s.cubit.loadMore(); });
    // Long enough to outlast a cooldown, in case the scroll without a callback had started one.
    clock.advance(std::chrono::milliseconds(900));
    s.scrollToEnd();
    EXPECT_EQ(s.cubit.requests, 2);
}

// A list of its own that drives the controller's bar (its range is the
// list's scroll extent).
struct ScrolledList {
    int requests = 0;
    AppPaginationScrollController controller{[this] { ++requests; }};
    QWidget view;
    ScrolledList()
    {
        controller.scrollBar()->setParent(&view);
        view.resize(200, 200);
        view.show();
    }
    void extent(int max) { controller.scrollBar()->setRange(0, max); }
    void scrollTo(int offset)
    {
        controller.scrollBar()->setValue(offset);
        settleList();
    }
};

TEST(PagedListTest, ThePaginationScrollControllerNeedsTravelAndRest)
{
    test::VirtualClock clock;
    ScrolledList list;
    list.extent(1000);
    list.scrollTo(900);
    EXPECT_EQ(list.requests, 0); // below 95 % of the range
    list.scrollTo(950);
    EXPECT_EQ(list.requests, 1);
    clock.advance(std::chrono::milliseconds(600));
    list.scrollTo(1000);
    EXPECT_EQ(list.requests, 1); // only 50 further
    // All conditions are met here: 1100 of 1150 is above 95 percent, it lies 150 past the last
    // request at 950, and 600 ms have gone by.
    list.extent(1150);
    list.scrollTo(1100);
    EXPECT_EQ(list.requests, 2);
    list.extent(1400);
    // 1340 of 1400 is above 95 percent and 240 past the last request, so the missing wait is the
    // one thing that holds it back.
    list.scrollTo(1340);
    EXPECT_EQ(list.requests, 2); // within 500 ms of the last one
}

TEST(PagedListTest, AReloadedShorterListPagesAgain)
{
    test::VirtualClock clock;
    ScrolledList list;
    list.extent(1000);
    list.scrollTo(950);
    ASSERT_EQ(list.requests, 1);
    clock.advance(std::chrono::milliseconds(600));
    // Pulled to refresh: the list starts again, a little shorter.
    list.scrollTo(0);
    list.extent(980);
    // 960 of 980 is near enough to the end but only 10 past the earlier request at 950. The
    // request goes out because returning to the top starts the travel count afresh.
    list.scrollTo(960);
    EXPECT_EQ(list.requests, 2);
}

TEST(PagedListTest, DisposingTwiceReleasesOnce)
{
    test::VirtualClock clock;
    int requests = 0;
    auto* controller = new AppPaginationScrollController([&] { ++requests; });
    // A QPointer turns null when its object is destroyed. It is checked with no events run in
    // between, so the bar must be gone by the time dispose returns.
    QPointer<QScrollBar> bar = controller->scrollBar();
    controller->dispose();
    EXPECT_TRUE(bar.isNull());
    controller->dispose();
    EXPECT_TRUE(controller->isDisposed());
    // Deleting after two calls to dispose also covers the destructor meeting a controller that has
    // already released its bar.
    delete controller;
    EXPECT_EQ(requests, 0);
}

// A screen reader counts a list's children while its scroll bar shows and asks
// for the last one after the bar has hidden (a page arrived, the list got
// shorter): the answer is nothing, never a read past the children.
TEST(ScrollAreaAccessibility, AChildAskedForPastTheCountIsNothing)
{
    installScrollAreaAccessibility();
    class OwnArea : public QScrollArea {};
    QScrollArea plain;
    OwnArea own;
    for (QScrollArea* area : {&plain, static_cast<QScrollArea*>(&own)}) {
        auto* content = new QWidget;
        // 2000 is far taller than the 120 of the area and 150 narrower than its 200, so a vertical
        // bar appears and a horizontal one does not. With the viewport that makes two children.
        content->setMinimumSize(150, 2000);
        area->setWidget(content);
        area->resize(200, 120);
        area->show();
        settleList();
        // Queried once and kept while the bar goes away, as a screen reader would do: the same
        // interface has to give the new count.
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(area);
        ASSERT_NE(iface, nullptr);
        ASSERT_EQ(iface->childCount(), 2) << "the viewport and the vertical bar's container";

        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        settleList();
        EXPECT_EQ(iface->childCount(), 1);
        ASSERT_NE(iface->child(0), nullptr);
        EXPECT_EQ(iface->child(0)->object(), area->viewport());
        // 1 was a valid index until the bar was hidden, 2 and 7 were past the end even then, and
        // -1 lies before the start.
        for (int index : {-1, 1, 2, 7}) {
            EXPECT_EQ(iface->child(index), nullptr) << index;
        }
        EXPECT_EQ(iface->indexOfChild(QAccessible::queryAccessibleInterface(area->viewport())), 0);
        area->hide();
    }

    // Text boxes keep Qt's own interface, with its text.
    QPlainTextEdit box;
    box.setPlainText(QStringLiteral("نص"));
    QAccessibleInterface* boxIface = QAccessible::queryAccessibleInterface(&box);
    ASSERT_NE(boxIface, nullptr);
    // A plain text edit is a scroll area as well, so an interface installed too broadly would take
    // its place and lose access to the text.
    EXPECT_NE(boxIface->textInterface(), nullptr);
}

} // namespace
} // namespace zarvo
