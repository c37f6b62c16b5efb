#include "ui/widgets/app_small_pieces.h"

#include "ui/common/text_helpers.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/mirroring.h"
#include "ui/widgets/app_images.h"
#include "ui/widgets/kit_animation.h"
#include "ui/widgets/kit_label.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace zarvo {

// ── icon tile ────────────────────────────────────────────────────────────

AppIconTile::AppIconTile(Args args, QWidget* parent) : KitTapTarget(parent), m_args(std::move(args))
{
    setFixedSize(sizeHint());
    m_glyph = IconHelper::getIconWidget(m_args.icon, m_args.iconSize, IconOptions{.color = glyphColor()});
    m_glyph->setParent(this);
    m_glyph->setAttribute(Qt::WA_TransparentForMouseEvents);
    const QSize g = m_glyph->sizeHint().isValid() ? m_glyph->sizeHint() : QSize(int(m_args.iconSize), int(m_args.iconSize));
    m_glyph->setGeometry((width() - g.width()) / 2, (height() - g.height()) / 2, g.width(), g.height());
    watchScopes(this, [this](int) { restyle(); });
    if (m_args.onTap) {
        setOnTap(m_args.onTap);
    } else {
        // A tile without an action takes part in no gesture.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
}

QSize AppIconTile::sizeHint() const { return {int(std::ceil(m_args.size)), int(std::ceil(m_args.size))}; }

QColor AppIconTile::tint() const
{
    if (m_args.tint.isValid() || !m_args.tintOf) {
        return m_args.tint;
    }
    return m_args.tintOf(this);
}

void AppIconTile::restyle()
{
    if (auto* stroke = dynamic_cast<StrokeIconWidget*>(m_glyph)) {
        stroke->setColor(glyphColor());
    }
    update();
}

QColor AppIconTile::fill() const
{
    if (m_args.background.isValid()) {
        return m_args.background;
    }
    if (const QColor t = tint(); t.isValid()) {
        return withAlpha(t, 0.1);
    }
    return withAlpha(colorScheme(this).onSurfaceVariantOr(), 0.08);
}

QColor AppIconTile::outline() const
{
    const bool drawn = m_args.outlined.value_or(!tint().isValid());
    return drawn ? withAlpha(colorScheme(this).outlineVariant, 0.3) : QColor();
}

QColor AppIconTile::glyphColor() const
{
    if (m_args.foreground.isValid()) {
        return m_args.foreground;
    }
    const QColor t = tint();
    return t.isValid() ? t : colorScheme(this).onSurfaceVariantOr();
}

void AppIconTile::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor edge = outline();
    const double w = edge.isValid() ? 1 : 0;
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(w / 2, w / 2, -w / 2, -w / 2), m_args.radius, m_args.radius);
    p.fillPath(shape, fill());
    if (edge.isValid()) {
        p.setPen(QPen(edge, w));
        p.drawPath(shape);
    }
    // No splash: only the hover wash, in the tile's shape.
    paintInk(p, shape, glyphColor());
    paintFocusRing(p, shape);
}

// ── initials avatar ──────────────────────────────────────────────────────

QColor AppInitialsAvatar::colorFor(const QString& name, bool dark)
{
    const QColor seeded = getRandomLightColor(false, name);
    return QColor::fromHslF(seeded.hslHueF(), seeded.hslSaturationF(), dark ? 0.75f : 0.35f, 1.0f).toRgb();
}

AppInitialsAvatar::AppInitialsAvatar(const QString& name, double size, QWidget* parent)
    : AppIconTile(
          [&] {
              auto colorOf = [name](const QWidget* w) { return colorFor(name, isDark(w)); };
              const QString initials = StringUtils::getNameInitials(name);
              IconValue glyph = std::function<QWidget*()>([initials, colorOf] {
                  // The initials read on the tile's tint of their colour.
                  auto* label = new KitLabel(initials, TextRole::labelMedium,
                                             [colorOf](const QWidget* w) { return readableInk(w, colorOf(w)); });
                  label->setWeight(700);
                  label->setAlignment(Qt::AlignCenter);
                  return label;
              });
              return Args{.icon = glyph, .tintOf = colorOf, .size = size, .iconSize = 18, .radius = 8};
          }(),
          parent)
    , m_initials(StringUtils::getNameInitials(name))
{
    setAccessibleName(name);
    // The initials take the whole tile, so they centre whatever their width.
    glyph()->setGeometry(rect());
}

