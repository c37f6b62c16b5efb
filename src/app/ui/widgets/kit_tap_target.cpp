#include "ui/widgets/kit_tap_target.h"

#include "ui/extensions/context_extension.h"
#include "ui/layout/app_tokens.h"
#include "ui/widgets/kit_animation.h"
#include "ui/widgets/scroll_area_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPainterPath>
#include <cmath>

namespace zarvo {

namespace {

// The target the last press went to: a double-click's second press counts
// as one only on the target that took the first.
QPointer<KitTapTarget>& lastPressed()
{
    static QPointer<KitTapTarget> target;
    return target;
}

class KitTapAccessible : public QAccessibleWidget {
public:
    explicit KitTapAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::Button) {}

    // A target without an action (a plain banner) is no button.
    QAccessible::Role role() const override
    {
        auto* target = static_cast<KitTapTarget*>(widget());
        return target->hasTap() || target->expandedState() ? QAccessible::Button : QAccessible::Grouping;
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        auto* target = static_cast<KitTapTarget*>(widget());
        if (const auto expanded = target->expandedState()) {
            s.expandable = true;
            s.expanded = *expanded;
            s.collapsed = !*expanded;
        }
        // A control may act while reading as unavailable (a greyed action
        // whose tap explains why it is off).
        if (!target->isActionable() || target->property("kitUnavailable").toBool()) {
            s.disabled = true;
        }
        s.busy = target->isLoading();
        return s;
    }

    QStringList actionNames() const override
    {
        return static_cast<KitTapTarget*>(widget())->isActionable() ? QStringList{pressAction()} : QStringList{};
    }

    void doAction(const QString& name) override
    {
        if (name == pressAction()) {
            static_cast<KitTapTarget*>(widget())->activate();
        }
    }
};

QAccessibleInterface* kitAccessibleFactory(const QString&, QObject* object)
{
    if (auto* target = qobject_cast<KitTapTarget*>(object)) {
        return new KitTapAccessible(target);
    }
    return nullptr;
}

} // namespace

KitTapTarget::KitTapTarget(QWidget* parent) : QWidget(parent)
{
    installAccessibility();
    setAttribute(Qt::WA_Hover);
    refreshFocusPolicy();
}

void KitTapTarget::installAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(&kitAccessibleFactory);
        installScrollAreaAccessibility();
        return true;
    }();
    (void)installed;
}

void KitTapTarget::setOnTap(std::function<void()> onTap)
{
    m_onTap = std::move(onTap);
    refreshFocusPolicy();
    update();
}

void KitTapTarget::setLoading(bool loading)
{
    if (m_loading != loading) {
        m_loading = loading;
        refreshFocusPolicy();
        update();
    }
}

bool KitTapTarget::isActionable() const { return m_onTap && isEnabled() && !m_loading; }

