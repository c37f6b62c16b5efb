#pragma once

// Where the kit's pictures come from. A picture widget never downloads or
// reads a cache itself: it asks a picture source for a local file, and the
// composition root installs the sources (over the process's file caches).

#include <QString>
#include <QUrl>
#include <memory>

#include <qcoro/qcorotask.h>

namespace zarvo {

class PictureSource {
public:
    virtual ~PictureSource() = default;
    // The local file of the picture at `url`, belonging to `owner` (an item's
    // id, or the address itself): a kept copy while it is fresh and came from
    // the same address, else a new download (a stale copy from the same
    // address when the download fails). Throws when there is neither.
    virtual QCoro::Task<QString> pictureFile(QUrl url, QString owner) = 0;
};

// The sources the kit's pictures read when a widget is given none.
struct PictureSources {
    std::shared_ptr<PictureSource> itemPictures;
    std::shared_ptr<PictureSource> tenantLogos;
    // Animations and vector icons named by an address.
    std::shared_ptr<PictureSource> icons;
};

// Replaces the installed sources; empty sources leave every picture failed.
void installPictureSources(PictureSources sources);
[[nodiscard]] const PictureSources& pictureSources();

} // namespace zarvo