// ── divider ──────────────────────────────────────────────────────────────

AppDivider* AppDivider::hairline(Args args, QWidget* parent)
{
    args.thickness = args.thickness.value_or(0.6);
    return new AppDivider(args, parent);
}

AppDivider* AppDivider::hairline() { return hairline(Args{}); }

AppDivider* AppDivider::standard(Args args, QWidget* parent)
{
    args.thickness = 1;
    return new AppDivider(args, parent);
}

AppDivider* AppDivider::standard() { return standard(Args{}); }

AppDivider::AppDivider(Args args, QWidget* parent) : QWidget(parent), m_args(args), m_thickness(args.thickness.value_or(1))
{
    const int box = std::max(1, int(std::ceil(m_thickness)));
    if (m_args.vertical) {
        setFixedWidth(box);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    } else {
        setFixedHeight(box);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QSize AppDivider::sizeHint() const
{
    const int box = std::max(1, int(std::ceil(m_thickness)));
    return m_args.vertical ? QSize(box, 16) : QSize(16, box);
}

QColor AppDivider::color() const
{
    if (m_args.color.isValid()) {
        return m_args.color;
    }
    const QColor variant = colorScheme(this).outlineVariant;
    return m_thickness >= 1 ? variant : withAlpha(variant, 0.12);
}

QRectF AppDivider::line() const
{
    const double t = m_thickness;
    if (m_args.vertical) {
        return {(width() - t) / 2, m_args.indent, t, std::max(0.0, height() - m_args.indent - m_args.endIndent)};
    }
    const double length = std::max(0.0, width() - m_args.indent - m_args.endIndent);
    const QRectF startSide(m_args.indent, (height() - t) / 2, length, t);
    return rtlRect(startSide, width(), isRightToLeft());
}

void AppDivider::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(line(), color());
}

// ── spacers ──────────────────────────────────────────────────────────────

MaterialSpacer::MaterialSpacer(double spacing, QWidget* parent) : QWidget(parent)
{
    setFixedWidth(int(std::lround(spacing)));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

VerticalSpacer::VerticalSpacer(double spacing, QWidget* parent) : QWidget(parent)
{
    setFixedHeight(int(std::lround(spacing)));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// ── branded busy indicator ───────────────────────────────────────────────

TenantLogoLoader::TenantLogoLoader(double size, QColor backgroundColor, QWidget* parent)
    : QWidget(parent), m_size(size), m_background(std::move(backgroundColor)),
      m_turn(new KitAnimation(this, std::chrono::milliseconds(450 * 4)))
{
    m_turn->onTick([this] { update(); });
    setAttribute(Qt::WA_TransparentForMouseEvents, !m_background.isValid());
    keepKitName(this, QStringLiteral("Loading"), QStringLiteral("جارٍ التحميل"));
}

QSize TenantLogoLoader::sizeHint() const { return {int(std::ceil(m_size)), int(std::ceil(m_size))}; }

double TenantLogoLoader::turn() const { return m_turn->rawValue(); }

bool TenantLogoLoader::isTurning() const { return m_turn->isRepeating(); }

void TenantLogoLoader::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // It turns whatever the motion setting: it is the only sign of life.
    m_turn->repeat();
}

void TenantLogoLoader::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_background.isValid()) {
        p.fillRect(rect(), m_background);
    }
    const QRectF box(QPointF(width() / 2.0 - m_size / 2, height() / 2.0 - m_size / 2), QSizeF(m_size, m_size));
    p.translate(box.center());
    p.rotate(360 * m_turn->rawValue());
    p.translate(-box.center());
    paintProductMark(p, box, m_size * 0.2, colorScheme(this).primary);
}

} // namespace zarvo
