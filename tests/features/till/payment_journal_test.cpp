// The card-charge journal in the draft's tender rows, and the scan at till
// start that lists every draft with money on it or a charge not answered.

#include "core/components/database/app_database.h"
#include "core/components/database/daos/orders_dao.h"
#include "features/till/data/interrupted_sale_scanner.h"
#include "features/till/data/tender_payment_journal.h"
#include "sale_fixture.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using namespace zarvo::test;

// Checks the card-charge journal and the scan at till start against draft and tender rows in the
// database. A test writes a draft through createOrder, changes a tender's status through the
// journal or straight in SQL, and reads it back by lookup, by raw text or by a scan. The tender's
// intent joins these steps, so the same one has to be given to the draft, the journal and the SQL
// helpers. The journal folds the stored texts into open, atRisk and settled, while the scan lists
// a draft once a tender on it is approved or unanswered.
class RecoveryTest : public SaleTest {
protected:
    // A draft of one 30.00 line with the given tenders, written as collection writes it.
    qint64 draftWith(std::vector<TenderEntity> tenders)
    {
        // The totals are set by hand: 3000 halalas is the 30.00 of this line, and the scan test
        // expects it back as orderTotal, so a changed price needs both totals changed too. No
        // draftOrderId is given, so a new draft is written and its id returned.
        PosCartLineEntity line;
        line.itemId = 1;
        line.unitPrice = 30;
        DraftParams draft;
        draft.cartLines = {line};
        draft.tenders = std::move(tenders);
        draft.subtotal = Halalas(3000);
        draft.total = Halalas(3000);
        return waitFor(createOrder->createDraft(draft));
    }
    // Goes round the journal and writes the raw text, so a test can store spellings such as
    // APPROVED or AtRisk. An intent that matches no row updates nothing and goes unnoticed here,
    // so the draft has to be written first.
    void setStored(const QString& intent, const QString& status)
    {
        waitFor(db().execute(db::Statement(QStringLiteral("UPDATE order_tenders SET status = ? WHERE intent_uuid = ?"),
                                           {status, intent})));
    }
    // Returns the text as stored, because lookup cannot tell some cases apart: pending, failed and
    // atRisk all come back from it as PaymentRecord::atRisk.
    QString stored(const QString& intent)
    {
        return scalar(QStringLiteral("SELECT status FROM order_tenders WHERE intent_uuid = '%1'").arg(intent));
    }
    // Uses EXPECT because gtest's ASSERT macros return without a value and do not compile in a
    // function that returns one. After a failed scan the empty list makes a caller that expects a
    // sale stop at its size check, before it reads sales[0].
    std::vector<InterruptedSale> scan(InterruptedSaleScanner& scanner)
    {
        const Result<std::vector<InterruptedSale>> result = waitFor(scanner.scan());
        EXPECT_TRUE(result.isSuccess());
        return result.isSuccess() ? result.value() : std::vector<InterruptedSale>{};
    }
};

TEST_F(RecoveryTest, TheJournalKeepsEachChargeInItsTenderRow)
{
    TenderPaymentJournal journal(db().ordersDao());
    draftWith({tender(QStringLiteral("intent-1"), QStringLiteral("Card"), 30)});
    EXPECT_EQ(waitFor(journal.lookup(QStringLiteral("intent-1"))), PaymentRecord::open);
    // Marking an intent that has no row answers false, and the lookup after it still says open, so
    // a charge whose start could not be recorded is told apart from one that was.
    EXPECT_FALSE(waitFor(journal.markCharging(QStringLiteral("no-such-intent"))));
    EXPECT_EQ(waitFor(journal.lookup(QStringLiteral("no-such-intent"))), PaymentRecord::open);
    EXPECT_TRUE(waitFor(journal.markCharging(QStringLiteral("intent-1"))));
    EXPECT_EQ(stored(QStringLiteral("intent-1")), QStringLiteral("pending"));
    // A charge that was started and not answered reads as atRisk and not as open, because the card
    // may already have been charged.
    EXPECT_EQ(waitFor(journal.lookup(QStringLiteral("intent-1"))), PaymentRecord::atRisk);
    // The outcomes overwrite one another in the same row, so this order also shows that a charge
    // stored as declined or atRisk can still become approved.
    const std::pair<CardOutcome, const char*> outcomes[] = {
        {CardOutcome::declined, "declined"}, {CardOutcome::atRisk, "atRisk"}, {CardOutcome::approved, "approved"}};
    for (const auto& [outcome, status] : outcomes) {
        CardPaymentResult result;
        result.outcome = outcome;
        result.intentUuid = QStringLiteral("intent-1");
        waitFor(journal.recordOutcome(QStringLiteral("intent-1"), result));
        EXPECT_EQ(stored(QStringLiteral("intent-1")), QString::fromLatin1(status));
    }
    // Case does not matter for approved. The texts failed and declined are not interchangeable:
    // declined leaves the intent open, while failed still counts as money at risk.
    const std::pair<const char*, PaymentRecord> lookups[] = {
        {"approved", PaymentRecord::settled}, {"APPROVED", PaymentRecord::settled}, {"failed", PaymentRecord::atRisk},
        {"atRisk", PaymentRecord::atRisk}, {"declined", PaymentRecord::open}, {"idle", PaymentRecord::open}};
    for (const auto& [status, record] : lookups) {
        setStored(QStringLiteral("intent-1"), QString::fromLatin1(status));
        EXPECT_EQ(waitFor(journal.lookup(QStringLiteral("intent-1"))), record) << status;
    }
}

