/*
 * Checks that the stated figures of a priced invoice agree with one another and lists each
 * disagreement as a coded problem. validate works out the figure it expects from its neighbours
 * and compares it with the stated one, running the arithmetic inside guarded so that a failed
 * calculation turns into an empty Figure that matches no amount. Document VAT takes its own path:
 * vatBuckets groups the lines, and bucketedTax adds one VAT amount per group. No state is kept
 * between calls, and the snapshot is only read.
 */
#include "core/zatca/fiscal_snapshot.h"

#include "core/helpers/money/money.h"

#include <algorithm>
#include <stdexcept>

namespace zarvo {

namespace {

QString quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// The length is tested first, so front and back are not called on an empty string.
bool isVatNumber(const QString& text)
{
    // 15 ASCII digits, first and last 3; the text is not trimmed.
    if (text.size() != 15 || text.front() != QLatin1Char('3') || text.back() != QLatin1Char('3')) {
        return false;
    }
    // Comparing with '0' and '9' turns down digits of other scripts, such as Arabic-Indic ones,
    // which QChar::isDigit would accept.
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return false;
        }
    }
    return true;
}

// A figure derived from the snapshot's amounts and rates. None stands for
// "cannot be computed" (a rate that is not a finite number, a sum beyond 64
// bits): it differs from every amount and prints as "NaN".
using Figure = std::optional<Halalas>;

// Only these two exception types mean "cannot be computed"; anything else, such as a failed
// allocation, passes through to the caller.
template <class F>
Figure guarded(F&& compute)
{
    try {
        return compute();
    } catch (const std::domain_error&) {
        return std::nullopt;
    } catch (const std::overflow_error&) {
        return std::nullopt;
    }
}

QString textOf(const Figure& figure)
{
    return figure ? figure->text() : QStringLiteral("NaN");
}

Figure sumOf(const QList<FiscalLine>& lines, Halalas FiscalLine::*amount)
{
    return guarded([&] {
        Halalas sum;
        for (const FiscalLine& line : lines) {
            sum += line.*amount;
        }
        return sum;
    });
}

// Holding the rate as whole basis points makes equality exact. A missing reason code and an empty
// one are different keys, because the optional compares unequal.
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
        // Points into the caller's list, so it is valid only while that list stays unchanged, here
        // for the length of the call.
        const FiscalLine* first;
        Halalas net;
    };
    QList<Accumulator> buckets;
    for (const FiscalLine& line : lines) {
        // A rate is keyed to the basis point, so 15 and 15.0000001 share a bucket.
        const BucketKey key{basisPointsOf(line.vatRate), line.vatClass.category, line.vatClass.reasonCode};
        // A linear search over a list, not a map, keeps the buckets in the order in which their
        // first lines appear.
        auto it = std::find_if(buckets.begin(), buckets.end(), [&](const Accumulator& a) { return a.key == key; });
        if (it == buckets.end()) {
            buckets.append({key, &line, line.net});
        } else {
            it->net += line.net;
        }
    }
    QList<VatBucket> result;
    result.reserve(buckets.size());
    for (const Accumulator& bucket : buckets) {
        // The rate is rebuilt from the key, so 1500 basis points give 15 whatever tiny fraction
        // the first line carried.
        const double rate = static_cast<double>(bucket.key.basisPoints) / 100;
        result.append(VatBucket{rate, bucket.first->vatClass, bucket.net, vatHalalas(bucket.net, rate)});
    }
    return result;
}