void KitTapTarget::setExpandedState(std::optional<bool> expanded)
{
    if (m_expanded == expanded) {
        return;
    }
    m_expanded = expanded;
    QAccessible::State changed;
    changed.expanded = true;
    changed.collapsed = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

void KitTapTarget::setFocusless(bool focusless)
{
    m_focusless = focusless;
    refreshFocusPolicy();
}

void KitTapTarget::refreshFocusPolicy()
{
    setFocusPolicy(!m_focusless && m_onTap && !m_loading ? Qt::StrongFocus : Qt::NoFocus);
    setCursor(isActionable() ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void KitTapTarget::activate()
{
    if (!isActionable() || m_inert) {
        return;
    }
    if (m_oncePerTurn) {
        m_inert = true;
        QMetaObject::invokeMethod(this, [this] { m_inert = false; }, Qt::QueuedConnection);
    }
    Q_EMIT tapped();
    // The action may remove this target; copy it first.
    auto onTap = m_onTap;
    onTap();
}

double KitTapTarget::inkLevel() const
{
    if (!m_ink || !m_ink->isRunning()) {
        return m_inkTo;
    }
    return m_inkFrom + (m_inkTo - m_inkFrom) * m_ink->value();
}

void KitTapTarget::inkTowards(bool hovered, bool pressed)
{
    m_hovered = hovered;
    m_pressed = pressed;
    const double target = pressed ? 0.12 : hovered ? 0.06 : 0.0;
    if (target == m_inkTo) {
        update();
        return;
    }
    const double from = inkLevel();
    m_inkTo = target;
    // A press darkens at the press's pace; anything else at the hover's.
    const auto duration = AppMotion::fromContext(this, target > from && pressed ? AppMotion::short_ : AppMotion::fast);
    if (duration.count() <= 0 || !isVisible()) {
        if (m_ink) {
            m_ink->stop();
        }
        update();
        return;
    }
    if (!m_ink) {
        m_ink = new KitAnimation(this, duration, QEasingCurve::OutCubic);
        m_ink->onTick([this] { update(); });
    }
    m_inkFrom = from;
    m_ink->setDuration(duration);
    m_ink->reset(0);
    m_ink->forward();
}

void KitTapTarget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        lastPressed() = this;
    }
    if (event->button() == Qt::LeftButton && isActionable()) {
        inkTowards(m_hovered, true);
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void KitTapTarget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_pressed) {
        inkTowards(m_hovered, false);
        event->accept();
        if (rect().contains(event->position().toPoint())) {
            activate();
        }
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void KitTapTarget::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A double-click comes in place of a second press at the same place. On
    // the target that took the first it is swallowed (one action each); a
    // target shown there since, in place of the one the first press went
    // to, takes it as a press of its own (QWidget's default).
    if ((!m_repeats || m_oncePerTurn) && event->button() == Qt::LeftButton && lastPressed() == this) {
        event->accept();
        return;
    }
    QWidget::mouseDoubleClickEvent(event);
}

void KitTapTarget::keyPressEvent(QKeyEvent* event)
{
    if ((!m_repeats || m_oncePerTurn) && event->isAutoRepeat() && isActionable()) {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
        case Qt::Key_Select:
            event->accept();
            return;
        default:
            break;
        }
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_Select:
        if (isActionable()) {
            event->accept();
            activate();
            return;
        }
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

void KitTapTarget::enterEvent(QEnterEvent* event)
{
    inkTowards(true, m_pressed);
    QWidget::enterEvent(event);
}

void KitTapTarget::leaveEvent(QEvent* event)
{
    inkTowards(false, false);
    QWidget::leaveEvent(event);
}

void KitTapTarget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        refreshFocusPolicy();
        update();
    }
}

void KitTapTarget::focusInEvent(QFocusEvent* event)
{
    m_keyboardFocus = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason
        || event->reason() == Qt::ShortcutFocusReason;
    update();
    QWidget::focusInEvent(event);
}

void KitTapTarget::focusOutEvent(QFocusEvent* event)
{
    m_keyboardFocus = false;
    update();
    QWidget::focusOutEvent(event);
}

void KitTapTarget::paintFocusRing(QPainter& painter, const QPainterPath& shape) const
{
    // The gallery shows the focused look of targets that cannot all hold
    // the one focus of its window at once (property "showFocusRing").
    if ((!hasFocus() || !m_keyboardFocus) && !property("showFocusRing").toBool()) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colorScheme(this).primary, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);
    painter.restore();
}

void KitTapTarget::paintInk(QPainter& painter, const QPainterPath& shape, const QColor& ink) const
{
    const double level = inkLevel();
    if (!isActionable() || level <= 0) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(shape, withAlpha(ink, level));
    painter.restore();
}

KitPaintedTarget::KitPaintedTarget(const QString& accessibleLabel, Painter painter, QSize size, QWidget* parent)
    : KitTapTarget(parent), m_painter(std::move(painter)), m_size(size)
{
    setLabel(accessibleLabel);
    resize(size);
}

void KitPaintedTarget::setPainter(Painter painter)
{
    m_painter = std::move(painter);
    update();
}

void KitPaintedTarget::setLabel(const QString& label)
{
    setAccessibleName(label);
    setToolTip(label);
}

void KitPaintedTarget::setPreferredSize(QSize size)
{
    m_size = size;
    updateGeometry();
}

void KitPaintedTarget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_painter) {
        m_painter(painter, *this);
    }
}

KitGlyphButton::KitGlyphButton(StrokeIcon glyph, double glyphSize, double box, ColorOf color, QWidget* parent)
    : KitTapTarget(parent), m_glyph(std::move(glyph)), m_glyphSize(glyphSize), m_box(box), m_color(std::move(color))
{
    setFixedSize(sizeHint());
}

void KitGlyphButton::setGlyph(StrokeIcon glyph)
{
    m_glyph = std::move(glyph);
    update();
}

QSize KitGlyphButton::sizeHint() const { return {int(std::ceil(m_box)), int(std::ceil(m_box))}; }

void KitGlyphButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QColor color = m_color ? m_color(this) : colorScheme(this).onSurfaceVariantOr();
    QPainterPath disc;
    disc.addEllipse(QRectF(rect()));
    paintInk(p, disc, color);
    const QRectF glyph((width() - m_glyphSize) / 2, (height() - m_glyphSize) / 2, m_glyphSize, m_glyphSize);
    paintStrokeIcon(p, glyph, m_glyph, isEnabled() ? color : withAlpha(color, 0.38));
    paintFocusRing(p, disc);
}

} // namespace zarvo
