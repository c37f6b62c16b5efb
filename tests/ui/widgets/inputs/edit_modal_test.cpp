// The edit modal: when Send may be pressed, a save that cannot be
// interrupted, the paged server search, its shape by window width, and the
// outcome of a save that outlived its modal.

#include "ui/widgets/app_flash.h"
#include "ui/widgets/app_flash_message.h"
#include "ui/widgets/app_search_bar.h"
#include "ui/widgets/app_small_pieces.h"
#include "ui/widgets/calendar/app_date_picker_dialog.h"
#include "ui/widgets/inputs/app_edit_modal.h"
#include "ui/widgets/inputs/app_input.h"
#include "ui/widgets/zarvo_banner.h"

#include "ui/widgets/kit_fixture.h"

#include "log_capture.h"

#include <QScrollArea>
#include <QTest>
#include <QTimeZone>
#include <tuple>

using namespace zarvo;
using namespace zarvo::test;
using namespace std::chrono_literals;

namespace {

// Drives the edit modal through its text, option, decision and date forms, with saves written as
// coroutines that may sleep on the virtual clock. Opening a modal yields a frame, which holds the
// buttons, error text and form, and a route, which controls closing. A save answers with an empty
// outcome for success or with a message that is shown while the modal stays open. Tests let the
// modal settle after opening, act on the form, and advance the clock until the save has answered.
// Flash cards are reached through static calls and outlive a single modal, so they are cleared
// after each test.
class EditModalTest : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        AppMotion::setAnimationsDisabled(true);
    }
    void TearDown() override
    {
        // Cards are dismissed first and then given a virtual second and an event pass to finish,
        // all before the base class tears down what they run on.
        for (AppFlashCard* card : AppFlash::cards()) {
            card->dismiss();
        }
        clock.advance(1s);
        drainEvents();
        KitTest::TearDown();
    }
    // Moves time first and then runs the events that this released. One second covers the saves
    // that sleep up to 1s, but a 2s save is still running afterwards, which the busy tests rely
    // on.
    void settle()
    {
        clock.advance(1s);
        drainEvents();
    }
    static QStringList flashTitles()
    {
        QStringList out;
        for (AppFlashCard* card : AppFlash::cards()) {
            out << card->message()->title();
        }
        return out;
    }
};

// A closed route may already have been deleted, which turns the QPointer null. The null test
// therefore comes first, and both states count as closed.
bool closedOrGone(const QPointer<ModalRoute>& route) { return !route || route->isClosing(); }

// A save that answers after `delay` on the virtual clock.
std::function<QCoro::Task<SaveOutcome>(QString)> slowSave(QStringList* saved, SaveOutcome outcome,
                                                         std::chrono::milliseconds delay, bool fail = false)
{
    // Everything is captured by copy, including the pointer to the list, so the list must outlive
    // the save. Captures belong to the closure and not to the coroutine's frame, so the closure
    // too must live until the save has answered.
    return [=](QString text) -> QCoro::Task<SaveOutcome> {
        // Qualified with the namespace, as the C library has a clock() function too.
        co_await zarvo::clock().sleep(delay);
        *saved << text;
        // The text is recorded before the throw, so a failing save still leaves its entry in the
        // list.
        if (fail) {
            throw std::runtime_error("disk");
        }
        co_return outcome;
    };
}

} // namespace

TEST_F(EditModalTest, SendFollowsTheTextRules)
{
    KitWindow window(false, false, QSize(1200, 800));
    window.show();
    QStringList saved;
    struct Case {
        const char* initial;
        bool requireChange;
        const char* typed;
        bool enabled;
    };
    // Blank text never enables Send, but blanks do count in the comparison: "same words " with a
    // trailing space is a change from "same words". Without requireChange, text equal to the
    // initial one may be sent.
    const Case cases[] = {
        {"", false, "   ", false},
        {"", false, "note", true},
        {"same words", true, "same words", false},
        {"same words", true, "same words ", true},
        {"same words", false, "same words", true},
    };
    for (const Case& c : cases) {
        const auto opened = AppEditModal::openText(window.window.get(), QStringLiteral("Description"),
                                                   QString::fromUtf8(c.initial), slowSave(&saved, std::nullopt, 0ms),
                                                   c.requireChange);
        settle();
        auto* input = opened.frame->findChild<AppInput*>();
        ASSERT_NE(input, nullptr);
        // The modal opens with the initial text in place. Clearing it first means the field ends
        // up holding exactly the typed text, and that Send is judged after real key presses.
        input->setText(QString());
        input->textEdit()->setFocus();
        QTest::keyClicks(input->textEdit(), QString::fromUtf8(c.typed));
        EXPECT_EQ(opened.frame->sendButton()->isEnabled(), c.enabled) << c.typed;
        opened.route->close();
        settle();
    }
}

