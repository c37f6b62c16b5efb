// Pictures over HTTPS from the development back-end: an empty address sends
// nothing, a failing logo shows the product mark and then the fallback, a
// changed item picture is fetched again under the same key, and icons from
// http or oversize bodies fall back without reaching a parser.

#include "app_setup/picture_sources.h"
#include "core/cache/downloaded_file_cache.h"
#include "core/cache/image_cache_managers.h"
#include "core/env/env.h"
#include "ui/widgets/app_images.h"
#include "ui/widgets/app_lottie.h"
#include "ui/widgets/remote_icon.h"
#include "lottie_fixture.h"

#include "support/backend/backend_fixture.h"
#include "support/test_dirs.h"
#include "support/wait_for.h"

#include <QBuffer>
#include <QImage>
#include <memory>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

// Loads pictures from a test back-end through file caches into the image widgets, and checks what
// is shown and what was requested. The fixture registers the media, keeps each cache in a
// temporary directory and wraps it in a PictureSource, which a widget gets as an argument or, for
// icons, through installPictureSources. Tests wait until a widget leaves its loading state, then
// compare pixels, image keys and the count of media requests. The helper makes a picture of one
// colour, so a single pixel tells which file was loaded.
QByteArray png(const QColor& color, QSize size = QSize(8, 8))
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class ImagesTest : public test::BackendTest {
protected:
    // The base runs first because the code after it uses the backend.
    void SetUp() override
    {
        BackendTest::SetUp();
        backend->store().setMedia("logo.png", "image/png", png(Qt::red));
        backend->store().setMedia("tea.png", "image/png", png(Qt::green));
        backend->store().setMedia("tea-new.png", "image/png", png(Qt::blue));
        // Half transparent, so the premultiplied format matters, and twice as wide as high, so a
        // scaled copy has an exact size to check.
        backend->store().setMedia("wide.png", "image/png", png(QColor(0, 0, 255, 128), QSize(64, 32)));
        backend->store().setMedia("notes.txt", "text/plain", "not an image");
        backend->store().setMedia("spin.json", "application/json", test::lottieFixture({{"loop-cycle", 0, 50}}));
        // Well-formed JSON whose padding alone exceeds the limit by 10 bytes, so its size is what
        // gets it refused and not its syntax.
        backend->store().setMedia("huge.json", "application/json",
                                  "{\"pad\":\"" + QByteArray(RemoteIcon::kMaxBytes + 10, 'x') + "\"}");
        backend->store().setMedia("mark.svg", "image/svg+xml",
                                  "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 4 4'><rect width='4' height='4'/></svg>");
        // RemoteIcon takes no source argument, so the icon source is installed for the whole
        // process.
        installPictureSources({.icons = over(icons)});
    }
    void TearDown() override
    {
        // The installed source refers to this fixture's icon cache. It is removed before the
        // fixture's members are destroyed, or it would point to a dead cache.
        installPictureSources({});
        BackendTest::TearDown();
    }
    // Wraps a cache as a picture source. The cache is held by reference and must outlive the
    // source; without a keyOf, the owner string itself is the key.
    static std::shared_ptr<PictureSource> over(DownloadedFileCache& cache,
                                               CachedPictureSource::KeyOf keyOf = [](const QString& owner) { return owner; })
    {
        return std::make_shared<CachedPictureSource>([&cache]() -> DownloadedFileCache& { return cache; }, std::move(keyOf));
    }
    QString url(const QString& name) const { return "https://demo." + Env::tenant_host_suffex() + "/media/" + name; }
    // Counts media requests in the back-end's whole log, so a test that loads more than once
    // compares against an earlier count.
    int mediaRequests() const
    {
        int count = 0;
        for (const auto& request : backend->requests()) {
            count += request.path.startsWith("/media/") ? 1 : 0;
        }
        return count;
    }
    // A template because the logo and the thumb are different widgets that both offer state(). It
    // returns void, as gtest's ASSERT macros require.
    template <class W>
    static void settle(W* widget)
    {
        ASSERT_TRUE(test::waitUntil([widget] {
            return widget->state() != PictureState::loading;
        }));
    }
    // Declared before the caches, so it is created before them and destroyed after them; their
    // directories lie inside it.
    test::TempDir dir;
    DownloadedFileCache items{{"itemImageCache", 100, std::chrono::hours(24 * 30), dir.filePath("items")}};
    DownloadedFileCache logos{{"tenantLogoCache", 50, std::chrono::hours(24 * 30), dir.filePath("logos")}};
    // The one cache here that is given a size limit, the same RemoteIcon::kMaxBytes that huge.json
    // exceeds.
    DownloadedFileCache icons{{"iconCache", 50, std::chrono::hours(24 * 30), dir.filePath("icons"), RemoteIcon::kMaxBytes}};
    // Item pictures get their key from cacheKey on the item's index, not from the address, so a
    // new address for the same item meets the old entry.
    std::shared_ptr<PictureSource> itemPictures = over(items, &ItemImageCacheManager::cacheKey);
    std::shared_ptr<PictureSource> tenantLogos = over(logos);
};

