#pragma once

// Painters shared by the scanner surfaces.

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <optional>

class QPainter;

namespace zarvo {

// Four corner brackets: 44 along each edge from the corner, a quadratic
// curve through the corner from 14 out, stroke 4.5, round caps. With a glow
// colour the brackets are first drawn blurred (sigma 6) in it.
void paintBrackets(QPainter& painter, const QRectF& area, const QColor& color,
                   const std::optional<QColor>& glow = std::nullopt);
[[nodiscard]] QPainterPath bracketPath(const QRectF& area);

// A vertical and a horizontal line through the centre, stroke 1.5.
void paintCrosshair(QPainter& painter, const QRectF& area, const QColor& color);

// 14-wide stripes at 45°, one every 28, over a dark ground.
void paintHatch(QPainter& painter, const QRectF& area);

// Everything but the rounded window (grown by 4, radius 12) veiled.
void paintVignette(QPainter& painter, const QRectF& area, const QRectF& window);

// 44 dashes round a circle (radius: half the shorter side less 1), each
// sweeping 4.5°, starting at angle 0 pointing right, going clockwise.
void paintDashedRing(QPainter& painter, const QRectF& area, const QColor& color);

// `path` stroked (or filled) in `color` and blurred by `sigma`, as a cached
// image: glows and soft shadows.
void paintBlurredPath(QPainter& painter, const QPainterPath& path, const QColor& color, double sigma,
                      double strokeWidth = 0);


} // namespace zarvo
