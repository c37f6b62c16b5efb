#include "app_setup/settings/settings_bloc.h"

namespace zarvo {

namespace {

QString themeText(const std::optional<AppTheme>& theme) { return theme ? theme->toString() : QStringLiteral("null"); }

QString valuesText(const SettingsValues& v)
{
    return QStringLiteral("locale: ") + localeText(v.locale) + QStringLiteral(", appTheme: ") + themeText(v.appTheme);
}

} // namespace

QString localeText(const std::optional<QLocale>& locale)
{
    if (!locale) {
        return QStringLiteral("null");
    }
    return locale->name().startsWith(u'C') ? QStringLiteral("en") : locale->name();
}

QString SettingsStates::Idle::toString() const
{
    return QStringLiteral("SettingsState.idle(") + valuesText(*this) + QStringLiteral(")");
}

QString SettingsStates::Processing::toString() const
{
    return QStringLiteral("SettingsState.processing(") + valuesText(*this) + QStringLiteral(")");
}

QString SettingsStates::Error::toString() const
{
    return QStringLiteral("SettingsState.error(cause: ") + cause.text + QStringLiteral(", ") + valuesText(*this)
        + QStringLiteral(")");
}

QString SettingsEvents::UpdateLocale::toString() const
{
    return QStringLiteral("SettingsEvent.updateLocale(locale: ") + localeText(locale) + QStringLiteral(")");
}

QString SettingsEvents::UpdateTheme::toString() const
{
    return QStringLiteral("SettingsEvent.updateTheme(appTheme: ") + appTheme.toString() + QStringLiteral(")");
}

const SettingsValues& settingsValues(const SettingsState& state)
{
    return std::visit([](const auto& s) -> const SettingsValues& { return s; }, state);
}

SettingsBloc::SettingsBloc(SettingsState initial, std::shared_ptr<LocaleRepository> locales,
                           std::shared_ptr<ThemeRepository> themes, QObject* parent)
    : Bloc(std::move(initial), parent), m_locales(std::move(locales)), m_themes(std::move(themes))
{
    on(&SettingsBloc::onUpdateLocale);
    on(&SettingsBloc::onUpdateTheme);
}

QCoro::Task<void> SettingsBloc::onUpdateLocale(SettingsEvents::UpdateLocale event, Emitter<SettingsState>& emit)
{
    const SettingsValues before = settingsValues(state());
    emit(SettingsStates::Processing{before});
    try {
        co_await m_locales->setLocale(event.locale);
    } catch (...) {
        emit(SettingsStates::Error{before, LoggedError::current()});
        throw;
    }
    if (emit.isDone()) {
        co_return;
    }
    // Only the locale changes; the theme is whatever it is now.
    SettingsValues after = settingsValues(emit.state());
    after.locale = event.locale;
    emit(SettingsStates::Idle{after});
}

QCoro::Task<void> SettingsBloc::onUpdateTheme(SettingsEvents::UpdateTheme event, Emitter<SettingsState>& emit)
{
    const SettingsValues before = settingsValues(state());
    emit(SettingsStates::Processing{before});
    try {
        co_await m_themes->setTheme(event.appTheme);
    } catch (...) {
        emit(SettingsStates::Error{before, LoggedError::current()});
        throw;
    }
    if (emit.isDone()) {
        co_return;
    }
    SettingsValues after = settingsValues(emit.state());
    after.appTheme = event.appTheme;
    emit(SettingsStates::Idle{after});
}

} // namespace zarvo
