// The session's hot paths: stored rows to a snapshot (1 and 50 tenants of 30
// permissions and 6 solutions), one global redirect with its location lookup,
// and a cold start from the stored preferences, secure store and database to
// the router's first location with the back-end unreachable (the keyring's
// own time is measured apart).

#include "core/app_session/application/app_session_bloc.h"
#include "core/app_session/bearer_tokens.h"
#include "core/app_session/data/app_session_local_data_source.h"
#include "core/app_session/data/app_session_prefs.h"
#include "core/app_session/data/app_session_remote_data_source.h"
#include "core/app_session/data/app_session_repository.h"
#include "core/app_session/data/session_mappers.h"
#include "core/cache/cache_manager.h"
#include "core/cache/preferences_dao.h"
#include "core/cache/preferences_store.h"
#include "core/components/database/app_database.h"
#include "core/components/database/daos/tenant_dao.h"
#include "core/components/database/daos/user_dao.h"
#include "core/components/database/executor/background_executor.h"
#include "core/helpers/json_reader.h"
#include "core/helpers/service_locator.h"
#include "core/networking/http_client_manager.h"
#include "core/networking/http_rest_client.h"
#include "core/networking/session_context.h"
#include "core/routing/app_redirect.h"
#include "core/routing/app_router.h"
#include "features/till/till_shell_module.h"
#include "registrations.h"
#include "features/authenticate/application/auth_bloc.h"
#include "features/authenticate/data/auth_remote_data_source.h"
#include "features/authenticate/data/auth_repository_impl.h"
#include "plugins/secure_storage/qt_keychain_secure_storage.h"

#include "support/in_memory_secure_storage.h"
#include "support/wait_for.h"

#include <QElapsedTimer>
#include <QNetworkProxy>
#include <QTemporaryDir>
#include <QUuid>

#include <benchmark/benchmark.h>

using namespace zarvo;

namespace {

// Builds the same tenant for the same index, so the stored rows, the redirect and the cold start
// share one shape. BM_SnapshotFromNewRows searches the rows' JSON for words set here ("permission
// number 0 ", "solution-0-", "cashier", "Sales", "Manager"). A word changed only here is no longer
// found there, and the text stays unmarked without an error.
TenantEntity benchTenant(int index)
{
    TenantEntity tenant;
    tenant.id = QStringLiteral("tenant%1").arg(index);
    tenant.domain = tenant.id + QStringLiteral(".example");
    tenant.userId = 7;
    tenant.companyNameAr = QStringLiteral("شركة %1").arg(index);
    tenant.companyNameEn = QStringLiteral("Company %1").arg(index);
    tenant.companyDomain = tenant.id + QStringLiteral(".sa");
    tenant.secondaryColor = tenant.primaryColor = tenant.gradientStartColor = tenant.gradientEndColor =
        QStringLiteral("#0B6E4F");
    tenant.role = QStringLiteral("Manager");
    tenant.logoSquarePath = QStringLiteral("https://cdn.example/logo.png");
    for (int p = 0; p < 30; ++p) {
        // The tenant's number is part of the text, so no two tenants share a permission list and
        // each row's column has to be decoded for itself.
        tenant.permissions << QStringLiteral("permission number %1 of tenant %2").arg(p).arg(index);
    }
    for (int s = 0; s < 6; ++s) {
        tenant.solutions.push_back(
            TenantSolution{QStringLiteral("solution-%1-%2").arg(s).arg(index), Json{{"en", "Solution"}}});
    }
    FunctionTypeOption type;
    type.key = QStringLiteral("cashier");
    type.features.posEnabled = true;
    tenant.functionType = type;
    DepartmentEntity department;
    department.id = 3;
    department.name = QStringLiteral("Sales");
    tenant.departments = {department};
    return tenant;
}

// The rows as the tables hold them (every JSON column filled), read back
// from a real file.
std::vector<TenantData> storedRows(int count)
{
    // Declared before the database, so it is destroyed after it: the file is closed before its
    // folder is removed. The rows are returned by value and need neither.
    QTemporaryDir dir;
    AppDatabase database(createExecutor(dir.filePath(QStringLiteral("rows.sqlite"))));
    std::vector<TenantCompanion> companions;
    for (int i = 0; i < count; ++i) {
        companions.push_back(TenantEntityToCompanion::toCompanion(benchTenant(i)));
    }
    test::waitFor(database.tenantDao().replaceAll(companions));
    std::vector<TenantData> rows = test::waitFor(database.tenantDao().list());
    test::waitFor(database.closeForExit());
    return rows;
}

} // namespace

