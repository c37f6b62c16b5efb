// A return from the lookup to the signed, stored, pushed and printed credit
// note: real database file, keyring, signer, development back-end over
// HTTPS, the printing service over the platform's recording stand-in.

#include "core/sync/engine/push_engine.h"
#include "core/zatca/zatca_certificate.h"
#include "returns_fixture.h"
#include "support/printing/pdf_tools.h"

#include <QRegularExpression>
#include <atomic>
#include <cstring>
#include <sqlite3.h>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using namespace zarvo::test;
namespace sev = PosReturnEvents;

class ReturnsSubmit : public ReturnsTest {
protected:
    // Rows of every table a return writes, and the chain's documents.
    struct Footprint {
        qint64 returns = 0, lines = 0, refunds = 0, creditOps = 0, documents = 0;
        bool operator==(const Footprint&) const = default;
    };
    Footprint footprint()
    {
        return {count(QStringLiteral("SELECT COUNT(*) FROM pos_returns")),
                count(QStringLiteral("SELECT COUNT(*) FROM pos_return_lines")),
                count(QStringLiteral("SELECT COUNT(*) FROM pos_return_refunds")),
                count(QStringLiteral("SELECT COUNT(*) FROM outbox_ops WHERE type = 'credit_note'")),
                count(QStringLiteral("SELECT COUNT(*) FROM zatca_documents"))};
    }
    // Submits from the holder and waits for its outcome.
    const ReturnDone* submitted(const std::shared_ptr<PosReturnBloc>& bloc)
    {
        bloc->add(sev::Submitted{});
        bloc->add(sev::Submitted{}); // a double tap
        EXPECT_TRUE(waitUntil([&] { return bloc->state().outcome.has_value() && !bloc->state().submitting; }));
        EXPECT_TRUE(bloc->state().done()) << bloc->state().toString().toStdString();
        return bloc->state().done();
    }
    // Hash, signature, chain, UBL schema and both rule sets of every stored
    // document.
    void verifyChain(const QString& sequence)
    {
        keepAndVerifySequence(sequence, storedDocuments(),
                              {{ZatcaCertificate::fingerprintOf(deviceKey.certificate), deviceKey.certificate}});
    }
};

TEST_F(ReturnsSubmit, AMixedTenderSaleComesBackInTwoReturnsAndNotAThird)
{
    configurePrinter();
    startSync();
    seedSigningUnit();
    openTillSession();
    // 3 × 11.50 and 1 × 23.00 = 57.50: 20 on the card, 37.50 in cash.
    const FinalizedSale sale = sell({{1, 10, 15, 3}, {2, 20, 15, 1}}, {{QStringLiteral("Card"), 20}, {QStringLiteral("Cash"), 37.5}});
    ASSERT_TRUE(pushed());

    // 1. By the receipt's QR: 2 of the 3 come back, card first.
    auto first = composed(sale.receipt.qrPayload, {{1, 2}});
    ASSERT_TRUE(first->state().sale());
    EXPECT_EQ(first->state().sale()->uuid, sale.referenceNumber);
    EXPECT_EQ(first->state().refunds(), (std::vector<ReturnRefund>{{RefundMethod::card, Halalas::fromRiyals(20)},
                                                                     {RefundMethod::cashDrawer, Halalas::fromRiyals(3)}}));
    const ReturnDone* done = submitted(first);
    ASSERT_TRUE(done);
    EXPECT_TRUE(done->printed);
    EXPECT_EQ(footprint(), (Footprint{1, 1, 2, footprint().creditOps, 2}));
    const QString firstNote = done->creditNoteNumber;
    EXPECT_EQ(done->receipt.reference, firstNote);
    EXPECT_EQ(done->receipt.total, Halalas::fromRiyals(23));
    ASSERT_EQ(printing.printing->direct.size(), 1u);
    EXPECT_TRUE(pdf::text(pdf::keep(QStringLiteral("returns-first-note"), printing.printing->direct[0].pdf)).contains(firstNote));
    ASSERT_TRUE(pushed());
    const QString firstUuid = scalar(QStringLiteral("SELECT uuid FROM pos_returns"));
    EXPECT_EQ(backend->posSync().appliesOf(firstUuid), 1);

    // 2. By the order number: the rest; the card gave all it may already.
    auto second = composed(sale.referenceNumber, {{1, 1}, {2, 1}});
    const ReturnableSale* again = second->state().sale();
    ASSERT_TRUE(again);
    ASSERT_EQ(again->earlierCreditNotes.size(), 1u);
    EXPECT_EQ(again->earlierCreditNotes[0].number, firstNote);
    EXPECT_EQ(again->invoice.lineOf(1)->remaining, 1.0);
    // Its receipt is read from this till's store for a reprint.
    EXPECT_TRUE(waitUntil([&] { return second->state().storedNotes.contains(firstNote); }));
    EXPECT_EQ(second->state().refunds(),
              (std::vector<ReturnRefund>{{RefundMethod::cashDrawer, Halalas::fromRiyals(34.5)}}));
    ASSERT_TRUE(submitted(second));
    ASSERT_TRUE(pushed());
    EXPECT_EQ(backend->posSync().creditNotes().size(), 2u);

    // 3. Nothing is left.
    auto third = holder();
    third->add(sev::Searched{sale.referenceNumber});
    ASSERT_TRUE(waitUntil([&] { return third->state().sale() != nullptr; }));
    EXPECT_EQ(returnRefusal(third->state().sale()->invoice), ReturnRefusal::nothingLeft);
    EXPECT_EQ(third->state().request(), std::nullopt);

    // Each credit note declares the means its refund went back by: card
    // and cash for the first, cash for the second.
    const QList<SignedDocument> documents = storedDocuments();
    ASSERT_EQ(documents.size(), 3);
    const auto meansOf = [](const SignedDocument& document) {
        const QString xml = QString::fromUtf8(QByteArray::fromBase64(document.signedXmlBase64.toLatin1()));
        QStringList codes;
        static const QRegularExpression code(QStringLiteral("<cbc:PaymentMeansCode>([^<]*)</cbc:PaymentMeansCode>"));
        for (const QRegularExpressionMatch& match : code.globalMatch(xml)) {
            codes << match.captured(1);
        }
        return codes;
    };
    EXPECT_EQ(meansOf(documents[1]), QStringList({QStringLiteral("48"), QStringLiteral("10")}));
    EXPECT_EQ(meansOf(documents[2]), QStringList({QStringLiteral("10")}));

    // The authority's toolkit once, on the final chain: the sale and both
    // credit notes.
    verifyChain(QStringLiteral("returns-journey"));
}

