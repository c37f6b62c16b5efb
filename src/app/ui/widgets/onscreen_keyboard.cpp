/*
 * Draws a bilingual keyboard as a child of a window and sends what is pressed on it to the text
 * input in use. Focus changes drive it: a widget that takes text makes it place, show and raise
 * itself, and focus moving elsewhere hides it. A mouse press is looked up in the same computed key
 * rectangles that painting uses, then handed to the listeners, and last typed, sent as a key event
 * or turned into a layer change. Scale, shift and the tracked mode live in the shared
 * OnscreenKeyboardState, while the layer on show, the target and the edge belong to each keyboard.
 * The height it covers is published on the window as the property zarvoKeyboardInset, which has to
 * be set back to 0 whenever the keyboard goes away. Previews reuse the drawing and the keys but
 * follow neither focus nor window size.
 */
#include "ui/widgets/onscreen_keyboard.h"

#include "core/helpers/clock.h"
#include "core/platform/haptics.h"
#include "core/platform/platform_plugins.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/scopes.h"
#include "ui/layout/app_tokens.h"
#include "ui/layout/mirroring.h"
#include "ui/widgets/kit_animation.h"

#include <QAbstractButton>
#include <cmath>

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>

namespace zarvo {

namespace {

// An empty slot means no override, so inUse() asks the platform check; true or false wins over it
// for the whole process.
std::optional<bool>& forcedSlot()
{
    static std::optional<bool> forced;
    return forced;
}

// Null counts as taking no text. An input can opt out by setting the property
// zarvoNoOnscreenKeyboard to true.
bool takesText(const QWidget* w)
{
    return w && w->testAttribute(Qt::WA_InputMethodEnabled) && !w->property("zarvoNoOnscreenKeyboard").toBool();
}

// No button starts out as `bottom`: refreshControls() swaps it in for `top` while the keyboard
// sits at the top edge.
enum class BarIcon { smaller, bigger, top, bottom, close };

// One icon button of the control bar; it never takes the focus, so the input
// being typed into keeps it.
class KeyboardBarButton : public QAbstractButton {
public:
    KeyboardBarButton(BarIcon icon, QWidget* parent) : QAbstractButton(parent), icon(icon)
    {
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::PointingHandCursor);
        setFixedSize(36, 32);
    }
    BarIcon icon;

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The theme is looked up at paint time, so a switch between dark and light needs just a
        // repaint.
        const OnscreenKeyboardTheme& t = onscreenKeyboardThemeFor(isDark(this));
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (isDown() || underMouse()) {
            p.fillPath(AppRadius::all(t.keyRadius).path(QRectF(rect()).adjusted(2, 2, -2, -2)), t.actionKey);
        }
        // Set after the hover fill, so a disabled button dims its glyph alone.
        p.setOpacity(isEnabled() ? 1.0 : 0.35);
        p.setPen(QPen(t.actionKeyForeground, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        const QPointF c = QRectF(rect()).center();
        switch (icon) {
        case BarIcon::smaller:
        case BarIcon::bigger: {
            // A magnifier with a minus or a plus.
            p.drawEllipse(c + QPointF(-2, -2), 6, 6);
            p.drawLine(c + QPointF(2.5, 2.5), c + QPointF(7, 7));
            p.drawLine(c + QPointF(-5, -2), c + QPointF(1, -2));
            if (icon == BarIcon::bigger) {
                p.drawLine(c + QPointF(-2, -5), c + QPointF(-2, 1));
            }
            break;
        }
        case BarIcon::top:
        case BarIcon::bottom: {
            // An arrow to a bar at the edge it moves to.
            const double dir = icon == BarIcon::top ? -1 : 1;
            // `dir` flips the drawing vertically. For `top` it is -1: the bar lies 8 above the
            // centre and the shaft runs from 5 below it to the arrowhead 4 above.
            p.drawLine(c + QPointF(-7, 8 * dir), c + QPointF(7, 8 * dir));
            p.drawLine(c + QPointF(0, -5 * dir), c + QPointF(0, 4 * dir));
            p.drawLine(c + QPointF(-4, 0), c + QPointF(0, 4 * dir));
            p.drawLine(c + QPointF(4, 0), c + QPointF(0, 4 * dir));
            break;
        }
        case BarIcon::close:
            p.drawLine(c + QPointF(-5, -5), c + QPointF(5, 5));
            p.drawLine(c + QPointF(-5, 5), c + QPointF(5, -5));
            break;
        }
    }
};

} // namespace

// Scales the splash's own opacity by what is left of the fade. An opacity of 0.24 gives 61 at
// progress 0, 31 at 0.5 and 0 at 1; the clamp keeps a progress outside 0 to 1 from giving an alpha
// that QColor rejects.
int OnscreenKeyboard::inkAlpha(double opacity, double fadeProgress)
{
    return std::clamp(int(std::lround(opacity * 255 * (1 - fadeProgress))), 0, 255);
}

QColor OnscreenKeyboard::inkColor(bool dark)
{
    return dark ? QColor::fromRgbF(1, 1, 1, 0.24f) : QColor::fromRgbF(0, 0, 0, 0.16f);
}

// Looks among the direct children of the top-level window and installs a keyboard if there is
// none, so a caller gets one back either way.
OnscreenKeyboard* OnscreenKeyboard::of(QWidget* window)
{
    QWidget* top = window->window();
    for (QObject* child : top->children()) {
        if (auto* keyboard = qobject_cast<OnscreenKeyboard*>(child)) {
            return keyboard;
        }
    }
    return install(top);
}

// Replaces the window's keyboard rather than adding a second one. Listeners registered on the old
// one go with it and have to be added again.
OnscreenKeyboard* OnscreenKeyboard::install(QWidget* window)
{
    QWidget* top = window->window();
    for (QObject* child : top->children()) {
        if (auto* old = qobject_cast<OnscreenKeyboard*>(child)) {
            delete old;
        }
    }
    auto* keyboard = new OnscreenKeyboard(top);
    // Owned by the keyboard through the QObject parent, so it needs no delete of its own.
    new OnscreenKeyboardBehaviors(keyboard);
    return keyboard;
}

// A preview's fixed shift wins over the shared one; a preview made without it shows the shared
// state.
OnscreenShiftState OnscreenKeyboard::shownShift() const
{
    return m_previewShift.value_or(OnscreenKeyboardState::instance().shift());
}

// Makes a keyboard for display inside `parent`, which owns it. It is shown at once, at the given
// layer; a layer name the layout lacks leaves the initial one.
OnscreenKeyboard* OnscreenKeyboard::preview(const QString& layer, QWidget* parent,
                                            std::optional<OnscreenShiftState> shift)
{
    auto* keyboard = new OnscreenKeyboard(parent, true);
    keyboard->m_previewShift = shift;
    keyboard->showLayer(layer);
    keyboard->setMinimumSize(300, 100);
    keyboard->show();
    return keyboard;
}

OnscreenKeyboard::OnscreenKeyboard(QWidget* window, bool preview)
    : QWidget(window), m_preview(preview), m_inkMotion(new KitAnimation(this, kInkFade))
{
    buildControls();
    // A preview stops here: with no event filter and no connection to focus, scale or shift, it
    // stays where its parent puts it and does not pop up by itself.
    if (preview) {
        setFocusPolicy(Qt::NoFocus);
        markLeftToRightIsland(this);
        return;
    }
    setObjectName(QStringLiteral("OnscreenKeyboard"));
    // Above every modal, and never a focus target itself.
    setProperty("zarvoAboveModals", true);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    markLeftToRightIsland(this);
    hide();
    // The window's resizes arrive through eventFilter(), since a child widget is not told of them
    // otherwise.
    window->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { onFocusChanged(now); });
    connect(&OnscreenKeyboardState::instance(), &OnscreenKeyboardState::scaleChanged, this, [this] {
        refreshControls();
        // A hidden keyboard must not be placed here: place() also publishes the inset, and the
        // window would then keep room for something not on show.
        if (isVisible()) {
            place();
        }
    });
    connect(&OnscreenKeyboardState::instance(), &OnscreenKeyboardState::shiftChanged, this, [this] { update(); });
}

