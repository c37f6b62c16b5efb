// The list holder, the operations holder and the upload handler over the
// real data source and the development back-end over HTTPS: realtime
// notifications before, during and after a page, a reset while a page is
// in flight, a page that does not decode, a notification marked read once,
// one mark-all, each answer's outcome carried by its own request, and the
// flashes' texts.

#include "core/networking/http_client_manager.h"
#include "core/networking/http_rest_client.h"
#include "core/networking/session_context.h"
#include "features/notifications/application/notification_operations_bloc.h"
#include "features/notifications/application/notifications_stream_bloc.h"
#include "features/notifications/application/upload_notification_handler_bloc.h"
#include "features/notifications/data/notification_data_source.h"
#include "features/notifications/data/notification_models.h"
#include "features/notifications/data/notifications_repository_impl.h"
#include "features/notifications/domain/notification_use_cases.h"
#include "support/backend/backend_fixture.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using test::waitUntil;
using Desk = devbackend::NotificationsDesk;
namespace S = NotificationsStreamEvents;
namespace O = NotificationOperationsEvents;

constexpr qint64 kHoldersHelpdesk = 15;
// The path under which list requests are both counted and held, so listRequests() and hold() speak
// of the same requests.
constexpr const char* kList = "/api/notifications/list";

// The session's resets, told by the test.
class Resets final : public SessionContextSource {
public:
    // An empty context is enough here: the user is told by the token that SetUp gives to the HTTP
    // client.
    [[nodiscard]] RequestSessionContext currentRequestContext() const override { return {}; }
    // Listeners are kept as raw pointers, and the subscription's callback takes its own listener
    // out again. The callback captures this object, so the source has to be alive when it runs;
    // TearDown drops the list holder while the fixture still holds `resets`.
    [[nodiscard]] Subscription registerResettable(SessionResettable* listener) override
    {
        listeners.push_back(listener);
        return Subscription([this, listener] { std::erase(listeners, listener); });
    }
    std::vector<SessionResettable*> listeners;
};

// A platform edge: where flashes would show.
class Flashes final : public FlashPresenter {
public:
    [[nodiscard]] QString languageCode() const override { return language; }
    [[nodiscard]] bool isMounted() const override { return true; }
    void showFlash(const FlashNotice& notice) override { shown.push_back(notice); }
    // Can be changed between requests, which the language table does for each row.
    QString language = QStringLiteral("en");
    std::vector<FlashNotice> shown;
};

// Runs both holders over one real repository, so each request passes through the REST client, the
// back-end and the decoding before it shows in a state. The tests steer the timing from outside:
// they hold an answer, act while it is in flight, release it, then compare the state with the
// requests the back-end counted. Realtime notifications and session resets are handed to the list
// holder by the test itself.
class NotificationsHolders : public test::BackendTest {
protected:
    // The order matters: the token is set before anything can send a request, the operations
    // holder exists before the list holder that is given it, and the list starts last, once its
    // resets source is in place.
    void SetUp() override
    {
        BackendTest::SetUp();
        HttpClientManager::instance().setUserToken(backend->store().issueToken(kHoldersHelpdesk, QStringLiteral("user")));
        auto repository = std::make_shared<NotificationsRepositoryImpl>(
            std::make_shared<NotificationDataSourceImpl>(std::make_shared<HttpRestClient>()));
        operations = makeHolder<NotificationOperationsBloc>(std::make_shared<GetUploadedFilesUsecase>(repository),
                                                            std::make_shared<NotificationMarkAllReadUseCase>(repository),
                                                            std::make_shared<NotificationSendResponseUseCase>(repository));
        operations->setFlashPresenter(flashes);
        resets = std::make_shared<Resets>();
        // The list holder is given the same operations holder the tests use, which is how a
        // notification marked read there leads to the shown lists being loaded again.
        list = makeHolder<NotificationsStramBloc>(std::make_shared<GetNotificationsListUseCase>(repository), operations,
                                                  resets);
        list->start();
    }
    // The list holder goes before the operations holder it was built with. Events still queued are
    // then run while the back-end is up, before the base class takes it down.
    void TearDown() override
    {
        list.reset();
        operations.reset();
        test::drainEvents();
        BackendTest::TearDown();
    }
    [[nodiscard]] Desk& desk() { return backend->notificationsDesk(); }
    // Stores a notification at the desk and decodes the desk's JSON into an entity. The list
    // holder is not told: a test that wants it to arrive in realtime adds a RealTimeUpdate itself,
    // and a page requested afterwards can bring a second copy of it.
    NotificationPtr raise(const char* type)
    {
        return notification_wire::notificationEntityFromMap(
            desk().raise(QStringLiteral("demo"), kHoldersHelpdesk, QString::fromLatin1(type)));
    }
    // Returns a copy, so a wait has to call it again on each turn to see a change.
    [[nodiscard]] NotificationsStreamState scope(NotifScope s) const { return list->state().listFor(s); }
    // Both conditions are needed: a realtime notification makes a list loaded while its first page
    // is still in flight, and isLoaded() alone would end the wait before that page came.
    bool loaded(NotifScope s)
    {
        return waitUntil([&] { return scope(s).isLoaded() && !scope(s).isLoadingMore; });
    }
    [[nodiscard]] int listRequests() const { return backend->countRequests(QString::fromLatin1(kList)); }
    // Keeps a list request's answer back until releaseHeld(). Wait for heldCount() to reach 1
    // before acting "during" the request, since adding the event does not mean that the request
    // has arrived.
    void hold() { backend->addFault({.kind = devbackend::Fault::Kind::hold, .path = QString::fromLatin1(kList)}); }

