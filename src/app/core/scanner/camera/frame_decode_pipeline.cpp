/*
 * Passes camera frames to a worker thread through a slot for one frame, and sends results back to
 * the pipeline's own thread by queued calls. submit() fills the slot and wakes the worker; run()
 * empties it, extracts the grey picture, crops it to the scan region and decodes it. The mutex
 * guards the slot, region, flags and counters, and is not held during the slow work.
 */
#include "core/scanner/camera/frame_decode_pipeline.h"

#include "core/scanner/camera/barcode_decoder.h"

#include <QMetaObject>

#include <algorithm>

namespace zarvo {

QRect scanRegionInPicture(const ScanRegion& region, QSize picture)
{
    if (picture.isEmpty() || region.view.isEmpty() || region.window.isEmpty()) {
        return {};
    }
    // Cover: one scale for both sides, the overflow split evenly.
    const double scale = std::max(region.view.width() / picture.width(), region.view.height() / picture.height());
    const QPointF offset((region.view.width() - picture.width() * scale) / 2,
                         (region.view.height() - picture.height() * scale) / 2);
    // Example: a 200x100 picture in a 200x200 view has scale 2 and offset (-100, 0), so a 100x100
    // window at (50, 50) becomes 50x50 at (75, 25).
    const QRectF inPicture((region.window.topLeft() - offset) / scale, region.window.size() / scale);
    // Rounds outwards to keep partly covered pixels, then trims to the picture; a window wholly
    // outside gives an empty rectangle.
    return inPicture.toAlignedRect().intersected(QRect(QPoint(0, 0), picture));
}

FrameDecodePipeline::FrameDecodePipeline(Decoder decoder, QObject* parent)
    : QObject(parent), m_decoder(decoder ? std::move(decoder) : Decoder(&decodeLuminance))
{
    m_worker = std::thread([this] { run(); });
}

FrameDecodePipeline::~FrameDecodePipeline()
{
    {
        const std::lock_guard lock(m_mutex);
        // Set under the mutex, so the worker cannot test the flag and then sleep through the
        // wake-up.
        m_stopping = true;
        m_pending.reset();
    }
    m_wake.notify_all();
    m_worker.join();
}

void FrameDecodePipeline::setRegion(std::optional<ScanRegion> region)
{
    const std::lock_guard lock(m_mutex);
    m_region = std::move(region);
}

void FrameDecodePipeline::submit(const QVideoFrame& frame)
{
    {
        const std::lock_guard lock(m_mutex);
        ++m_counters.submitted;
        // Three frames submitted during one decode leave the third waiting: submitted grows by 3,
        // dropped by 2.
        if (m_pending) {
            ++m_counters.dropped;
        }
        m_pending = frame;
    }
    m_wake.notify_one();
}

FrameDecodePipeline::Counters FrameDecodePipeline::counters() const
{
    const std::lock_guard lock(m_mutex);
    Counters out = m_counters;
    out.pending = m_pending.has_value();
    out.busy = m_busy;
    return out;
}

void FrameDecodePipeline::run()
{
    for (;;) {
        QVideoFrame frame;
        std::optional<ScanRegion> region;
        {
            std::unique_lock lock(m_mutex);
            // The condition is tested before sleeping, so a frame that arrived during decoding is
            // taken up at once.
            m_wake.wait(lock, [this] { return m_stopping || m_pending.has_value(); });
            if (m_stopping) {
                return;
            }
            frame = std::move(*m_pending);
            m_pending.reset();
            region = m_region;
            m_busy = true;
        }
        QImage grey = luminanceOf(frame);
        // The grey picture is a separate copy, so the worker gives up its hold on the camera
        // buffer before decoding.
        frame = QVideoFrame();
        std::optional<BarcodeCapture> capture;
        if (!grey.isNull()) {
            // A code outside the window is not looked for at all.
            const QRect part = region ? scanRegionInPicture(*region, grey.size()) : grey.rect();
            // An empty region gives an empty capture, which is silent; only an unreadable frame
            // leaves capture unset and ends in decodeFailed.
            capture = part.isEmpty() ? BarcodeCapture{} : m_decoder(part == grey.rect() ? grey : grey.copy(part));
        }
        // Queued to this object's thread; dropped by Qt if the pipeline is
        // gone by then.
        if (!capture) {
            QMetaObject::invokeMethod(
                this,
                [this] {
                    Q_EMIT decodeFailed(CameraFailure{CameraErrorCode::unsupported,
                                                      QStringLiteral("The camera frame could not be read")});
                },
                Qt::QueuedConnection);
        } else if (!capture->barcodes.isEmpty()) {
            QMetaObject::invokeMethod(
                this, [this, result = *capture] { Q_EMIT decoded(result); }, Qt::QueuedConnection);
        }
        // Counted once its result is on its way: a frame counted as decoded
        // has nothing more to deliver.
        const std::lock_guard lock(m_mutex);
        m_busy = false;
        ++m_counters.decoded;
    }
}

} // namespace zarvo
