/*
 * Covers the instance lock and the decision built on it. The first tests feed claimDatabase
 * made-up lock answers and check its verdict and its log line; the others call
 * InstanceLock::tryAcquire on real files in a temporary folder, once against a separate process.
 * The rule that emerges is that only a lock held elsewhere stops a start, while a lock that could
 * not be checked lets it go on.
 */
#include "app_setup/boot_steps.h"
#include "core/components/database/instance_lock.h"

#include "log_capture.h"
#include "test_dirs.h"
#include "wait_for.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <sys/stat.h>

#include <gtest/gtest.h>

using namespace zarvo;
using zarvo::test::waitFor;

namespace {

TEST(ClaimDatabase, DecidesByTheLockAnswer)
{
    const QString folder = QStringLiteral("/var/lib/zarvo");
    const QString path = folder + QStringLiteral("/zarvo_desk.instance.lock");
    auto folderFn = [folder] { return folder; };
    struct Row {
        InstanceClaim claim;
        bool expected;
        QString logged;
    };
    // The third row is the lenient case: an I/O error yields true, so a broken lock file does not
    // keep the user out, and the message names the path but not the error.
    const std::vector<Row> rows = {
        {InstanceOwner{}, true, QString()},
        {InstanceHeldElsewhere{}, false, QStringLiteral("Another copy of the app holds ") + path + QStringLiteral("; this copy stops")},
        {InstanceLockUnavailable{FileSystemError{QStringLiteral("lock failed"), path, 5, QStringLiteral("I/O error")}}, true,
         QStringLiteral("Instance lock not checked: ") + path},
    };
    for (const Row& row : rows) {
        test::LogCapture capture;
        QString askedFor;
        const bool result = waitFor(claimDatabase(folderFn, [&](const QString& p) {
            askedFor = p;
            return row.claim;
        }));
        EXPECT_EQ(askedFor, path);
        EXPECT_EQ(result, row.expected);
        if (row.logged.isEmpty()) {
            EXPECT_TRUE(capture.records().empty());
        } else {
            // One record exactly, so the decision is not logged twice.
            ASSERT_EQ(capture.records().size(), 1u);
            EXPECT_EQ(capture.records()[0].message, row.logged);
        }
    }
}

TEST(ClaimDatabase, AnythingThrownCountsAsTheLockHolder)
{
    test::LogCapture capture;
    // The folder function throws before the lock is asked, so the true result comes from handling
    // the exception. The error record below confirms it, as an owner's answer logs nothing.
    const bool result = waitFor(claimDatabase([]() -> QString { throw std::runtime_error("no folder"); },
                                              [](const QString&) -> InstanceClaim { return InstanceOwner{}; }));
    EXPECT_TRUE(result);
    ASSERT_EQ(capture.records().size(), 1u);
    EXPECT_EQ(capture.records()[0].message, QStringLiteral("Instance lock not checked"));
    EXPECT_EQ(capture.records()[0].level, LoggerLevel::error);
}

TEST(InstanceLock, HeldOncePerProcessAndAgainstOtherProcesses)
{
    test::TempDir dir;
    const QString mine = dir.filePath(QStringLiteral("mine.lock"));
    EXPECT_TRUE(std::holds_alternative<InstanceOwner>(InstanceLock::tryAcquire(mine)));
    // The second attempt answers from the table without touching the file.
    QFile::remove(mine);
    EXPECT_TRUE(std::holds_alternative<InstanceOwner>(InstanceLock::tryAcquire(mine)));
    EXPECT_FALSE(QFileInfo::exists(mine));

    // Another process holds this one.
    const QString theirs = dir.filePath(QStringLiteral("theirs.lock"));
    QProcess holder;
    // With -n, flock gives up instead of waiting, and it runs the echo only once it has the lock.
    // The first output therefore proves the lock is held.
    holder.start(QStringLiteral("flock"), {QStringLiteral("-n"), theirs, QStringLiteral("-c"),
                                           QStringLiteral("echo locked; sleep 30")});
    ASSERT_TRUE(holder.waitForReadyRead(10000));
    EXPECT_TRUE(std::holds_alternative<InstanceHeldElsewhere>(InstanceLock::tryAcquire(theirs)));
    // A refused attempt leaves the file empty.
    EXPECT_EQ(QFileInfo(theirs).size(), 0);
    holder.kill();
    holder.waitForFinished();
}

TEST(InstanceLock, AMissingFolderIsReportedAsUnavailable)
{
    test::TempDir dir;
    const QString path = dir.filePath(QStringLiteral("no/such/folder/x.lock"));
    const InstanceClaim claim = InstanceLock::tryAcquire(path);
    ASSERT_TRUE(std::holds_alternative<InstanceLockUnavailable>(claim));
    const FileSystemError& error = std::get<InstanceLockUnavailable>(claim).error;
    EXPECT_EQ(error.path, path);
    // ENOENT also shows that tryAcquire does not create the missing folders.
    EXPECT_EQ(error.osErrorCode, ENOENT);
}

TEST(InstanceLock, TheLockFileIsOwnerOnly)
{
    test::TempDir dir;
    // Under this mask a file requested with 0666 comes out as 0644, so the 0600 expected below
    // cannot be owed to a strict mask in the environment.
    const mode_t savedMask = ::umask(022);
    const auto modeOf = [](const QString& path) {
        struct stat info {};
        // A failed stat gives 07777, which cannot pass for 0600.
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? (info.st_mode & 07777) : mode_t(07777);
    };
    const QString fresh = dir.filePath(QStringLiteral("fresh.instance.lock"));
    EXPECT_TRUE(std::holds_alternative<InstanceOwner>(InstanceLock::tryAcquire(fresh)));
    EXPECT_EQ(modeOf(fresh), mode_t(0600));

    // One an older version left readable by others.
    const QString older = dir.filePath(QStringLiteral("older.instance.lock"));
    {
        QFile file(older);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // chmod ignores the mask, so the file really starts at 0644 and acquiring the lock has to
    // tighten it.
    ASSERT_EQ(::chmod(QFile::encodeName(older).constData(), 0644), 0);
    EXPECT_TRUE(std::holds_alternative<InstanceOwner>(InstanceLock::tryAcquire(older)));
    EXPECT_EQ(modeOf(older), mode_t(0600));
    ::umask(savedMask);
}

} // namespace
