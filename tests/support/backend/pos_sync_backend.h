#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <map>
#include <optional>

#include <nlohmann/json.hpp>

struct sqlite3;

namespace zarvo::devbackend {

class BackendStore;

// The back-end's side of the till's sync: the four bootstrap datasets
// (cursor pages, "latest_sync_id", record totals), the customer search, a
// change log in which every change of a catalogue record or customer takes
// the next sync id (paged by the change feed), and the push routes for
// orders, credit notes and customers with validation, e-invoicing
// acknowledgements and idempotency keys (a repeated key repeats the first
// answer, marked "duplicate"; the number of applies is kept per key).
//
// Records are kept as JSON, in the back-end's SQLite data.
class PosSyncBackend {
public:
    struct Routes {
        QString changes = QStringLiteral("/api/pos/sync/changes");
        QString categories = QStringLiteral("/api/pos/catalog/categories");
        QString functionTypes = QStringLiteral("/api/pos/catalog/function/types");
        QString items = QStringLiteral("/api/pos/catalog/items");
        QString customers = QStringLiteral("/api/pos/catalog/customers");
        QString orders = QStringLiteral("/api/pos/sync/orders");
        QString creditNotes = QStringLiteral("/api/pos/credit/notes");
        QString pushCustomers = QStringLiteral("/api/pos/sync/customers");
    };
    // The largest page a customer search may ask for.
    static constexpr int kCustomerSearchMaxPage = 200;

    struct Answer {
        int status = 200;
        QByteArray body;
    };

    PosSyncBackend(BackendStore& store, Routes routes);

    // The answer of a sync route for a tenant's host; none for another path.
    // The caller has checked the bearer.
    [[nodiscard]] std::optional<Answer> route(const QString& tenant, const QString& method, const QString& path,
                                              const QString& query, const QByteArray& idempotencyKey,
                                              const QByteArray& body);
    [[nodiscard]] bool isSyncRoute(const QString& method, const QString& path) const;
    [[nodiscard]] bool isPushRoute(const QString& path) const;

    // Called once for every order a push stores (not for a repeated key),
    // after its commit: the tenant, the "location_id" of the request (0
    // when it has none), the idempotency key and the stored order with its
    // id. Other route families (a location's order listing) feed on it.
    using OrderStored = std::function<void(const QString& tenant, qint64 locationId, const QString& idempotencyKey,
                                           const nlohmann::json& order)>;
    void setOrderStored(OrderStored onStored) { m_orderStored = std::move(onStored); }
    // Asked before a credit note is kept (after its shape is checked, before
    // its e-invoicing block is acknowledged): an answer refuses it.
    using CreditNoteCheck = std::function<std::optional<Answer>(const QString& tenant, const nlohmann::json& item)>;
    void setCreditNoteCheck(CreditNoteCheck check) { m_creditNoteCheck = std::move(check); }
    // Called once for every order or credit note a push keeps, after its
    // commit: its kind ("order", "credit_note"), the payload item as sent and
    // whether the e-invoicing acknowledgement accepted it.
    using Kept = std::function<void(const QString& tenant, const std::string& kind, const nlohmann::json& item,
                                    bool accepted)>;
    void setKept(Kept kept) { m_kept = std::move(kept); }

    // ---- data (each write of a record logs a change) ----

    // Bulk seeding, one transaction, no change log: `categories` categories,
    // `items` items (each in one or two categories, with a picture URL),
    // `customers` customers, and the location and item function types.
    // Items already held (the demonstration's) stay as they are: the seeded
    // ones take the ids from 1 that no item holds.
    void seedCatalog(int categories, int items, int customers);
    // The three items a demonstration sale scans (README), bilingual names.
    void putDemoItems();
    void putCategory(const nlohmann::json& category);
    void putItem(const nlohmann::json& item);
    void deleteItem(qint64 id);
    void putCustomer(const nlohmann::json& customer);
    void deleteCustomer(qint64 id);
    void putFunctionType(const nlohmann::json& functionType);
    [[nodiscard]] std::optional<nlohmann::json> item(qint64 id) const;
    [[nodiscard]] std::optional<nlohmann::json> customer(qint64 id) const;
    [[nodiscard]] qint64 latestSyncId() const;

