/*
 * Builds grey placeholder layouts for content that is still loading and runs one moving highlight
 * over them. The AppSkeleton builders assemble plain widgets, boxes and panels and hand the result
 * to a SkeletonWrap, which puts an overlay on top. The wrap installs a StaticSkeletonTheme on
 * itself, so the boxes below it find their fill colour by walking up, while the overlay asks the
 * wrap for the sweep position and cuts the band to the shapes of the boxes. A theme change goes
 * through restyle(), which updates that colour and then the animation. The sweep runs only while
 * the wrap is visible and the motion period is not zero.
 */
#include "ui/widgets/app_skeleton.h"

#include "ui/extensions/context_extension.h"
#include "ui/layout/mirroring.h"
#include "ui/widgets/kit_animation.h"
#include "ui/widgets/kit_label.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace zarvo {

// ---- StaticSkeletonTheme ----------------------------------------------------

StaticSkeletonTheme* StaticSkeletonTheme::install(QWidget* host, const QColor& baseColor)
{
    // A host that already carries this scope gets the new colour instead of a second scope, so
    // calling install() again is a way to update it.
    if (auto* existing = static_cast<StaticSkeletonTheme*>(InheritedScope::on(host, staticMetaObject))) {
        existing->setBaseColor(baseColor);
        return existing;
    }
    return new StaticSkeletonTheme(host, baseColor);
}

void StaticSkeletonTheme::setBaseColor(const QColor& color)
{
    // SkeletonWrap::restyle() calls this on each scope change it hears of, mostly with the same
    // colour. Stopping here keeps such calls from sending a further change event through the
    // subtree.
    if (color == m_base) {
        return;
    }
    m_base = color;
    notifySubtree(ScopeChangedEvent::other);
}

std::optional<QColor> StaticSkeletonTheme::of(const QWidget* context)
{
    // None means there is no such scope above, and SkeletonBox then falls back to the colour
    // scheme.
    if (auto* scope = InheritedScope::nearest<StaticSkeletonTheme>(context)) {
        return scope->baseColor();
    }
    return std::nullopt;
}

// ---- SkeletonBox ------------------------------------------------------------

SkeletonBox::SkeletonBox(std::optional<double> width, std::optional<double> height, double radius,
                         SkeletonShape shape, EdgeInsets margin, QWidget* parent)
    : QWidget(parent), m_width(width), m_height(height), m_radius(radius), m_shape(shape), m_margin(margin)
{
    // Clicks go to whatever lies beneath the placeholder.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // An axis without a given size is left to the layout: a box with a height but no width
    // stretches across the row.
    QSizePolicy policy(m_width ? QSizePolicy::Fixed : QSizePolicy::Expanding,
                       m_height ? QSizePolicy::Fixed : QSizePolicy::Expanding);
    setSizePolicy(policy);
    if (m_width) {
        // The margin is part of the widget's own size: a width of 40 with 8 on either side makes a
        // widget 56 wide, and shapePath() takes the 16 off again.
        setFixedWidth(int(std::lround(*m_width + m_margin.horizontal())));
    }
    if (m_height) {
        setFixedHeight(int(std::lround(*m_height + m_margin.vertical())));
    }
}

QColor SkeletonBox::fillColor() const
{
    // Looked up at each paint and not stored, so a changed base colour needs a repaint and nothing
    // else.
    if (const auto base = StaticSkeletonTheme::of(this)) {
        return *base;
    }
    return colorScheme(this).surfaceContainerHighestOr();
}

QPainterPath SkeletonBox::shapePath() const
{
    // The path is in the box's own coordinates. Both paintEvent() and the wrap's overlay use it,
    // so the highlight keeps to exactly the shape that was filled.
    const QRectF area = m_margin.deflate(QRectF(rect()));
    QPainterPath path;
    // A circle ignores the radius and fills the area left by the margin, so it is round only when
    // that area is square.
    if (m_shape == SkeletonShape::circle) {
        path.addEllipse(area);
    } else if (m_radius > 0) {
        path = AppRadius::all(m_radius).path(area);
    } else {
        path.addRect(area);
    }
    return path;
}