TEST_F(ReturnsSubmit, UnsentReturnsOfThisTillReduceWhatTheLookupOffers)
{
    startSync();
    seedSigningUnit();
    openTillSession();
    const FinalizedSale sale = sell({{1, 10, 15, 3}}, {{QStringLiteral("Cash"), 34.5}});
    ASSERT_TRUE(pushed());
    // The back-end takes no pushes from here on.
    backend->addFault({.method = QStringLiteral("POST"), .path = QStringLiteral("*"), .status = 503, .times = -1});
    ASSERT_TRUE(submitted(composed(sale.referenceNumber, {{1, 2}})));

    const ReturnableSale after = found(sale.referenceNumber);
    ASSERT_EQ(after.earlierCreditNotes.size(), 1u);
    EXPECT_EQ(after.earlierCreditNotes[0].status, QString::fromLatin1(kUnsentCreditNote));
    EXPECT_EQ(after.invoice.lineOf(1)->remaining, 1.0);
    EXPECT_EQ(after.invoice.remainingCreditable, Halalas::fromRiyals(11.5));
    EXPECT_TRUE(backend->posSync().creditNotes().empty());
}

TEST_F(ReturnsSubmit, AReturnIsNeverRecordedTwice)
{
    startSync();
    seedSigningUnit();
    openTillSession();
    const FinalizedSale sale = sell({{1, 10, 15, 2}}, {{QStringLiteral("Cash"), 23}});
    ASSERT_TRUE(pushed());
    // Two requests made from the same lookup: the second asks for units
    // this till already gave back.
    const ReturnRequest request = requestFor(sale.referenceNumber, {{1, 2}});
    ASSERT_TRUE(std::holds_alternative<ReturnDone>(submit(request)));
    // The running push takes the credit note's operation away once the
    // back-end has it: the footprint is read when nothing is on its way.
    ASSERT_TRUE(pushed());
    const Footprint once = footprint();
    EXPECT_THROW(submit(request), ReturnNotRecorded);
    EXPECT_EQ(footprint(), once);

    // One halala over what the invoice may still be credited: no request.
    auto bloc = composed(sale.referenceNumber, {});
    EXPECT_EQ(returnRefusal(bloc->state().sale()->invoice), ReturnRefusal::nothingLeft);
    ReturnRequest over = request;
    over.invoice.remainingCreditable = request.totals.totalHalalas() - Halalas(1);
    EXPECT_THROW(submit(over), ReturnNotRecorded);
    EXPECT_EQ(footprint(), once);
}

