// The settings state: defaults, what survives a restart, unreadable values,
// failed writes, and which screens re-render on which change.

#include "app_setup/boot_steps.h"
#include "app_setup/composition_root.h"
#include "app_setup/settings/settings_repositories_impl.h"
#include "app_setup/settings/settings_scope.h"
#include "core/cache/preferences_dao.h"

#include "log_capture.h"
#include "test_dirs.h"
#include "virtual_clock.h"
#include "wait_for.h"

#include <QFile>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using test::waitFor;
using namespace std::chrono_literals;

// Stands between the holder and the real repositories and lets the virtual
// clock decide when each write starts, so that changes overlap as they do when
// the disk is slow.
class LateSettings : public LocaleRepository, public ThemeRepository {
public:
    // Both repositories write to the same store and share one delay. A test that needs two delays,
    // or one store that fails, makes two of these.
    LateSettings(const std::shared_ptr<PreferencesDao>& preferences, std::chrono::milliseconds delay)
        : m_locales(std::make_shared<LocaleDataSourceLocal>(preferences)),
          m_themes(std::make_shared<ThemeDataSourceLocal>(preferences)), m_delay(delay)
    {
    }
    // Reads are passed on without a delay; only the writes wait.
    std::optional<QLocale> getLocale() const override { return m_locales.getLocale(); }
    std::optional<AppTheme> getTheme() const override { return m_themes.getTheme(); }
    // The locale is taken by value so that it lives in the coroutine's own frame. A reference
    // could point to something already gone when the sleep ends.
    QCoro::Task<void> setLocale(QLocale locale) override
    {
        co_await clock().sleep(m_delay);
        co_await m_locales.setLocale(std::move(locale));
    }
    QCoro::Task<void> setTheme(AppTheme theme) override
    {
        // Under a VirtualClock this sleep ends only when the test advances the time, so the order
        // of writes is exact and does not depend on the machine's speed.
        co_await clock().sleep(m_delay);
        co_await m_themes.setTheme(std::move(theme));
    }

private:
    // Used after the sleep, so this object has to stay alive until a started write has finished.
    LocaleRepositoryImpl m_locales;
    ThemeRepositoryImpl m_themes;
    std::chrono::milliseconds m_delay;
};

// Events of different kinds interleave at their awaits, each kind in its own queue.
struct QueuePerKind {
    // The transformer is a setting of the whole process, so it is put back in the destructor even
    // when an ASSERT leaves the test early. Declare it before making the holder that is to use it.
    QueuePerKind() { BlocRuntime::setDefaultTransformer(EventTransformer::perKind); }
    ~QueuePerKind() { BlocRuntime::setDefaultTransformer(EventTransformer::sequential); }
};

// Counts the scope changes delivered to this one widget, which shows whether it was told to render
// again.
class Probe : public QWidget {
public:
    using QWidget::QWidget;
    int changes = 0;

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == ScopeChangedEvent::eventType()) {
            ++changes;
        }
        // The event is counted and still handed on, so the widget behaves like any other.
        return QWidget::event(e);
    }
};

// The test framework builds a new fixture for each test, so each starts with its own empty folder.
// `dir` must stay above `path`, which is computed from it.
struct Settings : ::testing::Test {
    test::TempDir dir;
    QString path = dir.filePath(QStringLiteral("preferences.json"));

    // Each call reads the file anew into a separate store. That is how a test plays a restart:
    // what a second open() returns can only have come from the disk.
    std::shared_ptr<PreferencesDao> open() const
    {
        return std::make_shared<PreferencesDaoImpl>(waitFor(PreferencesStore::open(path)));
    }
    // Opening for writing empties the file first, so nothing of an earlier case remains. Call it
    // before open(), as a store already open has done its reading.
    void writeFile(const QByteArray& json) const
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(json);
    }
    // A store whose writes fail: the folder of its file is a file.
    std::shared_ptr<PreferencesDao> unwritable() const
    {
        // An empty file takes the place of the folder, so "blocker/preferences.json" cannot be
        // created on any system, whatever rights the user has. Opening the store still works,
        // since a missing file is the normal first start; only the writes fail.
        const QString blocker = dir.filePath(QStringLiteral("blocker"));
        QFile(blocker).open(QIODevice::WriteOnly);
        return std::make_shared<PreferencesDaoImpl>(
            waitFor(PreferencesStore::open(blocker + QStringLiteral("/preferences.json"))));
    }
    static bool idle(const SettingsBloc& bloc) { return std::holds_alternative<SettingsStates::Idle>(bloc.state()); }
};

