/*
 * Declares six animated widgets that get their state at construction and have at most one setter
 * apiece. Five take an Args struct, kept in m_args; AppPulse instead takes a child widget and
 * works on that. Motion is held in KitAnimation objects reached by pointer, and the const getters
 * let a caller read the current state without painting.
 */
#pragma once

// The kit's busy and progress indicators, so every wait looks the same: the
// spinner, the linear bar, three dots, the done-of-total ring, a pulse
// around any widget and the listening orb. Repeating ones show a still frame
// under reduced motion and pause while hidden.

#include "ui/widgets/icon_helper.h"

#include <QColor>
#include <QWidget>
#include <optional>

namespace zarvo {

// A forward declaration is enough while the widgets hold only pointers; a source file that calls
// into the class has to include its header.
class KitAnimation;

// There is no setter: size, colour and stroke are fixed once built, so a different look needs a
// new spinner.
class AppSpinner : public QWidget {
    Q_OBJECT
public:
    struct Args {
        double size = 20;
        // A default-constructed QColor is invalid rather than black, so an omitted colour can be
        // told from a chosen one with isValid().
        QColor color{};
        double strokeWidth = 2;
    };
    explicit AppSpinner(Args args, QWidget* parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] bool isSpinning() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    Args m_args;
    KitAnimation* m_turn;
};

class AppLinearBar : public QWidget {
    Q_OBJECT
public:
    struct Args {
        // None: indeterminate.
        std::optional<double> value{};
        QColor color{};
        QColor trackColor{};
        double minHeight = 4;
        QString semanticsLabel{};
        // Optional so that "not given" stays distinct from 0, which is a radius in its own right.
        std::optional<double> borderRadius{};
    };
    explicit AppLinearBar(Args args, QWidget* parent = nullptr);
    // Passing nullopt makes the bar indeterminate again, so one bar can serve a wait whose length
    // becomes known halfway.
    void setValue(std::optional<double> value);
    [[nodiscard]] std::optional<double> value() const { return m_args.value; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void sync();
    Args m_args;
    KitAnimation* m_sweep;
};

// The brightness curve is static and depends on the phase alone, so it can be evaluated without a
// widget: it peaks at 0.4, is down again at 0.8 and rests for the last 0.2.
class AppDotLoader : public QWidget {
    Q_OBJECT
public:
    struct Args {
        QColor color{};
        double size = 5;
        double gap = 3;
        int count = 3;
    };
    explicit AppDotLoader(Args args, QWidget* parent = nullptr);
    // The opacity of dot i now (1 for every dot while still).
    [[nodiscard]] double dotOpacity(int index) const;
    [[nodiscard]] bool isCycling() const;
    [[nodiscard]] QSize sizeHint() const override;
    // The brightness of a dot at phase p (0..1): up over 0.4, down over 0.4, then resting.
    [[nodiscard]] static double brightness(double phase);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    Args m_args;
    KitAnimation* m_cycle;
};

class AppProgressRing : public QWidget {
    Q_OBJECT
public:
    struct Args {
        int value = 0;
        int total = 0;
        double size = 54;
        double strokeWidth = 4;
        QColor color{};
        QColor completeColor{};
        QString label{};
        QString semanticsLabel{};
    };
    explicit AppProgressRing(Args args, QWidget* parent = nullptr);
    // Takes both counts in one call, so a new value need not be paired with an old total in
    // between.
    void setProgress(int value, int total);

    [[nodiscard]] double fraction() const;
    [[nodiscard]] double drawnFraction() const;
    [[nodiscard]] QString centreText() const;
    [[nodiscard]] QColor ringColor() const;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void restyle();
    Args m_args;
    double m_from = 0;
    double m_to = 0;
    KitAnimation* m_fill;
};

enum class AppPulseStyle { fade, breathe };

class AppPulse : public QWidget {
    Q_OBJECT
public:
    AppPulse(QWidget* child, AppPulseStyle style = AppPulseStyle::fade, bool active = true, QWidget* parent = nullptr);
    void setActive(bool active);
    [[nodiscard]] bool isPulsing() const;
    // The child's opacity and scale now.
    [[nodiscard]] double opacity() const;
    [[nodiscard]] double scale() const;
    [[nodiscard]] QSize sizeHint() const override;
    // Equal to the size hint, so a layout does not squeeze the pulse below the size it asks for.
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void sync();
    void apply();
    QWidget* m_child;
    AppPulseStyle m_style;
    bool m_active;
    KitAnimation* m_wave;
};

enum class AppListeningOrbLook { flat, full };

// Only live can change after construction; icon, accent, size, look and popped have no setter.
class AppListeningOrb : public QWidget {
    Q_OBJECT
public:
    struct Args {
        StrokeIcon icon;
        QColor accent;
        double size = 30;
        AppListeningOrbLook look = AppListeningOrbLook::flat;
        bool live = true;
        bool popped = false;
        QColor restingTint{};
    };
    explicit AppListeningOrb(Args args, QWidget* parent = nullptr);
    void setLive(bool live);
    [[nodiscard]] double ringPhase() const;
    [[nodiscard]] double floatOffset() const;
    [[nodiscard]] bool isMoving() const;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void sync();
    // Both looks draw with the painter they are handed; a second QPainter opened on the widget
    // while that one is active would fail.
    void paintFlat(QPainter& p);
    void paintFull(QPainter& p);
    Args m_args;
    KitAnimation* m_ring;
    KitAnimation* m_float;
};

} // namespace zarvo