TEST_F(ReturnsSubmit, TheStoredReturnKeepsItsCashierItsRefundsWaysAndTheTillsNumbers)
{
    startSync();
    seedSigningUnit();
    openTillSession();
    session.value.user.id = 77;
    // 3 × 11.50 = 34.50: 20 on the card, 14.50 in cash.
    const FinalizedSale sale = sell({{1, 10, 15, 3}}, {{QStringLiteral("Card"), 20}, {QStringLiteral("Cash"), 14.5}});
    ASSERT_TRUE(pushed());

    // One unit, refunded every way there is; the session row names no
    // cashier, so the return is the signed-in user's.
    ReturnRequest request = requestFor(sale.referenceNumber, {{1, 1}});
    request.refunds = {{RefundMethod::card, Halalas::fromRiyals(5)},
                       {RefundMethod::cashDrawer, Halalas::fromRiyals(4)},
                       {RefundMethod::cashElsewhere, Halalas::fromRiyals(2.5)}};
    const ReturnOutcome first = submit(request);
    const auto* done = std::get_if<ReturnDone>(&first);
    ASSERT_TRUE(done) << toString(first).toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(method || '/' || IFNULL(source, '-'), ' ') FROM "
                                    "(SELECT method, source FROM pos_return_refunds ORDER BY id)")),
              QStringLiteral("card/- cash/drawer cash/elsewhere"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT cashier_user_id FROM pos_returns")), QStringLiteral("77"));
    // The receipt carries the till session's own registration numbers.
    EXPECT_EQ(done->receipt.crNumber, QStringLiteral("1010010000"));
    EXPECT_EQ(done->receipt.vatNumber, QString::fromLatin1(kSellerVat));

    // A session row that names its cashier records the return as theirs.
    PosSessionsCompanion named;
    named.cashierId = 5;
    waitFor(db().update(named, QStringLiteral("status = 'open'"), {}));
    ASSERT_TRUE(std::holds_alternative<ReturnDone>(submit(requestFor(sale.referenceNumber, {{1, 1}}))));
    EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(cashier_user_id, ' ') FROM (SELECT cashier_user_id FROM "
                                    "pos_returns ORDER BY id)")),
              QStringLiteral("77 5"));
}

TEST_F(ReturnsSubmit, TheBackEndRefusesACreditNoteForMoreThanIsLeft)
{
    startSync();
    seedSigningUnit();
    openTillSession();
    const FinalizedSale sale = sell({{1, 10, 15, 1}}, {{QStringLiteral("Cash"), 11.5}});
    ASSERT_TRUE(pushed());
    const ReturnRequest request = requestFor(sale.referenceNumber, {{1, 1}});
    // Meanwhile another till gave the unit back.
    const QString invoiceUuid = request.invoice.invoiceUuid;
    backend->returnsDesk().putCreditNote(QStringLiteral("demo"),
                                         Json{{"invoice_uuid", invoiceUuid.toStdString()},
                                              {"invoice_number", "CRN-B-1"},
                                              {"total_amount", 11.5},
                                              {"lines", Json::array({Json{{"original_line_number", 1}, {"quantity", 1}}})}});
    ASSERT_TRUE(std::holds_alternative<ReturnDone>(submit(request)));
    ASSERT_TRUE(waitUntil([&] {
        for (const auto& seen : backend->requests()) {
            if (seen.method == QLatin1String("POST") && seen.body.contains("credit_note")) {
                return !engine->pushEngine().isDraining();
            }
        }
        return false;
    }));
    EXPECT_TRUE(backend->posSync().creditNotes().empty());
    EXPECT_EQ(backend->returnsDesk().creditNotesOf(QStringLiteral("demo"), invoiceUuid).size(), 1u);
}

TEST_F(ReturnsSubmit, NothingIsStoredWithoutASessionOrASigningUnit)
{
    struct Row {
        const char* name;
        std::function<void()> arrange;
        bool refused; // answered ReturnRefused rather than thrown
    };
    const Row rows[] = {
        {"no open till session",
         [&] {
             PosSessionsCompanion closed;
             closed.status = QStringLiteral("closed");
             waitFor(db().update(closed, QStringLiteral("status = 'open'"), {}));
         },
         false},
        {"signing unit still registering",
         [&] {
             ZatcaEgsCompanion onboarding;
             onboarding.state = QStringLiteral("awaiting_otp");
             updateUnit(onboarding);
         },
         true},
    };
    seedSigningUnit();
    for (const Row& row : rows) {
        openTillSession();
        const ReturnRequest request = requestFor(QStringLiteral("DEMO-RET-1001"), {{2, 1}});
        row.arrange();
        const Footprint before = footprint();
        if (row.refused) {
            EXPECT_TRUE(std::holds_alternative<ReturnRefused>(submit(request))) << row.name;
        } else {
            EXPECT_THROW(submit(request), ReturnNotRecorded) << row.name;
        }
        EXPECT_EQ(footprint(), before) << row.name;
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM outbox_ops")), 0) << row.name;
        EXPECT_EQ(queued, 0) << row.name;
    }
}

