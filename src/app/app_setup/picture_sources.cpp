/*
 * Connects the widgets' picture requests to the process's download caches. A source holds a
 * function that finds its cache and another that turns an owner into a cache key, so one class
 * serves items, logos and icons.
 */
#include "app_setup/picture_sources.h"

#include "core/cache/downloaded_file_cache.h"
#include "core/cache/image_cache_managers.h"
#include "core/helpers/process_wide.h"
#include "ui/widgets/remote_icon.h"

namespace zarvo {

CachedPictureSource::CachedPictureSource(std::function<DownloadedFileCache&()> cache, KeyOf keyOf)
    : m_cache(std::move(cache)), m_keyOf(std::move(keyOf))
{
}

QCoro::Task<QString> CachedPictureSource::pictureFile(QUrl url, QString owner)
{
    // Not a coroutine itself: the cache is looked up and the key made during the call, and the
    // cache's own task is handed back.
    return m_cache().getSingleFile(std::move(url), m_keyOf(owner));
}

DownloadedFileCache& iconCache()
{
    // ProcessWide empties this holder at teardown, ahead of the static destructors.
    static std::unique_ptr<DownloadedFileCache> shared;
    return processWideInstance(shared, "remote icon cache", [] {
        return std::make_unique<DownloadedFileCache>(DownloadedFileCache::Config{
            QStringLiteral("iconCache"), 200, std::chrono::hours(24 * 30), {}, RemoteIcon::kMaxBytes});
    });
}

PictureSources processPictureSources()
{
    const auto asIs = [](const QString& owner) { return owner; };
    // The caches are passed as functions, so building the sources does not create a cache; the
    // first picture request does.
    return PictureSources{
        .itemPictures = std::make_shared<CachedPictureSource>([]() -> DownloadedFileCache& {
            return ItemImageCacheManager::instance().cache();
        }, &ItemImageCacheManager::cacheKey),
        .tenantLogos = std::make_shared<CachedPictureSource>([]() -> DownloadedFileCache& {
            return TenantLogoCacheManager::instance().cache();
        }, asIs),
        .icons = std::make_shared<CachedPictureSource>(&iconCache, asIs),
    };
}

} // namespace zarvo
