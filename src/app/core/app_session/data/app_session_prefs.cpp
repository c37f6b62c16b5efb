/*
 * Serves the session entries, with the credentials copied into memory so that text() can return
 * them without waiting for the secure store. load() has to finish first, since a credential that
 * is only in the secure store reads as none until then. Other entries are read from the
 * preferences on each call. A credential change reaches the secure store before the copy, so a
 * write that throws leaves the copy as it was.
 */
#include "core/app_session/data/app_session_prefs.h"

#include "core/cache/cache_manager.h"
#include "core/cache/preferences_dao.h"
#include "core/logging/logger.h"

#include <stdexcept>

namespace zarvo {

namespace {
// Must name the same keys as isCredential: one missing here would not be loaded and would read as
// none until it is set again.
const char* const kCredentialKeys[] = {session_keys::kToken, session_keys::kLocationToken, session_keys::kSavedPass};
} // namespace

AppSessionPrefs::AppSessionPrefs(std::shared_ptr<PreferencesDao> preferences, std::shared_ptr<CacheManager> secureStore)
    : m_preferences(std::move(preferences)), m_secureStore(std::move(secureStore))
{
}

QCoro::Task<void> AppSessionPrefs::load()
{
    std::map<QString, QString> loaded;
    for (const char* name : kCredentialKeys) {
        const QString key = QString::fromLatin1(name);
        std::optional<QString> stored = co_await m_secureStore->getString(key);
        // A credential an older version left in the preferences file: the
        // secure store takes it (unless it already holds one), then the file
        // forgets it.
        const std::shared_ptr<PreferencesStore>& file = m_preferences->store();
        if (file->contains(key)) {
            const std::optional<PreferencesStore::Value> raw = file->get(key);
            const QString* inFile = raw ? std::get_if<QString>(&*raw) : nullptr;
            // With one value in each place, the secure store's wins. An empty text or a value of
            // another type is not moved, yet the file still loses its entry below.
            if (!stored && inFile && !inFile->isEmpty()) {
                // Stored before the file's entry is removed: if the removal fails, the credential
                // is already kept and the next load only has to repeat the removal.
                co_await m_secureStore->setString(key, *inFile);
                stored = *inFile;
            }
            if (!co_await file->remove(key)) {
                throwUnwrittenPreference(key);
            }
            logger().info(QStringLiteral("Moved the session entry ") + key + QStringLiteral(" to the secure store"));
        }
        // An empty credential is left out of the copy, so after a load it reads as none.
        if (stored && !stored->isEmpty()) {
            loaded[key] = *stored;
        }
    }
    // Replaced in one step at the end, so a load that throws part way leaves the earlier copy
    // whole.
    m_credentials = std::move(loaded);
    m_loaded = true;
}

std::optional<QString> AppSessionPrefs::text(const QString& key) const
{
    if (isCredential(key)) {
        const auto it = m_credentials.find(key);
        return it == m_credentials.end() ? std::nullopt : std::optional<QString>(it->second);
    }
    return m_preferences->stringEntry(key).read();
}

std::optional<bool> AppSessionPrefs::flag(const QString& key) const { return m_preferences->boolEntry(key).read(); }

QCoro::Task<std::optional<QString>> AppSessionPrefs::readText(QString key) { co_return text(key); }

QCoro::Task<std::optional<bool>> AppSessionPrefs::readBool(QString key) { co_return flag(key); }

QCoro::Task<void> AppSessionPrefs::setText(QString key, QString value)
{
    if (isCredential(key)) {
        co_await m_secureStore->setString(key, value);
        m_credentials[key] = std::move(value);
        co_return;
    }
    if (!co_await m_preferences->stringEntry(key).set(std::move(value))) {
        throwUnwrittenPreference(key);
    }
}

QCoro::Task<void> AppSessionPrefs::setBool(QString key, bool value)
{
    if (!co_await m_preferences->boolEntry(key).set(value)) {
        throwUnwrittenPreference(key);
    }
}

QCoro::Task<void> AppSessionPrefs::remove(QString key)
{
    if (isCredential(key)) {
        co_await m_secureStore->remove(key);
        m_credentials.erase(key);
        co_return;
    }
    // A key the file does not hold is already gone and raises no error, so clearAll can run when
    // only some of the entries exist.
    if (m_preferences->store()->contains(key) && !co_await m_preferences->stringEntry(key).remove()) {
        throwUnwrittenPreference(key);
    }
}

} // namespace zarvo
