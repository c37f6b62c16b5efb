/*
 * Draws a keyboard at the bottom of a window and feeds its keys to the focused text field. Focus
 * changes drive it: onFocusChanged() picks the target, shows or hides the keyboard and, through
 * place(), publishes its height as a window property. placedKeys() works out the key rectangles
 * for painting, hit testing and lookup alike, so the three agree. A press goes first to the
 * listeners and then to the target as text or a key event, or changes the layer. Shift, scale and
 * mode live in the shared OnscreenKeyboardState, while the layer on show is kept by each keyboard.
 */
#include "core/utils/widgets/onscreen_keyboard.h"

#include "core/helpers/clock.h"
#include "core/platform/haptics.h"
#include "core/platform/platform_plugins.h"
#include "core/utils/extensions/context_extension.h"
#include "core/utils/layout/mirroring.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>

namespace zarvo {

namespace {

// Holds the forced answer for inUse(), shared by all keyboards in the process. While it is empty,
// useOnscreenKeyboard() decides.
std::optional<bool>& forcedSlot()
{
    static std::optional<bool> forced;
    return forced;
}

// A field counts when it accepts input method events, which is how type() delivers text. Setting
// the zarvoNoOnscreenKeyboard property to true on a widget opts it out.
bool takesText(const QWidget* w)
{
    return w && w->testAttribute(Qt::WA_InputMethodEnabled) && !w->property("zarvoNoOnscreenKeyboard").toBool();
}

} // namespace

// Searches the direct children of the top-level window, so any widget inside the window may be
// passed. When there is no keyboard yet, one is installed.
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

OnscreenKeyboard* OnscreenKeyboard::install(QWidget* window)
{
    QWidget* top = window->window();
    for (QObject* child : top->children()) {
        if (auto* old = qobject_cast<OnscreenKeyboard*>(child)) {
            delete old;
        }
    }
    auto* keyboard = new OnscreenKeyboard(top);
    // Owned by the keyboard as its child, so it needs no pointer kept here.
    new OnscreenKeyboardBehaviors(keyboard);
    return keyboard;
}

OnscreenKeyboard* OnscreenKeyboard::preview(const QString& layer, QWidget* parent)
{
    auto* keyboard = new OnscreenKeyboard(parent, true);
    keyboard->showLayer(layer);
    keyboard->setMinimumSize(300, 100);
    keyboard->show();
    return keyboard;
}

OnscreenKeyboard::OnscreenKeyboard(QWidget* window, bool preview) : QWidget(window), m_preview(preview)
{
    // A preview stops here: it follows neither focus, window size nor the shared state, and stays
    // where its parent puts it.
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
    // The window's resize events reach eventFilter(), which puts the keyboard back at the bottom
    // edge.
    window->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { onFocusChanged(now); });
    connect(&OnscreenKeyboardState::instance(), &OnscreenKeyboardState::scaleChanged, this, [this] { place(); });
    connect(&OnscreenKeyboardState::instance(), &OnscreenKeyboardState::shiftChanged, this, [this] { update(); });
}

