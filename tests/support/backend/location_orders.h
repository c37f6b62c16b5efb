#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <functional>
#include <optional>

#include <nlohmann/json.hpp>

namespace zarvo::devbackend {

class BackendStore;

// The back-end's orders sold at tills, per tenant and location, as the
// location's orders route lists them (with its search and filters, newest
// first, 20 a page). Filled by the sync routes' order push, which stores
// each idempotency key's order once.
class LocationOrders {
public:
    struct Routes {
        QString list = QStringLiteral("/api/location/orders/v3");
    };
    struct Answer {
        int status = 200;
        QByteArray body;
    };

    LocationOrders(BackendStore& store, Routes routes);

    // The answer of the listing for a tenant; none for another path. The
    // bearer must be valid and granted the location the request names.
    [[nodiscard]] std::optional<Answer> route(const QString& tenant, const QString& method, const QString& path,
                                              const QString& query, const QByteArray& body, const QString& bearer);

    // Stores an order as the listing serves it, given the next id when it
    // has none: what a push left (see listingOf), or a scripted record with
    // faults of its own.
    void putOrder(const QString& tenant, qint64 locationId, nlohmann::json order);
    // An order as the order push stored it, in the listing's shape.
    [[nodiscard]] static nlohmann::json listingOf(const nlohmann::json& pushed);
    // The orders stored for a location, oldest first.
    [[nodiscard]] nlohmann::json orders(const QString& tenant, qint64 locationId);
    // Lets a token read a location's orders.
    void grantLocation(const QString& token, qint64 locationId);
    [[nodiscard]] bool grantsLocation(const QString& token, qint64 locationId) const;
    // Whether a bearer reads a tenant's location besides the grants a test
    // made: the location token of a device bound there.
    using GrantCheck = std::function<bool(const QString& bearer, const QString& tenant, qint64 locationId)>;
    void setGrantCheck(GrantCheck check) { m_grantCheck = std::move(check); }
    // The demonstration's orders sold at another till of the location (its
    // own device tag), `count` of them over the days before `today`, newest
    // last; nothing when the location has orders already.
    void seedDemo(const QString& tenant, qint64 locationId, const QString& locationCode, const QDate& today,
                  int count = 25);

private:
    [[nodiscard]] nlohmann::json load(const QString& key, nlohmann::json fallback) const;
    void save(const QString& key, const nlohmann::json& value);
    // The key of a location's orders, each stored as a row of its own.
    QString ordersKey(const QString& tenant, qint64 locationId);

    BackendStore& m_store;
    Routes m_routes;
    GrantCheck m_grantCheck;
};

} // namespace zarvo::devbackend
