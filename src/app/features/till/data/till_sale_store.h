#pragma once

// What a sale reads and writes of the store while it is checked, signed and
// finalised: the open till session, the catalogue's VAT classes, the earlier
// attempt of a draft, and the one transaction that stores the sale.

#include "core/components/database/tables/pos/pos_sessions_table.h"
#include "core/helpers/money/vat_class.h"

#include <QDateTime>
#include <QMap>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>
#include <source_location>

#include <qcoro/qcorotask.h>

namespace zarvo {

class AppDatabase;
class SqlExecutor;

// The stored order an earlier finalisation of the same sale left behind.
struct EarlierSale {
    QString referenceNumber;
    std::optional<QDateTime> completedAt;
};

class TillSaleStore {
public:
    explicit TillSaleStore(AppDatabase& database) : m_database(database) {}

    // The open till session; none when no session is open.
    QCoro::Task<std::optional<PosSession>> openSession();

    // The catalogue's VAT class of each item that has a row, read on the
    // database, or on `on` (inside the caller's transaction).
    QCoro::Task<QMap<qint64, VatClass>> vatClassesOf(QSet<qint64> itemIds);
    static QCoro::Task<QMap<qint64, VatClass>> vatClassesIn(SqlExecutor& on, QSet<qint64> itemIds);

    // Runs `body` in one transaction: every statement it makes through `on`
    // commits together, and whatever it throws rolls all of them back and
    // propagates. `where` names the transaction in the store's warnings.
    QCoro::Task<void> inOneTransaction(std::function<QCoro::Task<void>(SqlExecutor& on)> body,
                                       std::source_location where = std::source_location::current());

    // The earlier attempt of the same sale: the draft row when it already
    // carries a reference, else the row the sync engine renumbered it to.
    // Read on the finalising transaction: a second finalisation of the draft
    // waits for the first to commit and then finds its reference.
    QCoro::Task<std::optional<EarlierSale>> earlierAttempt(SqlExecutor& on, qint64 draftId);

private:
    AppDatabase& m_database;
};

} // namespace zarvo