namespace {
// The work both snapshot benchmarks time: each row turned into an entity, the active tenant looked
// up by id, the user added. It reads no database, so storage costs stay out of the figure.
AppSessionSnapshotPtr snapshotFrom(const std::vector<TenantData>& rows, const UserData& user)
{
    auto snapshot = std::make_shared<AppSessionSnapshot>();
    snapshot->tenants.reserve(rows.size());
    for (const TenantData& row : rows) {
        snapshot->tenants.push_back(TenantRowToEntity::toEntity(row));
    }
    // storedRows numbers its tenants from 0 and is asked for at least one, so "tenant0" is among
    // the rows and the lookup has a match.
    snapshot->activeTenantIndex =
        AppSessionLocalDataSource::findActiveOrFirst(snapshot->tenants, QStringLiteral("tenant0"));
    snapshot->user = UserRowToEntity::toEntity(user);
    snapshot->deviceMode = DeviceMode::personal;
    return snapshot;
}

UserData benchUser()
{
    UserData user;
    user.userId = 7;
    user.name = QStringLiteral("Sara");
    return user;
}
} // namespace

// The snapshot read again after a change, its tenant rows as they were (the
// usual case: every watch delivery re-reads the whole session).
static void BM_SnapshotFromRows(benchmark::State& state)
{
    // Read once, outside the loop. Every iteration then passes the very same JSON texts, which is
    // what makes this the case of unchanged rows.
    const std::vector<TenantData> rows = storedRows(int(state.range(0)));
    const UserData user = benchUser();
    for (auto _ : state) {
        benchmark::DoNotOptimize(snapshotFrom(rows, user));
    }
}
BENCHMARK(BM_SnapshotFromRows)->Arg(1)->Arg(50)->Unit(benchmark::kMicrosecond);