OnscreenKeyboard::~OnscreenKeyboard()
{
    if (QWidget* window = parentWidget(); window && !m_preview) {
        // Gives the reserved space back to the window's content when the keyboard is removed while
        // showing.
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

void OnscreenKeyboard::showLayer(const QString& layer)
{
    // An unknown name leaves the current layer in place. placedKeys() looks m_layer up without a
    // check, so this is where it is kept to a name the layout has.
    if (bilingualKeyboardLayout().contains(layer)) {
        m_layer = layer;
        update();
    }
}

// Listeners are called in the order they were added, before the key takes effect; press() passes
// over an entry whose owner is null.
void OnscreenKeyboard::addKeyDownListener(QObject* owner, std::function<void(const OnscreenKey&)> listener)
{
    m_listeners.append({owner, std::move(listener)});
}

void OnscreenKeyboard::onFocusChanged(QWidget* now)
{
    // Focus landing on the keyboard or a widget inside it must not count as leaving the field, or
    // the keyboard would hide and lose its target.
    if (now && (now == this || isAncestorOf(now))) {
        return;
    }
    const bool uses = now && now->window() == window() && takesText(now) && inUse(now);
    if (uses) {
        m_target = now;
        // Numeric fields switch to the numeric layer; other fields keep the layer that was last on
        // show.
        if (now->inputMethodHints() & (Qt::ImhDigitsOnly | Qt::ImhFormattedNumbersOnly | Qt::ImhDialableCharactersOnly)) {
            showLayer(OnscreenKeyboardState::instance().setTrackedMode(QStringLiteral("numeric")));
        }
        place();
        show();
        raise();
        OnscreenKeyboardState::instance().setVisible(true);
    } else if (isVisible()) {
        m_target = nullptr;
        hide();
        window()->setProperty("zarvoKeyboardInset", 0.0);
        OnscreenKeyboardState::instance().setVisible(false);
    }
}

QSize OnscreenKeyboard::sizeHint() const
{
    if (m_preview) {
        return {600, 200};
    }
    // The height is a third of the width, so a width of 900 gives 900 × 300.
    const double w = onscreenKeyboardWidth(window()->width(), OnscreenKeyboardState::instance().scale());
    return {int(w), int(w / 3)};
}

void OnscreenKeyboard::place()
{
    const QSize size = sizeHint();
    const QRect area = window()->rect();
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. In a window 800 high,
    // bottom() is 799, and a keyboard 300 high starts at 500 and ends flush with the edge.
    setGeometry(area.center().x() - size.width() / 2, area.bottom() + 1 - size.height(), size.width(), size.height());
    window()->setProperty("zarvoKeyboardInset", double(size.height()));
}

bool OnscreenKeyboard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible()) {
        place();
    }
    // The event is only observed; returning true would keep the window from handling its own
    // resize.
    return false;
}

QList<OnscreenKeyboard::Placed> OnscreenKeyboard::placedKeys() const
{
    //  inset 4 / 4 / 4 / 14; rows share the height (less the row gaps);
    //  keys share a row by flex; each key has 3 across and 6 down of margin
    const OnscreenKeyboardTheme& t = onscreenKeyboardThemeFor(isDark(this));
    const OnscreenLayer& layer = bilingualKeyboardLayout()[m_layer];
    const QRectF area = QRectF(rect()).adjusted(t.insetLeft, t.insetTop, -t.insetRight, -t.insetBottom);
    const int rows = int(layer.rows.size());
    // There is one gap fewer than there are rows: 4 rows in a height of 200 with a gap of 8 are
    // (200 - 24) / 4 = 44 high each.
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
            // With flexes 1, 1 and 2 in a width of 400, the keys get 100, 100 and 200. A spacer
            // uses up its share but is left out of the result, so it is neither painted nor
            // pressed.
            const double w = area.width() * key.flex / flex;
            if (key.kind != OnscreenKey::Kind::spacer) {
                // Half of each margin comes off either side. Presses are tested against this
                // smaller rectangle, so one that falls between two keys does nothing.
                out.append({key, QRectF(x, y, w, rowHeight).adjusted(t.keyMarginH / 2, t.keyMarginV / 2,
                                                                     -t.keyMarginH / 2, -t.keyMarginV / 2)});
            }
            x += w;
        }
    }
    return out;
}

