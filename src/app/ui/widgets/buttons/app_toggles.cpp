/*
 * Draws a set of themed controls by hand and turns presses, drags and keys into calls to the
 * owner's callbacks: segmented toggles, an icon group, a slide-to-confirm track, a filter button,
 * round floating buttons, and close, sign-in and print buttons. Colours are mostly looked up from
 * the colour scheme while painting, so a repaint is enough to follow a theme change. The toggle
 * keeps the selected value and its segments ask it for corners and colours. The floating stack and
 * its rings are separate children of one host, so each move, show or hide of the stack has to be
 * carried over to the rings. Refresh and print run as coroutines behind a busy flag, and after
 * each wait they touch the widget only if the guard says they may.
 */
#include "ui/widgets/buttons/app_toggles.h"
#include "core/state/guarded_by.h"
#include "ui/layout/mirroring.h"

#include "core/error/failure.h"
#include "core/helpers/async.h"
#include "core/logging/logger.h"
#include "core/platform/printing.h"
#include "core/services/document_fetcher.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/wcag_contrast.h"
#include "ui/layout/app_tokens.h"
#include "ui/layout/app_surfaces.h"
#include "ui/widgets/app_loaders.h"
#include "ui/widgets/kit_animation.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/modal_busy_lock.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace zarvo {

namespace {

// Traces the outline clockwise from the top edge, bending each corner with a quadratic curve whose
// control point is the square corner itself. A radius of 0 collapses its curve to a point and
// leaves that corner square, so one path can mix round and square corners.
QPainterPath roundedPath(const QRectF& r, const SegmentCorners& c)
{
    QPainterPath path;
    path.moveTo(r.left() + c.topLeft, r.top());
    path.lineTo(r.right() - c.topRight, r.top());
    path.quadTo(r.right(), r.top(), r.right(), r.top() + c.topRight);
    path.lineTo(r.right(), r.bottom() - c.bottomRight);
    path.quadTo(r.right(), r.bottom(), r.right() - c.bottomRight, r.bottom());
    path.lineTo(r.left() + c.bottomLeft, r.bottom());
    path.quadTo(r.left(), r.bottom(), r.left(), r.bottom() - c.bottomLeft);
    path.lineTo(r.left(), r.top() + c.topLeft);
    path.quadTo(r.left(), r.top(), r.left() + c.topLeft, r.top());
    path.closeSubpath();
    return path;
}

// One segment of the pill toggle. It keeps its own content and fade level but asks the toggle for
// corners, fill and ink at each paint. The toggle is its parent and owns it, so the plain pointer
// holds for as long as the segment can paint.
class PillSegment final : public KitTapTarget {
public:
    PillSegment(AppPillToggleBase* toggle, int index, PillContent content)
        : KitTapTarget(toggle), m_toggle(toggle), m_index(index), m_content(std::move(content))
    {
        setOncePerTurn(true);
        if (m_content.text.isEmpty()) {
            // A glyph's id is no name: a glyph-only segment is named by its place.
            const QString place = westernNumber(index + 1);
            keepKitName(this, QStringLiteral("Option ") + place, QStringLiteral("الخيار ") + place);
        } else {
            setAccessibleName(m_content.text);
        }
        // The level is created by its member initializer, so it already exists here. Each step of
        // the fade asks for a repaint, and paintEvent reads the level afresh.
        m_level->onTick([this] { update(); });
    }
    [[nodiscard]] bool isSelected() const { return m_selected; }
    void setSelected(bool selected)
    {
        // The check against the old state keeps a repeated call with the same value from starting
        // the fade again, so m_selected may only be overwritten below it.
        if (selected != m_selected) {
            // Shown, the fill and the ink ease over; before that they simply are.
            m_level->setDuration(isVisible() ? AppMotion::fromContext(this, AppMotion::short_) : std::chrono::milliseconds(0));
            selected ? m_level->forward() : m_level->reverse();
        }
        m_selected = selected;
        setAccessibleDescription(selected ? QStringLiteral("selected") : QString());
        update();
    }
    // 0 unselected … 1 selected, as drawn now.
    [[nodiscard]] double level() const { return m_level->value(); }
    // Shared by contentWidth() and paintEvent(), so the text is drawn in the font it was measured
    // with. Changing one without the other would put the content off centre.
    [[nodiscard]] QFont textFont() const
    {
        TextStyle style = textTheme(this).labelMedium();
        style.weight = 600;
        return style.font();
    }
    // The bare width of glyph and text, without padding. A glyph with a text 40 wide gives 18 + 6
    // + 40 = 64; the 6 gap is added only when both are there, and an empty segment gives 0.
    [[nodiscard]] double contentWidth() const
    {
        double w = 0;
        if (!m_content.icon.isEmpty()) {
            w += 18;
        }
        if (!m_content.text.isEmpty()) {
            w += (w > 0 ? 6 : 0) + QFontMetricsF(textFont()).horizontalAdvance(m_content.text);
        }
        return w;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPainterPath fill = roundedPath(QRectF(rect()), m_toggle->cornersOf(m_index));
        // The clamp keeps the alpha and the colour mix between their two ends, whatever value the
        // curve yields.
        const double on = std::clamp(level(), 0.0, 1.0);
        const QColor selectedFill = m_toggle->fillOf(true);
        // The fill's own alpha is scaled, not replaced: a fill at 0.18 is drawn at 0.09 when the
        // fade is halfway.
        p.fillPath(fill, withAlpha(selectedFill, selectedFill.alphaF() * on));
        const QColor fg = lerpColor(m_toggle->foregroundOf(false), m_toggle->foregroundOf(true), on);
        paintInk(p, fill, fg);
        const double w = contentWidth();
        double x = (width() - w) / 2;
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        // Positions are worked out left to right and mirrored at the last moment. In a segment 100
        // wide, a glyph from 18 to 36 lands at 64 to 82.
        auto flip = [&](QRectF r) {
            if (rtl) {
                r.moveLeft(width() - r.right());
            }
            return r;
        };
        if (!m_content.icon.isEmpty()) {
            paintStrokeIcon(p, flip(QRectF(x, (height() - 18) / 2.0, 18, 18)), m_content.icon, fg);
            // The glyph's 18 plus the 6 gap; it has to agree with the sum in contentWidth().
            x += 24;
        }
        if (!m_content.text.isEmpty()) {
            p.setFont(textFont());
            p.setPen(fg);
            // The box runs from the text's start to the far edge of the segment, and the start
            // alignment keeps the text beside the glyph in either direction.
            p.drawText(flip(QRectF(x, 0, width() - x, height())), Qt::AlignVCenter | startAlignment(rtl),
                       m_content.text);
        }
        // Pulled in by 1 on each side so the ring's stroke is not cut off at the segment's edge.
        paintFocusRing(p, roundedPath(QRectF(rect()).adjusted(1, 1, -1, -1), m_toggle->cornersOf(m_index)));
    }

private:
    AppPillToggleBase* m_toggle;
    int m_index;
    PillContent m_content;
    bool m_selected = false;
    KitAnimation* m_level = new KitAnimation(this, AppMotion::short_, AppMotion::standard());
};

} // namespace

