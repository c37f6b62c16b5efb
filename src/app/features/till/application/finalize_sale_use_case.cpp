/*
 * Turns a paid sale into a stored order and its receipt. The call operator checks for an open
 * session, gathers tenders, seller details and signing keys, then runs one transaction that
 * settles the reference, the instant, the signed document and the QR text, in that order, before
 * writing the order that carries them. The push, the remembered reference and the receipt follow
 * the commit, so an exception out of the transaction skips all three. Stored orders get the
 * tenders from capCashTenders, while the receipt gets them as they were handed in.
 */
#include "features/till/application/finalize_sale_use_case.h"

#include "core/logging/dev_log.h"
#include "core/logging/logger.h"
#include "core/sync/domain/push_waker.h"
#include "features/till/domain/create_order_use_case.h"
#include "features/till/application/pos_zatca_sale.h"
#include "features/till/data/reference_number_generator.h"
#include "features/till/data/till_sale_store.h"
#include "features/till/domain/zatca_tlv_encoder.h"
#include "features/till/domain/sale_session.h"

#include <QStringList>

namespace zarvo {

namespace {

void finalizeTrace(const QString& message)
{
    DevLog::channel(QStringLiteral("Finalize"))(message);
}

} // namespace

FinalizeSaleUseCase::FinalizeSaleUseCase(AppDatabase& database, std::shared_ptr<CreateOrderUseCase> createOrder,
                                         std::shared_ptr<ReceiptPdfService> receiptPdf, std::function<QDateTime()> now,
                                         std::shared_ptr<PosZatcaSale> zatcaSale,
                                         std::shared_ptr<PosReferencePrefs> referencePrefs,
                                         std::shared_ptr<ReferenceNumberGenerator> references, AppSessionReader& session)
    : m_store(std::make_shared<TillSaleStore>(database)), m_createOrder(std::move(createOrder)),
      m_receiptPdf(std::move(receiptPdf)), m_now(std::move(now)), m_zatcaSale(std::move(zatcaSale)), m_referencePrefs(std::move(referencePrefs)),
      m_references(std::move(references)), m_session(session)
{
}

// Walks the tenders in order with a running remainder, so the order decides what each cash tender
// may keep. With a total of 100.00, a card tender of 60.00 leaves 40.00 due; cash of 50.00 is then
// kept as 40.00 with 50.00 in handedOver, and the remainder ends at zero. Tenders of other methods
// pass through unchanged.
std::vector<TenderEntity> FinalizeSaleUseCase::capCashTenders(const std::vector<TenderEntity>& tenders, Halalas total)
{
    std::vector<TenderEntity> capped;
    capped.reserve(tenders.size());
    Halalas due = total;
    // Iterates over copies: the caller's tenders must keep their full cash amounts, because the
    // receipt is built from them later.
    for (TenderEntity tender : tenders) {
        if (tender.method == QLatin1String(kCashMethod)) {
            // The lower bound matters once other tenders have taken more than the total: the
            // remainder is then negative, and a later cash tender is kept as zero instead of a
            // negative amount.
            const Halalas kept = max(min(tender.amount, due), Halalas());
            // The stored tender keeps what was handed over too: a reprint
            // shows the change the customer got.
            if (tender.amount > kept) {
                tender.handedOver = tender.amount;
            }
            tender.amount = kept;
        }
        // Subtracts the amount after capping. Using the handed-over cash here would push the
        // remainder below zero and wrongly shrink the cash tenders that follow.
        due -= tender.amount;
        capped.push_back(std::move(tender));
    }
    return capped;
}

// Takes its parameters by value so that the coroutine frame owns them: they are read again after
// every suspension, when a caller's temporary could already be gone.
QCoro::Task<FinalizedSale> FinalizeSaleUseCase::operator()(FinalizeSaleParams params)
{
    // 1. Without an open till session no order can be recorded.
    const std::optional<PosSession> session = co_await m_store->openSession();
    if (!session) {
        // Counts approved tenders only, so the message tells how many payments have gone through
        // without an order. With two approved and one in another status it reports 2.
        const auto approved = std::count_if(params.tenders.begin(), params.tenders.end(),
                                            [](const TenderEntity& t) { return t.status == TenderStatus::approved; });
        throw FinalizeSaleException(QStringLiteral("No active POS session, but ") + QString::number(approved)
                                    + QStringLiteral(" tender(s) are already approved. Money taken, no order recorded."));
    }
    QStringList tenderTexts;
    for (const TenderEntity& tender : params.tenders) {
        tenderTexts.append(tender.method + u':' + tender.amount.text() + u':' + nameOf(tender.status));
    }
    finalizeTrace(QStringLiteral("→ order=") + QString::number(params.orderId) + QStringLiteral(", session=")
          + QString::number(session->id) + QStringLiteral(", total=") + params.total.text() + QStringLiteral(", tenders=")
          + tenderTexts.join(QStringLiteral(", ")));

    // The order as a whole carries one method, that of the first tender in lower case; a sale
    // split between card and cash, in that order, is labelled by the card tender. A sale without
    // tenders counts as cash.
    const QString paymentMethod =
        params.tenders.empty() ? QStringLiteral("cash") : params.tenders.front().method.toLower();
    const std::vector<TenderEntity> capped = capCashTenders(params.tenders, params.total);

    const std::optional<TenantEntity> tenant = activeTenantOf(m_session);
    // The seller's name and VAT number gathered here serve only the QR text of an unsigned sale.
    // The Arabic name is offered before the English one, and the session's VAT number before the
    // tenant's; without an active tenant its values are simply absent.
    const QString sellerName = PosZatcaSale::firstOf(tenant ? std::optional(tenant->companyNameAr) : std::nullopt,
                                                     tenant ? std::optional(tenant->companyNameEn) : std::nullopt);
    const QString sellerVat =
        PosZatcaSale::firstOf(session->vatNumber, tenant ? tenant->vatNumber : std::nullopt);

    const std::optional<QString> lastMinted = m_referencePrefs->lastMinted().read();
    const bool restartsDaily = m_referencePrefs->restartsDailyOrDefault();
    // The keyring is read before the transaction holds the database.
    SigningKeys keys = co_await m_zatcaSale->keys();

    // Declared outside the transaction because its body fills them by reference and the receipt,
    // the push and the result need them after the commit. The transaction is awaited right here,
    // so they outlive the body.
    QString reference;
    QDateTime completedAt;
    bool reused = false;
    std::optional<SignedDocument> document;
    std::optional<QString> unsignedReason;
    QString qrData;
    co_await m_store->inOneTransaction([&](SqlExecutor& tx) -> QCoro::Task<void> {
        // Looked up and minted here: a second finalisation of the same draft
        // waits for this transaction and then reuses this sale's reference,
        // instant and signed document, and writes nothing again.
        std::optional<EarlierSale> earlier;
        // Only a draft can be recognised as finalised before. A sale without one has no earlier
        // attempt to find, so it is minted a new reference each time this runs.
        if (params.draftOrderId) {
            earlier = co_await m_store->earlierAttempt(tx, *params.draftOrderId);
        }
        reused = earlier.has_value();
        // Whole seconds: the stored row keeps no more, and a retry must sign,
        // print and store the same instant.
        completedAt = earlier && earlier->completedAt ? *earlier->completedAt : m_now();
        // Drops the fraction of a second: 12:00:05.750 becomes 12:00:05. This has to happen before
        // signing, since the same value goes into the document, the QR text, the order and the
        // receipt.
        completedAt = QDateTime::fromSecsSinceEpoch(completedAt.toSecsSinceEpoch());
        if (reused) {
            reference = earlier->referenceNumber;
        } else {
            // Minting takes the transaction's executor, so it belongs to the same unit of work as
            // the order that will use the number.
            reference = co_await m_references->next(tx, lastMinted, restartsDaily);
        }
        finalizeTrace(QStringLiteral("→ reference=") + reference + QStringLiteral(" (order uuid + idempotency key)")
              + (reused ? QStringLiteral(" — reused from the draft") : QString()));
        try {
            // Needs the reference and the instant settled above, and must come before the order is
            // written, because the order stores the resulting QR text.
            document = co_await m_zatcaSale->sign(tx, keys, params.cartLines, completedAt, params.discountTotal, reference,
                                                  reused, session, params.subtotal, params.taxTotal, params.tenders,
                                                  params.total);
            // An empty result is a normal outcome, not an error; the reason is kept so that the
            // caller can tell it from a failed signing.
            if (!document) {
                unsignedReason = QStringLiteral("the e-invoicing unit sells this sale unsigned");
            }
        } catch (const std::exception& error) {
            // The exception stops here on purpose: let through, it would abort the transaction and
            // lose the order for money already taken.
            logger().error(QStringLiteral("ZATCA signing failed after the sale was charged; ") + reference
                               + QStringLiteral(" is recorded unsigned"),
                           LoggedError::current());
            unsignedReason = QStringLiteral("signing failed: ") + QString::fromUtf8(error.what());
            document.reset();
        }
        // A signed document brings its own QR text. Without one, the text is encoded from the
        // seller, the instant, the total and the tax, so an unsigned receipt still has a code.
        qrData = document ? document->qrTlvBase64
                          : ZatcaTlvEncoder::encode(sellerName, completedAt, params.total, params.taxTotal, sellerVat);
        if (document) {
            finalizeTrace(QStringLiteral("→ signed as ") + document->position.invoiceNumber + QStringLiteral(" (ICV ")
                  + QString::number(document->position.icv) + u')');
        }
        // A sale without a draft gets a new order; a draft is promoted by its row id. Both
        // branches pass the same figures and the capped tenders, so a field added to one usually
        // belongs in the other. An exception from either leaves the transaction.
        if (!params.draftOrderId) {
            CreateOrderParams order;
            order.cartLines = params.cartLines;
            order.completedAt = completedAt;
            order.customerId = params.customerId;
            order.discountAmount = params.discountTotal;
            order.paymentMethod = paymentMethod;
            order.sessionId = session->id;
            order.qrData = qrData;
            order.referenceNumber = reference;
            order.subtotal = params.subtotal;
            order.taxAmount = params.taxTotal;
            order.tenders = capped;
            order.totalDue = params.total;
            order.totalPrice = params.total;
            finalizeTrace(QStringLiteral("→ creating order without a draft"));
            co_await (*m_createOrder)(tx, std::move(order));
        } else {
            finalizeTrace(QStringLiteral("→ promoting draft row=") + QString::number(*params.draftOrderId));
            FinalizeDraftParams promote;
            promote.completedAt = completedAt;
            promote.customerId = params.customerId;
            promote.draftOrderId = *params.draftOrderId;
            promote.paymentMethod = paymentMethod;
            promote.sessionId = session->id;
            promote.discountAmount = params.discountTotal;
            promote.subtotal = params.subtotal;
            promote.taxAmount = params.taxTotal;
            promote.totalDue = params.total;
            promote.totalPrice = params.total;
            promote.qrData = qrData;
            promote.referenceNumber = reference;
            promote.tenders = capped;
            promote.cartLines = params.cartLines;
            co_await m_createOrder->finalizeDraft(tx, std::move(promote));
        }
    });
    // The order write woke the push inside the transaction, where a drain
    // cannot see the sale yet; now it can.
    if (m_push) {
        m_push->triggerPush();
    }

    // The guard beside the stored sales: the order and its document, just
    // committed, already hold this reference, so a crash before the file is
    // written still leaves the next start minting above it. Written behind,
    // so the sale does not wait for the disk twice.
    if (!reused) {
        m_referencePrefs->lastMinted().setSoon(reference);
    }

    FinalizedSale sale;
    sale.referenceNumber = reference;
    sale.isSigned = document.has_value();
    sale.unsignedReason = unsignedReason;
    sale.receipt = ReceiptDataBuilder::build(params.cartLines, params.discountTotal, completedAt, reference, qrData,
                                             session->crNumber, session->vatNumber, params.subtotal, params.taxTotal,
                                             // The cash as handed over: the receipt prints it and the change.
                                             params.tenders, params.total,
                                             document ? std::optional(document->position.invoiceNumber) : std::nullopt,
                                             m_session);
    // Without a PDF service the sale still succeeds, and pdfBytes stays empty just as after a
    // failed generation.
    if (m_receiptPdf) {
        // The sale is complete whatever becomes of its document: a receipt
        // that cannot be written now is written again when it is printed.
        try {
            sale.pdfBytes = co_await m_receiptPdf->generate(sale.receipt);
        } catch (const std::exception& error) {
            logger().error(QStringLiteral("The receipt of ") + reference + QStringLiteral(" could not be written: ")
                               + QString::fromUtf8(error.what()),
                           LoggedError::current());
        }
    }
    finalizeTrace(QStringLiteral("OK — reference=") + reference + QStringLiteral(", pdf=") + QString::number(sale.pdfBytes.size())
          + QStringLiteral(" bytes"));
    co_return sale;
}

} // namespace zarvo
