/*
 * Turns the theme settings into text: a readable form of the whole theme, and the stored form of
 * its mode, which decode reads back.
 */
#include "app_setup/settings/app_theme.h"

#include "core/error/argument_error.h"

namespace zarvo {

QString AppTheme::toString() const
{
    // rgba() is printed as bare hex, so a low alpha would lose its leading zeros: 0x002900FF gives
    // "2900ff" and is padded to "002900ff".
    return QStringLiteral("AppTheme(themeMode: ") + zarvo::toString(themeMode) + QStringLiteral(", seedColor: Color(0x")
        + QString::number(seedColor.rgba(), 16).rightJustified(8, u'0') + QStringLiteral("), density: ")
        + DensityPreferences::toString(density) + QStringLiteral(")");
}

QString ThemeModeCodec::encode(AppThemeMode mode) const
{
    return mode == AppThemeMode::dark ? QStringLiteral("ThemeMode.dark") : QStringLiteral("ThemeMode.light");
}

AppThemeMode ThemeModeCodec::decode(const QString& text) const
{
    if (text == u"ThemeMode.dark") {
        return AppThemeMode::dark;
    }
    if (text == u"ThemeMode.light" || text == u"ThemeMode.system") {
        return AppThemeMode::light;
    }
    throw ArgumentError(QStringLiteral("Cannot convert ") + text + QStringLiteral(" to ") + QStringLiteral("ThemeMode"),
                        QStringLiteral("input"));
}

} // namespace zarvo
