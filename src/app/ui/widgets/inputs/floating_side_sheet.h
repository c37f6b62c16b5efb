#pragma once

// A modal shape for a floating, fixed-size panel anchored near the bottom-
// right corner of the window (the chat popover), growing out of one of its
// corners. Opens through the window's modal host like every other modal.

#include "ui/widgets/modal_host.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

namespace zarvo {

struct FloatingSideSheetType {
    double width = 0;
    double height = 0;
    // The panel's top-left lies offset.x left of the window's right edge and
    // offset.y above its bottom edge, in both directions.
    QPointF offset{};
    Qt::Alignment scaleAlignment = Qt::AlignBottom | Qt::AlignRight;

    static constexpr double kRadius = 20;
    static constexpr std::chrono::milliseconds kOpen{300};
    static constexpr std::chrono::milliseconds kClose{250};

    [[nodiscard]] QSizeF layoutModal(QSizeF available) const;
    [[nodiscard]] QPointF positionModal(QSizeF available, QSizeF panel, Qt::LayoutDirection direction) const;
    // The panel at opening progress t (0 … 1): scaled from 0.92 about the
    // scale corner (ease-out cubic), and its opacity (ease-out).
    [[nodiscard]] QRectF scaledAt(const QRectF& rest, double t) const;
    [[nodiscard]] static double opacityAt(double t);

    // Opens `panel` (taken over) on the modal host of `context`'s window.
    ModalRoute* open(QWidget* context, QWidget* panel, const QString& title) const;
};

} // namespace zarvo
