// The ticket holder over the HTTPS back-end: a next page that repeats a
// ticket against a search page that does, a tab's cached list and its
// background refresh, the open ticket read again (closed on 404, kept on a
// dropped connection), the session reset; the chat's local message before
// the answer, one comment whichever of the answer and its frame comes first,
// a failed send sent again to its own ticket, local messages kept through a
// re-read; the realtime frames' table of where a ticket goes, the unread
// counts; one read mark per refused count, one on the wire per ticket; the
// edit's time-out.

#include "ticket_json.h"
#include "support/backend/backend_fixture.h"
#include "support/backend/dev_commands.h"
#include "support/log_capture.h"
#include "support/virtual_clock.h"
#include "support/wait_for.h"

#include "core/networking/http_rest_client.h"
#include "features/tickets/application/ticket_chat_bloc.h"
#include "features/tickets/data/ticket_models.h"
#include "features/tickets/data/tickets_data_source.h"

#include <QUrlQuery>

#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using namespace std::chrono_literals;
using devbackend::Fault;
using devbackend::TicketsDesk;
namespace E = TicketChatEvents;

// Plays the app's session with answers a test sets by hand through the public fields. The holder
// asks it who is signed in, whether tickets may be seen and whether this is the location queue;
// resets come only when a test calls `listener->onSessionReset`.
class TestTicketSession final : public TicketSessionAccess {
public:
    // Not owned. It points at whatever registered last and is null until something has, which is
    // why start() asserts on it before calling through it.
    SessionResettable* listener = nullptr;
    bool store = false;
    // The same user SetUp issues the token for, so the holder and the back-end agree on whose
    // comments and tickets count as one's own.
    std::optional<qint64> me = TicketsDesk::kHelpdesk;
    bool access = true;
    // The Subscription returned is a default one with no link back here, so nothing clears
    // `listener` when the registrant goes. The next registration overwrites it.
    Subscription registerResettable(SessionResettable* l) override
    {
        listener = l;
        return {};
    }
    bool isLocationQueue() const override { return store; }
    std::optional<qint64> meId() const override { return me; }
    bool canAccessTickets() const override { return access; }
};

// Runs a real holder, repository, data source and HTTP client against the scripted back-end. A
// test adds events to the holder, the requests go out over HTTP, and faults on the back-end decide
// what comes back and when. Realtime frames are only collected in `frames`: they reach the holder
// when a test adds them as events, so the test picks the order of an answer and its frame.
class TicketsHolder : public test::BackendTest {
protected:
    void SetUp() override
    {
        // The base goes first, since the lines below already use `backend`.
        BackendTest::SetUp();
        // The token sits in a process-wide singleton, so it would leak into the next test if
        // TearDown did not take it back.
        HttpClientManager::instance().setUserToken(backend->store().issueToken(TicketsDesk::kHelpdesk, QStringLiteral("user")));
        // The desk's frames, as the realtime link would hand them over.
        backend->ticketsDesk().setPublisher([this](const TicketsDesk::Frame& frame) { frames.push_back(frame); });
    }
    void TearDown() override
    {
        // The holder goes before the token and the back-end it talks to, so it is never left
        // running without them.
        holder.reset();
        HttpClientManager::instance().setUserToken(std::nullopt);
        BackendTest::TearDown();
    }

