/*
 * Draws one tender of a payment as a tappable tile with its label, status, amount and an end
 * control. The constructor chooses the child widgets from the arguments, in a compact or a full
 * layout, and actionKindFor() decides whether the end is a remove button or only a sign. The fill
 * and border colours are not stored but worked out from the same arguments at each paint.
 */
#include "features/till/view/tender_tile.h"

#include "features/till/view/checkout_texts.h"
#include "features/till/view/checkout_widgets.h"
#include "features/till/view/pos_glyphs.h"
#include "ui/widgets/round_glyph_button.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/color_scheme.h"
#include "ui/widgets/app_loaders.h"
#include "ui/widgets/glyph_badge.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/money_glyphs.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace zarvo {

namespace {

// The leading FF has no effect, as QColor made from such a number is always opaque. Translucent
// fills are made with withAlpha().
const QColor kGreen(0xFF4CAF50);
const QColor kAmber(0xFFFFC107);
const QColor kAmberText(0xFFFF8F00);

// A status is written in the theme's success or warning colour.
QColor successInk(const QWidget* w) { return colors(w).success; }
QColor warningInk(const QWidget* w) { return colors(w).warning; }

} // namespace

// Decides what stands at the end of the tile. A tender that is not a card can be removed whatever
// its status. A card can be removed only while idle or declined; pending, approved and at-risk
// cards show a sign without a tap action, so the tile offers no way to drop them.
QString TenderTile::actionKindFor(const QString& method, TenderStatus status)
{
    if (method != QLatin1String(kCardMethod)) {
        return QStringLiteral("remove");
    }
    switch (status) {
    case TenderStatus::pending: return QStringLiteral("spinner");
    case TenderStatus::approved: return QStringLiteral("lock");
    case TenderStatus::atRisk: return QStringLiteral("warning");
    // Both leave the switch for the remove button below. Without a default case, a compiler can
    // warn when a new status is not handled here.
    case TenderStatus::idle:
    case TenderStatus::declined: break;
    }
    return QStringLiteral("remove");
}

TenderTile::TenderTile(Args args, QWidget* parent) : KitTapTarget(parent), m_args(std::move(args))
{
    setObjectName(QStringLiteral("tenderTile"));
    setOnTap(m_args.onTap);
    setOncePerTurn(true);
    setFixedHeight(int(m_args.height));
    const bool compact = m_args.compact;
    auto* row = new QHBoxLayout(this);
    if (compact) {
        row->setContentsMargins(10, 6, 10, 6);
    } else {
        row->setContentsMargins(15, 10, 15, 10);
    }
    row->setSpacing(0);
    const QString label = textIn(this, posTenderMethodLabel(m_args.method));
    // Received cash adds its state to the spoken name, which otherwise is the method's label
    // alone.
    setAccessibleName(isReceivedCash() ? label + QStringLiteral(", ") + textIn(this, CheckoutTexts::cashReceived()) : label);
    if (compact) {
        const bool card = isCard();
        row->addWidget(new GlyphBadge(card ? MoneyGlyphs::creditCard() : MoneyGlyphs::moneyBag(), 34, 18,
                                      card ? QColor(0xFF2D3380) : QColor(0xFF059669),
                                      card ? QColor(0xFFECEDF7) : QColor(0xFFD1FAE5), 8, this));
        row->addSpacing(10);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(0);
        auto* title = new KitLabel(label, TextRole::titleSmall, {}, this);
        title->setWeight(700);
        title->setElided(true);
        texts->addWidget(title);
        // buildCompactStatus() always returns a label, so the choice to have none is made here: an
        // idle card shows its title alone.
        if ((card && m_args.status != TenderStatus::idle) || isReceivedCash()) {
            texts->addWidget(buildCompactStatus());
        }
        row->addLayout(texts, 1);
    } else {
        auto* title = new KitLabel(label, TextRole::titleLarge, {}, this);
        title->setWeight(700);
        row->addWidget(title);
        row->addSpacing(int(windowWidthShare(this, 0.008)));
        if (isCard() || isReceivedCash()) {
            // The full layout gets a null pointer for an idle tender and then adds nothing beside
            // the title.
            if (QWidget* indicator = buildStatusIndicator()) {
                row->addWidget(indicator);
            }
        }
        row->addStretch(1);
    }
    if (m_args.amountView) {
        // The amount view becomes a child of the tile and is deleted with it, so the caller must
        // not delete it later or hand the same view to a second tile.
        m_args.amountView->setParent(this);
        row->addWidget(m_args.amountView, 0, Qt::AlignVCenter);
    }
    row->addSpacing(compact ? 8 : int(windowWidthShare(this, 0.01)));
    row->addWidget(buildAction(), 0, Qt::AlignVCenter);
}

