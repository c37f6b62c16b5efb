/*
 * Shows an inline notice whose colours and default glyph follow from its tone through bannerTone.
 * The constructor lays out glyph, text column, action and chevron in one row, and only a
 * collapsible banner gets the animations and the tap handler. A tap runs toggle, which changes the
 * message's elision, turns the chevron and starts the height transition from the old height. Fill,
 * border and chevron look up their colours at each paint, while the glyph keeps its own colour and
 * gets a new one from restyle.
 */
#include "ui/widgets/zarvo_banner.h"

#include "ui/extensions/context_extension.h"
#include "ui/layout/app_tokens.h"
#include "ui/widgets/kit_animation.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/kit_size_transition.h"

#include <QBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace zarvo {

namespace {

constexpr double kRadius = 8;

// The chevron, turned by its banner's animation.
class BannerChevron : public QWidget {
public:
    explicit BannerChevron(ZarvoBanner* banner) : QWidget(banner), m_banner(banner)
    {
        setFixedSize(20, 20);
        // Clicks on the chevron fall through to the banner, which owns the tap handler.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // Moves the origin to the centre of the 20 × 20 box so that the icon turns in place: a
        // turn of 0.5 gives 90 degrees, 1 gives 180.
        p.translate(10, 10);
        p.rotate(180 * m_banner->chevronTurn());
        p.translate(-10, -10);
        paintStrokeIcon(p, QRectF(0, 0, 20, 20), AppGlyphs::chevronDown(), bannerTone(this, m_banner->tone()).accent);
    }

private:
    ZarvoBanner* m_banner;
};

} // namespace

BannerToneColors bannerTone(const QWidget* context, ZarvoBannerTone tone)
{
    const ColorScheme s = colorScheme(context);
    const AppColors c = colors(context);
    // There is no default label, so a compiler that checks switches over enums can report a tone
    // added without its case.
    switch (tone) {
    case ZarvoBannerTone::error:
        return {s.error, withAlpha(s.errorContainerOr(), 0.35),
                s.onErrorContainer.isValid() ? s.onErrorContainer : s.onError, AppGlyphs::crossCircle()};
    case ZarvoBannerTone::success:
        return {c.success, withAlpha(c.success, 0.12), s.onSurface, AppGlyphs::checkCircle()};
    case ZarvoBannerTone::warning:
        return {c.warning, withAlpha(c.warning, 0.12), s.onSurface, AppGlyphs::warningTriangle()};
    case ZarvoBannerTone::info:
        return {c.info, withAlpha(c.info, 0.12), s.onSurface, AppGlyphs::infoCircle()};
    }
    // Reached only with a value outside the enum; the colours are then invalid and the glyph is a
    // default one.
    return {};
}