    // Builds the holder and plays a session start to it. It loads no list: tests that need one
    // call loadList() next. A test may call it again after holder.reset() to get a fresh holder
    // over the same repository, session and back-end.
    void start(bool store = false)
    {
        // Set before the holder exists, so both its construction and the reset below see the right
        // kind of session.
        session->store = store;
        // The language is fixed to English, and notices go to `notices` instead of a screen.
        holder = makeHolder<TicketChatBloc>(TicketUseCases::over(repository), session, source, TicketNotices{
            .languageCode = [] { return QStringLiteral("en"); },
            .show = [this](const QString& text, TicketNotices::Kind) { notices << text; }});
        ASSERT_NE(session->listener, nullptr);
        // The same call a real session change would make. With access granted it also starts the
        // landing feed's rest, which the feed tests count from.
        session->listener->onSessionReset(true);
        test::drainEvents();
    }
    const TicketChatFeatureState& state() const { return holder->state(); }
    bool listLoaded() const { return state().streaming.isLoaded(); }
    void loadList()
    {
        // True as the first flag reads the list from its first page; the tests pass false there to
        // get the page after the ones shown.
        holder->add(E::FetchTickets{true, false});
        ASSERT_TRUE(test::waitUntil([this] { return listLoaded(); }));
    }
    // Ids of the list on show, in its order. During a search that is the search's list, while
    // listed() looks only in the main list. Empty when no list is there yet.
    [[nodiscard]] std::vector<qint64> shownIds() const
    {
        std::vector<qint64> ids;
        if (state().streaming.tickets) {
            for (const Ticket& t : state().streaming.tickets->tickets) {
                ids.push_back(t.id);
            }
        }
        return ids;
    }
    // Points into the holder's own main list, so it holds good only until that list next changes.
    // Tests call it again after each event instead of keeping the pointer. Null when there is no
    // main list or the ticket is not in it.
    [[nodiscard]] const Ticket* listed(qint64 id) const
    {
        if (!holder->mainList()) {
            return nullptr;
        }
        for (const Ticket& t : holder->mainList()->tickets) {
            if (t.id == id) {
                return &t;
            }
        }
        return nullptr;
    }
    [[nodiscard]] int requestsTo(const QString& path) const { return backend->countRequests(path); }
    // The latest list request whose query `matches`: the landing feed asks
    // for its own short page of the list whenever its timer comes due.
    [[nodiscard]] std::optional<devbackend::RecordedRequest>
    latestListRequest(const std::function<bool(const QUrlQuery&)>& matches) const
    {
        return backend->lastRequestTo(QStringLiteral("/api/tickets/list"),
                                      [&](const devbackend::RecordedRequest& r) { return matches(QUrlQuery(r.query)); });
    }
    // A page of the desk's own list, not the landing feed's.
    [[nodiscard]] static bool isPageOfTheList(const QUrlQuery& query)
    {
        // The page size is the only thing that tells the two apart. A query with no per_page gives
        // an empty string here and so counts as the desk's own.
        return query.queryItemValue(QStringLiteral("per_page")) != QString::number(TicketChatBloc::kLandingPageSize);
    }
    // The comment frame the desk sent the help desk user, decoded as the
    // realtime service does.
    [[nodiscard]] Chat lastCommentFrame() const
    {
        // Searched from the newest back, skipping frames for other users and other features, so a
        // test with several comments gets the latest one.
        for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
            if (it->userId == TicketsDesk::kHelpdesk && it->data.value("feature_type", "") == "ticket-comment") {
                // A copy, so the recorded frame stays as the desk sent it. The frame carries the
                // comment's id as `comment_id`, and it is put under `id` before decoding.
                Json chat = it->data;
                chat["id"] = chat.at("comment_id");
                return TicketWire::chat(chat);
            }
        }
        // Thrown rather than returned as an empty Chat, so the test fails here and not later on a
        // comment with no id.
        throw std::logic_error("no comment frame");
    }
    // Opens a ticket by the copy the main list holds, so loadList() must have run and the ticket
    // must be on a page already read. If the same ticket is open already, the wait passes at once.
    void openTicket(qint64 id)
    {
        const Ticket* ticket = listed(id);
        ASSERT_NE(ticket, nullptr) << id;
        holder->add(E::SelectTicket{*ticket});
        ASSERT_TRUE(test::waitUntil([&] { return state().selectedTicket && state().selectedTicket->id == id; }));
    }
    // Keeps the order of the ticket's comments, newest first, so front() is the latest one.
    [[nodiscard]] std::vector<qint64> commentIds(const Ticket& ticket) const
    {
        std::vector<qint64> ids;
        for (const Chat& chat : ticket.msgs.comments) {
            ids.push_back(chat.id);
        }
        return ids;
    }

    // One client under one data source, which the holder uses both directly and through the
    // repository. They are built once per test and outlive any holder that start() puts on top of
    // them.
    std::shared_ptr<HttpRestClient> client = std::make_shared<HttpRestClient>();
    std::shared_ptr<TicketsDataSourceImpl> source = std::make_shared<TicketsDataSourceImpl>(client);
    std::shared_ptr<TicketChatRepositoryImpl> repository = std::make_shared<TicketChatRepositoryImpl>(source);
    std::shared_ptr<TestTicketSession> session = std::make_shared<TestTicketSession>();
    std::shared_ptr<TicketChatBloc> holder;
    // Every frame the desk has published in this test, oldest first, for all users. Nothing
    // empties it between steps.
    std::vector<TicketsDesk::Frame> frames;
    QStringList notices;
};

// Two lists meet the same overlap and treat it differently. With ten tickets shown, a ticket from
// below moving to the top pushes the one at place 10 to place 11, where the second page starts.
// The main list drops that repeat, while the search list keeps both copies.
TEST_F(TicketsHolder, ANextPageRepeatingATicketKeepsItOnceButASearchPageAppendsIt)
{
    start();
    loadList();
    // A full first page is needed: with fewer tickets there would be no second page to overlap
    // with.
    ASSERT_EQ(shownIds().size(), 10u);
    // A ticket from further down gets news: it moves to the top of the
    // back-end's order, so the next page begins with the last one shown.
    const qint64 lastShown = shownIds().back();
    // Ticket 1 has to lie below the first ten. Were it among them, the reply would only reorder
    // that page and the last one shown would not slip to the next.
    ASSERT_TRUE(backend->ticketsDesk().reply(1, QStringLiteral("bump")));
    holder->add(E::FetchTickets{false, false});
    ASSERT_TRUE(test::waitUntil([this] { return shownIds().size() > 10; }));
    const std::vector<qint64> ids = shownIds();
    EXPECT_EQ(std::count(ids.begin(), ids.end(), lastShown), 1) << "the main list holds a repeated ticket once";

    holder->add(E::Started{false, true});
    holder->add(E::SearchTickets{QStringLiteral("#")});
    // The main list is loaded already, so listLoaded() alone could pass before the search has
    // begun. The search flag rules that out.
    ASSERT_TRUE(test::waitUntil([this] { return listLoaded() && state().isSearch(); }));
    const qint64 lastFound = shownIds().back();
    const std::optional<devbackend::RecordedRequest> search =
        latestListRequest([](const QUrlQuery& query) { return query.hasQueryItem(QStringLiteral("search")); });
    ASSERT_TRUE(search) << "the search sent no list request with its text";
    EXPECT_EQ(QUrlQuery(search->query).queryItemValue(QStringLiteral("search")), QStringLiteral("#"));
    ASSERT_TRUE(backend->ticketsDesk().reply(2, QStringLiteral("bump again")));
    // With no text the event asks for the next page of the search under way, not for a new search.
    holder->add(E::SearchTickets{});
    ASSERT_TRUE(test::waitUntil([&] { return shownIds().size() > 10; }));
    const std::vector<qint64> found = shownIds();
    EXPECT_EQ(std::count(found.begin(), found.end(), lastFound), 2) << "a search page is appended as it comes";
}

