// The table card fed from the development back-end's stock list over HTTPS:
// the route's own checks, a search that asks once after typing stops, page
// jumps and page sizes, the cursor footer following the next-page link, and
// failures that keep the rows on screen with the error shown.

#include "core/error/rest_client_exception.h"
#include "core/helpers/async.h"
#include "core/networking/api_routes.h"
#include "core/networking/http_client_manager.h"
#include "core/networking/http_rest_client.h"
#include "core/state/page_meta.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/app_search_bar.h"
#include "ui/widgets/footer/app_pages_footer.h"
#include "ui/widgets/footer/cursor_page_window.h"
#include "ui/widgets/kit_tap_target.h"
#include "ui/widgets/table/app_data_table_card.h"
#include "support/backend/backend_fixture.h"
#include "support/virtual_clock.h"
#include "support/wait_for.h"

#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QUrlQuery>
#include <QVBoxLayout>
#include <cmath>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

// A stock page as a feature would build it: the card over the stock route,
// either with the offset paginator or with the cursor footer.
class StockPage : public QWidget {
public:
    // With offset, each answer replaces the rows and the paginator asks for any page by number.
    // With cursor, answers are appended and m_window picks the ten or so rows to show from those
    // already fetched.
    enum class Paging { offset, cursor };

    // Only builds the widgets. No request goes out until start(), which leaves the caller time to
    // install the locale scope that render() reads.
    StockPage(HttpRestClient& rest, Paging paging) : m_rest(rest), m_paging(paging)
    {
        auto* column = new QVBoxLayout(this);
        AppDataTableCardOptions options;
        options.searchHint = QStringLiteral("Search stock");
        options.searchDebounce = std::chrono::milliseconds(400);
        // The text must be stored before query() runs, as query() reads it from m_search. The page
        // goes back to 1 because the old number may not exist in the new result.
        options.onSearch = [this](const QString& text) {
            m_search = text;
            m_page = 1;
            fireAndForget(load(ApiRoutes::list_stock(), query(1), false));
        };
        if (paging == Paging::cursor) {
            // Kept as a plain pointer as well, since render() refreshes its arguments each time.
            // It stays null with offset paging, where render() never touches it.
            m_footer = new AppPagesFooter({});
            options.footer = m_footer;
        }
        card = new AppDataTableCard(std::move(options), this);
        column->addWidget(card, 1);
        error = new QLabel(this);
        column->addWidget(error);
        resize(1100, 700);
    }

    void start() { fireAndForget(load(ApiRoutes::list_stock(), query(1), false)); }

    [[nodiscard]] bool busy() const { return m_loading; }
    // No request in flight and the grid has taken the rows it was given.
    [[nodiscard]] bool settled() const
    {
        // A card without a grid counts as settled here, so a caller that needs rows must ask for
        // the grid too, as openPage does.
        return !m_loading && !(card->grid() && card->grid()->hasPendingRowSync());
    }
    // With offset paging this is the page last asked for: it changes before the answer arrives and
    // stays changed if the request fails, while the paginator keeps showing the page of the last
    // good answer.
    [[nodiscard]] int page() const { return m_paging == Paging::cursor ? m_window.page() : m_page; }
    [[nodiscard]] AppPagesFooter* footer() const { return m_footer; }
    [[nodiscard]] QList<AppGridRow> shownRows() const
    {
        return card->grid() ? card->grid()->shownRows() : QList<AppGridRow>{};
    }
    [[nodiscard]] QList<qint64> shownIds() const
    {
        // Read from the grid and not from m_rows, so the tests see what is displayed.
        QList<qint64> ids;
        for (const AppGridRow& r : shownRows()) {
            ids << r.value(QStringLiteral("_id")).toLongLong();
        }
        return ids;
    }

    AppDataTableCard* card = nullptr;
    QLabel* error = nullptr;

private:
    Json query(int page) const
    {
        // The search key is left out when there is no text, so an unfiltered request carries only
        // the page and its size.
        Json q{{"page", page}, {"per_page", m_perPage}};
        if (!m_search.isEmpty()) {
            q["search_query"] = m_search.toStdString();
        }
        return q;
    }

