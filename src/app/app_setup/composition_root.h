#pragma once

#include <QString>
#include <memory>

#include <qcoro/qcorotask.h>

namespace zarvo {

class AppSessionBloc;
class PreferencesDao;
class ServiceLocator;
class SettingsBloc;

// The state holders the shell provides at its root.
struct Dependencies {
    std::shared_ptr<SettingsBloc> settingsBloc;
    std::shared_ptr<AppSessionBloc> appSessionBloc;
    [[nodiscard]] QString toString() const;
};

// What the composition root hands to the application shell.
struct CompositionResult {
    Dependencies dependencies;
    qint64 msSpent = 0;
    [[nodiscard]] QString toString() const;
};

// Builds the state holders the shell provides at its root.
class CompositionRoot {
public:
    // Fails when the container has no session (or no preferences).
    QCoro::Task<CompositionResult> compose();
    QCoro::Task<CompositionResult> compose(ServiceLocator& locator);

    // The settings state holder, "idle" with what is stored.
    static std::shared_ptr<SettingsBloc> initSettingsBloc(std::shared_ptr<PreferencesDao> preferences);

private:
    QCoro::Task<Dependencies> initDependencies(ServiceLocator& locator);
};

} // namespace zarvo
