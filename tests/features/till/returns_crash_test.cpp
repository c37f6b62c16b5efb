// A till killed at any moment of a return keeps only whole returns: every
// stored return has its lines, refunds paying its total, one outbox
// operation keyed by its uuid and one signed credit note in the chain, the
// counter stands one past the last document, and nothing of a return cut
// off before its COMMIT is left. The till then submits again the first
// return it did not answer: one already committed is refused, so no sale
// gets a second credit note. ZARVO_RETURNS_CRASH_RUNS sets the number of
// kills (default 52: a quarter right before a submission's COMMIT, a quarter
// right after it, the rest at random moments). The test prints a line per
// kill and, at the end, how many kills cut a submission short, how many fell
// right before and right after its COMMIT, and how many resubmissions were
// refused.

#include "core/zatca/zatca_certificate.h"
#include "kill_runs.h"
#include "sale_fixture.h"
#include "support/test_dirs.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using namespace zarvo::test;

class ReturnsCrashTest : public SaleTest {
protected:
    ReturnsCrashTest()
    {
        seedSigningUnit();
        seedSession();
        waitFor(db().closeForExit());
    }

    std::unique_ptr<QProcess> startChild(int first, int count, int dieBefore, int dieAfter)
    {
        return KillRuns::start(ZARVO_SALE_CRASH_CHILD,
                               {QStringLiteral("return"), databasePath(), keyringService, QString::number(first),
                                QString::number(count), QString::number(dieBefore), QString::number(dieAfter)});
    }

    // The file seen from outside: whole returns only, each sale credited
    // once. Returns the number of stored returns.
    qint64 inspect()
    {
        KilledFile file(databasePath());
        const auto number = [&](const char* sql) { return file.number(sql); };
        const qint64 stored = number("SELECT COUNT(*) FROM pos_returns");
        const qint64 documents = file.chainedDocuments();
        EXPECT_EQ(documents, stored);
        EXPECT_EQ(number("SELECT COUNT(*) FROM pos_returns r WHERE "
                         "(SELECT COUNT(*) FROM pos_return_lines l WHERE l.return_id = r.id) <> 2 "
                         "OR (SELECT ROUND(SUM(amount) * 100) FROM pos_return_refunds f WHERE f.return_id = r.id) "
                         "<> ROUND(r.total_price * 100) "
                         "OR (SELECT COUNT(*) FROM outbox_ops b WHERE b.idempotency_key = r.uuid AND b.type = "
                         "'credit_note' AND b.entity_id = CAST(r.id AS TEXT)) <> 1 "
                         "OR (SELECT COUNT(*) FROM zatca_documents d WHERE d.order_uuid = r.uuid AND d.document_type = "
                         "'credit_note' AND d.invoice_number = r.credit_note_number) <> 1"),
                  0);
        EXPECT_EQ(number("SELECT COUNT(*) FROM outbox_ops b WHERE NOT EXISTS "
                         "(SELECT 1 FROM pos_returns r WHERE r.uuid = b.idempotency_key)"),
                  0);
        EXPECT_EQ(number("SELECT COUNT(*) FROM zatca_documents d WHERE NOT EXISTS "
                         "(SELECT 1 FROM pos_returns r WHERE r.uuid = d.order_uuid)"),
                  0);
        EXPECT_EQ(number("SELECT COUNT(*) FROM pos_return_lines l WHERE NOT EXISTS "
                         "(SELECT 1 FROM pos_returns r WHERE r.id = l.return_id)"),
                  0);
        EXPECT_EQ(number("SELECT COUNT(DISTINCT original_invoice_number) FROM pos_returns"), stored)
            << "a sale was credited twice";
        return stored;
    }

    KillRuns kills{QStringLiteral("returns.crash"), "ZARVO_RETURNS_CRASH_RUNS", 52, "submitting", "returned "};
};

enum class Kill { beforeCommit, afterCommit, random };

