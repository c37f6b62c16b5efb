#pragma once

// The application theme from the tenant's colours: fonts follow the script of
// the locale, spacing follows the density choice, the window tier and the
// kind of input, and the colour scheme is generated from the active tenant's
// primary colour when it sent two usable colours.

#include "ui/layout/theme_builder.h"

#include <QColor>
#include <QLocale>
#include <QString>
#include <optional>

class QWidget;

namespace zarvo {

// The brand colours of the active tenant, as the back-end sent them.
struct TenantColors {
    std::optional<QString> primaryColor;
    std::optional<QString> secondaryColor;
    bool operator==(const TenantColors&) const = default;
};

// The fixed brand primary of the pages shown before a tenant is chosen.
inline const QColor kBrandPrimary = QColor::fromRgba(0xFF2A82D5);

struct DynamicTheme {
    // The key colours for a theme: the tenant's two colours when wanted and
    // both parse, else the built-in set of the brightness.
    [[nodiscard]] static SchemeColors schemeColorsFor(bool dark, const std::optional<TenantColors>& activeTenant,
                                                      bool applyTenantColors);

    // The complete theme for the window of `context` (large when none).
    // `activeTenant` is the active tenant of the session, none without one.
    [[nodiscard]] static ThemePtr build(const QWidget* context, const QLocale& locale, bool dark,
                                        const std::optional<TenantColors>& activeTenant = std::nullopt,
                                        bool applyTenantColors = true,
                                        DensityPreference density = DensityPreference::comfortable);
};

// Shows a subtree under the brand's fixed look (the sign-in, password-reset,
// mode-choice and set-up pages, the update prompt): the surrounding theme's
// brightness, the settings' locale and density, no tenant colours, and the
// brand primary 0xFF2A82D5. Follows changes of the settings and of the
// surrounding theme.
struct BrandFixedThemeScope {
    static void install(QWidget* host);
    // True for a widget under such a scope.
    [[nodiscard]] static bool isInside(const QWidget* widget);
    // The brand-fixed form of a theme.
    [[nodiscard]] static ThemePtr brandFixed(const ThemePtr& theme);
};

// Shows a subtree in the dark form of the surrounding theme (what floats over
// a camera's picture, which is dark whatever the theme): the same inputs with
// dark brightness, the built-in light key colours swapped for the built-in
// dark set, a tenant's colours kept. Follows changes of the surrounding theme.
struct DarkThemeScope {
    static void install(QWidget* host);
    // The dark form of a theme (a dark theme is its own).
    [[nodiscard]] static ThemePtr darkForm(const ThemePtr& theme);
};

} // namespace zarvo
