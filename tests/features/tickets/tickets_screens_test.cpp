// The ticket screens in a shown window over the holder and the HTTPS
// back-end: the list and the chat side by side from 920, a pushed details
// page below it (once per selection); the thread's own bubbles; "Resend"
// inert while another comment is being sent; the message bar's keyboard
// order, in English and Arabic; own bubbles on the right and times left to
// right in both; the status chips whole in a narrow window.

#include "ticket_screens_fixture.h"
#include "support/painted_text.h"
#include "support/wait_for.h"

#include "core/networking/http_rest_client.h"
#include "features/tickets/application/ticket_chat_bloc.h"
#include "features/tickets/data/tickets_data_source.h"
#include "features/tickets/domain/tickets_routes.h"
#include "features/tickets/view/chat_view.h"
#include "features/tickets/view/create_ticket_form.h"
#include "features/tickets/view/ticket_list_view.h"
#include "features/tickets/view/tickets_page.h"
#include "ui/common/date_helpers.h"
#include "ui/layout/app_tokens.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/app_feedback_state.h"
#include "ui/widgets/app_page_scaffold.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/modal_host.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QBoxLayout>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using devbackend::Fault;
using devbackend::TicketsDesk;
namespace E = TicketChatEvents;

// Drives the ticket screens with real clicks and keys in a shown window, then reads the outcome
// from the widgets, from the holder's state and from the requests the back-end recorded. The
// holder, the source, the back-end, the window and its column come from the base fixture, and a
// test adds its screen to that column. Selection lives in the holder rather than in the screen, so
// a test that runs several passes has to clear both before the next pass. Requests and repaints
// arrive through the event loop, which is why steps wait on a state and then drain events before
// they look at a widget.
class TicketsScreens : public test::TicketScreensTest {
protected:
    void SetUp() override
    {
        TicketScreensTest::SetUp();
    }
    // Builds the screen in the asked language and width and returns once there are tickets to
    // click. The locale and direction go on the window before the screen exists, so the screen is
    // constructed in that language. A timeout here records a failure but still returns the screen,
    // because a fatal assertion cannot be used in a function that returns a value. The window is
    // the screen's parent; a test that deletes the screen earlier must not use the pointer
    // afterwards.
    TicketsScreen* open(int width, bool arabic = false)
    {
        LocaleScope::install(&window, arabic ? QLocale(QLocale::Arabic) : QLocale(QLocale::English));
        window.setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
        window.resize(width, 760);
        TicketsPageDeps deps;
        deps.bloc = holder;
        deps.metadata = source;
        deps.me = TicketsDesk::kHelpdesk;
        deps.canCreate = true;
        // Navigation is only recorded: a push appends its location and a pop raises a counter, so
        // no route is opened and the screen under test stays where it is.
        deps.navigation.push = [this](const QString& location) { pushed << location; };
        deps.navigation.pop = [this] { ++pops; };
        auto* screen = new TicketsScreen(std::move(deps), &window);
        column->addWidget(screen);
        window.show();
        // Keyboard focus belongs to the active window; without this the focus checks on the
        // message bar could not hold.
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(test::waitUntil([this] {
            return holder->state().streaming.isLoaded() && !holder->state().streaming.tickets->tickets.empty();
        }));
        test::drainEvents();
        return screen;
    }
    // A list view paints and takes its mouse events on the viewport, and visualRect answers in
    // viewport coordinates, so the click goes there and not to the view itself. The row must be
    // laid out and scrolled into view, or the rectangle gives no usable point.
    void clickRow(QListView* view, int row)
    {
        const QRect rect = view->visualRect(view->model()->index(row, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    }

    QStringList pushed;
    // Never reset within a test, so a test that goes back more than once compares against the
    // value it read just before the click.
    int pops = 0;
};

TEST_F(TicketsScreens, FromNineTwentyTheChatSitsBesideTheListBelowItAPageIsPushedOncePerSelection)
{
    // 919 is one pixel short of the two-pane width and 920 below is the first width that has it,
    // so the pair pins the boundary itself.
    TicketsScreen* narrow = open(919);
    EXPECT_FALSE(narrow->isTwoPane());
    EXPECT_FALSE(narrow->chat()->isVisible());
    EXPECT_FALSE(narrow->createButton()->isVisible()) << "the compact window's create action is the shell's";
    QListView* list = narrow->list()->view();
    clickRow(list, 0);
    ASSERT_TRUE(test::waitUntil([this] { return holder->state().selectedTicket.has_value(); }));
    test::drainEvents();
    EXPECT_EQ(pushed, QStringList{resolvePath(TicketsRoutes::ticketDetails)});
    // The holder still has this ticket selected, so the click changes no selection and must not
    // push a second location.
    clickRow(list, 0);
    test::drainEvents();
    EXPECT_EQ(pushed.size(), 1) << "the same ticket again opens nothing";
    clickRow(list, 1);
    ASSERT_TRUE(test::waitUntil([this] { return pushed.size() == 1; }));
    test::drainEvents();
    EXPECT_EQ(pushed.size(), 1) << "the details page is already up";

    // The same screen is resized rather than built again: it must rearrange itself while a ticket
    // is already selected.
    window.resize(920, 760);
    test::drainEvents();
    EXPECT_TRUE(narrow->isTwoPane());
    EXPECT_TRUE(narrow->chat()->isVisible());
    EXPECT_TRUE(narrow->createButton()->isVisible());
    EXPECT_EQ(narrow->tabButtons().size(), 2);
}

// Two comments are played against each other. "First" is refused and leaves a failed bubble,
// "Second" is held in flight, and Resend is pressed once during the hold and once after it. Only
// the second press may add a request.
TEST_F(TicketsScreens, ResendIsInertWhileAnotherCommentIsBeingSent)
{
    TicketsScreen* screen = open(1100);
    clickRow(screen->list()->view(), 0);
    ASSERT_TRUE(test::waitUntil([this] { return holder->state().selectedTicket.has_value(); }));
    const qint64 id = holder->state().selectedTicket->id;
    const QString chats = QStringLiteral("/api/tickets/chats/%1/chats").arg(id);
    backend->addFault({.kind = Fault::Kind::status, .method = QStringLiteral("POST"), .path = chats, .status = 503});
    ChatPane* chat = screen->chat();
    // The blanks around the word are deliberate: the local comment checked below must read "First"
    // without them.
    QTest::keyClicks(chat->input(), QStringLiteral("  First  "));
    QTest::mouseClick(chat->sendButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([this] { return holder->state().sendChat.isError(); }));
    test::drainEvents();
    EXPECT_TRUE(chat->input()->toPlainText().isEmpty());
    ChatThreadModel* model = chat->model();
    const int failedRow = model->rowCount() - 1;
    // localAt gives a comment that this side wrote and the back-end has not confirmed. The refused
    // one is expected as the last row of the thread.
    ASSERT_NE(model->localAt(failedRow), nullptr);
    EXPECT_EQ(model->localAt(failedRow)->message, QStringLiteral("First")) << "sent trimmed";
    EXPECT_EQ(model->localAt(failedRow)->status, tickets::MessageStatus::failed);
    EXPECT_EQ(model->index(failedRow, 0).data(Qt::AccessibleTextRole).toString(),
              QStringLiteral("First · Error occurred  Resend"))
        << "a screen reader hears the painted status line";

    // A held request is neither answered nor refused, which keeps the sending state open for as
    // long as the test needs to press Resend.
    backend->addFault({.kind = Fault::Kind::hold, .method = QStringLiteral("POST"), .path = chats});
    QTest::keyClicks(chat->input(), QStringLiteral("Second"));
    QTest::mouseClick(chat->sendButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([this] { return backend->heldCount() == 1; }));
    // Read after "Second" has reached the back-end, so its request is already in the count and any
    // increase from here on comes from Resend.
    const int posts = backend->countRequests(chats);
    // The failed bubble's link, pressed where it is painted.
    const QRect row = chat->thread()->visualRect(model->index(failedRow, 0));
    // The link is painted by the delegate and is no widget, so it is reached by position: 20
    // pixels in from the row's right edge and 16 up from its bottom. A press that missed would
    // also send nothing; the later press at the same offsets, which does send, shows that the
    // point lies on the link. A change to the bubble's margins has to be followed here.
    const QPoint link(row.right() - 20, row.bottom() - 16);
    QTest::mouseClick(chat->thread()->viewport(), Qt::LeftButton, {}, link);
    test::drainEvents();
    EXPECT_EQ(backend->countRequests(chats), posts) << "nothing sent while the other send runs";
    backend->releaseHeld();
    ASSERT_TRUE(test::waitUntil([this] { return holder->state().sendChat.isLoaded(); }));
    test::drainEvents();
    // Confirming "Second" can change the rows, so the failed comment is looked up again by its
    // status instead of trusting failedRow. The result is -1 when no failed comment is left, which
    // the assertion below turns into a failure.
    const int again = [&] {
        for (int r = 0; r < model->rowCount(); ++r) {
            if (model->localAt(r) && model->localAt(r)->status == tickets::MessageStatus::failed) {
                return r;
            }
        }
        return -1;
    }();
    ASSERT_GE(again, 0);
    const QRect rowNow = chat->thread()->visualRect(model->index(again, 0));
    QTest::mouseClick(chat->thread()->viewport(), Qt::LeftButton, {}, QPoint(rowNow.right() - 20, rowNow.bottom() - 16));
    // Waiting for the request comes before waiting for the loaded state: that state is still the
    // one "Second" left behind, and would satisfy the next wait before the resend had even
    // started.
    ASSERT_TRUE(test::waitUntil([&] { return backend->countRequests(chats) == posts + 1; })) << "now it goes";
    ASSERT_TRUE(test::waitUntil([this] { return holder->state().sendChat.isLoaded(); }));
    // "First" was written earlier but accepted later, so it is the last of the user's comments on
    // the back-end.
    EXPECT_EQ(backend->ticketsDesk().commentsBy(id, TicketsDesk::kHelpdesk).back(), QStringLiteral("First"));
}

TEST_F(TicketsScreens, TheMessageBarTakesTheKeyboardInOrderInBothLanguages)
{
    for (const bool arabic : {false, true}) {
        TicketsScreen* screen = open(1100, arabic);
        clickRow(screen->list()->view(), 0);
        ASSERT_TRUE(test::waitUntil([this] { return holder->state().selectedTicket.has_value(); }));
        test::drainEvents();
        ChatPane* chat = screen->chat();
        // Focus is set by hand only on the input; the Tab key then has to find the send button by
        // the bar's own order.
        chat->input()->setFocus();
        QTest::keyClick(chat->input(), Qt::Key_Tab);
        EXPECT_TRUE(chat->sendButton()->hasFocus()) << (arabic ? "ar" : "en");
        EXPECT_EQ(chat->input()->accessibleName(), arabic ? QStringLiteral("اكتب رسالتك") : QStringLiteral("Type your message"));
        EXPECT_EQ(chat->sendButton()->accessibleName(), arabic ? QStringLiteral("إرسال") : QStringLiteral("Send"));
        const QRect input = chat->input()->geometry();
        const QRect send = chat->sendButton()->geometry();
        // In English the send button's centre lies right of the input's, so the comparison is true
        // and equals !arabic; in Arabic it lies to the left and both sides are false. One line
        // thus checks both directions.
        EXPECT_EQ(send.center().x() > input.center().x(), !arabic) << "the bar itself mirrors";
        // takeAt hands the item over to the caller, and deleting a layout item does not delete the
        // widget it holds, so both are deleted. The loop ends when the column is empty and takeAt
        // returns null.
        while (QLayoutItem* item = column->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        // Without this the next pass would find the old selection still in the holder, and its
        // wait for a selected ticket would be met before its click had any effect.
        holder->add(E::DeselectTicket{});
        test::drainEvents();
    }
}

// A ticket a notification asked for that could not be read shows why, in
// place of the chat (of the list, in a narrow window), and Re-try asks for it
// again.
TEST_F(TicketsScreens, ATicketThatCouldNotBeOpenedShowsTheErrorAndReTryOpensIt)
{
    // One width on each side of the two-pane boundary, since the error replaces the chat in the
    // first and the list in the second.
    for (const int width : {1100, 480}) {
        TicketsScreen* screen = open(width);
        const qint64 id = holder->state().streaming.tickets->tickets.front().id;
        // The status is 200, so the request itself succeeds; the failure has to come from a body
        // that holds too little to make a ticket of.
        backend->addFault({.kind = Fault::Kind::status, .path = QStringLiteral("/api/tickets/show/%1").arg(id), .status = 200,
                           .body = R"({"status":"success","message":{"en":"ok"},"data":{"id":1}})"});
        // The ticket is selected by its id through the holder, without a click on a row, which is
        // the path that has to read the ticket from the back-end.
        holder->add(E::SelectTicketById{id});
        ASSERT_TRUE(test::waitUntil([this] { return holder->state().selectTicket.isError(); })) << width;
        test::drainEvents();
        AppFeedbackState* error = screen->openingError();
        ASSERT_NE(error, nullptr) << width;
        EXPECT_TRUE(error->isVisible()) << width;
        EXPECT_TRUE(error->isError());
        EXPECT_EQ(error->message(), QStringLiteral("Something went wrong!"));
        // At 1100 the list stays beside the error and at 480 it gives way to it, so the expected
        // value follows from the width.
        EXPECT_EQ(screen->list()->isVisible(), width >= kTicketsTwoPaneWidth) << width;
        ASSERT_NE(error->retryLink(), nullptr);
        const int shows = backend->countRequests(QStringLiteral("/api/tickets/show/%1").arg(id));
        QTest::mouseClick(error->retryLink(), Qt::LeftButton);
        // The id is compared as well, so the wait ends only on the ticket that was asked for.
        ASSERT_TRUE(test::waitUntil([&] {
            return holder->state().selectedTicket && holder->state().selectedTicket->id == id;
        })) << width;
        test::drainEvents();
        EXPECT_EQ(backend->countRequests(QStringLiteral("/api/tickets/show/%1").arg(id)), shows + 1);
        // Once the ticket is open the screen has no error state any more, so the pointer taken
        // above must not be used from here on.
        EXPECT_EQ(screen->openingError(), nullptr) << width;
        EXPECT_TRUE(screen->list()->isVisible()) << width;
        while (QLayoutItem* item = column->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        holder->add(E::DeselectTicket{});
        test::drainEvents();
    }
}

// The thread's sides are absolute: one's own bubbles stand on the right in
// both languages, and a time keeps its left-to-right order on an Arabic page.
// A failed comment's status line: its words and its Resend link stand apart
// in both languages (the Arabic words carry no trailing blanks of their own).
TEST_F(TicketsScreens, AFailedCommentsWordsAndItsResendLinkStandApart)
{
    for (const bool arabic : {false, true}) {
        SCOPED_TRACE(arabic ? "Arabic" : "English");
        TicketsScreen* screen = open(1100, arabic);
        clickRow(screen->list()->view(), 0);
        ASSERT_TRUE(test::waitUntil([this] { return holder->state().selectedTicket.has_value(); }));
        const QString chats = QStringLiteral("/api/tickets/chats/%1/chats").arg(holder->state().selectedTicket->id);
        backend->addFault({.kind = Fault::Kind::status, .method = QStringLiteral("POST"), .path = chats, .status = 503});
        ChatPane* chat = screen->chat();
        QTest::keyClicks(chat->input(), QStringLiteral("Jams again"));
        QTest::mouseClick(chat->sendButton(), Qt::LeftButton);
        ASSERT_TRUE(test::waitUntil([this] { return holder->state().sendChat.isError(); }));
        test::drainEvents();
        QListView* thread = chat->thread();
        const QModelIndex failed = chat->model()->index(chat->model()->rowCount() - 1, 0);
        ASSERT_NE(chat->model()->localAt(failed.row()), nullptr);

        // The delegate is called directly with an option filled in by hand, as the view would fill
        // it, so that its text can be caught by a recording device instead of the screen.
        QStyleOptionViewItem option;
        option.initFrom(thread->viewport());
        // The row is moved to the origin because the device is only as large as the row; at its
        // place in the viewport the text could fall outside.
        option.rect = QRect(QPoint(0, 0), thread->visualRect(failed).size());
        option.font = thread->font();
        option.widget = thread;
        test::PaintedTextDevice device(option.rect.size());
        {
            // The painter lives in its own block so that it has finished with the device before
            // the recorded runs are read.
            QPainter painter(&device);
            thread->itemDelegate()->paint(&painter, option, failed);
        }
        // Where the runs of each part stand (a painter may hand a text over
        // word by word).
        const auto boxOf = [&](const QStringList& parts) {
            // Starts as a null rectangle, and uniting a null rectangle with another gives the
            // other. The box therefore covers exactly the matching runs, and stays null when none
            // matched, which the assertions below catch.
            QRectF box;
            for (const test::PaintedRun& run : device.runs()) {
                for (const QString& part : parts) {
                    if (run.text.contains(part)) {
                        box = box.united(run.box);
                    }
                }
            }
            return box;
        };
        const QRectF words = boxOf(arabic ? QStringList{QStringLiteral("حدث"), QStringLiteral("خطأ")}
                                          : QStringList{QStringLiteral("Error"), QStringLiteral("occurred")});
        const QRectF link = boxOf(arabic ? QStringList{QStringLiteral("إعادة"), QStringLiteral("الإرسال")}
                                         : QStringList{QStringLiteral("Resend")});
        ASSERT_FALSE(words.isNull());
        ASSERT_FALSE(link.isNull());
        EXPECT_NEAR(words.center().y(), link.center().y(), 2) << "one line";
        // The words end before the link begins, by half a blank of the
        // thread's font at least (the status line's own blank is wider).
        const qreal space = QFontMetricsF(thread->font()).horizontalAdvance(u' ') / 2;
        // The same subtraction serves both languages, so the link is expected to the right of the
        // words in Arabic too. With a blank 4 pixels wide, words that end at 100 need a link that
        // begins at 102 or later.
        EXPECT_GE(link.left() - words.right(), space)
            << "words end at " << words.right() << ", the link begins at " << link.left();
    }
}

TEST_F(TicketsScreens, OwnBubblesStandOnTheRightInBothLanguagesAndTimesReadLeftToRight)
{
    for (const bool arabic : {false, true}) {
        TicketsScreen* screen = open(1100, arabic);
        clickRow(screen->list()->view(), 0);
        // The comments are waited for as well as the ticket, because the check further down needs
        // at least one comment that somebody else wrote.
        ASSERT_TRUE(test::waitUntil([this] {
            return holder->state().selectedTicket && !holder->state().selectedTicket->msgs.comments.empty();
        }));
        ChatPane* chat = screen->chat();
        // A screen reader tells a comment on its way from a confirmed one.
        backend->addFault({.kind = Fault::Kind::hold, .method = QStringLiteral("POST")});
        QTest::keyClicks(chat->input(), QStringLiteral("Mine"));
        QTest::mouseClick(chat->sendButton(), Qt::LeftButton);
        // The request has reached the back-end but has no answer yet, which is the one moment when
        // the bubble must read as waiting.
        ASSERT_TRUE(test::waitUntil([this] { return backend->heldCount() == 1; }));
        test::drainEvents();
        const int last = chat->model()->rowCount() - 1;
        ASSERT_NE(chat->model()->localAt(last), nullptr);
        EXPECT_EQ(chat->model()->index(last, 0).data(Qt::AccessibleDescriptionRole).toString(),
                  arabic ? QStringLiteral("بانتظار الإرسال") : QStringLiteral("Waiting to be sent"));
        backend->releaseHeld();
        ASSERT_TRUE(test::waitUntil([this] { return holder->state().sendChat.isLoaded(); }));
        test::drainEvents();
        // The index is fetched anew, since the confirmed comment may have replaced the local row
        // that stood here before.
        const QModelIndex confirmed = chat->model()->index(chat->model()->rowCount() - 1, 0);
        EXPECT_EQ(confirmed.data(Qt::DisplayRole).toString(), QStringLiteral("Mine"));
        EXPECT_EQ(confirmed.data(Qt::AccessibleDescriptionRole).toString(),
                  arabic ? QStringLiteral("تم التسليم") : QStringLiteral("Delivered"));
        QListView* thread = chat->thread();
        const int middle = thread->viewport()->width() / 2;
        int own = 0;
        int others = 0;
        for (int row = 0; row < chat->model()->rowCount(); ++row) {
            const QModelIndex index = chat->model()->index(row, 0);
            // The thread also has rows of other kinds, which are not comments and have no side to
            // check.
            if (ChatThreadModel::Kind(index.data(ChatThreadModel::KindRole).toInt()) != ChatThreadModel::Kind::comment) {
                continue;
            }
            QStyleOptionViewItem option;
            option.initFrom(thread->viewport());
            // The row keeps its place in the viewport here, so that the bubble's centre can be
            // compared with the viewport's middle in the same coordinates.
            option.rect = thread->visualRect(index);
            option.font = thread->font();
            option.widget = thread;
            const MsgBubbleDelegate::Layout layout = MsgBubbleDelegate::layoutOf(option, index);
            const bool mine = index.data(ChatThreadModel::OwnRole).toBool();
            (mine ? own : others) += 1;
            // With a viewport 600 wide the middle is 300: a bubble centred at 420 must be one's
            // own and one centred at 180 somebody else's, whatever the language.
            EXPECT_EQ(layout.bubble.center().x() > middle, mine) << (arabic ? "ar " : "en ") << row;
            EXPECT_EQ(layout.timeOption.textDirection(), Qt::LeftToRight) << (arabic ? "ar " : "en ") << row;
            // Without the absolute flag Qt may swap left and right for right-to-left text, and the
            // time would change its edge.
            EXPECT_TRUE(layout.timeOption.alignment() & Qt::AlignAbsolute);
            // The time stands at the bubble's outer edge.
            if (mine) {
                EXPECT_EQ(layout.time.right(), layout.bubble.right());
                EXPECT_TRUE(layout.timeOption.alignment() & Qt::AlignRight);
            } else {
                EXPECT_GE(layout.time.left(), layout.bubble.left());
                EXPECT_TRUE(layout.timeOption.alignment() & Qt::AlignLeft);
            }
        }
        // The loop would pass without checking anything if one kind of bubble were absent, so both
        // counts must be above zero.
        EXPECT_GT(own, 0);
        EXPECT_GT(others, 0);
        while (QLayoutItem* item = column->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        holder->add(E::DeselectTicket{});
        test::drainEvents();
    }
}

TEST_F(TicketsScreens, AnArabicPageWritesMessageTimesInArabicUnderTheKitsAppBarAndNeverScrollsSideways)
{
    // This locale is shared by the whole program, not held by the window, so the earlier one is
    // kept here and put back at the end for the tests that follow.
    const QLocale previous = ApplicationScopes::locale();
    ApplicationScopes::setLocale(QLocale(QLocale::Arabic));
    for (const int width : {480, 1100}) {
        TicketsScreen* screen = open(width, true);
        // The kit's app bar carries the page's title and the way back.
        ASSERT_NE(screen->scaffold(), nullptr);
        AdaptiveAppBar* bar = screen->scaffold()->appBar();
        ASSERT_NE(bar, nullptr);
        EXPECT_TRUE(bar->isVisible()) << width;
        EXPECT_EQ(bar->options().title, QStringLiteral("صندوق التذاكر"));
        // The bar has a wide and a compact form, each with its own back button; only the one in
        // use can be clicked.
        AppBarIconButton* back = bar->isWide() ? bar->wideBar()->backButton() : bar->compactBar()->backButton();
        ASSERT_NE(back, nullptr) << width;
        const int popsBefore = pops;
        QTest::mouseClick(back, Qt::LeftButton);
        test::drainEvents();
        EXPECT_EQ(pops, popsBefore + 1) << width << ": Back leaves the page";
        // The cards take the list's width: no bar to scroll sideways.
        QListView* list = screen->list()->view();
        // A hidden bar may still have a range to scroll, so its maximum is checked too.
        EXPECT_FALSE(list->horizontalScrollBar()->isVisible()) << width;
        EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0) << width;
        // A card's creation time is a localized timestamp, not the wire's text.
        const Ticket first = holder->state().streaming.tickets->tickets.front();
        const QString created = createdAtLine(list, first);
        EXPECT_TRUE(created.startsWith(QStringLiteral("تاريخ الإنشاء  "))) << created.toStdString();
        // The label before the time is 15 characters long: a word of 5, a blank, a word of 7 and
        // two blanks. What follows must equal the localized time, and a time that could not be
        // read becomes "?" so that the comparison fails visibly.
        EXPECT_EQ(created.mid(15), localizedTimestamp(list, first.createdAt).value_or(QStringLiteral("?")))
            << created.toStdString() << " from " << first.createdAt.toStdString();
        // A Latin letter here would mean an English month name or the raw timestamp had come
        // through.
        EXPECT_FALSE(created.contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) << created.toStdString();
        // Only the wide window shows the chat beside the list, so the message times and the
        // details page are checked in that pass alone.
        if (width >= kTicketsTwoPaneWidth) {
            clickRow(list, 0);
            ASSERT_TRUE(test::waitUntil([this] {
                return holder->state().selectedTicket && !holder->state().selectedTicket->msgs.comments.empty();
            }));
            test::drainEvents();
            ChatThreadModel* model = screen->chat()->model();
            int comments = 0;
            for (int row = 0; row < model->rowCount(); ++row) {
                const QModelIndex index = model->index(row, 0);
                if (ChatThreadModel::Kind(index.data(ChatThreadModel::KindRole).toInt()) != ChatThreadModel::Kind::comment) {
                    continue;
                }
                ++comments;
                const QString time = index.data(ChatThreadModel::TimeRole).toString();
                EXPECT_FALSE(time.contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) << time.toStdString();
                // At least one character from the Arabic block is required. That block also
                // contains the Arabic-Indic digits 0660 to 0669, which is why the next check rules
                // those out separately.
                EXPECT_TRUE(time.contains(QRegularExpression(QStringLiteral("[\\x{0600}-\\x{06FF}]")))) << time.toStdString();
                EXPECT_FALSE(time.contains(QRegularExpression(QStringLiteral("[\\x{0660}-\\x{0669}]"))))
                    << "Western digits: " << time.toStdString();
            }
            EXPECT_GT(comments, 0);
            // The compact window's details page stands in the same app bar,
            // its title the ticket's number and title.
            const qint64 id = holder->state().selectedTicket->id;
            // Shares the holder and therefore shows the ticket already selected. It counts its
            // pops on the same counter as the screen, which is still in the column.
            auto* details = new TicketDetailsPage(holder, TicketsDesk::kHelpdesk, PageNavigation{.pop = [this] { ++pops; }});
            column->addWidget(details);
            test::drainEvents();
            // The search starts at the details page, so the bar of the tickets screen beside it
            // cannot be found by mistake.
            auto* detailsBar = details->findChild<AdaptiveAppBar*>();
            ASSERT_NE(detailsBar, nullptr);
            const QList<KitLabel*> titles = details->findChildren<KitLabel*>();
            EXPECT_TRUE(std::any_of(titles.begin(), titles.end(), [id](const KitLabel* label) {
                // The blank after the number matters: without it ticket 1 would also match a title
                // that begins with "#12".
                return label->fullText().startsWith(QStringLiteral("#%1 ").arg(id));
            })) << "the ticket's number leads the title";
            const int popsBefore = pops;
            AppBarIconButton* detailsBack =
                detailsBar->isWide() ? detailsBar->wideBar()->backButton() : detailsBar->compactBar()->backButton();
            ASSERT_NE(detailsBack, nullptr);
            QTest::mouseClick(detailsBack, Qt::LeftButton);
            test::drainEvents();
            EXPECT_EQ(pops, popsBefore + 1);
            holder->add(E::DeselectTicket{});
        }
        while (QLayoutItem* item = column->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        test::drainEvents();
    }
    ApplicationScopes::setLocale(previous);
}

// A narrow window has no room for every status chip on one line: the chips
// take a second line rather than being squeezed below their labels, and
// every one lies inside the page, in both languages.
TEST_F(TicketsScreens, InANarrowWindowEveryStatusChipShowsItsWholeLabel)
{
    const QLocale previous = ApplicationScopes::locale();
    for (const bool arabic : {true, false}) {
        SCOPED_TRACE(arabic ? "Arabic" : "English");
        // The program's locale is set before the screen is opened, and open then installs the same
        // language on the window.
        ApplicationScopes::setLocale(arabic ? QLocale(QLocale::Arabic) : QLocale(QLocale::English));
        TicketsScreen* screen = open(480, arabic);
        // open waits only for the tickets, so the five status chips need a wait of their own.
        ASSERT_TRUE(test::waitUntil([screen] { return screen->statusChips().size() == 5; }));
        test::drainEvents();
        QList<QPushButton*> chips = screen->statusChips();
        // The filter chip shares the narrow width with the status chips, so it has to pass the
        // same two checks.
        chips << screen->filterChip();
        for (QPushButton* chip : chips) {
            SCOPED_TRACE(chip->text().toStdString());
            ASSERT_TRUE(chip->isVisible());
            EXPECT_GE(chip->width(), chip->sizeHint().width()) << "the chip is narrower than its label";
            // A chip's own position is relative to its parent, so it is mapped to the screen
            // first. The screen must contain the whole rectangle; a chip that sticks out by a
            // pixel fails.
            const QRect inScreen(chip->mapTo(screen, QPoint(0, 0)), chip->size());
            EXPECT_TRUE(screen->rect().contains(inScreen)) << "the chip is cut at the page's edge";
        }
        while (QLayoutItem* item = column->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        test::drainEvents();
    }
    ApplicationScopes::setLocale(previous);
}

// Shows the create form alone in the window, without the list or the chat. openForm has to run
// first, because fill and the checks work on the form it stores. What the form asks of its
// surroundings is recorded: each close is counted and each message is kept.
class CreateTicketScreen : public TicketsScreens {
protected:
    CreateTicketForm* openForm()
    {
        LocaleScope::install(&window, QLocale(QLocale::English));
        window.resize(700, 760);
        // isTopmost answers false while any popup is open, so an open dropdown counts as something
        // lying on top of the form. The form must then put off closing, which the last test relies
        // on.
        form = new CreateTicketForm(CreateTicketForm::Deps{
            .bloc = holder,
            .metadata = source,
            .close = [this] { ++closes; },
            .isTopmost = [] { return QApplication::activePopupWidget() == nullptr; },
            .flash = [this](const QString& text) { flashes << text; }});
        column->addWidget(form);
        window.show();
        QApplication::setActiveWindow(&window);
        // The lists are loaded from the source after the form is built. fill picks entries by
        // index, up to 2, so all three of each must be there first.
        EXPECT_TRUE(test::waitUntil([this] { return form->category()->count() == 3 && form->priority()->count() == 3; }));
        return form;
    }
    void fill(const QString& title)
    {
        form->title()->setText(title);
        form->description()->setPlainText(QStringLiteral("Long receipts jam"));
        // The category is chosen before the type because the types offered depend on it: the third
        // category, for one, offers none.
        form->category()->setCurrentIndex(0);
        form->type()->setCurrentIndex(0);
        form->priority()->setCurrentIndex(2);
    }
    [[nodiscard]] int creates() const { return backend->countRequests(QStringLiteral("/api/tickets/create")); }

    CreateTicketForm* form = nullptr;
    int closes = 0;
    QStringList flashes;
};

TEST_F(CreateTicketScreen, ATitleOfSpacesIsRefusedHereAndNothingIsSent)
{
    openForm();
    fill(QStringLiteral("    "));
    // The button and the submission judge the title differently: four blanks enable the button,
    // and only the submission refuses them.
    EXPECT_TRUE(form->submitButton()->isEnabled()) << "blanks count as text for the button";
    QTest::mouseClick(form->submitButton(), Qt::LeftButton);
    test::drainEvents();
    EXPECT_EQ(form->titleError(), QStringLiteral("Enter  Title"));
    EXPECT_EQ(creates(), 0);
    // The title still holds its blanks, which were enough for the button before, so it is the
    // missing type that disables the button now.
    form->category()->setCurrentIndex(2);
    EXPECT_EQ(form->type()->count(), 0) << "a category without types";
    EXPECT_FALSE(form->submitButton()->isEnabled());
}

TEST_F(CreateTicketScreen, ARefusalShowsTheBackEndsWordsAndKeepsTheFields)
{
    openForm();
    // The answer carries its words in both languages, and the English form must pick the English
    // ones.
    backend->addFault({.kind = Fault::Kind::status, .path = QStringLiteral("/api/tickets/create"), .status = 422,
                       .body = R"({"message":{"en":"<b>Too long</b>","ar":"طويل جدًا"}})"});
    fill(QStringLiteral("Printer jams"));
    QTest::mouseClick(form->submitButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([this] { return !form->bannerText().isEmpty(); }));
    EXPECT_EQ(form->bannerText(), QStringLiteral("<b>Too long</b>")) << "shown as it was sent, as plain text";
    EXPECT_EQ(form->title()->text(), QStringLiteral("Printer jams"));
    EXPECT_EQ(closes, 0);
    // The form stays open and can be sent again once the user has changed the title.
    EXPECT_TRUE(form->submitButton()->isEnabled());
}

TEST_F(CreateTicketScreen, ASuccessUnderAnOpenDropdownWaitsForTheSheetAndIsNeverSentTwice)
{
    openForm();
    fill(QStringLiteral("Printer jams"));
    // The hold keeps the creation unanswered until the dropdown is open; otherwise the success
    // could arrive first and close the form at once.
    backend->addFault({.kind = Fault::Kind::hold, .path = QStringLiteral("/api/tickets/create")});
    QTest::mouseClick(form->submitButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([this] { return backend->heldCount() == 1; }));
    form->priority()->showPopup();
    ASSERT_TRUE(test::waitUntil([] { return QApplication::activePopupWidget() != nullptr; }));
    backend->releaseHeld();
    // The holder is already done here, so whatever is still postponed is postponed by the form
    // itself.
    ASSERT_TRUE(test::waitUntil([this] { return !holder->state().createTicket.isLoading(); }));
    test::drainEvents();
    EXPECT_EQ(closes, 0) << "the dropdown is on top";
    EXPECT_TRUE(flashes.isEmpty());
    EXPECT_FALSE(form->submitButton()->isEnabled());
    // Called directly, past the disabled button: the form must refuse a second sending by itself,
    // and the single request counted at the end shows that it did.
    form->submit();
    test::drainEvents();
    // With the popup gone the form is on top again, and the postponed close and message must now
    // follow without another click.
    form->priority()->hidePopup();
    ASSERT_TRUE(test::waitUntil([this] { return closes == 1; }));
    EXPECT_EQ(flashes, QStringList{QStringLiteral("Ticket created successfully")});
    EXPECT_EQ(creates(), 1);
}

} // namespace
} // namespace zarvo
