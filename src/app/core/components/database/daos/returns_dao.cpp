/*
 * Stores a till return with its lines, refunds and queued credit note in one transaction, and
 * reads returns back for reprints, order views and session figures. The return row is inserted
 * first, because the rows that follow carry its new id. The return's uuid ties the parts together
 * later: it is the outbox operation's key and the value under which the signed document is looked
 * up. Session totals are summed in SQL as halalas and then sorted into their buckets here, while a
 * reprint's session row goes through SessionDao to have its credentials opened.
 */
#include "core/components/database/daos/returns_dao.h"

#include "core/components/database/app_database.h"
#include "core/components/database/daos/dao_sql.h"
#include "core/components/database/daos/session_dao.h"
#include "core/components/database/tables/sync/outbox_ops_table.h"
#include "core/helpers/money/money.h"

namespace zarvo {

namespace {

using db::QueryResult;
using db::Statement;

// A null sum counts as 0 halalas. This matters for the grouped queries below, whose SUM has no
// COALESCE: a group in which every amount is null comes back as null.
Halalas returnHalalasAt(const QueryResult& result, int row, int column)
{
    return Halalas(db::read<qint64>(result.at(row, column)).value_or(0));
}

} // namespace

QCoro::Task<qint64> ReturnsDao::createReturn(std::vector<PosReturnLinesCompanion> lines,
                                             std::vector<PosReturnRefundsCompanion> refunds, PosReturnsCompanion ret)
{
    // A creation time set by the caller is kept. It has to be filled in before the insert
    // statement is built from the companion below.
    if (!ret.createdAt.isPresent()) {
        ret.createdAt = clock().now();
    }
    Statement insertReturn = db::insertStatementFor(ret);
    const QString uuid = ret.uuid.get().value_or(QString());
    // The lambda captures by reference. The parameters and locals it uses live in this coroutine's
    // frame, which stays suspended until the transaction has finished.
    co_return co_await executor().transaction([&](Transaction& tx) -> QCoro::Task<qint64> {
        // Run on its own, ahead of the batch, because the lines and refunds need the id that
        // SQLite gives this row.
        const qint64 id = (co_await tx.execute(std::move(insertReturn))).lastInsertRowId;
        db::Batch rest;
        for (PosReturnLinesCompanion line : lines) {
            // An id that came in with the line is dropped, so SQLite assigns a new one and a line
            // copied from a stored row cannot collide with it. Refunds are treated the same way
            // below.
            line.id = db::Value<qint64>::absent();
            line.returnId = id;
            rest.insert(line);
        }
        for (PosReturnRefundsCompanion refund : refunds) {
            refund.id = db::Value<qint64>::absent();
            refund.returnId = id;
            rest.insert(refund);
        }
        // The entity id is the return's id as decimal text, so return 12 is queued as "12".
        // SyncDao's queries compare that text exactly when they join an operation back to its
        // return.
        OutboxOpsCompanion creditNote =
            OutboxOpsCompanion::insert(QStringLiteral("credit_note"), QString::number(id), QStringLiteral("{}"), uuid);
        // SyncDao::getPendingOps() sorts priority ascending, so an operation with priority 10 goes
        // out before this one and one with 30 after it.
        creditNote.priority = 20;
        rest.insert(creditNote);
        co_await tx.batch(std::move(rest));
        co_return id;
    });
}

// The return row is the one required part: an unknown number gives none before anything else is
// read. A missing QR payload or session leaves that field empty in the note.
QCoro::Task<std::optional<StoredCreditNote>> ReturnsDao::creditNoteByNumber(QString creditNoteNumber)
{
    const std::optional<PosReturn> ret = co_await executor().selectFirst<PosReturn>(Statement(
        QStringLiteral("SELECT * FROM pos_returns WHERE credit_note_number = ? LIMIT 1"), {std::move(creditNoteNumber)}));
    if (!ret) {
        co_return std::nullopt;
    }
    StoredCreditNote note;
    note.ret = *ret;
    note.lines = co_await executor().selectRows<PosReturnLine>(
        Statement(QStringLiteral("SELECT * FROM pos_return_lines WHERE return_id = ? ORDER BY id"), {ret->id}));
    note.refunds = co_await executor().selectRows<PosReturnRefund>(
        Statement(QStringLiteral("SELECT * FROM pos_return_refunds WHERE return_id = ?"), {ret->id}));
    // A credit note's signed document is filed under the return's own uuid in order_uuid, not
    // under the uuid of the order that was sold.
    const QueryResult qr = co_await executor().select(
        Statement(QStringLiteral("SELECT qr_tlv_base64 FROM zatca_documents WHERE order_uuid = ? LIMIT 1"), {ret->uuid}));
    if (!qr.isEmpty()) {
        note.qrTlvBase64 = db::read<QString>(qr.at(0, 0));
    }
    const std::optional<PosSession> session = co_await executor().selectFirst<PosSession>(
        Statement(QStringLiteral("SELECT * FROM pos_sessions WHERE id = ?"), {ret->posSessionId}));
    if (session) {
        note.session = SessionDao::openedFromStorage(*session, database().columnCipher());
    }
    co_return note;
}

Watch<std::vector<PosReturn>> ReturnsDao::watchReturnsForOrder(QString orderUuid)
{
    return database().watchRows<PosReturn>(
        Statement(QStringLiteral("SELECT * FROM pos_returns WHERE order_uuid = ? ORDER BY completed_at DESC, id DESC"),
                  {std::move(orderUuid)}),
        {QStringLiteral("pos_returns")});
}

QCoro::Task<RefundTotals> ReturnsDao::sessionRefundTotals(qint64 posSessionId)
{
    // An aggregate without GROUP BY yields one row even when the session has no returns. SUM is
    // then null, which COALESCE turns into 0.
    const QString returnsSql = QStringLiteral("SELECT COUNT(*) AS count, COALESCE(SUM(%1), 0) AS net, "
                                              "COALESCE(SUM(%2), 0) AS vat, COALESCE(SUM(%3), 0) AS gross "
                                              "FROM pos_returns WHERE pos_session_id = ?")
                                   .arg(dao::halalasOf(QStringLiteral("taxable_amount")),
                                        dao::halalasOf(QStringLiteral("tax_amount")),
                                        dao::halalasOf(QStringLiteral("total_price")));
    const QString refundsSql = QStringLiteral("SELECT f.method, f.source, SUM(") + dao::halalasOf(QStringLiteral("f.amount"))
                               + QStringLiteral(") AS amount FROM pos_return_refunds f JOIN pos_returns r ON r.id = f.return_id "
                                                "WHERE r.pos_session_id = ? GROUP BY f.method, f.source");
    // Grouping by r.id as well as the rate keeps one net per return. Two returns at 15 percent
    // give two rows here, which the loop below adds into one entry.
    const QString ratesSql = QStringLiteral("SELECT l.tax_percent, SUM(") + dao::halalasOf(QStringLiteral("l.taxable_amount"))
                             + QStringLiteral(") AS net FROM pos_return_lines l JOIN pos_returns r ON r.id = l.return_id "
                                              "WHERE r.pos_session_id = ? GROUP BY r.id, l.tax_percent ORDER BY l.tax_percent");
    co_return co_await executor().transaction([&](Transaction& tx) -> QCoro::Task<RefundTotals> {
        RefundTotals totals;
        const QueryResult returns = co_await tx.select(Statement(returnsSql, {posSessionId}));
        if (!returns.isEmpty()) {
            totals.count = db::read<qint64>(returns.at(0, 0)).value_or(0);
            totals.net = returnHalalasAt(returns, 0, 1);
            totals.vat = returnHalalasAt(returns, 0, 2);
            totals.gross = returnHalalasAt(returns, 0, 3);
        }
        const QueryResult refunds = co_await tx.select(Statement(refundsSql, {posSessionId}));
        for (int i = 0; i < refunds.size(); ++i) {
            const QString method = db::readText(refunds.at(i, 0), QStringLiteral("method"));
            const std::optional<QString> source = db::read<QString>(refunds.at(i, 1));
            const Halalas amount = returnHalalasAt(refunds, i, 2);
            // A method and source pair that matches no branch is added to none of the three
            // buckets. A cash refund with a null source is such a pair, since an empty optional
            // equals neither text.
            if (method == QLatin1String("card")) {
                totals.card += amount;
            } else if (method == QLatin1String("cash") && source == QLatin1String("drawer")) {
                totals.cashDrawer += amount;
            } else if (method == QLatin1String("cash") && source == QLatin1String("elsewhere")) {
                totals.cashElsewhere += amount;
            }
        }
        // Each row is one return at one rate: its VAT is worked out from its
        // own net, so the per-rate VAT is what the credit notes carry.
        const QueryResult rates = co_await tx.select(Statement(ratesSql, {posSessionId}));
        for (int i = 0; i < rates.size(); ++i) {
            const double rate = db::readReal(rates.at(i, 0), QStringLiteral("tax_percent"));
            const Halalas net = returnHalalasAt(rates, i, 1);
            // The first row of a rate creates its entry with zero amounts, and later rows of the
            // same rate add to it.
            RateTotal& total = totals.perTaxPercent[rate];
            total.net += net;
            // Rounding makes the order matter. With rounding to the nearest halala, two returns of
            // 3 halalas net at 15 percent give 0.45 each, so 0 in total, while the summed 6 would
            // give 0.9, so 1.
            total.vat += vatHalalas(net, rate);
        }
        co_return totals;
    });
}

} // namespace zarvo
