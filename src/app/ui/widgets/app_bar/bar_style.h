#pragma once

// The style every app bar declares around its controls: which ink they paint
// with and the ground they sit on. Controls read their colours from BarPaint
// and compute none of their own, so a control cannot disagree with its bar.

#include "ui/layout/color_scheme.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/icon_helper.h"
#include "ui/widgets/kit_tap_target.h"

#include <QColor>
#include <QWidget>
#include <functional>
#include <optional>

namespace zarvo {

enum class BarInk { onColor, onSurface };
enum class BarControlShape { rounded, circle };
enum class BarBadgeTone { alert, info, online };

[[nodiscard]] QString toString(BarInk ink);
[[nodiscard]] QString toString(BarControlShape shape);
[[nodiscard]] QString toString(BarBadgeTone tone);

// The resolved colours of the nearest BarStyle.
struct BarPaint {
    BarInk ink = BarInk::onSurface;
    bool darkGround = true;
    ColorScheme scheme;
    std::optional<QColor> ground;

    // An absent ground counts as dark.
    [[nodiscard]] static BarPaint resolve(const QWidget* context, std::optional<QColor> ground, BarInk ink);
    // WCAG relative luminance L; dark when (L + 0.05)² ≤ 0.15.
    [[nodiscard]] static bool isDarkColor(const QColor& color);

    [[nodiscard]] QColor foreground(bool hovered = false) const;
    [[nodiscard]] QColor title() const;
    [[nodiscard]] QColor secondary() const;
    [[nodiscard]] QColor outline(bool hovered = false) const;
    [[nodiscard]] QColor fill(bool hovered = false) const;
    [[nodiscard]] QColor focusOutline() const;
};

// The inherited style a bar places on its content.
class BarStyle : public InheritedScope {
    Q_OBJECT
public:
    struct Args {
        std::optional<BarInk> ink;
        std::optional<QColor> ground;
        std::optional<BarControlShape> shape;
    };
    static BarStyle* install(QWidget* host, Args args);
    [[nodiscard]] static BarStyle* on(const QWidget* host);

    // Ink onSurface without a style (or one naming no ink); the caller
    // re-renders when the style changes.
    [[nodiscard]] static BarPaint paintOf(const QWidget* context);
    [[nodiscard]] static BarControlShape shapeOf(const QWidget* context);

    [[nodiscard]] const Args& args() const { return m_args; }
    // Notifies the subtree when ink or shape change, or the ground differs.
    void setArgs(Args args);

private:
    BarStyle(QWidget* host, Args args);
    Args m_args;
};

// Size rules of bar controls: a 38 pill in a hit box that grows under touch.
struct BarControl {
    static constexpr double kPill = 38;
    static constexpr double kGlyph = 18;
    // The density's minimum tap target held in [38, 46]: two touch controls
    // can still sit 8 apart.
    [[nodiscard]] static double tapBox(const QWidget* context);
    [[nodiscard]] static double bleed(const QWidget* context);
    // The spacer that keeps the visible gap between pills at `x`.
    [[nodiscard]] static double gap(const QWidget* context, double x, int sides = 2);
    [[nodiscard]] static double tapBoxFor(double minTapTarget);
    [[nodiscard]] static double gapFor(double minTapTarget, double x, int sides = 2);
};

// A small marker over a control: a count pill or a dot, ringed in the bar's
// ground so it reads as punched out of the bar. Counts below 1 draw nothing.
class BarBadge : public QWidget {
    Q_OBJECT
public:
    static constexpr double kRing = 1.5;
    static BarBadge* count(int count, BarBadgeTone tone, QWidget* parent = nullptr);
    static BarBadge* dot(BarBadgeTone tone, QWidget* parent = nullptr);

    [[nodiscard]] std::optional<int> countValue() const { return m_count; }
    [[nodiscard]] BarBadgeTone tone() const { return m_tone; }
    void setCount(int count);
    [[nodiscard]] bool isVisibleBadge() const { return !m_count || *m_count >= 1; }
    // "9", "42", "99+"; empty for a dot.
    [[nodiscard]] QString text() const;
    // The badge body without its ring.
    [[nodiscard]] QSizeF bodySize() const;
    [[nodiscard]] double horizontalInset() const;
    [[nodiscard]] QColor background() const;
    [[nodiscard]] QColor foreground() const;
    [[nodiscard]] QColor ringColor() const;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    BarBadge(std::optional<int> count, BarBadgeTone tone, QWidget* parent);
    std::optional<int> m_count;
    BarBadgeTone m_tone;
};

// The icon control of every bar: a 38 pill centred in its hit box, painted
// from the bar's paint; without an action it is announced as no button.
class AppBarIconButton : public KitTapTarget {
    Q_OBJECT
public:
    using IconBuilder = std::function<void(QPainter&, const QRectF& box, const BarPaint&, bool hovered)>;
    struct Args {
        StrokeIcon icon;
        IconBuilder iconBuilder;
        std::function<void()> onTap;
        QString semanticLabel;
        std::optional<QString> tooltip;
        std::optional<BarControlShape> shape;
        BarBadge* badge = nullptr; // taken over
        bool badgeAtBottom = false;
        double inset = 0;
    };
    explicit AppBarIconButton(Args args, QWidget* parent = nullptr);

    [[nodiscard]] BarControlShape shape() const;
    [[nodiscard]] BarPaint paint() const { return BarStyle::paintOf(this); }
    // The pill inside the hit box.
    [[nodiscard]] QRectF pillRect() const;
    [[nodiscard]] BarBadge* badge() const { return m_args.badge; }
    void setIcon(StrokeIcon icon);
    void setSemanticLabel(const QString& label);
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void placeBadge();
    Args m_args;
};

// The two-line identity of compact bars: a name over a location or a role.
class CompactHeaderIdentity : public QWidget {
    Q_OBJECT
public:
    struct Args {
        QString title;
        QString subtitle;
        bool isLocation = false;
        bool hideIcon = false;
    };
    explicit CompactHeaderIdentity(Args args, QWidget* parent = nullptr);
    [[nodiscard]] bool showsSubtitle() const { return !m_args.subtitle.isEmpty(); }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Args m_args;
};

// Glyphs of the bars and buttons.
struct BarGlyphs {
    static StrokeIcon back();      // points left; mirrored for Arabic
    static StrokeIcon grid();
    static StrokeIcon menu();
    static StrokeIcon moon();
    static StrokeIcon sun();
    static StrokeIcon language();
    static StrokeIcon bell();
    static StrokeIcon sliders();
    static StrokeIcon ellipsisVertical();
    static StrokeIcon lock();
    static StrokeIcon print();
    static StrokeIcon person();
    static StrokeIcon pin();
    static StrokeIcon chat();
    static StrokeIcon refresh();
    static StrokeIcon fingerprint();
    static StrokeIcon plus();
};

} // namespace zarvo

namespace zarvo {
// Calls `onResize` with the new width whenever the window that `widget` is
// shown in changes its width (following the widget to other windows).
void watchWindowWidth(QWidget* widget, std::function<void(double width)> onResize);
} // namespace zarvo