QSize SkeletonBox::sizeHint() const
{
    // 40 × 14 is the fallback for an axis with no size of its own; on such an axis the layout may
    // go above or below it.
    return {int(std::lround(m_width.value_or(40) + m_margin.horizontal())),
            int(std::lround(m_height.value_or(14) + m_margin.vertical()))};
}

QSize SkeletonBox::minimumSizeHint() const
{
    // A free axis may shrink to nothing, so a wide placeholder does not force a minimum width on
    // the window; a given size is kept.
    return {m_width ? sizeHint().width() : 0, m_height ? sizeHint().height() : 0};
}

void SkeletonBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(shapePath(), fillColor());
}

namespace {

// A block whose height follows its width (width : height = ratio).
class AspectSkeletonBox : public SkeletonBox {
public:
    AspectSkeletonBox(double ratio, double radius)
        : SkeletonBox(std::nullopt, std::nullopt, radius), m_ratio(ratio)
    {
        // Replaces the policy set by the base constructor, which with neither size given is
        // expanding both ways. The height has to come from heightForWidth() or the ratio would be
        // lost.
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    // A ratio of 16 : 9 at a width of 320 gives a height of 180. The ratio is a divisor and must
    // be above 0.
    [[nodiscard]] int heightForWidth(int width) const override { return int(std::lround(width / m_ratio)); }
    [[nodiscard]] QSize sizeHint() const override { return {320, heightForWidth(320)}; }

private:
    double m_ratio;
};

QWidget* row(std::initializer_list<QWidget*> children, double gap = 0,
             Qt::Alignment alignment = Qt::AlignVCenter)
{
    // The new widget has no parent, so it belongs to the caller until it is put in a layout; the
    // children become its own as they are added.
    auto* w = new QWidget;
    auto* layout = new QHBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(int(gap));
    for (QWidget* child : children) {
        layout->addWidget(child, 0, alignment);
    }
    return w;
}

QVBoxLayout* column(QWidget* host, double gap = 0, EdgeInsets insets = {})
{
    // Becomes the layout of `host`, which must not have one yet. The gap is cut to whole pixels.
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(insets.toMargins());
    layout->setSpacing(int(gap));
    return layout;
}

// A horizontal line `fraction` of the width, at the start.
QWidget* fractionLine(double height, double fraction)
{
    auto* w = new QWidget;
    auto* layout = new QHBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Stretch factors are integers, so the fraction is given in thousandths: 0.7 makes 700 for the
    // line and 300 for the empty rest. The line has no width of its own and can therefore take its
    // full share.
    layout->addWidget(AppSkeleton::line(height), int(std::lround(fraction * 1000)));
    // A full-width line needs no filler beside it.
    if (fraction < 1) {
        layout->addStretch(int(std::lround((1 - fraction) * 1000)));
    }
    return w;
}

// A rounded, filled container for the card-like patterns.
class SkeletonPanel : public QWidget {
public:
    // The fill is a function called at each paint with the panel itself, so the colour follows the
    // theme in force where the panel ends up. A panel is not a SkeletonBox: the highlight passes
    // over the boxes inside it and leaves the panel's own surface alone.
    SkeletonPanel(std::function<QColor(const QWidget*)> fill, double radius) : m_fill(std::move(fill)), m_radius(radius)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(AppRadius::all(m_radius).path(QRectF(rect())), m_fill(this));
    }

private:
    std::function<QColor(const QWidget*)> m_fill;
    double m_radius;
};

} // namespace

// ---- SkeletonWrap -----------------------------------------------------------

