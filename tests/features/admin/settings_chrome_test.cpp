// The settings pages' frame as the window's width shapes it: the footer with
// the version from 920 up, the breadcrumb's styles, colours and reading
// side, the tenant's wash behind the compact body, and the gutters of each
// window tier around the header and the settings list.

#include "features/admin/view/settings_page.h"

#include "support/wait_for.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/app_tokens.h"
#include "ui/layout/color_scheme.h"
#include "ui/layout/scopes.h"
#include "ui/layout/theme_builder.h"
#include "ui/widgets/app_surface_treatments.h"
#include "ui/widgets/footer/app_wide_footer.h"
#include "ui/widgets/kit_label.h"

#include <QAccessible>
#include <QBoxLayout>
#include <QCoreApplication>
#include <QScrollArea>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using test::drainEvents;

// Common arguments for the scaffolds built here. Only the breadcrumbs vary; the body builder
// ignores both of its arguments and returns a plain widget without a parent, so what these tests
// measure comes from the frame and not from page content.
SettingsScaffold::Args withCrumbs(QStringList crumbs)
{
    SettingsScaffold::Args args;
    args.breadcrumbs = std::move(crumbs);
    args.bodyBuilder = [](QWidget*, bool) { return new QWidget; };
    return args;
}

// The application version is process-wide state, so the fixture keeps the value it finds and puts
// it back afterwards. Animations are off for the whole test, so sizes and colours can be read as
// soon as events are drained.
class SettingsChromeTest : public ::testing::Test {
protected:
    SettingsChromeTest()
    {
        AppMotion::setAnimationsDisabled(true);
        // This has to come before the override on the next line. In the other order the destructor
        // would restore 3.2.1 and leave it behind for later tests in the same process.
        m_version = QCoreApplication::applicationVersion();
        QCoreApplication::setApplicationVersion(QStringLiteral("3.2.1"));
    }
    ~SettingsChromeTest() override
    {
        QCoreApplication::setApplicationVersion(m_version);
        AppMotion::setAnimationsDisabled(false);
    }
    // A scaffold as its own window, `width` wide.
    std::unique_ptr<SettingsScaffold> scaffold(int width, QStringList crumbs = {}, bool arabic = false)
    {
        // Without a parent the scaffold is a top-level window, so the resize below sets the window
        // width itself, and the returned pointer is its sole owner.
        auto page = std::make_unique<SettingsScaffold>(nullptr, nullptr, withCrumbs(std::move(crumbs)));
        if (arabic) {
            // The locale goes in before show(), so the first layout the test can see is already
            // the right-to-left one.
            LocaleScope::install(page.get(), QLocale(QLocale::Arabic));
        }
        page->resize(width, 800);
        page->show();
        // Showing a widget posts layout and resize work. It has to be delivered before a caller
        // reads geometry, or it would see sizes from before the layout.
        drainEvents();
        return page;
    }
    // A page without a breadcrumb yields an empty list, so the callers' size checks fail cleanly
    // instead of dereferencing null.
    static QList<SettingsBreadcrumb::Run> runsOf(const SettingsScaffold& page)
    {
        auto* crumb = page.findChild<SettingsBreadcrumb*>();
        return crumb ? crumb->runs() : QList<SettingsBreadcrumb::Run>{};
    }

private:
    QString m_version;
};

TEST_F(SettingsChromeTest, TheFooterWithTheVersionStandsOnWideWindowsOnly)
{
    struct Case {
        int width;
        bool footer;
    };
    // 919 and 920 sit on either side of the threshold, which pins it as inclusive: a window of
    // exactly 920 has the footer.
    for (const Case c : {Case{600, false}, Case{919, false}, Case{920, true}, Case{1400, true}}) {
        const auto page = scaffold(c.width);
        // The footer is checked through the accessor and in the widget tree. findChild also
        // returns hidden widgets, so a footer that was merely hidden on a narrow window would fail
        // here.
        AppWideFooter* footer = page->findChild<AppWideFooter*>();
        EXPECT_EQ(page->footer() != nullptr, c.footer) << c.width;
        EXPECT_EQ(footer != nullptr, c.footer) << c.width;
        // The checks above do not stop the test, so this guard keeps a missing footer from being
        // dereferenced and lets the remaining widths run.
        if (c.footer && footer) {
            EXPECT_TRUE(footer->isVisible()) << c.width;
            ASSERT_NE(footer->versionLabel(), nullptr) << c.width;
            EXPECT_EQ(footer->versionLabel()->text(), QStringLiteral("v3.2.1"));
            EXPECT_EQ(footer->reloadButton(), nullptr) << "no reload on the settings pages";
            EXPECT_EQ(footer->supportButton(), nullptr) << "no support on the settings pages";
            // The footer closes the column: nothing stands below it.
            EXPECT_EQ(footer->mapTo(page.get(), QPoint(0, footer->height())).y(), page->height()) << c.width;
        }
    }
}