// The commit fault on the test's connection: once the credit note's outbox
// row is written, the commit goes through and is then reported failed (as
// SQLite reports an error its WAL hook returns after a commit), and the next
// `failingReads` reads of the returns table are refused.
namespace commit_fault {
std::atomic<bool> armed{false};
std::atomic<int> failingReads{0};
std::atomic<int> readsAfterFault{0};
std::atomic<int> faults{0};

void creditNoteWritten(sqlite3_context* context, int, sqlite3_value**)
{
    armed = true;
    sqlite3_result_null(context);
}
int afterCommit(void*, sqlite3*, const char*, int)
{
    if (!armed.exchange(false)) {
        return SQLITE_OK;
    }
    ++faults;
    failingReads = readsAfterFault.load();
    return SQLITE_IOERR;
}
int authorize(void*, int action, const char* table, const char*, const char*, const char*)
{
    if (action == SQLITE_READ && table && std::strcmp(table, "pos_returns") == 0 && failingReads > 0) {
        --failingReads;
        return SQLITE_DENY;
    }
    return SQLITE_OK;
}
void install(sqlite3* connection)
{
    sqlite3_create_function(connection, "credit_note_written", 0, SQLITE_UTF8, nullptr, &creditNoteWritten, nullptr,
                            nullptr);
    sqlite3_wal_hook(connection, &afterCommit, nullptr);
    // Also expires every prepared statement: each is compiled again, past
    // this authorizer, on its next use.
    sqlite3_set_authorizer(connection, &authorize, nullptr);
    sqlite3_exec(connection,
                 "CREATE TEMP TRIGGER IF NOT EXISTS credit_note_written AFTER INSERT ON main.outbox_ops "
                 "WHEN NEW.type = 'credit_note' BEGIN SELECT credit_note_written(); END",
                 nullptr, nullptr, nullptr);
}
} // namespace commit_fault

