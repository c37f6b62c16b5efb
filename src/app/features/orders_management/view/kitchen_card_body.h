#pragma once

// What a kitchen card draws under its header: the parent order, the
// customer with their phone, the delivery and payment chips, the driver,
// the note and the item lines, laid out for one width. Laid out from the
// start edge and mirrored for Arabic; each text keeps its own letters'
// direction. One-line texts end in "…" at their reading end when they do
// not fit; phones and quantities are never cut.

#include "core/orders/order_entity.h"
#include "features/orders_management/domain/order_format.h"
#include "ui/widgets/icon_helper.h"

#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>
#include <memory>
#include <vector>

class QPainter;
class QTextLayout;
class QWidget;

namespace zarvo {

struct KitchenBodyPiece {
    enum class Kind { text, icon, chip, badge, noteBox, divider };
    enum class Ink { onSurface, outline, info };
    Kind kind = Kind::text;
    // What it shows: "parent", "customer", "phone", "shipping", "payment",
    // "driver", "driverPhone", "note", "quantity", "item", "extras".
    QString role;
    QString full;
    // As drawn: ellipsised when a one-line text does not fit.
    QString shown;
    // Where it is drawn, in the body's coordinates (its text's ink for texts).
    QRectF box;
    QFont font;
    Ink ink = Ink::onSurface;
    OrderTone tone = OrderTone::neutral;
    StrokeIcon icon;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    // Item rows count from 0; -1 for the details above them.
    int row = -1;
    // Wrapped texts: their lines, laid out in `room` (the line width).
    std::shared_ptr<QTextLayout> lines;
    QRectF room;
};

struct KitchenBody {
    std::vector<KitchenBodyPiece> pieces;
    // Where each item row starts, in the body's coordinates.
    QList<double> rowTops;
    double height = 0;
    int width = -1;
};

// Laid out for `width` on `card` (its fonts, colours, language and direction).
[[nodiscard]] KitchenBody layoutKitchenBody(const OrderEntity& order, int width, const QWidget* card);
void paintKitchenBody(QPainter& painter, const KitchenBody& body, const QWidget* card);

// A text reads in its own letters' direction ("#ZR-1039" left to right on
// an Arabic card); one with both kinds, or none, in the card's.
[[nodiscard]] Qt::LayoutDirection readingDirectionOf(const QString& text, bool rtl);

} // namespace zarvo