TEST_F(Settings, NothingStoredGivesTheDefaults)
{
    auto bloc = CompositionRoot::initSettingsBloc(open());
    ASSERT_TRUE(idle(*bloc));
    EXPECT_EQ(settingsValues(bloc->state()), SettingsValues{});

    QWidget root;
    auto* screen = new QWidget(&root);
    // French is passed in, yet English is expected below: a language the application has no texts
    // for does not become its locale.
    SettingsScope::install(&root, bloc, QLocale(QLocale::French));
    const SettingsScopeState& state = SettingsScope::of(screen);
    EXPECT_EQ(state.locale.language(), QLocale::English);
    EXPECT_EQ(state.theme.themeMode, AppThemeMode::light);
    EXPECT_EQ(state.theme.seedColor, QColor::fromRgba(0xFF2900FF));
    EXPECT_EQ(state.theme.density, DensityPreference::comfortable);
    EXPECT_EQ(themeMode(screen), AppThemeMode::light);
}

TEST_F(Settings, ChangesSurviveARestart)
{
    {
        // The inner block ends the life of the first holder and its store before the file is read
        // again.
        auto bloc = CompositionRoot::initSettingsBloc(open());
        bloc->add(SettingsEvents::UpdateLocale{QLocale(QLocale::Arabic, QLocale::SaudiArabia)});
        AppTheme theme;
        theme.themeMode = AppThemeMode::dark;
        theme.seedColor = QColor::fromRgba(0xFF00897B);
        theme.density = DensityPreference::spacious;
        bloc->add(SettingsEvents::UpdateTheme{theme});
        // Idle alone would not do, because the holder is also idle before the first event is
        // handled. The theme is the second change, so once it is there the locale has been dealt
        // with too.
        ASSERT_TRUE(test::waitUntil([&] { return idle(*bloc) && settingsValues(bloc->state()).appTheme; }));
    }
    // A new process: a new store over the same file.
    auto reopened = open();
    EXPECT_EQ(reopened->stringEntry(QStringLiteral("settings.locale")).read(), QStringLiteral("ar"));
    EXPECT_EQ(reopened->stringEntry(QStringLiteral("theme.mode")).read(), QStringLiteral("ThemeMode.dark"));
    // 0xFF00897B is 4278225275, more than a signed 32-bit integer can hold, so the colour is read
    // as a 64-bit number.
    EXPECT_EQ(reopened->intEntry(QStringLiteral("theme.seed_color")).read(), qint64(0xFF00897B));
    EXPECT_EQ(reopened->stringEntry(QStringLiteral("theme.density")).read(), QStringLiteral("spacious"));
    auto bloc = CompositionRoot::initSettingsBloc(reopened);
    const SettingsValues& values = settingsValues(bloc->state());
    ASSERT_TRUE(values.locale);
    EXPECT_EQ(values.locale->language(), QLocale::Arabic);
    // Only the language was stored: "ar" went to the file, without the region given above. Qt adds
    // a default region to the name, so just the first two letters are compared.
    EXPECT_EQ(values.locale->name().left(2), QStringLiteral("ar"));
    ASSERT_TRUE(values.appTheme);
    EXPECT_EQ(values.appTheme->themeMode, AppThemeMode::dark);
    EXPECT_EQ(values.appTheme->seedColor, QColor::fromRgba(0xFF00897B));
    EXPECT_EQ(values.appTheme->density, DensityPreference::spacious);

    // The second copy reads the same settings through the same sources.
    const SecondCopyConfig second = readSecondCopySettings(path);
    // This reader is given the path and not a store, so it depends on the file alone.
    ASSERT_TRUE(second.locale);
    EXPECT_EQ(second.locale->language(), QLocale::Arabic);
    EXPECT_EQ(second.themeMode, AppThemeMode::dark);
}

