#pragma once

#include "core/scanner/camera/barcode_capture.h"

#include <QImage>
#include <QObject>
#include <QVideoFrame>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace zarvo {

// Decodes camera frames on one worker thread without ever holding up the
// camera or the screen: at most one frame waits while another is decoded,
// and a newer frame replaces the waiting one (the replaced one is counted as
// dropped). The UI thread only hands over a reference to the frame; reading
// its luminance and decoding happen on the worker. Captures come back on the
// thread the pipeline lives on, as `decoded`.
class FrameDecodePipeline : public QObject {
    Q_OBJECT
public:
    using Decoder = std::function<BarcodeCapture(const QImage& grey)>;

    explicit FrameDecodePipeline(Decoder decoder = {}, QObject* parent = nullptr);
    // Waits for the frame being decoded, if any, and ends the worker.
    ~FrameDecodePipeline() override;

    void submit(const QVideoFrame& frame);
    // Decodes only the part of each picture under the region's window; none:
    // the whole picture. Applies from the next frame taken up.
    void setRegion(std::optional<ScanRegion> region);

    struct Counters {
        quint64 submitted = 0;
        quint64 decoded = 0;
        quint64 dropped = 0;
        bool pending = false;
        bool busy = false;
    };
    [[nodiscard]] Counters counters() const;

Q_SIGNALS:
    // A capture with at least one code.
    void decoded(const zarvo::BarcodeCapture& capture);
    // A frame that could not be read.
    void decodeFailed(const zarvo::CameraFailure& failure);

private:
    void run();

    Decoder m_decoder;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::optional<QVideoFrame> m_pending;
    std::optional<ScanRegion> m_region;
    bool m_busy = false;
    bool m_stopping = false;
    Counters m_counters;
    std::thread m_worker;
};

} // namespace zarvo
