#pragma once

// Paint in start/end terms and mirror in one place. A paintEvent computes its
// geometry as if the text ran left to right, then passes every rectangle and
// point through these helpers, which mirror them inside the outer width when
// the widget reads right to left. Never a scattered `width() - x`.
//
// Left-to-right islands: barcodes, SKUs, card and phone numbers, amount
// entry and the numeric keypad keep left-to-right in Arabic. Mark their
// widget with markLeftToRightIsland(); insert such values into a sentence
// wrapped in ltrIsolate().

#include <QPoint>
#include <QTextOption>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <Qt>

class QLayout;
class QWidget;

namespace zarvo {

// Whether the widget lays out and paints right to left.
[[nodiscard]] bool isRtl(const QWidget* widget);

// `rect` (laid out left to right inside `outerWidth`) mirrored when `rtl`.
[[nodiscard]] QRect rtlRect(const QRect& rect, int outerWidth, bool rtl);
[[nodiscard]] QRectF rtlRect(const QRectF& rect, qreal outerWidth, bool rtl);
// The same for a widget's own width and direction.
[[nodiscard]] QRect rtlRect(const QRect& rect, const QWidget* widget);
[[nodiscard]] QRectF rtlRect(const QRectF& rect, const QWidget* widget);
[[nodiscard]] QPointF rtlPoint(const QPointF& point, qreal outerWidth, bool rtl);
[[nodiscard]] qreal rtlX(qreal x, qreal width, qreal outerWidth, bool rtl);

// A rectangle of `width` placed at the start (or end) edge of `outer`, inset
// by `inset`, keeping the outer's top and height.
[[nodiscard]] QRectF atStart(const QRectF& outer, qreal width, qreal inset, bool rtl);
[[nodiscard]] QRectF atEnd(const QRectF& outer, qreal width, qreal inset, bool rtl);

// Alignment flags in reading-direction terms, resolved to physical ones and
// marked absolute: a painter (and a label) in an Arabic window mirrors a
// bare Qt::AlignRight back to the left, since it takes the application's
// direction.
[[nodiscard]] Qt::Alignment startAlignment(bool rtl);
[[nodiscard]] Qt::Alignment endAlignment(bool rtl);

// Keeps `widget` left to right whatever the locale above it, and marks it as
// an island for anyone inspecting the tree.
// Text whose paragraph direction follows the widget rather than its first
// strong character ("Zarvo Desk مفتوح بالفعل" is an Arabic sentence that
// starts with Latin letters): prefixed with a right-to-left or left-to-right
// mark. For labels that show a whole sentence.
[[nodiscard]] QString withBaseDirection(const QString& text, bool rtl);

// The text option a painted line needs: `alignment` made absolute by the
// reading direction, and the paragraph in that direction whatever letter
// opens it ("… USB" still ends at the left in Arabic).
[[nodiscard]] QTextOption paragraphOption(Qt::Alignment alignment, bool rtl);

// A layout's margins in start/end terms: Qt keeps a layout's left margin on
// the left in right-to-left text. The margins follow the layout's widget
// whenever its direction changes. The layout must already have its widget.
void setDirectionalMargins(QLayout* layout, int start, int top, int end, int bottom);

void markLeftToRightIsland(QWidget* widget);
[[nodiscard]] bool isLeftToRightIsland(const QWidget* widget);

} // namespace zarvo
