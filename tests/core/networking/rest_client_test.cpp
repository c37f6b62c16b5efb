// The REST client against the development back-end over real TLS, reached
// through its CONNECT proxy at the production host names.

#include "core/env/env.h"
#include "core/networking/auth_failure_stream.h"
#include "core/error/failure_strings.h"
#include "core/networking/http_client_manager.h"
#include "core/networking/http_delegate.h"
#include "core/networking/http_rest_client.h"
#include "core/error/rest_client_exception.h"

#include <QNetworkProxy>
#include <QRegularExpression>
#include <QTcpServer>

#include "support/backend/backend_fixture.h"
#include "support/log_capture.h"
#include "support/virtual_clock.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

using namespace zarvo;
using zarvo::devbackend::Fault;

namespace {

// An empty body becomes JSON null instead of a parse error; a body that isn't JSON throws.
Json bodyOf(const devbackend::RecordedRequest& request)
{
    return request.body.isEmpty() ? Json() : Json::parse(request.body.toStdString());
}

// Runs a request and returns the exception it threw (nullptr when it succeeded).
std::shared_ptr<const RestClientException> failureOf(QCoro::Task<HttpResponse>&& task)
{
    // Only RestClientException becomes a return value. An exception of another type passes through
    // to the test, which is why some checks below use EXPECT_THROW instead.
    try {
        test::waitFor(std::move(task));
    } catch (const RestClientException& e) {
        // The caught object ends with the handler, so the caller gets a clone that outlives it.
        return e.clone();
    }
    return nullptr;
}

class RestClientTest : public test::BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        // The last argument says whether the route demands a valid token. These routes pass false,
        // so a request without a token still gets its 200; the 401 test registers its route with
        // true. Routes under "*" answer on the tenant hosts, the one under "central" on the
        // central host.
        backend->store().setRoute("*", "GET", "/api/items", 200, R"({"data": []})", false);
        backend->store().setRoute("*", "POST", "/api/items", 200, R"({"data": {"id": 1}})", false);
        backend->store().setRoute("*", "PUT", "/api/items", 200, R"({"data": {"id": 1}})", false);
        backend->store().setRoute("central", "POST", "/api/central", 200, R"({"ok": true})", false);
    }
    HttpRestClient client;
};

} // namespace

// Pins down how a body is completed: tenant and location_id are added when missing or null, the
// caller's own values win, and an unbound location is sent as an empty text, not left out. Central
// calls get neither field.
TEST_F(RestClientTest, DecoratesBodiesWithTenantAndLocation)
{
    struct Case {
        const char* name;
        std::optional<qint64> location;
        std::optional<QString> activeTenant;
        std::function<QCoro::Task<HttpResponse>(HttpRestClient&)> send;
        const char* expectedBody; // "" = no body at all
        QString expectedHost;
    };
    const QString demoHost = "demo." + Env::tenant_host_suffex();
    // The setting is a full address, while the recorded request holds the bare host name, so only
    // the host part is kept.
    const QString centralHost = QUrl(Env::central_host()).host();
    const std::vector<Case> cases = {
        {"POST without body, bound location", 7, "demo",
         [](HttpRestClient& c) { return c.post("/api/items"); }, R"({"tenant":"demo","location_id":7})", demoHost},
        {"POST without body, no location", std::nullopt, "demo",
         [](HttpRestClient& c) { return c.post("/api/items"); }, R"({"tenant":"demo","location_id":""})", demoHost},
        {"GET carries the JSON body too", 7, "demo", [](HttpRestClient& c) { return c.get("/api/items"); },
         R"({"tenant":"demo","location_id":7})", demoHost},
        {"caller's keys are kept", 7, "demo",
         [](HttpRestClient& c) {
             // The location 99 differs from the bound 7, so the expected body shows that the
             // caller's value was kept and not overwritten with an equal one.
             return c.post("/api/items", {.body = Json{{"tenant", "demo"}, {"location_id", 99}, {"x", 1}}});
         },
         R"({"tenant":"demo","location_id":99,"x":1})", demoHost},
        {"null entries are filled", 7, "demo",
         [](HttpRestClient& c) { return c.post("/api/items", {.body = Json{{"tenant", nullptr}, {"location_id", nullptr}}}); },
         R"({"tenant":"demo","location_id":7})", demoHost},
        {"location id switched off", 7, "demo",
         [](HttpRestClient& c) { return c.get("/api/items", {.injectLocationId = false}); }, R"({"tenant":"demo"})",
         demoHost},
        {"tenant override picks the host and the body's tenant", 7, std::nullopt,
         [](HttpRestClient& c) { return c.get("api/items", {.injectLocationId = false, .tenantOverride = "demo"}); },
         R"({"tenant":"demo"})", demoHost},
        {"central call is untouched", 7, "demo",
         [](HttpRestClient& c) { return c.post("/api/central", {.isCentral = true}); }, "", centralHost},
        {"central call keeps its body as given", 7, "demo",
         [](HttpRestClient& c) { return c.post("/api/central", {.body = Json{{"a", 1}}, .isCentral = true}); },
         R"({"a":1})", centralHost},
        {"PUT", std::nullopt, "demo", [](HttpRestClient& c) { return c.put("/api/items", Json{{"n", "x"}}); },
         R"({"n":"x","tenant":"demo","location_id":""})", demoHost},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One client serves all the cases, so the changes made here count only because it reads
        // the session again for each request.
        session->context.boundLocationId = c.location;
        session->context.activeTenantId = c.activeTenant;
        const HttpResponse response = test::waitFor(c.send(client));
        EXPECT_EQ(response.statusCode, 200);
        const auto request = backend->lastRequest();
        ASSERT_TRUE(request);
        EXPECT_EQ(request->host, c.expectedHost);
        // Compared as std::string, since comparing the char pointers would compare addresses.
        if (std::string(c.expectedBody).empty()) {
            EXPECT_TRUE(request->body.isEmpty()) << request->body.toStdString();
        } else {
            // Parsed on both sides, so the order of the keys doesn't matter.
            EXPECT_EQ(bodyOf(*request), Json::parse(c.expectedBody));
            EXPECT_EQ(request->header("content-type"), "application/json");
        }
        // These two headers are expected in each case, including the central call that has no body
        // and thus no content type check.
        EXPECT_EQ(request->header("accept"), "application/json");
        EXPECT_EQ(request->header("x-requested-with"), "XMLHttpRequest");
    }
}

