// The application theme from the tenant's colours, the brand-fixed pages and
// the shell keeping the application's theme and locale in step.

#include "app_setup/app.h"
#include "app_setup/material_context.h"
#include "app_setup/second_copy_app.h"
#include "app_setup/settings/settings_scope.h"
#include "core/cache/preferences_dao.h"
#include "ui/layout/wcag_contrast.h"
#include "ui/extensions/context_extension.h"

#include "test_dirs.h"
#include "wait_for.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using test::waitFor;

// Leaves the application scopes as it found them.
struct RestoreApplicationScopes {
    // Both values are copied when the object is made, so it must be declared before anything that
    // changes the scopes. As the first local of a test it is also destroyed last, after the App
    // has gone.
    ThemePtr theme = ApplicationScopes::theme();
    QLocale locale = ApplicationScopes::locale();
    ~RestoreApplicationScopes()
    {
        ApplicationScopes::setTheme(theme);
        ApplicationScopes::setLocale(locale);
    }
};

// The primary stands for the whole scheme in these comparisons. A null context and a fixed English
// locale leave brightness, tenant and `apply` as the only things that vary.
QColor primaryOf(const std::optional<TenantColors>& tenant, bool dark = false, bool apply = true)
{
    return MaterialContext::buildDynamicTheme(nullptr, QLocale(QLocale::English), dark, tenant, apply)->colorScheme.primary;
}

// Two baselines are taken without a tenant, one for each brightness. A pair of colours counts as
// used when the resulting primary differs from its baseline, and as refused when it equals it.
TEST(AppThemeTest, TenantColoursSeedTheSchemeOnlyWhenBothParse)
{
    const QColor brand = primaryOf(std::nullopt);
    const QColor brandDark = primaryOf(std::nullopt, true);
    struct Case {
        const char* primary;
        const char* secondary;
        bool branded;
    };
    // The leading # is optional, and six or eight digits are accepted. Five digits, an empty text
    // or words are refused, and one bad colour discards both: "#00897B" with "#12345" gives the
    // built-in primary although the first colour is good.
    const Case cases[] = {
        {"#00897B", "B3261E", true},
        {"#8000897B", "#B3261E", true},
        {"#00897B", "", false},
        {"#00897B", "#12345", false},
        {"#0089B", "#B3261E", false},
        {"#00897B", "not a colour", false},
    };
    for (const Case& c : cases) {
        const TenantColors tenant{QString::fromUtf8(c.primary), QString::fromUtf8(c.secondary)};
        EXPECT_EQ(primaryOf(tenant) != brand, c.branded) << c.primary << " " << c.secondary;
        EXPECT_EQ(primaryOf(tenant, true) != brandDark, c.branded) << c.primary << " " << c.secondary;
    }
    // Not wanted, or no session: the built-in set.
    const TenantColors teal{QStringLiteral("#00897B"), QStringLiteral("#B3261E")};
    // The last argument is false here, so even two colours that parse leave the built-in primary
    // in place.
    EXPECT_EQ(primaryOf(teal, false, false), brand);
    EXPECT_EQ(primaryOf(std::nullopt), brand);
    EXPECT_EQ(MaterialContext::schemeColorsFor(true, std::nullopt, true), schemeDark());
    // An eight-digit colour keeps its alpha; six digits are opaque.
    EXPECT_EQ(MaterialContext::schemeColorsFor(false, TenantColors{QStringLiteral("#8000897B"), QStringLiteral("B3261E")}, true)
                  .primary.alpha(),
              0x80);
    // The 0x80 above is the first pair of digits in "#8000897B": the order is alpha, red, green,
    // blue. "#B3261E" has no such pair and gets 0xFF.
    EXPECT_EQ(MaterialContext::schemeColorsFor(false, teal, true).secondary.alpha(), 0xFF);
}

TEST(AppThemeTest, FontsFollowTheScriptOfTheLocale)
{
    // The two families trade places with the locale: the one that is not first becomes the
    // fallback, so text that mixes both scripts still finds its glyphs.
    const ThemePtr ar = MaterialContext::buildDynamicTheme(nullptr, QLocale(QLocale::Arabic), false);
    const ThemePtr en = MaterialContext::buildDynamicTheme(nullptr, QLocale(QLocale::English), false);
    EXPECT_EQ(ar->textTheme.bodyMedium().family, QStringLiteral("Almarai"));
    EXPECT_EQ(ar->textTheme.bodyMedium().fallback, QStringList{QStringLiteral("Poppins")});
    EXPECT_EQ(en->textTheme.bodyMedium().family, QStringLiteral("Poppins"));
    EXPECT_EQ(en->textTheme.bodyMedium().fallback, QStringList{QStringLiteral("Almarai")});
    EXPECT_TRUE(ar->inputs.isAr);
    // The tier comes from the window of the context.
    QWidget narrow;
    // The widget is not shown; its size alone is enough to choose the tier.
    narrow.resize(480, 800);
    EXPECT_EQ(MaterialContext::buildDynamicTheme(&narrow, QLocale(QLocale::English), false)->textTheme.displayLarge().size,
              40);
}

