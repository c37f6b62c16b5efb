#pragma once

#include "core/zatca/chain_position.h"
#include "core/zatca/fiscal_snapshot.h"

#include <QDateTime>
#include <QStringList>
#include <optional>
#include <stdexcept>
#include <variant>

namespace zarvo {

// A simplified tax invoice.
struct ZatcaSaleInvoice {
    bool operator==(const ZatcaSaleInvoice&) const = default;
};

// A simplified credit note against an earlier sale.
struct ZatcaCreditNote {
    QString billingReference; // invoice number of the sale being credited
    QString reason; // the cashier's reason for the return

    bool operator==(const ZatcaCreditNote&) const = default;
};

using ZatcaDocumentKind = std::variant<ZatcaSaleInvoice, ZatcaCreditNote>;

struct ZatcaAddress {
    std::optional<QString> street;
    std::optional<QString> buildingNumber;
    std::optional<QString> district;
    std::optional<QString> city;
    std::optional<QString> postalCode;
    QString country = QStringLiteral("SA");

    // What the authority's rules will warn about ("no street", …).
    [[nodiscard]] QStringList warnings() const;
    // True when no part has a text.
    [[nodiscard]] bool isEmpty() const;

    bool operator==(const ZatcaAddress&) const = default;
};

struct ZatcaSellerParty {
    QString crn; // commercial registration number
    std::optional<ZatcaAddress> address;

    bool operator==(const ZatcaSellerParty&) const = default;
};

class UblBuildException : public std::runtime_error {
public:
    explicit UblBuildException(QStringList problems);
    [[nodiscard]] const QStringList& problems() const { return m_problems; }
    // "UblBuildException: a; b"
    [[nodiscard]] QString toString() const;

private:
    QStringList m_problems;
};

// Writes the unsigned UBL 2.1 text of a simplified invoice or credit note
// line by line, in a fixed layout, so that the same sale always gives the
// same bytes. Signing fills the three placeholders it leaves: the empty
// UBLExtensions, the Signature and the QR reference.
class UblInvoiceBuilder {
public:
    // Throws UblBuildException when the snapshot has problems.
    [[nodiscard]] static QString simplifiedInvoice(const QDateTime& issuedAt, const ZatcaDocumentKind& kind,
                                                   const ChainPosition& position, const FiscalSnapshot& snapshot,
                                                   const ZatcaSellerParty& seller);

    // Problems about VAT categories and exemption reasons, as texts.
    [[nodiscard]] static QStringList vatProblems(const FiscalSnapshot& snapshot);

    // Distinct UN/ECE 4461 payment means codes in order of first use.
    [[nodiscard]] static QStringList paymentMeansCodes(const QList<FiscalTender>& tenders);

    // A unit price as written (not rounded).
    [[nodiscard]] static QString price(double unitPrice);

    // Text made safe for element content: C0 controls other than tab, LF and
    // CR removed, then &, < and > escaped.
    [[nodiscard]] static QString escapeText(const QString& text);
};

} // namespace zarvo
