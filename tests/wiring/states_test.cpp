// Paged lists, load and action flows, the landing feed, order statuses, the
// shared enumerations and the alarm holder.

#include "support/scanner_fakes.h"
#include "support/virtual_clock.h"

#include "core/constant/app_localizations.h"
#include "core/constant/order_status.h"
#include "core/constant/shared_enums.h"
#include "core/error/rest_client_exception.h"
#include "core/platform/platform_plugins.h"
#include "core/services/audio_player_singleton_notification.h"
#include "core/state/bloc_observer.h"
#include "core/state/flows.h"
#include "core/state/landing_feed.h"
#include "core/state/text_form.h"
#include "core/state/paged_async.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/scopes.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using namespace std::chrono_literals;

// Drives paging, landing-feed, enumeration and alarm code with scripted answers, mostly on a
// virtual clock. The fetch helpers return coroutines that poll once a millisecond until the test
// hands them an answer, so a test decides the order in which overlapping requests finish. The
// usual cycle is to start a request, answer its entry in the pending list, advance the clock, then
// look at the resulting state. Pending entries are numbered by call order over the whole test, so
// adding a fetch in the middle shifts the later indexes.
Failure failure(const char* text)
{
    return Failure(std::make_exception_ptr(std::runtime_error(text)));
}

PagedAsync<int> loadedList(std::vector<int> items, PageMetaPtr meta, bool loadingMore = false)
{
    return PagedAsync<int>::loaded(std::move(items), std::move(meta), loadingMore);
}

// Each argument fills one field independently, so a test can build combinations such as an address
// without a page number, or more pages announced with nothing to follow.
PageMetaPtr pageMeta(std::optional<int> current, std::optional<QString> url, std::optional<QString> cursor,
                     bool hasMore)
{
    struct Meta final : PageMeta {
        std::optional<int> page;
        std::optional<QString> address, position;
        bool more = false;
        bool hasMore() const override { return more; }
        std::optional<int> currentPage() const override { return page; }
        std::optional<QString> nextCursor() const override { return position; }
        std::optional<QString> nextPageUrl() const override { return address; }
        std::optional<int> total() const override { return std::nullopt; }
        QString toString() const override { return QStringLiteral("Meta"); }
        // Compares identity, not content: two metas built from the same arguments count as
        // different, so a test that needs equal metas has to share one pointer.
        bool equals(const PageMeta& other) const override { return &other == this; }
    };
    auto meta = std::make_shared<Meta>();
    meta->page = current;
    meta->address = std::move(url);
    meta->position = std::move(cursor);
    meta->more = hasMore;
    return meta;
}

TEST(PagedState, TheFirstPageAndItsParameters)
{
    const PageRequest first = PageRequest::first(QString());
    EXPECT_EQ(first.page, 1);
    EXPECT_EQ(first.perPage, 15);
    // The dumped text is compared exactly, so key order counts: per_page comes first and page
    // last, and an empty search leaves no key at all.
    EXPECT_EQ(first.toQueryParams().dump(), R"({"per_page":15,"page":1})");
    // Filters without a value are dropped, but falsy ones are kept: of these five, the empty
    // string, the empty array and null vanish, while 0 and false reach the query.
    Json filters = {{"status", ""}, {"ids", Json::array()}, {"gone", nullptr}, {"zero", 0}, {"off", false}};
    EXPECT_EQ(PageRequest::first(QStringLiteral("tea"), filters, 5).toQueryParams().dump(),
              R"({"per_page":5,"search":"tea","zero":0,"off":false,"page":1})");
    EXPECT_EQ(first.copyWith(Json{{"a", 1}}).filters, (Json{{"a", 1}}));
    EXPECT_EQ(first, PageRequest::first(QString()));
}