// Leaves a tab, comes back, and checks both halves of the return: the cached list is shown with no
// loading step, and then the refreshed first page replaces it.
TEST_F(TicketsHolder, ATabLeftBehindShowsAtOnceThenItsFreshFirstPage)
{
    start();
    loadList();
    const std::vector<qint64> mine = shownIds();
    holder->add(E::SelectTab{TicketTab::responsibles});
    // The loaded flag may still be the old tab's, so the ids must differ as well before the new
    // tab is taken to be on show.
    ASSERT_TRUE(test::waitUntil([&] { return listLoaded() && shownIds() != mine; }));
    const std::optional<devbackend::RecordedRequest> tab = latestListRequest(isPageOfTheList);
    ASSERT_TRUE(tab);
    EXPECT_EQ(QUrlQuery(tab->query).queryItemValue(QStringLiteral("is_responsible")), QStringLiteral("1"));
    for (const Ticket& ticket : state().streaming.tickets->tickets) {
        EXPECT_EQ(ticket.isResponsible, true);
    }

    // Holds the refresh at the back-end. While it is held, a list on show for the old tab can only
    // have come from the cache.
    backend->addFault({.kind = Fault::Kind::hold, .path = QStringLiteral("/api/tickets/list")});
    std::vector<TicketChatState::Kind> seen;
    // Records the kind at each state change, because a short loading step would be over before a
    // check on the final state could see it.
    QObject::connect(holder.get(), &TicketChatBloc::stateChanged, holder.get(),
                     [&] { seen.push_back(state().streaming.kind); });
    holder->add(E::SelectTab{TicketTab::myTickets});
    ASSERT_TRUE(test::waitUntil([this] { return backend->heldCount() == 1; }));
    EXPECT_EQ(shownIds(), mine) << "the cached list, before any answer";
    // Changes the desk's order while the refresh is held, so the fresh page can be told from the
    // cached one: ticket 4 comes to the front.
    ASSERT_TRUE(backend->ticketsDesk().reply(4, QStringLiteral("news")));
    backend->releaseHeld();
    ASSERT_TRUE(test::waitUntil([&] { return !shownIds().empty() && shownIds().front() == 4; }));
    EXPECT_EQ(std::count(seen.begin(), seen.end(), TicketChatState::Kind::loading), 0) << "no loading step";
    EXPECT_FALSE(state().selectedTicket.has_value());
}

// What decides is whether the back-end gave a verdict on the ticket. A 404 or 403 says it is gone
// or out of reach, so it closes. A dropped connection or a 500 says nothing about the ticket, so
// it stays open.
TEST_F(TicketsHolder, AFreshListClosesAnOpenTicketTheBackEndNoLongerHasButNotOneItCouldNotReach)
{
    struct Case {
        Fault fault;
        bool staysOpen;
    };
    start();
    loadList();
    const qint64 id = shownIds().front();
    const QString show = QStringLiteral("/api/tickets/show/%1").arg(id);
    const std::vector<Case> cases{
        {{.kind = Fault::Kind::status, .path = show, .status = 404}, false},
        {{.kind = Fault::Kind::status, .path = show, .status = 403}, false},
        {{.kind = Fault::Kind::drop, .path = show, .times = -1}, true},
        {{.kind = Fault::Kind::status, .path = show, .status = 500}, true},
    };
    for (const Case& c : cases) {
        // The cases share one holder and the first two close the ticket, so each case loads and
        // opens again.
        loadList();
        openTicket(id);
        backend->addFault(c.fault);
        // Counted before the reload. The list may still read as loaded from the step before, so
        // only a higher count proves that this reload went on to read the open ticket.
        const int before = requestsTo(show);
        holder->add(E::FetchTickets{true, false});
        ASSERT_TRUE(test::waitUntil([&] { return requestsTo(show) > before && listLoaded(); }));
        test::drainEvents();
        ASSERT_TRUE(test::waitUntil([&] { return state().selectedTicket.has_value() == c.staysOpen; }))
            << c.fault.status;
        EXPECT_EQ(state().showTicketInfo, c.staysOpen);
        backend->clearFaults();
    }
}

// A landing feed the back-end refuses shows nothing, and the log says what
// the back-end answered, once.
TEST_F(TicketsHolder, ARefusedLandingFeedIsEmptyAndLoggedOnceWithWhatTheBackEndAnswered)
{
    // In place before start(), where the feed's rest begins, so the feed sends nothing until the
    // test moves the clock.
    test::VirtualClock clock;
    backend->addFault({devbackend::Fault::Kind::status, QStringLiteral("GET"), QStringLiteral("/api/tickets/list"), 503,
                       R"({"message":"the helpdesk is being moved"})"});
    test::LogCapture log;
    start();
    // Enough to end the feed's rest, after which its one request goes out and meets the 503.
    clock.advance(300ms);
    ASSERT_TRUE(test::waitUntil([this] { return requestsTo(QStringLiteral("/api/tickets/list")) == 1; }));
    ASSERT_TRUE(test::waitUntil([&] { return log.count(QStringLiteral("The tickets' landing feed failed (server): ")) == 1; }));
    ASSERT_TRUE(test::waitUntil([this] { return !holder->landingFeed().loading().value(); }));
    // The feed holds a list even after a failure, an empty one rather than a null pointer, so
    // whoever shows it can read it without a check.
    EXPECT_TRUE(holder->landingFeed().items().value()->empty());
    EXPECT_EQ(log.count(QStringLiteral("the helpdesk is being moved")), 1);
}

// A closed holder (its session ended) sends nothing more: the landing
// feed's refresh waiting out its rest is dropped, not sent later under
// whichever session comes next.
TEST_F(TicketsHolder, AClosedHolderDropsTheLandingRefreshItHadPending)
{
    test::VirtualClock clock;
    start();
    // The precondition of the whole test: without a refresh pending, the zero at the end would
    // prove nothing.
    ASSERT_TRUE(holder->landingFeed().loading().value()) << "the session's refresh waits out its rest";
    holder->close();
    // Well past the 300 ms that let the feed's request out in the other tests.
    clock.advance(1s);
    test::drainEvents();
    // A request, were one sent, reaches the back-end well within this.
    QElapsedTimer real;
    // Timed on the real clock, since the virtual one stands still unless advanced. That nothing
    // was sent cannot be waited for, so the loop simply keeps running for 300 ms before the count
    // is read.
    real.start();
    (void)test::waitUntil([&] { return real.elapsed() >= 300; });
    EXPECT_EQ(requestsTo(QStringLiteral("/api/tickets/list")), 0);
}