TEST_F(EditModalTest, ABusySaveRefusesEveryCloseAndShowsItsMessage)
{
    KitWindow window(false, false, QSize(1200, 800));
    window.show();
    QStringList saved;
    // The save takes 2s, counted from the press on Send, so the checks that follow the press run
    // while it is still in flight.
    const auto opened = AppEditModal::openText(window.window.get(), QStringLiteral("Description"), QStringLiteral("a"),
                                               slowSave(&saved, QStringLiteral("Title too long"), 2s));
    settle();
    QTest::mouseClick(opened.frame->sendButton(), Qt::LeftButton);
    EXPECT_TRUE(opened.frame->isBusy());
    EXPECT_FALSE(opened.frame->sendButton()->isEnabled());
    // A polite request to dismiss must be refused while saving, and so must Escape below.
    EXPECT_FALSE(opened.route->maybeDismiss());
    // With no focused widget the key goes to the frame itself, as keyClick needs a widget to send
    // to.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : opened.frame, Qt::Key_Escape);
    EXPECT_FALSE(opened.route->isClosing());
    clock.advance(2s);
    drainEvents();
    // The answer is shown and the modal stays open with its input.
    EXPECT_EQ(opened.frame->errorText(), QStringLiteral("Title too long"));
    EXPECT_FALSE(opened.frame->isBusy());
    EXPECT_TRUE(opened.frame->sendButton()->isEnabled());
    EXPECT_FALSE(opened.route->isClosing());

    // A throwing save reads "Something went wrong!"; the log keeps what
    // went wrong, once, as an error.
    const auto failing = AppEditModal::openText(window.window.get(), QStringLiteral("Notes"), QStringLiteral("a"),
                                                slowSave(&saved, std::nullopt, 0ms, true));
    settle();
    // The capture starts after the modal has opened and before Send is pressed, so it covers the
    // failing save.
    LogCapture log;
    QTest::mouseClick(failing.frame->sendButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(failing.frame->errorText(), QStringLiteral("Something went wrong!"));
    // The count is asserted before the loop, which would otherwise pass without checking anything
    // if no record matched.
    ASSERT_EQ(log.count(QStringLiteral("An edit's save failed")), 1);
    for (const LogMessage& record : log.records()) {
        if (record.message.contains(QStringLiteral("An edit's save failed"))) {
            EXPECT_EQ(record.level, LoggerLevel::error);
            EXPECT_TRUE(record.message.endsWith(QStringLiteral(": disk"))) << record.message.toStdString();
        }
    }
    // The second modal was opened while the first was still up, so they are closed in reverse
    // order.
    failing.route->close();
    opened.route->close();
    settle();
}

TEST_F(EditModalTest, ASaveThatOutlivesItsModalIsFlashed)
{
    KitWindow window(true, false, QSize(1200, 800));
    window.show();
    QStringList saved;
    const auto opened = AppEditModal::openText(window.window.get(), QStringLiteral("الوصف"), QStringLiteral("a"),
                                               slowSave(&saved, std::nullopt, 2s));
    settle();
    QTest::mouseClick(opened.frame->sendButton(), Qt::LeftButton);
    // The window's modals are torn down while the save runs.
    ModalHost::of(window.window.get())->dismissAll();
    // Three seconds are more than the 2s save needs. It runs to its end although its modal is
    // gone: the text is recorded and the result appears as a flash card, titled in the window's
    // Arabic.
    clock.advance(3s);
    drainEvents();
    EXPECT_EQ(saved, QStringList{QStringLiteral("a")});
    EXPECT_EQ(flashTitles(), QStringList{QStringLiteral("تم")});
}

TEST_F(EditModalTest, ShapeFollowsTheWindowWidth)
{
    // The two widths sit on either side of the switch: 919 still gives a bottom sheet and 920 is
    // the first width with a dialog.
    const std::pair<int, ModalRouteKind> cases[] = {{919, ModalRouteKind::bottomSheet}, {920, ModalRouteKind::dialog}};
    for (const auto& [width, kind] : cases) {
        KitWindow window(false, false, QSize(width, 800));
        window.show();
        const auto opened = AppEditModal::openOptions(
            window.window.get(), QStringLiteral("Priority"),
            AppEditModal::erase<int>(1, [](int) -> QCoro::Task<SaveOutcome> { co_return std::nullopt; },
                                     {{1, QStringLiteral("Low")}, {2, QStringLiteral("High")}}));
        EXPECT_EQ(opened.route->kind(), kind) << width;
        // The route is closed and settled inside the loop, before this pass's window is destroyed.
        opened.route->close();
        settle();
    }
}

TEST_F(EditModalTest, OptionsSaveOnTapAndTheCurrentOneSavesNothing)
{
    KitWindow window(false, false, QSize(1200, 800));
    window.show();
    QList<int> saved;
    // The value is recorded after the sleep, so the list shows saves that ran to their end. The
    // lambda refers to the local list, which must outlive them.
    auto save = [&saved](int v) -> QCoro::Task<SaveOutcome> {
        co_await zarvo::clock().sleep(1s);
        saved << v;
        co_return std::nullopt;
    };
    const auto opened = AppEditModal::openOptions(
        window.window.get(), QStringLiteral("Priority"),
        AppEditModal::erase<int>(1, save, {{1, QStringLiteral("Low")}, {2, QStringLiteral("High")}}, true));
    const QPointer<ModalRoute> openedRoute = opened.route; // deleted once it has closed
    settle();
    auto* form = opened.frame->findChild<EditOptionsForm*>();
    ASSERT_NE(form, nullptr);
    // The searchable box is three rows tall for two options.
    EXPECT_EQ(form->listBoxHeight(), 3 * 64);
    // High has the value 2 and starts a save. The tap on Low falls within its one second and is
    // ignored; had it been accepted, a 1 would be recorded too.
    form->tapRow(QStringLiteral("High"));
    form->tapRow(QStringLiteral("Low")); // inert while one saves
    EXPECT_TRUE(opened.frame->isBusy());
    clock.advance(1s);
    drainEvents();
    EXPECT_EQ(saved, QList<int>{2});
    EXPECT_TRUE(closedOrGone(openedRoute));
    settle();

    const auto again = AppEditModal::openOptions(
        window.window.get(), QStringLiteral("Priority"),
        AppEditModal::erase<int>(1, save, {{1, QStringLiteral("Low")}, {2, QStringLiteral("High")}}));
    const QPointer<ModalRoute> againRoute = again.route; // deleted once it has closed
    settle();
    // Low is the current value 1, so the modal closes without calling save and the list still
    // holds the single 2 from before.
    again.frame->findChild<EditOptionsForm*>()->tapRow(QStringLiteral("Low"));
    settle();
    EXPECT_EQ(saved, QList<int>{2});
    EXPECT_TRUE(closedOrGone(againRoute));
    settle();
}

namespace {

// A server search with scripted pages; each answer takes 100 ms.
struct PagedSearch {
    struct Key {
        QString query;
        int page;
        // Orders by query and then by page, comparing both fields, so that pages 1 and 2 of one
        // query are separate keys in the map.
        bool operator<(const Key& other) const { return std::tie(query, page) < std::tie(other.query, other.page); }
    };
    std::map<Key, AppEditPage<int>> pages;
    // Requests in the order they were made, noted before the wait, so one whose answer is later
    // dropped is listed too.
    QList<Key> asked;
    QCoro::Task<AppEditPage<int>> operator()(QString query, int page)
    {
        asked.append({query, page});
        const auto it = pages.find({query, page});
        // The answer is copied before the sleep, so it does not depend on the map entry
        // afterwards. A query and page with no script give a default-constructed page.
        AppEditPage<int> answer = it != pages.end() ? it->second : AppEditPage<int>{};
        co_await zarvo::clock().sleep(100ms);
        co_return answer;
    }
};

// Values and labels share consecutive numbers starting at first: pageOf(50, 3, false) holds Item
// 50, Item 51 and Item 52, with no further page announced.
AppEditPage<int> pageOf(int first, int count, bool more)
{
    AppEditPage<int> page;
    for (int i = first; i < first + count; ++i) {
        page.items.append({i, QStringLiteral("Item %1").arg(i)});
    }
    page.hasMore = more;
    return page;
}

} // namespace

// GIVEN options naming people (one without a name to show); WHEN the list
// opens in either language; THEN each person's row leads with the name's
// initials at the row's start edge, before the label, and the other row
// has none.
TEST_F(EditModalTest, APersonsRowLeadsWithTheInitialsAtItsStart)
{
    for (const bool arabic : {false, true}) {
        SCOPED_TRACE(arabic ? "Arabic" : "English");
        KitWindow window(arabic, false, QSize(1200, 800));
        window.show();
        auto save = [](int) -> QCoro::Task<SaveOutcome> { co_return std::nullopt; };
        // The fourth value of the first option is the name the initials are taken from. The second
        // option leaves it out, so a single avatar is expected for the two rows.
        QList<AppEditOption<int>> options{{1, QStringLiteral("Omar Support"), std::nullopt, QStringLiteral("Omar Support")},
                                          {2, QStringLiteral("Unassigned")}};
        const auto opened = AppEditModal::openOptions(window.window.get(), QStringLiteral("Assignee"),
                                                      AppEditModal::erase<int>(2, save, options));
        settle();
        auto* form = opened.frame->findChild<EditOptionsForm*>();
        ASSERT_NE(form, nullptr);
        const QList<AppInitialsAvatar*> avatars = form->findChildren<AppInitialsAvatar*>();
        ASSERT_EQ(avatars.size(), 1);
        EXPECT_EQ(avatars.front()->initials(), QStringLiteral("OS"));
        const QWidget* row = avatars.front()->parentWidget();
        const QRect box = avatars.front()->geometry();
        EXPECT_EQ(box.size(), QSize(40, 40));
        // An avatar's geometry is relative to its row. QRect::right() is left plus width minus
        // one, hence the extra 1: in a 400 px row a 40 px avatar with a 16 px margin spans 344 to
        // 383, and 383 is 400 - 16 - 1.
        EXPECT_TRUE(arabic ? box.right() >= row->width() - 16 - 1 : box.left() <= 16) << "at the start edge";
    }
}

TEST_F(EditModalTest, RemoteSearchPagesAndDropsStaleAnswers)
{
    KitWindow window(false, false, QSize(1200, 800));
    window.show();
    // Shared with the search callback, so the scripted pages stay alive as long as a copy of the
    // callback does, while the test can still read what was asked.
    auto search = std::make_shared<PagedSearch>();
    // "ali": a short first page pulls page 2 at once; page 2 fails.
    search->pages[{QStringLiteral("ali"), 1}] = pageOf(1, 2, true);
    AppEditPage<int> broken;
    broken.error = QStringLiteral("Server busy");
    search->pages[{QStringLiteral("ali"), 2}] = broken;
    search->pages[{QStringLiteral("old"), 1}] = pageOf(50, 3, false);
    search->pages[{QStringLiteral("new"), 1}] = pageOf(70, 1, false);
    AppEditSearch<int> remote{[search](QString q, int p) { return (*search)(q, p); }, std::nullopt, std::nullopt};
    const auto opened = AppEditModal::openOptions(
        window.window.get(), QStringLiteral("Assignee"),
        AppEditModal::erase<int>(std::nullopt, [](int) -> QCoro::Task<SaveOutcome> { co_return std::nullopt; }, {},
                                 false, {}, remote));
    settle();
    auto* form = opened.frame->findChild<EditOptionsForm*>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->view(), EditOptionsForm::View::typeToSearch);

    // Only spaces: still "Type to search", nothing asked.
    form->ask(QStringLiteral("   "));
    EXPECT_EQ(form->view(), EditOptionsForm::View::typeToSearch);
    EXPECT_TRUE(search->asked.isEmpty());

    form->ask(QStringLiteral("ali"));
    EXPECT_EQ(form->view(), EditOptionsForm::View::placeholders);
    // Page 1 takes 100 ms. Its two rows must be visible at this point, while page 2 has been
    // requested but has not yet answered.
    clock.advance(100ms);
    drainEvents();
    EXPECT_EQ(form->rowLabels(), (QStringList{"Item 1", "Item 2"}));
    // The short page pulled the next at once; its error ends the list.
    clock.advance(100ms);
    drainEvents();
    EXPECT_EQ(form->nextPageError().value_or(QString()), QStringLiteral("Server busy"));
    // Page 1 announced more, but the error on page 2 ends the paging and leaves the rows already
    // loaded in place.
    EXPECT_FALSE(form->hasMore());
    EXPECT_EQ(form->rowLabels(), (QStringList{"Item 1", "Item 2"}));
    settle();
    // Another second has passed and there are still two requests, so the failed page is not asked
    // for again by itself.
    EXPECT_EQ(search->asked.size(), 2);
    EXPECT_EQ(search->asked.last().page, 2);

    // A new query while a page is in flight drops that page's answer.
    form->ask(QStringLiteral("old"));
    // The "old" answer is due at 100 ms. The new query goes out at 50 ms and is answered at 150
    // ms, so settling lets both arrive. Items 50 to 52 must not show up, neither instead of Item
    // 70 nor beside it.
    clock.advance(50ms);
    form->ask(QStringLiteral("new"));
    settle();
    EXPECT_EQ(form->rowLabels(), QStringList{"Item 70"});
    settle();
    opened.route->close();
    settle();
}

