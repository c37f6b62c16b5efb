#include "injection_container.h"

#include "core/cache/preferences_dao.h"
#include "core/helpers/clock.h"
#include "core/helpers/service_locator.h"
#include "core/logging/logger.h"
#include "core/platform/platform_plugins.h"

namespace zarvo {

namespace {
// Services the process already has, shared without taking ownership.
template <class T>
std::shared_ptr<T> unowned(T& object)
{
    return std::shared_ptr<T>(&object, [](T*) {});
}

void registerCore(ServiceLocator& locator)
{
    locator.registerSingleton<Logger>(unowned(logger()));
    locator.registerSingleton<PlatformPlugins>(unowned(PlatformPlugins::instance()));
}
} // namespace

QCoro::Task<void> InjectionContainer::init(ServiceLocator& locator)
{
    registerCore(locator);

    // The one thing the filling waits for: the preferences must be open
    // before anything reads a setting.
    std::shared_ptr<PreferencesStore> preferences = co_await PreferencesStore::open(PreferencesStore::defaultPath());
    locator.registerSingleton<PreferencesStore>(preferences);
    locator.registerLazySingleton<PreferencesDao>(
        [preferences] { return std::make_shared<PreferencesDaoImpl>(preferences); });
}

QCoro::Task<void> InjectionContainer::initDependencies() { co_await init(sl()); }

QCoro::Task<void> InjectionContainer::triggerUpdateCheck() { co_return; }

void InjectionContainer::startPushNotifications() {}

} // namespace zarvo