TEST(PagedState, TheNextRequestFollowsTheMeta)
{
    const QString url = QStringLiteral("https://demo.example/api/items?page=4");
    // The page, cursor and address fields hold the expected request; with none set they are not
    // looked at, because no request may come back.
    struct Case {
        const char* name;
        PagedAsync<int> list;
        PageMode mode;
        std::optional<int> page;
        std::optional<QString> cursor;
        std::optional<QString> address;
        bool none = false;
    };
    // A refresh yields page 1 whatever the list holds. Load-more needs a loaded list that is not
    // already loading and has more to come; it then takes the address, the cursor or the current
    // page plus one. With page 3 and an address the request carries page 4 and the address.
    // Without a current page it carries page 1, although the address itself says page=4: the
    // number is not read out of the address.
    const std::vector<Case> cases = {
        {"refresh of anything", PagedAsync<int>::error(failure("x")), PageMode::refresh, 1, {}, {}},
        {"more of idle", PagedAsync<int>::idle(), PageMode::loadMore, {}, {}, {}, true},
        {"more of loading", PagedAsync<int>::loading(), PageMode::loadMore, {}, {}, {}, true},
        {"more of error", PagedAsync<int>::error(failure("x")), PageMode::loadMore, {}, {}, {}, true},
        {"more while loading more", loadedList({1}, pageMeta(1, {}, {}, true), true), PageMode::loadMore, {}, {}, {},
         true},
        {"more at the end", loadedList({1}, pageMeta(1, {}, {}, false)), PageMode::loadMore, {}, {}, {}, true},
        {"address and page 3", loadedList({1}, pageMeta(3, url, {}, true)), PageMode::loadMore, 4, {}, url},
        {"address without page", loadedList({1}, pageMeta({}, url, {}, true)), PageMode::loadMore, 1, {}, url},
        {"cursor only", loadedList({1}, pageMeta({}, {}, QStringLiteral("c2"), true)), PageMode::loadMore, {},
         QStringLiteral("c2"), {}},
        {"page only", loadedList({1}, pageMeta(2, {}, {}, true)), PageMode::loadMore, 3, {}, {}},
        {"nothing to follow", loadedList({1}, pageMeta({}, {}, {}, true)), PageMode::loadMore, {}, {}, {}, true},
    };
    for (const Case& c : cases) {
        // Names the table row in a failure message, since the expectations below are shared by the
        // rows.
        SCOPED_TRACE(c.name);
        const std::optional<PageRequest> next = resolveNext(c.list, c.mode, 10, Json{{"k", "v"}}, QStringLiteral("s"));
        ASSERT_EQ(next.has_value(), !c.none);
        if (next) {
            EXPECT_EQ(next->page, c.page);
            EXPECT_EQ(next->cursor, c.cursor);
            EXPECT_EQ(next->nextPageUrl, c.address);
            EXPECT_EQ(next->perPage, 10);
            EXPECT_EQ(next->search, QStringLiteral("s"));
        }
    }
}

// A fetch whose answers the test hands out one by one.
struct ScriptedFetch {
    // Grows together with the pending list, so asked[n] is the request that pending[n] answers.
    std::vector<PageRequest> asked;
    std::vector<std::function<void(Result<Paginated<int>>)>> pending;
    PagedFlow<int>::Fetch fetch()
    {
        // The captured pointer is used only before the first suspension; from then on the
        // coroutine works on its own frame and no longer needs the closure.
        return [this](PageRequest request) -> QCoro::Task<Result<Paginated<int>>> {
            asked.push_back(request);
            std::optional<Result<Paginated<int>>> answer;
            bool done = false;
            // Captures locals of the coroutine frame by reference, so an entry may be called only
            // while its fetch is still waiting. After the fetch has returned, these references
            // dangle.
            pending.push_back([&](Result<Paginated<int>> r) {
                answer.emplace(std::move(r));
                done = true;
            });
            QObject waiter;
            while (!done) {
                // An answer is noticed at the next poll, not at the moment it is delivered, which
                // is why the tests advance the clock by 1ms after handing one over.
                co_await clock().sleep(1ms);
            }
            co_return std::move(*answer);
        };
    }
};

