// The store's files on disk are the owner's alone: the database file, the
// -wal and -shm files SQLite makes beside it, and the folders made for them.

#include "database_fixture.h"

#include "core/components/database/executor/private_files.h"
#include "core/helpers/file_system_error.h"

#include <QDir>
#include <QFileInfo>
#include <sys/stat.h>

using namespace zarvo;
using namespace zarvo::test;

namespace {

// The permission bits of a path; -1 when it does not exist.
int modeOf(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        return -1;
    }
    return int(info.st_mode & 07777);
}

QString octal(int mode) { return QString::number(mode, 8); }

} // namespace

class PrivateFilesTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        // A common default: without our care, new files would be 0644.
        m_previousMask = ::umask(022);
    }
    void TearDown() override
    {
        DatabaseTest::TearDown();
        ::umask(m_previousMask);
    }
    mode_t m_previousMask = 0;
};

TEST_F(PrivateFilesTest, ANewDatabaseFileAndItsWalAndShmFilesAreOwnerOnly)
{
    run(db().insert(UserCompanion::insert(1, QStringLiteral("x"))));
    // While the connection is open SQLite keeps its write-ahead log and
    // shared-memory index beside the file.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const QString file = path() + QString::fromLatin1(suffix);
        EXPECT_EQ(octal(modeOf(file)), QStringLiteral("600")) << file.toStdString();
    }
}

TEST_F(PrivateFilesTest, AnExistingDatabaseLeftReadableByOthersIsNarrowedWhenOpened)
{
    {
        RawFile older(path());
        older.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
        older.exec(QStringLiteral("CREATE TABLE kept (x)"));
        older.exec(QStringLiteral("INSERT INTO kept VALUES (1)"));
        ::chmod(QFile::encodeName(path()).constData(), 0644);
        ::chmod(QFile::encodeName(path() + QStringLiteral("-wal")).constData(), 0644);
        EXPECT_EQ(octal(modeOf(path())), QStringLiteral("644"));

        run(db().ensureOpen());
        for (const char* suffix : {"", "-wal", "-shm"}) {
            const QString file = path() + QString::fromLatin1(suffix);
            EXPECT_EQ(octal(modeOf(file)), QStringLiteral("600")) << file.toStdString();
        }
        EXPECT_EQ(older.value(QStringLiteral("SELECT x FROM kept")), QStringLiteral("1")) << "the data is untouched";
    }
}

TEST_F(PrivateFilesTest, MissingFoldersAreMadeOwnerOnlyAndExistingOnesAreLeftAlone)
{
    const QString parent = m_dir.filePath(QStringLiteral("shared"));
    ASSERT_TRUE(QDir().mkpath(parent));
    ::chmod(QFile::encodeName(parent).constData(), 0755);
    const QString leaf = parent + QStringLiteral("/cache/pictures");

    db::makePrivateFolder(leaf);
    db::makePrivateFolder(leaf);  // again: nothing to do

    EXPECT_EQ(octal(modeOf(parent)), QStringLiteral("755"));
    EXPECT_EQ(octal(modeOf(parent + QStringLiteral("/cache"))), QStringLiteral("700"));
    EXPECT_EQ(octal(modeOf(leaf)), QStringLiteral("700"));

    // A file where a folder should be cannot be made into one.
    QFile blocker(m_dir.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_THROW(db::makePrivateFolder(blocker.fileName() + QStringLiteral("/inner")), FileSystemException);
}
