/*
 * Loads pictures for widgets without blocking the interface and paints them cropped to rounded
 * boxes. load() asks the source for a file in a coroutine, decodes it on a worker pool through a
 * shared memory cache, and brings the image back to the widget, which repaints and emits settled.
 * A generation counter ties each result to the load that asked for it, so a late answer to an
 * earlier load is dropped. The thumb and the logo add only their sizes, their default source and
 * what they draw while there is no picture.
 */
#include "ui/widgets/app_images.h"

#include "core/helpers/async.h"
#include "core/helpers/worker_pools.h"
#include "core/state/guarded_by.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/icon_helper.h"

#include <QBuffer>
#include <QCache>
#include <QDataStream>
#include <QFile>
#include <QFutureWatcher>
#include <QImageReader>
#include <QMutex>
#include <QPainter>
#include <QPainterPath>
#include <QThreadPool>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>
#include <cmath>

namespace zarvo {

namespace {

// Pictures already decoded for the screen, by their bytes and the width they
// were decoded to: a card scrolled back in, or a second thumb of the same item,
// shows its picture again without a decode. Keyed by content, not by path, as
// the file caches rewrite a kept file in place when its address changes.
class DecodedPictures {
public:
    // One cache for all widgets and workers. A static local is initialised once even when several
    // threads arrive together.
    static DecodedPictures& instance()
    {
        static DecodedPictures pictures;
        return pictures;
    }
    // The key is 28 bytes, 8 + 8 + 8 + 4, and not the picture itself. Size and two differently
    // seeded hashes together make a mix-up of two files very unlikely, and the width keeps a small
    // decode from being served to a large box.
    static QByteArray keyOf(const QByteArray& bytes, int decodeWidth)
    {
        QByteArray key;
        QDataStream out(&key, QIODevice::WriteOnly);
        out << qint64(bytes.size()) << quint64(qHash(bytes, 0)) << quint64(qHash(bytes, 0x9e3779b97f4a7c15ULL))
            << qint32(decodeWidth);
        return key;
    }
    std::optional<QImage> find(const QByteArray& key)
    {
        // The copy is made under the lock, as another worker's insert may evict and delete the
        // cached object at any moment. Copying a QImage only shares its pixels, so the lock is
        // held briefly.
        const QMutexLocker lock(&m_mutex);
        if (const QImage* image = m_images.object(key)) {
            return *image;
        }
        return std::nullopt;
    }
    void keep(const QByteArray& key, const QImage& image)
    {
        const QMutexLocker lock(&m_mutex);
        // The cache owns the new object and counts it in KiB, at least 1: a 10 × 10 picture of 400
        // bytes would divide to 0 and never weigh on the budget.
        m_images.insert(key, new QImage(image), std::max<qsizetype>(1, image.sizeInBytes() / 1024));
    }

private:
    // In KiB: some 450 card pictures.
    static constexpr int kBudgetKiB = 32 * 1024;
    QMutex m_mutex;
    QCache<QByteArray, QImage> m_images{kBudgetKiB};
};

// PNG's own scaled read goes row by row through a per-pixel average into
// 32-bit pixels, some 40 % slower than reading the picture whole and scaling
// it once; JPEG scales while it decodes, far cheaper than a whole read.
bool scalesWhileReading(const QByteArray& format)
{
    return format == "jpeg" || format == "jpg";
}

// Runs on a worker thread and so touches no widget. It returns a null image when the file cannot
// be opened or read as a picture; a width of 0 or less means full size.
QImage decode(const QString& file, int decodeWidth)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray bytes = in.readAll();
    const QByteArray key = DecodedPictures::keyOf(bytes, decodeWidth);
    // The file has been read by now, since its content makes the key; a hit saves the decoding,
    // not the reading.
    if (std::optional<QImage> kept = DecodedPictures::instance().find(key)) {
        return *kept;
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    // Pictures are only ever scaled down; one already narrow enough keeps its own size.
    const bool narrower = decodeWidth > 0 && full.isValid() && full.width() > decodeWidth;
    const bool scaleWhileReading = narrower && scalesWhileReading(reader.format());
    if (scaleWhileReading) {
        // Keeps the proportions: 800 × 600 at a width of 200 gives 200 × 150. A flat 1000 × 2
        // would come to a height of 0, hence the floor of 1.
        reader.setScaledSize(QSize(decodeWidth, std::max(1, full.height() * decodeWidth / full.width())));
    }
    QImage image = reader.read();
    // A failed read is not kept, so the next load tries the file again.
    if (image.isNull()) {
        return image;
    }
    // Drawn as it is on every paint: premultiplied once here, never per frame.
    if (image.hasAlphaChannel() && image.format() != QImage::Format_ARGB32_Premultiplied) {
        image.convertTo(QImage::Format_ARGB32_Premultiplied);
    }
    // The width is measured again on the decoded image, as the automatic transform may have turned
    // it on its side.
    if (narrower && !scaleWhileReading && image.width() > decodeWidth) {
        image = image.scaled(decodeWidth, std::max(1, image.height() * decodeWidth / image.width()), Qt::IgnoreAspectRatio,
                             Qt::SmoothTransformation);
    }
    DecodedPictures::instance().keep(key, image);
    return image;
}

} // namespace

void paintProductMark(QPainter& p, const QRectF& box, double radius, const QColor& color)
{
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(color, 0.12));
    p.drawRoundedRect(box, radius, radius);
    const QRectF z = box.adjusted(box.width() * 0.3, box.height() * 0.3, -box.width() * 0.3, -box.height() * 0.3);
    // A box 100 wide gets a line of about 7.1; one of 20 would get 1.4 and is held at 1.5 so that
    // the mark stays legible.
    QPen pen(color, std::max(1.5, box.width() / 14));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF{z.topLeft(), z.topRight(), z.bottomLeft(), z.bottomRight()});
}

