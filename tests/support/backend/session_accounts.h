#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace zarvo::devbackend {

class BackendStore;

// The back-end's accounts: users with their memberships in tenants (role,
// permissions, access profile), sign-in by e-mail or phone number, sign-out,
// password reset by a phone code that runs out on the back-end's clock, and
// device bindings that issue and revoke location tokens, and device names. Kept in the
// back-end's SQLite data, seeded with one demo account per device mode.
class SessionAccounts {
public:
    struct Routes {
        // Central host.
        QString signIn = QStringLiteral("/api/auth/login");
        QString signOut = QStringLiteral("/api/auth/logout");
        QString requestReset = QStringLiteral("/api/auth/password/request-reset");
        QString verifyOtp = QStringLiteral("/api/auth/verify-otp");
        QString createPassword = QStringLiteral("/api/auth/password/create");
        // Tenant hosts.
        QString permissions = QStringLiteral("/api/v3/user/permissions");
        QString setLocation = QStringLiteral("/api/set/location");
        QString deleteDeviceLocation = QStringLiteral("/api/delete/device/location");
        QString renameDevice = QStringLiteral("/api/device/name/change");
        QString locationList = QStringLiteral("/api/location/list");
        QString locationDevices = QStringLiteral("/api/location/devices");
        QString checkDeviceName = QStringLiteral("/api/check/device/name");
    };
    // Answers a test scripts in place of the right ones.
    struct Faults {
        // The bind answers without its `token`.
        bool bindWithoutToken = false;
        // The rename answers `{}`.
        bool renameEmpty = false;
        // The location list's next-page address names another host.
        bool foreignNextPage = false;
    };
    struct Answer {
        int status = 200;
        QByteArray body;
    };

    static constexpr int kCodeLifetimeSeconds = 300;
    static constexpr int kCodeAttempts = 5;
    static constexpr qsizetype kMinimumPasswordLength = 8;

    SessionAccounts(BackendStore& store, Routes routes);

    // The answer of an account route; none for another path. `tenant` is
    // empty on the central host; `bearer` is the request's bearer token.
    [[nodiscard]] std::optional<Answer> route(const QString& tenant, const QString& method, const QString& path,
                                              const QByteArray& body, const QString& bearer,
                                              const QString& host = {}, const QString& query = {});

    // The back-end's clock; the real time unless a test gives its own.
    void setNow(std::function<QDateTime()> now) { m_now = std::move(now); }
    [[nodiscard]] QDateTime now() const { return m_now(); }

    // ---- test hooks ----
    void setFaults(Faults faults) { m_faults = faults; }
    // Adds `count` locations to the tenant after its own ("Branch 01" …),
    // each with a code ("BR-01" …).
    void addLocations(const QString& tenant, int count);
    // The devices registered at a location: their ids by name.
    [[nodiscard]] std::vector<std::pair<QString, QString>> devicesAt(const QString& tenant, qint64 locationId) const;
    // The reset code waiting for a phone number (what the SMS would carry).
    [[nodiscard]] std::optional<QString> pendingCode(const QString& phoneNumber) const;
    // Replaces a member's permissions and access profile in a tenant.
    void setProfile(const QString& email, const QString& tenant, const QStringList& permissions,
                    const nlohmann::json& solutions = nlohmann::json::array(),
                    const nlohmann::json& functionType = nullptr);
    // Every token the back-end issued to the account (user tokens).
    void revokeUserTokens(const QString& email);
    // The location token of a registered device, none once it was deleted.
    [[nodiscard]] std::optional<QString> locationTokenOf(const QString& deviceId) const;
    [[nodiscard]] std::optional<qint64> userIdOf(const QString& email) const;
    // The first tenant an account is a member of, and its user id there.
    [[nodiscard]] std::optional<std::pair<QString, qint64>> tenantUserOf(const QString& email) const;
    // Whether a location id is one of the tenant's locations.
    [[nodiscard]] bool hasLocation(const QString& tenant, qint64 locationId) const;
    // Whether the user a token was issued to holds a permission (by its wire
    // name) in the tenant.
    [[nodiscard]] bool holdsPermission(const QString& token, const QString& tenant, const QString& permission) const;
    // The location of the device whose location token this is; none for any other token.
    [[nodiscard]] std::optional<qint64> deviceLocationOf(const QString& token, const QString& tenant) const;
    // Whether a token is the location token of a device bound to that location.
    [[nodiscard]] bool deviceTokenGrants(const QString& token, const QString& tenant, qint64 locationId) const;

private:
    nlohmann::json load() const;
    void save(const nlohmann::json& data);
    void seed();
    void addStockClerk();
    void addAttendanceAccounts();
    void addHelpdesk();
    void addCourier();

    Answer signIn(const nlohmann::json& body);
    Answer signOut(const QString& bearer);
    Answer requestReset(const nlohmann::json& body);
    Answer verifyCode(const nlohmann::json& body);
    Answer createPassword(const nlohmann::json& body);
    Answer permissions(const QString& tenant, const QString& bearer);
    Answer setLocation(const QString& tenant, const nlohmann::json& body, const QString& bearer);
    Answer deleteDeviceLocation(const QString& tenant, const nlohmann::json& body, const QString& bearer);
    Answer renameDevice(const QString& tenant, const nlohmann::json& body, const QString& bearer);
    Answer locationList(const QString& tenant, const QString& host, const QString& query, const QString& bearer);
    Answer locationDevices(const QString& tenant, const QString& host, const QString& query, const QString& bearer);
    Answer checkDeviceName(const QString& tenant, const QString& query, const QString& bearer);
    // Whether the bearer may manage the tenant's devices.
    [[nodiscard]] bool managesDevices(const nlohmann::json& data, const QString& tenant, const QString& bearer) const;

    // The account a bearer token belongs to; none for an unknown or revoked one.
    [[nodiscard]] std::optional<qint64> ownerOf(const QString& bearer) const;
    [[nodiscard]] nlohmann::json tenantAnswer(const nlohmann::json& data, const nlohmann::json& member) const;
    [[nodiscard]] QString expiryText(qint64 expiresAtMs) const;

    BackendStore& m_store;
    Routes m_routes;
    Faults m_faults;
    std::function<QDateTime()> m_now = [] { return QDateTime::currentDateTimeUtc(); };
};

} // namespace zarvo::devbackend
