/*
 * Derives what the return screens need from the stored fields of the state, so no derived value
 * has to be kept in step with them. The sale found by the lookup gives the invoice and its lines,
 * the picks and the priced totals are measured against those, and refunds() divides the total over
 * the ways the sale was paid. request() joins it all once the checks pass, and canSubmit() rests
 * on request(). The pointers handed out lead into held data and must not outlive it.
 */
#include "features/till_returns/application/pos_return_state.h"

#include "core/helpers/money/money.h"

#include <QStringList>
#include <set>

namespace zarvo {

namespace {

// SubmitReturnUseCase::checkRequest() applies the same limit. A higher one here would offer a
// submission that then throws.
constexpr qsizetype kReturnMaxReason = 500;

QString flag(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }
QString labelled(const char* name, const QString& value) { return QString::fromLatin1(name) + QStringLiteral(": ") + value; }

} // namespace

QString nameOf(SaleSearchKind kind)
{
    switch (kind) {
    case SaleSearchKind::orderNumber:
        return QStringLiteral("orderNumber");
    case SaleSearchKind::qr:
        return QStringLiteral("qr");
    case SaleSearchKind::oldQr:
        return QStringLiteral("oldQr");
    }
    // Reached only by a value outside the enum. The switch has no default, so the compiler can
    // warn about a kind that was left out.
    return {};
}

const ReturnableInvoice* PosReturnState::invoice() const
{
    const ReturnableSale* found = sale();
    return found ? &found->invoice : nullptr;
}

const ReturnableLine* PosReturnState::lineOf(qint64 lineNumber) const
{
    const ReturnableInvoice* found = invoice();
    return found ? found->lineOf(lineNumber) : nullptr;
}

qint64 PosReturnState::quantityOf(qint64 lineNumber) const
{
    const auto it = quantities.find(lineNumber);
    return it != quantities.end() ? it->second : 0;
}

qint64 PosReturnState::pickedUnits() const
{
    qint64 units = 0;
    for (const auto& [line, count] : quantities) {
        units += count;
    }
    return units;
}

// Looks only at lines that still have units: with 2, 0 and 1 left, picks of 2 and 1 are
// everything. An invoice with nothing left gives false, not an empty true.
bool PosReturnState::allPicked() const
{
    const ReturnableInvoice* found = invoice();
    if (!found) {
        return false;
    }
    bool any = false;
    for (const ReturnableLine& line : found->lines) {
        if (line.unitsLeft() > 0) {
            any = true;
            if (quantityOf(line.lineNumber) != line.unitsLeft()) {
                return false;
            }
        }
    }
    return any;
}

// Zero until the return is priced.
Halalas PosReturnState::totalHalalas() const { return totals ? totals->totalHalalas() : Halalas(); }

Halalas PosReturnState::remainingHalalas() const
{
    const ReturnableInvoice* found = invoice();
    return found ? found->remainingCreditable : Halalas();
}

bool PosReturnState::reasonValid() const
{
    const qsizetype length = trimmedReason().size();
    return length >= 1 && length <= kReturnMaxReason;
}

bool PosReturnState::paidTwoWays() const
{
    const ReturnableSale* found = sale();
    if (!found) {
        return false;
    }
    // A set, because payments that map to the same refund method count as one way.
    std::set<RefundMethod> ways;
    for (const SalePayment& payment : found->payments) {
        ways.insert(RefundMethods::forPayment(payment));
    }
    return ways.size() > 1;
}

std::vector<ReturnRefund> PosReturnState::refunds() const
{
    const ReturnableSale* found = sale();
    const Halalas total = totalHalalas();
    // checkRequest() refuses a refund of zero, so a zero total gives an empty plan.
    if (!found || total.isZero()) {
        return {};
    }
    if (followsPayments()) {
        Halalas card;
        Halalas paid;
        for (const SalePayment& payment : found->payments) {
            paid += payment.amount;
            if (payment.isCard()) {
                card += payment.amount;
            }
        }
        // Earlier returns went to the card first: what they took beyond the
        // cash is no longer on the card.
        const Halalas returnedBefore = max(paid - remainingHalalas(), Halalas());
        const Halalas cardPart = min(total, max(card - returnedBefore, Halalas()));
        std::vector<ReturnRefund> plan;
        // A part of zero is left out, and the two parts add up to the total, as checkRequest()
        // demands. A total of 90 with a card part of 70 gives refunds of 70 and 20; with a card
        // part of 90 it gives one.
        if (cardPart > Halalas()) {
            plan.push_back({RefundMethod::card, cardPart});
        }
        if (total - cardPart > Halalas()) {
            plan.push_back({RefundMethod::cashDrawer, total - cardPart});
        }
        return plan;
    }
    // The whole total goes one way: the picked one, or the cash drawer while none is picked.
    return {ReturnRefund{method.value_or(RefundMethod::cashDrawer), total}};
}

// The reason goes in trimmed, the form whose length was checked. Requests are compared by value
// when a submission is retried, so the same picks, reason and refunds resume the earlier attempt.
std::optional<ReturnRequest> PosReturnState::request() const
{
    const ReturnableSale* found = sale();
    if (!found || !totals || !reasonValid() || exceedsRemaining()) {
        return std::nullopt;
    }
    return ReturnRequest{found->uuid, found->invoice, *totals, trimmedReason(), refunds()};
}

// Null for an outcome other than ReturnDone too, such as a refusal, so canSubmit() allows another
// try after one.
const ReturnDone* PosReturnState::done() const { return outcome ? std::get_if<ReturnDone>(&*outcome) : nullptr; }

bool PosReturnState::canSubmit() const { return !submitting && !done() && request().has_value(); }

QString PosReturnState::toString() const
{
    QStringList picked;
    for (const auto& [line, count] : quantities) {
        picked << QString::number(line) + u':' + QString::number(count);
    }
    // The numbers are enough here; the receipts behind them are not written out.
    QStringList notes;
    for (const auto& [number, receipt] : storedNotes) {
        notes << number;
    }
    const QStringList fields = {
        labelled("query", query),
        labelled("lookup", lookup.toString()),
        labelled("searchedBy", searchedBy ? nameOf(*searchedBy) : QStringLiteral("null")),
        labelled("quantities", u'{' + picked.join(QStringLiteral(", ")) + u'}'),
        labelled("reasonKind", reasonKind ? nameOf(*reasonKind) : QStringLiteral("null")),
        labelled("reason", reason),
        labelled("method", method ? RefundMethods::nameOf(*method) : QStringLiteral("null")),
        labelled("oneWay", flag(oneWay)),
        labelled("reviewing", flag(reviewing)),
        labelled("storedNotes", u'[' + notes.join(QStringLiteral(", ")) + u']'),
        labelled("notePrinting", notePrinting.value_or(QStringLiteral("null"))),
        labelled("notePrinted", notePrinted ? notePrinted->number + u'/' + flag(notePrinted->printed) : QStringLiteral("null")),
        labelled("totals", totals ? totals->toString() : QStringLiteral("null")),
        labelled("notice", notice ? notice->toString() : QStringLiteral("null")),
        labelled("submitting", flag(submitting)),
        labelled("reprinting", flag(reprinting)),
        labelled("reprinted", flag(reprinted)),
        labelled("outcome", outcome ? zarvo::toString(*outcome) : QStringLiteral("null")),
    };
    return QStringLiteral("PosReturnState(") + fields.join(QStringLiteral(", ")) + u')';
}

} // namespace zarvo
