// Server-described filters end to end over HTTPS against the development
// back-end: the order configuration's fields, the filter sheet, and the
// paged picker with its search, paging, stale answers, failures, and an
// address it refuses to call.

#include "core/env/env.h"
#include "core/networking/api_routes.h"
#include "core/networking/http_client_manager.h"
#include "core/networking/http_rest_client.h"
#include "ui/dynamic_form/dynamic_filter_sheet.h"
#include "ui/dynamic_form/paginated_select_field.h"
#include "core/networking/remote_options_fetcher.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/app_values.h"
#include "support/backend/backend_fixture.h"
#include "support/virtual_clock.h"
#include "support/wait_for.h"

#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

// Compared with the path of each logged request and reused as the path of faults, so it holds the
// path alone, without host or query.
constexpr auto kEmployees = "/api/filters/options/employees";

// Each test gets a signed-in client, a visible window that hosts the modals, and a backend whose
// request log can be counted. Fields mostly come from the served configuration, so decoding is
// exercised before a picker ever opens.
class FiltersBackendTest : public test::BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        // The token lives in a process-wide singleton, not in this fixture, so whatever is set
        // here has to be taken back in TearDown or it would carry over into the next test.
        HttpClientManager::instance().setUserToken(validToken());
        window.resize(1300, 900);
        ModalHost::install(&window, true);
        window.show();
    }
    void TearDown() override
    {
        // Cleared before the base class tears its part down, mirroring the order of SetUp.
        HttpClientManager::instance().setUserToken(std::nullopt);
        BackendTest::TearDown();
    }

    // Fetches the order configuration and converts each filter model, keeping the served order.
    // Tests index the result by position: 1 is "employee_id" and 2 is "repeating". The first test
    // pins that order, so a reordered configuration shows up there.
    QList<DynamicFilterField> configuredFields()
    {
        const HttpResponse config = test::waitFor(rest.get(ApiRoutes::location_order_config()));
        QList<DynamicFilterField> fields;
        for (const DynamicFilterFieldModel& model : decodeFilterFields(config.data["data"]["filters"])) {
            fields << toField(model);
        }
        return fields;
    }

    // The window owns the returned picker. A null value means that nothing is selected at first.
    // Two pickers made in one test lie on the same spot, so a test closes the first before it
    // opens the second.
    PaginatedSelectField* picker(const DynamicFilterField& field)
    {
        PaginatedSelectField::Options options;
        options.field = field;
        options.value = nullptr;
        options.onChanged = [this](const std::optional<FilterValue>& v) { chosen = v; };
        options.fetcher = restRemoteOptionsFetcher(rest);
        auto* select = new PaginatedSelectField(std::move(options), &window);
        select->setGeometry(20, 20, 400, 40);
        select->show();
        return select;
    }

    // Counts logged calls to the employees route. The search is matched as a substring of the
    // query, so it works as a prefix: "k" also counts a request with "search=kh". An empty search
    // counts every call to the route.
    int requests(const QString& search = {}) const
    {
        int n = 0;
        for (const auto& r : backend->requests()) {
            if (r.path == QLatin1String(kEmployees) && (search.isEmpty() || r.query.contains("search=" + search))) {
                ++n;
            }
        }
        return n;
    }

    // Members are destroyed in reverse order, so the window and the pickers it owns go before the
    // client their fetchers were made from.
    HttpRestClient rest;
    QWidget window;
    std::optional<FilterValue> chosen;
};

