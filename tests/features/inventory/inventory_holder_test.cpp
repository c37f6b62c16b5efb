// The stock holder over the real data source, against the development
// back-end over HTTPS: answers held and released out of order apply only
// the latest, a cleared search or filter shows the stored first page again
// without a request (with its own page meta), an add is refused before it
// is sent when its quantity cannot be right, its outcome is told to the
// request that asked (three adds of one item are three outcomes), a session
// reset mid-add shows nothing and fetches nothing, a page that cannot be
// read fails with a retry instead of loading for ever, a next-page link off
// the back-end's host is never followed, and a scanned code finds its row
// by barcode, then SKU, exactly.

#include "support/backend/backend_fixture.h"
#include "support/wait_for.h"

#include "core/networking/api_routes.h"
#include "core/networking/http_rest_client.h"
#include "features/inventory/application/inventory_bloc.h"
#include "features/inventory/data/inventory_remote_data_source.h"
#include "features/inventory/data/inventory_repository_impl.h"
#include "features/inventory/domain/inventory_repository.h"

#include <QUrlQuery>

namespace zarvo {
namespace {

// User ids known to the development back-end. The clerk may add stock; the manager's add is
// answered with 403.
constexpr qint64 kStockClerk = 18;
constexpr qint64 kManager = 2;

// The holder's view of the session: whether it may see the stock, and the
// one listener it registers.
class SessionStub final : public InventorySessionAccess {
public:
    // Keeps a plain pointer and owns nothing. The subscription's callback captures the stub
    // itself, so the stub must outlive the subscription. There is one slot: a second holder that
    // registers takes the place of the first.
    Subscription registerResettable(SessionResettable* listener) override
    {
        this->listener = listener;
        return Subscription([this] { this->listener = nullptr; });
    }
    // Reads a plain member, so a test can withdraw the right before it makes a holder or resets
    // the session.
    bool canAccessInventoryTab() const override { return allowed; }
    bool allowed = true;
    SessionResettable* listener = nullptr;
};

class InventoryHolderTest : public test::BackendTest {
protected:
    // The order matters. The token must be set before the holder's first request, and the holder
    // must have registered before the reset is announced through the stub. Waiting for the first
    // page gives the tests a loaded stock to start from.
    void SetUp() override
    {
        BackendTest::SetUp();
        session->context.boundLocationId = 11;
        signInAs(kStockClerk);
        const auto source = std::make_shared<InventoryRemoteDataSource>(std::make_shared<HttpRestClient>());
        const auto repository = std::make_shared<InventoryRepositoryImpl>(source);
        useCases = InventoryUseCases{std::make_shared<AddInventoryProductUseCase>(repository),
                                     std::make_shared<FetchInventoryUseCase>(repository),
                                     std::make_shared<GetStockFilterListsUseCase>(repository),
                                     std::make_shared<SourceLocationItemsUseCase>(repository)};
        bloc = makeHolder<InventoryBloc>(useCases, access);
        // Stops here if the holder did not register itself, since the next line calls through this
        // pointer.
        ASSERT_EQ(access->listener, bloc.get());
        access->listener->onSessionReset(true);
        ASSERT_TRUE(test::waitUntil([this] { return stock().isLoaded(); }));
        // Forgets the requests of the first load, so the counts in the tests start at zero.
        backend->clearRequests();
    }
    // The holder is closed before the held answers are released, so that late answers meet a
    // closed holder and not a running one. Events are drained while it still exists, and the
    // back-end is taken down last.
    void TearDown() override
    {
        if (!bloc->isClosed()) {
            bloc->close();
        }
        backend->releaseHeld();
        test::drainEvents();
        bloc.reset();
        HttpClientManager::instance().setUserToken(std::nullopt);
        BackendTest::TearDown();
    }
    // The token sits in a process-wide manager, so signing in again also changes the user of a
    // holder that is already running. TearDown clears it, which keeps it from reaching the next
    // test.
    void signInAs(qint64 userId)
    {
        HttpClientManager::instance().setUserToken(backend->store().issueToken(userId, QStringLiteral("user")));
    }

