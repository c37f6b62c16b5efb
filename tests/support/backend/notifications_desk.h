#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

namespace zarvo::devbackend {

class BackendStore;
struct FormPart;

// The notification centre's routes of a tenant, for the bearer's user: the
// list (by "status", 15 a page, the next page linked on the same host,
// "unread_count" of every scope), marking one read (404 for one that is
// not the user's) or all, the answers to selection, option and upload
// requests (each checked: "response" rows whose quantities are not above
// what each row asks, the actions key with one of the
// offered values, files of an accepted type within the size limit under
// "<file_field>[]", else a bilingual 422) that set the notification read,
// and the files uploaded for one, served over https. Kept in memory.
//
// Each user starts with notifications already read: every kind, a type the
// client does not know, Arabic and long texts, each priority. A raised one
// (raise(), the --notify command) is unread and goes out as a
// "notifications" frame on the user's notification channel.
class NotificationsDesk {
public:
    struct Answer {
        int status = 200;
        QByteArray body;
    };
    struct Frame {
        QString tenant;
        qint64 userId = 0;
        nlohmann::json data;
    };
    // One answer the desk accepted or refused.
    struct Reply {
        QString notificationId;
        QString contentType;
        nlohmann::json body; // JSON answers
        std::vector<std::pair<QString, QString>> fields; // multipart text fields
        std::vector<std::pair<QString, qint64>> files;   // multipart files: name, size
        int status = 200;
    };
    // Faults a test (or a developer) sets for what comes next.
    enum class Fault {
        // The next list page holds a notification without its metadata.
        malformedElement,
        // The next raised notification's answer address is another tenant's.
        foreignUrl,
        // The next raised notification's payload names a tenant and location.
        payloadTenant,
    };
    static constexpr int kPageSize = 15;
    static constexpr const char* kListPath = "/api/notifications/list";
    static constexpr const char* kMarkReadPath = "/api/notifications/mark/as/read";
    static constexpr const char* kMarkAllPath = "/api/notifications/mark/all/as/read";
    static constexpr const char* kFilesPath = "/api/files/urls";
    // Where the seeded and raised requests are answered; "<id>" is the notification's.
    static constexpr const char* kAnswerPrefix = "/api/notifications/answer/";
    // The upload request's limit (kilobytes) and types.
    static constexpr qint64 kMaxUploadKb = 1024;

    explicit NotificationsDesk(BackendStore& store);

    [[nodiscard]] std::optional<Answer> route(const QString& tenant, const QString& host, const QString& method,
                                              const QString& path, const QString& query, const QByteArray& body,
                                              const QByteArray& contentType, const QString& bearer);
    void setPublisher(std::function<void(const Frame&)> publish) { m_publish = std::move(publish); }

    // Raises an unread notification of a type ("tickets", "flutter-option",
    // "flutter-uploadfile", …; any other type is raised as it is) for a user
    // of the tenant and publishes it; answers it. `fields` replace the
    // type's own (another order's id, say).
    nlohmann::json raise(const QString& tenant, qint64 userId, const QString& type,
                         const nlohmann::json& fields = nlohmann::json::object());
    void addFault(Fault fault) { m_faults.push_back(fault); }

    // What the desk holds for a user, newest first.
    [[nodiscard]] const std::vector<nlohmann::json>& notificationsOf(const QString& tenant, qint64 userId);
    [[nodiscard]] const std::vector<Reply>& replies() const { return m_replies; }
    [[nodiscard]] int markReadRequests(const QString& notificationId) const;
    [[nodiscard]] int markAllRequests() const { return m_markAll; }

private:
    using List = std::vector<nlohmann::json>;
    List& listOf(const QString& tenant, qint64 userId);
    void seed(List& list);
    nlohmann::json make(const QString& type, bool read, int serial, bool raised);
    Answer list(const QString& tenant, qint64 user, const QString& host, const QString& query);
    Answer markRead(const QString& tenant, qint64 user, const nlohmann::json& body);
    Answer markAll(const QString& tenant, qint64 user);
    Answer answer(const QString& tenant, qint64 user, const QString& id, const QByteArray& body,
                  const QByteArray& contentType);
    Answer files(const QString& tenant, qint64 user, const nlohmann::json& body);
    bool takeFault(Fault fault);

    BackendStore& m_store;
    std::function<void(const Frame&)> m_publish;
    std::map<std::pair<QString, qint64>, List> m_lists;
    // The files uploaded for a notification: (file name, media name).
    std::map<QString, std::vector<std::pair<QString, QString>>> m_uploads;
    std::vector<Reply> m_replies;
    std::map<QString, int> m_markReads;
    int m_markAll = 0;
    int m_serial = 0;
    std::vector<Fault> m_faults;
};

} // namespace zarvo::devbackend