Halalas FiscalSnapshotValidator::bucketedTax(const QList<FiscalLine>& lines)
{
    Halalas total;
    for (const VatBucket& bucket : vatBuckets(lines)) {
        total += bucket.vat;
    }
    return total;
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
        // One problem is added however many of these amounts are negative. The line total needs no
        // test: once net and VAT are zero or more, a negative total fails the line_row_total check
        // below.
        if (line.unitPrice < 0 || line.subtotal.isNegative() || line.discount.isNegative() || line.net.isNegative() ||
            line.vatAmount.isNegative() || line.vatRate < 0) {
            add("line_negative", QStringLiteral("a negative amount on ") + quoted(line.name), i);
        }
        const Figure expectedNet = guarded([&] { return line.subtotal - line.discount; });
        // An empty optional is unequal to every amount, so a subtraction that could not be
        // computed is reported too, with "NaN" as the expected figure.
        if (expectedNet != line.net) {
            add("line_taxable",
                QStringLiteral("net ") + line.net.text() + QStringLiteral(" but subtotal \u2212 discount is ") +
                    textOf(expectedNet),
                i);
        }
        // Starts from the stated net, not the expected one, so one wrong figure does not set off
        // the next check. With subtotal 100.00, discount 10.00, net 95.00 and VAT 14.25 at 15%,
        // only line_taxable is reported.
        const Figure expectedVat = guarded([&] { return vatHalalas(line.net, line.vatRate); });
        if (expectedVat != line.vatAmount) {
            add("line_tax",
                QStringLiteral("VAT ") + line.vatAmount.text() + QStringLiteral(" but ") + line.net.text() +
                    QStringLiteral(" at ") + shortestText(line.vatRate) + QStringLiteral("% is ") + textOf(expectedVat),
                i);
        }
        const Figure expectedTotal = guarded([&] { return line.net + line.vatAmount; });
        if (expectedTotal != line.lineTotal) {
            add("line_row_total",
                QStringLiteral("line total ") + line.lineTotal.text() + QStringLiteral(" but net + VAT is ") +
                    textOf(expectedTotal),
                i);
        }
    }

    // With no lines the header has nothing to be compared with, and no_lines already reports the
    // cause. The tender checks further down still run.
    if (!lines.isEmpty()) {
        const Figure linesSubtotal = sumOf(lines, &FiscalLine::subtotal);
        if (linesSubtotal != snapshot.subtotal) {
            add("header_subtotal", QStringLiteral("subtotal ") + snapshot.subtotal.text() +
                                       QStringLiteral(" but the lines sum to ") + textOf(linesSubtotal));
        }
        const Figure linesDiscount = sumOf(lines, &FiscalLine::discount);
        if (linesDiscount != snapshot.discount) {
            add("header_discount", QStringLiteral("discount ") + snapshot.discount.text() +
                                       QStringLiteral(" but the lines sum to ") + textOf(linesDiscount));
        }
        // The header is held against the bucketed VAT, not the sum of the lines' VAT, and the two
        // may differ. Rounding to the nearest halala, two lines of net 0.11 at 15% carry 0.02
        // each, 0.04 together, while their bucket of 0.22 gives 0.03.
        const Figure breakdownVat = guarded([&] { return bucketedTax(lines); });
        if (breakdownVat != snapshot.vat) {
            add("header_tax", QStringLiteral("VAT ") + snapshot.vat.text() +
                                  QStringLiteral(" but the rate breakdown sums to ") + textOf(breakdownVat));
        }
        const Figure expectedTotal = guarded([&] { return snapshot.subtotal - snapshot.discount + snapshot.vat; });
        if (expectedTotal != snapshot.total) {
            add("header_total", QStringLiteral("total ") + snapshot.total.text() +
                                    QStringLiteral(" but net + VAT is ") + textOf(expectedTotal));
        }
    }

    for (const FiscalTender& tender : snapshot.tenders) {
        if (tender.settlement != TenderSettlement::paid) {
            add("tender_unresolved", tender.method + QLatin1Char(' ') + tender.amount.text() +
                                         QStringLiteral(" has no answer from the terminal yet"));
        }
    }
    // Tenders still waiting are left out of the sum, so one of them usually brings two problems.
    // For a total of 115.00 with 50.00 paid in cash and 65.00 awaiting the terminal, both
    // tender_unresolved and tender_sum appear.
    const Figure paid = guarded([&] {
        Halalas sum;
        for (const FiscalTender& tender : snapshot.tenders) {
            if (tender.settlement == TenderSettlement::paid) {
                sum += tender.amount;
            }
        }
        return sum;
    });
    // The match must be exact: overpaying is reported just as a shortfall is.
    if (paid != snapshot.total) {
        add("tender_sum", QStringLiteral("paid ") + textOf(paid) + QStringLiteral(" against a total of ") +
                              snapshot.total.text());
    }
    return problems;
}

} // namespace zarvo