// Builds the sign and, where there is something to say, the text beside the title in the full
// layout. m_status is set only when a text is made: a pending tender has just the spinner, so
// statusText() stays empty for it.
QWidget* TenderTile::buildStatusIndicator()
{
    const double icon = scaledLength(this, 18);
    auto* box = new QWidget(this);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    const ColorScheme scheme = colorScheme(this);
    switch (m_args.status) {
    case TenderStatus::idle:
        // The box is already a child of the tile, so returning without deleting it would leave an
        // empty widget lying on the tile. Its layout goes with it.
        delete box;
        return nullptr;
    case TenderStatus::pending:
        row->addWidget(new AppSpinner({.size = scaledLength(this, 16), .color = scheme.primary, .strokeWidth = 2}, box));
        break;
    case TenderStatus::approved:
        row->addWidget(new StrokeIconWidget(AppGlyphs::checkCircle(), icon, kGreen, 1.8, box));
        // Cash is worded first, then the card scheme if one was given. An approved card without a
        // scheme shows the tick alone.
        if (isReceivedCash()) {
            m_status = new KitLabel(textIn(this, CheckoutTexts::cashReceived()), TextRole::labelMedium,
                                    successInk, box);
            row->addWidget(m_status);
        } else if (m_args.cardScheme && !m_args.cardScheme->isEmpty()) {
            m_status = new KitLabel(*m_args.cardScheme, TextRole::labelMedium, successInk, box);
            row->addWidget(m_status);
        }
        break;
    case TenderStatus::declined:
        row->addWidget(new StrokeIconWidget(AppGlyphs::crossCircle(), icon, scheme.error, 1.8, box));
        m_status = new KitLabel(textIn(this, CheckoutTexts::paymentDeclined()), TextRole::labelMedium,
                                [](const QWidget* w) { return colorScheme(w).error; }, box);
        row->addWidget(m_status);
        break;
    case TenderStatus::atRisk:
        row->addWidget(new StrokeIconWidget(AppGlyphs::warningTriangle(), icon, kAmber, 1.8, box));
        m_status = new KitLabel(textIn(this, CheckoutTexts::cardMayHaveBeenCharged()), TextRole::labelMedium,
                                warningInk, box);
        row->addWidget(m_status);
        break;
    }
    return box;
}

// The one-line status under the compact title. Unlike the full layout it has no icon, so pending
// is written as dots and an approved card without a scheme falls back to the general status word.
QWidget* TenderTile::buildCompactStatus()
{
    QString text;
    KitLabel::ColorOf color;
    switch (m_args.status) {
    case TenderStatus::idle: break;
    case TenderStatus::pending:
        text = QStringLiteral("...");
        color = [](const QWidget* w) { return colorScheme(w).primary; };
        break;
    case TenderStatus::approved:
        text = isReceivedCash() ? textIn(this, CheckoutTexts::received())
               : m_args.cardScheme && !m_args.cardScheme->isEmpty() ? *m_args.cardScheme
                                                                    : localizedTenderStatus(TenderStatus::approved, !isAr(this), true);
        color = successInk;
        break;
    case TenderStatus::declined:
        text = localizedTenderStatus(TenderStatus::declined, !isAr(this), true);
        color = [](const QWidget* w) { return colorScheme(w).error; };
        break;
    case TenderStatus::atRisk:
        text = textIn(this, CheckoutTexts::checkNeeded());
        color = warningInk;
        break;
    }
    m_status = new KitLabel(text, TextRole::labelSmall, color, this);
    // Starts from the theme's small label style and changes only the size, so the other properties
    // of that style still apply.
    TextStyle style = textTheme(this).labelSmall();
    style.size = 10;
    m_status->setStyleOverride(style);
    return m_status;
}

