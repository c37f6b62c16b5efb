#pragma once

#include "core/components/database/tables/pos/orders_table.h"
#include "core/helpers/json.h"

#include <QString>
#include <optional>
#include <stdexcept>

#include <qcoro/qcorotask.h>

namespace zarvo {

class AppDatabase;
class SyncDao;

// A state the code cannot go on from; its text begins "Bad state: ".
class BadStateError : public std::logic_error {
public:
    explicit BadStateError(const QString& message) : std::logic_error("Bad state: " + message.toStdString()) {}
};

// Moves an order or a customer made on the device to the id the back-end
// gave it, in one transaction: the rows are rebuilt under the back-end id
// from the answer and what the device holds, references follow, the id map
// gets the pair and the outbox operation goes.
//
// What the answer does not say keeps the device's value: a thin answer
// ({"id": 57}) never wipes a sale's figures, session or customer. A signed
// sale keeps every figure it signed whatever the answer says (differences
// are logged), and takes only bookkeeping fields from the back-end. A copy
// already stored under the back-end id (a realtime change came first) is
// replaced.
class IdReconciler {
public:
    IdReconciler(AppDatabase& database, SyncDao& syncDao) : m_database(database), m_syncDao(syncDao) {}

    // `resultStatus` "duplicate": the back-end had the order from an earlier
    // push whose answer never arrived; the outcome is the same.
    QCoro::Task<void> reconcileOrder(qint64 localId, qint64 operationId, Json answer,
                                     std::optional<QString> resultStatus);
    QCoro::Task<void> reconcileCustomer(qint64 localId, qint64 operationId, Json answer);

    // The back-end id under "id", "data"."id" or "<entity>"."id"; throws
    // BadStateError naming the answer's keys when there is none.
    [[nodiscard]] static qint64 extractId(const Json& answer, const QString& entity);

private:
    AppDatabase& m_database;
    SyncDao& m_syncDao;
};

// A signed sale's row with only the bookkeeping fields the back-end may
// change (file names, outside references, type, placed by, payment id,
// request type, customer, send-to-till flag, update time) taken from
// `answer`; every figure the device signed stays.
[[nodiscard]] OrdersCompanion signedOrderUpdate(const Json& answer, qint64 id, const Order& signedOrder);

} // namespace zarvo
