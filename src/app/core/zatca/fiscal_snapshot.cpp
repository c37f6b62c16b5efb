#include "core/zatca/fiscal_snapshot.h"

#include "core/helpers/money/money.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <tuple>

namespace zarvo {

namespace {

// Two riyal values are the same when they round to the same halala.
bool sameAmount(double x, double y)
{
    return std::round(x * 100) == std::round(y * 100);
}

QString quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

bool isVatNumber(const QString& text)
{
    // 15 ASCII digits, first and last 3; the text is not trimmed.
    if (text.size() != 15 || text.front() != QLatin1Char('3') || text.back() != QLatin1Char('3')) {
        return false;
    }
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return false;
        }
    }
    return true;
}

// A figure derived from amounts that may not be finite: NaN stands for "cannot
// be computed", which never equals anything and prints as "NaN".
template <class F>
double guarded(F&& compute)
{
    try {
        return compute();
    } catch (const std::domain_error&) {
        return std::nan("");
    }
}

struct BucketKey {
    int64_t basisPoints;
    VatCategory category;
    std::optional<QString> reasonCode;

    bool operator==(const BucketKey&) const = default;
};

} // namespace

QString toString(TenderSettlement settlement)
{
    switch (settlement) {
    case TenderSettlement::paid:
        return QStringLiteral("TenderSettlement.paid");
    case TenderSettlement::awaitingTerminal:
        return QStringLiteral("TenderSettlement.awaitingTerminal");
    }
    return {};
}

QString FiscalProblem::toString() const
{
    if (line) {
        return code + QLatin1Char('[') + QString::number(*line) + QStringLiteral("]: ") + message;
    }
    return code + QStringLiteral(": ") + message;
}

QList<VatBucket> FiscalSnapshotValidator::vatBuckets(const QList<FiscalLine>& lines)
{
    struct Accumulator {
        BucketKey key;
        const FiscalLine* first;
        int64_t netHalalas;
    };
    QList<Accumulator> buckets;
    for (const FiscalLine& line : lines) {
        // A rate is keyed to the basis point, so 15 and 15.0000001 share a bucket.
        const BucketKey key{basisPointsOf(line.vatRate), line.vatClass.category, line.vatClass.reasonCode};
        const int64_t net = halalasOf(line.net);
        auto it = std::find_if(buckets.begin(), buckets.end(), [&](const Accumulator& a) { return a.key == key; });
        if (it == buckets.end()) {
            buckets.append({key, &line, net});
        } else {
            it->netHalalas += net;
        }
    }
    QList<VatBucket> result;
    result.reserve(buckets.size());
    for (const Accumulator& bucket : buckets) {
        const double rate = static_cast<double>(bucket.key.basisPoints) / 100;
        const int64_t vat = vatHalalas(bucket.netHalalas, rate);
        result.append(VatBucket{rate, bucket.first->vatClass, static_cast<double>(bucket.netHalalas) / 100,
                                static_cast<double>(vat) / 100});
    }
    return result;
}

double FiscalSnapshotValidator::bucketedTax(const QList<FiscalLine>& lines)
{
    int64_t total = 0;
    for (const VatBucket& bucket : vatBuckets(lines)) {
        total += halalasOf(bucket.vat);
    }
    return static_cast<double>(total) / 100;
}

