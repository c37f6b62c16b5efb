// The in-app keyboard: the shift key's timing, layer switches, typing into
// the focused input (a modal's too) by input-method commits, one haptic per
// key, the scale that survives a restart, and a replaced keyboard.

#include "app_setup/onscreen_keyboard_scale.h"
#include "core/cache/preferences_dao.h"
#include "core/cache/preferences_store.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/keyboard_window_fixture.h"
#include "ui/widgets/onscreen_keyboard.h"
#include "core/platform/haptics.h"
#include "core/platform/platform_plugins.h"
#include "support/scanner_fakes.h"
#include "support/virtual_clock.h"
#include "support/wait_for.h"

#include <QApplication>
#include <QBoxLayout>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <string>

namespace zarvo {
namespace {

// Runs on the window, input, keyboard and clock of KeyboardWindowTest, with a haptics plugin that
// records instead of vibrating. The plugin slot is global, so the earlier plugin is kept and put
// back.
struct KeyboardFixture : test::KeyboardWindowTest {
    std::shared_ptr<test::RecordingHaptics> haptic = std::make_shared<test::RecordingHaptics>();
    // Read when the fixture is constructed, which gtest does before SetUp, so it still holds the
    // plugin that SetUp is about to replace.
    std::shared_ptr<HapticsPlugin> previousHaptics = PlatformPlugins::instance().haptics;
    // Counts the recorded entries that contain "selection@"; other kinds of haptic in the same
    // list do not add to the number.
    int clicks() const { return int(haptic->impacts.filter(QStringLiteral("selection@")).size()); }
    void SetUp() override
    {
        // The recorder goes in before the base set-up, so whatever that set-up builds already
        // meets it. TearDown mirrors this: the base is taken down first and the old plugin returns
        // last.
        PlatformPlugins::instance().haptics = haptic;
        KeyboardWindowTest::SetUp();
    }
    void TearDown() override
    {
        KeyboardWindowTest::TearDown();
        PlatformPlugins::instance().haptics = previousHaptics;
    }
    // Sends a real mouse click to the middle of the key, then drains the events so that the typed
    // text and any layer change have landed. The key must be on the layer now showing. A missing
    // key fails the test, but the ASSERT leaves only this helper and the caller runs on.
    void tap(const QString& key)
    {
        const QRect r = keyboard->keyRect(key);
        ASSERT_TRUE(r.isValid()) << key.toStdString() << " on " << keyboard->layer().toStdString();
        QTest::mouseClick(keyboard, Qt::LeftButton, {}, r.center());
        test::drainEvents();
    }
};

TEST(OnscreenKeyboardShiftTest, TwoTapsWithin350msLockShift)
{
    auto& state = OnscreenKeyboardState::instance();
    struct Case {
        qint64 gap;
        OnscreenShiftState after;
        const char* layer;
    };
    // Tap times are in microseconds and the limit itself is outside the window: a second tap at
    // 1'349'999 locks, one at 1'350'000 turns shift off and returns to the plain layer.
    const Case cases[] = {
        {349'999, OnscreenShiftState::locked, "english_shift"},
        {350'000, OnscreenShiftState::off, "english"},
    };
    for (const Case& c : cases) {
        // The state is one shared instance, so a shift or tap time left by the previous case would
        // otherwise count towards this one.
        state.resetForTests();
        EXPECT_EQ(state.shiftTap(QStringLiteral("english"), 1'000'000), QStringLiteral("english_shift"));
        EXPECT_EQ(state.shift(), OnscreenShiftState::oneShot);
        EXPECT_EQ(state.shiftTap(QStringLiteral("english_shift"), 1'000'000 + c.gap), QString::fromUtf8(c.layer));
        EXPECT_EQ(state.shift(), c.after) << c.gap;
    }
    // A further quick tap keeps the lock; only a pause turns it off.
    state.resetForTests();
    state.shiftTap(QStringLiteral("english"), 0);
    state.shiftTap(QStringLiteral("english_shift"), 300'000);
    // This tap is 600 ms after the first but only 300 ms after the second, and the lock holds: the
    // gap runs from the latest tap. The next one comes 600 ms later and releases it.
    state.shiftTap(QStringLiteral("english_shift"), 600'000);
    EXPECT_EQ(state.shift(), OnscreenShiftState::locked);
    state.shiftTap(QStringLiteral("english_shift"), 1'200'000);
    EXPECT_EQ(state.shift(), OnscreenShiftState::off);
    EXPECT_EQ(toString(OnscreenShiftState::oneShot), QStringLiteral("OnscreenShiftState.oneShot"));
}

TEST(OnscreenKeyboardShiftTest, ScaleWidthAndModes)
{
    auto& state = OnscreenKeyboardState::instance();
    state.resetForTests();
    std::vector<double> steps;
    for (int i = 0; i < 5; ++i) {
        state.resize(-0.1);
        steps.push_back(state.scale());
    }
    // The fifth step stays at 0.6, the lower bound. The comparison is exact, and plain subtraction
    // would miss it: 0.8 - 0.1 gives 0.7000000000000001 in doubles, so the scale has to be brought
    // back to clean tenths.
    EXPECT_EQ(steps, (std::vector<double>{0.9, 0.8, 0.7, 0.6, 0.6}));
    EXPECT_DOUBLE_EQ(onscreenKeyboardWidth(1200, 0.8), 672);
    // The window's width counts as well as the scale: 1200 wide at 0.8 is still taller (304) than
    // 600 wide at full scale (280).
    EXPECT_DOUBLE_EQ(estimatedOnscreenKeyboardHeight(1200, 0.8), 304);
    EXPECT_DOUBLE_EQ(estimatedOnscreenKeyboardHeight(600, 1.0), 280);
    EXPECT_EQ(onscreenKeyboardModeFor(QLocale(QLocale::Arabic, QLocale::SaudiArabia)), QStringLiteral("arabic"));
    // A language without a layout of its own falls back to English.
    EXPECT_EQ(onscreenKeyboardModeFor(QLocale(QLocale::French)), QStringLiteral("english"));
    EXPECT_EQ(bilingualKeyboardLayout().size(), 7);
    // Leaves the shared state at its default, or a later test would start from 0.6.
    state.resetForTests();
}

TEST(OnscreenKeyboardFaceTest, TheShiftKeyShowsItsWordWholeOrItsIconAlone)
{
    struct Case {
        const char* layer;
        OnscreenShiftState shift;
        int width;
        bool wordShown;
    };
    // No single window width decides: at 400 the unlocked English key still has room for its word,
    // while the locked Arabic one drops to the icon.
    const Case cases[] = {
        {"english", OnscreenShiftState::off, 1000, true},
        {"english_shift", OnscreenShiftState::oneShot, 1000, true},
        {"english_shift", OnscreenShiftState::locked, 1000, true},
        {"arabic_shift", OnscreenShiftState::locked, 1000, true},
        // Two keyboards side by side in a compact window: the word cannot fit.
        {"english", OnscreenShiftState::off, 220, false},
        {"english_shift", OnscreenShiftState::oneShot, 220, false},
        {"arabic_shift", OnscreenShiftState::locked, 220, false},
        {"english_shift", OnscreenShiftState::oneShot, 480, true},
        {"arabic", OnscreenShiftState::off, 480, true},
        {"english", OnscreenShiftState::off, 400, true},
        {"arabic_shift", OnscreenShiftState::locked, 400, false},
    };
    for (const Case& c : cases) {
        std::unique_ptr<OnscreenKeyboard> keyboard(OnscreenKeyboard::preview(QString::fromUtf8(c.layer), nullptr, c.shift));
        // The key rectangles follow from the widget's size, so it is set before any is read; the
        // keyboard is never shown.
        keyboard->resize(c.width, 240);
        const QRectF key = keyboard->keyRect(QStringLiteral("shift_layer"));
        const std::string what = std::string(c.layer) + " at " + std::to_string(c.width);
        ASSERT_TRUE(key.isValid()) << what;
        const OnscreenKeyboard::ShiftFace face = keyboard->shiftFace(key);
        EXPECT_EQ(!face.text.isEmpty(), c.wordShown) << what << ", key " << key.width() << " wide";
        EXPECT_TRUE(key.contains(face.icon)) << what;
        // An empty text means the icon stands alone. It must then sit in the middle of the key,
        // and the checks on the word below do not apply.
        if (face.text.isEmpty()) {
            EXPECT_NEAR(face.icon.center().x(), key.center().x(), 0.5) << what;
            continue;
        }
        EXPECT_EQ(face.text, c.shift == OnscreenShiftState::locked ? QStringLiteral("CAPS") : QStringLiteral("shift"));
        // Measured with the font that draws it, on the keyboard itself.
        EXPECT_GE(face.word.width(), QFontMetricsF(face.font, keyboard.get()).horizontalAdvance(face.text)) << what;
        // Centred, and clear of the key's edges by the inset (10), or 4 on a narrow key.
        const double inset = key.width() >= 16 + 4 + face.word.width() + 20 ? 10 : 4;
        // For a word 40 wide the larger inset needs a key of 16 + 4 + 40 + 20 = 80; at 79 the
        // inset is 4. Word and icon are judged as one united box.
        EXPECT_TRUE(key.adjusted(inset, 0, -inset, 0).contains(face.word.united(face.icon))) << what;
        EXPECT_NEAR(face.word.united(face.icon).center().x(), key.center().x(), 0.5) << what;
        // The size is the same on wide and narrow keys: a word that does not fit is left out, not
        // shrunk.
        EXPECT_EQ(face.font.pixelSize(), 11);
    }
}

// The word follows the locale installed on the keyboard and not the layer's script, so an Arabic
// layer under an English locale still reads "shift".
TEST(OnscreenKeyboardShiftFace, TheShiftWordIsTheWindowsLanguagesOnEveryLayer)
{
    struct Case {
        const char* layer;
        OnscreenShiftState shift;
        const char* en;
        const char* ar;
    };
    const Case cases[] = {
        {"english", OnscreenShiftState::off, "shift", "تبديل"},
        {"english_shift", OnscreenShiftState::oneShot, "shift", "تبديل"},
        {"english_shift", OnscreenShiftState::locked, "CAPS", "تثبيت"},
        {"arabic", OnscreenShiftState::off, "shift", "تبديل"},
        {"arabic_shift", OnscreenShiftState::locked, "CAPS", "تثبيت"},
    };
    for (const bool arabic : {false, true}) {
        for (const Case& c : cases) {
            std::unique_ptr<OnscreenKeyboard> keyboard(OnscreenKeyboard::preview(QString::fromUtf8(c.layer), nullptr, c.shift));
            LocaleScope::install(keyboard.get(), QLocale(arabic ? QLocale::Arabic : QLocale::English));
            // Wide enough for the word in each case; on a narrow key the text would be empty and
            // the language could not be compared.
            keyboard->resize(1000, 240);
            const OnscreenKeyboard::ShiftFace face = keyboard->shiftFace(keyboard->keyRect(QStringLiteral("shift_layer")));
            EXPECT_EQ(face.text, QString::fromUtf8(arabic ? c.ar : c.en)) << c.layer << (arabic ? " in Arabic" : " in English");
        }
    }
}

TEST_F(KeyboardFixture, FocusShowsItAndKeysTypeIntoTheFocusedInput)
{
    EXPECT_TRUE(keyboard->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), input);
    tap(QStringLiteral("shift_layer"));
    EXPECT_EQ(keyboard->layer(), QStringLiteral("english_shift"));
    tap(QStringLiteral("H"));
    EXPECT_EQ(keyboard->layer(), QStringLiteral("english")); // the one-shot ended
    tap(QStringLiteral("i"));
    EXPECT_EQ(input->text(), QStringLiteral("Hi"));
    EXPECT_EQ(QApplication::focusWidget(), input); // keys never take the focus
    // Shift, H and i: the shift key gives its haptic like the letters do.
    EXPECT_EQ(clicks(), 3);

    // Backspace keeps a one-shot shift; the space bar ends it.
    clock.advance(std::chrono::seconds(1));
    // The second that has just passed puts this tap outside the 350 ms window of the first shift
    // tap, so it starts a new one-shot and cannot count as the second half of a double tap.
    tap(QStringLiteral("shift_layer"));
    tap(QStringLiteral("backspace"));
    EXPECT_EQ(keyboard->layer(), QStringLiteral("english_shift"));
    tap(QStringLiteral(" "));
    EXPECT_EQ(keyboard->layer(), QStringLiteral("english"));
    // Backspace took the "i" from "Hi", then the space was added.
    EXPECT_EQ(input->text(), QStringLiteral("H "));

    // "?123" while locked shows the symbols with shift off.
    auto& state = OnscreenKeyboardState::instance();
    state.shiftTap(QStringLiteral("english"), 0);
    state.shiftTap(QStringLiteral("english_shift"), 100);
    // The two taps above went straight to the state, 100 microseconds apart, and not through the
    // key, so the keyboard is told separately which layer to show.
    keyboard->showLayer(state.activeMode());
    ASSERT_EQ(state.shift(), OnscreenShiftState::locked);
    tap(QStringLiteral("mode_symbols"));
    EXPECT_EQ(keyboard->layer(), QStringLiteral("symbols"));
    EXPECT_EQ(state.shift(), OnscreenShiftState::off);

    // Arabic, with the ligature key of the shifted layer.
    input->clear();
    // Back to English first, then on to Arabic: a tap only works on a key of the current layer.
    tap(QStringLiteral("mode_english"));
    tap(QStringLiteral("mode_arabic"));
    tap(QStringLiteral("ل"));
    tap(QStringLiteral("ا"));
    EXPECT_EQ(input->text(), QStringLiteral("لا"));

    input->clearFocus();
    test::drainEvents();
    EXPECT_FALSE(keyboard->isVisible());
}

TEST_F(KeyboardFixture, DigitsRespectTheValidatorAndReachAModalsInput)
{
    input->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), input));
    input->setInputMethodHints(Qt::ImhDigitsOnly);
    // The layer is picked when an input gains focus. This one already had it when its hints
    // changed, so it is left and entered again.
    input->clearFocus();
    input->setFocus();
    test::drainEvents();
    EXPECT_EQ(keyboard->layer(), QStringLiteral("numeric"));
    tap(QStringLiteral("4"));
    tap(QStringLiteral("2"));
    OnscreenKey letter;
    letter.primary = QStringLiteral("x");
    // Handed directly to the keyboard, since tap needs the key to be on the showing layer. The
    // validator allows digits only, so the "x" is refused and "42" stays.
    keyboard->press(letter);
    EXPECT_EQ(input->text(), QStringLiteral("42"));

    auto* content = new QWidget;
    auto* modalInput = new QLineEdit(content);
    (new QVBoxLayout(content))->addWidget(modalInput);
    AppModal::openDialog(&window, content);
    test::drainEvents();
    // Keys go to whichever input has the focus, so the tap below proves something only once the
    // modal's input has taken it from the window's.
    ASSERT_EQ(QApplication::focusWidget(), modalInput);
    EXPECT_TRUE(keyboard->isVisible());
    tap(QStringLiteral("7"));
    EXPECT_EQ(modalInput->text(), QStringLiteral("7"));
}

TEST_F(KeyboardFixture, AReplacedKeyboardHandlesNoKeyTwice)
{
    OnscreenKeyboard* replacement = OnscreenKeyboard::install(&window);
    // tap works through this pointer, so it must move to the new keyboard before the next key.
    keyboard = replacement;
    input->clearFocus();
    input->setFocus();
    test::drainEvents();
    // Clears what was recorded so far, so the count below covers the one tap. A former keyboard
    // still listening would show up as "aa" or as two clicks.
    haptic->impacts.clear();
    tap(QStringLiteral("a"));
    EXPECT_EQ(input->text(), QStringLiteral("a"));
    EXPECT_EQ(clicks(), 1);
    EXPECT_EQ(window.findChildren<OnscreenKeyboard*>().size(), 1);
}

TEST(OnscreenKeyboardScaleTest, TheScaleSurvivesARestart)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("preferences.json"));
    auto& state = OnscreenKeyboardState::instance();
    state.resetForTests();
    {
        auto prefs = std::make_shared<PreferencesDao>(test::waitFor(PreferencesStore::open(file)));
        bindOnscreenKeyboardScale(prefs);
        state.resize(-0.1);
        state.resize(-0.1);
        // resize gives nothing to wait on, so the test polls until the entry reads 0.8 before this
        // block drops its preferences.
        ASSERT_TRUE(test::waitUntil([&] { return prefs->doubleEntry().read() == 0.8; }));
    }
    // Back to 1.0, so the 0.8 found after binding can only have come from the reopened file.
    state.resetForTests();
    auto prefs = std::make_shared<PreferencesDao>(test::waitFor(PreferencesStore::open(file)));
    bindOnscreenKeyboardScale(prefs);
    EXPECT_DOUBLE_EQ(state.scale(), 0.8);
    // A stored value above the range is not taken over: 1.5 ends as 1.0. The state is reset and
    // bound again because binding is what reads the entry.
    test::waitFor(prefs->doubleEntry().set(1.5));
    state.resetForTests();
    bindOnscreenKeyboardScale(prefs);
    EXPECT_DOUBLE_EQ(state.scale(), 1.0);
    state.resetForTests();
}

TEST(OnscreenKeyboardScaleTest, AStoredScaleThatIsNotANumberLeavesTheDefault)
{
    QTemporaryDir dir;
    auto& state = OnscreenKeyboardState::instance();
    auto prefs = std::make_shared<PreferencesDao>(
        test::waitFor(PreferencesStore::open(dir.filePath(QStringLiteral("preferences.json")))));
    // A range check alone does not cover these: NaN compares false with every bound, and taking
    // 0.1 from NaN or an infinity leaves it unchanged, so later steps could never bring the scale
    // back.
    for (const double stored : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(stored);
        state.resetForTests();
        // Waits for the write to finish, so that binding meets the stored value and not an empty
        // entry.
        test::waitFor(prefs->doubleEntry(QStringLiteral("keyboard.scale")).set(stored));
        bindOnscreenKeyboardScale(prefs);
        EXPECT_DOUBLE_EQ(state.scale(), 1.0);
        // And the steps from there stay numbers.
        state.resize(-0.1);
        EXPECT_DOUBLE_EQ(state.scale(), 0.9);
    }
    state.resetForTests();
}

} // namespace
} // namespace zarvo
