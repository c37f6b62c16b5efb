// Paged lists over HTTPS against the development back-end: the first page,
// every later page by address or cursor to the end, a failing page, a
// next-page address on another host, and an answer that comes too late.

#include "support/backend/backend_fixture.h"
#include "support/wait_for.h"

#include "core/networking/http_delegate.h"
#include "core/networking/http_rest_client.h"
#include "core/state/paged_async.h"

#include <gtest/gtest.h>

namespace zarvo {
namespace {

// The requests and the planted faults share this path, so a fault always aims at the endpoint the
// fetch calls.
constexpr auto kItems = "/api/paged/items";

struct Item {
    qint64 id = 0;
    QString name;
    bool operator==(const Item&) const = default;
    [[nodiscard]] QString toString() const { return name; }
};

enum class Verb { get, post };

class PagingBackendTest : public test::BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        HttpClientManager::instance().setUserToken(validToken());
        HttpClientManager::instance().setLocationToken(validToken(QStringLiteral("location")));
    }
    void TearDown() override
    {
        // The client manager is a singleton, so tokens left in it would carry over into the next
        // test. They are cleared before the base fixture is torn down, the reverse of the order in
        // SetUp.
        HttpClientManager::instance().setUserToken(std::nullopt);
        HttpClientManager::instance().setLocationToken(std::nullopt);
        BackendTest::TearDown();
    }

    // What a repository does: one page, decoded, failures caught.
    PagedFlow<Item>::Fetch fetch(Verb verb, bool cursorBlock)
    {
        // The captures live in the closure and not in the coroutine's frame, so whoever holds the
        // Fetch must keep it alive until its task has finished.
        return [this, verb, cursorBlock](PageRequest request) -> QCoro::Task<Result<Paginated<Item>>> {
            // The try covers the decoding as well as the request: a missing key or a field of the
            // wrong type also comes back as a Failure instead of an exception.
            try {
                const HttpResponse response = verb == Verb::get
                                                  ? co_await RestClientPaging::getPaged(rest, QLatin1String(kItems), request)
                                                  : co_await RestClientPaging::postPaged(rest, QLatin1String(kItems), request);
                const Json& body = HttpDelegate::objectBody(response);
                Paginated<Item> page;
                for (const Json& row : body.at("data")) {
                    page.items.push_back(
                        Item{row.at("id").get<qint64>(), QString::fromStdString(row.at("name").get<std::string>())});
                }
                // Both kinds of answer keep their block under "pagination", so the answer does not
                // tell here which model to read. The flag must agree with the filters the caller
                // sends.
                if (cursorBlock) {
                    page.meta = std::make_shared<CursorPaginationModel>(CursorPaginationModel::fromJson(body.at("pagination")));
                } else {
                    page.meta = std::make_shared<PaginationModel>(PaginationModel::fromJson(body.at("pagination")));
                }
                co_return page;
            } catch (...) {
                co_return Failure::fromException(std::current_exception());
            }
        };
    }

    // Blocks until the load is over. Each state the flow publishes replaces the fixture's, so on
    // return `state` is the last one published and the next call goes on from it.
    void load(PageMode mode, PagedFlow<Item>::Fetch f, Json filters = Json::object(), QString search = {},
              int perPage = 15)
    {
        test::waitFor(flow.loadPage(state, std::move(f), std::move(filters), mode,
                                    [this](PagedAsync<Item> next) { state = std::move(next); }, perPage,
                                    std::move(search)));
    }

    // Keeps the list's order and any duplicates, so comparing with upTo() also catches a page
    // appended twice or out of turn.
    [[nodiscard]] std::vector<qint64> ids() const
    {
        std::vector<qint64> out;
        for (const Item& item : state.itemsOrEmpty()) {
            out.push_back(item.id);
        }
        return out;
    }
    static std::vector<qint64> upTo(qint64 last)
    {
        std::vector<qint64> out;
        for (qint64 id = 1; id <= last; ++id) {
            out.push_back(id);
        }
        return out;
    }

    HttpRestClient rest;
    // One flow serves all loads of a test. The last test depends on that: its load-more and the
    // refresh that overtakes it go through the same flow.
    PagedFlow<Item> flow;
    PagedAsync<Item> state;
};

TEST_F(PagingBackendTest, RefreshThenEveryLaterPageToTheEnd)
{
    struct Case {
        const char* name;
        Verb verb;
        bool cursor;
    };
    for (const Case& c : {Case{"address, GET", Verb::get, false}, Case{"cursor, GET", Verb::get, true},
                          Case{"address, POST", Verb::post, false}, Case{"cursor, POST", Verb::post, true}}) {
        SCOPED_TRACE(c.name);
        // Without this reset a case would start from the 45 items of the case before it.
        state = PagedAsync<Item>::idle();
        // The filter makes the back-end answer with a cursor block, and the same flag tells
        // fetch() to decode one. Both have to change together.
        const Json filters = c.cursor ? Json{{"block", "cursor"}} : Json::object();
        load(PageMode::refresh, fetch(c.verb, c.cursor), filters);
        EXPECT_EQ(ids(), upTo(15));
        ASSERT_TRUE(state.canLoadMore());
        load(PageMode::loadMore, fetch(c.verb, c.cursor), filters);
        EXPECT_EQ(ids(), upTo(30));
        load(PageMode::loadMore, fetch(c.verb, c.cursor), filters);
        EXPECT_EQ(ids(), upTo(45));
        // 45 items at 15 a page make three pages, so the second load-more is the one that reaches
        // the end.
        EXPECT_TRUE(state.hasReachedMax());
        EXPECT_EQ(state.meta()->total(), 45);
        // At the end a load-more sends nothing.
        const auto sent = backend->requests().size();
        load(PageMode::loadMore, fetch(c.verb, c.cursor), filters);
        EXPECT_EQ(backend->requests().size(), sent);
        EXPECT_EQ(ids(), upTo(45));
    }
}

