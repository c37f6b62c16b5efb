/*
 * Boots the application in-process through AppRunner and checks which screen the window ends on,
 * what was logged, which phases were timed and which exit code is left. A fixture supplies nearly
 * real boot steps; a test swaps some of them for steps that throw or answer differently, hands the
 * set to a runner and waits for run() to finish. The outcome is read from the window manager's
 * root widget, the boot report, the captured log and the fixture's counters. A log capture has to
 * exist before run() starts, or the boot's lines are missed.
 */
#include "app_runner.h"
#include "injection_container.h"

#include "app_setup/app.h"
#include "app_setup/initialization_failed_app.h"
#include "app_setup/second_copy_app.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/app_action_button.h"
#include "core/helpers/service_locator.h"
#include "core/logging/error_tracking_manager.h"
#include "core/platform/platform_plugins.h"
#include "core/zatca/egs/egs_status_refresher.h"
#include "host_window.h"
#include "plugins/window_manager/qt_window_manager.h"

#include "log_capture.h"
#include "test_dirs.h"
#include "wait_for.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace zarvo;
using zarvo::test::waitFor;

namespace {

// The window, the report and the exit callback are lent to the runner by pointer or capture. This
// holds because the runner is a local of the test body and is gone before the fixture's members
// are. `manager` is declared after `window`, so the fixture lets go of it before the window it
// points at is destroyed.
struct Runner : ::testing::Test {
    test::TempDir dir;
    host::HostWindow window;
    std::shared_ptr<host::QtWindowManager> manager = std::make_shared<host::QtWindowManager>(&window);
    BootReport report;
    PlatformPlugins plugins;
    // Exit requests are collected here, so a quit under test does not end the test program.
    std::vector<int> exits;
    int composeCalls = 0;
    // How many composing calls fail, counted from the first: with 2, calls 1 and 2 throw and call
    // 3 returns a result.
    int failComposeTimes = 0;
    // Stubbed steps add their names as they run, so the list shows both which were reached and
    // whether one was repeated.
    QStringList ran;

