// The sync engine against the development back-end running in its own
// process (zarvo_dev_backend), over HTTPS through its proxy:
//  - the first download of 100,000 items and 50,000 customers: wall time,
//    peak resident memory growth, and the longest the event loop went
//    without running a 1 ms heartbeat timer (a stall the UI would show);
//  - a pull when nothing changed: median time;
//  - draining 1,000 queued sales: operations per second.

#include "support/bench_memory.h"
#include "core/cache/cache_manager.h"
#include "core/components/database/app_database.h"
#include "core/components/database/column_cipher.h"
#include "core/components/database/daos/catalog_dao.h"
#include "core/components/database/daos/orders_dao.h"
#include "core/components/database/daos/session_dao.h"
#include "core/components/database/daos/sync_dao.h"
#include "core/components/database/executor/background_executor.h"
#include "core/helpers/json_reader.h"
#include "core/helpers/service_locator.h"
#include "core/networking/api_routes.h"
#include "core/networking/http_client_manager.h"
#include "core/networking/http_rest_client.h"
#include "core/networking/session_context.h"
#include "core/platform/secure_storage.h"
#include "core/sync/connectivity.h"
#include "core/sync/data_sources/sync_remote_data_source.h"
#include "core/sync/engine/bootstrap_engine.h"
#include "core/sync/engine/payload_builder.h"
#include "core/sync/engine/pull_engine.h"
#include "core/sync/engine/push_engine.h"
#include "core/sync/engine/sync_engine.h"
#include "core/sync/item_pictures.h"
#include "core/sync/repositories/sync_pos_order_repository.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QNetworkProxy>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>
#include <algorithm>
#include <atomic>
#include <cstring>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "support/bench_await.h"
#include "in_memory_secure_storage.h"

using namespace zarvo;

using zarvo::bench::await;

namespace {

using zarvo::bench::residentKb;

// Measures a till's sync engine end to end against a back-end in a separate process. A single
// World, built on first use, starts that process, reads its token, proxy and certificate, and
// wires database, HTTP client and engine together. The benchmarks share it and build on each
// other's state: the bootstrap fills the database, the pull then finds nothing new, and the drain
// pushes sales queued on top. The bootstrap and the drain each follow their own figure with a pass
// that talks to the back-end alone, so that the engine's cost can be told from the transport's.
class Session final : public SessionContextSource {
public:
    [[nodiscard]] RequestSessionContext currentRequestContext() const override
    {
        RequestSessionContext context;
        context.activeTenantId = QStringLiteral("demo");
        context.tenantIds = {QStringLiteral("demo")};
        context.boundLocationId = 7;
        return context;
    }
};

using MemoryStore = zarvo::test::InMemorySecureStorage;

// Both operations do nothing, so the engine's requests for item pictures add no work to the
// figures.
class NoPictures final : public ItemPictures {
public:
    void evict(qint64) override {}
    void preWarm(std::map<QString, std::optional<QString>>) override {}
};


// The back-end process and one till database, shared by the benchmarks in
// the order they run.
struct World {
    // Declared first and so destroyed last: the back-end's data, the env file and the till
    // database all live in this folder.
    QTemporaryDir dir;
    QProcess backend;
    QString token;
    std::unique_ptr<AppDatabase> db;
    std::unique_ptr<HttpRestClient> client;
    std::unique_ptr<SyncRemoteDataSource> remote;
    // The engine is given the addresses of this and of pictures, and references to the database
    // and the remote source, so all of them must outlive it.
    Connectivity connectivity;
    NoPictures pictures;
    std::unique_ptr<SyncEngine> engine;
    std::shared_ptr<Session> session = std::make_shared<Session>();

