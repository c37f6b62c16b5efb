#pragma once

#include "ui/layout/app_density.h"
#include "ui/layout/settings_controls.h"

#include <QColor>
#include <QString>

namespace zarvo {

// The user's theme settings.
struct AppTheme {
    AppThemeMode themeMode = AppThemeMode::light;
    QColor seedColor = QColor::fromRgba(0xFF2900FF);
    DensityPreference density = DensityPreference::comfortable;

    [[nodiscard]] AppTheme copyWith(AppThemeMode mode) const
    {
        AppTheme copy = *this;
        copy.themeMode = mode;
        return copy;
    }
    // The mode to show: system reads as light.
    [[nodiscard]] AppThemeMode effectiveMode() const
    {
        return themeMode == AppThemeMode::dark ? AppThemeMode::dark : AppThemeMode::light;
    }
    [[nodiscard]] QString toString() const;
    bool operator==(const AppTheme&) const = default;
};

// Between a theme mode and its stored text.
class ThemeModeCodec {
public:
    // dark → "ThemeMode.dark"; light and system → "ThemeMode.light".
    [[nodiscard]] QString encode(AppThemeMode mode) const;
    // "ThemeMode.dark" → dark; "ThemeMode.light" and "ThemeMode.system" →
    // light; any other text throws ArgumentError "input".
    [[nodiscard]] AppThemeMode decode(const QString& text) const;
};

} // namespace zarvo
