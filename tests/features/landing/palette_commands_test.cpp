// The command palette's commands: which of them a session is offered, in
// which order, what each does when run, and the checks a jump makes first,
// against the development back-end over HTTPS: the orders check hands the
// page it found to the orders page, the customers check asks by phone key
// (and not at all for a text without digits), the stock check's text
// reaches the query only encoded.

#include "core/components/database/app_database.h"
#include "core/components/database/executor/background_executor.h"
#include "core/networking/http_rest_client.h"
#include "core/sync/data_sources/sync_remote_data_source.h"
#include "core/sync/repositories/sync_customer_repository.h"
#include "features/inventory/data/inventory_remote_data_source.h"
#include "features/inventory/data/inventory_repository_impl.h"
#include "features/inventory/domain/inventory_repository.h"
#include "features/landing/application/global_search_bloc.h"
#include "features/landing/application/search_command_registry.h"
#include "features/landing/application/search_verifiers.h"
#include "features/orders_management/data/orders_remote_data_source.h"
#include "features/orders_management/data/orders_repository_impl.h"
#include "features/orders_management/domain/orders_use_cases.h"
#include "support/backend/backend_fixture.h"
#include "support/log_capture.h"
#include "support/test_dirs.h"
#include "support/wait_for.h"
#include "support/wait_until.h"

#include <QUrlQuery>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using test::waitFor;

// ---- Sessions ----

struct Profile {
    QStringList permissions;
    QStringList solutions;
    // Left empty, the tenant gets no function type at all, which is a different case from JSON
    // that merely leaves a switch out.
    std::optional<QString> features; // the function type's switches, as JSON
};

// Builds a session with exactly one tenant, so whatever the registry offers depends only on the
// device mode and the profile passed in.
AppSessionSnapshotPtr sessionOf(DeviceMode mode, const Profile& profile)
{
    auto snapshot = std::make_shared<AppSessionSnapshot>();
    snapshot->deviceMode = mode;
    TenantEntity tenant;
    tenant.id = QStringLiteral("demo");
    tenant.permissions = profile.permissions;
    for (const QString& key : profile.solutions) {
        // The palette tests need only the solution's key, so its settings are an empty object.
        tenant.solutions.push_back(TenantSolution{key, Json::object()});
    }
    if (profile.features) {
        FunctionTypeOption type;
        type.key = QStringLiteral("store");
        // The switches go through the same fromMap parsing as a JSON map, so a case names only the
        // switches it cares about.
        type.features = FunctionTypeFeatures::fromMap(Json::parse(profile.features->toStdString()));
        tenant.functionType = type;
    }
    snapshot->tenants.push_back(tenant);
    // Index 0 is the tenant pushed just above; the list must not be empty when this is read.
    snapshot->activeTenantIndex = 0;
    return snapshot;
}

// Keeps the order of the commands, so comparing the result with a list checks membership and order
// at once.
QStringList idsOf(const std::vector<SearchCommand>& commands)
{
    QStringList ids;
    for (const SearchCommand& command : commands) {
        ids << command.id;
    }
    return ids;
}