// Each case writes a file by hand and reads it through a fresh store. The seed 4280877311 is
// 0xFF2900FF, the default seed, so the cases differ in the mode, the density or the seed's type
// and not in the colour.
TEST_F(Settings, StoredValuesReadLeniently)
{
    struct Case {
        const char* json;
        std::optional<AppThemeMode> mode; // none: no stored theme
        DensityPreference density;
        bool warns;
    };
    const Case cases[] = {
        // A mode without a seed colour is no stored theme.
        {R"({"theme.mode": "ThemeMode.dark"})", std::nullopt, DensityPreference::comfortable, false},
        {R"({"theme.seed_color": 4280877311, "theme.mode": "ThemeMode.system"})", AppThemeMode::light,
         DensityPreference::comfortable, false},
        {R"({"theme.seed_color": 4280877311, "theme.mode": "ThemeMode.dark", "theme.density": "huge"})",
         AppThemeMode::dark, DensityPreference::comfortable, false},
        {R"({"theme.seed_color": 4280877311, "theme.mode": "ThemeMode.dark", "theme.density": "compact"})",
         AppThemeMode::dark, DensityPreference::compact, false},
        // A mode the codec rejects would stop every start: it reads as light, with a warning.
        {R"({"theme.seed_color": 4280877311, "theme.mode": "ThemeMode.purple"})", AppThemeMode::light,
         DensityPreference::comfortable, true},
        // A seed of the wrong type is as good as none, with a warning.
        {R"({"theme.seed_color": "blue", "theme.mode": "ThemeMode.dark"})", std::nullopt,
         DensityPreference::comfortable, true},
    };
    for (const Case& c : cases) {
        writeFile(c.json);
        // A new capture for each case, made before the read, so a warning from one case cannot
        // count for the next.
        test::LogCapture capture;
        const std::optional<AppTheme> theme = ThemeDataSourceLocal(open()).getTheme();
        // Once this holds, `theme` and `c.mode` are both present or both absent, so the mode can
        // be dereferenced below. The density of a case without a theme is not looked at.
        ASSERT_EQ(theme.has_value(), c.mode.has_value()) << c.json;
        if (theme) {
            EXPECT_EQ(theme->themeMode, *c.mode) << c.json;
            EXPECT_EQ(theme->density, c.density) << c.json;
        }
        EXPECT_EQ(capture.contains(QStringLiteral("Stored")), c.warns) << c.json;
    }
    // A try block instead of EXPECT_THROW, because the error's name and message are checked too.
    // FAIL is reached only when decode returns normally.
    try {
        (void)ThemeModeCodec().decode(QStringLiteral("ThemeMode.purple"));
        FAIL() << "the codec rejects unknown modes";
    } catch (const ArgumentError& e) {
        EXPECT_EQ(e.name(), QStringLiteral("input"));
        EXPECT_EQ(e.message(), QStringLiteral("Cannot convert ThemeMode.purple to ThemeMode"));
    }
    // Encoding loses a distinction: system and light are both written as "ThemeMode.light", so
    // system does not come back after a restart.
    EXPECT_EQ(ThemeModeCodec().encode(AppThemeMode::system), QStringLiteral("ThemeMode.light"));

    // The whole composition still starts with a bad mode.
    writeFile(R"({"theme.seed_color": 4280877311, "theme.mode": "nonsense", "settings.locale": "ar-SA"})");
    auto bloc = CompositionRoot::initSettingsBloc(open());
    EXPECT_EQ(settingsValues(bloc->state()).appTheme->themeMode, AppThemeMode::light);
    // "ar-SA", written with a hyphen, is also understood as Arabic.
    EXPECT_EQ(settingsValues(bloc->state()).locale->language(), QLocale::Arabic);
}

