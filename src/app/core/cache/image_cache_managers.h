#pragma once

#include "core/cache/downloaded_file_cache.h"

#include <QString>
#include <map>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace zarvo {

// Catalogue item pictures, filled ahead of time by the sync engine.
class ItemImageCacheManager {
public:
    static constexpr int kMaxEntries = 10000;
    // A catalogue picture larger than this is not downloaded.
    static constexpr qint64 kMaxPictureBytes = 5LL * 1024 * 1024;
    static ItemImageCacheManager& instance();
    // Process teardown: the process-wide manager goes before the Qt
    // application does. A later instance() makes a new one.
    static void destroyInstance() { _instance.reset(); }
    explicit ItemImageCacheManager(DownloadedFileCache::Config config = defaultConfig());

    static DownloadedFileCache::Config defaultConfig();
    // "item_<id>"
    static QString cacheKey(const QString& itemId);

    // Downloads, one after the other, every picture not yet cached; entries
    // without a URL are skipped and errors are swallowed per entry.
    QCoro::Task<void> preWarm(std::map<QString, std::optional<QString>> pictures);
    // Removes the item's cached picture; an item without one removes nothing.
    QCoro::Task<void> evict(QString itemId);
    [[nodiscard]] DownloadedFileCache& cache() { return m_cache; }

private:
    static std::unique_ptr<ItemImageCacheManager> _instance;
    DownloadedFileCache m_cache;
};

// Tenant logos, filled when a tenant becomes active.
class TenantLogoCacheManager {
public:
    static constexpr int kMaxEntries = 50;
    // A logo larger than this is not downloaded.
    static constexpr qint64 kMaxLogoBytes = 2LL * 1024 * 1024;
    static TenantLogoCacheManager& instance();
    // As ItemImageCacheManager::destroyInstance.
    static void destroyInstance() { _instance.reset(); }
    explicit TenantLogoCacheManager(DownloadedFileCache::Config config = defaultConfig());

    static DownloadedFileCache::Config defaultConfig();
    // Downloads the logo when it is not cached yet; errors are swallowed.
    QCoro::Task<void> preWarm(std::optional<QString> url);
    [[nodiscard]] DownloadedFileCache& cache() { return m_cache; }

private:
    static std::unique_ptr<TenantLogoCacheManager> _instance;
    DownloadedFileCache m_cache;
};

} // namespace zarvo