ZarvoBanner::ZarvoBanner(Args args, QWidget* parent) : KitTapTarget(parent), m_args(std::move(args))
{
    setObjectName(QStringLiteral("ZarvoBanner"));
    setAccessibleName(m_args.message);
    // ┌ radius 8, border accent 35 %, fill by tone ──────────────────────┐
    // │ 12 [glyph 16] 8 [title · 4 · message · 4 · detail] 8 [action] 4 [⌄] 12 │
    // └─ 8 above and below ──────────────────────────────────────────────┘
    const BannerToneColors colors = bannerTone(this, m_args.tone);
    m_glyph = new StrokeIconWidget(m_args.icon.value_or(colors.glyph), 16, colors.accent, 1.5, this);
    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    if (m_args.title) {
        // Reparenting gives the banner ownership, so the title is deleted with it; detail and
        // action are handled alike.
        m_args.title->setParent(this);
        column->addWidget(m_args.title, 0, Qt::AlignLeading);
        column->addSpacing(4);
    }
    // The label takes a function instead of a fixed colour. The tone is copied into it, so the
    // function holds no pointer to the banner.
    const ZarvoBannerTone tone = m_args.tone;
    m_message = new KitLabel(m_args.message, TextRole::bodySmall,
                             [tone](const QWidget* w) { return bannerTone(w, tone).message; }, this);
    m_message->setLineHeight(1.4);
    column->addWidget(m_message);
    if (m_args.detail) {
        m_args.detail->setParent(this);
        column->addSpacing(4);
        column->addWidget(m_args.detail);
    }
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(0);
    // Without a chevron the message may take several lines, so the glyph and action stay at its
    // top.
    const Qt::Alignment cross = m_args.collapsible ? Qt::AlignVCenter : Qt::AlignTop;
    row->addWidget(m_glyph, 0, cross);
    row->addSpacing(8);
    // The stretch gives the text column the spare width and pushes the action and chevron to the
    // trailing edge.
    row->addLayout(column, 1);
    if (m_args.action) {
        m_args.action->setParent(this);
        row->addSpacing(8);
        if (m_args.collapsible) {
            // In a box as tall as a tap target, so the banner keeps its height
            // whether it is open or not.
            auto* box = new QWidget(this);
            auto* boxLayout = new QVBoxLayout(box);
            boxLayout->setContentsMargins(0, 0, 0, 0);
            boxLayout->addWidget(m_args.action, 0, Qt::AlignVCenter);
            box->setMinimumHeight(int(density(this).minTapTarget));
            row->addWidget(box, 0, cross);
        } else {
            row->addWidget(m_args.action, 0, cross);
        }
    }
    // The turn, the size transition and the chevron exist only in this branch. toggle() uses the
    // first two without a null check, so it must stay reachable only through the tap handler set
    // here.
    if (m_args.collapsible) {
        m_turn = new KitAnimation(this, AppMotion::fromContext(this, AppMotion::short_), AppMotion::standard());
        m_turn->onTick([this] {
            if (m_chevron) {
                m_chevron->update();
            }
        });
        // The message column grows and shrinks from its top edge.
        m_size = new KitSizeTransition(this, AppMotion::short_, AppMotion::standard());
        m_chevron = new BannerChevron(this);
        row->addSpacing(4);
        row->addWidget(m_chevron, 0, cross);
        // Matches the initial m_expanded of false, so the first tap opens the banner.
        m_message->setElided(true);
        setExpandedState(false);
        setOnTap([this] { toggle(); });
    }
    watchScopes(this, [this](int) { restyle(); });
}

// A banner that is not collapsible has no animation and reads as 0.
double ZarvoBanner::chevronTurn() const { return m_turn ? m_turn->value() : 0; }

void ZarvoBanner::toggle()
{
    // Has to be read before the elision changes, because the size transition starts from the old
    // height.
    const int before = height();
    m_expanded = !m_expanded;
    m_message->setElided(!m_expanded);
    setExpandedState(m_expanded);
    // Looked up again at each toggle, so the duration follows the context as it is now, not as it
    // was at construction.
    m_turn->setDuration(AppMotion::fromContext(this, AppMotion::short_));
    if (m_expanded) {
        m_turn->forward();
    } else {
        m_turn->reverse();
    }
    m_size->run(before);
    update();
}

void ZarvoBanner::restyle()
{
    const BannerToneColors colors = bannerTone(this, m_args.tone);
    m_glyph->setColor(colors.accent);
    update();
}

void ZarvoBanner::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const BannerToneColors colors = bannerTone(this, m_args.tone);
    // A pen of width 1 is centred on its path, so half a pixel of inset keeps the border inside
    // the widget: at 100 × 40 the path runs from 0.5 to 99.5 and from 0.5 to 39.5.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, kRadius, kRadius);
    p.fillPath(shape, colors.fill);
    // The ink goes over the fill but under the border and the focus ring, which keeps both of
    // those visible while the ink shows.
    paintInk(p, shape, colors.accent);
    p.setPen(QPen(withAlpha(colors.accent, 0.35), 1));
    p.drawPath(shape);
    paintFocusRing(p, shape);
}

// Arguments left out keep their defaults, so collapsible stays false and the glyph is the tone's
// own. Designated initializers must follow the order in which Args declares its members.
ZarvoErrorBanner::ZarvoErrorBanner(const QString& message, QWidget* action, QWidget* parent)
    : ZarvoBanner(Args{.message = message, .tone = ZarvoBannerTone::error, .action = action}, parent)
{
}

} // namespace zarvo