TEST_F(RestClientTest, FormDataGetsTenantAndLocationFieldsInPlace)
{
    session->context.boundLocationId = 12;
    // The client adds its fields to this very object, which the test still holds; the field checks
    // after the request read them from here.
    auto form = std::make_shared<FormData>();
    form->fields.emplace_back("note", "proof");
    // The explicit length takes the four bytes 0x89, P, N and G as binary data. The first one
    // isn't valid UTF-8 on its own, so the content has to travel as bytes, not as text.
    form->files.push_back({"file", "pod.png", "image/png", QByteArray("\x89PNG", 4)});
    // The caller's JSON content type must lose to the multipart one: without the boundary in that
    // header the server couldn't split the parts.
    test::waitFor(client.post("/api/items", {.body = form, .headers = {{"Content-Type", "application/json"}}}));

    EXPECT_EQ(form->field("tenant"), "demo");
    EXPECT_EQ(form->field("location_id"), "12");
    const auto request = backend->lastRequest();
    ASSERT_TRUE(request);
    EXPECT_TRUE(request->header("content-type").startsWith("multipart/form-data; boundary="));
    // In multipart form data a blank line ends the headers of a part, so the value has to follow
    // directly after it.
    EXPECT_TRUE(request->body.contains("name=\"tenant\"\r\n\r\ndemo"));
    EXPECT_TRUE(request->body.contains("name=\"location_id\"\r\n\r\n12"));
    EXPECT_TRUE(request->body.contains("filename=\"pod.png\""));
}

TEST_F(RestClientTest, QueryListsRepeatTheKeyAndValuesAreEncoded)
{
    // Traced through, the list {1, 2} gives ids=1&ids=2, and in the search text & becomes %26, =
    // becomes %3D, the space %20 and # %23. Left as they are, the & would start a new parameter
    // and the # would cut off the rest as a fragment.
    test::waitFor(client.get("/api/items", {.queryParams = Json{{"ids", {1, 2}}, {"search", "a&b=c #"}}}));
    const auto request = backend->lastRequest();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->query, "ids=1&ids=2&search=a%26b%3Dc%20%23");
}