// Paints the highlight band over every box of the wrap, clipped to their
// shapes. One overlay per wrap is the one animation the shapes share.
class SkeletonWrap::Overlay : public QWidget {
public:
    explicit Overlay(SkeletonWrap* wrap) : QWidget(wrap), m_wrap(wrap)
    {
        // The overlay covers the whole wrap, so without this it would take the mouse events meant
        // for the child.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // With the sweep stopped the boxes show their plain fill and no band stands still over
        // them.
        if (!m_wrap->isShimmering()) {
            return;
        }
        //  |---- band (40 % of the width) ----|
        //  base → highlight → base, centred on sweepX, clipped to the boxes
        QPainterPath clip;
        // Collected anew at each paint, so boxes added, moved or hidden later need no
        // registration. The search goes through all levels and also finds the boxes of a wrap
        // nested in this one.
        for (SkeletonBox* box : m_wrap->findChildren<SkeletonBox*>()) {
            // Asks about visibility relative to the wrap, so a box inside a hidden part of the
            // child is left out.
            if (box->isVisibleTo(m_wrap)) {
                // Moves the path from the box's coordinates to the wrap's. These are the overlay's
                // as well, because resizeEvent() gives the overlay the wrap's full rectangle.
                clip.addPath(box->shapePath().translated(box->mapTo(m_wrap, QPoint(0, 0))));
            }
        }
        if (clip.isEmpty()) {
            return;
        }
        // Must stay the same formula as in sweepX(), which uses the band's width to start and end
        // the sweep out of sight. A wrap 400 wide has a band of 160; below 200 the minimum of 80
        // applies.
        const double band = std::max(80.0, width() * 0.4);
        const double centre = m_wrap->sweepX();
        const QColor highlight = m_wrap->highlightColor();
        QLinearGradient gradient(QPointF(centre - band / 2, 0), QPointF(centre + band / 2, 0));
        // The ends are the highlight itself at zero alpha, so the band fades without a shift in
        // colour. The gradient carries its end colours on beyond the band, so the rest of the clip
        // is painted with full transparency and stays as it was.
        gradient.setColorAt(0, withAlpha(highlight, 0));
        gradient.setColorAt(0.5, highlight);
        gradient.setColorAt(1, withAlpha(highlight, 0));
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(clip, gradient);
    }

private:
    SkeletonWrap* m_wrap;
};

SkeletonWrap::SkeletonWrap(QWidget* child, SkeletonWrapOptions options, QWidget* parent)
    : QWidget(parent), m_child(child), m_options(std::move(options)), m_overlay(nullptr),
      m_sweep(new KitAnimation(this, kPeriod)), m_theme(nullptr)
{
    m_sweep->onTick([this] {
        // The callback is set before the overlay is created further down, hence the check. Only
        // the overlay is asked to repaint on a tick.
        if (m_overlay) {
            m_overlay->update();
        }
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_child);
    // Created after the child is in place and kept out of the layout; its size comes from
    // resizeEvent().
    m_overlay = new Overlay(this);
    m_overlay->raise();
    if (m_options.semanticLabel.isEmpty()) {
        keepKitName(this, QStringLiteral("Loading"), QStringLiteral("جارٍ التحميل"));
    } else {
        setAccessibleName(m_options.semanticLabel);
    }
    // Screen readers announce changes of a live region as they happen.
    setProperty("accessibleLiveRegion", true);
    // Installed on the wrap itself so that the boxes below find this colour before that of any
    // outer wrap. It comes before watchScopes() because restyle() works on m_theme.
    m_theme = StaticSkeletonTheme::install(this, baseColor());
    watchScopes(this, [this](int) { restyle(); });
}

SkeletonWrap::~SkeletonWrap() = default;

QColor SkeletonWrap::baseColor() const
{
    // Reads the option or the colour scheme, not a StaticSkeletonTheme, so a nested wrap does not
    // take over the base colour of the wrap around it.
    return m_options.baseColor.value_or(colorScheme(this).surfaceContainerHighestOr());
}

QColor SkeletonWrap::highlightColor() const
{
    if (m_options.highlightColor) {
        return *m_options.highlightColor;
    }
    const ColorScheme scheme = colorScheme(this);
    // A dark scheme lifts the base slightly towards the text colour, by 0.09; a light one uses its
    // bright surface.
    if (scheme.isDark()) {
        return lerpColor(baseColor(), scheme.onSurface, 0.09);
    }
    return scheme.surfaceBrightOr();
}

std::chrono::milliseconds SkeletonWrap::period() const { return AppMotion::fromContext(this, kPeriod); }

bool SkeletonWrap::isShimmering() const { return m_sweep->isRepeating(); }

// A stopped sweep counts as being at the start.
double SkeletonWrap::sweepPosition() const { return isShimmering() ? m_sweep->rawValue() : 0; }

double SkeletonWrap::sweepX() const
{
    const double band = std::max(80.0, width() * 0.4);
    // The centre runs from half a band before the leading edge to half a band past the trailing
    // one. At width 400 the band is 160, so position 0 gives -80, 0.5 gives 200 and 1 gives 480.
    // The band is fully outside at both ends, so the jump back on repeat is not seen. Right to
    // left mirrors this: 480 down to -80.
    const double x = -band / 2 + sweepPosition() * (width() + band);
    return isRtl(this) ? width() - x : x;
}

void SkeletonWrap::restyle()
{
    if (m_theme) {
        m_theme->setBaseColor(baseColor());
    }
    syncAnimation();
    update();
}

void SkeletonWrap::syncAnimation()
{
    const auto p = period();
    // A period of zero means no motion. Visibility is tested because restyle() also comes here for
    // a wrap that is not on screen, which must not start animating.
    if (!isVisible() || p.count() == 0) {
        // Shown again, the sweep starts over from the leading edge.
        m_sweep->reset(0);
        return;
    }
    // Set each time, since the period may have changed with the scope that led here.
    m_sweep->setDuration(p);
    m_sweep->repeat();
}

bool SkeletonWrap::event(QEvent* event)
{
    if (event->type() == QEvent::LayoutDirectionChange) {
        // sweepX() depends on the direction, so the band has to be redrawn on the other side.
        m_overlay->update();
    }
    return QWidget::event(event);
}

void SkeletonWrap::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The widget already counts as visible when its show event arrives, so the test in
    // syncAnimation() lets the sweep start.
    syncAnimation();
}