void paintLauncherLogo(QPainter& p, const QRectF& box, double radius, const QColor& ground, const QColor& onGround)
{
    const double ratio = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    // Sized in device pixels so the logo is sharp on dense screens: a box of 48 at a ratio of 1.5
    // is read at 72.
    const QSize pixels(int(std::lround(box.width() * ratio)), int(std::lround(box.height() * ratio)));
    QImageReader reader(QString::fromLatin1(kLauncherLogoResource));
    reader.setScaledSize(pixels);
    const QImage logo = reader.canRead() ? reader.read() : QImage();
    QPainterPath shape;
    shape.addRoundedRect(box, radius, radius);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setClipPath(shape);
    if (!logo.isNull()) {
        p.drawImage(box, logo);
    } else {
        p.fillPath(shape, ground);
        paintProductMark(p, box, radius, onGround);
    }
    p.restore();
}

CachedPicture::CachedPicture(std::shared_ptr<PictureSource> source, QWidget* parent)
    : QWidget(parent), m_source(std::move(source))
{
}

void CachedPicture::load(const QString& url, const QString& owner, int decodeWidth)
{
    // Marks every earlier load as outdated, even when this one has an empty address. The old image
    // is dropped too, so it cannot appear under the new address.
    const quint64 generation = ++m_generation;
    m_image = QImage();
    if (url.isEmpty()) {
        m_state = PictureState::empty;
        update();
        Q_EMIT settled();
        return; // nothing is sent for an empty address
    }
    m_state = PictureState::loading;
    update();
    // The values are passed as parameters, which the coroutine copies into its own frame. Captures
    // would belong to the lambda object, which is gone before the first wait ends.
    fireAndForget([](CachedPicture* self, std::shared_ptr<PictureSource> source, QString url, QString owner,
                     int width, quint64 generation) -> QCoro::Task<void> {
        std::optional<QString> file;
        if (source) {
            try {
                const auto fetched = co_await guardedQuietly(self, source->pictureFile(QUrl(url), owner));
                if (!fetched) {
                    co_return; // the picture went
                }
                file = *fetched;
            } catch (const std::exception&) {
                // An error from the source ends like a missing source or a missing file: in the
                // failed state below.
                file.reset();
            }
        }
        // Tested after the wait, and again after the decode, because a newer load may have started
        // in either gap; that load sets the state and emits settled itself.
        if (self->m_generation != generation) {
            co_return;
        }
        if (!file) {
            self->m_state = PictureState::failed;
            self->update();
            Q_EMIT self->settled();
            co_return;
        }
        // Decoded on a worker; the result comes back to the widget, if it is still there.
        auto* watcher = new QFutureWatcher<QImage>(self);
        // Connected before the future is set, so a quick finish is not missed. The watcher is
        // released first, since an outdated result returns early.
        QObject::connect(watcher, &QFutureWatcher<QImage>::finished, self, [self, watcher, generation] {
            watcher->deleteLater();
            if (self->m_generation != generation) {
                return;
            }
            self->m_image = watcher->result();
            self->m_state = self->m_image.isNull() ? PictureState::failed : PictureState::shown;
            self->update();
            Q_EMIT self->settled();
        });
        watcher->setFuture(QtConcurrent::run(&workers(Workers::pictures), &decode, *file, width));
    }(this, m_source, url, owner, decodeWidth, generation));
}