// Checks the order of choice: a caller's own token first, provided usePAT comes with one, then an
// explicit request for the location token, then the device mode. Store mode prefers the location
// token and falls back to the user token; personal mode uses the user token.
TEST_F(RestClientTest, ChoosesTheBearerTokenByModeAndOptions)
{
    auto& manager = HttpClientManager::instance();
    struct Case {
        const char* name;
        DeviceMode mode;
        std::optional<QString> user;
        std::optional<QString> location;
        RestGetOptions options;
        std::optional<QString> expectedToken;
        TokenSource expectedSource;
    };
    // Asking for the location token when none is held doesn't fall back to the user token: no
    // header is sent, yet the source is still reported as location. That differs from the cases
    // with nothing held and nothing asked for, which report none.
    const std::vector<Case> cases = {
        {"store prefers the location token", DeviceMode::store, "U", "L", {}, "L", TokenSource::location},
        {"store falls back to the user token", DeviceMode::store, "U", std::nullopt, {}, "U", TokenSource::user},
        {"personal carries the user token", DeviceMode::personal, "U", "L", {}, "U", TokenSource::user},
        {"no token held: no header", DeviceMode::personal, std::nullopt, std::nullopt, {}, std::nullopt,
         TokenSource::none},
        {"store with nothing held", DeviceMode::store, std::nullopt, std::nullopt, {}, std::nullopt, TokenSource::none},
        {"location token asked for", DeviceMode::personal, "U", "L", {.useLocationToken = true}, "L",
         TokenSource::location},
        {"location token asked for but none held", DeviceMode::personal, "U", std::nullopt,
         {.useLocationToken = true}, std::nullopt, TokenSource::location},
        {"caller's own token", DeviceMode::store, "U", "L", {.accessToken = "P", .usePAT = true}, "P", TokenSource::pat},
        {"usePAT without a token falls through", DeviceMode::personal, "U", "L", {.usePAT = true}, "U",
         TokenSource::user},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The manager is one shared instance, so each case sets the mode and both tokens, even to
        // nothing; otherwise values from the case before would remain.
        manager.setDeviceMode(c.mode);
        manager.setUserToken(c.user);
        manager.setLocationToken(c.location);
        const HttpResponse response = test::waitFor(client.get("/api/items", c.options));
        EXPECT_EQ(response.usedToken, c.expectedSource);
        const auto request = backend->lastRequest();
        ASSERT_TRUE(request);
        if (c.expectedToken) {
            EXPECT_EQ(request->header("authorization"), "Bearer " + c.expectedToken->toUtf8());
        } else {
            // With no token the header must be absent altogether, not present with an empty value.
            EXPECT_FALSE(request->headers.contains("authorization"));
        }
    }
    // Sign-out's explicit user token.
    manager.setDeviceMode(DeviceMode::store);
    manager.setUserToken("U");
    manager.setLocationToken("L");
    // In store mode with both tokens held the default would be "L", so seeing "U" proves that
    // useUserToken overrides the mode.
    test::waitFor(client.post("/api/central", {.isCentral = true, .useUserToken = true}));
    EXPECT_EQ(backend->lastRequest()->header("authorization"), "Bearer U");
    // An empty text clears a token.
    manager.setUserToken(QString());
    EXPECT_FALSE(manager.userToken());
}

TEST_F(RestClientTest, A401PublishesOneFailureUnlessTheRequestSkipsTheSessionPolicy)
{
    // Passes true, so this route answers 401 unless the request carries a token the back-end
    // accepts.
    backend->store().setRoute("*", "GET", "/api/secure", 200, R"({"data": 1})", true);
    auto& manager = HttpClientManager::instance();
    manager.setDeviceMode(DeviceMode::store);
    // Just a text that the back-end never issued. Store mode picks the location token, so the
    // published failure must name location as its source.
    manager.setLocationToken("expired");

    QObject listener;
    std::vector<UnauthorizedFailure> published;
    AuthFailureStream::instance().listen(&listener, [&](const UnauthorizedFailure& f) { published.push_back(f); });

    const auto refused = failureOf(client.get("/api/secure"));
    // Lets queued events run before counting, so a failure delivered through the event loop is
    // seen, and so is an unwanted second one.
    test::drainEvents();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->typeName(), "CustomBackendException");
    EXPECT_EQ(refused->statusCode(), 401);
    EXPECT_EQ(refused->message().en, "Unauthenticated.");
    ASSERT_EQ(published.size(), 1u);
    EXPECT_EQ(published[0].usedToken, TokenSource::location);
    // The failure carries the full resolved address, not the relative path the caller passed.
    EXPECT_EQ(published[0].endpoint, "https://demo." + Env::tenant_host_suffex() + "/api/secure");

    backend->store().setRoute("*", "POST", "/api/secure", 200, R"({"data": 1})", true);
    // Skipping the session policy only silences the stream; the caller still gets the exception.
    EXPECT_TRUE(failureOf(client.post("/api/secure", {.skipSessionPolicy = true})));
    // Without this drain the count could be read before a wrongly published failure had arrived,
    // and the check would pass too early.
    test::drainEvents();
    EXPECT_EQ(published.size(), 1u);

    // A valid token passes.
    manager.setLocationToken(validToken("location"));
    // The same route and mode now answer 200, so the refusals above came from the token and not
    // from the route.
    EXPECT_EQ(test::waitFor(client.get("/api/secure")).statusCode, 200);
}

