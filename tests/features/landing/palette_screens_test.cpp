// The command palette's screens, driven by key presses on the real widgets.
// Over a window of its own: the list filters by label and the arrows move
// its focus within bounds, Enter opens the chosen command's input and
// Backspace in the empty input goes back to the full list, Escape and a tap
// outside close it, a quick action closes it before it runs, a jump closes
// the palette's own modal whatever lies above or below it, a running check
// leaves the field read-only and a second Enter unsent (and its answer after
// the palette closed opens nothing), and the palette speaks Arabic. In the
// composed program on a store terminal, against the development back-end on
// the virtual clock: the top bar's search control, Control+K and Meta+K
// open it, an unknown reference says so and gives the field the focus back,
// a check that outlasts 12 s ends in the generic message, and a known
// reference opens the orders page with the one request the check made; on a
// help desk user's device "Create Ticket" opens the ticket form.

#include "features/composed_app.h"

#include "core/app_session/application/app_session_bloc.h"
#include "features/landing/application/global_search_bloc.h"
#include "features/landing/application/search_command_registry.h"
#include "features/landing/domain/landing_routes.h"
#include "features/landing/view/command_input_view.h"
#include "features/landing/view/command_list_view.h"
#include "features/landing/view/command_row.h"
#include "features/landing/view/global_search_modal.h"
#include "features/landing/view/palette_bottom_bar.h"
#include "features/orders_management/domain/orders_routes.h"
#include "support/backend/orders_desk.h"
#include "support/virtual_clock.h"
#include "support/wait_for.h"
#include "ui/layout/app_tokens.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/app_flash.h"
#include "ui/widgets/app_bar/app_bars.h"
#include "ui/widgets/app_flash_message.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/app_search_bar.h"
#include "ui/widgets/inputs/app_input.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/modal_host.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <coroutine>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using namespace std::chrono_literals;

// What a flash says, without the isolation marks around a quoted text.
QString withoutIsolates(QString text)
{
    for (const char16_t mark : {u'\u2066', u'\u2067', u'\u2068', u'\u2069'}) {
        text.remove(QChar(mark));
    }
    return text;
}

QStringList paletteFlashes()
{
    QStringList texts;
    for (AppFlashCard* card : AppFlash::cards()) {
        if (!card->isDismissing()) {
            texts << withoutIsolates(card->message()->title());
        }
    }
    return texts;
}

QStringList paletteLabels(const CommandListView* list)
{
    QStringList labels;
    for (const CommandRow* row : list->rows()) {
        labels << row->command().label;
    }
    return labels;
}

int paletteFocus(const CommandListView* list)
{
    const QList<CommandRow*> rows = list->rows();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows[i]->isFocusedRow()) {
            return int(i);
        }
    }
    return -1;
}

// A check the test answers when it chooses.
struct PaletteCheck {
    int asked = 0;
    std::optional<SearchVerification> answer;
    std::coroutine_handle<> waiting;

    void answerWith(SearchVerification outcome)
    {
        answer = std::move(outcome);
        if (waiting) {
            std::exchange(waiting, {}).resume();
        }
    }
    SearchCommand::Verifier verifier()
    {
        return [this](QString) -> QCoro::Task<SearchVerification> {
            ++asked;
            struct Wait {
                PaletteCheck* check;
                bool await_ready() const { return check->answer.has_value(); }
                void await_suspend(std::coroutine_handle<> handle) const { check->waiting = handle; }
                void await_resume() const {}
            };
            co_await Wait{this};
            co_return *std::exchange(answer, std::nullopt);
        };
    }
};

// ---- The palette over a window of its own ----

class PaletteScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AppMotion::setAnimationsDisabled(true);
        window.resize(1200, 800);
        ModalHost::install(&window, true);
        page = new QLineEdit(&window);
        page->setGeometry(20, 20, 300, 40);
        window.show();
        QApplication::setActiveWindow(&window);
        page->setFocus();
        bloc = makeHolder<GlobalSearchBloc>();
    }
    void TearDown() override
    {
        if (check.waiting) {
            check.answerWith(SearchVerificationNotFound{});
        }
        ModalHost::of(&window)->dismissAll();
        test::drainEvents();
        bloc->close();
        test::drainEvents();
        AppMotion::setAnimationsDisabled(false);
    }

    // The five jumps (the orders one checked) and a personal device's three
    // quick actions, in the language asked for.
    std::vector<SearchCommand> commandsIn(const QString& language)
    {
        std::vector<SearchCommand> all = SearchCommandRegistry::forLocale(language, nullptr);
        all[0].verifier = check.verifier();
        auto personal = std::make_shared<AppSessionSnapshot>();
        personal->deviceMode = DeviceMode::personal;
        TenantEntity tenant;
        tenant.id = QStringLiteral("demo");
        tenant.permissions = {QStringLiteral("deliver orders"), QStringLiteral("view location stock"),
                              QStringLiteral("add location stock"), QStringLiteral("create tickets")};
        for (const char* key : {"inventory-sync", "tickets"}) {
            tenant.solutions.push_back(TenantSolution{QString::fromLatin1(key), Json::object()});
        }
        personal->tenants.push_back(tenant);
        personal->activeTenantIndex = 0;
        for (SearchCommand& quick : SearchCommandRegistry::forSession(language, personal.get(), nullptr)) {
            all.push_back(std::move(quick));
        }
        all.insert(all.end(), extraCommands.begin(), extraCommands.end());
        return all;
    }

    GlobalSearchDeps deps()
    {
        GlobalSearchDeps made;
        made.bloc = bloc;
        made.commands = [this](const QString& language) {
            languages << language;
            return commandsIn(language);
        };
        made.navigator = [this] {
            SearchCommandContext context;
            context.go = [this](const QString& location, NavigationExtra extra) {
                went << QStringLiteral("go ") + location;
                if (const auto query = globalSearchQueryOf(extra)) {
                    went.last() += QStringLiteral(" \"") + *query + u'"';
                }
                paletteClosingWhenRun = palette && palette->isClosing();
                if (onAction) {
                    onAction();
                }
            };
            context.push = [this](const QString& location) {
                went << QStringLiteral("push ") + location;
                paletteClosingWhenRun = palette && palette->isClosing();
            };
            return std::optional<SearchCommandContext>(context);
        };
        return made;
    }

    ModalRoute* open(QWidget* context = nullptr)
    {
        palette = GlobalSearchModal::open(context ? context : page, deps());
        test::drainEvents();
        return palette;
    }
    [[nodiscard]] GlobalSearchView* view() const { return GlobalSearchModal::viewOf(palette); }
    [[nodiscard]] CommandListView* list() const { return view() ? view()->listView() : nullptr; }
    [[nodiscard]] CommandInputView* input() const { return view() ? view()->inputView() : nullptr; }
    void press(Qt::Key key)
    {
        QTest::keyClick(QApplication::focusWidget(), key);
        test::drainEvents();
    }
    // Each character as a key that types it (Arabic letters too, which no
    // key code names).
    void type(const QString& text)
    {
        for (const QChar c : text) {
            QWidget* target = QApplication::focusWidget();
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(target, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(target, &release);
        }
        test::drainEvents();
    }

    QWidget window;
    QLineEdit* page = nullptr;
    std::shared_ptr<GlobalSearchBloc> bloc;
    PaletteCheck check;
    QStringList languages;
    QStringList went;
    QPointer<ModalRoute> palette;
    bool paletteClosingWhenRun = false;
    std::function<void()> onAction;
    // Commands listed after the registry's.
    std::vector<SearchCommand> extraCommands;
};