TEST(PaletteCommands, ASessionIsOfferedWhatItsModeSearchesAndItsRightsOpen)
{
    // No permission is listed: on a store terminal the orders solution together with the
    // fulfilling switch is enough to be offered the orders jump.
    const Profile orders{{}, {"orders"}, R"({"allow_fulfilling_order":true})"};
    // Same solution as the profile above but another switch, so a difference in the outcome can
    // come only from allow_fulfilling_order.
    const Profile ordersNoFulfilling{{}, {"orders"}, R"({"allow_order_delivery":true})"};
    const Profile tasks{{"view tasks"}, {"task-management"}, std::nullopt};
    // Every right the palette knows of: orders, tasks and the three quick actions.
    const Profile everything{{"view tasks", "deliver orders", "view location stock", "add location stock", "create tickets"},
                             {"orders", "task-management", "inventory-sync", "tickets"},
                             std::nullopt};
    // Adds only the function type to the profile before it. On a store terminal it yields just the
    // orders jump, on a location-personal device the tasks jump and the three quick actions.
    const Profile everythingDelivering{everything.permissions, everything.solutions,
                                       R"({"allow_fulfilling_order":true,"allow_order_delivery":true})"};
    const Profile ticketsOnly{{"create tickets"}, {"tickets"}, std::nullopt};
    const Profile stockViewOnly{{"view location stock"}, {"inventory-sync"}, std::nullopt};
    struct Case {
        const char* what;
        DeviceMode mode;
        Profile profile;
        QStringList ids;
    };
    const std::vector<Case> cases{
        {"store terminal with orders", DeviceMode::store, orders, {"orders"}},
        {"store terminal, orders solution without fulfilling", DeviceMode::store, ordersNoFulfilling, {}},
        {"store terminal never gets quick actions or tasks", DeviceMode::store, everythingDelivering, {"orders"}},
        {"personal device with tasks", DeviceMode::personal, tasks, {"tasks"}},
        {"location-personal device, tasks and no quick rights", DeviceMode::locationPersonal, tasks, {"tasks"}},
        {"personal device with every right: no orders, quick actions in order", DeviceMode::personal, everything,
         {"tasks", "qa-scan-order", "qa-add-item", "qa-create-ticket"}},
        {"location-personal device, delivery switched on by the function type", DeviceMode::locationPersonal,
         everythingDelivering, {"tasks", "qa-scan-order", "qa-add-item", "qa-create-ticket"}},
        {"personal device without tasks: quick actions alone", DeviceMode::personal, ticketsOnly, {"qa-create-ticket"}},
        {"viewing stock without adding it is no quick action", DeviceMode::personal, stockViewOnly, {}},
        {"unclaimed device", DeviceMode::unClaimed, everythingDelivering, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Held in a local because forSession takes a raw pointer; the snapshot has to stay alive
        // during the call.
        const AppSessionSnapshotPtr snapshot = sessionOf(c.mode, c.profile);
        EXPECT_EQ(idsOf(SearchCommandRegistry::forSession(QStringLiteral("en"), snapshot.get(), nullptr)), c.ids);
    }
    EXPECT_TRUE(SearchCommandRegistry::forSession(QStringLiteral("en"), nullptr, nullptr).empty()) << "no session";
}

// Where a command's action went.
struct Went {
    // Stays empty when the action called none of the callbacks, so a command that does nothing
    // fails the comparison too.
    QString how; // "go", "push", "ticket"
    QString location;
    // Filled only by "go"; the other two ways record null because their callbacks take no extra.
    NavigationExtra extra;
};

// Runs a command against recording callbacks. Each callback replaces the whole record, so if an
// action called two of them, the last one would be seen.
Went run(const SearchCommand& command, const QString& query, const SearchPayload& payload = nullptr)
{
    Went went;
    SearchCommandContext context;
    context.go = [&went](const QString& location, NavigationExtra extra) { went = {"go", location, std::move(extra)}; };
    context.push = [&went](const QString& location) { went = {"push", location, nullptr}; };
    context.openCreateTicket = [&went] { went = {"ticket", QString(), nullptr}; };
    // The callbacks hold a reference to the local record, so an action must call them before it
    // returns and not keep them for later.
    command.action(context, query, payload);
    return went;
}

// Returns a reference into the given vector, so the vector must be a named one that outlives the
// result. An unknown id throws, which fails the test with the id in the message instead of handing
// back a dummy command.
const SearchCommand& byId(const std::vector<SearchCommand>& commands, const char* id)
{
    for (const SearchCommand& command : commands) {
        if (command.id == QLatin1String(id)) {
            return command;
        }
    }
    throw std::runtime_error(std::string("no command ") + id);
}

TEST(PaletteCommands, JumpsCarryTheTextAndWhatTheCheckFoundToTheirPage)
{
    // Asked by locale alone there is no session to filter by, so all five jumps come back, and no
    // quick action among them.
    const std::vector<SearchCommand> commands = SearchCommandRegistry::forLocale(QStringLiteral("en"), nullptr);
    ASSERT_EQ(idsOf(commands), QStringList({"orders", "customers", "inventory", "tasks", "attendance"}));
    for (const SearchCommand& command : commands) {
        EXPECT_FALSE(command.isQuick) << command.id.toStdString();
    }

    // The number has no meaning to any page. The payload is compared below as a shared pointer, so
    // the jump must pass on this very object, not an equal copy.
    const SearchPayload page = std::make_shared<const std::any>(42);
    struct Case {
        const char* id;
        QString query;
        QString location;
        // False in two cases: an empty query, where the payload is dropped along with the text,
        // and attendance, which goes to its page without the text typed.
        bool prefilled;
    };
    for (const Case& c : {Case{"orders", "1042", "/landing/orders", true},
                          Case{"orders", "", "/landing/orders", false},
                          Case{"customers", "+966 050-123", "/landing/pos-landing/customers-page", true},
                          Case{"inventory", "a b&c", "/landing/inventory", true},
                          Case{"tasks", "audit", "/landing/tasks-landing", true},
                          Case{"attendance", "Sara", "/landing/attendance", false}}) {
        SCOPED_TRACE(std::string(c.id) + " \"" + c.query.toStdString() + "\"");
        const Went went = run(byId(commands, c.id), c.query, page);
        EXPECT_EQ(went.how, QStringLiteral("go"));
        EXPECT_EQ(went.location, c.location);
        const std::optional<GlobalSearchPrefill> prefill = extraAs<GlobalSearchPrefill>(went.extra);
        // Must stop the test on a mismatch, because the checks below read the prefill only where
        // one is present.
        ASSERT_EQ(prefill.has_value(), c.prefilled);
        // Checked besides the prefill, since an extra of some other type would also read as no
        // prefill.
        EXPECT_EQ(went.extra == nullptr, !c.prefilled) << "a plain jump carries no extra at all";
        if (prefill) {
            // For example "+966 050-123" arrives with its plus, blank and hyphen, although the
            // customers check asks the back-end for 50123.
            EXPECT_EQ(prefill->query, c.query) << "as typed, not as checked";
            EXPECT_EQ(prefill->payload, page);
        }
    }

    // What the orders, customers and stock pages read of the extra.
    OrderResponseEntity found;
    // One default order is enough: the size of 1 read back below shows that this page was handed
    // over and not an empty one.
    found.orders.resize(1);
    const Went toOrders = run(byId(commands, "orders"), QStringLiteral("Sara"), std::make_shared<const std::any>(found));
    EXPECT_EQ(globalSearchQueryOf(toOrders.extra), QStringLiteral("Sara"));
    const auto handed = extraAs<GlobalSearchPrefill>(toOrders.extra)->payloadAs<OrderResponseEntity>();
    ASSERT_TRUE(handed);
    EXPECT_EQ(handed->orders.size(), 1u);
    // Asking for a type the payload does not hold gives an empty result and does not throw, so a
    // page can probe for its own type.
    EXPECT_FALSE(extraAs<GlobalSearchPrefill>(toOrders.extra)->payloadAs<int>());
    EXPECT_EQ(globalSearchQueryOf(makeExtra(QStringLiteral("Sara"))), std::nullopt) << "only a palette jump's extra";

    // The profile has neither the orders solution nor a function type, yet the scan action is
    // looked up below. On a personal device the "deliver orders" permission is enough for it.
    const AppSessionSnapshotPtr personal = sessionOf(
        DeviceMode::personal,
        {{"deliver orders", "view location stock", "add location stock", "create tickets"}, {"inventory-sync", "tickets"}, {}});
    const std::vector<SearchCommand> quick = SearchCommandRegistry::forSession(QStringLiteral("en"), personal.get(), nullptr);
    struct QuickCase {
        const char* id;
        QString how;
        QString location;
    };
    for (const QuickCase& c : {QuickCase{"qa-scan-order", "push", "/landing/orders-delivery/scan"},
                               QuickCase{"qa-add-item", "push", "/landing/inventory/add-product"},
                               QuickCase{"qa-create-ticket", "ticket", ""}}) {
        SCOPED_TRACE(c.id);
        const SearchCommand& command = byId(quick, c.id);
        EXPECT_TRUE(command.isQuick);
        EXPECT_FALSE(command.verifier) << "a quick action is never checked";
        // Text and payload are passed on purpose: a quick action opens the same place whatever the
        // palette holds at that moment.
        const Went went = run(command, QStringLiteral("ignored"), page);
        EXPECT_EQ(went.how, c.how);
        EXPECT_EQ(went.location, c.location);
    }
}

TEST(PaletteCommands, TextsFollowTheLanguage)
{
    const auto en = SearchCommandRegistry::forLocale(QStringLiteral("en"), nullptr);
    const auto ar = SearchCommandRegistry::forLocale(QStringLiteral("ar"), nullptr);
    // Commands are recognised by id in either language, so ids and their order must not depend on
    // the locale.
    ASSERT_EQ(idsOf(ar), idsOf(en));
    EXPECT_EQ(byId(en, "orders").label, QStringLiteral("Go to order"));
    EXPECT_EQ(byId(ar, "orders").label, QStringLiteral("الذهاب إلى الطلب"));
    EXPECT_EQ(byId(ar, "orders").groupTitle, QStringLiteral("الطلبات"));
    EXPECT_EQ(byId(ar, "orders").groupKey, QStringLiteral("ORDERS")) << "the section key is not translated";
    EXPECT_EQ(byId(ar, "inventory").placeholder, QStringLiteral("أدخل اسم الصنف أو الرمز التخزيني"));
    EXPECT_EQ(byId(en, "customers").hint, QStringLiteral("Search customer by phone"));

    const AppSessionSnapshotPtr personal = sessionOf(DeviceMode::personal, {{"create tickets"}, {"tickets"}, {}});
    const auto quickAr = SearchCommandRegistry::forSession(QStringLiteral("ar"), personal.get(), nullptr);
    // Stops the test before the indexing below if the list is empty or has grown.
    ASSERT_EQ(quickAr.size(), 1u);
    EXPECT_EQ(quickAr[0].label, QStringLiteral("إنشاء تذكرة"));
    EXPECT_EQ(quickAr[0].groupTitle, QStringLiteral("إجراءات سريعة"));
    EXPECT_EQ(quickAr[0].hint, QStringLiteral("فتح مباشرةً"));
    EXPECT_TRUE(quickAr[0].placeholder.isEmpty());
}

// ---- The checks, against the back-end ----

constexpr qint64 kOrdersLocation = 7;
constexpr qint64 kStockLocation = 11;
// The stock check is asked with this user's token, while the orders and customers checks run with
// a location token.
constexpr qint64 kStockClerk = 18;

// Wires the three checks to real use cases, repositories and HTTP clients, so a check called here
// ends in a request to the development back-end. SetUp picks no location or token for the checks;
// each test does that before its first check.
class SearchVerifiersTest : public test::BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        database = std::make_unique<AppDatabase>(createExecutor(dir.filePath(QStringLiteral("db.sqlite"))));
        // The location comes from a fixed function, so the orders repository always asks for this
        // location, whatever the session is bound to.
        ordersRepository = std::make_shared<OrdersRepositoryImpl>(std::make_shared<OrdersRemoteDataSourceImpl>(client),
                                                                  [] { return std::optional<qint64>(kOrdersLocation); });
        syncRemote = std::make_unique<SyncRemoteDataSource>(client, std::chrono::seconds(30));
        const auto inventory = std::make_shared<InventoryRepositoryImpl>(
            std::make_shared<InventoryRemoteDataSource>(std::make_shared<HttpRestClient>()));
        verifiers = std::make_shared<SearchVerifiers>(SearchVerifiers::Services{
            .orders = std::make_shared<FetchOrdersUseCase>(ordersRepository),
            .customers = std::make_shared<SyncCustomerRepository>(*database, *syncRemote),
            .inventory = std::make_shared<FetchInventoryUseCase>(inventory)});
    }
    void TearDown() override
    {
        // Released first, so that the customers repository inside it is gone before the database
        // it was built on is closed.
        verifiers.reset();
        // TearDown also runs after a SetUp that failed, when the database may never have been
        // created.
        if (database) {
            waitFor(database->closeForExit());
        }
        // The manager is one instance shared by the whole process; a token left in it would be
        // sent by the next test.
        auto& manager = HttpClientManager::instance();
        manager.setLocationToken(std::nullopt);
        manager.setUserToken(std::nullopt);
        BackendTest::TearDown();
    }
    // A store terminal of the orders location.
    void asOrdersTerminal()
    {
        session->context.boundLocationId = kOrdersLocation;
        const QString token = validToken(QStringLiteral("location"));
        backend->ordersDesk().grantLocation(token, kOrdersLocation);
        backend->locationOrders().grantLocation(token, kOrdersLocation);
        auto& manager = HttpClientManager::instance();
        manager.setLocationToken(token);
        manager.setDeviceMode(DeviceMode::store);
    }
    int requestsTo(const QString& path) const { return backend->countRequests(path); }

    // Members are destroyed in reverse order, so the directory, declared first, goes only after
    // the database whose file lies in it.
    test::TempDir dir;
    std::unique_ptr<AppDatabase> database;
    HttpRestClient client;
    std::shared_ptr<OrdersRepositoryImpl> ordersRepository;
    std::unique_ptr<SyncRemoteDataSource> syncRemote;
    std::shared_ptr<SearchVerifiers> verifiers;
};