TEST_F(RestClientTest, MapsErrorAnswersToTheirExceptions)
{
    // The general text expected whenever an error answer has a body that can't be used as JSON.
    const BilingualText server = getFailure(FailureStrings::SERVER_ERROR);
    struct Case {
        const char* name;
        Fault fault;
        const char* type;
        std::optional<int> status;
        BilingualText message;
    };
    // The body decides the type. JSON gives a CustomBackendException with the server's message: a
    // plain text fills both languages, and a missing message becomes "Unknown error" with an empty
    // second language. Anything else gives a ConnectionException with the general server text, but
    // keeps the status. Nesting of 129 levels already counts as malformed, so the accepted depth
    // is 128 at most.
    const std::vector<Case> cases = {
        {"403", {.status = 403, .body = R"({"message": {"en": "Forbidden", "ar": "ممنوع"}})"}, "CustomBackendException",
         403, {"Forbidden", "ممنوع"}},
        {"404 without message", {.status = 404, .body = R"({"error": "nope"})"}, "CustomBackendException", 404,
         {"Unknown error", ""}},
        {"422 bilingual", {.status = 422, .body = R"({"message": {"en": "Invalid PIN", "ar": "رمز غير صحيح"}})"},
         "CustomBackendException", 422, {"Invalid PIN", "رمز غير صحيح"}},
        {"500 plain message", {.status = 500, .body = R"({"message": "Server down"})"}, "CustomBackendException", 500,
         {"Server down", "Server down"}},
        {"500 HTML", {.status = 500, .body = "<html><body>Oops</body></html>", .contentType = "text/html"},
         "ConnectionException", 500, server},
        {"502 HTML", {.status = 502, .body = "<html>Bad gateway</html>", .contentType = "text/html"},
         "ConnectionException", 502, server},
        {"401 HTML", {.status = 401, .body = "<html>login</html>", .contentType = "text/html"}, "ConnectionException",
         401, server},
        // Copying a document this deep once overflowed the stack: it is a
        // malformed body.
        {"401 nested 200,000 deep", {.status = 401, .body = QByteArray(200000, '[') + QByteArray(200000, ']')},
         "ConnectionException", 401, server},
        {"422 nested 129 deep", {.status = 422, .body = QByteArray(129, '[') + QByteArray(129, ']')},
         "ConnectionException", 422, server},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case is const, so the path shared by all the rows is set on a copy.
        Fault fault = c.fault;
        fault.path = "/api/items";
        backend->addFault(fault);
        const auto e = failureOf(client.get("/api/items"));
        ASSERT_TRUE(e);
        EXPECT_EQ(e->typeName(), c.type);
        EXPECT_EQ(e->statusCode(), c.status);
        EXPECT_EQ(e->message(), c.message);
        if (std::string(c.type) == "CustomBackendException") {
            // error() holds the whole parsed body, not only its message, so callers can read
            // further fields from it.
            EXPECT_EQ(*e->error(), Json::parse(c.fault.body.toStdString()));
        }
    }
}

TEST_F(RestClientTest, ServerErrorsAreReportedWithMethodAndPathOnly)
{
    // Created before the request, so that all it logs is captured.
    test::LogCapture logs;
    // The answer and the request each carry a recognisable value outside the message, so the
    // checks below can tell whether either body reached a log line.
    backend->addFault({.path = "/api/items", .status = 503, .body = R"({"message": "down", "token": "s3cret"})"});
    EXPECT_TRUE(failureOf(client.post("/api/items", {.body = Json{{"password", "hunter2"}}})));
    EXPECT_TRUE(logs.contains("HTTP request failed · statusCode: 503 · POST /api/items"));
    // Goes through all the records, so another line that quotes a body would fail the test as
    // well, not just the one reporting the failure.
    for (const LogMessage& record : logs.records()) {
        EXPECT_FALSE(record.message.contains("hunter2"));
        EXPECT_FALSE(record.message.contains("s3cret"));
    }
    // The latest breadcrumb follows the same rule: method and path, with no host, query or body.
    EXPECT_EQ(HttpClientManager::instance().crashIntegration().breadcrumbs().back(), "POST /api/items");
}

TEST_F(RestClientTest, MapsTransportFailures)
{
    const BilingualText internet = getFailure(FailureStrings::INTERNET_CONNECTION_FAILUE);
    const BilingualText server = getFailure(FailureStrings::SERVER_ERROR);

    // The connection dropped after the request was sent.
    backend->addFault({.kind = Fault::Kind::drop, .path = "/api/items", .times = -1});
    auto e = failureOf(client.post("/api/items"));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->typeName(), "ConnectionException");
    EXPECT_EQ(e->message(), internet);
    // No answer arrived, so there is no status; callers must expect it to be empty.
    EXPECT_FALSE(e->statusCode());
    backend->clearFaults();

    // A 200 whose JSON is broken stays text for the caller.
    backend->addFault({.kind = Fault::Kind::malformedJson, .path = "/api/items"});
    // Unlike an error status with an unreadable body, this doesn't throw: the status is a success,
    // and data holds the raw text as a JSON string with isJson false.
    const HttpResponse broken = test::waitFor(client.get("/api/items"));
    EXPECT_FALSE(broken.isJson);
    EXPECT_TRUE(broken.data.is_string());
}