// First moves the tab, the filter, the search and the feed away from their defaults, then resets
// into a session without access to tickets and checks that each is back where it began.
TEST_F(TicketsHolder, ASessionResetForgetsTheTabTheSearchAndTheFilter)
{
    test::VirtualClock clock;
    start();
    // The clock moves on past the feed's rest, then no faster than the real
    // one, so a slow answer on a loaded machine never meets its transfer
    // time-out.
    clock.advance(300ms);
    QElapsedTimer real;
    real.start();
    // Moves the virtual clock 20 ms only after at least 20 real ms have passed, so it never gains
    // on the real one. An answer that takes 2 s sees at most about 2 s of virtual time, on top of
    // the 300 ms already given.
    ASSERT_TRUE(test::waitUntil([&] {
        if (real.elapsed() >= 20) {
            clock.advance(20ms);
            real.restart();
        }
        return requestsTo(QStringLiteral("/api/tickets/list")) >= 1;
    }));
    EXPECT_EQ(requestsTo(QStringLiteral("/api/tickets/list")), 1) << "the landing feed once, after its rest";
    ASSERT_TRUE(test::waitUntil([this] { return !holder->landingFeed().loading().value(); }));
    EXPECT_LE(holder->landingFeed().items().value()->size(), 5u);

    // Sets the tab and the filter in one event, and the list is then read for both.
    holder->add(E::ApplyLandingScope{TicketTab::responsibles, TicketChatBloc::landingFilter()});
    ASSERT_TRUE(test::waitUntil([this] { return listLoaded(); }));
    holder->add(E::Started{false, true});
    holder->add(E::SearchTickets{QStringLiteral("Printer")});
    ASSERT_TRUE(test::waitUntil([this] { return state().isSearch(); }));
    // Taken away before the reset is announced. With access still granted the reset would start
    // the feed's rest again, as it does in start().
    session->access = false;
    session->listener->onSessionReset(true);
    test::drainEvents();
    EXPECT_EQ(holder->currentTab(), TicketTab::myTickets);
    EXPECT_TRUE(holder->filter().isEmpty());
    EXPECT_FALSE(holder->searchQuery() || holder->mainList() || holder->searchList());
    EXPECT_TRUE(state().streaming.isInitial());
    EXPECT_FALSE(state().tickets || state().selectedTicket);
    EXPECT_TRUE(holder->landingFeed().items().value()->empty());
    // The baseline is taken after the reset, so requests from the searches above do not count. One
    // second is well past the feed's rest.
    const int before = requestsTo(QStringLiteral("/api/tickets/list"));
    clock.advance(1s);
    test::drainEvents();
    EXPECT_EQ(requestsTo(QStringLiteral("/api/tickets/list")), before) << "no feed for a session without tickets";
}

// Runs two rounds on one ticket. The answer to the POST and the realtime frame both carry the new
// comment; in round one the frame comes first, in round two the answer does. Either way the
// comment must appear once, matched by its id.
TEST_F(TicketsHolder, ACommentShowsAtOnceAndIsConfirmedOnceWhicheverOfAnswerAndFrameComesFirst)
{
    start();
    loadList();
    const qint64 id = shownIds().at(1);
    const QString chats = QStringLiteral("/api/tickets/chats/%1/chats").arg(id);
    for (const bool frameFirst : {true, false}) {
        openTicket(id);
        const std::size_t before = state().selectedTicket->msgs.comments.size();
        // The POST is held, so the checks up to the release see the holder with no answer at all.
        backend->addFault({.kind = Fault::Kind::hold, .method = QStringLiteral("POST"), .path = chats});
        holder->add(E::SendChat{SendChatParams{QStringLiteral("Still jams"), id}});
        ASSERT_TRUE(test::waitUntil([this] { return backend->heldCount() == 1; }));
        test::drainEvents();
        // A reference into the current state, read only before the release: the next state may
        // replace the vector under it.
        const std::vector<tickets::LocalMessage>& locals = state().selectedTicket->msgs.localeMsg;
        ASSERT_FALSE(locals.empty());
        EXPECT_EQ(locals.back().status, tickets::MessageStatus::pending) << "the bubble before any answer";
        EXPECT_EQ(locals.back().message, QStringLiteral("Still jams"));
        // Also guards the wait below: in round two the send was already loaded from round one, and
        // this shows that the new one has begun.
        EXPECT_TRUE(state().sendChat.isLoading());
        backend->releaseHeld();
        if (frameFirst) {
            // The frame reached the holder before the answer was read.
            holder->add(E::RecieveChat{lastCommentFrame(), QStringLiteral("insert")});
        }
        ASSERT_TRUE(test::waitUntil([this] { return state().sendChat.isLoaded(); }));
        if (!frameFirst) {
            holder->add(E::RecieveChat{lastCommentFrame(), QStringLiteral("insert")});
            test::drainEvents();
        }
        const Ticket& open = *state().selectedTicket;
        const qint64 confirmed = lastCommentFrame().id;
        const std::vector<qint64> ids = commentIds(open);
        EXPECT_EQ(std::count(ids.begin(), ids.end(), confirmed), 1) << (frameFirst ? "frame first" : "answer first");
        // The confirmed comment goes in at the front, where the newest belongs.
        EXPECT_EQ(ids.front(), confirmed);
        // One more than before, not two: with 3 comments before the send there are 4 after both
        // the answer and the frame.
        EXPECT_EQ(open.msgs.comments.size(), before + 1);
        // A confirmed local message is not removed; it stays in the list with its status changed.
        EXPECT_EQ(open.msgs.localeMsg.back().status, tickets::MessageStatus::recieved);
        EXPECT_EQ(open.unreadComments, 0) << "one's own comment is no unread news";
        EXPECT_EQ(listed(id)->msgs.comments.front().id, confirmed);
        // The desk's own record: one comment after the first round and two after the second, so
        // neither round sent its message twice.
        EXPECT_EQ(backend->ticketsDesk().commentsBy(id, TicketsDesk::kHelpdesk).size(), frameFirst ? 1u : 2u);
    }
}