TEST(PagedState, LoadingPagesEmitsInOrderAndDropsWhatWasOvertaken)
{
    test::VirtualClock virtualClock;
    PagedFlow<int> flow;
    ScriptedFetch script;
    std::vector<PagedAsync<int>> emitted;
    PagedAsync<int> state;
    // Records the full sequence and also keeps the latest state, which the following loadPage call
    // takes as its starting point.
    auto emit = [&](PagedAsync<int> s) {
        emitted.push_back(s);
        state = s;
    };
    // Refresh: loading, then the first page.
    auto refresh = flow.loadPage(state, script.fetch(), Json::object(), PageMode::refresh, emit, 2);
    // The task runs up to its first suspension within the call, so the loading state and
    // pending[0] are there before the clock moves. The size is asserted because the next line
    // indexes the vector.
    ASSERT_EQ(emitted.size(), 1u);
    EXPECT_TRUE(emitted[0].isLoading());
    script.pending[0](Paginated<int>{{1, 2}, pageMeta(1, {}, {}, true)});
    virtualClock.advance(1ms);
    QCoro::waitFor(std::move(refresh));
    EXPECT_EQ(state.itemsOrEmpty(), (std::vector<int>{1, 2}));

    // Load-more: the loaded list with its flag, then the items appended.
    auto more = flow.loadPage(state, script.fetch(), Json::object(), PageMode::loadMore, emit, 2);
    // The flag is set before the fetch answers, and canLoadMore turns false with it, so a second
    // load-more is not offered while one is running.
    EXPECT_TRUE(state.isLoadingMore());
    EXPECT_FALSE(state.canLoadMore());
    // The first page's meta said page 1, so the request asks for 1 + 1 = 2.
    EXPECT_EQ(script.asked.back().page, 2);
    // A refresh overtakes it; the late page must not land on the new list.
    auto again = flow.loadPage(state, script.fetch(), Json::object(), PageMode::refresh, emit, 2);
    // Index 2 is the second refresh and index 1 the load-more it overtook. The newer one is
    // answered first, so the older answer arrives when the list has already been replaced.
    script.pending[2](Paginated<int>{{9}, pageMeta(1, {}, {}, false)});
    virtualClock.advance(1ms);
    QCoro::waitFor(std::move(again));
    script.pending[1](Paginated<int>{{3, 4}, pageMeta(2, {}, {}, false)});
    virtualClock.advance(1ms);
    QCoro::waitFor(std::move(more));
    // Applying the late page would have brought 3 and 4 into the list. Both answers say there is
    // no more, so the items, not hasReachedMax, show which one won.
    EXPECT_EQ(state.itemsOrEmpty(), (std::vector<int>{9}));
    EXPECT_TRUE(state.hasReachedMax());

    // A failed load-more becomes the error state.
    PagedAsync<int> more2 = loadedList({1}, pageMeta(1, {}, {}, true));
    // The refresh left a list at its end, from which there is nothing more to load. Starting from
    // a list that still has a page makes the flow fetch, and that fetch is pending[3].
    state = more2;
    auto failing = flow.loadPage(state, script.fetch(), Json::object(), PageMode::loadMore, emit, 2);
    // Kept in a variable because it is both delivered and compared; calling failure() again would
    // wrap a separate exception object.
    const Failure broken = failure("5xx");
    script.pending[3](broken);
    virtualClock.advance(1ms);
    QCoro::waitFor(std::move(failing));
    EXPECT_EQ(state, PagedAsync<int>::error(broken));
}

TEST(PagedState, AFlowGoneMidFetchEmitsNothing)
{
    test::VirtualClock virtualClock;
    ScriptedFetch script;
    int emits = 0;
    // Declared outside the block so that the task outlives the flow that started it; the optional
    // lets it be filled inside.
    std::optional<QCoro::Task<void>> running;
    {
        PagedFlow<int> flow;
        running.emplace(flow.loadPage(PagedAsync<int>::idle(), script.fetch(), Json::object(), PageMode::refresh,
                                      [&](PagedAsync<int>) { ++emits; }, 15));
    }
    // The flow is already destroyed here while its fetch is still waiting. The resumed coroutine
    // has to notice that before it touches the flow or emits.
    script.pending[0](Paginated<int>{{1}, pageMeta(1, {}, {}, false)});
    virtualClock.advance(1ms);
    QCoro::waitFor(std::move(*running));
    EXPECT_EQ(emits, 1); // only the loading state, before the flow went
}

