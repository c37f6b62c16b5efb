#include "injection_container.h"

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
    co_return;
}

QCoro::Task<void> InjectionContainer::initDependencies() { co_await init(sl()); }

QCoro::Task<void> InjectionContainer::triggerUpdateCheck() { co_return; }

void InjectionContainer::startPushNotifications() {}

} // namespace zarvo
