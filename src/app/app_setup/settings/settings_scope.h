#pragma once

// Places the settings state holder over the screen tree: every screen reads
// the locale and the theme through it, depends on one of the two, and
// changes them.

#include "app_setup/settings/settings_bloc.h"
#include "ui/layout/settings_controls.h"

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

class SettingsScope final : public SettingsControls {
    Q_OBJECT
public:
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

    [[nodiscard]] QLocale settingsLocale() const override { return m_state.locale; }
    [[nodiscard]] AppThemeMode settingsThemeMode() const override { return m_state.theme.themeMode; }
    [[nodiscard]] DensityPreference settingsDensity() const override { return m_state.theme.density; }
    void setLocale(const QLocale& locale) override;
    void setThemeMode(AppThemeMode mode) override;
    void switchTheme() override;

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

} // namespace zarvo