TEST(PagedState, PaginationBlocksAndTextForms)
{
    const PaginationModel page =
        PaginationModel::fromJson(Json::parse(R"({"total":40,"per_page":15,"current_page":2,"next_page_url":"u"})"));
    // Page 2 of 15 covers 30 of the 40 entries and a next address is given, so both signs point to
    // more.
    EXPECT_TRUE(page.hasMore());
    EXPECT_EQ(page.toJson().dump(), R"({"total":40,"per_page":15,"current_page":2,"next_page_url":"u"})");
    EXPECT_EQ(page.toEntity().currentPage(), 2);
    // The first three each lack one required number. 4294967336 is 2^32 + 40 and would wrap to a
    // believable 40 in 32 bits; 18446744073709551615 is 2^64 - 1 and would become -1. Both have to
    // throw instead.
    for (const char* missing : {R"({"per_page":15,"current_page":2})", R"({"total":1,"current_page":2})",
                                R"({"total":1,"per_page":15})",
                                // Numbers that do not fit are bad values, never wrapped or cut to an int.
                                R"({"total":4294967336,"per_page":15,"current_page":2})",
                                R"({"total":40,"per_page":18446744073709551615,"current_page":2})"}) {
        EXPECT_THROW((void)PaginationModel::fromJson(Json::parse(missing)), PaginationDecodeError) << missing;
    }
    const CursorPaginationModel cursor =
        CursorPaginationModel::fromJson(Json::parse(R"({"per_page":10,"next_cursor":"c","has_more_pages":true})"));
    EXPECT_EQ(cursor.nextCursor(), QStringLiteral("c"));
    EXPECT_EQ(cursor.toJson().dump(), R"({"per_page":10,"next_cursor":"c","has_more_pages":true})");
    EXPECT_THROW((void)CursorPaginationModel::fromJson(Json::parse(R"({"per_page":10})")), PaginationDecodeError);

    EXPECT_EQ(PagedAsync<int>::idle().toString(), QStringLiteral("PagedAsync<int>.idle()"));
    EXPECT_EQ(loadedList({1, 2}, PageMeta::url(std::nullopt)).toString(),
              QStringLiteral("PagedAsync<int>.loaded(items: [1, 2], meta: PageMeta.url(nextPageUrl: null, total: "
                             "null), isLoadingMore: false)"));
    // Long enough that the full text far exceeds the limit of 100 used below.
    std::vector<int> many(10000, 7);
    const PagedAsync<int> longList = loadedList(many, PageMeta::url(std::nullopt));
    const QString cut = longList.toString(100);
    // A limited text is a plain prefix of the full one, with no ellipsis or other mark added at
    // the cut.
    EXPECT_EQ(cut, longList.toString().left(100));
    // What observers get of it: the same beginning, not the whole list.
    const QString observed = textForm(longList, kObservedTextUnits);
    EXPECT_EQ(observed.left(100), cut);
    EXPECT_LE(observed.size(), kObservedTextUnits);
    EXPECT_EQ(LoadFlow<int>::loaded(3).toString(), QStringLiteral("LoadFlow<int>.loaded(value: 3)"));
    // The two values are built separately, so equality has to compare the message content.
    EXPECT_EQ(ActionFlow::success(Json{{"en", "Done"}, {"ar", "تم"}}),
              ActionFlow::success(Json{{"en", "Done"}, {"ar", "تم"}}));
    EXPECT_EQ(ActionFlow::idle().toString(), QStringLiteral("ActionFlow.idle()"));
    PagedSlice<int> slice;
    EXPECT_EQ(slice.toString(), QStringLiteral("PagedSlice<int>(list: PagedAsync<int>.idle(), search: , filters: {})"));
}

