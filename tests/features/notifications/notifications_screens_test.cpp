// The notification centre in the composed program against the development
// back-end, as helpdesk@demo.test: a raised notification lights the bar's
// count at once, the page's tabs and lists, a wide window's selection
// marking a notification read once, the side sheet and its way to the page,
// mark-all only once confirmed, an option footer that follows its own
// answer only, and server texts shown as the text they are.

#include "notifications_fixture.h"

#include "core/helpers/async.h"

#include "features/notifications/application/notification_operations_bloc.h"
#include "features/notifications/application/notifications_stream_bloc.h"
#include "features/notifications/data/notification_models.h"
#include "features/notifications/view/notification_views.h"
#include "features/tickets/domain/tickets_routes.h"
#include "features/tickets/view/ticket_detail_pane.h"
#include "features/tickets/view/tickets_page.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_bar/app_bar_services.h"
#include "ui/widgets/app_status_tabs.h"
#include "ui/widgets/dialogs/app_confirm_modal.h"
#include "ui/widgets/dialogs/kit_dialog_parts.h"
#include "ui/widgets/kit_label.h"
#include "ui/layout/scopes.h"

#include <QScrollArea>
#include <QScrollBar>

namespace zarvo {
namespace {

using Desk = devbackend::NotificationsDesk;
// The user that raise() addresses and whose records are read back from the desk, so both speak of
// the same inbox.
constexpr qint64 kScreensHelpdesk = test::HelpdeskNotificationsTest::kHelpdesk;

class NotificationsScreens : public test::HelpdeskNotificationsTest {
public:
    // Raises in the "demo" tenant and returns the notification's JSON. Tests take the id from it
    // to find the row, or decode it directly when they need an entity without going through the
    // list.
    Json raise(const char* type) { return desk().raise(QStringLiteral("demo"), kScreensHelpdesk, QString::fromLatin1(type)); }
    NotificationsPage* openPage()
    {
        // The push is not awaited here; the wait below stands in for it and also lets the
        // transition end before a test touches the page. It is an EXPECT because a function that
        // returns a value cannot use ASSERT, so the result may be null after a failed wait.
        fireAndForget(router->push(QStringLiteral("/landing/notifications")));
        EXPECT_TRUE(untilWithClock([this] { return page<NotificationsPage>() != nullptr && !view->isTransitioning(); }));
        return page<NotificationsPage>();
    }
    // Searches only the rows that exist now. Null can mean that the list has not loaded yet or
    // that the row is still to be made, which is why tests call it inside a wait.
    static NotificationTile* tileOf(NotificationListContent* content, const QString& id)
    {
        for (NotificationTile* tile : content->tiles()) {
            if (tile->notification()->notificationId == id) {
                return tile;
            }
        }
        return nullptr;
    }

};

TEST_F(NotificationsScreens, ARaisedNotificationLightsTheCountAtOnceAndTheUnreadTab)
{
    // Starting from zero shows that the 1 awaited below comes from the notification raised here.
    EXPECT_EQ(AppBarServices::instance().unreadCount(), 0);
    const Json raised = raise("tickets");
    // Waited for before the page is opened, so the page's own loading cannot be what raised the
    // count.
    ASSERT_TRUE(untilWithClock([] { return AppBarServices::instance().unreadCount() == 1; }))
        << "the realtime frame, not a reload";
    NotificationsPage* screen = openPage();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->tabs(), nullptr);
    ASSERT_EQ(screen->tabs()->items().size(), 3);
    // Index 1 is the unread tab, and its figure has to agree with the bar's.
    EXPECT_EQ(screen->tabs()->items()[1].count, 1);

