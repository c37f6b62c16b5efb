/*
 * Builds and paints the notice card, and turns service notices into flashes. The constructor
 * arranges icon, texts, action and close button in one layout, then restyle sets the margins and
 * glyph colour that depend on direction and theme. paintEvent draws just the background and
 * stripe, and the child widgets draw themselves on top. The mouse handlers share m_dragStart and
 * m_dragOffset to recognise a swipe. AppFlashPresenter passes a notice to AppFlash::show, whose
 * card wraps an AppFlashMessage.
 */
#include "ui/widgets/app_flash_message.h"

#include "ui/extensions/context_extension.h"
#include "ui/layout/mirroring.h"
#include "ui/widgets/app_flash.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/kit_tap_target.h"

#include <QBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace zarvo {

namespace {
// Used twice: restyle adds it to the leading margin and paintEvent fills it, so the content starts
// beside the stripe instead of on it.
constexpr double kStripe = 4;
// Equal to kFlashRadius in app_flash.cpp, which shapes the shadow under a flash. Change both
// together, or the shadow's corners no longer follow the card's.
constexpr double kMessageRadius = 12;
constexpr int kIconSize = 22;
} // namespace

QColor flashAccent(const QWidget* context, AppFlashStatus status)
{
    switch (status) {
    case AppFlashStatus::error:
        return colorScheme(context).error;
    case AppFlashStatus::warning:
        return colors(context).warning;
    case AppFlashStatus::success:
        return colors(context).success;
    case AppFlashStatus::info:
        return colors(context).info;
    case AppFlashStatus::neutral:
        return colorScheme(context).primary;
    }
    // Reached only by a value that is none of the enumerators above.
    return colorScheme(context).primary;
}

StrokeIcon flashGlyph(AppFlashStatus status)
{
    switch (status) {
    case AppFlashStatus::error:
        return AppGlyphs::crossCircle();
    case AppFlashStatus::warning:
        return AppGlyphs::warningTriangle();
    case AppFlashStatus::success:
        return AppGlyphs::checkCircle();
    case AppFlashStatus::info:
    // Info and neutral share a glyph, so only the accent colour tells them apart.
    case AppFlashStatus::neutral:
        return AppGlyphs::infoCircle();
    }
    return AppGlyphs::infoCircle();
}

AppFlashMessage::AppFlashMessage(Args args, QWidget* parent) : QWidget(parent), m_args(std::move(args))
{
    setObjectName(QStringLiteral("AppFlashMessage"));
    setFocusPolicy(Qt::NoFocus);
    if (m_args.message.isEmpty()) {
        m_args.message.clear();
    }
    // ┌ stripe 4 ┬ padding 16 ───────────────────────────────────────┐
    // │ accent   │ [icon 22] 12 [title · 4 · message · 8 · action] 8 [×] │  inline
    // │          │ [icon 22 ............................................ ×] │  stacked
    // │          │ 8 [title · 4 · message · 8 · action]                  │
    // └──────────┴──────────────────────────────────────────────────┘
    const bool hasCustomIcon = !std::holds_alternative<std::monostate>(m_args.icon);
    if (hasCustomIcon) {
        m_icon = IconHelper::getIconWidget(m_args.icon, kIconSize, IconOptions{.color = accent()});
    } else {
        m_icon = new StrokeIconWidget(flashGlyph(m_args.status), kIconSize, accent());
    }
    m_icon->setParent(this);

    m_title = new KitLabel(m_args.title, TextRole::titleSmall, [](const QWidget* w) { return colorScheme(w).onSurface; },
                           this);
    m_title->setWeight(700);
    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(0);
    texts->addWidget(m_title);
    // The gap comes with the label, so a card without a message has no blank space under its
    // title. m_message then stays null, and messageLabel() returns null.
    if (!m_args.message.isEmpty()) {
        m_message = new KitLabel(m_args.message, TextRole::bodySmall,
                                 [](const QWidget* w) { return colorScheme(w).onSurfaceVariantOr(); }, this);
        m_message->setLineHeight(1.4);
        texts->addSpacing(4);
        texts->addWidget(m_message);
    }
    if (m_args.action) {
        // Reparenting makes the card the owner: the action is deleted together with it.
        m_args.action->setParent(this);
        texts->addSpacing(8);
        texts->addWidget(m_args.action, 0, Qt::AlignLeading);
    }
    // Without an onClose there is no button: m_close stays null, which both layouts below test
    // before they add it.
    if (m_args.onClose) {
        m_close = new KitGlyphButton(AppGlyphs::close(), 18, 24, {}, this);
        // A flash never takes the focus from what the user is typing in.
        m_close->setFocusless(true);
        keepKitName(m_close, QStringLiteral("Close"), QStringLiteral("إغلاق"));
        auto onClose = m_args.onClose;
        m_close->setOnTap([onClose] { onClose(); });
    }

    auto* outer = new QVBoxLayout(this);
    outer->setSpacing(0);
    if (m_args.layout == AppFlashLayout::inline_) {
        auto* row = new QHBoxLayout;
        row->setSpacing(0);
        row->addWidget(m_icon, 0, Qt::AlignTop);
        row->addSpacing(12);
        // The stretch of 1 gives the texts all the width left over, which keeps the close button
        // at the far end of the row.
        row->addLayout(texts, 1);
        if (m_close) {
            row->addSpacing(8);
            row->addWidget(m_close, 0, Qt::AlignTop);
        }
        outer->addLayout(row);
    } else {
        auto* head = new QHBoxLayout;
        head->setSpacing(0);
        head->addWidget(m_icon, 0, Qt::AlignTop);
        head->addStretch(1);
        if (m_close) {
            head->addWidget(m_close, 0, Qt::AlignTop);
        }
        outer->addLayout(head);
        outer->addSpacing(8);
        outer->addLayout(texts);
    }
    // Must follow the creation of the outer layout, because restyle dereferences layout().
    restyle();
    watchScopes(this, [this](int) { restyle(); });
}