// ---- the landing feed ----

struct FeedFetch {
    std::vector<std::function<void(std::optional<FeedPage<int>>)>> pending;
    // Counts throwing calls too, while pending grows only for calls that wait. After one throw,
    // pending[3] therefore belongs to the fifth call.
    int calls = 0;
    bool throws = false;
    LandingFeed<int>::Fetch fetch()
    {
        return [this]() -> QCoro::Task<std::optional<FeedPage<int>>> {
            ++calls;
            if (throws) {
                // Thrown inside a coroutine, so the exception is stored in the task and surfaces
                // where the task is awaited, not where the fetch is called.
                throw std::runtime_error("boom");
            }
            // The outer optional says whether an answer came, the inner one whether it holds a
            // page or means nothing new. Shared ownership keeps the slot valid for the callback
            // even if the coroutine has ended.
            auto result = std::make_shared<std::optional<std::optional<FeedPage<int>>>>();
            pending.push_back([result](std::optional<FeedPage<int>> page) { result->emplace(std::move(page)); });
            while (!result->has_value()) {
                co_await clock().sleep(1ms);
            }
            co_return std::move(**result);
        };
    }
};

TEST(LandingFeedTest, DebouncedNewestWinsResetAndDispose)
{
    test::VirtualClock virtualClock;
    auto feed = std::make_unique<LandingFeed<int>>(300ms);
    FeedFetch source;
    for (int i = 0; i < 3; ++i) {
        feed->refresh(source.fetch());
        virtualClock.advance(100ms);
    }
    // Refreshes at 0, 100 and 200ms each restart the 300ms wait, so at 300ms nothing has been
    // fetched and the single call falls due at 500ms.
    EXPECT_EQ(source.calls, 0);
    // Loading turns on with the request itself, not with the fetch after the wait.
    EXPECT_TRUE(feed->loading().value());
    virtualClock.advance(200ms);
    EXPECT_EQ(source.calls, 1);

    // A slow first refresh answering after a later one changes nothing.
    feed->refresh(source.fetch());
    virtualClock.advance(300ms);
    source.pending[1](FeedPage<int>{{2}, {true, 5}});
    virtualClock.advance(1ms);
    source.pending[0](FeedPage<int>{{1}, {false, 1}});
    virtualClock.advance(1ms);
    // The second fetch was answered first; the older answer, which came afterwards, must replace
    // neither the items nor the meta.
    EXPECT_EQ(*feed->items().value(), std::vector<int>{2});
    EXPECT_EQ(feed->meta().value(), (FeedMeta{true, 5}));
    EXPECT_FALSE(feed->loading().value());

    // Nothing new keeps the items; a throwing fetch ends loading too.
    feed->refresh(source.fetch());
    virtualClock.advance(301ms);
    source.pending[2](std::nullopt);
    virtualClock.advance(1ms);
    EXPECT_EQ(*feed->items().value(), std::vector<int>{2});
    source.throws = true;
    feed->refresh(source.fetch());
    virtualClock.advance(301ms);
    EXPECT_FALSE(feed->loading().value());
    // A failed fetch still counts as dealt with; otherwise the feed would look as if a refresh
    // were outstanding.
    EXPECT_EQ(feed->appliedSequence(), feed->requestedSequence());
    source.throws = false;

    // Reset during a refresh drops its result.
    feed->refresh(source.fetch());
    virtualClock.advance(300ms);
    feed->reset();
    // Index 3, though this is the fifth call: the throwing one left no pending entry.
    source.pending[3](FeedPage<int>{{7}, {false, 1}});
    virtualClock.advance(1ms);
    // Reset also clears the items shown before it, so neither the old 2 nor the late 7 remains.
    EXPECT_TRUE(feed->items().value()->empty());
    EXPECT_FALSE(feed->loading().value());

    // The owner goes mid-fetch: the late answer touches nothing.
    feed->refresh(source.fetch());
    virtualClock.advance(300ms);
    feed->dispose();
    // A second dispose, and a refresh or reset after it, must be harmless, because teardown may
    // reach the feed by more than one path.
    feed->dispose();
    feed->refresh(source.fetch());
    feed->reset();
    feed.reset();
    // The feed's memory is gone by now, but the fetch is still polling and takes the answer.
    source.pending[4](FeedPage<int>{{8}, {false, 1}});
    virtualClock.advance(1ms);
    // One call for the three debounced refreshes, then one each for the overtaking, the empty, the
    // throwing, the reset and the disposed refresh: six. The refresh after dispose adds none.
    EXPECT_EQ(source.calls, 6);
}

