#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include <nlohmann/json.hpp>

namespace zarvo::devbackend {

class BackendStore;

// The delivery driver's routes of a tenant: the dashboard (400 while the
// driver has no attendance), the nine operations as a state machine (422 on
// a wrong JSON type, a step out of order or a wrong code), the wallet pages
// and the hand-over of collected cash. The caller is the bearer's user; each
// change goes out as a "-driver-" frame on that driver's channel.
class DriverDesk {
public:
    struct Answer {
        int status = 200;
        QByteArray body;
    };
    struct Frame {
        QString tenant;
        qint64 driverId = 0;
        QString event;
        nlohmann::json data;
    };
    // The demo drivers of tenant "demo": driver@demo.test and one without a sign-in.
    static constexpr qint64 kDemoDriver = 12;
    static constexpr qint64 kSecondDriver = 13;
    static constexpr const char* kCustomerOtp = "4321";
    static constexpr const char* kCollectToken = "COLLECT-DEMO-1";

    explicit DriverDesk(BackendStore& store);

    [[nodiscard]] std::optional<Answer> route(const QString& tenant, const QString& host, const QString& method,
                                              const QString& path, const QString& query, const QByteArray& body,
                                              const QString& bearer, const QByteArray& idempotencyKey = {});
    void setPublisher(std::function<void(const Frame&)> publish) { m_publish = std::move(publish); }

    // Test hooks.
    void setAttended(qint64 driverId, bool attended);
    // The next wallet page link: "foreign" (another host) or "http" (plain).
    void setWalletLinkKind(const QString& kind) { m_linkKind = kind; }
    // A dashboard entry that does not decode.
    void addBadDashboardEntry() { m_badEntry = true; }
    // An order of the driver, given back as the dashboard lists it.
    nlohmann::json putOrder(qint64 driverId, nlohmann::json order);
    // Publishes a change of an order as the back-end would ("updated", "created", "deleted").
    void publishOrder(const QString& tenant, qint64 orderId, const QString& change);
    [[nodiscard]] const nlohmann::json& order(qint64 id) const { return m_orders.at(id); }
    [[nodiscard]] qint64 collectedHalalas(qint64 driverId) const;
    [[nodiscard]] int transactionCount(qint64 driverId) const;
    // Requests to `path` that carried an idempotency key.
    [[nodiscard]] int keyedRequests(const QString& path) const
    {
        const auto it = m_keyedRequests.find(path);
        return it == m_keyedRequests.end() ? 0 : it->second;
    }

private:
    Answer dashboard(const QString& tenant, qint64 driver) const;
    Answer operate(const QString& tenant, qint64 driver, const QString& path, const nlohmann::json& body,
                   const QByteArray& raw);
    Answer wallet(const QString& host, qint64 driver, const QString& query) const;
    Answer collect(const QString& tenant, qint64 driver, const nlohmann::json& body, const QByteArray& key);
    Answer handOver(qint64 driver, const nlohmann::json& body);
    void seed();
    void emitFrame(const QString& tenant, qint64 driver, const QString& event, nlohmann::json data);
    [[nodiscard]] nlohmann::json listed(const nlohmann::json& order) const;

    BackendStore& m_store;
    std::function<void(const Frame&)> m_publish;
    std::map<qint64, nlohmann::json> m_orders; // by id; "driver_id" is ours, not sent
    std::map<qint64, nlohmann::json> m_transactions; // by driver: a list
    std::map<qint64, qint64> m_collected; // halalas by driver
    std::set<qint64> m_attended{kDemoDriver, kSecondDriver};
    std::map<QByteArray, Answer> m_collectAnswers; // by idempotency key
    std::map<QByteArray, Answer> m_stepAnswers;    // by path and idempotency key
    std::map<QString, int> m_keyedRequests;
    QString m_linkKind;
    bool m_badEntry = false;
};

} // namespace zarvo::devbackend
