// A till killed at any moment of a sale keeps only whole sales: every
// completed order has its lines, its tenders, one outbox operation keyed by
// its reference and its signed document, the counter stands one past the
// last document, and a card charge cut off is listed at the next start.
// ZARVO_SALE_CRASH_RUNS sets the number of kills (default 52, a quarter of
// them right before COMMIT). The test prints a line per kill and, at the
// end, how many kills cut a finalisation short, how many fell right before
// its COMMIT and how many sales completed. The signed documents go to the
// sequence folder only at the end: a run stopped before (by ctest's time
// limit, which a few hundred kills under the sanitizers pass) leaves none.

#include "core/zatca/zatca_certificate.h"
#include "support/test_dirs.h"
#include "features/till/data/interrupted_sale_scanner.h"
#include "kill_runs.h"
#include "sale_fixture.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using namespace zarvo::test;

class SaleCrashTest : public SaleTest {
protected:
    SaleCrashTest()
    {
        seedSigningUnit();
        seedSession();
        waitFor(db().closeForExit());
    }

    std::unique_ptr<QProcess> startChild(int first, int count, int dieBefore)
    {
        return KillRuns::start(ZARVO_SALE_CRASH_CHILD,
                               {databasePath(), keyringService, m_preferences.filePath(QStringLiteral("preferences.json")),
                                QString::number(first), QString::number(count), QString::number(dieBefore)});
    }

    // The file seen from outside: whole sales only. Returns the number of
    // completed sales.
    qint64 inspect()
    {
        KilledFile file(databasePath());
        const auto number = [&](const char* sql) { return file.number(sql); };
        const qint64 completed = number("SELECT COUNT(*) FROM orders WHERE status = 'completed'");
        const qint64 documents = file.chainedDocuments();
        EXPECT_EQ(documents, completed);
        // Each completed sale: three lines, tenders paying its total, one
        // operation under its reference, one document of its own.
        EXPECT_EQ(number("SELECT COUNT(*) FROM orders o WHERE status = 'completed' AND ("
                         "(SELECT COUNT(*) FROM order_items i WHERE i.order_id = o.id) <> 3 "
                         "OR (SELECT ROUND(SUM(amount) * 100) FROM order_tenders t WHERE t.order_id = o.id) <> ROUND(o.total_price * 100) "
                         "OR (SELECT COUNT(*) FROM outbox_ops b WHERE b.idempotency_key = o.uuid AND b.type = 'order') <> 1 "
                         "OR (SELECT COUNT(*) FROM zatca_documents d WHERE d.order_uuid = o.uuid) <> 1 "
                         "OR o.uuid <> o.reference_number)"),
                  0);
        EXPECT_EQ(number("SELECT COUNT(*) FROM outbox_ops b WHERE NOT EXISTS (SELECT 1 FROM orders o WHERE o.uuid = "
                         "b.idempotency_key AND o.status = 'completed')"),
                  0);
        EXPECT_EQ(number("SELECT COUNT(*) FROM zatca_documents d WHERE NOT EXISTS (SELECT 1 FROM orders o WHERE o.uuid = "
                         "d.order_uuid)"),
                  0);
        EXPECT_EQ(number("SELECT COUNT(DISTINCT uuid) FROM orders"), number("SELECT COUNT(*) FROM orders"));
        // Drafts are whole too.
        EXPECT_EQ(number("SELECT COUNT(*) FROM orders o WHERE status = 'draft' AND ("
                         "(SELECT COUNT(*) FROM order_items i WHERE i.order_id = o.id) <> 3 "
                         "OR (SELECT COUNT(*) FROM order_tenders t WHERE t.order_id = o.id) <> 1)"),
                  0);
        return completed;
    }

    // Four kills in each round: one the child deals itself right before the
    // COMMIT of a sale's finalisation, three at random moments once its first
    // sale is under way.
    KillRuns kills{QStringLiteral("sale.crash"), "ZARVO_SALE_CRASH_RUNS", 52, "finalising", "sold "};
    TempDir m_preferences;
};