// ---- enumerations ----

TEST(Enumerations, OrderStatusWiresBothWaysAndNearMisses)
{
    EXPECT_EQ(kOrderStatuses.size(), 27u);
    for (const OrderStatus status : kOrderStatuses) {
        // The round trip also proves the wire texts distinct: two statuses sharing a text could
        // not both come back as themselves.
        EXPECT_EQ(OrderStatuses::fromWire(OrderStatuses::wire(status)), status) << OrderStatuses::toString(status).toStdString();
    }
    struct Case {
        std::optional<QString> text;
        OrderStatus status;
        OrderChipTone tone;
    };
    // Matching is exact in case and separators, and the wire text need not resemble the
    // enumerator: "return" gives returned, while "returned" itself is unknown. An empty and an
    // absent text both end as unknown with the neutral tone.
    for (const Case& c : {Case{QStringLiteral("ready for pickup"), OrderStatus::readyForPickup, OrderChipTone::ready},
                          Case{QStringLiteral("Ready For Pickup"), OrderStatus::unknown, OrderChipTone::neutral},
                          Case{QStringLiteral("ready_for_pickup"), OrderStatus::unknown, OrderChipTone::neutral},
                          Case{QStringLiteral("return"), OrderStatus::returned, OrderChipTone::canceled},
                          Case{QStringLiteral("returned"), OrderStatus::unknown, OrderChipTone::neutral},
                          Case{QStringLiteral("Issue"), OrderStatus::issue, OrderChipTone::canceled},
                          Case{QStringLiteral("Partial N/A"), OrderStatus::partialUnavailable, OrderChipTone::canceled},
                          Case{QStringLiteral("sub-pending"), OrderStatus::subPending, OrderChipTone::canceled},
                          Case{QStringLiteral("pending_payment"), OrderStatus::pendingPayment, OrderChipTone::pending},
                          Case{QStringLiteral("sent to pos"), OrderStatus::sentToPos, OrderChipTone::processing},
                          Case{QStringLiteral("closed"), OrderStatus::closed, OrderChipTone::complete},
                          Case{QString(), OrderStatus::unknown, OrderChipTone::neutral},
                          Case{std::nullopt, OrderStatus::unknown, OrderChipTone::neutral}}) {
        EXPECT_EQ(OrderStatuses::fromWire(c.text), c.status) << c.text.value_or(QStringLiteral("<none>")).toStdString();
        EXPECT_EQ(chipToneForStatus(OrderStatuses::fromWire(c.text)), c.tone);
    }
    EXPECT_EQ(OrderStatuses::toString(OrderStatus::placed), QStringLiteral("OrderStatus.placed"));
    EXPECT_EQ(ShippingMethods::fromWire(QStringLiteral("Shipping")), ShippingMethod::shipping);
    EXPECT_EQ(ShippingMethods::fulfillment(ShippingMethod::shipping), Fulfillment::delivery);
    EXPECT_EQ(ShippingMethods::fromWire(QStringLiteral("Sub")), ShippingMethod::subOrder);
    EXPECT_EQ(ShippingMethods::fromWire(QStringLiteral("On Site Delivery")), ShippingMethod::onSiteDelivery);
    EXPECT_EQ(ShippingMethods::fromWire(QStringLiteral("home delivery")), ShippingMethod::homeDelivery);
    // A missing method falls back to home delivery, the same value its own text gives, so callers
    // cannot tell the two apart.
    EXPECT_EQ(ShippingMethods::fromWire(std::nullopt), ShippingMethod::homeDelivery);
}

