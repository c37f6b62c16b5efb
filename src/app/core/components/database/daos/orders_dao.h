#pragma once

#include "core/components/database/daos/dao.h"
#include "core/components/database/tables/pos/customers_table.h"
#include "core/components/database/tables/pos/order_items_table.h"
#include "core/components/database/tables/pos/order_tenders_table.h"
#include "core/components/database/tables/pos/orders_table.h"
#include "core/components/database/tables/sync/outbox_ops_table.h"
#include "core/components/database/typed/watched_query.h"
#include "core/helpers/money/halalas.h"
#include "core/sync/domain/draft_cleanup.h"

#include <QStringList>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include <qcoro/qcorotask.h>

namespace zarvo {

// A sale write that cannot be done as asked; nothing of it is written.
class OrderWriteException : public std::runtime_error {
public:
    explicit OrderWriteException(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// "DraftCleanup.deleted" …
QString toString(DraftCleanup cleanup);

struct DraftWithTenders {
    Order order;
    std::vector<OrderTender> tenders;
};

struct LoadedDraft {
    std::vector<OrderItem> items;
    Order order;
    std::vector<OrderTender> tenders;
};

struct OrderWithCustomer {
    // None when no customer row matches the order's customer id.
    std::optional<Customer> customer;
    Order order;

    friend bool operator==(const OrderWithCustomer&, const OrderWithCustomer&) = default;
};

struct OrderLine {
    // The catalogue item's stored name; none when the line names no item on the device.
    std::optional<QString> catalogName;
    OrderItem orderItem;

    friend bool operator==(const OrderLine&, const OrderLine&) = default;
};

// ---- till-session report figures: halalas, each stored riyal value
// converted once and summed exactly ----

struct SessionOrderTotals {
    // Subtotals less discounts.
    Halalas base;
    Halalas total;
    Halalas vat;

    friend bool operator==(const SessionOrderTotals&, const SessionOrderTotals&) = default;
};

// One order at one VAT rate.
struct SessionTaxBucket {
    Halalas net;
    qint64 orderId = 0;
    // Percent, as stored (0 for lines without a rate).
    double rate = 0;
    Halalas vat;

    friend bool operator==(const SessionTaxBucket&, const SessionTaxBucket&) = default;
};

struct SessionDiscountSummary {
    // Discounted lines, not orders.
    qint64 count = 0;
    Halalas total;

    friend bool operator==(const SessionDiscountSummary&, const SessionDiscountSummary&) = default;
};

struct TenderLine {
    std::optional<QString> cardScheme;
    // The method, with the card scheme in parentheses when there is one ("card (MADA)").
    QString method;
    Halalas total;

    friend bool operator==(const TenderLine&, const TenderLine&) = default;
};

// The columns of an order line that the session's report reads, amounts in
// halalas (none where the stored amount is empty).
struct SoldLine {
    qint64 id = 0;
    std::optional<qint64> orderId;
    std::optional<qint64> itemId;
    std::optional<QString> name;
    qint64 quantity = 0;
    std::optional<Halalas> subtotal;
    std::optional<Halalas> discountAmount;
    std::optional<Halalas> rowTotal;
    std::optional<Halalas> rowTotalInclTax;
    std::optional<QString> standardCode;

    friend bool operator==(const SoldLine&, const SoldLine&) = default;
};

struct SoldItem {
    std::optional<QString> catalogName;
    QStringList categoryNames;
    SoldLine item;
    std::optional<QString> sku;

    friend bool operator==(const SoldItem&, const SoldItem&) = default;
};

// Tender totals by method, in the order each method first appears.
using TenderTotals = std::vector<std::pair<QString, Halalas>>;

// The till's own orders: drafts whose tenders are being collected, completed
// sales with the outbox operation that pushes them, the tender (card-charge)
// journal, orders from the back-end, the streams of the order screens, and
// the figures of a till session.
class OrdersDao : public Dao {
public:
    explicit OrdersDao(AppDatabase& database) : Dao(database) {}
    [[nodiscard]] OrdersDao on(SqlExecutor& executor) const { return OrdersDao(database(), executor); }

    // ---- writes (each one transaction) ----

    // The draft (its id, "draft-" uuid and status from the caller) with its
    // tenders and items; the new order id.
    QCoro::Task<qint64> createDraftOrder(OrdersCompanion order, std::vector<OrderItemsCompanion> items,
                                         std::vector<OrderTendersCompanion> tenders);
    // Rewrites the draft's columns, tenders and items.
    QCoro::Task<void> refreshDraftOrder(qint64 draftId, OrdersCompanion order, std::vector<OrderItemsCompanion> items,
                                        std::vector<OrderTendersCompanion> tenders);
    // A sale in one step, with its outbox operation; the new order id. No
    // stock quantity changes.
    QCoro::Task<qint64> createOrderWithStockUpdate(OrdersCompanion order, std::vector<OrderItemsCompanion> items,
                                                   std::vector<OrderTendersCompanion> tenders, OutboxOpsCompanion outbox);
    // Turns the draft into the completed sale once: a sale already completed
    // under the outbox operation's idempotency key makes this a no-op. An
    // empty tender list keeps the stored tenders. Throws
    // OrderWriteException, writing nothing, when the outbox operation has no
    // idempotency key or no order has the draft id.
    QCoro::Task<void> finalizeDraftOrder(qint64 draftId, OrdersCompanion order,
                                         std::vector<OrderTendersCompanion> tenders, OutboxOpsCompanion outbox);
    // Deletes a draft that holds no charged tender, with its items and tenders.
    QCoro::Task<DraftCleanup> deleteDraftIfUntouched(qint64 draftId);
    // An order as the back-end sent it: inserted, or the row with its id
    // updated with the given columns. The row id.
    QCoro::Task<qint64> upsertRemoteOrder(OrdersCompanion order);

    // ---- tender journal ----

    QCoro::Task<qint64> markTenderPending(QString intentUuid);
    QCoro::Task<qint64> recordTenderOutcome(QString intentUuid, QString status);
    QCoro::Task<std::optional<QString>> tenderStatusFor(QString intentUuid);

    // ---- drafts left behind ----

    QCoro::Task<std::optional<LoadedDraft>> loadDraft(qint64 draftId);
    QCoro::Task<std::vector<DraftWithTenders>> findDrafts();
    // Drafts holding a tender in the charge set (approved, pending, atRisk,
    // failed — any letter case).
    [[nodiscard]] Watch<qint64> watchHeldSaleCount();

    // ---- streams of the order screens ----

    // Every order, newest first (orders without a creation time last).
    [[nodiscard]] Watch<std::vector<OrderWithCustomer>> watchAllOrders();
    [[nodiscard]] Watch<std::optional<OrderWithCustomer>> watchOrderWithCustomer(qint64 orderId);
    [[nodiscard]] Watch<std::vector<OrderLine>> watchOrderItems(qint64 orderId);
    [[nodiscard]] Watch<std::vector<OrderTender>> watchOrderTenders(qint64 orderId);

    // ---- till-session figures (completed orders of the session; tenders
    // "approved" or "idle", compared exactly) ----

    QCoro::Task<TenderTotals> getTenderTotalsByMethod(qint64 posSessionId);
    QCoro::Task<std::vector<TenderLine>> getDetailedTenderBreakdown(qint64 posSessionId);
    QCoro::Task<SessionOrderTotals> getSessionOrderTotals(qint64 posSessionId);
    // Highest rate first.
    QCoro::Task<std::vector<SessionTaxBucket>> getSessionTaxBuckets(qint64 posSessionId);
    QCoro::Task<SessionDiscountSummary> getSessionDiscountSummary(qint64 posSessionId);
    // One per order line, with the catalogue name, SKU and category names of
    // its item; four statements however long the session (more only when
    // its id lists exceed SQLite's limit on bound values). Only the line
    // columns the report reads are read: a month-long session's lines carry
    // their item snapshots, which nothing here needs.
    QCoro::Task<std::vector<SoldItem>> getSessionItemsWithCategories(qint64 posSessionId);

    // Whether a tender status counts as a charge.
    [[nodiscard]] static bool isCharge(const QString& tenderStatus);

private:
    OrdersDao(AppDatabase& database, SqlExecutor& executor) : Dao(database, executor) {}
};

} // namespace zarvo