TEST_F(SearchVerifiersTest, OrdersCheckHandsOnThePageItFoundOrSaysWhyNot)
{
    asOrdersTerminal();
    backend->ordersDesk().seed(QStringLiteral("demo"), kOrdersLocation, 6, 2);
    // Taken from what the seeding really created, so the test does not depend on how the back-end
    // numbers its orders.
    const qint64 id = backend->ordersDesk()
                          .ids(QStringLiteral("demo"), kOrdersLocation, QStringLiteral("order"), QStringLiteral("pending"))
                          .front();

    const SearchVerification found = waitFor(verifiers->orders(QString::number(id)));
    // Points into the local result above, which is why the outcome is stored first and not read
    // from a temporary.
    const auto* hit = std::get_if<SearchVerificationFound>(&found);
    ASSERT_TRUE(hit);
    ASSERT_TRUE(hit->payload);
    // The pointer form of any_cast gives null for another type, so a wrong payload fails the
    // assertion below and throws nothing.
    const auto* page = std::any_cast<OrderResponseEntity>(hit->payload.get());
    ASSERT_TRUE(page) << "the payload is the orders page";
    ASSERT_FALSE(page->orders.empty());
    // The last recorded request is the check just made, so this must be read before the next check
    // is sent.
    const auto& seen = backend->ordersDesk().seen().back();
    EXPECT_EQ(seen.query.at(QStringLiteral("order_type")).front(), QStringLiteral("all"));
    EXPECT_EQ(seen.query.at(QStringLiteral("search")).front(), QString::number(id));
    EXPECT_EQ(seen.query.at(QStringLiteral("per_page")).front(), QStringLiteral("15"));

    EXPECT_TRUE(std::holds_alternative<SearchVerificationNotFound>(waitFor(verifiers->orders(QStringLiteral("no such order")))));

    devbackend::Fault down{devbackend::Fault::Kind::status, {}, QStringLiteral("/api/location/orders")};
    down.status = 503;
    down.times = -1;
    backend->addFault(down);
    // Searches the id that was found a moment ago, so the different outcome can come only from the
    // fault.
    const SearchVerification failed = waitFor(verifiers->orders(QString::number(id)));
    const auto* error = std::get_if<SearchVerificationError>(&failed);
    ASSERT_TRUE(error);
    ASSERT_TRUE(error->failure) << "the orders check's failure is kept for the message";
    EXPECT_EQ(error->failure->kind(), FailureKind::server);
}

