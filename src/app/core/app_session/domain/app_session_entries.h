#pragma once

#include <QString>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace zarvo {

class CacheManager;
class PreferencesStore;

// Keys of the app session's entries.
namespace session_keys {
inline constexpr auto kToken = "session.token";
inline constexpr auto kLocationToken = "session.location_token";
inline constexpr auto kIsLoggedIn = "session.is_logged_in";
inline constexpr auto kSavedEmail = "session.saved_email";
inline constexpr auto kSavedPass = "session.saved_pass";
inline constexpr auto kActiveTenantId = "session.active_tenant_id";
inline constexpr auto kDeviceMode = "session.device_mode";
inline constexpr auto kDeviceId = "session.device_id";
inline constexpr auto kDeviceName = "session.device_name";
inline constexpr auto kDeviceUuid = "session.device_uuid";
} // namespace session_keys

// The app session's entries by key, as the schema upgrade reaches them.
// `AppSessionPrefs` implements it; until the session is wired,
// StoredAppSessionEntries does. The credentials (session.token,
// session.location_token, session.saved_pass) live in the secure store only,
// everything else in the preferences store. Every operation throws when its
// store fails; an absent entry reads as nullopt.
class AppSessionEntries {
public:
    virtual ~AppSessionEntries() = default;

    // Throws PreferencesTypeError when the stored value has another type.
    virtual QCoro::Task<std::optional<QString>> readText(QString key) = 0;
    virtual QCoro::Task<std::optional<bool>> readBool(QString key) = 0;
    virtual QCoro::Task<void> setText(QString key, QString value) = 0;
    virtual QCoro::Task<void> setBool(QString key, bool value) = 0;
    virtual QCoro::Task<void> remove(QString key) = 0;
    // Removes, in this order, the device mode, name and id, both tokens, the
    // sign-in flag, the saved e-mail and password and the active tenant. The
    // device uuid and the setup flags stay.
    QCoro::Task<void> clearAll();

    [[nodiscard]] static bool isCredential(const QString& key);
};

// The entries straight over the two stores.
class StoredAppSessionEntries final : public AppSessionEntries {
public:
    StoredAppSessionEntries(std::shared_ptr<PreferencesStore> preferences, std::shared_ptr<CacheManager> secureStore);

    QCoro::Task<std::optional<QString>> readText(QString key) override;
    QCoro::Task<std::optional<bool>> readBool(QString key) override;
    QCoro::Task<void> setText(QString key, QString value) override;
    QCoro::Task<void> setBool(QString key, bool value) override;
    QCoro::Task<void> remove(QString key) override;

private:
    std::shared_ptr<PreferencesStore> m_preferences;
    std::shared_ptr<CacheManager> m_secureStore;
};

} // namespace zarvo