    // Returns a reference into the state. A test that compares before and after must take a copy,
    // as `first` and `appended` do further down.
    [[nodiscard]] const InventoryScopeState& stock() const { return bloc->state().stock; }
    [[nodiscard]] const InventoryScopeState& catalog() const { return bloc->state().sourceCatalog; }
    [[nodiscard]] int requestsTo(const QString& path) const { return backend->countRequests(path); }
    // Gives the first value under the key, or an empty string when there is none. A parameter that
    // is absent and one sent empty therefore look the same to the caller.
    [[nodiscard]] static QString paramOf(const devbackend::RecordedRequest& request, const char* key)
    {
        // Compared decoded: a name with brackets is sent percent-encoded.
        for (const auto& [name, value] : QUrlQuery(request.query).queryItems(QUrl::FullyDecoded)) {
            if (name == QLatin1String(key)) {
                return value;
            }
        }
        return {};
    }
    // Needs at least one recorded request, because the last one is dereferenced. It looks at the
    // latest request to any path, so it suits tests where nothing else can have been sent since.
    [[nodiscard]] QString lastParam(const char* key) const { return paramOf(*backend->lastRequest(), key); }
    // The latest stock request that searched for `text`: a filter and a
    // search sent together go as two requests, in either order.
    [[nodiscard]] std::optional<devbackend::RecordedRequest> stockSearchFor(const QString& text) const
    {
        return backend->lastRequestTo(ApiRoutes::list_stock(), [&](const devbackend::RecordedRequest& request) {
            return paramOf(request, "search_query") == text;
        });
    }
    // Keeps the order of the rows, so comparing two results checks their sequence as well as their
    // membership.
    [[nodiscard]] static std::vector<qint64> idsOf(const InventoryScopeState& slice)
    {
        std::vector<qint64> ids;
        for (const InventoryItemEntity& item : slice.items) {
            ids.push_back(item.itemId);
        }
        return ids;
    }
    // A late answer has nothing to wait for: the loop runs a little so it
    // would arrive.
    static void letAnswersArrive() { (void)test::waitUntil([] { return false; }, std::chrono::milliseconds(300)); }
    // Holds back the matching answer until releaseHeld(). Tests wait on heldCount() before they go
    // on, so the request is known to have reached the back-end and the order of events is fixed.
    void hold(const QString& path, const QString& query = {})
    {
        backend->addFault({.kind = devbackend::Fault::Kind::hold, .path = path, .query = query});
    }
    // Searches the catalogue and waits for its rows.
    void searchCatalog(const QString& text)
    {
        bloc->sourceCatalogSearchChanged(text);
        // Accepts an error too, so a failed search is reported at once with its state instead of
        // running into the timeout.
        ASSERT_TRUE(test::waitUntil([this] { return catalog().isLoaded() || catalog().isError(); }));
        ASSERT_TRUE(catalog().isLoaded()) << catalog().toString().toStdString();
    }
    // Returns a copy, so the caller's item keeps its quantity when an add later lowers the row.
    // ASSERT macros cannot be used in a function that returns a value; a missing row is recorded
    // as a failure and a default item is returned.
    [[nodiscard]] InventoryItemEntity catalogItem(qint64 id) const
    {
        for (const InventoryItemEntity& item : catalog().items) {
            if (item.itemId == id) {
                return item;
            }
        }
        ADD_FAILURE() << "no catalogue row " << id;
        return {};
    }
    // One slot for the latest add. A test must match it with answers(request), or it could take
    // the outcome of an earlier add for its own.
    [[nodiscard]] const InventoryAddProductState& outcome() const { return bloc->state().addProductAction; }