// Takes back the inset, so the window does not go on reserving room for a keyboard that no longer
// exists. A preview never published one.
OnscreenKeyboard::~OnscreenKeyboard()
{
    if (QWidget* window = parentWidget(); window && !m_preview) {
        window->setProperty("zarvoKeyboardInset", 0.0);
    }
}

bool OnscreenKeyboard::inUse(const QWidget* context)
{
    if (forcedSlot()) {
        return *forcedSlot();
    }
    return useOnscreenKeyboard(context);
}

void OnscreenKeyboard::setForcedForTests(std::optional<bool> forced) { forcedSlot() = forced; }

// A name the layout does not contain is ignored, so a bad name cannot replace a layer that
// placedKeys() is able to look up.
void OnscreenKeyboard::showLayer(const QString& layer)
{
    if (bilingualKeyboardLayout().contains(layer)) {
        m_layer = layer;
        update();
    }
}

// The listener is kept together with its owner, and press() skips it once the owner is null.
// Listeners run in the order they were added, before the key takes effect.
void OnscreenKeyboard::addKeyDownListener(QObject* owner, std::function<void(const OnscreenKey&)> listener)
{
    m_listeners.append({owner, std::move(listener)});
}

// Decides from the newly focused widget, which is null when the application loses focus, whether
// to show or hide. A widget in another top-level window counts as focus lost for this keyboard.
void OnscreenKeyboard::onFocusChanged(QWidget* now)
{
    // Focus landing on the keyboard itself changes nothing, or it would hide under the user's
    // finger and lose its target.
    if (now && (now == this || isAncestorOf(now))) {
        return;
    }
    const bool uses = now && now->window() == window() && takesText(now) && inUse(now);
    if (uses) {
        m_target = now;
        // The hints are tested as bits, so any one of the three is enough to bring up the numeric
        // layer. An input without them keeps the layer already on show.
        if (now->inputMethodHints() & (Qt::ImhDigitsOnly | Qt::ImhFormattedNumbersOnly | Qt::ImhDialableCharactersOnly)) {
            showLayer(OnscreenKeyboardState::instance().setTrackedMode(QStringLiteral("numeric")));
        }
        // Placed before it is shown, so it does not first appear at an old position or size.
        place();
        show();
        raise();
        OnscreenKeyboardState::instance().setVisible(true);
    } else if (isVisible()) {
        // Reached only while visible, so focus moving between widgets without text input does not
        // touch the shared visible state again.
        m_target = nullptr;
        hide();
        window()->setProperty("zarvoKeyboardInset", 0.0);
        OnscreenKeyboardState::instance().setVisible(false);
    }
}

