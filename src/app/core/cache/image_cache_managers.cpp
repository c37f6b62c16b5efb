/*
 * Fills two on-disk picture caches ahead of use, one keyed by item id and the other by the logo's
 * own URL. Both managers wrap a DownloadedFileCache with limits of their own and come into being
 * at the first instance() call. A pre-warm first asks the cache for a file and downloads only when
 * there is none; a std::exception on the way goes to the images log instead of the caller.
 */
#include "core/cache/image_cache_managers.h"

#include "core/logging/dev_log.h"

namespace zarvo {

std::unique_ptr<ItemImageCacheManager> ItemImageCacheManager::_instance;
std::unique_ptr<TenantLogoCacheManager> TenantLogoCacheManager::_instance;

namespace {
constexpr auto kThirtyDays = std::chrono::hours(24 * 30);
}

ItemImageCacheManager& ItemImageCacheManager::instance()
{
    if (!_instance) {
        _instance = std::make_unique<ItemImageCacheManager>();
    }
    return *_instance;
}

ItemImageCacheManager::ItemImageCacheManager(DownloadedFileCache::Config config) : m_cache(std::move(config)) {}

DownloadedFileCache::Config ItemImageCacheManager::defaultConfig()
{
    // The fields are given by position; the empty fourth one is the folder, so the files go to
    // <per-user cache folder>/itemImageCache.
    return {QStringLiteral("itemImageCache"), kMaxEntries, kThirtyDays, {}, kMaxPictureBytes};
}

QString ItemImageCacheManager::cacheKey(const QString& itemId) { return QStringLiteral("item_") + itemId; }

QCoro::Task<void> ItemImageCacheManager::preWarm(std::map<QString, std::optional<QString>> pictures)
{
    // The map is a by-value parameter and lives in the coroutine frame, so itemId and url stay
    // valid across each co_await.
    for (const auto& [itemId, url] : pictures) {
        if (!url || url->isEmpty()) {
            continue;
        }
        const QString key = cacheKey(itemId);
        try {
            // A stale file counts as cached too: a picture fetched 40 days ago is not fetched
            // again here.
            if (co_await m_cache.cachedFile(key)) {
                continue;
            }
            co_await m_cache.downloadFile(QUrl(*url), key);
        } catch (const std::exception& e) {
            DevLog::channel(QStringLiteral("images"))(QStringLiteral("pre-warm of ") + key + QStringLiteral(" failed: ") +
                                                      QString::fromUtf8(e.what()));
        }
    }
}

QCoro::Task<void> ItemImageCacheManager::evict(QString itemId) { co_await m_cache.removeFile(cacheKey(itemId)); }

TenantLogoCacheManager& TenantLogoCacheManager::instance()
{
    if (!_instance) {
        _instance = std::make_unique<TenantLogoCacheManager>();
    }
    return *_instance;
}

TenantLogoCacheManager::TenantLogoCacheManager(DownloadedFileCache::Config config) : m_cache(std::move(config)) {}

DownloadedFileCache::Config TenantLogoCacheManager::defaultConfig()
{
    return {QStringLiteral("tenantLogoCache"), kMaxEntries, kThirtyDays, {}, kMaxLogoBytes};
}

QCoro::Task<void> TenantLogoCacheManager::preWarm(std::optional<QString> url)
{
    if (!url || url->isEmpty()) {
        co_return;
    }
    try {
        if (co_await m_cache.cachedFile(*url)) {
            co_return;
        }
        // With the address as the key, a logo under a new URL becomes a new entry beside the old
        // one.
        co_await m_cache.downloadFile(QUrl(*url), *url);
    } catch (const std::exception& e) {
        DevLog::channel(QStringLiteral("images"))(QStringLiteral("logo pre-warm failed: ") + QString::fromUtf8(e.what()));
    }
}

} // namespace zarvo