TEST_F(Settings, AChangeIsStoredFirstAndAFailedWriteKeepsThePreviousValues)
{
    auto bloc = CompositionRoot::initSettingsBloc(open());
    // Keeps a copy of each state in the order published, since the holder itself shows only the
    // latest one. `context` is declared after `seen` and so destroyed before it, which ends the
    // connection while the vector still exists.
    std::vector<SettingsState> seen;
    QObject context;
    QObject::connect(bloc.get(), &BlocBase::stateChanged, &context, [&] { seen.push_back(bloc->state()); });

    AppTheme dark;
    dark.themeMode = AppThemeMode::dark;
    bloc->add(SettingsEvents::UpdateTheme{dark});
    // Two states are expected for one change: processing, then idle. Waiting for the second makes
    // both entries safe to index.
    ASSERT_TRUE(test::waitUntil([&] { return seen.size() >= 2; }));
    // While storing, the state is "processing" and still carries the old theme.
    ASSERT_TRUE(std::holds_alternative<SettingsStates::Processing>(seen[0]));
    EXPECT_FALSE(settingsValues(seen[0]).appTheme);
    ASSERT_TRUE(std::holds_alternative<SettingsStates::Idle>(seen[1]));
    EXPECT_EQ(settingsValues(seen[1]).appTheme, dark);

    // Writes now fail: the folder of the file is a file.
    auto failing = CompositionRoot::initSettingsBloc(unwritable());
    // The capture begins after the successful write above, so the counts below belong to the
    // failing one alone.
    test::LogCapture capture;
    failing->add(SettingsEvents::UpdateLocale{QLocale(QLocale::Arabic)});
    ASSERT_TRUE(test::waitUntil([&] { return std::holds_alternative<SettingsStates::Error>(failing->state()); }));
    const auto& error = std::get<SettingsStates::Error>(failing->state());
    // Nothing was stored before, so the previous locale is none, and the error must still say so
    // although Arabic was asked for.
    EXPECT_FALSE(error.locale);
    EXPECT_TRUE(error.cause.text.contains(QStringLiteral("settings.locale"))) << error.cause.text.toStdString();
    EXPECT_TRUE(error.toString().startsWith(QStringLiteral("SettingsState.error(cause: ")));
    // An expected failure: the store says why, once, and it is not an unhandled error.
    EXPECT_EQ(capture.count(QStringLiteral("Preferences not written")), 1);
    EXPECT_FALSE(capture.contains(QStringLiteral("Unhandled error")));
}

// The locale's write starts 200 ms after its event and fails; the theme's starts after 100 ms and
// succeeds. With a queue per kind both wait side by side. In a single queue the theme would begin
// only after the locale had ended, at 300 ms, and nothing would overlap.
TEST_F(Settings, AFailedWriteShowsTheSettingsAsTheyAreWhenItEnds)
{
    // Declared first, so that the clock is in place before any write goes to sleep and outlives
    // the holder.
    test::VirtualClock clock;
    const QueuePerKind perKind;
    // The locale goes to a store that cannot write; the theme to one that can.
    auto bloc = makeHolder<SettingsBloc>(SettingsState(SettingsStates::Idle{}),
                                         std::make_shared<LateSettings>(unwritable(), 200ms),
                                         std::make_shared<LateSettings>(open(), 100ms));
    AppTheme dark;
    dark.themeMode = AppThemeMode::dark;
    bloc->add(SettingsEvents::UpdateLocale{QLocale(QLocale::Arabic)});
    bloc->add(SettingsEvents::UpdateTheme{dark});
    clock.advance(100ms);
    ASSERT_TRUE(idle(*bloc));
    // At 100 ms the theme is stored and shown, while the locale's write is still asleep.
    EXPECT_EQ(settingsValues(bloc->state()).appTheme, dark);

    // The locale write fails afterwards: the error keeps the theme changed meanwhile.
    clock.advance(100ms);
    ASSERT_TRUE(std::holds_alternative<SettingsStates::Error>(bloc->state()));
    // The locale is back to none but the theme is dark. An error built from the values as they
    // were when the locale's write began would have lost the theme.
    EXPECT_EQ(settingsValues(bloc->state()), (SettingsValues{std::nullopt, dark}));
}

TEST_F(Settings, LettingGoOfTheHolderDuringAWriteLetsOnlyTheWriteFinish)
{
    test::VirtualClock clock;
    // The test keeps its own hold on the store, to read it after the holder has gone.
    auto preferences = open();
    // The late repository is owned by the holder alone and used after its own await.
    auto late = std::make_shared<LateSettings>(preferences, 100ms);
    auto bloc = makeHolder<SettingsBloc>(SettingsState(SettingsStates::Idle{}), late, late);
    // From here the holder has the only reference to the repository. If the running write did not
    // keep it alive, its members would be used after their destruction.
    late.reset();
    int published = 0;
    QObject context;
    QObject::connect(bloc.get(), &BlocBase::stateChanged, &context, [&] { ++published; });
    bloc->add(SettingsEvents::UpdateLocale{QLocale(QLocale::Arabic)});
    // No wait is needed: add() publishes "processing" before it returns, so the write is already
    // asleep when the holder is dropped on the next line.
    ASSERT_TRUE(std::holds_alternative<SettingsStates::Processing>(bloc->state()));
    bloc.reset();

    test::LogCapture capture;
    // Well past the 100 ms delay, so the write has both started and ended.
    clock.advance(200ms);
    EXPECT_EQ(preferences->stringEntry(QStringLiteral("settings.locale")).read(), QStringLiteral("ar"));
    EXPECT_EQ(published, 1); // "processing" only
    // Dropping the holder is a normal way to end, so it must leave no error or warning in the log.
    EXPECT_TRUE(capture.records().empty());
}

