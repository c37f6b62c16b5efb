/*
 * Records a till return and its signed credit note in one database transaction, and reads both
 * back. openTill captures the active session as a ReturnTill, which the caller passes back inside
 * the entry given to record. record checks the quantities, has the signer produce the credit note,
 * then writes the header, lines and refunds. When the outcome of a commit is in doubt, isStored
 * looks the return up by its uuid, and a resumed entry with the same uuid picks up the stored
 * credit note.
 */
#include "features/till_returns/data/return_store_impl.h"

#include "core/app_session/domain/app_session_reader.h"
#include "core/components/database/app_database.h"
#include "core/components/database/daos/returns_dao.h"
#include "core/components/database/daos/session_dao.h"
#include "features/till_returns/domain/return_composer.h"

#include <map>

namespace zarvo {

namespace {

// Units of each of the invoice's lines this till has already given back,
// read inside the submission's transaction.
QCoro::Task<std::map<qint64, qint64>> unitsReturnedHere(SqlExecutor& on, const QString& invoiceNumber)
{
    // Several returns of one invoice add up per line: 1 unit in one and 2 in another give 3. A
    // line without earlier returns has no entry in the map, so the caller has to read a missing
    // key as 0.
    const db::QueryResult rows = co_await on.select(db::Statement(
        QStringLiteral("SELECT l.original_line_number, SUM(l.quantity) FROM pos_return_lines l "
                       "JOIN pos_returns r ON r.id = l.return_id WHERE r.original_invoice_number = ? "
                       "GROUP BY l.original_line_number"),
        {invoiceNumber}));
    std::map<qint64, qint64> returned;
    for (int i = 0; i < rows.size(); ++i) {
        returned[db::read<qint64>(rows.at(i, 0)).value_or(0)] = db::read<qint64>(rows.at(i, 1)).value_or(0);
    }
    co_return returned;
}

// Only the presence of a row matters. record runs this inside its transaction for a resumed entry,
// isStored runs it on the database directly.
db::Statement returnByUuid(const QString& uuid)
{
    return db::Statement(QStringLiteral("SELECT 1 FROM pos_returns WHERE uuid = ?"), {uuid});
}

// The money columns are stored in riyals, converted from the amounts that ReturnComposer works out
// for the line, while the unit price and tax rate are taken over from the sold line as they are.
PosReturnLinesCompanion returnLineRowOf(const ReturnLineAmounts& amounts)
{
    const FiscalLine fiscal = ReturnComposer::fiscalLineOf(amounts);
    const ReturnableLine& sold = amounts.pick.line;
    PosReturnLinesCompanion row = PosReturnLinesCompanion::insert(
        0, sold.lineNumber, sold.description, amounts.pick.quantity, sold.unitPrice, fiscal.discount.toRiyals(),
        fiscal.net.toRiyals(), fiscal.vatAmount.toRiyals(), fiscal.lineTotal.toRiyals(), sold.taxRate,
        codeOf(fiscal.vatClass.category));
    row.itemId = sold.itemId;
    row.taxExemptionReasonCode = fiscal.vatClass.reasonCode;
    row.taxExemptionReason = fiscal.vatClass.reasonText;
    return row;
}

} // namespace

ReturnStoreImpl::ReturnStoreImpl(AppDatabase& database, const AppSessionReader& session)
    : m_database(database), m_session(session)
{
}

QCoro::Task<std::optional<ReturnTill>> ReturnStoreImpl::openTill()
{
    std::optional<PosSession> session = co_await m_database.sessionDao().getActiveSession();
    if (!session) {
        co_return std::nullopt;
    }
    ReturnTill till;
    till.sessionId = session->id;
    till.cashierId = session->cashierId;
    till.crNumber = session->crNumber;
    till.vatNumber = session->vatNumber;
    // This has to come last, since it moves the session away after the fields above were copied
    // from it. record later reads the whole row to give the signer the session as it was when the
    // till was opened.
    till.row = std::make_shared<const PosSession>(std::move(*session));
    co_return till;
}

QCoro::Task<RecordedReturn> ReturnStoreImpl::record(ReturnToRecord entry, std::shared_ptr<CreditNoteSigner> signer)
{
    // The row must be set, as openTill does; a ReturnTill built without one would be a null
    // dereference here.
    const std::optional<PosSession> session = *entry.till.row;
    const ReturnRequest& request = entry.request;
    RecordedReturn recorded;
    // Set as the last step of the transaction body, so it tells the two kinds of failure apart. An
    // exception while it is false means the body did not finish, and it goes to the caller. An
    // exception once it is true came from closing the transaction.
    bool written = false;
    try {
        co_await m_database.transaction([&](Transaction& tx) -> QCoro::Task<void> {
            // A resumed entry may or may not have been committed by its earlier attempt. If its
            // uuid is found, the stored credit note is fetched and the body ends; if not, the
            // entry goes through the full path below like a new one.
            if (entry.resumed) {
                const db::QueryResult stored = co_await tx.select(returnByUuid(entry.uuid));
                if (!stored.isEmpty()) {
                    // The earlier attempt was committed: its credit note is
                    // the one, nothing is signed or written again.
                    recorded.storedBefore = true;
                    recorded.document =
                        co_await signer->signReturn(tx, entry.keys, entry.time, entry.uuid, request, session, true);
                    if (!recorded.document) {
                        throw ReturnNotRecorded("a stored return has no credit note in the chain");
                    }
                    written = true;
                    co_return;
                }
            }
            // A till never gives back more of a line than it sold, whatever
            // figures an earlier lookup showed.
            const std::map<qint64, qint64> returned = co_await unitsReturnedHere(tx, request.invoice.invoiceNumber);
            // Runs before signing, so a refused quantity never reaches the signer. With 3 units
            // sold and 2 already returned here, picking 1 gives 3 and passes, while picking 2
            // gives 4 and throws.
            for (const ReturnLineAmounts& line : request.totals.lines) {
                const auto earlier = returned.find(line.pick.line.lineNumber);
                const qint64 before = earlier != returned.end() ? earlier->second : 0;
                if (double(before + line.pick.quantity) > line.pick.line.quantity) {
                    throw ReturnNotRecorded("line " + std::to_string(line.pick.line.lineNumber) + " of " +
                                            request.invoice.invoiceNumber.toStdString() + " has " +
                                            std::to_string(before) + " of its units already returned at this till");
                }
            }
            // Signing comes before the insert because the header stores the credit note's invoice
            // number, which is known only from the signed document.
            recorded.document = co_await signer->signReturn(tx, entry.keys, entry.time, entry.uuid, request, session);
            if (!recorded.document) {
                throw ReturnNotRecorded("A return requires a signed credit note");
            }
            const ReturnTotals& totals = request.totals;
            PosReturnsCompanion header = PosReturnsCompanion::insert(
                entry.uuid, request.orderUuid, request.invoice.invoiceUuid, request.invoice.invoiceNumber,
                recorded.document->position.invoiceNumber, request.reason, entry.till.sessionId,
                totals.subtotalHalalas().toRiyals(), totals.discountHalalas().toRiyals(), totals.netHalalas.toRiyals(),
                totals.taxHalalas.toRiyals(), totals.totalHalalas().toRiyals(), entry.time);
            header.cashierUserId = entry.cashierUserId;
            std::vector<PosReturnLinesCompanion> lines;
            for (const ReturnLineAmounts& line : totals.lines) {
                lines.push_back(returnLineRowOf(line));
            }
            std::vector<PosReturnRefundsCompanion> refunds;
            for (const ReturnRefund& refund : request.refunds) {
                PosReturnRefundsCompanion row =
                    PosReturnRefundsCompanion::insert(0, RefundMethods::methodOf(refund.method), refund.halalas.toRiyals());
                row.source = RefundMethods::sourceOf(refund.method);
                refunds.push_back(std::move(row));
            }
            // Bound to the same transaction as the checks and the signing, so the rows are written
            // within it.
            co_await ReturnsDao(m_database).on(tx).createReturn(std::move(lines), std::move(refunds), std::move(header));
            written = true;
        });
    } catch (const std::exception&) {
        if (!written) {
            throw;
        }
        // The document is returned together with the error instead of being lost to a throw, so a
        // caller has to look at unsettled before it treats the return as stored.
        recorded.unsettled = std::current_exception();
    }
    co_return recorded;
}

QCoro::Task<bool> ReturnStoreImpl::isStored(QString returnUuid)
{
    const db::QueryResult rows = co_await m_database.select(returnByUuid(returnUuid));
    co_return !rows.isEmpty();
}

QCoro::Task<std::optional<ReceiptData>> ReturnStoreImpl::storedReceipt(QString creditNoteNumber)
{
    const std::optional<StoredCreditNote> stored = co_await ReturnsDao(m_database).creditNoteByNumber(creditNoteNumber);
    if (!stored) {
        co_return std::nullopt;
    }
    // The receipt is rebuilt from the stored credit note and the app session, without the signer;
    // an unknown number has already given none above.
    co_return ReceiptDataBuilder::creditNoteFromStored(*stored, m_session);
}

} // namespace zarvo
