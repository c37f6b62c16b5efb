#pragma once

// The chip family: small rounded tags. AppChip is the base every other chip
// draws through; status, quantity, removable and filter chips fill its
// inputs; AppPulseDot is the small live dot.

#include "ui/layout/insets.h"
#include "ui/widgets/kit_tap_target.h"

#include <QColor>
#include <QVariant>
#include <chrono>
#include <optional>

namespace zarvo {

class AppPulseDot;
class KitAnimation;
class KitLabel;

// The ink a chip writes its label in on its own tint of `tone` (`tint`, 0–1,
// of the tone over the surface it stands on): the tone, deepened on a light
// ground or lightened on a dark one until it reads there. The ground taken
// is the scheme's highest container, the darkest a light card is and the
// lightest a dark one is, so the label reads on any card below it.
[[nodiscard]] QColor chipInkOnTint(const QWidget* context, const QColor& tone, double tint);

class AppChip : public KitTapTarget {
    Q_OBJECT
public:
    struct Args {
        // Taken over by the chip.
        QWidget* label = nullptr;
        QWidget* leading = nullptr;
        QWidget* trailing = nullptr;
        bool flexibleLabel = false;
        std::function<void()> onTap{};
        QColor backgroundColor{};
        QColor borderColor{};
        EdgeInsets padding = EdgeInsets::symmetric(8, 4);
        // None: radius 7, with a pill-shaped ink.
        std::optional<double> borderRadius{};
        double leadingGap = 4;
        double borderWidth = 0.6;
    };
    explicit AppChip(Args args, QWidget* parent = nullptr);

    [[nodiscard]] QColor fill() const;
    [[nodiscard]] QColor border() const;
    [[nodiscard]] double inkRadius() const;
    // The new colours are eased in over 180 ms (at once under reduced motion).
    void setColors(QColor fill, QColor border);
    // What is drawn now, on the way to fill() and border().
    [[nodiscard]] QColor paintedFill() const;
    [[nodiscard]] QColor paintedBorder() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Args m_args;
    QColor m_fromFill;
    QColor m_fromBorder;
    KitAnimation* m_colors;
};

class AppStatusChip : public AppChip {
    Q_OBJECT
public:
    struct Args {
        QString label;
        QColor color{};
        QWidget* leading = nullptr;
        QColor backgroundColor{};
        QColor borderColor{};
        std::optional<EdgeInsets> padding{};
        std::function<void()> onTap{};
        bool flexible = false;
        bool live = false;
        // The glass form's text colour; none: its own pale blue.
        QColor labelColor{};
    };
    explicit AppStatusChip(Args args, QWidget* parent = nullptr);
    // The dark glass form shown over camera pictures.
    static AppStatusChip* glass(Args args, QWidget* parent = nullptr);
    [[nodiscard]] KitLabel* labelWidget() const { return m_label; }

    // A new text: the chip takes the width it needs.
    void setLabel(const QString& label);
    [[nodiscard]] QString label() const;
    // Glass form: live shows the accent dot pulsing with its glow, else a
    // still pale dot.
    void setLive(bool live);
    [[nodiscard]] bool isLive() const { return m_live; }
    [[nodiscard]] AppPulseDot* dot() const { return m_dot; }

private:
    AppStatusChip(Args args, bool glass, QWidget* parent);
    KitLabel* m_label = nullptr;
    AppPulseDot* m_dot = nullptr;
    QColor m_color;
    bool m_glass = false;
    bool m_live = false;
};

// "QTY: 2" / "الكمية: 2" in the neutral tone.
class AppQuantityChip : public AppChip {
    Q_OBJECT
public:
    explicit AppQuantityChip(const QVariant& quantity, QWidget* parent = nullptr);
    [[nodiscard]] QString text() const;

private:
    QVariant m_quantity;
    KitLabel* m_label;
};

class AppRemovableChip : public AppChip {
    Q_OBJECT
public:
    AppRemovableChip(const QString& label, std::function<void()> onRemove, QColor color = {}, QWidget* parent = nullptr);
    [[nodiscard]] KitTapTarget* removeMark() const { return m_remove; }

private:
    KitTapTarget* m_remove;
};

class AppFilterChip : public AppChip {
    Q_OBJECT
public:
    struct Args {
        QString label;
        bool selected = false;
        std::function<void()> onTap{};
        QWidget* leading = nullptr;
        QWidget* trailing = nullptr;
        EdgeInsets padding = EdgeInsets{12, 8, 12, 8};
        QColor selectedBackgroundColor{};
        QColor selectedBorderColor{};
        QColor selectedForegroundColor{};
    };
    explicit AppFilterChip(Args args, QWidget* parent = nullptr);
    // Selection is the caller's: the chip shows it.
    void setSelected(bool selected);
    [[nodiscard]] bool isSelected() const { return m_args.selected; }
    [[nodiscard]] KitLabel* labelWidget() const { return m_label; }

private:
    void restyle();
    Args m_args;
    KitLabel* m_label;
};

class AppPulseDot : public QWidget {
    Q_OBJECT
public:
    AppPulseDot(QColor color, double size, bool pulsing, bool glow, QWidget* parent = nullptr);
    void setPulsing(bool pulsing);
    void setColor(const QColor& color, bool glow);
    // One fade's length and the opacity the pulse fades down to (at rest:
    // 1300 ms, 0.5); the pulse runs there and back.
    void setPulse(std::chrono::milliseconds fade, double lowest);
    [[nodiscard]] std::chrono::milliseconds pulseFade() const;
    // The dot grows with the pulse as it brightens: its diameter is size ×
    // (1 + factor × the pulse's value), never beyond `largest`, the side of
    // the box it keeps to (at rest: factor 0, no growth).
    void setGrowth(double factor, double largest);
    [[nodiscard]] double opacity() const;
    [[nodiscard]] double diameter() const;
    [[nodiscard]] bool isPulsing() const { return m_pulsing; }
    [[nodiscard]] bool isPulsePaused() const;

    // Paints a dot of `rect`'s size at `opacity`, with its glow when asked:
    // for surfaces that draw the dot inside their own painting.
    static void paintDot(QPainter& painter, const QRectF& rect, const QColor& color, bool glow, double opacity);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
    double m_size;
    bool m_pulsing;
    bool m_glow;
    double m_lowest = 0.5;
    double m_growth = 0;
    double m_largest = 0;
    KitAnimation* m_pulse;
    void fitBox();
};

} // namespace zarvo