    // Path and parameters are taken by value: the caller does not wait, and a reference could
    // dangle once the coroutine is suspended. It also lets the next link be passed straight from
    // m_meta, which this same call later replaces.
    QCoro::Task<void> load(QString path, std::optional<Json> params, bool append)
    {
        // Numbers the loads so that only the newest may write its result. If load 1 hangs and load
        // 2 starts, load 1 finds 1 against 2 when it resumes and leaves everything as it is.
        const int generation = ++m_generation;
        m_loading = true;
        m_loadingMore = append;
        m_failure.clear();
        // Drawn before the request goes out: the old error disappears, the loading state appears
        // and the earlier rows stay, because m_rows has not been touched.
        render();
        // The page can be deleted while the request is under way. This pointer turns null then and
        // is the one thing that may be looked at first after the wait.
        QPointer<StockPage> self(this);
        // The outcome is collected in locals and moved to the members only at the end, so an
        // answer that fails halfway through its rows, or comes too late, changes nothing.
        QString failure;
        std::optional<PaginationModel> meta;
        QList<AppGridRow> rows;
        try {
            RestGetOptions options;
            options.queryParams = std::move(params);
            const HttpResponse response = co_await m_rest.get(path, options);
            // An answer that arrives but is not the expected JSON is turned into an exception, so
            // it takes the same path as a failed request.
            if (!response.isJson || !response.data.contains("data")) {
                throw std::runtime_error("The answer could not be read");
            }
            const Json& data = response.data.at("data");
            meta = PaginationModel::fromJson(data.at("pagination"));
            // Fields read with at() are required: an item without its id or name throws and fails
            // the whole page. Fields read with value() fall back to an empty text or 0.
            for (const Json& item : data.at("stock_list")) {
                rows.append(AppGridRow{
                    {QStringLiteral("_id"), item.at("item_id").get<qint64>()},
                    {QStringLiteral("name"), QString::fromStdString(item.at("name").value("en", ""))},
                    {QStringLiteral("name_ar"), QString::fromStdString(item.at("name").value("ar", ""))},
                    {QStringLiteral("sku"), QString::fromStdString(item.value("sku", ""))},
                    {QStringLiteral("quantity"), item.value("quantity", 0)},
                    {QStringLiteral("price"), item.value("price", 0.0)}});
            }
        } catch (const RestClientException& e) {
            failure = e.message().en;
            // An empty m_failure means success further down, so a failure without a message needs
            // some text or it would pass for an empty good answer.
            if (failure.isEmpty()) {
                failure = QStringLiteral("Request failed");
            }
        } catch (const std::exception& e) {
            failure = QString::fromUtf8(e.what());
        }
        // The order matters: m_generation is a member and may be read only once self is known to
        // be alive. A superseded load also leaves m_loading alone, since the flag now belongs to
        // the newer load.
        if (!self || generation != m_generation) {
            co_return;
        }
        m_loading = false;
        m_loadingMore = false;
        if (!failure.isEmpty()) {
            // Rows and page data stay as the last good answer left them; only the error is new.
            m_failure = failure;
        } else {
            m_meta = meta;
            // Appending keeps earlier pages for the cursor footer to go back to. A first load or a
            // new search replaces them all.
            if (append) {
                m_rows.append(rows);
            } else {
                m_rows = rows;
            }
        }
        render();
    }

