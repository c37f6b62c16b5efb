// A return priced as its credit note is: each picked line in halalas (gross
// rounded once after the multiplication, the discount's share of the units,
// a free line wholly discounted, a share never above the gross), the
// return's VAT once per rate bucket, the fiscal lines and snapshot the
// signer reads; and the refund plan and submit rules of the return's state.
// The expected figures are worked by hand in the comments.

#include "features/till_returns/application/pos_return_state.h"
#include "features/till_returns/domain/return_composer.h"

#include <gtest/gtest.h>

namespace zarvo {
namespace {

ReturnableLine soldLine(qint64 number, double quantity, double unitPrice, double taxRate = 15,
                        std::optional<double> discount = std::nullopt, std::optional<bool> isFree = std::nullopt)
{
    ReturnableLine line;
    line.lineNumber = number;
    line.description = QStringLiteral("Item %1").arg(number);
    line.quantity = quantity;
    line.remaining = quantity;
    line.unitPrice = unitPrice;
    line.taxRate = taxRate;
    line.discountAmount = discount;
    line.isFree = isFree;
    return line;
}

struct PricedLine {
    qint64 discount;
    qint64 net;
    qint64 vat;
};

struct PricingCase {
    const char* name;
    std::vector<ReturnPick> picks;
    std::vector<PricedLine> lines;
    qint64 net;
    qint64 vat; // the return's, per bucket
};

class ReturnPricing : public testing::TestWithParam<PricingCase> {};

TEST_P(ReturnPricing, EachLineAndTheReturnAreThePennyTheCreditNoteStates)
{
    const PricingCase& c = GetParam();
    const ReturnTotals totals = ReturnComposer().of(c.picks);
    ASSERT_EQ(totals.lines.size(), c.lines.size());
    qint64 discounts = 0;
    for (size_t i = 0; i < c.lines.size(); ++i) {
        const ReturnLineAmounts& got = totals.lines[i];
        EXPECT_EQ(got.pick, c.picks[i]) << "line " << i;
        EXPECT_EQ(got.discountHalalas.count(), c.lines[i].discount) << "line " << i;
        EXPECT_EQ(got.netHalalas.count(), c.lines[i].net) << "line " << i;
        EXPECT_EQ(got.taxHalalas.count(), c.lines[i].vat) << "line " << i;
        discounts += c.lines[i].discount;
    }
    EXPECT_EQ(totals.netHalalas.count(), c.net);
    EXPECT_EQ(totals.taxHalalas.count(), c.vat);
    EXPECT_EQ(totals.discountHalalas().count(), discounts);
    EXPECT_EQ(totals.subtotalHalalas().count(), c.net + discounts);
    EXPECT_EQ(totals.totalHalalas().count(), c.net + c.vat);
}

INSTANTIATE_TEST_SUITE_P(
    Returns, ReturnPricing,
    testing::Values(
        // 3 × 0.335 = 1.005, rounded once: 101 (each unit rounded first
        // would give 3 × 34 = 102, truncating 100). VAT 15.15 → 15.
        PricingCase{"a_fraction_of_a_halala_rounded_once", {{soldLine(1, 3, 0.335), 3}}, {{0, 101, 15}}, 101, 15},
        // Two lines of 3 halalas: each line's VAT is 0.45 → 0, the bucket's
        // 6 × 15 % = 0.9 → 1.
        PricingCase{"vat_once_per_bucket_not_per_line",
                    {{soldLine(1, 1, 0.03), 1}, {soldLine(2, 1, 0.03), 1}},
                    {{0, 3, 0}, {0, 3, 0}},
                    6,
                    1},
        // A third of a 1.00 discount per unit: 33, then 67 for two.
        PricingCase{"the_discounts_share_of_the_units",
                    {{soldLine(1, 3, 10, 15, 1.00), 1}, {soldLine(2, 3, 10, 15, 1.00), 2}},
                    {{33, 967, 145}, {67, 1933, 290}},
                    2900,
                    435},
        // Free: the whole gross is discount, nothing is taxed.
        PricingCase{"a_free_line", {{soldLine(1, 2, 7.50, 15, std::nullopt, true), 2}}, {{1500, 0, 0}}, 0, 0},
        // 12.00 off two units of 5.00 is 6.00 a unit, more than the 5.00
        // gross: the discount stops at the gross.
        PricingCase{"a_share_above_the_gross_stops_at_it", {{soldLine(1, 2, 5, 15, 12.00), 1}}, {{500, 0, 0}}, 0, 0},
        // A zero-rated line beside a standard one: VAT on the standard only.
        PricingCase{"zero_rate_beside_standard",
                    {{soldLine(1, 1, 20, 0), 1}, {soldLine(2, 2, 4.35, 15), 2}},
                    {{0, 2000, 0}, {0, 870, 131}},
                    2870,
                    131}),
    [](const testing::TestParamInfo<PricingCase>& info) { return std::string(info.param.name); });

TEST(ReturnComposer, ALineSoldNoTimesIsRefusedNotDividedByZero)
{
    EXPECT_THROW((void)ReturnComposer::priceOf({soldLine(1, 0, 5, 15, 1.00), 1}), UnpriceableLineException);
}

TEST(ReturnComposer, TheFiscalLinesAndSnapshotCarryThePricedFiguresAndTheLinesVatClass)
{
    ReturnableLine exempt = soldLine(1, 1, 50, 0);
    exempt.vatCategory = VatCategory::exempt;
    exempt.taxExemptionReasonCode = QStringLiteral("VATEX-SA-29");
    exempt.taxExemptionReason = QStringLiteral("Financial services");
    ReturnableLine discounted = soldLine(2, 3, 10, 15, 1.00);

    ReturnRequest request;
    request.invoice.invoiceNumber = QStringLiteral("INV-000042");
    request.reason = QStringLiteral("Damaged");
    request.totals = ReturnComposer().of({{exempt, 1}, {discounted, 2}});
    // 5000 + 1933 net, VAT 290 on the standard line: 7223.
    request.refunds = {{RefundMethod::card, Halalas(5000)}, {RefundMethod::cashDrawer, Halalas(2223)}};

    const FiscalSnapshot snapshot = ReturnComposer::snapshotOf(request, QStringLiteral("Demo Store"),
                                                               QStringLiteral("300000000000003"));
    ASSERT_EQ(snapshot.lines.size(), 2);
    const FiscalLine& first = snapshot.lines[0];
    EXPECT_EQ(first.name, QStringLiteral("Item 1"));
    EXPECT_EQ(first.vatClass.category, VatCategory::exempt);
    EXPECT_EQ(first.vatClass.reasonCode, QStringLiteral("VATEX-SA-29"));
    EXPECT_EQ(first.net, Halalas(5000));
    const FiscalLine& second = snapshot.lines[1];
    EXPECT_EQ(second.quantity, 2);
    EXPECT_DOUBLE_EQ(second.unitPrice, 10);
    EXPECT_EQ(second.subtotal, Halalas(2000));
    EXPECT_EQ(second.discount, Halalas(67));
    EXPECT_EQ(second.net, Halalas(1933));
    EXPECT_EQ(second.vatAmount, Halalas(290));
    EXPECT_EQ(second.lineTotal, Halalas(2223));
    EXPECT_EQ(second.vatClass, VatClass::standardClass());

    EXPECT_EQ(snapshot.subtotal, Halalas(7000));
    EXPECT_EQ(snapshot.discount, Halalas(67));
    EXPECT_EQ(snapshot.vat, Halalas(290));
    EXPECT_EQ(snapshot.total, Halalas(7223));
    ASSERT_EQ(snapshot.tenders.size(), 2);
    EXPECT_EQ(snapshot.tenders[0].method, QStringLiteral("card"));
    EXPECT_EQ(snapshot.tenders[0].amount, Halalas(5000));
    EXPECT_EQ(snapshot.tenders[1].method, QStringLiteral("cash"));
    EXPECT_EQ(snapshot.tenders[1].amount, Halalas(2223));
    EXPECT_EQ(snapshot.sellerName, QStringLiteral("Demo Store"));
    EXPECT_EQ(snapshot.sellerVat, QStringLiteral("300000000000003"));

    const ZatcaCreditNote kind = ReturnComposer::kindOf(request);
    EXPECT_EQ(kind.billingReference, QStringLiteral("INV-000042"));
    EXPECT_EQ(kind.reason, QStringLiteral("Damaged"));
}

// ---- the refund plan and when a return may go ----

// A sale paid `card` by card and `cash` in cash (riyals), of which
// `remaining` riyals may still be credited; a return of `returned` riyals
// of a line without VAT.
PosReturnState returning(double card, double cash, double remaining, double returned)
{
    ReturnableSale sale;
    sale.uuid = QStringLiteral("00000000-0000-4000-8000-000000000001");
    sale.invoice.invoiceNumber = QStringLiteral("INV-000001");
    sale.invoice.creditableAtTill = true;
    sale.invoice.remainingCreditable = Halalas::fromRiyals(remaining);
    sale.invoice.lines = {soldLine(1, 1, returned, 0)};
    if (card > 0) {
        sale.payments.push_back({QStringLiteral("Card"), Halalas::fromRiyals(card), std::nullopt, std::nullopt});
    }
    if (cash > 0) {
        sale.payments.push_back({QStringLiteral("cash"), Halalas::fromRiyals(cash), std::nullopt, std::nullopt});
    }
    PosReturnState state;
    state.lookup = LoadFlow<ReturnableSale>::loaded(sale);
    state.quantities[1] = 1;
    state.totals = ReturnComposer().of({{sale.invoice.lines[0], 1}});
    state.reasonKind = ReturnReason::damaged;
    state.reason = QStringLiteral("Damaged");
    // The lookup sets the sale's first way.
    state.method = sale.payments.empty() ? RefundMethod::cashDrawer : RefundMethods::forPayment(sale.payments[0]);
    return state;
}

struct PlanCase {
    const char* name;
    PosReturnState state;
    std::vector<ReturnRefund> refunds;
};

class RefundPlan : public testing::TestWithParam<PlanCase> {};

TEST_P(RefundPlan, TheRefundsPayTheReturnBackTheWaysTheSaleWasPaid)
{
    const PlanCase& c = GetParam();
    EXPECT_EQ(c.state.refunds(), c.refunds);
    const std::optional<ReturnRequest> request = c.state.request();
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(request->refunds, c.refunds);
    Halalas sum;
    for (const ReturnRefund& refund : request->refunds) {
        sum += refund.halalas;
    }
    EXPECT_EQ(sum, c.state.totalHalalas());
}

PosReturnState oneWay(PosReturnState state, RefundMethod method)
{
    state.oneWay = true;
    state.method = method;
    return state;
}

INSTANTIATE_TEST_SUITE_P(
    Returns, RefundPlan,
    testing::Values(
        PlanCase{"card_first_then_the_drawer", returning(60, 40, 100, 70),
                 {{RefundMethod::card, Halalas(6000)}, {RefundMethod::cashDrawer, Halalas(1000)}}},
        PlanCase{"within_the_card_part_all_to_the_card", returning(60, 40, 100, 25), {{RefundMethod::card, Halalas(2500)}}},
        PlanCase{"one_way_by_the_method_picked", oneWay(returning(60, 40, 100, 70), RefundMethod::cashElsewhere),
                 {{RefundMethod::cashElsewhere, Halalas(7000)}}},
        PlanCase{"paid_by_card_only", returning(100, 0, 100, 30), {{RefundMethod::card, Halalas(3000)}}},
        PlanCase{"paid_in_cash_only", returning(0, 100, 100, 30), {{RefundMethod::cashDrawer, Halalas(3000)}}},
        // An earlier return of 70.00 went 60.00 to the card and 10.00 to
        // the drawer: nothing is left on the card.
        PlanCase{"an_earlier_return_emptied_the_card", returning(60, 40, 30, 30),
                 {{RefundMethod::cashDrawer, Halalas(3000)}}},
        // An earlier 20.00 went to the card: 40.00 is left on it.
        PlanCase{"an_earlier_return_took_part_of_the_card", returning(60, 40, 80, 50),
                 {{RefundMethod::card, Halalas(4000)}, {RefundMethod::cashDrawer, Halalas(1000)}}},
        PlanCase{"a_free_return_refunds_nothing", returning(60, 40, 100, 0), {}}),
    [](const testing::TestParamInfo<PlanCase>& info) { return std::string(info.param.name); });

TEST(ReturnRules, AReturnUpToWhatIsLeftOnTheInvoiceMayGoAndOneHalalaMoreMayNot)
{
    EXPECT_TRUE(returning(60, 40, 70, 70).request().has_value());
    PosReturnState over = returning(60, 40, 70, 70.01);
    EXPECT_TRUE(over.exceedsRemaining());
    EXPECT_FALSE(over.request().has_value());
    EXPECT_FALSE(over.canSubmit());
}

TEST(ReturnRules, AReturnNeedsAReasonOfOneTo500CharactersOnceTrimmed)
{
    const struct {
        QString reason;
        bool valid;
    } cases[] = {
        {QString(), false},
        {QStringLiteral("   "), false},
        {QStringLiteral("  x  "), true},
        {QString(500, u'r'), true},
        {QStringLiteral("  ") + QString(500, u'r') + QStringLiteral("  "), true},
        {QString(501, u'r'), false},
    };
    for (const auto& c : cases) {
        PosReturnState state = returning(0, 100, 100, 10);
        state.reason = c.reason;
        EXPECT_EQ(state.request().has_value(), c.valid) << c.reason.size();
        if (c.valid) {
            EXPECT_EQ(state.request()->reason, c.reason.trimmed());
        }
    }
}

} // namespace
} // namespace zarvo