TEST_F(ImagesTest, AnEmptyLogoAddressSendsNothingAndShowsTheFallback)
{
    auto* fallback = new QWidget;
    TenantLogo logo({.logoUrl = QString(), .fallback = fallback, .source = tenantLogos});
    EXPECT_EQ(logo.state(), PictureState::empty);
    EXPECT_TRUE(logo.showsFallback());
    // Gives a request that was merely queued the chance to go out, so the zero below means none
    // was made.
    test::drainEvents();
    EXPECT_EQ(mediaRequests(), 0);
}

TEST_F(ImagesTest, AFailingLogoShowsTheProductMarkThenTheFallback)
{
    for (const devbackend::Fault::Kind kind : {devbackend::Fault::Kind::status, devbackend::Fault::Kind::drop}) {
        // Every attempt fails (the client may try a dropped connection again).
        backend->addFault({.kind = kind, .path = "/media/logo.png", .status = 404, .times = -1});
        TenantLogo logo({.logoUrl = url("logo.png"), .fallback = new QWidget, .source = tenantLogos});
        // Read before any waiting, while the load is still under way: the product mark fills that
        // time, and the fallback appears only after the failure.
        EXPECT_TRUE(logo.showsProductMark());
        EXPECT_FALSE(logo.showsFallback());
        settle(&logo);
        EXPECT_EQ(logo.state(), PictureState::failed);
        EXPECT_TRUE(logo.showsFallback());
        backend->clearFaults();
    }
    // Same address as the failed attempts, so a failure must not be remembered in the cache.
    TenantLogo good({.logoUrl = url("logo.png"), .source = tenantLogos});
    settle(&good);
    EXPECT_EQ(good.state(), PictureState::shown);
    EXPECT_EQ(good.image().pixelColor(2, 2), QColor(Qt::red));
    EXPECT_FALSE(backend->lastRequest()->headers.contains("authorization"));
}

TEST_F(ImagesTest, AChangedItemPictureIsFetchedAgainUnderTheSameKey)
{
    ImageThumb first({.imageUrl = url("tea.png"), .index = "42", .source = itemPictures});
    settle(&first);
    EXPECT_EQ(first.image().pixelColor(2, 2), QColor(Qt::green));
    // Baseline for the two steps below: the unchanged picture adds 0 requests, the changed address
    // adds exactly 1.
    const int afterFirst = mediaRequests();

    ImageThumb again({.imageUrl = url("tea.png"), .index = "42", .source = itemPictures});
    settle(&again);
    EXPECT_EQ(mediaRequests(), afterFirst) << "the same picture comes from the cache";

    ImageThumb changed({.imageUrl = url("tea-new.png"), .index = "42", .source = itemPictures});
    settle(&changed);
    EXPECT_EQ(mediaRequests(), afterFirst + 1);
    EXPECT_EQ(changed.image().pixelColor(2, 2), QColor(Qt::blue));
    // The entry remembers the address it was filled from, and it must now be the new one;
    // otherwise a later thumb could not tell that the picture is current.
    EXPECT_EQ(items.sourceUrl(ItemImageCacheManager::cacheKey("42")), url("tea-new.png"));

    // Its own index keeps this body, which arrives but cannot be decoded, away from the entry of
    // item 42.
    ImageThumb notImage({.imageUrl = url("notes.txt"), .index = "7", .source = itemPictures});
    settle(&notImage);
    EXPECT_EQ(notImage.state(), PictureState::failed);
}