    // Declared before the holder and so destroyed after it, because the holder's subscription
    // writes to the stub when it ends.
    std::shared_ptr<SessionStub> access = std::make_shared<SessionStub>();
    InventoryUseCases useCases;
    std::shared_ptr<InventoryBloc> bloc;
};

TEST_F(InventoryHolderTest, ANewHolderAsksForPageOneOnlyWhenTheSessionMaySeeStock)
{
    EXPECT_EQ(stock().items.size(), std::size_t(kInventoryPageSize));
    EXPECT_EQ(stock().pagination.current, 1);
    EXPECT_EQ(stock().pagination.totalCount, devbackend::StockList::kRows);

    // Withdrawn before the second holder exists, so that holder never sees a session with the
    // right.
    access->allowed = false;
    auto other = makeHolder<InventoryBloc>(useCases, access);
    // The stub's slot now belongs to `other`, so this reset reaches the new holder and not the
    // fixture's.
    access->listener->onSessionReset(true);
    test::drainEvents();
    EXPECT_TRUE(other->state().stock.isInitial());
    EXPECT_EQ(requestsTo(ApiRoutes::list_stock()), 0);
    other->close();
}

TEST_F(InventoryHolderTest, PagesAnsweredOutOfOrderApplyOnlyTheLatestRequest)
{
    // A further page is held; a numbered page asked after it answers first.
    hold(ApiRoutes::list_stock(), QStringLiteral("page=2"));
    bloc->loadMore();
    // The numbered page must be asked while page 2 is still out. Without this wait the two
    // requests could arrive in either order.
    ASSERT_TRUE(test::waitUntil([this] { return backend->heldCount() == 1; }));
    EXPECT_TRUE(stock().isLoadingMore);
    bloc->goToPage(3);
    ASSERT_TRUE(test::waitUntil([this] { return stock().isLoaded() && stock().pagination.current == 3; }));
    const std::vector<qint64> third = idsOf(stock());
    // Checks the rows themselves: a page number of 3 alone would not show that the rows came with
    // it.
    EXPECT_EQ(third.front(), 5031);
    backend->releaseHeld();
    ASSERT_TRUE(test::waitUntil([this] { return backend->heldCount() == 0; }));
    // A dropped answer changes no state, so there is no condition to wait for. Without this pause
    // the checks below could run before the old answer had a chance to do harm.
    letAnswersArrive();
    EXPECT_EQ(idsOf(stock()), third) << "the older answer was dropped, not appended";
    EXPECT_EQ(stock().pagination.current, 3);
    // loadMore() raised this flag, and its own answer was dropped. The flag must go down all the
    // same, or the list would appear to load for ever.
    EXPECT_FALSE(stock().isLoadingMore);

    // Two searches: only the second one's rows are shown.
    hold(ApiRoutes::list_stock(), QStringLiteral("search_query=Cardamom"));
    bloc->searchChanged(QStringLiteral("Cardamom"));
    ASSERT_TRUE(test::waitUntil([this] { return backend->heldCount() == 1; }));
    // The spaces around the text are trimmed before it becomes the query, which is why the wait
    // below compares with "Saffron".
    bloc->searchChanged(QStringLiteral("  Saffron "));
    ASSERT_TRUE(test::waitUntil([this] { return stock().isLoaded() && stock().query == QLatin1String("Saffron"); }));
    backend->releaseHeld();
    letAnswersArrive();
    // An empty list would let the loop below pass without checking a single name.
    ASSERT_FALSE(stock().items.empty());
    for (const InventoryItemEntity& item : stock().items) {
        EXPECT_TRUE(item.name.en->contains(QStringLiteral("Saffron"))) << item.name.en->toStdString();
    }
}

TEST_F(InventoryHolderTest, ClearingTheSearchOrTheFilterShowsTheFirstPageAgainWithoutARequest)
{
    const InventoryScopeState first = stock();
    // Loads a second page before searching, so that clearing has to bring back both pages and not
    // merely the first.
    bloc->loadMore();
    ASSERT_TRUE(test::waitUntil([this] { return stock().items.size() == 2 * std::size_t(kInventoryPageSize); }));
    const InventoryScopeState appended = stock();

    bloc->searchChanged(QStringLiteral("Saffron"));
    ASSERT_TRUE(test::waitUntil([this] { return stock().isLoaded() && stock().query == QLatin1String("Saffron"); }));
    // Counted after the search was answered, so any further request can only come from clearing
    // it.
    const int asked = requestsTo(ApiRoutes::list_stock());
    bloc->clearSearch();
    ASSERT_TRUE(test::waitUntil([this] { return stock().query.isEmpty(); }));
    EXPECT_EQ(requestsTo(ApiRoutes::list_stock()), asked) << "the stored rows, no request";
    EXPECT_EQ(idsOf(stock()), idsOf(appended));
    EXPECT_EQ(stock().pagination, appended.pagination);

    // A filter in force: clearing it restores the stored rows with their own
    // page meta (a table never shows "No items" beside rows).
    InventoryFilter active;
    active.active = InventoryActiveFilter::active;
    bloc->applyFilter(active);
    ASSERT_TRUE(test::waitUntil([&] { return stock().isLoaded() && bloc->state().currentFilter == active; }));
    EXPECT_EQ(lastParam("filters[is_active][]"), QStringLiteral("1"));
    // Two pages were loaded when the filter was applied. Its rows are a new list, so the request
    // starts again at page 1.
    EXPECT_EQ(lastParam("page"), QStringLiteral("1"));
    const int filtered = requestsTo(ApiRoutes::list_stock());
    bloc->clearFilter();
    ASSERT_TRUE(test::waitUntil([this] { return bloc->state().currentFilter.isEmpty() && stock().isLoaded(); }));
    // Runs the pending events first, so that a request queued by clearFilter() would be in the
    // count.
    test::drainEvents();
    EXPECT_EQ(requestsTo(ApiRoutes::list_stock()), filtered);
    EXPECT_EQ(idsOf(stock()), idsOf(appended));
    EXPECT_EQ(stock().pagination.totalCount, first.pagination.totalCount);
    EXPECT_GT(stock().pagination.totalCount, 0);

    // Clearing an empty filter asks nothing; a search with a filter sends both.
    bloc->clearFilter();
    test::drainEvents();
    EXPECT_EQ(requestsTo(ApiRoutes::list_stock()), filtered);
    bloc->applyFilter(active);
    bloc->searchChanged(QStringLiteral("dates"));
    ASSERT_TRUE(test::waitUntil([this] { return stock().isLoaded() && stock().query == QLatin1String("dates"); }));
    // Looks the request up by its search text. The latest request could be the one sent for the
    // filter alone, which carries no search.
    const std::optional<devbackend::RecordedRequest> search = stockSearchFor(QStringLiteral("dates"));
    ASSERT_TRUE(search) << "no stock request searched for the text";
    EXPECT_EQ(paramOf(*search, "filters[is_active][]"), QStringLiteral("1"));
    for (const InventoryItemEntity& item : stock().items) {
        EXPECT_TRUE(item.isActive);
    }
}

TEST_F(InventoryHolderTest, APageSizeChangeAsksPageOneWithTheSearchAndFilter)
{
    // A size of 0 is ignored: nothing is sent and the shown page stays.
    bloc->setPageSize(0);
    test::drainEvents();
    EXPECT_EQ(requestsTo(ApiRoutes::list_stock()), 0);
    bloc->searchChanged(QStringLiteral("Saffron"));
    ASSERT_TRUE(test::waitUntil([this] { return stock().isLoaded() && stock().query == QLatin1String("Saffron"); }));
    // The search is already in force here, so the request must carry three things together: the
    // new size, page 1 and the text "Saffron".
    bloc->setPageSize(50);
    ASSERT_TRUE(test::waitUntil([this] { return stock().isLoaded() && stock().pagination.perPage == 50; }));
    EXPECT_EQ(lastParam("per_page"), QStringLiteral("50"));
    EXPECT_EQ(lastParam("page"), QStringLiteral("1"));
    EXPECT_EQ(lastParam("search_query"), QStringLiteral("Saffron"));
}

TEST_F(InventoryHolderTest, APageThatCannotBeReadFailsWithARetryInsteadOfLoadingForEver)
{
    // The status is 200 and the envelope is well formed; only the row lacks its id. The request
    // itself therefore succeeds, and the failure can come only from reading the rows.
    const QByteArray rowWithoutId = R"({"status":"success","message":{"en":"ok","ar":"ok"},
        "data":{"stock_list":[{"name":{"en":"x"},"price":1}],"pagination":{"total":1,"per_page":15,"current_page":1}}})";
    backend->addFault({.kind = devbackend::Fault::Kind::status, .path = ApiRoutes::list_stock(), .status = 200,
                       .body = rowWithoutId});
    bloc->started();
    ASSERT_TRUE(test::waitUntil([this] { return stock().isError(); })) << stock().toString().toStdString();
    // An unreadable answer counts as internal and shows a general text. The 503 further down has
    // its own message and is not internal.
    EXPECT_TRUE(stock().failure->isInternal());
    EXPECT_EQ(stock().failure->text().en, QStringLiteral("Something went wrong!"));
    // The fault answered one request and is used up, so this second start reaches the real list
    // and recovers from the error.
    bloc->started();
    ASSERT_TRUE(test::waitUntil([this] { return stock().isLoaded(); }));

