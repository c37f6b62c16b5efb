#pragma once

// A sale found for a return: the invoice it credits, what each line may still
// give back, how it was paid and the credit notes already issued against it.
// Money the till computes with is in halalas; unit prices and the line
// discount stay riyals because a return prices a share of them (a third of a
// discount, 0.335 a unit) and rounds once, after the multiplication.

#include "core/helpers/money/halalas.h"
#include "core/helpers/money/vat_class.h"

#include <QDateTime>
#include <QString>
#include <map>
#include <optional>
#include <variant>
#include <vector>

namespace zarvo {

class Failure;

struct ReturnableLine {
    qint64 lineNumber = 0;
    std::optional<qint64> itemId;
    // As sold: plain text or a JSON object of names by language.
    QString description;
    double quantity = 0; // sold
    double remaining = 0; // may still come back; never below 0
    double unitPrice = 0; // riyals, before VAT
    double taxRate = 0; // percent
    Halalas totalAmount; // the line as sold
    std::optional<double> discountAmount; // riyals, the whole line
    std::optional<bool> isFree;
    std::optional<VatCategory> vatCategory;
    std::optional<QString> taxExemptionReasonCode;
    std::optional<QString> taxExemptionReason;

    // The whole units that may come back (2.5 left gives 2).
    [[nodiscard]] qint64 unitsLeft() const;
    [[nodiscard]] QString toString() const;
    bool operator==(const ReturnableLine&) const = default;
};

struct ReturnableInvoice {
    QString invoiceUuid;
    QString invoiceNumber;
    bool creditableAtTill = false;
    Halalas remainingCreditable; // never below 0
    std::vector<ReturnableLine> lines;
    std::optional<QString> zatcaStatus;

    // The first line with that number; none when the invoice has none.
    [[nodiscard]] const ReturnableLine* lineOf(qint64 lineNumber) const;
    [[nodiscard]] QString toString() const;
    bool operator==(const ReturnableInvoice&) const = default;
};

struct SalePayment {
    QString method; // as the server sent it
    Halalas amount;
    std::optional<QString> cardScheme;
    std::optional<QString> lastFourDigits;

    // The method, lower-cased, is "card".
    [[nodiscard]] bool isCard() const;
    bool operator==(const SalePayment&) const = default;
};

struct EarlierCreditNote {
    QString number;
    std::optional<QDateTime> issuedAt;
    // The server's e-invoicing status, or "unsent" for a return of this
    // device the server does not list yet.
    std::optional<QString> status;
    std::optional<Halalas> total;
    bool operator==(const EarlierCreditNote&) const = default;
};

inline constexpr auto kUnsentCreditNote = "unsent";

struct ReturnableSale {
    QString uuid;
    std::optional<QString> referenceNumber;
    ReturnableInvoice invoice;
    std::optional<QDateTime> createdAt;
    std::optional<Halalas> total;
    std::vector<SalePayment> payments;
    std::optional<QString> customerName;
    std::optional<QString> customerPhone;
    // Made on the device of this till's open session; none when either
    // device is unknown.
    std::optional<bool> soldHere;
    std::vector<EarlierCreditNote> earlierCreditNotes;

    // The reference printed on the receipt, else the uuid.
    [[nodiscard]] QString displayNumber() const;
    // Identifiers and figures; the customer's name and phone masked.
    [[nodiscard]] QString toString() const;
    bool operator==(const ReturnableSale&) const = default;
};

// A return stored on this device, as a lookup compares it with the server's.
struct LocalReturn {
    QString creditNoteNumber;
    QString originalInvoiceNumber;
    Halalas total;
    // Returned quantity by the sale's line number.
    std::map<qint64, qint64> quantities;
    QDateTime completedAt;

    bool operator==(const LocalReturn&) const = default;
};

// Why an invoice cannot be returned at the till.
enum class ReturnRefusal { notAtTill, nothingLeft };
[[nodiscard]] std::optional<ReturnRefusal> returnRefusal(const ReturnableInvoice& invoice);

// The kinds of lookup failure the find step tells apart.
enum class ReturnLookupError { offline, notOnServerYet, noOpenSession, accountingDisabled, unexpected };
// By the HTTP status of the failure's exception: 404, 403, 422; no status
// on a connection failure is offline; anything else is unexpected.
[[nodiscard]] ReturnLookupError lookupErrorOf(const Failure& failure);

struct SaleByOrderNumber {
    QString number; // trimmed; completed till orders carry it as their uuid
    bool operator==(const SaleByOrderNumber&) const = default;
};
struct SaleByInvoiceHash {
    QString hash; // tag 6 of the receipt's e-invoice QR
    bool operator==(const SaleByInvoiceHash&) const = default;
};
// A receipt QR without an invoice hash (tags 1 to 5, printed for unsigned
// sales): it names no sale.
struct SaleByOldQr {
    bool operator==(const SaleByOldQr&) const = default;
};

// What the cashier typed or scanned, read as a way to find the sale.
struct SaleQuery {
    std::variant<SaleByOrderNumber, SaleByInvoiceHash, SaleByOldQr> kind;

    // None for a blank text. A Base64 TLV with tags 1 and 2 is a receipt QR
    // (its tag 6, when present and not empty, is the invoice hash); any
    // other text is an order number.
    [[nodiscard]] static std::optional<SaleQuery> parse(const QString& text);
    [[nodiscard]] QString toString() const;
    bool operator==(const SaleQuery&) const = default;
};

} // namespace zarvo
