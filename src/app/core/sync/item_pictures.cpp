/*
 * Forwards picture evictions and pre-warming to the process-wide image cache manager, turning the
 * numeric item id into the decimal text key used there; the pre-warm task is started without being
 * awaited.
 */
#include "core/sync/item_pictures.h"

#include "core/cache/image_cache_managers.h"
#include "core/helpers/async.h"

namespace zarvo {

namespace {
class CacheManagerPictures final : public ItemPictures {
public:
    void evict(qint64 itemId) override { ItemImageCacheManager::instance().evict(QString::number(itemId)); }
    void preWarm(std::map<QString, std::optional<QString>> pictures) override
    {
        fireAndForget(ItemImageCacheManager::instance().preWarm(std::move(pictures)));
    }
};
} // namespace

ItemPictures& itemPictureCache()
{
    static CacheManagerPictures pictures;
    return pictures;
}

} // namespace zarvo
