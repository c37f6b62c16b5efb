/*
 * Answers each request for a picture from a byte-bounded cache, and starts a fetch when the cache
 * has nothing to give. The asked, pending and failed records decide whether a miss waits, gives up
 * or fetches. A fetch finds the file, decodes it in a worker pool, then stores the result and
 * signals the item. Changing the side empties all of these and raises the generation, so late
 * results for the old size are dropped.
 */
#include "features/till_catalog/view/item_thumbnails.h"

#include "core/helpers/async.h"
#include "core/state/guarded_by.h"
#include "ui/widgets/picture_source.h"
#include "core/helpers/worker_pools.h"

#include <QImageReader>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

namespace zarvo {

namespace {

// Pictures kept decoded, by their bytes: a few screens of cards.
constexpr int kCacheBytes = 48 * 1024 * 1024;

QImage decodeSquare(const QString& file, int side)
{
    QImageReader reader(file);
    reader.setAutoTransform(true);
    // A square is covered whichever way the picture is later rotated: 800 by 400 for side 80 is
    // decoded at 160 by 80.
    const QSize full = reader.size();
    if (full.isValid() && side > 0) {
        // Decoded just large enough to cover the square it fills.
        reader.setScaledSize(full.scaled(QSize(side, side), Qt::KeepAspectRatioByExpanding));
    }
    return reader.read();
}

template <class T>
QCoro::Task<T> thumbnailFinished(QFuture<T> future)
{
    co_return co_await future;
}

} // namespace

ItemThumbnails::ItemThumbnails(std::shared_ptr<PictureSource> source, int side, QObject* parent)
    : QObject(parent), m_source(std::move(source)), m_side(side)
{
    m_images.setMaxCost(kCacheBytes);
}

ItemThumbnails::~ItemThumbnails() = default;

void ItemThumbnails::setSide(int side)
{
    if (side == m_side) {
        return;
    }
    m_side = side;
    m_images.clear();
    m_asked.clear();
    m_failed.clear();
    m_pending.clear();
    ++m_generation;
}

// The pointer belongs to the cache, so use it at once and don't keep it. A failed item stays null
// until its address or the side changes.
const QImage* ItemThumbnails::picture(qint64 itemId, const QString& url)
{
    if (url.isEmpty()) {
        return nullptr;
    }
    const auto asked = m_asked.constFind(itemId);
    if (asked != m_asked.constEnd() && *asked == url) {
        if (m_failed.contains(itemId) || m_pending.contains(itemId)) {
            return nullptr;
        }
        if (const QImage* image = m_images.object(itemId)) {
            return image;
        }
        // Pushed out of the cache by later pictures: fetched again.
        fetch(itemId, url);
        return nullptr;
    }
    m_images.remove(itemId);
    m_failed.remove(itemId);
    m_pending.remove(itemId);
    m_asked.insert(itemId, url);
    fetch(itemId, url);
    return nullptr;
}

void ItemThumbnails::fetch(qint64 itemId, QString url)
{
    ++m_requests;
    m_pending.insert(itemId);
    std::shared_ptr<PictureSource> source = m_source;
    // State goes in as parameters, not captures: the lambda object is gone while the coroutine is
    // still suspended.
    fireAndForget([](ItemThumbnails* self, std::shared_ptr<PictureSource> source, qint64 itemId, QString url, int side,
                     quint64 generation) -> QCoro::Task<void> {
        QImage image;
        if (source) {
            try {
                const QString file = co_await guardedBy(self, source->pictureFile(QUrl(url), QString::number(itemId)));
                image = co_await guardedBy(self, thumbnailFinished(QtConcurrent::run(&workers(Workers::pictures), &decodeSquare, file, side)));
            } catch (const std::exception&) {
                image = QImage(); // no picture: the card keeps its placeholder
            }
        }
        // A stale result touches nothing, since the pending mark may belong to a newer request.
        if (generation != self->m_generation || self->m_asked.value(itemId) != url) {
            co_return;
        }
        self->m_pending.remove(itemId);
        if (image.isNull()) {
            self->m_failed.insert(itemId);
        } else {
            // QCache drops an entry that costs more than its limit, so the cost is capped at that
            // limit.
            const int bytes = int(std::min<qsizetype>(image.sizeInBytes(), kCacheBytes));
            self->m_images.insert(itemId, new QImage(std::move(image)), bytes);
        }
        Q_EMIT self->arrived(itemId);
    }(this, std::move(source), itemId, std::move(url), m_side, m_generation));
}

} // namespace zarvo