// Follows one message from a refused send, through a reload, to a second send made while another
// ticket is open. It must keep its id, its place and its ticket all the way.
TEST_F(TicketsHolder, AFailedCommentIsSentAgainToItsOwnTicketAndOutlivesARead)
{
    start();
    loadList();
    const qint64 id = shownIds().at(1);
    const qint64 other = shownIds().at(2);
    openTicket(id);
    // Refuses one POST only, so the second send below gets through without the fault being
    // cleared.
    backend->addFault({.kind = Fault::Kind::status, .method = QStringLiteral("POST"),
                       .path = QStringLiteral("/api/tickets/chats/%1/chats").arg(id), .status = 503});
    holder->add(E::SendChat{SendChatParams{QStringLiteral("Paper is stuck"), id}});
    ASSERT_TRUE(test::waitUntil([this] {
        return state().selectedTicket && !state().selectedTicket->msgs.localeMsg.empty() &&
               state().selectedTicket->msgs.localeMsg.back().status == tickets::MessageStatus::failed;
    }));
    EXPECT_TRUE(state().sendChat.isError());
    // A copy, since the reload below replaces the state it came from. Its id is what the later
    // checks follow.
    const tickets::LocalMessage failed = state().selectedTicket->msgs.localeMsg.back();

    // The list and the open ticket are read again: the failed message stays.
    holder->add(E::FetchTickets{true, false});
    ASSERT_TRUE(test::waitUntil([this] { return listLoaded(); }));
    test::drainEvents();
    ASSERT_NE(listed(id), nullptr);
    ASSERT_EQ(listed(id)->msgs.localeMsg.size(), 1u) << "a re-read keeps what was never confirmed";
    EXPECT_EQ(listed(id)->msgs.localeMsg.front().id, failed.id);

    // Another ticket is open when it goes again.
    const std::size_t othersBefore = backend->ticketsDesk().commentsBy(other, TicketsDesk::kHelpdesk).size();
    openTicket(other);
    // Sending a LocalMessage, not SendChatParams, repeats a message that exists already. It goes
    // to the ticket the message belongs to, whichever one is open.
    holder->add(E::SendChat{failed});
    ASSERT_TRUE(test::waitUntil([this] { return state().sendChat.isLoaded(); }));
    // The send's state names the ticket the message went to, so it differs here from the open
    // ticket.
    EXPECT_EQ(state().sendChat.ticketId, id);
    const Ticket* two = listed(id);
    // Still one local message: the second send updates the failed entry and adds no other.
    ASSERT_EQ(two->msgs.localeMsg.size(), 1u) << "in its place";
    EXPECT_EQ(two->msgs.localeMsg.front().id, failed.id);
    EXPECT_EQ(two->msgs.localeMsg.front().status, tickets::MessageStatus::recieved);
    EXPECT_EQ(two->msgs.comments.front().text, QStringLiteral("Paper is stuck"));
    EXPECT_EQ(state().selectedTicket->id, other);
    EXPECT_TRUE(state().selectedTicket->msgs.localeMsg.empty());
    // Exactly one, so the refused attempt left nothing on the desk.
    EXPECT_EQ(backend->ticketsDesk().commentsBy(id, TicketsDesk::kHelpdesk),
              std::vector<QString>{QStringLiteral("Paper is stuck")});
    EXPECT_EQ(backend->ticketsDesk().commentsBy(other, TicketsDesk::kHelpdesk).size(), othersBefore);
}

// A status of 200 with a body that cannot be decoded must end the same way as a refusal. Otherwise
// the send or the list would stay loading for good and the message could not be sent again.
TEST_F(TicketsHolder, AnAnswerThatDoesNotDecodeEndsTheSendAndTheList)
{
    start();
    loadList();
    const qint64 id = shownIds().front();
    openTicket(id);
    // The comment has an id and nothing else, which is too little to decode.
    backend->addFault({.kind = Fault::Kind::status, .method = QStringLiteral("POST"),
                       .path = QStringLiteral("/api/tickets/chats/%1/chats").arg(id), .status = 200,
                       .body = R"({"comment":{"id":1}})"});
    holder->add(E::SendChat{SendChatParams{QStringLiteral("x"), id}});
    ASSERT_TRUE(test::waitUntil([this] { return state().sendChat.isError(); }));
    EXPECT_TRUE(state().sendChat.failure->isInternal());
    ASSERT_TRUE(test::waitUntil([this] {
        return state().selectedTicket->msgs.localeMsg.back().status == tickets::MessageStatus::failed;
    })) << "the message can be sent again";
    // The landing feed's own page of the list (on the real clock here) must
    // not take the fault scripted for the desk's list.
    ASSERT_TRUE(test::waitUntil([this] { return !holder->landingFeed().loading().value(); }));
    backend->addFault({.kind = Fault::Kind::status, .path = QStringLiteral("/api/tickets/list"), .status = 200,
                       .body = R"({"data":{"tickets":[{"id":1}]}})"});
    holder->add(E::FetchTickets{true, false});
    ASSERT_TRUE(test::waitUntil([this] { return state().streaming.isError(); }));
    // The user sees the generic text, not the details of what failed to decode.
    EXPECT_EQ(state().streaming.failure->text().en, QStringLiteral("Something went wrong!"));
    // The open ticket is read again after any restart: that answer too.
    const QString show = QStringLiteral("/api/tickets/show/%1").arg(id);
    ASSERT_TRUE(test::waitUntil([&] { return requestsTo(show) >= 1; }));
    // The open ticket may have been closed or kept; the check is only that no other ticket took
    // its place.
    ASSERT_TRUE(test::waitUntil([&] { return !state().selectedTicket || state().selectedTicket->id == id; }));
    test::drainEvents();
}

