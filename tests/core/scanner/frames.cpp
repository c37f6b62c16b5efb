/*
 * Draws barcode symbols, sets them into camera-sized pictures and turns those into video frames
 * for the decoding tests. Each symbol function ends in one helper that paints modules as single
 * pixels with a white border, so scaling is left to the placing step. Placing also applies
 * rotation, shear, blur and low contrast, and gives an 8-bit grey image. The last step expects
 * that grey format, because it copies one byte per pixel into the frame.
 */
#include "frames.h"

#include <QPainter>
#include <QRandomGenerator>
#include <cstring>

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>
#include <qrencode.h>

namespace zarvo::test {

namespace {
// Asks black(x, y) for each module, with coordinates that exclude the border. The quiet border is
// added on all four sides, so a 95 by 40 matrix with quiet 11 gives a 117 by 62 image.
QImage fromMatrix(int width, int height, const std::function<bool(int, int)>& black, int quiet)
{
    QImage image(width + 2 * quiet, height + 2 * quiet, QImage::Format_Grayscale8);
    image.fill(255);
    for (int y = 0; y < height; ++y) {
        uchar* row = image.scanLine(y + quiet);
        for (int x = 0; x < width; ++x) {
            if (black(x, y)) {
                row[x + quiet] = 0;
            }
        }
    }
    return image;
}
} // namespace

QImage zxingSymbol(const QString& format, const QString& text)
{
    const ZXing::BarcodeFormat f = ZXing::BarcodeFormatFromString(format.toStdString());
    ZXing::MultiFormatWriter writer(f);
    // QR and DataMatrix symbols get their height from the encoder; other formats are asked for 40
    // rows. The writer's own margin is 0, so the border comes from fromMatrix alone.
    const bool linear = f != ZXing::BarcodeFormat::QRCode && f != ZXing::BarcodeFormat::DataMatrix;
    // Width and height 0: one pixel per module.
    const ZXing::BitMatrix matrix = writer.setMargin(0).encode(text.toStdString(), 0, linear ? 40 : 0);
    return fromMatrix(matrix.width(), matrix.height(), [&](int x, int y) { return matrix.get(x, y); }, 10);
}

QImage qrSymbol(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    // Version 0 lets the library pick the size that fits the text. The text is passed as a C
    // string, so it ends at the first zero byte.
    QRcode* code = QRcode_encodeString(utf8.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1);
    if (!code) {
        return {};
    }
    const int n = code->width;
    // The lowest bit of each byte is the module's colour; the other bits hold flags and must be
    // masked off. The code is freed only after this call has read it.
    QImage image = fromMatrix(n, n, [&](int x, int y) { return (code->data[y * n + x] & 1) != 0; }, 4);
    QRcode_free(code);
    return image;
}

// Draws 95 modules: 3 guard, 42 left, 5 centre, 42 right and 3 guard. It needs 13 digits, and the
// last is drawn as given without checking it.
QImage ean13Symbol(const QString& digits)
{
    static const char* const kL[] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                                     "0110001", "0101111", "0111011", "0110111", "0001011"};
    static const char* const kG[] = {"0100111", "0110011", "0011011", "0100001", "0011101",
                                     "0111001", "0000101", "0010001", "0001001", "0010111"};
    static const char* const kR[] = {"1110010", "1100110", "1101100", "1000010", "1011100",
                                     "1001110", "1010000", "1000100", "1001000", "1110100"};
    static const char* const kParity[] = {"LLLLLL", "LLGLGG", "LLGGLG", "LLGGGL", "LGLLGG",
                                          "LGGLLG", "LGGGLL", "LGLGLG", "LGLGGL", "LGGLGL"};
    QByteArray bits = "101";
    // The first digit has no bars of its own; it selects the L and G pattern of the next six. For
    // 4006381333931 it is 4, so LGLLGG applies to 0, 0, 6, 3, 8, 1.
    const int first = digits[0].digitValue();
    for (int i = 1; i <= 6; ++i) {
        const int d = digits[i].digitValue();
        bits += kParity[first][i - 1] == 'L' ? kL[d] : kG[d];
    }
    bits += "01010";
    for (int i = 7; i <= 12; ++i) {
        bits += kR[digits[i].digitValue()];
    }
    bits += "101";
    return fromMatrix(int(bits.size()), 40, [&](int x, int) { return bits[x] == '1'; }, 11);
}

