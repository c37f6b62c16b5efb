// A till killed (SIGKILL) while a card charge was on the reader: at the
// next start the interrupted-sale modal shows the draft while the till asks
// the terminal, then its verdict; Resume hands the draft back and the sale
// is finished once, without charging the card again. A resume that fails
// closes the modal with a flash and leaves the draft for the next start.

#include "checkout_fixture.h"

#include "core/components/database/app_database.h"
#include "core/components/database/daos/orders_dao.h"
#include "features/till/data/interrupted_sale_scanner.h"
#include "features/till/data/pos_row_mappings.h"
#include "features/till/view/interrupted_sale_modal.h"
#include "support/test_dirs.h"
#include "ui/widgets/app_flash.h"
#include "ui/widgets/app_flash_message.h"
#include "ui/widgets/modal_host.h"

#include <QProcess>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace zarvo {
namespace {

using namespace zarvo::test;
namespace ev = PosOrdersEvents;

// Plays both sides of a crash against one database. The constructor seeds it and lets go of it,
// crashHoldingACharge runs and kills a child till on it, startTill shows the draft in the modal,
// and recheckThenRead swaps in the terminal's verdict. The steps build on each other in that
// order.
class RecoveryTest : public CheckoutTest {
protected:
    RecoveryTest()
    {
        seedSigningUnit();
        seedSession();
        seedItem(1, QStringLiteral("Item 1"), 82.61, 15);
        // The child till opens this same database by path, so this process closes it first;
        // reopenAll takes it back once the child is dead.
        waitFor(db().closeForExit());
    }

    // Runs the till until its card charge is on the reader, then kills it.
    void crashHoldingACharge()
    {
        QProcess child;
        // The child's stderr goes to the test's own output, while stdout stays readable here for
        // its "charging" line.
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(testProgram(QStringLiteral(ZARVO_CHECKOUT_CHARGE_CHILD)), {databasePath()});
        ASSERT_TRUE(child.waitForStarted(30000));
        // Stopping on the child's exit too means a till that dies early fails at the comparison
        // below instead of using up the whole wait.
        ASSERT_TRUE(waitUntil([&] { return child.canReadLine() || child.state() == QProcess::NotRunning; }));
        ASSERT_EQ(child.readLine().trimmed(), QByteArray("charging"));
        // SIGKILL gives the child no chance to clean up, so what the tests find afterwards is what
        // it had already written to the database.
        child.kill();
        ASSERT_TRUE(child.waitForFinished(60000));
        // CrashExit proves the kill ended the child; a normal exit would mean it got past the
        // charge by itself.
        EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
        reopenAll();
        rebuildHolders();
    }

