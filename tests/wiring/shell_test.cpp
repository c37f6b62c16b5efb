// The application shell: its layers in order, directions, the shortcuts
// around every page and the holders it provides.

#include "support/test_dirs.h"

#include "app_setup/app.h"
#include "app_setup/routed_page.h"
#include "app_setup/app_shortcuts.h"
#include "app_setup/settings/settings_bloc.h"
#include "app_setup/settings/settings_scope.h"
#include "app_setup/shell_holders.h"
#include "core/cache/preferences_dao.h"
#include "core/payments/card_payment_bloc.h"
#include "core/payments/card_terminal.h"
#include "core/routing/page_factory.h"
#include "ui/layout/scopes.h"
#include "features/till/domain/till_routes.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QShortcut>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

// A page stack of the test's own, standing where the router's pages go.
class TestNavigator : public QStackedWidget, public RouteNavigator {
public:
    // The first page counts as the root, so with one page there is nothing to pop.
    [[nodiscard]] bool canPop() const override { return count() > 1; }
    // push appends, so the last index is the top page. Deleting it is enough, since a
    // QStackedWidget drops a destroyed child by itself and shows one that remains.
    void pop() override { delete widget(count() - 1); }
    // Returns the field because the tests type into it; its page can be had from currentWidget.
    QLineEdit* push()
    {
        auto* page = new QWidget;
        auto* field = new QLineEdit(page);
        addWidget(page);
        setCurrentWidget(page);
        return field;
    }
};

// A shell put together by hand with just a settings bloc and no service locator, for tests that
// need the layers but not the whole program.
struct Shell {
    // Declared before app so that it is destroyed after it: the folder with the preferences file
    // outlives the shell that uses it.
    test::TempDir dir;
    std::unique_ptr<App> app;

    Shell()
    {
        // The folder is new for each Shell, so no stored setting carries over from one test to
        // another.
        auto preferences = std::make_shared<PreferencesDaoImpl>(
            QCoro::waitFor(PreferencesStore::open(dir.filePath(QStringLiteral("preferences.json")))));
        CompositionResult composition;
        composition.dependencies.settingsBloc = CompositionRoot::initSettingsBloc(preferences);
        app = std::make_unique<App>(std::move(composition));
        app->resize(1200, 800);
        app->show();
        // Focus and shortcuts work only in the active window, so the constructor waits for
        // activation before a test sends keys.
        QApplication::setActiveWindow(app.get());
        // EXPECT, because the ASSERT macros return from the function and cannot be used in a
        // constructor.
        EXPECT_TRUE(QTest::qWaitForWindowActive(app.get()));
    }
};

TEST(Shell, WalkingUpFromTheHomeMeetsTheLayersInOrder)
{
    Shell shell;
    auto* title = shell.app->findChild<QLabel*>(QStringLiteral("homeTitle"));
    ASSERT_NE(title, nullptr);
    QStringList met;
    // The walk goes from the inside out and prepends each name, so the list reads from the outside
    // in: RoutedPage is met first and ends last, App is met last and ends first.
    for (QWidget* w = title->parentWidget(); w; w = w->parentWidget()) {
        met.prepend(w->objectName());
    }
    // The order is the shell's contract (scopes outside what reads them,
    // the keyboard's direction outside the page's locale, the hosts of
    // dialogs and messages over the page): written out here, not read from
    // the shell's own list.
    const QStringList layers = {QStringLiteral("App"),
                                QStringLiteral("DependenciesScope"),
                                QStringLiteral("AppSessionScope"),
                                QStringLiteral("SettingsScope"),
                                QStringLiteral("MaterialContext"),
                                QStringLiteral("PageTheme"),
                                QStringLiteral("KeyboardDirection"),
                                QStringLiteral("OnscreenKeyboard"),
                                QStringLiteral("PageLocale"),
                                QStringLiteral("TextScale"),
                                QStringLiteral("AuthSessionGuard"),
                                QStringLiteral("AppShortcuts"),
                                QStringLiteral("AuthFlowProgressGate"),
                                QStringLiteral("ZatcaRenewalLayer"),
                                QStringLiteral("DarkBackground"),
                                QStringLiteral("ModalHost"),
                                QStringLiteral("MessageHost"),
                                QStringLiteral("RoutedPage")};
    // Comparing whole lists catches a missing, an added and a swapped layer alike.
    EXPECT_EQ(met, layers);
    // Nothing stored: light, the default locale.
    EXPECT_FALSE(Scopes::themeOf(title)->isDark());
    EXPECT_EQ(Scopes::localeOf(title).language(), QLocale::English);
}

