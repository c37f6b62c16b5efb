/*
 * Holds a snapshot of the settings for the widgets under a host and passes on changes of the
 * bloc's state. Setters only add events to the bloc; the snapshot moves on when stateChanged
 * arrives, not when a setter returns. Dependents register for the locale or the theme, and that
 * choice decides which state changes reach them.
 */
#include "app_setup/settings/settings_scope.h"

#include "core/constant/app_localizations.h"
#include "ui/extensions/context_extension.h"
#include "ui/extensions/locale_script.h"

namespace zarvo {

namespace {
QString languageOf(const std::optional<QLocale>& locale)
{
    return locale ? LocaleScript::languageCode(*locale) : QString();
}
} // namespace

SettingsScope::SettingsScope(QWidget* host, std::shared_ptr<SettingsBloc> bloc, const QLocale& defaultLocale)
    : SettingsControls(host), m_bloc(std::move(bloc)), m_defaultLocale(Localization::computeDefaultLocale(defaultLocale))
{
    // Filled before the constructor returns, so state() can be read without waiting for a first
    // change.
    m_state = compute();
    connect(m_bloc.get(), &BlocBase::stateChanged, this, &SettingsScope::onSettingsChanged);
}

SettingsScope* SettingsScope::install(QWidget* host, std::shared_ptr<SettingsBloc> bloc, const QLocale& defaultLocale)
{
    // A host has one scope. The old one is deleted before its successor is made, which ends
    // references obtained from its state().
    if (auto* existing = static_cast<SettingsScope*>(InheritedScope::on(host, staticMetaObject))) {
        delete existing;
    }
    return new SettingsScope(host, std::move(bloc), defaultLocale);
}

SettingsScopeState SettingsScope::compute() const
{
    const SettingsState& settings = m_bloc->state();
    const SettingsValues& values = settingsValues(settings);
    // The raw state goes along too, so a reader can still tell an absent value from a default.
    return SettingsScopeState{values.locale.value_or(m_defaultLocale), values.appTheme.value_or(AppTheme{}), settings};
}

void SettingsScope::onSettingsChanged()
{
    // Must be a copy taken first, since the next line replaces the state it comes from.
    const std::optional<QLocale> before = settingsValues(m_state.settings).locale;
    m_state = compute();
    const bool languageChanged = languageOf(before) != languageOf(settingsValues(m_state.settings).locale);
    // `aspects` is a bit mask. A locale-only dependent is skipped when idle turns to processing
    // with the same language; one that also has the theme bit is notified.
    notifyDependents(0, [languageChanged](int aspects) {
        if (aspects & themeAspect) {
            return true;
        }
        return (aspects & localeAspect) && languageChanged;
    });
    Q_EMIT changed();
}

const SettingsScopeState& SettingsScope::of(const QWidget* context)
{
    return inhOf<SettingsScope>(context, false).state();
}

const SettingsScopeState& SettingsScope::localeOf(const QWidget* context)
{
    return inheritFrom<SettingsScope>(context, localeAspect).state();
}

const SettingsScopeState& SettingsScope::themeOf(const QWidget* context)
{
    return inheritFrom<SettingsScope>(context, themeAspect).state();
}

const SettingsScopeState* SettingsScope::maybeThemeOf(const QWidget* context)
{
    auto* scope = InheritedScope::nearest<SettingsScope>(context);
    if (!scope) {
        return nullptr;
    }
    scope->addDependent(context, themeAspect);
    return &scope->state();
}

void SettingsScope::setLocale(const QLocale& locale) { m_bloc->add(SettingsEvents::UpdateLocale{locale}); }

void SettingsScope::setThemeMode(AppThemeMode mode)
{
    // The event carries a whole theme, so seed colour and density are taken from the bloc's
    // present state and only the mode differs.
    const AppTheme current = settingsValues(m_bloc->state()).appTheme.value_or(AppTheme{});
    m_bloc->add(SettingsEvents::UpdateTheme{current.copyWith(mode)});
}

void SettingsScope::switchTheme()
{
    const AppTheme current = settingsValues(m_bloc->state()).appTheme.value_or(AppTheme{});
    setThemeMode(current.themeMode == AppThemeMode::light ? AppThemeMode::dark : AppThemeMode::light);
}

} // namespace zarvo
