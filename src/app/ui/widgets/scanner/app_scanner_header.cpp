/*
 * Builds the bar that floats over a scanner: a round back button, a status pill and the screen's
 * action buttons. One Inputs value holds the whole state; rebuild() hands its parts to the child
 * widgets, keeping those that exist, and then calls place(), which sets each geometry by hand
 * because there is no QLayout. place() also runs on resize, on a change of layout direction and
 * when a watched scope changes. The children look up theme colours while painting, so a new look
 * needs a repaint and not a new widget.
 */
#include "ui/widgets/scanner/app_scanner_header.h"

#include "ui/extensions/context_extension.h"
#include "ui/layout/app_tokens.h"
#include "ui/layout/mirroring.h"
#include "ui/widgets/scanner/scanner_layout.h"
#include "ui/widgets/scanner/scanner_tokens.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace zarvo {

namespace {
constexpr double kHeaderIconSize = 19;
constexpr int kRowPadH = 16;
constexpr int kRowPadV = 4;
constexpr double kChipPadH = 16;
constexpr double kChipPadV = 10;
constexpr double kChipDot = 7;
constexpr double kChipGap = 8;
const int kButton = int(ScannerTokens::glassButtonSize);
const int kHeaderGap = int(ScannerTokens::headerGap);

// On dark glass the colour is a fixed token; otherwise it follows the theme of the given widget.
QColor headerGlassFill(const QWidget* w, bool dark)
{
    return dark ? withAlpha(ScannerTokens::glassFill(), ScannerTokens::glassAlphaHeader) : colorScheme(w).surface;
}
QColor glassBorder(const QWidget* w, bool dark)
{
    return dark ? withAlpha(Qt::white, ScannerTokens::glassBorderAlphaHeader)
                : withAlpha(colorScheme(w).outlineVariant, 0.5);
}
} // namespace

AppScannerGlassButton::AppScannerGlassButton(bool dark, StrokeIcon icon, const QString& tooltip,
                                             std::function<void()> onTap, QWidget* parent, bool mirrorIcon)
    : KitPaintedTarget(tooltip, {}, QSize(kButton, kButton), parent)
    , m_dark(dark)
    , m_icon(std::move(icon))
    , m_mirrorIcon(mirrorIcon)
{
    // Reads onTap before the move further down, since a moved-from std::function has an
    // unspecified value. Without an action the button is disabled.
    setEnabled(bool(onTap));
    // The painter reads m_dark and m_icon each time it runs, so setInputs() can change the look
    // with update() and need not install it again.
    setPainter([this](QPainter& painter, const KitPaintedTarget&) {
        // Half a pixel in on each side: the 1 px outline is centred on the path, so it covers
        // whole pixels and is not cut off at the widget's edge.
        const QRectF circle = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setBrush(headerGlassFill(this, m_dark));
        painter.setPen(QPen(glassBorder(this, m_dark), 1));
        painter.drawEllipse(circle);
        const QColor ink = m_dark ? QColor(Qt::white) : colorScheme(this).onSurface;
        QPainterPath disc;
        disc.addEllipse(circle);
        // The press darkens (or, on glass, lightens) the disc over 200 ms.
        paintInkOver(painter, disc, m_dark ? QColor(Qt::white) : colorScheme(this).onSurface);
        // The icon box is centred in the disc: in a 44 px button the centre is 22, so the 19 px
        // box runs from 12.5 to 31.5.
        const QRectF icon(circle.center() - QPointF(kHeaderIconSize / 2, kHeaderIconSize / 2), QSizeF(kHeaderIconSize, kHeaderIconSize));
        paintStrokeIcon(painter, m_icon, icon, isEnabled() ? ink : withAlpha(ink, 0.38), 1.5,
                        m_mirrorIcon && layoutDirection() == Qt::RightToLeft);
        paintFocusRingOver(painter, disc);
    });
    if (onTap) {
        setOnTap(std::move(onTap));
    }
}

// Leaves m_mirrorIcon as constructed, so a reused button must keep the same mirroring role.
void AppScannerGlassButton::setInputs(bool dark, StrokeIcon icon, const QString& tooltip, std::function<void()> onTap)
{
    m_dark = dark;
    m_icon = std::move(icon);
    setLabel(tooltip);
    setEnabled(bool(onTap));
    // Set even when empty, unlike in the constructor, so that the action from the earlier inputs
    // is replaced. It comes after setEnabled(), which still needs the callback.
    setOnTap(std::move(onTap));
    update();
}