// The keys are a third as high as they are wide, and the control bar comes on top: a width of 900
// gives 300 + 40 = 340.
QSize OnscreenKeyboard::sizeHint() const
{
    if (m_preview) {
        return {600, 200};
    }
    const double w = onscreenKeyboardWidth(window()->width(), OnscreenKeyboardState::instance().scale());
    return {int(w), int(w / 3) + kControlBarHeight};
}

void OnscreenKeyboard::buildControls()
{
    struct Control {
        BarIcon icon;
        const char* en;
        const char* ar;
    };
    // The order is fixed: the connections below and refreshControls() address the buttons by
    // index, and layoutControls() puts the last one at the right end.
    const Control controls[] = {{BarIcon::smaller, "Smaller", "أصغر"},
                                {BarIcon::bigger, "Bigger", "أكبر"},
                                {BarIcon::top, "Move to top", "نقل إلى الأعلى"},
                                {BarIcon::close, "Close", "إغلاق"}};
    for (const Control& c : controls) {
        auto* button = new KeyboardBarButton(c.icon, this);
        // Both languages are stored on the button, so a language change only has to pick the other
        // property.
        button->setProperty("zarvoTipEn", QString::fromUtf8(c.en));
        button->setProperty("zarvoTipAr", QString::fromUtf8(c.ar));
        m_controls << button;
    }
    // The controls' names follow the window's language.
    watchScopes(this, [this](int kinds) {
        if (kinds & ScopeChangedEvent::locale) {
            refreshControls();
        }
    });
    // The size changes in the shared state, not here. Its scaleChanged signal then brings the
    // window's keyboard to refresh its buttons and place itself again.
    connect(m_controls[0], &QAbstractButton::clicked, this, [] { OnscreenKeyboardState::instance().resize(-0.1); });
    connect(m_controls[1], &QAbstractButton::clicked, this, [] { OnscreenKeyboardState::instance().resize(0.1); });
    connect(m_controls[2], &QAbstractButton::clicked, this, [this] { setAtTop(!m_atTop); });
    connect(m_controls[3], &QAbstractButton::clicked, this, [this] { closeKeyboard(); });
    refreshControls();
}