    backend->addFault({.kind = devbackend::Fault::Kind::status, .path = ApiRoutes::list_stock(), .status = 503,
                       .body = R"({"message":{"en":"Down for maintenance","ar":"الخادم قيد الصيانة"}})"});
    bloc->loadMore();
    ASSERT_TRUE(test::waitUntil([this] { return stock().isError(); }));
    EXPECT_FALSE(stock().failure->isInternal());
}

TEST_F(InventoryHolderTest, ANextPageLinkOffTheBackEndsHostIsNeverFollowed)
{
    // The first pass offers a next page on another host, the second an insecure link. Exactly one
    // of the two faults is set in each pass.
    for (const bool foreign : {true, false}) {
        devbackend::StockList::Faults faults;
        faults.foreignNextPage = foreign;
        faults.insecureNextPage = !foreign;
        backend->stock().setFaults(faults);
        searchCatalog(QStringLiteral("dates"));
        // There must be a next page to ask for, otherwise loadMoreSourceCatalog() would have
        // nothing to refuse.
        ASSERT_FALSE(catalog().hasReachedMax);
        // Counts requests to every path, so a request sent to some other route would be noticed as
        // well.
        const int before = int(backend->requests().size());
        bloc->loadMoreSourceCatalog();
        ASSERT_TRUE(test::waitUntil([this] { return catalog().isError(); })) << catalog().toString().toStdString();
        EXPECT_EQ(catalog().failure->kind(), FailureKind::validation);
        EXPECT_EQ(int(backend->requests().size()), before) << "nothing was sent";
        EXPECT_FALSE(backend->tunnelledHosts().contains(QStringLiteral("elsewhere.example")));
    }
    backend->stock().setFaults({});
    // Repeats the last search without being given its text, so the query must have survived the
    // error.
    bloc->retrySourceCatalog();
    ASSERT_TRUE(test::waitUntil([this] { return catalog().isLoaded(); }));
    EXPECT_EQ(catalog().query, QStringLiteral("dates"));

    // A search holding "&", "#" and "+" stays one value.
    bloc->searchChanged(QStringLiteral("R&D #1+x"));
    ASSERT_TRUE(test::waitUntil([this] { return stock().isLoaded() && stock().query == QLatin1String("R&D #1+x"); }));
    // Left raw, "&" would start another parameter, "#" would begin the fragment, and "+" may be
    // read as a space. The count of two items below shows that the value was not split.
    const QUrlQuery sent(backend->lastRequest()->query);
    EXPECT_EQ(sent.queryItemValue(QStringLiteral("search_query"), QUrl::FullyDecoded), QStringLiteral("R&D #1+x"));
    EXPECT_EQ(sent.queryItems().size(), 2) << "search_query and per_page only";
}

