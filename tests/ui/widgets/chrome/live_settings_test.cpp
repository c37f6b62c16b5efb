// The language and theme toggles with the real settings holder and a real
// preferences file: a tap turns the bars and tabs over at once, and what was
// chosen is what the next start begins with.

#include "app_setup/composition_root.h"
#include "app_setup/material_context.h"
#include "app_setup/settings/settings_repositories_impl.h"
#include "app_setup/settings/settings_scope.h"
#include "core/cache/preferences_dao.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/app_tokens.h"
#include "ui/widgets/adaptive_app_bar.h"
#include "ui/widgets/app_status_tabs.h"
#include "ui/widgets/settings/app_settings_toggles.h"

#include "test_dirs.h"
#include "wait_for.h"

#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using test::waitFor;

// Runs the real settings stack on one preferences file and drives the language and theme controls
// by mouse clicks. A tap changes the settings bloc; the test then waits for the bloc to be idle,
// drains the event queue, and reads both the widgets and the bloc's state. Each test has two
// phases: a first App changes settings and is destroyed at the end of its block, then a second App
// on the same path must begin with the last choice. The locale is shared by the whole program, so
// the destructor sets it back to English.
struct App {
    explicit App(const QString& path)
    {
        preferences = std::make_shared<PreferencesDaoImpl>(waitFor(PreferencesStore::open(path)));
        bloc = CompositionRoot::initSettingsBloc(preferences);
        root = std::make_unique<QWidget>();
        SettingsScope::install(root.get(), bloc, QLocale(QLocale::English));
        new MaterialContext(root.get());
        root->resize(1200, 700);
        auto* column = new QVBoxLayout(root.get());
        bar = AdaptiveAppBar::of(nullptr, {.title = "Stock", .showSearch = true, .showLanguage = true,
                                           .showDarkMode = true});
        column->addWidget(bar);
        tabs = new AppStatusTabs({{"all", "All", 3}, {"low", "Low", 1}}, "all", [](const QString&) {});
        column->addWidget(tabs);
        locale = new AppLocaleToggle;
        theme = new AppThemeToggle;
        column->addWidget(locale);
        column->addWidget(theme);
        column->addStretch(1);
        root->show();
        test::drainEvents();
    }
    ~App() { ApplicationScopes::setLocale(QLocale(QLocale::English)); }
    [[nodiscard]] SettingsValues stored() const { return settingsValues(bloc->state()); }
    // Events added to the bloc are handled later, so a test must call this before it reads any
    // result. Draining after Idle lets updates queued for the widgets arrive too. A timeout is
    // recorded as a failure but leaves this function alone; the calling test goes on.
    void settle()
    {
        ASSERT_TRUE(test::waitUntil([this] { return std::holds_alternative<SettingsStates::Idle>(bloc->state()); }));
        test::drainEvents();
    }
    // Members are destroyed in reverse order, so root and its widgets go before this App's hold on
    // the bloc and the preferences.
    std::shared_ptr<PreferencesDao> preferences;
    std::shared_ptr<SettingsBloc> bloc;
    std::unique_ptr<QWidget> root;
    // These four belong to root, which takes them over when its layout adds them; they are valid
    // just as long as root is.
    AdaptiveAppBar* bar = nullptr;
    AppStatusTabs* tabs = nullptr;
    AppLocaleToggle* locale = nullptr;
    AppThemeToggle* theme = nullptr;
};

// The index follows the order of segments() and is not checked. On the language pill 1 is EN; on
// the theme pill 0 is light and 1 is dark.
KitTapTarget* segment(AppPillToggleBase* pill, int index) { return pill->segments()[index]; }

class LiveSettings : public ::testing::Test {
protected:
    // The switch is static, so it outlives the fixture and TearDown has to turn animations on
    // again for later tests.
    void SetUp() override { AppMotion::setAnimationsDisabled(true); }
    void TearDown() override { AppMotion::setAnimationsDisabled(false); }
    // Must stay above path, whose initializer calls it.
    test::TempDir dir;
    QString path = dir.filePath(QStringLiteral("preferences.json"));
};