TEST_F(ReturnsCrashTest, KilledAroundTheCommitAndAtRandomTheFileHoldsWholeReturnsCreditedOnce)
{
    QDir(QDir(outputDir(QStringLiteral("einvoicing"))).filePath(QStringLiteral("returns-crash"))).removeRecursively();
    qint64 stored = 0;
    // The first return the till did not answer: the next start submits it
    // again.
    int next = 1;
    // That return was committed all the same; its resubmission must be
    // refused.
    bool committedUnanswered = false;
    int beforeCommit = 0;
    int afterCommit = 0;
    int resubmissionsRefused = 0;
    int committedUnansweredKills = 0;
    const int runs = kills.runs();
    for (int run = 0; run < runs; ++run) {
        SCOPED_TRACE(run);
        const Kill kind = run % 4 == 0 ? Kill::beforeCommit : run % 4 == 1 ? Kill::afterCommit : Kill::random;
        // The first or the second return this start submits afresh.
        const int chosen = kind == Kill::random ? 0 : next + (committedUnanswered ? 1 : 0) + run / 4 % 2;
        std::unique_ptr<QProcess> child = startChild(next, kind == Kill::random ? 200 : 3,
                                                     kind == Kill::beforeCommit ? chosen : 0,
                                                     kind == Kill::afterCommit ? chosen : 0);
        const QByteArray output = kind == Kill::random ? kills.killAtRandom(*child) : kills.awaitOwnKill(*child);
        const QByteArray last = KillRuns::lastLine(output);
        EXPECT_FALSE(output.contains("failed ")) << output.toStdString();

        // The resubmission of a committed return is refused (when the kill
        // let it be answered), and nothing else is.
        const qint64 refused = KillRuns::linesBeginning(output, "refused ");
        const bool resubmitted = committedUnanswered;
        if (resubmitted) {
            EXPECT_EQ(KillRuns::linesBeginning(output, "returned " + QByteArray::number(next) + ' '), 0)
                << "a second credit note: " << output.toStdString();
            EXPECT_LE(refused, 1) << output.toStdString();
            EXPECT_EQ(KillRuns::linesBeginning(output, "refused " + QByteArray::number(next) + ' '), refused)
                << output.toStdString();
            resubmissionsRefused += int(refused);
        } else {
            EXPECT_EQ(refused, 0) << output.toStdString();
        }

        const qint64 answered = kills.doneIn(output);
        const qint64 after = inspect();
        EXPECT_GE(after, stored + answered);
        EXPECT_LE(after, stored + answered + 1);
        if (kind != Kill::random) {
            // Every return before the chosen one was answered; the chosen
            // one is stored only when the kill came after its COMMIT.
            EXPECT_EQ(answered + refused, chosen - next) << output.toStdString();
            EXPECT_EQ(after, stored + answered + (kind == Kill::afterCommit ? 1 : 0));
        }
        if (kind != Kill::random && last == "submitting " + QByteArray::number(chosen)) {
            if (kind == Kill::beforeCommit && after == stored + answered) {
                ++beforeCommit;
            }
            if (kind == Kill::afterCommit && after == stored + answered + 1) {
                ++afterCommit;
            }
        }
        next += int(answered + refused);
        const bool leftOne = after == stored + answered + 1;
        committedUnansweredKills += leftOne ? 1 : 0;
        // Killed before it was answered, a resubmission is made again.
        committedUnanswered = leftOne || (resubmitted && refused == 0);
        stored = after;
        kills.print(QStringLiteral("kill %1 of %2 (%3) fell %4; %5 returns stored")
                        .arg(kills.kills())
                        .arg(runs)
                        .arg(kind == Kill::beforeCommit  ? QStringLiteral("before a COMMIT")
                             : kind == Kill::afterCommit ? QStringLiteral("after a COMMIT")
                                                         : QStringLiteral("random"))
                        .arg(leftOne                    ? QStringLiteral("after a submission's COMMIT")
                             : kills.fellInside(output) ? QStringLiteral("inside a submission")
                                                        : QStringLiteral("between returns"))
                        .arg(stored));
    }
    const QString counts = QStringLiteral("%1 kills, %2 inside a submission, %3 right before COMMIT, %4 right after it; "
                                          "%5 resubmissions refused; %6 returns stored")
                               .arg(kills.kills())
                               .arg(kills.insideUnits())
                               .arg(beforeCommit)
                               .arg(afterCommit)
                               .arg(resubmissionsRefused)
                               .arg(stored);
    kills.print(counts);
    RecordProperty("kills", counts.toStdString());
    const int chosenKills = (runs + 3) / 4;
    EXPECT_EQ(beforeCommit, chosenKills) << "every kill chosen before a COMMIT fell right before it";
    EXPECT_EQ(afterCommit, (runs + 2) / 4) << "every kill chosen after a COMMIT fell right after it";
    // Every committed return left unanswered was submitted again and
    // refused (but one the last start left).
    EXPECT_EQ(resubmissionsRefused, committedUnansweredKills - (committedUnanswered ? 1 : 0));
    // At least a third of the random kills cut a submission short.
    EXPECT_GE(kills.insideUnits() - beforeCommit - afterCommit, (runs - chosenKills - (runs + 2) / 4) / 3);

    // The next credit note signs where the chain left off.
    reopenAll();
    const ChainPosition position =
        waitFor(ledger().allocate(QString::fromLatin1(kCreditNoteType), QString::fromLatin1(kUnitKey)));
    EXPECT_EQ(position.icv, stored + 1);
    const QList<SignedDocument> documents = storedDocuments();
    EXPECT_EQ(qint64(documents.size()), stored);
    keepAndVerifySequence(QStringLiteral("returns-crash"), documents,
                          {{ZatcaCertificate::fingerprintOf(deviceKey.certificate), deviceKey.certificate}});
    QFile summary(QDir(outputDir(QStringLiteral("einvoicing"))).filePath(QStringLiteral("returns-crash/kills.txt")));
    ASSERT_TRUE(summary.open(QIODevice::WriteOnly | QIODevice::Text));
    summary.write(counts.toUtf8() + '\n');
}

} // namespace
} // namespace zarvo
