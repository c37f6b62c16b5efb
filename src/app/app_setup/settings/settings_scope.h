#pragma once

// Places the settings state holder over the screen tree: every screen reads
// the locale and the theme through it, depends on one of the two, and
// changes them.

#include "app_setup/settings/settings_bloc.h"
#include "ui/layout/scopes.h"

#include <memory>

namespace zarvo {

// What the scope hands to the screens below it.
struct SettingsScopeState {
    // The settings' locale, else the default locale.
    QLocale locale;
    // The settings' theme, else the default theme.
    AppTheme theme;
    SettingsState settings;
};

class SettingsScope : public InheritedScope {
    Q_OBJECT
public:
    // The aspects a screen can depend on.
    enum Aspect { localeAspect = 0x1, themeAspect = 0x2 };

    // `defaultLocale` stands in for an absent stored locale.
    static SettingsScope* install(QWidget* host, std::shared_ptr<SettingsBloc> bloc,
                                  const QLocale& defaultLocale = QLocale::system());

    // The nearest scope's state without depending on it.
    [[nodiscard]] static const SettingsScopeState& of(const QWidget* context);
    // …re-rendering the caller when the language changes.
    [[nodiscard]] static const SettingsScopeState& localeOf(const QWidget* context);
    // …re-rendering the caller on every new settings state.
    [[nodiscard]] static const SettingsScopeState& themeOf(const QWidget* context);
    // As themeOf; null without a scope above.
    [[nodiscard]] static const SettingsScopeState* maybeThemeOf(const QWidget* context);

    [[nodiscard]] const SettingsScopeState& state() const { return m_state; }
    [[nodiscard]] SettingsBloc& bloc() const { return *m_bloc; }

    void setLocale(const QLocale& locale);
    // The current theme (the default when none) with its mode replaced.
    void setThemeMode(AppThemeMode mode);
    // Light becomes dark; anything else becomes light.
    void switchTheme();

Q_SIGNALS:
    void changed();

private:
    SettingsScope(QWidget* host, std::shared_ptr<SettingsBloc> bloc, const QLocale& defaultLocale);
    void onSettingsChanged();
    [[nodiscard]] SettingsScopeState compute() const;

    std::shared_ptr<SettingsBloc> m_bloc;
    QLocale m_defaultLocale;
    SettingsScopeState m_state;
};

// The theme mode kept by the settings above the widget; light without one.
[[nodiscard]] AppThemeMode themeMode(const QWidget* context);
// The same with system read as light.
[[nodiscard]] AppThemeMode effectiveThemeMode(const QWidget* context);

} // namespace zarvo