TEST_F(InventoryHolderTest, AnAddIsRefusedBeforeSendingWhenItsQuantityCannotBeRight)
{
    searchCatalog(QStringLiteral("6281000000011"));
    const InventoryItemEntity coffee = catalogItem(5012);
    const qint64 source = *backend->stock().sourceQuantity(QStringLiteral("demo"), 5012);
    // The holder checks against the quantity in the row, the back-end against its own. They must
    // agree for source + 1 to be the first quantity too many.
    ASSERT_EQ(coffee.quantity, source);
    struct Case {
        qint64 quantity;
        const char* en;
    };
    // The values just outside the permitted range: 0 lies below the smallest quantity, 1, and
    // source + 1 above the largest, the whole source. Both must be refused by the holder, so no
    // add request is counted afterwards.
    for (const Case& c : {Case{0, "Enter a quantity greater than zero"}, Case{source + 1, "Quantity exceeds available stock"}}) {
        const quint64 request = bloc->addProduct(coffee, c.quantity);
        ASSERT_TRUE(test::waitUntil([&] { return outcome().answers(request); }));
        EXPECT_TRUE(outcome().isFailure());
        EXPECT_EQ(outcome().failure->text().en, QString::fromLatin1(c.en));
        EXPECT_EQ(outcome().failure->kind(), FailureKind::validation);
    }
    EXPECT_EQ(requestsTo(ApiRoutes::add_stock()), 0);
    EXPECT_TRUE(backend->stock().additions().empty());

    // The back-end's own refusals reach the outcome with its words: an item
    // not in the catalogue, and a clerk without the right to add.
    InventoryItemEntity stranger = coffee;
    // Keeps the coffee's quantity under another id. The holder's own check passes, and the refusal
    // has to come from the back-end.
    stranger.itemId = 5001;
    const quint64 unknown = bloc->addProduct(stranger, 1);
    ASSERT_TRUE(test::waitUntil([&] { return outcome().answers(unknown); }));
    EXPECT_EQ(outcome().failure->exception().statusCode(), 422);
    EXPECT_EQ(outcome().failure->text().ar, QStringLiteral("المنتج غير موجود في كتالوج موقع المصدر"));
    signInAs(kManager);
    const quint64 refused = bloc->addProduct(coffee, 1);
    ASSERT_TRUE(test::waitUntil([&] { return outcome().answers(refused); }));
    EXPECT_EQ(outcome().failure->exception().statusCode(), 403);
    EXPECT_TRUE(backend->stock().additions().empty());
    EXPECT_EQ(backend->stock().sourceQuantity(QStringLiteral("demo"), 5012), source);
    // Refused adds must also take their item off the list of adds in progress, or its row would
    // stay marked as busy.
    EXPECT_TRUE(bloc->state().addingItems.empty());
}

