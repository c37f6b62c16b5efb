#pragma once

#include "core/components/database/tables/pos/order_tenders_table.h"
#include "core/components/database/tables/zatca/zatca_documents_table.h"
#include "core/helpers/json.h"

#include <QString>
#include <optional>

#include <qcoro/qcorotask.h>

namespace zarvo {

class AppDatabase;
class SyncDao;

// Turns one outbox operation into the JSON the back-end receives, from the
// rows as they are at send time (never the operation's stored payload): an
// order with its lines and tenders, a credit note with its lines and
// refunds, or a customer; a signed sale or credit note carries its signed
// document as the "zatca" block. Key orders are part of the contract.
class PayloadBuilder {
public:
    PayloadBuilder(AppDatabase& database, SyncDao& syncDao) : m_database(database), m_syncDao(syncDao) {}

    // None when the row is gone or the type is not "order", "credit_note" or
    // "customer". Throws for an entity id that is not an integer.
    QCoro::Task<std::optional<Json>> build(QString entityId, QString entityType);

    // "0000" unless the tender's receipt holds a card number with at least
    // four digits or letters besides blanks and stars.
    [[nodiscard]] static QString extractLastFourDigits(const OrderTender& tender);
    [[nodiscard]] static Json zatcaBlock(const ZatcaDocument& document);

private:
    QCoro::Task<std::optional<Json>> orderPayload(qint64 orderId);
    QCoro::Task<std::optional<Json>> creditNotePayload(qint64 returnId);
    QCoro::Task<std::optional<Json>> customerPayload(qint64 customerId);
    QCoro::Task<std::optional<qint64>> resolveCustomerId(std::optional<qint64> customerId);
    QCoro::Task<std::optional<ZatcaDocument>> signedDocument(QString orderUuid);

    AppDatabase& m_database;
    SyncDao& m_syncDao;
};

} // namespace zarvo
