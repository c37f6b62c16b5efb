/*
 * Turns picked lines into money, and a priced return into the data a signer reads. Picks go
 * through priceOf one by one, then of adds them up and takes the VAT from their fiscal lines;
 * snapshotOf later rebuilds those lines from the stored amounts without pricing again. Both paths
 * use fiscalLineOf, so the lines the VAT was computed on match the lines in the snapshot.
 * RefundMethods maps refunds between the enum and the method and source words.
 */
#include "features/till_returns/domain/return_composer.h"

#include "core/helpers/money/money.h"

#include <QList>
#include <QStringList>

namespace zarvo {

// ---- the value types ----

Halalas ReturnTotals::discountHalalas() const
{
    Halalas sum;
    for (const ReturnLineAmounts& line : lines) {
        sum += line.discountHalalas;
    }
    return sum;
}

const ReturnLineAmounts* ReturnTotals::lineFor(qint64 lineNumber) const
{
    for (const ReturnLineAmounts& line : lines) {
        if (line.pick.line.lineNumber == lineNumber) {
            return &line;
        }
    }
    return nullptr;
}

QString ReturnTotals::toString() const
{
    return QStringLiteral("ReturnTotals(lines: %1, netHalalas: %2, taxHalalas: %3)")
        .arg(lines.size())
        .arg(netHalalas.count())
        .arg(taxHalalas.count());
}

// Both cash kinds give "cash" and only sourceOf tells them apart, so fromStored needs both words
// to restore the enum value.
QString RefundMethods::methodOf(RefundMethod method)
{
    return method == RefundMethod::card ? QStringLiteral("card") : QStringLiteral("cash");
}

std::optional<QString> RefundMethods::sourceOf(RefundMethod method)
{
    switch (method) {
    case RefundMethod::card:
        return std::nullopt;
    case RefundMethod::cashDrawer:
        return QStringLiteral("drawer");
    case RefundMethod::cashElsewhere:
        return QStringLiteral("elsewhere");
    }
    return std::nullopt;
}

RefundMethod RefundMethods::forPayment(const SalePayment& payment)
{
    return payment.isCard() ? RefundMethod::card : RefundMethod::cashDrawer;
}

// Anything but an exact lower-case "card" reads as cash, and cash with no source or an unknown one
// reads as cashDrawer.
RefundMethod RefundMethods::fromStored(const QString& method, const std::optional<QString>& source)
{
    if (method == QLatin1String("card")) {
        return RefundMethod::card;
    }
    return source == QStringLiteral("elsewhere") ? RefundMethod::cashElsewhere : RefundMethod::cashDrawer;
}

QString RefundMethods::nameOf(RefundMethod method)
{
    switch (method) {
    case RefundMethod::card:
        return QStringLiteral("card");
    case RefundMethod::cashDrawer:
        return QStringLiteral("cashDrawer");
    case RefundMethod::cashElsewhere:
        return QStringLiteral("cashElsewhere");
    }
    return {};
}

Json ReturnRefund::toJson() const
{
    Json json = Json::object();
    json["method"] = RefundMethods::methodOf(method).toStdString();
    // A card refund has no source, so the key is left out rather than written as null.
    if (const std::optional<QString> source = RefundMethods::sourceOf(method)) {
        json["source"] = source->toStdString();
    }
    // Written in riyals, while toString shows halalas: a count of 1050 is 10.50 riyals here.
    json["amount"] = halalas.toRiyals();
    return json;
}

QString ReturnRefund::toString() const
{
    return QStringLiteral("ReturnRefund(method: %1, halalas: %2)").arg(RefundMethods::nameOf(method)).arg(halalas.count());
}

QString nameOf(ReturnReason reason)
{
    switch (reason) {
    case ReturnReason::damaged:
        return QStringLiteral("damaged");
    case ReturnReason::wrongItem:
        return QStringLiteral("wrongItem");
    case ReturnReason::changedMind:
        return QStringLiteral("changedMind");
    case ReturnReason::expired:
        return QStringLiteral("expired");
    case ReturnReason::other:
        return QStringLiteral("other");
    }
    return {};
}

QString ReturnRequest::toString() const
{
    QStringList refundTexts;
    for (const ReturnRefund& refund : refunds) {
        refundTexts << refund.toString();
    }
    return QStringLiteral("ReturnRequest(orderUuid: %1, invoice: %2, totals: %3, reason: %4, refunds: [%5])")
        .arg(orderUuid, invoice.invoiceNumber, totals.toString(), reason, refundTexts.join(QStringLiteral(", ")));
}

// ---- pricing ----

ReturnLineAmounts ReturnComposer::priceOf(const ReturnPick& pick)
{
    const ReturnableLine& line = pick.line;
    // The negated test also refuses NaN; the division by quantity below relies on a value above 0.
    if (!(line.quantity > 0)) {
        throw UnpriceableLineException("line " + std::to_string(line.lineNumber) +
                                       " was sold 0 times: its units have no share of its discount");
    }
    const auto units = double(pick.quantity);
    // Converted once, after the multiplication: 3 × 0.335 is 101 halalas.
    const Halalas gross = halalasOf(line.unitPrice * units);
    // Multiplied before dividing, as the invoice computed the line.
    const Halalas share = halalasOf(line.discountAmount.value_or(0) * units / line.quantity);
    // One of 3 units at 10.00 riyals, with 1.00 off the line, has gross 1000 and share 33, so net
    // is 967. A negative share counts as 0, and a share above the gross is cut to it: 1200 on a
    // gross of 1000 gives discount 1000 and net 0.
    const Halalas discount = line.isFree.value_or(false) ? gross : min(gross, max(share, Halalas()));
    const Halalas net = gross - discount;
    return ReturnLineAmounts{pick, discount, net, vatHalalas(net, line.taxRate)};
}

ReturnTotals ReturnComposer::of(const std::vector<ReturnPick>& picks) const
{
    ReturnTotals totals;
    QList<FiscalLine> fiscal;
    totals.lines.reserve(picks.size());
    for (const ReturnPick& pick : picks) {
        ReturnLineAmounts priced = priceOf(pick);
        totals.netHalalas += priced.netHalalas;
        // Built before the priced line is moved into the totals below, since the move may leave
        // its strings empty.
        fiscal.append(fiscalLineOf(priced));
        totals.lines.push_back(std::move(priced));
    }
    // Taken per rate bucket and not by adding the lines' own taxHalalas, so rounding may make the
    // two differ.
    totals.taxHalalas = FiscalSnapshotValidator::bucketedTax(fiscal);
    return totals;
}

FiscalLine ReturnComposer::fiscalLineOf(const ReturnLineAmounts& line)
{
    const ReturnableLine& sold = line.pick.line;
    FiscalLine fiscal;
    fiscal.name = sold.description;
    fiscal.quantity = line.pick.quantity;
    fiscal.unitPrice = sold.unitPrice;
    // The priced line does not keep its gross. As priceOf set net to gross less discount, adding
    // them restores it exactly: 967 + 33 = 1000.
    fiscal.subtotal = line.netHalalas + line.discountHalalas;
    fiscal.discount = line.discountHalalas;
    fiscal.net = line.netHalalas;
    fiscal.vatRate = sold.taxRate;
    fiscal.vatAmount = line.taxHalalas;
    fiscal.lineTotal = line.netHalalas + line.taxHalalas;
    fiscal.vatClass = VatClass::fromCatalogue(
        sold.vatCategory ? std::optional<QString>(codeOf(*sold.vatCategory)) : std::nullopt, sold.taxExemptionReasonCode,
        sold.taxExemptionReason);
    return fiscal;
}

FiscalSnapshot ReturnComposer::snapshotOf(const ReturnRequest& request, const QString& sellerName,
                                          const QString& sellerVat)
{
    const ReturnTotals& totals = request.totals;
    FiscalSnapshot snapshot;
    for (const ReturnLineAmounts& line : totals.lines) {
        snapshot.lines.append(fiscalLineOf(line));
    }
    snapshot.subtotal = totals.subtotalHalalas();
    snapshot.discount = totals.discountHalalas();
    // The bucketed figure from the request's totals, which need not equal the sum of the lines'
    // vatAmount.
    snapshot.vat = totals.taxHalalas;
    snapshot.total = totals.totalHalalas();
    for (const ReturnRefund& refund : request.refunds) {
        // Both cash kinds become a "cash" tender, so the drawer or elsewhere source does not reach
        // the snapshot.
        snapshot.tenders.append(FiscalTender{RefundMethods::methodOf(refund.method), refund.halalas, TenderSettlement::paid});
    }
    snapshot.sellerName = sellerName;
    snapshot.sellerVat = sellerVat;
    return snapshot;
}

ZatcaCreditNote ReturnComposer::kindOf(const ReturnRequest& request)
{
    return ZatcaCreditNote{request.invoice.invoiceNumber, request.reason};
}

} // namespace zarvo