void SkeletonWrap::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Done directly and not through syncAnimation(): when the window is minimised a hide event
    // also arrives, yet isVisible() stays true and the sweep would be started again.
    m_sweep->reset(0);
}

void SkeletonWrap::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // No layout manages the overlay, so it is fitted to the wrap here; raising it keeps the band
    // above the child.
    m_overlay->setGeometry(rect());
    m_overlay->raise();
}

// ---- AppSkeleton ------------------------------------------------------------

SkeletonWrap* AppSkeleton::wrap(QWidget* child, SkeletonWrapOptions options)
{
    // The wrap has no parent, so the caller must place it or delete it.
    return new SkeletonWrap(child, std::move(options));
}

SkeletonBox* AppSkeleton::box(std::optional<double> width, std::optional<double> height, double radius,
                              EdgeInsets margin)
{
    return new SkeletonBox(width, height, radius, SkeletonShape::rectangle, margin);
}

SkeletonBox* AppSkeleton::line(double height, std::optional<double> width)
{
    // Without a width the line fills the space it is given.
    return new SkeletonBox(width, height, 4);
}

SkeletonBox* AppSkeleton::circle(double size)
{
    return new SkeletonBox(size, size, 0, SkeletonShape::circle);
}

QWidget* AppSkeleton::avatar(double size, bool withText)
{
    if (!withText) {
        return wrap(circle(size));
    }
    auto* texts = new QWidget;
    auto* col = column(texts, 4);
    // Leading alignment puts the short lines at the start side and mirrors them in a right-to-left
    // layout.
    col->addWidget(line(12, 120), 0, Qt::AlignLeading);
    col->addWidget(line(10, 80), 0, Qt::AlignLeading);
    auto* r = new QWidget;
    auto* layout = new QHBoxLayout(r);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(circle(size));
    layout->addWidget(texts, 1);
    return wrap(r);
}

int AppSkeleton::defaultListCount(WindowSize tier)
{
    return tierValue<int>(tier, 6, 8, 8, 10, 12);
}

int AppSkeleton::defaultGridColumns(WindowSize tier)
{
    return tierValue<int>(tier, 2, 3, 3, 4, 5);
}

QWidget* AppSkeleton::defaultListTile()
{
    // Returned without a wrap, unlike listTile(): list() wraps all its entries once, so they share
    // a single sweep.
    auto* tile = new QWidget;
    auto* layout = new QHBoxLayout(tile);
    layout->setContentsMargins(16, 8, 16, 8);
    layout->setSpacing(12);
    layout->addWidget(circle(40));
    auto* texts = new QWidget;
    auto* col = column(texts, 4);
    col->addWidget(line(14, 180), 0, Qt::AlignLeading);
    col->addWidget(line(12, 120), 0, Qt::AlignLeading);
    layout->addWidget(texts, 1);
    return tile;
}