// Wraps a check and counts its answers. The check and the text are taken by value because a
// coroutine keeps its parameters in its own frame, where they survive the wait. The counter is
// only pointed to and must outlive the call.
QCoro::Task<SearchVerification> noting(SearchCommand::Verifier check, int* answered, QString query)
{
    SearchVerification outcome = co_await check(std::move(query));
    // Counted after the check has answered but before the caller receives the outcome. A check
    // that throws is not counted.
    ++*answered;
    co_return outcome;
}

TEST_F(SearchVerifiersTest, AStoreTerminalsPaletteJumpsWithTheOrdersItFoundAndDropsAnAnswerItLeft)
{
    asOrdersTerminal();
    backend->ordersDesk().seed(QStringLiteral("demo"), kOrdersLocation, 6, 2);
    const qint64 id = backend->ordersDesk()
                          .ids(QStringLiteral("demo"), kOrdersLocation, QStringLiteral("order"), QStringLiteral("pending"))
                          .front();
    const AppSessionSnapshotPtr store =
        sessionOf(DeviceMode::store, {{}, {"orders"}, QStringLiteral(R"({"allow_fulfilling_order":true})")});
    std::vector<SearchCommand> commands = SearchCommandRegistry::forSession(QStringLiteral("en"), store.get(), verifiers);
    ASSERT_EQ(idsOf(commands), QStringList({"orders"}));
    // The test hears when the real check has answered.
    int answered = 0;
    // The capture copies the original verifier before the assignment replaces it; reading
    // commands[0].verifier at call time instead would make the lambda call itself without end.
    commands[0].verifier = [real = commands[0].verifier, &answered](QString query) {
        return noting(real, &answered, std::move(query));
    };

    auto bloc = makeHolder<GlobalSearchBloc>();
    // Reads the state afresh at each call. It throws when the palette is not on its input step, so
    // it must not be used after the step back below.
    const auto submit = [&] { return std::get<CommandInputStep>(bloc->state().step).submit; };
    // The events build on each other: the reset supplies the commands, the selection opens the
    // input step, the input fills it and the submit starts the check.
    bloc->add(GlobalSearchReset{commands});
    bloc->add(GlobalSearchCommandSelected{commands[0]});
    // The blanks around the id test the trimming: " 1042 " typed must come out of the check as
    // "1042".
    bloc->add(GlobalSearchInputChanged{u' ' + QString::number(id) + u' '});
    bloc->add(GlobalSearchSubmitted{});
    ASSERT_TRUE(test::waitUntil([&] { return std::holds_alternative<SubmitSuccess>(submit()); }));
    // A copy, since the next events replace the state it is read from.
    const SubmitSuccess success = std::get<SubmitSuccess>(submit());
    EXPECT_EQ(success.query, QString::number(id));
    ASSERT_TRUE(success.payload);
    const auto* page = std::any_cast<OrderResponseEntity>(success.payload.get());
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->orders.empty());

    // A check still out when the palette steps back answers into nothing.
    devbackend::Fault hold{devbackend::Fault::Kind::hold, {}, QStringLiteral("/api/location/orders")};
    backend->addFault(hold);
    // No new input is needed: the palette still holds the command and its text, so this starts a
    // second check of the same id.
    bloc->add(GlobalSearchSubmitted{});
    // Waits until the request has reached the back-end; stepping back earlier might leave no check
    // in flight to test.
    ASSERT_TRUE(test::waitUntil([&] { return backend->heldCount() == 1; }));
    EXPECT_TRUE(std::holds_alternative<SubmitVerifying>(submit()));
    bloc->add(GlobalSearchBack{});
    // Taken while the request is held, so that request is already counted and any further one
    // would raise the number.
    const int listings = requestsTo(QStringLiteral("/api/location/orders"));
    backend->releaseHeld();
    // The first check made it 1, the released one makes it 2, which shows that the late answer
    // really arrived.
    ASSERT_TRUE(test::waitUntil([&] { return answered == 2; }));
    // The count rises just before the palette gets the outcome, so the pending events must run
    // first; otherwise the state could be read too early to show a wrong change.
    test::drainEvents();
    const auto* list = std::get_if<CommandListStep>(&bloc->state().step);
    ASSERT_TRUE(list);
    EXPECT_EQ(idsOf(list->commands), QStringList({"orders"}));
    EXPECT_EQ(requestsTo(QStringLiteral("/api/location/orders")), listings) << "no second check";
    // Closed and drained while the counter and the commands are still in scope, because the
    // wrapped verifier refers to the counter.
    bloc->close();
    test::drainEvents();
}

