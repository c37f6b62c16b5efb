/*
 * Turns tones, type names, amounts and bilingual texts into the colours, strings and painted
 * pieces that order widgets use. Colours are looked up from the context widget on each call, so a
 * repaint after a theme change picks up the new ones. The paint functions draw at a given point
 * and return the width they took, which lets a caller place the next piece beside it.
 * watchLanguage is the one part that keeps state between calls, shared by its notice handler and
 * the deferred check.
 */
#include "features/orders_management/view/orders_view_style.h"

#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_values.h"

#include <QFontMetricsF>
#include <cmath>
#include <QPainterPath>

namespace zarvo {

ChipColors toneColors(const QWidget* context, OrderTone tone)
{
    const AppStatusTones& tones = colors(context).tones;
    const auto of = [](const ToneColors& t) { return ChipColors{t.foreground, t.background}; };
    switch (tone) {
    case OrderTone::warning:
        return of(tones.warning);
    case OrderTone::info:
        return of(tones.info);
    case OrderTone::success:
        return of(tones.success);
    case OrderTone::danger:
        return of(tones.danger);
    case OrderTone::accent:
        return of(tones.accent);
    case OrderTone::brand:
        return of(tones.brand);
    case OrderTone::neutral:
        return of(tones.neutral);
    case OrderTone::outline:
        break;
    }
    // Outline leaves the switch to end here, as would a value outside the listed cases; the
    // transparent ground lets whatever lies behind the chip show through.
    return ChipColors{colorScheme(context).outline, Qt::transparent};
}

std::optional<ChipColors> itemTypeHueColors(const QString& type, bool dark)
{
    if (type.isEmpty()) {
        return std::nullopt;
    }
    // The large step puts neighbouring letters far apart on the colour wheel: "A" (65) gives
    // 8938.02, which is 298.02 degrees or 0.828, while "B" (66) gives 75.53 degrees or 0.210. Case
    // counts, since "a" has another code than "A".
    const double hue = std::fmod(double(type.at(0).unicode()) * 137.508, 360.0) / 360.0;
    if (dark) {
        return ChipColors{QColor::fromHslF(float(hue), 0.9f, 0.78f), QColor::fromHslF(float(hue), 0.45f, 0.2f)};
    }
    return ChipColors{QColor::fromHslF(float(hue), 0.6f, 0.4f), QColor::fromHslF(float(hue), 0.4f, 0.93f)};
}

ChipColors itemTypeColors(const QWidget* context, const QString& type)
{
    const std::optional<ChipColors> hued = itemTypeHueColors(type, isDark(context));
    return hued ? *hued : toneColors(context, OrderTone::neutral);
}

double paintChip(QPainter& painter, const QWidget* context, QPointF start, const QString& text, OrderTone tone,
                 bool rtl, const QFont& font)
{
    const ChipColors chip = toneColors(context, tone);
    const QFontMetricsF metrics(font);
    // The text is centred in the box, so the extra 16 and 6 become 8 at each side and 3 above and
    // below.
    const double width = metrics.horizontalAdvance(text) + 16;
    const double height = metrics.height() + 6;
    const QRectF box(rtl ? start.x() - width : start.x(), start.y(), width, height);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(box, 7, 7);
    painter.fillPath(path, chip.background);
    painter.setPen(chip.foreground);
    painter.setFont(font);
    painter.drawText(box, Qt::AlignCenter, text);
    painter.restore();
    return width;
}

QString amountText(const std::optional<QString>& amount)
{
    const std::optional<QString> formatted = formatServerPrice(amount);
    return formatted && !formatted->isEmpty() ? *formatted : QStringLiteral("0.00");
}

double paintAmount(QPainter& painter, QPointF end, double baseline, const QString& amount, const QColor& color,
                   bool rtl, const QFont& font)
{
    // The kit's price, drawn from the `end` edge back so the amount hugs
    // the card's end, on the line whose baseline is given.
    const QFontMetricsF metrics(font);
    // Measured by the same kit class that paints, so the box and the drawn price agree. In
    // right-to-left the end is the left edge and the box grows rightwards from it.
    const double width = SarPrice::paintedWidth(amount, font);
    const QRectF box(rtl ? end.x() : end.x() - width, baseline - metrics.ascent(), width, metrics.height());
    SarPrice::paint(painter, box, amount, font, color, rtl ? Qt::RightToLeft : Qt::LeftToRight);
    return width;
}

QString bilingualIn(const BilingualText& text, bool arabic)
{
    const QString& wanted = arabic ? text.ar : text.en;
    if (!wanted.isEmpty()) {
        return wanted;
    }
    return !text.en.isEmpty() ? text.en : text.ar;
}

void watchLanguage(QWidget* widget, std::function<void()> changed)
{
    auto last = std::make_shared<QString>(zarvo::locale(widget) + (widget->isRightToLeft() ? u'r' : u'l'));
    auto scheduled = std::make_shared<bool>(false);
    watchScopes(widget, [widget, last, scheduled, changed = std::move(changed)](int) {
        // Several notices before the event loop runs again lead to one check.
        if (*scheduled) {
            return;
        }
        // Rebuilt after the notice has gone round: widgets are not made or
        // deleted while the scopes notify them.
        *scheduled = true;
        // The widget is the call's context, so a check still queued when the widget is destroyed
        // is dropped. The flag is cleared before `changed` runs, so a notice raised by the rebuild
        // can queue another check.
        QMetaObject::invokeMethod(
            widget,
            [widget, last, scheduled, changed] {
                *scheduled = false;
                const QString now = zarvo::locale(widget) + (widget->isRightToLeft() ? u'r' : u'l');
                if (now != *last) {
                    *last = now;
                    changed();
                }
            },
            Qt::QueuedConnection);
    });
}

// The closing U+202C ends the embedding, so text joined after it keeps its own direction.
QString ltrIsolated(const QString& text)
{
    // A left-to-right embedding: Qt's text layout keeps a leading "+" of a
    // phone number with its digits this way in an Arabic line.
    return QChar(0x202A) + text + QChar(0x202C);
}

} // namespace zarvo