// Brings the buttons in line with scale, edge and language. It has to run after a change to any of
// these, as setAtTop() and the two handlers for scale and locale do.
void OnscreenKeyboard::refreshControls()
{
    const double scale = OnscreenKeyboardState::instance().scale();
    m_controls[0]->setEnabled(scale > OnscreenKeyboardState::kMinScale);
    m_controls[1]->setEnabled(scale < OnscreenKeyboardState::kMaxScale);
    // The cast holds because buildControls() fills the list with nothing but KeyboardBarButton.
    auto* move = static_cast<KeyboardBarButton*>(m_controls[2]);
    move->icon = m_atTop ? BarIcon::bottom : BarIcon::top;
    const bool ar = isAr(parentWidget() ? parentWidget() : this);
    for (QAbstractButton* control : m_controls) {
        const QString tip = control->property(ar ? "zarvoTipAr" : "zarvoTipEn").toString();
        control->setToolTip(tip);
        control->setAccessibleName(tip);
    }
    // Overwrites what the loop has just set: the stored texts of this button know only the move to
    // the top, while its meaning depends on the present edge.
    const QString tip = m_atTop ? (ar ? QStringLiteral("نقل إلى الأسفل") : QStringLiteral("Move to bottom"))
                                : (ar ? QStringLiteral("نقل إلى الأعلى") : QStringLiteral("Move to top"));
    move->setToolTip(tip);
    move->setAccessibleName(tip);
    move->update();
}

void OnscreenKeyboard::layoutControls()
{
    //  [ …………………………………… − + ⤒ × ]  40 high, 4 from the end, 4 between
    int x = width() - 4;
    // Walks from the last button to the first, from right to left. At a width of 600 the close
    // button lands at x 560, then the others at 520, 480 and 440, each 4 down in the bar of 40.
    for (auto it = m_controls.rbegin(); it != m_controls.rend(); ++it) {
        QAbstractButton* b = *it;
        x -= b->width();
        b->move(x, (kControlBarHeight - b->height()) / 2);
        x -= 4;
    }
}

void OnscreenKeyboard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutControls();
}

// While hidden, the new edge is just remembered; the place() call before the next show applies it.
void OnscreenKeyboard::setAtTop(bool top)
{
    if (m_atTop == top) {
        return;
    }
    m_atTop = top;
    refreshControls();
    if (!m_preview && isVisible()) {
        place();
    }
}

void OnscreenKeyboard::closeKeyboard()
{
    // Copied first because m_target is cleared before the focus is. The QPointer turns null if the
    // input is destroyed by the handlers in between.
    QPointer<QWidget> target = m_target;
    m_target = nullptr;
    hide();
    if (!m_preview) {
        window()->setProperty("zarvoKeyboardInset", 0.0);
    }
    OnscreenKeyboardState::instance().setVisible(false);
    if (target) {
        // Comes last: the focus change it causes runs onFocusChanged(), which finds the keyboard
        // already hidden and does nothing. Without it the input would keep the focus, and tapping
        // it again would cause no focus change to bring the keyboard back.
        target->clearFocus();
    }
}

QRectF OnscreenKeyboard::keyArea() const { return QRectF(0, kControlBarHeight, width(), height() - kControlBarHeight); }

