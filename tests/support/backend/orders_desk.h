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

// The location's order desk: orders and sub-orders with their lines, the
// order listing (grouped or flat layout, cursors that stay put when orders
// arrive, search, status and list filters, counts), the order detail and the
// twelve order operations, each checked against the order's status (and the
// completion code and tenders) and answered with the changed order; every
// change moves `updated_at` and is announced as a realtime frame. Also the
// drivers of a location with their order counts, the receiving locations,
// the tenant's catalogue (categories and items with modifier groups), the
// location's orders configuration and the two web addresses. A request for a
// location needs a token that grants that location. Kept in memory per tenant
// and location.
class OrdersDesk {
public:
    using Ordered = nlohmann::ordered_json;
    struct Answer {
        int status = 200;
        QByteArray body;
    };
    // A realtime frame: the feature type's event and the frame's data.
    struct Frame {
        QString tenant;
        qint64 locationId = 0;
        QString event;
        Ordered data;
    };
    // What the listing and the operations were asked, as the desk read it.
    struct Seen {
        QString method;
        QString path;
        std::map<QString, std::vector<QString>> query; // decoded names, every value
        Ordered body;
    };
    // Scripted misbehaviour of the desk itself (the transport's faults are
    // the back-end's Fault list).
    struct Quirks {
        bool flatLayout = false;       // the listing's flat layout instead of the grouped one
        bool omitMessage = false;      // operation answers without "message"
        std::optional<QString> driversNextHost; // next-page links on another host
        std::optional<QString> webUrlScheme;    // "http", "file", … instead of https
        bool idsAsText = false;        // order ids written as texts
        bool configNested = false;     // the configuration under "data" as an object
        QString subOrderPolicy = QStringLiteral("optional"); // the configuration's on-site "sub_orders"
        std::optional<int> webUrlStatus;        // 401, 404, 429 … instead of the address
        bool webUrlEmpty = false;               // an empty "web_url"
        std::optional<QString> webUrlHost;      // an address on another host
        std::optional<QString> driverFieldUrl;  // a "Driver" filter field whose options come from there
    };
    // An operation the desk carried out.
    struct Accepted {
        QString path;
        qint64 id = 0;
        Ordered body;
    };

    explicit OrdersDesk(BackendStore& store);

    // The desk's answer for a tenant; none for a path it does not serve.
    [[nodiscard]] std::optional<Answer> route(const QString& tenant, const QString& host, const QString& method,
                                              const QString& path, const QString& query, const QByteArray& body,
                                              const QString& bearer);

    // Fills a location with `orders` orders and `subOrders` sub-orders in
    // every status and fulfilment, Arabic names and modifiers, oldest first.
    void seed(const QString& tenant, qint64 locationId, int orders, int subOrders);
    // Adds a new pending order (as a customer would), announced as created;
    // `payment` ("Pay At Location" …) in place of the one its id gives.
    Ordered placeOrder(const QString& tenant, qint64 locationId, const QString& status = QStringLiteral("pending"),
                       const QString& payment = {});
    // Re-announces an order as it stands, or a frame as given (out of order,
    // duplicated, older than an answer).
    void announce(const QString& tenant, qint64 locationId, const QString& event, Ordered data);
    // The stored order or sub-order.
    [[nodiscard]] std::optional<Ordered> order(const QString& tenant, qint64 locationId, const QString& type,
                                               qint64 id) const;
    // The ids of a location's orders of a type ("order", "sub_order") in a status, newest first.
    [[nodiscard]] std::vector<qint64> ids(const QString& tenant, qint64 locationId, const QString& type,
                                          const QString& status = {}) const;

    // One change as a busy location makes them: the oldest open order moves
    // on a step (pending → processing → ready for pickup → complete), and
    // every fourth step a new order arrives. Announced like any change.
    void trafficStep(const QString& tenant, qint64 locationId);

    // Whether a bearer token may act for a location (besides the grants below).
    void setGrantCheck(std::function<bool(const QString& bearer, const QString& tenant, qint64 locationId)> check)
    {
        m_grantCheck = std::move(check);
    }
    void grantLocation(const QString& token, qint64 locationId) { m_grants[token].insert(locationId); }
    // Whether a bearer token's user may change orders in the tenant (edit
    // items, cancel, split, assign a driver); without one every user may.
    void setChangeRightCheck(std::function<bool(const QString& bearer, const QString& tenant)> check)
    {
        m_changeRightCheck = std::move(check);
    }
    [[nodiscard]] bool grantsLocation(const QString& bearer, const QString& tenant, qint64 locationId) const;
    // The catalogue's size (categories, items); 12 and 60 at first.
    void setCatalog(int categories, int items)
    {
        m_catalogCategories = categories;
        m_catalogItems = items;
    }
    [[nodiscard]] const std::vector<Accepted>& accepted() const { return m_accepted; }

    void setPublisher(std::function<void(const Frame&)> publish) { m_publish = std::move(publish); }
    Quirks& quirks() { return m_quirks; }
    [[nodiscard]] const std::vector<Seen>& seen() const { return m_seen; }
    [[nodiscard]] const std::vector<Frame>& frames() const { return m_frames; }
    // The completion code of an order (as the customer received it).
    [[nodiscard]] QString otpOf(const QString& tenant, qint64 locationId, qint64 orderId) const;

    static constexpr qint64 kFirstDriverId = 500;
    // Drivers of every location, 15 a page, found by name, phone or id.
    static constexpr int kDriverCount = 44;

private:
    struct Location {
        std::map<qint64, Ordered> orders;    // by id
        std::map<qint64, Ordered> subOrders; // by id
        qint64 nextOrderId = 1000;
        qint64 nextSubId = 1;
        qint64 clock = 0; // seconds after the seed's epoch, moved by every change
    };

    Location& location(const QString& tenant, qint64 locationId);
    const Location* findLocation(const QString& tenant, qint64 locationId) const;
    Ordered newOrder(Location& place, qint64 id, const QString& status, int variant);
    Ordered newSubOrder(Location& place, qint64 id, const Ordered& parent, const QString& status, int variant);
    void touch(Location& place, Ordered& order);
    Answer listing(Location& place, const Seen& seen);
    Answer detail(Location& place, const Seen& seen);
    Answer operate(const QString& tenant, qint64 locationId, Location& place, const QString& path, const Seen& seen);
    Answer drivers(const QString& host, const Seen& seen);
    Answer driverCounts(const Location& place, const Seen& seen);
    Answer receivingLocations(const Seen& seen);
    Answer catalogItems(const Seen& seen);
    Answer catalogCategories(const Seen& seen);
    Answer config();
    Answer webUrl(const QString& host, const QString& what);

    Ordered counts(const Location& place, bool sub) const;
    void publish(const QString& tenant, qint64 locationId, const QString& event, Ordered data);
    Ordered withIds(Ordered order) const;

    BackendStore& m_store;
    std::map<QString, Location> m_locations; // "tenant/location"
    std::function<void(const Frame&)> m_publish;
    std::vector<Seen> m_seen;
    std::vector<Frame> m_frames;
    Quirks m_quirks;
    std::function<bool(const QString&, const QString&, qint64)> m_grantCheck;
    std::function<bool(const QString&, const QString&)> m_changeRightCheck;
    std::map<QString, std::set<qint64>> m_grants;
    int m_catalogCategories = 12;
    int m_catalogItems = 60;
    std::vector<Accepted> m_accepted;
    int m_trafficSteps = 0;
};

} // namespace zarvo::devbackend