    // ---- what the pushes left ----

    [[nodiscard]] nlohmann::json orders() const; // in the order stored
    [[nodiscard]] int orderCount() const;
    [[nodiscard]] nlohmann::json creditNotes() const;
    [[nodiscard]] nlohmann::json pushedCustomers() const;
    // How many times a key's operation was applied (0 or 1 when all is well).
    [[nodiscard]] int appliesOf(const QString& idempotencyKey) const;
    [[nodiscard]] int maxApplies() const;
    // The invoice counters of a chain (by certificate fingerprint) in the
    // order the back-end took them in.
    [[nodiscard]] std::vector<qint64> acceptedIcvs(const QString& chain) const;
    // The invoice counters of a chain in the order its documents reached the
    // acknowledgement, refused or not (a repeated key does not reach it).
    [[nodiscard]] std::vector<qint64> arrivedIcvs(const QString& chain) const;
    // Every order refused because it named a customer the back-end does not
    // know: the order's uuid and the customer id it named.
    struct UnknownCustomerRefusal {
        QString orderUuid;
        qint64 customerId = 0;
    };
    [[nodiscard]] const std::vector<UnknownCustomerRefusal>& unknownCustomerRefusals() const
    {
        return m_unknownCustomerRefusals;
    }
    // Every document refused because an earlier one of its chain had not
    // arrived: the chain, the counter sent and the one expected.
    struct IcvGapRefusal {
        QString chain;
        qint64 icv = 0;
        qint64 expected = 0;
    };
    [[nodiscard]] const std::vector<IcvGapRefusal>& icvGapRefusals() const { return m_icvGapRefusals; }
    // The change-feed pages served, in order: the cursor asked from (none
    // when the request had none) and the page's "last_sync_id" (none when
    // it was left out).
    struct ServedPage {
        std::optional<qint64> after;
        std::optional<qint64> last;
    };
    [[nodiscard]] const std::vector<ServedPage>& servedPages() const { return m_servedPages; }

    // ---- scripted behaviour ----

    enum class FeedFault {
        sendTwice,      // the next page carries its first change twice, the page after repeats its last
        noLastSyncId,   // the next page has no "last_sync_id"
        errorPage       // the next page is {"status": "error", ...}
    };
    void addFeedFault(FeedFault fault) { m_feedFaults.push_back(fault); }
    // The next invoice acknowledgements: a refusal with `code` (a retryable
    // one keeps nothing, so the device sends it again), or (code empty) an
    // answer that leaves its "zatca" block out although the back-end keeps
    // it (a repeated send gets it).
    void refuseNextInvoices(int count, const QString& code, bool retryable);

private:
    Answer bootstrap(const QString& dataset, const QString& query);
    Answer changes(const QString& query);
    Answer push(const QString& tenant, const QString& path, const QByteArray& idempotencyKey, const QByteArray& body);
    std::optional<nlohmann::json> acknowledge(const nlohmann::json& zatca, bool& refusedForNow);
    void put(const char* table, const QString& entity, const nlohmann::json& record);
    void logChange(const QString& entity, qint64 id, const nlohmann::json& data);
    void exec(const char* sql) const;
    qint64 recordCount(const std::string& kind);

    sqlite3* m_db;
    // Rows of each kind, as last counted, and the state of the database
    // they were counted in (recordCount).
    std::map<std::string, qint64> m_recordCounts;
    std::pair<qint64, unsigned int> m_recordCountsTakenAt{-1, 0};
    Routes m_routes;
    std::vector<FeedFault> m_feedFaults;
    bool m_repeatLastChange = false;
    struct Refusal {
        QString code;
        bool retryable = false;
    };
    std::vector<Refusal> m_refusals;
    OrderStored m_orderStored;
    CreditNoteCheck m_creditNoteCheck;
    Kept m_kept;
    std::vector<ServedPage> m_servedPages;
    std::vector<std::pair<QString, qint64>> m_arrivals;
    std::vector<UnknownCustomerRefusal> m_unknownCustomerRefusals;
    std::vector<IcvGapRefusal> m_icvGapRefusals;
};

} // namespace zarvo::devbackend