TEST_F(EditModalTest, DecideResolvesWithTheAnswerThatSaved)
{
    KitWindow window(false, false, QSize(1200, 800));
    window.show();
    int noCalls = 0;
    // Refuses at once with a message and counts its calls, so the test can tell that pressing the
    // other answer does not run this one again.
    AppEditAnswer no{QStringLiteral("Reject"), [&]() -> QCoro::Task<SaveOutcome> {
                         ++noCalls;
                         co_return QStringLiteral("Not allowed");
                     }};
    AppEditAnswer yes{QStringLiteral("Approve"), []() -> QCoro::Task<SaveOutcome> {
                          co_await zarvo::clock().sleep(1s);
                          co_return std::nullopt;
                      }};
    const auto opened = AppEditModal::openDecide(window.window.get(), QStringLiteral("Approval"), new QWidget,
                                                 no, yes);
    // The result is taken before an answer is pressed, because the route may be deleted once it
    // has closed.
    auto result = opened.route->result();
    settle();
    QTest::mouseClick(opened.frame->answers().at(0), Qt::LeftButton);
    settle();
    EXPECT_EQ(opened.frame->errorText(), QStringLiteral("Not allowed"));
    // After a refusal the button can be pressed again and the modal is still there to take the
    // other answer.
    EXPECT_TRUE(opened.frame->answers().at(0)->isEnabled());
    QTest::mouseClick(opened.frame->answers().at(1), Qt::LeftButton);
    // The save sleeps for a second, which leaves time to see that the pressed button is busy and
    // the other one is not.
    EXPECT_TRUE(opened.frame->answers().at(1)->isBusy());
    EXPECT_FALSE(opened.frame->answers().at(0)->isBusy());
    settle();
    // Both asserts guard the dereference on the way to the value. The cast needs an exact bool,
    // and true stands for the approving answer.
    ASSERT_TRUE(result.isDone());
    ASSERT_TRUE(result.state()->value.has_value());
    EXPECT_TRUE(std::any_cast<bool>(*result.state()->value));
    EXPECT_EQ(noCalls, 1);
}

