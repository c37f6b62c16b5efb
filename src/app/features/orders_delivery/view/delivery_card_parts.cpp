/*
 * Builds the small parts the delivery cards are made of: status chip, time-left pill, amount
 * badge, route line, header and date. The make functions return new widgets without a parent,
 * which the caller must place in a layout or own otherwise. DeliveryTimeLeftPill is the one part
 * with a life of its own: it works out its text and urgency from the clock at each use and
 * repaints itself every second while shown.
 */
#include "features/orders_delivery/view/delivery_card_parts.h"

#include "core/helpers/clock.h"
#include "features/orders_delivery/view/delivery_glyphs.h"
#include "features/orders_delivery/view/delivery_rules.h"
#include "features/orders_delivery/view/delivery_view_support.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/color_scheme.h"
#include "ui/layout/mirroring.h"
#include "ui/layout/text_theme.h"
#include "ui/widgets/app_chip.h"
#include "ui/widgets/app_page_header.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/color_dot.h"
#include "ui/widgets/kit_label.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QPainter>

namespace zarvo::delivery {

namespace {


// Warning and overdue take the theme's tones. Any other urgency gets a muted ink over a thin wash
// of the same ink, a little stronger in dark mode.
ChipColors pillColors(const QWidget* context, TimerUrgency urgency)
{
    const AppStatusTones tones = colors(context).tones;
    if (urgency == TimerUrgency::warning) {
        return {tones.warning.foreground, tones.warning.background};
    }
    if (urgency == TimerUrgency::overdue) {
        return {tones.danger.foreground, tones.danger.background};
    }
    const ColorScheme scheme = colorScheme(context);
    const QColor ink = scheme.onSurfaceVariantOr();
    QColor ground = ink;
    ground.setAlphaF(isDark(context) ? 0.18 : 0.10);
    return {ink, ground};
}

} // namespace

QWidget* makeStatusChip(const QWidget* context, const std::optional<QString>& statusEn, const QString& label, bool dense,
                        bool flexible)
{
    const ChipColors tone = toneColors(context, statusTone(statusEn));
    AppStatusChip::Args args;
    // A label from the caller wins; an empty one falls back to the wording for the status in the
    // page's language. The colour follows the English status either way.
    args.label = label.isEmpty() ? statusLabel(statusEn, isArabic(context)) : label;
    args.color = tone.foreground;
    args.leading = new ColorDot(tone.foreground, 6);
    args.flexible = flexible;
    if (dense) {
        args.padding = EdgeInsets::symmetric(6, 2);
    }
    auto* chip = new AppStatusChip(args);
    // Read out as the label alone, so the coloured dot adds nothing for a screen reader.
    chip->setAccessibleName(args.label);
    return chip;
}

DeliveryTimeLeftPill::DeliveryTimeLeftPill(DeliveryPeriodPtr period, bool dense, QWidget* parent)
    : QWidget(parent), m_period(std::move(period)), m_dense(dense)
{
    // Lets the card show through outside the rounded ends.
    setAttribute(Qt::WA_TranslucentBackground);
}

DeliveryTimeLeftPill::~DeliveryTimeLeftPill()
{
    // Covers a pill destroyed without a hide event before it, when the tick is still scheduled.
    if (m_tick) {
        m_tick->cancel();
    }
}

// No value means there is no slot or its end cannot be read as a time; paintEvent then uses the
// normal colours.
std::optional<TimerUrgency> DeliveryTimeLeftPill::urgency() const
{
    if (!m_period) {
        return std::nullopt;
    }
    const std::optional<qint64> d = deliveryDifferenceMicros(*m_period, clock().now());
    return d ? std::optional<TimerUrgency>(timerUrgencyFor(*d)) : std::nullopt;
}

QString DeliveryTimeLeftPill::text() const
{
    if (!m_period) {
        return {};
    }
    // Worked out anew on each call and stored nowhere, so the size and the painted text follow the
    // clock without a separate update.
    const std::optional<qint64> d = deliveryDifferenceMicros(*m_period, clock().now());
    // A slot whose end does not read as a time shows what the back-end wrote.
    return d ? timeLeftText(*d, isArabic(this)) : m_period->display.value_or(QString());
}

QSize DeliveryTimeLeftPill::sizeHint() const
{
    const QFontMetricsF metrics(textTheme(this).labelSmall().withWeight(600).tabular().font());
    const double padding = m_dense ? 6 : 8;
    // Padding on both sides, the 12 wide icon, a gap of 4, then the text. A text 40 wide gives 8 *
    // 2 + 12 + 4 + 40 = 72 by 26, or 68 by 22 when dense. paintEvent lays out with the same
    // numbers, so change both together.
    return QSize(int(std::ceil(padding * 2 + 12 + 4 + metrics.horizontalAdvance(text()))), m_dense ? 22 : 26);
}

void DeliveryTimeLeftPill::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A second show event without a hide between them must not start a second tick.
    if (!m_tick) {
        m_tick = clock().schedule(std::chrono::seconds(1), true, this, [this] {
            // The text can change width as time runs, so the layout is asked again before the
            // repaint.
            updateGeometry();
            update();
        });
    }
}