    // Builds the card's complete input from the members on each call. State is changed first and
    // render() called after it; the widgets are not patched one by one.
    void render()
    {
        AppDataTableCard::Inputs in;
        in.columns = {AppDataColumn::createNumberColumn(QStringLiteral("_id"), QStringLiteral("#")),
                      AppDataColumn::createTextColumn(QStringLiteral("name"), QStringLiteral("Name")),
                      AppDataColumn::createTextColumn(QStringLiteral("name_ar"), QStringLiteral("Arabic name")),
                      AppDataColumn::createTextColumn(QStringLiteral("sku"), QStringLiteral("SKU")),
                      AppDataColumn::createNumberColumn(QStringLiteral("quantity"), QStringLiteral("Quantity")),
                      AppDataColumn::createNumberColumn(QStringLiteral("price"), QStringLiteral("Price"),
                                                        {.numberFormat = QStringLiteral("#,##0.00")})};
        // Depends on the locale alone, so the key stays the same through paging, searching and
        // failures.
        in.gridKey = QStringLiteral("stock|") + Scopes::localeOf(this).name();
        in.isLoading = m_loading;
        if (!m_failure.isEmpty()) {
            // The text is copied into the builder because the next load clears m_failure, and the
            // card may call the builder later.
            in.errorState = [text = m_failure] { return new QLabel(text); };
        }
        error->setText(m_failure);
        if (m_paging == Paging::offset) {
            in.rows = m_rows;
            // Until the first good answer there are no totals, so the card gets no pagination.
            if (m_meta) {
                AppTablePagination p;
                p.currentPage = m_meta->current;
                p.pageSize = m_meta->perPage;
                p.totalItems = m_meta->totalCount;
                // The division is done in double so that a part page counts: 1200 rows at 50 make
                // 24 pages, 1201 make 25. The guard avoids dividing by a page size of 0.
                p.totalPages = m_meta->perPage > 0 ? int(std::ceil(double(m_meta->totalCount) / m_meta->perPage)) : 0;
                p.onPageChanged = [this](int page) {
                    m_page = page;
                    fireAndForget(load(ApiRoutes::list_stock(), query(page), false));
                };
                // Page 1 again, as the old number may lie past the end: at 10 a page there are 120
                // pages, at 50 only 24. m_perPage is set first because query() reads it.
                p.onPageSizeChanged = [this](int size) {
                    m_perPage = size;
                    m_page = 1;
                    fireAndForget(load(ApiRoutes::list_stock(), query(1), false));
                };
                in.pagination = p;
            }
        } else {
            // The link in the last good answer is the only sign of a further page; the total is
            // just for display.
            const bool hasMore = m_meta && m_meta->nextPageUrlValue;
            // Must come before the window is read below, so that page, slice and range all
            // describe the current rows. The second value marks a first load with nothing to show,
            // as opposed to fetching a further page.
            m_window.sync({m_search, m_rows.isEmpty() && m_loading && !m_loadingMore, m_loadingMore, int(m_rows.size())});
            in.rows = m_window.slice(m_rows);
            AppPagesFooter::Args f;
            f.page = m_window.page();
            f.fetchedPages = m_window.pageCount();
            f.startIndex = m_window.startIndex();
            f.pageItemCount = int(in.rows.size());
            f.total = m_meta ? std::optional<int>(m_meta->totalCount) : std::nullopt;
            f.hasMore = hasMore;
            f.isLoadingMore = m_loadingMore;
            // On page 1 the handler is left unset, so there is nowhere to go back to.
            if (m_window.page() > 1) {
                f.onPrev = [this] {
                    m_window.prev();
                    render();
                };
            }
            // next() answers whether a request is needed. Going from page 1 to an unfetched page 2
            // loads the link and appends; going there again only moves the window and redraws. It
            // must answer true only when hasMore is set, because the link is dereferenced then.
            // The link carries its own query, so no parameters are added.
            f.onNext = [this, hasMore] {
                if (m_window.next(hasMore, m_loadingMore)) {
                    fireAndForget(load(*m_meta->nextPageUrlValue, std::nullopt, true));
                } else {
                    render();
                }
            };
            // Moves among pages already held, so it never starts a request.
            f.onGoTo = [this](int page) {
                m_window.goTo(page);
                render();
            };
            m_footer->setArgs(f);
        }
        card->setInputs(in);
    }

