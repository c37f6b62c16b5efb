#include "injection_container.h"

#include "core/helpers/clock.h"
#include "core/helpers/service_locator.h"
#include "core/logging/logger.h"
#include "core/platform/platform_plugins.h"
#include "core/zatca/zatca_key_store.h"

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

void registerEInvoicing(ServiceLocator& locator)
{
    // One key store over the platform's secure store, shared by everything
    // that reads or writes the e-invoicing unit's keys.
    locator.registerLazySingleton<ZatcaKeyStore>([] {
        return std::make_shared<ZatcaKeyStore>(SecureIdentityVault(PlatformPlugins::instance().secureStorage));
    });
}
} // namespace

QCoro::Task<void> InjectionContainer::init(ServiceLocator& locator)
{
    registerCore(locator);
    registerEInvoicing(locator);
    co_return;
}

QCoro::Task<void> InjectionContainer::initDependencies() { co_await init(sl()); }

QCoro::Task<void> InjectionContainer::triggerUpdateCheck() { co_return; }

void InjectionContainer::startPushNotifications() {}

} // namespace zarvo
