// The sale's figures against exact decimal arithmetic computed outside our
// code (Python's decimal module): lines, VAT per rate, total, what remains,
// the change and the tenders as stored.

#include "core/helpers/money/money.h"
#include "features/till/application/finalize_sale_use_case.h"
#include "features/till/application/pos_orders_state.h"
#include "support/test_dirs.h"

#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

// A table of sample sales is written out as JSON, piped through a Python script, and the figures
// that come back are matched to the sales by position. Each sale is then rebuilt as a till section
// with cart lines and tenders, and its amounts are compared with the script's as text. Both sides
// read the same static table, so index i means the same sale in each. A separate test checks the
// cap on a card tender against sums written out by hand.
struct Line {
    qint64 quantity;
    double price;
    // Kept as typed, either a fraction or a percentage: the script receives it raw, and only the
    // C++ side normalises it.
    double rate;
    double discount;
};
struct Tender {
    const char* method;
    double amount;
};
struct Case {
    const char* name;
    std::vector<Line> lines;
    std::vector<Tender> tenders;
};

const std::vector<Case>& cases()
{
    // Built on the first call and kept until exit, so the references handed out stay valid.
    static const std::vector<Case> all = {
        {"standard 15 %", {{1, 10.00, 15, 0}}, {{"Cash", 11.50}}},
        {"zero-rated and exempt beside 15 %", {{1, 10.00, 15, 0}, {1, 5.00, 0, 0}, {2, 3.50, 0, 0}}, {{"Cash", 30}}},
        {"rates 0.15 and 15 share a bucket", {{1, 20.00, 0.15, 0}, {1, 10.00, 15, 0}}, {{"Card", 34.50}}},
        {"2 × 0.03 taxed once", {{1, 0.03, 15, 0}, {1, 0.03, 15, 0}}, {{"Cash", 0.07}}},
        {"3 × 3.335 less 10 %", {{3, 3.335, 15, 10}}, {{"Cash", 10.36}}},
        {"3 × 9.99 less 10 %", {{3, 9.99, 15, 10}}, {{"Cash", 40}}},
        {"discount 150 % is the whole line", {{1, 20.00, 15, 150}, {1, 4.00, 15, 0}}, {{"Cash", 4.60}}},
        {"discount −5 % is none", {{1, 20.00, 15, -5}}, {{"Cash", 23}}},
        {"12.5 % of 10.01", {{1, 10.01, 15, 12.5}}, {{"Cash", 10}}},
        {"three lines of 0.01", {{1, 0.01, 15, 0}, {1, 0.01, 15, 0}, {1, 0.01, 15, 0}}, {{"Cash", 0.03}}},
        {"tender under", {{1, 10.00, 15, 0}, {1, 5.00, 0, 0}}, {{"Cash", 10.00}}},
        {"tender exact", {{1, 10.00, 15, 0}, {1, 5.00, 0, 0}}, {{"Cash", 10.00}, {"Card", 6.50}}},
        {"tender over, change due", {{1, 10.00, 15, 0}, {1, 5.00, 0, 0}}, {{"Cash", 20.00}}},
        {"tender of 16.499 reads 16.50", {{1, 10.00, 15, 0}, {1, 5.00, 0, 0}}, {{"Cash", 16.499}}},
        {"card 50 then cash 100 on 120", {{1, 104.35, 15, 0}}, {{"Card", 50}, {"Cash", 100}}},
        {"cash added once covered", {{1, 10.00, 15, 0}}, {{"Cash", 11.50}, {"Cash", 5}}},
        {"a large sale", {{1000, 1234.567, 15, 7.5}, {250, 0.005, 15, 0}, {3, 99999.99, 0, 33.3}}, {{"Cash", 2000000}}},
    };
    return all;
}