QList<FiscalProblem> FiscalSnapshotValidator::validate(const FiscalSnapshot& snapshot)
{
    QList<FiscalProblem> problems;
    auto add = [&](const char* code, const QString& message, std::optional<int> line = std::nullopt) {
        problems.append(FiscalProblem{QString::fromLatin1(code), message, line});
    };

    if (snapshot.sellerName.trimmed().isEmpty()) {
        add("seller_name", QStringLiteral("the seller name is empty"));
    }
    if (!isVatNumber(snapshot.sellerVat)) {
        add("seller_vat",
            quoted(snapshot.sellerVat) + QStringLiteral(" is not a VAT number: 15 digits, first and last 3"));
    }

    const QList<FiscalLine>& lines = snapshot.lines;
    if (lines.isEmpty()) {
        add("no_lines", QStringLiteral("an invoice needs at least one line"));
    }
    for (int i = 0; i < lines.size(); ++i) {
        const FiscalLine& line = lines[i];
        if (line.quantity <= 0) {
            add("line_quantity",
                QStringLiteral("quantity ") + QString::number(line.quantity) +
                    QStringLiteral(" — a return is a credit note, not a line"),
                i);
        }
        if (line.unitPrice < 0 || line.subtotal < 0 || line.discount < 0 || line.net < 0 || line.vatAmount < 0 ||
            line.vatRate < 0) {
            add("line_negative", QStringLiteral("a negative amount on ") + quoted(line.name), i);
        }
        const double expectedNet = roundMoney(line.subtotal - line.discount);
        if (!sameAmount(line.net, expectedNet)) {
            add("line_taxable",
                QStringLiteral("net ") + moneyText(line.net) + QStringLiteral(" but subtotal \u2212 discount is ") +
                    moneyText(expectedNet),
                i);
        }
        const double expectedVat =
            guarded([&] { return static_cast<double>(vatHalalas(halalasOf(line.net), line.vatRate)) / 100; });
        if (!sameAmount(line.vatAmount, expectedVat)) {
            add("line_tax",
                QStringLiteral("VAT ") + moneyText(line.vatAmount) + QStringLiteral(" but ") + moneyText(line.net) +
                    QStringLiteral(" at ") + shortestText(line.vatRate) + QStringLiteral("% is ") +
                    moneyText(expectedVat),
                i);
        }
        const double expectedTotal = roundMoney(line.net + line.vatAmount);
        if (!sameAmount(line.lineTotal, expectedTotal)) {
            add("line_row_total",
                QStringLiteral("line total ") + moneyText(line.lineTotal) + QStringLiteral(" but net + VAT is ") +
                    moneyText(expectedTotal),
                i);
        }
    }

    if (!lines.isEmpty()) {
        double subtotalSum = 0;
        double discountSum = 0;
        for (const FiscalLine& line : lines) {
            subtotalSum += line.subtotal;
            discountSum += line.discount;
        }
        const double linesSubtotal = roundMoney(subtotalSum);
        if (!sameAmount(snapshot.subtotal, linesSubtotal)) {
            add("header_subtotal", QStringLiteral("subtotal ") + moneyText(snapshot.subtotal) +
                                       QStringLiteral(" but the lines sum to ") + moneyText(linesSubtotal));
        }
        const double linesDiscount = roundMoney(discountSum);
        if (!sameAmount(snapshot.discount, linesDiscount)) {
            add("header_discount", QStringLiteral("discount ") + moneyText(snapshot.discount) +
                                       QStringLiteral(" but the lines sum to ") + moneyText(linesDiscount));
        }
        const double breakdownVat = guarded([&] { return bucketedTax(lines); });
        if (!sameAmount(snapshot.vat, breakdownVat)) {
            add("header_tax", QStringLiteral("VAT ") + moneyText(snapshot.vat) +
                                  QStringLiteral(" but the rate breakdown sums to ") + moneyText(breakdownVat));
        }
        const double expectedTotal = roundMoney(snapshot.subtotal - snapshot.discount + snapshot.vat);
        if (!sameAmount(snapshot.total, expectedTotal)) {
            add("header_total", QStringLiteral("total ") + moneyText(snapshot.total) +
                                    QStringLiteral(" but net + VAT is ") + moneyText(expectedTotal));
        }
    }

    double paidSum = 0;
    for (const FiscalTender& tender : snapshot.tenders) {
        if (tender.settlement != TenderSettlement::paid) {
            add("tender_unresolved", tender.method + QLatin1Char(' ') + moneyText(tender.amount) +
                                         QStringLiteral(" has no answer from the terminal yet"));
        } else {
            paidSum += tender.amount;
        }
    }
    const double paid = roundMoney(paidSum);
    if (!sameAmount(paid, snapshot.total)) {
        add("tender_sum", QStringLiteral("paid ") + moneyText(paid) + QStringLiteral(" against a total of ") +
                              moneyText(snapshot.total));
    }
    return problems;
}

} // namespace zarvo