// A card scrolled back in builds its thumb again: the picture comes from the
// decoded copy at that width (the same pixels, no second decode), scaled to
// the width asked for and premultiplied once, so painting never converts it.
TEST_F(ImagesTest, APictureShownAgainAtItsWidthIsNotDecodedAgain)
{
    // Only memCacheWidth varies, while the widget stays 16 by 8, so the sizes checked below come
    // from the decoding width: 64x32 becomes 16x8 for 16 and 32x16 for 32.
    const auto thumb = [&](int width) {
        return std::make_unique<ImageThumb>(ImageThumb::Args{.imageUrl = url("wide.png"), .index = "9", .width = 16,
                                                             .height = 8, .memCacheWidth = width, .source = itemPictures});
    };
    const auto first = thumb(16);
    settle(first.get());
    ASSERT_EQ(first->state(), PictureState::shown);
    EXPECT_EQ(first->image().size(), QSize(16, 8));
    EXPECT_EQ(first->image().format(), QImage::Format_ARGB32_Premultiplied);
    // Premultiplied storage keeps blue as 255 * 128 / 255 = 128, and pixelColor divides the alpha
    // out again, giving 255. Multiplying twice would store about 64 and read back too dark.
    EXPECT_EQ(first->image().pixelColor(4, 4), QColor(0, 0, 255, 128).toRgb());

    const auto again = thumb(16);
    settle(again.get());
    // QImage::cacheKey matches only while two images share the same data; decoding the same file
    // again would give another key despite equal pixels.
    EXPECT_EQ(again->image().cacheKey(), first->image().cacheKey()) << "decoded again";

    const auto wider = thumb(32);
    settle(wider.get());
    EXPECT_EQ(wider->image().size(), QSize(32, 16));
    EXPECT_NE(wider->image().cacheKey(), first->image().cacheKey());
}

TEST_F(ImagesTest, NetworkIconsAreFetchedOverHttpsOnlyAndCheckedBeforeParsing)
{
    struct Case {
        const char* name;
        QString url;
        RemoteIcon::Kind kind;
        RemoteIcon::State state;
        // An upper limit, not an exact count: notes.txt is used by two cases, and the second may
        // be served from the cache. For the http case the limit of 0 means no request at all.
        int requests;
    };
    const Case cases[] = {
        {"https animation", url("spin.json"), RemoteIcon::Kind::lottie, RemoteIcon::State::shown, 1},
        {"https picture", url("mark.svg"), RemoteIcon::Kind::svg, RemoteIcon::State::shown, 1},
        {"http is never fetched", "http://demo." + Env::tenant_host_suffex() + "/media/spin.json",
         RemoteIcon::Kind::lottie, RemoteIcon::State::failed, 0},
        {"oversize body", url("huge.json"), RemoteIcon::Kind::lottie, RemoteIcon::State::failed, 1},
        {"not an animation", url("notes.txt"), RemoteIcon::Kind::lottie, RemoteIcon::State::failed, 1},
        {"not a picture", url("notes.txt"), RemoteIcon::Kind::svg, RemoteIcon::State::failed, 1},
    };
    for (const Case& c : cases) {
        const int before = mediaRequests();
        RemoteIcon icon(c.url, c.kind, 24, {});
        // Ends on any state but loading, so an icon that is refused at once passes here as well.
        ASSERT_TRUE(test::waitUntil([&] { return icon.state() != RemoteIcon::State::loading; })) << c.name;
        EXPECT_EQ(icon.state(), c.state) << c.name;
        EXPECT_LE(mediaRequests() - before, c.requests) << c.name;
        if (c.state == RemoteIcon::State::failed) {
            // A refused address, an oversize body and an unreadable one all end in the same
            // broken-image icon.
            EXPECT_EQ(dynamic_cast<StrokeIconWidget*>(icon.content())->icon().name, QStringLiteral("brokenImage")) << c.name;
        }
        if (c.kind == RemoteIcon::Kind::lottie && c.state == RemoteIcon::State::shown) {
            EXPECT_TRUE(qobject_cast<AppLottie*>(icon.content())->isLoaded());
        }
    }
    EXPECT_FALSE(backend->lastRequest()->headers.contains("authorization"));
}

} // namespace
} // namespace zarvo
