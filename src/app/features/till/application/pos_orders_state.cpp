/*
 * Derives the till's amounts and payment conditions from the cart lines and tenders, and writes
 * the state as text. saleTotalsOf is the base: SectionState reads its total through it, and
 * remaining, outstanding and cardCapFor each subtract a different choice of tenders from that
 * total. The predicates tell which payments are pending, approved or still to be settled, and a
 * completed receipt switches some of them off. Nothing is cached, so a changed line or tender
 * shows in the next call.
 */
#include "features/till/application/pos_orders_state.h"

#include "core/helpers/money/money.h"

#include <QStringList>

namespace zarvo {

namespace {

QString optionalNumber(const std::optional<qint64>& value)
{
    return value ? QString::number(*value) : QStringLiteral("null");
}

template <class T>
QString listText(const std::vector<T>& values)
{
    QStringList parts;
    for (const T& value : values) {
        parts.append(value.toString());
    }
    return u'[' + parts.join(QStringLiteral(", ")) + u']';
}

} // namespace

QString nameOf(PosViewMode mode)
{
    switch (mode) {
    case PosViewMode::order:
        return QStringLiteral("order");
    case PosViewMode::payment:
        return QStringLiteral("payment");
    case PosViewMode::collecting:
        return QStringLiteral("collecting");
    }
    // Reached only by a value outside the enumerators. With no default case above, compilers can
    // warn when a new mode is not handled.
    return {};
}

// The pointer leads into items and is valid only until that vector is changed. Null means the item
// has no line.
const PosCartLineEntity* OrderState::line(qint64 itemId) const
{
    for (const PosCartLineEntity& line : items) {
        if (line.itemId == itemId) {
            return &line;
        }
    }
    return nullptr;
}

QString OrderState::toString() const
{
    // All values go into one arg call, which replaces the markers in a single pass, so a "%1"
    // typed into the input is not taken for a marker.
    return QStringLiteral("OrderState(id: %1, draftOrderId: %2, items: %3, selectedItem: %4, selectedCustomer: %5, "
                          "activeField: KeypadMode.%6, input: %7)")
        .arg(QString::number(id), optionalNumber(draftOrderId), listText(items), optionalNumber(selectedItem),
             selectedCustomer ? selectedCustomer->toString() : QStringLiteral("null"), nameOf(activeField), input);
}

QString PaymentState::toString() const
{
    QStringList locks;
    // The map is ordered by item id, so equal locks give the same text whatever the order they
    // were added in.
    for (const auto& [item, quantity] : lockedQuantities) {
        locks.append(QString::number(item) + QStringLiteral(": ") + QString::number(quantity));
    }
    return QStringLiteral("PaymentState(tenders: %1, status: PaymentStatus.idle, errorMessage: %2, amountBuffer: %3, "
                          "selectedTenderId: %4, isPreFilled: %5, collectionIndex: %6, completedReceiptData: %7, "
                          "collectionError: %8, lockedQuantities: {%9})")
        .arg(listText(tenders), errorMessage.value_or(QStringLiteral("null")), amountBuffer,
             selectedTenderId.value_or(QStringLiteral("null")), isPreFilled ? QStringLiteral("true") : QStringLiteral("false"),
             QString::number(collectionIndex),
             completedReceiptData ? completedReceiptData->toString() : QStringLiteral("null"),
             collectionError.value_or(QStringLiteral("null")), locks.join(QStringLiteral(", ")));
}

QString CatalogViewState::toString() const
{
    return QStringLiteral("CatalogViewState(selectedCategoryId: %1, searchQuery: %2, preSearchCategoryId: %3, "
                          "preSearchSubCategoryId: %4, selectedSubcategoryId: %5)")
        .arg(optionalNumber(selectedCategoryId), searchQuery, optionalNumber(preSearchCategoryId),
             optionalNumber(preSearchSubCategoryId), optionalNumber(selectedSubcategoryId));
}

// Tax is taken once per rate on the summed net, not per line. Lines of 100 and 200 halalas net at
// 15 percent share the bucket 1500, which holds 300 and gives 45 of tax. Discounts come off before
// tax, and tax is added on top, so the total is 345. No lines give all zeros.
SaleTotals saleTotalsOf(const std::vector<PosCartLineEntity>& lines)
{
    SaleTotals totals;
    // Net per rate in basis points, in order of first appearance.
    std::vector<std::pair<int64_t, Halalas>> buckets;
    for (const PosCartLineEntity& line : lines) {
        const Halalas subtotal = line.lineSubtotal();
        const Halalas discount = line.lineDiscount();
        totals.subtotal += subtotal;
        totals.discountTotal += discount;
        // The whole number of basis points serves as the key, so rates are matched without
        // comparing doubles.
        const int64_t rate = basisPointsOf(line.vatRate);
        auto bucket = std::find_if(buckets.begin(), buckets.end(), [rate](const auto& b) { return b.first == rate; });
        if (bucket == buckets.end()) {
            buckets.emplace_back(rate, subtotal - discount);
        } else {
            bucket->second += subtotal - discount;
        }
    }
    for (const auto& [rate, net] : buckets) {
        // Basis points go back to percent here: 1500 becomes 15.0.
        totals.taxTotal += vatHalalas(net, double(rate) / 100.0);
    }
    totals.afterDiscount = totals.subtotal - totals.discountTotal;
    totals.total = totals.afterDiscount + totals.taxTotal;
    return totals;
}

SectionState SectionState::initial(qint64 id)
{
    SectionState tab;
    tab.order.id = id;
    return tab;
}

// Counts every tender whatever its status, so one that is still idle or pending already lowers
// remaining.
Halalas SectionState::tenderedAmount() const
{
    Halalas sum;
    for (const TenderEntity& tender : payment.tenders) {
        sum += tender.amount;
    }
    return sum;
}

Halalas SectionState::remaining() const
{
    return total() - tenderedAmount();
}

// A tender counts as collected when the collection has moved past its position or when it is
// approved. With collectionIndex 1 and three tenders of which only the last is approved, the first
// and the third are returned. One that meets both conditions is added once.
std::vector<TenderEntity> SectionState::collectedTenders() const
{
    std::vector<TenderEntity> collected;
    for (size_t i = 0; i < payment.tenders.size(); ++i) {
        const TenderEntity& tender = payment.tenders[i];
        if (int(i) < payment.collectionIndex || tender.status == TenderStatus::approved) {
            collected.push_back(tender);
        }
    }
    return collected;
}

// Subtracts only collected tenders, unlike remaining, and stops at zero: a total of 100 with 120
// collected leaves 0, not -20.
Halalas SectionState::outstanding() const
{
    Halalas left = total();
    for (const TenderEntity& tender : collectedTenders()) {
        left -= tender.amount;
    }
    return max(left, Halalas());
}

// With a total of 100 and tenders of 30 and 50, the cap for the second is 70. An id that matches
// no tender has all of them subtracted, which gives the room left for a new one.
Halalas SectionState::cardCapFor(const QString& tenderId) const
{
    Halalas left = total();
    for (const TenderEntity& tender : payment.tenders) {
        if (tender.id != tenderId) {
            left -= tender.amount;
        }
    }
    return max(left, Halalas());
}

// Does not look at the receipt, so an approved card tender still counts here after the sale is
// completed, when unresolvedCardTenders is already empty.
bool SectionState::hasLockedPayments() const
{
    return std::any_of(payment.tenders.begin(), payment.tenders.end(),
                       [](const TenderEntity& t) { return t.isCard() && t.status == TenderStatus::approved; });
}

Halalas SectionState::confirmedCash() const
{
    Halalas cash;
    // Once the receipt exists the cash belongs to a finished sale, so the answer is zero.
    if (payment.completedReceiptData) {
        return cash;
    }
    for (const TenderEntity& tender : payment.tenders) {
        if (!tender.isCard() && tender.status == TenderStatus::approved) {
            cash += tender.amount;
        }
    }
    return cash;
}

// Collects card payments that still need care before the sale can be dropped: those to be checked
// again and those approved while no receipt exists yet.
std::vector<TenderEntity> SectionState::unresolvedCardTenders() const
{
    std::vector<TenderEntity> unresolved;
    if (payment.completedReceiptData) {
        return unresolved;
    }
    for (const TenderEntity& tender : payment.tenders) {
        if (tender.needsRecheck() || (tender.isCard() && tender.status == TenderStatus::approved)) {
            unresolved.push_back(tender);
        }
    }
    return unresolved;
}

bool SectionState::hasPendingTender() const
{
    return std::any_of(payment.tenders.begin(), payment.tenders.end(),
                       [](const TenderEntity& t) { return t.status == TenderStatus::pending; });
}

// Overpaying passes, since remaining is then negative. A cart that totals 0 has nothing remaining
// either, but still needs at least one tender.
bool SectionState::canValidate() const
{
    return !order.items.empty() && remaining() <= Halalas() && !payment.tenders.empty();
}

QString SectionState::toString() const
{
    return QStringLiteral("SectionState(order: %1, payment: %2, catalog: %3, viewMode: PosViewMode.%4)")
        .arg(order.toString(), payment.toString(), catalog.toString(), nameOf(viewMode));
}

// hasTabs must come first, because activeTab uses at(), which throws on an empty list. The lock
// ends as soon as the receipt is set, even while the view mode is still collecting.
bool PosOrdersState::switchingLocked() const
{
    return hasTabs() && activeTab().viewMode == PosViewMode::collecting && !activeTab().payment.completedReceiptData;
}

QString PosOrdersState::toString() const
{
    return QStringLiteral("PosOrdersState(tabs: %1, activeTabIndex: %2, catalogView: %3)")
        .arg(listText(tabs), QString::number(activeTabIndex), catalogView ? QStringLiteral("true") : QStringLiteral("false"));
}

} // namespace zarvo
