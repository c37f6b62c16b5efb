// Scan feedback over recording haptics and audio plug-ins, and the scanner
// preferences in a real preferences file.

#include "scanner_fakes.h"
#include "test_dirs.h"
#include "virtual_clock.h"
#include "wait_for.h"

#include "core/cache/preferences_store.h"
#include "core/platform/platform_plugins.h"
#include "core/scanner/scan_feedback.h"
#include "core/scanner/scanner_prefs.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace zarvo {
namespace {

// The two fake plug-ins are shared by the whole suite, while each test gets a new clock. Tests
// therefore start at the same time but see the same audio plug-in, and the player already made for
// it.
class Feedback : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        PlatformPlugins::instance().audioPlayer = audio();
        PlatformPlugins::instance().haptics = haptics();
    }
    static void TearDownTestSuite()
    {
        // The registry is a single instance for the process, so the fakes are taken out before
        // other suites run.
        PlatformPlugins::instance().audioPlayer.reset();
        PlatformPlugins::instance().haptics.reset();
    }
    void SetUp() override
    {
        // Clears only the recorded events. The count of created players carries on from test to
        // test.
        audio()->events.clear();
        haptics()->impacts.clear();
    }
    static std::shared_ptr<test::FakeAudioPlayerPlugin> audio()
    {
        // Created on the first call and then kept, so the set-up and the tests all refer to the
        // same object.
        static auto plugin = std::make_shared<test::FakeAudioPlayerPlugin>();
        return plugin;
    }
    static std::shared_ptr<test::RecordingHaptics> haptics()
    {
        static auto plugin = std::make_shared<test::RecordingHaptics>();
        return plugin;
    }
    test::VirtualClock clock{QDateTime(QDate(2026, 1, 1), QTime(9, 0), Qt::UTC)};
};

TEST_F(Feedback, NothingWhenBothSwitchesAreOff)
{
    ScanFeedback::success(false, false);
    ScanFeedback::error(false);
    clock.advance(1s);
    EXPECT_TRUE(audio()->events.isEmpty());
    EXPECT_TRUE(haptics()->impacts.isEmpty());
}

TEST_F(Feedback, EachSuccessRestartsTheBeepOnceTheStopHasCompleted)
{
    // Monotonic time starts at 1000 ms.
    ScanFeedback::success(true, true);
    // The second success comes 50 ms after the first. Each one stops the player, waits the 5 ms
    // the fake needs to report it stopped, and only then plays: 1000 and 1005, then 1050 and 1055.
    clock.advance(50ms);
    ScanFeedback::success(false, true);
    clock.advance(1s);
    const QString beep = QStringLiteral("play alerts/scan_beep.wav");
    EXPECT_EQ(audio()->events, (QStringList{QStringLiteral("stop@1000"), QStringLiteral("stopped@1005"),
                                            beep + QStringLiteral("@1005"), QStringLiteral("stop@1050"),
                                            QStringLiteral("stopped@1055"), beep + QStringLiteral("@1055")}));
    // The first argument switches vibration and the second sound, so only the first call gives an
    // impact.
    EXPECT_EQ(haptics()->impacts, QStringList{QStringLiteral("medium@1000")});
    // The count is never cleared, so it also covers the tests that ran before this one.
    EXPECT_EQ(audio()->playersCreated, 1) << "one player for every scan sound";
}

TEST_F(Feedback, AnErrorIsTwoHeavyImpacts120msApartAndNoSound)
{
    ScanFeedback::error(true);
    // Runs far beyond the second impact at 1120, so a third one would be recorded too.
    clock.advance(1s);
    EXPECT_EQ(haptics()->impacts, (QStringList{QStringLiteral("heavy@1000"), QStringLiteral("heavy@1120")}));
    EXPECT_TRUE(audio()->events.isEmpty());
}