QWidget* AppSkeleton::list(const QWidget* context, ListOptions options)
{
    const int count = options.itemCount.value_or(defaultListCount(windowSize(context)));
    auto* host = new QWidget;
    auto* col = column(host, options.separator, options.padding);
    for (int i = 0; i < count; ++i) {
        QWidget* entry = options.itemBuilder ? options.itemBuilder(i) : nullptr;
        // A missing builder and a builder that returns null both lead to the default tile, so a
        // builder can replace just some of the entries.
        col->addWidget(entry ? entry : defaultListTile());
    }
    // Takes up the spare height so that the entries stay together at the top.
    col->addStretch(1);
    return wrap(host);
}

QWidget* AppSkeleton::tableRow(double height, int columns)
{
    auto* host = new QWidget;
    host->setFixedHeight(int(height));
    auto* layout = new QHBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    for (int i = 0; i < columns; ++i) {
        // Equal stretch and no fixed width split the row evenly between the columns.
        layout->addWidget(line(12), 1, Qt::AlignVCenter);
    }
    return wrap(host);
}

QWidget* AppSkeleton::statsRow(int count)
{
    auto* host = new QWidget;
    auto* layout = new QHBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    for (int i = 0; i < count; ++i) {
        auto* tile = new SkeletonPanel([](const QWidget* w) { return colorScheme(w).surfaceContainerHighestOr(); }, 12);
        auto* col = column(tile, 8, EdgeInsets::all(16));
        col->addWidget(line(10, 80), 0, Qt::AlignLeading);
        col->addWidget(line(20, 100), 0, Qt::AlignLeading);
        layout->addWidget(tile, 1);
    }
    return wrap(host);
}

QWidget* AppSkeleton::grid(const QWidget* context, GridOptions options)
{
    // The count divides the index below, so zero or a negative option is raised to one column.
    const int columns = std::max(1, options.columns.value_or(defaultGridColumns(windowSize(context))));
    auto* host = new QWidget;
    auto* layout = new QGridLayout(host);
    layout->setContentsMargins(options.padding.toMargins());
    layout->setSpacing(int(options.spacing));
    for (int i = 0; i < options.itemCount; ++i) {
        QWidget* cell = options.itemBuilder ? options.itemBuilder(i) : nullptr;
        if (!cell) {
            auto* card = new SkeletonPanel([](const QWidget* w) { return colorScheme(w).surfaceContainerLowOr(); }, 12);
            auto* col = column(card, 0);
            // The factor 1.6 makes the block 1 / 1.6, or 62.5 %, as tall as a whole cell of the
            // given ratio. With a cell ratio of 0.75 and a width of 240, the cell would be 320
            // tall and the block is 200; the text lines go beneath it.
            col->addWidget(new AspectSkeletonBox(options.cellAspectRatio * 1.6, 0), 1);
            auto* texts = new QWidget;
            auto* textCol = column(texts, 4, EdgeInsets::all(12));
            textCol->addWidget(line(12, 120), 0, Qt::AlignLeading);
            textCol->addWidget(line(10, 80), 0, Qt::AlignLeading);
            col->addWidget(texts);
            cell = card;
        }
        // Fills row by row: with 3 columns, item 5 lands in row 1, column 2, counted from 0.
        layout->addWidget(cell, i / columns, i % columns);
    }
    for (int c = 0; c < columns; ++c) {
        // Columns without a cell get a stretch too, so 2 items in a grid of 4 keep their normal
        // width and do not spread over the row.
        layout->setColumnStretch(c, 1);
    }
    return wrap(host);
}

QWidget* AppSkeleton::profileCard(int stats)
{
    auto* host = new QWidget;
    auto* col = column(host, 0, EdgeInsets::all(16));
    col->addWidget(circle(72), 0, Qt::AlignHCenter);
    col->addSpacing(12);
    col->addWidget(line(16, 180), 0, Qt::AlignHCenter);
    col->addSpacing(4);
    col->addWidget(line(12, 120), 0, Qt::AlignHCenter);
    col->addSpacing(20);
    auto* statsRowWidget = new QWidget;
    auto* statsLayout = new QHBoxLayout(statsRowWidget);
    statsLayout->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < stats; ++i) {
        auto* stat = new QWidget;
        auto* statCol = column(stat, 4);
        statCol->addWidget(line(18, 40), 0, Qt::AlignHCenter);
        statCol->addWidget(line(10, 60), 0, Qt::AlignHCenter);
        // The stats share the width equally, each centred in its part.
        statsLayout->addWidget(stat, 1);
    }
    col->addWidget(statsRowWidget);
    return wrap(host);
}