// Builds one segment per entry, in order, so an index into m_segments is also an index into
// m_args.segments. A tap only reports its value; the highlight moves when the owner answers with
// setSelected().
AppPillToggleBase::AppPillToggleBase(Args args, QWidget* parent) : QWidget(parent), m_args(std::move(args))
{
    for (int i = 0; i < m_args.segments.size(); ++i) {
        auto* segment = new PillSegment(this, i, m_args.segments[i].second);
        // A tap on the selected segment still reports its value.
        segment->setOnTap([this, v = m_args.segments[i].first] {
            if (m_args.onChanged) {
                m_args.onChanged(v);
            }
        });
        m_segments << segment;
    }
    // Has to follow the loop, since it walks the finished segments. Nothing is shown yet, so the
    // initial choice appears without a fade.
    setSelected(m_args.selected);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // A scope change can alter the font, the direction or the colours, so the size hint, the
    // segments' places and the painting are all renewed.
    watchScopes(this, [this](int) {
        updateGeometry();
        place();
        update();
    });
}

// Compares every segment's value with the new one. A value that matches no segment leaves them all
// unselected, and a value held by two segments marks both.
void AppPillToggleBase::setSelected(const QVariant& selected)
{
    m_args.selected = selected;
    for (int i = 0; i < m_segments.size(); ++i) {
        static_cast<PillSegment*>(m_segments[i])->setSelected(m_args.segments[i].first == selected);
    }
}

// How far the fade of one segment has come, from its animation. An index outside the row gives 0
// instead of reading past the list.
double AppPillToggleBase::selectionLevel(int index) const
{
    return index >= 0 && index < m_segments.size() ? static_cast<const PillSegment*>(m_segments[index])->level() : 0.0;
}

// Two fifths of the outer radius, held between 4 and 10: a radius of 20 gives 8, a radius of 8
// gives 4 rather than 3.2, and a radius of 30 gives 10 rather than 12.
double AppPillToggleBase::segmentRadius() const { return std::clamp(0.4 * m_args.radius, 4.0, 10.0); }

// The radius along the inner side of the border. A border thicker than the radius gives 0. The
// radius itself must not be negative, because std::clamp needs its lower bound to be no greater
// than its upper one.
double AppPillToggleBase::clipRadius() const
{
    return std::clamp(m_args.radius - m_args.borderWidth, 0.0, m_args.radius);
}

// Rounds only the sides that face a neighbour; the outer ends of the row keep the defaults of
// SegmentCorners. With three segments read right to left, index 0 is the rightmost (fromLeft 2),
// so its left corners get the radius and its right ones do not.
SegmentCorners AppPillToggleBase::cornersOf(int index) const
{
    const double r = segmentRadius();
    const int n = int(m_segments.size());
    // Physical sides: the first segment in the row is the leftmost one on
    // screen in both directions' layout order only when left-to-right, so
    // the rule reads the segment's place on screen.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int fromLeft = rtl ? n - 1 - index : index;
    SegmentCorners c;
    if (fromLeft > 0) {
        c.topLeft = c.bottomLeft = r;
    }
    if (fromLeft < n - 1) {
        c.topRight = c.bottomRight = r;
    }
    return c;
}

QColor AppPillToggleBase::trackColor() const
{
    if (m_args.trackColor) {
        return *m_args.trackColor;
    }
    const ColorScheme scheme = colorScheme(this);
    return scheme.isDark() ? withAlpha(Qt::white, 0.02) : scheme.surface;
}

QColor AppPillToggleBase::borderColor() const
{
    if (m_args.borderColor) {
        return *m_args.borderColor;
    }
    const ColorScheme scheme = colorScheme(this);
    return scheme.isDark() ? scheme.outlineVariant : withAlpha(Qt::white, 0.9);
}

QColor AppPillToggleBase::foregroundOf(bool selected) const
{
    const ColorScheme scheme = colorScheme(this);
    if (!selected) {
        return m_args.unselectedForeground.value_or(scheme.onSurfaceVariantOr());
    }
    if (m_args.selectedForeground) {
        return *m_args.selectedForeground;
    }
    // The primary, deepened until it reads on the tint it is selected with.
    const QColor ground = WcagContrast::blended(fillOf(true), WcagContrast::blended(trackColor(), scheme.surface));
    return WcagContrast::readableOn(scheme.primary, ground);
}

QColor AppPillToggleBase::fillOf(bool selected) const
{
    return selected ? m_args.selectedColor.value_or(withAlpha(colorScheme(this).primary, 0.18))
                    : QColor(Qt::transparent);
}

