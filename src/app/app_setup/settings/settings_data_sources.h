#pragma once

// The stored display settings, over the preferences store.

#include "app_setup/settings/app_theme.h"

#include <QLocale>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace zarvo {

class PreferencesDao;

inline constexpr auto kLocaleKey = "settings.locale";
inline constexpr auto kThemeSeedKey = "theme.seed_color";
inline constexpr auto kThemeModeKey = "theme.mode";
inline constexpr auto kThemeDensityKey = "theme.density";

class LocaleDataSourceLocal {
public:
    explicit LocaleDataSourceLocal(std::shared_ptr<PreferencesDao> preferences);

    // The stored language as a locale without region, or none. A stored
    // value of the wrong type reads as none, with a warning.
    [[nodiscard]] std::optional<QLocale> getLocale() const;
    // Stores the locale's language code only. Throws SettingsWriteError.
    QCoro::Task<void> setLocale(QLocale locale);

private:
    std::shared_ptr<PreferencesDao> m_preferences;
};

class ThemeDataSourceLocal {
public:
    ThemeDataSourceLocal(std::shared_ptr<PreferencesDao> preferences, ThemeModeCodec codec = {});

    // The stored theme, or none when the seed colour or the mode is missing.
    // An unknown density reads as comfortable; a mode text the codec
    // rejects reads as light, with a warning, so one bad value cannot stop
    // every start.
    [[nodiscard]] std::optional<AppTheme> getTheme() const;
    // Stores the seed colour, then the mode, then the density. Throws
    // SettingsWriteError.
    QCoro::Task<void> setTheme(AppTheme theme);

private:
    std::shared_ptr<PreferencesDao> m_preferences;
    ThemeModeCodec m_codec;
};

} // namespace zarvo
