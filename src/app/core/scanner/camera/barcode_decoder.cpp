/*
 * Reduces camera frames to 8-bit grey pictures and reads barcodes out of them with ZXing.
 * luminanceOf produces the only format that decodeLuminance accepts, so the two can be chained,
 * with a crop in between if wanted. Two small lookup functions describe where each pixel format
 * keeps its brightness or colour bytes, so the row loop needs no code per format. Camera errors
 * are also classified here from errno values. Nothing is kept between calls except one set of
 * decoder hints.
 */
#include "core/scanner/camera/barcode_decoder.h"

#include <QVideoFrame>
#include <cerrno>
#include <cstring>

// Results as UTF-8 text.
#define ZX_USE_UTF8
#include <ZXing/ReadBarcode.h>

namespace zarvo {

QString textForm(CameraErrorCode code)
{
    switch (code) {
    case CameraErrorCode::permissionDenied:
        return QStringLiteral("CameraErrorCode.permissionDenied");
    case CameraErrorCode::cameraBusy:
        return QStringLiteral("CameraErrorCode.cameraBusy");
    case CameraErrorCode::noCamera:
        return QStringLiteral("CameraErrorCode.noCamera");
    case CameraErrorCode::unsupported:
        return QStringLiteral("CameraErrorCode.unsupported");
    case CameraErrorCode::genericError:
        return QStringLiteral("CameraErrorCode.genericError");
    }
    // Reached only by a value outside the cases above; the result is a null QString.
    return {};
}

// Any value not listed, 0 included, becomes genericError, which failureFor takes as its cue to
// search the message text instead.
CameraErrorCode cameraErrorForErrno(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
        return CameraErrorCode::permissionDenied;
    case EBUSY:
        return CameraErrorCode::cameraBusy;
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return CameraErrorCode::noCamera;
    // ENOTTY is what a device returns for an ioctl it does not implement.
    case ENOTTY:
    case EINVAL:
        return CameraErrorCode::unsupported;
    default:
        return CameraErrorCode::genericError;
    }
}

namespace {

ZXing::DecodeHints hints()
{
    ZXing::DecodeHints h;
    // A symbol of any other kind is not searched for and counts as nothing found.
    h.setFormats(ZXing::BarcodeFormat::EAN13 | ZXing::BarcodeFormat::EAN8 | ZXing::BarcodeFormat::UPCA
                 | ZXing::BarcodeFormat::UPCE | ZXing::BarcodeFormat::Code128 | ZXing::BarcodeFormat::Code39
                 | ZXing::BarcodeFormat::ITF | ZXing::BarcodeFormat::QRCode | ZXing::BarcodeFormat::DataMatrix);
    h.setTryHarder(true);
    h.setTryRotate(true);
    h.setTryDownscale(true);
    return h;
}

QString formatName(ZXing::BarcodeFormat format)
{
    return QString::fromStdString(ZXing::ToString(format));
}

// UPC-A is EAN-13 with a leading zero; scanners send the 12 digits.
QString normalized(const ZXing::Result& result)
{
    QString text = QString::fromStdString(result.text());
    const auto format = result.format();
    // "0012345678905" becomes "012345678905", while "5901234123457" stays whole. The length test
    // protects a text that already has 12 digits and happens to start with 0.
    if ((format == ZXing::BarcodeFormat::UPCA || format == ZXing::BarcodeFormat::EAN13) && text.size() == 13
        && text.front() == u'0') {
        text.remove(0, 1);
    }
    return text;
}

} // namespace

BarcodeCapture decodeLuminance(const QImage& grey)
{
    BarcodeCapture capture;
    // The view below reads one byte per pixel, so another format would be misread; it gives an
    // empty capture, as a null picture does.
    if (grey.isNull() || grey.format() != QImage::Format_Grayscale8) {
        return capture;
    }
    // Built on the first call. Initialising a local static is thread-safe and the hints are only
    // read afterwards, so threads can share them.
    static const ZXing::DecodeHints decodeHints = hints();
    // The view borrows the pixels of grey without copying them. QImage pads rows to 4 bytes, so
    // the stride must be passed: a picture 638 pixels wide has rows of 640 bytes.
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                int(grey.bytesPerLine()));
    // One code a picture: the several-codes search of this zxing release
    // asserts on linear codes found in a downscaled copy.
    const ZXing::Result result = ZXing::ReadBarcode(view, decodeHints);
    if (result.isValid()) {
        capture.barcodes.append(DetectedBarcode{normalized(result), formatName(result.format())});
    }
    return capture;
}

