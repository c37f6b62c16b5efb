// Requests per second through the REST client to the development back-end
// over TLS with keep-alive (the back-end runs on its own thread), and the
// UI thread's longest stall while a long page arrives and is decoded.

#include "core/helpers/service_locator.h"
#include "core/networking/http_client_manager.h"
#include "core/networking/http_rest_client.h"
#include "core/networking/session_context.h"

#include "dev_backend.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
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
    std::shared_ptr<DemoSession> session = std::make_shared<DemoSession>();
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
        installSessionContextSource(session);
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

// A GET of a page of 50,000 items (about 2.5 MB of JSON). The CPU column is
// the UI thread's own time per page; the counter is the longest gap between
// the ticks of a 1 ms timer on the UI thread while it runs.
static void BM_RestClientLongPageUiStall(benchmark::State& state)
{
    backend();
    QMetaObject::invokeMethod(backend().backend, [] {
        Json list = Json::array();
        for (int i = 0; i < 50000; ++i) {
            list.push_back(Json{{"id", i}, {"name", "Item " + std::to_string(i)}, {"price", "12.50"}});
        }
        backend().backend->store().setRoute("*", "GET", "/api/long", 200,
                                            QByteArray::fromStdString(Json{{"data", list}}.dump()), false);
    }, Qt::BlockingQueuedConnection);
    HttpRestClient client;
    sendBatch(client, 2, 1); // warm the connection
    double worst = 0;
    for (auto _ : state) {
        QEventLoop loop;
        QElapsedTimer since;
        since.start();
        QTimer tick;
        tick.setInterval(1);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            worst = std::max(worst, double(since.nsecsElapsed()) / 1e6);
            since.restart();
        });
        tick.start();
        bool done = false;
        auto fetch = [&]() -> QCoro::Task<void> {
            const HttpResponse page = co_await client.get(QStringLiteral("/api/long"));
            benchmark::DoNotOptimize(page.data.size());
            done = true;
            loop.quit();
        };
        auto task = fetch();
        if (!done) {
            loop.exec();
        }
    }
    state.counters["ui_stall_ms"] = worst;
}
BENCHMARK(BM_RestClientLongPageUiStall)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();
