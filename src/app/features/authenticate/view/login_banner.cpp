/*
 * Paints the animated panel beside the sign-in form: three dashboard cards that rise in one after
 * another, rest, fade out together and start over. A repeating timer runs while the banner is
 * shown and moves m_t, the position in the loop from 0 up to 1. poseAt turns that position into
 * opacity, shift and scale, and both tick and paintEvent use it, so the area marked for repainting
 * matches what is drawn. The panel background and the card pictures are cached, and a frame mostly
 * copies them. The tagline at the bottom is made of ordinary child widgets.
 */
#include "features/authenticate/view/login_banner.h"

#include "core/helpers/clock.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/theme_builder.h"
#include "ui/widgets/app_decorations.h"
#include "ui/widgets/app_images.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/kit_label.h"

#include <QBoxLayout>
#include <QEasingCurve>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QTransform>
#include <algorithm>
#include <chrono>
#include <cmath>

namespace zarvo {

namespace {
// The cards are laid out on a stage of this fixed size and scaled to the room available, whereas
// kBottomHeight is in widget pixels and does not scale.
constexpr double kStageWidth = 930;
constexpr double kStageHeight = 700;
constexpr double kBottomHeight = 290;
const QColor kAccent = QColor::fromRgba(0xFF00DAC5);

// Position and width are in stage units; enterFrom and enterTo are fractions of the loop. The
// second card starts at 0.13, before the first has settled at 0.18, so the entries overlap.
struct CardSpec {
    double left, top, width;
    double enterFrom, enterTo;
};
constexpr CardSpec kCards[3] = {
    {223, 30, 409, 0.00, 0.18},
    {472, 250, 409, 0.13, 0.31},
    {158, 380, 400, 0.26, 0.44},
};

// Share of the span already covered, held within 0 and 1: t = 0.22 in the span 0.13 to 0.31 gives
// 0.5. The two ends must differ, as their distance is the divisor.
double progress(double t, double from, double to) { return std::clamp((t - from) / (to - from), 0.0, 1.0); }

// Card `index` in its own units, centred on its middle (a picture of aspect ratio 1.6).
QRectF cardBox(int index)
{
    const double w = kCards[index].width;
    const double h = w / 1.6;
    return {-w / 2, -h / 2, w, h};
}

// Card `index` standing at `pose`, in stage units.
QTransform cardTransform(int index, const LoginBanner::CardPose& pose)
{
    const CardSpec& card = kCards[index];
    QTransform t;
    // Moves the origin to the card's middle, so the scale that follows grows the card around its
    // centre. Card 0 is 409 wide and 255.6 high, which puts its middle at 427.5, 157.8 when the
    // shift is 0.
    t.translate(card.left + card.width / 2, card.top + pose.shift + cardBox(index).height() / 2);
    t.scale(pose.scale, pose.scale);
    return t;
}

bool samePose(const LoginBanner::CardPose& a, const LoginBanner::CardPose& b)
{
    if (a.opacity <= 0 && b.opacity <= 0) {
        return true; // not drawn at either
    }
    // Exact comparison works here because a resting card gets the same clamped progress, and so
    // the same numbers, from one frame to the next.
    return a.opacity == b.opacity && a.shift == b.shift && a.scale == b.scale;
}

// Our own pictures of the three dashboard cards, drawn into `box`.
void drawOrdersChart(QPainter& p, const QRectF& box)
{
    p.setPen(QPen(QColor(255, 255, 255, 200), 2));
    const double base = box.bottom() - 18;
    const double values[] = {0.35, 0.55, 0.42, 0.7, 0.6, 0.85, 0.75};
    // Seven points leave six gaps, with a margin of 20 at either end.
    const double step = (box.width() - 40) / 6.0;
    QPainterPath line;
    for (int i = 0; i < 7; ++i) {
        const QPointF at(box.left() + 20 + i * step, base - values[i] * (box.height() - 50));
        // The bar starts 12 below its point, which keeps a gap between the line and the bar tops.
        QRectF bar(at.x() - 9, at.y() + 12, 18, base - at.y() - 12);
        p.fillRect(bar, QColor(255, 255, 255, 70));
        i == 0 ? line.moveTo(at) : line.lineTo(at);
    }
    p.drawPath(line);
}

void drawKpiCards(QPainter& p, const QRectF& box)
{
    const double gap = 12;
    // Three tiles share what is left after two gaps and a margin of 12 on both sides: an inner
    // width of 377 gives tiles about 109.7 wide.
    const double w = (box.width() - 2 * gap - 24) / 3.0;
    for (int i = 0; i < 3; ++i) {
        QRectF tile(box.left() + 12 + i * (w + gap), box.top() + 16, w, box.height() - 32);
        QPainterPath path;
        path.addRoundedRect(tile, 12, 12);
        p.fillPath(path, QColor(255, 255, 255, 60));
        p.fillRect(QRectF(tile.left() + 12, tile.top() + 16, w * 0.45, 8), QColor(255, 255, 255, 150));
        p.fillRect(QRectF(tile.left() + 12, tile.top() + 36, w * 0.7, 16), QColor(255, 255, 255, 220));
        p.fillRect(QRectF(tile.left() + 12, tile.bottom() - 22, w * 0.35, 8), i == 1 ? kAccent : QColor(255, 255, 255, 120));
    }
}

void drawStatusDonut(QPainter& p, const QRectF& box)
{
    const double side = std::min(box.height() - 30, box.width() * 0.45);
    const QRectF ring(box.left() + 24, box.center().y() - side / 2, side, side);
    // Degrees of the three segments; they add up to 360, so the ring closes.
    const int spans[] = {160, 110, 90};
    const QColor colors[] = {QColor(255, 255, 255, 230), kAccent, QColor(255, 255, 255, 110)};
    // Qt counts arcs in sixteenths of a degree from three o'clock, so this is twelve o'clock, and
    // the negative spans below run clockwise.
    int start = 90 * 16;
    for (int i = 0; i < 3; ++i) {
        p.setPen(QPen(colors[i], side * 0.16, Qt::SolidLine, Qt::FlatCap));
        // The pen is 0.16 of the side wide and is centred on the arc, so pulling the arc in by
        // half of that keeps the stroke inside the ring's square.
        p.drawArc(ring.adjusted(side * 0.08, side * 0.08, -side * 0.08, -side * 0.08), start, -spans[i] * 16);
        start -= spans[i] * 16;
    }
    for (int i = 0; i < 3; ++i) {
        const double y = ring.top() + side * 0.2 + i * side * 0.25;
        p.fillRect(QRectF(ring.right() + 24, y, 10, 10), colors[i]);
        p.fillRect(QRectF(ring.right() + 42, y + 1, box.right() - ring.right() - 70, 8), QColor(255, 255, 255, 140));
    }
}
} // namespace

// Entry sets all three values, the exit touches opacity alone, so cards rise into place but fade
// where they stand. For card 1 at t = 0.22, e is 0.875: opacity 0.875, shift 3.5, scale 0.9925.
// From t = 0.96 to the end of the loop opacity is 0 for the three cards.
LoginBanner::CardPose LoginBanner::poseAt(int index, double t)
{
    const CardSpec& card = kCards[std::clamp(index, 0, 2)];
    const double e = QEasingCurve(QEasingCurve::OutCubic).valueForProgress(progress(t, card.enterFrom, card.enterTo));
    const double x = QEasingCurve(QEasingCurve::InCubic).valueForProgress(progress(t, 0.82, 0.96));
    return {std::clamp((1 - x) * e, 0.0, 1.0), (1 - e) * 28, 0.94 + 0.06 * e};
}

LoginBanner::LoginBanner(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("LoginBanner"));
    setMinimumHeight(520);
    // Created before m_bottom, so the tagline is stacked above the pattern; the pattern lets mouse
    // events through.
    m_orbit = new OrbitPattern(Qt::white, 0.09, false, this);
    m_orbit->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_bottom = new QWidget(this);
    auto* column = new QVBoxLayout(m_bottom);
    column->setContentsMargins(48, 0, 48, 32);
    column->setSpacing(10);
    // The stretch takes the spare height and pushes the logo and texts to the bottom.
    column->addStretch(1);
    auto* tile = new QWidget;
    tile->setFixedSize(41, 41);
    tile->setObjectName(QStringLiteral("bannerLogoTile"));
    auto* tileBox = new QVBoxLayout(tile);
    tileBox->setContentsMargins(8, 8, 8, 8);
    tileBox->addWidget(new TenantLogo({.logoUrl = {}, .size = 25, .radius = 0}));
    // A plain QWidget does not paint its palette's window colour unless auto-fill is on, and the
    // white tile depends on it.
    tile->setAutoFillBackground(true);
    QPalette white = tile->palette();
    white.setColor(QPalette::Window, Qt::white);
    tile->setPalette(white);
    column->addWidget(tile, 0, Qt::AlignHCenter);
    const bool ar = isAr(this);
    const QString accent = ar ? QStringLiteral("عملك") : QStringLiteral("Needs");
    auto* title = new AppTwoToneHeading(
        {.title = (ar ? QStringLiteral("كل ما يحتاجه") : QStringLiteral("Everything Your Business")) + u' ' + accent,
         .highlight = accent,
         .accent = kAccent,
         .style = textTheme(this).headlineSmall().withWeight(700).withColor(Qt::white)});
    title->setObjectName(QStringLiteral("bannerTitle"));
    column->addWidget(title, 0, Qt::AlignHCenter);
    auto* subtitle = new KitLabel(
        bilingualText(this, "Manage orders, inventory, employees, and daily operations from one seamless platform",
                      "إدارة الطلبات والمخزون والموظفين والعمليات اليومية من منصة واحدة سلسة"),
        TextRole::bodyMedium, [](const QWidget*) { return QColor(255, 255, 255, 217); });
    subtitle->setObjectName(QStringLiteral("bannerSubtitle"));
    subtitle->setWordWrap(true);
    subtitle->setAlignment(Qt::AlignCenter);
    subtitle->setLineHeight(1.8);
    subtitle->setObjectName(QStringLiteral("bannerSubtitle"));
    auto* subtitleRow = new QHBoxLayout;
    subtitleRow->addStretch(1);
    // The large stretch factor gives the subtitle nearly the whole row until it reaches its
    // maximum of 422; beyond that the side stretches grow equally and centre it.
    subtitleRow->addWidget(subtitle, 422);
    subtitleRow->addStretch(1);
    subtitle->setMaximumWidth(422);
    subtitle->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    column->addLayout(subtitleRow);
    auto* powered = new KitLabel(bilingualText(this, "Powered by Brimvale", "مشغل بواسطة بريمفيل"), TextRole::bodySmall,
                                 [](const QWidget*) { return QColor(255, 255, 255, 179); });
    powered->setObjectName(QStringLiteral("bannerPoweredBy"));
    column->addWidget(powered, 0, Qt::AlignHCenter);
}