TEST_F(InventoryHolderTest, AnAddLowersTheCatalogueRowAndFetchesTheStockAgainKeepingItsRows)
{
    searchCatalog(QStringLiteral("6281000000011"));
    const InventoryItemEntity coffee = catalogItem(5012);
    const qint64 source = *coffee.quantity;
    const qint64 stocked = backend->stock().row(QStringLiteral("demo"), 5012).at("quantity").get<qint64>();
    // Set before the add, so the refetch that follows a success is caught and the state during it
    // can be examined.
    hold(ApiRoutes::list_stock());
    const quint64 request = bloc->addProduct(coffee, 3);
    // Checked with no wait in between: the item is marked as being added by the time addProduct()
    // returns.
    EXPECT_TRUE(bloc->state().isAddingProduct(5012));
    ASSERT_TRUE(test::waitUntil([&] { return outcome().answers(request); }));
    ASSERT_TRUE(outcome().isSuccess()) << outcome().toString().toStdString();
    EXPECT_EQ(outcome().quantity, 3);
    EXPECT_EQ(outcome().message.at("en"), "Stock added");
    EXPECT_FALSE(bloc->state().isAddingProduct(5012));
    // The added 3 must leave the source and arrive in the stock: the catalogue row and the
    // back-end's source both show source - 3, and the stock row shows stocked + 3.
    EXPECT_EQ(catalogItem(5012).quantity, source - 3);
    EXPECT_EQ(backend->stock().sourceQuantity(QStringLiteral("demo"), 5012), source - 3);
    EXPECT_EQ(backend->stock().row(QStringLiteral("demo"), 5012).at("quantity").get<qint64>(), stocked + 3);
    // The stock is asked for again while its rows stay shown.
    ASSERT_TRUE(test::waitUntil([this] { return backend->heldCount() == 1; }));
    // The refetch is still held here. The slice stays loaded with its full page instead of falling
    // back to a loading state without rows.
    EXPECT_TRUE(stock().isLoaded());
    EXPECT_EQ(stock().items.size(), std::size_t(kInventoryPageSize));
    backend->releaseHeld();
    ASSERT_EQ(backend->stock().additions().size(), 1u);
    const devbackend::StockList::Addition addition = backend->stock().additions().front();
    EXPECT_EQ(addition.itemId, 5012);
    EXPECT_EQ(addition.quantity, 3);
    // Location 11 is the one bound to the session in SetUp, and the user is the owner of the
    // token; the test passes neither to addProduct().
    EXPECT_EQ(addition.locationId, 11);
    EXPECT_EQ(addition.userId, kStockClerk);
}

TEST_F(InventoryHolderTest, ThreeAddsOfOneItemInARowAreThreeOutcomes)
{
    searchCatalog(QStringLiteral("6281000000028"));
    const InventoryItemEntity tea = catalogItem(5013);
    backend->addFault({.kind = devbackend::Fault::Kind::hold, .path = ApiRoutes::add_stock(), .times = 3});
    std::vector<quint64> requests;
    for (int i = 0; i < 3; ++i) {
        // The three calls are made without running the event loop between them, so no outcome is
        // known when the last one is asked.
        requests.push_back(bloc->addProduct(tea, 1));
    }
    // The state has room for one outcome, and a later add overwrites it. Collecting the ids at
    // each change shows that every add was told, even if its outcome was soon replaced.
    std::set<quint64> told;
    QObject::connect(bloc.get(), &InventoryBloc::stateChanged, bloc.get(), [&] {
        if (!outcome().isInitial()) {
            told.insert(outcome().requestId);
        }
    });
    for (int i = 0; i < 3; ++i) {
        // Exactly one add is out in each round, so the adds go one after another in the order of
        // the calls. Had all three been sent together, one release would have freed them all and
        // the next round would find none held.
        ASSERT_TRUE(test::waitUntil([this] { return backend->heldCount() == 1; })) << i;
        backend->releaseHeld();
        ASSERT_TRUE(test::waitUntil([&] { return told.contains(requests[std::size_t(i)]); })) << i;
    }
    EXPECT_EQ(told, std::set<quint64>(requests.begin(), requests.end()));
    EXPECT_EQ(backend->stock().additions().size(), 3u);
    EXPECT_EQ(requestsTo(ApiRoutes::add_stock()), 3);
    for (const auto& r : backend->requests()) {
        if (r.path == ApiRoutes::add_stock()) {
            const Json sent = Json::parse(r.body.toStdString());
            // Each request carries its own quantity of 1, not a running total, and both values
            // travel as text.
            EXPECT_EQ(sent.at("quantity"), "1");
            EXPECT_EQ(sent.at("item_id"), "5013");
        }
    }
}