// The way a widget reads the settings decides what it is told about: localeOf ties it to the
// locale, themeOf to the theme, and of() to neither. The three probes read once each, and their
// counters show the rest.
TEST_F(Settings, ScreensReRenderOnlyForTheAspectTheyDependOn)
{
    auto bloc = CompositionRoot::initSettingsBloc(open());
    QWidget root;
    auto* languageOnly = new Probe(&root);
    auto* themed = new Probe(&root);
    auto* reader = new Probe(&root);
    SettingsScope* scope = SettingsScope::install(&root, bloc, QLocale(QLocale::English));
    (void)SettingsScope::localeOf(languageOnly);
    (void)SettingsScope::themeOf(themed);
    (void)SettingsScope::of(reader);

    // Only the seed differs from the defaults, so a change that leaves the mode alone must still
    // reach the themed probe.
    AppTheme seedOnly;
    seedOnly.seedColor = QColor::fromRgba(0xFFB3261E);
    bloc->add(SettingsEvents::UpdateTheme{seedOnly});
    ASSERT_TRUE(test::waitUntil([&] { return idle(*bloc) && settingsValues(bloc->state()).appTheme; }));
    EXPECT_EQ(languageOnly->changes, 0);
    EXPECT_GE(themed->changes, 2); // processing, then idle
    EXPECT_EQ(reader->changes, 0);

    scope->setLocale(QLocale(QLocale::Arabic));
    ASSERT_TRUE(test::waitUntil([&] { return idle(*bloc) && settingsValues(bloc->state()).locale; }));
    // Exactly one, although the state changed twice: "processing" still carries the old locale,
    // and only the idle state after it brings the new one.
    EXPECT_EQ(languageOnly->changes, 1);
    // A widget that is not told of changes still reads the current value when it asks.
    EXPECT_EQ(SettingsScope::of(reader).locale.language(), QLocale::Arabic);
}

TEST_F(Settings, SwitchingTheme)
{
    auto bloc = CompositionRoot::initSettingsBloc(open());
    QWidget root;
    SettingsScope* scope = SettingsScope::install(&root, bloc);
    scope->switchTheme(); // from the default (light)
    // The first change also has to create the stored theme, as there was none before, so its
    // presence marks the end of the write.
    ASSERT_TRUE(test::waitUntil([&] { return idle(*bloc) && settingsValues(bloc->state()).appTheme; }));
    EXPECT_EQ(scope->state().theme.themeMode, AppThemeMode::dark);
    scope->switchTheme();
    // Waits for the mode as well as for idle: right after the call the holder may still be idle
    // from the change before.
    ASSERT_TRUE(test::waitUntil([&] { return idle(*bloc) && scope->state().theme.themeMode == AppThemeMode::light; }));
    scope->setThemeMode(AppThemeMode::system);
    ASSERT_TRUE(test::waitUntil([&] { return idle(*bloc) && scope->state().theme.themeMode == AppThemeMode::system; }));
    // The mode itself stays system for as long as the application runs, but what is shown for it
    // is light.
    EXPECT_EQ(effectiveThemeMode(&root), AppThemeMode::light);
    // System is stored as light and reads back as light.
    EXPECT_EQ(open()->stringEntry(QStringLiteral("theme.mode")).read(), QStringLiteral("ThemeMode.light"));
    // The whole state is compared: no locale, and a theme equal to the default one, since only the
    // mode was changed and it reads back as light.
    EXPECT_EQ(CompositionRoot::initSettingsBloc(open())->state(),
              SettingsState(SettingsStates::Idle{{std::nullopt, AppTheme{}}}));
}

} // namespace
} // namespace zarvo