// Every row's JSON columns seen for the first time (a sign-in or a profile
// refresh that changed them).
static void BM_SnapshotFromNewRows(benchmark::State& state)
{
    const int tenants = int(state.range(0));
    constexpr int kSets = 300; // more than the decoded columns kept, so nothing is reused
    std::vector<std::vector<TenantData>> sets;
    const std::vector<TenantData> base = storedRows(tenants);
    // Each set is a copy of the base rows with its own number written into five JSON columns. In
    // set 12 "cashier" becomes "cashier #12", and "permission number 0 of tenant 3" becomes
    // "permission number 0  #12of tenant 3". The texts stay valid JSON, because the mark has no
    // quote or backslash.
    for (int set = 0; set < kSets; ++set) {
        std::vector<TenantData> rows = base;
        for (TenantData& row : rows) {
            const QString mark = QStringLiteral(" #%1").arg(set);
            // The text is taken by value because replace() edits in place; the base rows keep
            // their wording. A text without the word comes back as it was.
            const auto marked = [&mark](QString text, const QString& word) {
                return text.replace(word, word + mark);
            };
            row.permissionJson = marked(row.permissionJson, QStringLiteral("permission number 0 "));
            row.solutionsJson = marked(row.solutionsJson, QStringLiteral("solution-0-"));
            // The column is optional and the star needs a value in it: benchTenant must go on
            // setting a function type, or this reads an empty optional. The same holds for the
            // user column below.
            row.functionTypeJson = marked(*row.functionTypeJson, QStringLiteral("cashier"));
            row.departmentsJson = marked(row.departmentsJson, QStringLiteral("Sales"));
            row.userJson = marked(*row.userJson, QStringLiteral("Manager"));
        }
        sets.push_back(std::move(rows));
    }
    const UserData user = benchUser();
    int next = 0;
    QElapsedTimer ours;
    ours.start();
    for (auto _ : state) {
        // Walks through the sets in a ring: iteration 301 comes back to set 0 only after the 299
        // other sets have been decoded in between.
        benchmark::DoNotOptimize(snapshotFrom(sets[next++ % kSets], user));
    }
    const double oursUs = double(ours.nsecsElapsed()) / 1e3 / double(state.iterations());
    // The limit, in the same run: the same JSON texts parsed by the reader
    // alone (depth check and document), with no entity built or kept.
    QElapsedTimer limit;
    limit.start();
    // Fewer rounds than sets, so the index below runs from 0 to 199 and no set is parsed twice.
    const int rounds = 200;
    for (int round = 0; round < rounds; ++round) {
        for (const TenantData& row : sets[size_t(round % kSets)]) {
            for (const QString* text : {&row.permissionJson, &row.departmentsJson, &row.solutionsJson}) {
                benchmark::DoNotOptimize(json_reader::parse(text->toUtf8()));
            }
            // These columns may be null, and a null one is left out of the limit. The conversion
            // to UTF-8 is counted in it, since the parser is given bytes.
            for (const std::optional<QString>* text : {&row.functionTypeJson, &row.locationJson, &row.userJson}) {
                if (*text) {
                    benchmark::DoNotOptimize(json_reader::parse((*text)->toUtf8()));
                }
            }
        }
    }
    // One round parses one whole set, and one iteration above builds one snapshot from a whole
    // set, so the two figures can be divided. With 900 us for the snapshot and 600 us for the
    // parsing the ratio is 1.5: half as much again goes to everything besides parsing.
    const double limitUs = double(limit.nsecsElapsed()) / 1e3 / rounds;
    state.counters["parse_alone_us"] = limitUs;
    state.counters["ours_us"] = oursUs;
    state.counters["ratio_to_limit"] = oursUs / limitUs;
    // Only printed beside the measured figures, for 1 and for 50 tenants alike. Exceeding it does
    // not fail the run.
    state.counters["target_us"] = 500;
}
BENCHMARK(BM_SnapshotFromNewRows)->Arg(1)->Arg(50)->Unit(benchmark::kMicrosecond);

// Times the decision alone: the inputs and the route table are made once before the loop, and the
// tenant comes straight from benchTenant, without a database.
static void BM_GlobalRedirect(benchmark::State& state)
{
    auto snapshot = std::make_shared<AppSessionSnapshot>();
    snapshot->tenants = {benchTenant(0)};
    snapshot->activeTenantIndex = 0;
    snapshot->deviceMode = DeviceMode::store;
    RedirectInputs inputs;
    inputs.authStatus = AuthStatus::authenticated;
    inputs.sessionStatus = AppSessionStatus::idle;
    inputs.snapshot = snapshot;
    // The deepest member: its lookup compares the most paths.
    inputs.location = QStringLiteral("/landing/orders-delivery/wallet/wallet-transfer?from=menu");
    const std::shared_ptr<const RouteTable> routes = featureRouteTable();
    for (auto _ : state) {
        benchmark::DoNotOptimize(decideGlobalRedirect(*routes, inputs));
    }
}
BENCHMARK(BM_GlobalRedirect);

namespace {

// A signed-in personal device as a previous run left it.
struct StoredSession {
    // What outlives a run: the files in the folder, and the secrets, held in memory and handed to
    // each iteration's CacheManager as the same object. The folder is declared first because both
    // paths are formed from it.
    QTemporaryDir dir;
    std::shared_ptr<test::InMemorySecureStorage> secrets = std::make_shared<test::InMemorySecureStorage>();

    QString prefsPath() const { return dir.filePath(QStringLiteral("shared_preferences.json")); }
    QString databasePath() const { return dir.filePath(QStringLiteral("zarvo.sqlite")); }

