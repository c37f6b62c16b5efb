#pragma once

// The in-app keyboard: one per window, above the modals. It shows while an
// input that uses it has the focus and hides when the focus leaves. Its keys
// never take the focus; they type through input-method commits to the
// focused input (so its validator applies), delete and move with key events.
// It is a left-to-right island in Arabic.
//
// Desktop builds never use it (useOnscreenKeyboard is false on Windows and
// Linux); tests and the gallery force it through setForcedForTests.

#include "ui/layout/onscreen_keyboard_config.h"

#include <QFont>
#include <QPointer>
#include <QWidget>
#include <functional>

class QAbstractButton;

namespace zarvo {

class KitAnimation;

class OnscreenKeyboard : public QWidget {
    Q_OBJECT
public:
    // The keyboard of `window`, made on first use. Installing another one
    // replaces (and deletes) the old one, so a key is never handled twice.
    static OnscreenKeyboard* of(QWidget* window);
    static OnscreenKeyboard* install(QWidget* window);
    // A keyboard drawn in place showing `layer`, tied to no focus (the
    // gallery's).
    // `shift`: the shift state its shift key shows, else the shared one.
    static OnscreenKeyboard* preview(const QString& layer, QWidget* parent = nullptr,
                                     std::optional<OnscreenShiftState> shift = std::nullopt);
    ~OnscreenKeyboard() override;

    // Whether inputs use it: the platform's answer unless forced.
    [[nodiscard]] static bool inUse(const QWidget* context);
    static void setForcedForTests(std::optional<bool> forced);

    [[nodiscard]] QString layer() const { return m_layer; }
    void showLayer(const QString& layer);
    // The rectangle of the first key that types `character`, or of the
    // action key `action`, in this widget.
    [[nodiscard]] QRect keyRect(const QString& characterOrAction) const;
    // Presses a key as a tap does.
    void press(const OnscreenKey& key);
    // Listeners of every key-down (the behaviours attach here).
    void addKeyDownListener(QObject* owner, std::function<void(const OnscreenKey&)> listener);

    [[nodiscard]] QSize sizeHint() const override;

    // The shift key's face in the key rectangle `key`: its icon, then its
    // word ("CAPS" or "shift", in Arabic "تثبيت" or "تبديل") in `font`, centred within the insets. A key
    // too narrow for the word shows the icon alone, centred (`text` empty),
    // so no word is ever cut.
    struct ShiftFace {
        QRectF icon;
        QRectF word;
        QString text;
        QFont font;
    };
    [[nodiscard]] ShiftFace shiftFace(const QRectF& key) const;

    // The control bar above the keys: "Smaller", "Bigger", "Move to top"
    // and "Close", in that order.
    static constexpr int kControlBarHeight = 40;
    [[nodiscard]] QList<QAbstractButton*> controls() const { return m_controls; }
    // Docked at the top of the window instead of the bottom.
    [[nodiscard]] bool isAtTop() const { return m_atTop; }
    void setAtTop(bool top);
    // Takes the focus from the input it types into and hides.
    void closeKeyboard();

    // The ink of a pressed key: drawn at once at the full colour, then
    // fading over 140 ms once the press is let go.
    static constexpr std::chrono::milliseconds kInkFade{140};
    [[nodiscard]] static int inkAlpha(double opacity, double fadeProgress);
    [[nodiscard]] static QColor inkColor(bool dark);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit OnscreenKeyboard(QWidget* window, bool preview = false);
    bool m_preview = false;
    struct Placed {
        OnscreenKey key;
        QRectF rect;
    };
    [[nodiscard]] QList<Placed> placedKeys() const;
    void onFocusChanged(QWidget* now);
    void place();
    void type(const QString& text);
    void sendKey(int key);
    void buildControls();
    void layoutControls();
    void refreshControls();
    [[nodiscard]] QRectF keyArea() const;
    void paintFace(QPainter& painter, const OnscreenKey& key, const QRectF& rect, const QColor& ink) const;

    QString m_layer = QStringLiteral("english");
    QPointer<QWidget> m_target;
    struct Listener {
        QPointer<QObject> owner;
        std::function<void(const OnscreenKey&)> call;
    };
    QList<Listener> m_listeners;
    QList<QAbstractButton*> m_controls;
    bool m_atTop = false;
    std::optional<OnscreenShiftState> m_previewShift;
    [[nodiscard]] OnscreenShiftState shownShift() const;
    // The key under the ink and how far its fade has run.
    std::optional<QRectF> m_inkRect;
    double m_inkFade = 0;
    KitAnimation* m_inkMotion = nullptr;
};

// What happens on every key-down: a selection-click haptic, and a one-shot
// shift ends after a text key (the keyboard returns to the base layer on
// the next turn of the event loop).
class OnscreenKeyboardBehaviors : public QObject {
    Q_OBJECT
public:
    explicit OnscreenKeyboardBehaviors(OnscreenKeyboard* keyboard);
};

} // namespace zarvo
