// One ticket's chat in a modal over another screen, over the holder and the
// HTTPS back-end: opened by the ticket's id at the start half of a wide
// window in both languages (from the bottom on a narrow one), its messages
// shown at once and confirmed once, a failed one kept with Resend; why a
// ticket could not be read, and Re-try; the modal closing when its ticket
// is closed elsewhere; and a closed modal leaving nothing running.

#include "ticket_screens_fixture.h"
#include "support/virtual_clock.h"
#include "support/wait_for.h"

#include "features/tickets/application/ticket_chat_bloc.h"
#include "features/tickets/view/chat_modal.h"
#include "features/tickets/view/chat_view.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/app_feedback_state.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/modal_host.h"

#include <QApplication>
#include <QListView>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using devbackend::Fault;
using devbackend::TicketsDesk;
namespace E = TicketChatEvents;

// A seeded ticket the help desk raised, with a short thread.
constexpr qint64 kModalTicket = 4;

class TicketChatModalTest : public test::TicketScreensTest {
protected:
    void show(int width, bool arabic = false)
    {
        LocaleScope::install(&window, arabic ? QLocale(QLocale::Arabic) : QLocale(QLocale::English));
        window.setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
        window.resize(width, 800);
        window.show();
        QApplication::setActiveWindow(&window);
        test::drainEvents();
    }
    // The modal of `id`, once its chat shows.
    TicketChatModalContent* openChat(qint64 id)
    {
        ModalRoute* route = ChatModal::show(&window, ChatModalDeps{.bloc = holder, .me = TicketsDesk::kHelpdesk}, id);
        EXPECT_NE(route, nullptr);
        if (!route) {
            return nullptr;
        }
        TicketChatModalContent* content = route->panel()->findChild<TicketChatModalContent*>();
        EXPECT_NE(content, nullptr);
        EXPECT_TRUE(test::waitUntil([&] { return content && content->chat() && content->chat()->isVisible(); }));
        test::drainEvents();
        return content;
    }
    [[nodiscard]] ModalRoute* top() { return ModalHost::of(&window)->top(); }
    // The thread's rows showing `text`, and whether one of them is still a
    // local message not confirmed.
    static int rowsOf(ChatPane* chat, const QString& text)
    {
        int rows = 0;
        for (int row = 0; row < chat->model()->rowCount(); ++row) {
            rows += chat->model()->index(row, 0).data(Qt::DisplayRole).toString() == text ? 1 : 0;
        }
        return rows;
    }
    static int lastRow(ChatPane* chat) { return chat->model()->rowCount() - 1; }
    void send(ChatPane* chat, const QString& text)
    {
        QTest::keyClicks(chat->input(), text);
        QTest::mouseClick(chat->sendButton(), Qt::LeftButton);
    }
    // Pages of older comments asked for (a first page asks with no cursor).
    int olderPages(const QString& chats) const
    {
        int pages = 0;
        for (const auto& request : backend->requests()) {
            pages += request.method == QLatin1String("GET") && request.path == chats &&
                             request.query.contains(QLatin1String("cursor=")) &&
                             !request.query.contains(QLatin1String("cursor=null"))
                         ? 1
                         : 0;
        }
        return pages;
    }
    int sent(qint64 id, const QString& text)
    {
        const std::vector<QString> all = backend->ticketsDesk().commentsBy(id, TicketsDesk::kHelpdesk);
        return int(std::count(all.begin(), all.end(), text));
    }
};