    // Writes the state through the session's own data classes, in the formats the cold start reads
    // back. Every object opened here is local and gone when the constructor ends, so the benchmark
    // has to open the files anew.
    StoredSession()
    {
        auto preferences = std::make_shared<PreferencesDaoImpl>(test::waitFor(PreferencesStore::open(prefsPath())));
        auto prefs = std::make_shared<AppSessionPrefs>(preferences, std::make_shared<CacheManager>(secrets));
        test::waitFor(prefs->load());
        AppDatabase database(createExecutor(databasePath()));
        AppSessionLocalDataSource local(database, prefs);
        test::waitFor(local.persistAuthenticatedUser({benchTenant(0), benchTenant(1)},
                                                     UserInfo{7, QStringLiteral("Sara"), std::nullopt, std::nullopt}));
        test::waitFor(local.persistPersonalMode(true, benchTenant(0)));
        test::waitFor(prefs->token().set(QStringLiteral("stored-user-token")));
        test::waitFor(prefs->isLoggedIn().set(true));
        test::waitFor(local.readSnapshot());
        // Awaited, so the file is closed before the first iteration opens the same path.
        test::waitFor(database.closeForExit());
    }
};

} // namespace

static void BM_SessionColdStart(benchmark::State& state)
{
    // Made once for all iterations. They reopen the same files, so whatever one start writes is
    // there for the next.
    StoredSession stored;
    // Nothing answers: a request would be refused at once, and none is
    // needed before the first location.
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), 9));
    for (auto _ : state) {
        auto preferences =
            std::make_shared<PreferencesDaoImpl>(test::waitFor(PreferencesStore::open(stored.prefsPath())));
        auto secure = std::make_shared<CacheManager>(stored.secrets);
        auto prefs = std::make_shared<AppSessionPrefs>(preferences, secure);
        test::waitFor(prefs->load());
        // The local data source gets a reference to this object and the route checks a bare
        // pointer. It must therefore outlive the router and the sources; being declared before
        // them, it is destroyed after them.
        auto database = std::make_unique<AppDatabase>(createExecutor(stored.databasePath()));
        auto tokens = std::make_shared<BearerTokens>(prefs, HttpClientManager::instance());
        auto local = std::make_shared<AppSessionLocalDataSource>(*database, prefs);
        auto repository = std::make_shared<AppSessionRepositoryImpl>(
            local, std::make_shared<AppSessionRemoteDataSourceImpl>(std::make_shared<HttpRestClient>()));
        auto session = makeHolder<AppSessionBloc>(repository, tokens, HttpClientManager::instance());
        installSessionContextSource(std::static_pointer_cast<SessionContextSource>(session));
        auto authRepository = std::make_shared<AuthRepositoryImpl>(
            std::make_shared<AuthRemoteDataSourceImpl>(std::make_shared<HttpRestClient>()), session, tokens);
        auto cache = std::make_shared<AuthCacheRepositoryImpl>(secure);
        // Filled by position: the first five use cases work on the authentication repository, the
        // last four on the credentials cache over the secure store.
        AuthUseCases useCases{std::make_shared<LogInUseCase>(authRepository),
                              std::make_shared<RequestOtpSendUsecase>(authRepository),
                              std::make_shared<SetNewPasswordUseCase>(authRepository),
                              std::make_shared<VerifyOtpUsecase>(authRepository),
                              std::make_shared<SignOutUseCase>(authRepository),
                              std::make_shared<CacheCredentialsUseCase>(cache),
                              std::make_shared<LoadCredentialsUseCase>(cache),
                              std::make_shared<ClearCredentialsUseCase>(cache),
                              std::make_shared<HasCachedCredentialsUseCase>(cache)};
        auto auth = makeHolder<AuthBloc>(std::move(useCases), session, prefs, tokens);
        AppRouter::Seams seams;
        // The shared pointer is built on an empty owner: it points at the database but owns
        // nothing and will not delete it. The unique pointer above stays the one owner, so the
        // result is valid only as long as that lives.
        supplyTillRouteChecks(seams.checks, [db = database.get()] { return std::shared_ptr<AppDatabase>(std::shared_ptr<void>(), db); });
        // Built before the Started event is added, so the router is already there for the state
        // changes that event sets off.
        auto router = std::make_unique<AppRouter>(featureRouteTable(), session, auth, std::move(seams));
        auth->add(AuthEvents::Started{});
        // The end of the measured start. On failure the break still leads past the line that takes
        // the proxy away again; without that, the benchmarks after this one would keep it.
        if (!test::waitUntil([&router] { return router->location() == QStringLiteral("/landing"); })) {
            state.SkipWithError("the router never reached /landing");
            break;
        }

        // Taking the start apart is not timed. The router goes first, as it was given both the
        // session and the authentication bloc. Waiting events then run while the database is still
        // open, and the database is closed last, so the next iteration can open the file again.
        state.PauseTiming();
        router.reset();
        auth.reset();
        // installSessionContextSource made this iteration's session the global source; it is taken
        // out so that the next iteration can install its own.
        sl().unregister<SessionContextSource>();
        session.reset();
        test::drainEvents();
        test::waitFor(database->closeForExit());
        state.ResumeTiming();
    }
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
}
// Wall time, because much of a start is spent waiting on the event loop for work done elsewhere,
// which the processor time of this thread would not show.
BENCHMARK(BM_SessionColdStart)->Unit(benchmark::kMillisecond)->UseRealTime();