TEST_F(PagingBackendTest, TheSearchStaysWithEveryPage)
{
    // "item 1" matches 10 to 19; the next-page addresses carry only the
    // page, so the search and size must come with each of them.
    const QString search = QStringLiteral("item 1");
    // Ten matches at four a page come as 4, 4 and 2, which takes the refresh and two load-mores.
    load(PageMode::refresh, fetch(Verb::get, false), Json::object(), search, 4);
    while (state.canLoadMore()) {
        load(PageMode::loadMore, fetch(Verb::get, false), Json::object(), search, 4);
    }
    EXPECT_EQ(ids(), (std::vector<qint64>{10, 11, 12, 13, 14, 15, 16, 17, 18, 19}));
    // The last request being for page 3 shows that the loop stopped there and did not ask for a
    // fourth page.
    EXPECT_TRUE(backend->lastRequest()->query.contains(QStringLiteral("page=3")));
}

TEST_F(PagingBackendTest, AFailingSecondPageEndsInItsError)
{
    load(PageMode::refresh, fetch(Verb::get, false));
    // Planted after the refresh and limited to the query of page 2, so the first page loads
    // normally and there is a list to add to.
    backend->addFault(devbackend::Fault{.kind = devbackend::Fault::Kind::status, .method = QStringLiteral("GET"),
                                        .path = QLatin1String(kItems), .status = 503, .query = QStringLiteral("page=2")});
    load(PageMode::loadMore, fetch(Verb::get, false));
    ASSERT_TRUE(state.isError());
    EXPECT_FALSE(state.isLoadingMore());
}

TEST_F(PagingBackendTest, ANextPageOnAnotherHostIsRefusedAndNeverSent)
{
    load(PageMode::refresh, fetch(Verb::get, false), Json{{"next_host", "foreign"}});
    ASSERT_TRUE(state.canLoadMore());
    // Makes sure the filter had its effect. If the address were on the usual host, the refusal
    // below would prove nothing about foreign ones.
    ASSERT_TRUE(state.meta()->nextPageUrl()->startsWith(QStringLiteral("https://elsewhere.example/")));
    const auto sent = backend->requests().size();
    load(PageMode::loadMore, fetch(Verb::get, false), Json{{"next_host", "foreign"}});
    EXPECT_TRUE(state.isError());
    EXPECT_EQ(backend->requests().size(), sent);
    // The request count alone would miss a request that went to the other host, so the tunnels
    // opened are checked too.
    EXPECT_FALSE(backend->tunnelledHosts().contains(QStringLiteral("elsewhere.example")));
}

TEST_F(PagingBackendTest, ALoadMoreAnsweredAfterARefreshIsDropped)
{
    load(PageMode::refresh, fetch(Verb::get, false));
    backend->addFault(devbackend::Fault{.kind = devbackend::Fault::Kind::hold, .method = QStringLiteral("GET"),
                                        .path = QLatin1String(kItems), .query = QStringLiteral("page=2")});
    // GIVEN a load-more waiting for its answer
    bool moreDone = false;
    // Captures nothing and takes what it needs as parameters, because parameters are stored in the
    // coroutine's frame. `f`, `into` and `done` stay references and must outlive the task, while
    // `current` is a copy of the state at the start.
    auto more = [](PagedFlow<Item>& f, PagedAsync<Item> current, PagedFlow<Item>::Fetch fetchPage,
                   PagedAsync<Item>& into, bool& done) -> QCoro::Task<void> {
        co_await f.loadPage(current, std::move(fetchPage), Json::object(), PageMode::loadMore,
                            [&into](PagedAsync<Item> next) { into = std::move(next); }, 15);
        done = true;
    };
    // Not through load(), which would wait here for an answer that is being held back.
    fireAndForget(more(flow, state, fetch(Verb::get, false), state, moreDone));
    // The refresh may start only once the back-end holds the load-more's request. Otherwise the
    // two could be sent in the other order.
    ASSERT_TRUE(test::waitUntil([&] { return backend->heldCount() == 1; }));
    EXPECT_TRUE(state.isLoadingMore());
    // WHEN a refresh is answered first, and then the load-more
    load(PageMode::refresh, fetch(Verb::get, false));
    backend->releaseHeld();
    // The late answer must have been handled before the list is checked, or the checks would pass
    // without its having been tried.
    ASSERT_TRUE(test::waitUntil([&] { return moreDone; }));
    // THEN the list is the refresh's first page alone
    EXPECT_EQ(ids(), upTo(15));
    // The flag seen set above must be down again, although the answer it was waiting for was
    // dropped.
    EXPECT_FALSE(state.isLoadingMore());
}

} // namespace
} // namespace zarvo
