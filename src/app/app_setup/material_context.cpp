/*
 * Turns the settings scope, the window's size tier and the active tenant into a light and a dark
 * theme, and publishes one of them, with the locale, to the application scopes. The constructor,
 * the settings scope's change signal and a resize that crosses a tier all lead to refresh(), which
 * reads its inputs again instead of keeping copies.
 */
#include "app_setup/material_context.h"

#include "app_setup/settings/settings_scope.h"
#include "core/constant/app_localizations.h"
#include "ui/layout/scopes.h"

#include <QEvent>
#include <QWidget>

namespace zarvo {

MaterialContext::MaterialContext(QWidget* root, std::function<std::optional<TenantColors>()> activeTenant)
    : QObject(root), m_root(root), m_activeTenant(std::move(activeTenant))
{
    root->installEventFilter(this);
    m_tier = windowSize(root);
    if (auto* settings = InheritedScope::nearest<SettingsScope>(root)) {
        connect(settings, &SettingsScope::changed, this, &MaterialContext::refresh);
    }
    refresh();
}

void MaterialContext::refresh()
{
    if (!m_root) {
        return;
    }
    const SettingsScopeState* settings = nullptr;
    if (auto* scope = InheritedScope::nearest<SettingsScope>(m_root)) {
        settings = &scope->state();
    }
    // Without a settings scope above the root, the default locale and a default AppTheme stand in,
    // so there is a theme to publish in either case.
    const QLocale locale = settings ? settings->locale : Localization::computeDefaultLocale();
    const AppTheme theme = settings ? settings->theme : AppTheme{};
    const std::optional<TenantColors> tenant = m_activeTenant ? m_activeTenant() : std::nullopt;
    // Both variants are built on each refresh, so lightTheme() and darkTheme() agree on locale,
    // tenant and density whichever is shown.
    m_light = buildDynamicTheme(m_root, locale, false, tenant, true, theme.density);
    m_dark = buildDynamicTheme(m_root, locale, true, tenant, true, theme.density);
    ApplicationScopes::setLocale(locale);
    ApplicationScopes::setTheme(theme.effectiveMode() == AppThemeMode::dark ? m_dark : m_light);
}

bool MaterialContext::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && m_root && watched == m_root) {
        const WindowSize tier = windowSize(m_root);
        // Text sizes and densities change by tier, not by pixel.
        if (tier != m_tier) {
            m_tier = tier;
            refresh();
        }
    }
    // The resize is only observed; returning true would keep it from the root widget.
    return false;
}

} // namespace zarvo
