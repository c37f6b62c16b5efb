// Requests per second through the REST client to the development back-end
// over TLS with keep-alive (the back-end runs on its own thread).

#include "core/helpers/service_locator.h"
#include "core/networking/http_client_manager.h"
#include "core/networking/http_rest_client.h"
#include "core/networking/session_context.h"

#include "dev_backend.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QThread>

#include <benchmark/benchmark.h>

using namespace zarvo;

namespace {
class DemoSession final : public SessionContextSource {
public:
    RequestSessionContext currentRequestContext() const override
    {
        return {QStringLiteral("demo"), 7, {}, {QStringLiteral("demo")}};
    }
};

struct Backend {
    QThread thread;
    devbackend::DevBackend* backend = nullptr;
    Backend()
    {
        backend = new devbackend::DevBackend({});
        backend->moveToThread(&thread);
        thread.start();
        QMetaObject::invokeMethod(backend, [this] {
            backend->start();
            backend->store().setRoute("*", "GET", "/api/items", 200, R"({"data": [{"id": 1, "name": "Tea"}]})", false);
        }, Qt::BlockingQueuedConnection);
        backend->installAsClientConfiguration();
        sl().unregister<SessionContextSource>();
        sl().registerSingleton<SessionContextSource>(std::make_shared<DemoSession>());
    }
    ~Backend()
    {
        QMetaObject::invokeMethod(backend, [this] { delete backend; }, Qt::BlockingQueuedConnection);
        thread.quit();
        thread.wait();
    }
};

Backend& backend()
{
    static Backend b;
    return b;
}

// Sends `count` GETs, `inFlight` at a time, and runs the event loop until all are answered.
void sendBatch(HttpRestClient& client, int count, int inFlight)
{
    QEventLoop loop;
    int started = 0;
    int finished = 0;
    std::function<void()> next;
    auto one = [&]() -> QCoro::Task<void> {
        co_await client.get(QStringLiteral("/api/items"));
        ++finished;
        if (finished == count) {
            loop.quit();
        } else if (started < count) {
            next();
        }
    };
    std::vector<QCoro::Task<void>> tasks;
    tasks.reserve(size_t(count));
    next = [&] {
        ++started;
        tasks.push_back(one());
    };
    for (int i = 0; i < inFlight && started < count; ++i) {
        next();
    }
    if (finished < count) {
        loop.exec();
    }
}
} // namespace

static void BM_RestClientKeepAlive(benchmark::State& state)
{
    backend();
    HttpRestClient client;
    const int inFlight = int(state.range(0));
    sendBatch(client, 4, 1); // warm the connection
    constexpr int kBatch = 200;
    for (auto _ : state) {
        sendBatch(client, kBatch, inFlight);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
    state.counters["requests_per_s"] = benchmark::Counter(double(state.iterations() * kBatch), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RestClientKeepAlive)->Arg(1)->Arg(6)->Unit(benchmark::kMillisecond)->UseRealTime();