AppScannerStatusChip::AppScannerStatusChip(bool dark, const QString& label, bool active, QWidget* parent)
    : QWidget(parent), m_dark(dark), m_label(label), m_active(active)
{
    // The label is painted rather than held by a child QLabel, so assistive tools learn it from
    // the accessible name. setInputs() has to renew it together with m_label.
    setAccessibleName(label);
}

void AppScannerStatusChip::setInputs(bool dark, const QString& label, bool active)
{
    m_dark = dark;
    m_label = label;
    m_active = active;
    setAccessibleName(label);
    // The label's length decides sizeHint(), so the parent has to be told that the hint may have
    // changed.
    updateGeometry();
    update();
}

QSize AppScannerStatusChip::sizeHint() const
{
    const QFontMetricsF metrics(textTheme(this).labelMedium().font());
    // Padding, dot and gap take 47 px and the label the rest: a label 60.4 wide gives 107.4,
    // rounded up to 108. Rounding down could leave too little room and elide a label that should
    // fit.
    return {int(std::ceil(2 * kChipPadH + kChipDot + kChipGap + metrics.horizontalAdvance(m_label))),
            int(std::ceil(2 * kChipPadV + metrics.height()))};
}

void AppScannerStatusChip::paintEvent(QPaintEvent*)
{
    // | 16 | dot 7 | 8 | label | 16 |
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPainterPath pill = AppRadius::all(AppRadius::pill).path(box);
    painter.fillPath(pill, headerGlassFill(this, m_dark));
    painter.setPen(QPen(glassBorder(this, m_dark), 1));
    painter.drawPath(pill);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const ColorScheme scheme = colorScheme(this);
    const QColor dot = m_active ? scheme.primary
                                : (m_dark ? withAlpha(Qt::white, ScannerTokens::idleDotOnGlass) : scheme.outlineVariant);
    painter.setPen(Qt::NoPen);
    painter.setBrush(dot);
    // Positions are written for left to right, and rtlRect() turns them over within the chip's
    // width, so dot and label swap sides together.
    painter.drawEllipse(rtlRect(QRectF(kChipPadH, (height() - kChipDot) / 2, kChipDot, kChipDot), width(), rtl));
    painter.setFont(textTheme(this).labelMedium().font());
    painter.setPen(m_dark ? QColor(Qt::white) : scheme.onSurface);
    // The same 47 px as in sizeHint(): a 108 px chip leaves 61 for the label. The two sums must
    // change together.
    const QRectF text(kChipPadH + kChipDot + kChipGap, 0, width() - 2 * kChipPadH - kChipDot - kChipGap, height());
    const QFontMetricsF metrics(painter.font());
    // The extra pixel absorbs rounding, so a label that just fits is not elided. A chip that
    // place() has made narrower ends in an ellipsis.
    painter.drawText(rtlRect(text, width(), rtl), Qt::AlignVCenter | startAlignment(rtl),
                     metrics.elidedText(m_label, Qt::ElideRight, text.width() + 1));
}

AppScannerHeader::AppScannerHeader(Inputs inputs, QWidget* parent) : QWidget(parent), m_inputs(std::move(inputs))
{
    rebuild();
    // The platform's back label follows the language above the header.
    watchScopes(this, [this](int) {
        // A tooltip given by the caller is left alone; only the built-in word is chosen again.
        if (m_back && !m_inputs.backTooltip) {
            m_back->setLabel(isAr(this) ? QStringLiteral("رجوع") : QStringLiteral("Back"));
        }
        updateGeometry();
        place();
    });
}

void AppScannerHeader::setInputs(Inputs inputs)
{
    m_inputs = std::move(inputs);
    rebuild();
}

