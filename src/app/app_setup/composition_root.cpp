/*
 * Builds the dependencies the shell starts with and times the work. A new settings holder is made
 * from the stored preferences, while the session holder is taken from the service container, so
 * both PreferencesDao and AppSessionBloc need to be registered before compose() runs.
 */
#include "app_setup/composition_root.h"

#include "app_setup/picture_sources.h"
#include "app_setup/settings/settings_bloc.h"
#include "core/app_session/application/app_session_bloc.h"
#include "app_setup/settings/settings_repositories_impl.h"
#include "core/cache/preferences_dao.h"
#include "core/helpers/clock.h"
#include "core/helpers/service_locator.h"
#include "core/logging/logger.h"

namespace zarvo {

// Settings are printed with their current state, the session only by its type name.
QString Dependencies::toString() const
{
    return QStringLiteral("Dependencies(settingsBloc: ")
        + (settingsBloc ? textForm(settingsBloc->state()) : QStringLiteral("null"))
        + QStringLiteral(", appSessionBloc: ") + (appSessionBloc ? QStringLiteral("AppSessionBloc") : QStringLiteral("null"))
        + QStringLiteral(")");
}

QString CompositionResult::toString() const
{
    return QStringLiteral("CompositionResult(dependencies: ") + dependencies.toString() + QStringLiteral(", msSpent: ")
        + QString::number(msSpent) + QStringLiteral(")");
}

std::shared_ptr<SettingsBloc> CompositionRoot::initSettingsBloc(std::shared_ptr<PreferencesDao> preferences)
{
    auto locales = std::make_shared<LocaleRepositoryImpl>(std::make_shared<LocaleDataSourceLocal>(preferences));
    auto themes = std::make_shared<ThemeRepositoryImpl>(std::make_shared<ThemeDataSourceLocal>(preferences));
    // The stored locale and theme are read before the holder is made, so its first state already
    // carries them. Both repositories read through the same preferences object.
    SettingsStates::Idle initial;
    initial.locale = locales->getLocale();
    initial.appTheme = themes->getTheme();
    return makeHolder<SettingsBloc>(SettingsState(initial), locales, themes);
}

QCoro::Task<Dependencies> CompositionRoot::initDependencies(ServiceLocator& locator)
{
    Dependencies dependencies;
    dependencies.settingsBloc = initSettingsBloc(locator.get<PreferencesDao>());
    // The one session of the run, the container's.
    dependencies.appSessionBloc = locator.get<AppSessionBloc>();
    co_return dependencies;
}

QCoro::Task<CompositionResult> CompositionRoot::compose()
{
    // The screen kit's pictures read the process's file caches.
    installPictureSources(processPictureSources());
    // Only this overload installs the picture sources; calling the other one with a locator leaves
    // them as they are.
    return compose(sl());
}

// The locator is held by reference across the await, so it must outlive the task. If
// initDependencies throws, the exception passes to the awaiting caller and no result is produced.
QCoro::Task<CompositionResult> CompositionRoot::compose(ServiceLocator& locator)
{
    Stopwatch watch;
    watch.start();
    logger().info(QStringLiteral("Initializing dependencies..."));
    CompositionResult result;
    result.dependencies = co_await initDependencies(locator);
    logger().info(QStringLiteral("Dependencies initialized"));
    watch.stop();
    // Whole milliseconds, rounded down: 1999 microseconds give 1.
    result.msSpent = watch.elapsedMicros() / 1000;
    co_return result;
}

} // namespace zarvo