TEST_F(FiltersBackendTest, TheConfigurationGivesUsableFieldsAndApplyHandsTheMap)
{
    const QList<DynamicFilterField> fields = configuredFields();
    QStringList keys;
    for (const auto& f : fields) {
        keys << f.key;
    }
    EXPECT_EQ(keys, (QStringList{"status", "employee_id", "repeating", "nobody", "created_at", "order_number",
                                 "customer"}));

    // Stays empty until the sheet calls back, which lets the check after apply() tell "not called"
    // from "called with an empty map".
    std::optional<FilterValues> applied;
    DynamicFilterSheet::Options options;
    options.title = QStringLiteral("Filter orders");
    options.fields = fields;
    // Starts with a status the test never touches; it has to come back unchanged next to the
    // employee picked later.
    options.initialValues = Json{{"status", Json::array({"ready"})}};
    options.onApply = [&](const FilterValues& values) { applied = values; };
    options.fieldBuilder = [this](const DynamicFilterField& field, const std::optional<FilterValue>& value,
                                  const FilterChange& onChanged) -> QWidget* {
        // Fields with a remote source get the paged picker. For the others the builder returns
        // null and supplies no widget.
        if (!field.remote) {
            return nullptr;
        }
        // A field without a value is handed JSON null, the same "nothing selected" that picker()
        // passes.
        return new PaginatedSelectField({field, value.value_or(Json(nullptr)), onChanged, restRemoteOptionsFetcher(rest)});
    };
    auto* sheet = new DynamicFilterSheet(std::move(options));
    AppModal::openAdaptive(&window, sheet, {});
    test::drainEvents();

    // The cast gives null if the sheet built some other control for this key, so the assertion
    // also covers the builder above.
    auto* employee = qobject_cast<PaginatedSelectField*>(sheet->controlFor(QStringLiteral("employee_id")));
    ASSERT_NE(employee, nullptr);
    employee->open();
    ASSERT_TRUE(test::waitUntil([&] { return employee->options().size() == 20; }));
    QListWidget* list = employee->panel()->list();
    // Emits the list's own signal for the third row instead of simulating a mouse click, so the
    // row need not be scrolled into view.
    list->itemClicked(list->item(2));
    ASSERT_TRUE(test::waitUntil([&] { return sheet->draft().contains("employee_id"); }));
    EXPECT_EQ(sheet->draft()["employee_id"], Json(1002));
    sheet->apply();
    ASSERT_TRUE(applied);
    // The id stays a JSON number on its way from the option through the draft to the applied map;
    // the string "1002" would not compare equal.
    EXPECT_EQ(*applied, (Json{{"status", Json::array({"ready"})}, {"employee_id", 1002}}));
}

TEST_F(FiltersBackendTest, ThePickerPagesOnceNearTheEndAndSearchesAfterAPause)
{
    // Created before the picker, so that the search pause passes through advance(). Network
    // answers still arrive in real time, which is why they are awaited with waitUntil.
    test::VirtualClock clock;
    const QList<DynamicFilterField> fields = configuredFields();
    PaginatedSelectField* select = picker(fields[1]);
    select->open();
    ASSERT_TRUE(test::waitUntil([&] { return select->options().size() == 20; }));
    EXPECT_EQ(requests(), 1);

    // 240 px before the end asks for page 2, once while it is in flight.
    QScrollBar* bar = select->panel()->list()->verticalScrollBar();
    // Without this much scroll range, the position 300 px before the end would not exist and the
    // checks below would prove nothing.
    ASSERT_GT(bar->maximum(), 240);
    // 300 px from the end is still outside the 240 px zone, so no further page is requested.
    bar->setValue(bar->maximum() - 300);
    EXPECT_EQ(requests(), 1);
    // 239 px enters the zone and asks for page 2. The move to 100 px stays inside it while that
    // answer is pending, so the total ends at 2 requests and not 3.
    bar->setValue(bar->maximum() - 239);
    bar->setValue(bar->maximum() - 100);
    ASSERT_TRUE(test::waitUntil([&] { return select->options().size() == 40; }));
    EXPECT_EQ(requests(), 2);
    EXPECT_EQ(select->page(), 2);

    // Typing waits for 350 ms of quiet.
    select->onSearchChanged(QStringLiteral("k"));
    clock.advance(std::chrono::milliseconds(200));
    // Restarts the wait. After the next 349 ms, 549 ms have passed since "k" but 349 since "kh"; a
    // pause measured from the first key would already have sent a request.
    select->onSearchChanged(QStringLiteral("kh"));
    clock.advance(std::chrono::milliseconds(349));
    // Matches by prefix, so zero here rules out both "k" and "kh".
    EXPECT_EQ(requests(QStringLiteral("k")), 0);
    clock.advance(std::chrono::milliseconds(1));
    ASSERT_TRUE(test::waitUntil([&] { return !select->isLoading() && select->query() == u"kh"; }));
    EXPECT_EQ(requests(QStringLiteral("kh")), 1);
    // Shows that a bare "k" was never sent. Searches starting with "k" minus those starting with
    // "kh" leaves the others, here 1 - 1 = 0, and "k&" adds a bare "k" followed by another
    // parameter.
    EXPECT_EQ(requests(QStringLiteral("k&")) + requests(QStringLiteral("k")) - requests(QStringLiteral("kh")), 0);
    for (const DynamicFilterOption& o : select->options()) {
        EXPECT_TRUE(o.labelEn.toCaseFolded().contains(QStringLiteral("kh"))) << o.labelEn.toStdString();
    }
}

