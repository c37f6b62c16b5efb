#include "app_setup/material_context.h"

#include "app_setup/settings/settings_scope.h"
#include "ui/extensions/locale_script.h"
#include "core/constant/app_localizations.h"
#include "ui/layout/scopes.h"

#include <QEvent>
#include <QWidget>

namespace zarvo {

namespace {
constexpr auto kBrandFixedProperty = "zarvoBrandFixed";
} // namespace

SchemeColors MaterialContext::schemeColorsFor(bool dark, const std::optional<TenantColors>& activeTenant,
                                              bool applyTenantColors)
{
    const SchemeColors& builtIn = dark ? schemeDark() : schemeLight();
    if (!applyTenantColors || !activeTenant) {
        return builtIn;
    }
    const std::optional<QColor> primary = HexColor::tryFromHex(activeTenant->primaryColor);
    const std::optional<QColor> secondary = HexColor::tryFromHex(activeTenant->secondaryColor);
    // Half a brand is no brand: both colours or the built-in set.
    if (!primary || !secondary) {
        return builtIn;
    }
    SchemeColors colors;
    colors.primary = *primary;
    colors.secondary = *secondary;
    colors.brightness = dark ? Brightness::dark : Brightness::light;
    return colors;
}

ThemePtr MaterialContext::buildDynamicTheme(const QWidget* context, const QLocale& locale, bool dark,
                                            const std::optional<TenantColors>& activeTenant, bool applyTenantColors,
                                            DensityPreference density)
{
    const WindowSize tier = context ? windowSize(context) : WindowSize::large;
    const InputKind input = InputKinds::resolve();
    const bool arabic = LocaleScript::isArabicScript(locale);
    const FontChoice font = FontChoice::forScript(arabic);
    const SchemeColors colors = schemeColorsFor(dark, activeTenant, applyTenantColors);
    return dark ? getDarkTheme(colors, density, font.family, font.fallback, input, arabic, tier)
                : getLightTheme(colors, density, font.family, font.fallback, input, arabic, tier);
}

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
    const QLocale locale = settings ? settings->locale : Localization::computeDefaultLocale();
    const AppTheme theme = settings ? settings->theme : AppTheme{};
    const std::optional<TenantColors> tenant = m_activeTenant ? m_activeTenant() : std::nullopt;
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
    return false;
}

ThemePtr BrandFixedThemeScope::brandFixed(const ThemePtr& theme)
{
    if (!theme) {
        return theme;
    }
    auto fixed = std::make_shared<AppThemeData>(*theme);
    fixed->colorScheme.primary = kBrandPrimary;
    return fixed;
}

void BrandFixedThemeScope::install(QWidget* host)
{
    if (!host) {
        return;
    }
    host->setProperty(kBrandFixedProperty, true);
    auto update = [host] {
        const bool dark = Scopes::themeOf(host->parentWidget())->isDark();
        const SettingsScopeState* settings = SettingsScope::maybeThemeOf(host);
        const QLocale locale = settings ? SettingsScope::localeOf(host).locale : Localization::computeDefaultLocale();
        const DensityPreference density = settings ? settings->theme.density : DensityPreference::comfortable;
        ThemeScope::install(host, brandFixed(MaterialContext::buildDynamicTheme(host, locale, dark, std::nullopt,
                                                                                false, density)));
    };
    update();
    watchScopes(host, [update](int) { update(); });
}

bool BrandFixedThemeScope::isInside(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (w->property(kBrandFixedProperty).toBool()) {
            return true;
        }
    }
    return false;
}

} // namespace zarvo
