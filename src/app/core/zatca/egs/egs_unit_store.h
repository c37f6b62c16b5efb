#pragma once

#include "core/components/database/tables/zatca/zatca_egs_table.h"
#include "core/components/database/typed/value.h"
#include "core/zatca/zatca_csr.h"

#include <QDateTime>
#include <QString>
#include <optional>

#include <qcoro/qcorotask.h>

namespace zarvo {

class Database;
class SqlExecutor;
struct EgsStatus;

// The renewal columns a write touches; absent members are left alone, a
// present empty one is cleared.
struct RenewalColumns {
    db::Value<QString> checksCode;
    db::Value<QDateTime> checksSentAt;
    db::Value<QDateTime> firstSeenProbesAt;
    db::Value<QDateTime> retryAfter;
    db::Value<QDateTime> windowUntil;
};

// The device's copy of its e-invoicing unit: one zatca_egs row per tenant
// and environment. The only writer of the back-end's side of the row; the
// chain ledger moves the chain columns.
class EgsUnitStore {
public:
    explicit EgsUnitStore(Database& database) : m_database(database) {}

    QCoro::Task<std::optional<ZatcaUnit>> current(QString environment, QString tenantId);
    QCoro::Task<std::optional<ZatcaUnit>> latest(QString tenantId);
    QCoro::Task<std::optional<ZatcaUnit>> latest(SqlExecutor& on, QString tenantId);
    // Throws the spec's format error when the stored text does not parse.
    QCoro::Task<std::optional<CsrSpec>> storedSpec(QString environment, QString tenantId);

    // Merges a status into the row, in one transaction, and returns the row
    // as it stands afterwards.
    QCoro::Task<ZatcaUnit> applyStatus(EgsStatus status, QDateTime receivedAt, QString tenantId);
    QCoro::Task<void> recordPendingCsr(QString fingerprint, QString environment, QString tenantId);
    QCoro::Task<void> recordRenewalChecksSent(QDateTime sentAt, QString environment, QString tenantId);
    QCoro::Task<void> writeRenewal(qint64 rowId, RenewalColumns columns);

private:
    Database& m_database;
};

} // namespace zarvo