TEST_F(PaletteScreenTest, TheListFiltersByLabelTheArrowsStayInsideItAndBackspaceLeavesTheInput)
{
    ASSERT_TRUE(open());
    ASSERT_TRUE(list());
    EXPECT_EQ(languages, QStringList({"en"}));
    EXPECT_EQ(QApplication::focusWidget(), list()->field()) << "the filter takes the keyboard";
    EXPECT_EQ(list()->field()->accessibleName(), QStringLiteral("Type a command or search…"));
    EXPECT_EQ(paletteLabels(list()).size(), 8);
    for (const CommandRow* row : list()->rows()) {
        EXPECT_EQ(row->accessibleName(), row->command().label);
    }

    type(QStringLiteral("GO TO"));
    EXPECT_EQ(paletteLabels(list()), QStringList({"Go to order", "Go to customer", "Go to inventory item", "Go to task",
                                             "Go to attendance"}));
    EXPECT_EQ(paletteFocus(list()), 0);
    for (int i = 0; i < 7; ++i) {
        press(Qt::Key_Down);
    }
    EXPECT_EQ(paletteFocus(list()), 4) << "down on the last command stays there";
    for (int i = 0; i < 7; ++i) {
        press(Qt::Key_Up);
    }
    EXPECT_EQ(paletteFocus(list()), 0);
    press(Qt::Key_Down);
    EXPECT_EQ(list()->field()->text(), QStringLiteral("GO TO")) << "the arrows never reach the field";

    press(Qt::Key_Return);
    ASSERT_TRUE(input());
    EXPECT_EQ(QApplication::focusWidget(), input()->field());
    EXPECT_EQ(input()->field()->accessibleName(), QStringLiteral("Enter phone number"));
    type(QStringLiteral("05"));
    press(Qt::Key_Backspace);
    ASSERT_TRUE(input()) << "Backspace with text deletes a character";
    EXPECT_EQ(input()->field()->text(), QStringLiteral("0"));
    press(Qt::Key_Backspace);
    ASSERT_TRUE(input());
    press(Qt::Key_Backspace);
    ASSERT_TRUE(list()) << "Backspace in the empty input goes back";
    EXPECT_EQ(paletteLabels(list()).size(), 8) << "to the full list, unfiltered";
    EXPECT_TRUE(list()->field()->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), list()->field());

    // Nothing left: the list says so, and Enter or "Jump" choose nothing.
    type(QStringLiteral("zzz"));
    EXPECT_TRUE(list()->rows().isEmpty());
    EXPECT_TRUE(list()->emptyText()->isVisible());
    EXPECT_EQ(list()->emptyText()->fullText(), QStringLiteral("No commands found"));
    press(Qt::Key_Return);
    list()->bottomBar()->jumpHint()->activate();
    test::drainEvents();
    EXPECT_TRUE(list());
    EXPECT_TRUE(went.isEmpty());
}

// The section titles of the list as drawn, top to bottom.
QStringList paletteSections(const CommandListView* list)
{
    QStringList titles;
    const QWidget* content = list->rows().isEmpty() ? nullptr : list->rows().first()->parentWidget();
    if (!content) {
        return titles;
    }
    for (int i = 0; i < content->layout()->count(); ++i) {
        if (const auto* header = qobject_cast<CommandSectionHeader*>(content->layout()->itemAt(i)->widget())) {
            titles << header->title();
        }
    }
    return titles;
}

TEST_F(PaletteScreenTest, ALongListMakesTheRowsInViewAndTheFocusOrTheScrollMakesTheRest)
{
    // 120 records in two sections, alternating in the holder's order, so
    // the second section's first record is drawn after all of the first's.
    for (int i = 0; i < 120; ++i) {
        SearchCommand record;
        record.isQuick = true;
        record.id = QStringLiteral("record-%1").arg(i);
        record.groupKey = i % 2 == 0 ? QStringLiteral("EVEN") : QStringLiteral("ODD");
        record.groupTitle = i % 2 == 0 ? QStringLiteral("Even records") : QStringLiteral("Odd records");
        record.label = QStringLiteral("Record %1").arg(i);
        record.action = [this, i](const SearchCommandContext&, const QString&, const SearchPayload&) {
            went << QStringLiteral("record %1").arg(i);
        };
        extraCommands.push_back(record);
    }
    ASSERT_TRUE(open());
    ASSERT_TRUE(list());
    const int registry = int(commandsIn(QStringLiteral("en")).size()) - 120;
    EXPECT_EQ(list()->rows().size(), CommandListView::kRowsAtOnce) << "the rows in view and a margin, not all 128";

    // The focus on a record drawn far below the made rows: its row is made,
    // focused alone and scrolled into view.
    for (int i = 0; i < registry + 1; ++i) {
        press(Qt::Key_Down);
    }
    QList<CommandRow*> focused;
    for (CommandRow* row : list()->rows()) {
        if (row->isFocusedRow()) {
            focused << row;
        }
    }
    ASSERT_EQ(focused.size(), 1);
    EXPECT_EQ(focused.first()->command().label, QStringLiteral("Record 1"));
    QWidget* viewport = focused.first()->parentWidget()->parentWidget();
    const QRect inViewport(focused.first()->mapTo(viewport, QPoint(0, 0)), focused.first()->size());
    EXPECT_TRUE(viewport->rect().contains(inViewport)) << "scrolled into view";
    EXPECT_EQ(paletteSections(list()).filter(QStringLiteral("records")), QStringList({"Even records", "Odd records"}))
        << "each section headed once, in the order its first command comes";

    // Enter chooses that record, not the row at its place among the made ones.
    press(Qt::Key_Return);
    test::drainEvents();
    EXPECT_EQ(went, QStringList({"record 1"}));

    // Filtered, the list starts again with a screenful; scrolled to its end
    // again and again, it makes every row, each once, in the holder's order.
    ASSERT_TRUE(open());
    type(QStringLiteral("record"));
    ASSERT_EQ(list()->rows().size(), CommandListView::kRowsAtOnce);
    auto* scroll = list()->findChild<QScrollArea*>();
    ASSERT_TRUE(scroll);
    for (int turn = 0; turn < 20 && list()->rows().size() < 120; ++turn) {
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        test::drainEvents();
    }
    QStringList expected;
    for (int i = 0; i < 120; ++i) {
        expected << QStringLiteral("Record %1").arg(i);
    }
    EXPECT_EQ(paletteLabels(list()), expected);
    EXPECT_EQ(paletteSections(list()), QStringList({"Even records", "Odd records"}));
}

