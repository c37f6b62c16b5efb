#include "features/till_returns/application/submit_return_use_case.h"

#include "core/app_session/domain/app_session_reader.h"
#include "core/logging/dev_log.h"
#include "core/logging/logger.h"
#include "core/state/guarded_by.h"
#include "features/till/domain/credit_note_signer.h"
#include "features/till_returns/data/return_store_impl.h"
#include "features/printing/domain/thermal_printer_service_contract.h"

#include <QUuid>

namespace zarvo {

namespace {

constexpr qsizetype kMaxReason = 500;

void returnTrace(const QString& message) { DevLog::channel(QStringLiteral("Return"))(message); }

// Runs one step that comes after the commit: its failure is logged and the
// submission goes on, since the return is stored whatever becomes of it.
template <class Step>
void afterCommit(const QString& what, const QString& creditNote, Step&& step)
{
    try {
        step();
    } catch (const std::exception&) {
        logger().error(QStringLiteral("Credit note ") + creditNote + QStringLiteral(" is stored, but ") + what +
                           QStringLiteral(" failed"),
                       LoggedError::current(), currentStackTrace());
    }
}

} // namespace

SubmitReturnUseCase::SubmitReturnUseCase(std::shared_ptr<ReturnStore> store, std::shared_ptr<CreditNoteSigner> zatcaSale,
                                         Clock trustedNow, AppSessionReader& session,
                                         std::shared_ptr<ReceiptPdfService> receiptPdf,
                                         std::shared_ptr<ThermalPrinterServiceContract> printer,
                                         std::function<void()> onQueued, UuidSource newUuid)
    : m_store(std::move(store)), m_zatcaSale(std::move(zatcaSale)), m_now(std::move(trustedNow)), m_session(session),
      m_receiptPdf(std::move(receiptPdf)), m_printer(std::move(printer)), m_onQueued(std::move(onQueued)),
      m_newUuid(newUuid ? std::move(newUuid) : UuidSource(&SubmitReturnUseCase::randomUuid))
{
}

SubmitReturnUseCase::SubmitReturnUseCase(AppDatabase& database, std::shared_ptr<CreditNoteSigner> zatcaSale,
                                         Clock trustedNow, AppSessionReader& session,
                                         std::shared_ptr<ReceiptPdfService> receiptPdf,
                                         std::shared_ptr<ThermalPrinterServiceContract> printer,
                                         std::function<void()> onQueued, UuidSource newUuid)
    : SubmitReturnUseCase(std::make_shared<ReturnStoreImpl>(database, session), std::move(zatcaSale),
                          std::move(trustedNow), session, std::move(receiptPdf), std::move(printer), std::move(onQueued),
                          std::move(newUuid))
{
}

QString SubmitReturnUseCase::randomUuid() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

void SubmitReturnUseCase::checkRequest(const ReturnRequest& request)
{
    const ReturnTotals& totals = request.totals;
    if (totals.lines.empty()) {
        throw ReturnNotRecorded("a return needs at least one line");
    }
    for (const ReturnLineAmounts& line : totals.lines) {
        const qint64 units = line.pick.quantity;
        if (units < 1 || units > line.pick.line.unitsLeft()) {
            throw ReturnNotRecorded("line " + std::to_string(line.pick.line.lineNumber) + " returns " +
                                    std::to_string(units) + " of " + std::to_string(line.pick.line.unitsLeft()) +
                                    " units left");
        }
    }
    const qsizetype reason = request.reason.trimmed().size();
    if (reason < 1 || reason > kMaxReason) {
        throw ReturnNotRecorded("a return's reason has 1 to 500 characters");
    }
    if (totals.totalHalalas() > request.invoice.remainingCreditable) {
        throw ReturnNotRecorded("the return's total " + totals.totalHalalas().text().toStdString() + " is above the " +
                                request.invoice.remainingCreditable.text().toStdString() + " left on the invoice");
    }
    Halalas refunded;
    for (const ReturnRefund& refund : request.refunds) {
        if (refund.halalas <= Halalas()) {
            throw ReturnNotRecorded("a refund of nothing");
        }
        refunded += refund.halalas;
    }
    if (refunded != totals.totalHalalas()) {
        throw ReturnNotRecorded("the refunds add up to " + refunded.text().toStdString() + ", not the total " +
                                totals.totalHalalas().text().toStdString());
    }
}

QCoro::Task<std::optional<ZatcaRefused>> SubmitReturnUseCase::check()
{
    const std::shared_ptr<CreditNoteSigner> zatca = m_zatcaSale;
    co_return co_await zatca->checkReturn(m_now(), std::nullopt);
}

QCoro::Task<ReturnOutcome> SubmitReturnUseCase::submit(ReturnRequest request)
{
    // Past its commit a submission must finish whoever awaited it: the
    // holder and the modal may go meanwhile, so it keeps itself alive.
    const auto kept = keepAliveUntilDone(shared_from_this());
    co_return co_await submitOwned(std::move(request));
}

QCoro::Task<ReturnOutcome> SubmitReturnUseCase::submitOwned(ReturnRequest request)
{
    checkRequest(request);
    // 1. One uuid per return: a new one, or the one of the attempt at this
    // very request whose commit could not be confirmed (it may be stored, and
    // a second uuid would sign and refund the same units twice). One instant
    // for the check, the signature, the row and the receipt (whole seconds:
    // the row keeps no more).
    const bool resumed = m_unsettled && m_unsettled->request == request;
    const QString uuid = resumed ? m_unsettled->uuid : m_newUuid();
    m_unsettled.reset();
    QDateTime time = QDateTime::fromSecsSinceEpoch(m_now().toSecsSinceEpoch(), Qt::UTC);
    returnTrace(QStringLiteral("→ return ") + uuid + QStringLiteral(" of ") + request.invoice.invoiceNumber +
          QStringLiteral(", total ") + request.totals.totalHalalas().text());

    // 2. The unit is asked first; a refusal stores nothing.
    if (std::optional<ZatcaRefused> refused = co_await m_zatcaSale->checkReturn(time, request)) {
        co_return ReturnRefused{std::move(*refused)};
    }
    // 3.
    const std::optional<ReturnTill> till = co_await m_store->openTill();
    if (!till) {
        throw ReturnNotRecorded("No active POS session");
    }
    const AppSessionSnapshotPtr snapshot = m_session.sessionSnapshot();
    std::optional<qint64> cashier = till->cashierId;
    if (!cashier && snapshot && snapshot->user.id != 0) {
        cashier = snapshot->user.id;
    }
    // The keyring is read before the transaction holds the database.
    SigningKeys keys = co_await m_zatcaSale->keys();

    // 4. Signed, chained and stored together, or not at all.
    const RecordedReturn recorded = co_await m_store->record(
        ReturnToRecord{uuid, resumed, time, request, *till, cashier, std::move(keys)}, m_zatcaSale);
    const std::optional<SignedDocument>& document = recorded.document;
    const bool storedBefore = recorded.storedBefore;
    if (const std::exception_ptr failure = recorded.unsettled) {
        // Everything was written when the error came: whether it was
        // committed is on disk, and a stored return must not be reported as
        // not saved (a retry would sign and refund it twice).
        const std::optional<bool> stored = co_await isStored(uuid);
        if (!stored || !*stored) {
            if (!stored) {
                // Not known: a retry of this request resumes under this uuid
                // and finds out inside its transaction.
                m_unsettled = Unsettled{request, uuid};
                logger().error(QStringLiteral("Return ") + uuid
                                   + QStringLiteral(" failed at its commit and whether it is stored cannot be read"),
                               LoggedError::of(failure), currentStackTrace());
            }
            std::rethrow_exception(failure);
        }
        logger().error(QStringLiteral("Return ") + uuid + QStringLiteral(" was committed, then its transaction failed"),
                       LoggedError::of(failure), currentStackTrace());
    }
    if (storedBefore) {
        time = document->issuedAtUtc;
    }

    // 5. to 9. The return exists from here on; nothing below may undo that.
    const QString number = document->position.invoiceNumber;
    returnTrace(QStringLiteral("→ stored as ") + number + QStringLiteral(" (ICV ") + QString::number(document->position.icv) +
          u')');
    afterCommit(QStringLiteral("waking the push"), number, [this] {
        if (m_onQueued) {
            m_onQueued();
        }
    });
    std::optional<ReceiptData> receipt;
    afterCommit(QStringLiteral("building its receipt"), number, [&] {
        receipt = ReceiptDataBuilder::buildCreditNote(number, time, document->qrTlvBase64, request, till->crNumber,
                                                      till->vatNumber, m_session);
    });
    if (!receipt) {
        try {
            receipt = co_await storedReceipt(number);
        } catch (const std::exception&) {
            logger().error(QStringLiteral("Credit note ") + number + QStringLiteral(" is stored, but reading it back failed"),
                           LoggedError::current(), currentStackTrace());
        }
    }
    if (!receipt) {
        // Enough to reprint the number and total; the receipt itself is
        // rebuilt from the stored rows once they read again.
        ReceiptData bare;
        bare.documentType = ReceiptDocumentType::creditNote;
        bare.reference = number;
        bare.completedAt = time;
        bare.total = request.totals.totalHalalas();
        bare.refunds = request.refunds;
        bare.creditedInvoiceNumber = request.invoice.invoiceNumber;
        bare.reason = request.reason;
        receipt = std::move(bare);
    }
    const bool printed = co_await reprint(*receipt);
    co_return ReturnDone{number, std::move(*receipt), printed};
}

QCoro::Task<std::optional<bool>> SubmitReturnUseCase::isStored(QString returnUuid)
{
    // A read that fails once (the error that failed the commit may linger)
    // is tried again before the answer is "not known".
    constexpr int kReads = 3;
    for (int read = 1; read <= kReads; ++read) {
        try {
            co_return co_await m_store->isStored(returnUuid);
        } catch (const std::exception&) {
            logger().warning(QStringLiteral("Reading whether return ") + returnUuid + QStringLiteral(" is stored failed (")
                             + QString::number(read) + u'/' + QString::number(kReads) + QStringLiteral("): ")
                             + LoggedError::current().text);
        }
    }
    co_return std::nullopt;
}

QCoro::Task<bool> SubmitReturnUseCase::reprint(ReceiptData receipt)
{
    const std::shared_ptr<ReceiptPdfService> pdf = m_receiptPdf;
    const std::shared_ptr<ThermalPrinterServiceContract> printer = m_printer;
    try {
        if (!pdf || !printer) {
            throw std::runtime_error("no receipt renderer or printer service on this till");
        }
        const QByteArray bytes = co_await pdf->generate(receipt);
        const PrintResult result = co_await printer->printReceipt(bytes);
        co_return result.success;
    } catch (const std::exception&) {
        logger().error(QStringLiteral("Credit note ") + receipt.reference + QStringLiteral(" did not print"),
                       LoggedError::current(), currentStackTrace());
        co_return false;
    }
}

QCoro::Task<std::optional<ReceiptData>> SubmitReturnUseCase::storedReceipt(QString creditNoteNumber)
{
    const std::shared_ptr<ReturnStore> store = m_store;
    co_return co_await store->storedReceipt(std::move(creditNoteNumber));
}

} // namespace zarvo