// The date form: the picker's calendar without its own buttons; Send once a
// different day is picked, whatever the time of day of the initial one.
TEST_F(EditModalTest, DateFormSendsOnlyAChangedDay)
{
    KitWindow window(false, false, QSize(1200, 800));
    window.show();
    QList<QDateTime> saved;
    auto save = [&saved](QDateTime day) -> QCoro::Task<SaveOutcome> {
        saved << day;
        co_return std::nullopt;
    };
    const QDateTime first(QDate(2025, 1, 1), QTime(0, 0), Qt::UTC);
    // Late evening west of UTC: the 10th there, already the 11th in UTC.
    const QDateTime initial(QDate(2025, 3, 10), QTime(23, 30), QTimeZone(QByteArrayLiteral("America/New_York")));

    // New York is four hours behind UTC on that date, so 23:30 on the 10th is 03:30 on the 11th in
    // UTC. The form must compare days in the initial value's own zone; compared in UTC, the 10th
    // would count as a change and the 11th would not.
    const auto opened = AppEditModal::openDate(window.window.get(), QStringLiteral("Due date"), initial, first, save);
    const QPointer<ModalRoute> openedRoute = opened.route; // deleted once it has closed
    settle();
    auto* form = opened.frame->findChild<EditDateForm*>();
    ASSERT_NE(form, nullptr);
    // The embedded picker has no confirm button, which leaves the frame's Send as the way to save.
    EXPECT_EQ(form->picker()->confirmButton(), nullptr);
    EXPECT_FALSE(opened.frame->sendButton()->isEnabled());
    // Tapping the day that is already set is no change, so Send stays disabled.
    form->picker()->tapDay(QDate(2025, 3, 10));
    EXPECT_FALSE(opened.frame->sendButton()->isEnabled());
    form->picker()->tapDay(QDate(2025, 3, 11));
    EXPECT_TRUE(opened.frame->sendButton()->isEnabled());
    QTest::mouseClick(opened.frame->sendButton(), Qt::LeftButton);
    settle();
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved.first().date(), QDate(2025, 3, 11));
    EXPECT_TRUE(closedOrGone(openedRoute));

    // With no initial date, any picked day may be sent.
    const auto empty = AppEditModal::openDate(window.window.get(), QStringLiteral("Due date"), std::nullopt, first, save);
    settle();
    // Without an initial date Send still waits for a pick, as there is no day to save yet.
    EXPECT_FALSE(empty.frame->sendButton()->isEnabled());
    empty.frame->findChild<EditDateForm*>()->picker()->tapDay(QDate(2025, 2, 3));
    EXPECT_TRUE(empty.frame->sendButton()->isEnabled());
    empty.route->close();
    settle();
}

