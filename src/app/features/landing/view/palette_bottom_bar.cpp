/*
 * Builds a one-row bar of key hints and paints a thin line along its top edge. The constructor
 * hands each callback to a hint chip, and the chip lays out its key caps and label and decides
 * from that callback whether it can be tapped. Text and paint colours are looked up from the
 * widget's colour scheme through callbacks or inside the paint handlers, so no colour is stored
 * here.
 */
#include "features/landing/view/palette_bottom_bar.h"

#include "ui/extensions/context_extension.h"
#include "ui/layout/app_tokens.h"
#include "ui/layout/color_scheme.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/kit_tap_target.h"

#include <QBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace zarvo {

namespace {

// A key cap: the key's sign on a faint rounded plate.
class PaletteKeyBadge : public QWidget {
public:
    explicit PaletteKeyBadge(const QString& key, QWidget* parent = nullptr) : QWidget(parent)
    {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(6, 1, 6, 1);
        auto* text = new KitLabel(key, TextRole::labelSmall,
                                  [](const QWidget* w) { return colorScheme(w).onSurfaceVariantOr(); }, this);
        text->setWordWrap(false);
        text->setWeight(600);
        layout->addWidget(text);
        // Mouse events pass through the cap and its label to the chip below, so a press on a key
        // counts as a press on the whole hint.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ColorScheme scheme = colorScheme(this);
        // The pen straddles the path, so the half-pixel inset keeps both halves of a stroke up to
        // one pixel wide inside the widget. A cap 20 wide gets its outline from 0.5 to 19.5.
        const QPainterPath plate = AppRadius::all(AppRadius::xs).path(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
        painter.fillPath(plate, scheme.surfaceContainerHighOr());
        painter.setPen(QPen(scheme.outlineVariant, AppBorder::thin));
        painter.drawPath(plate);
    }
};

// One hint: its key caps and what they do. Tappable when it has an action.
class PaletteHintChip : public KitTapTarget {
public:
    PaletteHintChip(const QStringList& keys, const QString& text, std::function<void()> action, QWidget* parent)
        : KitTapTarget(parent)
    {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(4, 2, 4, 2);
        layout->setSpacing(4);
        for (const QString& key : keys) {
            layout->addWidget(new PaletteKeyBadge(key, this));
        }
        layout->addSpacing(2);
        auto* label = new KitLabel(text, TextRole::labelSmall,
                                   [](const QWidget* w) { return colorScheme(w).onSurfaceVariantOr(); }, this);
        label->setWordWrap(false);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(label);
        setAccessibleName(text);
        // An empty function tests as false: the chip then gets no tap handler and is marked
        // focusless. This also holds for an empty `onJump`, whose hint still shows, while an empty
        // `onCommands` leaves its hint out.
        if (action) {
            setOnTap(std::move(action));
        } else {
            setFocusless(true);
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPainterPath shape = AppRadius::all(AppRadius::xs).path(QRectF(rect()));
        // Ink and focus ring share one path, so both follow the same rounded corners. Child
        // widgets paint after their parent, which puts the caps and label above the ink.
        paintInk(painter, shape, colorScheme(this).onSurface);
        paintFocusRing(painter, shape);
    }
};

} // namespace

PaletteBottomBar::PaletteBottomBar(std::function<void()> onJump, std::function<void()> onCommands, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PaletteBottomBar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(int(AppSpacing::md), int(AppSpacing::sm), int(AppSpacing::md), int(AppSpacing::sm));
    row->setSpacing(int(AppSpacing::md));
    m_jump = new PaletteHintChip({QStringLiteral("⏎")}, QStringLiteral("Jump"), std::move(onJump), this);
    row->addWidget(m_jump);
    if (onCommands) {
        // A tap target only: the palette binds no Ctrl+Enter.
        m_commands = new PaletteHintChip({QStringLiteral("Ctrl"), QStringLiteral("↩")}, QStringLiteral("Commands"),
                                  std::move(onCommands), this);
        row->addWidget(m_commands);
    }
    // The stretch takes the spare width and so pushes the closing text to the far end of the row.
    row->addStretch(1);
    auto* close = new KitLabel(QStringLiteral("esc to close"), TextRole::labelSmall,
                               [](const QWidget* w) { return colorScheme(w).onSurfaceVariantOr(); }, this);
    close->setWordWrap(false);
    row->addWidget(close);
}

void PaletteBottomBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(QPen(colorScheme(this).outlineVariant, AppBorder::hairline));
    // The line's centre lies a quarter pixel below the edge, so a pen half a pixel wide would
    // cover exactly 0 to 0.5.
    painter.drawLine(QPointF(0, 0.25), QPointF(width(), 0.25));
}

} // namespace zarvo