// Finds a text key by its character or another key by its action, on the current layer only. An
// empty rectangle means there is no match.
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
    const OnscreenKeyboardTheme& t = onscreenKeyboardThemeFor(isDark(this));
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), t.background);
    const OnscreenShiftState shift = OnscreenKeyboardState::instance().shift();
    QFont textFont = font();
    textFont.setPixelSize(18);
    textFont.setWeight(QFont::Medium);
    QFont labelFont = font();
    labelFont.setPixelSize(12);
    labelFont.setWeight(QFont::DemiBold);
    for (const Placed& p : placedKeys()) {
        const bool isText = p.key.isText();
        const bool active = p.key.action == u"shift_layer" && shift != OnscreenShiftState::off;
        const QColor fill = isText ? t.textKey : (active ? t.actionKeyActive : t.actionKey);
        const QColor ink = isText ? t.textKeyForeground : (active ? t.actionKeyActiveForeground : t.actionKeyForeground);
        const QPainterPath path = AppRadius::all(t.keyRadius).path(p.rect);
        // The shadow is the same shape one pixel lower, drawn first so that the key covers all but
        // its lower edge. Themes with an invalid shadow colour have none.
        if (isText && t.textKeyShadow.isValid()) {
            painter.fillPath(path.translated(0, 1), t.textKeyShadow);
        }
        painter.fillPath(path, fill);
        painter.setPen(ink);
        // A space would leave the key blank, so a visible sign stands for it; what is typed is
        // still the space.
        QString face = isText ? (p.key.primary == u" " ? QStringLiteral("␣") : p.key.primary) : p.key.label;
        if (p.key.action == u"shift_layer") {
            face = shift == OnscreenShiftState::locked ? QStringLiteral("⇪ CAPS")
                   : shift == OnscreenShiftState::oneShot ? QStringLiteral("⬆ shift")
                                                          : QStringLiteral("⇧ shift");
        }
        painter.setFont(isText ? textFont : labelFont);
        painter.drawText(p.rect, Qt::AlignCenter, face);
    }
}

// Keys act on press, not on release. The loop runs over a copy of the placed keys, so a press that
// changes the layer does not disturb it.
void OnscreenKeyboard::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    for (const Placed& p : placedKeys()) {
        if (p.rect.contains(event->position())) {
            press(p.key);
            return;
        }
    }
}

void OnscreenKeyboard::press(const OnscreenKey& key)
{
    // Listeners come first and so see the shift state and mode as they were before this key acts.
    for (const Listener& l : std::as_const(m_listeners)) {
        if (l.owner) {
            l.call(key);
        }
    }
    if (key.isText()) {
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
        showLayer(OnscreenKeyboardState::instance().setTrackedMode(key.action.mid(5)));
    }
}

// Commits the text as an input method would, so the field receives it without key events. The
// focus object stands in when no target is set, and with neither the text is dropped.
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
    // Looked up once, so the release goes to the same object as the press even when the press,
    // such as Tab, moves the focus.
    QObject* target = m_target ? static_cast<QObject*>(m_target.data()) : QGuiApplication::focusObject();
    if (!target) {
        return;
    }
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &release);
}

OnscreenKeyboardBehaviors::OnscreenKeyboardBehaviors(OnscreenKeyboard* keyboard) : QObject(keyboard)
{
    QPointer<OnscreenKeyboard> board(keyboard);
    keyboard->addKeyDownListener(this, [board](const OnscreenKey& key) {
        // A desktop registers no motor: the tick is then nothing.
        if (const std::shared_ptr<HapticsPlugin> motor = PlatformPlugins::instance().haptics) {
            motor->selectionClick();
        }
        OnscreenKeyboardState& state = OnscreenKeyboardState::instance();
        // One-shot shift ends with the first text key: shift is turned off here, while a locked
        // shift and action keys leave the layer as it is.
        if (isShiftLayer(state.activeMode()) && key.isText() && state.shift() != OnscreenShiftState::locked) {
            state.setShift(OnscreenShiftState::off);
            const QString base = baseLayerOf(state.activeMode());
            // The zero timer waits for the event loop, so the base layer appears after press() has
            // typed the shifted character. The keyboard may be gone by then, hence the guarded
            // pointer.
            QTimer::singleShot(0, board, [board, base] {
                if (board) {
                    board->showLayer(OnscreenKeyboardState::instance().setTrackedMode(base));
                }
            });
        }
    });
}

} // namespace zarvo