TEST_F(RestClientTest, RefusedConnectionAndUntrustedCertificate)
{
    // Nothing listens where the proxy should be.
    const quint16 closedPort = [] {
        // Listening on port 0 lets the system pick a free port. The probe closes when the lambda
        // returns, so nothing accepts connections there and the attempt is refused.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        return probe.serverPort();
    }();
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1", closedPort));
    // A connection kept open from earlier would be used again and bypass the new proxy setting.
    HttpClientManager::instance().client().clearConnectionCache();
    auto e = failureOf(client.get("/api/items"));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->typeName(), "ConnectionException");
    // A refused connection is told to the user as an internet problem, while the certificate
    // failure further down uses the server text. Both lack a status.
    EXPECT_EQ(e->message(), getFailure(FailureStrings::INTERNET_CONNECTION_FAILUE));
    EXPECT_FALSE(e->statusCode());

    // The back-end reached, but its certificate authority is not trusted.
    devbackend::DevBackend::restoreClientConfiguration();
    // Set after the configuration is restored, so requests still reach the back-end and fail on
    // its certificate instead of on the way there.
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1", backend->proxyPort()));
    HttpClientManager::instance().client().clearConnectionCache();
    e = failureOf(client.get("/api/items"));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->typeName(), "ConnectionException");
    EXPECT_EQ(e->message(), getFailure(FailureStrings::SERVER_ERROR));
    EXPECT_FALSE(e->statusCode());
    // The TLS handshake fails before any HTTP is sent, so the back-end must not have recorded a
    // request.
    EXPECT_EQ(backend->countRequests("/api/items"), 0);
}

TEST_F(RestClientTest, ResolvesHostsAndRefusesForeignAddresses)
{
    BaseUrlResolver resolver;
    const QString suffix = Env::tenant_host_suffex();
    // The path is given without its leading slash here and with one in the next check; both must
    // give exactly one slash after the host.
    EXPECT_EQ(resolver.resolve(std::nullopt, false, "api/x", QString("t1")), "https://t1." + suffix + "/api/x");
    // With no override, the tenant is read from the body.
    EXPECT_EQ(resolver.resolve(Json{{"tenant", "t2"}}, false, "/api/x", std::nullopt), "https://t2." + suffix + "/api/x");
    // The configured address may end in a slash, which is removed before the path is joined on, so
    // that no double slash appears.
    EXPECT_EQ(resolver.resolve(std::nullopt, true, "/api/x", std::nullopt),
              QString(Env::central_host()).remove(QRegularExpression("/$")) + "/api/x");

    // Override and body are left out below, so clearing the active tenant removes the last source
    // a tenant could come from.
    session->context.activeTenantId = std::nullopt;
    // A try block instead of EXPECT_THROW, because the wording of the error is checked as well.
    // ADD_FAILURE is reached only if resolve returns.
    try {
        (void)resolver.resolve(std::nullopt, false, "/api/x", std::nullopt);
        ADD_FAILURE() << "resolved without a tenant";
    } catch (const BaseUrlResolverError& e) {
        EXPECT_STREQ(e.what(), "BaseUrlResolver: no tenant for non-central call. Either pass `tenantOverride`, include "
                               "`tenant` in the body, or ensure an active tenant exists in the AppSession snapshot.");
    }

    // A tenant id that is not one host-name label never reaches a host name.
    for (const char* tenant : {"evil.com/", "a.b", "Demo", "x@y", "", "-.."}) {
        if (std::string(tenant).empty()) {
            continue;
        }
        SCOPED_TRACE(tenant);
        // The tenant becomes the first label of the host, so extra characters could change which
        // host is meant. With "evil.com/" the slash would end the host name early, and the tenant
        // suffix would become part of the path.
        EXPECT_THROW((void)resolver.resolve(std::nullopt, false, "/api/x", QString(tenant)), BaseUrlResolverError);
    }
    // The same rule through the client: a # would turn the suffix and path into a fragment and
    // leave a foreign host. The resolver's error reaches the caller with its own type.
    EXPECT_THROW(test::waitFor(client.get("/api/items", {.tenantOverride = "evil.com#"})), BaseUrlResolverError);

    // Server-supplied absolute addresses: only on the host of their own
    // request, even when another host of ours would take the token.
    session->context.tenantIds = {"demo", "acme"};
    HttpClientManager::instance().setUserToken("U");
    HttpClientManager::instance().setDeviceMode(DeviceMode::personal);
    session->context.activeTenantId = "demo";
    // An absolute address on the active tenant's own host is accepted, and its query is kept as
    // given.
    const HttpResponse ours = test::waitFor(client.get("https://demo." + suffix + "/api/items?page=2"));
    EXPECT_EQ(ours.statusCode, 200);
    EXPECT_EQ(backend->lastRequest()->query, "page=2");
    // Taken after the accepted request; an equal count after the loop proves that none of the
    // refused addresses was contacted.
    const int before = int(backend->requests().size());
    // Each address differs from the accepted one in a single respect: another domain, plain http,
    // an extra host label, user information, another listed tenant, an explicit port, or the
    // central host.
    const QStringList foreign = {"https://attacker.example/api/items", "http://demo." + suffix + "/api/items",
                                 "https://a.b." + suffix + "/api/items", "https://user@demo." + suffix + "/api/items",
                                 "https://acme." + suffix + "/api/items", "https://demo." + suffix + ":8443/api/items",
                                 QUrl(Env::central_host()).toString() + "/api/items"};
    for (const QString& url : foreign) {
        SCOPED_TRACE(url.toStdString());
        const auto e = failureOf(client.get(url));
        ASSERT_TRUE(e);
        EXPECT_EQ(e->typeName(), "ClientException");
    }
    EXPECT_EQ(int(backend->requests().size()), before);
    // A JSON array has no place for the tenant and location fields, so it is refused as a body.
    EXPECT_THROW(test::waitFor(client.post("/api/items", {.body = Json::array({1})})), RequestBodyTypeError);
}

