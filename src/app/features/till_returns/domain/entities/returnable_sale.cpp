/*
 * Decides what may still be returned from a sale, how typed or scanned text starts a lookup and
 * how a failed lookup is sorted, and renders the entities as text. Text becomes a SaleQuery before
 * the lookup; afterwards lookupErrorOf classifies a failure, and returnRefusal tests the invoice
 * of a sale that was found. The functions hold no shared state and change nothing they are given.
 */
#include "features/till_returns/domain/entities/returnable_sale.h"

#include "core/error/failure.h"
#include "core/error/rest_client_exception.h"
#include "core/helpers/money/money.h"
#include "core/zatca/zatca_qr.h"

#include <QStringList>
#include <cmath>
#include <limits>

namespace zarvo {

namespace {

QString orNull(const std::optional<QString>& value) { return value.value_or(QStringLiteral("null")); }
// Keeps the customer's data out of the text while still showing whether a value was present.
QString masked(const std::optional<QString>& value) { return value ? QStringLiteral("***") : QStringLiteral("null"); }

} // namespace

qint64 ReturnableLine::unitsLeft() const
{
    // A remaining quantity is never negative; a fraction is not a unit; and
    // no count is more than a qint64 holds (the cast would be undefined).
    constexpr double kBeyond = 9'223'372'036'854'775'808.0; // 2^63
    // The negated comparison also catches NaN, which fails every ordering test; the second test
    // gives 0 for infinity.
    if (!(remaining > 0) || !std::isfinite(remaining)) {
        return 0;
    }
    // The limit is tested with >= because 2^63 itself is already one more than the largest qint64.
    return remaining >= kBeyond ? std::numeric_limits<qint64>::max() : qint64(std::floor(remaining));
}

QString ReturnableLine::toString() const
{
    return QStringLiteral("ReturnableLine(lineNumber: %1, quantity: %2, remaining: %3, unitPrice: %4, taxRate: %5)")
        .arg(lineNumber)
        .arg(shortestText(quantity), shortestText(remaining), shortestText(unitPrice), shortestText(taxRate));
}

// The pointer leads into this invoice's own vector, so it is valid only while the invoice lives
// and its lines are not changed.
const ReturnableLine* ReturnableInvoice::lineOf(qint64 lineNumber) const
{
    for (const ReturnableLine& line : lines) {
        if (line.lineNumber == lineNumber) {
            return &line;
        }
    }
    return nullptr;
}

QString ReturnableInvoice::toString() const
{
    return QStringLiteral("ReturnableInvoice(invoiceNumber: %1, creditableAtTill: %2, remainingCreditable: %3, lines: %4)")
        .arg(invoiceNumber, creditableAtTill ? QStringLiteral("true") : QStringLiteral("false"),
             remainingCreditable.text())
        .arg(lines.size());
}

// The method keeps the server's spelling, so case is levelled here: "CARD" and "Card" both count.
bool SalePayment::isCard() const { return method.toLower() == QLatin1String("card"); }

QString ReturnableSale::displayNumber() const
{
    return referenceNumber && !referenceNumber->isEmpty() ? *referenceNumber : uuid;
}

QString ReturnableSale::toString() const
{
    return QStringLiteral("ReturnableSale(uuid: %1, referenceNumber: %2, invoice: %3, payments: %4, customerName: %5, "
                          "customerPhone: %6, earlierCreditNotes: %7)")
        .arg(uuid, orNull(referenceNumber), invoice.toString())
        .arg(payments.size())
        .arg(masked(customerName), masked(customerPhone))
        .arg(earlierCreditNotes.size());
}

std::optional<ReturnRefusal> returnRefusal(const ReturnableInvoice& invoice)
{
    if (!invoice.creditableAtTill) {
        return ReturnRefusal::notAtTill;
    }
    const bool anyLeft = std::any_of(invoice.lines.begin(), invoice.lines.end(),
                                     [](const ReturnableLine& line) { return line.remaining > 0; });
    // Both money and quantity must be left: 5.00 riyals creditable with every line at 0 remaining
    // is still refused.
    if (invoice.remainingCreditable <= Halalas() || !anyLeft) {
        return ReturnRefusal::nothingLeft;
    }
    return std::nullopt;
}

ReturnLookupError lookupErrorOf(const Failure& failure)
{
    const RestClientException& exception = failure.exception();
    switch (exception.statusCode().value_or(0)) {
    case 404:
        return ReturnLookupError::notOnServerYet;
    case 403:
        return ReturnLookupError::noOpenSession;
    case 422:
        return ReturnLookupError::accountingDisabled;
    default:
        break;
    }
    // A missing status became 0 above and matched no case. A ConnectionException that does carry a
    // status, say 500, is unexpected and not offline.
    if (!exception.statusCode() && dynamic_cast<const ConnectionException*>(&exception)) {
        return ReturnLookupError::offline;
    }
    return ReturnLookupError::unexpected;
}

std::optional<SaleQuery> SaleQuery::parse(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return std::nullopt;
    }
    const std::optional<std::map<int, QByteArray>> tags = ZatcaQr::tryDecode(trimmed);
    if (!tags) {
        return SaleQuery{SaleByOrderNumber{trimmed}};
    }
    const auto hash = tags->find(6);
    // Text that decoded as a QR is never retried as an order number; without a usable tag 6 it
    // becomes SaleByOldQr.
    if (hash == tags->end() || hash->second.isEmpty()) {
        return SaleQuery{SaleByOldQr{}};
    }
    // Malformed sequences become the replacement character.
    return SaleQuery{SaleByInvoiceHash{QString::fromUtf8(hash->second)}};
}

QString SaleQuery::toString() const
{
    return std::visit(
        [](const auto& query) -> QString {
            using Q = std::decay_t<decltype(query)>;
            // The branch is chosen at compile time, because SaleByOldQr has neither number nor
            // hash and a plain if would not compile.
            if constexpr (std::is_same_v<Q, SaleByOrderNumber>) {
                return QStringLiteral("SaleByOrderNumber(") + query.number + u')';
            } else if constexpr (std::is_same_v<Q, SaleByInvoiceHash>) {
                return QStringLiteral("SaleByInvoiceHash(") + query.hash + u')';
            } else {
                return QStringLiteral("SaleByOldQr()");
            }
        },
        kind);
}

} // namespace zarvo