TEST_F(SearchVerifiersTest, CustomersCheckAsksByPhoneKeyAndNotAtAllWithoutDigits)
{
    asOrdersTerminal();
    backend->posSync().putCustomer({{"id", 12}, {"global_id", "G-12"}, {"full_name", "Sara Ali"},
                                    {"phone_number", "+966 50 123 4567"}});
    const QString customers = QStringLiteral("/api/pos/catalog/customers");

    // The text holds a country code, a trunk zero and separators. The key expected below, 50123,
    // is what remains without them, and it occurs in the stored number +966 50 123 4567.
    EXPECT_TRUE(std::holds_alternative<SearchVerificationFound>(waitFor(verifiers->customers(QStringLiteral("+966 050-123")))));
    ASSERT_EQ(requestsTo(customers), 1);
    EXPECT_EQ(QUrlQuery(backend->lastRequest()->query).queryItemValue(QStringLiteral("search")), QStringLiteral("50123"));

    // This text does have digits, so the back-end is asked and the count goes from 1 to 2; only
    // the answer is empty.
    EXPECT_TRUE(std::holds_alternative<SearchVerificationNotFound>(waitFor(verifiers->customers(QStringLiteral("0599 999")))));
    EXPECT_EQ(requestsTo(customers), 2);

    // Covers both kinds of text without digits: a name, and characters that are common in phone
    // numbers but leave an empty key.
    for (const QString& noDigits : {QStringLiteral("Sara"), QStringLiteral("+ -")}) {
        EXPECT_TRUE(std::holds_alternative<SearchVerificationNotFound>(waitFor(verifiers->customers(noDigits))))
            << noDigits.toStdString();
    }
    EXPECT_EQ(requestsTo(customers), 2) << "a text without digits is answered without asking";

    // A thrown error is an error (not a crash or a not-found), and what the
    // check logs of it holds no digit of the number searched for, even when
    // the back-end's refusal repeats it.
    devbackend::Fault down{devbackend::Fault::Kind::status, {}, customers};
    down.status = 500;
    // The number stands in both languages, so logging the refusal in either one would be caught
    // below.
    down.body = R"({"message":{"en":"no customer for 501234567","ar":"لا يوجد عميل 501234567"}})";
    down.times = -1;
    backend->addFault(down);
    // Records from here on, so it has to be created before the failing check runs.
    const test::LogCapture log;
    // The typed form is the searched key with a zero in front, so looking for 501234567 in the log
    // catches both forms.
    const SearchVerification failed = waitFor(verifiers->customers(QStringLiteral("0501234567")));
    const auto* error = std::get_if<SearchVerificationError>(&failed);
    ASSERT_TRUE(error);
    // Unlike the orders and stock checks, this one reports an error without a failure attached, so
    // a caller must not count on one being there.
    EXPECT_FALSE(error->failure);
    // Also keeps the loop below from passing on an empty log.
    EXPECT_TRUE(log.contains(QStringLiteral("customer check failed")));
    for (const LogMessage& record : log.records()) {
        EXPECT_FALSE(record.message.contains(QStringLiteral("501234567"))) << record.message.toStdString();
    }
}

