/*
 * Writes typed values through PreferencesDaoImpl into one JSON file and checks both what memory
 * answers and what the disk holds. Cases that care about the disk open a second store on the same
 * path, so a value read there has come from the file and not from the first store's memory. Write
 * failures are real ones, made with a file size limit or with a plain file standing where a folder
 * is needed. That limit, the ignored signal and the umask belong to the whole process, so these
 * cases cannot share it with tests running at the same time.
 */
#include "core/cache/preferences_dao.h"

#include "log_capture.h"
#include "test_dirs.h"
#include "wait_for.h"
#include "wait_until.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

using namespace zarvo;
using zarvo::test::waitFor;
using zarvo::test::waitUntil;

namespace {

std::shared_ptr<PreferencesStore> openAt(const QString& path) { return waitFor(PreferencesStore::open(path)); }

TEST(PreferencesStore, ValuesKeepTheirTypesAcrossARestart)
{
    test::TempDir dir;
    // The "nested" folder does not exist yet, so the store has to make it before the file can be
    // written.
    const QString path = dir.filePath(QStringLiteral("nested/preferences.json"));
    {
        PreferencesDaoImpl dao(openAt(path));
        EXPECT_TRUE(waitFor(dao.intEntry().set(42)));
        // 1.0 is the hard case: written to JSON as a bare 1 it would come back as an integer, and
        // an integer entry cannot be read as a double.
        EXPECT_TRUE(waitFor(dao.doubleEntry().set(1.0)));
        EXPECT_TRUE(waitFor(dao.stringEntry(QStringLiteral("settings.locale")).set(QStringLiteral("ar"))));
        EXPECT_TRUE(waitFor(dao.boolEntry(QStringLiteral("session.is_logged_in")).set(true)));
        EXPECT_TRUE(waitFor(dao.iterableStringEntry().set({QStringLiteral("A4"), QStringLiteral("80mm")})));
    }
    // The first dao went out of scope above, so these reads depend on what reached the file.
    PreferencesDaoImpl dao(openAt(path));
    EXPECT_EQ(dao.intEntry().read(), 42);
    EXPECT_EQ(dao.doubleEntry().read(), 1.0); // a whole real stays a real
    EXPECT_EQ(dao.stringEntry(QStringLiteral("settings.locale")).read(), QStringLiteral("ar"));
    EXPECT_EQ(dao.boolEntry(QStringLiteral("session.is_logged_in")).read(), true);
    EXPECT_EQ(dao.iterableStringEntry().read(), (QStringList{QStringLiteral("A4"), QStringLiteral("80mm")}));
    // A key that was never set reads as nullopt, neither as an error nor as an empty string.
    EXPECT_EQ(dao.stringEntry(QStringLiteral("never.written")).read(), std::nullopt);
}

TEST(PreferencesStore, ReadingAsTheWrongTypeNamesKeyAndType)
{
    test::TempDir dir;
    PreferencesDaoImpl dao(openAt(dir.filePath(QStringLiteral("p.json"))));
    waitFor(dao.stringEntry(QStringLiteral("theme.mode")).set(QStringLiteral("dark")));
    // Caught by hand rather than with EXPECT_THROW because the message is checked as well as the
    // type.
    try {
        (void)dao.boolEntry(QStringLiteral("theme.mode")).read();
        FAIL() << "expected a type error";
    } catch (const PreferencesTypeError& e) {
        EXPECT_STREQ(e.what(), "The value of theme.mode is not of type bool");
    }
    waitFor(dao.intEntry(QStringLiteral("trusted_time_offset_ms")).set(5));
    // Not even a widening read is allowed: the stored integer 5 is not handed out as 5.0.
    EXPECT_THROW((void)dao.doubleEntry(QStringLiteral("trusted_time_offset_ms")).read(), PreferencesTypeError);
}

TEST(PreferencesStore, RemoveForgetsTheKeyOnDisk)
{
    test::TempDir dir;
    const QString path = dir.filePath(QStringLiteral("p.json"));
    {
        PreferencesDaoImpl dao(openAt(path));
        auto entry = dao.boolEntry(QStringLiteral("printer.enabled"));
        waitFor(entry.set(true));
        EXPECT_TRUE(waitFor(entry.remove()));
        // This read checks the store's memory; the one after the scope opens the file again and
        // checks the disk.
        EXPECT_EQ(entry.read(), std::nullopt);
    }
    EXPECT_EQ(PreferencesDaoImpl(openAt(path)).boolEntry(QStringLiteral("printer.enabled")).read(), std::nullopt);
}

TEST(PreferencesStore, ListsDropNonTextElementsAndDamagedFilesAreSetAside)
{
    test::TempDir dir;
    const QString path = dir.filePath(QStringLiteral("p.json"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Written past the store, because a list entry only accepts texts. The 3 and the null are
        // dropped one by one, and A4 and A5 keep their order.
        file.write(R"({"printer.supported_papers": ["A4", 3, null, "A5"]})");
    }
    EXPECT_EQ(PreferencesDaoImpl(openAt(path)).iterableStringEntry().read(),
              (QStringList{QStringLiteral("A4"), QStringLiteral("A5")}));

    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("{ not json");
    }
    // Opening a file that cannot be parsed still succeeds and gives an empty store. The damaged
    // bytes are kept under a new name, matched here by pattern because only its start is fixed.
    auto store = openAt(path);
    EXPECT_TRUE(store->keys().isEmpty());
    const QStringList aside = QDir(dir.path()).entryList({QStringLiteral("p.json.corrupt-*")});
    EXPECT_EQ(aside.size(), 1);
}

// The file system refuses to let the file grow (as a full disk or a quota
// would), whatever rights the test runs with.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        // The signal is ignored before the limit is lowered, so no refused write can meet the
        // default action, which ends the process.
        m_savedSignal = std::signal(SIGXFSZ, SIG_IGN); // a refused write fails instead of ending the test
        rlimit limit = m_saved;
        // Only the soft limit changes. The hard limit stays as it was, so the destructor can raise
        // the soft one again without special rights.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        // Put back after the limit, the reverse of the constructor, so the default action never
        // returns while the lowered limit still applies.
        std::signal(SIGXFSZ, m_savedSignal);
    }

