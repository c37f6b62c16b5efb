#pragma once

#include "core/helpers/money/halalas.h"
#include "features/till/domain/entities/pos_cart_line_entity.h"
#include "features/till/domain/entities/tender_entity.h"
#include "features/till/domain/receipt_data.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include <qcoro/qcorotask.h>

namespace zarvo {

class AppDatabase;
class CreateOrderUseCase;
class PosReferencePrefs;
class PosZatcaSale;
class ReferenceNumberGenerator;
class AppSessionReader;
class PushWaker;
class TillSaleStore;

struct FinalizeSaleParams {
    qint64 orderId = 0; // the tab's number, for the log
    std::vector<PosCartLineEntity> cartLines;
    std::vector<TenderEntity> tenders;
    Halalas subtotal;
    Halalas taxTotal;
    Halalas discountTotal;
    Halalas total;
    std::optional<qint64> draftOrderId;
    std::optional<qint64> customerId;
};

struct FinalizedSale {
    QString referenceNumber;
    ReceiptData receipt;
    QByteArray pdfBytes;
    // Signed as an e-invoice; when not, why (the unit sells unsigned, or
    // signing failed after the money was taken).
    bool isSigned = false;
    std::optional<QString> unsignedReason;
};

// The one case where no order can be recorded.
class FinalizeSaleException : public std::runtime_error {
public:
    explicit FinalizeSaleException(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    [[nodiscard]] const QString& message() const { return m_message; }

private:
    QString m_message;
};

// Turns a collected sale into a completed, numbered order: in one
// transaction it mints the reference, signs the sale (a savepoint: a signing
// failure undoes only its own writes and the sale is stored unsigned) and
// writes or promotes the order with its outbox operation (a failure there
// undoes everything). Then the receipt.
class FinalizeSaleUseCase {
public:
    FinalizeSaleUseCase(AppDatabase& database, std::shared_ptr<CreateOrderUseCase> createOrder,
                        std::shared_ptr<ReceiptPdfService> receiptPdf, std::function<QDateTime()> now,
                        std::shared_ptr<PosZatcaSale> zatcaSale, std::shared_ptr<PosReferencePrefs> referencePrefs,
                        std::shared_ptr<ReferenceNumberGenerator> references, AppSessionReader& session);

    // Throws FinalizeSaleException when no till session is open (nothing is
    // written), or the error of the order write (nothing is written). A
    // receipt PDF that cannot be written is logged and left empty: the sale
    // is stored and its receipt is written again when it is printed.
    QCoro::Task<FinalizedSale> operator()(FinalizeSaleParams params);

    // Cash tenders capped at what is still due, in order: the change handed
    // back is neither stored nor signed (the receipt prints the cash handed
    // over and the change).
    [[nodiscard]] static std::vector<TenderEntity> capCashTenders(const std::vector<TenderEntity>& tenders, Halalas total);

    // What sends the outbox, woken once each sale is committed.
    void setPushWaker(std::shared_ptr<PushWaker> push) { m_push = std::move(push); }

private:
    std::shared_ptr<TillSaleStore> m_store;
    std::shared_ptr<CreateOrderUseCase> m_createOrder;
    std::shared_ptr<ReceiptPdfService> m_receiptPdf;
    std::function<QDateTime()> m_now;
    std::shared_ptr<PosZatcaSale> m_zatcaSale;
    std::shared_ptr<PosReferencePrefs> m_referencePrefs;
    std::shared_ptr<ReferenceNumberGenerator> m_references;
    AppSessionReader& m_session;
    std::shared_ptr<PushWaker> m_push;
};

} // namespace zarvo