TEST(Shell, ArabicPagesRunRightToLeftTheKeyboardSlotLeftToRight)
{
    Shell shell;
    auto* title = shell.app->findChild<QLabel*>(QStringLiteral("homeTitle"));
    SettingsScope* scope = InheritedScope::nearest<SettingsScope>(title);
    ASSERT_NE(scope, nullptr);
    scope->setLocale(QLocale(QLocale::Arabic));
    // Lets the change of locale travel down the layers before directions are read.
    QCoreApplication::processEvents();
    EXPECT_TRUE(title->isRightToLeft());
    // The keyboard's layer lies outside PageLocale and inside KeyboardDirection, so the page's
    // locale must not turn it.
    EXPECT_FALSE(shell.app->layer(QStringLiteral("OnscreenKeyboard"))->isRightToLeft());
    EXPECT_TRUE(shell.app->layer(QStringLiteral("PageLocale"))->isRightToLeft());
}

TEST(Shell, ThePaletteAndEscapeActHereThePagesKeysReachThePage)
{
    Shell shell;
    auto* navigator = new TestNavigator;
    // This first page is the root that Escape must leave alone; the page pushed after the
    // navigator is shown is the one that receives the keys.
    navigator->push();
    static_cast<RoutedPage*>(shell.app->routedPageSlot())->showStandalone(navigator);
    QLineEdit* field = navigator->push();
    field->setFocus();
    QCoreApplication::processEvents();
    // The palette hook is expected to receive the focused widget, so the focus has to be settled
    // before any key is sent.
    ASSERT_EQ(QApplication::focusWidget(), field);

    QWidget* paletteContext = nullptr;
    int paletteOpened = 0;
    // The hook is static and captures locals by reference, so it is cleared at the end of the
    // test, before they go out of scope.
    AppShortcuts::setCommandPaletteHook([&](QWidget* context) {
        ++paletteOpened;
        paletteContext = context;
    });
    QTest::keyClick(field, Qt::Key_K, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_K, Qt::MetaModifier);
    EXPECT_EQ(paletteOpened, 2);
    EXPECT_EQ(paletteContext, field);

    // The page's own handlers for save, settings and refresh.
    int pageHandled = 0;
    QWidget* page = navigator->currentWidget();
    for (const QKeySequence& keys : {QKeySequence(Qt::CTRL | Qt::Key_S), QKeySequence(Qt::CTRL | Qt::Key_Comma),
                                     QKeySequence(Qt::Key_F5)}) {
        auto* shortcut = new QShortcut(keys, page);
        // With this context a shortcut fires while the focus is on the page or inside it, so keys
        // typed in the field reach it. If the shell held an active shortcut for the same keys, Qt
        // would report an ambiguity instead of activating this one, and the count would stay below
        // 3.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        QObject::connect(shortcut, &QShortcut::activated, page, [&pageHandled] { ++pageHandled; });
    }
    QTest::keyClick(field, Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Comma, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_F5);
    EXPECT_EQ(pageHandled, 3);

    // Escape pops the pushed page, never the root.
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(navigator->count(), 1);
    // The field was deleted with its page, so the second Escape is sent to the root page itself.
    navigator->currentWidget()->setFocusPolicy(Qt::StrongFocus);
    navigator->currentWidget()->setFocus();
    QTest::keyClick(navigator->currentWidget(), Qt::Key_Escape);
    // canPop is false with a single page left; a pop that ignored it would bring the count to 0.
    EXPECT_EQ(navigator->count(), 1);
    // An empty hook replaces the one that refers to this test's locals.
    AppShortcuts::setCommandPaletteHook({});
}

