#pragma once

// Window-width tiers and the small queries every compact-or-wide decision goes
// through. Widths are logical pixels of the window, never physical ones.

#include "core/error/argument_error.h"
#include "ui/layout/insets.h"

#include <QSizeF>
#include <QString>
#include <array>
#include <limits>
#include <optional>

class QWidget;

namespace zarvo {

enum class WindowSize { compact, medium, expanded, large, extraLarge };

inline constexpr std::array<WindowSize, 5> kWindowSizes = {WindowSize::compact, WindowSize::medium,
                                                           WindowSize::expanded, WindowSize::large,
                                                           WindowSize::extraLarge};

namespace WindowSizes {
// Inclusive lower bound and exclusive upper bound of a tier.
[[nodiscard]] double minWidth(WindowSize tier);
[[nodiscard]] double maxWidth(WindowSize tier);
// The tier whose half-open range holds the width; a negative width or NaN
// (no range holds it) answers extraLarge.
[[nodiscard]] WindowSize fromWidth(double width);
[[nodiscard]] QString toString(WindowSize tier);
} // namespace WindowSizes

// The value given for `tier`: the exact tier's, else the nearest smaller
// tier's, else the nearest bigger one's. Throws ArgumentError when none is
// given.
template <class T>
[[nodiscard]] T tierValue(WindowSize tier, std::optional<T> compact, std::optional<T> medium = std::nullopt,
                          std::optional<T> expanded = std::nullopt, std::optional<T> large = std::nullopt,
                          std::optional<T> extraLarge = std::nullopt)
{
    const std::array<std::optional<T>*, 5> byTier = {&compact, &medium, &expanded, &large, &extraLarge};
    const int index = int(tier);
    if (*byTier[index]) {
        return **byTier[index];
    }
    for (int i = index - 1; i >= 0; --i) {
        if (*byTier[i]) {
            return **byTier[i];
        }
    }
    for (int i = index + 1; i < 5; ++i) {
        if (*byTier[i]) {
            return **byTier[i];
        }
    }
    throw ArgumentError(QStringLiteral("WindowSize.value: at least one tier must be provided"));
}

// Raw width thresholds beside the tiers. Page chrome switches between its
// compact and wide form at `medium` (920), not at a tier.
namespace AppBreakpoints {
inline constexpr double veryCompact = 380;
inline constexpr double tiny = 480;
inline constexpr double compact = 640;
inline constexpr double small = 700;
inline constexpr double medium = 920;
inline constexpr double wide = 1180;
} // namespace AppBreakpoints

// Content max-width tokens.
namespace AppContentWidth {
inline constexpr double reading = 768;
inline constexpr double tablet = 1280;
inline constexpr double unconstrained = 1920;
} // namespace AppContentWidth

// One width, the window's or a pane's.
class ResponsiveInfo {
public:
    static ResponsiveInfo fromWidth(double width) { return ResponsiveInfo(width); }
    // From the largest width a layout offers; unbounded (infinite) gives extraLarge.
    static ResponsiveInfo fromConstraints(double maxWidth) { return ResponsiveInfo(maxWidth); }

    [[nodiscard]] double width() const { return m_width; }
    [[nodiscard]] WindowSize breakpoint() const { return WindowSizes::fromWidth(m_width); }
    template <class T>
    [[nodiscard]] T value(std::optional<T> compact, std::optional<T> medium = std::nullopt,
                          std::optional<T> expanded = std::nullopt, std::optional<T> large = std::nullopt,
                          std::optional<T> extraLarge = std::nullopt) const
    {
        return tierValue<T>(breakpoint(), compact, medium, expanded, large, extraLarge);
    }

    [[nodiscard]] bool isCompact() const { return m_width < AppBreakpoints::medium; }
    [[nodiscard]] bool isMediumUp() const { return m_width >= WindowSizes::minWidth(WindowSize::medium); }
    [[nodiscard]] bool isTwoPane() const { return m_width >= AppBreakpoints::wide; }
    // Columns of product cards a pane of this width holds.
    [[nodiscard]] int catalogColumns() const;

    bool operator==(const ResponsiveInfo&) const = default;

private:
    explicit ResponsiveInfo(double width) : m_width(width) {}
    double m_width;
};

// Page gutters: edge insets with the tier rules of the product.
struct HorizontalSpacing : EdgeInsets {
    constexpr HorizontalSpacing() = default;
    constexpr HorizontalSpacing(double l, double t, double r, double b) : EdgeInsets{l, t, r, b} {}