TEST_F(LiveSettings, ChoosingEnglishInArabicTurnsTheChromeOverAtOnceAndSurvivesARestart)
{
    {
        App app(path);
        app.bloc->add(SettingsEvents::UpdateLocale{QLocale(QLocale::Arabic)});
        app.settle();
        ASSERT_TRUE(isAr(app.bar));
        WideAppBar* wide = app.bar->wideBar();
        ASSERT_NE(wide, nullptr);
        EXPECT_EQ(wide->layoutDirection(), Qt::RightToLeft);
        EXPECT_EQ(app.tabs->layoutDirection(), Qt::RightToLeft);
        EXPECT_EQ(app.locale->pill()->selected().toString(), "ar");
        // The button is named after the language a tap leads to, not the current one.
        EXPECT_EQ(wide->languageButton()->accessibleName(), "تبديل اللغة إلى EN");

        // The pill's "EN".
        QTest::mouseClick(segment(app.locale->pill(), 1), Qt::LeftButton);
        app.settle();
        // Fetched again after the language change, so that nothing below depends on the earlier
        // pointer still being valid.
        wide = app.bar->wideBar();
        EXPECT_FALSE(isAr(wide));
        EXPECT_EQ(wide->layoutDirection(), Qt::LeftToRight);
        EXPECT_EQ(app.tabs->layoutDirection(), Qt::LeftToRight);
        EXPECT_EQ(wide->settingsButton()->accessibleName(), "More");
        EXPECT_EQ(wide->languageButton()->accessibleName(), "Switch language to AR");
        EXPECT_EQ(app.locale->pill()->selected().toString(), "en");
        EXPECT_EQ(app.stored().locale->language(), QLocale::English);

        // The bar's own language button goes back to Arabic.
        QTest::mouseClick(wide->languageButton(), Qt::LeftButton);
        app.settle();
        EXPECT_TRUE(isAr(app.bar->wideBar()));
        // The choices so far are Arabic, English, Arabic; this last one is English, so the restart
        // passes if the latest choice wins over the earlier ones.
        QTest::mouseClick(segment(app.locale->pill(), 1), Qt::LeftButton);
        app.settle();
    }
    App restarted(path);
    EXPECT_EQ(restarted.stored().locale->language(), QLocale::English);
    EXPECT_FALSE(isAr(restarted.bar));
    EXPECT_EQ(restarted.bar->wideBar()->layoutDirection(), Qt::LeftToRight);
}

TEST_F(LiveSettings, SystemShowsAsLightATapStoresLightAndDarkRepaintsAndPersists)
{
    {
        App app(path);
        // A new file holds no theme at all, which is a different state from a stored system theme.
        EXPECT_FALSE(app.stored().appTheme.has_value());
        AppTheme system;
        system.themeMode = AppThemeMode::system;
        app.bloc->add(SettingsEvents::UpdateTheme{system});
        app.settle();
        EXPECT_EQ(app.theme->pill()->selected().toInt(), int(AppThemeMode::light));
        // The light segment already looks selected while the stored mode is system. The tap must
        // still report, or the mode would stay system.
        QTest::mouseClick(segment(app.theme->pill(), 0), Qt::LeftButton);
        app.settle();
        ASSERT_TRUE(app.stored().appTheme.has_value());
        EXPECT_EQ(app.stored().appTheme->themeMode, AppThemeMode::light);

        // Kept by value before the switch, since the scheme read after the dark tap is a different
        // one.
        const QColor lightSurface = colorScheme(app.bar->wideBar()).surface;
        test::drainEvents();
        QTest::mouseClick(segment(app.theme->pill(), 1), Qt::LeftButton);
        app.settle();
        EXPECT_TRUE(isDark(app.bar->wideBar()));
        EXPECT_NE(colorScheme(app.tabs).surface, lightSurface);
        EXPECT_EQ(app.theme->pill()->selected().toInt(), int(AppThemeMode::dark));
        EXPECT_EQ(app.bar->wideBar()->darkModeButton()->accessibleName(), "Switch to light mode");
    }
    App restarted(path);
    EXPECT_EQ(restarted.stored().appTheme->themeMode, AppThemeMode::dark);
    EXPECT_TRUE(isDark(restarted.bar));
}

} // namespace
} // namespace zarvo
