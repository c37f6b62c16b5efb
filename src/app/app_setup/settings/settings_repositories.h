#pragma once

// What the settings state holder reads and writes, without knowing where it
// is kept (the data sources stay behind the implementations).

#include "app_setup/settings/app_theme.h"

#include <QLocale>
#include <optional>

#include <qcoro/qcorotask.h>

namespace zarvo {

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