LoginBanner::~LoginBanner()
{
    if (m_timer) {
        m_timer->cancel();
    }
}

void LoginBanner::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_timer) {
        // The start is set back by the part of the loop already played, so a banner hidden at m_t
        // = 0.5 goes on from the middle when it is shown again.
        m_startMicros = clock().monotonicMicros() - qint64(m_t * kLoopMs * 1000);
        m_timer = clock().schedule(std::chrono::milliseconds(16), true, this, [this] { tick(); });
    }
}

void LoginBanner::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (m_timer) {
        m_timer->cancel();
        // showEvent starts a timer only when this pointer is empty, so cancelling alone would
        // leave the animation stopped.
        m_timer.reset();
    }
}

QRect LoginBanner::stageRect() const
{
    // Never negative: a banner lower than the tagline's height gets an empty stage.
    return {0, 0, width(), std::max(0, height() - int(kBottomHeight))};
}

std::optional<QTransform> LoginBanner::stageTransform() const
{
    const QRectF free(stageRect());
    // The smaller ratio keeps the proportions and fits both ways: a free area of 465 by 700 gives
    // 0.5 and a stage of 465 by 350, centred in it.
    const double scale = std::min(free.width() / kStageWidth, free.height() / kStageHeight);
    if (scale <= 0) {
        // No room for the stage; callers must check for this before drawing or measuring.
        return std::nullopt;
    }
    QTransform t;
    t.translate(free.center().x() - kStageWidth * scale / 2, free.center().y() - kStageHeight * scale / 2);
    t.scale(scale, scale);
    return t;
}