// Adds the padding on both sides. The index is not checked, so callers must stay within the row,
// as sizeHint() and place() do.
double AppPillToggleBase::contentWidth(int index) const
{
    return static_cast<PillSegment*>(m_segments[index])->contentWidth() + 2 * m_args.segmentPadding;
}

// Without a minimum width the segments keep their natural widths and the hint is their sum. The
// width is rounded up so a fraction of a pixel is not taken from the text.
QSize AppPillToggleBase::sizeHint() const
{
    double total = 0;
    double widest = 0;
    for (int i = 0; i < m_segments.size(); ++i) {
        total += contentWidth(i);
        widest = std::max(widest, contentWidth(i));
    }
    // A minimum width also means equal segments, so the row must fit the widest one n times.
    // Segments of 40 and 60 with a minimum of 100 ask for 120, since 100 would leave the wider one
    // only 50.
    if (m_args.minWidth) {
        total = std::max(*m_args.minWidth, widest * m_segments.size());
    }
    return QSizeF(std::ceil(total + 2 * m_args.borderWidth), m_args.height + 2 * m_args.borderWidth).toSize();
}

void AppPillToggleBase::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

// Lays the segments out inside the border, either equally or by stretching their natural widths to
// fill the row. With 110 to fill and natural widths adding up to 100, a segment of 60 becomes 66.
void AppPillToggleBase::place()
{
    const double inner = width() - 2 * m_args.borderWidth;
    double total = 0;
    for (int i = 0; i < m_segments.size(); ++i) {
        total += contentWidth(i);
    }
    const bool equal = bool(m_args.minWidth);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    double x = m_args.borderWidth;
    for (int i = 0; i < m_segments.size(); ++i) {
        // The test on total avoids dividing by zero when neither content nor padding gives the
        // segments any width.
        const double w = equal ? inner / m_segments.size() : contentWidth(i) * (total > 0 ? inner / total : 1);
        QRectF box(x, m_args.borderWidth, w, height() - 2 * m_args.borderWidth);
        if (rtl) {
            box.moveLeft(width() - box.right());
        }
        // Only the box handed to the segment is rounded; x goes on as an exact number, so rounding
        // errors do not add up along the row.
        m_segments[i]->setGeometry(box.toRect());
        x += w;
    }
}

void AppPillToggleBase::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double bw = m_args.borderWidth;
    QPainterPath track;
    // Pulled in by half the border, because the pen is centred on the path and its outer half
    // would otherwise fall outside the widget. The segments are children and paint over this
    // track.
    track.addRoundedRect(QRectF(rect()).adjusted(bw / 2, bw / 2, -bw / 2, -bw / 2), m_args.radius, m_args.radius);
    p.fillPath(track, trackColor());
    p.setPen(QPen(borderColor(), bw));
    p.drawPath(track);
}

// ---- AppIconButtonGroup ----