TEST_F(PaletteScreenTest, EscapeOrATapOutsideClosesItAndTheNextOpeningStartsAfresh)
{
    ASSERT_TRUE(open());
    type(QStringLiteral("task"));
    press(Qt::Key_Return);
    ASSERT_TRUE(input());
    press(Qt::Key_Escape);
    EXPECT_TRUE(!palette || palette->isClosing()) << "gone, or on its way";
    EXPECT_EQ(ModalHost::of(&window)->openCount(), 0);
    EXPECT_TRUE(went.isEmpty());

    ASSERT_TRUE(open());
    ASSERT_TRUE(list()) << "a new opening shows the list, whatever step the last one left";
    EXPECT_EQ(paletteLabels(list()).size(), 8);
    ASSERT_TRUE(palette);
    QTest::mouseClick(palette->barrier(), Qt::LeftButton, {}, QPoint(5, 5));
    test::drainEvents();
    EXPECT_EQ(ModalHost::of(&window)->openCount(), 0);
}

TEST_F(PaletteScreenTest, AQuickActionClosesThePaletteBeforeItRuns)
{
    ASSERT_TRUE(open());
    type(QStringLiteral("scan"));
    ASSERT_EQ(paletteLabels(list()), QStringList({"Scan Order"}));
    press(Qt::Key_Return);
    EXPECT_EQ(went, QStringList({"push /landing/orders-delivery/scan"}));
    EXPECT_TRUE(paletteClosingWhenRun);
}

// A jump closes the palette's own modal: not the dialog its action opened
// above it, nor the one it was opened over.
TEST_F(PaletteScreenTest, AJumpClosesThePalettesOwnModalWhateverLiesAboveOrBelow)
{
    auto* under = new QLabel(QStringLiteral("Under the palette"));
    QPointer<ModalRoute> below = AppModal::openDialog(page, under);
    test::drainEvents();
    QPointer<ModalRoute> above;
    onAction = [&] { above = AppModal::openDialog(page, new QLabel(QStringLiteral("Opened by the jump"))); };

    ASSERT_TRUE(open(under));
    type(QStringLiteral("go to task"));
    press(Qt::Key_Return);
    ASSERT_TRUE(input());
    type(QStringLiteral("audit"));
    press(Qt::Key_Return);
    EXPECT_EQ(went, QStringList({"go /landing/tasks-landing \"audit\""}));
    EXPECT_FALSE(paletteClosingWhenRun) << "the jump runs, then the palette closes";
    EXPECT_TRUE(!palette || palette->isClosing());
    ASSERT_TRUE(below && above);
    EXPECT_FALSE(below->isClosing()) << "the dialog under the palette stays";
    EXPECT_FALSE(above->isClosing()) << "the dialog the jump opened stays";
    EXPECT_EQ(ModalHost::of(&window)->openCount(), 2);
}

