// The realtime link: how fast small back-end frames are parsed and handed to
// the features, and how long a full rejoin takes after the server restarts
// compared with the reconnect delay the schedule itself waits.

#include "core/helpers/service_locator.h"
#include "core/networking/http_rest_client.h"
#include "core/networking/realtime/web_socket_manager.h"
#include "core/networking/session_context.h"

#include "dev_backend.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <benchmark/benchmark.h>

#include <algorithm>

using namespace zarvo;

namespace {

// Two measurements of a WebSocketManager: one hands it ready-made text frames and times each call,
// the other joins a live back-end, drops its connections and times the return. The session object
// supplies the tenant, user and token that the manager asks for, and a counting receiver stands at
// the far end of the dispatch path. In the second case the back-end lives on its own thread and is
// reached only through blocking calls, while the manager stays on the benchmark's thread and
// advances only while runUntil processes events. A rejoin must therefore be seen as a disconnect
// first and as a full set of channels second.
class Session final : public SessionContextSource {
public:
    RealtimeSessionContext context;
    std::optional<QString> user;
    std::optional<QString> location;
    RequestSessionContext currentRequestContext() const override { return {context.activeTenantId, {}, {}, context.tenantIds}; }
    RealtimeSessionContext currentRealtimeContext() const override { return context; }
    std::optional<QString> storedToken(TokenSource source) const override
    {
        // A source other than user or location gives no token, and so does one whose field was
        // never set. The rejoin benchmark fills in location only.
        return source == TokenSource::user ? user : source == TokenSource::location ? location : std::nullopt;
    }
};

// Receivers that only count, so the figure is the link's own cost.
struct Counting final : LocationOrdersReceiver, NotificationListReceiver {
    // One object is registered under both interfaces, so this is the sum of all calls, not a
    // number of frames.
    qint64 seen = 0;
    void ingestOrder(const Json&) override { ++seen; }
    void ingestSubOrder(const Json&) override { ++seen; }
    void realTimeUpdate(const Json&, bool) override { ++seen; }
    void refreshAll() override {}
    void resync() override {}
};

// The inner object is dumped to text and stored as a string, so each frame holds JSON escaped
// within JSON. Frames differ only in the order id, which runs from 0 to count - 1.
QStringList smallFrames(int count)
{
    QStringList frames;
    for (int i = 0; i < count; ++i) {
        const Json data{{"feature_type", "order-management"}, {"type", "flutter-order-created"},
                        {"order", {{"id", i}, {"total", "115.00"}}}, {"title", {{"en", "New order"}, {"ar", "طلب جديد"}}}};
        frames << QString::fromStdString(Json{{"event", WebSocketManager::kNotificationEvent},
                                              {"channel", "private-demo.notifications.7"},
                                              {"data", data.dump()}}
                                             .dump());
    }
    return frames;
}

void BM_ParseAndDispatchSmallFrames(benchmark::State& state)
{
    auto counting = std::make_shared<Counting>();
    RealtimeReceivers receivers;
    receivers.locationOrders = counting;
    receivers.notifications = counting;
    WebSocketManager manager(std::make_shared<Session>(), std::make_shared<HttpRestClient>(),
                             WebSocketNotificationService(receivers));
    // Built ahead of the loop, so that composing the JSON is not timed.
    const QStringList frames = smallFrames(1000);
    double worstMicros = 0;
    for (auto _ : state) {
        // One burst of 1,000 frames, each timed on its own.
        for (const QString& frame : frames) {
            QElapsedTimer timer;
            timer.start();
            manager.handleText(frame);
            // Nanoseconds become microseconds: 2,500 ns is kept as 2.5. The maximum spans all
            // iterations of this run, so one slow frame sets the counter.
            worstMicros = std::max(worstMicros, double(timer.nsecsElapsed()) / 1000.0);
        }
    }
    state.SetItemsProcessed(state.iterations() * frames.size());
    state.counters["worst_frame_us"] = worstMicros;
    benchmark::DoNotOptimize(counting->seen);
}
BENCHMARK(BM_ParseAndDispatchSmallFrames)->Unit(benchmark::kMillisecond);

struct Backend {
    QThread thread;
    devbackend::DevBackend* backend = nullptr;
    Backend()
    {
        // Created here without a parent and moved before the thread starts, so start(), later
        // calls and the deletion can all run on that thread. The blocking call returns once
        // start() has finished, and only then is the client configuration installed.
        backend = new devbackend::DevBackend({});
        backend->moveToThread(&thread);
        thread.start();
        QMetaObject::invokeMethod(backend, [this] { backend->start(); }, Qt::BlockingQueuedConnection);
        backend->installAsClientConfiguration();
    }
    ~Backend()
    {
        // The deletion must come before quit(): a blocking call needs the thread's event loop to
        // serve it and would wait for ever once that loop had ended.
        QMetaObject::invokeMethod(backend, [this] { delete backend; }, Qt::BlockingQueuedConnection);
        thread.quit();
        thread.wait();
    }
    // Runs work on the back-end's thread and waits for it, which is why capturing by reference
    // holds. The result is default-constructed first, so work must return a value; calling this
    // from the back-end's own thread would deadlock.
    template <class F>
    auto onBackend(F work)
    {
        std::invoke_result_t<F> out{};
        QMetaObject::invokeMethod(backend, [&] { out = work(); }, Qt::BlockingQueuedConnection);
        return out;
    }
};

// Polls done between short rounds of event processing and gives up with false after guardMs. The
// condition is tested before the clock, so one that already holds returns true at once.
bool runUntil(const std::function<bool()>& done, int guardMs = 60000)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done()) {
        if (elapsed.elapsed() > guardMs) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

void BM_RejoinAfterServerRestart(benchmark::State& state)
{
    // Declared first and so destroyed last, after the manager that is connected to it.
    Backend server;
    auto session = std::make_shared<Session>();
    session->context.hasSnapshot = true;
    session->context.activeTenantId = QStringLiteral("demo");
    session->context.deviceMode = DeviceMode::store;
    session->context.userId = 7;
    session->location = server.onBackend([&] { return server.backend->store().issueToken(7, QStringLiteral("location")); });
    WebSocketManager manager(session, std::make_shared<HttpRestClient>(), WebSocketNotificationService());
    std::chrono::milliseconds scheduled{0};
    QObject context;
    QObject::connect(&manager, &WebSocketManager::reconnectScheduled, &context,
                     [&](std::chrono::milliseconds delay) { scheduled = delay; });
    manager.build();
    // Three channels are what counts as fully joined for this session; both the first join and
    // each rejoin wait for that number.
    const auto allJoined = [&] { return manager.joinedChannels().size() == 3; };
    if (!runUntil(allJoined)) {
        state.SkipWithError("the link never joined its channels");
        return;
    }
    double worstRatio = 0;
    for (auto _ : state) {
        QElapsedTimer elapsed;
        elapsed.start();
        server.onBackend([&] {
            server.backend->realtime().dropAll();
            return 0;
        });
        // The drop happens on another thread, so the loss has to be observed first; otherwise the
        // old three channels could satisfy the second wait at once.
        if (!runUntil([&] { return !manager.isConnected(); }) || !runUntil(allJoined)) {
            state.SkipWithError("no rejoin");
            return;
        }
        const double seconds = double(elapsed.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        // The delay is the latest one announced. A rejoin of 1.2 s after a scheduled 1,000 ms
        // gives 1.2, where 1.0 would mean that nothing but the wait was spent.
        worstRatio = std::max(worstRatio, seconds / (double(scheduled.count()) / 1000.0));
    }
    state.counters["rejoin_over_schedule"] = worstRatio;
}
BENCHMARK(BM_RejoinAfterServerRestart)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