TEST_F(RestClientTest, FollowsRedirectsOnlyToOurHosts)
{
    const QByteArray suffix = Env::tenant_host_suffex().toUtf8();
    HttpClientManager::instance().setDeviceMode(DeviceMode::personal);
    HttpClientManager::instance().setUserToken("U");

    // The target is the host of the request itself, so it is followed; the last recorded path
    // shows that the second request was made.
    backend->addFault({.path = "/api/old", .status = 302, .body = "{}", .location = "https://demo." + suffix + "/api/items"});
    const HttpResponse moved = test::waitFor(client.get("/api/old"));
    EXPECT_EQ(moved.statusCode, 200);
    EXPECT_EQ(backend->lastRequest()->path, "/api/items");

    // A final 3xx (no address to follow) passes as a success.
    backend->addFault({.path = "/api/old", .status = 302, .body = "{}"});
    // A 3xx status isn't an error in itself: the caller gets the 302 as a normal response and no
    // exception.
    EXPECT_EQ(test::waitFor(client.get("/api/old")).statusCode, 302);

    // Elsewhere, even on another tenant host the session lists, the token
    // would follow: refused before anything is sent there.
    backend->store().addTenant("acme", "Acme", "أكمي");
    // Listing acme and adding it to the back-end makes it a host that could answer, so the refusal
    // must come from the redirect rule alone.
    session->context.tenantIds = {"demo", "acme"};
    const QByteArray otherTenant = "https://acme." + suffix + "/api/items";
    for (const QByteArray& target : {QByteArray("https://attacker.example/steal"), otherTenant}) {
        SCOPED_TRACE(target.toStdString());
        // Cleared in each round, so that the count below covers this redirect only.
        backend->clearRequests();
        backend->addFault({.path = "/api/old", .status = 302, .body = "{}", .location = target});
        const auto e = failureOf(client.get("/api/old"));
        ASSERT_TRUE(e);
        EXPECT_EQ(e->typeName(), "ClientException");
        // Covers the paths of both targets, so a request that got through to either of them would
        // be counted.
        EXPECT_EQ(backend->countRequests("/api/items") + backend->countRequests("/steal"), 0);
    }
    // Stricter than the request count: not even a proxy tunnel may be opened to the foreign host.
    EXPECT_FALSE(backend->tunnelledHosts().contains("attacker.example"));
}

TEST_F(RestClientTest, TheBearerTokenGoesOnlyToTheCentralHostAndTheSessionsOwnTenants)
{
    // GIVEN a session listing demo (active) and acme; "other" exists on the
    // back-end but is not the session's.
    backend->store().addTenant("acme", "Acme", "أكمي");
    backend->store().addTenant("other", "Other", "آخر");
    auto& manager = HttpClientManager::instance();
    manager.setDeviceMode(DeviceMode::personal);
    struct Case {
        const char* name;
        QStringList tenantIds;
        std::optional<QString> userToken;
        std::function<QCoro::Task<HttpResponse>(HttpRestClient&)> send;
        const char* expectedHost; // nullptr: refused, nothing sent
        bool expectToken;
    };
    // A token is sent to the central host and to listed tenants, where naming a tenant only in the
    // body doesn't count as choosing it. Being active isn't enough either if the list lacks the
    // tenant. The caller's own token obeys the same rule. Without a token there is nothing to
    // protect, so an unlisted tenant stays reachable.
    const std::vector<Case> cases = {
        {"the active tenant", {"demo", "acme"}, "U", [](HttpRestClient& c) { return c.get("/api/items"); }, "demo", true},
        {"a listed tenant named by tenantOverride", {"demo", "acme"}, "U",
         [](HttpRestClient& c) { return c.get("/api/items", {.tenantOverride = "acme"}); }, "acme", true},
        {"the central host", {}, "U",
         [](HttpRestClient& c) { return c.post("/api/central", {.isCentral = true}); }, "central", true},
        {"an unlisted tenant named by tenantOverride", {"demo", "acme"}, "U",
         [](HttpRestClient& c) { return c.get("/api/items", {.tenantOverride = "other"}); }, nullptr, false},
        {"a listed tenant named only in the body", {"demo", "acme"}, "U",
         [](HttpRestClient& c) { return c.post("/api/items", {.body = Json{{"tenant", "acme"}}}); }, nullptr, false},
        {"the active tenant missing from the list", {"acme"}, "U",
         [](HttpRestClient& c) { return c.get("/api/items"); }, nullptr, false},
        {"a caller's own token to an unlisted tenant", {"demo"}, std::nullopt,
         [](HttpRestClient& c) {
             return c.get("/api/items", {.accessToken = "P", .tenantOverride = "other", .usePAT = true});
         },
         nullptr, false},
        {"no token held: an unlisted tenant is still reachable", {"demo"}, std::nullopt,
         [](HttpRestClient& c) { return c.get("/api/items", {.tenantOverride = "other"}); }, "other", false},
    };
    const QString centralHost = QUrl(Env::central_host()).host();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session->context.tenantIds = c.tenantIds;
        manager.setUserToken(c.userToken);
        // Without this, requests from earlier cases would make the check for an empty log fail.
        backend->clearRequests();
        // WHEN the request is made
        std::shared_ptr<const RestClientException> e;
        try {
            test::waitFor(c.send(client));
        } catch (const RestClientException& caught) {
            e = caught.clone();
        }
        // THEN it reached its host with or without the token, or nothing was sent
        if (!c.expectedHost) {
            // A null expectedHost means a refusal, which must show both as an exception and as an
            // empty request log.
            ASSERT_TRUE(e);
            EXPECT_EQ(e->typeName(), "ClientException");
            EXPECT_TRUE(backend->requests().empty());
            continue;
        }
        // The streamed part is evaluated only when the check fails, that is, when e isn't null, so
        // the dereference is never reached with an empty pointer.
        EXPECT_FALSE(e) << e->toString().toStdString();
        const auto request = backend->lastRequest();
        ASSERT_TRUE(request);
        // "central" is a marker within the table, not a tenant; the other names are joined to the
        // tenant suffix.
        const QString host = std::string(c.expectedHost) == "central"
                                 ? centralHost
                                 : QString(c.expectedHost) + "." + Env::tenant_host_suffex();
        EXPECT_EQ(request->host, host);
        EXPECT_EQ(request->headers.contains("authorization"), c.expectToken);
    }
}

