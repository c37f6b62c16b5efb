#pragma once

#include "core/helpers/money/halalas.h"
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

// One priced line of a sale or return.
struct FiscalLine {
    QString name;
    int64_t quantity = 0;
    double unitPrice = 0; // riyals, as priced (may hold fractions of a halala)
    Halalas subtotal; // quantity × unit price, rounded to halalas
    Halalas discount;
    Halalas net; // subtotal − discount: the taxable amount
    double vatRate = 0; // percent
    Halalas vatAmount;
    Halalas lineTotal; // net + VAT
    VatClass vatClass;

    bool operator==(const FiscalLine&) const = default;
};

struct FiscalTender {
    QString method; // "Cash", "Card", …
    Halalas amount;
    TenderSettlement settlement = TenderSettlement::paid;

    bool operator==(const FiscalTender&) const = default;
};

// The frozen, already-priced view of a sale or return that e-invoicing
// validates and signs. Nothing here is recomputed: these figures are what the
// invoice states.
struct FiscalSnapshot {
    QList<FiscalLine> lines;
    Halalas subtotal;
    Halalas discount;
    Halalas vat;
    Halalas total;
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
    Halalas taxable;
    Halalas vat;

    bool operator==(const VatBucket&) const = default;
};

class FiscalSnapshotValidator {
public:
    // Every inconsistency of the snapshot, in the order seller, lines,
    // header, tenders; empty when the figures agree. Never throws.
    [[nodiscard]] static QList<FiscalProblem> validate(const FiscalSnapshot& snapshot);

    // VAT computed once per bucket on the bucket's summed net, buckets in the
    // order of their first line. Throws std::domain_error when a line's rate
    // is not a finite number, std::overflow_error when a sum does not fit
    // (validate reports such lines instead).
    [[nodiscard]] static QList<VatBucket> vatBuckets(const QList<FiscalLine>& lines);

    // The document VAT: the sum of the buckets' VAT. Throws as vatBuckets.
    [[nodiscard]] static Halalas bucketedTax(const QList<FiscalLine>& lines);
};

} // namespace zarvo