// GIVEN a window wide or narrow, English or Arabic; WHEN the chat of a
// ticket is opened by its id; THEN the holder opens that ticket, the modal
// names it and stands at the start half (wide) or along the bottom
// (narrow); a message shows at once, is confirmed once; a failed one keeps
// its Resend and, resent, is one comment.
TEST_F(TicketChatModalTest, OpenedByIdItStandsAtTheStartAndSendsEachMessageOnce)
{
    struct Case {
        const char* name;
        int width;
        bool arabic;
    };
    for (const Case& c : {Case{"wide English", 1200, false}, Case{"wide Arabic", 1200, true},
                          Case{"narrow English", 800, false}}) {
        SCOPED_TRACE(c.name);
        show(c.width, c.arabic);
        TicketChatModalContent* content = openChat(kModalTicket);
        ASSERT_NE(content, nullptr);
        ASSERT_TRUE(holder->state().selectedTicket.has_value());
        EXPECT_EQ(holder->state().selectedTicket->id, kModalTicket);
        EXPECT_EQ(content->title()->fullText(),
                  QStringLiteral("#%1 ").arg(kModalTicket) + holder->state().selectedTicket->title);

        const QRect panel = top()->panel()->geometry();
        const int w = window.width();
        if (c.width >= 920) {
            EXPECT_NEAR(panel.width(), 0.49 * w, 2);
            EXPECT_NEAR(panel.height(), 0.75 * window.height(), 2);
            if (c.arabic) {
                EXPECT_GE(panel.left(), w / 2 - 2) << "the right half";
                EXPECT_NEAR(panel.right(), 0.99 * w, 3);
            } else {
                EXPECT_LE(panel.right(), w / 2 + 2) << "the left half";
                EXPECT_NEAR(panel.left(), 0.01 * w, 3);
            }
        } else {
            EXPECT_EQ(panel.width(), w);
            EXPECT_EQ(panel.bottom(), window.height() - 1);
        }

        ChatPane* chat = content->chat();
        const QString chats = QStringLiteral("/api/tickets/chats/%1/chats").arg(kModalTicket);
        const QString hello = QStringLiteral("Hello from %1").arg(QString::fromLatin1(c.name));
        backend->addFault({.kind = Fault::Kind::hold, .method = QStringLiteral("POST"), .path = chats});
        send(chat, hello);
        ASSERT_TRUE(test::waitUntil([this] { return backend->heldCount() == 1; }));
        test::drainEvents();
        const tickets::LocalMessage* waiting = chat->model()->localAt(lastRow(chat));
        ASSERT_NE(waiting, nullptr) << "shown before the answer";
        EXPECT_EQ(waiting->message, hello);
        EXPECT_NE(waiting->status, tickets::MessageStatus::failed);
        backend->releaseHeld();
        ASSERT_TRUE(test::waitUntil([this] { return holder->state().sendChat.isLoaded(); }));
        test::drainEvents();
        EXPECT_EQ(rowsOf(chat, hello), 1);
        EXPECT_EQ(chat->model()->localAt(lastRow(chat)), nullptr) << "the confirmed comment in its place";
        EXPECT_EQ(sent(kModalTicket, hello), 1);

        const QString again = hello + QStringLiteral(", again");
        backend->addFault({.kind = Fault::Kind::status, .method = QStringLiteral("POST"), .path = chats, .status = 503});
        send(chat, again);
        ASSERT_TRUE(test::waitUntil([this] { return holder->state().sendChat.isError(); }));
        test::drainEvents();
        const tickets::LocalMessage* failed = chat->model()->localAt(lastRow(chat));
        ASSERT_NE(failed, nullptr);
        EXPECT_EQ(failed->status, tickets::MessageStatus::failed);
        EXPECT_EQ(failed->message, again);
        EXPECT_EQ(sent(kModalTicket, again), 0);
        chat->resend(lastRow(chat));
        ASSERT_TRUE(test::waitUntil([this] { return holder->state().sendChat.isLoaded(); }));
        test::drainEvents();
        EXPECT_EQ(rowsOf(chat, again), 1);
        EXPECT_EQ(sent(kModalTicket, again), 1);

        top()->close();
        ASSERT_TRUE(test::waitUntil([this] { return top() == nullptr; }));
        holder->add(E::DeselectTicket{});
        test::drainEvents();
    }
}

// GIVEN the chat of the ticket with a thousand comments, scrolled to its
// oldest end (an older page comes in; scrolled there again, the next one is
// asked for in a moment) and a message on its way;
// WHEN the modal closes; THEN its content is gone, no older page is asked
// for, the message is still confirmed once in the holder, which keeps the
// ticket open, and a chat opened again shows that comment once.
TEST_F(TicketChatModalTest, AClosedChatLeavesNothingRunning)
{
    show(1200);
    QPointer<TicketChatModalContent> content = openChat(TicketsDesk::kLongThread);
    ASSERT_TRUE(content);
    QPointer<ChatPane> chat = content->chat();
    const QString chats = QStringLiteral("/api/tickets/chats/%1/chats").arg(TicketsDesk::kLongThread);
    backend->addFault({.kind = Fault::Kind::hold, .method = QStringLiteral("POST"), .path = chats});
    send(chat, QStringLiteral("Sent as it closed"));
    ASSERT_TRUE(test::waitUntil([this] { return backend->heldCount() == 1; }));
    int asked = olderPages(chats);
    {
        // The older page is asked for a moment after the scroll, on the
        // clock the test moves.
        test::VirtualClock moment;
        QScrollBar* bar = chat->thread()->verticalScrollBar();
        ASSERT_GT(bar->maximum(), 95) << "a thread that scrolls";
        bar->setValue(0);
        moment.advance(std::chrono::seconds(1));
        ASSERT_TRUE(test::waitUntil([&] { return olderPages(chats) == asked + 1; })) << "an older page";
        ASSERT_TRUE(test::waitUntil([&] { return bar->value() > 0; })) << "the view stays where it was";
        asked = olderPages(chats);
        bar->setValue(0);
        ASSERT_GT(moment.pendingTimers(), 0) << "the next older page is on its way";

        ASSERT_NE(top(), nullptr);
        QTest::keyClick(chat->input(), Qt::Key_Escape);
        ASSERT_TRUE(test::waitUntil([this] { return top() == nullptr; }));
        test::drainEvents();
        EXPECT_TRUE(!content && !chat) << "the content goes with its modal";
        moment.advance(std::chrono::seconds(2));
        test::drainEvents();
        EXPECT_EQ(olderPages(chats), asked) << "no older page asked for after the modal closed";
    }

    backend->releaseHeld();
    ASSERT_TRUE(test::waitUntil([this] { return holder->state().sendChat.isLoaded(); }));
    test::drainEvents();
    ASSERT_TRUE(holder->state().selectedTicket.has_value());
    EXPECT_EQ(holder->state().selectedTicket->id, TicketsDesk::kLongThread) << "the holder is left as it was";
    EXPECT_EQ(sent(TicketsDesk::kLongThread, QStringLiteral("Sent as it closed")), 1);

    TicketChatModalContent* reopened = openChat(TicketsDesk::kLongThread);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(rowsOf(reopened->chat(), QStringLiteral("Sent as it closed")), 1);
}