void OnscreenKeyboard::place()
{
    const QSize size = sizeHint();
    const QRect area = window()->rect();
    // QRect::bottom() is one less than top plus height, hence the + 1. In a window 800 high, a
    // keyboard of 340 starts at 799 + 1 - 340 = 460 and ends flush with the edge.
    const int y = m_atTop ? area.top() : area.bottom() + 1 - size.height();
    setGeometry(area.center().x() - size.width() / 2, y, size.width(), size.height());
    // At the top it covers nothing that bottom-anchored modals must avoid.
    window()->setProperty("zarvoKeyboardInset", m_atTop ? 0.0 : double(size.height()));
}

bool OnscreenKeyboard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible()) {
        place();
    }
    // Watches without consuming, so the window still handles its own resize.
    return false;
}

// Computed afresh on each call and shared by painting, pressing and keyRect(), so what is drawn
// and what reacts cannot drift apart.
QList<OnscreenKeyboard::Placed> OnscreenKeyboard::placedKeys() const
{
    //  inset 4 / 4 / 4 / 14; rows share the height (less the row gaps);
    //  keys share a row by flex; each key has 3 across and 6 down of margin
    const OnscreenKeyboardTheme& t = onscreenKeyboardThemeFor(isDark(this));
    const OnscreenLayer& layer = bilingualKeyboardLayout()[m_layer];
    const QRectF area = keyArea().adjusted(t.insetLeft, t.insetTop, -t.insetRight, -t.insetBottom);
    const int rows = int(layer.rows.size());
    // One gap fewer than there are rows: 4 rows with gaps of 10 in a height of 190 get (190 - 30)
    // / 4 = 40 each and start at 0, 50, 100 and 150.
    const double rowHeight = (area.height() - layer.rowGap * (rows - 1)) / rows;
    QList<Placed> out;
    for (int r = 0; r < rows; ++r) {
        const auto& row = layer.rows[r];
        int flex = 0;
        for (const OnscreenKey& key : row) {
            flex += key.flex;
        }
        double x = area.left();
        const double y = area.top() + r * (rowHeight + layer.rowGap);
        for (const OnscreenKey& key : row) {
            // The share is relative to this row's own total, so each row fills the full width.
            // Flexes of 1, 3 and 1 across 500 give 100, 300 and 100.
            const double w = area.width() * key.flex / flex;
            // A spacer takes up its width but yields no entry, so it is neither painted nor
            // pressable.
            if (key.kind != OnscreenKey::Kind::spacer) {
                out.append({key, QRectF(x, y, w, rowHeight).adjusted(t.keyMarginH / 2, t.keyMarginV / 2,
                                                                     -t.keyMarginH / 2, -t.keyMarginV / 2)});
            }
            x += w;
        }
    }
    return out;
}

// Finds a text key by its character, or a key by its action, on the layer now on show. The first
// match wins; without one the rectangle is null.
QRect OnscreenKeyboard::keyRect(const QString& characterOrAction) const
{
    for (const Placed& p : placedKeys()) {
        if ((p.key.isText() && p.key.primary == characterOrAction) || p.key.action == characterOrAction) {
            return p.rect.toRect();
        }
    }
    return {};
}

void OnscreenKeyboard::paintEvent(QPaintEvent*)
{
    //  control bar (40, the keyboard's background)      − + ⤒ ×
    //  keys: inset 4 / 4 / 4 / 14, rows share the height, keys share a row
    //  by flex, 3 across and 6 down of margin, radius 6
    const OnscreenKeyboardTheme& t = onscreenKeyboardThemeFor(isDark(this));
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), t.background);
    const OnscreenShiftState shift = shownShift();
    for (const Placed& p : placedKeys()) {
        const bool isText = p.key.isText();
        const bool active = p.key.action == u"shift_layer" && shift != OnscreenShiftState::off;
        const QColor fill = isText ? t.textKey : (active ? t.actionKeyActive : t.actionKey);
        const QColor ink = isText ? t.textKeyForeground : (active ? t.actionKeyActiveForeground : t.actionKeyForeground);
        const QPainterPath path = AppRadius::all(t.keyRadius).path(p.rect);
        // The shadow is the same shape one pixel lower, filled first so that the key covers all
        // but its lower edge. A theme without a valid shadow colour skips it.
        if (isText && t.textKeyShadow.isValid()) {
            painter.fillPath(path.translated(0, 1), t.textKeyShadow);
        }
        painter.fillPath(path, fill);
        paintFace(painter, p.key, p.rect, ink);
    }
    // Drawn over the finished keys from the rectangle stored at the press, so the splash stays
    // where the finger was even if the press changed the layer.
    if (m_inkRect) {
        QColor splash = inkColor(isDark(this));
        const int alpha = inkAlpha(splash.alphaF(), m_inkFade);
        if (alpha > 0) {
            splash.setAlpha(alpha);
            painter.fillPath(AppRadius::all(t.keyRadius).path(*m_inkRect), splash);
        }
    }
}