TEST_F(PaletteScreenTest, WhileTheCheckRunsTheFieldIsReadOnlyAndASecondEnterSendsNothing)
{
    ASSERT_TRUE(open());
    press(Qt::Key_Return); // "Go to order", the first
    ASSERT_TRUE(input());
    type(QStringLiteral("1042"));
    press(Qt::Key_Return);
    EXPECT_EQ(check.asked, 1);
    EXPECT_TRUE(input()->field()->isReadOnly());
    EXPECT_TRUE(input()->isShowingProgress());
    press(Qt::Key_Return);
    input()->bottomBar()->jumpHint()->activate();
    test::drainEvents();
    EXPECT_EQ(check.asked, 1) << "no second check while one runs";
    type(QStringLiteral("9"));
    EXPECT_EQ(input()->field()->text(), QStringLiteral("1042"));

    check.answerWith(SearchVerificationNotFound{});
    test::drainEvents();
    EXPECT_FALSE(input()->field()->isReadOnly());
    EXPECT_FALSE(input()->isShowingProgress());
    EXPECT_EQ(paletteFlashes(), QStringList({"No results for \"1042\""}));
    EXPECT_EQ(QApplication::focusWidget(), input()->field());

    // The next submission's check finds it: the jump goes with the text.
    press(Qt::Key_Return);
    ASSERT_EQ(check.asked, 2);
    check.answerWith(SearchVerificationFound{});
    test::drainEvents();
    EXPECT_EQ(went, QStringList({"go /landing/orders \"1042\""}));
    EXPECT_EQ(ModalHost::of(&window)->openCount(), 0);
}

// Closed while its check ran, the palette leaves on its exit motion; the
// check's answer arriving meanwhile opens nothing.
TEST_F(PaletteScreenTest, ACheckThatAnswersAfterThePaletteWasClosedJumpsNowhere)
{
    test::VirtualClock clock;
    AppMotion::setAnimationsDisabled(false);
    ASSERT_TRUE(open());
    clock.advance(1s);
    press(Qt::Key_Return);
    clock.advance(1s);
    type(QStringLiteral("1042"));
    press(Qt::Key_Return);
    ASSERT_EQ(check.asked, 1);
    press(Qt::Key_Escape);
    ASSERT_TRUE(palette && palette->isClosing());
    ASSERT_TRUE(input()) << "still on its way out";

    check.answerWith(SearchVerificationFound{});
    test::drainEvents();
    EXPECT_TRUE(went.isEmpty()) << went.join(u',').toStdString();
    clock.advance(1s);
    test::drainEvents();
    EXPECT_EQ(ModalHost::of(&window)->openCount(), 0);
}

TEST_F(PaletteScreenTest, InArabicTheCommandsTheFieldsAndTheMessagesAreArabic)
{
    LocaleScope::install(&window, QLocale(QLocale::Arabic));
    ASSERT_TRUE(open());
    EXPECT_EQ(languages, QStringList({"ar"})) << "the commands come in the window's language";
    ASSERT_TRUE(list());
    EXPECT_EQ(list()->field()->accessibleName(), QStringLiteral("اكتب أمرًا أو ابحث…"));
    ASSERT_FALSE(list()->rows().isEmpty());
    EXPECT_EQ(list()->rows().first()->accessibleName(), QStringLiteral("الذهاب إلى الطلب"));
    EXPECT_TRUE(list()->rows().first()->isRightToLeft());
    type(QStringLiteral("غير موجود"));
    EXPECT_EQ(list()->emptyText()->fullText(), QStringLiteral("لا توجد أوامر"));
    for (int i = 0; i < 9; ++i) {
        press(Qt::Key_Backspace);
    }
    ASSERT_EQ(paletteLabels(list()).size(), 8);
    press(Qt::Key_Return);
    ASSERT_TRUE(input());
    EXPECT_EQ(input()->field()->accessibleName(), QStringLiteral("أدخل رقم الطلب أو اسم العميل"));
    type(QStringLiteral(" 1234 "));
    press(Qt::Key_Return);
    check.answerWith(SearchVerificationNotFound{});
    test::drainEvents();
    EXPECT_EQ(paletteFlashes(), QStringList({"لا توجد نتائج لـ \"1234\""}));
}