    // The All list; Read asked once on its first visit, All not again.
    ASSERT_TRUE(untilWithClock([&] { return !screen->list()->tiles().isEmpty(); }));
    EXPECT_NE(tileOf(screen->list(), QString::fromStdString(raised["id"].get<std::string>())), nullptr);
    // Taken once the All list has its rows, so the first load is already counted. Going to Read
    // and back may then add one request; a second load of All would make it two.
    const int before = backend->countRequests(QStringLiteral("/api/notifications/list"));
    screen->selectScope(NotifScope::read);
    ASSERT_TRUE(untilWithClock([&] { return list->state().listFor(NotifScope::read).isLoaded(); }));
    screen->selectScope(NotifScope::all);
    // Gives a request wrongly sent on the way back to All the chance to reach the back-end before
    // the count is read.
    test::drainEvents();
    EXPECT_EQ(backend->countRequests(QStringLiteral("/api/notifications/list")), before + 1);
}

TEST_F(NotificationsScreens, OnAWideWindowChoosingAnUnreadNotificationMarksItReadOnce)
{
    const QString id = QString::fromStdString(raise("flutter-information")["id"].get<std::string>());
    NotificationsPage* screen = openPage();
    // The detail pane belongs to the wide layout, so the width is checked first and printed if the
    // window turns out too narrow.
    ASSERT_TRUE(screen->isWide()) << screen->width();
    ASSERT_NE(screen->pane(), nullptr);
    ASSERT_TRUE(untilWithClock([&] { return tileOf(screen->list(), id) != nullptr; }));
    NotificationTile* tile = tileOf(screen->list(), id);
    QTest::mouseClick(tile, Qt::LeftButton);
    // The second click comes before the first one's answer is waited for. One request per click
    // would show up as 2 in the count below.
    QTest::mouseClick(tile, Qt::LeftButton);
    // Both the mark-read operation and the list have to settle before the requests are counted;
    // otherwise a late second one could be missed.
    ASSERT_TRUE(untilWithClock([&] { return operations->state().historyState.isLoaded(); }));
    ASSERT_TRUE(untilWithClock([&] { return list->state().listFor(NotifScope::all).isLoaded(); }));
    EXPECT_EQ(desk().markReadRequests(id), 1);
    ASSERT_NE(screen->pane()->notification(), nullptr);
    EXPECT_EQ(screen->pane()->notification()->notificationId, id);
    EXPECT_TRUE(untilWithClock([] { return AppBarServices::instance().unreadCount() == 0; }));

    // A read one sends nothing.
    const int marks = desk().markReadRequests(id);
    screen->select(screen->pane()->notification());
    test::drainEvents();
    EXPECT_EQ(desk().markReadRequests(id), marks);
}

TEST_F(NotificationsScreens, TheSheetListsTheUnreadAndLeadsToThePage)
{
    (void)raise("tasks");
    ASSERT_TRUE(untilWithClock([] { return AppBarServices::instance().unreadCount() == 1; }));
    // The entry point can be unset, so it is checked before it is called.
    ASSERT_TRUE(AppBarServices::instance().showNotificationList);
    AppBarServices::instance().showNotificationList(view);
    NotificationsSheetContent* sheet = nullptr;
    // The pointer is assigned inside the condition, so the wait ends with the open sheet already
    // in hand.
    ASSERT_TRUE(untilWithClock([&] { return (sheet = openModal<NotificationsSheetContent>()) != nullptr; }));
    EXPECT_EQ(sheet->list()->scope(), NotifScope::unread);
    // One notification was raised, so the sheet's unread list must settle at exactly one row.
    ASSERT_TRUE(untilWithClock([&] { return sheet->list()->tiles().size() == 1; }));
    AppActionButton* viewAll = nullptr;
    // The button is found by its English label, so a change of that wording has to be made here
    // too.
    for (AppActionButton* button : sheet->findChildren<AppActionButton*>()) {
        if (button->args().label == QStringLiteral("View all notifications")) {
            viewAll = button;
        }
    }
    ASSERT_NE(viewAll, nullptr);
    viewAll->activate();
    ASSERT_TRUE(untilWithClock([this] { return page<NotificationsPage>() != nullptr; }));
    EXPECT_EQ(router->location(), QStringLiteral("/landing/notifications"));
    // The page appearing and the sheet going away are waited for separately, because the sheet may
    // still be closing when the page is already there.
    EXPECT_TRUE(untilWithClock([this] { return openModal<NotificationsSheetContent>() == nullptr; }));
}

TEST_F(NotificationsScreens, MarkAllIsSentOnlyOnceConfirmed)
{
    (void)raise("tickets");
    ASSERT_TRUE(untilWithClock([] { return AppBarServices::instance().unreadCount() == 1; }));
    NotificationsPage* screen = openPage();
    auto* action = screen->findChild<NotificationsMarkAllAction*>();
    ASSERT_NE(action, nullptr);
    // The button shows only while something is unread, so the test waits for it here and for it to
    // hide again at the end.
    ASSERT_TRUE(untilWithClock([&] { return action->button()->isVisible(); }));

    action->button()->activate();
    AppConfirmModal* modal = nullptr;
    ASSERT_TRUE(untilWithClock([&] { return (modal = openModal<AppConfirmModal>()) != nullptr; }));
    modal->cancelButton()->click();
    ASSERT_TRUE(untilWithClock([&] { return openModal<AppConfirmModal>() == nullptr; }));
    // Lets a request wrongly sent by the cancelled prompt arrive before the desk is asked for its
    // count.
    test::drainEvents();
    EXPECT_EQ(desk().markAllRequests(), 0);

    // Asked again on the same page: a cancelled prompt must leave the action usable.
    action->button()->activate();
    ASSERT_TRUE(untilWithClock([&] { return (modal = openModal<AppConfirmModal>()) != nullptr; }));
    modal->confirmButton()->click();
    ASSERT_TRUE(untilWithClock([] { return AppBarServices::instance().unreadCount() == 0; }));
    // Two prompts were opened and one was confirmed, so exactly one request is expected over the
    // whole test.
    EXPECT_EQ(desk().markAllRequests(), 1);
    EXPECT_TRUE(untilWithClock([&] { return !action->button()->isVisible(); }));
}

TEST_F(NotificationsScreens, AnOptionFooterFollowsItsOwnAnswerOnly)
{
    // Decoded straight from the raised JSON rather than taken from the list, so the test owns
    // these entities and can alter one without changing what the page holds.
    const auto first = std::dynamic_pointer_cast<DynamicOptionNotificationEntity>(
        notification_wire::notificationEntityFromMap(raise("flutter-option")));
    const auto second = std::dynamic_pointer_cast<DynamicOptionNotificationEntity>(
        notification_wire::notificationEntityFromMap(raise("flutter-option")));
    // The first one's answer is refused (an option the back-end did not offer).
    first->optionsDetails[0].value = "maybe";
    // Each footer has its own notifier, which leaves the shared operations bloc as the one place
    // where their answers could be mixed up. The notifiers are declared before the host, so they
    // are destroyed after it and outlive the footers it owns.
    OptionNotifier ownA;
    OptionNotifier ownB;
    QWidget host(app.get());
    auto* refused = new NotificationOptionActions(first, operations, &ownA, &host);
    auto* accepted = new NotificationOptionActions(second, operations, &ownB, &host);
    // The accepted answer is asked first, so its success comes while the
    // refused one still waits for its own.
    accepted->arm(0);
    accepted->confirm();
    refused->arm(0);
    refused->confirm();
    ASSERT_TRUE(untilWithClock([&] { return !accepted->isPending(); }));
    // The refused answer may or may not have arrived by now, so both states are accepted. What is
    // ruled out is a footer that has stopped waiting and claims a sent option, which would mean it
    // took the other's success for its own.
    EXPECT_TRUE(refused->isPending() || refused->sentOption() == nullptr);
    ASSERT_TRUE(untilWithClock([&] { return !refused->isPending(); }));
    ASSERT_NE(accepted->sentOption(), nullptr);
    EXPECT_EQ(accepted->sentOption()->value, "approve");
    EXPECT_EQ(refused->sentOption(), nullptr) << "another request's success is not this footer's";
    // A refusal also clears the armed option, so nothing is left waiting to be confirmed.
    EXPECT_EQ(refused->armedOption(), nullptr);
    bool shown = false;
    for (KitLabel* label : accepted->findChildren<KitLabel*>()) {
        shown = shown || label->fullText() == QStringLiteral("Sent Response");
    }
    EXPECT_TRUE(shown);
    // Entry 0 is the notification raised last, the one that was approved.
    EXPECT_EQ(desk().notificationsOf(QStringLiteral("demo"), kScreensHelpdesk)[0]["user_option_response"], "approve");
}

TEST_F(NotificationsScreens, ThePanesArmedOptionStaysArmedThroughALanguageChange)
{
    const auto option = std::dynamic_pointer_cast<DynamicOptionNotificationEntity>(
        notification_wire::notificationEntityFromMap(raise("flutter-option")));
    ASSERT_NE(option, nullptr);
    // The armed choice is held here rather than in the footer widget, which is how it can survive
    // the pane building its footer again. It is declared before the host so that it outlives the
    // pane.
    OptionNotifier notifier;
    QWidget host(app.get());
    // The language scope sits on the host above the pane, so the test can change the pane's
    // language by itself.
    LocaleScope* scope = LocaleScope::install(&host, QLocale(QLocale::English));
    NotificationScreenDeps deps;
    deps.list = list;
    deps.operations = operations;
    auto* pane = new NotificationDetailPane(deps, &notifier, &host);
    pane->setNotification(option);
    test::drainEvents();
    ASSERT_NE(pane->optionActions(), nullptr);
    pane->optionActions()->arm(0);
    // The host is never shown, so isVisible() would be false for every label; isVisibleTo(&host)
    // asks whether a label would show if the host did. Only the start of the text is compared,
    // since the option's own name follows the quote.
    const auto asks = [&](const QString& start) {
        bool found = false;
        for (KitLabel* label : pane->findChildren<KitLabel*>()) {
            found = found || (label->isVisibleTo(&host) && label->fullText().startsWith(start));
        }
        return found;
    };
    ASSERT_TRUE(asks(QStringLiteral("Send \"")));

    scope->setLocale(QLocale(QLocale::Arabic, QLocale::SaudiArabia));
    test::drainEvents();
    // Asked of the pane again instead of kept from before, as the language change may have
    // replaced the footer.
    ASSERT_NE(pane->optionActions(), nullptr);
    EXPECT_NE(pane->optionActions()->armedOption(), nullptr) << "the confirmation is not dropped by the pane's rebuild";
    EXPECT_TRUE(asks(QStringLiteral("إرسال \""))) << "asked again in the new language";
    // What is armed is remembered by the notification's id, so it does not depend on one
    // particular widget.
    EXPECT_EQ(notifier.armed(), std::optional(option->notificationId));
}

TEST_F(NotificationsScreens, AServersMarkupShowsAsTheTextItIs)
{
    const QString id = QString::fromStdString(raise("flutter-information")["id"].get<std::string>());
    NotificationsPage* screen = openPage();
    ASSERT_TRUE(untilWithClock([&] { return tileOf(screen->list(), id) != nullptr; }));
    const QString title = QStringLiteral("<b>Stock</b> <img src=\"https://evil.example/x.png\">");
    const QString message = QStringLiteral("<a href=\"https://evil.example\">Open</a> the <i>count</i>");
    // The same notification can be in more than one scope's list, so each is searched. The state
    // is a copy but its items are shared pointers, so a change made here reaches the entity that
    // the rows read.
    for (const NotifScope scope : kNotifScopes) {
        const NotificationsStreamState shown = list->state().listFor(scope);
        for (const NotificationPtr& n : shown.items()) {
            if (n->notificationId == id) {
                n->title = Json{{"en", title.toStdString()}, {"ar", title.toStdString()}};
                n->message = Json{{"en", message.toStdString()}, {"ar", message.toStdString()}};
                // Read already, so choosing it reloads nothing from the back-end.
                n->metadata->markReadAt(QDateTime::currentDateTime());
            }
        }
    }
    // The entities were changed behind the list's back and no state change announces it, so the
    // rows have to be rebuilt by hand. Tiles are then looked up again rather than kept across the
    // refresh.
    screen->list()->refresh();
    screen->select(tileOf(screen->list(), id)->notification());
    test::drainEvents();
    NotificationTile* tile = tileOf(screen->list(), id);
    ASSERT_NE(tile, nullptr);
    ASSERT_NE(screen->pane()->notification(), nullptr);
    for (QWidget* shown : {static_cast<QWidget*>(tile), static_cast<QWidget*>(screen->pane())}) {
        QStringList texts;
        for (const KitLabel* label : shown->findChildren<KitLabel*>()) {
            // A label left to detect its format would draw these strings as rich text. The format
            // is checked together with the exact string, tags included, so text that had been
            // stripped or escaped would fail as well.
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
            texts << label->text();
        }
        EXPECT_TRUE(texts.contains(title)) << texts.join(u'|').toStdString();
        EXPECT_TRUE(texts.contains(message)) << texts.join(u'|').toStdString();
    }
}

TEST_F(NotificationsScreens, ALongListMakesItsRowsAScreenfulAtATimeAndAsksTheNextPageOnlyAfterTheLast)
{
    QStringList raised;
    for (int i = 0; i < 40; ++i) {
        raised << QString::fromStdString(raise("flutter-information")["id"].get<std::string>());
    }
    // All forty must have arrived before the page opens, so that its first rows are made from a
    // full list.
    ASSERT_TRUE(untilWithClock([&] { return list->state().listFor(NotifScope::unread).items().size() >= 40; }));
    NotificationsPage* screen = openPage();
    ASSERT_NE(screen, nullptr);
    screen->selectScope(NotifScope::unread);
    NotificationListContent* content = screen->list();
    ASSERT_TRUE(untilWithClock([&] { return content->scope() == NotifScope::unread && !content->tiles().isEmpty(); }));
    test::drainEvents();
    const std::size_t loaded = list->state().listFor(NotifScope::unread).items().size();
    // Without more notifications than one screenful of rows, nothing would be left to scroll to
    // and the checks below would prove nothing.
    ASSERT_GT(loaded, NotificationListContent::kRowsAtOnce);
    EXPECT_EQ(content->rowsMade(), NotificationListContent::kRowsAtOnce);
    EXPECT_LT(std::size_t(content->tiles().size()), loaded) << "rows past the first screenful wait to be scrolled to";
    EXPECT_NE(tileOf(content, raised.back()), nullptr) << "the newest stands first";

    // Scrolled to the end of the rows made: more are made, and no page is
    // asked for while loaded rows are still unmade.
    auto* scroll = content->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    const int pages = backend->countRequests(QStringLiteral("/api/notifications/list"));
    std::size_t made = content->rowsMade();
    // Rows include the day headings, so there are more of them than notifications: 40 of one day
    // make 41 rows, hence loaded + 1. The second bound and the break below end the loop if
    // scrolling stops making rows.
    while (content->rowsMade() < loaded + 1 && made < 10 * loaded) {
        // The maximum grows as rows are added, so each pass goes to the end of what exists at that
        // moment and asks for the next batch.
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        test::drainEvents();
        if (content->rowsMade() == made) {
            break;
        }
        made = content->rowsMade();
        // Checked only while some loaded notifications have no row. Once the last one has its row,
        // asking for the next page is allowed.
        if (std::size_t(content->tiles().size()) < loaded) {
            EXPECT_EQ(backend->countRequests(QStringLiteral("/api/notifications/list")), pages);
        }
    }
    EXPECT_EQ(std::size_t(content->tiles().size()), loaded) << "every loaded notification has its row once scrolled to";
    EXPECT_NE(tileOf(content, raised.front()), nullptr);

    // A realtime insert keeps the rows made and puts the new one first.
    const std::size_t before = content->rowsMade();
    const QString newest = QString::fromStdString(raise("flutter-information")["id"].get<std::string>());
    ASSERT_TRUE(untilWithClock([&] { return tileOf(content, newest) != nullptr; }));
    // The insert must not throw the list back to its first screenful, which would lose the place
    // of someone who has scrolled down.
    EXPECT_GE(content->rowsMade(), before);
}

// GIVEN a ticket notification in the sheet, on a wide or a compact window;
// WHEN its "Show Ticket" is pressed; THEN the sheet closes, the notification
// is read, and the ticket opens: beside the inbox (wide), on its details
// page (compact).
TEST_F(NotificationsScreens, ShowTicketInTheSheetOpensTheTicketOnTheTicketsPage)
{
    // Both widths run in one program. Each pass raises a new notification, and the wait for a
    // count of 1 holds in the second pass because the first ended with everything read.
    for (const bool compact : {false, true}) {
        SCOPED_TRACE(compact ? "compact" : "wide");
        app->resize(compact ? 800 : 1280, 900);
        test::drainEvents();
        const Json raised = raise("tickets");
        const QString id = QString::fromStdString(raised["id"].get<std::string>());
        const qint64 ticketId = raised["ticket_id"].get<qint64>();
        ASSERT_TRUE(untilWithClock([] { return AppBarServices::instance().unreadCount() == 1; }));
        AppBarServices::instance().showNotificationList(view);
        NotificationsSheetContent* sheet = nullptr;
        NotificationTile* tile = nullptr;
        // The sheet can open before its list has loaded, so the wait looks for both again each
        // time and ends only once the row is there.
        ASSERT_TRUE(untilWithClock([&] {
            sheet = openModal<NotificationsSheetContent>();
            tile = sheet ? tileOf(sheet->list(), id) : nullptr;
            return tile != nullptr;
        }));
        ASSERT_NE(tile->actionButton(), nullptr) << "the ticket notification offers its action";
        EXPECT_EQ(tile->actionButton()->args().label, QStringLiteral("Show Ticket"));
        tile->actionButton()->activate();
        ASSERT_TRUE(untilWithClock([this] { return openModal<NotificationsSheetContent>() == nullptr; }));
        if (compact) {
            // Reaching the page is not enough: the pane must hold the raised ticket's id, and the
            // transition must be over.
            ASSERT_TRUE(untilWithClock([&] {
                TicketDetailsPage* details = page<TicketDetailsPage>();
                return details && !view->isTransitioning() && details->pane() && details->pane()->ticketId() == ticketId;
            })) << router->location().toStdString();
            EXPECT_EQ(router->location(), resolvePath(TicketsRoutes::ticketDetails));
        } else {
            ASSERT_TRUE(untilWithClock([&] {
                TicketsScreen* inbox = page<TicketsScreen>();
                return inbox && !view->isTransitioning() && inbox->detailPane() && inbox->detailPane()->ticketId() == ticketId;
            })) << router->location().toStdString();
            EXPECT_EQ(router->location(), resolvePath(TicketsRoutes::tickets));
        }
        // The mark-read request is separate from the navigation and may arrive after the ticket
        // shows, so it is waited for.
        EXPECT_TRUE(untilWithClock([&] { return desk().markReadRequests(id) == 1; }));
        EXPECT_TRUE(untilWithClock([] { return AppBarServices::instance().unreadCount() == 0; }));
        // Back to the landing page, so the second width starts from the same place as the first.
        fireAndForget(router->go(QStringLiteral("/landing")));
        ASSERT_TRUE(untilWithClock([this] { return router->location() == QStringLiteral("/landing") && !view->isTransitioning(); }));
    }
}

} // namespace
} // namespace zarvo