TEST_F(RestClientTest, ANextPageLinkToAnotherHostIsRefused)
{
    const QString suffix = Env::tenant_host_suffex();
    backend->store().addTenant("acme", "Acme", "أكمي");
    session->context.tenantIds = {"demo", "acme"};
    HttpClientManager::instance().setDeviceMode(DeviceMode::personal);
    HttpClientManager::instance().setUserToken("U");
    struct Case {
        const char* name;
        QString link;
        std::optional<QString> tenantOverride;
        bool followed;
    };
    // A link is followed only to the host its own request would use. The second and third rows
    // have the same address and differ just in the override, and the fourth shows that the active
    // tenant's host is refused too once an override names another tenant.
    const std::vector<Case> cases = {
        {"the active tenant's own host", "https://demo." + suffix + "/api/items?page=2", std::nullopt, true},
        {"the overriding tenant's own host", "https://acme." + suffix + "/api/items?page=2", "acme", true},
        {"another tenant the session lists", "https://acme." + suffix + "/api/items?page=2", std::nullopt, false},
        {"back to the active tenant from an override", "https://demo." + suffix + "/api/items?page=2", "acme", false},
        {"a host of nobody's", "https://evil.example/api/items?page=2", std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageRequest page;
        page.nextPageUrl = c.link;
        // The lambdas capture page and the case by reference and are called within this round of
        // the loop, while both still exist. Building them sends nothing; the request starts when
        // send is called.
        const std::vector<std::pair<const char*, std::function<QCoro::Task<HttpResponse>()>>> calls = {
            {"getPaged",
             [&] { return RestClientPaging::getPaged(client, "/api/items", page, {.tenantOverride = c.tenantOverride}); }},
            {"postPaged", [&] { return RestClientPaging::postPaged(client, "/api/items", page); }},
        };
        for (const auto& [call, send] : calls) {
            // Leaves postPaged with the three rows that have no override.
            if (std::string(call) == "postPaged" && c.tenantOverride) {
                continue; // postPaged has no tenant override
            }
            SCOPED_TRACE(call);
            backend->clearRequests();
            const auto e = failureOf(send());
            if (c.followed) {
                EXPECT_FALSE(e);
                ASSERT_TRUE(backend->lastRequest());
                // Compared with the host of the link, so a request that fell back to the given
                // path on another host would show.
                EXPECT_EQ(backend->lastRequest()->host, QUrl(c.link).host());
            } else {
                ASSERT_TRUE(e);
                EXPECT_EQ(e->typeName(), "ClientException");
                EXPECT_TRUE(backend->requests().empty());
            }
        }
    }
}

TEST_F(RestClientTest, PagingAndDecodingSteps)
{
    PageRequest page;
    page.page = 3;
    page.cursor = "c1";
    page.perPage = 50;
    page.search = "tea";
    // Only status carries a value: the empty text, the null and the empty list are left out of the
    // request, as the expected query shows.
    page.filters = Json{{"status", "open"}, {"empty", ""}, {"none", nullptr}, {"ids", Json::array()}};
    test::waitFor(RestClientPaging::getPaged(client, "/api/items", page));
    EXPECT_EQ(backend->lastRequest()->query, "per_page=50&search=tea&status=open&cursor=c1&page=3");

    // A next-page link takes over from the path, the page number and the cursor. Its own page=4
    // comes first, then page size, search and filters are added, while page=3 and cursor=c1 are
    // dropped.
    page.nextPageUrl = "https://demo." + Env::tenant_host_suffex() + "/api/items?page=4";
    test::waitFor(RestClientPaging::getPaged(client, "/api/ignored", page));
    EXPECT_EQ(backend->lastRequest()->path, "/api/items");
    EXPECT_EQ(backend->lastRequest()->query, "page=4&per_page=50&search=tea&status=open");

    // Without the reset the link would still decide the address and the page.
    page.nextPageUrl.reset();
    test::waitFor(RestClientPaging::postPaged(client, "/api/items", page));
    // postPaged puts the paging values in the body, where the usual completion adds the tenant,
    // and an empty location_id because no location is bound.
    EXPECT_EQ(bodyOf(*backend->lastRequest()),
              Json::parse(R"({"per_page":50,"search":"tea","status":"open","cursor":"c1","page":3,"tenant":"demo","location_id":""})"));

    // The decoder gets the whole body, so it has to step into "data" itself; the route answers
    // with id 1.
    const int id = test::waitFor(HttpDelegate::postRequest<int>(
        "/api/items", [](const Json& body) { return body.at("data").at("id").get<int>(); }, client));
    EXPECT_EQ(id, 1);
    backend->store().setRoute("*", "GET", "/api/list", 200, "[1, 2]", false);
    // The decoder accepts anything and returns 0, so the error can only come from the check on the
    // body, which refuses a top-level array.
    EXPECT_THROW(test::waitFor(HttpDelegate::getRequest<int>("/api/list", [](const Json&) { return 0; }, client)),
                 ResponseTypeError);
}


// A request whose client is gone before the answer (its owner went away)
// still ends with that answer, and so does a download.
TEST_F(RestClientTest, ARequestOutlivesTheClientThatSentIt)
{
    backend->store().setMedia(QStringLiteral("notes.txt"), "text/plain", "hello");
    // Holds the next two requests whatever their path, one for each call below, until releaseHeld.
    backend->addFault(devbackend::Fault{.kind = devbackend::Fault::Kind::hold, .path = QStringLiteral("*"), .times = 2});
    // Kept in a unique_ptr so that the client can be destroyed while its requests are still open.
    auto owner = std::make_unique<HttpRestClient>();
    test::StartedTask<HttpResponse> answer(owner->get(QStringLiteral("/api/items")));
    const QUrl file(QStringLiteral("https://demo.") + backend->options().tenantHostSuffix +
                    QStringLiteral("/media/notes.txt"));
    test::StartedTask<HttpDownload> download(owner->download(file));
    // Both requests must have reached the back-end before the client goes; otherwise the test
    // could destroy it before anything was sent.
    ASSERT_TRUE(test::waitUntil([&] { return backend->heldCount() == 2; }));
    // Has to come before releaseHeld, so that the answers arrive when the client no longer exists.
    owner.reset();
    backend->releaseHeld();
    // Waits for both tasks, because take is meant for a finished one.
    ASSERT_TRUE(test::waitUntil([&] { return answer.done() && download.done(); }));
    EXPECT_EQ(answer.take().statusCode, 200);
    EXPECT_EQ(download.take().bytes, QByteArray("hello"));
}


// Long answers are decoded away from the UI thread; the result is the same
// on both sides of that size: JSON when it parses, else the text.
TEST_F(RestClientTest, LongAndShortAnswersDecodeAlike)
{
    // The two counts put the answers on either side of the size limit. The plain text further
    // down, at 20 characters per item plus 9, is 209 bytes long in the first round and 400,009 in
    // the second.
    for (const int items : {10, 20000}) {
        SCOPED_TRACE(items);
        Json list = Json::array();
        for (int i = 0; i < items; ++i) {
            // The names hold Arabic text, so a decoder that mishandles multi-byte characters would
            // be noticed.
            list.push_back(Json{{"id", i}, {"name", "صنف " + std::to_string(i)}});
        }
        const std::string page = Json{{"data", list}}.dump();
        backend->store().setRoute("*", "GET", "/api/long", 200, QByteArray::fromStdString(page), false);
        const HttpResponse response = test::waitFor(client.get("/api/long"));
        // An assertion, because at would throw on a text value in the next check.
        ASSERT_TRUE(response.isJson);
        ASSERT_EQ(response.data.at("data").size(), size_t(items));
        // The last entry, numbered items - 1, shows that the end of the answer arrived and not
        // just its beginning.
        EXPECT_EQ(response.data.at("data").back().at("name"), "صنف " + std::to_string(items - 1));

        const std::string text = std::string(size_t(items) * 20, 'x') + " not json";
        backend->store().setRoute("*", "GET", "/api/text", 200, QByteArray::fromStdString(text), false);
        const HttpResponse plain = test::waitFor(client.get("/api/text"));
        EXPECT_FALSE(plain.isJson);
        // The text must come back whole and unchanged, although an attempt to parse it was bound
        // to fail.
        EXPECT_EQ(plain.data, text);
    }
}