TEST_F(FiltersBackendTest, AnOlderAnswerNeverLandsOverANewerOne)
{
    test::VirtualClock clock;
    PaginatedSelectField* select = picker(configuredFields()[1]);
    select->open();
    ASSERT_TRUE(test::waitUntil([&] { return select->options().size() == 20; }));

    // Keeps the backend from answering the search for "k" until releaseHeld(), which makes the
    // order of the two answers certain instead of a matter of timing.
    devbackend::Fault hold;
    hold.kind = devbackend::Fault::Kind::hold;
    hold.path = QLatin1String(kEmployees);
    hold.query = QStringLiteral("search=k");
    backend->addFault(hold);
    select->onSearchChanged(QStringLiteral("k"));
    clock.advance(std::chrono::milliseconds(350));
    // The older request must have reached the backend before the newer search starts, or there
    // would be no two answers to race.
    ASSERT_TRUE(test::waitUntil([&] { return backend->heldCount() == 1; }));

    select->onSearchChanged(QStringLiteral("kh"));
    clock.advance(std::chrono::milliseconds(350));
    ASSERT_TRUE(test::waitUntil([&] { return !select->isLoading() && select->query() == u"kh"; }));
    // Snapshot of the newer result. It must not be empty, so that the comparison after the release
    // is made against real rows.
    const QList<DynamicFilterOption> forKh = select->options();
    ASSERT_FALSE(forKh.isEmpty());

    backend->releaseHeld();
    ASSERT_TRUE(test::waitUntil([&] { return backend->heldCount() == 0; }));
    // The held answer has left the backend at this point but may still wait in the event loop;
    // draining gives it the chance to do damage before the list is compared.
    test::drainEvents();
    EXPECT_EQ(select->options(), forKh);

    // A close also retires what is in flight: its answer does not fill the
    // next opening.
    backend->addFault(hold);
    select->onSearchChanged(QStringLiteral("k"));
    clock.advance(std::chrono::milliseconds(350));
    ASSERT_TRUE(test::waitUntil([&] { return backend->heldCount() == 1; }));
    // Closing empties the options and ends the loading state at once, so the late answer has to
    // find nothing it may fill.
    select->close();
    backend->releaseHeld();
    ASSERT_TRUE(test::waitUntil([&] { return backend->heldCount() == 0; }));
    test::drainEvents();
    EXPECT_TRUE(select->options().isEmpty());
    EXPECT_FALSE(select->isLoading());
}

TEST_F(FiltersBackendTest, RepeatedPagesEndPagingAndAFailureIsRetried)
{
    const QList<DynamicFilterField> fields = configuredFields();
    PaginatedSelectField* repeating = picker(fields[2]);
    repeating->open();
    ASSERT_TRUE(test::waitUntil([&] { return repeating->options().size() == 20; }));
    EXPECT_TRUE(repeating->hasMore());
    repeating->requestNextPage();
    // The second page brings no option that is not already listed. The list stays at 20 and
    // hasMore() turns false; otherwise scrolling near the end would keep asking for pages that add
    // nothing.
    ASSERT_TRUE(test::waitUntil([&] { return !repeating->isLoadingMore(); }));
    EXPECT_EQ(repeating->options().size(), 20);
    EXPECT_FALSE(repeating->hasMore());
    repeating->close();

    devbackend::Fault failure;
    // Limited to the options route, so other requests of the session are not hit by the failure.
    failure.path = QLatin1String(kEmployees);
    failure.status = 503;
    backend->addFault(failure);
    PaginatedSelectField* select = picker(fields[1]);
    select->open();
    ASSERT_TRUE(test::waitUntil([&] { return select->firstPageError(); }));
    EXPECT_EQ(select->panel()->message(), QStringLiteral("Something went wrong!"));
    // The second attempt succeeds, so the fault answered one request and was then spent. A
    // successful retry also has to clear the error flag.
    select->panel()->retryButton()->activate();
    ASSERT_TRUE(test::waitUntil([&] { return select->options().size() == 20; }));
    EXPECT_FALSE(select->firstPageError());
}