    std::shared_ptr<Flashes> flashes = std::make_shared<Flashes>();
    std::shared_ptr<Resets> resets;
    std::shared_ptr<NotificationOperationsBloc> operations;
    std::shared_ptr<NotificationsStramBloc> list;
};

TEST_F(NotificationsHolders, ASessionResetLoadsTheUnreadListFirstThenTheScopesShownBefore)
{
    // The list holder has registered by the end of SetUp, and just once; the test then resets the
    // session through that registration.
    ASSERT_EQ(resets->listeners.size(), 1u);
    list->add(S::GetNotifications{NotifScope::read});
    list->add(S::GetNotifications{NotifScope::all});
    ASSERT_TRUE(loaded(NotifScope::read) && loaded(NotifScope::all));
    // Forgets the two loads above, so that the three requests counted next are those of the reset.
    backend->clearRequests();
    resets->listeners.front()->onSessionReset(true);
    // The request count is part of the wait because the read list was already loaded before the
    // reset, and its old state could satisfy loaded() too early.
    ASSERT_TRUE(waitUntil([&] { return listRequests() == 3 && loaded(NotifScope::read); }));
    QStringList order;
    for (const auto& request : backend->requests()) {
        order << request.query;
    }
    // The order is the holder's own, not that of the earlier calls: unread comes first though the
    // test never asked for it, and read comes last though it was asked for first.
    EXPECT_EQ(order, (QStringList{QStringLiteral("status=unread"), QString(), QStringLiteral("status=read")}));

    // A reset with false empties the lists and the count and loads nothing in their place.
    resets->listeners.front()->onSessionReset(false);
    ASSERT_TRUE(waitUntil([&] { return list->state().lists.empty(); }));
    EXPECT_EQ(list->state().unreadCount, 0);
}