    // What the till page does at start: the unfinished sale in the modal
    // while its unanswered cards are re-checked, then the fresh reading.
    struct StartUp {
        // The modal holds a raw pointer to this holder. Members are destroyed in reverse order, so
        // the holder outlives the modal task, and moving a StartUp leaves the pointed-to object
        // where it is.
        std::unique_ptr<InterruptedSaleHolder> holder;
        std::unique_ptr<StartedTask<void>> modal;
    };
    // Returns a value, so it uses EXPECT where the other helpers use ASSERT, which compiles only
    // in functions returning void.
    StartUp startTill(InterruptedSaleBody::Resume resume)
    {
        showHost();
        InterruptedSaleScanner scanner(db().ordersDao());
        const Result<std::vector<InterruptedSale>> found = waitFor(scanner.unfinishedSales());
        EXPECT_TRUE(found.isSuccess());
        EXPECT_EQ(found.value().size(), 1U);
        StartUp up;
        // The leading true marks the sale as still being checked, which gives the "Checking with
        // the terminal" line until recheckThenRead replaces the value.
        up.holder = std::make_unique<InterruptedSaleHolder>(InterruptedSaleHolder::Value{true, found.value().front()});
        up.modal = std::make_unique<StartedTask<void>>(InterruptedSaleModal::show(window.get(), up.holder.get(), std::move(resume)));
        idle();
        return up;
    }
    void recheckThenRead(StartUp& up, const QString& intent)
    {
        card->add(CardPaymentEvents::Recheck{intent});
        // Not being busy is not enough: the card side can be idle and still Offline, with no
        // answer from the terminal yet.
        ASSERT_TRUE(settle([this] { return !card->isBusy() && !std::holds_alternative<CardPaymentStates::Offline>(card->state()); }));
        InterruptedSaleScanner scanner(db().ordersDao());
        // The sale is read again because the copy startTill put in the holder dates from before
        // the recheck and lacks its verdict.
        const Result<std::vector<InterruptedSale>> fresh = waitFor(scanner.scan());
        ASSERT_TRUE(fresh.isSuccess());
        ASSERT_EQ(fresh.value().size(), 1U);
        up.holder->setValue({false, fresh.value().front()});
        idle();
    }
    // Finds the modal's content by searching the window, skipping one whose route is closing, so a
    // modal on its way out does not count as open. Gives null when there is none.
    [[nodiscard]] InterruptedSaleBody* body() const
    {
        for (InterruptedSaleBody* b : window->findChildren<InterruptedSaleBody*>()) {
            if (ModalRoute::of(b) && !ModalRoute::of(b)->isClosing()) {
                return b;
            }
        }
        return nullptr;
    }
    // The shell's resume: the draft's lines and tenders back into a tab.
    InterruptedSaleBody::Resume resumeDraft(qint64 draftId)
    {
        // The captures live in the lambda object, not in the coroutine's frame, so whoever holds
        // the Resume must keep it until its task has ended.
        return [this, draftId]() -> QCoro::Task<void> {
            const std::optional<LoadedDraft> draft = co_await db().ordersDao().loadDraft(draftId);
            if (!draft) {
                // A resume reports failure by throwing; the second test shows what the modal then
                // does.
                throw std::runtime_error("the draft is gone");
            }
            ev::RestoreDraft restore;
            // Ties the new tab to the stored draft, so that finishing the sale completes that
            // order instead of leaving the draft beside a second one.
            restore.draftOrderId = draftId;
            for (const OrderItem& row : draft->items) {
                restore.cartLines.push_back(pos_rows::draftLineToEntity(row));
            }
            for (const OrderTender& row : draft->tenders) {
                restore.tenders.push_back(pos_rows::draftTenderToEntity(row));
            }
            orders->add(std::move(restore));
        };
    }
    // Uses count() to read one number, the id itself and not a number of rows, so it makes sense
    // while there is a single draft.
    [[nodiscard]] qint64 draftId() { return count(QStringLiteral("SELECT id FROM orders WHERE status = 'draft'")); }
};

TEST_F(RecoveryTest, AChargeCutByAKillIsCheckedAtTheNextStartAndTheSaleFinishedOnce)
{
    crashHoldingACharge();
    // Pending is the doubtful state: the charge was sent, and the kill came before an answer was
    // stored.
    EXPECT_EQ(scalar(QStringLiteral("SELECT status FROM order_tenders WHERE intent_uuid = 'k-crash'")), QStringLiteral("pending"));
    const qint64 draft = draftId();
    StartUp up = startTill(resumeDraft(draft));
    ASSERT_NE(body(), nullptr);
    EXPECT_EQ(body()->statusText(), QStringLiteral("Checking with the terminal whether the card was charged…"));
    EXPECT_EQ(body()->footnoteText(), QStringLiteral("Resume finishes the sale and prints its receipt."));
    EXPECT_TRUE(body()->rows().contains(QStringLiteral("Order ID: %1").arg(draft)));
    EXPECT_TRUE(body()->rows().contains(QStringLiteral("Cash: 20.00")));
    // The terminal proves the charge went through.
    CardPaymentResult proof;
    proof.outcome = CardOutcome::approved;
    proof.intentUuid = QStringLiteral("k-crash");
    // Set before recheckThenRead, which makes the terminal give this answer. The proof carries the
    // intent of the interrupted tender.
    terminal->verification = {CardVerdict::approved, proof, std::nullopt};
    recheckThenRead(up, QStringLiteral("k-crash"));
    EXPECT_EQ(body()->statusText(), QStringLiteral("\u206675.00\u2069 SAR was charged to the customer's card and \u206620.00\u2069 SAR was taken in cash."));
    EXPECT_TRUE(body()->rows().contains(QStringLiteral("Card: 75.00")));
    // Resume: the draft comes back as a tab in payment; Validate collects
    // what is left, which is nothing, and finalises.
    body()->resumeButton()->click();
    ASSERT_TRUE(settle([&] { return up.modal->done(); }));
    // The modal finishing does not mean that the tab is there yet, so the tab gets its own wait.
    // hasTabs comes first because tab() needs one to read.
    ASSERT_TRUE(settle([this] { return orders->state().hasTabs() && tab().order.draftOrderId == draftId(); }));
    EXPECT_EQ(tab().viewMode, PosViewMode::payment);
    ASSERT_TRUE(settle([this] { return paymentPane() && paymentPane()->configurationLoaded(); }));
    paymentPane()->validateButton()->click();
    ASSERT_TRUE(settle([this] { return collectionPane() && collectionPane()->stepKind() == QLatin1String("success"); }, 10s));
    // The killed child had its own terminal object, so this list holds just what was asked after
    // the restart: one verify and no charge.
    EXPECT_EQ(terminal->calls, QStringList{QStringLiteral("verify k-crash")}) << "the card is not charged again";
    // One completed order, no draft, one queued order and one document: finalising twice would
    // turn one of the ones into a two.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM orders WHERE status = 'completed'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM orders WHERE status = 'draft'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM outbox_ops WHERE type = 'order'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM zatca_documents")), 1);
    EXPECT_EQ(collectionPane()->successPane()->breakdownRows(),
              (QStringList{QStringLiteral("Cash 20.00"), QStringLiteral("Credit Card 75.00")}));
}

TEST_F(RecoveryTest, AResumeThatFailsClosesTheModalWithAFlashAndKeepsTheDraft)
{
    crashHoldingACharge();
    // The co_return is not reached, but it makes the lambda a coroutine. The exception then
    // travels in the task and surfaces when that is awaited, not at the call.
    StartUp up = startTill([]() -> QCoro::Task<void> {
        throw std::runtime_error("database is locked");
        co_return;
    });
    terminal->verification = {CardVerdict::unknown, std::nullopt, BilingualText{QStringLiteral("reader asleep"), QStringLiteral("جهاز القراءة نائم")}};
    recheckThenRead(up, QStringLiteral("k-crash"));
    // With the verdict unknown the card stays unproven, so the line states just the 20.00 in cash
    // that is known to be taken.
    EXPECT_EQ(body()->statusText(), QStringLiteral("\u206620.00\u2069 SAR in cash was already taken for this sale."));
    const qsizetype tabsBefore = orders->state().tabs.size();
    body()->resumeButton()->click();
    ASSERT_TRUE(settle([&] { return up.modal->done(); }));
    QStringList titles;
    for (AppFlashCard* flash : AppFlash::cards()) {
        titles << flash->message()->title();
    }
    EXPECT_EQ(titles, QStringList{QStringLiteral("Sale not resumed")});
    // Draft and pending tender are as the crash left them, so the next start finds the same sale
    // and can ask the terminal again.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM orders WHERE status = 'draft'")), 1);
    EXPECT_EQ(qsizetype(orders->state().tabs.size()), tabsBefore);
    EXPECT_EQ(scalar(QStringLiteral("SELECT status FROM order_tenders WHERE intent_uuid = 'k-crash'")), QStringLiteral("pending"));
}

} // namespace
} // namespace zarvo