Json referenceFigures()
{
    Json input = Json::array();
    for (const Case& c : cases()) {
        Json lines = Json::array();
        for (const Line& l : c.lines) {
            // Every inner pair starts with a string, so the braces build a JSON object, not an
            // array of arrays.
            lines.push_back({{"quantity", l.quantity}, {"price", l.price}, {"rate", l.rate}, {"discount", l.discount}});
        }
        Json tenders = Json::array();
        for (const Tender& t : c.tenders) {
            tenders.push_back({{"method", t.method}, {"amount", t.amount}});
        }
        input.push_back({{"lines", lines}, {"tenders", tenders}});
    }
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {test::sourceDir() + QStringLiteral("/tests/features/till/totals_reference.py")});
    python.write(QByteArray::fromStdString(input.dump()));
    // Ends the script's standard input; a reader waiting for end of input would otherwise block
    // until the timeout.
    python.closeWriteChannel();
    // Waiting also pushes the buffered input out, as no event loop runs here. A failed expectation
    // does not return, so empty output goes on to the parse, which throws.
    EXPECT_TRUE(python.waitForFinished(60000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return Json::parse(python.readAllStandardOutput().toStdString());
}

TEST(SaleTotals, MatchExactDecimalArithmetic)
{
    const Json expected = referenceFigures();
    // Fatal, because indexing a const JSON array past its end below would be undefined.
    ASSERT_EQ(expected.size(), cases().size());
    for (size_t i = 0; i < cases().size(); ++i) {
        const Case& c = cases()[i];
        const Json& want = expected[i];
        SCOPED_TRACE(c.name);
        SectionState tab = SectionState::initial(1);
        qint64 itemId = 0;
        for (const Line& l : c.lines) {
            PosCartLineEntity line;
            // Numbered from 1 within each sale, so two lines with equal price and rate still have
            // different ids.
            line.itemId = ++itemId;
            line.quantity = l.quantity;
            line.unitPrice = l.price;
            line.vatRate = normalizeVatRate(l.rate);
            // 150 becomes 100 and takes the whole 20.00 line, leaving 4.00 plus 0.60 VAT, 4.60; -5
            // becomes 0, so 20.00 comes to 23.00.
            line.discountPercent = std::clamp(l.discount, 0.0, 100.0);
            tab.order.items.push_back(line);
        }
        for (size_t t = 0; t < c.tenders.size(); ++t) {
            TenderEntity tender;
            tender.id = QString::number(t);
            tender.method = QString::fromLatin1(c.tenders[t].method);
            // Rounds to the halala on entry: 16.499 becomes 16.50 and covers a 16.50 sale exactly.
            tender.amount = halalasOf(c.tenders[t].amount);
            tab.payment.tenders.push_back(tender);
        }
        for (size_t l = 0; l < tab.order.items.size(); ++l) {
            const PosCartLineEntity& line = tab.order.items[l];
            EXPECT_EQ(line.lineSubtotal().text().toStdString(), want["lines"][l]["subtotal"].get<std::string>());
            EXPECT_EQ(line.lineDiscount().text().toStdString(), want["lines"][l]["discount"].get<std::string>());
            EXPECT_EQ(line.lineTotal().text().toStdString(), want["lines"][l]["net"].get<std::string>());
            EXPECT_EQ(line.lineTax().text().toStdString(), want["lines"][l]["vat"].get<std::string>());
        }
        EXPECT_EQ(tab.subtotal().text().toStdString(), want["subtotal"].get<std::string>());
        EXPECT_EQ(tab.discountTotal().text().toStdString(), want["discount"].get<std::string>());
        // Not always the sum of the line figures above: two lines of 0.03 at 15 % carry 0.0045
        // each, nothing once rounded, but together 0.009, which rounds to 0.01 and makes the total
        // 0.07.
        EXPECT_EQ(tab.taxTotal().text().toStdString(), want["vat"].get<std::string>());
        EXPECT_EQ(tab.total().text().toStdString(), want["total"].get<std::string>());
        EXPECT_EQ(tab.remaining().text().toStdString(), want["remaining"].get<std::string>());
        // An overpaid sale has a negative remainder: 20.00 on 16.50 leaves -3.50, so the change is
        // 3.50. Underpaid, the zero wins.
        EXPECT_EQ(max(-tab.remaining(), Halalas()).text().toStdString(), want["change"].get<std::string>());
        // Exact payment counts as covered, hence the inclusive comparison.
        EXPECT_EQ(tab.canValidate(), tab.remaining() <= Halalas());
        // With card 50 then cash 100 on 120, the card leaves 70 to pay, so 30 of the cash is
        // change.
        const std::vector<TenderEntity> stored = FinalizeSaleUseCase::capCashTenders(tab.payment.tenders, tab.total());
        for (size_t t = 0; t < stored.size(); ++t) {
            EXPECT_EQ(stored[t].amount.text().toStdString(), want["stored"][t].get<std::string>());
        }
    }
}

TEST(SaleTotals, CardCapIsWhatTheOtherTendersLeave)
{
    SectionState tab = SectionState::initial(1);
    PosCartLineEntity a;
    a.itemId = 1;
    a.unitPrice = 10;
    a.vatRate = 15;
    PosCartLineEntity b;
    b.itemId = 2;
    // The rate stays at its default, which adds no VAT: 10 plus 1.50 plus 5 gives the total.
    b.unitPrice = 5;
    tab.order.items = {a, b}; // total 16.50
    const auto tenderOf = [](const char* id, const char* method, double amount) {
        TenderEntity t;
        t.id = QString::fromLatin1(id);
        t.method = QString::fromLatin1(method);
        t.amount = halalasOf(amount);
        return t;
    };
    struct Row {
        double cash;
        const char* cap;
    };
    // The cap is the total less the cash, never below zero: 16.50 less 10 is 6.50, while 20 in
    // cash gives 0.00 instead of -3.50.
    for (const Row& row : {Row{10, "6.50"}, Row{20, "0.00"}, Row{16.5, "0.00"}, Row{0, "16.50"}}) {
        // The card's own 20 is left out of the sum; with no cash its cap is still the full 16.50.
        tab.payment.tenders = {tenderOf("cash", "Cash", row.cash), tenderOf("card", "Card", 20)};
        EXPECT_EQ(tab.cardCapFor(QStringLiteral("card")).text(), QString::fromLatin1(row.cap)) << row.cash;
    }
}

} // namespace
} // namespace zarvo
