#include "core/cache/cache_manager.h"

#include "core/platform/platform_plugins.h"
#include "core/platform/secure_storage.h"

namespace zarvo {

CacheManager::CacheManager() = default;

CacheManager::CacheManager(std::shared_ptr<SecureStoragePlugin> storage) : m_storage(std::move(storage)) {}

std::shared_ptr<SecureStoragePlugin> CacheManager::storage()
{
    if (m_storage) {
        return m_storage;
    }
    if (auto registered = PlatformPlugins::instance().secureStorage) {
        return registered;
    }
    throw SecureStorageException(QStringLiteral("No secure store is registered"), true);
}

QCoro::Task<std::optional<QString>> CacheManager::getString(QString key)
{
    co_return co_await storage()->read(std::move(key));
}

QCoro::Task<std::optional<bool>> CacheManager::getBool(QString key)
{
    const std::optional<QString> text = co_await storage()->read(std::move(key));
    if (text == QLatin1String("true")) {
        co_return true;
    }
    if (text == QLatin1String("false")) {
        co_return false;
    }
    co_return std::nullopt;
}

QCoro::Task<bool> CacheManager::containsKey(QString key) { co_return co_await storage()->containsKey(std::move(key)); }

QCoro::Task<void> CacheManager::remove(QString key) { co_await storage()->remove(std::move(key)); }

QCoro::Task<void> CacheManager::setString(QString key, QString value)
{
    co_await storage()->write(std::move(key), std::move(value));
}

} // namespace zarvo
