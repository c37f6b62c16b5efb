#pragma once

#include "core/helpers/money/halalas.h"
#include "features/till/domain/entities/pos_cart_line_entity.h"
#include "features/till/domain/entities/pos_order_entity.h"
#include "features/till/domain/entities/tender_entity.h"
#include "features/till/domain/return_request.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

namespace zarvo {

class AppSessionReader;
struct StoredCreditNote;

enum class ReceiptDocumentType { sale, creditNote };

struct ReceiptLineItem {
    QString nameEn;
    std::optional<QString> nameAr;
    qint64 quantity = 0;
    // Sale lines: with VAT; credit-note lines: as the return recorded it.
    Halalas unitPrice;
    double vatRate = 0; // percent
    double discountPercent = 0;
    // Credit-note lines only: the taxable amount returned.
    std::optional<Halalas> netAmount;
    Halalas lineTotal; // with VAT, after discount
    Halalas lineVat;
    friend bool operator==(const ReceiptLineItem&, const ReceiptLineItem&) = default;
};

struct ReceiptTender {
    QString method; // as stored: "Cash", "Card"
    Halalas amount;
    std::optional<QString> cardScheme;
    std::optional<QString> approvalCode;
    std::optional<QString> rrn;
    std::optional<QString> terminalId;
    // Never more of the card number than its last four digits.
    std::optional<QString> last4;
    friend bool operator==(const ReceiptTender&, const ReceiptTender&) = default;
};

// The printable receipt of a sale (simplified tax invoice) or of a return
// (credit note): everything its layout prints and nothing else. Values as
// built; a reprint builds it again from what was stored.
struct ReceiptData {
    QString sellerNameAr;
    QString sellerNameEn;
    std::optional<QString> vatNumber;
    std::optional<QString> crNumber;
    std::optional<QString> branchAddress;
    std::optional<QString> branchPhone;
    std::optional<QString> branchCode;
    ReceiptDocumentType documentType = ReceiptDocumentType::sale;
    std::optional<QString> creditedInvoiceNumber;
    std::optional<QString> reason;
    std::vector<ReturnRefund> refunds;
    // Sales: the order reference; credit notes: the credit-note number.
    QString reference;
    QDateTime completedAt;
    std::vector<ReceiptLineItem> lines;
    Halalas subtotal;
    Halalas discount;
    Halalas taxableAmount;
    Halalas vatAmount;
    Halalas total;
    std::vector<ReceiptTender> tenders;
    Halalas change;
    QString qrPayload;
    std::optional<QString> zatcaInvoiceNumber;
    std::optional<QString> cashierName;

    // The rate every line carries; none without lines or with mixed rates.
    [[nodiscard]] std::optional<double> singleVatRate() const;
    // "ض.ق.م (15%) / VAT", or "ض.ق.م / VAT" without a single rate.
    [[nodiscard]] QString vatLabel() const;
    [[nodiscard]] QString toString() const;
    friend bool operator==(const ReceiptData&, const ReceiptData&) = default;
};

// Makes receipts on four roads, all ending in one assembly that adds the
// seller's details from the session as it is at that moment, the paid
// tenders and the change, and the simplified QR when the caller has none.
// Missing seller details are logged, never refused: the sale is paid.
class ReceiptDataBuilder {
public:
    // A sale being finalised.
    [[nodiscard]] static ReceiptData build(const std::vector<PosCartLineEntity>& lines, Halalas discountTotal,
                                           const QDateTime& completedAt, const QString& reference,
                                           const std::optional<QString>& qrPayload,
                                           const std::optional<QString>& crNumber,
                                           const std::optional<QString>& vatNumber, Halalas subtotal, Halalas vatTotal,
                                           const std::vector<TenderEntity>& tenders, Halalas total,
                                           const std::optional<QString>& zatcaInvoiceNumber,
                                           const AppSessionReader& session);
    // A stored order, reprinted. `missingMethod` names the payment of an
    // order that records none.
    [[nodiscard]] static ReceiptData fromOrder(const std::vector<PosOrderDetailsEntity>& items, const PosOrderEntity& order,
                                               const std::optional<QString>& crNumber,
                                               const std::optional<QString>& vatNumber,
                                               const std::vector<TenderEntity>& tenders, const QString& missingMethod,
                                               const std::optional<QString>& zatcaInvoiceNumber,
                                               const AppSessionReader& session);
    // A credit note just signed.
    [[nodiscard]] static ReceiptData buildCreditNote(const QString& creditNoteNumber, const QDateTime& completedAt,
                                                     const std::optional<QString>& qrPayload,
                                                     const ReturnRequest& request,
                                                     const std::optional<QString>& crNumber,
                                                     const std::optional<QString>& vatNumber,
                                                     const AppSessionReader& session);
    // A credit note reprinted from the stored return.
    [[nodiscard]] static ReceiptData creditNoteFromStored(const StoredCreditNote& stored, const AppSessionReader& session);

    // (English, Arabic) of an item name: the "en" and "ar" texts of a JSON
    // object, else the text itself and no Arabic.
    [[nodiscard]] static std::pair<QString, std::optional<QString>> parseLocalizedName(const QString& text);
    // The card fields of a terminal's receipt payload (JSON text).
    struct CardFields {
        std::optional<QString> rrn;
        std::optional<QString> terminalId;
        std::optional<QString> last4;
    };
    [[nodiscard]] static CardFields cardFields(const std::optional<QString>& payload);

private:
    struct Assembly;
    [[nodiscard]] static ReceiptData assemble(Assembly assembly, const AppSessionReader& session);
};

// Renders a receipt as PDF. Throws std::runtime_error when the document
// cannot be written.
class ReceiptPdfService {
public:
    virtual ~ReceiptPdfService() = default;
    virtual QCoro::Task<QByteArray> generate(ReceiptData receipt) = 0;
};

} // namespace zarvo