// The calendar is of a fixed height: the panel is measured with the form in
// it, and measured again when a refusal's banner comes, so neither the
// calendar nor the banner is squeezed or laid over the other.
TEST_F(EditModalTest, DateFormKeepsItsCalendarWholeAroundARefusal)
{
    KitWindow window(false, false, QSize(1200, 800));
    window.show();
    auto refuse = [](QDateTime) -> QCoro::Task<SaveOutcome> { co_return QStringLiteral("That day is closed"); };
    const QDateTime first(QDate(2025, 1, 1), QTime(0, 0), Qt::UTC);
    const auto opened = AppEditModal::openDate(window.window.get(), QStringLiteral("Due date"),
                                               QDateTime(QDate(2025, 3, 10), QTime(0, 0), Qt::UTC), first, refuse);
    settle();
    AppDatePickerDialog* picker = opened.frame->findChild<EditDateForm*>()->picker();
    // Reads the height anew at each call, so the same check serves before and after the banner
    // appears. A picker lower than its minimum hint has been squeezed.
    const auto whole = [picker] { return picker->height() >= picker->minimumSizeHint().height(); };
    EXPECT_TRUE(whole()) << picker->height() << " < " << picker->minimumSizeHint().height();

    // A different day has to be picked first, since Send is disabled for the initial one and the
    // refusal would never be reached.
    picker->tapDay(QDate(2025, 3, 12));
    QTest::mouseClick(opened.frame->sendButton(), Qt::LeftButton);
    settle();
    ASSERT_EQ(opened.frame->errorText(), QStringLiteral("That day is closed"));
    EXPECT_TRUE(whole()) << picker->height() << " < " << picker->minimumSizeHint().height();
    auto* banner = opened.frame->findChild<ZarvoErrorBanner*>();
    ASSERT_NE(banner, nullptr);
    // Both rectangles are mapped into the frame's coordinates. The widgets' own positions are
    // relative to their parents and could not be compared directly.
    const QRect calendar(picker->mapTo(opened.frame, QPoint(0, 0)), picker->size());
    const QRect notice(banner->mapTo(opened.frame, QPoint(0, 0)), banner->size());
    EXPECT_FALSE(calendar.intersects(notice)) << "the banner lies over the calendar";
    EXPECT_LE(notice.bottom(), opened.frame->height()) << "the banner is cut off";
    opened.route->close();
    settle();
}