TEST_F(NotificationsHolders, RealtimeNotificationsBeforeDuringAndAfterAPage)
{
    // Before any list: only the count moves.
    list->add(S::RealTimeUpdate{raise("tasks")});
    ASSERT_TRUE(waitUntil([&] { return list->state().unreadCount == 1; }));
    EXPECT_TRUE(list->state().lists.empty());

    // During the first unread page: the list shows it at once, still loading
    // more; the page's own copy is then skipped and the realtime one stays first.
    const NotificationPtr live = raise("tickets");
    // The hold is set after `live` was raised, so the page held back already contains it and the
    // two copies really meet.
    hold();
    list->add(S::GetNotifications{NotifScope::unread});
    ASSERT_TRUE(waitUntil([&] { return backend->heldCount() == 1; }));
    list->add(S::RealTimeUpdate{live});
    ASSERT_TRUE(waitUntil([&] { return scope(NotifScope::unread).isLoaded(); }));
    EXPECT_TRUE(scope(NotifScope::unread).isLoadingMore);
    ASSERT_EQ(scope(NotifScope::unread).items().size(), 1u);
    backend->releaseHeld();
    ASSERT_TRUE(loaded(NotifScope::unread));
    const std::vector<NotificationPtr> items = scope(NotifScope::unread).items();
    ASSERT_EQ(items.size(), 2u);
    // Compares pointers, not contents: the page's copy has the same id but is another object, and
    // must not replace the one already shown.
    EXPECT_EQ(items[0], live) << "the realtime object stays first";
    EXPECT_EQ(items[0]->notificationId, live->notificationId);
    EXPECT_NE(items[1]->notificationId, live->notificationId);
    // The page's count replaces the running one. The two raised notifications give 2; adding the
    // page's count to the realtime ones would give more.
    EXPECT_EQ(list->state().unreadCount, 2) << "the page's own count";

    // After: a new one goes first and counts; one already listed changes nothing.
    const NotificationPtr next = raise("flutter-option");
    list->add(S::RealTimeUpdate{next});
    ASSERT_TRUE(waitUntil([&] { return scope(NotifScope::unread).items().size() == 3; }));
    EXPECT_EQ(scope(NotifScope::unread).items().front(), next);
    EXPECT_EQ(list->state().unreadCount, 3);
    int changes = 0;
    // Counts every state emission from here on, so even an update that leaves the lists and the
    // count equal would be noticed.
    QObject::connect(list.get(), &BlocBase::stateChanged, list.get(), [&changes] { ++changes; });
    // Decoded afresh, so it shares an id with a listed notification but not its pointer: a repeat
    // has to be recognised by id.
    auto copy = notification_wire::notificationEntityFromMap(desk().notificationsOf(QStringLiteral("demo"), kHoldersHelpdesk)[1]);
    list->add(S::RealTimeUpdate{copy});
    // There is no change to wait for when nothing should happen, so the queued event is run before
    // the counter is checked.
    test::drainEvents();
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(list->state().unreadCount, 3);
    EXPECT_FALSE(scope(NotifScope::read).isLoaded()) << "the read list is never touched";
}

TEST_F(NotificationsHolders, APageAnsweredAfterAResetIsDropped)
{
    hold();
    list->add(S::GetNotifications{NotifScope::all});
    ASSERT_TRUE(waitUntil([&] { return backend->heldCount() == 1; }));
    // Called on the holder directly while its request is still held, so the reset comes between
    // the request and its answer.
    list->onSessionReset(false);
    ASSERT_TRUE(waitUntil([&] { return list->state().lists.empty(); }));
    backend->releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return backend->heldCount() == 0; }));
    // A held count of 0 only says that the back-end has let the answer go; draining runs what is
    // queued on the client before the state is checked for staying empty.
    test::drainEvents();
    EXPECT_TRUE(list->state().lists.empty());
    EXPECT_EQ(list->state().unreadCount, 0);
}

TEST_F(NotificationsHolders, APageThatDoesNotDecodeEndsInAnErrorAndTheRetryLoads)
{
    // The fault spoils one answer only, so the same request succeeds when it is sent again.
    desk().addFault(Desk::Fault::malformedElement);
    list->add(S::GetNotifications{NotifScope::all});
    ASSERT_TRUE(waitUntil([&] { return scope(NotifScope::all).isError(); }));
    ASSERT_TRUE(scope(NotifScope::all).failure.has_value());
    EXPECT_TRUE(scope(NotifScope::all).failure->isInternal());
    list->add(S::GetNotifications{NotifScope::all});
    ASSERT_TRUE(loaded(NotifScope::all)) << "the slot is not left fetching";
    // One request for the page that failed to decode and one for the retry.
    EXPECT_EQ(listRequests(), 2);
    // This is the first page alone; the in-flight test below reaches 18 once a second page has
    // been added.
    EXPECT_EQ(scope(NotifScope::all).items().size(), 14u);
}