namespace {

// Byte positions of red, green and blue in one 4-byte pixel.
struct RgbLayout {
    int r, g, b;
};

// The format names list the channels in memory order: in ARGB8888 alpha is byte 0, so red, green
// and blue are bytes 1, 2 and 3.
std::optional<RgbLayout> rgbLayout(QVideoFrameFormat::PixelFormat format)
{
    switch (format) {
    case QVideoFrameFormat::Format_ARGB8888:
    case QVideoFrameFormat::Format_ARGB8888_Premultiplied:
    case QVideoFrameFormat::Format_XRGB8888:
        return RgbLayout{1, 2, 3};
    case QVideoFrameFormat::Format_BGRA8888:
    case QVideoFrameFormat::Format_BGRA8888_Premultiplied:
    case QVideoFrameFormat::Format_BGRX8888:
        return RgbLayout{2, 1, 0};
    case QVideoFrameFormat::Format_ABGR8888:
    case QVideoFrameFormat::Format_XBGR8888:
        return RgbLayout{3, 2, 1};
    case QVideoFrameFormat::Format_RGBA8888:
    case QVideoFrameFormat::Format_RGBX8888:
        return RgbLayout{0, 1, 2};
    default:
        return std::nullopt;
    }
}

// Where the luminance byte of each pixel sits: first byte offset and the
// distance between pixels.
struct LumaLayout {
    int offset;
    int pixelStride;
};

std::optional<LumaLayout> lumaLayout(QVideoFrameFormat::PixelFormat format)
{
    switch (format) {
    case QVideoFrameFormat::Format_YUV420P:
    case QVideoFrameFormat::Format_YUV422P:
    case QVideoFrameFormat::Format_YV12:
    case QVideoFrameFormat::Format_NV12:
    case QVideoFrameFormat::Format_NV21:
    case QVideoFrameFormat::Format_IMC1:
    case QVideoFrameFormat::Format_IMC2:
    case QVideoFrameFormat::Format_IMC3:
    case QVideoFrameFormat::Format_IMC4:
    case QVideoFrameFormat::Format_Y8:
        // These formats hold luminance alone in plane 0, one byte per pixel, so whole rows can be
        // copied.
        return LumaLayout{0, 1};
    // 16-bit little-endian luminance: its high byte.
    case QVideoFrameFormat::Format_Y16:
    case QVideoFrameFormat::Format_P010:
    case QVideoFrameFormat::Format_P016:
    case QVideoFrameFormat::Format_YUV420P10:
        return LumaLayout{1, 2};
    case QVideoFrameFormat::Format_YUYV:
        // Two pixels share the bytes Y U Y V, so luminance sits at 0, 2, 4 and so on; in UYVY it
        // sits at 1, 3, 5.
        return LumaLayout{0, 2};
    case QVideoFrameFormat::Format_UYVY:
        return LumaLayout{1, 2};
    case QVideoFrameFormat::Format_AYUV:
    case QVideoFrameFormat::Format_AYUV_Premultiplied:
        return LumaLayout{1, 4};
    default:
        return std::nullopt;
    }
}

} // namespace

QImage luminanceOf(const QVideoFrame& source)
{
    if (!source.isValid()) {
        return {};
    }
    // map() is not const, so a second handle is mapped; it shares the frame's data and copies no
    // pixels.
    QVideoFrame frame = source;
    const auto format = frame.pixelFormat();
    const auto luma = lumaLayout(format);
    const auto rgb = rgbLayout(format);
    if (luma || rgb) {
        // The pixels are readable only between map() and unmap(), so each return below has to
        // unmap first.
        if (!frame.map(QVideoFrame::ReadOnly)) {
            return {};
        }
        const int width = frame.width();
        const int height = frame.height();
        QImage grey(width, height, QImage::Format_Grayscale8);
        const uchar* bits = frame.bits(0);
        const int stride = frame.bytesPerLine(0);
        if (!bits || grey.isNull()) {
            frame.unmap();
            return {};
        }
        for (int y = 0; y < height; ++y) {
            // The stride can exceed the visible row because of padding. Multiplying in qsizetype
            // keeps the offset from overflowing int.
            const uchar* row = bits + qsizetype(y) * stride;
            uchar* out = grey.scanLine(y);
            if (luma && luma->pixelStride == 1) {
                std::memcpy(out, row, size_t(width));
            } else if (luma) {
                const uchar* p = row + luma->offset;
                for (int x = 0; x < width; ++x, p += luma->pixelStride) {
                    out[x] = *p;
                }
            } else {
                // The weights add up to 1024, so the shift by 10 divides by their sum: white stays
                // 255, and pure red gives 306 * 255 >> 10 = 76.
                const uchar* p = row;
                for (int x = 0; x < width; ++x, p += 4) {
                    // Integer BT.601 weights.
                    out[x] = uchar((306 * p[rgb->r] + 601 * p[rgb->g] + 117 * p[rgb->b]) >> 10);
                }
            }
        }
        frame.unmap();
        return grey;
    }
    // Formats in neither table are left to Qt's own conversion, which does its own mapping.
    const QImage image = frame.toImage();
    return image.isNull() ? QImage() : image.convertToFormat(QImage::Format_Grayscale8);
}

} // namespace zarvo