QRect LoginBanner::cardRect(int index, double t) const
{
    const std::optional<QTransform> stage = stageTransform();
    if (!stage || index < 0 || index > 2) {
        return {};
    }
    // With QTransform the left factor is applied first: card units to stage units, then stage
    // units to widget pixels.
    const QRectF bounds = (cardTransform(index, poseAt(index, t)) * *stage).mapRect(cardBox(index));
    // A pixel more on each side for the antialiased edge.
    return bounds.toAlignedRect().adjusted(-1, -1, 1, 1);
}

void LoginBanner::tick()
{
    const qint64 elapsedMs = (clock().monotonicMicros() - m_startMicros) / 1000;
    // The remainder makes the loop wrap, and late ticks skip ahead rather than slow the animation
    // down.
    const double t = double(elapsedMs % kLoopMs) / kLoopMs;
    // Only a card that moved is drawn again, where it stood and where it
    // stands now: while the cards stand still (between their entry and their
    // exit, and after they have faded out) a frame would draw the same
    // pixels again, and the tagline below the stage never moves.
    QRegion moved;
    for (int i = 0; i < 3; ++i) {
        if (!samePose(poseAt(i, m_t), poseAt(i, t))) {
            // Both places are needed: the old one to wipe the card away, the new one to draw it.
            moved += cardRect(i, m_t).united(cardRect(i, t));
        }
    }
    // Must come after the comparison above, which still needs the pose of the previous frame.
    m_t = t;
    if (!moved.isEmpty()) {
        update(moved);
    }
}