    World()
    {
        // The back-end's error output goes straight to this program's own, which leaves standard
        // output for the lines parsed below.
        backend.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Relative to this program's folder (bench/), so no checkout's path
        // is compiled in.
        backend.start(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(ZARVO_DEV_BACKEND_TOOL)),
                      {QStringLiteral("--data"), dir.path(), QStringLiteral("--env-file"), dir.filePath(QStringLiteral("env")),
                       QStringLiteral("--seed-catalog"), QStringLiteral("50,100000,50000"), QStringLiteral("--issue-token"),
                       QStringLiteral("location")});
        QByteArray out;
        // Output is gathered until the https line appears, since it may arrive in pieces. The loop
        // also ends when a single wait passes 120 s or the process exits. Only what was read by
        // then is searched, so the token line has to come no later than the read that completes
        // the https line.
        while (!out.contains("zarvo_dev_backend: https") && backend.waitForReadyRead(120000)) {
            out += backend.readAllStandardOutput();
        }
        for (const QByteArray& line : out.split('\n')) {
            if (line.startsWith("token ")) {
                token = QString::fromUtf8(line.mid(6));
            }
        }
        // Opened only after the wait above, when the back-end has reported its https line. The
        // numbers passed to mid() are the lengths of the prefixes, 16 and 13, so a changed name
        // needs a changed number.
        QFile env(dir.filePath(QStringLiteral("env")));
        env.open(QIODevice::ReadOnly);
        QString proxy;
        QString ca;
        for (const QByteArray& line : env.readAll().split('\n')) {
            if (line.startsWith("ZARVO_DEV_PROXY=")) {
                proxy = QString::fromUtf8(line.mid(16));
            } else if (line.startsWith("ZARVO_DEV_CA=")) {
                ca = QString::fromUtf8(line.mid(13));
            }
        }
        // The certificate is added to a copy of the default configuration, which is then set back
        // for the whole process. This and the application proxy are in place before the REST
        // client below is created.
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.addCaCertificates(QSslCertificate::fromPath(ca, QSsl::Pem));
        QSslConfiguration::setDefaultConfiguration(tls);
        // The proxy value is split at the colon: "host:8080" gives the name "host" and port 8080.
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, proxy.section(u':', 0, 0),
                                                         quint16(proxy.section(u':', 1, 1).toUInt())));
        installSessionContextSource(session);
        HttpClientManager::instance().setLocationToken(token);
        HttpClientManager::instance().setDeviceMode(DeviceMode::store);
        db = std::make_unique<AppDatabase>(createExecutor(dir.filePath(QStringLiteral("till.sqlite"))));
        // The cipher is set before the engine takes the database and its DAOs, so no sync work
        // runs without it.
        db->setColumnCipher(std::make_shared<ColumnCipher>(CacheManager(std::make_shared<MemoryStore>()),
                                                           QStringLiteral("bench-key")));
        client = std::make_unique<HttpRestClient>();
        remote = std::make_unique<SyncRemoteDataSource>(*client);
        engine = std::make_unique<SyncEngine>(*db, db->catalogDao(), db->ordersDao(), db->sessionDao(), db->syncDao(),
                                              *remote, &connectivity, &pictures);
    }
    ~World()
    {
        // The engine goes first because it refers to the database that is closed next.
        engine.reset();
        if (QCoreApplication::instance()) {
            await(db->closeForExit());
        } else {
            // Torn down after main() returned: with the application gone no
            // task can finish (the wait would spin for ever, a core kept
            // busy after the figures were printed); the process is ending.
            (void)db.release();
        }
        // Waiting for the killed process, for up to 10 s, lets it let go of its files before the
        // temporary folder is removed.
        backend.kill();
        backend.waitForFinished(10000);
    }
    // Built at the first call, which each benchmark makes ahead of its timed loop, so starting and
    // seeding the back-end are not measured. As a function static it is destroyed at program exit,
    // which is why the destructor has to check for the application.
    static World& get()
    {
        static World world;
        return world;
    }
};