void DeliveryTimeLeftPill::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (m_tick) {
        m_tick->cancel();
        // Clearing the handle is what lets the next showEvent schedule a new tick.
        m_tick.reset();
    }
}

//  ┌─ padding ─┬ clock 12 ┬ 4 ┬ text ─┬─ padding ─┐   fully rounded, urgency colours
void DeliveryTimeLeftPill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ChipColors tone = pillColors(this, urgency().value_or(TimerUrgency::normal));
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tone.background);
    painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    const double padding = m_dense ? 6 : 8;
    const bool rtl = isRightToLeft();
    // The icon sits at the reading start. In a 72 wide right-to-left pill it spans 52 to 64 and
    // the text 8 to 48, which leaves the gap of 4.
    const QRectF icon(rtl ? width() - padding - 12 : padding, (height() - 12) / 2.0, 12, 12);
    paintStrokeIcon(painter, icon, DeliveryGlyphs::clock(), tone.foreground, 1.6);
    painter.setPen(tone.foreground);
    painter.setFont(textTheme(this).labelSmall().withWeight(600).tabular().font());
    const QRectF textBox = rtl ? QRectF(padding, 0, width() - padding * 2 - 16, height())
                               : QRectF(padding + 16, 0, width() - padding * 2 - 16, height());
    // The clock reads left to right in both languages; the "Delayed" word follows the page.
    painter.drawText(textBox, Qt::AlignVCenter | (startAlignment(rtl) | Qt::AlignAbsolute), text());
}

QWidget* makeAmountBadge(const QWidget* context, const QString& amount, AmountBadgeKind kind)
{
    const AppStatusTones tones = colors(context).tones;
    // Only money still to collect stands out; paid and plain amounts share the neutral tone.
    const ToneColors tone = kind == AmountBadgeKind::collect ? tones.warning : tones.neutral;
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    // A plain badge has no word before the amount, only the icon and the price.
    if (kind != AmountBadgeKind::plain) {
        auto* label = new KitLabel(kind == AmountBadgeKind::collect ? bilingualText(context, "Collect", "تحصيل") : bilingualText(context, "Paid", "مدفوع"),
                                   TextRole::labelSmall, [tone](const QWidget*) { return tone.foreground; });
        label->setWeight(600);
        row->addWidget(label);
    }
    // The amount takes the same tone as the word. The tone is read once, as the badge is made, and
    // copied into its parts.
    const TextStyle amountStyle = textTheme(context).labelMedium().withWeight(700).tabular().withColor(tone.foreground);
    row->addWidget(new SarPrice(SarPrice::Args{.amount = walletAmount(amount), .style = amountStyle}));
    QColor border = tone.foreground;
    border.setAlphaF(0.2);
    AppChip::Args args;
    args.label = content;
    // Paid shows a check mark; collect and plain both show the banknote.
    args.leading = new StrokeIconWidget(kind == AmountBadgeKind::paid ? AppGlyphs::checkCircle() : DeliveryGlyphs::banknote(), 14,
                                        tone.foreground);
    args.backgroundColor = tone.background;
    args.borderColor = border;
    args.padding = EdgeInsets::symmetric(8, 4);
    auto* chip = new AppChip(args);
    // Gives the word and the amount as one phrase, with the amount as it was passed in: an amount
    // of 25 to collect reads "Collect 25" in English, and a plain one just "25".
    chip->setAccessibleName((kind == AmountBadgeKind::collect ? bilingualText(context, "Collect", "تحصيل") + u' '
                             : kind == AmountBadgeKind::paid  ? bilingualText(context, "Paid", "مدفوع") + u' '
                                                              : QString())
                            + amount);
    return chip;
}

