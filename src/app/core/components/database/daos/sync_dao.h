#pragma once

#include "core/components/database/daos/dao.h"
#include "core/zatca/domain/signed_sale_records.h"
#include "core/components/database/tables/sync/dataset_sync_progress_table.h"
#include "core/components/database/tables/sync/outbox_ops_table.h"
#include "core/components/database/typed/watched_query.h"

#include <QSet>
#include <QStringList>
#include <optional>
#include <stdexcept>
#include <vector>

#include <qcoro/qcorotask.h>

namespace zarvo {

// markFailed named an operation that is not in the queue.
class OutboxOpMissingException : public std::runtime_error {
public:
    explicit OutboxOpMissingException(qint64 id);
};

// The sync engine's own state: the outbox queue with its back-off, the id
// mappings of entities made on the device, the pull cursor, the bootstrap
// phase and per-dataset progress; and the queries that join the queue with
// the signed e-invoicing documents (counter order, refusals, what blocks
// closing a till session).
//
// "Now" is the process clock, read when a statement is built.
class SyncDao : public Dao {
public:
    static constexpr int kPendingBatch = 10;
    static constexpr int kMaxRetryDelaySeconds = 300;
    static constexpr auto kUnreachablePrefix = "unreachable: ";

    explicit SyncDao(AppDatabase& database) : Dao(database) {}
    [[nodiscard]] SyncDao on(SqlExecutor& executor) const { return SyncDao(database(), executor); }

    // ---- outbox queue ----

    // The next due operations ("pending" or "failed", due now), at most 10,
    // by priority, then queue time, then id; `skip` leaves ids out.
    QCoro::Task<std::vector<OutboxOp>> getPendingOps(QSet<qint64> skip = {});
    QCoro::Task<qint64> markSending(qint64 id);
    // Deletes the operation: the back-end has it.
    QCoro::Task<qint64> markAcked(qint64 id);
    // "failed", one more attempt, due again after 2^(attempts+1) s (at most
    // 300 s). Throws OutboxOpMissingException for an unknown id.
    QCoro::Task<void> markFailed(qint64 id, QString error, bool unreachable = false);
    // Operations left "sending" by a stop go back to "pending".
    QCoro::Task<qint64> recoverStuckOps();
    // Failed operations that never reached the back-end become due now.
    QCoro::Task<qint64> wakeUnreachable();
    // Every queued operation whose next try is put off becomes due now.
    QCoro::Task<qint64> makeAllDue();
    // Every queued operation gets its id mapping row.
    QCoro::Task<void> recoverMissingIdMappings();

    // ---- id mapping ----

    // Ignored when the pair is already mapped.
    QCoro::Task<void> insertIdMapping(QString entityType, QString localId);
    QCoro::Task<std::optional<QString>> getBackendId(QString entityType, QString localId);
    // Changes nothing when the pair is not mapped.
    QCoro::Task<void> setBackendId(QString entityType, QString localId, QString backendId);
    QCoro::Task<bool> isDependencyResolved(QString entityType, QString localId);

    // ---- pull cursor and push time (row 1 of sync_state) ----

    QCoro::Task<void> updateCursor(std::optional<QString> cursor);
    QCoro::Task<std::optional<QString>> getLastCursor();
    QCoro::Task<void> updateLastPushAt();

    // ---- bootstrap ----

    // Also stamps started_at for "in_progress" and completed_at for "completed".
    QCoro::Task<void> setBootstrapPhase(QString phase);
    // "not_started" when no row exists.
    QCoro::Task<QString> getBootstrapPhase();
    [[nodiscard]] Watch<QString> watchBootstrapPhase();
    QCoro::Task<void> updateDatasetProgress(QString datasetName, qint64 downloadedRecords, bool isComplete,
                                            std::optional<QString> lastCursor, std::optional<qint64> totalRecords);
    QCoro::Task<std::optional<DatasetSyncProgressData>> getDatasetProgress(QString datasetName);
    [[nodiscard]] Watch<std::vector<DatasetSyncProgressData>> watchAllDatasetProgress();
    // Every named dataset has a complete row (a name given twice never is).
    QCoro::Task<bool> isBootstrapComplete(QStringList requiredDatasets);
    // One transaction: the progress, bootstrap and cursor rows go, and so do
    // customers that came from the back-end (id above 0).
    QCoro::Task<void> resetForReload();

    // ---- signed-sale queue queries ----

    // Whether an earlier document of the unit is still queued and not accepted.
    QCoro::Task<bool> hasEarlierSignedSaleQueued(qint64 icv, qint64 icvSeries, QString unitKey);
    QCoro::Task<qint64> countUnsentSignedSales(QString unitKey);
    // The operations still in the outbox, whatever their state (a sent one
    // leaves it).
    QCoro::Task<qint64> countOutboxOps();
    [[nodiscard]] Watch<UnsentSignedSales> watchUnsentSignedSales();
    // Per unit, the refusal at the head of its waiting chain.
    [[nodiscard]] Watch<std::vector<RefusedSignedSale>> watchRefusedSignedSales();
    // None while the order has no signed invoice.
    [[nodiscard]] Watch<std::optional<OrderInvoiceRecord>> watchOrderInvoice(QString orderUuid);
    // Queued sends that keep the session from closing: its own sales and
    // credit notes, and every signed sale of any session.
    [[nodiscard]] Watch<qint64> watchOrdersBlockingClose(qint64 posSessionId);

    // The delay before the next try after a failure, for a stored attempt count.
    [[nodiscard]] static qint64 retryDelaySeconds(qint64 attempts);

private:
    SyncDao(AppDatabase& database, SqlExecutor& executor) : Dao(database, executor) {}
};

} // namespace zarvo