// The failed state keeps the ticket's id, which is all a retry needs. The faulty answer is given
// once, so the second ask gets the real ticket.
TEST_F(TicketsHolder, ATicketAskedForByItsIdThatDoesNotDecodeEndsInTheErrorAndCanBeAskedAgain)
{
    start();
    loadList();
    const qint64 id = shownIds().front();
    // Another way in has opened the ticket already, so the check below that none is selected shows
    // the failed ask clearing it.
    openTicket(id);
    const QString show = QStringLiteral("/api/tickets/show/%1").arg(id);
    backend->addFault({.kind = Fault::Kind::status, .path = show, .status = 200,
                       .body = R"({"status":"success","message":{"en":"ok"},"data":{"id":1}})"});
    holder->add(E::SelectTicketById{id});
    // Initial is ruled out as well as loading, since it is the state before the event has been
    // handled. A success would also end in initial, so only a failure gets past this wait.
    ASSERT_TRUE(test::waitUntil([this] { return !state().selectTicket.isLoading() && !state().selectTicket.isInitial(); }));
    ASSERT_TRUE(state().selectTicket.isError());
    EXPECT_TRUE(state().selectTicket.failure->isInternal());
    EXPECT_EQ(state().selectTicket.failure->text().en, QStringLiteral("Something went wrong!"));
    EXPECT_EQ(state().selectTicket.ticketId, id) << "what a retry asks for";
    EXPECT_FALSE(state().selectedTicket.has_value());
    holder->add(E::SelectTicketById{id});
    ASSERT_TRUE(test::waitUntil([&] { return state().selectedTicket && state().selectedTicket->id == id; }));
    // A success leaves nothing to show for the ask itself, so its state goes back to initial
    // rather than to loaded.
    EXPECT_TRUE(state().selectTicket.isInitial());
    test::drainEvents();
}

// Where a realtime ticket frame puts a ticket of the list shown.
TEST_F(TicketsHolder, RealtimeFramesMoveTicketsInAndOutOfTheListShown)
{
    // One row: the session, tab and filter to start from, the frame to deliver, and where its
    // ticket must be afterwards. `frame` gets a ticket of the loaded list, which the update and
    // delete rows work on and the insert rows ignore. `listedAfter` and `onTop` speak of the
    // ticket in the frame, so for an insert that is ticket 900.
    struct Case {
        const char* what;
        bool store;
        TicketTab tab;
        std::optional<QString> filterStatus;
        std::function<TicketChatEvent(const Ticket& ticket)> frame;
        bool listedAfter;
        bool onTop;
    };
    // Decoded from JSON through the same wire code as a real frame. With no flags on the frame the
    // creator decides: a ticket by 15 is listed on one's own tab, one by 2 is not.
    const auto ticketOf = [](qint64 id, const char* status, qint64 creator, bool responsible) {
        return TicketWire::ticket(test::ticketJson(id, status, creator, responsible));
    };
    // Has neither flag set, which is not the same as both being false. Without flags an update
    // falls back on the ticket's creator, while {false, false} leaves a listed ticket where it is
    // as long as it fits the filter.
    const TicketFrameScope none;
    const TicketFrameScope creator{false, true};
    const TicketFrameScope responsibleOnly{true, false};
    // The filter outranks the flags: an insert or update with the creator flag is still kept out
    // if its status does not match. For a delete, the flag must concern the list on show. Losing
    // responsibility takes a ticket off the responsible tab, but not off the queue.
    const std::vector<Case> cases{
        {"insert, mine, no flags", false, TicketTab::myTickets, {},
         [&](const Ticket&) { return E::InsertTicket{ticketOf(900, "open", 15, false), none}; }, true, true},
        {"insert, someone else's, no flags", false, TicketTab::myTickets, {},
         [&](const Ticket&) { return E::InsertTicket{ticketOf(900, "open", 2, false), none}; }, false, false},
        {"insert, outside the filter", false, TicketTab::myTickets, QStringLiteral("closed"),
         [&](const Ticket&) { return E::InsertTicket{ticketOf(900, "open", 15, false), creator}; }, false, false},
        {"insert, responsible flag on the queue", true, TicketTab::myTickets, {},
         [&](const Ticket&) { return E::InsertTicket{ticketOf(900, "open", 2, false), responsibleOnly}; }, true, true},
        {"update leaving the filter", false, TicketTab::myTickets, QStringLiteral("open"),
         [&](const Ticket& t) {
             // Only the status differs from the listed ticket, so nothing but the filter can put
             // it out of the list.
             Ticket closed = t;
             closed.status.value = QStringLiteral("closed");
             return E::UpdateTicket{closed, creator};
         }, false, false},
        {"update, flags false but in the filter", false, TicketTab::myTickets, {},
         [&](const Ticket& t) { return E::UpdateTicket{t, TicketFrameScope{false, false}}; }, true, false},
        {"update, no flags, no longer mine", false, TicketTab::myTickets, {},
         [&](const Ticket& t) {
             Ticket other = t;
             // Hands the ticket to another creator. The frame has no flags, so this alone takes it
             // off the tab.
             other.creatorUser.id = 2;
             return E::UpdateTicket{other, none};
         }, false, false},
        {"delete, creator flag", false, TicketTab::myTickets, {},
         [&](const Ticket& t) { return E::DeletTicket{t.id, std::nullopt, creator}; }, false, false},
        {"responsibility dropped on the responsible tab", false, TicketTab::responsibles, {},
         [&](const Ticket& t) { return E::DeletTicket{t.id, std::nullopt, responsibleOnly}; }, false, false},
        {"responsibility dropped on the queue", true, TicketTab::myTickets, {},
         [&](const Ticket& t) { return E::DeletTicket{t.id, std::nullopt, responsibleOnly}; }, true, false},
    };
    for (const Case& c : cases) {
        // A fresh holder for each row, so no list, tab or filter carries over from the row before.
        holder.reset();
        start(c.store);
        TicketFilter filter;
        if (c.filterStatus) {
            filter = TicketFilter(TicketFilter::Sets{.statuses = {*c.filterStatus}});
        }
        holder->add(E::ApplyLandingScope{c.tab, filter});
        ASSERT_TRUE(test::waitUntil([this] { return listLoaded(); })) << c.what;
        ASSERT_FALSE(shownIds().empty()) << c.what;
        // The second ticket, copied before the frame can change the list. at() throws if the list
        // has fewer than two.
        const Ticket subject = state().streaming.tickets->tickets.at(1);
        const TicketChatEvent event = c.frame(subject);
        // Finds the id the frame is about, by which field the event has: 900 from an insert's
        // ticket, the subject's id from a delete's `ticketId`. Events with neither give 0, which
        // no row uses.
        const qint64 id = std::visit([&](const auto& e) -> qint64 {
            if constexpr (requires { e.ticket; }) {
                return e.ticket.id;
            } else if constexpr (requires { e.ticketId; }) {
                return e.ticketId;
            }
            return 0;
        }, event);
        holder->add(event);
        test::drainEvents();
        const std::vector<qint64> ids = shownIds();
        const bool present = std::find(ids.begin(), ids.end(), id) != ids.end();
        EXPECT_EQ(present, c.listedAfter) << c.what;
        // A row with `onTop` false makes no claim about position, only about being listed.
        if (c.onTop) {
            EXPECT_EQ(ids.front(), id) << c.what;
        }
    }
}

