/*
 * Builds a grid of tappable keys and paints them from their faces. KeypadGrid creates one
 * KeypadKeyButton per face, files it in m_keys under its row and column, and gives it a tap
 * handler that passes those two indexes to the owner's callback. The keys are Qt children of the
 * grid, so m_keys only points at them and does not own them. Colours are looked up through
 * keyPaletteOf during painting, not stored, so a repaint picks up the current theme.
 */
#include "ui/widgets/inputs/app_keypad.h"

#include "ui/extensions/context_extension.h"
#include "ui/layout/color_scheme.h"
#include "ui/layout/text_theme.h"
#include "ui/widgets/kit_label.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

namespace zarvo {

QString toString(AppKeypadTone tone)
{
    // Indexed by the enum's value, so the order must match the declaration: danger is 3 and gives
    // "AppKeypadTone.danger". A tone added without a name in the same place would read past the
    // end.
    static const char* const names[] = {"neutral", "warning", "accent", "danger"};
    return QStringLiteral("AppKeypadTone.") + QLatin1String(names[int(tone)]);
}

KeyPalette keyPaletteOf(const QWidget* context, AppKeypadTone tone)
{
    const bool dark = isDark(context);
    switch (tone) {
    case AppKeypadTone::warning:
        return dark ? KeyPalette{QColor(0xFF4A3A0E), QColor(0xFFFFD87A), QColor(0xFF7A6320)}
                    : KeyPalette{QColor(0xFFFFC107), QColor(0xFF4A3B00), QColor(0xFFF3D580)};
    case AppKeypadTone::accent:
        return dark ? KeyPalette{QColor(0xFF4A2E0E), QColor(0xFFFFC078), QColor(0xFF7A5220)}
                    : KeyPalette{QColor(0xFFFFAB40), QColor(0xFF4A2A00), QColor(0xFFFDBA74)};
    case AppKeypadTone::danger:
        return dark ? KeyPalette{QColor(0xFF4A1C1E), QColor(0xFFFF9B9E), QColor(0xFF7A3438)}
                    : KeyPalette{QColor(0xFFFF5252), QColor(0xFF4A0000), QColor(0xFFFCA5A5)};
    // Leaves the switch for the theme's own colours below, which need a scheme lookup the fixed
    // tones do without.
    case AppKeypadTone::neutral:
        break;
    }
    const ColorScheme scheme = colorScheme(context);
    return {scheme.surface, scheme.onSurface, withAlpha(scheme.outlineVariant, 0.4)};
}

KeypadKeyButton::KeypadKeyButton(KeypadKeyFace face, KeypadMetrics metrics, QWidget* parent)
    : KitTapTarget(parent), m_face(std::move(face)), m_metrics(metrics)
{
    // Each press of a key types: a quick double press is two digits.
    setRepeats(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(int(m_metrics.keyHeight));
    // A glyph's id is no name: a glyph-only key the caller did not name is the
    // pad's delete key.
    if (const std::optional<QString> name = m_face.label ? m_face.label : m_face.name) {
        setAccessibleName(*name);
    } else {
        keepKitName(this, QStringLiteral("Delete"), QStringLiteral("حذف"));
    }
}

QSize KeypadKeyButton::sizeHint() const
{
    return {48, int(m_metrics.keyHeight)};
}

QSize KeypadKeyButton::minimumSizeHint() const
{
    // Far narrower than the preferred 48, so a row with many keys can shrink with its pad; the
    // height never gives way.
    return {8, int(m_metrics.keyHeight)};
}

void KeypadKeyButton::keyPressEvent(QKeyEvent* event)
{
    // Accepted as well as ignored: an unaccepted key event would travel on to the parent widget.
    if (event->isAutoRepeat()) {
        event->accept();
        return;
    }
    KitTapTarget::keyPressEvent(event);
}

void KeypadKeyButton::paintEvent(QPaintEvent*)
{
    // ┌─ radius ─┐  border 1 in the tone's border colour, the tone's fill,
    // │  label   │  the icon (iconSize) or the label (fontSize, 600) centred
    // └──────────┘
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const KeyPalette colors = palette();
    QPainterPath shape;
    // Half a pixel in on each side, so the 1 px border, centred on its path, stays inside the
    // widget and falls on whole pixels.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_metrics.radius, m_metrics.radius);
    painter.fillPath(shape, colors.fill);
    painter.setPen(QPen(colors.border, 1));
    painter.drawPath(shape);
    paintInk(painter, shape, colors.text);
    paintFocusRing(painter, shape);
    // A face with both an icon and a label shows the icon alone. With the default 18 px icon, a
    // key 100 by 44 places it at x 41, y 13.
    if (m_face.icon) {
        const double s = m_metrics.iconSize;
        paintStrokeIcon(painter, QRectF(width() / 2.0 - s / 2, height() / 2.0 - s / 2, s, s), *m_face.icon, colors.text);
        return;
    }
    TextStyle style = textTheme(this).labelLarge().withWeight(600);
    style.size = m_face.fontSize.value_or(m_metrics.fontSize);
    if (m_face.lineHeight) {
        style.height = *m_face.lineHeight;
    }
    painter.setFont(style.font());
    painter.setPen(colors.text);
    painter.drawText(rect(), Qt::AlignCenter, m_face.label.value_or(QString()));
}

KeypadGrid::KeypadGrid(QList<QList<KeypadKeyFace>> rows, KeypadMetrics metrics,
                       std::function<void(int, int)> onTap, QWidget* parent)
    : QWidget(parent)
{
    // Amounts and PINs read left to right in every language.
    setLayoutDirection(Qt::LeftToRight);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const int gap = int(metrics.gap);
    for (int r = 0; r < rows.size(); ++r) {
        auto* row = new QHBoxLayout;
        // The outer margins of neighbouring rows add up, which is why the column has no spacing of
        // its own. A gap of 2 gives 2 + 2 = 4 between rows, the same as the 2 * 2 between keys.
        row->setContentsMargins(0, gap, 0, gap);
        row->setSpacing(2 * gap);
        QList<KeypadKeyButton*> keys;
        for (int c = 0; c < rows[r].size(); ++c) {
            auto* key = new KeypadKeyButton(rows[r][c], metrics, this);
            // The indexes are captured by value because the loop variables are gone by the time a
            // key is tapped.
            key->setOnTap([onTap, r, c] {
                if (onTap) {
                    onTap(r, c);
                }
            });
            // Equal stretch shares out the row's own width, so a row of three has wider keys than
            // a row of four.
            row->addWidget(key, 1);
            keys << key;
        }
        column->addLayout(row, 1);
        m_keys << keys;
    }
}

KeypadKeyButton* KeypadGrid::key(int row, int column) const
{
    // An index outside the grid, in either direction, yields nullptr instead of failing, so
    // callers must check the result.
    return m_keys.value(row).value(column);
}

} // namespace zarvo
