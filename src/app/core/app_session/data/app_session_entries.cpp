/*
 * Routes session entries by key: credentials go to the secure store, other texts and the flags to
 * the preferences. Reading, writing and removing a text all ask isCredential, so one key meets the
 * same store each time. A preferences write that reports failure becomes an exception, so a caller
 * that awaits several entries in turn stops at the first failure.
 */
#include "core/app_session/domain/app_session_entries.h"
#include "core/app_session/data/app_session_prefs.h"

#include "core/cache/cache_manager.h"
#include "core/cache/preferences_dao.h"

#include <stdexcept>

namespace zarvo {

void throwUnwrittenPreference(const QString& key)
{
    throw std::runtime_error(QString(QStringLiteral("The preferences file could not be written for ") + key).toStdString());
}

bool AppSessionEntries::isCredential(const QString& key)
{
    return key == QLatin1String(session_keys::kToken) || key == QLatin1String(session_keys::kLocationToken)
        || key == QLatin1String(session_keys::kSavedPass);
}

StoredAppSessionEntries::StoredAppSessionEntries(std::shared_ptr<PreferencesStore> preferences,
                                                 std::shared_ptr<CacheManager> secureStore)
    : m_preferences(std::move(preferences)), m_secureStore(std::move(secureStore))
{
}

QCoro::Task<std::optional<QString>> StoredAppSessionEntries::readText(QString key)
{
    if (isCredential(key)) {
        co_return co_await m_secureStore->getString(std::move(key));
    }
    co_return TypedEntry<QString>(m_preferences, key).read();
}

QCoro::Task<std::optional<bool>> StoredAppSessionEntries::readBool(QString key)
{
    // Flags are not checked against isCredential, so a credential key must go through the text
    // methods.
    co_return TypedEntry<bool>(m_preferences, key).read();
}

QCoro::Task<void> StoredAppSessionEntries::setText(QString key, QString value)
{
    if (isCredential(key)) {
        co_await m_secureStore->setString(std::move(key), std::move(value));
        co_return;
    }
    // The key is passed on without a move because the error below still needs it; the credential
    // branch can move it, as it returns straight after.
    if (!co_await m_preferences->set(key, PreferencesStore::Value(std::move(value)))) {
        throwUnwrittenPreference(key);
    }
}

QCoro::Task<void> StoredAppSessionEntries::setBool(QString key, bool value)
{
    if (!co_await m_preferences->set(key, PreferencesStore::Value(value))) {
        throwUnwrittenPreference(key);
    }
}

QCoro::Task<void> StoredAppSessionEntries::remove(QString key)
{
    if (isCredential(key)) {
        co_await m_secureStore->remove(std::move(key));
        co_return;
    }
    if (!co_await m_preferences->remove(key)) {
        throwUnwrittenPreference(key);
    }
}

QCoro::Task<void> AppSessionEntries::clearAll()
{
    using namespace session_keys;
    // The device UUID, the setup flag and the mode-choice flag are not in this list, so they
    // outlive a clear. The keys go one by one: if a removal throws, those after it stay stored.
    for (const char* key : {kDeviceMode, kDeviceName, kDeviceId, kToken, kLocationToken, kIsLoggedIn, kSavedEmail,
                            kSavedPass, kActiveTenantId}) {
        co_await remove(QString::fromLatin1(key));
    }
}

} // namespace zarvo
