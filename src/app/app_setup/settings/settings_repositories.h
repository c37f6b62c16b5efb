#pragma once

// What the settings state holder reads and writes, without knowing where it
// is kept (the data sources stay behind the implementations).

#include "app_setup/settings/app_theme.h"

#include <QLocale>
#include <optional>
#include <stdexcept>

#include <qcoro/qcorotask.h>

namespace zarvo {

// Thrown by a write the store did not keep; expected, and already logged
// where it happened.
class SettingsWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class LocaleRepository {
public:
    virtual ~LocaleRepository() = default;
    [[nodiscard]] virtual std::optional<QLocale> getLocale() const = 0;
    virtual QCoro::Task<void> setLocale(QLocale locale) = 0;
};

class ThemeRepository {
public:
    virtual ~ThemeRepository() = default;
    [[nodiscard]] virtual std::optional<AppTheme> getTheme() const = 0;
    virtual QCoro::Task<void> setTheme(AppTheme theme) = 0;
};

} // namespace zarvo
