/*
 * Paints the picture a pretend camera shows: a dark diagonal gradient and, when asked, a light
 * card carrying dark bars. Sizes follow the requested image size and bar widths follow the bar's
 * index, so the same arguments give the same picture on every call.
 */
#include "still_camera.h"

#include <QLinearGradient>
#include <QPainter>

namespace zarvo::gallery {

QImage cameraScene(QSize size, bool withCard)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient room(0, 0, size.width(), size.height());
    room.setColorAt(0, QColor(0x3A, 0x40, 0x4A));
    room.setColorAt(1, QColor(0x17, 0x1B, 0x22));
    p.fillRect(image.rect(), room);
    if (!withCard) {
        return image;
    }
    const QRectF card(size.width() * 0.28, size.height() * 0.36, size.width() * 0.44, size.height() * 0.26);
    p.setBrush(QColor(0xE8, 0xE6, 0xE0));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(card, 10, 10);
    p.setBrush(QColor(0x22, 0x22, 0x22));
    double x = card.left() + card.width() * 0.12;
    int i = 0;
    while (x < card.right() - card.width() * 0.12) {
        // Widths run 1.5, 3.5, 5.5, 2.5, 4.5 and gaps 2, 5, 4, 3, then repeat, which looks uneven
        // without a random source.
        const double w = 1.5 + (i * 7 % 5);
        p.drawRect(QRectF(x, card.top() + card.height() * 0.2, w, card.height() * 0.55));
        x += w + 2 + (i * 3 % 4);
        ++i;
    }
    return image;
}

} // namespace zarvo::gallery