// Makes the widget for the kind chosen by actionKindFor(). The spinner, lock and warning kinds
// return early as plain signs, so m_remove is set only when a remove button exists.
QWidget* TenderTile::buildAction()
{
    const bool compact = m_args.compact;
    const QString kind = actionKindFor(m_args.method, m_args.status);
    const ColorScheme scheme = colorScheme(this);
    if (kind == QLatin1String("spinner")) {
        const double size = compact ? 20 : scaledLength(this, 30);
        return new AppSpinner({.size = size, .color = scheme.primary, .strokeWidth = 0.5 * 2}, this);
    }
    if (kind == QLatin1String("lock")) {
        const double size = compact ? 18 : scaledLength(this, 24);
        return new StrokeIconWidget(PosGlyphs::lock(), size, kGreen, 1.8, this);
    }
    if (kind == QLatin1String("warning")) {
        const double size = compact ? 18 : scaledLength(this, 24);
        return new StrokeIconWidget(AppGlyphs::warningTriangle(), size, kAmberText, 1.8, this);
    }
    // The button sits in a wrapper that brings its own leading gap, in addition to the spacing the
    // constructor puts before the action.
    auto* end = new QWidget(this);
    auto* row = new QHBoxLayout(end);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addSpacing(int(scaledLength(this, 12)));
    const double size = compact ? 24 : 28;
    auto* remove = new RoundGlyphButton(AppGlyphs::close(), size, compact ? 12 : 16, QColor(0xFFFEE2E2), QColor(0xFFEF4444),
                                        m_args.onRemove, end);
    remove->setObjectName(QStringLiteral("tenderRemove"));
    // The button carries only a glyph, so the name and tooltip give the words for what it does.
    remove->setAccessibleName(textIn(this, CheckoutTexts::deleteLine()));
    remove->setToolTip(remove->accessibleName());
    row->addWidget(remove);
    m_remove = remove;
    return end;
}

QString TenderTile::actionKind() const { return actionKindFor(m_args.method, m_args.status); }

// Empty when no status label was built, for instance on an idle tender.
QString TenderTile::statusText() const { return m_status ? m_status->fullText() : QString(); }

// State comes before selection here: received cash and a declined, approved or at-risk card keep
// their tint when selected. The selection tint shows only on the rest, including idle and pending
// cards.
QColor TenderTile::tileColor() const
{
    const ColorScheme scheme = colorScheme(this);
    if (isReceivedCash()) {
        return withAlpha(kGreen, 0.10);
    }
    if (isCard()) {
        switch (m_args.status) {
        case TenderStatus::declined: return withAlpha(scheme.error, 0.08);
        case TenderStatus::approved: return withAlpha(kGreen, 0.10);
        case TenderStatus::atRisk: return withAlpha(kAmber, 0.08);
        default: break;
        }
    }
    return m_args.selected ? withAlpha(scheme.primary, 0.05) : QColor(Qt::transparent);
}

// The order is the reverse of tileColor(): selection wins over state. A selected declined card
// therefore has the primary border around the error tint, and both facts stay visible.
QColor TenderTile::borderColor() const
{
    const ColorScheme scheme = colorScheme(this);
    if (m_args.selected) {
        return scheme.primary;
    }
    if (isReceivedCash()) {
        return kGreen;
    }
    if (isCard()) {
        switch (m_args.status) {
        case TenderStatus::declined: return scheme.error;
        case TenderStatus::approved: return kGreen;
        case TenderStatus::atRisk: return kAmber;
        default: break;
        }
    }
    return scheme.outline;
}

void TenderTile::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double radius = m_args.compact ? 10 : 15;
    const double w = borderWidth();
    // The pen is centred on the path, so half of the border falls outside it. Insetting by w / 2
    // keeps it inside the widget: a 2 px border needs 1 px on each side, or its outer half would
    // be cut off.
    const QRectF box = QRectF(rect()).adjusted(w / 2, w / 2, -w / 2, -w / 2);
    QPainterPath shape;
    shape.addRoundedRect(box, radius, radius);
    p.fillPath(shape, tileColor());
    // The paint order matters: the ink lies over the fill, the border over the ink, and the focus
    // ring comes last so that nothing covers it.
    paintInk(p, shape, colorScheme(this).primary);
    p.setPen(QPen(borderColor(), w));
    p.drawPath(shape);
    paintFocusRing(p, shape);
}

} // namespace zarvo