// The brand's blue itself on the dark surface, where it reads; on the light
// one a darker shade of it, since the blue reads there at 3.8:1 only. Its ink
// reads on it in both.
void expectTheBrandBlueAsFarAsItReads(const QWidget* field, bool dark)
{
    // Reads the scheme as `field` resolves it through its parents, so the check covers the scope's
    // lookup as well as the colours.
    const ColorScheme scheme = colorScheme(field);
    const QColor brand = QColor::fromRgba(0xFF2A82D5);
    if (dark) {
        EXPECT_EQ(scheme.primary, brand);
    } else {
        // Hues run from 0 to 1, so 0.02 is about 7 degrees. The brand's hue is near 0.58, far from
        // the point where red wraps round, so a plain difference is enough.
        EXPECT_NEAR(scheme.primary.hslHueF(), brand.hslHueF(), 0.02);
        EXPECT_LT(WcagContrast::relativeLuminance(scheme.primary), WcagContrast::relativeLuminance(brand));
    }
    // 4.5:1 is the WCAG AA minimum for text of normal size. It is asked of the primary on the
    // surface and of the ink on the primary.
    EXPECT_GE(WcagContrast::ratio(scheme.primary, scheme.surface), 4.5);
    EXPECT_GE(WcagContrast::ratio(scheme.onPrimary, scheme.primary), 4.5);
}

TEST(AppThemeTest, BrandFixedPagesShowTheBrandPrimaryInBothBrightnesses)
{
    for (bool dark : {false, true}) {
        QWidget root;
        auto* page = new QWidget(&root);
        auto* field = new QWidget(page);
        // The surrounding theme gets a red primary on purpose. With the built-in one, a page that
        // merely inherited its theme could look right by accident.
        SchemeColors tenant = dark ? schemeDark() : schemeLight();
        tenant.primary = QColor::fromRgba(0xFFB3261E);
        const FontChoice font = FontChoice::forScript(false);
        ThemeScope::install(&root, buildTheme({tenant, DensityPreference::comfortable, font.family, font.fallback,
                                               InputKind::pointer, false, WindowSize::large},
                                              dark ? Brightness::dark : Brightness::light));
        // The scope goes on `page`, between `root` and `field`: `field` has to find it on the way
        // up, while `root`, above it, must stay outside.
        BrandFixedThemeScope::install(page);
        expectTheBrandBlueAsFarAsItReads(field, dark);
        EXPECT_EQ(isDark(field), dark);
        EXPECT_TRUE(BrandFixedThemeScope::isInside(field));
        EXPECT_FALSE(BrandFixedThemeScope::isInside(&root));
        // It follows the surrounding brightness.
        ThemeScope::on(&root)->setTheme(MaterialContext::buildDynamicTheme(nullptr, QLocale(QLocale::English), !dark));
        // No event loop runs between setTheme and this check, so the new brightness has to reach
        // the field within the call. The theme set has no tenant, and the brand's blue must still
        // hold.
        EXPECT_EQ(isDark(field), !dark);
        expectTheBrandBlueAsFarAsItReads(field, !dark);
    }
}

