/*
 * The keyboard's fixed data, its layers and two themes, is built once on first use and handed out
 * by const reference, while one shared state object holds what changes: scale, layer, shift and
 * visibility. Layers are found by name, and a "_shift" suffix ties a shift layer to its base, so
 * the names in the table, in the "mode_" actions and in the state must agree. The state's setters
 * emit a signal only when a value really changes. A scale change also travels through such a
 * signal to the bound write function.
 */
#include "ui/layout/onscreen_keyboard_config.h"
#include "core/helpers/process_wide.h"

#include <cmath>

namespace zarvo {

namespace {

OnscreenKey text(const QString& primary, const QString& secondary = {}, int flex = 20)
{
    // Filled by position: kind, primary, secondary, action, label, flex. A member added in the
    // middle of OnscreenKey shifts the values here and in the two helpers below.
    return {OnscreenKey::Kind::text, primary, secondary, {}, {}, flex};
}
OnscreenKey action(const QString& name, const QString& label = {}, int flex = 30)
{
    return {OnscreenKey::Kind::action, {}, {}, name, label, flex};
}
OnscreenKey spacer() { return {OnscreenKey::Kind::spacer, {}, {}, {}, {}, 10}; }

// Pairs the two lists by index. value() yields an empty string past the end, so the secondaries
// may be shorter or left out.
QList<OnscreenKey> chars(const QStringList& primaries, const QStringList& secondaries = {})
{
    QList<OnscreenKey> keys;
    for (qsizetype i = 0; i < primaries.size(); ++i) {
        keys << text(primaries[i], secondaries.value(i));
    }
    return keys;
}

// The other layer's name is appended to "mode_", so it must be a name from the layer table, as in
// "mode_arabic".
QList<OnscreenKey> bottomRow(const QString& otherLabel, const QString& otherLayer)
{
    return {action(QStringLiteral("mode_symbols"), QStringLiteral("?123")),
            action(QStringLiteral("mode_") + otherLayer, otherLabel), text(QStringLiteral(" "), {}, 100),
            text(QStringLiteral(".")), action(QStringLiteral("enter"), QStringLiteral("⏎"))};
}

// A spacer at each end evens out a shorter row: nine letters of flex 20 plus two spacers of 10
// make 200, the same as ten letters.
QList<OnscreenKey> indented(QList<OnscreenKey> keys)
{
    keys.prepend(spacer());
    keys.append(spacer());
    return keys;
}

QList<OnscreenKey> with(const OnscreenKey& first, QList<OnscreenKey> keys, std::optional<OnscreenKey> last = {})
{
    keys.prepend(first);
    if (last) {
        keys.append(*last);
    }
    return keys;
}

// Splits at every single space, so a doubled space would produce an empty key. A piece of several
// letters, such as "لا", stays one key.
QStringList split(const QString& s) { return s.split(u' '); }

} // namespace

QString toString(OnscreenShiftState state)
{
    // Indexed by the enum's value, so the order must follow that of OnscreenShiftState.
    static const char* names[] = {"off", "oneShot", "locked"};
    return QStringLiteral("OnscreenShiftState.") + QLatin1String(names[int(state)]);
}

const QHash<QString, OnscreenLayer>& bilingualKeyboardLayout()
{
    static const QHash<QString, OnscreenLayer> layout = [] {
        const OnscreenKey tab = action(QStringLiteral("tab"), QStringLiteral("⇥"));
        const OnscreenKey shift = action(QStringLiteral("shift_layer"));
        const OnscreenKey backspace = action(QStringLiteral("backspace"), QStringLiteral("⌫"));
        const QStringList digits = split(QStringLiteral("1 2 3 4 5 6 7 8 9 0"));
        const QStringList enSymbols = split(QStringLiteral("! @ # $ % ^ & * ( )"));
        // The parentheses are in the opposite order to the English row: here 9 carries ")" and 0
        // carries "(".
        const QStringList arSymbols = split(QStringLiteral("! @ # $ % ^ & * ) ("));
        QHash<QString, OnscreenLayer> l;
        const QString q = QStringLiteral("q w e r t y u i o p");
        const QString a = QStringLiteral("a s d f g h j k l");
        const QString z = QStringLiteral("z x c v b n m");
        // The name is given twice, as hash key and as the layer's own name, and the two must
        // match.
        l.insert(QStringLiteral("english"),
                 {QStringLiteral("english"),
                  {chars(digits, enSymbols), with(tab, chars(split(q))), indented(chars(split(a))),
                   with(shift, chars(split(z)), backspace), bottomRow(QStringLiteral("ع"), QStringLiteral("arabic"))}});
        // Built from the same letter strings as the base layer, so each capital sits where its
        // small letter does. The symbols take the digits' places as primary characters.
        l.insert(QStringLiteral("english_shift"),
                 {QStringLiteral("english_shift"),
                  {chars(enSymbols), with(tab, chars(split(q.toUpper()))), indented(chars(split(a.toUpper()))),
                   with(shift, chars(split(z.toUpper())), backspace),
                   bottomRow(QStringLiteral("ع"), QStringLiteral("arabic"))}});
        // The secondaries must line up by position with the primaries of "arabic_shift" below: the
        // fifth key of the middle row, "ل", carries "لا", which is the fifth key there. The top
        // letter row is the same on both layers and carries none.
        l.insert(QStringLiteral("arabic"),
                 {QStringLiteral("arabic"),
                  {chars(digits, arSymbols), with(tab, chars(split(QStringLiteral("ض ص ث ق ف غ ع ه خ ح")))),
                   indented(chars(split(QStringLiteral("ش س ي ب ل ا ت ن م ك")),
                                  split(QStringLiteral("_ _ ئ _ لا ء _ _ _ _")))),
                   with(shift,
                        chars(split(QStringLiteral("ذ ج ر ز و ة د ط")), split(QStringLiteral("_ _ _ _ ؤ ى _ ظ"))),
                        backspace),
                   bottomRow(QStringLiteral("EN"), QStringLiteral("english"))}});
        l.insert(QStringLiteral("arabic_shift"),
                 {QStringLiteral("arabic_shift"),
                  {chars(arSymbols), with(tab, chars(split(QStringLiteral("ض ص ث ق ف غ ع ه خ ح")))),
                   indented(chars(split(QStringLiteral("ش س ئ ب لا ء ت ن م ك")))),
                   with(shift, chars(split(QStringLiteral("ذ ج ر ز ؤ ى د ظ"))), backspace),
                   bottomRow(QStringLiteral("EN"), QStringLiteral("english"))}});
        const QString symRow2 = QStringLiteral("@ # $ _ & - + ( ) /");
        const QString symRow2s = QStringLiteral("£ ¢ € ¥ ^ ° = { } \\");
        const QString symRow3 = QStringLiteral("* \" ' : ; ! ?");
        const QString symRow3s = QStringLiteral("% © ® ™ ✓ [ ]");
        const QString symRow1s = QStringLiteral("~ ` | • √ π ÷ × § ∆");
        // Both symbol layers return to English through this key, even when they were opened from
        // Arabic.
        const OnscreenKey abc = action(QStringLiteral("mode_english"), QStringLiteral("ABC"));
        // The closing 20 is the row gap, which the letter and numeric layers leave at 0; the
        // symbol layers have four rows instead of five.
        l.insert(QStringLiteral("symbols"),
                 {QStringLiteral("symbols"),
                  {chars(digits, split(symRow1s)), chars(split(symRow2), split(symRow2s)),
                   with(shift, chars(split(symRow3), split(symRow3s)), backspace),
                   {abc, text(QStringLiteral(","), QStringLiteral("<")), text(QStringLiteral(" "), {}, 100),
                    text(QStringLiteral("."), QStringLiteral(">")), action(QStringLiteral("enter"), QStringLiteral("⏎"))}},
                  20});
        l.insert(QStringLiteral("symbols_shift"),
                 {QStringLiteral("symbols_shift"),
                  {chars(split(symRow1s)), chars(split(symRow2s)), with(shift, chars(split(symRow3s)), backspace),
                   {abc, text(QStringLiteral("<")), text(QStringLiteral(" "), {}, 100), text(QStringLiteral(">")),
                    action(QStringLiteral("enter"), QStringLiteral("⏎"))}},
                  20});
        // It has neither a shift nor a mode key, so its own keys offer no way to another layer.
        l.insert(QStringLiteral("numeric"),
                 {QStringLiteral("numeric"),
                  {chars(split(QStringLiteral("1 2 3"))), chars(split(QStringLiteral("4 5 6"))),
                   chars(split(QStringLiteral("7 8 9"))),
                   {backspace, text(QStringLiteral("0")), action(QStringLiteral("enter"), QStringLiteral("⏎"))}}});
        // "_" marks a key without a secondary character.
        for (OnscreenLayer& layer : l) {
            // References are needed at each level, or the clearing would touch copies. Only the
            // secondary is compared, so the "_" that the symbols layer types as a primary
            // character survives.
            for (auto& row : layer.rows) {
                for (OnscreenKey& key : row) {
                    if (key.secondary == u"_") {
                        key.secondary.clear();
                    }
                }
            }
        }
        return l;
    }();
    return layout;
}

const OnscreenKeyboardTheme& onscreenKeyboardThemeFor(bool dark)
{
    // Colours are given in member order; the radius, margins and insets keep their defaults in
    // both themes. The dark theme passes an invalid shadow colour, meaning none.
    static const OnscreenKeyboardTheme light{QColor::fromRgba(0xFFD1D3D9), Qt::white, Qt::black,
                                             QColor::fromRgba(0x55000000), QColor::fromRgba(0xFFADB1BA), Qt::black,
                                             Qt::white, Qt::black};
    static const OnscreenKeyboardTheme darkTheme{QColor::fromRgba(0xFF1C1C1E), QColor::fromRgba(0xFF6B6B6E),
                                                 Qt::white, QColor(), QColor::fromRgba(0xFF3A3A3C), Qt::white,
                                                 QColor::fromRgba(0xFF6B6B6E), Qt::white};
    return dark ? darkTheme : light;
}

QString onscreenKeyboardModeFor(const QLocale& locale)
{
    // Only the language counts, so every Arabic region gets the same layer.
    return locale.language() == QLocale::Arabic ? QStringLiteral("arabic") : QStringLiteral("english");
}

bool isShiftLayer(const QString& layer) { return layer.endsWith(QStringLiteral("_shift")); }

// Six is the length of "_shift": "arabic_shift" becomes "arabic".
QString baseLayerOf(const QString& layer) { return isShiftLayer(layer) ? layer.chopped(6) : layer; }

OnscreenKeyboardState& OnscreenKeyboardState::instance()
{
    // It holds the preferences through its binding: it goes at the process
    // teardown, before the service locator's instances.
    static std::unique_ptr<OnscreenKeyboardState> state;
    // The constructor is private, so the object is made with new in this member's lambda;
    // std::make_unique could not reach it.
    return processWideInstance(state, "on-screen keyboard state",
                               [] { return std::unique_ptr<OnscreenKeyboardState>(new OnscreenKeyboardState()); });
}

void OnscreenKeyboardState::setScale(double scale)
{
    // A stored value is outside input: anything not a number leaves the
    // scale as it is rather than poisoning every later step.
    if (!std::isfinite(scale)) {
        return;
    }
    // The comparison comes after the clamp: asking for 1.4 when the scale is already 1.0 changes
    // nothing and emits nothing.
    scale = std::clamp(scale, kMinScale, kMaxScale);
    if (scale != m_scale) {
        m_scale = scale;
        Q_EMIT scaleChanged(scale);
    }
}

void OnscreenKeyboardState::setShift(OnscreenShiftState shift)
{
    if (shift != m_shift) {
        // The member is set before the signal, so a slot that reads shift() sees the new state.
        m_shift = shift;
        Q_EMIT shiftChanged(shift);
    }
}

void OnscreenKeyboardState::setVisible(bool visible)
{
    if (visible != m_visible) {
        m_visible = visible;
        Q_EMIT visibilityChanged(visible);
    }
}

QString OnscreenKeyboardState::setTrackedMode(const QString& layer)
{
    // Shift is ended before the layer changes, so listeners to modeChanged() already find it off.
    // A shift layer leaves the shift state untouched.
    if (!isShiftLayer(layer)) {
        setShift(OnscreenShiftState::off);
    }
    if (layer != m_mode) {
        m_mode = layer;
        Q_EMIT modeChanged(layer);
    }
    return layer;
}

QString OnscreenKeyboardState::shiftTap(const QString& layer, qint64 nowMicros)
{
    const QString base = baseLayerOf(layer);
    // Strictly less: taps exactly 350,000 µs apart count as two single taps. The first tap after
    // start or reset has no predecessor and is never a double.
    const bool doubleTap = m_lastShiftTap && nowMicros - *m_lastShiftTap < kDoubleTapMicros;
    // Every tap restarts the window, even one that locked, so three quick taps end locked rather
    // than off.
    m_lastShiftTap = nowMicros;
    QString target;
    // From "english" with shift off, a tap at 0 gives oneShot and "english_shift"; one at 200,000
    // locks and keeps that layer, without a second modeChanged(); one at 1,000,000 is single
    // again, so it ends shift and returns "english".
    if (doubleTap) {
        setShift(OnscreenShiftState::locked);
        target = base + QStringLiteral("_shift");
    } else if (m_shift == OnscreenShiftState::off) {
        // No method here hears of typed keys, so whoever handles them must end the one-shot, for
        // instance by passing the base layer to setTrackedMode().
        setShift(OnscreenShiftState::oneShot);
        target = base + QStringLiteral("_shift");
    } else {
        setShift(OnscreenShiftState::off);
        target = base;
    }
    // A shift layer keeps the state just set.
    if (target != m_mode) {
        m_mode = target;
        Q_EMIT modeChanged(target);
    }
    return target;
}

void OnscreenKeyboardState::resize(double step)
{
    const double clamped = std::clamp(m_scale + step, kMinScale, kMaxScale);
    // Rounding keeps repeated steps from drifting: 0.7 + 0.1 is slightly under 0.8 in binary and
    // is stored as 0.8. A step that is not a number passes through the clamp and is dropped by
    // setScale().
    setScale(std::round(clamped * 100.0) / 100.0);
}

void OnscreenKeyboardState::bindScale(std::function<std::optional<double>()> read, std::function<void(double)> write)
{
    m_write = std::move(write);
    // The order matters: the old connection is cut before the stored value is read and the new one
    // made after, so the value just loaded is not written straight back. Other listeners still
    // hear of it.
    QObject::disconnect(m_writeBack);
    try {
        if (const auto stored = read ? read() : std::nullopt) {
            setScale(*stored);
        }
    } catch (const std::exception&) {
        // A value of another type: the scale stays as it is.
    }
    m_writeBack = connect(this, &OnscreenKeyboardState::scaleChanged, this, [this](double scale) {
        // The write function may be empty; the scale then changes without being stored.
        if (m_write) {
            m_write(scale);
        }
    });
}

void OnscreenKeyboardState::resetForTests()
{
    // The members below are assigned directly and no signal goes out, so listeners still connected
    // are not told of the reset.
    QObject::disconnect(m_writeBack);
    m_write = nullptr;
    m_scale = 1.0;
    m_mode = QStringLiteral("english");
    m_shift = OnscreenShiftState::off;
    m_visible = false;
    m_lastShiftTap.reset();
}

// A 1280 wide window at scale 0.9 gives 840 × 0.9 = 756, and the height estimate below 756 / 3 +
// 80 = 332.
double onscreenKeyboardWidth(double windowWidth, double scale) { return std::min(windowWidth, 840.0) * scale; }

double estimatedOnscreenKeyboardHeight(double windowWidth, double scale)
{
    return onscreenKeyboardWidth(windowWidth, scale) / 3 + 80;
}

} // namespace zarvo