QWidget* makeRouteLine(const QWidget* context, const QString& pickup, const QString& dropoff, int maxLines)
{
    auto* box = new QWidget;
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(4);
    const auto muted = [](const QWidget* w) { return colorScheme(w).outline; };
    int row = 0;
    // Without a pickup the first line is left out and the drop-off moves up to row 0, since row
    // has not advanced.
    if (!pickup.isEmpty()) {
        grid->addWidget(new KitLabel(bilingualText(context, "From", "من"), TextRole::bodySmall, muted), row, 0, Qt::AlignTop);
        auto* from = new KitLabel(pickup, TextRole::bodySmall, muted);
        from->setElided(true);
        grid->addWidget(from, row, 1);
        ++row;
    }
    grid->addWidget(new KitLabel(bilingualText(context, "To", "إلى"), TextRole::bodySmall, muted), row, 0, Qt::AlignTop);
    auto* to = new KitLabel(dropoff, TextRole::bodyMedium);
    to->setWeight(500);
    // One line is cut with an ellipsis; more lines wrap instead.
    if (maxLines <= 1) {
        to->setElided(true);
    } else {
        to->setWordWrap(true);
        // The height cap is what limits the number of lines: at a line height of 20 and two lines
        // it is 44, where the extra 4 leaves some slack.
        to->setMaximumHeight(int(std::ceil(to->style().lineHeight() * maxLines)) + 4);
    }
    grid->addWidget(to, row, 1);
    // Gives the spare width to the addresses, so "From" and "To" stay as narrow as their words and
    // the addresses line up.
    grid->setColumnStretch(1, 1);
    return box;
}

QWidget* makeCardHeader(const StrokeIcon& icon, const QString& title, const std::optional<QString>& subtitle, QWidget* trailing)
{
    AppDetailHeaderArgs args;
    args.title = title;
    // An empty subtitle is treated like a missing one, so the header does not get a blank second
    // line.
    args.subtitle = subtitle && !subtitle->isEmpty() ? subtitle : std::nullopt;
    args.icon = icon;
    args.trailing = trailing;
    args.titleStyle = TextRole::titleSmall;
    args.titleMaxWidth = std::nullopt;
    return new AppDetailHeader(args);
}

QWidget* makeCardDate(const QString& text)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    const auto muted = [](const QWidget* w) { return colorScheme(w).outline; };
    auto* icon = new StrokeIconWidget(DeliveryGlyphs::calendar(), 14, QColor());
    layout->addWidget(icon);
    auto* label = new KitLabel(text, TextRole::labelSmall, muted);
    layout->addWidget(label);
    // The label takes its colour from a function, but the icon holds a fixed colour, so it is set
    // again from the current scheme when its scopes change.
    watchScopes(icon, [icon](int) { icon->setColor(colorScheme(icon).outline); });
    return row;
}

} // namespace zarvo::delivery
