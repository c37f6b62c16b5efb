// The tickets back-end over HTTPS against the development back-end: the
// list's query values and its pages (a next-page link on another host is
// never followed), the shared metadata request, the bodies of create, edit
// and send, and what each kind of trouble becomes.

#include "support/backend/backend_fixture.h"
#include "support/backend/dev_commands.h"
#include "support/wait_for.h"

#include "core/error/rest_client_exception.h"
#include "core/networking/http_rest_client.h"
#include "features/tickets/data/tickets_data_source.h"


#include <gtest/gtest.h>

namespace zarvo {
namespace {

using devbackend::Fault;
using devbackend::TicketsDesk;

// Signs the help desk in and sets the real client, data source and repository against the
// development back-end. Most tests go through the repository, which returns a Result; the metadata
// test calls the data source itself, where trouble arrives as an exception.
class TicketsRemote : public test::BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        // The token sits in a manager shared by the whole process and not in this fixture's
        // client, which is why it has to be taken back after each test.
        HttpClientManager::instance().setUserToken(backend->store().issueToken(TicketsDesk::kHelpdesk, QStringLiteral("user")));
    }
    void TearDown() override
    {
        // Without this the next test in the process would start signed in as the help desk. The
        // order mirrors the set-up: token first, then the base.
        HttpClientManager::instance().setUserToken(std::nullopt);
        BackendTest::TearDown();
    }
    template <class T>
    T run(QCoro::Task<T> task)
    {
        // Blocks until the coroutine is done, so a test reads as straight steps. The task can only
        // be moved, and an exception thrown inside it comes out of this call.
        return test::waitFor(std::move(task));
    }
    [[nodiscard]] int requestsTo(const QString& path) const { return backend->countRequests(path); }
    // The body as sent, without what the client adds to every one.
    [[nodiscard]] Json lastBody() const
    {
        // Reads the latest request, so it must be called before another one goes out. With the
        // added keys gone a test can compare the whole body, and a stray key fails it.
        Json body = Json::parse(backend->lastRequest()->body.toStdString());
        body.erase("tenant");
        body.erase("location_id");
        return body;
    }

    // The order of these three matters: members are built from top to bottom, and each initializer
    // uses the one above it.
    std::shared_ptr<HttpRestClient> client = std::make_shared<HttpRestClient>();
    std::shared_ptr<TicketsDataSourceImpl> source = std::make_shared<TicketsDataSourceImpl>(client);
    TicketChatRepositoryImpl repository{source};
};

// Built anew on each call, so a test can add a next-page link to one copy and keep the same
// values. The array under "filters[status][]" goes out as one pair for each element.
PageRequest firstPage()
{
    PageRequest page;
    page.perPage = 10;
    page.filters = Json{{"created_by_me", 1}, {"filters[status][]", Json::array({"open", "processing"})}};
    return page;
}

TEST_F(TicketsRemote, AListPageSendsItsValuesInOrderAndItsNextLinkKeepsThem)
{
    const Result<TicketChat> first = run(repository.fetchTicket(firstPage()));
    ASSERT_TRUE(first.isSuccess()) << first.failure().toString().toStdString();
    // The query is compared as a whole string, so the order of the values is checked as well as
    // their presence.
    EXPECT_EQ(backend->lastRequest()->query,
              QStringLiteral("per_page=10&created_by_me=1&filters%5Bstatus%5D%5B%5D=open&filters%5Bstatus%5D%5B%5D=processing"));
    for (const Ticket& ticket : first.value().tickets) {
        EXPECT_EQ(ticket.creatorUser.id, TicketsDesk::kHelpdesk);
        EXPECT_TRUE(ticket.status.value == QLatin1String("open") || ticket.status.value == QLatin1String("processing"));
    }
    // The second half needs a next page, so the test stops here if the seeded tickets fit on one.
    ASSERT_TRUE(first.value().pagination.nextPageUrlValue.has_value());

    PageRequest next = firstPage();
    // The list's values are given again along with the link. The query must hold each once: page=2
    // comes from the link, the rest follows.
    next.nextPageUrl = first.value().pagination.nextPageUrlValue;
    const Result<TicketChat> second = run(repository.fetchTicket(next));
    ASSERT_TRUE(second.isSuccess());
    EXPECT_EQ(backend->lastRequest()->query,
              QStringLiteral("page=2&per_page=10&created_by_me=1&filters%5Bstatus%5D%5B%5D=open&filters%5Bstatus%5D%5B%5D=processing"))
        << "the link's own page, then the list's values";
    // A page that repeated the first one would show up here, as no ticket may be on both.
    for (const Ticket& ticket : second.value().tickets) {
        for (const Ticket& earlier : first.value().tickets) {
            EXPECT_NE(ticket.id, earlier.id);
        }
    }
}