TEST_F(SearchVerifiersTest, StockCheckSendsItsTextOnlyEncoded)
{
    // The stock check runs as a signed-in user at this location, so the test does not use the
    // orders terminal's setup.
    session->context.boundLocationId = kStockLocation;
    HttpClientManager::instance().setUserToken(backend->store().issueToken(kStockClerk, QStringLiteral("user")));
    const QString stock = QStringLiteral("/api/list/stock");

    // The blank and the ampersand are the point of this text: both need encoding in a query, and
    // no item is expected to match.
    EXPECT_TRUE(std::holds_alternative<SearchVerificationNotFound>(waitFor(verifiers->inventory(QStringLiteral("a b&c")))));
    ASSERT_EQ(requestsTo(stock), 1);
    const QString sent = backend->lastRequest()->query;
    EXPECT_TRUE(sent.contains(QStringLiteral("search_query=a%20b%26c"))) << sent.toStdString();
    const QUrlQuery query(sent);
    // Decoded in full, because the default decoding of QUrlQuery can leave delimiters such as %26
    // as they are.
    EXPECT_EQ(query.queryItemValue(QStringLiteral("search_query"), QUrl::FullyDecoded), QStringLiteral("a b&c"));
    // One row is enough to tell found from not found; the orders check differs, as it hands its
    // page on.
    EXPECT_EQ(query.queryItemValue(QStringLiteral("per_page")), QStringLiteral("1"));
    // Sent raw, the text would end at "a b" and leave a separate item named c.
    EXPECT_FALSE(query.hasQueryItem(QStringLiteral("c"))) << "the ampersand split the query: " << sent.toStdString();

    EXPECT_TRUE(std::holds_alternative<SearchVerificationFound>(waitFor(verifiers->inventory(QStringLiteral("Arabic coffee")))));

    devbackend::Fault down{devbackend::Fault::Kind::status, {}, stock};
    down.status = 500;
    down.times = -1;
    backend->addFault(down);
    // Repeats the text that was just found, so the error comes from the fault and not from the
    // search.
    const SearchVerification failed = waitFor(verifiers->inventory(QStringLiteral("Arabic coffee")));
    const auto* error = std::get_if<SearchVerificationError>(&failed);
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->failure);
}

} // namespace
} // namespace zarvo