private:
    rlimit m_saved{};
    void (*m_savedSignal)(int) = nullptr;
};

// A file that cannot be opened gives the same empty array as an empty file, so a baseline taken
// with this needs its own check that it is not empty.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(PreferencesStore, AFailedWriteLeavesThePreviousFileAndValuesIntact)
{
    test::TempDir dir;
    const QString path = dir.filePath(QStringLiteral("p.json"));
    PreferencesDaoImpl dao(openAt(path));
    auto mode = dao.stringEntry(QStringLiteral("theme.mode"));
    ASSERT_TRUE(waitFor(mode.set(QStringLiteral("light"))));
    const QByteArray before = bytesOf(path);
    ASSERT_FALSE(before.isEmpty());

    {
        // The limit is the present size of the file, so anything longer is refused. Both writes
        // are longer: the first replaces the 5 characters of "light" with 48, the second adds a
        // whole new key.
        FileSizeLimit limit(rlim_t(before.size()));
        EXPECT_FALSE(waitFor(mode.set(QStringLiteral("dark and then some more text than the file holds"))));
        EXPECT_FALSE(waitFor(dao.boolEntry(QStringLiteral("printer.enabled")).set(true)));
    }
    EXPECT_EQ(bytesOf(path), before);
    // QDir::Hidden makes a leftover temporary file show up even if its name starts with a dot.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("p.json")})
        << "no half-written copy stays beside it";
    // A failed set() leaves memory at the last value that was saved, so the running program and
    // the next start agree.
    EXPECT_EQ(mode.read(), QStringLiteral("light"));
    EXPECT_EQ(dao.boolEntry(QStringLiteral("printer.enabled")).read(), std::nullopt);
    EXPECT_EQ(PreferencesDaoImpl(openAt(path)).stringEntry(QStringLiteral("theme.mode")).read(),
              QStringLiteral("light"));

    // A folder that cannot be made fails the write the same way.
    const QString blocked = dir.filePath(QStringLiteral("blocked"));
    {
        // A plain file takes the name the folder would need. This blocks the write even for root,
        // which a permission bit would not.
        QFile blocker(blocked);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    // Opening succeeds here, since a file that is not there counts as an empty store; only the
    // write reports the failure.
    PreferencesDaoImpl nowhere(openAt(blocked + QStringLiteral("/p.json")));
    EXPECT_FALSE(waitFor(nowhere.stringEntry(QStringLiteral("theme.mode")).set(QStringLiteral("dark"))));
    EXPECT_EQ(nowhere.stringEntry(QStringLiteral("theme.mode")).read(), std::nullopt);
}

mode_t modeOf(const QString& path)
{
    struct stat info {};
    // A failed stat gives 07777, which none of the expectations use, so a missing file fails the
    // comparison instead of passing it. The mask removes the file type bits from st_mode.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? (info.st_mode & 07777) : mode_t(07777);
}

TEST(PreferencesStore, TheFileAndTheFoldersItMakesAreOwnerOnly)
{
    test::TempDir dir;
    // Under this mask a new file would usually get 0644 and a new folder 0755, so 0600 and 0700
    // below can only come from the store itself.
    const mode_t savedMask = ::umask(022); // what most sessions run with
    const QString folder = dir.filePath(QStringLiteral("data/Zarvo Desk"));
    const QString path = folder + QStringLiteral("/preferences.json");
    PreferencesDaoImpl dao(openAt(path));
    EXPECT_TRUE(waitFor(dao.stringEntry(QStringLiteral("settings.locale")).set(QStringLiteral("ar"))));
    EXPECT_EQ(modeOf(path), mode_t(0600));
    EXPECT_EQ(modeOf(folder), mode_t(0700));
    // The parent folder was made by the same write, so it has to be private too, not just the last
    // one.
    EXPECT_EQ(modeOf(dir.filePath(QStringLiteral("data"))), mode_t(0700));

    // A copy left readable by an older version is made private by the next write.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    EXPECT_TRUE(waitFor(dao.stringEntry(QStringLiteral("settings.locale")).set(QStringLiteral("en"))));
    EXPECT_EQ(modeOf(path), mode_t(0600));
    EXPECT_EQ(modeOf(folder), mode_t(0700));
    ::umask(savedMask);
}

// A value set soon is read at once, and the file follows off the caller's
// path: on the timer, at the store's end, or with the next value set at
// once. A write that fails is tried again; an older snapshot written late
// never replaces a newer one.
TEST(PreferencesStore, AValueSetSoonIsReadAtOnceAndTheFileFollowsWithoutLosingANewerValue)
{
    test::TempDir dir;
    const QString path = dir.filePath(QStringLiteral("p.json"));
    const QString key = QStringLiteral("pos.reference_last_minted");
    // Each call opens a new store on the path, so it sees only the file and never the pending
    // value in the first store's memory.
    const auto onDisk = [&path, &key] { return PreferencesDaoImpl(openAt(path)).stringEntry(key).read(); };
    {
        auto store = openAt(path);
        PreferencesDaoImpl dao(store);
        // A value set at once first, so that the file exists and "before" is a real baseline.
        ASSERT_TRUE(waitFor(dao.stringEntry(QStringLiteral("theme.mode")).set(QStringLiteral("dark"))));
        const QByteArray before = bytesOf(path);
        dao.stringEntry(key).setSoon(QStringLiteral("R-1"));
        EXPECT_EQ(dao.stringEntry(key).read(), QStringLiteral("R-1"));
        EXPECT_EQ(bytesOf(path), before) << "not written on the caller's path";
        EXPECT_TRUE(store->hasPendingWrite());
        ASSERT_TRUE(waitUntil([&] { return onDisk() == QStringLiteral("R-1"); }));

        // Taken along by the next value set at once.
        dao.stringEntry(key).setSoon(QStringLiteral("R-2"));
        // set() writes the whole snapshot, so the pending R-2 goes out with the new key and
        // nothing is left for the timer.
        ASSERT_TRUE(waitFor(dao.boolEntry(QStringLiteral("printer.enabled")).set(true)));
        EXPECT_EQ(onDisk(), QStringLiteral("R-2"));
        EXPECT_FALSE(store->hasPendingWrite());

        // A full disk: kept pending and tried again once there is room.
        const qint64 size = bytesOf(path).size();
        {
            FileSizeLimit limit{rlim_t(size)};
            test::LogCapture logs;
            dao.stringEntry(key).setSoon(QStringLiteral("R-3 and a good deal more text than the file can hold"));
            // Waiting for the log line proves that a write was tried and refused. Without it the
            // next two checks could pass before the timer had fired at all.
            ASSERT_TRUE(waitUntil([&] { return logs.contains(QStringLiteral("(tried again shortly)")); }));
            EXPECT_TRUE(store->hasPendingWrite()) << "the failed write is kept";
            EXPECT_EQ(onDisk(), QStringLiteral("R-2"));
        }
        // No further value is set: the retry has to come from the store itself. The wait ends on
        // any change, and the next line then checks the exact value.
        ASSERT_TRUE(waitUntil([&] { return onDisk() != QStringLiteral("R-2"); }));
        EXPECT_EQ(onDisk(), QStringLiteral("R-3 and a good deal more text than the file can hold"));

        // Writes behind and at once, interleaved: the file ends as memory.
        for (int i = 0; i < 60; ++i) {
            dao.stringEntry(key).setSoon(QStringLiteral("R-%1").arg(i));
            if (i % 6 == 0) {
                ASSERT_TRUE(waitFor(dao.intEntry(QStringLiteral("count")).set(i)));
            }
            // Every fourth step waits a third of the write-behind time, so the timer fires at
            // varying points between the direct writes and old and new snapshots get the chance to
            // cross.
            if (i % 4 == 0) {
                QTest::qWait(PreferencesStore::kWriteBehindMs / 3);
            }
        }
        ASSERT_TRUE(waitUntil([&] { return !store->hasPendingWrite(); }));
        // One more full period gives an older snapshot that is still on its way the time to land
        // and spoil the file.
        QTest::qWait(PreferencesStore::kWriteBehindMs);
        EXPECT_EQ(onDisk(), QStringLiteral("R-59"));
        // The direct writes happen at 0, 6, 12 and so on, and the last multiple of 6 below 60 is
        // 54.
        EXPECT_EQ(PreferencesDaoImpl(openAt(path)).intEntry(QStringLiteral("count")).read(), 54);

        // The store's end writes what is still pending.
        dao.stringEntry(key).setSoon(QStringLiteral("R-last"));
    }
    // The scope ended right after setSoon(), without waiting for the timer, so this value was
    // written as the store went away.
    EXPECT_EQ(onDisk(), QStringLiteral("R-last"));
}

} // namespace