TEST_F(RecoveryTest, DraftRewritesNeverTurnAStartedChargeBack)
{
    const TenderEntity card = tender(QStringLiteral("intent-1"), QStringLiteral("Card"), 30);
    const qint64 draft = draftWith({card});
    TenderPaymentJournal journal(db().ordersDao());
    // Both orders of a refresh and a charge start end with the charge recorded.
    for (const bool chargeFirst : {true, false}) {
        // Puts the row back to idle. Otherwise the pending left by the first pass would satisfy
        // the check of the stored text in the second pass, even if its charge start had been lost.
        setStored(QStringLiteral("intent-1"), QStringLiteral("idle"));
        DraftParams refresh;
        refresh.draftOrderId = draft;
        refresh.tenders = {card}; // memory still says idle
        refresh.total = Halalas(3000);
        // The second task is started without waiting for the first, so the two can overlap. The
        // optionals let the branch choose the order while both tasks live on after it.
        std::optional<StartedTask<qint64>> write;
        std::optional<StartedTask<bool>> mark;
        if (chargeFirst) {
            mark.emplace(journal.markCharging(QStringLiteral("intent-1")));
            write.emplace(createOrder->createDraft(refresh));
        } else {
            write.emplace(createOrder->createDraft(refresh));
            mark.emplace(journal.markCharging(QStringLiteral("intent-1")));
        }
        ASSERT_TRUE(waitUntil([&] { return write->done() && mark->done(); }));
        EXPECT_EQ(write->take(), draft);
        EXPECT_TRUE(mark->take());
        // With the charge first, the refresh still carries an idle tender and must leave pending
        // alone. With the refresh first, the rewritten tender must still be found by its intent,
        // or markCharging would have answered false.
        EXPECT_EQ(stored(QStringLiteral("intent-1")), QStringLiteral("pending")) << chargeFirst;
    }
}

