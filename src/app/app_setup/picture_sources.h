#pragma once

// The screen kit's picture sources over the process's file caches.

#include "ui/widgets/picture_source.h"

#include <functional>

namespace zarvo {

class DownloadedFileCache;

// A picture source over a download cache: an owner's pictures are kept
// under the key `keyOf` gives it.
class CachedPictureSource final : public PictureSource {
public:
    using KeyOf = std::function<QString(const QString& owner)>;
    // `cache` is asked on every call (the process's caches are made on first use).
    CachedPictureSource(std::function<DownloadedFileCache&()> cache, KeyOf keyOf);
    QCoro::Task<QString> pictureFile(QUrl url, QString owner) override;

private:
    std::function<DownloadedFileCache&()> m_cache;
    KeyOf m_keyOf;
};

// The process's animation and vector-icon cache (made on first use).
[[nodiscard]] DownloadedFileCache& iconCache();

// Item pictures from the item-picture cache (the sync engine's keys), tenant
// logos from the logo cache and icons from the icon cache, each keyed as the
// process's other users of those caches key them.
[[nodiscard]] PictureSources processPictureSources();

} // namespace zarvo