TEST_F(TicketsRemote, ANextPageOnAnotherHostIsNeverAsked)
{
    // From here the development back-end hands out next-page links that point to another host.
    backend->ticketsDesk().setForeignNextPage(true);
    const Result<TicketChat> first = run(repository.fetchTicket(firstPage()));
    ASSERT_TRUE(first.isSuccess());
    // Checks the premise first: without a foreign link the refusal below would prove nothing.
    ASSERT_TRUE(first.value().pagination.nextPageUrlValue->contains(QStringLiteral("elsewhere.example")));
    // Forgets the first page's request, so whatever is recorded from here on comes from the
    // refused attempt.
    backend->clearRequests();
    PageRequest next = firstPage();
    next.nextPageUrl = first.value().pagination.nextPageUrlValue;
    const Result<TicketChat> refused = run(repository.fetchTicket(next));
    ASSERT_TRUE(refused.isFailure());
    // The refusal is an ordinary failure of the validation kind, not a network one, since no
    // connection was tried.
    EXPECT_EQ(refused.failure().kind(), FailureKind::validation);
    EXPECT_TRUE(backend->requests().empty()) << "nothing was sent, with or without the token";
    EXPECT_FALSE(backend->tunnelledHosts().contains(QStringLiteral("elsewhere.example")));
}

TEST_F(TicketsRemote, TheMetadataIsAskedOnceUntilItFailsOrIsReset)
{
    const QString path = QStringLiteral("/api/tickets/metadata");
    // Holding the answer back keeps the first request open while the second caller arrives, which
    // is the overlap under test.
    backend->addFault({.kind = Fault::Kind::hold, .path = path});
    test::StartedTask<TicketFieldsResponse> a(source->getFieldsData());
    test::StartedTask<TicketFieldsResponse> b(source->getFieldsData());
    // Two callers are waiting but a single request is held, so the second one joined the first.
    ASSERT_TRUE(test::waitUntil([this] { return backend->heldCount() == 1; }));
    backend->releaseHeld();
    ASSERT_TRUE(test::waitUntil([&] { return a.done() && b.done(); }));
    const TicketFieldsResponse first = a.take();
    EXPECT_EQ(first.categories.size(), 3u);
    EXPECT_EQ(b.take(), first);
    (void)run(source->getFieldsData());
    // The third call came after the answer, so the result is kept as well as shared.
    EXPECT_EQ(requestsTo(path), 1) << "two waiters and a later caller share one request";

    // Drops the kept answer; otherwise the next call would be served from it and never meet the
    // fault.
    source->resetFieldsData();
    backend->addFault({.kind = Fault::Kind::status, .path = path, .status = 503});
    // The data source throws, where the repository would have returned a failure.
    EXPECT_THROW((void)run(source->getFieldsData()), RestClientException);
    EXPECT_EQ(run(source->getFieldsData()).severities.size(), 3u) << "a failed request is forgotten";
    // The shared request, the one answered with 503 and the one that followed it make three. If
    // the failure had been kept, the last would not have been sent.
    EXPECT_EQ(requestsTo(path), 3);
}