// The stored first page is what the stock was before an add: clearing the
// search afterwards shows the added quantity, whether the add was made under
// a search or the search is cleared while the refetch is still out.
TEST_F(InventoryHolderTest, AfterAnAddClearingTheSearchShowsTheNewQuantity)
{
    struct Case {
        const char* name;
        QString search;
        bool holdRefetch;
    };
    // Both passes use the same back-end, so the second starts with the 3 already added by the
    // first. That is why `stocked` is read again inside the loop.
    for (const Case& c : {Case{"added under a search", QStringLiteral("Arabic coffee"), false},
                          Case{"cleared while the refetch is out", QString(), true}}) {
        SCOPED_TRACE(c.name);
        bloc->clearSearch();
        ASSERT_TRUE(test::waitUntil([this] { return stock().isLoaded() && stock().query.isEmpty(); }));
        if (!c.search.isEmpty()) {
            bloc->searchChanged(c.search);
            ASSERT_TRUE(test::waitUntil([&] { return stock().isLoaded() && stock().query == c.search; }));
        }
        searchCatalog(QStringLiteral("6281000000011"));
        const qint64 stocked = backend->stock().row(QStringLiteral("demo"), 5012).at("quantity").get<qint64>();
        // The hold is set only after the searches, so the next stock request it can catch is the
        // refetch after the add.
        if (c.holdRefetch) {
            hold(ApiRoutes::list_stock());
        }
        const quint64 request = bloc->addProduct(catalogItem(5012), 3);
        ASSERT_TRUE(test::waitUntil([&] { return outcome().answers(request); }));
        ASSERT_TRUE(outcome().isSuccess()) << outcome().toString().toStdString();
        if (c.holdRefetch) {
            ASSERT_TRUE(test::waitUntil([this] { return backend->heldCount() == 1; }));
        } else {
            // In the first case the refetch must be finished before the search is cleared. The new
            // quantity in the searched row is the sign of it.
            ASSERT_TRUE(test::waitUntil([&] { return stock().isLoaded() && !stock().items.empty() &&
                                                     stock().items.front().quantity == stocked + 3; }));
        }
        // In the second case this runs with an empty search while the refetch is held. It must
        // neither cancel that refetch nor leave the old rows as the final result.
        bloc->clearSearch();
        backend->releaseHeld();
        letAnswersArrive();
        ASSERT_TRUE(stock().isLoaded());
        EXPECT_TRUE(stock().query.isEmpty());
        // Looks the item up by id, since its place on the unfiltered first page is not given. The
        // assertion after it guards the dereference.
        const auto row = std::find_if(stock().items.begin(), stock().items.end(),
                                      [](const InventoryItemEntity& item) { return item.itemId == 5012; });
        ASSERT_NE(row, stock().items.end());
        EXPECT_EQ(row->quantity, stocked + 3) << "the first page from before the add";
    }
}