    HttpRestClient& m_rest;
    Paging m_paging;
    AppPagesFooter* m_footer = nullptr;
    CursorPageWindow m_window;
    // One page with offset paging, but each page fetched so far with the cursor: after page 2 it
    // holds 20 rows while the grid shows 10.
    QList<AppGridRow> m_rows;
    // From the last good answer; empty until there is one.
    std::optional<PaginationModel> m_meta;
    QString m_search;
    QString m_failure;
    int m_page = 1;
    int m_perPage = 10;
    int m_generation = 0;
    bool m_loading = false;
    bool m_loadingMore = false;
};

// Runs the stock page against the back-end with a valid token and a bound location, the two things
// the route insists on. A test that wants a refusal changes one of them.
class StockTableBackendTest : public test::BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        session->context.boundLocationId = 11;
        HttpClientManager::instance().setUserToken(validToken());
    }
    void TearDown() override
    {
        // The manager is a single shared instance, so a token left in it would carry over into the
        // next test.
        HttpClientManager::instance().setUserToken(std::nullopt);
        BackendTest::TearDown();
    }

    // The English locale goes in before the first load because the tests compare whole English
    // sentences such as the range text.
    std::unique_ptr<StockPage> openPage(StockPage::Paging paging)
    {
        auto page = std::make_unique<StockPage>(rest, paging);
        LocaleScope::install(page.get(), QLocale(QLocale::English));
        page->show();
        page->start();
        // An EXPECT, since ASSERT cannot be used in a function that returns a value. After a
        // failed wait the page is still returned, and the test goes on with it.
        EXPECT_TRUE(test::waitUntil([&] { return page->settled() && page->card->grid() && page->card->grid()->isLoaded(); }));
        return page;
    }

    // Requests to other routes are left out, and the order is kept, so last() is the newest. Tests
    // clear the record after opening a page when the first load should not count.
    QList<devbackend::RecordedRequest> stockRequests() const
    {
        QList<devbackend::RecordedRequest> out;
        for (const auto& r : backend->requests()) {
            if (r.path == ApiRoutes::list_stock()) {
                out.append(r);
            }
        }
        return out;
    }
    // Gives an empty text when the key is absent, so a comparison with a real value fails rather
    // than crashes.
    static QString param(const devbackend::RecordedRequest& r, const char* key)
    {
        return QUrlQuery(r.query).queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded);
    }

    // Pages hold a reference to this client. As a fixture member it outlives the pages, which are
    // locals of the tests.
    HttpRestClient rest;
};

TEST_F(StockTableBackendTest, TheRouteChecksItsCaller)
{
    struct Case {
        const char* name;
        std::optional<QString> token; // none: the valid one
        std::optional<qint64> location;
        Json query;
        int status;
    };
    // Each case breaks one condition and keeps the rest valid. The page size is tried on both
    // sides of its limits: 0 and 101 are refused, 1 and 100 accepted.
    const QList<Case> cases = {
        {"no bearer", QString(), 11, Json{{"page", 1}}, 401},
        {"a bearer the back-end never issued", QStringLiteral("forged"), 11, Json{{"page", 1}}, 401},
        {"a location of another tenant", std::nullopt, 21, Json{{"page", 1}}, 403},
        {"no location", std::nullopt, std::nullopt, Json{{"page", 1}}, 422},
        {"per_page 0", std::nullopt, 11, Json{{"per_page", 0}}, 422},
        {"per_page 101", std::nullopt, 11, Json{{"per_page", 101}}, 422},
        {"per_page not a number", std::nullopt, 11, Json{{"per_page", "ten"}}, 422},
        {"page 0", std::nullopt, 11, Json{{"page", 0}}, 422},
        {"per_page 100", std::nullopt, 11, Json{{"per_page", 100}}, 200},
        {"per_page 1", std::nullopt, 11, Json{{"per_page", 1}}, 200},
    };
    for (const Case& c : cases) {
        // Three meanings in one field: no value sends the valid token, an empty text sends none at
        // all, and any other text is sent as it stands.
        HttpClientManager::instance().setUserToken(c.token ? (c.token->isEmpty() ? std::nullopt : c.token)
                                                           : std::optional<QString>(validToken()));
        session->context.boundLocationId = c.location;
        RestGetOptions options;
        options.queryParams = c.query;
        int status = 0;
        try {
            status = test::waitFor(rest.get(ApiRoutes::list_stock(), options)).statusCode;
        } catch (const RestClientException& e) {
            // A refusal arrives as an exception that carries the status. Without one, as when no
            // answer came, the result is -1, which matches no case and so cannot pass by accident.
            status = e.statusCode().value_or(-1);
        }
        EXPECT_EQ(status, c.status) << c.name;
    }
}