TEST_F(FiltersBackendTest, AForeignAddressIsNeverCalled)
{
    // Built by hand, without the configuration, so that the address is the one thing under test.
    DynamicFilterField field;
    field.key = QStringLiteral("leak");
    field.remote = DynamicFilterRemote{};
    field.remote->url = QStringLiteral("https://collector.example/api/options");
    const auto before = backend->requests().size();
    PaginatedSelectField* select = picker(field);
    select->open();
    // A refused address ends in the same first-page error as a failed request, so the picker does
    // not stay in its loading state.
    ASSERT_TRUE(test::waitUntil([&] { return select->firstPageError(); }));
    test::drainEvents();
    EXPECT_EQ(backend->requests().size(), before);
    // The request log alone would miss a connection that was opened but carried no request, so the
    // tunnelled hosts are checked as well.
    EXPECT_FALSE(backend->tunnelledHosts().contains(QStringLiteral("collector.example")));
}

// The user belongs to two tenants and "demo" is active: an options address
// on the other tenant's host is refused before anything is sent, so the
// bearer token never leaves for a tenant the session did not choose; one on
// the active tenant's own host is called there.
TEST_F(FiltersBackendTest, OptionsComeOnlyFromTheActiveTenantsHost)
{
    // "acme" is one of the user's own tenants, so the refusal below shows that membership is not
    // enough; the tenant has to be the active one.
    session->context.tenantIds = {QStringLiteral("demo"), QStringLiteral("acme")};
    const QString suffix = Env::tenant_host_suffex();
    // Starting from a configured field leaves the host as the only difference between the refused
    // and the accepted case.
    DynamicFilterField field = configuredFields()[1];
    ASSERT_TRUE(field.remote);

    field.remote->url = QStringLiteral("https://acme.") + suffix + QLatin1String(kEmployees);
    // Counted after configuredFields(), whose own request is already in the log.
    const auto before = backend->requests().size();
    PaginatedSelectField* other = picker(field);
    other->open();
    ASSERT_TRUE(test::waitUntil([&] { return other->firstPageError(); }));
    test::drainEvents();
    EXPECT_EQ(backend->requests().size(), before);
    EXPECT_FALSE(backend->tunnelledHosts().contains(QStringLiteral("acme.") + suffix));
    other->close();

    field.remote->url = QStringLiteral("https://demo.") + suffix + QLatin1String(kEmployees);
    PaginatedSelectField* own = picker(field);
    own->open();
    ASSERT_TRUE(test::waitUntil([&] { return own->options().size() == 20; }));
    ASSERT_TRUE(backend->lastRequest());
    EXPECT_EQ(backend->lastRequest()->path, QLatin1String(kEmployees));
    // The path is the same in both halves, so the host is what shows where the call went.
    EXPECT_EQ(backend->lastRequest()->host, QStringLiteral("demo.") + suffix);
}

TEST_F(FiltersBackendTest, TheOptionsRouteChecksItsTokenAndPage)
{
    EXPECT_THROW(test::waitFor(rest.get(QLatin1String(kEmployees), {.queryParams = Json{{"page", 0}}})),
                 std::exception);
    // The logged path shows that page 0 was sent and rejected by the route, not stopped in the
    // client.
    EXPECT_EQ(backend->lastRequest()->path, QLatin1String(kEmployees));
    const HttpResponse arabic = test::waitFor(
        rest.get(QLatin1String(kEmployees), {.queryParams = Json{{"page", 1}, {"search", "نورة"}}}));
    // An empty answer would let the loop below pass without checking a single name.
    ASSERT_FALSE(arabic.data["data"].empty());
    for (const Json& item : arabic.data["data"]) {
        EXPECT_NE(item["name_ar"].get<std::string>().find("نورة"), std::string::npos);
    }
    // The total counts all matches, not the rows of this page: 25 is more than the 20 rows the
    // pickers above receive at a time.
    EXPECT_EQ(arabic.data["pagination"]["total"], Json(25));
    // Same route and client, now without a token: the call must fail for that reason alone.
    HttpClientManager::instance().setUserToken(std::nullopt);
    EXPECT_THROW(test::waitFor(rest.get(QLatin1String(kEmployees))), std::exception);
}

} // namespace
} // namespace zarvo
