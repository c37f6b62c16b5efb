#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

#include <nlohmann/json.hpp>

namespace zarvo::devbackend {

class BackendStore;
class PosSyncBackend;

// The back-end's till sessions: a device (by its location token) opens one
// with an employee id, PIN and opening cash, and gets the session's own
// token; the close and the session summary take that token. Employees and
// their PINs are kept per tenant, the PINs only as salted PBKDF2 digests;
// five wrong PINs in a row lock the employee out for fifteen minutes on the
// back-end's clock. The summary's figures are those of the sales pushed
// under the session. A closed session's token stays known: the close and
// the summary answer it 403, and pushes made with it are still taken.
class TillSessions {
public:
    struct Routes {
        QString open = QStringLiteral("/api/pos/open/session");
        QString close = QStringLiteral("/api/pos/close/session");
        QString summary = QStringLiteral("/api/pos/session/summary");
    };
    struct Answer {
        int status = 200;
        QByteArray body;
    };
    static constexpr int kPinAttempts = 5;
    static constexpr int kLockoutSeconds = 15 * 60;

    TillSessions(BackendStore& store, PosSyncBackend& sales, Routes routes);

    // The answer of a till-session route; none for another path.
    [[nodiscard]] std::optional<Answer> route(const QString& tenant, const QString& method, const QString& path,
                                              const QByteArray& body, const QString& bearer);

    // The back-end's clock; the real time unless a test gives its own.
    void setNow(std::function<QDateTime()> now) { m_now = std::move(now); }
    // Told of each session this desk opens (its tenant, token and location
    // device) and closes (no device), so the desks that take the session's
    // token (returns) know it.
    using SessionWatcher = std::function<void(const QString& tenant, const QString& token, std::optional<qint64> device)>;
    void setSessionWatcher(SessionWatcher watcher) { m_watcher = std::move(watcher); }

    // ---- test hooks ----
    // An employee of a tenant; `canClose` false refuses their closes (403).
    void addEmployee(const QString& tenant, qint64 employeeId, const QString& name, const QString& pin,
                     bool canClose = true);
    // A session as the back-end keeps it (status, opening and closing cash
    // as sent, reason, cashier), none for an unknown id.
    [[nodiscard]] std::optional<nlohmann::ordered_json> session(qint64 id) const;
    // The sessions open now, for a tenant.
    [[nodiscard]] int openCount(const QString& tenant) const;
    // The summary figures of a session as the summary route computes them.
    [[nodiscard]] nlohmann::ordered_json summaryOf(qint64 id) const;
    // The session token of an open session (for the push route).
    [[nodiscard]] std::optional<QString> tokenOf(qint64 id) const;

private:
    [[nodiscard]] nlohmann::ordered_json load() const;
    void save(const nlohmann::ordered_json& data);
    void seed();
    Answer open(const QString& tenant, const nlohmann::ordered_json& body, const QString& bearer);
    Answer close(const QString& tenant, const nlohmann::ordered_json& body, const QString& bearer);
    Answer summary(const QString& bearer);
    // Checks the PIN and counts wrong ones: none when it is right, else the refusal.
    std::optional<Answer> checkPin(nlohmann::ordered_json& employee, const QString& pin);

    BackendStore& m_store;
    PosSyncBackend& m_sales;
    Routes m_routes;
    std::function<QDateTime()> m_now = [] { return QDateTime::currentDateTimeUtc(); };
    SessionWatcher m_watcher;
};

} // namespace zarvo::devbackend
