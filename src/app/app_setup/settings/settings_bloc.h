#pragma once

// The user's display settings at run time: locale and theme. A change is
// stored first and shown afterwards; a failed write shows an error state and
// keeps the previous values.

#include "app_setup/settings/settings_repositories.h"
#include "core/logging/logged_error.h"
#include "core/state/bloc.h"

#include <QLocale>
#include <functional>
#include <optional>
#include <variant>

namespace zarvo {

// The settings every state carries.
struct SettingsValues {
    std::optional<QLocale> locale;
    std::optional<AppTheme> appTheme;
    bool operator==(const SettingsValues&) const = default;
};

namespace SettingsStates {
struct Idle : SettingsValues {
    [[nodiscard]] QString toString() const;
    bool operator==(const Idle&) const = default;
};
struct Processing : SettingsValues {
    [[nodiscard]] QString toString() const;
    bool operator==(const Processing&) const = default;
};
struct Error : SettingsValues {
    LoggedError cause;
    [[nodiscard]] QString toString() const;
    bool operator==(const Error& other) const
    {
        return SettingsValues::operator==(other) && cause.typeName == other.cause.typeName
            && cause.text == other.cause.text;
    }
};
} // namespace SettingsStates

using SettingsState = std::variant<SettingsStates::Idle, SettingsStates::Processing, SettingsStates::Error>;

[[nodiscard]] const SettingsValues& settingsValues(const SettingsState& state);

namespace SettingsEvents {
struct UpdateLocale {
    QLocale locale;
    [[nodiscard]] QString toString() const;
};
struct UpdateTheme {
    AppTheme appTheme;
    [[nodiscard]] QString toString() const;
};
} // namespace SettingsEvents

using SettingsEvent = std::variant<SettingsEvents::UpdateLocale, SettingsEvents::UpdateTheme>;

// A locale's text form: "ar", "en_US", or "null".
[[nodiscard]] QString localeText(const std::optional<QLocale>& locale);

ZARVO_EXTERN_BLOC(SettingsState, SettingsEvent);

class SettingsBloc : public Bloc<SettingsState, SettingsEvent> {
    Q_OBJECT
public:
    // Made with makeHolder<SettingsBloc>(…).
    SettingsBloc(SettingsState initial, std::shared_ptr<LocaleRepository> locales,
                 std::shared_ptr<ThemeRepository> themes);

private:
    HandlerTask onUpdateLocale(SettingsEvents::UpdateLocale event, Emitter<SettingsState>& emit);
    HandlerTask onUpdateTheme(SettingsEvents::UpdateTheme event, Emitter<SettingsState>& emit);
    // Shows "processing", awaits `write`, then shows the current values with
    // `apply` made (or the failure, keeping them).
    static HandlerTask store(Emitter<SettingsState>& emit, std::function<QCoro::Task<void>()> write,
                             std::function<void(SettingsValues&)> apply);

    std::shared_ptr<LocaleRepository> m_locales;
    std::shared_ptr<ThemeRepository> m_themes;
};

} // namespace zarvo