namespace {

// Stroke glyphs of the action keys, drawn in a square `box`.
void paintGlyph(QPainter& p, const QString& action, const QRectF& box, const QColor& ink, OnscreenShiftState shift)
{
    p.save();
    p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    const double s = box.width();
    // Maps fractions of the box to points: with the box 20 wide, 0.05 lies 1 from its left edge.
    // Heights are scaled by the width too, which is why the box must be square.
    const auto at = [&](double x, double y) { return QPointF(box.left() + x * s, box.top() + y * s); };
    if (action == u"backspace") {
        // A tag pointing to the start with a cross in it.
        QPainterPath tag;
        tag.moveTo(at(0.05, 0.5));
        tag.lineTo(at(0.32, 0.2));
        tag.lineTo(at(0.95, 0.2));
        tag.lineTo(at(0.95, 0.8));
        tag.lineTo(at(0.32, 0.8));
        tag.closeSubpath();
        p.drawPath(tag);
        p.drawLine(at(0.5, 0.38), at(0.74, 0.62));
        p.drawLine(at(0.5, 0.62), at(0.74, 0.38));
    } else if (action == u"enter") {
        // Down from the top end, then back to the start with an arrowhead.
        p.drawLine(at(0.85, 0.2), at(0.85, 0.6));
        p.drawLine(at(0.85, 0.6), at(0.15, 0.6));
        p.drawLine(at(0.15, 0.6), at(0.35, 0.42));
        p.drawLine(at(0.15, 0.6), at(0.35, 0.78));
    } else if (action == u"tab") {
        p.drawLine(at(0.1, 0.5), at(0.78, 0.5));
        p.drawLine(at(0.78, 0.5), at(0.58, 0.32));
        p.drawLine(at(0.78, 0.5), at(0.58, 0.68));
        p.drawLine(at(0.9, 0.28), at(0.9, 0.72));
    } else if (action == u"space") {
        p.drawLine(at(0.05, 0.48), at(0.05, 0.66));
        p.drawLine(at(0.05, 0.66), at(0.95, 0.66));
        p.drawLine(at(0.95, 0.66), at(0.95, 0.48));
    } else if (action == u"shift_layer") {
        // An up arrow: outlined when off, filled when one-shot, and with a
        // bar under it when locked.
        QPainterPath arrow;
        arrow.moveTo(at(0.5, 0.08));
        arrow.lineTo(at(0.92, 0.5));
        arrow.lineTo(at(0.68, 0.5));
        // The locked arrow has a shorter stem, ending at 0.7 instead of 0.86, to leave room for
        // the bar at 0.9.
        arrow.lineTo(at(0.68, shift == OnscreenShiftState::locked ? 0.7 : 0.86));
        arrow.lineTo(at(0.32, shift == OnscreenShiftState::locked ? 0.7 : 0.86));
        arrow.lineTo(at(0.32, 0.5));
        arrow.lineTo(at(0.08, 0.5));
        arrow.closeSubpath();
        if (shift != OnscreenShiftState::off) {
            p.setBrush(ink);
        }
        p.drawPath(arrow);
        if (shift == OnscreenShiftState::locked) {
            p.drawLine(at(0.32, 0.9), at(0.68, 0.9));
        }
    }
    p.restore();
}

} // namespace

