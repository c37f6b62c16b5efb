/*
 * Builds the views for collecting a sale's tenders one after another: a centred frame for the step
 * at hand, a row for each tender and a line of numbered dots. The frame and the row set up their
 * child widgets once in the constructor, from the values passed in, and have no way here to change
 * them later, so a new status calls for a new view. The row's box and the dots are painted by hand
 * and read the theme again on each paint.
 */
#include "features/till/view/collection_step_views.h"

#include "features/till/view/checkout_texts.h"
#include "features/till/view/checkout_widgets.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/app_colors.h"
#include "ui/layout/color_scheme.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/glyph_badge.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/money_glyphs.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace zarvo {

// Takes over the widgets handed in through the args by making itself their parent. The visual and
// the footer may be null, but each entry in the actions is used unchecked and must be a real
// widget. The body reads m_args throughout, because args has already been moved from.
CollectionStepFrame::CollectionStepFrame(Args args, QWidget* parent) : QWidget(parent), m_args(std::move(args))
{
    setObjectName(QStringLiteral("step-") + m_args.kind);
    const bool compact = m_args.compact;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(compact ? 0 : 24, compact ? 0 : 24, compact ? 0 : 24, compact ? 0 : 24);
    column->setSpacing(10);
    // This stretch and the equal one after the actions centre the content vertically between them.
    // The footer is added after the second, which keeps it at the bottom edge.
    column->addStretch(1);
    auto* label = new KitLabel(m_args.stepLabel.toUpper(), compact ? TextRole::labelSmall : TextRole::labelMedium,
                               [](const QWidget* w) { return colorScheme(w).onSurfaceVariantOr(); }, this);
    // This style replaces the role given to the label above, so the compact size comes from here:
    // one less than labelMedium, not the size of labelSmall.
    TextStyle labelStyle = textTheme(this).labelMedium().withWeight(600);
    labelStyle.letterSpacing = 1;
    if (compact) {
        labelStyle.size -= 1;
    }
    label->setStyleOverride(labelStyle);
    label->setAlignment(Qt::AlignCenter);
    column->addWidget(label);
    if (m_args.visual) {
        m_args.visual->setParent(this);
        column->addWidget(m_args.visual, 0, Qt::AlignHCenter);
    }
    // Copied into a local so that the colour callback holds its own value and not a pointer to the
    // frame. An invalid colour means the theme's, looked up through the widget the callback
    // receives; the subtitle works the same way.
    const QColor titleColor = m_args.titleColor;
    auto* title = new KitLabel(m_args.title, compact ? TextRole::headlineSmall : TextRole::titleLarge,
                               [titleColor](const QWidget* w) { return titleColor.isValid() ? titleColor : colorScheme(w).onSurface; },
                               this);
    title->setObjectName(QStringLiteral("stepTitle"));
    title->setWeight(700);
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    column->addWidget(title);
    // The amount is optional, and a zero amount that is set still shows.
    if (m_args.amount) {
        auto* amount = sarPriceView(*m_args.amount, TextRole::headlineMedium, compact ? 800 : 700, {}, this);
        amount->setObjectName(QStringLiteral("stepAmount"));
        column->addWidget(amount, 0, Qt::AlignHCenter);
    }
    if (!m_args.subtitle.isEmpty()) {
        const QColor subtitleColor = m_args.subtitleColor;
        auto* subtitle = new KitLabel(m_args.subtitle, compact ? TextRole::bodySmall : TextRole::bodyMedium,
                                      [subtitleColor](const QWidget* w) {
                                          return subtitleColor.isValid() ? subtitleColor : colorScheme(w).onSurfaceVariantOr();
                                      },
                                      this);
        subtitle->setObjectName(QStringLiteral("stepSubtitle"));
        subtitle->setLineHeight(1.5);
        subtitle->setAlignment(Qt::AlignCenter);
        subtitle->setWordWrap(true);
        column->addWidget(subtitle);
    }
    for (QWidget* action : m_args.actions) {
        action->setParent(this);
        column->addWidget(action);
    }
    column->addStretch(1);
    if (m_args.footer) {
        m_args.footer->setParent(this);
        column->addWidget(m_args.footer, 0, Qt::AlignHCenter);
    }
}

