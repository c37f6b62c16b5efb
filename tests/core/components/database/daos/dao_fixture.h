#pragma once

// A real AppDatabase on a real file, a virtual clock near the real time (the
// tables' "now" defaults come from SQLite's own clock), and small builders
// for the rows the data-access tests start from.

#include "../database_fixture.h"

#include "support/virtual_clock.h"

#include <QDateTime>
#include <QObject>
#include <vector>

namespace zarvo::test {

// Every value a watch delivers, for as long as it lives (it keeps the watch).
template <class T>
struct Recorder {
    Watch<T> watch;
    QObject context;
    std::vector<T> values;
    int errors = 0;
    QString lastError;

    explicit Recorder(Watch<T> watched) : watch(std::move(watched))
    {
        watch.listen(
            &context, [this](const T& value) { values.push_back(value); },
            [this](const LoggedError& error) {
                ++errors;
                lastError = error.text;
                ADD_FAILURE() << "a watch failed: " << error.text.toStdString();
            });
    }
    [[nodiscard]] int count() const { return int(values.size()); }
    [[nodiscard]] const T& last() const { return values.back(); }
    // Lets deliveries that are due arrive.
    void settle() const { drainEvents(); }
};

class DaoTest : public DatabaseTest {
protected:
    // Whole seconds, a little ahead of SQLite's clock, so rows that take
    // their time from a column default are due.
    static QDateTime startTime()
    {
        const qint64 seconds = QDateTime::currentSecsSinceEpoch() + 5;
        return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
    }

    VirtualClock clock{startTime()};

    // Runs SQL through the database's own connection (outside any DAO).
    void sql(const QString& text, db::SqlArgs args = {}) { run(db().execute(db::Statement(text, std::move(args)))); }
    qint64 count(const QString& table)
    {
        const db::QueryResult result = run(db().select(db::Statement(QStringLiteral("SELECT COUNT(*) FROM ") + table)));
        return result.at(0, 0).integer();
    }

    // ---- builders ----

    qint64 queueOp(const QString& type, const QString& entityId, const QString& key, qint64 priority = 20,
                   std::optional<QDateTime> nextRetryAt = std::nullopt, const QString& status = QStringLiteral("pending"))
    {
        OutboxOpsCompanion op = OutboxOpsCompanion::insert(type, entityId, QStringLiteral("{}"), key);
        op.operation = QStringLiteral("create");
        op.priority = priority;
        op.status = status;
        op.nextRetryAt = nextRetryAt.value_or(clock.now());
        op.createdAt = clock.now();
        return run(db().insert(op));
    }

    qint64 addOrder(qint64 id, const QString& uuid, const QString& status = QStringLiteral("completed"),
                    std::optional<qint64> sessionId = std::nullopt)
    {
        OrdersCompanion order = OrdersCompanion::insert(uuid, status);
        order.id = id;
        order.posSessionId = sessionId;
        return run(db().insert(order));
    }

    qint64 addReturn(qint64 id, const QString& uuid, const QString& soldOrderUuid, qint64 sessionId)
    {
        PosReturnsCompanion ret = PosReturnsCompanion::insert(
            uuid, soldOrderUuid, QStringLiteral("inv-uuid"), QStringLiteral("INV-1"), QStringLiteral("CN-") + uuid,
            QStringLiteral("damaged"), sessionId, 10.0, 0.0, 10.0, 1.5, 11.5, clock.now());
        ret.id = id;
        return run(db().insert(ret));
    }

    // A committed signed document with its empty acknowledgement, as the
    // e-invoicing ledger leaves it.
    QString addDocument(const QString& unitKey, qint64 series, qint64 icv, const QString& orderUuid,
                        const QString& type = QStringLiteral("simplified_invoice"),
                        std::optional<QDateTime> issuedAt = std::nullopt)
    {
        const QString invoiceUuid = unitKey + QStringLiteral("-S") + QString::number(series) + QStringLiteral("-")
                                    + QString::number(icv);
        const QString number = QStringLiteral("INV-") + (series > 1 ? QStringLiteral("S%1-").arg(series) : QString())
                               + QString::number(icv);
        ZatcaDocumentsCompanion document = ZatcaDocumentsCompanion::insert(
            unitKey, icv, invoiceUuid, number, type, QStringLiteral("pih"), QStringLiteral("hash"), QStringLiteral("sig"),
            QStringLiteral("qr-") + invoiceUuid, QStringLiteral("PHhtbC8+"), issuedAt.value_or(clock.now()),
            QStringLiteral("fp"));
        document.icvSeries = series;
        document.orderUuid = orderUuid;
        run(db().insert(document));
        run(db().insert(ZatcaDocumentAcksCompanion::insert(invoiceUuid)));
        return invoiceUuid;
    }

    void answer(const QString& invoiceUuid, std::optional<bool> accepted, std::optional<QString> code = std::nullopt,
                std::optional<QString> message = std::nullopt)
    {
        ZatcaDocumentAcksCompanion ack;
        ack.accepted = accepted;
        ack.code = std::move(code);
        ack.message = std::move(message);
        run(db().update(ack, QStringLiteral("invoice_uuid = ?"), {invoiceUuid}));
    }
};

} // namespace zarvo::test