QImage placeInFrame(const QImage& symbol, const Placement& p)
{
    QImage frame(p.frame, QImage::Format_RGB32);
    frame.fill(Qt::white);
    {
        QPainter painter(&frame);
        painter.translate(p.frame.width() / 2.0, p.frame.height() / 2.0);
        painter.rotate(p.rotationDegrees);
        QTransform shear;
        shear.shear(p.shear, 0);
        // Combining with true keeps the move and rotation already set. The symbol is sheared
        // first, then turned around its centre, then moved to the middle of the frame.
        painter.setTransform(shear, true);
        const QSizeF size(symbol.width() * p.modulePixels, symbol.height() * p.modulePixels);
        // Upright symbols are scaled without smoothing to keep module edges sharp.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, p.rotationDegrees != 0 || p.shear != 0);
        painter.drawImage(QRectF(QPointF(-size.width() / 2, -size.height() / 2), size), symbol);
    }
    QImage grey = frame.convertToFormat(QImage::Format_Grayscale8);
    if (p.blur) {
        // The blur must read unblurred pixels. Both images share data until scanLine detaches
        // grey, which leaves source as it was.
        const QImage source = grey;
        for (int y = 1; y < grey.height() - 1; ++y) {
            uchar* out = grey.scanLine(y);
            for (int x = 1; x < grey.width() - 1; ++x) {
                int sum = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    const uchar* row = source.constScanLine(y + dy);
                    sum += row[x - 1] + row[x] + row[x + 1];
                }
                // A 3 by 3 mean: two white columns beside a black one give 1530 / 9 = 170. The
                // outermost pixels have no full neighbourhood and stay unblurred.
                out[x] = uchar(sum / 9);
            }
        }
    }
    if (p.lowContrast) {
        for (int y = 0; y < grey.height(); ++y) {
            uchar* row = grey.scanLine(y);
            for (int x = 0; x < grey.width(); ++x) {
                // Squeezes 0 to 255 into 100 to 180, so black becomes 100 and white 180.
                row[x] = uchar(100 + row[x] * 80 / 255);
            }
        }
    }
    return grey;
}

QImage noiseFrame(QSize size, quint32 seed)
{
    QImage grey(size, QImage::Format_Grayscale8);
    QRandomGenerator random(seed);
    for (int y = 0; y < size.height(); ++y) {
        uchar* row = grey.scanLine(y);
        for (int x = 0; x < size.width(); ++x) {
            row[x] = uchar(random.bounded(256));
        }
    }
    return grey;
}

QVideoFrame toVideoFrame(const QImage& grey, FrameLayout layout)
{
    const QSize size = grey.size();
    const auto pixelFormat =
        layout == FrameLayout::nv12 ? QVideoFrameFormat::Format_NV12 : QVideoFrameFormat::Format_BGRA8888;
    QVideoFrame frame(QVideoFrameFormat(size, pixelFormat));
    // The plane pointers are valid only between map and unmap.
    frame.map(QVideoFrame::WriteOnly);
    if (layout == FrameLayout::nv12) {
        for (int y = 0; y < size.height(); ++y) {
            // Rows are copied one at a time because a frame's row may be longer than the picture's
            // width.
            std::memcpy(frame.bits(0) + y * frame.bytesPerLine(0), grey.constScanLine(y), size_t(size.width()));
        }
        for (int y = 0; y < size.height() / 2; ++y) {
            // NV12 stores both colour channels interleaved in one half-height plane, and 128 is
            // neutral, so the picture stays grey.
            std::memset(frame.bits(1) + y * frame.bytesPerLine(1), 128, size_t(size.width()));
        }
    } else {
        for (int y = 0; y < size.height(); ++y) {
            uchar* out = frame.bits(0) + y * frame.bytesPerLine(0);
            const uchar* in = grey.constScanLine(y);
            for (int x = 0; x < size.width(); ++x) {
                // Equal blue, green and red give grey, and the fourth byte makes the pixel opaque.
                out[4 * x] = out[4 * x + 1] = out[4 * x + 2] = in[x];
                out[4 * x + 3] = 255;
            }
        }
    }
    frame.unmap();
    return frame;
}

} // namespace zarvo::test
