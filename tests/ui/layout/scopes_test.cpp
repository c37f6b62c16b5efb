// Scopes: the nearest theme, locale and density above a widget, the
// application's as fallback, and re-rendering when a scope changes.

#include "core/constant/app_localizations.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/mirroring.h"
#include "ui/layout/page_color_scope.h"
#include "ui/layout/scopes.h"
#include "ui/layout/theme_builder.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

// Counts the scope changes a widget receives.
class Probe : public QWidget {
public:
    using QWidget::QWidget;
    int changes = 0;
    // Holds the kinds of the latest event alone, as bits to test with `&`; an earlier event's
    // kinds are overwritten, not added. It stays 0 until a first event arrives.
    int lastKinds = 0;

protected:
    bool event(QEvent* e) override
    {
        // The type check has to come first: the cast below is unchecked and holds just for this
        // event type. The event then still goes on to QWidget, so counting it does not swallow it.
        if (e->type() == ScopeChangedEvent::eventType()) {
            ++changes;
            lastKinds = static_cast<ScopeChangedEvent*>(e)->kinds();
        }
        return QWidget::event(e);
    }
};

// Brightness goes in twice, once to pick the colour scheme and once as buildTheme's last argument,
// and the two must agree. `arabic` likewise drives both the font choice and the theme's own flag.
ThemePtr themeFor(Brightness b, bool arabic = false)
{
    const FontChoice font = FontChoice::forScript(arabic);
    return buildTheme({b == Brightness::dark ? schemeDark() : schemeLight(), DensityPreference::comfortable,
                       font.family, font.fallback, InputKind::pointer, arabic, WindowSize::large},
                      b);
}

// Leaves the application scopes as it found them.
struct RestoreApplicationScopes {
    // The initialisers read the application's values at construction, so a test must declare this
    // object before its first call to an ApplicationScopes setter.
    ThemePtr theme = ApplicationScopes::theme();
    QLocale locale = ApplicationScopes::locale();
    // Restoring in the destructor also covers a test that ends early, through a fatal assertion or
    // an exception.
    ~RestoreApplicationScopes()
    {
        ApplicationScopes::setTheme(theme);
        ApplicationScopes::setLocale(locale);
    }
};

TEST(ScopesTest, ArabicSwitchesTheApplicationAndAScopedSubtreeToRightToLeftAndBack)
{
    // Declared before the page, so it is destroyed after it: the old theme and locale come back
    // once the test's widgets are gone.
    RestoreApplicationScopes restore;
    QWidget page;
    auto* plain = new QLabel(QStringLiteral("plain"), &page);
    auto* preview = new QWidget(&page);
    auto* inPreview = new Probe(preview);

    ApplicationScopes::setLocale(QLocale(QLocale::Arabic));
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::RightToLeft);
    EXPECT_TRUE(plain->isRightToLeft());
    EXPECT_TRUE(isAr(plain));
    EXPECT_EQ(loc(plain).localeName(), QStringLiteral("ar"));

    // An English preview inside the Arabic page.
    LocaleScope::install(preview, QLocale(QLocale::English));
    // The probe existed before the scope was installed, so installing has to reach descendants
    // already in place as well as later ones.
    EXPECT_FALSE(inPreview->isRightToLeft());
    EXPECT_FALSE(isAr(inPreview));
    EXPECT_EQ(locale(inPreview), QStringLiteral("en"));
    EXPECT_TRUE(isAr(plain));

    // The subtree switches to Arabic and back on its own.
    const int before = inPreview->changes;
    LocaleScope::on(preview)->setLocale(QLocale(QLocale::Arabic, QLocale::SaudiArabia));
    EXPECT_TRUE(inPreview->isRightToLeft());
    EXPECT_TRUE(isAr(inPreview));
    // A language switch that also flips the direction must arrive as one event, not one for each
    // effect.
    EXPECT_EQ(inPreview->changes, before + 1);
    EXPECT_TRUE(inPreview->lastKinds & ScopeChangedEvent::locale);
    // Stock widgets under Arabic keep the Western digits.
    EXPECT_EQ(inPreview->locale().toString(1234), QStringLiteral("1,234"));
    LocaleScope::on(preview)->setLocale(QLocale(QLocale::English));
    EXPECT_FALSE(inPreview->isRightToLeft());

    ApplicationScopes::setLocale(QLocale(QLocale::English));
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    EXPECT_FALSE(plain->isRightToLeft());
    EXPECT_FALSE(isAr(plain));
}

