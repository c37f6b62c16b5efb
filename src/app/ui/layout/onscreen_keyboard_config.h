#pragma once

// The in-app keyboard's configuration: the bilingual layout with its seven
// layers, the shift key's one-shot and locked states, the layer switches,
// the light and dark keyboard themes, the keyboard's width and height, and
// the user's keyboard scale kept in the preferences store.

#include <QColor>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace zarvo {


enum class OnscreenShiftState { off, oneShot, locked };
[[nodiscard]] QString toString(OnscreenShiftState state);

struct OnscreenKey {
    enum class Kind { text, action, spacer };
    Kind kind = Kind::text;
    QString primary;   // what a text key types
    QString secondary; // the shifted layer's character at this place
    QString action;    // "backspace", "enter", "tab", "shift_layer", "mode_<layer>"
    QString label;     // the face of an action key
    int flex = 20;

    [[nodiscard]] bool isText() const { return kind == Kind::text; }
};

struct OnscreenLayer {
    QString name;
    QList<QList<OnscreenKey>> rows;
    double rowGap = 0;
};

struct OnscreenKeyboardTheme {
    QColor background;
    QColor textKey, textKeyForeground;
    QColor textKeyShadow; // invalid: none
    QColor actionKey, actionKeyForeground;
    QColor actionKeyActive, actionKeyActiveForeground;
    double keyRadius = 6;
    double keyMarginH = 3;
    double keyMarginV = 6;
    double insetLeft = 4, insetTop = 4, insetRight = 4, insetBottom = 14;
};

// The seven layers, built once.
[[nodiscard]] const QHash<QString, OnscreenLayer>& bilingualKeyboardLayout();
[[nodiscard]] const OnscreenKeyboardTheme& onscreenKeyboardThemeFor(bool dark);
// "arabic" for an Arabic locale, else "english".
[[nodiscard]] QString onscreenKeyboardModeFor(const QLocale& locale);
// The base of a shift layer ("english_shift" → "english"); other names as
// they are.
[[nodiscard]] QString baseLayerOf(const QString& layer);
[[nodiscard]] bool isShiftLayer(const QString& layer);

// The shared state of the keyboard, for the whole run.
class OnscreenKeyboardState : public QObject {
    Q_OBJECT
public:
    static OnscreenKeyboardState& instance();

    [[nodiscard]] double scale() const { return m_scale; }
    void setScale(double scale);
    [[nodiscard]] const QString& activeMode() const { return m_mode; }
    [[nodiscard]] OnscreenShiftState shift() const { return m_shift; }
    void setShift(OnscreenShiftState shift);
    [[nodiscard]] bool visible() const { return m_visible; }
    void setVisible(bool visible);

    // Records a layer chosen by the system's own code: shift ends unless it
    // is a shift layer. Returns the layer to show.
    QString setTrackedMode(const QString& layer);
    // The shift key of `layer` tapped now (monotonic microseconds): a second
    // tap less than 350 ms after the previous one locks shift.
    QString shiftTap(const QString& layer, qint64 nowMicros);
    static constexpr qint64 kDoubleTapMicros = 350'000;

    // Adds a step to the scale, clamped to 0.6 … 1.0, then rounded to two
    // decimals.
    void resize(double step);
    static constexpr double kMinScale = 0.6;
    static constexpr double kMaxScale = 1.0;

    // Takes the stored scale from `read` (clamped; a value that cannot be
    // read leaves the scale as it is) and hands every later change to
    // `write`. A second call replaces the first binding.
    void bindScale(std::function<std::optional<double>()> read, std::function<void(double)> write);

    // Forgets everything (tests).
    void resetForTests();

Q_SIGNALS:
    void scaleChanged(double scale);
    void modeChanged(const QString& mode);
    void shiftChanged(OnscreenShiftState shift);
    void visibilityChanged(bool visible);

private:
    OnscreenKeyboardState() = default;
    double m_scale = 1.0;
    QString m_mode = QStringLiteral("english");
    OnscreenShiftState m_shift = OnscreenShiftState::off;
    bool m_visible = false;
    std::optional<qint64> m_lastShiftTap;
    std::function<void(double)> m_write;
    QMetaObject::Connection m_writeBack;
};

// The keyboard's width for a window: its width capped at 840, times the
// scale; the height estimate is a third of that plus 80.
[[nodiscard]] double onscreenKeyboardWidth(double windowWidth, double scale);
[[nodiscard]] double estimatedOnscreenKeyboardHeight(double windowWidth, double scale);

} // namespace zarvo