TEST_F(TicketsRemote, BodiesCarryWhatTheBackEndReads)
{
    const Result<TicketRespEntity> created = run(repository.createTicket(
        CreateTicketParams{QStringLiteral("Printer jams"), QStringLiteral("On long receipts"), QStringLiteral("hardware"),
                           QStringLiteral("Printer"), 1, QStringLiteral("high"), std::nullopt}));
    ASSERT_TRUE(created.isSuccess()) << created.failure().toString().toStdString();
    // The creator was left empty, so the key is absent and the back-end takes the user of the
    // token, as the check on the created ticket shows.
    EXPECT_FALSE(lastBody().contains("creator_user_id"));
    ASSERT_TRUE(created.value().ticket.has_value());
    EXPECT_EQ(created.value().ticket->creatorUser.id, TicketsDesk::kHelpdesk);
    // The edit and the comment below use the ticket just created, so they do not depend on a
    // seeded one.
    const qint64 id = created.value().ticket->id;

    UpdateTicketParams status;
    status.ticketId = id;
    status.status = QStringLiteral("processing");
    const Result<TicketRespEntity> edited = run(repository.updateTicket(status));
    ASSERT_TRUE(edited.isSuccess());
    EXPECT_EQ(backend->lastRequest()->method, QStringLiteral("PUT"));
    EXPECT_EQ(backend->lastRequest()->path, QStringLiteral("/api/tickets/update/%1/v2").arg(id));
    // The extra parentheses keep the macro from splitting the braces at their commas. Only the id
    // and the changed status may be in the body; the fields left unset must not appear.
    EXPECT_EQ(lastBody(), (Json{{"ticket_id", id}, {"status", "processing"}}));
    EXPECT_EQ(edited.value().ticket->status.value, QStringLiteral("processing"));

    const Result<Chat> sent = run(repository.sendChat(SendChatParams{QStringLiteral("Any news?"), id}));
    ASSERT_TRUE(sent.isSuccess());
    EXPECT_EQ(backend->lastRequest()->path, QStringLiteral("/api/tickets/chats/%1/chats").arg(id));
    EXPECT_EQ(lastBody(), (Json{{"message", "Any news?"}, {"ticket_id", id}}));
    EXPECT_EQ(sent.value().text, QStringLiteral("Any news?"));
    // The comment that comes back names the ticket it belongs to, which ties the answer to the
    // request.
    EXPECT_EQ(sent.value().commentableId, id);
}

TEST_F(TicketsRemote, ARefusalKeepsTheBackEndsWordsInBothLanguages)
{
    // A title of three spaces is still sent, and it is the back-end that refuses it as missing, so
    // the words checked below are its own.
    const Result<TicketRespEntity> blank = run(repository.createTicket(
        CreateTicketParams{QStringLiteral("   "), QStringLiteral("x"), QStringLiteral("hardware"), QStringLiteral("Printer"), 1,
                           QStringLiteral("high"), std::nullopt}));
    ASSERT_TRUE(blank.isFailure());
    EXPECT_EQ(blank.failure().kind(), FailureKind::validation);
    EXPECT_EQ(blank.failure().text().en, QStringLiteral("The title field is required."));
    EXPECT_EQ(blank.failure().text().ar, QStringLiteral("حقل العنوان مطلوب."));
    const Result<TicketRespEntity> stranger = run(repository.createTicket(
        CreateTicketParams{QStringLiteral("t"), QStringLiteral("d"), QStringLiteral("hardware"), QStringLiteral("Printer"), 1,
                           QStringLiteral("high"), 4242}));
    ASSERT_TRUE(stranger.isFailure()) << "a creator who is not on the staff";
    // The HTTP status stays readable through the failure's exception, for callers that need more
    // than the kind.
    EXPECT_EQ(stranger.failure().exception().statusCode(), 422);
}

TEST_F(TicketsRemote, EachTroubleBecomesItsFailure)
{
    const QString show = QStringLiteral("/api/tickets/show/1");
    // One row is a fault to plant and the kind and icon that the repository must make of it.
    struct Case {
        Fault fault;
        FailureKind kind;
        Failure::Icon icon;
    };
    // A dropped connection is a network failure and the only one here with its own icon. A 500 is
    // the server's failure, while a 404 with a message counts as validation. The last row answers
    // 200, but its ticket has only an id, so decoding fails and the result is internal.
    const std::vector<Case> cases{
        {{.kind = Fault::Kind::drop, .path = show, .times = -1}, FailureKind::network, Failure::Icon::network},
        {{.kind = Fault::Kind::status, .path = show, .status = 500}, FailureKind::server, Failure::Icon::error},
        {{.kind = Fault::Kind::status, .path = show, .status = 404,
          .body = R"({"message":{"en":"Gone","ar":"غير موجودة"}})"},
         FailureKind::validation, Failure::Icon::error},
        // An answer that does not decode is a fault of ours, never a stuck state.
        {{.kind = Fault::Kind::status, .path = show, .status = 200,
          .body = R"({"status":"success","message":{"en":"ok"},"data":{"id":1}})"},
         FailureKind::internal, Failure::Icon::error},
    };
    for (const Case& c : cases) {
        backend->addFault(c.fault);
        const Result<TicketRespEntity> result = run(repository.showTicket(1));
        ASSERT_TRUE(result.isFailure());
        EXPECT_EQ(result.failure().kind(), c.kind) << nameOf(c.kind).toStdString();
        EXPECT_EQ(result.failure().icon(), c.icon);
        // Clears the fault before the next row, so that no row is answered by the fault of the one
        // before it.
        backend->clearFaults();
    }
    // With the faults gone the same call succeeds, so an earlier failure leaves nothing behind in
    // the client or the repository.
    EXPECT_TRUE(run(repository.showTicket(1)).isSuccess());
}

