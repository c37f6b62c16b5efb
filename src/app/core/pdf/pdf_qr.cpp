/*
 * Encodes bytes as a QR code with libqrencode and paints the result as one filled vector path.
 * qrModules copies the library's symbol into a plain grid, and paintQrCode turns that grid into
 * rectangles. A size of 0 is the single failure signal between them, for empty data as well as for
 * data that cannot be encoded.
 */
#include "core/pdf/pdf_qr.h"

#include <QPainter>
#include <QPainterPath>

#include <qrencode.h>

namespace zarvo {

QrModules qrModules(const QByteArray& data, QrCorrection correction)
{
    QrModules out;
    if (data.isEmpty()) {
        return out;
    }
    // Version 0 lets the library pick the smallest symbol that holds the data.
    QRcode* code = QRcode_encodeData(int(data.size()), reinterpret_cast<const unsigned char*>(data.constData()), 0,
                                     correction == QrCorrection::low ? QR_ECLEVEL_L : QR_ECLEVEL_M);
    if (!code) {
        return out;
    }
    out.size = code->width;
    out.dark.resize(qsizetype(code->width) * code->width);
    for (int i = 0; i < code->width * code->width; ++i) {
        // Only the lowest bit of a libqrencode byte tells dark from light; the others describe the
        // module's role and are masked off.
        out.dark[i] = char(code->data[i] & 1);
    }
    QRcode_free(code);
    return out;
}

bool paintQrCode(QPainter& painter, const QRectF& box, const QByteArray& data, const QColor& ink,
                 QrCorrection correction)
{
    const QrModules modules = qrModules(data, correction);
    if (modules.size == 0) {
        return false;
    }
    // The shorter side sets the module size, which keeps modules square: 21 modules in a 42 × 60
    // box are 2 units each, and the code fills the top left 42 × 42.
    const double unit = std::min(box.width(), box.height()) / modules.size;
    // One rectangle per run of dark modules in a row: fewer path elements,
    // and no hairline seams between neighbours.
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (int y = 0; y < modules.size; ++y) {
        int x = 0;
        while (x < modules.size) {
            if (!modules.isDark(x, y)) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < modules.size && modules.isDark(x, y)) {
                ++x;
            }
            path.addRect(QRectF(box.left() + start * unit, box.top() + y * unit, (x - start) * unit, unit));
        }
    }
    painter.save();
    // Without antialiasing the module edges are not blended into grey; save and restore keep this
    // setting from leaking into the caller's painter.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillPath(path, ink);
    painter.restore();
    return true;
}

} // namespace zarvo