TEST_F(StockTableBackendTest, PagesCarryTheRowsAndASameHostNextLink)
{
    RestGetOptions options;
    options.queryParams = Json{{"page", 2}, {"per_page", 25}, {"search_query", "dates"}};
    const HttpResponse r = test::waitFor(rest.get(ApiRoutes::list_stock(), options));
    const Json& data = r.data.at("data");
    const PaginationModel meta = PaginationModel::fromJson(data.at("pagination"));
    EXPECT_EQ(meta.current, 2);
    EXPECT_EQ(meta.perPage, 25);
    EXPECT_EQ(meta.totalCount, backend->stock().count(QStringLiteral("demo"), QStringLiteral("dates")));
    // More than two pages of 25 are needed, or page 2 would be the last and have no next link to
    // look at.
    EXPECT_GT(meta.totalCount, 50);
    EXPECT_EQ(data.at("stock_list").size(), 25u);
    ASSERT_TRUE(meta.nextPageUrlValue);
    const QUrl next(*meta.nextPageUrlValue);
    EXPECT_EQ(next.scheme(), QStringLiteral("https"));
    // The link must lead back to the host that was asked, as the page follows it as given.
    EXPECT_EQ(next.host(), r.url.host());
    EXPECT_EQ(QUrlQuery(next).queryItemValue(QStringLiteral("page")), QStringLiteral("3"));
    for (const Json& row : data.at("stock_list")) {
        EXPECT_TRUE(QString::fromStdString(row.at("name").at("en")).contains(QStringLiteral("dates"), Qt::CaseInsensitive));
    }
    // Arabic as typed.
    options.queryParams = Json{{"per_page", 5}, {"search_query", "تمر سكري"}};
    const HttpResponse ar = test::waitFor(rest.get(ApiRoutes::list_stock(), options));
    EXPECT_EQ(ar.data["data"]["pagination"]["total"], backend->stock().count(QStringLiteral("demo"), QStringLiteral("تمر سكري")));
    // The line above would also hold if both counts were 0, so this makes sure that the search
    // found something.
    EXPECT_GT(ar.data["data"]["pagination"]["total"].get<int>(), 0);
    EXPECT_EQ(backend->stock().count(QStringLiteral("demo")), devbackend::StockList::kRows);
}

TEST_F(StockTableBackendTest, TypingAsksOnceAfterItStops)
{
    test::VirtualClock clock;
    auto page = openPage(StockPage::Paging::offset);
    // Drops the page's opening request, so what is counted below comes from typing alone.
    backend->clearRequests();
    AppSearchBar* search = page->card->searchBar();
    for (const QChar c : QStringLiteral("saffron")) {
        QTest::keyClicks(search, QString(c));
        // Shorter than the 400 ms wait, so each key starts it afresh. Seven keys take 1050 ms in
        // all, and still nothing may be sent.
        clock.advance(std::chrono::milliseconds(150));
    }
    EXPECT_TRUE(stockRequests().isEmpty());
    clock.advance(std::chrono::milliseconds(400));
    ASSERT_TRUE(test::waitUntil([&] { return page->settled(); }));
    const auto requests = stockRequests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(param(requests.first(), "search_query"), QStringLiteral("saffron"));
    EXPECT_EQ(param(requests.first(), "page"), QStringLiteral("1"));
    // With no rows the loop below would pass without looking at anything.
    ASSERT_FALSE(page->shownRows().isEmpty());
    for (const AppGridRow& row : page->shownRows()) {
        EXPECT_TRUE(row.value(QStringLiteral("name")).toString().startsWith(QStringLiteral("Saffron")));
    }
    // New rows must not take the focus from the field. Where the platform never made the window
    // active, focus says nothing and the check is let off.
    EXPECT_TRUE(search->hasFocus() || !search->window()->isActiveWindow());
}

