/*
 * Keeps the locale under one preferences key and the theme under three. Reads go through
 * readOrWarn, which makes a value of the wrong type look absent; writes go through write, which
 * turns a false result into SettingsWriteError. A theme is put together again from its separate
 * entries on reading.
 */
#include "app_setup/settings/settings_data_sources.h"

#include "app_setup/settings/settings_repositories.h"

#include "core/cache/preferences_dao.h"
#include "core/logging/logger.h"
#include "core/error/argument_error.h"
#include "ui/extensions/locale_script.h"

namespace zarvo {

namespace {

// Catches the type mismatch only; any other exception from the read reaches the caller.
template <class T>
std::optional<T> readOrWarn(const TypedEntry<T>& entry)
{
    try {
        return entry.read();
    } catch (const PreferencesTypeError& error) {
        logger().warning(QStringLiteral("Stored setting ignored: ") + QString::fromUtf8(error.what()));
        return std::nullopt;
    }
}

// Owns the task, so it stays alive while awaited. `key` is a bare pointer read after the await, so
// it must outlive the call, as the string constants passed here do.
QCoro::Task<void> write(QCoro::Task<bool> task, const char* key)
{
    if (!co_await std::move(task)) {
        throw SettingsWriteError(std::string("The setting ") + key + " could not be stored");
    }
}

} // namespace

LocaleDataSourceLocal::LocaleDataSourceLocal(std::shared_ptr<PreferencesDao> preferences)
    : m_preferences(std::move(preferences))
{
}

std::optional<QLocale> LocaleDataSourceLocal::getLocale() const
{
    const std::optional<QString> code = readOrWarn(m_preferences->stringEntry(QString::fromLatin1(kLocaleKey)));
    if (!code) {
        return std::nullopt;
    }
    return QLocale(LocaleScript::canonicalLanguageCode(*code));
}

QCoro::Task<void> LocaleDataSourceLocal::setLocale(QLocale locale)
{
    co_await write(m_preferences->stringEntry(QString::fromLatin1(kLocaleKey)).set(LocaleScript::languageCode(locale)),
                   kLocaleKey);
}

ThemeDataSourceLocal::ThemeDataSourceLocal(std::shared_ptr<PreferencesDao> preferences, ThemeModeCodec codec)
    : m_preferences(std::move(preferences)), m_codec(codec)
{
}

std::optional<AppTheme> ThemeDataSourceLocal::getTheme() const
{
    const std::optional<qint64> seed = readOrWarn(m_preferences->intEntry(QString::fromLatin1(kThemeSeedKey)));
    const std::optional<QString> mode = readOrWarn(m_preferences->stringEntry(QString::fromLatin1(kThemeModeKey)));
    // Seed and mode are needed together: with only the seed stored, the result is no theme rather
    // than a half-default one.
    if (!seed || !mode) {
        return std::nullopt;
    }
    AppTheme theme;
    const std::optional<QString> density =
        readOrWarn(m_preferences->stringEntry(QString::fromLatin1(kThemeDensityKey)));
    theme.density = density ? DensityPreferences::fromName(*density).value_or(DensityPreference::comfortable)
                            : DensityPreference::comfortable;
    // The cast keeps the low 32 bits, so 4280877311 and its signed form -14089985 both give
    // 0xFF2900FF.
    theme.seedColor = QColor::fromRgba(QRgb(quint32(*seed)));
    try {
        theme.themeMode = m_codec.decode(*mode);
    } catch (const ArgumentError& error) {
        logger().warning(QStringLiteral("Stored theme mode unreadable, light mode used: ") + error.message());
        theme.themeMode = AppThemeMode::light;
    }
    return theme;
}

QCoro::Task<void> ThemeDataSourceLocal::setTheme(AppTheme theme)
{
    // Widened from the unsigned value, so an opaque colour is stored as a positive number. Each
    // write is awaited before the next begins, and one that fails throws, leaving the later keys
    // unattempted.
    co_await write(m_preferences->intEntry(QString::fromLatin1(kThemeSeedKey)).set(qint64(quint32(theme.seedColor.rgba()))),
                   kThemeSeedKey);
    co_await write(m_preferences->stringEntry(QString::fromLatin1(kThemeModeKey)).set(m_codec.encode(theme.themeMode)),
                   kThemeModeKey);
    co_await write(m_preferences->stringEntry(QString::fromLatin1(kThemeDensityKey))
                       .set(DensityPreferences::name(theme.density)),
                   kThemeDensityKey);
}

} // namespace zarvo