TEST(Enumerations, SlotStatusesAndLabelsInBothLanguages)
{
    struct Case {
        const char* text;
        SlotStatusEnum status;
    };
    // The hyphen is part of the text: "ON-TIME" is recognised, but "on time" with a space falls
    // back to absent, as the empty text does.
    for (const Case& c : {Case{"ON-TIME", SlotStatusEnum::onTime}, Case{"on time", SlotStatusEnum::absent},
                          Case{"", SlotStatusEnum::absent}, Case{"Time-Off", SlotStatusEnum::timeOff},
                          Case{"missing-checkout", SlotStatusEnum::missingCheckout},
                          Case{"late", SlotStatusEnum::late}}) {
        EXPECT_EQ(SlotStatusExtension::toSlotStatus(QString::fromUtf8(c.text)), c.status) << c.text;
    }
    QWidget page;
    // Owned by the page through the parent link, so it is not deleted here.
    auto* arabic = new QWidget(&page);
    LocaleScope::install(arabic, QLocale(QLocale::Arabic));
    // Installed on the parent after the child has its own scope. The lookups below expect the
    // nearest scope to win, so the child stays Arabic inside an English page.
    LocaleScope::install(&page, QLocale(QLocale::English));
    EXPECT_EQ(SlotStatusLocalization::localized(SlotStatusEnum::incomplete, loc(&page)), QStringLiteral("in-complete"));
    EXPECT_EQ(SlotStatusLocalization::localized(SlotStatusEnum::incomplete, loc(arabic)), QStringLiteral("غير مكتمل"));
    EXPECT_EQ(TaskStatusLocalization::localized(TaskStatusEnum::all, loc(arabic)), QStringLiteral("كل المهام"));
    EXPECT_EQ(TaskStatusLocalization::statusText(TaskStatusEnum::inProgress), QStringLiteral("In Progress"));
    EXPECT_EQ(TaskStatuses::wire(TaskStatus::toDo), QStringLiteral("To Do"));
    EXPECT_EQ(TaskStatuses::toString(TaskStatus::toDo), QStringLiteral("TaskStatus.toDo"));
    EXPECT_EQ(CustomerPaymentMethods::wire(CustomerPaymentMethod::credit), QStringLiteral("credit"));
}

TEST(Alarm, OneHolderWhoseStopEndsWhenThePlayerHasStopped)
{
    test::VirtualClock virtualClock;
    auto fake = std::make_shared<test::FakeAudioPlayerPlugin>();
    // Has to be in place before instance() is first called here, so that the holder's player comes
    // from the fake and is counted.
    PlatformPlugins::instance().audioPlayer = fake;
    AudioPlayerSingletonNotification& holder = AudioPlayerSingletonNotification::instance();
    EXPECT_EQ(&holder, &AudioPlayerSingletonNotification::instance());
    // Still one player after two instance() calls: the holder reuses it instead of creating one
    // per access.
    EXPECT_EQ(fake->playersCreated, 1);
    bool stopped = false;
    // No captures: a coroutine lambda's captures die with the temporary
    // closure, before the coroutine resumes; parameters live in its frame.
    auto stopThenMark = [](AudioPlayerSingletonNotification& alarm, bool& done) -> QCoro::Task<void> {
        co_await alarm.stopAlarm();
        done = true;
    };
    auto stop = stopThenMark(holder, stopped);
    // The task has already run up to the wait inside stopAlarm, so a true here would mean that the
    // stop did not wait for the player.
    EXPECT_FALSE(stopped);
    virtualClock.advance(fake->stopDelay);
    QCoro::waitFor(std::move(stop));
    EXPECT_TRUE(stopped);
    // The plugin registry is shared by the whole process; clearing the entry keeps this fake from
    // being picked up there by later tests.
    PlatformPlugins::instance().audioPlayer.reset();
}

} // namespace
} // namespace zarvo