TEST_F(RecoveryTest, TheScanListsDraftsWithMoneyOrUnansweredCharges)
{
    struct Row {
        const char* name;
        std::vector<std::tuple<const char*, const char*, double, const char*>> tenders; // intent, method, amount, stored status
        bool listed;
        const char* card;
        const char* other;
        int approved;
        int unanswered;
    };
    // Approved amounts are summed by method, unanswered ones are just counted. A card of 20 beside
    // cash of 10 gives 20.00, 10.00 and two approvals; a pending 10 and a failed 20 give 0.00
    // twice and a count of 2.
    const Row rows[] = {
        {"idle and declined", {{"a", "Card", 10, "idle"}, {"b", "Card", 20, "declined"}}, false, "", "", 0, 0},
        {"confirmed cash", {{"a", "Cash", 30, "approved"}}, true, "0.00", "30.00", 1, 0},
        {"approved in capitals", {{"a", "Card", 30, "APPROVED"}}, true, "30.00", "0.00", 1, 0},
        {"at risk in mixed case", {{"a", "Card", 30, "AtRisk"}}, true, "0.00", "0.00", 0, 1},
        {"pending and failed", {{"a", "Card", 10, "pending"}, {"b", "Card", 20, "failed"}}, true, "0.00", "0.00", 0, 2},
        {"card approved beside cash", {{"a", "Card", 20, "approved"}, {"b", "Cash", 10, "approved"}}, true, "20.00", "10.00", 2, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Removes the previous row's draft, which the scan would list as well and so upset the
        // expected size. Tenders and items refer to an order, so they go before it.
        waitFor(db().execute(db::Statement(QStringLiteral("DELETE FROM order_tenders"))));
        waitFor(db().execute(db::Statement(QStringLiteral("DELETE FROM order_items"))));
        waitFor(db().execute(db::Statement(QStringLiteral("DELETE FROM orders"))));
        std::vector<TenderEntity> tenders;
        for (const auto& [intent, method, amount, status] : row.tenders) {
            tenders.push_back(tender(QString::fromLatin1(intent), QString::fromLatin1(method), amount));
        }
        const qint64 draft = draftWith(tenders);
        for (const auto& [intent, method, amount, status] : row.tenders) {
            setStored(QString::fromLatin1(intent), QString::fromLatin1(status));
        }
        InterruptedSaleScanner scanner(db().ordersDao());
        const std::vector<InterruptedSale> sales = scan(scanner);
        ASSERT_EQ(sales.size(), row.listed ? 1u : 0u);
        if (row.listed) {
            EXPECT_EQ(sales[0].orderId, draft);
            EXPECT_EQ(sales[0].orderTotal, Halalas(3000));
            EXPECT_EQ(sales[0].chargedByCard.text(), QString::fromLatin1(row.card));
            EXPECT_EQ(sales[0].chargedOther.text(), QString::fromLatin1(row.other));
            EXPECT_EQ(sales[0].approvedCount, row.approved);
            EXPECT_EQ(sales[0].unansweredCount, row.unanswered);
        }
    }
}

TEST_F(RecoveryTest, AChargeLeftPendingIsFoundAtTheNextStart)
{
    // The second tender has no intent and is not pending yet, so the first scan counts one
    // unanswered charge, not two.
    draftWith({tender(QStringLiteral("intent-1"), QStringLiteral("Card"), 30), tender(QString(), QStringLiteral("Card"), 0)});
    TenderPaymentJournal journal(db().ordersDao());
    EXPECT_TRUE(waitFor(journal.markCharging(QStringLiteral("intent-1"))));
    reopenAll();
    int terminalTurns = 0;
    // The callback is the scanner's wait for the terminal; here it ends at once and counts its
    // calls. The scanner is built after reopenAll, so it reads through the DAO of the reopened
    // database and not the one the journal was given.
    InterruptedSaleScanner scanner(db().ordersDao(), [&]() -> QCoro::Task<void> {
        ++terminalTurns;
        co_return;
    });
    const std::vector<InterruptedSale> sales = scan(scanner);
    ASSERT_EQ(sales.size(), 1u);
    EXPECT_EQ(sales[0].unansweredCount, 1);
    EXPECT_EQ(terminalTurns, 1);
    // An unanswered tender without an intent does not wait for the terminal.
    setStored(QStringLiteral("intent-1"), QStringLiteral("declined"));
    waitFor(db().execute(db::Statement(QStringLiteral("UPDATE order_tenders SET status = 'pending' WHERE intent_uuid = ''"))));
    // With intent-1 declined, the draft is listed for the tender without an intent alone, and the
    // unchanged counter shows that this scan went past the terminal wait.
    ASSERT_EQ(scan(scanner).size(), 1u);
    EXPECT_EQ(terminalTurns, 1);
}

TEST_F(RecoveryTest, AFailedReadIsReportedNotAnEmptyList)
{
    draftWith({tender(QStringLiteral("intent-1"), QStringLiteral("Card"), 30)});
    // Renaming the table makes the read fail while the draft itself still exists, so an empty list
    // would hide a sale that may hold money.
    waitFor(db().execute(db::Statement(QStringLiteral("ALTER TABLE order_tenders RENAME TO order_tenders_gone"))));
    LogCapture logs;
    InterruptedSaleScanner scanner(db().ordersDao());
    // Calls the scanner directly, since the scan helper would fail the test on the very result
    // expected here.
    const Result<std::vector<InterruptedSale>> result = waitFor(scanner.scan());
    EXPECT_TRUE(result.isFailure());
    ASSERT_TRUE(logs.contains(QStringLiteral("[Recovery] could not read drafts: ")));
    EXPECT_EQ(std::count_if(logs.records().begin(), logs.records().end(),
                            [](const LogMessage& m) { return m.level == LoggerLevel::error; }),
              1);
}

} // namespace
} // namespace zarvo