void LoginBanner::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_orbit->setGeometry(rect());
    m_bottom->setGeometry(0, std::max(0, height() - int(kBottomHeight)), width(), int(kBottomHeight));
}

void LoginBanner::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const bool rtl = isAr(this);
    const QList<QColor>& stops = StaticZARVOTheme::gredDef();
    // Direction and stop colours go into one string that stands for the look, so a change of
    // language or theme gives a different key.
    QString look = rtl ? QStringLiteral("rtl") : QStringLiteral("ltr");
    for (const QColor& stop : stops) {
        look += u' ' + stop.name(QColor::HexArgb);
    }
    // The panel and its watermark stand still under the cards: drawn once
    // per size, direction and gradient, then copied under every frame.
    p.drawImage(QPointF(0, 0), m_panel.of(this, look, [&](QPainter& panelPainter) { paintPanel(panelPainter, rtl, stops); }));

    // The stage of cards, scaled to the free space above the tagline.
    const std::optional<QTransform> stage = stageTransform();
    if (!stage) {
        return;
    }
    p.setRenderHint(QPainter::Antialiasing);
    // The panel's rounded corners cut a card only where it reaches into one.
    const double r = kPanelRadius;
    const QRectF corners[] = {{0, 0, r, r}, {width() - r, 0, r, r}, {0, height() - r, r, r}, {width() - r, height() - r, r, r}};
    for (int i = 0; i < 3; ++i) {
        const CardPose pose = poseAt(i, m_t);
        if (pose.opacity <= 0) {
            continue;
        }
        p.save();
        // The same rectangle tick marks for repainting, so the corner test covers the whole area
        // the card can touch.
        const QRectF bounds = QRectF(cardRect(i, m_t));
        if (std::any_of(std::begin(corners), std::end(corners), [&](const QRectF& c) { return c.intersects(bounds); })) {
            // Set while the painter is still in widget coordinates; after the card's transform
            // below, the path would be scaled and moved as well.
            p.setClipPath(panelPath());
        }
        p.setOpacity(pose.opacity);
        // The stage scales equally both ways, so m11 stands for the scale as a whole.
        const QImage& picture = cardPicture(i, stage->m11());
        if (pose.scale == 1) {
            // In place: copied pixel for pixel, at the nearest whole pixel.
            const QPointF at = (cardTransform(i, pose) * *stage).map(cardBox(i).topLeft());
            // Rounding is done in device pixels: at ratio 2, a position of 10.3 becomes 20.6, then
            // 21, and is drawn at 10.5.
            const qreal ratio = devicePixelRatioF();
            p.drawImage(QPointF(std::round(at.x() * ratio) / ratio, std::round(at.y() * ratio) / ratio), picture);
        } else {
            // Rising: the picture scaled, as a photograph of the card would be.
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.setTransform(cardTransform(i, pose) * *stage, true);
            // Picture pixels per card unit. Dividing the picture's size by it keeps the fraction
            // of a pixel added by rounding up, so the picture is not squeezed into the box.
            const double perUnit = stage->m11() * picture.devicePixelRatio();
            p.drawImage(QRectF(cardBox(i).topLeft(), QSizeF(picture.size()) / perUnit), picture);
        }
        p.restore();
    }
}