// Called only in the shown state, where m_image is not null.
void CachedPicture::paintPicture(QPainter& p, const QRectF& box, double radius) const
{
    QPainterPath clip;
    clip.addRoundedRect(box, radius, radius);
    p.setClipPath(clip);
    // Cover the box, keeping proportions.
    const QSizeF scaled = QSizeF(m_image.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
    // A 400 × 200 picture in a 100 × 100 box is scaled to 200 × 100 and starts 50 to the left of
    // it; the clip cuts both sides evenly.
    p.drawImage(QRectF(box.center().x() - scaled.width() / 2, box.center().y() - scaled.height() / 2, scaled.width(),
                       scaled.height()),
                m_image);
    p.setClipping(false);
}

ImageThumb::ImageThumb(Args args, QWidget* parent)
    : CachedPicture(args.source ? args.source : pictureSources().itemPictures, parent), m_args(std::move(args))
{
    setFixedSize(int(std::ceil(m_args.width)), int(std::ceil(m_args.height)));
    // Given in device pixels: a width of 134 at a ratio of 1.5 decodes to 201. An explicit
    // memCacheWidth is taken as it is.
    const int decodeWidth = m_args.memCacheWidth.value_or(int(std::ceil(m_args.width * devicePixelRatioF())));
    load(m_args.imageUrl, m_args.index, decodeWidth);
}

void ImageThumb::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box(rect());
    const double radius = m_args.radius.value_or(m_args.height * 0.15);
    if (m_state == PictureState::shown) {
        paintPicture(p, box, radius);
        return;
    }
    const ColorScheme s = colorScheme(this);
    p.setPen(Qt::NoPen);
    p.setBrush(s.surfaceContainerHighOr());
    p.drawRoundedRect(box, radius, radius);
    const double g = std::min(box.width(), box.height()) * 0.45;
    paintStrokeIcon(p, QRectF(box.center().x() - g / 2, box.center().y() - g / 2, g, g),
                    m_state == PictureState::failed ? AppGlyphs::brokenImage() : AppGlyphs::image(), s.outline);
}

TenantLogo::TenantLogo(Args args, QWidget* parent)
    : CachedPicture(args.source ? args.source : pictureSources().tenantLogos, parent), m_args(std::move(args))
{
    setFixedSize(int(std::ceil(m_args.size)), int(std::ceil(m_args.size)));
    if (m_args.fallback) {
        m_args.fallback->setParent(this);
        m_args.fallback->setGeometry(rect());
        m_args.fallback->hide();
    }
    // Connected before load(), because an empty address settles inside that call and the fallback
    // would otherwise stay hidden.
    connect(this, &CachedPicture::settled, this, [this] {
        if (m_args.fallback) {
            m_args.fallback->setVisible(showsFallback());
        }
    });
    // Decoded at twice the size whatever the screen, and the address serves as the owner as well.
    load(m_args.logoUrl, m_args.logoUrl, int(std::ceil(m_args.size * 2)));
}

bool TenantLogo::showsFallback() const
{
    return (m_state == PictureState::failed || m_state == PictureState::empty) && m_args.fallback;
}

bool TenantLogo::showsProductMark() const
{
    // Stands in while loading even when there is a fallback, which has its turn only once the load
    // has settled without a picture.
    return m_state == PictureState::loading || ((m_state == PictureState::failed || m_state == PictureState::empty) && !m_args.fallback);
}

void TenantLogo::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_state == PictureState::shown) {
        paintPicture(p, QRectF(rect()), m_args.radius);
    } else if (showsProductMark()) {
        paintProductMark(p, QRectF(rect()), m_args.radius, colorScheme(this).primary);
    }
}

} // namespace zarvo
