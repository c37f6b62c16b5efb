#pragma once

#include <QString>
#include <map>
#include <optional>

namespace zarvo {

// Where the sync engine sends item pictures: a removal of one item's cached
// picture, and the addresses to download ahead of time. Neither is waited for.
class ItemPictures {
public:
    virtual ~ItemPictures() = default;
    virtual void evict(qint64 itemId) = 0;
    virtual void preWarm(std::map<QString, std::optional<QString>> pictures) = 0;
};

// The process's item picture cache (ItemImageCacheManager).
ItemPictures& itemPictureCache();

} // namespace zarvo
