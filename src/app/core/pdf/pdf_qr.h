#pragma once

// QR codes in documents as vector modules: each dark module a filled square,
// so the code stays sharp at any print resolution.

#include <QByteArray>
#include <QColor>
#include <QRectF>

class QPainter;

namespace zarvo {

// How much of a code may be lost and still read: low (7 %) or medium (15 %).
enum class QrCorrection { low, medium };

// The modules of `data` (bytes), row by row; empty when the data does not
// fit a QR code.
struct QrModules {
    int size = 0;
    QByteArray dark; // size × size, 1 for a dark module
    [[nodiscard]] bool isDark(int x, int y) const { return dark.at(y * size + x) != 0; }
};
[[nodiscard]] QrModules qrModules(const QByteArray& data, QrCorrection correction = QrCorrection::medium);

// Paints the code filling `box` (square), no quiet zone and no text. False
// when the data does not fit a QR code (nothing painted).
bool paintQrCode(QPainter& painter, const QRectF& box, const QByteArray& data, const QColor& ink = Qt::black,
                 QrCorrection correction = QrCorrection::medium);

} // namespace zarvo