TEST_F(ReturnsSubmit, AReturnCommittedButReportedFailedIsDoneOnceAndItsRetrySignsNoSecondCreditNote)
{
    seedSigningUnit();
    openTillSession();
    backend->returnsDesk().putSale(QStringLiteral("demo"), Json::parse(R"({
        "order": {"uuid": "RET-COMMIT", "total_price": 115, "payments": [{"payment_method": "cash", "amount": 115}]},
        "invoice": {"invoice_uuid": "inv-commit", "invoice_number": "INV-COMMIT", "invoice_hash": "commit",
                    "creditable_at_till": true, "zatca_status": "reported",
                    "lines": [{"line_number": 1, "description": "Tea", "quantity": 10, "unit_price": 10,
                               "tax_rate": 15, "total_amount": 115}]}})"));
    const auto arm = [&](int failingReads) {
        commit_fault::readsAfterFault = failingReads;
        waitFor(db().executor().runOnConnection(&commit_fault::install));
    };

    // 1. The read that checks the commit fails once, then answers: the
    // return is stored and reported done.
    arm(1);
    const ReturnRequest first = requestFor(QStringLiteral("RET-COMMIT"), {{1, 1}});
    ReturnOutcome outcome = submit(first);
    ASSERT_EQ(commit_fault::faults, 1);
    const auto* done = std::get_if<ReturnDone>(&outcome);
    ASSERT_TRUE(done) << toString(outcome).toStdString();
    EXPECT_EQ(footprint().returns, 1);
    EXPECT_EQ(footprint().documents, 1);

    // 2. The check cannot be read at all: not reported done; the retry of
    // the same request finds the stored return and signs nothing again.
    arm(1000);
    const ReturnRequest second = requestFor(QStringLiteral("RET-COMMIT"), {{1, 2}});
    EXPECT_ANY_THROW(submit(second));
    ASSERT_EQ(commit_fault::faults, 2);
    commit_fault::failingReads = 0;
    EXPECT_EQ(footprint().returns, 2) << "the commit went through";
    outcome = submit(second);
    done = std::get_if<ReturnDone>(&outcome);
    ASSERT_TRUE(done) << toString(outcome).toStdString();
    EXPECT_EQ(footprint().returns, 2);
    EXPECT_EQ(footprint().documents, 2);
    EXPECT_EQ(footprint().creditOps, 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUM(quantity) FROM pos_return_lines")), QStringLiteral("3"));
    EXPECT_EQ(done->creditNoteNumber,
              scalar(QStringLiteral("SELECT credit_note_number FROM pos_returns ORDER BY id DESC LIMIT 1")));
    verifyChain(QStringLiteral("returns-commit-fault"));
}

TEST_F(ReturnsSubmit, FaultsAfterTheCommitStillAnswerDone)
{
    seedSigningUnit();
    openTillSession();
    backend->returnsDesk().putSale(QStringLiteral("demo"), Json::parse(R"({
        "order": {"uuid": "RET-FAULTS", "total_price": 115, "payments": [{"payment_method": "cash", "amount": 115}]},
        "invoice": {"invoice_uuid": "inv-faults", "invoice_number": "INV-FAULTS", "invoice_hash": "faults",
                    "creditable_at_till": true, "zatca_status": "reported",
                    "lines": [{"line_number": 1, "description": "Tea", "quantity": 10, "unit_price": 10,
                               "tax_rate": 15, "total_amount": 115}]}})"));
    // The renderer failing as it does without its fonts.
    struct UnwritableReceipt final : ReceiptPdfService {
        QCoro::Task<QByteArray> generate(ReceiptData) override
        {
            throw std::runtime_error("the receipt could not be written");
            co_return {};
        }
    };
    const auto submitterWith = [&](std::shared_ptr<ReceiptPdfService> renderer, std::function<void()> onQueued) {
        return std::make_shared<SubmitReturnUseCase>(
            db(), zatcaSale, [] { return ::zarvo::clock().now(); }, session, std::move(renderer), printer,
            std::move(onQueued));
    };
    struct Row {
        const char* name;
        std::function<void()> arrange;
        bool printed;
    };
    const Row rows[] = {
        {"printed", [&] { configurePrinter(); }, true},
        {"no printer", [&] { waitFor(printer->clearConfig()); }, false},
        {"the receipt cannot be written",
         [&] {
             configurePrinter();
             submitter = submitterWith(std::make_shared<UnwritableReceipt>(), [] {});
         },
         false},
        {"waking the push throws",
         [&] { submitter = submitterWith(receiptPdf, [] { throw std::runtime_error("push engine gone"); }); }, true},
    };
    qint64 returnsSoFar = 0;
    std::size_t printedSoFar = 0;
    for (const Row& row : rows) {
        row.arrange();
        const ReturnRequest request = requestFor(QStringLiteral("RET-FAULTS"), {{1, 1}});
        const ReturnOutcome outcome = submit(request);
        const auto* done = std::get_if<ReturnDone>(&outcome);
        ASSERT_TRUE(done) << row.name << ": " << toString(outcome).toStdString();
        EXPECT_EQ(done->printed, row.printed) << row.name;
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM pos_returns")), ++returnsSoFar) << row.name;
        if (!row.printed) {
            // A reprint once the printer and the renderer take it.
            configurePrinter();
            submitter = submitterWith(receiptPdf, [] {});
            EXPECT_TRUE(waitFor(submitter->reprint(done->receipt))) << row.name;
        }
        // What printed is the till's own credit-note receipt of this return.
        ASSERT_EQ(printing.printing->direct.size(), ++printedSoFar) << row.name;
        const QString kept = pdf::keep(QStringLiteral("returns-faults-") + QString::number(printedSoFar),
                                       printing.printing->direct.back().pdf);
        EXPECT_TRUE(pdf::text(kept).contains(done->creditNoteNumber)) << row.name;
    }
}

TEST_F(ReturnsSubmit, ASubmissionOutlivesTheHolderThatStartedIt)
{
    configurePrinter();
    seedSigningUnit();
    openTillSession();
    auto bloc = composed(QStringLiteral("DEMO-RET-1001"), {{2, 1}});
    ASSERT_TRUE(bloc->state().canSubmit());
    bloc->add(sev::Submitted{});
    ASSERT_TRUE(waitUntil([&] { return bloc->state().submitting; }));
    bloc.reset(); // the modal closed mid-submit
    ASSERT_TRUE(waitUntil([&] { return printing.printing->direct.size() == 1; }));
    // The whole return, once: its row, line, refund, operation and credit
    // note (signed as the journey's, whose chain the authority's rules check).
    EXPECT_EQ(footprint(), (Footprint{1, 1, 1, 1, 1}));
}

} // namespace
} // namespace zarvo