namespace {

// One cell of the icon group. It copies its item and applies the enabled and loading states once,
// in the constructor.
class GroupSegment final : public KitTapTarget {
public:
    GroupSegment(const AppIconButtonGroupItem& item, QWidget* parent) : KitTapTarget(parent), m_item(item)
    {
        setOncePerTurn(true);
        setAccessibleName(item.tooltip);
        setToolTip(item.tooltip);
        setOnTap(item.onTap);
        setEnabled(item.enabled);
        setLoading(item.loading);
        setFixedWidth(44);
        if (item.loading) {
            auto* spinner = new AppSpinner({.size = 18, .color = iconColor(), .strokeWidth = 2}, this);
            // (44 - 18) / 2 = 13 centres the spinner across the fixed width. The height is not
            // known yet, so resizeEvent() sets the vertical place.
            spinner->setGeometry(13, 0, 18, 18);
            m_spinner = spinner;
        }
    }
    // Reads the scheme through the parent. The constructor already uses it for the spinner, so a
    // spinner keeps the colour found at that moment, while the glyph looks its colour up at each
    // paint.
    [[nodiscard]] QColor iconColor() const
    {
        const ColorScheme scheme = colorScheme(parentWidget());
        return m_item.enabled ? scheme.outline : withAlpha(scheme.onSurface, 0.38);
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        KitTapTarget::resizeEvent(event);
        if (m_spinner) {
            m_spinner->move((width() - 18) / 2, (height() - 18) / 2);
        }
    }
    void paintEvent(QPaintEvent*) override
    {
        const ColorScheme scheme = colorScheme(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRect(QRectF(rect()));
        if (!m_item.enabled) {
            p.fillPath(shape, withAlpha(scheme.onSurface, 0.04));
        }
        if (isActionable() && (isHovered() || isPressed())) {
            p.fillPath(shape, withAlpha(scheme.outline, 0.08));
        }
        // While loading, the spinner child stands where the glyph would be, so the glyph is left
        // out.
        if (!m_item.loading) {
            paintStrokeIcon(p, QRectF((width() - 18) / 2.0, (height() - 18) / 2.0, 18, 18), m_item.icon, iconColor());
        }
        QPainterPath ring;
        ring.addRect(QRectF(rect()).adjusted(1, 1, -1, -1));
        paintFocusRing(p, ring);
    }

private:
    AppIconButtonGroupItem m_item;
    QWidget* m_spinner = nullptr;
};

} // namespace

AppIconButtonGroup::AppIconButtonGroup(QList<AppIconButtonGroupItem> items, QWidget* parent)
    : QWidget(parent), m_items(std::move(items))
{
    // An empty group takes no space and gets no layout or segments.
    if (m_items.isEmpty()) {
        setFixedSize(0, 0);
        return;
    }
    // The margins of 1 leave room for the outline, and the spacing of 1 for the dividers, which
    // the group paints itself between its children.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(1, 1, 1, 1);
    row->setSpacing(1);
    for (const auto& item : m_items) {
        auto* segment = new GroupSegment(item, this);
        row->addWidget(segment);
        m_segments << segment;
    }
    setFixedHeight(40);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize AppIconButtonGroup::sizeHint() const
{
    if (m_items.isEmpty()) {
        return {0, 0};
    }
    // Each segment is 44 plus 1 of gap or margin, with one more margin at the end: three items
    // give 3 * 44 + 2 gaps + 2 margins = 136, which is 3 * 45 + 1.
    return {int(m_items.size()) * 45 + 1, 40};
}

// The outline fades only when every item is off; a single enabled item keeps it in the primary
// colour.
QColor AppIconButtonGroup::borderColor() const
{
    const ColorScheme scheme = colorScheme(this);
    const bool allOff = std::all_of(m_items.begin(), m_items.end(), [](const auto& i) { return !i.enabled; });
    if (allOff) {
        return withAlpha(scheme.onSurface, 0.12);
    }
    return withAlpha(scheme.primary, scheme.isDark() ? 0.25 : 0.10);
}

void AppIconButtonGroup::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    p.fillPath(shape, withAlpha(colorScheme(this).primary, 0.02));
    p.setPen(QPen(borderColor(), 1));
    p.drawPath(shape);
    for (int i = 1; i < m_segments.size(); ++i) {
        const double x = m_segments[i]->geometry().left() - 0.5;
        p.drawLine(QPointF(x, 1), QPointF(x, height() - 1));
    }
}

// ---- AppSlideAction ----

AppSlideAction::AppSlideAction(Args args, QWidget* parent) : QWidget(parent), m_args(std::move(args))
{
    setFixedHeight(int(height));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(m_args.label);
    // An action that is off is a disabled widget, as assistive technology
    // reads it; its label is greyed with it.
    setEnabled(m_args.enabled);
    // A track that cannot be dragged also stays out of the tab order, since its keys would do
    // nothing.
    setFocusPolicy(canDrag() ? Qt::StrongFocus : Qt::NoFocus);
    if (m_args.loading) {
        // Created without a place, because the width is not known yet; paintEvent() centres it.
        m_loader = new AppSpinner({.size = 28, .color = foregroundColor(), .strokeWidth = 2}, this);
    }
    watchScopes(this, [this](int) { update(); });
}

QSize AppSlideAction::sizeHint() const { return {240, int(height)}; }

double AppSlideAction::maxOffset() const
{
    // The thumb (30) and its 4 on each side ride inside the 8 side padding.
    const double available = width() - 16;
    // A width of 240 leaves 224 inside the padding and 186 of travel. Below 54 the result would be
    // negative and is held at 0, which release() takes as a track that cannot complete.
    return std::clamp(available - 38, 0.0, 3000.0);
}

// The offset counts from the start edge of the reading direction, and the finished box is mirrored
// for right to left. At offset 0 the thumb begins 12 in from that edge; at full travel it ends 12
// short of the other.
QRectF AppSlideAction::thumbRect() const
{
    QRectF thumb(8 + 4 + m_offset, 4 + 4, 30, height - 16);
    if (layoutDirection() == Qt::RightToLeft) {
        thumb.moveLeft(width() - thumb.right());
    }
    return thumb;
}

// Takes a movement in screen direction and turns it into progress along the track, so leftward
// movement counts as forward in right to left. Mouse and keys both come through here and share the
// limits.
void AppSlideAction::dragBy(double dx)
{
    if (!canDrag()) {
        return;
    }
    const double along = layoutDirection() == Qt::RightToLeft ? -dx : dx;
    m_offset = std::clamp(m_offset + along, 0.0, maxOffset());
    update();
}

void AppSlideAction::release()
{
    const double travel = maxOffset();
    // A track too short to travel never completes on a mere release.
    const bool done = canDrag() && travel > 0 && m_offset >= 0.9 * travel;
    // Put back before the callback runs, so onComplete already finds the thumb at the start. The
    // outcome has to be taken from the offset above this line.
    m_offset = 0;
    update();
    if (done && m_args.onComplete) {
        m_args.onComplete();
    }
}

// A left press anywhere on the track starts a drag, not just one on the thumb. m_lastX holds the
// last pointer position and, by being set at all, marks a drag in progress for the move and
// release handlers.
void AppSlideAction::mousePressEvent(QMouseEvent* event)
{
    if (canDrag() && event->button() == Qt::LeftButton) {
        m_lastX = event->position().x();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void AppSlideAction::mouseMoveEvent(QMouseEvent* event)
{
    if (m_lastX) {
        dragBy(event->position().x() - *m_lastX);
        // Updated even when the thumb is held at an end, so distance pulled beyond the end is not
        // saved up and the thumb answers as soon as the pointer turns back.
        m_lastX = event->position().x();
        event->accept();
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void AppSlideAction::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_lastX) {
        // The drag is closed before release() may call the owner, so the callback never meets a
        // half-finished drag.
        m_lastX.reset();
        release();
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

// Gives the keyboard the same slide: arrows move by a tenth of the travel, End goes the whole way,
// and Enter or Space acts as letting go. Repeats of a held key are passed on, so holding a key can
// neither slide nor confirm.
void AppSlideAction::keyPressEvent(QKeyEvent* event)
{
    if (!canDrag() || event->isAutoRepeat()) {
        QWidget::keyPressEvent(event);
        return;
    }
    const double step = maxOffset() / 10;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    switch (event->key()) {
    case Qt::Key_Right:
        dragBy(step);
        break;
    case Qt::Key_Left:
        dragBy(-step);
        break;
    case Qt::Key_End:
        // dragBy() flips the sign in right to left, so the sign is flipped here first and the
        // thumb moves to the end in both directions.
        dragBy(rtl ? -maxOffset() : maxOffset());
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        release();
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

QColor AppSlideAction::trackColor() const { return m_args.color.value_or(colorScheme(this).primary); }

// Without a colour from the owner, takes whichever of the two scheme inks contrasts more with the
// track, which may itself be a custom colour. A tie goes to onSurface.
QColor AppSlideAction::foregroundColor() const
{
    if (m_args.foreground) {
        return *m_args.foreground;
    }
    const ColorScheme scheme = colorScheme(this);
    const QColor track = trackColor();
    return WcagContrast::ratio(scheme.onSurface, track) >= WcagContrast::ratio(scheme.onPrimary, track) ? scheme.onSurface
                                                                                                       : scheme.onPrimary;
}

void AppSlideAction::paintEvent(QPaintEvent*)
{
    // ┌ pad 8 ┬ thumb 30 (4 in) ───── label (38 each side) ───────── pad 8 ┐
    const ColorScheme scheme = colorScheme(this);
    const QColor track = trackColor();
    const QColor fg = foregroundColor();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(contentOpacity());
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 8, 8);
    p.fillPath(shape, track);
    // A loading track shows only its fill and the spinner: label, thumb and focus ring are
    // skipped. The spinner is centred here because the current width is known at this point.
    if (m_args.loading) {
        if (m_loader) {
            m_loader->setGeometry((width() - 28) / 2, (int(height) - 28) / 2, 28, 28);
        }
        return;
    }
    p.setFont(textTheme(this).labelMedium().font());
    p.setPen(fg);
    // Leaves 8 + 38 = 46 free on both sides, though the thumb rests on only one, so the label
    // stays centred and is shortened before it can run under the resting thumb.
    const QRectF label = QRectF(rect()).adjusted(8 + 38, 0, -8 - 38, 0);
    p.drawText(label, Qt::AlignCenter, p.fontMetrics().elidedText(m_args.label, Qt::ElideRight, int(label.width())));
    const QRectF thumb = thumbRect();
    QPainterPath thumbShape;
    thumbShape.addRoundedRect(thumb, 8, 8);
    p.fillPath(thumbShape, fg);
    // Drawn in the track's colour on a thumb filled with the label's colour, so the chevron has
    // the same contrast as the label. It is mirrored to point the way the thumb travels.
    const StrokeIcon chevron = layoutDirection() == Qt::RightToLeft ? mirrored(AppGlyphs::chevronEnd()) : AppGlyphs::chevronEnd();
    paintStrokeIcon(p, QRectF(thumb.center().x() - 7, thumb.center().y() - 7, 14, 14), chevron, track, 2.5);
    if (hasFocus()) {
        p.setPen(QPen(scheme.primary, 2));
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
    }
}

// ---- AppFilterButton ----

AppFilterButton::AppFilterButton(std::function<void()> onTap, int count, bool compact, QWidget* parent)
    : AppActionButton(Args{.label = isAr(parent) ? QStringLiteral("تصفية") : QStringLiteral("Filter"),
                           .icon = BarGlyphs::sliders(),
                           .onTap = std::move(onTap),
                           .style =
                               [count, compact](const QWidget* w) {
                                   AppButtonStyles::SecondaryArgs a{.compact = compact};
                                   // The count is captured by value, so a button built with at
                                   // least one active filter keeps the primary ink, while one
                                   // built with none uses the plain secondary style.
                                   if (count >= 1) {
                                       a.foreground = colorScheme(w).primary;
                                   }
                                   return AppButtonStyles::secondary(w, a);
                               }},
                      parent),
      m_count(count)
{
    if (count > 0) {
        m_badge = BarBadge::count(count, BarBadgeTone::info, this);
    }
    // Built before it has a window: the word follows the window's language
    // once placed and whenever it changes.
    watchScopes(this, [this](int) { setLabel(isAr(this) ? QStringLiteral("تصفية") : QStringLiteral("Filter")); });
}

// Works out where the centred glyph and label begin, then hangs the badge on the glyph. With a
// width of 120 and a label of 40 the content is 66 and starts at 27, so the glyph ends at 45 and
// the badge's right edge falls at 53.
void AppFilterButton::resizeEvent(QResizeEvent* event)
{
    AppActionButton::resizeEvent(event);
    if (!m_badge) {
        return;
    }
    // Over the glyph's top end corner: 7 above it, 8 past its end edge.
    const AppButtonStyle style = currentStyle();
    const QFontMetricsF metrics(textTheme(this).labelMedium().font());
    const double content = 18 + 8 + metrics.horizontalAdvance(text());
    // A label too long for the button cannot push the start out past the padding, because the
    // content counts for no more than the room between the two paddings.
    const double start = (width() - std::min(content, width() - 2 * style.paddingH)) / 2;
    // The badge takes its own size first, as its width is needed to place it left to right.
    m_badge->resize(m_badge->sizeHint());
    double x = start + 18 + 8 - m_badge->width();
    if (layoutDirection() == Qt::RightToLeft) {
        // Mirrored, the glyph's end edge is its left one, so the badge starts 8 beyond that and
        // grows back over the glyph; its width does not enter the sum.
        x = width() - start - 18 - 8;
    }
    m_badge->move(int(x), int((height() - 18) / 2.0 - 7));
    m_badge->raise();
}

// ---- AppFab ----

AppFab::AppFab(StrokeIcon icon, std::function<void()> onTap, const QString& tooltip, QWidget* parent)
    : KitTapTarget(parent), m_icon(std::move(icon))
{
    setOncePerTurn(true);
    setOnTap(std::move(onTap));
    setToolTip(tooltip);
    setAccessibleName(tooltip);
    setFixedSize(56, 56);
}

void AppFab::paintEvent(QPaintEvent*)
{
    const ColorScheme scheme = colorScheme(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath disc;
    disc.addEllipse(QRectF(rect()).adjusted(2, 2, -2, -2));
    // The disc is pulled in by 2, so its shadow, 1.5 lower, still ends at 55.5 inside the 56
    // square.
    p.fillPath(disc.translated(0, 1.5), withAlpha(scheme.shadowOr(), 0.2));
    p.fillPath(disc, scheme.primary);
    paintInk(p, disc, scheme.onPrimary);
    paintStrokeIcon(p, QRectF(16, 16, 24, 24), m_icon, scheme.onPrimary);
    paintFocusRing(p, disc);
}

// ---- FloatingActionButtons ----

namespace {

// One round button of the stack: a filled disc with its glyph, a soft shadow
// under it.
class FloatingRoundButton final : public KitTapTarget {
public:
    using ColorOf = std::function<QColor(const ColorScheme&, const QWidget*)>;
    // The colours come in as functions of the scheme, not as fixed values, so each paint picks
    // them again for the theme in force.
    FloatingRoundButton(StrokeIcon glyph, ColorOf fill, ColorOf ink, QWidget* parent = nullptr)
        : KitTapTarget(parent), m_glyph(std::move(glyph)), m_fill(std::move(fill)), m_ink(std::move(ink))
    {
        // A double-click or a held key is one press.
        setOncePerTurn(true);
        setFixedSize(FloatingActionButtons::kButton, FloatingActionButtons::kButton);
    }

protected:
    //  ┌──────── 56 ────────┐
    //  │   disc (inset 2)   │  shadow 1.5 below, shadow role at 35 %
    //  │     glyph 24 ○     │  centred, 16 in from each edge
    //  └────────────────────┘
    void paintEvent(QPaintEvent*) override
    {
        const ColorScheme scheme = colorScheme(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setOpacity(isLoading() ? 0.6 : 1.0);
        QPainterPath disc;
        disc.addEllipse(QRectF(rect()).adjusted(2, 2, -2, -2));
        p.fillPath(disc.translated(0, 1.5), withAlpha(scheme.shadowOr(), 0.35));
        p.fillPath(disc, m_fill(scheme, this));
        const QColor ink = m_ink(scheme, this);
        paintInk(p, disc, ink);
        paintStrokeIcon(p, QRectF(16, 16, 24, 24), m_glyph, ink);
        paintFocusRing(p, disc);
    }

private:
    StrokeIcon m_glyph;
    ColorOf m_fill;
    ColorOf m_ink;
};

// The rings around the chat button; never takes a press, so the page under
// them stays usable.
class RippleRings final : public QWidget {
public:
    explicit RippleRings(std::function<QList<double>()> radii, QWidget* parent = nullptr)
        : QWidget(parent), m_radii(std::move(radii))
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // Twice the largest radius with 2 to spare on each side, so the widest ring's stroke is
        // not clipped.
        const int side = int(std::ceil(2 * (FloatingActionButtons::kRingTo + 2)));
        setFixedSize(side, side);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const QList<double> radii = m_radii();
        if (radii.isEmpty()) {
            return;
        }
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPointF centre = QRectF(rect()).center();
        const QColor red = colorScheme(this).error;
        const double span = FloatingActionButtons::kRingTo - FloatingActionButtons::kRingFrom;
        for (const double radius : radii) {
            // Each ring fades as it grows.
            const double grown = span > 0 ? (radius - FloatingActionButtons::kRingFrom) / span : 0;
            QColor ring = red;
            ring.setAlphaF(float(0.45 * (1.0 - grown) + 0.05));
            p.setPen(QPen(ring, 2));
            p.setBrush(withAlpha(red, 0.06 * (1.0 - grown)));
            p.drawEllipse(centre, radius, radius);
        }
    }

private:
    std::function<QList<double>()> m_radii;
};

} // namespace

// Builds the column from the bottom up to what the owner supplied: chat button, rings and their
// ticking exist only when openChat is given, so the other methods check m_chat or m_rings before
// using them.
FloatingActionButtons::FloatingActionButtons(Args args, QWidget* parent)
    : QWidget(parent), m_args(std::move(args)), m_ripple(new KitAnimation(this, kRippleCycle))
{
    setObjectName(QStringLiteral("FloatingActionButtons"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kGap);
    column->addStretch(1);
    if (m_args.openChat) {
        m_chat = new FloatingRoundButton(
            BarGlyphs::chat(), [](const ColorScheme& s, const QWidget*) { return s.secondary; },
            [](const ColorScheme& s, const QWidget*) { return s.onPrimary; });
        m_chat->setObjectName(QStringLiteral("floatingChat"));
        keepKitName(m_chat, QStringLiteral("Tickets chat"), QStringLiteral("محادثة التذاكر"), true);
        m_chat->setOnTap([this] {
            if (m_args.openChat) {
                m_args.openChat();
            }
        });
        column->addWidget(m_chat);
        // Made without a parent, as the host is not known yet. pinTo() or placeRings() gives it
        // one, and until then updateRipple() must not show it, or it would open as a window of its
        // own.
        m_rings = new RippleRings([this] { return ringRadii(); });
        m_ripple->onTick([this] {
            if (m_rings) {
                m_rings->update();
            }
        });
    }
    m_refresh = new FloatingRoundButton(
        BarGlyphs::refresh(), [](const ColorScheme& s, const QWidget*) { return AppSurfaces::elevatedOf(s); },
        [](const ColorScheme& s, const QWidget*) { return s.primary; });
    m_refresh->setObjectName(QStringLiteral("floatingRefresh"));
    keepKitName(m_refresh, QStringLiteral("Refresh The Page"), QStringLiteral("تحديث الصفحة"), true);
    m_refresh->setOnTap([this] { refresh(); });
    column->addWidget(m_refresh);
    updateRipple();
}

FloatingActionButtons::~FloatingActionButtons()
{
    // The rings live beside the stack, in its host.
    delete m_rings;
}

// Wraps a plain callback as the task that runRefresh() awaits. The callback runs to its end before
// the task finishes, and an empty one gives a task that does nothing.
FloatingActionButtons::Reload FloatingActionButtons::reloadOf(std::function<void()> reload)
{
    return [reload = std::move(reload)]() -> QCoro::Task<void> {
        if (reload) {
            reload();
        }
        co_return;
    };
}

QSize FloatingActionButtons::sizeHint() const { return {kButton, m_chat ? 2 * kButton + kGap : kButton}; }

void FloatingActionButtons::setUnread(bool unread)
{
    if (m_args.unread == unread) {
        return;
    }
    m_args.unread = unread;
    updateRipple();
}

// Brings the spoken description, the animation and the rings' visibility in line with the unread
// flag. The constructor, setUnread() and showEvent() call it, and without a chat button there is
// nothing to update.
void FloatingActionButtons::updateRipple()
{
    if (!m_chat) {
        return;
    }
    m_chat->setAccessibleDescription(m_args.unread ? kitText(this, QStringLiteral("Unread messages"), QStringLiteral("رسائل غير مقروءة"))
                                                   : QString());
    if (m_args.unread && !AppMotion::animationsDisabled()) {
        m_ripple->repeat();
    } else {
        // Under reduced motion the rings stand still where they are.
        m_ripple->stop();
    }
    if (m_rings && m_rings->parentWidget()) {
        m_rings->setVisible(m_args.unread && isVisible());
        m_rings->update();
    }
}

int FloatingActionButtons::ringCount() const { return m_chat && m_args.unread ? kRings : 0; }

// Spreads the rings evenly over the cycle and turns each position into a radius. With five rings
// and a phase of 0.9, the second stands at 1.1, which wraps to 0.1. With no rings the loop is
// skipped, so count is never a zero divisor.
QList<double> FloatingActionButtons::ringRadii() const
{
    QList<double> radii;
    const int count = ringCount();
    const double phase = m_ripple->rawValue();
    for (int i = 0; i < count; ++i) {
        // The rings follow one another a fifth of a cycle apart.
        const double at = std::fmod(phase + double(i) / count, 1.0);
        radii << kRingFrom + (kRingTo - kRingFrom) * at;
    }
    // Wrapping breaks the order, so the radii are sorted and the rings are painted from the
    // smallest to the largest.
    std::sort(radii.begin(), radii.end());
    return radii;
}

// Drops a press while a reload is under way. The task starts running at once, so the flag is
// already set when this method returns.
void FloatingActionButtons::refresh()
{
    if (m_refreshing) {
        return;
    }
    fireAndForget(runRefresh());
}

// Restarts the chat, awaits the reload, then ends the busy look. An error is held back until the
// button is ready again and is then thrown on to whoever runs the task.
QCoro::Task<void> FloatingActionButtons::runRefresh()
{
    m_refreshing = true;
    m_refresh->setLoading(true);
    if (m_args.restartChat) {
        m_args.restartChat();
    }
    // The copy lives in the coroutine's own frame, so the function and what it captured outlast
    // the wait even if the stack is deleted meanwhile.
    const Reload reload = m_args.reload;
    // A reload that throws still ends the busy look.
    std::exception_ptr error;
    try {
        // A false answer means the stack may be gone, so the coroutine leaves without touching a
        // member. With no reload set, the test stops early and the busy look ends straight away.
        if (reload && !co_await guardedQuietly(this, reload())) {
            co_return;
        }
    } catch (...) {
        error = std::current_exception();
    }
    m_refreshing = false;
    m_refresh->setLoading(false);
    if (error) {
        std::rethrow_exception(error);
    }
}

// Moves the stack and its rings into a host and follows that host's size. The filter is taken off
// the former host first, so pinning again leaves just one host watched.
void FloatingActionButtons::pinTo(QWidget* host, int inset)
{
    if (m_host) {
        m_host->removeEventFilter(this);
    }
    m_host = host;
    m_inset = inset;
    setParent(host);
    if (m_rings) {
        m_rings->setParent(host);
    }
    if (host) {
        host->installEventFilter(this);
    }
    place();
    // Changing the parent hides a widget in Qt, so the stack has to be shown again, after it has
    // its place.
    show();
}

bool FloatingActionButtons::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_host) {
        switch (event->type()) {
        case QEvent::Resize:
        case QEvent::LayoutDirectionChange:
            place();
            break;
        case QEvent::ChildAdded:
            // Children the host gains later must not cover the stack.
            QTimer::singleShot(0, this, [this] { place(); });
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Puts the stack in the bottom end corner of the host. For a host of 800 by 600, an inset of 16
// and a size of 56 by 56, the corner is at 728, 528, mirrored for right to left.
void FloatingActionButtons::place()
{
    if (!m_host) {
        return;
    }
    const QSize size = sizeHint();
    const QRect at(m_host->width() - m_inset - size.width(), m_host->height() - m_inset - size.height(), size.width(), size.height());
    setGeometry(rtlRect(at, m_host->width(), isRtl(m_host)));
    placeRings();
    // Needed besides the raise in placeRings(), which returns early when there is no chat button.
    raise();
}

// Centres the rings on the chat button, in the parent's coordinates because they are the stack's
// siblings. The button's place comes from the layout, so moveEvent() and showEvent() call this
// again once it may have changed.
void FloatingActionButtons::placeRings()
{
    // The rings stand beside the stack in its parent (never a window of their own).
    QWidget* host = parentWidget();
    if (!m_rings || !m_chat || !host) {
        return;
    }
    if (m_rings->parentWidget() != host) {
        m_rings->setParent(host);
    }
    QRect box(QPoint(0, 0), m_rings->size());
    box.moveCenter(mapTo(host, m_chat->geometry().center()));
    m_rings->setGeometry(box);
    // A change of parent hides the rings, so their visibility is set afresh here. The rings are
    // raised before the stack, which keeps the buttons on top of them and both above the host's
    // other children.
    m_rings->setVisible(m_args.unread && isVisible());
    m_rings->raise();
    raise();
}

void FloatingActionButtons::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    placeRings();
}

void FloatingActionButtons::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Before updateRipple(), which shows the rings only once they have a parent.
    placeRings();
    updateRipple();
}

// Hiding a widget hides its children but not its siblings, so the rings have to be hidden by hand.
void FloatingActionButtons::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (m_rings) {
        m_rings->hide();
    }
}

// ---- AppModalCloseButton ----

AppModalCloseButton::AppModalCloseButton(std::function<void()> onClose, QWidget* parent)
    : KitTapTarget(parent), m_onClose(std::move(onClose))
{
    setOncePerTurn(true);
    keepKitName(this, QStringLiteral("Close"), QStringLiteral("إغلاق"));
    // The lock is asked at the moment of the tap, so one taken long after the button was built
    // still holds the window open.
    setOnTap([this] {
        if (!isLocked() && m_onClose) {
            m_onClose();
        }
    });
    setFixedSize(34, 34);
}

bool AppModalCloseButton::isLocked() const { return ModalBusyLock::isLocked(this); }

void AppModalCloseButton::paintEvent(QPaintEvent*)
{
    const ColorScheme scheme = colorScheme(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(isLocked() ? 0.4 : 1.0);
    QPainterPath shape;
    // Half of the 1.5 pen, so the whole stroke falls inside the widget.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 8, 8);
    p.setPen(QPen(withAlpha(scheme.outlineVariant, 0.5), 1.5));
    p.drawPath(shape);
    if (!isLocked()) {
        paintInk(p, shape, scheme.outline);
    }
    paintStrokeIcon(p, QRectF(9.5, 9.5, 15, 15), AppGlyphs::close(), scheme.outline);
    paintFocusRing(p, shape);
}

// ---- BiometricButton ----

BiometricButton::BiometricButton(QList<BiometricKind> available, std::function<void()> onTap, QWidget* parent)
    : KitTapTarget(parent), m_face(available.contains(BiometricKind::face))
{
    setOncePerTurn(true);
    setOnTap(std::move(onTap));
    // The same English words in both languages, as the sign-in page has them.
    setAccessibleName(m_face ? QStringLiteral("Sign in with Face ID") : QStringLiteral("Sign in with fingerprint"));
    // Matches paintEvent(): 15 above the glyph, 70 for the glyph and 15 below.
    setFixedHeight(100);
}

QColor BiometricButton::glyphColor() const
{
    // On-surface-variant is too faint on a light page for a lone glyph.
    return colorScheme(this).onSurface;
}

void BiometricButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF glyph((width() - 70) / 2.0, 15, 70, 70);
    QPainterPath shape;
    // The radius is more than half of 70 and Qt caps it there, so the ink and the focus ring take
    // the shape of a circle.
    shape.addRoundedRect(glyph, 40, 40);
    const QColor ink = glyphColor();
    paintInk(p, shape, ink);
    paintStrokeIcon(p, glyph, m_face ? AppGlyphs::eye() : BarGlyphs::fingerprint(), ink);
    paintFocusRing(p, shape);
}

// ---- PdfPrintAction ----

PdfPrintAction::PdfPrintAction(QString url, std::shared_ptr<DocumentFetcher> fetcher, QWidget* parent)
    : KitTapTarget(parent), m_url(std::move(url)), m_fetcher(std::move(fetcher))
{
    setOncePerTurn(true);
    keepKitName(this, QStringLiteral("Print"), QStringLiteral("طباعة"), true);
    setOnTap([this] { print(); });
    m_spinner = new AppSpinner({.size = 18, .strokeWidth = 2}, this);
    m_spinner->setGeometry(11, 11, 18, 18);
    m_spinner->hide();
    setFixedSize(40, 40);
}

// Starts one print run and shows it as busy until the run ends, whether it succeeded or failed.
// Calls in between are ignored.
void PdfPrintAction::print()
{
    if (m_busy) {
        return;
    }
    m_busy = true;
    setLoading(true);
    m_spinner->show();
    update();
    const QUrl url(m_url);
    // The document prints whether or not the button is still there.
    const auto printDocument = [](std::shared_ptr<DocumentFetcher> fetcher, QUrl url) -> QCoro::Task<void> {
        try {
            if (fetcher) {
                const QByteArray pdf = co_await fetchPrintablePdf(fetcher, url);
                // The last part of the address's path goes along as the name, such as report.pdf
                // for a path ending in /files/report.pdf.
                co_await printing().printPdf(pdf, url.fileName());
            }
        } catch (const std::exception&) {
            // The button is ready again either way.
            logFailure(Failure::fromException(std::current_exception()), QStringLiteral("Printing a document"));
        }
    };
    // The button comes in as a parameter, not a capture, because this lambda is a temporary that
    // is gone after the statement, while its parameters stay in the coroutine's frame.
    fireAndForget([](PdfPrintAction* self, QCoro::Task<void> printed) -> QCoro::Task<void> {
        // When the guard answers false the button may no longer exist, so nothing of it is
        // touched, not even to emit the signal.
        if (!co_await guardedQuietly(self, std::move(printed))) {
            co_return;
        }
        self->m_busy = false;
        self->setLoading(false);
        self->m_spinner->hide();
        self->update();
        // Emitted last, with the busy flag already cleared, so a handler may call print() again.
        // Standard exceptions were logged inside the task, so the signal means the run is over,
        // not that paper came out.
        Q_EMIT self->finished();
    }(this, printDocument(m_fetcher, url)));
}

void PdfPrintAction::paintEvent(QPaintEvent*)
{
    const ColorScheme scheme = colorScheme(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath disc;
    disc.addEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    paintInk(p, disc, scheme.primary);
    // The spinner child fills the middle while busy, so the glyph gives way to it.
    if (!m_busy) {
        paintStrokeIcon(p, QRectF(8, 8, 24, 24), BarGlyphs::print(), scheme.primary);
    }
    paintFocusRing(p, disc);
}

} // namespace zarvo
