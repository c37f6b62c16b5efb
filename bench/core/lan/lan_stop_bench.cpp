// The master stop's speed goals: with 50 devices' sessions over loopback TLS
// it completes under 300 ms; with 50 devices that never answer the close it
// completes in the hub's 3 s limit, under 3.3 s.

#include "core/lan/master/channel_socket.h"
#include "core/lan/master/device_registry.h"
#include "core/lan/master/events_hub.h"
#include "core/lan/master/master_service.h"
#include "core/lan/master/secure_server_socket_adapter.h"

#include "support/bench_await.h"
#include "support/lan_tls_fixture.h"

#include <QTcpServer>
#include <chrono>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

namespace zarvo {
namespace {

constexpr int kDevices = 50;

// Times service->stop() alone; building the sessions and clearing them away happen while the
// timing is paused. With deaf set, the device ends come from openDeafPair, otherwise from
// openPair.
void stopMaster(benchmark::State& state, bool deaf)
{
    test::LanTlsFixture fixture;
    for (auto _ : state) {
        state.PauseTiming();
        auto registry = std::make_shared<DeviceRegistry>();
        auto service = std::make_shared<MasterService>(registry, [](const QString&) {});
        auto hub = std::make_shared<EventsHub>(service->sessionEndCallback());
        // These hold the device ends, so that the connections last until the stop has finished.
        // There are two lists because a deaf device is a bare QSslSocket and not a QWebSocket.
        std::vector<std::unique_ptr<QWebSocket>> devices;
        std::vector<std::unique_ptr<QSslSocket>> deafDevices;
        for (int i = 0; i < kDevices; ++i) {
            QWebSocket* master = nullptr;
            if (deaf) {
                auto pair = fixture.openDeafPair();
                master = pair.first;
                deafDevices.push_back(std::move(pair.second));
            } else {
                auto pair = fixture.openPair();
                master = pair.first;
                devices.push_back(std::move(pair.second));
            }
            hub->add(QStringLiteral("device-%1").arg(i), std::make_shared<ChannelSocket>(master));
        }
        auto raw = fixture.listenRaw();
        MasterStack stack{.socket = raw, .adapter = std::make_shared<SecureServerSocketAdapter>(raw), .hub = hub};
        // The stack goes in as a parameter, not a capture: a coroutine keeps its parameters in its
        // own frame, while captures would die with the temporary lambda.
        bench::await(service->attach([](MasterStack built) -> QCoro::Task<MasterStack> { co_return built; }(stack)));
        state.ResumeTiming();

        bench::await(service->stop());

        state.PauseTiming();
        devices.clear();
        deafDevices.clear();
        // Objects released with deleteLater need their DeferredDelete events sent explicitly here,
        // as processEvents alone may leave them waiting. Several rounds are made because handling
        // one event can post another, and leftovers would burden the next pass.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
        state.ResumeTiming();
    }
}

void BM_MasterStopFiftySessions(benchmark::State& state) { stopMaster(state, false); }
void BM_MasterStopFiftyDeafSessions(benchmark::State& state) { stopMaster(state, true); }

BENCHMARK(BM_MasterStopFiftySessions)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_MasterStopFiftyDeafSessions)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
} // namespace zarvo
