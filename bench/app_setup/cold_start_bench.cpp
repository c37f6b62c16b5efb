// From an empty folder to the shell on screen: the container filled, the
// composition done, the shell shown and painted once. The secure store is
// the platform's edge: over a store in memory (the first run) the figure is
// the program's own work; over the Secret Service of the session (the
// second) it includes the keyring's answers.

#include "app_setup/app.h"
#include "app_setup/composition_root.h"
#include "core/helpers/service_locator.h"
#include "core/platform/platform_plugins.h"
#include "core/platform/secure_storage.h"
#include "injection_container.h"
#include "plugins/secure_storage/qt_keychain_secure_storage.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <map>

#include <benchmark/benchmark.h>

#include "in_memory_secure_storage.h"
#include <qcoro/qcorotask.h>

namespace zarvo {
namespace {

using MemorySecureStorage = zarvo::test::InMemorySecureStorage;

void BM_ColdStartToShownShell(benchmark::State& state)
{
    const bool keyring = state.range(0) == 1;
    const std::shared_ptr<SecureStoragePlugin> previous = PlatformPlugins::instance().secureStorage;
    PlatformPlugins::instance().secureStorage =
        keyring ? std::make_shared<host::QtKeychainSecureStorage>(QStringLiteral("Zarvo Desk cold start bench"))
                : std::shared_ptr<SecureStoragePlugin>(std::make_shared<MemorySecureStorage>());
    double initMs = 0;
    double composeMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir folder;
        auto locator = std::make_unique<ServiceLocator>();
        state.ResumeTiming();

        QElapsedTimer phase;
        phase.start();
        QCoro::waitFor(InjectionContainer::init(
            *locator, ContainerPaths{folder.path(), folder.filePath(QStringLiteral("preferences.json"))}));
        initMs += double(phase.nsecsElapsed()) / 1e6;
        phase.restart();
        CompositionRoot root;
        CompositionResult composition = QCoro::waitFor(root.compose(*locator));
        composeMs += double(phase.nsecsElapsed()) / 1e6;
        auto app = std::make_unique<App>(std::move(composition), nullptr, locator.get());
        app->resize(1280, 800);
        app->show();
        app->repaint();

        state.PauseTiming();
        app.reset();
        locator.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["init_ms"] = initMs / double(state.iterations());
    state.counters["compose_ms"] = composeMs / double(state.iterations());
    PlatformPlugins::instance().secureStorage = previous;
}
BENCHMARK(BM_ColdStartToShownShell)->Arg(0)->Arg(1)->ArgName("keyring")->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
} // namespace zarvo