    // The real steps, except that the lock lives in a temporary folder and no
    // single-instance channel is opened.
    BootSteps steps()
    {
        // The fixture has its own plugin set, so this leaves PlatformPlugins::instance() as it
        // was.
        plugins.windowManager = manager;
        plugins.crashReporting = std::make_shared<NoopCrashReportingClient>();
        BootSteps s = BootSteps::standard(plugins);
        const QString folder = dir.path();
        // The inner call is the free function of the same name, with the real lock behind it.
        s.claimDatabase = [folder] { return claimDatabase([folder] { return folder; }, &InstanceLock::tryAcquire); };
        s.initDependencies = [this]() -> QCoro::Task<void> {
            ran << QStringLiteral("deps");
            co_return;
        };
        // With no container, there is no push service to start.
        s.startPushNotifications = [this] { ran << QStringLiteral("push"); };
        s.composeDependencies = [this]() -> QCoro::Task<CompositionResult> {
            ++composeCalls;
            if (composeCalls <= failComposeTimes) {
                // Thrown inside a coroutine, so the exception is kept in the task and surfaces
                // where the step is awaited.
                throw std::runtime_error("compose failed");
            }
            co_return CompositionResult{};
        };
        return s;
    }
    std::unique_ptr<AppRunner> runner(BootSteps s)
    {
        return std::make_unique<AppRunner>(QStringList{QStringLiteral("--kiosk")}, &report, std::move(s), manager,
                                           [this](int code) { exits.push_back(code); });
    }
    void TearDown() override
    {
        // Queued work runs first, while the shared locator still has its content; the reset then
        // keeps registrations from reaching the next test.
        test::drainEvents();
        sl().reset();
    }
};

TEST_F(Runner, ANormalStartLogsTheEightPhasesAndShowsTheHome)
{
    test::LogCapture capture;
    auto app = runner(steps());
    waitFor(app->run());
    test::drainEvents();

    // A failure screen as root would cast to null and stop the test here.
    ASSERT_NE(qobject_cast<App*>(manager->root()), nullptr);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Zarvo Desk"));
    ASSERT_EQ(capture.count(QStringLiteral("Boot complete in ")), 1);
    QString reportText;
    for (const LogMessage& m : capture.records()) {
        if (m.message.startsWith(QStringLiteral("Boot complete in "))) {
            reportText = m.message;
        }
    }
    const QStringList lines = reportText.split(u'\n');
    // One heading line and eight phase lines.
    ASSERT_EQ(lines.size(), 9);
    const QStringList expected = {QStringLiteral("errors"), QStringLiteral("date-formatting"),
                                  QStringLiteral("instance-lock"), QStringLiteral("platform"),
                                  QStringLiteral("firebase"), QStringLiteral("deps"),
                                  QStringLiteral("update-check"), QStringLiteral("compose")};
    for (int i = 0; i < expected.size(); ++i) {
        EXPECT_TRUE(lines[i + 1].startsWith(QStringLiteral("  \u2022 ") + expected[i].leftJustified(28) + u' '))
            << lines[i + 1].toStdString();
        EXPECT_TRUE(lines[i + 1].endsWith(QStringLiteral("ms")));
    }

    // The shell's first paint is logged once, timed from the process's
    // start, so never less than the boot that preceded it.
    ASSERT_TRUE(test::waitUntil([&] { return capture.contains(QStringLiteral("First frame in ")); }));
    // Forces another paint after the logged one; a line logged per paint would make the count
    // below 2.
    manager->root()->repaint();
    test::drainEvents();
    ASSERT_EQ(capture.count(QStringLiteral("First frame in ")), 1);
    // The prefix is cut off the front and the two letters of "ms" off the end, so "Boot complete
    // in 23ms" gives 23.
    const qint64 bootMs = lines[0].mid(QStringLiteral("Boot complete in ").size()).chopped(2).toLongLong();
    for (const LogMessage& m : capture.records()) {
        if (m.message.startsWith(QStringLiteral("First frame in "))) {
            bool ok = false;
            // toLongLong gives 0 for text that is not a number, so `ok` tells a real 0 from an
            // unreadable line.
            const qint64 frameMs = m.message.mid(QStringLiteral("First frame in ").size()).chopped(2).toLongLong(&ok);
            EXPECT_TRUE(ok) << m.message.toStdString();
            // Equality is allowed, since both figures are whole milliseconds.
            EXPECT_GE(frameMs, bootMs);
        }
    }
}

TEST_F(Runner, ABootFailureShowsTheFailureScreenWithoutRetry)
{
    test::LogCapture capture;
    BootSteps s = steps();
    // The unreachable co_return is what makes this lambda a coroutine. Without it the exception
    // would leave the call itself instead of travelling in the returned task.
    s.initDateFormatting = []() -> QCoro::Task<void> {
        throw std::runtime_error("date data missing");
        co_return;
    };
    auto app = runner(std::move(s));
    waitFor(app->run());

    auto* failed = qobject_cast<InitializationFailedApp*>(manager->root());
    ASSERT_NE(failed, nullptr);
    EXPECT_FALSE(failed->hasRetry());
    EXPECT_EQ(failed->errorText(), QStringLiteral("date data missing"));
    EXPECT_TRUE(window.isVisible()); // the first frame was released
    EXPECT_TRUE(capture.contains(QStringLiteral("Boot failed")));
    EXPECT_EQ(AppRunner::exitCode(), 1) << "the program ends in failure if the screen is closed";
    // The phase that threw is still recorded, while the one after it was not begun.
    EXPECT_TRUE(report.hasPhase(QStringLiteral("date-formatting")));
    EXPECT_FALSE(report.hasPhase(QStringLiteral("instance-lock")));
    EXPECT_TRUE(ran.isEmpty());
}

TEST_F(Runner, AThrowingEagerBuilderFailsTheDepsPhaseAndShowsTheFailureScreen)
{
    // The container's own filling on a temporary folder, on a platform with
    // no secure store: the e-invoicing status refresher is built eagerly,
    // and the key store it needs cannot be made without one.
    test::LogCapture capture;
    // The global plugin set is changed here, not the fixture's. It is put back right after the run
    // and before the first assertion, since a failing ASSERT returns from the test at once.
    const auto previous = PlatformPlugins::instance().secureStorage;
    PlatformPlugins::instance().secureStorage = nullptr;
    // The step below holds this locator by reference, so it is declared before the runner and
    // outlives it.
    ServiceLocator locator;
    BootSteps s = steps();
    s.initDependencies = [this, &locator]() -> QCoro::Task<void> {
        ran << QStringLiteral("deps");
        co_await InjectionContainer::init(locator, {dir.path(), dir.filePath(QStringLiteral("preferences.json"))});
    };
    auto app = runner(std::move(s));
    waitFor(app->run());
    PlatformPlugins::instance().secureStorage = previous;

    auto* failed = qobject_cast<InitializationFailedApp*>(manager->root());
    ASSERT_NE(failed, nullptr) << "the start did not end on the failure screen";
    EXPECT_FALSE(failed->hasRetry()) << "a boot failure is not retried";
    EXPECT_TRUE(failed->errorText().contains(QStringLiteral("no secure store"))) << failed->errorText().toStdString();
    EXPECT_TRUE(capture.contains(QStringLiteral("Boot failed")));
    EXPECT_EQ(AppRunner::exitCode(), 1);
    // The name is added before the container is filled, so "deps" appears although the step
    // failed; the absent "push" shows the boot went no further.
    EXPECT_EQ(ran, QStringList{QStringLiteral("deps")});
    EXPECT_TRUE(report.hasPhase(QStringLiteral("deps")));
    EXPECT_FALSE(report.hasPhase(QStringLiteral("update-check")));
    EXPECT_EQ(composeCalls, 0) << "nothing was composed over a container that did not fill";
    EXPECT_FALSE(locator.isRegistered<EgsStatusRefresher>());
    // Draining in TearDown would come after the local locator is destroyed, so the runner is ended
    // and the events are run here.
    app.reset();
    test::drainEvents();
}

TEST_F(Runner, ALaunchFailureOffersARetryThatBringsUpTheHome)
{
    test::LogCapture capture;
    // The launch and the first retry fail; the second retry makes the third call, which succeeds.
    failComposeTimes = 2;
    auto app = runner(steps());
    waitFor(app->run());

    auto* failed = qobject_cast<InitializationFailedApp*>(manager->root());
    ASSERT_NE(failed, nullptr);
    ASSERT_TRUE(failed->hasRetry());
    EXPECT_EQ(capture.count(QStringLiteral("Launch failed")), 1);
    EXPECT_EQ(AppRunner::exitCode(), 1);

    // The fault is still there: a new failure screen.
    failed->retryButton()->click();
    // The retry finishes some time after the click, so the test waits for the root to change. The
    // old pointer is only compared from here on, not followed.
    ASSERT_TRUE(test::waitUntil([&] { return manager->root() != failed; }));
    auto* again = qobject_cast<InitializationFailedApp*>(manager->root());
    ASSERT_NE(again, nullptr);
    test::drainEvents();

    // The fault is gone: the home.
    again->retryButton()->click();
    ASSERT_TRUE(test::waitUntil([&] { return qobject_cast<App*>(manager->root()) != nullptr; }));
    EXPECT_EQ(composeCalls, 3);
    // The 1 left by the failed launch is replaced, so an earlier failure does not decide how the
    // program ends.
    EXPECT_EQ(AppRunner::exitCode(), 0) << "a retry that brought up the home ends well";
    EXPECT_EQ(capture.count(QStringLiteral("Boot complete in ")), 1);
    // Boot ran once; push started once, with the home.
    EXPECT_EQ(ran, (QStringList{QStringLiteral("deps"), QStringLiteral("push")}));
}

TEST_F(Runner, TheFailureScreenSpeaksTheApplicationsLanguageAndLeavesTheRawErrorToTheLog)
{
    // What the screen says, its labels and the names a screen reader reads.
    const auto says = [](const QWidget* screen) {
        // Button captions are not read as such: a text counts if a label shows it or if it is some
        // widget's accessible name.
        QStringList texts;
        for (const QWidget* widget : screen->findChildren<QWidget*>()) {
            if (const auto* label = qobject_cast<const QLabel*>(widget)) {
                texts << label->text();
            }
            if (!widget->accessibleName().isEmpty()) {
                texts << widget->accessibleName();
            }
        }
        return texts;
    };
    // A shared_ptr runs its deleter even when it holds null, so this one puts English back however
    // the test is left, including by a failing ASSERT.
    const std::shared_ptr<void> english(nullptr, [](void*) { ApplicationScopes::setLocale(QLocale(QLocale::English)); });
    struct Case {
        QLocale::Language language;
        const char* headline;
        const char* message;
        const char* retry;
    };
    for (const Case& c : {Case{QLocale::English, "Initialization failed", "Something went wrong!", "Retry"},
                          Case{QLocale::Arabic, "تعذّر بدء التشغيل", "حدث خطأ ما !", "إعادة المحاولة"}}) {
        SCOPED_TRACE(c.headline);
        ApplicationScopes::setLocale(QLocale(c.language));
        test::LogCapture capture;
        // Both rounds share the fixture. Without this reset the Arabic round's first call would be
        // number 2, above the limit of 1, and would bring up the home instead of the failure
        // screen.
        composeCalls = 0;
        failComposeTimes = 1;
        auto app = runner(steps());
        waitFor(app->run());
        auto* failed = qobject_cast<InitializationFailedApp*>(manager->root());
        ASSERT_NE(failed, nullptr);
        const QStringList texts = says(failed);
        EXPECT_TRUE(texts.contains(QString::fromUtf8(c.headline))) << texts.join(u'|').toStdString();
        EXPECT_TRUE(texts.contains(QString::fromUtf8(c.message))) << texts.join(u'|').toStdString();
        EXPECT_TRUE(texts.contains(QString::fromUtf8(c.retry))) << texts.join(u'|').toStdString();
        EXPECT_EQ(failed->layoutDirection(), c.language == QLocale::Arabic ? Qt::RightToLeft : Qt::LeftToRight);
        for (const QString& text : texts) {
            EXPECT_FALSE(text.contains(QStringLiteral("compose failed")) || text.contains(QStringLiteral("#0 ")))
                << "the screen shows the raw error: " << text.toStdString();
        }
        // The log has what failed.
        EXPECT_TRUE(capture.contains(QStringLiteral("Launch failed")));
        // The runner ends and its queued work runs before the next round changes the locale.
        app.reset();
        test::drainEvents();
    }
}

TEST_F(Runner, ACopyWithoutTheLockShowsTheAlreadyOpenScreenAndStops)
{
    test::LogCapture capture;
    BootSteps s = steps();
    s.claimDatabase = []() -> QCoro::Task<bool> { co_return false; };
    // Arabic and dark differ from the fallback of English and light, so the checks below can pass
    // only if these settings reached the screen.
    s.readSecondCopySettings = [] {
        SecondCopyConfig config;
        config.locale = QLocale(QLocale::Arabic);
        config.themeMode = AppThemeMode::dark;
        return config;
    };
    auto app = runner(std::move(s));
    waitFor(app->run());

    auto* screen = qobject_cast<SecondCopyApp*>(manager->root());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->locale().language(), QLocale::Arabic);
    EXPECT_EQ(screen->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(screen->themeMode(), AppThemeMode::dark);
    EXPECT_TRUE(ran.isEmpty()); // no dependencies, so no database
    EXPECT_FALSE(report.hasPhase(QStringLiteral("deps")));
    EXPECT_EQ(capture.count(QStringLiteral("Boot complete in ")), 0);

    auto* quit = screen->findChild<AppActionButton*>(QStringLiteral("AppActionButton"));
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(quit->text(), QStringLiteral("خروج"));
    quit->click();
    // No events are run after the click, so the exit request is made within it, once and with code
    // 0.
    EXPECT_EQ(exits, std::vector<int>{0});
}

TEST_F(Runner, UnreadableStoredSettingsGiveLightModeInThePlatformLanguage)
{
    BootSteps s = steps();
    s.claimDatabase = []() -> QCoro::Task<bool> { co_return false; };
    // This step is a plain function, so it throws at the call. The return type is spelled out
    // because a body that only throws would be deduced as void.
    s.readSecondCopySettings = []() -> SecondCopyConfig { throw std::runtime_error("preferences unreadable"); };
    auto app = runner(std::move(s));
    waitFor(app->run());
    auto* screen = qobject_cast<SecondCopyApp*>(manager->root());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->themeMode(), AppThemeMode::light);
    // The mapping is called directly, since the locale of the machine running the test is not
    // known. French falls back to English, and Arabic is kept whatever the region.
    EXPECT_EQ(SecondCopyApp::computeDefaultLocale(QLocale(QLocale::French)).language(), QLocale::English);
    EXPECT_EQ(SecondCopyApp::computeDefaultLocale(QLocale(QLocale::Arabic, QLocale::SaudiArabia)).language(),
              QLocale::Arabic);
}

} // namespace