TEST_F(StockTableBackendTest, PageJumpsAndSizeChangesFetchTheRightPages)
{
    auto page = openPage(StockPage::Paging::offset);
    ASSERT_NE(page->card->paginator(), nullptr);
    EXPECT_EQ(page->card->paginator()->rangeText(), QStringLiteral("Showing 1 to 10 of 1200 results"));
    // The ids run on from 5001, so row n has id 5000 + n. The ids expected below follow from that:
    // row 1191 is 6191 and row 51 is 5051.
    EXPECT_EQ(page->shownIds().first(), 5001);
    backend->clearRequests();

    // The last page through the numbers.
    QWidget* last = page->card->paginator()->pageButtons().last();
    static_cast<KitTapTarget*>(last)->activate();
    ASSERT_TRUE(test::waitUntil([&] { return page->settled(); }));
    ASSERT_EQ(stockRequests().size(), 1);
    // 1200 rows at 10 a page make 120 pages.
    EXPECT_EQ(param(stockRequests().last(), "page"), QStringLiteral("120"));
    EXPECT_EQ(page->shownIds().first(), 6191);
    EXPECT_EQ(page->card->paginator()->rangeText(), QStringLiteral("Showing 1191 to 1200 of 1200 results"));
    EXPECT_FALSE(page->card->paginator()->nextButton()->isEnabled());

    // 50 a page: back to page 1 with fifty rows.
    AppMenuButtonBase* sizes = page->card->paginator()->pageSizeMenu();
    sizes->open();
    ASSERT_NE(sizes->menu(), nullptr);
    for (QWidget* row : sizes->menu()->rows()) {
        // Chosen by its accessible name, so the test does not depend on where 50 stands in the
        // menu. If no row matched, the request count below would stay at 1 and fail.
        if (row->accessibleName() == QStringLiteral("50")) {
            static_cast<KitTapTarget*>(row)->activate();
        }
    }
    test::drainEvents(); // the choice lands on the next turn
    ASSERT_TRUE(test::waitUntil([&] { return page->settled(); }));
    // The jump to the last page and the change of size, one request each since the record was
    // cleared.
    ASSERT_EQ(stockRequests().size(), 2);
    EXPECT_EQ(param(stockRequests().last(), "per_page"), QStringLiteral("50"));
    EXPECT_EQ(param(stockRequests().last(), "page"), QStringLiteral("1"));
    EXPECT_EQ(page->shownIds().size(), 50);
    EXPECT_EQ(page->card->paginator()->rangeText(), QStringLiteral("Showing 1 to 50 of 1200 results"));

    // Next: page 2 of 24.
    static_cast<KitTapTarget*>(page->card->paginator()->nextButton())->activate();
    ASSERT_TRUE(test::waitUntil([&] { return page->settled(); }));
    EXPECT_EQ(param(stockRequests().last(), "page"), QStringLiteral("2"));
    EXPECT_EQ(page->shownIds().first(), 5051);
}

TEST_F(StockTableBackendTest, TheCursorFooterFollowsTheNextLinkToPageTwo)
{
    auto page = openPage(StockPage::Paging::cursor);
    AppPagesFooter* footer = page->footer();
    EXPECT_EQ(footer->rangeText(), QStringLiteral("Showing 1 to 10 of 1200 results"));
    backend->clearRequests();
    static_cast<KitTapTarget*>(footer->nextButton())->activate();
    ASSERT_TRUE(test::waitUntil([&] { return page->settled(); }));
    const auto requests = stockRequests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(param(requests.first(), "page"), QStringLiteral("2"));
    EXPECT_EQ(page->page(), 2);
    EXPECT_EQ(page->shownIds().first(), 5011);
    // Ten, although twenty rows are now held: the grid gets only the slice of the current page.
    EXPECT_EQ(page->shownIds().size(), 10);
    EXPECT_EQ(footer->rangeText(), QStringLiteral("Showing 11 to 20 of 1200 results"));
    // One chip for each fetched page, not for each of the 120 there are.
    EXPECT_EQ(footer->pageChips().size(), 2);
    // Back to page 1 and forward again: no request, the page is fetched.
    static_cast<KitTapTarget*>(footer->backButton())->activate();
    test::drainEvents();
    EXPECT_EQ(page->shownIds().first(), 5001);
    static_cast<KitTapTarget*>(footer->nextButton())->activate();
    test::drainEvents();
    // Still the one request from the first step forward. Draining events was enough because both
    // moves only redraw.
    EXPECT_EQ(stockRequests().size(), 1);
    EXPECT_EQ(page->shownIds().first(), 5011);
}