TEST_F(SaleCrashTest, KilledAtRandomMomentsAndBeforeCommitTheFileHoldsWholeSales)
{
    // A run that dies on the way leaves no sequence of an earlier run behind.
    QDir(QDir(outputDir(QStringLiteral("einvoicing"))).filePath(QStringLiteral("sale-crash"))).removeRecursively();
    qint64 sold = 0;
    int nextSale = 1;
    int beforeCommit = 0;
    const int runs = kills.runs();
    for (int run = 0; run < runs; ++run) {
        SCOPED_TRACE(run);
        const bool dieBeforeCommit = run % 4 == 0;
        // A cash sale (odd) or a card sale through its draft (even).
        const int dieBefore = dieBeforeCommit ? nextSale + 1 + run % 2 : 0;
        std::unique_ptr<QProcess> child = startChild(nextSale, dieBeforeCommit ? 3 : 200, dieBefore);
        const QByteArray output = dieBeforeCommit ? kills.awaitOwnKill(*child) : kills.killAtRandom(*child);
        const QByteArray last = KillRuns::lastLine(output);
        const qint64 reported = kills.doneIn(output);
        const qint64 after = inspect();
        EXPECT_GE(after, sold + reported);
        EXPECT_LE(after, sold + reported + 1);
        if (dieBeforeCommit) {
            EXPECT_EQ(after, sold + (dieBefore - nextSale));
            if (after == sold + (dieBefore - nextSale) && last == "finalising " + QByteArray::number(dieBefore)) {
                ++beforeCommit;
            }
        }
        nextSale += int(after - sold) + 2;
        sold = after;
        kills.print(QStringLiteral("kill %1 of %2 (%3) fell %4; %5 sales completed")
                        .arg(kills.kills())
                        .arg(runs)
                        .arg(dieBeforeCommit ? QStringLiteral("self-inflicted") : QStringLiteral("random"))
                        .arg(kills.fellInside(output) ? QStringLiteral("inside a finalisation")
                                                      : QStringLiteral("between sales"))
                        .arg(sold));
    }
    const QString counts = QStringLiteral("%1 kills, %2 inside a finalisation, %3 right before COMMIT; %4 sales completed")
                               .arg(kills.kills())
                               .arg(kills.insideUnits())
                               .arg(beforeCommit)
                               .arg(sold);
    kills.print(counts);
    RecordProperty("kills", counts.toStdString());
    EXPECT_EQ(beforeCommit, (runs + 3) / 4) << "every self-inflicted kill fell right before its COMMIT";
    // At least a third of the random kills cut a finalisation short.
    EXPECT_GE(kills.insideUnits() - beforeCommit, (runs - (runs + 3) / 4) / 3);

    // The next start lists every draft whose charge was cut off, and the
    // next sale signs where the chain left off.
    reopenAll();
    const qint64 cutOff = count(QStringLiteral(
        "SELECT COUNT(DISTINCT o.id) FROM orders o JOIN order_tenders t ON t.order_id = o.id WHERE o.status = 'draft' "
        "AND lower(t.status) IN ('pending', 'approved', 'atrisk', 'failed')"));
    InterruptedSaleScanner scanner(db().ordersDao());
    const Result<std::vector<InterruptedSale>> scanned = waitFor(scanner.scan());
    ASSERT_TRUE(scanned.isSuccess());
    EXPECT_EQ(qint64(scanned.value().size()), cutOff);
    const ChainPosition next =
        waitFor(ledger().allocate(QString::fromLatin1(kSimplifiedInvoiceType), QString::fromLatin1(kUnitKey)));
    EXPECT_EQ(next.icv, sold + 1);
    const QList<SignedDocument> documents = storedDocuments();
    EXPECT_EQ(qint64(documents.size()), sold);
    keepAndVerifySequence(QStringLiteral("sale-crash"), documents,
                          {{ZatcaCertificate::fingerprintOf(deviceKey.certificate), deviceKey.certificate}});
    // What the folder's documents came from, beside them.
    QFile summary(QDir(outputDir(QStringLiteral("einvoicing"))).filePath(QStringLiteral("sale-crash/kills.txt")));
    ASSERT_TRUE(summary.open(QIODevice::WriteOnly | QIODevice::Text));
    summary.write(counts.toUtf8() + '\n');
}

} // namespace
} // namespace zarvo
