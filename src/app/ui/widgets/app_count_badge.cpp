/*
 * Paints a count centred on a rounded fill and sizes itself to the text. The colours are resolved
 * at each paint, while the size is kept in m_size until a scope change clears it. Selection picks
 * between two sets of colours and does not affect the size.
 */
#include "ui/widgets/app_count_badge.h"

#include "ui/extensions/context_extension.h"
#include "ui/widgets/kit_label.h"

#include <QPainter>
#include <cmath>

namespace zarvo {

AppCountBadge::AppCountBadge(Args args, QWidget* parent) : QWidget(parent), m_args(std::move(args))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(text());
    watchScopes(this, [this](int) {
        // The theme's font may have changed, so the kept size is dropped before the layout is told
        // to ask again.
        m_size.reset();
        updateGeometry();
        update();
    });
}

QString AppCountBadge::text() const { return westernNumber(m_args.count) + (m_args.overflow ? QStringLiteral("+") : QString()); }

QColor AppCountBadge::fill() const
{
    const ColorScheme s = colorScheme(this);
    if (m_args.selected) {
        return m_args.activeBgColor.isValid() ? m_args.activeBgColor.of(this) : s.primary;
    }
    // The function wins over the fixed colour, and only when neither is given does the scheme's
    // default apply.
    if (m_args.inactiveBgColorOf) {
        return m_args.inactiveBgColorOf(s);
    }
    return m_args.inactiveBgColor.isValid() ? m_args.inactiveBgColor.of(this) : s.surfaceContainerHighestOr();
}

QColor AppCountBadge::ink() const
{
    const ColorScheme s = colorScheme(this);
    if (m_args.selected) {
        return m_args.activeColor.isValid() ? m_args.activeColor.of(this) : s.onPrimary;
    }
    if (m_args.inactiveColorOf) {
        return m_args.inactiveColorOf(s);
    }
    return m_args.inactiveColor.isValid() ? m_args.inactiveColor.of(this) : s.onSurfaceVariantOr();
}

QFont AppCountBadge::textFont() const
{
    TextStyle style = textTheme(this).labelSmall();
    style.size = 10;
    style.height = 1.3;
    return style.font();
}

QSize AppCountBadge::sizeHint() const
{
    if (!m_size) {
        // The height is also the least width: at height 22 and padding 8, a text 5 wide gives 22,
        // not 21, and one 20 wide gives 36.
        const double w = std::max(m_args.height, sharedAdvance(textFont(), text()) + 2 * m_args.paddingH);
        m_size = QSize(int(std::ceil(w)), int(std::ceil(m_args.height)));
    }
    return *m_size;
}

void AppCountBadge::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    const double r = std::min(m_args.radius, box.height() / 2);
    p.setPen(Qt::NoPen);
    p.setBrush(fill());
    p.drawRoundedRect(box, r, r);
    p.setFont(textFont());
    p.setPen(ink());
    p.drawText(box, Qt::AlignCenter, text());
}

} // namespace zarvo