QWidget* AppSkeleton::card(const QWidget* context, std::optional<double> height, bool withImage, bool withActions,
                           double imageAspect)
{
    const double inset = tierValue<double>(windowSize(context), 12, 16, 16, 20, 24);
    auto* panel = new SkeletonPanel(
        [](const QWidget* w) { return withAlpha(colorScheme(w).surfaceContainerHighestOr(), 0.4); }, 12);
    if (height) {
        // The fixed height covers the whole card, image and text included; without it the card
        // follows its content.
        panel->setFixedHeight(int(*height));
    }
    auto* col = column(panel, 0);
    if (withImage) {
        // Added to the column without insets, so the image reaches the card's edges while the text
        // below is inset by the window's tier.
        col->addWidget(new AspectSkeletonBox(imageAspect, 0));
    }
    auto* texts = new QWidget;
    auto* textCol = column(texts, 0, EdgeInsets::all(inset));
    textCol->addWidget(line(14, 160), 0, Qt::AlignLeading);
    textCol->addSpacing(8);
    // No alignment and no width: this line runs the full text width, and the next one stops at 70
    // % of it.
    textCol->addWidget(line(10));
    textCol->addSpacing(4);
    textCol->addWidget(fractionLine(10, 0.7));
    if (withActions) {
        textCol->addSpacing(16);
        textCol->addWidget(row({box(72, 32, 8), box(72, 32, 8)}, 8), 0, Qt::AlignLeading);
    }
    col->addWidget(texts);
    col->addStretch(1);
    return wrap(panel);
}

QWidget* AppSkeleton::listTile(bool withLeading, bool withSubtitle, bool withTrailing)
{
    auto* tile = new QWidget;
    auto* layout = new QHBoxLayout(tile);
    layout->setContentsMargins(16, 8, 16, 8);
    // The gaps are added together with the optional parts, so leaving out the leading circle or
    // the trailing box leaves no gap behind.
    layout->setSpacing(0);
    if (withLeading) {
        layout->addWidget(circle(40));
        layout->addSpacing(12);
    }
    auto* texts = new QWidget;
    auto* col = column(texts, 0);
    col->addWidget(line(14, 180), 0, Qt::AlignLeading);
    if (withSubtitle) {
        col->addSpacing(4);
        col->addWidget(line(12, 120), 0, Qt::AlignLeading);
    }
    layout->addWidget(texts, 1);
    if (withTrailing) {
        layout->addSpacing(8);
        layout->addWidget(box(24, 24, 4));
    }
    return wrap(tile);
}

QWidget* AppSkeleton::formField(double height, bool withLabel)
{
    auto* host = new QWidget;
    auto* col = column(host, 0);
    if (withLabel) {
        col->addWidget(line(10, 100), 0, Qt::AlignLeading);
        col->addSpacing(4);
    }
    col->addWidget(box(std::nullopt, height, 8));
    return wrap(host);
}

QWidget* AppSkeleton::chip(double width, double height) { return wrap(box(width, height, AppRadius::pill)); }

QWidget* AppSkeleton::button(double width, double height) { return wrap(box(width, height, 8)); }

QWidget* AppSkeleton::image() { return wrap(new AspectSkeletonBox(16.0 / 9.0, 12)); }

QWidget* AppSkeleton::paragraph(const QWidget* context, int lines, double lastLineFraction)
{
    const double height = tierValue<double>(windowSize(context), 12, 14, 14, 14, 16);
    auto* host = new QWidget;
    auto* col = column(host, 8);
    for (int i = 0; i < lines; ++i) {
        // The last line is shortened to look like the end of a paragraph; with a single line, that
        // line is the short one.
        col->addWidget(i == lines - 1 ? fractionLine(height, lastLineFraction) : static_cast<QWidget*>(line(height)));
    }
    return wrap(host);
}

} // namespace zarvo
