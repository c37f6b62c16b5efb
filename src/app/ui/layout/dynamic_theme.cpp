/*
 * Builds complete themes from brightness, locale, density and tenant colours, and installs two
 * special forms of them on a subtree. build() collects the inputs and hands them to the light or
 * dark theme function. Both install() functions derive a theme from what surrounds the host, set
 * it on the host, and do so again whenever watchScopes() reports a change.
 */
#include "ui/layout/dynamic_theme.h"

#include "ui/layout/wcag_contrast.h"

#include "core/constant/app_localizations.h"
#include "ui/extensions/locale_script.h"
#include "ui/layout/scopes.h"
#include "ui/layout/settings_controls.h"

#include <QWidget>

namespace zarvo {

namespace {
constexpr auto kBrandFixedProperty = "zarvoBrandFixed";
} // namespace

SchemeColors DynamicTheme::schemeColorsFor(bool dark, const std::optional<TenantColors>& activeTenant,
                                           bool applyTenantColors)
{
    const SchemeColors& builtIn = dark ? schemeDark() : schemeLight();
    if (!applyTenantColors || !activeTenant) {
        return builtIn;
    }
    // A missing or unreadable colour gives no value here, which the check below turns into the
    // built-in set.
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

ThemePtr DynamicTheme::build(const QWidget* context, const QLocale& locale, bool dark,
                             const std::optional<TenantColors>& activeTenant, bool applyTenantColors,
                             DensityPreference density)
{
    // The tier is read once, so a theme built for one window size has to be built again to fit
    // another.
    const WindowSize tier = context ? windowSize(context) : WindowSize::large;
    const InputKind input = InputKinds::resolve();
    const bool arabic = LocaleScript::isArabicScript(locale);
    const FontChoice font = FontChoice::forScript(arabic);
    const SchemeColors colors = schemeColorsFor(dark, activeTenant, applyTenantColors);
    return dark ? getDarkTheme(colors, density, font.family, font.fallback, input, arabic, tier)
                : getLightTheme(colors, density, font.family, font.fallback, input, arabic, tier);
}

ThemePtr BrandFixedThemeScope::brandFixed(const ThemePtr& theme)
{
    if (!theme) {
        return theme;
    }
    // Works on a copy, because the theme passed in is shared with its other holders.
    auto fixed = std::make_shared<AppThemeData>(*theme);
    // The brand's blue as far as it reads: a shade darker on a light
    // surface, and an ink on it that reads too.
    ColorScheme& scheme = fixed->colorScheme;
    // The order matters: onPrimary is fitted to the adjusted primary, so primary has to be settled
    // first.
    scheme.primary = WcagContrast::readableOn(kBrandPrimary, scheme.surface);
    scheme.onPrimary = WcagContrast::readableOn(scheme.onPrimary, scheme.primary);
    return fixed;
}

void BrandFixedThemeScope::install(QWidget* host)
{
    if (!host) {
        return;
    }
    // The mark that isInside() searches for; set before the first update, so it is already there
    // when the theme is installed.
    host->setProperty(kBrandFixedProperty, true);
    auto update = [host] {
        // Brightness is taken from the parent, because the host itself carries the theme installed
        // below; reading that would only return this scope's own result.
        const bool dark = Scopes::themeOf(host->parentWidget())->isDark();
        // The locale and the density of the settings above, following both.
        const SettingsControls* settings =
            SettingsControls::of(host, SettingsControls::themeAspect | SettingsControls::localeAspect);
        const QLocale locale = settings ? settings->settingsLocale() : Localization::computeDefaultLocale();
        const DensityPreference density = settings ? settings->settingsDensity() : DensityPreference::comfortable;
        // No tenant and false for the tenant colours: build() starts from the built-in colours,
        // and brandFixed() then puts the brand primary in.
        ThemeScope::install(host, brandFixed(DynamicTheme::build(host, locale, dark, std::nullopt, false, density)));
    };
    update();
    // The argument is ignored: any reported change rebuilds the whole theme.
    watchScopes(host, [update](int) { update(); });
}

ThemePtr DarkThemeScope::darkForm(const ThemePtr& theme)
{
    if (!theme || theme->isDark()) {
        return theme;
    }
    ThemeInputs inputs = theme->inputs;
    // Only an exact match with the built-in light set is swapped. Other colours, such as a
    // tenant's, stay and just change brightness.
    if (inputs.colors == schemeLight()) {
        inputs.colors = schemeDark();
    } else {
        inputs.colors.brightness = Brightness::dark;
    }
    // Rebuilt from the inputs rather than recoloured, so everything derived from the brightness is
    // worked out again.
    return buildTheme(inputs, Brightness::dark);
}

void DarkThemeScope::install(QWidget* host)
{
    if (!host) {
        return;
    }
    // Starts from the parent's theme for the same reason as the brand scope: the host's own is
    // already the dark form.
    auto update = [host] { ThemeScope::install(host, darkForm(Scopes::themeOf(host->parentWidget()))); };
    update();
    watchScopes(host, [update](int) { update(); });
}

bool BrandFixedThemeScope::isInside(const QWidget* widget)
{
    // The search begins with the widget itself, so the host counts as inside; a null widget gives
    // false.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (w->property(kBrandFixedProperty).toBool()) {
            return true;
        }
    }
    return false;
}

} // namespace zarvo
