// What widgets read from their context: language codes, scripts and message
// bars.

#include "ui/extensions/context_extension.h"
#include "ui/extensions/locale_script.h"
#include "ui/extensions/snack_bar_message.h"
#include "ui/layout/theme_builder.h"

#include "virtual_clock.h"
#include "wait_for.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

TEST(ContextExtensionTest, LanguageCodesAndScript)
{
    // The old codes "iw", "in" and "mo" become the current "he", "id" and "ro". Region parts are
    // cut at either "-" or "_", and upper case is lowered.
    EXPECT_EQ(LocaleScript::canonicalLanguageCode(QStringLiteral("iw")), QStringLiteral("he"));
    EXPECT_EQ(LocaleScript::canonicalLanguageCode(QStringLiteral("in")), QStringLiteral("id"));
    EXPECT_EQ(LocaleScript::canonicalLanguageCode(QStringLiteral("mo")), QStringLiteral("ro"));
    EXPECT_EQ(LocaleScript::canonicalLanguageCode(QStringLiteral("ar-SA")), QStringLiteral("ar"));
    EXPECT_EQ(LocaleScript::canonicalLanguageCode(QStringLiteral("EN_us")), QStringLiteral("en"));
    EXPECT_TRUE(LocaleScript::isArabicScript(QLocale(QLocale::Arabic, QLocale::SaudiArabia)));
    EXPECT_TRUE(LocaleScript::isArabicScript(QStringLiteral("ar")));
    // Persian and Urdu are written with Arabic letters and Hebrew runs right to left, yet none of
    // them counts: the test is for the language "ar" itself.
    for (const char* code : {"fa", "ur", "en", "he"}) {
        EXPECT_FALSE(LocaleScript::isArabicScript(QString::fromLatin1(code))) << code;
        EXPECT_FALSE(LocaleScript::isArabicScript(QLocale(QString::fromLatin1(code)))) << code;
    }
    EXPECT_EQ(LocaleScript::textDirection(QLocale(QLocale::Arabic)), Qt::RightToLeft);

    QWidget hebrew;
    // Installed under the old code and read back below under the new one, so widgets need to
    // compare against "he" alone.
    LocaleScope::install(&hebrew, QLocale(QStringLiteral("iw")));
    EXPECT_EQ(locale(&hebrew), QStringLiteral("he"));
    EXPECT_FALSE(isAr(&hebrew));
}

// The clock is declared first, so it exists before any widget and outlives them all. The page is a
// child of the window, which deletes it.
struct MessageBars : ::testing::Test {
    test::VirtualClock clock;
    QWidget window;
    QWidget* page = new QWidget(&window);
    void SetUp() override
    {
        window.resize(800, 600);
        page->setGeometry(0, 0, 800, 600);
        const FontChoice font = FontChoice::forScript(false);
        // Installed on the window and read from the page: lookups walk up the parents, so the page
        // needs no theme of its own.
        ThemeScope::install(&window, getLightTheme(schemeLight(), DensityPreference::comfortable, font.family,
                                                   font.fallback, InputKind::pointer, false, WindowSize::large));
        window.show();
    }
};

TEST_F(MessageBars, ErrorAndNormalColours)
{
    const ColorScheme s = colorScheme(page);
    const SnackBarSpec error = snackBarSpecFor(page, {}, QStringLiteral("Failed"), true);
    // The error bar is the scheme's error colour at 80 % opacity, while its text keeps the full
    // colour.
    EXPECT_EQ(error.background, withAlpha(s.error, 0.8));
    EXPECT_EQ(error.content, s.onError);
    const SnackBarSpec normal = snackBarSpecFor(page, {}, QStringLiteral("Saved"), false);
    EXPECT_EQ(normal.background, s.inverseSurface);
    EXPECT_EQ(normal.content, s.onPrimary);
    EXPECT_EQ(normal.style.size, textTheme(page).titleSmall().size);
}

