#include "core/cache/preferences_dao.h"

#include "test_dirs.h"
#include "wait_for.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace zarvo;
using zarvo::test::waitFor;

namespace {

std::shared_ptr<PreferencesStore> openAt(const QString& path) { return waitFor(PreferencesStore::open(path)); }

TEST(PreferencesStore, ValuesKeepTheirTypesAcrossARestart)
{
    test::TempDir dir;
    const QString path = dir.filePath(QStringLiteral("nested/preferences.json"));
    {
        PreferencesDaoImpl dao(openAt(path));
        EXPECT_TRUE(waitFor(dao.intEntry().set(42)));
        EXPECT_TRUE(waitFor(dao.doubleEntry().set(1.0)));
        EXPECT_TRUE(waitFor(dao.stringEntry(QStringLiteral("settings.locale")).set(QStringLiteral("ar"))));
        EXPECT_TRUE(waitFor(dao.boolEntry(QStringLiteral("session.is_logged_in")).set(true)));
        EXPECT_TRUE(waitFor(dao.iterableStringEntry().set({QStringLiteral("A4"), QStringLiteral("80mm")})));
    }
    PreferencesDaoImpl dao(openAt(path));
    EXPECT_EQ(dao.intEntry().read(), 42);
    EXPECT_EQ(dao.doubleEntry().read(), 1.0); // a whole real stays a real
    EXPECT_EQ(dao.stringEntry(QStringLiteral("settings.locale")).read(), QStringLiteral("ar"));
    EXPECT_EQ(dao.boolEntry(QStringLiteral("session.is_logged_in")).read(), true);
    EXPECT_EQ(dao.iterableStringEntry().read(), (QStringList{QStringLiteral("A4"), QStringLiteral("80mm")}));
    EXPECT_EQ(dao.stringEntry(QStringLiteral("never.written")).read(), std::nullopt);
}

TEST(PreferencesStore, ReadingAsTheWrongTypeNamesKeyAndType)
{
    test::TempDir dir;
    PreferencesDaoImpl dao(openAt(dir.filePath(QStringLiteral("p.json"))));
    waitFor(dao.stringEntry(QStringLiteral("theme.mode")).set(QStringLiteral("dark")));
    try {
        (void)dao.boolEntry(QStringLiteral("theme.mode")).read();
        FAIL() << "expected a type error";
    } catch (const PreferencesTypeError& e) {
        EXPECT_STREQ(e.what(), "The value of theme.mode is not of type bool");
    }
    waitFor(dao.intEntry(QStringLiteral("trusted_time_offset_ms")).set(5));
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
        file.write(R"({"printer.supported_papers": ["A4", 3, null, "A5"]})");
    }
    EXPECT_EQ(PreferencesDaoImpl(openAt(path)).iterableStringEntry().read(),
              (QStringList{QStringLiteral("A4"), QStringLiteral("A5")}));

    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("{ not json");
    }
    auto store = openAt(path);
    EXPECT_TRUE(store->keys().isEmpty());
    const QStringList aside = QDir(dir.path()).entryList({QStringLiteral("p.json.corrupt-*")});
    EXPECT_EQ(aside.size(), 1);
}

TEST(PreferencesStore, AFailedWriteKeepsThePreviousValue)
{
    test::TempDir dir;
    const QString folder = dir.filePath(QStringLiteral("prefs"));
    PreferencesDaoImpl dao(openAt(folder + QStringLiteral("/p.json")));
    auto mode = dao.stringEntry(QStringLiteral("theme.mode"));
    ASSERT_TRUE(waitFor(mode.set(QStringLiteral("light"))));

    // The folder turns into a plain file: no write can succeed, whatever
    // rights the test runs with.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    {
        QFile blocker(folder);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    EXPECT_FALSE(waitFor(mode.set(QStringLiteral("dark"))));
    EXPECT_EQ(mode.read(), QStringLiteral("light"));
    EXPECT_FALSE(waitFor(mode.remove()));
    EXPECT_EQ(mode.read(), QStringLiteral("light"));
    EXPECT_FALSE(waitFor(dao.boolEntry(QStringLiteral("printer.enabled")).set(true)));
    EXPECT_EQ(dao.boolEntry(QStringLiteral("printer.enabled")).read(), std::nullopt);
}

} // namespace
