#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>
#include <map>
#include <optional>

#include <nlohmann/json.hpp>

namespace zarvo::devbackend {

// The employee code scanner's two routes on a tenant host: a scanned code
// resolved into its versioned card, and a short-lived signed https link to
// the record behind a card's action. Both need a valid token whose user
// holds "scan codes" in the tenant (else 401 or 403), and a body beside the
// client's `location_id`: {"value": 1 to 2,048 characters} and {"target": a
// text, "id": an integer} (else 422). An unknown code is 422, a deleted
// record's code 404, a pass that does not match its customer 409. The codes
// (README's table) cover every block, intent and badge-colour form, the bare
// card and the one in its envelope, twin codes of one record, a card of
// version 2, long Arabic, a hostile card, and the broken signed links.
class ScanDesk {
public:
    struct Answer {
        int status = 200;
        QByteArray body;
    };

    static constexpr qint64 kPassCustomer = 501;      // PASS-1001 and PASS-1002 (twins)
    static constexpr qint64 kRequest = 2001;          // REQ-2001
    static constexpr int kLinkLifetimeSeconds = 60;
    static constexpr int kMaxCodeLength = 2048;

    struct Paths {
        QString resolve = QStringLiteral("/api/scanner/resolve");
        QString actionUrl = QStringLiteral("/api/code/action/url");
    };

    ScanDesk();
    explicit ScanDesk(Paths paths);

    // Whether the token's user holds a permission in a tenant; none set: no one does.
    void setPermissionCheck(std::function<bool(const QString& bearer, const QString& tenant, const QString& right)> check)
    {
        m_holds = std::move(check);
    }

    [[nodiscard]] std::optional<Answer> route(const QString& tenant, const QString& host, const QString& method,
                                              const QString& path, const QByteArray& body, const QString& bearer);

    // The card a code resolves to as the desk would answer it (200 only).
    [[nodiscard]] std::optional<nlohmann::json> cardOf(const QString& code) const;

    // Changes a record in place: its cards' titles read `title` from now on.
    void editRecord(const QString& target, qint64 id, const QString& title);

    // Signed links handed out, oldest first.
    [[nodiscard]] const std::vector<QString>& signedLinks() const { return m_links; }

private:
    Paths m_paths;
    std::function<bool(const QString&, const QString&, const QString&)> m_holds;
    std::map<std::pair<QString, qint64>, QString> m_titles;
    std::vector<QString> m_links;
};

} // namespace zarvo::devbackend