TEST_F(MessageBars, ABarLeavesByItselfAfterFourSecondsAndALongMessageShrinks)
{
    const QString longText = QString(QStringLiteral("A very long message that cannot fit ")).repeated(3);
    showSnackBarMessage(page, {}, longText);
    // A guarded pointer turns null when the bar is deleted, so the last check of this test proves
    // deletion and not mere hiding.
    QPointer<SnackBar> bar = window.findChild<SnackBar*>();
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->geometry().left(), 16);
    // The bar stands 16 px above the window's lower edge. QRect::bottom() names the last row
    // inside the rectangle, hence the further 1: 600 - 16 - 1 = 583.
    EXPECT_EQ(bar->geometry().bottom(), 600 - 16 - 1);
    // The message shrinks to one line instead of being clipped.
    EXPECT_LT(bar->messageLabel()->font().pixelSize(), textTheme(page).titleSmall().font().pixelSize());
    // Measured with the font the label ended up with, so this shows that the reduced size really
    // fits and not merely that it is smaller.
    EXPECT_LE(QFontMetrics(bar->messageLabel()->font()).horizontalAdvance(longText), bar->messageLabel()->width());
    // One millisecond short of the four seconds; the single step that follows reaches exactly
    // 4000.
    clock.advance(std::chrono::milliseconds(3999));
    EXPECT_TRUE(bar && bar->isVisible());
    clock.advance(std::chrono::milliseconds(1));
    test::drainEvents();
    EXPECT_FALSE(bar);
}

TEST_F(MessageBars, BarsQueueOneAtATimeAndClearingEmptiesTheStack)
{
    showSnackBarMessage(page, {}, QStringLiteral("first"));
    showSnackBarMessage(page, {}, QStringLiteral("second"));
    showSnackBarMessage(page, {}, QStringLiteral("third"));
    auto* host = InheritedScope::nearest<MessageHost>(page);
    ASSERT_NE(host, nullptr);
    ASSERT_TRUE(host->current());
    EXPECT_EQ(host->current()->bar().message, QStringLiteral("first"));
    // Of three messages one is showing, so two wait. The shown bar is not part of the count.
    EXPECT_EQ(host->queued(), 2);
    clock.advance(std::chrono::milliseconds(4000));
    // Lets the first bar finish leaving, so that the next message can take its place.
    test::drainEvents();
    ASSERT_TRUE(host->current());
    EXPECT_EQ(host->current()->bar().message, QStringLiteral("second"));
    // Takes away the bar on show, "second", as well as the still waiting "third".
    clearSnackBarStack(page);
    test::drainEvents();
    EXPECT_FALSE(host->current());
    EXPECT_EQ(host->queued(), 0);
}

TEST_F(MessageBars, ClosingTheKeyboardTakesTheFocus)
{
    auto* field = new QLineEdit(page);
    field->show();
    field->setFocus();
    // A widget reports hasFocus() only while its window is active, so without this the check below
    // would hold even if closeKeyboard() did nothing.
    QApplication::setActiveWindow(&window);
    closeKeyboard();
    EXPECT_FALSE(field->hasFocus());
    closeKeyboard(); // nothing focused: nothing happens
}

TEST_F(MessageBars, ANearerHostTakesTheMessage)
{
    // Notes the text instead of creating a bar, so the test can tell which host was asked.
    struct RecordingHost : MessageHost {
        explicit RecordingHost(QWidget* host) : MessageHost(host) {}
        QStringList shown;
        void show(const SnackBarSpec& bar) override { shown << bar.message; }
    };
    // Sits on the page, between the field and the window. The lookup starts at the field and goes
    // up, so it meets this host first.
    auto* host = new RecordingHost(page);
    auto* field = new QWidget(page);
    showSnackBarMessage(field, {}, QStringLiteral("Copied"));
    EXPECT_EQ(host->shown, QStringList{QStringLiteral("Copied")});
    // The outer window must not show the message a second time.
    EXPECT_EQ(window.findChild<SnackBar*>(), nullptr);
}

} // namespace
} // namespace zarvo
