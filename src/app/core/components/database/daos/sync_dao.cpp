/*
 * Keeps the outbox of operations to send to the back-end, the mapping from local to back-end ids,
 * the pull cursor, and the progress of the first download. An operation is read by
 * getPendingOps(), set to sending, and then either deleted on success or marked failed with a
 * later retry time. Signed orders and credit notes have a further order within their unit, by
 * series and then counter, and the last group of queries reports what still waits, what was
 * refused and what holds up closing a session. The watches name the tables whose changes concern
 * them.
 */
#include "core/components/database/daos/sync_dao.h"

#include "core/components/database/app_database.h"
#include "core/components/database/daos/dao_sql.h"
#include "core/components/database/tables/pos/customers_table.h"
#include "core/components/database/tables/sync/bootstrap_state_table.h"
#include "core/components/database/tables/sync/dataset_sync_progress_table.h"
#include "core/components/database/tables/sync/id_map_table.h"
#include "core/components/database/tables/sync/outbox_ops_table.h"
#include "core/components/database/tables/sync/sync_state_table.h"

#include <algorithm>

namespace zarvo {

namespace {

using db::SqlValue;
using db::Statement;

// Has to agree with kUnreachablePrefix, which markFailed() puts before the error text.
// wakeUnreachable() and the order invoice query recognise such a failure by this text alone.
const QString kUnreachablePattern = QStringLiteral("unreachable: %");

// The queued operation of a signed document: an order or credit note send
// not yet taken by the back-end, whose idempotency key is the document's
// order uuid. Every query over signed documents starts from the outbox (a
// few rows) and reaches documents through their order-uuid index: CROSS JOIN
// fixes the outbox as the outer loop, and the unary + on unit_key keeps
// SQLite off the (unit, series, icv) key, which would walk a unit's whole
// chain of earlier documents for every queued send.
#define ZARVO_QUEUED_SIGNED_OPS                                                                                  \
    "o.type IN ('order', 'credit_note') AND o.status IN ('pending', 'failed', 'sending')"

// Documents of one unit before (series, icv) that wait for the back-end.
const QString kEarlierWaitingSql = QStringLiteral(
    "SELECT EXISTS (SELECT 1 FROM outbox_ops o CROSS JOIN zatca_documents d "
    "LEFT JOIN zatca_document_acks a ON a.invoice_uuid = d.invoice_uuid "
    "WHERE d.order_uuid = o.idempotency_key AND " ZARVO_QUEUED_SIGNED_OPS " "
    "AND +d.unit_key = ?1 AND (d.icv_series < ?2 OR (d.icv_series = ?2 AND d.icv < ?3)) "
    "AND (a.accepted IS NULL OR a.accepted = 0)) AS earlier");

// Both read the kept set of unsent signed documents (unsent_signed_sales.h):
// a count over it, not a join of every queued send.
const QString kCountUnsentSql =
    QStringLiteral("SELECT COUNT(*) AS count FROM unsent_signed_sales WHERE unit_key = ?");

// Three scalar subqueries, so there is one row even when nothing is unsent: count 0, oldest null,
// answered 0.
const QString kUnsentSummarySql = QStringLiteral(
    "SELECT (SELECT COUNT(*) FROM unsent_signed_sales) AS count, "
    "(SELECT MIN(issued_at_utc) FROM unsent_signed_sales) AS oldest, "
    "EXISTS (SELECT 1 FROM unsent_signed_sales WHERE answered = 1) AS answered");

// Every waiting document gets its place in its unit's waiting chain; a
// refusal is listed only at place 1 (nothing earlier still waits) and only
// when its order or return is on the device.
const QString kRefusedSql = QStringLiteral(
    "WITH waiting AS ("
    "  SELECT o.type AS op_type, o.entity_id, d.unit_key, d.icv_series, d.icv, d.invoice_number, "
    "         a.accepted, a.code, a.message "
    "  FROM outbox_ops o CROSS JOIN zatca_documents d "
    "  LEFT JOIN zatca_document_acks a ON a.invoice_uuid = d.invoice_uuid "
    "  WHERE d.order_uuid = o.idempotency_key AND " ZARVO_QUEUED_SIGNED_OPS " "
    "  AND (a.accepted IS NULL OR a.accepted = 0)"
    "), placed AS ("
    "  SELECT w.*, ROW_NUMBER() OVER (PARTITION BY w.unit_key ORDER BY w.icv_series, w.icv) AS place "
    "  FROM waiting w"
    ") "
    "SELECT CASE WHEN p.op_type = 'order' THEN sale.id "
    "       ELSE COALESCE((SELECT sold.id FROM orders sold WHERE sold.uuid = ret.order_uuid), 0) END AS order_id, "
    "       p.invoice_number, p.code, p.message "
    "FROM placed p "
    "LEFT JOIN orders sale ON p.op_type = 'order' AND sale.id = CAST(p.entity_id AS INTEGER) "
    "     AND CAST(sale.id AS TEXT) = p.entity_id "
    "LEFT JOIN pos_returns ret ON p.op_type = 'credit_note' AND ret.id = CAST(p.entity_id AS INTEGER) "
    "     AND CAST(ret.id AS TEXT) = p.entity_id "
    "WHERE p.place = 1 AND p.accepted = 0 AND p.code IS NOT NULL "
    "  AND (sale.id IS NOT NULL OR ret.id IS NOT NULL) "
    "ORDER BY p.unit_key, p.icv_series, p.icv");

// Starts from the newest invoice document of the order; other document types, such as a credit
// note, are filtered out. The answer and the outbox row are left joined, so an invoice that is
// already taken still shows, with a null outbox status and 0 attempts. held_by is the first
// document of the same unit that precedes this one and still waits: if 5 is accepted, 6 waits and
// 7 is asked for, it holds the number of 6.
const QString kOrderInvoiceSql = QStringLiteral(
    "SELECT d.invoice_number, d.icv, d.invoice_uuid, d.issued_at_utc, a.accepted, a.code, a.message, "
    "       a.reporting_status, o.status AS outbox_status, COALESCE(o.attempts, 0) AS attempts, "
    "       o.next_retry_at, COALESCE(o.last_error LIKE ?2, 0) AS unreachable, "
    "       (SELECT e.invoice_number FROM outbox_ops eo CROSS JOIN zatca_documents e "
    "        LEFT JOIN zatca_document_acks ea ON ea.invoice_uuid = e.invoice_uuid "
    "        WHERE e.order_uuid = eo.idempotency_key "
    "          AND eo.type IN ('order', 'credit_note') AND eo.status IN ('pending', 'failed', 'sending') "
    "          AND +e.unit_key = d.unit_key "
    "          AND (e.icv_series < d.icv_series OR (e.icv_series = d.icv_series AND e.icv < d.icv)) "
    "          AND (ea.accepted IS NULL OR ea.accepted = 0) "
    "        ORDER BY e.icv_series, e.icv LIMIT 1) AS held_by "
    "FROM (SELECT id, unit_key, icv_series, icv, invoice_number, invoice_uuid, issued_at_utc, order_uuid "
    "      FROM zatca_documents WHERE order_uuid = ?1 "
    "      AND document_type IN ('simplified_invoice', 'tax_invoice') ORDER BY id DESC LIMIT 1) d "
    "LEFT JOIN zatca_document_acks a ON a.invoice_uuid = d.invoice_uuid "
    "LEFT JOIN outbox_ops o ON o.idempotency_key = d.order_uuid AND o.type = 'order'");

// Entity ids are decimal text; the join goes through the integer key and
// then checks the text, so "007" never stands for order 7.
const QString kBlockingCloseSql = QStringLiteral(
    "SELECT "
    " (SELECT COUNT(*) FROM outbox_ops o CROSS JOIN orders sale "
    "  WHERE o.type = 'order' AND o.status IN ('pending', 'failed', 'sending') "
    "    AND sale.id = CAST(o.entity_id AS INTEGER) AND CAST(sale.id AS TEXT) = o.entity_id "
    "    AND (sale.pos_session_id = ?1 "
    "         OR EXISTS (SELECT 1 FROM zatca_documents d WHERE d.order_uuid = sale.uuid))) "
    "+ (SELECT COUNT(*) FROM outbox_ops o CROSS JOIN pos_returns ret "
    "  WHERE o.type = 'credit_note' AND o.status IN ('pending', 'failed', 'sending') "
    "    AND ret.id = CAST(o.entity_id AS INTEGER) AND CAST(ret.id AS TEXT) = o.entity_id "
    "    AND ret.pos_session_id = ?1) AS blocking");

#undef ZARVO_QUEUED_SIGNED_OPS

// An empty result, a null and a column that does not hold a number to read all come down to what
// the caller sees as 0, so the counting queries need no case of their own for nothing found.
qint64 integerAt(const db::QueryResult& result, const QString& column)
{
    return result.isEmpty() ? 0 : db::read<qint64>(result.row(0).value(column)).value_or(0);
}

} // namespace

OutboxOpMissingException::OutboxOpMissingException(qint64 id)
    : std::runtime_error("No outbox operation with id " + std::to_string(id))
{
}

// ---- outbox queue ----

qint64 SyncDao::retryDelaySeconds(qint64 attempts)
{
    // The count is the one before the current failure: 0 attempts give 2 seconds, 1 gives 4, 3
    // gives 16, and 8 or more give 512, subject to the maximum below. Clamping the exponent also
    // keeps the shift in range however large the count grows.
    const qint64 exponent = std::clamp<qint64>(attempts + 1, 1, 9);
    return std::clamp<qint64>(qint64(1) << exponent, 1, kMaxRetryDelaySeconds);
}

// Operations marked sending are not selected, so one that is under way is not handed out a second
// time. Pending and failed ones both wait for their next_retry_at.
QCoro::Task<std::vector<OutboxOp>> SyncDao::getPendingOps(QSet<qint64> skip)
{
    QString sql = QStringLiteral("SELECT * FROM outbox_ops WHERE status IN ('pending', 'failed') AND next_retry_at <= ?");
    db::SqlArgs args{dao::now()};
    if (!skip.isEmpty()) {
        // The ids travel as one JSON array in a single parameter, so the statement does not grow
        // with the set. Arguments are pushed in the order of the placeholders: time, skipped ids,
        // limit.
        sql += QStringLiteral(" AND id NOT IN (SELECT value FROM json_each(?))");
        args.push_back(dao::jsonArrayOf(skip.values()));
    }
    // Lower priority numbers come first, then older operations. The id settles ties between
    // operations created at the same moment, which keeps the order stable from one call to the
    // next.
    sql += QStringLiteral(" ORDER BY priority ASC, created_at ASC, id ASC LIMIT ?");
    args.emplace_back(kPendingBatch);
    co_return co_await executor().selectRows<OutboxOp>(Statement(sql, std::move(args)));
}

// Only the status changes. The attempt count and retry time stay, so markFailed() can still work
// from them and recoverStuckOps() can put the operation back with both intact.
QCoro::Task<qint64> SyncDao::markSending(qint64 id)
{
    OutboxOpsCompanion changes;
    changes.status = QStringLiteral("sending");
    co_return co_await executor().update(changes, QStringLiteral("id = ?"), {id});
}

// Success has no status of its own: the row is deleted, and with it the operation leaves every
// query that starts from the outbox.
QCoro::Task<qint64> SyncDao::markAcked(qint64 id)
{
    co_return co_await executor().deleteWhere<OutboxOp>(QStringLiteral("id = ?"), {id});
}

QCoro::Task<void> SyncDao::markFailed(qint64 id, QString error, bool unreachable)
{
    // The stored row is needed because both the new attempt count and the delay are worked out
    // from the old count.
    const std::optional<OutboxOp> op =
        co_await executor().selectFirst<OutboxOp>(Statement(QStringLiteral("SELECT * FROM outbox_ops WHERE id = ?"), {id}));
    if (!op) {
        throw OutboxOpMissingException(id);
    }
    OutboxOpsCompanion changes;
    changes.status = QStringLiteral("failed");
    changes.attempts = op->attempts + 1;
    // Uses the count from before this failure. A first failure stores attempts 1 and waits 2
    // seconds, the second stores 2 and waits 4.
    changes.nextRetryAt = clock().now().addSecs(retryDelaySeconds(op->attempts));
    // The prefix is the only mark that sets this kind of failure apart, as the status is "failed"
    // in both cases.
    if (unreachable) {
        error.prepend(QLatin1String(kUnreachablePrefix));
    }
    changes.lastError = std::move(error);
    co_await executor().update(changes, QStringLiteral("id = ?"), {id});
}

// An operation still at sending after an interrupted run would be passed over by getPendingOps()
// for good. This resets every such row, so it belongs before sending starts: called during a send,
// it would release the operation under way to be sent again.
QCoro::Task<qint64> SyncDao::recoverStuckOps()
{
    const db::ExecuteResult result = co_await executor().execute(
        Statement(QStringLiteral("UPDATE outbox_ops SET status = 'pending' WHERE status = 'sending'")));
    co_return result.changes;
}

// Attempts are not reset, so if the back-end is still out of reach the next delay continues from
// the stored count. Failures of another kind keep their retry time.
QCoro::Task<qint64> SyncDao::wakeUnreachable()
{
    const db::ExecuteResult result = co_await executor().execute(Statement(
        QStringLiteral("UPDATE outbox_ops SET next_retry_at = ? WHERE status = 'failed' AND last_error LIKE ?"),
        {dao::now(), kUnreachablePattern}));
    co_return result.changes;
}

// Operations that are already due are left alone, so the number returned is that of the operations
// actually brought forward. The same instant serves as new value and as limit.
QCoro::Task<qint64> SyncDao::makeAllDue()
{
    const db::SqlValue now = dao::now();
    const db::ExecuteResult result = co_await executor().execute(Statement(
        QStringLiteral("UPDATE outbox_ops SET next_retry_at = ? WHERE status IN ('pending', 'failed') AND next_retry_at > ?"),
        {now, now}));
    co_return result.changes;
}

// Gives queued operations the mapping row they lack. OR IGNORE skips a row that conflicts with one
// already there, so a known back-end id is not overwritten. Operations at sending are not read, so
// recoverStuckOps() has to come first for those to be covered.
QCoro::Task<void> SyncDao::recoverMissingIdMappings()
{
    co_await executor().execute(Statement(QStringLiteral(
        "INSERT OR IGNORE INTO id_map (entity_type, local_id, created_at) "
        "SELECT type, entity_id, ? FROM outbox_ops WHERE status IN ('pending', 'failed') ORDER BY id"),
        {dao::now()}));
}

// ---- id mapping ----

QCoro::Task<void> SyncDao::insertIdMapping(QString entityType, QString localId)
{
    // No back-end id is set here; the mapping stays unresolved until setBackendId() fills it in.
    // If the mapping already exists, the insert is ignored and the existing row stays.
    IdMapCompanion row = IdMapCompanion::insert(std::move(entityType), std::move(localId));
    row.createdAt = clock().now();
    co_await executor().insertOrIgnore(row);
}

// None has two causes that the caller cannot tell apart: there is no mapping, or there is one
// whose back-end id is still null.
QCoro::Task<std::optional<QString>> SyncDao::getBackendId(QString entityType, QString localId)
{
    const db::QueryResult result = co_await executor().select(Statement(
        QStringLiteral("SELECT backend_id FROM id_map WHERE entity_type = ? AND local_id = ? LIMIT 1"),
        {entityType, localId}));
    if (result.isEmpty()) {
        co_return std::nullopt;
    }
    co_return db::read<QString>(result.row(0).value(QStringLiteral("backend_id")));
}

// An update without an insert: when no mapping exists for the pair, nothing is stored.
// insertIdMapping() or recoverMissingIdMappings() has to have run before.
QCoro::Task<void> SyncDao::setBackendId(QString entityType, QString localId, QString backendId)
{
    IdMapCompanion changes;
    changes.backendId = std::move(backendId);
    co_await executor().update(changes, QStringLiteral("entity_type = ? AND local_id = ?"), {entityType, localId});
}

// Resolved means that the back-end id is known. A mapping row without one does not count.
QCoro::Task<bool> SyncDao::isDependencyResolved(QString entityType, QString localId)
{
    const std::optional<QString> backendId = co_await getBackendId(std::move(entityType), std::move(localId));
    co_return backendId.has_value();
}

// ---- pull cursor and push time ----

QCoro::Task<void> SyncDao::updateCursor(std::optional<QString> cursor)
{
    // The table is used as a single row with id 1. Cursor and pull time are written together here,
    // while updateLastPushAt() writes the push time into the same row.
    SyncStateCompanion row;
    row.id = 1;
    row.lastCursor = std::move(cursor);
    row.lastPullAt = clock().now();
    co_await executor().insertOnConflictUpdate(row);
}

QCoro::Task<std::optional<QString>> SyncDao::getLastCursor()
{
    const db::QueryResult result =
        co_await executor().select(Statement(QStringLiteral("SELECT last_cursor FROM sync_state WHERE id = 1")));
    if (result.isEmpty()) {
        co_return std::nullopt;
    }
    co_return db::read<QString>(result.row(0).value(QStringLiteral("last_cursor")));
}

QCoro::Task<void> SyncDao::updateLastPushAt()
{
    SyncStateCompanion row;
    // Same row as the pull cursor, so the first push creates it if no pull has done so yet.
    row.id = 1;
    row.lastPushAt = clock().now();
    co_await executor().insertOnConflictUpdate(row);
}

// ---- bootstrap ----

QCoro::Task<void> SyncDao::setBootstrapPhase(QString phase)
{
    BootstrapStateCompanion row;
    row.id = 1;
    // The two named phases stamp their own time, and another phase stores its name alone. The
    // comparison has to come before the phase is moved into the row.
    if (phase == QLatin1String("in_progress")) {
        row.startedAt = clock().now();
    } else if (phase == QLatin1String("completed")) {
        row.completedAt = clock().now();
    }
    row.phase = std::move(phase);
    co_await executor().insertOnConflictUpdate(row);
}

namespace {

const QString kPhaseSql = QStringLiteral("SELECT phase FROM bootstrap_state WHERE id = 1");

// A missing row reads as "not_started", which is the state of a new database and also the one
// resetForReload() returns to. The single read and the watch share this function, so they report
// the same phase.
QString phaseOf(const db::QueryResult& result)
{
    if (result.isEmpty()) {
        return QStringLiteral("not_started");
    }
    return db::readText(result.row(0).value(QStringLiteral("phase")), QStringLiteral("phase"));
}

} // namespace

QCoro::Task<QString> SyncDao::getBootstrapPhase()
{
    const db::QueryResult result = co_await executor().select(Statement(kPhaseSql));
    co_return phaseOf(result);
}

Watch<QString> SyncDao::watchBootstrapPhase()
{
    return database().watch<QString>(Statement(kPhaseSql), &phaseOf, {QStringLiteral("bootstrap_state")});
}

QCoro::Task<void> SyncDao::updateDatasetProgress(QString datasetName, qint64 downloadedRecords, bool isComplete,
                                                 std::optional<QString> lastCursor, std::optional<qint64> totalRecords)
{
    // The dataset name identifies the row. The figures replace the stored ones and are not added
    // to them, so the caller passes the running total: after two pages of 500 records that is
    // 1000, not 500.
    DatasetSyncProgressCompanion row = DatasetSyncProgressCompanion::insert(std::move(datasetName));
    row.lastCursor = std::move(lastCursor);
    row.totalRecords = totalRecords;
    row.downloadedRecords = downloadedRecords;
    row.isComplete = isComplete;
    row.updatedAt = clock().now();
    co_await executor().insertOnConflictUpdate(row);
}

QCoro::Task<std::optional<DatasetSyncProgressData>> SyncDao::getDatasetProgress(QString datasetName)
{
    co_return co_await executor().selectFirst<DatasetSyncProgressData>(Statement(
        QStringLiteral("SELECT * FROM dataset_sync_progress WHERE dataset_name = ?"), {std::move(datasetName)}));
}

Watch<std::vector<DatasetSyncProgressData>> SyncDao::watchAllDatasetProgress()
{
    return database().watchRows<DatasetSyncProgressData>(Statement(QStringLiteral("SELECT * FROM dataset_sync_progress")),
                                                         {QStringLiteral("dataset_sync_progress")});
}

// True when each required dataset has a row and that row is complete. Datasets that are stored but
// not required play no part. An empty list gives true.
QCoro::Task<bool> SyncDao::isBootstrapComplete(QStringList requiredDatasets)
{
    const db::QueryResult result = co_await executor().select(Statement(
        QStringLiteral("SELECT is_complete FROM dataset_sync_progress "
                       "WHERE dataset_name IN (SELECT value FROM json_each(?))"),
        {dao::jsonArrayOf(requiredDatasets)}));
    // A dataset that has not started has no row, and this comparison is what catches it: three
    // names with two rows give false. The names are expected to be distinct, since a name listed
    // twice adds two to the list but matches its row once.
    if (result.size() != requiredDatasets.size()) {
        co_return false;
    }
    for (int i = 0; i < result.size(); ++i) {
        if (!db::readBool(result.at(i, 0), QStringLiteral("is_complete"))) {
            co_return false;
        }
    }
    co_return true;
}

QCoro::Task<void> SyncDao::resetForReload()
{
    // One transaction, so an interruption cannot leave the cursor gone and the progress kept, or
    // the other way round. Afterwards the phase reads "not_started" and there is no cursor. The
    // outbox and the id mappings are not touched, so queued operations survive a reload.
    co_await executor().transaction([](Transaction& tx) -> QCoro::Task<void> {
        co_await tx.deleteWhere<DatasetSyncProgressData>();
        co_await tx.deleteWhere<BootstrapStateData>();
        co_await tx.deleteWhere<SyncStateData>();
        // Customers with an id of 0 or below are kept.
        co_await tx.deleteWhere<Customer>(QStringLiteral("id > ?"), {qint64(0)});
    });
}

// ---- signed-sale queue queries ----

QCoro::Task<bool> SyncDao::hasEarlierSignedSaleQueued(qint64 icv, qint64 icvSeries, QString unitKey)
{
    // The series is compared before the counter, so document 1 of series 2 comes after document
    // 900 of series 1. The comparison is strict, which keeps the document itself out. A refused
    // document still counts as waiting, just like one without an answer. The arguments are bound
    // as unit, series and counter, which is not the order of the parameters.
    const db::QueryResult result =
        co_await executor().select(Statement(kEarlierWaitingSql, {std::move(unitKey), icvSeries, icv}));
    co_return integerAt(result, QStringLiteral("earlier")) != 0;
}

// Counts for one unit, whereas watchUnsentSignedSales() counts over all units.
QCoro::Task<qint64> SyncDao::countUnsentSignedSales(QString unitKey)
{
    const db::QueryResult result = co_await executor().select(Statement(kCountUnsentSql, {std::move(unitKey)}));
    co_return integerAt(result, QStringLiteral("count"));
}

QCoro::Task<qint64> SyncDao::countOutboxOps()
{
    // No status is excluded, so operations being sent and failed ones waiting for a retry are
    // included.
    const db::QueryResult result =
        co_await executor().select(Statement(QStringLiteral("SELECT COUNT(*) AS count FROM outbox_ops")));
    co_return integerAt(result, QStringLiteral("count"));
}

Watch<UnsentSignedSales> SyncDao::watchUnsentSignedSales()
{
    return database().watch<UnsentSignedSales>(
        Statement(kUnsentSummarySql),
        [](const db::QueryResult& result) {
            UnsentSignedSales summary;
            if (result.isEmpty()) {
                return summary;
            }
            const db::ResultRow row = result.row(0);
            summary.count = db::read<qint64>(row.value(QStringLiteral("count"))).value_or(0);
            // With nothing unsent, MIN over the empty set is null, and the oldest time stays
            // unset.
            if (summary.count > 0) {
                summary.oldestIssuedAtUtc = db::read<QDateTime>(row.value(QStringLiteral("oldest")));
                if (summary.oldestIssuedAtUtc) {
                    // Converted to UTC whatever time spec the value was read with; the instant
                    // stays the same.
                    summary.oldestIssuedAtUtc = summary.oldestIssuedAtUtc->toUTC();
                }
            }
            // Stands for the whole set: one unsent document that has an answer is enough to make
            // it true.
            summary.answered = db::read<bool>(row.value(QStringLiteral("answered"))).value_or(false);
            return summary;
        },
        {QStringLiteral("outbox_ops"), QStringLiteral("zatca_documents"), QStringLiteral("zatca_document_acks")});
}

// Lists at most one refusal per unit, the one at the head of its waiting chain. If 6 and 7 are
// both refused, only 6 is listed, and 7 follows once 6 no longer waits. If 5 has no answer yet,
// neither is listed, because 5 holds the first place.
Watch<std::vector<RefusedSignedSale>> SyncDao::watchRefusedSignedSales()
{
    return database().watch<std::vector<RefusedSignedSale>>(
        Statement(kRefusedSql),
        [](const db::QueryResult& result) {
            std::vector<RefusedSignedSale> refused;
            refused.reserve(size_t(result.size()));
            for (int i = 0; i < result.size(); ++i) {
                const db::ResultRow row = result.row(i);
                RefusedSignedSale sale;
                // For a credit note this is the order that was sold, found through the return's
                // order uuid. It is 0 when that order is not on the device, so 0 must not be used
                // as an order id.
                sale.orderId = db::read<qint64>(row.value(QStringLiteral("order_id"))).value_or(0);
                sale.invoiceNumber = db::readText(row.value(QStringLiteral("invoice_number")), QStringLiteral("invoice_number"));
                // The query drops refusals without a code, so there is a text to read here. The
                // message has no such condition and stays optional.
                sale.code = db::readText(row.value(QStringLiteral("code")), QStringLiteral("code"));
                sale.message = db::read<QString>(row.value(QStringLiteral("message")));
                refused.push_back(std::move(sale));
            }
            return refused;
        },
        {QStringLiteral("outbox_ops"), QStringLiteral("orders"), QStringLiteral("pos_returns"),
         QStringLiteral("zatca_documents"), QStringLiteral("zatca_document_acks")});
}

Watch<std::optional<OrderInvoiceRecord>> SyncDao::watchOrderInvoice(QString orderUuid)
{
    // The uuid fills ?1 and the pattern fills ?2, which the query compares with the operation's
    // last error.
    return database().watch<std::optional<OrderInvoiceRecord>>(
        Statement(kOrderInvoiceSql, {std::move(orderUuid), kUnreachablePattern}),
        [](const db::QueryResult& result) -> std::optional<OrderInvoiceRecord> {
            // No row means that the order has no signed invoice. A missing answer or outbox
            // operation does not lead here, as both are left joined.
            if (result.isEmpty()) {
                return std::nullopt;
            }
            const db::ResultRow row = result.row(0);
            const auto text = [&row](const char* column) { return db::read<QString>(row.value(QLatin1String(column))); };
            OrderInvoiceRecord record;
            record.invoiceNumber = text("invoice_number").value_or(QString());
            record.icv = db::read<qint64>(row.value(QStringLiteral("icv"))).value_or(0);
            record.invoiceUuid = text("invoice_uuid").value_or(QString());
            record.issuedAtUtc = db::readDateTime(row.value(QStringLiteral("issued_at_utc")), QStringLiteral("issued_at_utc")).toUTC();
            // Three states: none while no answer is stored, false for a refusal, true for an
            // acceptance.
            record.accepted = db::read<bool>(row.value(QStringLiteral("accepted")));
            record.code = text("code");
            record.message = text("message");
            record.reportingStatus = text("reporting_status");
            // None once markAcked() has deleted the operation. Attempts then read as 0 and the
            // retry time as none, so those values alone do not mean that the invoice was never
            // sent.
            record.outboxStatus = text("outbox_status");
            record.attempts = db::read<qint64>(row.value(QStringLiteral("attempts"))).value_or(0);
            record.nextRetryAt = db::read<QDateTime>(row.value(QStringLiteral("next_retry_at")));
            record.unreachable = db::read<bool>(row.value(QStringLiteral("unreachable"))).value_or(false);
            // Set when an earlier document of the unit still waits, and then it is that document's
            // invoice number. None means that nothing stands before this invoice.
            record.heldBy = text("held_by");
            return record;
        },
        {QStringLiteral("outbox_ops"), QStringLiteral("zatca_documents"), QStringLiteral("zatca_document_acks")});
}

Watch<qint64> SyncDao::watchOrdersBlockingClose(qint64 posSessionId)
{
    // Adds two counts of operations that are still queued. An order counts when it belongs to this
    // session or has a signed document, whichever session sold it, and one that meets both
    // conditions counts once. A credit note counts only when its return belongs to this session.
    return database().watch<qint64>(
        Statement(kBlockingCloseSql, {posSessionId}),
        [](const db::QueryResult& result) { return integerAt(result, QStringLiteral("blocking")); },
        {QStringLiteral("outbox_ops"), QStringLiteral("orders"), QStringLiteral("pos_returns"),
         QStringLiteral("zatca_documents")});
}

} // namespace zarvo