TEST_F(NotificationsHolders, AScopeInFlightOrAtItsLastPageSendsNothingMore)
{
    hold();
    list->add(S::GetNotifications{NotifScope::all});
    // Asks again while the first page is in flight. It is dropped rather than queued: after the
    // release the count is still 1, and the second page needs a new event.
    list->add(S::GetNotifications{NotifScope::all});
    ASSERT_TRUE(waitUntil([&] { return backend->heldCount() == 1; }));
    test::drainEvents();
    backend->releaseHeld();
    ASSERT_TRUE(loaded(NotifScope::all));
    EXPECT_EQ(listRequests(), 1);
    list->add(S::GetNotifications{NotifScope::all});
    ASSERT_TRUE(waitUntil([&] { return scope(NotifScope::all).hasReachedMax; }));
    EXPECT_EQ(scope(NotifScope::all).items().size(), 18u);
    // With hasReachedMax set, a further event sends nothing, so the count stays at the two pages
    // loaded.
    list->add(S::GetNotifications{NotifScope::all});
    test::drainEvents();
    EXPECT_EQ(listRequests(), 2);
}

TEST_F(NotificationsHolders, ANotificationIsMarkedReadOnceAndReadInEveryList)
{
    const NotificationPtr ticket = raise("tickets");
    list->add(S::GetNotifications{NotifScope::all});
    list->add(S::GetNotifications{NotifScope::unread});
    ASSERT_TRUE(loaded(NotifScope::all) && loaded(NotifScope::unread));
    // This is the list's own object, decoded from the page, and not `ticket`. The later isRead()
    // check on it shows that the mark is set on the entity itself and not just on the copies that
    // the reload brings.
    const NotificationPtr listed = scope(NotifScope::unread).items().front();
    ASSERT_EQ(listed->notificationId, ticket->notificationId);
    ASSERT_FALSE(listed->isRead());
    // Leaves only the reloads to be counted: 2, one for each of the two scopes shown.
    backend->clearRequests();

    // A double tap, and an opener's read mark on top.
    operations->markRead(listed);
    operations->markRead(listed);
    operations->markRead(listed, true);
    ASSERT_TRUE(waitUntil([&] { return listRequests() == 2; })) << "every shown scope reloads";
    // The count above moves when the requests reach the back-end; their answers still have to be
    // waited for before the lists are read.
    ASSERT_TRUE(loaded(NotifScope::all) && loaded(NotifScope::unread));
    EXPECT_EQ(desk().markReadRequests(ticket->notificationId), 1);
    EXPECT_TRUE(listed->isRead());
    EXPECT_TRUE(scope(NotifScope::unread).items().empty());
    EXPECT_EQ(list->state().unreadCount, 0);
    EXPECT_EQ(flashes->shown.size(), 1u) << "one success message";
}

TEST_F(NotificationsHolders, OneMarkAllAtATime)
{
    (void)raise("tickets");
    operations->add(O::MarkAllRead{});
    // Added before the first has been answered, so it is dropped: one request and one flash for
    // the two events.
    operations->add(O::MarkAllRead{});
    ASSERT_TRUE(waitUntil([&] { return operations->state().historyState.isLoaded(); }));
    test::drainEvents();
    EXPECT_EQ(desk().markAllRequests(), 1);
    EXPECT_TRUE(operations->state().historyState.isMarkAll);
    // A mark-all concerns no single notification, so a listener has to look at isMarkAll before
    // using this pointer.
    EXPECT_EQ(operations->state().historyState.notification, nullptr);
    ASSERT_EQ(flashes->shown.size(), 1u);
    EXPECT_EQ(flashes->shown[0].title, QStringLiteral("All notifications marked as read"));
}

TEST_F(NotificationsHolders, EachOutcomeCarriesItsOwnRequest)
{
    const auto option = std::dynamic_pointer_cast<DynamicOptionNotificationEntity>(raise("flutter-option"));
    // Both ids are drawn before anything is sent, so each outcome can be matched to its request
    // however the answers come.
    const quint64 refused = operations->nextRequestId();
    const quint64 accepted = operations->nextRequestId();
    std::vector<std::pair<quint64, NotificationOperationsState::Status>> seen;
    QObject::connect(operations.get(), &BlocBase::stateChanged, operations.get(), [&] {
        const NotificationOperationsState& h = operations->state().historyState;
        seen.emplace_back(h.requestId, h.status);
    });
    operations->add(O::SendResponse{option->toParams("maybe"), option, false, refused});
    operations->add(O::SendResponse{option->toParams("approve"), option, false, accepted});
    // The refused answer ends in an error, so isLoaded() can become true only through the second
    // request.
    ASSERT_TRUE(waitUntil([&] { return operations->state().historyState.isLoaded(); }));
    using St = NotificationOperationsState::Status;
    // The second request's loading comes after the first one's error: the responses are handled
    // one at a time, and no state mixes the id of one with the outcome of the other.
    EXPECT_EQ(seen, (std::vector<std::pair<quint64, St>>{
                        {refused, St::loading}, {refused, St::error}, {accepted, St::loading}, {accepted, St::loaded}}));
    EXPECT_EQ(operations->state().historyState.notification, option);
}

