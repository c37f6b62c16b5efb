// The scanner desk's requests over HTTPS against the development back-end:
// the bodies sent, the card in and out of its envelope, the signed link's
// https rule, and what each kind of trouble becomes on the way back.

#include "support/backend/backend_fixture.h"
#include "support/wait_for.h"

#include "core/error/rest_client_exception.h"
#include "core/networking/api_routes.h"
#include "core/networking/http_rest_client.h"
#include "features/employee_scanner/data/employee_scanner_repository_impl.h"
#include "features/employee_scanner/data/scanner_remote_data_source.h"

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using devbackend::Fault;
using devbackend::ScanDesk;

constexpr qint64 kStaff = 3;   // staff@demo.test: "scan codes"
constexpr qint64 kManager = 2; // manager@demo.test: no "scan codes"

// The repository, its data source and the HTTP client run unreplaced against the back-end that
// BackendTest provides. The tests vary only the signed-in user, the code or link asked for and the
// answers queued on the back-end.
class ScanRemote : public test::BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        signIn(kStaff);
    }
    void TearDown() override
    {
        // The client manager is one object for the whole process, so a token left in it would
        // still be set when the next test starts.
        HttpClientManager::instance().setUserToken(std::nullopt);
        BackendTest::TearDown();
    }
    // Each call issues a new token and puts it in place of the one in use, so requests made
    // afterwards go out as that user. The table of troubles uses this to become the manager for
    // one row and staff again for the next.
    void signIn(qint64 user)
    {
        HttpClientManager::instance().setUserToken(backend->store().issueToken(user, QStringLiteral("user")));
    }
    Result<ScanEntry> resolve(const QString& code)
    {
        ScannerResult scan;
        scan.value = code;
        return test::waitFor(repository.resolveScan(ResolveScanParams{scan}));
    }
    Result<QUrl> link(const QString& target, qint64 id)
    {
        return test::waitFor(repository.actionUrl(CodeActionParams{target, id}));
    }
    // With times left at 1 only the next request to the path gets this answer. After the bare card
    // in the first test, for instance, the request for V2-0001 reaches the desk itself again.
    void answerNext(const QString& path, int status, const Json& body, int times = 1)
    {
        Fault fault;
        fault.path = path;
        fault.status = status;
        fault.body = QByteArray::fromStdString(body.dump());
        fault.times = times;
        backend->addFault(fault);
    }
    // Reads the newest request without checking that there is one, so it may be called only after
    // something was sent.
    [[nodiscard]] Json lastBody() const { return Json::parse(backend->lastRequest()->body.toStdString()); }

    // Stands before the repository because members are initialised in the order they are declared,
    // and the repository's initialiser uses it. The last test also posts through it directly.
    std::shared_ptr<HttpRestClient> client = std::make_shared<HttpRestClient>();
    EmployeeScannerRepositoryImpl repository{std::make_shared<ScannerRemoteDataSource>(client)};
};

TEST_F(ScanRemote, AScannedCodeIsSentAloneAndTheCardReadsTheSameInOrOutOfItsEnvelope)
{
    const Result<ScanEntry> wrapped = resolve(QStringLiteral("REQ-2001"));
    ASSERT_TRUE(wrapped.isSuccess()) << wrapped.failure().toString().toStdString();
    Json sent = lastBody();
    EXPECT_EQ(sent.at("value"), "REQ-2001");
    EXPECT_TRUE(sent.contains("location_id"));
    // Taking out the two surrounding fields leaves an object that must equal the one-key body, so
    // a further field added to the request by mistake fails here.
    sent.erase("tenant");
    sent.erase("location_id");
    EXPECT_EQ(sent, (Json{{"value", "REQ-2001"}})) << "nothing but the code";
    EXPECT_EQ(wrapped.value().id, std::optional<qint64>(ScanDesk::kRequest));

    // The desk wraps its card in "data". Serving the inner object alone as a 200 answer and
    // comparing the whole entries shows that the reader takes both shapes and loses nothing in
    // either.
    const Json inner = backend->scanDesk().cardOf(QStringLiteral("REQ-2001"))->at("data");
    answerNext(ApiRoutes::scanner_resolve(), 200, inner);
    const Result<ScanEntry> bare = resolve(QStringLiteral("REQ-2001"));
    ASSERT_TRUE(bare.isSuccess());
    EXPECT_EQ(bare.value(), wrapped.value());

    const Result<ScanEntry> newer = resolve(QStringLiteral("V2-0001"));
    ASSERT_TRUE(newer.isSuccess()) << "a newer card is the holder's to refuse";
    EXPECT_EQ(newer.value().version, 2);
}

