#pragma once

// The one button-style factory of the kit. Every button takes its look from
// one of four factories; only the disabled state changes colours, hover,
// focus and press add a wash of the foreground.

#include "ui/layout/text_theme.h"
#include "ui/layout/theme_color.h"

#include <QColor>
#include <QWidget>
#include <functional>
#include <optional>

namespace zarvo {

struct AppButtonStyle {
    QColor background;
    QColor foreground;
    std::optional<QColor> border;
    QColor disabledBackground;
    QColor disabledForeground;
    QColor disabledBorder;
    QColor overlay;
    double height = 56;
    double minWidth = 0;
    double paddingH = 20;
    double paddingV = 0;
    TextRole text = TextRole::labelLarge;
    double radius = 8;
    // Padded: the toolkit's minimum interactive size around the button.
    bool padded = true;

    [[nodiscard]] QColor backgroundFor(bool enabled) const { return enabled ? background : disabledBackground; }
    [[nodiscard]] QColor foregroundFor(bool enabled) const { return enabled ? foreground : disabledForeground; }
    [[nodiscard]] std::optional<QColor> borderFor(bool enabled) const
    {
        if (!border) {
            return std::nullopt;
        }
        return enabled ? *border : disabledBorder;
    }
};

// A style resolved against the widget it dresses (and again when its theme
// changes).
using ButtonStyleOf = std::function<AppButtonStyle(const QWidget*)>;

// Colours are given as ThemeColor: a role is read from the theme around the
// button each time the style is resolved.
struct AppButtonPrimaryArgs {
    std::optional<ThemeColor> color;
    bool compact = false;
    std::optional<ThemeColor> foreground;
    double horizontalPadding = 20;
};
struct AppButtonSecondaryArgs {
    std::optional<ThemeColor> color;
    bool compact = false;
    std::optional<double> fillOpacity;
    std::optional<ThemeColor> foreground;
    std::optional<double> horizontalPadding;
    bool outlined = false;
};
struct AppButtonPillArgs {
    bool primary = true;
    std::optional<ThemeColor> background;
    std::optional<ThemeColor> borderColor;
    std::optional<ThemeColor> foreground;
};


class AppButtonStyles {
public:
    static constexpr double kControlHeight = 56;
    static constexpr double secondaryFillOpacity = 0.02;
    static constexpr double secondaryBorderOpacityLight = 0.10;
    static constexpr double glassyFillOpacity = 0.12;
    static constexpr double glassyBorderOpacity = 0.20;

    using PrimaryArgs = AppButtonPrimaryArgs;
    using SecondaryArgs = AppButtonSecondaryArgs;
    using PillArgs = AppButtonPillArgs;

    [[nodiscard]] static AppButtonStyle primary(const QWidget* context, PrimaryArgs args = {});
    [[nodiscard]] static AppButtonStyle secondary(const QWidget* context, SecondaryArgs args = {});
    [[nodiscard]] static AppButtonStyle pill(const QWidget* context, PillArgs args = {});
    [[nodiscard]] static AppButtonStyle glassy(const QWidget* context);

    [[nodiscard]] static ButtonStyleOf primaryOf(PrimaryArgs args = {});
    [[nodiscard]] static ButtonStyleOf secondaryOf(SecondaryArgs args = {});
};

} // namespace zarvo