// Lays out icon and word for both measuring and drawing. An empty `text` in the result means the
// word did not fit, and paintFace() then draws the icon alone.
OnscreenKeyboard::ShiftFace OnscreenKeyboard::shiftFace(const QRectF& key) const
{
    //  10 [icon 16] 4 [CAPS | shift] 10, at size 11, bold while on, centred;
    //  a narrow key gives up its insets down to 4 before it drops its word
    constexpr double tightInset = 4;
    constexpr double icon = 16;
    constexpr double gap = 4;
    const OnscreenShiftState shift = shownShift();
    ShiftFace face;
    face.font = font();
    face.font.setPixelSize(11);
    face.font.setWeight(shift == OnscreenShiftState::off ? QFont::Medium : QFont::Bold);
    // The word is the window's language's, whichever layer the keys show.
    const QString word = shift == OnscreenShiftState::locked ? bilingualText(this, "CAPS", "تثبيت")
                                                             : bilingualText(this, "shift", "تبديل");
    // Measured on this widget, with the font the word is drawn in.
    const double wordWidth = std::ceil(QFontMetricsF(face.font, this).horizontalAdvance(word));
    const double iconTop = key.center().y() - icon / 2;
    // For a key 60 wide, 60 - 8 = 52 is available: a word of 27 fits with 16 + 4 + 27 = 47, while
    // one of 33 needs 53 and is dropped.
    if (icon + gap + wordWidth > key.width() - 2 * tightInset) {
        face.icon = QRectF(key.center().x() - icon / 2, iconTop, icon, icon);
        return face;
    }
    const double x = key.center().x() - (icon + gap + wordWidth) / 2;
    face.icon = QRectF(x, iconTop, icon, icon);
    face.word = QRectF(x + icon + gap, key.top(), wordWidth, key.height());
    face.text = word;
    return face;
}

void OnscreenKeyboard::paintFace(QPainter& painter, const OnscreenKey& key, const QRectF& rect, const QColor& ink) const
{
    painter.setPen(ink);
    // Tested ahead of the other text keys, since the space is one of them and would otherwise be
    // drawn as an invisible character. The glyph takes 30% of the key's width, up to 28: 24 on a
    // key of 80, 28 on one of 200.
    if (key.isText() && key.primary == u" ") {
        const double w = std::min(28.0, rect.width() * 0.3);
        paintGlyph(painter, QStringLiteral("space"), QRectF(rect.center().x() - w / 2, rect.center().y() - w / 2, w, w),
                   ink, OnscreenShiftState::off);
        return;
    }
    if (key.isText()) {
        QFont f = font();
        f.setPixelSize(18);
        f.setWeight(QFont::Medium);
        painter.setFont(f);
        painter.drawText(rect, Qt::AlignCenter, key.primary);
        return;
    }
    if (key.action == u"shift_layer") {
        const ShiftFace face = shiftFace(rect);
        paintGlyph(painter, key.action, face.icon, ink, shownShift());
        if (!face.text.isEmpty()) {
            painter.setFont(face.font);
            painter.setPen(ink);
            painter.drawText(face.word, Qt::AlignVCenter | Qt::AlignLeft, face.text);
        }
        return;
    }
    if (key.action == u"backspace" || key.action == u"enter" || key.action == u"tab") {
        // Keeps 4 free on each side of the shorter dimension, up to 22: a key 24 high gets a glyph
        // of 16.
        const double w = std::min(22.0, std::min(rect.width(), rect.height()) - 8);
        paintGlyph(painter, key.action, QRectF(rect.center().x() - w / 2, rect.center().y() - w / 2, w, w), ink,
                   OnscreenShiftState::off);
        return;
    }
    // A mode key: its label at 12, weight 600.
    QFont f = font();
    f.setPixelSize(12);
    f.setWeight(QFont::DemiBold);
    painter.setFont(f);
    painter.drawText(rect, Qt::AlignCenter, key.label);
}

void OnscreenKeyboard::mousePressEvent(QMouseEvent* event)
{
    // Accepted even between the keys, so that a near miss does not travel on to the parent widget.
    event->accept();
    for (const Placed& p : placedKeys()) {
        if (p.rect.contains(event->position())) {
            // A fade still running from the last key would go on changing m_inkFade and could
            // clear the new rectangle.
            m_inkMotion->stop();
            m_inkRect = p.rect;
            m_inkFade = 0;
            update();
            // The key acts on the press, not on the release. The loop runs over its own list, so a
            // layer change in here does not disturb it.
            press(p.key);
            return;
        }
    }
}