const QImage& LoginBanner::cardPicture(int index, double stageScale)
{
    // Drawn once per stage scale and pixel ratio: a card that moves is one
    // picture blended at its new place, not its tile and chart drawn anew.
    const qreal ratio = devicePixelRatioF();
    // A new scale or pixel ratio empties the three pictures together; they are then redrawn one by
    // one as they are asked for.
    if (m_cardScale != stageScale || m_cardRatio != ratio) {
        for (QImage& picture : m_cardPictures) {
            picture = QImage();
        }
        m_cardScale = stageScale;
        m_cardRatio = ratio;
    }
    // Index must be 0 to 2. The reference returned points into the cache, so it should be used
    // before a call with another scale replaces the picture.
    QImage& picture = m_cardPictures[index];
    if (picture.isNull()) {
        const QRectF box = cardBox(index);
        const double scale = stageScale * ratio;
        picture = QImage(QSize(int(std::ceil(box.width() * scale)), int(std::ceil(box.height() * scale))),
                         QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(scale, scale);
        // The box is centred on 0, 0, so its top left corner is negative and has to be moved to
        // the image's origin.
        p.translate(-box.topLeft());
        QPainterPath tile;
        tile.addRoundedRect(box, 24, 24);
        p.fillPath(tile, QColor(255, 255, 255, 84));
        const QRectF inner = box.adjusted(16, 16, -16, -16);
        if (index == 0) {
            drawOrdersChart(p, inner);
        } else if (index == 1) {
            drawKpiCards(p, inner);
        } else {
            drawStatusDonut(p, inner);
        }
        p.end();
        // Set after painting has ended: the scale above already includes the ratio, and a painter
        // opened on an image with a ratio would apply it a second time.
        picture.setDevicePixelRatio(ratio);
    }
    return picture;
}

// One outline for filling the panel, clipping the watermark and clipping cards at the corners, so
// the edges agree.
QPainterPath LoginBanner::panelPath() const
{
    QPainterPath panel;
    panel.addRoundedRect(QRectF(rect()), kPanelRadius, kPanelRadius);
    return panel;
}

void LoginBanner::paintPanel(QPainter& p, bool rtl, const QList<QColor>& stops) const
{
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath panel = panelPath();
    QLinearGradient gradient(rect().topLeft(), rect().bottomLeft());
    for (int i = 0; i < stops.size(); ++i) {
        // Spreads the stops evenly, three of them landing at 0, 0.5 and 1; a single stop is
        // handled apart because it would divide by zero.
        gradient.setColorAt(stops.size() == 1 ? 0.0 : double(i) / (stops.size() - 1), stops[i]);
    }
    p.fillPath(panel, stops.isEmpty() ? QBrush(QColor(0x0D, 0x58, 0x9E)) : QBrush(gradient));
    // The watermark reaches past the panel's edge, and the clip cuts it along the rounded outline.
    p.setClipPath(panel);

    // The watermark: the product mark in white, 143 from the top and 30 past
    // the trailing edge.
    const QRectF mark(rtl ? -30 : width() - 102 + 30, 143, 102, 102);
    p.setOpacity(0.12);
    p.setPen(QPen(Qt::white, 14, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // One stroke through four points, the same way round in both directions: the mark changes
    // sides but is not mirrored.
    QPainterPath zee;
    zee.moveTo(mark.left() + 20, mark.top() + 22);
    zee.lineTo(mark.right() - 20, mark.top() + 22);
    zee.lineTo(mark.left() + 20, mark.bottom() - 22);
    zee.lineTo(mark.right() - 20, mark.bottom() - 22);
    p.drawPath(zee);
}

} // namespace zarvo