// GIVEN a ticket the back-end refuses (404) or answers with no ticket, in
// either language; WHEN its chat is opened by its id; THEN the modal stops
// waiting and says why, and Re-try, once the ticket reads, opens its chat.
TEST_F(TicketChatModalTest, ATicketThatCannotBeReadShowsWhyAndReTryOpensItsChat)
{
    struct Case {
        const char* name;
        bool arabic;
        int status;
        QByteArray body;
        QString message;
    };
    const QByteArray noTicket = R"({"status":"success","message":{"en":"ok","ar":"تم"},"data":null})";
    const std::vector<Case> cases = {
        {"refused", false, 404, {}, QStringLiteral("This ticket is no longer available")},
        {"refused, Arabic", true, 404, {}, QStringLiteral("لم تعد هذه التذكرة متاحة")},
        {"no ticket", false, 200, noTicket, QStringLiteral("No results")},
        {"no ticket, Arabic", true, 200, noTicket, QStringLiteral("لا توجد نتائج")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        show(1200, c.arabic);
        backend->addFault({.kind = Fault::Kind::status,
                           .path = QStringLiteral("/api/tickets/show/%1").arg(kModalTicket),
                           .status = c.status,
                           .body = c.body});
        ModalRoute* route = ChatModal::show(&window, ChatModalDeps{.bloc = holder, .me = TicketsDesk::kHelpdesk}, kModalTicket);
        ASSERT_NE(route, nullptr);
        auto* content = route->panel()->findChild<TicketChatModalContent*>();
        ASSERT_NE(content, nullptr);
        ASSERT_TRUE(test::waitUntil([&] { return content->openingError() != nullptr; }));
        test::drainEvents();
        EXPECT_EQ(content->openingError()->message(), c.message);
        EXPECT_TRUE(content->openingError()->isVisible());
        EXPECT_EQ(content->chat(), nullptr);
        ASSERT_NE(content->openingError()->retryLink(), nullptr);
        QTest::mouseClick(content->openingError()->retryLink(), Qt::LeftButton);
        ASSERT_TRUE(test::waitUntil([&] { return content->chat() && content->chat()->isVisible(); }));
        EXPECT_EQ(content->openingError(), nullptr);
        EXPECT_EQ(top(), route);
        AppModal::dismiss(content);
        ASSERT_TRUE(test::waitUntil([this] { return top() == nullptr; }));
        holder->add(E::DeselectTicket{});
        test::drainEvents();
    }
}

// GIVEN a ticket's chat open in the modal; WHEN the ticket is closed in the
// holder (deselected, or another ticket opened in its place); THEN the
// modal closes.
TEST_F(TicketChatModalTest, TheChatClosesWhenItsTicketIsClosedElsewhere)
{
    show(1200);
    const std::vector<std::function<void()>> closings = {
        [this] { holder->add(E::DeselectTicket{}); },
        [this] { holder->add(E::SelectTicketById{TicketsDesk::kLongThread}); },
    };
    for (std::size_t i = 0; i < closings.size(); ++i) {
        SCOPED_TRACE(i);
        QPointer<TicketChatModalContent> content = openChat(kModalTicket);
        ASSERT_TRUE(content);
        closings[i]();
        ASSERT_TRUE(test::waitUntil([this] { return top() == nullptr; }));
        test::drainEvents();
        EXPECT_FALSE(content);
        holder->add(E::DeselectTicket{});
        test::drainEvents();
    }
}

} // namespace
} // namespace zarvo
