#include "ui/widgets/kit_label.h"

#include "core/constant/app_localizations.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/scopes.h"

#include <QPainter>
#include <QResizeEvent>
#include <cmath>

namespace zarvo {

KitLabel::KitLabel(const QString& text, TextRole role, ColorOf color, QWidget* parent)
    : QLabel(parent), m_full(text), m_role(role), m_color(std::move(color))
{
    setTextFormat(Qt::PlainText);
    setFocusPolicy(Qt::NoFocus);
    setWordWrap(true);
    watchScopes(this, [this](int) { restyle(); });
    restyle();
    applyText();
}

TextStyle KitLabel::style() const
{
    TextStyle s = m_override ? *m_override : textTheme(this)[m_role];
    if (m_weight > 0) {
        s = s.withWeight(m_weight);
    }
    if (m_lineHeight > 0) {
        s.height = m_lineHeight;
    }
    return s;
}

void KitLabel::setRole(TextRole role)
{
    m_role = role;
    restyle();
}

void KitLabel::setWeight(int weight)
{
    m_weight = weight;
    restyle();
}

void KitLabel::setColorOf(ColorOf color)
{
    m_color = std::move(color);
    restyle();
}

void KitLabel::setStyleOverride(std::optional<TextStyle> style)
{
    m_override = std::move(style);
    restyle();
}

void KitLabel::setElided(bool elided)
{
    m_elided = elided;
    setWordWrap(!elided);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    applyText();
}

void KitLabel::setTextPlain(const QString& text)
{
    m_full = text;
    m_fullAdvance = -1;
    applyText();
}

void KitLabel::restyle()
{
    const TextStyle s = style();
    // Every move to a new parent restyles the label; most of the time
    // nothing changed, and setting a font or palette is not free.
    const QFont f = s.font();
    if (f != font() || !testAttribute(Qt::WA_SetFont)) {
        setFont(f);
        m_fullAdvance = -1;
    }
    QColor c = m_color ? m_color(this) : s.color;
    if (!c.isValid()) {
        c = colorScheme(this).onSurface;
    }
    const QPalette& current = palette();
    if (current.color(QPalette::WindowText) != c || current.color(QPalette::Text) != c
        || !testAttribute(Qt::WA_SetPalette)) {
        QPalette pal = current;
        pal.setColor(QPalette::WindowText, c);
        pal.setColor(QPalette::Text, c);
        setPalette(pal);
    }
    applyText();
}

double KitLabel::fullAdvance() const
{
    if (m_fullAdvance < 0) {
        m_fullAdvance = fontMetrics().horizontalAdvance(m_full);
    }
    return m_fullAdvance;
}

void KitLabel::applyText()
{
    if (!m_elided) {
        if (text() != m_full) {
            setText(m_full);
        }
        return;
    }
    const int w = width();
    // Not laid out yet (or wide enough): the whole text, without shaping it twice.
    const bool fits = w <= 0 || !testAttribute(Qt::WA_Resized) || fullAdvance() <= w;
    const QString shown = fits ? m_full : fontMetrics().elidedText(m_full, Qt::ElideRight, w);
    if (text() != shown) {
        setText(shown);
    }
}

QSize KitLabel::minimumSizeHint() const
{
    if (m_elided) {
        return {0, fontMetrics().height()};
    }
    return QLabel::minimumSizeHint();
}

QSize KitLabel::sizeHint() const
{
    if (m_elided) {
        // Asks for the whole text; the layout may give less and it ellipsises.
        const QMargins m = contentsMargins();
        return {int(std::ceil(fullAdvance())) + 1 + m.left() + m.right(),
                fontMetrics().height() + m.top() + m.bottom()};
    }
    return QLabel::sizeHint();
}

int KitLabel::heightForWidth(int width) const
{
    // A font or style change clears the list in changeEvent; the rest that
    // shapes the text is compared here.
    Measured now{text(), wordWrap(), alignment(), contentsMargins(), indent(), margin()};
    if (!(now == m_heightsFor)) {
        m_heights.clear();
        m_heightsFor = std::move(now);
    }
    for (const HeightFor& known : m_heights) {
        if (known.width == width) {
            return known.height;
        }
    }
    const int height = QLabel::heightForWidth(width);
    if (m_heights.size() >= 4) {
        m_heights.removeFirst();
    }
    m_heights.append({width, height});
    return height;
}

void KitLabel::changeEvent(QEvent* event)
{
    m_heights.clear();
    QLabel::changeEvent(event);
}

void KitLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    if (m_elided) {
        applyText();
    }
}

void paintBoxShadow(QPainter& painter, const QRectF& box, double radius, const QColor& color, QPointF offset,
                    double blur, double spread)
{
    if (color.alpha() == 0) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF base = box.translated(offset).adjusted(-spread, -spread, spread, spread);
    const int steps = blur <= 0 ? 1 : std::clamp(int(std::ceil(blur / 2)), 2, 8);
    // Each ring adds a share of the alpha, so the sum ramps from the edge in.
    const double share = color.alphaF() / steps;
    for (int i = 0; i < steps; ++i) {
        const double grow = blur <= 0 ? 0 : blur / 2 * (1 - double(i) / steps);
        QColor c = color;
        c.setAlphaF(share);
        painter.setBrush(c);
        const QRectF r = base.adjusted(-grow, -grow, grow, grow);
        painter.drawRoundedRect(r, radius + grow, radius + grow);
    }
    painter.restore();
}

QString kitAssetPath(const QString& asset)
{
    if (asset.startsWith(u':')) {
        return asset;
    }
    QString path = asset;
    if (path.startsWith(QStringLiteral("assets/"))) {
        path = path.mid(7);
    }
    return QStringLiteral(":/") + path;
}

QString westernNumber(qint64 value) { return QString::number(value); }

QString kitText(const QWidget* context, const QString& english, const QString& arabic)
{
    return loc(context).isEnglish() ? english : arabic;
}

} // namespace zarvo