TEST_F(ScanRemote, OnlyAnHttpsSignedLinkIsTakenWhateverItsHostOrExpiry)
{
    const Result<QUrl> signed_ = link(QStringLiteral("customer"), ScanDesk::kPassCustomer);
    ASSERT_TRUE(signed_.isSuccess()) << signed_.failure().toString().toStdString();
    EXPECT_EQ(signed_.value().scheme(), QStringLiteral("https"));
    EXPECT_EQ(signed_.value().toString(), backend->scanDesk().signedLinks().back());
    Json sent = lastBody();
    EXPECT_EQ(sent.at("target"), "customer");
    EXPECT_EQ(sent.at("id"), ScanDesk::kPassCustomer);

    // Answers that must pass: the host is not compared with the back-end's, an expires_at in the
    // year 2000 does not matter, and a link inside "data" is found as well as one at the top.
    struct Taken {
        const char* what;
        Json answer;
    } taken[] = {
        {"another host", Json{{"web_url", "https://records.elsewhere.test/r/1?sig=a"}}},
        {"expired long ago", Json{{"web_url", "https://demo.zarvodesk.sa/r/1"}, {"expires_at", "2000-01-01T00:00:00Z"}}},
        {"in its envelope", Json{{"status", "success"}, {"data", {{"web_url", "https://demo.zarvodesk.sa/r/2"}}}}},
    };
    for (const Taken& c : taken) {
        answerNext(ApiRoutes::code_action_url(), 200, c.answer);
        // Id 1 is no record of the desk, which answers it with 404 in the last test, so a success
        // here can come only from the canned answer.
        const Result<QUrl> answer = link(QStringLiteral("customer"), 1);
        EXPECT_TRUE(answer.isSuccess()) << c.what;
    }

    // A row without an answer uses a special target for which the desk itself hands out the bad
    // link. A row with one asks for an ordinary customer and gets the canned body instead.
    struct Refused {
        const char* what;
        const char* target;
        std::optional<Json> answer;
    } refused[] = {
        {"http", "link_http", std::nullopt},
        {"a relative path", "link_relative", std::nullopt},
        {"an empty link", "link_empty", std::nullopt},
        {"no link", "customer", Json{{"expires_at", "2030-01-01T00:00:00Z"}}},
        {"a script", "customer", Json{{"web_url", "javascript:alert(1)"}}},
        {"https without a host", "customer", Json{{"web_url", "https:///path"}}},
    };
    for (const Refused& c : refused) {
        if (c.answer) {
            answerNext(ApiRoutes::code_action_url(), 200, *c.answer);
        }
        const Result<QUrl> answer = link(QString::fromLatin1(c.target), ScanDesk::kPassCustomer);
        ASSERT_TRUE(answer.isFailure()) << c.what;
        // The failure gives its exception as the base class, so the cast checks the concrete
        // class. It is asserted because the message is read through the pointer next.
        const auto* exception = dynamic_cast<const WrongResponseTypeException*>(&answer.failure().exception());
        ASSERT_NE(exception, nullptr) << c.what;
        EXPECT_EQ(exception->message(), (BilingualText{QStringLiteral("Malformed signed URL"), QStringLiteral("رابط موقّع غير صالح")}))
            << c.what;
    }
}

