/*
 * Joins the repository interfaces to the local data sources by plain forwarding: results, tasks
 * and exceptions come back unchanged, SettingsWriteError included, and nothing is cached.
 */
#pragma once

// The settings repositories over the stored display settings.

#include "app_setup/settings/settings_data_sources.h"
#include "app_setup/settings/settings_repositories.h"

#include <memory>

namespace zarvo {

class LocaleRepositoryImpl : public LocaleRepository {
public:
    // `source` must not be null: the calls below use it unchecked.
    explicit LocaleRepositoryImpl(std::shared_ptr<LocaleDataSourceLocal> source) : m_source(std::move(source)) {}
    [[nodiscard]] std::optional<QLocale> getLocale() const override { return m_source->getLocale(); }
    QCoro::Task<void> setLocale(QLocale locale) override { return m_source->setLocale(std::move(locale)); }

private:
    std::shared_ptr<LocaleDataSourceLocal> m_source;
};

class ThemeRepositoryImpl : public ThemeRepository {
public:
    explicit ThemeRepositoryImpl(std::shared_ptr<ThemeDataSourceLocal> source) : m_source(std::move(source)) {}
    [[nodiscard]] std::optional<AppTheme> getTheme() const override { return m_source->getTheme(); }
    // The source's coroutine still uses its own members between its three writes, so the source
    // has to live until the task is done.
    QCoro::Task<void> setTheme(AppTheme theme) override { return m_source->setTheme(std::move(theme)); }

private:
    std::shared_ptr<ThemeDataSourceLocal> m_source;
};

} // namespace zarvo