TEST(Shell, TheShortcutTableMapsOnlyItsCombinations)
{
    struct Case {
        QKeyCombination keys;
        // Empty means that the shell has no meaning for the combination.
        std::optional<ShellIntent> intent;
    };
    // Modifiers must match exactly: Ctrl+K opens the palette, while Ctrl+Shift+K and a bare K give
    // nothing. Having an intent does not mean that the shell keeps the key from the page: F5 maps
    // to refresh here, yet the test above expects a page's own F5 shortcut to fire.
    for (const Case& c : {Case{Qt::CTRL | Qt::Key_K, ShellIntent::openCommandPalette},
                          Case{Qt::META | Qt::Key_K, ShellIntent::openCommandPalette},
                          Case{Qt::CTRL | Qt::Key_Comma, ShellIntent::openSettings},
                          Case{Qt::META | Qt::Key_S, ShellIntent::save},
                          Case{QKeyCombination(Qt::Key_F5), ShellIntent::refresh},
                          Case{QKeyCombination(Qt::Key_Escape), ShellIntent::dismissRoute},
                          Case{Qt::SHIFT | Qt::Key_F5, std::nullopt},
                          Case{Qt::CTRL | Qt::SHIFT | Qt::Key_K, std::nullopt},
                          Case{QKeyCombination(Qt::Key_K), std::nullopt}}) {
        // The combined key code is printed to tell which case failed.
        EXPECT_EQ(AppShortcuts::intentFor(c.keys), c.intent) << c.keys.toCombined();
    }
}

TEST(Shell, AHolderReadTwiceIsOneInstanceEvenFromAFactory)
{
    // Declared before root, so the locator is still there when root and the holders installed on
    // it are destroyed.
    ServiceLocator locator;
    int built = 0;
    // A factory registration makes a new object on each request, so a single instance can come
    // only from the holders keeping what they first got. The counter shows that no second one is
    // built and thrown away.
    locator.registerFactory<CardPaymentBloc>([&built] {
        ++built;
        return makeHolder<CardPaymentBloc>(nullptr, std::make_shared<UnsupportedCardTerminal>());
    });
    QWidget root;
    ShellHolders::install(&root, locator);
    auto* child = new QWidget(&root);
    const std::shared_ptr<CardPaymentBloc> first = ShellHolders::read<CardPaymentBloc>(child);
    // The first read starts from the child and climbs, this one starts at the root itself; both
    // must end at the same holders.
    const std::shared_ptr<CardPaymentBloc> second = ShellHolders::read<CardPaymentBloc>(&root);
    EXPECT_EQ(first, second);
    EXPECT_EQ(built, 1);
}

// Page factories read the shell through PageDependencies: the same instance
// for a shared holder, and a refusal for anything the shell does not share.
TEST(Shell, PageFactoriesGetTheSharedInstanceAndNothingElseFromTheShell)
{
    ServiceLocator locator;
    locator.registerFactory<CardPaymentBloc>(
        [] { return makeHolder<CardPaymentBloc>(nullptr, std::make_shared<UnsupportedCardTerminal>()); });
    QWidget root;
    ShellHolders* holders = ShellHolders::install(&root, locator);
    // Used through the interface, as a page factory sees it, rather than as ShellHolders.
    PageDependencies& dependencies = *holders;
    const RoutePage entry{TillRoutes::posLanding, QStringLiteral("/landing/pos-landing"), nullptr, nullptr};
    const PageBuild request(entry, dependencies);
    EXPECT_EQ(request.shared<CardPaymentBloc>(), ShellHolders::read<CardPaymentBloc>(&root));
    // Addresses are compared, so a copy of the locator would not pass.
    EXPECT_EQ(&dependencies.locator(), &locator);
    // ServiceLocator is a type that the shell can reach but does not share as a holder, so asking
    // for it must throw rather than return null. The cast to void discards the unused result.
    EXPECT_THROW((void)dependencies.sharedHolder(typeid(ServiceLocator)), std::logic_error);
}

} // namespace
} // namespace zarvo
