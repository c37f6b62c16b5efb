#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include <nlohmann/json.hpp>

namespace zarvo::devbackend {

class BackendStore;

// The delivery drivers' routes of a tenant: the dashboard (400 while the
// driver has no attendance), the nine operations as a state machine (422 on
// a wrong JSON type, a step out of order, a wrong customer code or the last
// section of an unpaid on-site order), the wallet pages and the hand-over of
// collected cash. The caller is the bearer's user. Every change goes out as a
// "-driver-" frame on the notification channel of each driver with a part in
// the order; a sub-order taken out of its order goes out as an orphan (its
// order keys null). Kept in memory: the delivery orders are online orders
// with shipping, customer, sub-orders and payment state, which the till's
// order listing (LocationOrders) neither keeps nor serves.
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
    // One operation the desk carried out (a keyed copy it answered again is
    // not one), with the status it answered.
    struct Operation {
        QString path;
        qint64 driverId = 0;
        QString entry; // "order:1001", "sub:1043", "scan:<text>", "wallet"
        int status = 200;
    };
    // The demo drivers of tenant "demo": driver@demo.test and one without a sign-in.
    static constexpr qint64 kDemoDriver = 12;
    static constexpr qint64 kSecondDriver = 13;
    // courier@demo.test: a driver by function type, with orders of its own.
    static constexpr qint64 kCourier = 14;
    static constexpr const char* kCustomerOtp = "1234";
    static constexpr const char* kCollectToken = "COLLECT-DEMO";
    // The largest proof-of-delivery photo taken.
    static constexpr qsizetype kMaxPhotoBytes = 8 * 1024 * 1024;
    static constexpr int kWalletPageSize = 15;

    // The seeded orders of the demo driver (README's demo table).
    static constexpr qint64 kCodHome = 1001;      // cash on delivery, ready for pickup
    static constexpr qint64 kCodOnTheWay = 1002;  // cash on delivery, on the way
    static constexpr qint64 kPrepaidHome = 1003;  // paid by card, picked up
    static constexpr qint64 kOnSiteSplit = 1004;  // pay at location, three sections (one the second driver's)
    static constexpr qint64 kOnSiteUndecided = 1005;
    static constexpr qint64 kOnSiteWhole = 1006;  // no sections, processing
    static constexpr qint64 kHeldIssue = 1007;    // reported: on hold
    static constexpr qint64 kDelivered = 1008;
    static constexpr qint64 kGroupOrder = 1050;   // sections handed to the driver alone
    static constexpr qint64 kSecondDriversOrder = 2001;
    static constexpr qint64 kCourierCod = 1401;      // cash on delivery, ready for pickup
    static constexpr qint64 kCourierOnTheWay = 1402; // paid by card, on the way
    static constexpr qint64 kCourierPickedUp = 1403; // cash on delivery, picked up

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
    // An order of the driver (its sections keep their own "driver_id", the
    // driver's by default), given back as the dashboard lists it to him.
    nlohmann::json putOrder(qint64 driverId, nlohmann::json order);
    // Publishes a change of an order as the back-end would ("updated", "created", "deleted").
    void publishOrder(const QString& tenant, qint64 orderId, const QString& change);
    // The driver that holds a section completes it: every driver with a part
    // in the order hears of it.
    void completeSection(const QString& tenant, qint64 subOrderId);
    // The store moves an order to another driver: "deleted" for the one who
    // had it, "created" for the one who gets it.
    void reassignOrder(const QString& tenant, qint64 orderId, qint64 toDriver);
    // The store takes a section out of its order: an orphan frame (order
    // keys null) for the driver who held it.
    void detachSection(const QString& tenant, qint64 subOrderId);

    [[nodiscard]] const nlohmann::json& order(qint64 id) const { return m_orders.at(id); }
    [[nodiscard]] qint64 collectedHalalas(qint64 driverId) const;
    [[nodiscard]] int transactionCount(qint64 driverId) const;
    // Requests to `path` that carried an idempotency key.
    [[nodiscard]] int keyedRequests(const QString& path) const
    {
        const auto it = m_keyedRequests.find(path);
        return it == m_keyedRequests.end() ? 0 : it->second;
    }
    [[nodiscard]] const std::vector<Operation>& operations() const { return m_operations; }
    // How many carried-out operations of `path` (any status) named `entry`.
    [[nodiscard]] int operationsOn(const QString& path, const QString& entry, int status = 200) const;
    // The proof-of-delivery photo kept for a section, if one was sent.
    [[nodiscard]] std::optional<QByteArray> proofPhoto(qint64 subOrderId) const;

private:
    Answer dashboard(const QString& tenant, qint64 driver) const;
    Answer operate(const QString& tenant, qint64 driver, const QString& path, const nlohmann::json& body,
                   const QByteArray& raw, QString& entry);
    Answer wallet(const QString& host, qint64 driver, const QString& query) const;
    Answer collect(const QString& tenant, qint64 driver, const nlohmann::json& body, const QByteArray& key);
    Answer handOver(qint64 driver, const nlohmann::json& body);
    void seed();
    void emitFrame(const QString& tenant, qint64 driver, const QString& event, nlohmann::json data);
    // The order as `viewer` sees it: its sections marked his or not.
    [[nodiscard]] nlohmann::json listed(const nlohmann::json& order, qint64 viewer) const;
    [[nodiscard]] nlohmann::json listedSub(const nlohmann::json& sub, qint64 viewer) const;
    // Every driver with a part in the order: its owner and its sections' drivers.
    [[nodiscard]] std::set<qint64> driversOf(const nlohmann::json& order) const;
    void announceOrder(const QString& tenant, const nlohmann::json& order, const QString& change);
    void announceSub(const QString& tenant, const nlohmann::json& sub, const QString& change);
    [[nodiscard]] qint64 toCollect(qint64 driver) const;

    BackendStore& m_store;
    std::function<void(const Frame&)> m_publish;
    std::map<qint64, nlohmann::json> m_orders; // by id; "driver_id" (also on sections) is ours, not sent
    std::map<qint64, nlohmann::json> m_transactions; // by driver: a list, newest first
    std::map<qint64, qint64> m_collected; // cash in halalas by driver
    std::map<qint64, qint64> m_collectedByCard; // halalas by driver
    std::set<qint64> m_attended{kDemoDriver, kSecondDriver, kCourier};
    std::map<QByteArray, Answer> m_collectAnswers; // by idempotency key
    std::map<QByteArray, Answer> m_stepAnswers;    // by path and idempotency key
    std::map<QString, int> m_keyedRequests;
    std::vector<Operation> m_operations;
    std::map<qint64, QByteArray> m_photos; // by section
    QString m_linkKind;
    bool m_badEntry = false;
    int m_clockMinute = 30;
};

} // namespace zarvo::devbackend