TEST_F(SettingsChromeTest, AWindowResizedAcross920GainsAndLosesTheFooter)
{
    const auto page = scaffold(1000);
    ASSERT_NE(page->footer(), nullptr);
    // Below 920 the footer must be gone from the tree by the time events are drained, not just
    // hidden, and the accessor must be null again. Growing back to 1000 must then produce a footer
    // anew.
    page->resize(800, 800);
    drainEvents();
    EXPECT_EQ(page->footer(), nullptr);
    EXPECT_EQ(page->findChild<AppWideFooter*>(), nullptr);
    page->resize(1000, 800);
    drainEvents();
    EXPECT_NE(page->footer(), nullptr);
}

TEST_F(SettingsChromeTest, TheBreadcrumbIsTitleLargeSettingsThenTitleSmallCrumbsTheLastInThePrimaryColour)
{
    const auto page = scaffold(1300, {QStringLiteral("Device"), QStringLiteral("Device Assignment")});
    const QList<SettingsBreadcrumb::Run> runs = runsOf(*page);
    // Two crumbs make five runs: the leading word, then a separator and a crumb for each, 1 + 2 ×
    // 2. The indexed loops below depend on this count, hence the assertion.
    ASSERT_EQ(runs.size(), 5);
    const ColorScheme scheme = colorScheme(page.get());
    // If both colours were equal, the expectations below could not tell the last crumb from the
    // ones before it.
    ASSERT_NE(scheme.primary, scheme.onSurfaceVariantOr()) << "the fixture's theme tells the two apart";
    struct Expected {
        QString text;
        TextRole role;
        QColor color;
    };
    const Expected expected[] = {
        {QStringLiteral("Settings"), TextRole::titleLarge, scheme.onSurface},
        {QStringLiteral("  ››  "), TextRole::titleSmall, scheme.onSurfaceVariantOr()},
        {QStringLiteral("Device"), TextRole::titleSmall, scheme.onSurfaceVariantOr()},
        {QStringLiteral("  ››  "), TextRole::titleSmall, scheme.onSurfaceVariantOr()},
        {QStringLiteral("Device Assignment"), TextRole::titleSmall, scheme.primary},
    };
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(runs[i].text, expected[i].text) << i;
        EXPECT_EQ(runs[i].role, expected[i].role) << i;
        EXPECT_EQ(runs[i].color, expected[i].color) << i;
    }
    // One line, read from the left: each run begins where the one before ends.
    for (int i = 1; i < 5; ++i) {
        EXPECT_NEAR(runs[i].box.left(), runs[i - 1].box.right(), 0.01) << i;
    }
    EXPECT_GT(runs[0].box.height(), runs[2].box.height()) << "the title-large word is the taller";
    auto* crumb = page->findChild<SettingsBreadcrumb*>();
    // Read as one label, the whole trail.
    EXPECT_EQ(crumb->text(), QStringLiteral("Settings  ››  Device  ››  Device Assignment"));
    // Asserted because the next lines dereference it. Qt caches the interface and owns it, so the
    // repeated queries need no cleanup.
    ASSERT_NE(QAccessible::queryAccessibleInterface(crumb), nullptr);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(crumb)->role(), QAccessible::StaticText);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(crumb)->text(QAccessible::Name), crumb->text());
}

