/*
 * Carries a settings change through a sequence of states. Each event reaches a handler, which
 * gives store a write and a matching edit of the values. store shows processing, awaits the write,
 * then shows idle with the edit made, or an error with the values unedited. Locale and theme pass
 * from state to state because the states share the SettingsValues base.
 */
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
    // The C locale's name is "C", while language codes in locale names are lower case, so the
    // capital letter picks out that locale alone.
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
    // The lambda binds to the SettingsValues base of whichever state is held. Its return type is
    // spelled out to avoid a copy; the reference points into `state` and must not be kept once
    // that changes or ends.
    return std::visit([](const auto& s) -> const SettingsValues& { return s; }, state);
}

SettingsBloc::SettingsBloc(SettingsState initial, std::shared_ptr<LocaleRepository> locales,
                           std::shared_ptr<ThemeRepository> themes)
    : Bloc(std::move(initial)), m_locales(std::move(locales)), m_themes(std::move(themes))
{
    on(&SettingsBloc::onUpdateLocale);
    on(&SettingsBloc::onUpdateTheme);
}

HandlerTask SettingsBloc::onUpdateLocale(SettingsEvents::UpdateLocale event, Emitter<SettingsState>& emit)
{
    // This handler is no coroutine: it returns store's task and its locals end, so both lambdas
    // hold their own copy of the locale.
    const QLocale locale = event.locale;
    return store(
        emit, [this, locale] { return m_locales->setLocale(locale); },
        [locale](SettingsValues& values) { values.locale = locale; });
}

HandlerTask SettingsBloc::onUpdateTheme(SettingsEvents::UpdateTheme event, Emitter<SettingsState>& emit)
{
    const AppTheme theme = event.appTheme;
    return store(
        emit, [this, theme] { return m_themes->setTheme(theme); },
        [theme](SettingsValues& values) { values.appTheme = theme; });
}

// `write` and `apply` come by value so that the coroutine frame owns them across the await;
// references would outlive the handler's temporaries.
HandlerTask SettingsBloc::store(Emitter<SettingsState>& emit, std::function<QCoro::Task<void>()> write,
                                std::function<void(SettingsValues&)> apply)
{
    emit.update([](const SettingsState& now) { return SettingsState(SettingsStates::Processing{settingsValues(now)}); });
    std::optional<LoggedError> failure;
    bool expected = false;
    try {
        co_await write();
    } catch (const SettingsWriteError&) {
        // Expected, and the store has already logged why.
        failure = LoggedError::current();
        expected = true;
    } catch (const std::exception&) {
        // Shown like the expected kind, and still reported as unhandled.
        failure = LoggedError::current();
    }
    // Other events may have changed the settings during the write: build on
    // the state as it is now.
    if (failure) {
        emit.update([&](const SettingsState& now) {
            return SettingsState(SettingsStates::Error{settingsValues(now), *failure});
        });
        // Rethrown only after the error state is out, so the screens have left "processing" by the
        // time the exception leaves this coroutine.
        if (!expected) {
            std::rethrow_exception(failure->exception);
        }
        co_return;
    }
    emit.update([&](const SettingsState& now) {
        // Edits a copy and replaces one field: if the theme changed while a locale was being
        // written, `now` has the new theme and it stays.
        SettingsValues values = settingsValues(now);
        apply(values);
        return SettingsState(SettingsStates::Idle{values});
    });
}

ZARVO_BLOC_TEMPLATES(SettingsState, SettingsEvent);

} // namespace zarvo
