// The picture caches against the development back-end's media files.

#include "core/cache/image_cache_managers.h"
#include "core/env/env.h"

#include "support/backend/backend_fixture.h"
#include "support/error_text.h"
#include "support/test_dirs.h"
#include "support/virtual_clock.h"
#include "support/wait_for.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <sys/stat.h>

#include <gtest/gtest.h>

using namespace zarvo;
using zarvo::test::errorText;

namespace {
// The mask keeps the permission bits and drops the file type: a regular file's 0100600 becomes
// 0600 and is returned as "600". If stat fails, the word "missing" is returned, so a comparison
// with a mode fails readably.
QString fileModeOf(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        return QStringLiteral("missing");
    }
    return QString::number(info.st_mode & 07777, 8);
}

class ImageCacheTest : public test::BackendTest {
protected:
    void SetUp() override
    {
        // The base class has to run first, as the loop below already uses the backend.
        BackendTest::SetUp();
        for (const char* name : {"a.png", "b.png", "c.png", "d.png", "e.png"}) {
            // Each body contains its file name, so reading back "PNG-a.png" proves which picture
            // was stored.
            backend->store().setMedia(name, "image/png", QByteArray("PNG-") + name);
        }
    }
    QString mediaUrl(const QString& name) const { return "https://demo." + Env::tenant_host_suffex() + "/media/" + name; }
    // Caches built from this share one folder, and with it the index, so a second manager made
    // from the same call stands for a restart.
    DownloadedFileCache::Config config(int maxEntries = 100)
    {
        return {"itemImageCache", maxEntries, std::chrono::hours(24 * 30), dir.filePath("cache")};
    }
    // Counts since the start of the test, failed requests included. An unchanged number therefore
    // means that nothing new was fetched.
    int mediaRequests() const
    {
        int count = 0;
        for (const auto& request : backend->requests()) {
            count += request.path.startsWith("/media/") ? 1 : 0;
        }
        return count;
    }
    test::TempDir dir;
};
} // namespace

TEST_F(ImageCacheTest, PreWarmDownloadsOnlyWhatIsMissingAndSkipsEmptyUrls)
{
    ItemImageCacheManager items(config());
    // The missing picture fails to download, yet the batch still completes without throwing.
    test::waitFor(items.preWarm({{"1", mediaUrl("a.png")}, {"2", QString()}, {"3", std::nullopt},
                                 {"4", mediaUrl("missing.png")}, {"5", "http://demo.example/a.png"}}));
    EXPECT_EQ(mediaRequests(), 2); // a.png and the missing one; http is never fetched
    const auto file = test::waitFor(items.cache().cachedFile(ItemImageCacheManager::cacheKey("1")));
    ASSERT_TRUE(file);
    QFile f(*file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "PNG-a.png");
    // Pictures are fetched without the authorization header.
    EXPECT_FALSE(backend->lastRequest()->headers.contains("authorization"));

    // Cached: no request at all, also after a restart of the cache.
    ItemImageCacheManager reopened(config());
    test::waitFor(reopened.preWarm({{"1", mediaUrl("a.png")}}));
    EXPECT_EQ(mediaRequests(), 2);

    // Evicting takes the bare id, while the cache stores it as "item_1". Both the index entry and
    // the file on disk must go.
    test::waitFor(reopened.evict("1"));
    EXPECT_FALSE(test::waitFor(reopened.cache().cachedFile("item_1")));
    EXPECT_FALSE(QFile::exists(*file));
}

TEST_F(ImageCacheTest, StaleEntriesAreFetchedAgain)
{
    test::VirtualClock clock;
    TenantLogoCacheManager logos({"tenantLogoCache", 50, std::chrono::hours(24 * 30), dir.filePath("logos")});
    // The address doubles as the cache key; preWarm stores under it, which is why getSingleFile
    // finds the entry below.
    const QString url = mediaUrl("b.png");
    test::waitFor(logos.preWarm(url));
    EXPECT_EQ(mediaRequests(), 1);

    // Day 29 of 30, so the entry is still fresh. The LL suffix matters: 29 days are 2,505,600,000
    // ms, more than a 32-bit int holds.
    clock.advance(std::chrono::milliseconds(29LL * 24 * 3600 * 1000));
    test::waitFor(logos.cache().getSingleFile(QUrl(url), url));
    EXPECT_EQ(mediaRequests(), 1);

    // Now 31 days old, past the limit. The changed body shows that the new bytes are served and
    // not the old file.
    clock.advance(std::chrono::milliseconds(2LL * 24 * 3600 * 1000));
    backend->store().setMedia("b.png", "image/png", "PNG-b2");
    const QString refreshed = test::waitFor(logos.cache().getSingleFile(QUrl(url), url));
    EXPECT_EQ(mediaRequests(), 2);
    QFile f(refreshed);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "PNG-b2");

    // A stale file is still served when the refresh fails.
    clock.advance(std::chrono::milliseconds(31LL * 24 * 3600 * 1000));
    // The entry has aged another 31 days and is stale again, but the 503 leads to the old path
    // being returned, not to an error.
    backend->addFault({.path = "/media/b.png", .status = 503});
    EXPECT_EQ(test::waitFor(logos.cache().getSingleFile(QUrl(url), url)), refreshed);
}