TEST_F(TicketsRemote, TheControlChannelPlaysTheSupportDeskAndFailsTheNextNamedRequest)
{
    std::vector<TicketsDesk::Frame> frames;
    // Collects what the desk publishes in order, so the last element belongs to the latest
    // command.
    backend->ticketsDesk().setPublisher([&frames](const TicketsDesk::Frame& frame) { frames.push_back(frame); });
    // The count is compared with its earlier value, so the test does not depend on how many
    // comments ticket 4 was seeded with.
    const int before = backend->ticketsDesk().commentCount(4);
    EXPECT_TRUE(devbackend::runDevCommand(*backend, QStringLiteral("ticket-reply 4 We replaced the roller")).ok);
    EXPECT_EQ(backend->ticketsDesk().commentCount(4), before + 1);
    // The reply comes from the other side, so it is unread for the help desk.
    EXPECT_EQ(backend->ticketsDesk().unreadOf(4, TicketsDesk::kHelpdesk), 1);
    // Taking the last element of an empty vector is undefined, so the test stops here if nothing
    // was published.
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.back().data.at("original_text"), "We replaced the roller");
    EXPECT_EQ(frames.back().data.at("feature_type"), "ticket-comment");
    EXPECT_FALSE(devbackend::runDevCommand(*backend, QStringLiteral("ticket-reply 999 nobody")).ok);
    EXPECT_TRUE(devbackend::runDevCommand(*backend, QStringLiteral("ticket-status 4 resolved")).ok);
    EXPECT_EQ(frames.back().data.at("opt"), "update");
    // A status the desk does not know is refused, as is the reply to ticket 999 above.
    EXPECT_FALSE(devbackend::runDevCommand(*backend, QStringLiteral("ticket-status 4 lost")).ok);

    // The command names a method, a route and the status to answer with.
    EXPECT_TRUE(devbackend::runDevCommand(*backend, QStringLiteral("fail-next POST:tickets_chats 503")).ok);
    // The GET must also leave the fault unspent, since the POST that follows still has to meet it.
    EXPECT_TRUE(run(repository.fetchChats(4, PageRequest{})).isSuccess()) << "a GET of the same route goes through";
    const Result<Chat> failed = run(repository.sendChat(SendChatParams{QStringLiteral("hello"), 4}));
    ASSERT_TRUE(failed.isFailure());
    EXPECT_EQ(failed.failure().exception().statusCode(), 503);
    // The same comment sent again goes through, as the fault was used up by the first try.
    EXPECT_TRUE(run(repository.sendChat(SendChatParams{QStringLiteral("hello"), 4})).isSuccess()) << "only the next one";
    // What a run reads to tell that something was, or was never, sent.
    EXPECT_EQ(devbackend::runDevCommand(*backend, QStringLiteral("request-count POST:/api/tickets/chats/4/chats")).text,
              QStringLiteral("2"));
    // Without a method every request to the path counts: the one GET and the two POSTs. The POST
    // refused with 503 is among them, because it did arrive.
    EXPECT_EQ(devbackend::runDevCommand(*backend, QStringLiteral("request-count /api/tickets/chats/4/chats")).text,
              QStringLiteral("3"));
    // Nothing was created in this test, and a path never asked for counts as 0 instead of an
    // error.
    EXPECT_EQ(devbackend::runDevCommand(*backend, QStringLiteral("request-count POST:/api/tickets/create")).text,
              QStringLiteral("0"));
    // 200 is no failure, so the command refuses to plant it.
    EXPECT_FALSE(devbackend::runDevCommand(*backend, QStringLiteral("fail-next POST:tickets_chats 200")).ok);
}

} // namespace
} // namespace zarvo