TEST_F(Feedback, AnotherAudioPlugInPutInPlaceGetsItsOwnPlayer)
{
    // Makes sure the feedback already has a player from the first plug-in before that plug-in is
    // replaced.
    ScanFeedback::success(false, true);
    {
        // A set-up that replaces the plug-in and lets the old one go.
        auto replacement = std::make_shared<test::FakeAudioPlayerPlugin>();
        PlatformPlugins::instance().audioPlayer = replacement;
        // The clock has not moved yet, so this stop is asked for at 1000 and the beep is due at
        // 1005.
        ScanFeedback::success(false, true);
        clock.advance(1s);
        EXPECT_EQ(replacement->playersCreated, 1);
        EXPECT_TRUE(replacement->events.contains(QStringLiteral("play alerts/scan_beep.wav@1005")))
            << replacement->events.join(u',').toStdString();
        // Puts the shared plug-in back while the replacement is still alive; later tests in the
        // suite rely on finding it registered.
        PlatformPlugins::instance().audioPlayer = audio();
    }
    // Drops what the first call at the top recorded, so that the check below can be met only by
    // the last call.
    audio()->events.clear();
    ScanFeedback::success(false, true);
    clock.advance(1s);
    EXPECT_FALSE(audio()->events.isEmpty()) << "the first plug-in plays again once it is back";
}

// The inner block writes and then releases its store and preferences. The part after it opens the
// same path again, so its values have to come from the file.
TEST(ScannerPrefsStore, KeysPerPrefixSurviveReopeningAndReportForeignTypes)
{
    test::TempDir dir;
    const QString path = dir.filePath(QStringLiteral("preferences.json"));
    {
        auto dao = std::make_shared<PreferencesDao>(test::waitFor(PreferencesStore::open(path)));
        ScannerPrefs pos(dao, QStringLiteral("pos_scanner"));
        ScannerPrefs employee(dao, QStringLiteral("emp_scanner"));
        // A fresh device: every switch absent.
        for (ScannerPrefs* prefs : {&pos, &employee}) {
            EXPECT_FALSE(prefs->continuous().read().has_value());
            EXPECT_FALSE(prefs->sound().read().has_value());
            EXPECT_FALSE(prefs->haptics().read().has_value());
        }
        EXPECT_TRUE(test::waitFor(pos.continuous().set(false)));
        EXPECT_TRUE(test::waitFor(employee.sound().set(true)));
        EXPECT_EQ(pos.continuous().key(), QStringLiteral("pos_scanner.continuous"));
        EXPECT_EQ(&pos.continuous(), &pos.continuous()) << "made once, then kept";
        // Goes straight to the store, because the typed switch accepts only a bool and could not
        // put a text under this key.
        EXPECT_TRUE(test::waitFor(dao->store()->set(QStringLiteral("emp_scanner.haptics"),
                                                    PreferencesStore::Value(QStringLiteral("yes")))));
    }
    auto dao = std::make_shared<PreferencesDao>(test::waitFor(PreferencesStore::open(path)));
    // The keys are expected in alphabetical order, not in the order they were written, which was
    // continuous, sound, haptics.
    EXPECT_EQ(dao->store()->keys(), (QStringList{QStringLiteral("emp_scanner.haptics"), QStringLiteral("emp_scanner.sound"),
                                                 QStringLiteral("pos_scanner.continuous")}));
    ScannerPrefs pos(dao, QStringLiteral("pos_scanner"));
    ScannerPrefs employee(dao, QStringLiteral("emp_scanner"));
    // A stored false must come back as false and not as an absent value, since callers choose a
    // default with value_or.
    EXPECT_EQ(pos.continuous().read(), std::optional<bool>(false));
    EXPECT_FALSE(employee.continuous().read().has_value()) << "the other feature's key is untouched";
    EXPECT_EQ(employee.sound().read(), std::optional<bool>(true));
    // A value of the wrong type has to throw rather than read as absent. FAIL is reached only if
    // nothing is thrown, and another exception type would escape the catch and fail the test.
    try {
        (void)employee.haptics().read();
        FAIL() << "a text under a switch's key must not read as a bool";
    } catch (const PreferencesTypeError& error) {
        EXPECT_STREQ(error.what(), "The value of emp_scanner.haptics is not of type bool");
    }
}

} // namespace
} // namespace zarvo