TEST_F(StockTableBackendTest, FailuresKeepTheRowsAndShowTheError)
{
    struct Case {
        const char* name;
        devbackend::Fault fault;
        // When true no fault is planted; the token is swapped for one the back-end refuses, which
        // gives a genuine 401.
        bool revokeToken;
    };
    devbackend::Fault serverError;
    // Tied to the stock route, so no other request can use up the fault.
    serverError.path = ApiRoutes::list_stock();
    serverError.status = 503;
    serverError.body = R"({"message":"Maintenance"})";
    devbackend::Fault malformed;
    malformed.kind = devbackend::Fault::Kind::malformedJson;
    malformed.path = ApiRoutes::list_stock();
    const QList<Case> cases = {
        {"5xx", serverError, false},
        {"malformed JSON", malformed, false},
        {"401", {}, true},
    };
    for (const Case& c : cases) {
        // Opened before anything is broken, so there are good rows on screen that the failure has
        // to leave alone.
        auto page = openPage(StockPage::Paging::offset);
        const QList<qint64> before = page->shownIds();
        ASSERT_EQ(before.size(), 10) << c.name;
        if (c.revokeToken) {
            HttpClientManager::instance().setUserToken(QStringLiteral("revoked-token"));
        } else {
            backend->addFault(c.fault);
        }
        static_cast<KitTapTarget*>(page->card->paginator()->pageButtons().at(1))->activate();
        ASSERT_TRUE(test::waitUntil([&] { return page->settled(); })) << c.name;
        // The failed answer must not empty the grid or move it to the page that was asked for.
        EXPECT_EQ(page->shownIds(), before) << c.name;
        EXPECT_FALSE(page->error->text().isEmpty()) << c.name;
        EXPECT_FALSE(page->card->isProgressShown()) << c.name;
        // The next round opens a new page, which needs a valid token for its first load.
        HttpClientManager::instance().setUserToken(validToken());
    }
}

TEST_F(StockTableBackendTest, AHangingRequestIsSupersededByTheNextOne)
{
    auto page = openPage(StockPage::Paging::offset);
    devbackend::Fault hang;
    hang.kind = devbackend::Fault::Kind::hang;
    hang.path = ApiRoutes::list_stock();
    backend->addFault(hang);
    static_cast<KitTapTarget*>(page->card->paginator()->pageButtons().at(1))->activate();
    // The opening load is the first request and the hanging one the second, so at 2 the request
    // has reached the back-end.
    test::waitUntil([&] { return backend->countRequests(ApiRoutes::list_stock()) >= 2; });
    EXPECT_TRUE(page->busy());
    EXPECT_TRUE(page->card->isProgressShown()) << "the rows stay under the bar while it waits";
    EXPECT_EQ(page->shownIds().first(), 5001);
    // This raises the generation, so the hanging load can no longer write. The fault is used up by
    // then, and the request is answered normally.
    static_cast<KitTapTarget*>(page->card->paginator()->pageButtons().at(2))->activate();
    ASSERT_TRUE(test::waitUntil([&] { return page->settled(); }));
    // Row 1191, so the third button leads to the last page: 119 x 10 rows come before it.
    EXPECT_EQ(page->shownIds().first(), 6191);
}

} // namespace
} // namespace zarvo
