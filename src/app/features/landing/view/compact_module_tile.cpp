/*
 * Builds a module tile and paints the panel behind its animation. The tile itself takes the taps
 * and its children let the pointer through, while paintEvent uses the laid-out geometry of m_panel
 * to draw the background, the ink and the focus ring around the animation alone, not the title.
 */
#include "features/landing/view/compact_module_tile.h"

#include "features/landing/view/module_enabled_state.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/app_lottie.h"
#include "ui/widgets/kit_label.h"

#include <QBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace zarvo {

namespace {
constexpr int kTilePanelHeight = 80;
constexpr double kTileAnimationSize = 44;
constexpr double kTileRadius = 16;
} // namespace

// ┌──────────────┐
// │   ( anim 44 ) │ ← 80-high panel, surface with a hairline
// └──────────────┘
//     Title (two lines at most, outline colour)
CompactModuleTile::CompactModuleTile(Args args, QWidget* parent) : KitTapTarget(parent), m_args(std::move(args))
{
    // The arguments were moved into m_args, so everything from here on reads the member and not
    // the emptied parameter.
    setObjectName(QStringLiteral("compactModuleTile"));
    setAccessibleName(m_args.title);
    setCursor(Qt::PointingHandCursor);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    m_panel = new QWidget;
    m_panel->setFixedHeight(kTilePanelHeight);
    // The panel covers most of the tile; without this it and the animation in it would receive the
    // presses meant for the tile.
    m_panel->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* panelBox = new QVBoxLayout(m_panel);
    panelBox->setContentsMargins(0, 0, 0, 0);
    m_animation = new AppLottie({.asset = m_args.animationAsset, .size = kTileAnimationSize, .play = LottiePlay::once});
    panelBox->addWidget(m_animation, 0, Qt::AlignCenter);
    column->addWidget(m_panel);
    m_titleLabel = new KitLabel(m_args.title, TextRole::labelMedium, [](const QWidget* w) { return colorScheme(w).outline; });
    m_titleLabel->setObjectName(QStringLiteral("moduleTitle"));
    m_titleLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_titleLabel->setWordWrap(true);
    m_titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Two lines at most.
    m_titleLabel->setMaximumHeight(m_titleLabel->fontMetrics().lineSpacing() * 2 + 4);
    // With a line spacing of 16 the height cap set above is 16 * 2 + 4 = 36.
    column->addWidget(m_titleLabel, 1);
    // An empty function is not installed as a handler, and the same test then sets the enabled
    // look, so the two cannot disagree.
    if (m_args.onTap) {
        setOnTap(m_args.onTap);
    }
    applyModuleEnabledState(this, bool(m_args.onTap));
    // The description is made again whenever a watched scope changes; the direct call after it
    // gives the first one.
    watchScopes(this, [this](int) { describeAsModule(this); });
    describeAsModule(this);
}

void CompactModuleTile::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme s = colorScheme(this);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(m_panel->geometry()).adjusted(0.5, 0.5, -0.5, -0.5), kTileRadius, kTileRadius);
    p.fillPath(shape, s.surface);
    // The ink goes over the fill but under the hairline, so the edge stays crisp during a press.
    // The focus ring comes last, over everything painted here.
    paintInk(p, shape, s.onSurface);
    p.setPen(QPen(surfaces(this).hairline(), 1));
    p.drawPath(shape);
    paintFocusRing(p, shape);
}

} // namespace zarvo