// The card sits inside the dark bar and the root outside it, so one tree shows both the changed
// and the unchanged theme. Each setTheme on the root is followed at once by a check on the card,
// which must not need the event loop.
TEST(AppThemeTest, ADarkScopeShowsTheDarkFormOfTheSurroundingThemeAndFollowsIt)
{
    const QLocale english(QLocale::English);
    const TenantColors tenant{QStringLiteral("#00897B"), QStringLiteral("#B3261E")};
    QWidget root;
    auto* bar = new QWidget(&root);
    auto* card = new QWidget(bar);
    ThemeScope::install(&root, MaterialContext::buildDynamicTheme(nullptr, english, false));
    DarkThemeScope::install(bar);
    // The built-in light set becomes the built-in dark one.
    EXPECT_TRUE(isDark(card));
    // Both sides are dereferenced to compare the themes' contents; two separately built themes are
    // different objects.
    EXPECT_EQ(*Scopes::themeOf(card), *MaterialContext::buildDynamicTheme(nullptr, english, true));
    EXPECT_FALSE(isDark(&root));
    // A tenant's colours are kept, and the scope follows the theme above.
    ThemeScope::on(&root)->setTheme(MaterialContext::buildDynamicTheme(nullptr, english, false, tenant));
    // The expected value is the tenant's own dark scheme, built afresh, so a scope that fell back
    // on the built-in dark colours would fail here.
    EXPECT_EQ(colorScheme(card).primary, MaterialContext::buildDynamicTheme(nullptr, english, true, tenant)->colorScheme.primary);
    EXPECT_TRUE(isDark(card));
    // A dark theme above is shown as it is.
    const ThemePtr dark = MaterialContext::buildDynamicTheme(nullptr, english, true, tenant);
    ThemeScope::on(&root)->setTheme(dark);
    EXPECT_EQ(*Scopes::themeOf(card), *dark);
}

// Drives the real shell from its settings scope and checks two things after each change: what a
// label deep in the window resolves, and what the application-wide scopes hold. The second is why
// the scopes are saved first.
TEST(AppThemeTest, TheShellFollowsTheSettings)
{
    RestoreApplicationScopes restore;
    test::TempDir dir;
    auto preferences = std::make_shared<PreferencesDaoImpl>(
        waitFor(PreferencesStore::open(dir.filePath(QStringLiteral("preferences.json")))));
    CompositionResult composition;
    composition.dependencies.settingsBloc = CompositionRoot::initSettingsBloc(preferences);
    auto bloc = composition.dependencies.settingsBloc;
    App app(std::move(composition));
    app.resize(1300, 800);
    app.show();
    // The label is found by its object name, so renaming it in the shell breaks this test. The
    // checks for null are ASSERTs because the lines after them use the pointers.
    auto* title = app.findChild<QLabel*>(QStringLiteral("homeTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_FALSE(isDark(title));

    SettingsScope* scope = InheritedScope::nearest<SettingsScope>(title);
    ASSERT_NE(scope, nullptr);
    scope->setLocale(QLocale(QLocale::Arabic));
    // A setting takes effect only after it has been stored, so the test waits for the label to
    // change instead of reading it straight away.
    ASSERT_TRUE(test::waitUntil([&] { return isAr(title); }));
    EXPECT_TRUE(title->isRightToLeft());
    EXPECT_EQ(ApplicationScopes::theme()->textTheme.bodyMedium().family, QStringLiteral("Almarai"));
    scope->switchTheme();
    ASSERT_TRUE(test::waitUntil([&] { return isDark(title); }));
    EXPECT_EQ(ApplicationScopes::theme()->scaffoldBackground, QColor::fromRgba(0xFF13151B));

    // A narrower window changes the tier, and with it the type scale.
    EXPECT_EQ(textTheme(title).displayLarge().size, 54);
    app.resize(500, 800);
    // Going from 1300 to 500 pixels takes the size from 54 to 38. There is no wait: the resize
    // itself has to update the theme.
    EXPECT_EQ(textTheme(title).displayLarge().size, 38);

    scope->setLocale(QLocale(QLocale::English));
    ASSERT_TRUE(test::waitUntil([&] { return !isAr(title); }));
    EXPECT_FALSE(title->isRightToLeft());
}

TEST(AppThemeTest, SecondCopyScreenTakesItsLookFromTheScopes)
{
    SecondCopyConfig config;
    config.locale = QLocale(QLocale::Arabic);
    config.themeMode = AppThemeMode::dark;
    // The callback does nothing, as this test only looks at the screen. Theme and direction come
    // from `config` alone; no settings scope is installed.
    SecondCopyApp screen(config, [](int) {});
    EXPECT_TRUE(isDark(&screen));
    EXPECT_TRUE(isAr(&screen));
    EXPECT_EQ(screen.layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(SecondCopyApp::textsFor(QLocale(QLocale::English)).title, QStringLiteral("Zarvo Desk is already open"));
    EXPECT_EQ(SecondCopyApp::textsFor(QLocale(QLocale::Arabic)).action, QStringLiteral("خروج"));
    // French has no texts of its own and gets the English ones.
    EXPECT_EQ(SecondCopyApp::textsFor(QLocale(QLocale::French)).action, QStringLiteral("Quit"));
}

} // namespace
} // namespace zarvo
