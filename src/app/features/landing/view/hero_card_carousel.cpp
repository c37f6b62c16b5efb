/*
 * Pages a row of cards through computed geometry instead of a layout. setCards and setCurrentIndex
 * choose the shown index, and place() then puts the cards whole widths apart around it. A mouse
 * drag lives in m_pressX and m_drag, and its release goes through setCurrentIndex, which turns the
 * page or snaps it back. The dots are painted here from m_dotWidths, which the ticks of m_dots
 * move from m_dotFrom towards the current targets, so the two lists must keep the same length.
 */
#include "features/landing/view/hero_card_carousel.h"

#include "ui/extensions/context_extension.h"
#include "ui/layout/app_tokens.h"
#include "ui/layout/mirroring.h"
#include "ui/widgets/kit_animation.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace zarvo {

namespace {

constexpr double kDotCurrent = 24;
constexpr double kDotOther = 8;
constexpr double kDotSpacing = 6;
// A drag past this share of a page turns it.
constexpr double kTurnShare = 0.2;

} // namespace

HeroCardCarousel::HeroCardCarousel(QList<QWidget*> cards, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("HeroCardCarousel"));
    m_dots = new KitAnimation(this, std::chrono::milliseconds(200), QEasingCurve::OutCubic);
    m_dots->onTick([this] {
        const double t = m_dots->value();
        for (int i = 0; i < m_dotWidths.size(); ++i) {
            const double target = i == m_index ? kDotCurrent : kDotOther;
            // A linear blend from the width held at the last index change: a dot growing from 8 to
            // 24 is 16 wide when t is 0.5.
            m_dotWidths[i] = m_dotFrom[i] + (target - m_dotFrom[i]) * t;
        }
        update();
    });
    setCards(std::move(cards));
}

void HeroCardCarousel::setCards(QList<QWidget*> cards)
{
    for (QWidget* old : m_cards) {
        // A card that is also in the new list must survive, because its pointer is stored again
        // below.
        if (!cards.contains(old)) {
            delete old;
        }
    }
    m_cards = std::move(cards);
    m_index = 0;
    m_dotWidths.clear();
    for (int i = 0; i < m_cards.size(); ++i) {
        m_cards[i]->setParent(this);
        // setParent hides a widget, so the card has to be shown again after it.
        m_cards[i]->show();
        m_dotWidths << (i == 0 ? kDotCurrent : kDotOther);
    }
    m_dotFrom = m_dotWidths;
    // The height follows the number of cards: 230 for one or none, 247 once the gap of 10 and the
    // dots of 7 are added.
    setFixedHeight(sizeHint().height());
    place();
    update();
}

QSize HeroCardCarousel::sizeHint() const { return {320, kHeight + (showsDots() ? kDotsGap + kDotsHeight : 0)}; }
QSize HeroCardCarousel::minimumSizeHint() const { return {0, sizeHint().height()}; }

void HeroCardCarousel::setCurrentIndex(int index)
{
    // With no cards the upper bound is held at 0, since std::clamp needs a bound that is not below
    // the lower one.
    index = std::clamp(index, 0, std::max(0, int(m_cards.size()) - 1));
    m_drag = 0;
    if (index == m_index) {
        // A drag too short to turn, or one past the first or last card, ends here: the cards
        // return to their places and no signal is sent.
        place();
        return;
    }
    m_index = index;
    // Starting from the widths as they stand keeps the dots from jumping when the index changes
    // during a running animation.
    m_dotFrom = m_dotWidths;
    m_dots->setDuration(AppMotion::fromContext(this, std::chrono::milliseconds(200)));
    m_dots->replay();
    place();
    Q_EMIT currentIndexChanged(m_index);
}

QList<QRectF> HeroCardCarousel::dotRects() const
{
    QList<QRectF> out;
    if (!showsDots()) {
        return out;
    }
    double total = kDotSpacing * (m_dotWidths.size() - 1);
    for (double w : m_dotWidths) {
        total += w;
    }
    // Centres the row: three settled dots take 24 + 8 + 8 + 2 * 6 = 52, so in a width of 400 they
    // start at 174, 204 and 218 before mirroring.
    double x = (width() - total) / 2;
    for (double w : m_dotWidths) {
        out << rtlRect(QRectF(x, kHeight + kDotsGap, w, kDotsHeight), this);
        x += w + kDotSpacing;
    }
    return out;
}

void HeroCardCarousel::place(double dragBy)
{
    // Pages run from the reading start: the next card stands at the end side.
    const bool rtl = isRtl(this);
    // At rest, with a width of 400 and index 1, three cards stand at -400, 0 and 400, or at 400, 0
    // and -400 right to left.
    for (int i = 0; i < m_cards.size(); ++i) {
        const double along = (i - m_index) * double(width()) + (rtl ? -dragBy : dragBy);
        const double x = rtl ? -along : along;
        m_cards[i]->setGeometry(int(std::lround(x)), 0, width(), kHeight);
    }
}

void HeroCardCarousel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void HeroCardCarousel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange) {
        place();
    }
}

void HeroCardCarousel::paintEvent(QPaintEvent*)
{
    if (!showsDots()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QList<QRectF> dots = dotRects();
    for (int i = 0; i < dots.size(); ++i) {
        QColor color = colorScheme(this).primary;
        color.setAlphaF(i == m_index ? 0.8 : 0.2);
        painter.setBrush(color);
        painter.drawRoundedRect(dots[i], kDotsHeight / 2.0, kDotsHeight / 2.0);
    }
}

void HeroCardCarousel::mousePressEvent(QMouseEvent* event)
{
    if (m_cards.size() >= 2 && event->button() == Qt::LeftButton) {
        m_pressX = event->position().x();
        m_drag = 0;
    }
    QWidget::mousePressEvent(event);
}

void HeroCardCarousel::mouseMoveEvent(QMouseEvent* event)
{
    if (m_pressX) {
        // In reading terms: a drag towards the start brings the next card.
        const double moved = event->position().x() - *m_pressX;
        m_drag = isRtl(this) ? -moved : moved;
        place(m_drag);
    }
    QWidget::mouseMoveEvent(event);
}

void HeroCardCarousel::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_pressX) {
        m_pressX.reset();
        const double share = width() > 0 ? m_drag / width() : 0;
        // In a width of 400, an m_drag of -100 is a share of -0.25 and turns to the next card,
        // while -60 is -0.15 and stays.
        setCurrentIndex(share <= -kTurnShare ? m_index + 1 : share >= kTurnShare ? m_index - 1 : m_index);
    }
    QWidget::mouseReleaseEvent(event);
}

} // namespace zarvo
