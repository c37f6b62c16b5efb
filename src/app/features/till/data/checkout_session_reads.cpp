/*
 * Reads session, draft and progress rows and reshapes them into the plain values the till's pages
 * work with. The functions are free and share no state. Those that query take the shared database
 * by value, so the coroutine's frame keeps it alive while a query is pending. A missing row comes
 * back as an empty optional, and a configuration that does not decode is logged and passed over
 * rather than thrown to the page.
 */
#include "features/till/data/checkout_session_reads.h"

#include "core/components/database/app_database.h"
#include "core/components/database/daos/orders_dao.h"
#include "core/components/database/daos/session_dao.h"
#include "core/components/database/tables/pos/pos_sessions_table.h"
#include "core/components/database/tables/sync/dataset_sync_progress_table.h"
#include "core/logging/logger.h"
#include "features/till/data/pos_row_mappings.h"
#include "features/till/domain/entities/pos_decode.h"

namespace zarvo {

QCoro::Task<std::optional<TillSessionConfig>> readOpenSessionConfig(std::shared_ptr<AppDatabase> database)
{
    const std::optional<PosSession> row = co_await database->sessionDao().getActiveSession();
    if (!row) {
        co_return std::nullopt;
    }
    TillSessionConfig session;
    session.sessionId = row->id;
    // The two configurations are decoded in separate try blocks, so one that fails does not cost
    // the other. After a failure here, session.configuration keeps its default value.
    try {
        session.configuration = pos_rows::sessionToEntity(*row).configuration;
    } catch (const std::exception& error) {
        logger().warning(QStringLiteral("[Payment] the till configuration of session ") + QString::number(row->id)
                         + QStringLiteral(" does not decode: ") + QString::fromUtf8(error.what()));
    }
    // Only whether a terminal credential is there leaves the row.
    QString credential;
    if (row->paymentConfig) {
        try {
            credential = PaymentConfigEntity::fromJsonString(*row->paymentConfig).jwt;
        } catch (const std::exception& error) {
            // The reason only: the column holds the terminal's credential.
            logger().warning(QStringLiteral("[Payment] the payment configuration of session ") + QString::number(row->id)
                             + QStringLiteral(" does not decode: ") + QString::fromUtf8(error.what()));
            credential.clear();
        }
    }
    // The older column is asked only when the payment configuration gave nothing: it was absent,
    // did not decode, or held an empty jwt. An empty jwt beside a filled nearpayJwt therefore
    // still counts as present.
    if (credential.isEmpty() && row->nearpayJwt) {
        credential = *row->nearpayJwt;
    }
    session.terminalCredentialPresent = !credential.isEmpty();
    co_return session;
}

QCoro::Task<int> recordTenderOutcome(std::shared_ptr<AppDatabase> database, QString intentId, QString status)
{
    co_return int(co_await database->ordersDao().recordTenderOutcome(std::move(intentId), std::move(status)));
}

std::optional<TillSession> tillSessionOf(const std::optional<PosSession>& row)
{
    if (!row) {
        return std::nullopt;
    }
    return TillSession{row->id, row->cashierInfo, row->paymentConfig, row->crNumber, row->vatNumber};
}

QCoro::Task<bool> hasOpenTillSession(std::shared_ptr<AppDatabase> database)
{
    const std::optional<PosSession> row = co_await database->sessionDao().getActiveSession();
    co_return row.has_value();
}

QCoro::Task<std::optional<DraftToResume>> draftToResume(std::shared_ptr<AppDatabase> database, qint64 draftId)
{
    // None means there is no such draft. A draft that exists without lines or tenders comes back
    // with empty lists instead, so the caller can tell the two apart.
    const std::optional<LoadedDraft> loaded = co_await database->ordersDao().loadDraft(draftId);
    if (!loaded) {
        co_return std::nullopt;
    }
    DraftToResume draft;
    draft.draftOrderId = draftId;
    for (const OrderItem& item : loaded->items) {
        draft.cartLines.push_back(pos_rows::draftLineToEntity(item));
    }
    for (const OrderTender& tender : loaded->tenders) {
        draft.tenders.push_back(pos_rows::draftTenderToEntity(tender));
    }
    co_return draft;
}

std::vector<DatasetProgress> datasetProgressOf(const std::vector<DatasetSyncProgressData>& rows)
{
    // One entry for each row, in the order given.
    std::vector<DatasetProgress> out;
    out.reserve(rows.size());
    for (const DatasetSyncProgressData& row : rows) {
        out.push_back(DatasetProgress{row.datasetName, row.totalRecords, row.downloadedRecords, row.isComplete, row.updatedAt});
    }
    return out;
}

} // namespace zarvo