TEST(ScopesTest, ADarkSubtreeInsideALightPageAndReRenderOnChange)
{
    RestoreApplicationScopes restore;
    ApplicationScopes::setTheme(themeFor(Brightness::light));
    QWidget page;
    auto* preview = new QWidget(&page);
    auto* card = new Probe(preview);
    auto* outside = new Probe(&page);

    EXPECT_FALSE(isDark(card));
    ThemeScope::install(preview, themeFor(Brightness::dark));
    EXPECT_TRUE(isDark(card));
    EXPECT_FALSE(isDark(outside));
    // The constants are read as alpha, red, green, blue; the leading FF is full opacity, which
    // fromRgba keeps.
    EXPECT_EQ(pageBackground(card), QColor::fromRgba(0xFF13151B));
    EXPECT_EQ(pageBackground(outside), QColor::fromRgba(0xFFF7FAFC));
    // Stock widgets below the scope draw with its palette.
    EXPECT_EQ(card->palette().color(QPalette::WindowText), colorScheme(card).onSurface);

    // The baselines are taken after the install, which may itself have sent events, so the checks
    // below compare differences rather than totals.
    const int cardBefore = card->changes;
    const int outsideBefore = outside->changes;
    ThemeScope::on(preview)->setTheme(themeFor(Brightness::light));
    EXPECT_EQ(card->changes, cardBefore + 1);
    EXPECT_EQ(outside->changes, outsideBefore);
    // Setting the same theme again re-renders nothing.
    ThemeScope::on(preview)->setTheme(themeFor(Brightness::light));
    // The repeated call passes the result of a second themeFor call, so the count must hold at one
    // even though the caller did not hand back the same pointer.
    EXPECT_EQ(card->changes, cardBefore + 1);

    // The application's theme reaches widgets outside every scope.
    ApplicationScopes::setTheme(themeFor(Brightness::dark));
    EXPECT_TRUE(isDark(outside));
    // The preview was set to light above and its own scope is nearer than the application's, so
    // the card stays light while its neighbour turns dark.
    EXPECT_FALSE(isDark(card));
    EXPECT_GT(outside->changes, outsideBefore);
}

TEST(ScopesTest, DensityOverridesTheThemeBelowIt)
{
    QWidget root;
    auto* compactArea = new QWidget(&root);
    auto* leaf = new QWidget(compactArea);
    ThemeScope::install(&root, themeFor(Brightness::light));
    EXPECT_EQ(density(leaf).cardPadding.left, 28);
    DensityScope::install(compactArea, AppDensity::of(WindowSize::compact, InputKind::touch,
                                                      DensityPreference::compact));
    // 11.2 has no exact binary form, hence a tolerance here where the whole number 28 is compared
    // directly.
    EXPECT_NEAR(density(leaf).cardPadding.left, 11.2, 1e-9);
    // A theme placed below the density scope brings its own density again.
    ThemeScope::install(leaf, themeFor(Brightness::light));
    // The scope sits on the leaf itself, so a lookup starts at the widget asked about, not at its
    // parent.
    EXPECT_EQ(density(leaf).cardPadding.left, 28);
}

TEST(ScopesTest, PagePaletteFollowsTheThemeAbove)
{
    QWidget root;
    auto* page = new QWidget(&root);
    auto* inside = new QWidget(page);
    ThemeScope::install(&root, themeFor(Brightness::light));
    PageColorScope::install(page);
    EXPECT_EQ(colorScheme(inside).surfaceContainerLowest, QColor::fromRgba(0xFFF7FAFC));
    ThemeScope::on(&root)->setTheme(themeFor(Brightness::dark));
    // Nothing is reinstalled on the page: its scope has to derive its colours again when the theme
    // above it changes.
    EXPECT_EQ(colorScheme(inside).surfaceContainerLowest, QColor::fromRgba(0xFF13151B));
    // The page scope changes surface colours but passes the primary colour through from the theme
    // above.
    EXPECT_EQ(colorScheme(inside).primary, colorScheme(&root).primary);
}

// Q_OBJECT in a .cpp file needs the moc output included at the end of that file; without it the
// class's meta-object has no definition.
class SessionLikeScope : public InheritedScope {
    Q_OBJECT
public:
    explicit SessionLikeScope(QWidget* host) : InheritedScope(host) {}
    // The predicate accepts whatever it is given, so who gets the event depends on who is
    // registered as a dependent.
    void changed() { notifyDependents(1, [](int) { return true; }); }
};

