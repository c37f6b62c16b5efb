#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

namespace zarvo::devbackend {

class BackendStore;

// The app-version reports of the tenants' devices. A report needs a token the
// back-end issued (401 otherwise), a `version` that is not empty and a
// `session_type` of "single-user" or "multi-user" (a bilingual 422
// otherwise). Every report that reached the route is kept, refused ones too.
class VersionReports {
public:
    struct Answer {
        int status = 200;
        QByteArray body;
    };
    struct Report {
        QString tenant;
        // "user" or "location"; empty for a token the back-end does not know.
        QString tokenKind;
        // The account the token was issued to; 0 when there is none.
        qint64 userId = 0;
        // As sent; null when it was not JSON.
        nlohmann::json body;
        int status = 200;
    };

    explicit VersionReports(BackendStore& store, QString path = QStringLiteral("/api/app/version"))
        : m_store(store), m_path(std::move(path))
    {
    }

    // The answer of the report route; none for another request.
    [[nodiscard]] std::optional<Answer> route(const QString& tenant, const QString& method, const QString& path,
                                              const QByteArray& body, const QString& bearer);

    // Oldest first.
    [[nodiscard]] const std::vector<Report>& received() const { return m_received; }
    // Those the back-end accepted.
    [[nodiscard]] std::vector<Report> accepted() const;

private:
    BackendStore& m_store;
    QString m_path;
    std::vector<Report> m_received;
};

} // namespace zarvo::devbackend
