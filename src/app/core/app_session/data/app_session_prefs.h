#pragma once

#include "core/app_session/domain/app_session_entries.h"

#include <QString>
#include <map>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace zarvo {

class CacheManager;
class PreferencesDao;
class AppSessionPrefs;

// Throws: the preferences file could not be written for `key`.
[[noreturn]] void throwUnwrittenPreference(const QString& key);

// One session entry: `read` is immediate (none when absent; throws
// PreferencesTypeError when the stored value is of another kind), `set` and
// `remove` are asynchronous and throw when their store fails.
template <class T>
class SessionEntry {
public:
    SessionEntry(AppSessionPrefs& prefs, QString key) : m_prefs(&prefs), m_key(std::move(key)) {}
    [[nodiscard]] const QString& key() const { return m_key; }
    [[nodiscard]] std::optional<T> read() const;
    QCoro::Task<void> set(T value) const;
    QCoro::Task<void> remove() const;

private:
    AppSessionPrefs* m_prefs;
    QString m_key;
};

// The device-level session entries kept outside the database. The three
// credentials (the two bearer tokens and the password an earlier release
// kept) live in the secure store only: `load` reads them once at start, before
// any reader or schema upgrade, and keeps them in memory so their reads are
// immediate like the others; writes change the memory copy after the secure
// store has taken them. A credential still found in the preferences file is
// moved into the secure store at that load. Everything else is a typed entry
// of the preferences store.
class AppSessionPrefs final : public AppSessionEntries {
public:
    AppSessionPrefs(std::shared_ptr<PreferencesDao> preferences, std::shared_ptr<CacheManager> secureStore);

    // Reads the credentials from the secure store and moves any left in the
    // preferences file there. Throws when the secure store fails; the
    // credentials then read as absent until a later load succeeds.
    QCoro::Task<void> load();
    [[nodiscard]] bool isLoaded() const { return m_loaded; }

    [[nodiscard]] SessionEntry<QString> deviceMode() { return {*this, QLatin1String(session_keys::kDeviceMode)}; }
    [[nodiscard]] SessionEntry<QString> deviceName() { return {*this, QLatin1String(session_keys::kDeviceName)}; }
    [[nodiscard]] SessionEntry<QString> deviceUuid() { return {*this, QLatin1String(session_keys::kDeviceUuid)}; }
    [[nodiscard]] SessionEntry<QString> deviceId() { return {*this, QLatin1String(session_keys::kDeviceId)}; }
    [[nodiscard]] SessionEntry<QString> token() { return {*this, QLatin1String(session_keys::kToken)}; }
    [[nodiscard]] SessionEntry<QString> locationToken()
    {
        return {*this, QLatin1String(session_keys::kLocationToken)};
    }
    [[nodiscard]] SessionEntry<bool> isLoggedIn() { return {*this, QLatin1String(session_keys::kIsLoggedIn)}; }
    [[nodiscard]] SessionEntry<QString> savedEmail() { return {*this, QLatin1String(session_keys::kSavedEmail)}; }
    [[nodiscard]] SessionEntry<QString> savedPass() { return {*this, QLatin1String(session_keys::kSavedPass)}; }
    [[nodiscard]] SessionEntry<QString> activeTenantId()
    {
        return {*this, QLatin1String(session_keys::kActiveTenantId)};
    }
    [[nodiscard]] SessionEntry<bool> hasCompletedInitialSetup()
    {
        return {*this, QStringLiteral("session.has_completed_initial_setup")};
    }
    [[nodiscard]] SessionEntry<bool> shouldShowModeChoiceAfterDeactivation()
    {
        return {*this, QStringLiteral("session.show_mode_choice_after_deactivation")};
    }

    // Immediate reads by key.
    [[nodiscard]] std::optional<QString> text(const QString& key) const;
    [[nodiscard]] std::optional<bool> flag(const QString& key) const;

    // AppSessionEntries, for the schema upgrade.
    QCoro::Task<std::optional<QString>> readText(QString key) override;
    QCoro::Task<std::optional<bool>> readBool(QString key) override;
    QCoro::Task<void> setText(QString key, QString value) override;
    QCoro::Task<void> setBool(QString key, bool value) override;
    QCoro::Task<void> remove(QString key) override;

private:
    std::shared_ptr<PreferencesDao> m_preferences;
    std::shared_ptr<CacheManager> m_secureStore;
    std::map<QString, QString> m_credentials;
    bool m_loaded = false;
};

template <>
inline std::optional<QString> SessionEntry<QString>::read() const
{
    return m_prefs->text(m_key);
}
template <>
inline std::optional<bool> SessionEntry<bool>::read() const
{
    return m_prefs->flag(m_key);
}
template <>
inline QCoro::Task<void> SessionEntry<QString>::set(QString value) const
{
    return m_prefs->setText(m_key, std::move(value));
}
template <>
inline QCoro::Task<void> SessionEntry<bool>::set(bool value) const
{
    return m_prefs->setBool(m_key, value);
}
template <class T>
QCoro::Task<void> SessionEntry<T>::remove() const
{
    return m_prefs->remove(m_key);
}

} // namespace zarvo