TEST(ScopesTest, GenericLookupsAndListening)
{
    QWidget root;
    auto* listener = new Probe(&root);
    auto* reader = new Probe(&root);
    EXPECT_EQ(inhMaybeOf<SessionLikeScope>(listener), nullptr);
    try {
        (void)inhOf<SessionLikeScope>(listener);
        // FAIL returns from the test rather than throwing, so the catch below cannot mistake it
        // for the expected error.
        FAIL() << "out of scope must throw";
    } catch (const ArgumentError& e) {
        EXPECT_EQ(e.name(), QStringLiteral("out_of_scope"));
        EXPECT_EQ(e.message(),
                  QStringLiteral("Out of scope, not found inherited widget a SessionLikeScope of the exact type"));
    }
    try {
        (void)inheritFrom<SessionLikeScope>(listener, 1);
        FAIL() << "out of scope must throw";
    } catch (const ArgumentError& e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("Out of scope, not found inherited model a SessionLikeScope of the exact type"));
    }

    auto* scope = new SessionLikeScope(&root);
    EXPECT_EQ(&inhOf<SessionLikeScope>(listener), scope);
    (void)inhMaybeOf<SessionLikeScope>(reader, false);
    // The inhOf call above registered the listener as a dependent, while the reader passed false
    // and merely looked the scope up. That is why one change moves the first count and not the
    // second.
    const int listenerBefore = listener->changes;
    const int readerBefore = reader->changes;
    scope->changed();
    EXPECT_EQ(listener->changes, listenerBefore + 1);
    EXPECT_EQ(reader->changes, readerBefore);

    // A dependent moved out from under the scope is forgotten.
    QWidget elsewhere;
    listener->setParent(&elsewhere);
    // Counted after the move, because reparenting can itself send a scope change.
    const int afterMove = listener->changes;
    scope->changed();
    EXPECT_EQ(listener->changes, afterMove);
}

TEST(ScopesTest, WatchScopesSeesChangesAndReparenting)
{
    QWidget a;
    QWidget b;
    auto* w = new QWidget(&a);
    auto* leaf = new QWidget(w);
    int calls = 0;
    int leafCalls = 0;
    watchScopes(w, [&calls](int) { ++calls; });
    watchScopes(leaf, [&leafCalls](int) { ++leafCalls; });
    ThemeScope::install(&a, themeFor(Brightness::dark));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(isDark(leaf));
    // Moving a subtree under other scopes re-renders all of it.
    w->setParent(&b);
    EXPECT_EQ(calls, 2);
    // One call came from the install on `a` and one from the move, although the leaf's own parent
    // never changed.
    EXPECT_EQ(leafCalls, 2);
}

TEST(ScopesTest, MirroringHelpers)
{
    EXPECT_EQ(rtlRect(QRect(10, 5, 30, 20), 200, false), QRect(10, 5, 30, 20));
    // The left edge becomes width - x - rect width: 200 - 10 - 30 = 160. The vertical position and
    // the size stay.
    EXPECT_EQ(rtlRect(QRect(10, 5, 30, 20), 200, true), QRect(160, 5, 30, 20));
    // A rectangle as wide as its container mirrors onto itself: 200 - 0 - 200 = 0.
    EXPECT_EQ(rtlRect(QRectF(0, 0, 200, 10), 200.0, true), QRectF(0, 0, 200, 10));
    EXPECT_EQ(atStart(QRectF(0, 0, 100, 40), 20, 8, false), QRectF(8, 0, 20, 40));
    // Right to left, the 8 px inset counts from the right edge: 100 - 8 - 20 = 72. That is also
    // where atEnd puts the box left to right.
    EXPECT_EQ(atStart(QRectF(0, 0, 100, 40), 20, 8, true), QRectF(72, 0, 20, 40));
    EXPECT_EQ(atEnd(QRectF(0, 0, 100, 40), 20, 8, false), QRectF(72, 0, 20, 40));

    // A left-to-right island stays so under an Arabic scope.
    QWidget root;
    auto* keypad = new QWidget(&root);
    auto* digit = new QWidget(keypad);
    // Marked before the locale scope exists, so the scope's later change of direction has to pass
    // the island by.
    markLeftToRightIsland(keypad);
    LocaleScope::install(&root, QLocale(QLocale::Arabic));
    EXPECT_TRUE(root.isRightToLeft());
    EXPECT_FALSE(keypad->isRightToLeft());
    EXPECT_FALSE(digit->isRightToLeft());
    EXPECT_TRUE(isLeftToRightIsland(keypad));
    // The island fixes the direction alone: the digit, itself unmarked, takes left to right from
    // the keypad yet still reads Arabic from the scope on the root.
    EXPECT_TRUE(isAr(digit));
}

} // namespace
} // namespace zarvo

#include "scopes_test.moc"
