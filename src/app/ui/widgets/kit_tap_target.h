#pragma once

// The one tappable surface of the kit: chips, pills, cards, links, copy
// marks, fold headers and popover triggers are all one. It takes Tab focus,
// acts on a click, Enter or Space, and not while disabled or loading. Screen
// readers hear a button named by its accessible name, with an expanded or
// collapsed state when it folds something.

#include "ui/widgets/icon_helper.h"

#include <QWidget>
#include <algorithm>
#include <functional>
#include <optional>

namespace zarvo {

class KitAnimation;

class KitTapTarget : public QWidget {
    Q_OBJECT
public:
    explicit KitTapTarget(QWidget* parent = nullptr);

    void setOnTap(std::function<void()> onTap);
    [[nodiscard]] bool hasTap() const { return bool(m_onTap); }
    // While loading the target shows its busy look and ignores input.
    void setLoading(bool loading);
    [[nodiscard]] bool isLoading() const { return m_loading; }
    // Whether the target acts now: it has an action, is enabled and not loading.
    [[nodiscard]] bool isActionable() const;
    // For fold headers: the state screen readers announce.
    void setExpandedState(std::optional<bool> expanded);
    [[nodiscard]] std::optional<bool> expandedState() const { return m_expanded; }
    // Never takes focus (a flash's close cross).
    void setFocusless(bool focusless);
    // A target acts once per press: a held key's repeats and the second
    // press of a double-click do nothing. Targets that step a value
    // (steppers, keypad keys) take repeats and double-clicks as presses.
    void setRepeats(bool repeats) { m_repeats = repeats; }
    // Acts at most once per event-loop turn as well: a charge or a count
    // must not fire twice before the caller's busy state arrives.
    void setOncePerTurn(bool once) { m_oncePerTurn = once; }

    [[nodiscard]] bool isHovered() const { return m_hovered; }
    [[nodiscard]] bool isPressed() const { return m_pressed; }
    // The ink's strength now (0 at rest, 0.06 hovered, 0.12 pressed): it
    // eases in 120 ms towards a hover and 200 ms towards a press, at once
    // under reduced motion.
    [[nodiscard]] double inkLevel() const;
    // How far towards its hovered look a target stands (0..1), at the
    // ink's pace: for targets whose hover changes colours rather than ink.
    [[nodiscard]] double hoverLevel() const { return std::clamp(inkLevel() / 0.06, 0.0, 1.0); }

    // Acts as a tap would (for tests and for the keyboard).
    void activate();

    // Makes screen readers see every KitTapTarget as a button; installed once.
    static void installAccessibility();

Q_SIGNALS:
    void tapped();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // Paints the focus ring around `shape` when focused from the keyboard.
    void paintFocusRing(QPainter& painter, const QPainterPath& shape) const;
    // The ink wash over `shape` while hovered or pressed.
    void paintInk(QPainter& painter, const QPainterPath& shape, const QColor& ink) const;

private:
    void refreshFocusPolicy();
    void inkTowards(bool hovered, bool pressed);
    std::function<void()> m_onTap;
    bool m_loading = false;
    bool m_focusless = false;
    bool m_oncePerTurn = false;
    bool m_repeats = false;
    bool m_inert = false;
    bool m_hovered = false;
    bool m_pressed = false;
    bool m_keyboardFocus = false;
    std::optional<bool> m_expanded;
    // Made on the first hover or press: most targets on a screen never move.
    KitAnimation* m_ink = nullptr;
    double m_inkFrom = 0;
    double m_inkTo = 0;
};

// A tap target its owner paints (the scanner's glass buttons, dock buttons
// and segments): the painter gets the target, whose ink and focus ring it
// draws with paintInkOver / paintFocusRingOver.
class KitPaintedTarget : public KitTapTarget {
    Q_OBJECT
public:
    using Painter = std::function<void(QPainter&, const KitPaintedTarget&)>;
    KitPaintedTarget(const QString& accessibleLabel, Painter painter, QSize size, QWidget* parent = nullptr);

    void setPainter(Painter painter);
    // The accessible name and the tooltip.
    void setLabel(const QString& label);
    void setPreferredSize(QSize size);
    [[nodiscard]] QSize sizeHint() const override { return m_size; }
    void click() { activate(); }
    void paintInkOver(QPainter& painter, const QPainterPath& shape, const QColor& ink) const { paintInk(painter, shape, ink); }
    void paintFocusRingOver(QPainter& painter, const QPainterPath& shape) const { paintFocusRing(painter, shape); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Painter m_painter;
    QSize m_size;
};

// A round glyph control (close crosses): the glyph centred in a square box,
// a circular ink wash under the pointer.
class KitGlyphButton : public KitTapTarget {
    Q_OBJECT
public:
    using ColorOf = std::function<QColor(const QWidget*)>;
    KitGlyphButton(StrokeIcon glyph, double glyphSize, double box, ColorOf color, QWidget* parent = nullptr);
    void setGlyph(StrokeIcon glyph);
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    StrokeIcon m_glyph;
    double m_glyphSize;
    double m_box;
    ColorOf m_color;
};

} // namespace zarvo