TEST_F(InventoryHolderTest, ASessionResetDuringAnAddShowsNoOutcomeAndFetchesNothing)
{
    searchCatalog(QStringLiteral("6281000000011"));
    hold(ApiRoutes::add_stock());
    const quint64 request = bloc->addProduct(catalogItem(5012), 2);
    // The reset has to fall between the sending of the add and its answer, so the add must be out
    // before the test goes on.
    ASSERT_TRUE(test::waitUntil([this] { return backend->heldCount() == 1; }));
    bloc->onSessionReset(false);
    // The reset clears the whole state at once, including the mark of the add in progress, without
    // waiting for the held answer.
    ASSERT_TRUE(test::waitUntil([this] { return bloc->state() == InventoryState{}; }));
    const int stockAsked = requestsTo(ApiRoutes::list_stock());
    backend->releaseHeld();
    // The reset does not take back an add that was already sent: the back-end still records it.
    // Only the holder ignores the answer.
    ASSERT_TRUE(test::waitUntil([this] { return backend->stock().additions().size() == 1; }));
    letAnswersArrive();
    EXPECT_FALSE(outcome().answers(request));
    EXPECT_EQ(bloc->state(), InventoryState{});
    // A successful add normally fetches the stock again. After the reset that must not happen, as
    // the session that asked is gone.
    EXPECT_EQ(requestsTo(ApiRoutes::list_stock()), stockAsked);
}

TEST_F(InventoryHolderTest, AScannedCodeFindsItsRowByBarcodeThenSkuExactly)
{
    struct Case {
        const char* code;
        std::optional<qint64> item;
    };
    // The code is trimmed before the search, so the first case finds its row despite the spaces,
    // and a code of spaces alone finds nothing.
    const std::vector<Case> cases{
        {" 6281000000011 ", 5012},
        {"6281000000028", 5013},
        // One item's SKU and the next item's barcode: the first row that matches.
        {"6281000000042", 5015},
        {"628100000001", std::nullopt}, // a prefix finds rows, but none is exact
        {"6281999999999", std::nullopt},
        {"   ", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<InventoryItemEntity> found = test::waitFor(bloc->findItemByBarcode(QString::fromLatin1(c.code)));
        // Compares optional ids, so "nothing found" is an expected result like any other and needs
        // no branch of its own.
        EXPECT_EQ(found ? std::optional<qint64>(found->itemId) : std::nullopt, c.item) << c.code;
    }
    // A look-up asks for a small page of 5 rows instead of the list's page size; the exact match
    // is then picked from those.
    EXPECT_EQ(lastParam("per_page"), QStringLiteral("5"));
    EXPECT_TRUE(catalog().isInitial()) << "a look-up changes no state";
}

TEST_F(InventoryHolderTest, TheFilterListsLoadOnceAndTheCatalogueNeedsASearch)
{
    bloc->loadFilterLists();
    ASSERT_TRUE(test::waitUntil([this] { return bloc->state().filterLists.isLoaded(); }));
    const StockFilterListsEntity& lists = bloc->state().filterLists.lists;
    EXPECT_EQ(lists.itemTypes.size(), 2u);
    EXPECT_EQ(lists.itemStatuses, (std::vector<bool>{true, false}));
    for (const InventoryCategoryEntity& category : lists.itemCategories) {
        EXPECT_NE(category.id, 99) << "the nameless category is left out";
    }
    // The lists are already loaded, so the second call must use them. The count after it stays at
    // one request.
    bloc->loadFilterLists();
    test::drainEvents();
    EXPECT_EQ(requestsTo(ApiRoutes::stock_filter_lists()), 1);

    // There is no earlier search to repeat, so the retry does nothing. The text of spaces on the
    // next line trims to an empty one and sends nothing either.
    bloc->retrySourceCatalog();
    bloc->sourceCatalogSearchChanged(QStringLiteral("   "));
    test::drainEvents();
    EXPECT_TRUE(catalog().isInitial());
    EXPECT_EQ(requestsTo(ApiRoutes::list_items()), 0);

    // The catalogue's rows come under "items", some keyed "id" only.
    searchCatalog(QStringLiteral("Arabic coffee"));
    EXPECT_EQ(catalog().items.size(), std::size_t(kInventoryPageSize));
    // A row whose id was not read under either key could not pass with a valid number here, as the
    // expected ids lie above 5000.
    for (const InventoryItemEntity& item : catalog().items) {
        EXPECT_GT(item.itemId, 5000);
    }
    bloc->loadMoreSourceCatalog();
    // Waits for more than one page rather than exactly two, because the second page need not be
    // full.
    ASSERT_TRUE(test::waitUntil([this] { return catalog().items.size() > std::size_t(kInventoryPageSize); }));
    bloc->resetSourceCatalog();
    ASSERT_TRUE(test::waitUntil([this] { return catalog().isInitial(); }));
}

} // namespace
} // namespace zarvo