// The start-up load of the session's credentials from the real keyring (a
// Secret Service over D-Bus), which the cold start above leaves out.
static void BM_KeyringLoad(benchmark::State& state)
{
    QTemporaryDir dir;
    // A random name for each call keeps the entry apart from those of the real program and of
    // other runs in the same keyring.
    const QString service = QStringLiteral("Zarvo Desk bench ") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    auto secure = std::make_shared<CacheManager>(std::make_shared<host::QtKeychainSecureStorage>(service));
    // Without a working keyring the write fails here, and the benchmark is reported as skipped
    // with the error's text instead of measuring failed loads.
    try {
        test::waitFor(secure->setString(QStringLiteral("session.token"), QStringLiteral("stored-user-token")));
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return;
    }
    auto preferences = std::make_shared<PreferencesDaoImpl>(
        test::waitFor(PreferencesStore::open(dir.filePath(QStringLiteral("prefs.json")))));
    for (auto _ : state) {
        // A new object for each iteration, so each load starts without values from the one before.
        // The preferences file is opened once above and its opening is not timed.
        AppSessionPrefs prefs(preferences, secure);
        test::waitFor(prefs.load());
        benchmark::DoNotOptimize(prefs.token().read());
    }
    // The entry sits in the user's real keyring and would stay there after the run.
    test::waitFor(secure->remove(QStringLiteral("session.token")));
}
BENCHMARK(BM_KeyringLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

// Where a fresh snapshot's time goes: each JSON column of 50 fresh rows
// decoded alone (0 permissions, 1 departments, 2 solutions, 3 function type,
// 4 location, 5 per-tenant user).
static void BM_SnapshotColumn(benchmark::State& state)
{
    // One iteration decodes the column in all 50 rows, so a figure of 100 us means 2 us a row.
    const std::vector<TenantData> rows = storedRows(50);
    const int column = int(state.range(0));
    for (auto _ : state) {
        for (const TenantData& row : rows) {
            switch (column) {
            case 0: benchmark::DoNotOptimize(session_columns::decodePermissions(row.permissionJson)); break;
            case 1: benchmark::DoNotOptimize(session_columns::decodeDepartments(row.departmentsJson)); break;
            case 2: benchmark::DoNotOptimize(session_columns::decodeSolutions(row.solutionsJson)); break;
            case 3: benchmark::DoNotOptimize(session_columns::decodeFunctionType(row.functionTypeJson)); break;
            case 4: benchmark::DoNotOptimize(session_columns::decodeLocationJson(row.locationJson)); break;
            default: benchmark::DoNotOptimize(session_columns::decodePerTenantUser(row.userJson)); break;
            }
        }
    }
}
// Both ends are included, which gives six runs. The switch sends every number above 4 to the user
// column, so a new column needs its own case as well as a wider range here.
BENCHMARK(BM_SnapshotColumn)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);