TEST_F(NotificationsHolders, FlashesTakeTheLanguageThenTheOtherLanguageThenTheStockText)
{
    struct Row {
        const char* language;
        Json message;
        const char* shown;
    };
    // Blank counts as missing. In the third row the Arabic text is two spaces, so the English
    // "Saved" is shown; in the sixth both are blank, so the stock text appears, in Arabic because
    // that is the language set.
    const std::vector<Row> rows = {
        {"ar", {{"en", "Saved"}, {"ar", "تم الحفظ"}}, "تم الحفظ"},
        {"ar", {{"en", "Saved"}}, "Saved"},
        {"ar", {{"en", "Saved"}, {"ar", "  "}}, "Saved"},
        {"en", {{"ar", "تم الحفظ"}}, "تم الحفظ"},
        {"en", {{"en", ""}, {"ar", "تم الحفظ"}}, "تم الحفظ"},
        {"ar", {{"en", " "}, {"ar", ""}}, "تم"},
        {"en", Json::object(), "Done"},
    };
    for (const Row& row : rows) {
        // Without this the wait below would be met at once by the flash of the row before.
        flashes->shown.clear();
        flashes->language = QString::fromLatin1(row.language);
        // Stands in for the real answer, so the message is exactly the row's while the success
        // path is otherwise unchanged.
        backend->addFault({.kind = devbackend::Fault::Kind::status, .path = QStringLiteral("/api/notifications/mark/all/as/read"),
                           .status = 200, .body = QByteArray::fromStdString(Json{{"message", row.message}}.dump())});
        operations->add(O::MarkAllRead{operations->nextRequestId()});
        ASSERT_TRUE(waitUntil([&] { return !flashes->shown.empty(); }));
        EXPECT_EQ(flashes->shown[0].title, QString::fromUtf8(row.shown)) << row.message.dump();
        EXPECT_EQ(flashes->shown[0].status, AppFlashStatus::success);
    }
}

TEST_F(NotificationsHolders, ASilentAnswerFlashesItsFailureAndAnUndecodableAnswerEndsInAnError)
{
    const NotificationPtr ticket = raise("tickets");
    // Changes only the client's entity; the desk knows no such id and refuses the mark.
    ticket->notificationId = QStringLiteral("ntf-none");
    // The second argument is the silent form: it holds back the success message, not a failure.
    operations->markRead(ticket, true);
    ASSERT_TRUE(waitUntil([&] { return operations->state().historyState.isError(); }));
    ASSERT_EQ(flashes->shown.size(), 1u);
    EXPECT_EQ(flashes->shown[0].status, AppFlashStatus::error);
    EXPECT_EQ(flashes->shown[0].title, QStringLiteral("Notification not found"));

    flashes->shown.clear();
    // Valid JSON with a success status, but an array where an object is expected, so the failure
    // arises in the decoding and the flash has to fall back on its stock error text.
    backend->addFault({.kind = devbackend::Fault::Kind::status, .path = QStringLiteral("/api/notifications/mark/all/as/read"),
                       .status = 200, .body = "[1]"});
    operations->add(O::MarkAllRead{});
    // The state is still the error of the mark before, so "not loading" is true from the start;
    // the emptied flashes are what make this wait for the new answer.
    ASSERT_TRUE(waitUntil([&] { return !operations->state().historyState.isLoading() && !flashes->shown.empty(); }));
    EXPECT_TRUE(operations->state().historyState.isError()) << "never left loading";
    EXPECT_TRUE(operations->state().historyState.failure->isInternal());
    EXPECT_EQ(flashes->shown[0].title, QStringLiteral("Something went wrong!"));
}

