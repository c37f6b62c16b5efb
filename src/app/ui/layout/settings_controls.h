#pragma once

// What the kit's language and theme switches read and change: the settings
// placed above them. The application's settings scope is the one
// implementation; the kit never sees the settings state holder.

#include "ui/layout/app_density.h"
#include "ui/layout/scopes.h"

#include <QLocale>

namespace zarvo {

// Light, dark, or the platform's (stored, and read back, as light).
enum class AppThemeMode { light, dark, system };

[[nodiscard]] QString toString(AppThemeMode mode);

class SettingsControls : public InheritedScope {
    Q_OBJECT
public:
    // The aspects a widget can depend on.
    enum Aspect { localeAspect = 0x1, themeAspect = 0x2 };

    // The nearest settings above `context`, or null. With an aspect,
    // `context` re-renders when that aspect changes.
    [[nodiscard]] static SettingsControls* of(const QWidget* context, int aspect = 0);

    // The settings' locale, else the default locale.
    [[nodiscard]] virtual QLocale settingsLocale() const = 0;
    [[nodiscard]] virtual AppThemeMode settingsThemeMode() const = 0;
    [[nodiscard]] virtual DensityPreference settingsDensity() const = 0;

    virtual void setLocale(const QLocale& locale) = 0;
    // The current theme (the default when none) with its mode replaced.
    virtual void setThemeMode(AppThemeMode mode) = 0;
    // Light becomes dark; anything else becomes light.
    virtual void switchTheme() = 0;

protected:
    explicit SettingsControls(QWidget* host) : InheritedScope(host) {}
};

// The theme mode kept by the settings above the widget; light without one.
[[nodiscard]] AppThemeMode themeMode(const QWidget* context);
// The same with system read as light.
[[nodiscard]] AppThemeMode effectiveThemeMode(const QWidget* context);

} // namespace zarvo
