#pragma once

// Code 128 barcodes for documents: the symbol widths of a text (code set B,
// switching to C for runs of digits, which halves their width), drawn as
// vector bars without human-readable text.

#include <QColor>
#include <QRectF>
#include <QString>
#include <QVector>
#include <optional>

class QPainter;

namespace zarvo {

// The widths of the bars and spaces, in modules, starting with a bar: start
// symbol, data, check symbol, stop. None when the text holds a character
// Code 128 cannot carry (anything outside printable ASCII) or is empty.
[[nodiscard]] std::optional<QVector<int>> code128Modules(const QString& text);
// The symbol values behind them (start, data, check; the stop left out).
[[nodiscard]] std::optional<QVector<int>> code128Values(const QString& text);

// Paints the bars filling `box`; no quiet zone, no text.
void paintCode128(QPainter& painter, const QRectF& box, const QVector<int>& modules, const QColor& ink);

} // namespace zarvo