TEST_F(NotificationsHolders, UploadedFilesAreKeptForTheLatestRequestOnly)
{
    const NotificationPtr first = raise("flutter-uploadfile");
    const NotificationPtr second = raise("flutter-uploadfile");
    backend->addFault({.kind = devbackend::Fault::Kind::hold, .path = QStringLiteral("/api/files/urls")});
    operations->add(O::GetUploadedFiles{first->notificationId});
    ASSERT_TRUE(waitUntil([&] { return backend->heldCount() == 1; }));
    // Unlike a second mark-all, a second file request is not dropped while the first is in flight:
    // both reach the back-end, as the count of 2 below shows.
    operations->add(O::GetUploadedFiles{second->notificationId});
    backend->releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return operations->state().uploadFileState.isLoaded(); }));
    EXPECT_TRUE(operations->state().isDownloadFile);
    // The files have a state of their own, so loading them leaves the history state untouched and
    // its listeners see no outcome.
    EXPECT_EQ(operations->state().historyState.status, NotificationOperationsState::Status::initial);
    EXPECT_EQ(backend->countRequests(QStringLiteral("/api/files/urls")), 2);
}

// ---- the upload handler ----

FileValue fileOf(const char* name, qint64 size, const char* hash)
{
    // The hash is given rather than computed and no file is read, so a test decides which files
    // count as the same contents, whatever their names.
    return FileValue{size, SelectedFile{QStringLiteral("/tmp/") + QString::fromLatin1(name), QString::fromLatin1(name), size},
                     false, QString::fromLatin1(hash)};
}

// Puts names, order and limit into one list: "!" after a name marks a file over the limit.
QStringList namesOf(const UploadNotificationHandlerState& state)
{
    QStringList names;
    for (const FileValue& file : state.files) {
        names << file.file.name + (file.withinLimit ? QString() : QStringLiteral("!"));
    }
    return names;
}

TEST(NotificationsUploadHandler, LimitsIdentitiesAndReplacements)
{
    namespace U = UploadNotificationHandlerEvents;
    const auto handler = makeHolder<UploadNotificationHandlerBloc>();
    handler->add(U::Started{});
    handler->add(U::SetFileUploadMax{1});
    // Four files go in and three stay: a-copy.pdf has the hash of a.pdf and is dropped, the first
    // name being kept. The file over the limit is flagged but not refused.
    handler->add(U::AddFile{{fileOf("a.pdf", 1024, "ha"), fileOf("b.pdf", 1025, "hb"), fileOf("a-copy.pdf", 1024, "ha"),
                             fileOf("c.pdf", 10, "hc")}});
    ASSERT_TRUE(waitUntil([&] { return handler->state().files.size() == 3; }));
    EXPECT_EQ(namesOf(handler->state()), (QStringList{"a.pdf", "b.pdf!", "c.pdf"}))
        << "1024 bytes is within 1 KB, 1025 is not; the same contents are kept once";

    // A replacement goes last; one already held stays once.
    handler->add(U::ReloadFile{QStringLiteral("ha"), fileOf("d.pdf", 5, "hd")});
    // From a, b!, c the first replacement gives b!, c, d. This one takes b out, but its hash "hc"
    // is already held by c.pdf, so nothing is appended and c.pdf keeps its name and place, leaving
    // c, d.
    handler->add(U::ReloadFile{QStringLiteral("hb"), fileOf("c-again.pdf", 10, "hc")});
    // No held file has this hash, so the removal changes nothing.
    handler->add(U::RemoveFile{fileOf("x", 0, "nothing")});
    ASSERT_TRUE(waitUntil([&] { return namesOf(handler->state()) == QStringList{"c.pdf", "d.pdf"}; }))
        << namesOf(handler->state()).join(u',').toStdString();

    // Starting again empties the files, and the handler still counts as loaded.
    handler->add(U::Started{});
    ASSERT_TRUE(waitUntil([&] { return handler->state().files.empty(); }));
    EXPECT_TRUE(handler->state().loaded);
}

} // namespace
} // namespace zarvo
