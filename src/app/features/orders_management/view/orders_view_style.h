#pragma once

// How the orders screens colour and paint the small recurring pieces: a tone
// as theme colours, a chip painted in place, amounts with the riyal sign.

#include "features/orders_management/domain/order_format.h"
#include "ui/layout/app_colors.h"

#include <QPainter>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <functional>

namespace zarvo {

[[nodiscard]] ChipColors toneColors(const QWidget* context, OrderTone tone);
// A line's type chip: the neutral tone for no type, else a hue of its
// first letter (so types that start alike share it), strong ink on a pale
// ground in a light theme, a light ink on a deep one in a dark theme.
[[nodiscard]] ChipColors itemTypeColors(const QWidget* context, const QString& type);
[[nodiscard]] std::optional<ChipColors> itemTypeHueColors(const QString& type, bool dark);
// Paints a rounded chip at `topLeft` (its start edge in the reading
// direction); returns its width.
double paintChip(QPainter& painter, const QWidget* context, QPointF start, const QString& text, OrderTone tone,
                 bool rtl, const QFont& font);
// An amount with two decimals ("0.00" for none).
[[nodiscard]] QString amountText(const std::optional<QString>& amount);
// Paints the amount and the riyal glyph ending at `end` (the reading end); returns the width.
double paintAmount(QPainter& painter, QPointF end, double baseline, const QString& amount, const QColor& color,
                   bool rtl, const QFont& font);
// A name in the language, else English, else the other.
[[nodiscard]] QString bilingualIn(const BilingualText& text, bool arabic);
// Calls `changed` when the widget's language or reading direction changed
// (a scope above it, or a move to another parent); not for a move that
// changes neither, so a widget is not rebuilt while it is being placed.
void watchLanguage(QWidget* widget, std::function<void()> changed);
// A text kept left to right inside a sentence.
[[nodiscard]] QString ltrIsolated(const QString& text);

} // namespace zarvo
