#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

struct sqlite3;

namespace zarvo::devbackend {

// The back-end's own data in one SQLite file: tenants, issued tokens,
// canned route answers and media files. Seeded with a demo tenant on first
// open.
class BackendStore {
public:
    explicit BackendStore(const QString& file);
    ~BackendStore();
    BackendStore(const BackendStore&) = delete;
    BackendStore& operator=(const BackendStore&) = delete;

    struct RouteAnswer {
        int status = 200;
        QByteArray body;
        bool requiresAuth = true;
    };
    // The answer stored for a method and path on tenant hosts ("*" host) or
    // on the central host ("central").
    [[nodiscard]] std::optional<RouteAnswer> route(const QString& hostKind, const QString& method,
                                                   const QString& path) const;
    void setRoute(const QString& hostKind, const QString& method, const QString& path, int status,
                  const QByteArray& body, bool requiresAuth = true);

    [[nodiscard]] bool tenantExists(const QString& tenant) const;
    void addTenant(const QString& id, const QString& nameEn, const QString& nameAr);

    [[nodiscard]] QString issueToken(qint64 userId, const QString& kind);
    void addToken(const QString& token, qint64 userId, const QString& kind);
    [[nodiscard]] bool tokenValid(const QString& token) const;
    // The user and kind ("user", "location") a token was issued for; none
    // for an unknown or revoked token.
    [[nodiscard]] std::optional<std::pair<qint64, QString>> tokenOwner(const QString& token) const;
    void revokeToken(const QString& token);
    void revokeTokensOf(qint64 userId, const QString& kind);

    [[nodiscard]] std::optional<std::pair<QString, QByteArray>> media(const QString& name) const;
    void setMedia(const QString& name, const QString& contentType, const QByteArray& bytes);

    // Free-form values by key (the e-invoicing units keep their state here).
    [[nodiscard]] std::optional<QByteArray> value(const QString& key) const;
    void setValue(const QString& key, const QByteArray& value);
    void removeValue(const QString& key);

    // Lists of values by key, each value added as a row of its own: a list
    // that grows on every sale costs one insert to add to, not a rewrite of
    // all it holds.
    void appendValue(const QString& key, const QByteArray& value);
    // Oldest first.
    [[nodiscard]] std::vector<QByteArray> values(const QString& key) const;

    // The connection, for the route families that keep tables of their own.
    [[nodiscard]] sqlite3* handle() const { return m_db; }

private:
    void exec(const char* sql);
    void seed();
    sqlite3* m_db = nullptr;
};

} // namespace zarvo::devbackend