// ---- The palette in the composed program, on a store terminal ----

constexpr qint64 kPaletteBranch = 11;
const QString kPaletteTenant = QStringLiteral("demo");

class PaletteJourneyTest : public test::ComposedAppTest {
protected:
    // The cashier signs in and the back-end binds the device to the Main
    // branch as its shared store terminal; the home stands.
    void storeTerminal()
    {
        signInByKeyboard(QStringLiteral("cashier@demo.test"));
        ASSERT_TRUE(untilWithClock([&] { return router->location() == resolvePath(LandingRoutes::landing); }));
        ASSERT_TRUE(untilWithClock([this] { return snapshot() && snapshot()->canAccessOrdersManagement(); }));
        const QString token = bindStoreTerminal("Counter 1");
        backend->ordersDesk().grantLocation(token, kPaletteBranch);
        ASSERT_TRUE(untilWithClock([this] {
            const AppSessionSnapshotPtr now = snapshot();
            return now && now->deviceMode == DeviceMode::store && now->boundLocation &&
                   router->location() == resolvePath(LandingRoutes::landing) && !view->isTransitioning();
        }));
    }
    [[nodiscard]] AppSessionSnapshotPtr snapshot() { return locator.get<AppSessionBloc>()->state().snapshot; }
    [[nodiscard]] ModalRoute* palette() const
    {
        ModalRoute* top = ModalHost::of(app.get())->top();
        return GlobalSearchModal::viewOf(top) ? top : nullptr;
    }
    [[nodiscard]] CommandInputView* input() const
    {
        return palette() ? GlobalSearchModal::viewOf(palette())->inputView() : nullptr;
    }
    [[nodiscard]] CommandListView* list() const
    {
        return palette() ? GlobalSearchModal::viewOf(palette())->listView() : nullptr;
    }
    // The key goes to whatever holds the focus, as a keyboard's would.
    void chord(Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_TRUE(focused && app->isAncestorOf(focused));
        QTest::keyClick(focused, key, modifiers);
    }
    int ordersRequests() const { return backend->countRequests(QStringLiteral("/api/location/orders")); }
    void submit(const QString& text)
    {
        input()->input()->setText(QString());
        type(text);
        press(Qt::Key_Return);
    }
};

