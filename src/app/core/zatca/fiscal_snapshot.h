#pragma once

#include "core/helpers/money/vat_class.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

namespace zarvo {

// How a payment inside a fiscal snapshot is settled. The till marks every
// tender `paid`; `awaitingTerminal` is a card charge the terminal has not
// answered yet.
enum class TenderSettlement {
    paid,
    awaitingTerminal,
};
// "TenderSettlement.paid"
[[nodiscard]] QString toString(TenderSettlement settlement);

// One priced line of a sale or return. Amounts are riyals.
struct FiscalLine {
    QString name;
    int64_t quantity = 0;
    double unitPrice = 0;
    double subtotal = 0; // quantity × unit price, rounded to halalas
    double discount = 0;
    double net = 0; // subtotal − discount: the taxable amount
    double vatRate = 0; // percent
    double vatAmount = 0;
    double lineTotal = 0; // net + VAT
    VatClass vatClass;

    bool operator==(const FiscalLine&) const = default;
};

struct FiscalTender {
    QString method; // "Cash", "Card", …
    double amount = 0;
    TenderSettlement settlement = TenderSettlement::paid;

    bool operator==(const FiscalTender&) const = default;
};

// The frozen, already-priced view of a sale or return that e-invoicing
// validates and signs. Nothing here is recomputed: these figures are what the
// invoice states.
struct FiscalSnapshot {
    QList<FiscalLine> lines;
    double subtotal = 0;
    double discount = 0;
    double vat = 0;
    double total = 0;
    QList<FiscalTender> tenders;
    QString sellerName;
    QString sellerVat;

    bool operator==(const FiscalSnapshot&) const = default;
};

struct FiscalProblem {
    QString code;
    QString message; // English, for logs and refusal details
    std::optional<int> line; // 0-based index, none for document problems

    // "line_tax[2]: VAT 1.50 but …" or "header_total: total …"
    [[nodiscard]] QString toString() const;
    bool operator==(const FiscalProblem&) const = default;
};

// VAT of one (rate, category, exemption reason) bucket of a document.
struct VatBucket {
    double rate = 0; // percent
    VatClass vatClass; // the class of the first line in the bucket
    double taxable = 0;
    double vat = 0;

    bool operator==(const VatBucket&) const = default;
};

class FiscalSnapshotValidator {
public:
    // Every inconsistency of the snapshot, in the order seller, lines,
    // header, tenders; empty when the figures agree. Never throws.
    [[nodiscard]] static QList<FiscalProblem> validate(const FiscalSnapshot& snapshot);

    // VAT computed once per bucket on the bucket's summed net, buckets in the
    // order of their first line. Throws std::domain_error when a line's net or
    // rate is not a finite number (validate reports such lines instead).
    [[nodiscard]] static QList<VatBucket> vatBuckets(const QList<FiscalLine>& lines);

    // The document VAT: the sum of the buckets' VAT.
    [[nodiscard]] static double bucketedTax(const QList<FiscalLine>& lines);
};

} // namespace zarvo
