#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

namespace zarvo::devbackend {

class BackendStore;

// A location's stock list on tenant hosts, from the back-end's own table
// (1,200 rows with English and Arabic names for the demo tenant):
//
//   GET /api/list/stock?page=N&per_page=P&search_query=S
//     the bearer must be valid and the body's "location_id" a location of
//     the tenant; `per_page` 1–100 (15 when absent), `page` from 1, anything
//     else 422. `search_query` matches English names case-folded, Arabic names
//     as typed, SKUs and barcodes. Rows ordered by item id under
//     data.stock_list, with data.pagination ("total", "per_page",
//     "current_page", "from", "to", and "next_page_url"/"prev_page_url" on
//     the host the request came to).
class StockList {
public:
    struct Routes {
        QString listStock = QStringLiteral("/api/list/stock");
    };
    struct Answer {
        int status = 200;
        QByteArray body;
    };
    static constexpr int kRows = 1200;
    static constexpr int kDefaultPerPage = 15;
    static constexpr int kMaxPerPage = 100;

    using LocationCheck = std::function<bool(const QString& tenant, qint64 locationId)>;
    StockList(BackendStore& store, LocationCheck locationKnown);
    StockList(BackendStore& store, LocationCheck locationKnown, Routes routes);

    // None when the request is not for this route.
    [[nodiscard]] std::optional<Answer> route(const QString& host, const QString& tenant, const QString& method,
                                              const QString& path, const QString& query, const QByteArray& body,
                                              const QString& bearer) const;

    // ---- test hooks ----
    // The row of an item as the route answers it; null when there is none.
    [[nodiscard]] nlohmann::ordered_json row(const QString& tenant, qint64 itemId) const;
    // Changes an item's quantity (a stock count elsewhere).
    void setQuantity(const QString& tenant, qint64 itemId, qint64 quantity);
    [[nodiscard]] int count(const QString& tenant, const QString& search = {}) const;

private:
    void seed();
    BackendStore& m_store;
    LocationCheck m_locationKnown;
    Routes m_routes;
};

} // namespace zarvo::devbackend