    static HorizontalSpacing symmetric(double horizontal, double vertical = 0)
    {
        return {horizontal, vertical, horizontal, vertical};
    }
    static HorizontalSpacing compact(double vertical = 0) { return symmetric(20, vertical); }
    static HorizontalSpacing mediumUp(double vertical = 0) { return symmetric(29, vertical); }
    static HorizontalSpacing largeUp(double vertical = 0) { return symmetric(35, vertical); }
    // Page gutters by tier: 20 compact, 29 medium and expanded, 35 above.
    static HorizontalSpacing forWindow(WindowSize tier, double vertical = 0);
    // Centres a 768-wide reading column in `width`, never less than 16 a side.
    static HorizontalSpacing centered(double width);
};

enum class InputKind { touch, pointer };

namespace InputKinds {
// Smallest side of anything tappable.
[[nodiscard]] constexpr double minTapTarget(InputKind kind) { return kind == InputKind::touch ? 48 : 32; }
// Touch only when a handheld is declared; the platform is not consulted.
[[nodiscard]] constexpr InputKind resolve(bool handheldOverride = false)
{
    return handheldOverride ? InputKind::touch : InputKind::pointer;
}
[[nodiscard]] QString toString(InputKind kind);
} // namespace InputKinds

// The size of the window a widget is shown in (its media size).
[[nodiscard]] QSizeF mediaSize(const QWidget* context);
[[nodiscard]] WindowSize windowSize(const QWidget* context);
[[nodiscard]] ResponsiveInfo responsive(const QWidget* context);
// True exactly in the compact tier.
[[nodiscard]] bool isCompactLayout(const QWidget* context);
// True when pages show their compact chrome (narrower than 920).
[[nodiscard]] bool isCompactPage(const QWidget* context);

// Page gutters for the window of a widget.
class HorizontalPadding {
public:
    explicit HorizontalPadding(const QWidget* context) : m_context(context) {}
    // Gutter of the window's width on both sides (11 in the compact tier for a
    // body), `vertical` above and below.
    [[nodiscard]] HorizontalSpacing getHorizontalPadding(bool isBody = false, double vertical = 0) const;
    [[nodiscard]] HorizontalSpacing getCentered() const;

    // The same rule for a bare width.
    static HorizontalSpacing forWidth(double width, bool isBody = false, double vertical = 0);

private:
    const QWidget* m_context;
};

// App-bar height policy: 80 in the compact tier, else 90.
class AppBarHeight {
public:
    explicit AppBarHeight(const QWidget* context) : m_context(context) {}
    [[nodiscard]] double value() const;
    static double forWidth(double width);

private:
    const QWidget* m_context;
};

// Limits of the platform's text scale by window width.
class TextScale {
public:
    explicit TextScale(const QWidget* context) : m_context(context) {}
    [[nodiscard]] double minScale() const;
    [[nodiscard]] double maxScale() const;
    // (minimum, maximum) for a width.
    static std::pair<double, double> forWidth(double width);
    // The platform's factor clamped to the limits of `width`.
    static double clamp(double platformFactor, double width);

private:
    const QWidget* m_context;
};

// Per-tier value for the window of `context`. `handheld` is accepted for
// callers that name it; no device counts as a handheld here.
template <class T>
[[nodiscard]] T responsiveWhen(const QWidget* context, std::optional<T> compact, std::optional<T> medium = std::nullopt,
                               std::optional<T> expanded = std::nullopt, std::optional<T> large = std::nullopt,
                               std::optional<T> extraLarge = std::nullopt, std::optional<T> handheld = std::nullopt)
{
    (void)handheld;
    return tierValue<T>(windowSize(context), compact, medium, expanded, large, extraLarge);
}

// Whether the in-app keyboard replaces the platform's. `mobilePlatform` and
// `shortestSide` are the target platform and the window's shorter side.
[[nodiscard]] bool useOnscreenKeyboard(bool mobilePlatform, double shortestSide);
// For a widget of this desktop program: never.
[[nodiscard]] bool useOnscreenKeyboard(const QWidget* context);

} // namespace zarvo