TEST_F(TicketsHolder, UnreadCountsRiseForOthersOnceAndNeverForOnesOwn)
{
    start();
    loadList();
    const Ticket subject = state().streaming.tickets->tickets.at(2);
    // From here on this name hides the fixture's start().
    const int start = subject.unreadComments;
    // By user 90, who is not the session's user, so it counts as unread news.
    Chat theirs = TicketWire::chat(test::commentJson(99001, subject.id, "2026-12-30T10:00:00Z", 90, 0));
    holder->add(E::RecieveChat{theirs, QStringLiteral("insert")});
    // The same comment id again. With 0 unread at the start the count goes to 1 and stays there.
    holder->add(E::RecieveChat{theirs, QStringLiteral("insert")});
    test::drainEvents();
    EXPECT_EQ(listed(subject.id)->unreadComments, start + 1) << "a repeated frame counts once";
    EXPECT_EQ(shownIds().front(), subject.id);
    EXPECT_TRUE(state().hasUnReadChats());

    Chat mine = TicketWire::chat(test::commentJson(99002, subject.id, "2026-12-30T10:01:00Z", TicketsDesk::kHelpdesk, 0));
    holder->add(E::RecieveChat{mine, QStringLiteral("insert")});
    test::drainEvents();
    EXPECT_EQ(listed(subject.id)->unreadComments, start + 1) << "one's own comment";
    EXPECT_EQ(listed(subject.id)->msgs.comments.front().id, 99002);

    // An unread comment deleted from a ticket already at 0 stays at 0.
    const Ticket quiet = state().streaming.tickets->tickets.at(3);
    holder->add(E::RecieveChat{TicketWire::chat(test::commentJson(99003, quiet.id, "2026-12-30T10:02:00Z", 90, 0)),
                               QStringLiteral("insert")});
    test::drainEvents();
    // Passes the ticket as the list now holds it, with the count the frame has just raised.
    holder->add(E::MarkAsRead{*listed(quiet.id)});
    ASSERT_TRUE(test::waitUntil([&] { return listed(quiet.id)->unreadComments == 0; }));
    // The comment has been read by now, so the count is 0 already. Taking one off for the deletion
    // would make it -1.
    holder->add(E::DelChat{quiet.id, QStringLiteral("99003"), QStringLiteral("delete")});
    test::drainEvents();
    EXPECT_EQ(listed(quiet.id)->unreadComments, 0);
    // Tested for emptiness first, since front() may not be called on an empty vector.
    EXPECT_TRUE(commentIds(*listed(quiet.id)).empty() || commentIds(*listed(quiet.id)).front() != 99003);
}

// A refusal is remembered with the count it was for. Asks with the same count are swallowed; a
// different count or opening the ticket lets one more request through.
TEST_F(TicketsHolder, ARefusedReadMarkIsAskedAgainOnlyForANewCountOrAReopen)
{
    start();
    loadList();
    // A copy whose count the test sets by hand, as if the chat had drawn it. The holder's own list
    // does not change.
    Ticket ticket = state().streaming.tickets->tickets.front();
    const QString read = QStringLiteral("/api/tickets/read/%1").arg(ticket.id);
    backend->addFault({.kind = Fault::Kind::status, .path = read, .status = 403, .times = -1});
    ticket.unreadComments = 2;
    // The chat asks on every draw.
    for (int i = 0; i < 5; ++i) {
        holder->add(E::MarkAsRead{ticket});
    }
    ASSERT_TRUE(test::waitUntil([&] { return requestsTo(read) >= 1; }));
    test::drainEvents();
    EXPECT_EQ(requestsTo(read), 1);
    // From 2 to 3 is a new count, so the first of the two asks below goes out and the second does
    // not.
    ticket.unreadComments = 3;
    holder->add(E::MarkAsRead{ticket});
    holder->add(E::MarkAsRead{ticket});
    ASSERT_TRUE(test::waitUntil([&] { return requestsTo(read) == 2; }));
    // The count is still 3, which was refused a moment ago, so it is the opening alone that brings
    // the third request.
    holder->add(E::SelectTicket{ticket});
    ASSERT_TRUE(test::waitUntil([&] { return requestsTo(read) == 3; })) << "opening it again asks again";
    test::drainEvents();
    EXPECT_EQ(requestsTo(read), 3);
}