void AppScannerHeader::rebuild()
{
    // The controls stay the same widgets from one set of inputs to the next:
    // a page refreshes its header while a press may be on one, and a new
    // widget put under the pointer would never see that press released.
    const QString back = m_inputs.backTooltip.value_or(isAr(this) ? QStringLiteral("رجوع") : QStringLiteral("Back"));
    // Back button and chip are created together, so testing m_back answers for both.
    if (m_back) {
        m_back->setInputs(m_inputs.dark, ScannerGlyphs::arrowBack(), back, m_inputs.onBack);
        m_chip->setInputs(m_inputs.dark, m_inputs.status.label, m_inputs.status.active);
    } else {
        // The final argument turns on mirroring, so the arrow points the other way in
        // right-to-left layouts. The action buttons leave it off.
        m_back = new AppScannerGlassButton(m_inputs.dark, ScannerGlyphs::arrowBack(), back, m_inputs.onBack, this, true);
        m_chip = new AppScannerStatusChip(m_inputs.dark, m_inputs.status.label, m_inputs.status.active, this);
        // A child added to a parent that is already visible stays hidden until it is shown.
        m_back->show();
        m_chip->show();
    }
    // Surplus buttons go from the end: from three actions to one, the third and second are removed
    // and the first is reused. They are hidden at once but deleted later, as the call may come
    // from a press on one of them.
    while (m_actions.size() > m_inputs.actions.size()) {
        AppScannerGlassButton* gone = m_actions.takeLast();
        gone->hide();
        gone->deleteLater();
    }
    for (qsizetype i = 0; i < m_inputs.actions.size(); ++i) {
        const AppScannerHeaderAction& action = m_inputs.actions[i];
        // Buttons are matched to actions by position, so after a reorder the same widget carries
        // another icon, tooltip and callback.
        if (i < m_actions.size()) {
            m_actions[i]->setInputs(m_inputs.dark, action.icon, action.tooltip, action.onTap);
        } else {
            m_actions << new AppScannerGlassButton(m_inputs.dark, action.icon, action.tooltip, action.onTap, this);
            m_actions.back()->show();
        }
    }
    // Only now do the chip's label and the number of actions match the inputs, and place()
    // measures both.
    updateGeometry();
    place();
}

QSize AppScannerHeader::sizeHint() const
{
    // The taller of button and chip sets the row, so larger text can make the header grow.
    const int rowHeight = std::max(kButton, m_chip ? m_chip->sizeHint().height() : 0);
    return {360, rowHeight + 2 * kRowPadV};
}

void AppScannerHeader::resizeEvent(QResizeEvent*) { place(); }

void AppScannerHeader::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A change of direction need not resize the header, so resizeEvent() cannot be relied on to
    // mirror the children.
    if (event->type() == QEvent::LayoutDirectionChange) {
        place();
    }
}

void AppScannerHeader::place()
{
    if (!m_back) {
        return;
    }
    // | 16 | back | … chip … | actions (8 apart) | 16 |, 4 above and below.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int w = width();
    const int inner = w - 2 * kRowPadH;
    const int rowHeight = height() - 2 * kRowPadV;
    const QSize chip = m_chip->sizeHint();
    // Without the empty case the formula would give minus one gap. Two 44 px buttons 8 apart take
    // 96.
    const int actionsWidth = m_actions.isEmpty() ? 0 : int(m_actions.size()) * kButton + (int(m_actions.size()) - 1) * kHeaderGap;
    auto put = [&](QWidget* widget, const QRect& ltr) { widget->setGeometry(rtlRect(ltr, w, rtl)); };

    if (m_inputs.centerStatus) {
        // The same width is kept free on both sides, so the pill's centre is the header's centre.
        // At width 360 with a side of 96, the middle is 136 and a 108 px pill starts at 126,
        // centred on 180.
        const int side = int(ScannerLayout::balancedHeaderSide(int(m_actions.size())));
        const int top = kRowPadV + (rowHeight - kButton) / 2;
        put(m_back, QRect(kRowPadH, top, kButton, kButton));
        int x = kRowPadH + inner - actionsWidth;
        for (auto* action : m_actions) {
            put(action, QRect(x, top, kButton, kButton));
            x += kButton + kHeaderGap;
        }
        const int middle = inner - 2 * side;
        // The pill gives way when room is short; the lower bound of 0 keeps its width from going
        // negative in a very narrow header.
        const int chipWidth = std::min(chip.width(), std::max(0, middle));
        put(m_chip, QRect(kRowPadH + side + (middle - chipWidth) / 2, kRowPadV + (rowHeight - chip.height()) / 2,
                          chipWidth, chip.height()));
        return;
    }
    put(m_back, QRect(kRowPadH, kRowPadV, kButton, kButton));
    int x = kRowPadH + inner - actionsWidth;
    for (auto* action : m_actions) {
        put(action, QRect(x, kRowPadV, kButton, kButton));
        x += kButton + kHeaderGap;
    }
    // Here the pill is centred between back button and actions, so its place depends on how many
    // actions there are. At width 360 with 96 px of actions, the gap runs from 60 to 248 and a 108
    // px pill starts at 100.
    const int freeStart = kRowPadH + kButton;
    const int freeEnd = kRowPadH + inner - actionsWidth;
    const int chipWidth = std::min(chip.width(), std::max(0, freeEnd - freeStart));
    put(m_chip, QRect(freeStart + (freeEnd - freeStart - chipWidth) / 2, kRowPadV, chipWidth, chip.height()));
}

} // namespace zarvo