void BM_BootstrapOver100kItems(benchmark::State& state)
{
    World& world = World::get();
    for (auto _ : state) {
        // Current memory is the base, while the end value is VmHWM, the highest of the whole
        // process life. The difference describes the bootstrap as long as nothing earlier had
        // climbed higher, so this benchmark belongs first.
        const qint64 before = residentKb("VmRSS:");
        QElapsedTimer beat;
        beat.start();
        qint64 longestGapMs = 0;
        // One long gap may be the machine (another process on the core); many
        // are the till's own work.
        int gapsOverFrame = 0;
        QTimer heartbeat;
        QObject::connect(&heartbeat, &QTimer::timeout, &heartbeat, [&] {
            // restart() returns the milliseconds since the last tick and begins the next gap.
            // Ticks at 1, 2 and 22 ms give gaps of 1, 1 and 20: the longest is 20, and one counts
            // as 16 ms or more.
            const qint64 gap = beat.restart();
            longestGapMs = std::max(longestGapMs, gap);
            gapsOverFrame += gap >= 16 ? 1 : 0;
        });
        heartbeat.start(1);
        QElapsedTimer bootstrap;
        bootstrap.start();
        // The wait has to keep the event loop running, or the heartbeat could not tick and no gap
        // would be recorded.
        const bool ran = await(world.engine->initialize());
        heartbeat.stop();
        if (!ran) {
            state.SkipWithError("the bootstrap did not run");
        }
        state.counters["peak_rss_growth_mb"] = double(residentKb("VmHWM:") - before) / 1024.0;
        state.counters["longest_stall_ms"] = double(longestGapMs);
        state.counters["stalls_16ms_or_more"] = double(gapsOverFrame);
        const double ours = double(bootstrap.nsecsElapsed()) / 1e9;
        state.counters["ours_s"] = ours;
        // The limit, in the same run: the back-end and the HTTPS transport
        // alone, the same pages of every dataset fetched again one after the
        // other and read into documents, nothing decoded into rows or stored.
        QElapsedTimer alone;
        alone.start();
        for (const BootstrapEngine::Dataset& dataset : BootstrapEngine::datasets()) {
            // An empty cursor asks for the first page, and each dataset starts afresh. With three
            // pages the requests carry no cursor, then the first answer's, then the second's; the
            // third answer reports no more pages and ends the loop.
            std::optional<QString> cursor;
            for (;;) {
                const Json answer = await(world.remote->fetchBootstrapBatch(dataset.pageSize, dataset.route, cursor));
                // Each lookup depends on the one before, so an answer lacking any level ends this
                // dataset instead of dereferencing null.
                const Json* data = json_reader::find(answer, "data");
                const Json* pagination = data ? json_reader::find(*data, "pagination") : nullptr;
                const Json* next = pagination ? json_reader::find(*pagination, "next_cursor") : nullptr;
                const Json* more = pagination ? json_reader::find(*pagination, "has_more_pages") : nullptr;
                if (!next || !next->is_string() || !more || !more->is_boolean() || !more->get<bool>()) {
                    break;
                }
                cursor = QString::fromStdString(next->get<std::string>());
            }
        }
        const double limit = double(alone.nsecsElapsed()) / 1e9;
        state.counters["backend_alone_s"] = limit;
        state.counters["ours_minus_backend_s"] = ours - limit;
        // Both are durations, so 12 s against 8 s gives 1.5, and a larger figure means more time
        // spent on the till's side.
        state.counters["ratio_to_limit"] = limit > 0 ? ours / limit : 0;
        state.counters["target_s"] = 15;
    }
}
// One iteration, because the database stays filled and a second pass would no longer be a first
// download. Real time is used since much of the work happens in another process. The time column
// covers both passes; ours_s is the bootstrap alone.
BENCHMARK(BM_BootstrapOver100kItems)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_PullWithNoChanges(benchmark::State& state)
{
    World& world = World::get();
    std::vector<double> samples;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        await(world.engine->pullEngine().pull());
        samples.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    // Sorting puts the median in the middle: of 200 samples the one at index 100 is taken, the
    // upper of the two middle values. At least one sample is needed, which the fixed iteration
    // count provides.
    std::sort(samples.begin(), samples.end());
    state.counters["p50_ms"] = samples[samples.size() / 2];
}
BENCHMARK(BM_PullWithNoChanges)->Iterations(200)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Drain1000Sales(benchmark::State& state)
{
    World& world = World::get();
    for (auto _ : state) {
        state.PauseTiming();
        // The repository needs something to wake when a sale is queued. Doing nothing here keeps
        // the sales in the queue until drain() is called under the clock.
        class NoWake final : public PushWaker {
        public:
            void triggerPush() override {}
        } noWake;
        SyncPosOrderRepository repository(world.db->ordersDao(), world.db->syncDao(), noWake);
        for (int n = 0; n < 1000; ++n) {
            OrdersCompanion order;
            order.status = QStringLiteral("completed");
            order.totalPrice = 11.5;
            OrderItemsCompanion line = OrderItemsCompanion::insert(1);
            // Item ids run from 1 (n = 0) to 1000 (n = 999), so each sale has a different item.
            // The cash tender of 11.5 equals the order total.
            line.itemId = 1 + n % 1000;
            line.price = 10.0;
            await(repository.createOrder(*world.db, order, {line}, {OrderTendersCompanion::insert(0, QStringLiteral("cash"), 11.5,
                                                                                       QStringLiteral("approved"))}));
        }
        // Statements and commits the drain runs, counted on the till's
        // connection: each commit outside a transaction or at its end waits
        // for its fsync.
        static std::atomic<int> statements{0};
        static std::atomic<int> commits{0};
        statements = 0;
        commits = 0;
        await(world.db->executor().runOnConnection([](sqlite3* connection) {
            sqlite3_trace_v2(
                connection, SQLITE_TRACE_STMT,
                [](unsigned, void*, void* statement, void* sql) {
                    // For statements run by a trigger SQLite passes a comment starting with "--"
                    // in place of the SQL, so those are left out of both counts.
                    if (std::strncmp(static_cast<const char*>(sql), "--", 2) == 0) {
                        return 0;
                    }
                    ++statements;
                    const char* text = static_cast<const char*>(sql);
                    // The trace fires as a statement begins, when autocommit is still on for an
                    // outermost BEGIN or SAVEPOINT, hence their exclusion by name. BEGIN, two
                    // INSERTs and COMMIT make four statements and one commit; a lone INSERT makes
                    // one of each. Every RELEASE counts, nested or not. The comparison is
                    // case-sensitive, so the keywords must be written in capitals.
                    const bool writes = !sqlite3_stmt_readonly(static_cast<sqlite3_stmt*>(statement));
                    if (std::strncmp(text, "COMMIT", 6) == 0 || std::strncmp(text, "RELEASE", 7) == 0 ||
                        (writes && sqlite3_get_autocommit(sqlite3_db_handle(static_cast<sqlite3_stmt*>(statement))) &&
                         std::strncmp(text, "BEGIN", 5) != 0 && std::strncmp(text, "SAVEPOINT", 9) != 0)) {
                        ++commits;
                    }
                    return 0;
                },
                nullptr);
        }));
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        await(world.engine->pushEngine().drain());
        // Rests on exactly the 1,000 sales queued above: drained in 4 s, they give 250 per second.
        const double ours = 1000.0 / (double(timer.nsecsElapsed()) / 1e9);
        state.PauseTiming();
        state.counters["ops_per_s"] = ours;
        state.counters["statements_per_op"] = statements.load() / 1000.0;
        state.counters["commits_per_op"] = commits.load() / 1000.0;
        // An empty event mask with no callback switches the trace off, so the statements of the
        // comparison below do not pay for it.
        await(world.db->executor().runOnConnection(
            [](sqlite3* connection) { sqlite3_trace_v2(connection, 0, nullptr, nullptr); }));
        // The limit, in the same run: the loopback back-end alone taking the
        // same 1,000 sales again, their bodies built before the clock starts
        // (each under a new uuid and idempotency key, so each is applied),
        // with nothing read or written on the till while it runs.
        PayloadBuilder payloads(*world.db, world.db->syncDao());
        // The highest ids are the sales just queued, which excludes any older orders in the shared
        // database.
        const db::QueryResult sold = await(world.db->select(
            db::Statement(QStringLiteral("SELECT id FROM orders ORDER BY id DESC LIMIT 1000"))));
        std::vector<Json> bodies;
        for (int i = 0; i < sold.size(); ++i) {
            std::optional<Json> payload =
                await(payloads.build(QString::number(sold.at(i, 0).integer()), QStringLiteral("order")));
            // A sale without a payload is skipped, so the rate below divides by the bodies
            // actually built and not by 1,000.
            if (!payload) {
                continue;
            }
            (*payload)["order"]["uuid"] = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
            Json item = {{"operation", "create"}, {"entity", "order"}};
            // The payload's own fields are laid beside operation and entity in one object, and a
            // field of the same name would replace either. Each body wraps a single such item, so
            // one request stands for one sale.
            for (const auto& [key, value] : payload->items()) {
                item[key] = value;
            }
            bodies.push_back(Json{{"payload", Json::array({std::move(item)})}});
        }
        QElapsedTimer alone;
        alone.start();
        const QString route = ApiRoutes::pos_sync_orders();
        for (Json& body : bodies) {
            try {
                benchmark::DoNotOptimize(await(world.remote->pushOperation(
                    std::nullopt, QUuid::createUuid().toString(QUuid::WithoutBraces), std::move(body), route)));
            } catch (const std::exception&) {
                // A refusal is an answer too: the round trip is what is timed.
            }
        }
        const double limit = double(bodies.size()) / (double(alone.nsecsElapsed()) / 1e9);
        state.counters["backend_alone_ops_per_s"] = limit;
        // These are rates, so the division is the other way round from the bootstrap's: 500 per
        // second alone against 250 gives 2. In both benchmarks a higher ratio means a larger share
        // spent by the till.
        state.counters["ratio_to_limit"] = ours > 0 ? limit / ours : 0;
        state.counters["target_ops_per_s"] = 200;
        state.ResumeTiming();
    }
}
// A single iteration drains one batch of 1,000 sales; the per-operation counters are divided by
// that same number.
BENCHMARK(BM_Drain1000Sales)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