void OnscreenKeyboard::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    // A press that has hit no key leaves no splash to fade.
    if (!m_inkRect) {
        return;
    }
    // The splash stays at full strength while the button is held and starts to fade at the
    // release; the rectangle is dropped afterwards, so painting skips it.
    m_inkMotion->run(
        AppMotion::fromContext(this, kInkFade), QEasingCurve::Linear,
        [this] {
            m_inkFade = m_inkMotion->value();
            update();
        },
        [this] {
            m_inkRect.reset();
            update();
        });
}

void OnscreenKeyboard::press(const OnscreenKey& key)
{
    // Listeners run before the key acts, so they see the shared state as it was at the press.
    // std::as_const keeps the loop from detaching the list.
    for (const Listener& l : std::as_const(m_listeners)) {
        if (l.owner) {
            l.call(key);
        }
    }
    if (key.isText()) {
        // The character comes from the key itself, with no modifier added: a capital is typed
        // because the shift layer has its own key for it.
        type(key.primary);
    } else if (key.action == u"backspace") {
        sendKey(Qt::Key_Backspace);
    } else if (key.action == u"enter") {
        sendKey(Qt::Key_Return);
    } else if (key.action == u"tab") {
        sendKey(Qt::Key_Tab);
    } else if (key.action == u"shift_layer") {
        showLayer(OnscreenKeyboardState::instance().shiftTap(m_layer, clock().monotonicMicros()));
    } else if (key.action.startsWith(QStringLiteral("mode_"))) {
        // Cuts off the five characters of the prefix: "mode_numeric" asks for the layer "numeric".
        showLayer(OnscreenKeyboardState::instance().setTrackedMode(key.action.mid(5)));
    }
}

// Commits the text as an input method would, so a character needs no key code, which suits Arabic
// letters as well. With no target of its own, as in a preview, it goes to whatever has the focus;
// with neither, the press types nothing.
void OnscreenKeyboard::type(const QString& text)
{
    QObject* target = m_target ? static_cast<QObject*>(m_target.data()) : QGuiApplication::focusObject();
    if (!target) {
        return;
    }
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QCoreApplication::sendEvent(target, &commit);
}

void OnscreenKeyboard::sendKey(int key)
{
    QObject* target = m_target ? static_cast<QObject*>(m_target.data()) : QGuiApplication::focusObject();
    if (!target) {
        return;
    }
    // sendEvent() delivers before it returns, so both events can live on the stack. Press and
    // release go out as a pair, as from a real key.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &release);
}

OnscreenKeyboardBehaviors::OnscreenKeyboardBehaviors(OnscreenKeyboard* keyboard) : QObject(keyboard)
{
    // The lambdas hold the keyboard weakly, because the deferred one below may come due after the
    // keyboard is gone.
    QPointer<OnscreenKeyboard> board(keyboard);
    keyboard->addKeyDownListener(this, [board](const OnscreenKey& key) {
        // A desktop registers no motor: the tick is then nothing.
        if (const std::shared_ptr<HapticsPlugin> motor = PlatformPlugins::instance().haptics) {
            motor->selectionClick();
        }
        OnscreenKeyboardState& state = OnscreenKeyboardState::instance();
        // One-shot shift: after one character on a shift layer, shift goes off and the base layer
        // returns. Action keys leave it on, and a locked shift lasts until it is changed
        // elsewhere.
        if (isShiftLayer(state.activeMode()) && key.isText() && state.shift() != OnscreenShiftState::locked) {
            state.setShift(OnscreenShiftState::off);
            const QString base = baseLayerOf(state.activeMode());
            // Deferred to the event loop because listeners run inside press(), ahead of the
            // typing. The character is thus delivered first, and the layer changes once press() is
            // done.
            QTimer::singleShot(0, board, [board, base] {
                if (board) {
                    board->showLayer(OnscreenKeyboardState::instance().setTrackedMode(base));
                }
            });
        }
    });
}

} // namespace zarvo