TEST_F(SettingsChromeTest, WithoutCrumbsTheBreadcrumbIsSettingsAlone)
{
    const auto page = scaffold(1300);
    const QList<SettingsBreadcrumb::Run> runs = runsOf(*page);
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs[0].text, QStringLiteral("Settings"));
}

TEST_F(SettingsChromeTest, InArabicTheBreadcrumbStartsAtTheRightAndReadsLeftwards)
{
    const auto page = scaffold(1300, {QStringLiteral("تعيين الجهاز")}, true);
    auto* crumb = page->findChild<SettingsBreadcrumb*>();
    ASSERT_NE(crumb, nullptr);
    const QList<SettingsBreadcrumb::Run> runs = crumb->runs();
    // One crumb gives three runs, 1 + 2 × 1. They stay in reading order, so index 0 is still the
    // first word although it stands furthest right; each later run's right edge meets the left
    // edge of the one before it.
    ASSERT_EQ(runs.size(), 3);
    EXPECT_EQ(runs[0].text, QStringLiteral("الإعدادات"));
    EXPECT_NEAR(runs[0].box.right(), crumb->width(), 0.01) << "the first word at the reading start";
    EXPECT_NEAR(runs[1].box.right(), runs[0].box.left(), 0.01);
    EXPECT_NEAR(runs[2].box.right(), runs[1].box.left(), 0.01);
    EXPECT_EQ(runs[2].color, colorScheme(page.get()).primary);
    // The crumb's start lines up with the header's gutter on the right.
    const QPoint end = crumb->mapTo(page.get(), QPoint(crumb->width(), 0));
    // The distance from the window's right edge to the crumb's right end. 35 is the gutter that
    // the tier test below expects for a width of 1300.
    EXPECT_EQ(page->width() - end.x(), 35);
}

TEST_F(SettingsChromeTest, ATrailTooLongForTheHeaderEndsInAnEllipsisInsideIt)
{
    const QString longCrumb = QStringLiteral("A crumb long enough to run past the end of any header it is given here");
    const auto page = scaffold(1300, {longCrumb, longCrumb, longCrumb});
    auto* crumb = page->findChild<SettingsBreadcrumb*>();
    ASSERT_NE(crumb, nullptr);
    const QList<SettingsBreadcrumb::Run> runs = crumb->runs();
    ASSERT_FALSE(runs.isEmpty());
    // Uncut, three crumbs would give 1 + 2 × 3 = 7 runs, so fewer than 7 shows that the trail was
    // shortened by whole runs. The last one kept must carry the ellipsis and still end inside the
    // widget; the 0.01 is slack for floating-point boxes.
    ASSERT_LT(runs.size(), 7) << "runs past the end are left out";
    EXPECT_TRUE(runs.last().text.endsWith(QChar(0x2026))) << runs.last().text.toStdString();
    EXPECT_LE(runs.last().box.right(), crumb->width() + 0.01);
}

TEST_F(SettingsChromeTest, TheCompactBodyLiesOnTheTenantsWashAndTheWideOneDoesNot)
{
    const auto compact = scaffold(700);
    auto* wash = compact->findChild<AppGradientBackground*>(QStringLiteral("settingsWash"));
    ASSERT_NE(wash, nullptr);
    const std::optional<AppGradientBackground::Wash> colours = wash->wash();
    // The wash is optional, and an empty one must stop the test before the colours are read
    // through it.
    ASSERT_TRUE(colours.has_value());
    const ColorScheme scheme = colorScheme(compact.get());
    // The signed-in wash: the tenant's primary faded into the page ground.
    EXPECT_EQ(colours->colors.first(), lerpColor(scheme.primary, scheme.surface, 0.8));
    EXPECT_EQ(wash->geometry(), compact->rect()) << "behind the bar and the body alike";
    const auto wide = scaffold(1300);
    EXPECT_EQ(wide->findChild<AppGradientBackground*>(QStringLiteral("settingsWash")), nullptr);
}