void AppFlashMessage::restyle()
{
    // With the defaults, start is 16 + 4 = 20: the margins are 20 left and 16 right when reading
    // left to right, 16 left and 20 right in the other direction.
    const EdgeInsets pad = m_args.padding.value_or(EdgeInsets::all(16));
    const double stripe = m_args.accentStripe ? kStripe : 0;
    const bool rtl = isRtl(this);
    const double start = pad.left + stripe;
    // Layout margins are physical: the stripe side follows the reading direction.
    layout()->setContentsMargins(int(rtl ? pad.right : start), int(pad.top), int(rtl ? start : pad.right),
                                 int(pad.bottom));
    // Only a StrokeIconWidget is recoloured here. Another kind of icon widget keeps the accent
    // passed when it was made.
    if (auto* glyph = dynamic_cast<StrokeIconWidget*>(m_icon)) {
        glyph->setColor(accent());
    }
    update();
}

// AppFlashCard scales this full height by its animation progress and also gives the message this
// height while it slides, so it must include the margins, as the layout's total sizes do.
int AppFlashMessage::heightForWidth(int width) const
{
    // A folded message does not wrap: then the row's own height holds.
    return layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width) : layout()->totalSizeHint().height();
}

void AppFlashMessage::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor accentColor = accent();
    const QRectF box(rect());
    QPainterPath shape;
    shape.addRoundedRect(box, kMessageRadius, kMessageRadius);
    p.setClipPath(shape);
    // The accent tint painted next is translucent, so it needs the surface colour beneath it. The
    // clip set above rounds the corners of the stripe as well.
    p.fillRect(box, colorScheme(this).surface);
    p.fillRect(box, withAlpha(accentColor, isDark(this) ? 0.22 : 0.10));
    if (m_args.accentStripe) {
        p.fillRect(rtlRect(QRectF(0, 0, kStripe, box.height()), this), accentColor);
    }
}

void AppFlashMessage::mousePressEvent(QMouseEvent* event)
{
    // A drag starts only when a swipe handler is set. Otherwise the press goes to QWidget, which
    // ignores it and lets it travel on to the parent.
    if (m_args.onSwipe && event->button() == Qt::LeftButton) {
        m_dragStart = event->globalPosition().x();
        m_dragOffset = 0;
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void AppFlashMessage::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragStart) {
        // Global coordinates keep the offset right even if the card itself moves during the drag.
        m_dragOffset = event->globalPosition().x() - *m_dragStart;
        event->accept();
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void AppFlashMessage::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_dragStart) {
        m_dragStart.reset();
        // Either direction; a throw of a third of the card dismisses it.
        if (std::abs(m_dragOffset) > width() / 3.0 && m_args.onSwipe) {
            // The local copy keeps the callable alive if the callback destroys this card. For the
            // same reason no member may be touched after the call; the event is not owned by the
            // card.
            auto onSwipe = m_args.onSwipe;
            onSwipe();
        }
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

QString AppFlashPresenter::languageCode() const
{
    // One sign of Arabic is enough: layout direction, app language or widget locale. A host that
    // is gone gives "en".
    const bool arabic = m_host
        && (m_host->layoutDirection() == Qt::RightToLeft || isAr(m_host) || m_host->locale().language() == QLocale::Arabic);
    return arabic ? QStringLiteral("ar") : QStringLiteral("en");
}

void AppFlashPresenter::showFlash(const FlashNotice& notice)
{
    // The host can be destroyed before a late notice arrives; that notice is then dropped.
    if (!m_host) {
        return;
    }
    // The stack flag keeps its default of false, so a notice replaces the flashes already shown.
    AppFlash::show(m_host, AppFlash::Args{.status = notice.status,
                                          .title = notice.title,
                                          .message = notice.message,
                                          .duration = notice.duration});
}

} // namespace zarvo
