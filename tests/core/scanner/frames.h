#pragma once

// Camera frames made in the test: barcodes drawn by zxing's writer, QR codes
// by libqrencode, EAN-13 bars drawn from their digit tables (so that a wrong
// check digit can be printed), placed in a 1280 × 720 picture and handed
// over as NV12 or RGB video frames.

#include <QImage>
#include <QString>
#include <QVideoFrame>

namespace zarvo::test {

// Black modules on white, one pixel per module, with a quiet zone.
QImage zxingSymbol(const QString& format, const QString& text);
QImage qrSymbol(const QString& text);
// EAN-13 bars for 13 digits as given, check digit included, right or wrong.
QImage ean13Symbol(const QString& digits);

struct Placement {
    double modulePixels = 4;
    double rotationDegrees = 0;
    double shear = 0;        // horizontal shear, a tilted print
    bool blur = false;       // about one pixel of blur
    bool lowContrast = false;
    QSize frame{1280, 720};
};

// The symbol scaled and placed in the centre of a grey picture.
QImage placeInFrame(const QImage& symbol, const Placement& placement);
QImage noiseFrame(QSize size, quint32 seed);

enum class FrameLayout { nv12, bgra };
QVideoFrame toVideoFrame(const QImage& grey, FrameLayout layout);

} // namespace zarvo::test
