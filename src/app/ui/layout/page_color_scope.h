#pragma once

// Pages, modals and the spotlight draw their content in a neutral page
// palette, so badges, menus, cards and input fills read the same greys for
// every tenant while the primary colour stays the tenant's.

#include "ui/layout/theme_data.h"

class QWidget;

namespace zarvo {

enum class PageGround { page };

struct PageColorScope {
    // A copy of `scheme` with the surface, container, dim, bright and
    // outline-variant roles replaced by the neutral page ones.
    [[nodiscard]] static ColorScheme schemeFor(const ColorScheme& scheme);
    // The input look for the page scheme: a fill that is the theme's own
    // choice stays; the standard fill is re-derived from the page surfaces.
    [[nodiscard]] static InputLook inputThemeFor(const AppThemeData& theme, const ColorScheme& pageScheme);
    // The fill of a card lifted out of its page into a modal surface.
    [[nodiscard]] static QColor modalGround(bool dark);
    // The page theme of a theme (same extensions and components).
    [[nodiscard]] static ThemePtr themeFor(const ThemePtr& theme);

    // Draws `host`'s subtree in the page palette of the theme above it,
    // following that theme when it changes.
    static void install(QWidget* host, PageGround ground = PageGround::page);
    [[nodiscard]] static QString toString(PageGround ground);
};

} // namespace zarvo