TEST_F(ImageCacheTest, TheEntryCapEvictsTheLeastRecentlyUsed)
{
    test::VirtualClock clock;
    ItemImageCacheManager items(config(3));
    // Warming one picture at a time with two minutes between them gives every entry a distinct
    // time of use, so the eviction order is certain.
    for (const char* id : {"a", "b", "c"}) {
        test::waitFor(items.preWarm({{id, mediaUrl(QString(id) + ".png")}}));
        clock.advance(std::chrono::milliseconds(120'000));
    }
    (void)test::waitFor(items.cache().cachedFile("item_a")); // a is used again
    // From oldest to newest use the order is now b, c, a. With a cap of 3, d pushes out b and e
    // pushes out c, leaving a, d and e. By order of insertion, a would have gone first.
    for (const char* id : {"d", "e"}) {
        test::waitFor(items.preWarm({{id, mediaUrl(QString(id) + ".png")}}));
        clock.advance(std::chrono::milliseconds(120'000));
    }
    EXPECT_EQ(items.cache().size(), 3);
    EXPECT_TRUE(test::waitFor(items.cache().cachedFile("item_a")));
    EXPECT_FALSE(test::waitFor(items.cache().cachedFile("item_b")));
    EXPECT_FALSE(test::waitFor(items.cache().cachedFile("item_c")));
    EXPECT_TRUE(test::waitFor(items.cache().cachedFile("item_e")));
    // The index on disk agrees with what the cache keeps in memory.
    ItemImageCacheManager reopened(config(3));
    EXPECT_TRUE(test::waitFor(reopened.cache().cachedFile("item_a")));
    EXPECT_FALSE(test::waitFor(reopened.cache().cachedFile("item_b")));
    EXPECT_EQ(reopened.cache().size(), 3);
}

TEST_F(ImageCacheTest, TheFoldersFilesAndIndexOfTheCacheAreOwnerOnly)
{
    // Under this mask new folders and files would normally get 755 and 644, so the modes below
    // must come from the cache itself. With a stricter inherited mask the checks could pass by
    // accident.
    const mode_t previousMask = ::umask(022);
    // Neither level exists yet, so the parent folder the cache makes is checked as well.
    const QString folder = dir.filePath("caches/itemImageCache");
    ItemImageCacheManager items({"itemImageCache", 100, std::chrono::hours(24 * 30), folder});
    EXPECT_FALSE(QFile::exists(folder)) << "nothing is made before the cache is used";

    test::waitFor(items.preWarm({{"1", mediaUrl("a.png")}}));
    const auto file = test::waitFor(items.cache().cachedFile(ItemImageCacheManager::cacheKey("1")));
    ASSERT_TRUE(file);
    // SQLite keeps the -wal and -shm files beside an open database in WAL mode, so they are
    // checked while the manager is still alive.
    const struct {
        QString path;
        const char* mode;
    } expected[] = {
        {dir.filePath("caches"), "700"},
        {folder, "700"},
        {*file, "600"},
        {QDir(folder).filePath("index.sqlite"), "600"},
        {QDir(folder).filePath("index.sqlite-wal"), "600"},
        {QDir(folder).filePath("index.sqlite-shm"), "600"},
    };
    for (const auto& e : expected) {
        EXPECT_EQ(fileModeOf(e.path), QString::fromLatin1(e.mode)) << e.path.toStdString();
    }
    ::umask(previousMask);
}

TEST_F(ImageCacheTest, AnIndexThatCannotBeOpenedFailsTheCallsInsteadOfForgettingQuietly)
{
    // ASSERT_TRUE needs a function that returns void, so it cannot stand directly in the prepare
    // lambdas, which return the folder.
    const auto writeFile = [](const QString& path, const QByteArray& content) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    };
    const struct {
        const char* name;
        std::function<QString()> prepare;  // the cache's folder
        const char* failure;
    } cases[] = {
        {"an index that is not a database",
         [&] {
             const QString folder = dir.filePath("broken");
             EXPECT_TRUE(QDir().mkpath(folder));
             // 4096 bytes of 'x' lack SQLite's file header, so the file exists but is refused as a
             // database.
             writeFile(QDir(folder).filePath("index.sqlite"), QByteArray(4096, 'x'));
             return folder;
         },
         "not a database"},
        {"a folder that a file stands in the way of",
         [&] {
             // A regular file takes the place of the parent folder, so the cache folder cannot be
             // created beneath it.
             writeFile(dir.filePath("blocker"), "x");
             return dir.filePath("blocker/itemImageCache");
         },
         "Creation failed"},
    };
    for (const auto& c : cases) {
        const QString folder = c.prepare();
        DownloadedFileCache cache({"itemImageCache", 100, std::chrono::hours(24 * 30), folder});

        const QString lookup = errorText([&] { (void)test::waitFor(cache.cachedFile("item_1")); });
        EXPECT_TRUE(lookup.contains(c.failure)) << c.name << ": " << lookup.toStdString();
        // The same text as for the lookup means that the download stopped at the index failure,
        // before making a request.
        const QString download = errorText([&] { (void)test::waitFor(cache.downloadFile(QUrl(mediaUrl("a.png")), "item_1")); });
        EXPECT_EQ(download, lookup) << c.name << ": the failure is kept, and nothing is downloaded past it";
        EXPECT_EQ(mediaRequests(), 0) << c.name;

        // Pre-warming swallows the error per entry, as it does a failed download.
        ItemImageCacheManager items({"itemImageCache", 100, std::chrono::hours(24 * 30), folder});
        // This call must return without throwing, and the count must stay at 0: a picture that
        // cannot be recorded is not fetched either.
        test::waitFor(items.preWarm({{"1", mediaUrl("a.png")}}));
        EXPECT_EQ(mediaRequests(), 0) << c.name;
    }
}
