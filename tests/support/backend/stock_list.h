#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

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
//     the host the request came to). Rows vary as the wire does: a VAT
//     rate of 0.15, of 15 or none, an image address of "null" beside a file
//     name, a category without a name, no quantity. Filters:
//     filters[is_active][] (0 or 1), filters[type][] (1 product, 2 service)
//     and filters[category_id][], each repeatable; a value that is no
//     integer is 422.
//
//   GET /api/list/items?search_query=S&per_page=P
//     the source location's catalogue: the items this location may take
//     stock of, with the source's own quantities (0 or none for some),
//     searched as above, under data.items, every third row keyed "id"
//     instead of "item_id". Three items carry the demo barcodes
//     6281000000011, 6281000000028 and 6281000000035; 6281000000042 is one
//     item's SKU and the next item's barcode.
//
//   GET /api/stock/filter/lists
//     the item types, the categories (one without a name) and the statuses
//     0, 1, 1.
//
//   POST /api/add/stock {"item_id", "quantity"}
//     moves a whole quantity of a catalogue item from the source into this
//     location's stock in one transaction and records the addition; 403
//     without "add location stock", 422 (in both languages) for a quantity
//     that is not whole or not above 0, one above a positive source
//     quantity, or an item not in the catalogue.
class StockList {
public:
    struct Routes {
        QString listStock = QStringLiteral("/api/list/stock");
        QString listItems = QStringLiteral("/api/list/items");
        QString filterLists = QStringLiteral("/api/stock/filter/lists");
        QString addStock = QStringLiteral("/api/add/stock");
    };
    // Answers a test scripts in place of the right ones.
    struct Faults {
        // The catalogue's next-page link names another host.
        bool foreignNextPage = false;
        // The catalogue's next-page link is plain http on the right host.
        bool insecureNextPage = false;
    };
    // One addition as the back-end recorded it.
    struct Addition {
        QString tenant;
        qint64 locationId = 0;
        qint64 itemId = 0;
        qint64 quantity = 0;
        qint64 userId = 0;
    };
    struct Answer {
        int status = 200;
        QByteArray body;
    };
    static constexpr int kRows = 1200;
    static constexpr int kDefaultPerPage = 15;
    static constexpr int kMaxPerPage = 100;

    using LocationCheck = std::function<bool(const QString& tenant, qint64 locationId)>;
    // Whether the bearer holds a permission (by its wire name) in the tenant.
    using PermissionCheck = std::function<bool(const QString& bearer, const QString& tenant, const QString& permission)>;
    StockList(BackendStore& store, LocationCheck locationKnown);
    StockList(BackendStore& store, LocationCheck locationKnown, Routes routes);

    // None when the request is not for this route.
    [[nodiscard]] std::optional<Answer> route(const QString& host, const QString& tenant, const QString& method,
                                              const QString& path, const QString& query, const QByteArray& body,
                                              const QString& bearer);

    void setPermissionCheck(PermissionCheck check) { m_holdsPermission = std::move(check); }

    // ---- test hooks ----
    void setFaults(Faults faults) { m_faults = faults; }
    // The source's quantity of a catalogue item; none when it has none (or
    // the item is not in the catalogue).
    [[nodiscard]] std::optional<qint64> sourceQuantity(const QString& tenant, qint64 itemId) const;
    void setSourceQuantity(const QString& tenant, qint64 itemId, std::optional<qint64> quantity);
    // Every addition recorded, oldest first.
    [[nodiscard]] std::vector<Addition> additions() const;
    // The same as one line of JSON (the control socket's answer).
    [[nodiscard]] QString additionsText() const;
    // The row of an item as the route answers it; null when there is none.
    [[nodiscard]] nlohmann::ordered_json row(const QString& tenant, qint64 itemId) const;
    // Changes an item's quantity (a stock count elsewhere).
    void setQuantity(const QString& tenant, qint64 itemId, qint64 quantity);
    [[nodiscard]] int count(const QString& tenant, const QString& search = {}) const;

private:
    void seed();
    void seedCatalogue();
    [[nodiscard]] std::optional<qint64> locationOf(const QByteArray& body) const;
    [[nodiscard]] Answer listStock(const QString& host, const QString& tenant, const QString& path,
                                   const QString& query) const;
    [[nodiscard]] Answer listItems(const QString& host, const QString& tenant, const QString& path,
                                   const QString& query) const;
    [[nodiscard]] Answer filterLists() const;
    [[nodiscard]] Answer addStock(const QString& tenant, qint64 locationId, const QByteArray& body,
                                  const QString& bearer);
    BackendStore& m_store;
    LocationCheck m_locationKnown;
    PermissionCheck m_holdsPermission;
    Routes m_routes;
    Faults m_faults;
};

} // namespace zarvo::devbackend
