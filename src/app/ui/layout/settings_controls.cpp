/*
 * Finds the settings above a widget through InheritedScope and reads the theme mode from them,
 * making the widget a dependent of that aspect; without settings the mode is light.
 */
#include "ui/layout/settings_controls.h"

namespace zarvo {

QString toString(AppThemeMode mode)
{
    switch (mode) {
    case AppThemeMode::light:
        return QStringLiteral("ThemeMode.light");
    case AppThemeMode::dark:
        return QStringLiteral("ThemeMode.dark");
    // System shares the return after the switch, which also catches a value outside the enum.
    case AppThemeMode::system:
        break;
    }
    return QStringLiteral("ThemeMode.system");
}

SettingsControls* SettingsControls::of(const QWidget* context, int aspect)
{
    // The cast holds because the search is given this class's meta-object.
    auto* controls = static_cast<SettingsControls*>(InheritedScope::nearestKindOf(context, staticMetaObject));
    if (controls && aspect != 0) {
        controls->addDependent(context, aspect);
    }
    return controls;
}

AppThemeMode themeMode(const QWidget* context)
{
    const SettingsControls* controls = SettingsControls::of(context, SettingsControls::themeAspect);
    return controls ? controls->settingsThemeMode() : AppThemeMode::light;
}

AppThemeMode effectiveThemeMode(const QWidget* context)
{
    return themeMode(context) == AppThemeMode::dark ? AppThemeMode::dark : AppThemeMode::light;
}

} // namespace zarvo