TEST_F(ScanRemote, EachTroubleKeepsWhatTheHolderNeedsToTellItApart)
{
    struct Case {
        const char* what;
        std::function<void()> arrange;
        const char* code;
        const char* type; // the exception's class
        std::optional<int> status;
        Failure::Icon icon;
    };
    // Returns a function instead of adding the fault at once, since the table is built before the
    // loop clears the faults. The arguments are captured by value because they are gone by the
    // time the function runs.
    const auto fault = [this](Fault::Kind kind, int status = 500, QByteArray body = {}, QByteArray type = "application/json") {
        return [this, kind, status, body, type] {
            Fault f;
            f.kind = kind;
            f.path = ApiRoutes::scanner_resolve();
            f.status = status;
            f.body = body;
            f.contentType = type;
            f.times = -1; // the client may send a dropped request again
            backend->addFault(f);
        };
    };
    const Case cases[] = {
        {"an unknown code", [] {}, "NOPE-0000", "CustomBackendException", 422, Failure::Icon::error},
        {"a deleted record", [] {}, "DELETED-3001", "CustomBackendException", 404, Failure::Icon::error},
        {"a pass of another customer", [] {}, "PASS-9999", "CustomBackendException", 409, Failure::Icon::error},
        {"no right to scan", [this] { signIn(kManager); }, "PASS-1001", "CustomBackendException", 403, Failure::Icon::error},
        {"a dropped connection", fault(Fault::Kind::drop), "PASS-1001", "ConnectionException", std::nullopt, Failure::Icon::network},
        {"a server error", fault(Fault::Kind::status, 500), "PASS-1001", "CustomBackendException", 500, Failure::Icon::error},
        {"an HTML 403 page", fault(Fault::Kind::status, 403, "<html><body>Forbidden</body></html>", "text/html"), "PASS-1001",
         "ConnectionException", 403, Failure::Icon::network},
        {"malformed JSON", fault(Fault::Kind::malformedJson), "PASS-1001", "", std::nullopt, Failure::Icon::error},
        {"a card past its bounds", [] {}, "HOSTILE-0033", "WrongResponseTypeException", std::nullopt, Failure::Icon::error},
        // A refusal may repeat what it was sent, in its words and its body.
        {"a refusal that repeats the code",
         fault(Fault::Kind::status, 422, R"({"message":{"en":"Code PASS-1001 is unknown","ar":"الرمز PASS-1001 غير معروف"},"value":"PASS-1001"})"),
         "PASS-1001", "CustomBackendException", 422, Failure::Icon::error},
        {"an HTML page that repeats the code", fault(Fault::Kind::status, 403, "<html>PASS-1001 refused</html>", "text/html"),
         "PASS-1001", "ConnectionException", 403, Failure::Icon::network},
    };
    for (const Case& c : cases) {
        // The order matters: faults with times at -1 would outlive their row, and the manager's
        // token would too. Both are reset before arrange, which may then change either for its own
        // row.
        backend->clearFaults();
        signIn(kStaff);
        c.arrange();
        const Result<ScanEntry> answer = resolve(QString::fromLatin1(c.code));
        ASSERT_TRUE(answer.isFailure()) << c.what;
        const RestClientException& exception = answer.failure().exception();
        // An empty type leaves the class unchecked; the malformed JSON row uses this and is held
        // to its missing status and its icon only.
        if (*c.type) {
            EXPECT_EQ(exception.typeName(), QString::fromLatin1(c.type)) << c.what;
        }
        EXPECT_EQ(exception.statusCode(), c.status) << c.what;
        EXPECT_EQ(answer.failure().icon(), c.icon) << c.what;
        // No server wording is passed on as the failure's message, not even for the row whose
        // refusal carries one in both languages.
        EXPECT_FALSE(answer.failure().message().has_value()) << c.what;
        // Every failure a holder receives is logged: the code is not in it.
        EXPECT_FALSE(answer.failure().toString().contains(QString::fromLatin1(c.code))) << c.what;
    }
}

TEST_F(ScanRemote, TheDeskRefusesBodiesOutsideItsRulesAndAnswersOverTheLimitAreCut)
{
    // These bodies go straight through the client, since the repository takes typed parameters and
    // could not send a number as the code or text as the id. 2,049 characters is one more than the
    // longest code the desk takes.
    struct Case {
        const char* what;
        const char* route;
        Json body;
        int status;
    } cases[] = {
        {"no value", "resolve", Json::object(), 422},
        {"an empty value", "resolve", Json{{"value", ""}}, 422},
        {"a value of 2,049 characters", "resolve", Json{{"value", std::string(2049, 'A')}}, 422},
        {"a value that is no text", "resolve", Json{{"value", 12}}, 422},
        {"an id that is no integer", "link", Json{{"target", "customer"}, {"id", "501"}}, 422},
        {"no target", "link", Json{{"id", 501}}, 422},
        {"an unknown record", "link", Json{{"target", "customer"}, {"id", 1}}, 404},
    };
    for (const Case& c : cases) {
        const QString path = QString::fromLatin1(c.route) == QLatin1String("resolve") ? ApiRoutes::scanner_resolve()
                                                                                      : ApiRoutes::code_action_url();
        RestPostOptions post;
        post.body = c.body;
        try {
            (void)test::waitFor(client->post(path, post));
            ADD_FAILURE() << c.what << " was taken";
        } catch (const RestClientException& error) {
            EXPECT_EQ(error.statusCode(), std::optional<int>(c.status)) << c.what;
        }
    }

    // The title alone is as long as the limit in bytes, so the JSON around it carries the body
    // over. The answer has status 200, which leaves its size as the reason for the refusal.
    Json huge{{"type", "loyalty_pass"}, {"header", {{"title", std::string(kMaxScanAnswerBytes, 'x')}}}};
    answerNext(ApiRoutes::scanner_resolve(), 200, huge);
    const Result<ScanEntry> answer = resolve(QStringLiteral("PASS-1001"));
    ASSERT_TRUE(answer.isFailure());
    EXPECT_EQ(answer.failure().exception().typeName(), QStringLiteral("ResponseTooLargeException"));
}

} // namespace
} // namespace zarvo