TEST_F(SettingsChromeTest, TheHeaderAndTheSettingsListTakeTheGutterOfTheWindowTier)
{
    struct Case {
        int width;
        int gutter;
    };
    // 700 is a compact page (below 920) in a medium window: 29, not 20.
    for (const Case c : {Case{500, 20}, Case{700, 29}, Case{1000, 29}, Case{1300, 35}, Case{1700, 35}}) {
        // A new page for each width, destroyed at the end of the pass, so each gutter comes from a
        // first layout and not from a resize. The resize path has its own test below.
        SettingsPage page(SettingsPage::Deps{});
        page.resize(c.width, 900);
        page.show();
        drainEvents();
        auto* scroll = page.findChild<QScrollArea*>(QStringLiteral("settingsScroll"));
        ASSERT_NE(scroll, nullptr) << c.width;
        const QMargins list = scroll->widget()->layout()->contentsMargins();
        EXPECT_EQ(list.left(), c.gutter) << c.width;
        EXPECT_EQ(list.right(), c.gutter) << c.width;
        EXPECT_EQ(list.top(), 16) << c.width;
        // The header band is looked up from 920 up only; the two narrower cases check just the
        // list. Where both exist they must share one gutter, so that their edges line up.
        if (c.width >= 920) {
            auto* header = page.findChild<QWidget*>(QStringLiteral("settingsHeader"));
            ASSERT_NE(header, nullptr) << c.width;
            const QMargins band = header->layout()->contentsMargins();
            EXPECT_EQ(band.left(), c.gutter) << c.width;
            EXPECT_EQ(band.right(), c.gutter) << c.width;
        }
    }
}

TEST_F(SettingsChromeTest, AWindowMovingIntoAnotherTierTakesItsGutter)
{
    // Both widths are above 920, so the header is there before and after, and the step from 1000
    // to 1300 changes only the tier: the gutter goes from 29 to 35. Draining first makes sure the
    // resize meets a page already laid out.
    SettingsPage page(SettingsPage::Deps{});
    page.resize(1000, 900);
    page.show();
    drainEvents();
    page.resize(1300, 900);
    drainEvents();
    auto* header = page.findChild<QWidget*>(QStringLiteral("settingsHeader"));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->layout()->contentsMargins().left(), 35);
}

// The header band under the title is painted in the theme the page is under
// now: switched to dark while shown, it is the dark surface, not the light
// one it was built with (it stayed white until a language change rebuilt it).
TEST_F(SettingsChromeTest, TheHeaderBandFollowsALiveThemeSwitch)
{
    // Both themes are built with the same font, density, input kind and window size, so a
    // difference in the painted band can come only from the brightness and its scheme.
    const auto themeOf = [](Brightness brightness) {
        const FontChoice font = FontChoice::forScript(false);
        return buildTheme({brightness == Brightness::dark ? schemeDark() : schemeLight(), DensityPreference::comfortable,
                           font.family, font.fallback, InputKind::pointer, false, WindowSize::large},
                          brightness);
    };
    auto page = std::make_unique<SettingsScaffold>(nullptr, nullptr, withCrumbs({QStringLiteral("Printers")}));
    ThemeScope::install(page.get(), themeOf(Brightness::light));
    page->resize(1300, 800);
    page->show();
    drainEvents();
    auto* band = page->findChild<QWidget*>(QStringLiteral("settingsHeader"));
    ASSERT_NE(band, nullptr);
    // A spot of the band beside its breadcrumb, away from any text.
    const auto ground = [band] {
        // Each call grabs the band afresh, so the lambda reports what is painted now. The sample
        // lies at mid-width, 2 pixels below the top edge.
        const QImage image = band->grab().toImage();
        return image.pixelColor(image.width() / 2, 2);
    };
    // Read before the switch, because the same lookup afterwards returns the dark scheme. The
    // value is kept for the last check, which would catch two schemes sharing one surface colour.
    const QRgb light = colorScheme(page.get()).surface.rgb();
    EXPECT_EQ(ground().rgb(), light) << "light, as built";
    ThemeScope::on(page.get())->setTheme(themeOf(Brightness::dark));
    drainEvents();
    // Confirms that the new theme has reached the band before its pixels are judged, so a failure
    // tells a theme that did not arrive from a band that did not repaint.
    ASSERT_TRUE(isDark(band));
    EXPECT_EQ(ground().rgb(), colorScheme(band).surface.rgb()) << "dark, after the switch";
    EXPECT_NE(ground().rgb(), light);
}

} // namespace
} // namespace zarvo