TEST_F(PaletteJourneyTest, OnAStoreTerminalThePaletteChecksTheReferenceAndOpensTheOrdersItFound)
{
    backend->ordersDesk().seed(kPaletteTenant, kPaletteBranch, 6, 0);
    ASSERT_NO_FATAL_FAILURE(storeTerminal());
    const qint64 known =
        backend->ordersDesk().ids(kPaletteTenant, kPaletteBranch, QStringLiteral("order"), QStringLiteral("pending")).front();

    // A top bar's search control opens it, as Control+K and Meta+K do;
    // Escape closes it.
    auto* bar = new WideAppBar({.showSearch = true}, view->currentPage());
    bar->setGeometry(0, 0, 1200, int(bar->preferredHeight()));
    bar->show();
    test::drainEvents();
    ASSERT_TRUE(bar->searchField());
    QTest::mouseClick(bar->searchField(), Qt::LeftButton);
    ASSERT_TRUE(untilWithClock([&] { return list() != nullptr; }));
    press(Qt::Key_Escape);
    ASSERT_TRUE(untilWithClock([&] { return ModalHost::of(app.get())->openCount() == 0; }));
    ASSERT_NO_FATAL_FAILURE(chord(Qt::Key_K, Qt::ControlModifier));
    ASSERT_TRUE(untilWithClock([&] { return list() != nullptr; }));
    EXPECT_EQ(paletteLabels(list()), QStringList({"Go to order"})) << "a store terminal searches its orders";
    press(Qt::Key_Escape);
    ASSERT_TRUE(untilWithClock([&] { return ModalHost::of(app.get())->openCount() == 0; }));
    ASSERT_NO_FATAL_FAILURE(chord(Qt::Key_K, Qt::MetaModifier));
    ASSERT_TRUE(untilWithClock([&] { return list() != nullptr && QApplication::focusWidget() == list()->field(); }));

    press(Qt::Key_Return);
    ASSERT_TRUE(untilWithClock([&] { return input() && QApplication::focusWidget() == input()->field(); }));

    // A reference no order has: said so, and the field has the keyboard again.
    submit(QStringLiteral(" 1234 "));
    ASSERT_TRUE(untilWithClock([&] { return paletteFlashes().contains(QStringLiteral("No results for \"1234\"")); }))
        << paletteFlashes().join(u'|').toStdString();
    EXPECT_EQ(QApplication::focusWidget(), input()->field());
    EXPECT_FALSE(input()->field()->isReadOnly());

    // A check the back-end holds past 12 s ends in the generic message.
    devbackend::Fault hold{devbackend::Fault::Kind::hold, {}, QStringLiteral("/api/location/orders")};
    hold.query = QStringLiteral("search=") + QString::number(known);
    backend->addFault(hold);
    submit(QString::number(known));
    ASSERT_TRUE(untilWithClock([&] { return backend->heldCount() == 1; }));
    EXPECT_TRUE(input()->isShowingProgress());
    clock.advance(GlobalSearchBloc::kVerifyLimit);
    ASSERT_TRUE(untilWithClock([&] { return paletteFlashes().contains(QStringLiteral("Something went wrong!")); }))
        << paletteFlashes().join(u'|').toStdString();
    EXPECT_EQ(QApplication::focusWidget(), input()->field());
    backend->releaseHeld();

    // A known reference: the orders page opens on what the check found,
    // asking the back-end nothing more.
    const int before = ordersRequests();
    press(Qt::Key_Return);
    const auto ordersShown = [&] {
        QWidget* shownPage = view->currentPage();
        return shownPage && QByteArray(shownPage->metaObject()->className()) == "zarvo::OrdersPage";
    };
    ASSERT_TRUE(untilWithClock([&] { return ordersShown() && !view->isTransitioning(); }))
        << router->location().toStdString();
    EXPECT_EQ(router->location(), resolvePath(OrdersRoutes::orders));
    ASSERT_TRUE(untilWithClock([&] { return ModalHost::of(app.get())->openCount() == 0; }));
    for (int turn = 0; turn < 20; ++turn) {
        clock.advance(100ms);
        test::drainEvents();
    }
    EXPECT_EQ(ordersRequests() - before, 1) << "the check's request, and no second one from the page";
}

// A help desk user's personal device offers "Create Ticket": chosen, the
// palette goes and the form that raises a ticket opens over the home.
TEST_F(PaletteJourneyTest, CreateTicketOpensTheTicketFormWithThePaletteGone)
{
    signInByKeyboard(QStringLiteral("helpdesk@demo.test"));
    ASSERT_TRUE(untilWithClock([&] {
        return router->location() == resolvePath(LandingRoutes::landing) && snapshot() &&
               snapshot()->canCreateTicketsOnDevice() && !view->isTransitioning();
    })) << router->location().toStdString();

    ASSERT_NO_FATAL_FAILURE(chord(Qt::Key_K, Qt::ControlModifier));
    ASSERT_TRUE(untilWithClock([&] { return list() != nullptr && QApplication::focusWidget() == list()->field(); }));
    EXPECT_TRUE(paletteLabels(list()).contains(QStringLiteral("Create Ticket"))) << paletteLabels(list()).join(u',').toStdString();
    type(QStringLiteral("ticket"));
    ASSERT_TRUE(untilWithClock([&] { return paletteLabels(list()) == QStringList({"Create Ticket"}); }));
    press(Qt::Key_Return);

    const auto ticketForm = [&]() -> QWidget* {
        for (QWidget* widget : app->window()->findChildren<QWidget*>()) {
            if (QByteArray(widget->metaObject()->className()) == "zarvo::CreateTicketForm" && ModalRoute::of(widget) &&
                !ModalRoute::of(widget)->isClosing()) {
                return widget;
            }
        }
        return nullptr;
    };
    ASSERT_TRUE(untilWithClock([&] { return ticketForm() != nullptr; }));
    EXPECT_EQ(palette(), nullptr);
    EXPECT_EQ(ModalHost::of(app.get())->openCount(), 1) << "the form alone, the palette gone";
}

} // namespace
} // namespace zarvo