// The status is used twice: here for the icon and the indicator, and in paintEvent() for the box
// behind them. The icon colours and the method's language are fixed at construction.
CollectionTenderStep::CollectionTenderStep(const TenderEntity& tender, CollectionRowStatus status, QString subtitle,
                                           QWidget* parent)
    : QWidget(parent), m_status(status)
{
    setObjectName(QStringLiteral("collectionRow"));
    const AppColors palette = colors(this);
    const ColorScheme scheme = colorScheme(this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(12);
    // Whatever is not a card gets the money bag and the success colour, whatever its method is
    // called.
    const bool card = tender.isCard();
    QColor iconFg = card ? scheme.primary : palette.success;
    QColor iconBg = withAlpha(iconFg, 0.08);
    // A finished tender turns to the success colour even when it is a card, so a done card row no
    // longer shows the primary colour.
    if (status == CollectionRowStatus::done) {
        iconFg = palette.success;
        iconBg = withAlpha(palette.success, 0.12);
    }
    row->addWidget(new GlyphBadge(card ? MoneyGlyphs::creditCard() : MoneyGlyphs::moneyBag(), 36, 18, iconFg, iconBg, 10, this));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto* method = new KitLabel(textIn(this, posTenderMethodLabel(tender.method)), TextRole::titleSmall, {}, this);
    method->setWeight(600);
    texts->addWidget(method);
    if (!subtitle.isEmpty()) {
        texts->addWidget(new KitLabel(subtitle, TextRole::labelSmall,
                                      [](const QWidget* w) { return colorScheme(w).onSurfaceVariantOr(); }, this));
    }
    row->addLayout(texts, 1);
    row->addWidget(sarPriceView(tender.amount, TextRole::titleMedium, 700, {}, this));
    // Starts as null and is set by the case for each status. A new status needs a case here as
    // well as in paintEvent(), or the row has no indicator to add.
    QWidget* indicator = nullptr;
    switch (status) {
    case CollectionRowStatus::done:
        indicator = new GlyphBadge(AppGlyphs::check(), 25, 15, palette.onSuccess, palette.success, -1, this);
        break;
    case CollectionRowStatus::current:
        indicator = new GlyphBadge(StrokeIcon{}, 23, 0, palette.info, withAlpha(palette.info, 0.10), -1, this);
        break;
    case CollectionRowStatus::toCome:
        indicator = new GlyphBadge(StrokeIcon{}, 23, 0, scheme.outline, Qt::transparent, -1, this);
        break;
    }
    row->addWidget(indicator);
}

void CollectionTenderStep::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const AppColors palette = colors(this);
    const ColorScheme scheme = colorScheme(this);
    QColor fill = scheme.surface;
    QColor border = withAlpha(scheme.outline, 0.5);
    double width = 1;
    switch (m_status) {
    case CollectionRowStatus::done:
        fill = withAlpha(palette.success, 0.08);
        border = palette.success;
        break;
    case CollectionRowStatus::current:
        fill = withAlpha(palette.info, 0.06);
        border = palette.info;
        width = 1.5;
        break;
    case CollectionRowStatus::toCome:
        // Fades what this painter draws, the fill and the border, but not the child widgets, which
        // paint themselves. The border already has an opacity of 0.5 and ends up at 0.25.
        p.setOpacity(0.5);
        break;
    }
    QPainterPath shape;
    // Pulled in by half the pen's width, because a stroke is centred on its path. At 1.5 that is
    // 0.75 on each side, which keeps the whole border inside the widget.
    shape.addRoundedRect(QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2), 12, 12);
    p.fillPath(shape, fill);
    p.setPen(QPen(border, width));
    p.drawPath(shape);
}

// The index counts from zero and marks the current step; the dots before it are done. An index
// equal to the count therefore shows all of them ticked.
ProgressDotsRow::ProgressDotsRow(int count, int index, QWidget* parent) : QWidget(parent), m_count(count), m_index(index)
{
    setObjectName(QStringLiteral("progressDots"));
    setFixedHeight(40);
    // Steps follow the reading order: the first dot at the start side.
}

// Three dots ask for 3 * 28 + 2 * 24 = 132 in width, with 24 for each connecting line. The 28 has
// to match the dot size in paintEvent().
QSize ProgressDotsRow::sizeHint() const { return {m_count * 28 + (m_count - 1) * 24, 40}; }

void ProgressDotsRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const AppColors palette = colors(this);
    const ColorScheme scheme = colorScheme(this);
    constexpr double dot = 28;
    // The lines share whatever width the dots leave: three dots in 232 give (232 - 84) / 2 = 74
    // each. A single dot has no line, and the test avoids dividing by zero.
    const double lineLength = m_count > 1 ? (width() - m_count * dot) / (m_count - 1) : 0;
    const double y = height() / 2.0;
    const bool rtl = isRightToLeft();
    // Gives the centre of a dot. In the example above the centres are 14, 116 and 218; right to
    // left they are mirrored, so the first dot sits at 218.
    const auto xOf = [&](int i) {
        const double x = i * (dot + lineLength) + dot / 2;
        return rtl ? width() - x : x;
    };
    // A line is coloured by the dot it leaves: with index 1 of three, the first line is done and
    // the second still grey. The ends are moved by half a dot, in the reading direction, so that
    // no line runs under a dot.
    for (int i = 0; i + 1 < m_count; ++i) {
        p.setPen(QPen(i < m_index ? palette.success : withAlpha(scheme.outline, 0.4), 2));
        const double a = xOf(i) + (rtl ? -dot / 2 : dot / 2);
        const double b = xOf(i + 1) + (rtl ? dot / 2 : -dot / 2);
        p.drawLine(QPointF(a, y), QPointF(b, y));
    }
    QFont font = textTheme(this).labelMedium().withWeight(700).font();
    p.setFont(font);
    for (int i = 0; i < m_count; ++i) {
        const QRectF box(xOf(i) - dot / 2, y - dot / 2, dot, dot);
        if (i < m_index) {
            // The pen left over from the lines has to be switched off, or it would outline the
            // filled dots.
            p.setPen(Qt::NoPen);
            p.setBrush(palette.success);
            p.drawEllipse(box);
            paintStrokeIcon(p, AppGlyphs::check(), box.adjusted(7, 7, -7, -7), palette.onSuccess, 2);
        } else if (i == m_index) {
            p.setPen(Qt::NoPen);
            p.setBrush(withAlpha(scheme.primary, 0.25));
            // The halo reaches 4 beyond the dot on each side, making 36 in all, which fits the
            // fixed height of 40. It is drawn first so that the solid dot covers its middle.
            p.drawEllipse(box.adjusted(-4, -4, 4, 4));
            p.setBrush(scheme.primary);
            p.drawEllipse(box);
            p.setPen(scheme.onPrimary);
            p.drawText(box, Qt::AlignCenter, QString::number(i + 1));
        } else {
            p.setPen(QPen(withAlpha(scheme.outline, 0.6), 1));
            p.setBrush(scheme.surfaceContainerHighOr());
            p.drawEllipse(box);
            p.setPen(scheme.onSurfaceVariantOr());
            p.drawText(box, Qt::AlignCenter, QString::number(i + 1));
        }
    }
}

} // namespace zarvo