// Asks are joined per ticket while a request is on the wire, and those its answer has covered are
// dropped afterwards. Over the two counts below, eight asks or so end in two requests.
TEST_F(TicketsHolder, OneReadMarkIsOnTheWirePerTicketAndAnAskItAnsweredIsNotSentAgain)
{
    start();
    loadList();
    Ticket ticket = state().streaming.tickets->tickets.front();
    ticket.unreadComments = 3;
    const QString read = QStringLiteral("/api/tickets/read/%1").arg(ticket.id);
    // Each read is held, not just the first, so both halves of the test can look while a request
    // is under way.
    backend->addFault({.kind = Fault::Kind::hold, .path = read, .times = -1});
    // Opening the ticket, and the chat drawing it while the read is under way.
    holder->add(E::SelectTicket{ticket});
    for (int i = 0; i < 3; ++i) {
        holder->add(E::MarkAsRead{ticket});
    }
    ASSERT_TRUE(test::waitUntil([this] { return backend->heldCount() >= 1; }));
    test::drainEvents();
    EXPECT_EQ(backend->heldCount(), 1) << "opening and drawing share one request";
    backend->releaseHeld();
    ASSERT_TRUE(test::waitUntil([this] { return state().selectedTicket->unreadComments == 0; }));
    test::drainEvents();
    EXPECT_EQ(requestsTo(read), 1);

    // A reply comes in: the chat asks for the new count, and asks made while
    // that request is on the wire, still carrying it, are not sent after it.
    ASSERT_TRUE(devbackend::runDevCommand(*backend, QStringLiteral("ticket-reply %1 Any luck?").arg(ticket.id)).ok);
    holder->add(E::RecieveChat{lastCommentFrame(), QStringLiteral("insert")});
    ASSERT_TRUE(test::waitUntil([this] { return state().selectedTicket->unreadComments == 1; }));
    // A copy with the count at 1. The asks below all carry it, even those handled after the count
    // has gone to 0.
    const Ticket drawn = *state().selectedTicket;
    for (int i = 0; i < 3; ++i) {
        holder->add(E::MarkAsRead{drawn});
    }
    ASSERT_TRUE(test::waitUntil([this] { return backend->heldCount() >= 1; }));
    test::drainEvents();
    EXPECT_EQ(backend->heldCount(), 1);
    backend->releaseHeld();
    ASSERT_TRUE(test::waitUntil([this] { return state().selectedTicket->unreadComments == 0; }));
    test::drainEvents();
    // One request for each count, 3 and then 1, however many asks there were.
    EXPECT_EQ(requestsTo(read), 2);
    EXPECT_EQ(backend->ticketsDesk().unreadOf(ticket.id, TicketsDesk::kHelpdesk), 0);
}

// The time-out belongs to the caller waiting on the edit, not to the edit. The waiter gets a
// failure at thirty seconds while the request and its loading state go on.
TEST_F(TicketsHolder, AnEditThatNeverAnswersGivesItsWaiterTheGenericFailureAfterThirtySeconds)
{
    test::VirtualClock clock;
    start();
    loadList();
    const qint64 id = shownIds().front();
    openTicket(id);
    // Only PUT hangs, so the reads that the list and the open ticket need are still answered.
    backend->addFault({.kind = Fault::Kind::hang, .method = QStringLiteral("PUT")});
    UpdateTicketParams params;
    params.ticketId = id;
    params.status = QStringLiteral("closed");
    // Starts the task without blocking, so the test can move the clock while it waits and ask
    // whether it is done.
    test::StartedTask<std::optional<Failure>> waiting(holder->editAndWait(params));
    ASSERT_TRUE(test::waitUntil([this] { return state().editTicket.isLoading(); }));
    // Checks the limit from both sides: not done at 29 s, done at 30 s.
    clock.advance(29s);
    test::drainEvents();
    EXPECT_FALSE(waiting.done());
    clock.advance(1s);
    ASSERT_TRUE(test::waitUntil([&] { return waiting.done(); }));
    const std::optional<Failure> outcome = waiting.take();
    // An empty result means the edit went through, so a failure has to be there to be read.
    ASSERT_TRUE(outcome.has_value());
    EXPECT_TRUE(outcome->isInternal());
    EXPECT_TRUE(state().editTicket.isLoading()) << "the edit itself goes on";

    backend->clearFaults();
    params.status = QStringLiteral("resolved");
    // The hung edit holds its queue; a fresh holder answers at once.
    holder.reset();
    start();
    loadList();
    const std::vector<qint64> before = shownIds();
    openTicket(id);
    test::StartedTask<std::optional<Failure>> ok(holder->editAndWait(params));
    ASSERT_TRUE(test::waitUntil([&] { return ok.done(); }));
    EXPECT_FALSE(ok.take().has_value());
    EXPECT_EQ(state().selectedTicket->status.value, QStringLiteral("resolved"));
    EXPECT_EQ(listed(id)->status.value, QStringLiteral("resolved"));
    // With no status filter a change of status gives the list no reason to drop or move the
    // ticket.
    EXPECT_EQ(shownIds(), before) << "kept in its place without a filter";
}

} // namespace
} // namespace zarvo
