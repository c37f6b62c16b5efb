// A till killed at any moment keeps its chain: the signed document, its
// acknowledgement row and the counter are stored together or not at all,
// and the next sale signs at the position the last stored one left.

#include "core/components/database/database_fixture.h"
#include "core/zatca/zatca_certificate.h"
#include "support/test_dirs.h"
#include "unit_fixture.h"

#include <QProcess>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using namespace zarvo::test;

class CrashTest : public UnitTest {
protected:
    CrashTest()
    {
        seedActiveUnit(key);
        storeActiveKey(key);
        run(db().closeForExit());
    }

    // Starts a child selling orders from `first`; waits until it is ready.
    std::unique_ptr<QProcess> startChild(int first, int count, int dieBefore)
    {
        auto child = std::make_unique<QProcess>();
        child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child->start(test::testProgram(QStringLiteral(ZARVO_CRASH_CHILD)),
                     {databasePath(), keyringService, QString::number(first), QString::number(count),
                      QString::number(dieBefore)});
        EXPECT_TRUE(child->waitForStarted(30000));
        EXPECT_TRUE(waitUntil([&] {
            return child->canReadLine() || child->state() == QProcess::NotRunning;
        }));
        return child;
    }

    struct Chain {
        qint64 documents = 0;
        qint64 nextIcv = 0;
        QString lastHash;
    };
    // Looks at the file from outside: integrity, and document, ack and
    // counter in agreement.
    Chain inspect()
    {
        RawFile file(databasePath());
        EXPECT_EQ(file.value(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
        Chain chain;
        chain.documents = file.value(QStringLiteral("SELECT COUNT(*) FROM zatca_documents")).toLongLong();
        chain.nextIcv = file.value(QStringLiteral("SELECT next_icv FROM zatca_egs")).toLongLong();
        chain.lastHash = file.value(QStringLiteral("SELECT last_issued_hash FROM zatca_egs"));
        EXPECT_EQ(file.value(QStringLiteral("SELECT COUNT(*) FROM zatca_document_acks")).toLongLong(), chain.documents);
        EXPECT_EQ(file.value(QStringLiteral("SELECT COUNT(*) FROM zatca_documents d JOIN zatca_document_acks a ON "
                                            "a.invoice_uuid = d.invoice_uuid")).toLongLong(),
                  chain.documents);
        EXPECT_EQ(chain.nextIcv, chain.documents + 1);
        if (chain.documents > 0) {
            EXPECT_EQ(chain.lastHash, file.value(QStringLiteral("SELECT invoice_hash FROM zatca_documents ORDER BY icv "
                                                                "DESC LIMIT 1")));
            // Every document carries its predecessor's hash.
            EXPECT_EQ(file.value(QStringLiteral("SELECT COUNT(*) FROM zatca_documents d JOIN zatca_documents p ON "
                                                "p.icv = d.icv - 1 WHERE d.pih <> p.invoice_hash")),
                      QStringLiteral("0"));
        } else {
            EXPECT_EQ(chain.lastHash, QStringLiteral("NULL"));
        }
        return chain;
    }

    DeviceKey key = makeDeviceKey();
};

TEST_F(CrashTest, KilledBetweenSigningAndCommitAndAtRandomMoments)
{
    // Dies right before committing order 3: orders 1 and 2 are stored.
    auto child = startChild(1, 5, 3);
    ASSERT_TRUE(child->waitForFinished(60000));
    EXPECT_EQ(child->exitStatus(), QProcess::CrashExit);
    Chain chain = inspect();
    EXPECT_EQ(chain.documents, 2);

    int nextOrder = 3;
    for (int runIndex = 0; runIndex < 25; ++runIndex) {
        child = startChild(nextOrder, 200, 0);
        // Anywhere in the next few sales, commits included.
        const int delayMs = int(QRandomGenerator::global()->bounded(5, 120));
        QElapsedTimer timer;
        timer.start();
        waitUntil([&] { return timer.elapsed() >= delayMs; }, std::chrono::milliseconds(delayMs + 1000));
        child->kill();
        ASSERT_TRUE(child->waitForFinished(30000));
        const QString output = QString::fromUtf8(child->readAllStandardOutput());
        const Chain after = inspect();
        SCOPED_TRACE(runIndex);
        EXPECT_GE(after.documents, chain.documents + output.count(QStringLiteral("signed ")));
        EXPECT_LE(after.documents, chain.documents + output.count(QStringLiteral("signed ")) + 1);
        nextOrder += int(after.documents - chain.documents) + 1;
        chain = after;
    }

    // The next sale takes the position the last stored one left.
    reopen();
    const ChainPosition next = run(ledger().allocate(QString::fromLatin1(kSimplifiedInvoiceType),
                                                     QString::fromLatin1(kUnitKey)));
    EXPECT_EQ(next.icv, chain.nextIcv);
    EXPECT_EQ(next.pih, chain.lastHash);
    keepAndVerifySequence(QStringLiteral("einvoicing-crash"), storedDocuments(),
                          {{ZatcaCertificate::fingerprintOf(key.certificate), key.certificate}});
}

} // namespace
} // namespace zarvo
