// How the REST client's transfers end early: cancelled by their caller,
// stalled past their time-out, or outgrowing their size limit. Against the
// development back-end, whose held answers let a test decide when bytes move,
// on the virtual clock.

#include "core/cache/image_cache_managers.h"
#include "core/env/env.h"
#include "core/error/failure_strings.h"
#include "core/error/rest_client_exception.h"
#include "core/helpers/worker_pools.h"
#include "core/networking/http_client_manager.h"
#include "core/networking/http_delegate.h"
#include "core/networking/http_rest_client.h"
#include "core/state/bloc.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QScopeGuard>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include "support/backend/backend_fixture.h"
#include "support/test_dirs.h"
#include "support/virtual_clock.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

using namespace zarvo;
using namespace std::chrono_literals;
using zarvo::devbackend::Fault;

namespace {

// A state holder whose fetches restart: a newer fetch supersedes the one
// still running.
struct Fetch {
    QString path;
};
struct FetchState {
    QStringList answered;
    bool operator==(const FetchState&) const = default;
};
class FetchBloc : public Bloc<FetchState, std::variant<Fetch>> {
public:
    explicit FetchBloc(HttpRestClient& client) : Bloc(FetchState{}), m_client(client)
    {
        on(&FetchBloc::onFetch, EventTransformer::restartable);
    }

private:
    HandlerTask onFetch(Fetch event, Emitter<FetchState>& emit)
    {
        const HttpResponse response = co_await m_client.get(event.path, {}, emit.cancelToken());
        emit.update([&](FetchState state) {
            state.answered << response.url.path();
            return state;
        });
    }
    HttpRestClient& m_client;
};

template <class T>
std::shared_ptr<const RestClientException> failureOf(test::StartedTask<T>& task)
{
    try {
        task.take();
    } catch (const RestClientException& e) {
        return e.clone();
    }
    return nullptr;
}

class TransferTest : public test::BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        for (const char* method : {"GET", "POST", "PUT", "DELETE"}) {
            backend->store().setRoute("*", method, "/api/items", 200, R"({"data": {"id": 1}})", false);
        }
        backend->store().setMedia("a.png", "image/png", "PNG-a");
    }
    QString mediaUrl(const QString& name) const { return "https://demo." + Env::tenant_host_suffex() + "/media/" + name; }
    // The reply the client is waiting on, once some of its answer has arrived.
    static bool answerStartedArriving()
    {
        for (const QNetworkReply* reply : HttpClientManager::instance().client().findChildren<QNetworkReply*>()) {
            if (reply->isRunning() && reply->bytesAvailable() > 0) {
                return true;
            }
        }
        return false;
    }

    // Time moves only when a test moves it: no transfer times out meanwhile.
    test::VirtualClock clock;
    HttpRestClient client;
};

} // namespace

TEST_F(TransferTest, ASupersededHandlersRequestIsAbortedOnTheWireAndItsLateAnswerNeverArrives)
{
    backend->store().setRoute("*", "GET", "/api/first", 200, R"({"data": "first"})", false);
    backend->store().setRoute("*", "GET", "/api/second", 200, R"({"data": "second"})", false);
    const auto bloc = makeHolder<FetchBloc>(client);

    // GIVEN a fetch whose answer the back-end holds
    backend->addFault({.kind = Fault::Kind::hold, .path = "/api/first"});
    bloc->add(Fetch{"/api/first"});
    ASSERT_TRUE(test::waitUntil([&] { return backend->heldCount() == 1; }));

    // WHEN a newer fetch supersedes it
    bloc->add(Fetch{"/api/second"});

    // THEN the back-end sees the first request given up: its connection closed
    ASSERT_TRUE(test::waitUntil([&] { return !backend->abandoned().empty(); }));
    EXPECT_EQ(backend->abandoned().front().path, "/api/first");
    ASSERT_TRUE(test::waitUntil([&] { return !bloc->state().answered.isEmpty(); }));

    // AND the held answer, released now, reaches nobody
    backend->releaseHeld();
    test::drainEvents();
    EXPECT_EQ(backend->heldCount(), 0);
    EXPECT_EQ(bloc->state().answered, QStringList{"/api/second"});
}

TEST_F(TransferTest, EveryCallTakesACancelTokenThatAbortsItOnTheWire)
{
    using Run = QCoro::Task<void> (*)(HttpRestClient&, std::shared_ptr<CancelToken>);
    struct Call {
        const char* name;
        QString path;
        Run run;
    };
    const std::vector<Call> calls = {
        {"get", "/api/items",
         [](HttpRestClient& c, std::shared_ptr<CancelToken> t) -> QCoro::Task<void> {
             co_await c.get("/api/items", {}, t);
         }},
        {"post", "/api/items",
         [](HttpRestClient& c, std::shared_ptr<CancelToken> t) -> QCoro::Task<void> {
             co_await c.post("/api/items", {}, t);
         }},
        {"put", "/api/items",
         [](HttpRestClient& c, std::shared_ptr<CancelToken> t) -> QCoro::Task<void> {
             co_await c.put("/api/items", Json::object(), t);
         }},
        {"deleteResource", "/api/items",
         [](HttpRestClient& c, std::shared_ptr<CancelToken> t) -> QCoro::Task<void> {
             co_await c.deleteResource("/api/items", {}, t);
         }},
        {"getPaged", "/api/items",
         [](HttpRestClient& c, std::shared_ptr<CancelToken> t) -> QCoro::Task<void> {
             co_await RestClientPaging::getPaged(c, "/api/items", PageRequest{}, {}, t);
         }},
        {"postPaged", "/api/items",
         [](HttpRestClient& c, std::shared_ptr<CancelToken> t) -> QCoro::Task<void> {
             co_await RestClientPaging::postPaged(c, "/api/items", PageRequest{}, t);
         }},
        {"getRequest", "/api/items",
         [](HttpRestClient& c, std::shared_ptr<CancelToken> t) -> QCoro::Task<void> {
             co_await HttpDelegate::getRequest<Json>("/api/items", [](const Json& j) { return j; }, c, {}, t);
         }},
        {"postRequest", "/api/items",
         [](HttpRestClient& c, std::shared_ptr<CancelToken> t) -> QCoro::Task<void> {
             co_await HttpDelegate::postRequest<Json>("/api/items", [](const Json& j) { return j; }, c, {}, t);
         }},
        {"putRequest", "/api/items",
         [](HttpRestClient& c, std::shared_ptr<CancelToken> t) -> QCoro::Task<void> {
             co_await HttpDelegate::putRequest<Json>("/api/items", Json::object(), [](const Json& j) { return j; }, c, t);
         }},
        {"download", "/media/a.png",
         [](HttpRestClient& c, std::shared_ptr<CancelToken> t) -> QCoro::Task<void> {
             co_await c.download(QUrl("https://demo." + Env::tenant_host_suffex() + "/media/a.png"), {}, t);
         }},
    };
    for (const Call& call : calls) {
        SCOPED_TRACE(call.name);
        backend->clearRequests();
        const std::size_t abandonedBefore = backend->abandoned().size();

        // Cancelled while the back-end holds the answer.
        backend->addFault({.kind = Fault::Kind::hold, .path = call.path});
        auto token = std::make_shared<CancelToken>();
        test::StartedTask<void> running(call.run(client, token));
        ASSERT_TRUE(test::waitUntil([&] { return backend->heldCount() == 1; }));
        token->cancel();
        ASSERT_TRUE(test::waitUntil([&] { return running.done(); }));
        const auto e = failureOf(running);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->typeName(), "RequestCanceledException");
        EXPECT_EQ(e->message(), getFailure(FailureStrings::SERVER_ERROR));
        EXPECT_FALSE(e->statusCode());
        ASSERT_TRUE(test::waitUntil([&] { return backend->abandoned().size() == abandonedBefore + 1; }));
        EXPECT_EQ(backend->abandoned().back().path, call.path);
        backend->releaseHeld();

        // Cancelled before it starts: nothing is sent.
        backend->clearRequests();
        test::StartedTask<void> late(call.run(client, token));
        ASSERT_TRUE(test::waitUntil([&] { return late.done(); }));
        const auto lateFailure = failureOf(late);
        ASSERT_TRUE(lateFailure);
        EXPECT_EQ(lateFailure->typeName(), "RequestCanceledException");
        test::drainEvents();
        EXPECT_TRUE(backend->requests().empty());
    }
}

// A long answer is parsed on a worker thread; the caller resumes on its own
// thread with the parsed answer, and an answer given up while it was being
// parsed is dropped as one given up on the wire. The parse is held by
// keeping every worker busy until the test lets them go.
// Each round's holds own their semaphores, so a worker let go in one round
// and still waking inside its wait as the next begins cannot wait on the
// next round's semaphore in the same place on the stack, holding its thread
// for ever; and the wait for the workers has an end, so a worker kept by
// another task fails the round, naming it, rather than hanging the test.
TEST_F(TransferTest, ALongAnswerGivenUpWhileItIsParsedIsDropped)
{
    QByteArray body = R"({"data":[)";
    for (int i = 0; body.size() < 300 * 1024; ++i) {
        body += (i ? "," : "") + QByteArray(R"({"id":)") + QByteArray::number(i) + R"(,"name":"Item"})";
    }
    body += "]}";
    backend->store().setRoute("*", "GET", "/api/long", 200, body, false);
    const qsizetype items = qsizetype(Json::parse(body.toStdString()).at("data").size());

    QThreadPool& pool = workers(Workers::replies);
    const int threads = pool.maxThreadCount();
    for (const bool giveUp : {true, false}) {
        SCOPED_TRACE(giveUp ? "given up" : "awaited");
        struct Hold {
            QSemaphore busy;
            QSemaphore gate;
        };
        const auto hold = std::make_shared<Hold>();
        // Whatever ends the round, its workers go free.
        auto letGo = qScopeGuard([hold, threads] { hold->gate.release(threads); });
        for (int k = 0; k < threads; ++k) {
            pool.start([hold] {
                hold->busy.release();
                hold->gate.acquire();
            });
        }
        ASSERT_TRUE(hold->busy.tryAcquire(threads, 60'000)) << "a reply worker stayed busy with another task";
        auto token = std::make_shared<CancelToken>();
        test::StartedTask<HttpResponse> running(client.get(QStringLiteral("/api/long"), {}, token));
        QThread* resumedOn = nullptr;
        running.onDone([&] { resumedOn = QThread::currentThread(); });
        // The whole answer has arrived and been taken from its reply: the
        // request waits on its parse.
        const bool parsing = test::waitUntil([] {
            for (const QNetworkReply* reply : HttpClientManager::instance().client().findChildren<QNetworkReply*>()) {
                if (reply->isFinished() && reply->bytesAvailable() == 0 && reply->url().path() == "/api/long") {
                    return true;
                }
            }
            return false;
        });
        EXPECT_TRUE(parsing);
        EXPECT_FALSE(running.done());
        if (giveUp) {
            token->cancel();
        }
        hold->gate.release(threads);
        letGo.dismiss();
        ASSERT_TRUE(test::waitUntil([&] { return running.done(); }));
        EXPECT_EQ(resumedOn, QThread::currentThread());
        if (giveUp) {
            const auto e = failureOf(running);
            ASSERT_TRUE(e);
            EXPECT_EQ(e->typeName(), "RequestCanceledException");
        } else {
            const HttpResponse response = running.take();
            ASSERT_TRUE(response.isJson);
            EXPECT_EQ(qsizetype(response.data.at("data").size()), items);
        }
        test::drainEvents();
    }
}

// A connection that closes before any byte of the answer came makes Qt send
// the request again on a new one. A POST or PATCH the back-end carried out
// would then be done twice (two comments, two payments): it goes out once
// and fails as lost. Requests the back-end may see twice (a PUT, one with
// an idempotency key) keep Qt's second try and get their answer.
TEST_F(TransferTest, ARequestWhoseAnswerIsLostAfterItWasCarriedOutIsSentAgainOnlyWhenTwiceIsHarmless)
{
    enum class Body { json, urlEncoded, multipartFields, multipartFile, multipartBytes };
    struct Case {
        const char* name;
        const char* method;
        QMap<QString, QString> headers;
        Body body;
        int sent;
        bool answered;
    };
    const QMap<QString, QString> keyed{{QStringLiteral("Idempotency-Key"), QStringLiteral("order-77")}};
    const std::vector<Case> cases{
        {"a POST", "POST", {}, Body::json, 1, false},
        {"a form POST", "POST", {}, Body::urlEncoded, 1, false},
        {"a PATCH", "PATCH", {}, Body::json, 1, false},
        {"a PUT", "PUT", {}, Body::json, 2, true},
        {"a POST with an idempotency key", "POST", keyed, Body::json, 2, true},
        // Uploads: a form of fields, a file streamed from disk (the first
        // part is the file), a file held in memory.
        {"a multipart POST of fields", "POST", {}, Body::multipartFields, 1, false},
        {"a multipart POST of a file on disk", "POST", {}, Body::multipartFile, 1, false},
        {"a multipart PATCH of a file in memory", "PATCH", {}, Body::multipartBytes, 1, false},
        {"a multipart PUT", "PUT", {}, Body::multipartFile, 2, true},
        {"a multipart POST with an idempotency key", "POST", keyed, Body::multipartFile, 2, true},
    };
    const test::TempDir dir;
    const QString upload = dir.filePath(QStringLiteral("shelf.jpg"));
    {
        QFile file(upload);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(64 * 1024, 'j'));
    }
    backend->store().setRoute("*", "PATCH", "/api/items", 200, R"({"data": {"id": 1}})", false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The connection is open and kept: the lost answer comes on it.
        test::StartedTask<HttpResponse> warm(client.get("/api/items"));
        ASSERT_TRUE(test::waitUntil([&] { return warm.done(); }));
        const auto sentSoFar = [&] {
            return std::count_if(backend->requests().begin(), backend->requests().end(), [&](const devbackend::RecordedRequest& r) {
                return r.path == QLatin1String("/api/items") && r.method == QLatin1String(c.method);
            });
        };
        const auto before = sentSoFar();
        backend->addFault({.kind = Fault::Kind::commitThenDrop, .method = QString::fromLatin1(c.method), .path = "/api/items"});
        RequestBody body = Json{{"note", "shelf 4"}};
        if (c.body != Body::json) {
            auto form = std::make_shared<FormData>();
            if (c.body != Body::multipartFile) {
                form->fields = {{QStringLiteral("note"), QStringLiteral("shelf 4")}};
            }
            form->urlEncoded = c.body == Body::urlEncoded;
            if (c.body == Body::multipartFile) {
                form->files.push_back({.field = QStringLiteral("photo"), .fileName = QStringLiteral("shelf.jpg"),
                                       .contentType = QStringLiteral("image/jpeg"), .bytes = {}, .path = upload});
            } else if (c.body == Body::multipartBytes) {
                form->files.push_back({.field = QStringLiteral("photo"), .fileName = QStringLiteral("shelf.jpg"),
                                       .contentType = QStringLiteral("image/jpeg"), .bytes = QByteArray(4096, 'j')});
            }
            body = form;
        }
        test::StartedTask<HttpResponse> sent(client.sendRequest(
            RequestOptions{.method = QString::fromLatin1(c.method), .path = "/api/items", .body = body, .headers = c.headers}));
        ASSERT_TRUE(test::waitUntil([&] { return sent.done(); }));
        test::drainEvents();
        EXPECT_EQ(sentSoFar() - before, c.sent);
        const auto e = failureOf(sent);
        EXPECT_EQ(e == nullptr, c.answered) << (e ? e->typeName().toStdString() : std::string("answered"));
        if (e) {
            EXPECT_EQ(e->typeName(), "ConnectionException");
        }
    }
}

TEST_F(TransferTest, ATransferFailsWhenNoByteMovesForItsTimeOut)
{
    const BilingualText offline = getFailure(FailureStrings::INTERNET_CONNECTION_FAILUE);
    backend->store().setRoute("*", "GET", "/api/slow", 200, "{\"data\": \"" + QByteArray(2000, 'x') + "\"}", false);

    // GIVEN a request whose answer does not come, with the default time-out
    backend->addFault({.kind = Fault::Kind::hold, .path = "/api/slow"});
    test::StartedTask<HttpResponse> silent(client.get("/api/slow"));
    ASSERT_TRUE(test::waitUntil([&] { return backend->heldCount() == 1; }));
    clock.advance(kDefaultTransferTimeout - 1ms);
    test::drainEvents();
    EXPECT_FALSE(silent.done());
    clock.advance(1ms);
    ASSERT_TRUE(test::waitUntil([&] { return silent.done(); }));
    auto e = failureOf(silent);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->typeName(), "ConnectionException");
    EXPECT_EQ(e->message(), offline);
    EXPECT_FALSE(e->statusCode());
    ASSERT_TRUE(test::waitUntil([&] { return backend->abandoned().size() == 1; }));
    backend->releaseHeld();

    // GIVEN an answer that starts after 50 s and then stops: the time-out
    // counts from the last byte, not from the start
    backend->addFault({.kind = Fault::Kind::hold, .path = "/api/slow"});
    test::StartedTask<HttpResponse> stalled(client.get("/api/slow", {.transferTimeout = 60s}));
    ASSERT_TRUE(test::waitUntil([&] { return backend->heldCount() == 1; }));
    clock.advance(50s);
    backend->releaseHeld(300);
    ASSERT_TRUE(test::waitUntil([&] { return answerStartedArriving(); }));
    clock.advance(59s);
    test::drainEvents();
    EXPECT_FALSE(stalled.done());
    clock.advance(1s);
    ASSERT_TRUE(test::waitUntil([&] { return stalled.done(); }));
    e = failureOf(stalled);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->typeName(), "ConnectionException");
    EXPECT_EQ(e->message(), offline);
}

// Teardown aborts what is in flight. A reply whose status line has come
// but not the rest of its body is given up, not taken for an answer: read as
// one, its missing body failed to decode and was reported as a fault.
TEST_F(TransferTest, AnAnswerAbortedAfterItsStatusCameIsGivenUpNotDecoded)
{
    backend->store().setRoute("*", "GET", "/api/slow", 200, "{\"data\": \"" + QByteArray(2000, 'x') + "\"}", false);
    backend->addFault({.kind = Fault::Kind::hold, .path = "/api/slow"});
    test::StartedTask<Json> reading(
        HttpDelegate::getRequest<Json>("/api/slow", [](const Json& j) { return j; }, client));
    ASSERT_TRUE(test::waitUntil([&] { return backend->heldCount() == 1; }));
    backend->releaseHeld(300);
    ASSERT_TRUE(test::waitUntil([&] { return answerStartedArriving(); }));

    HttpClientManager::instance().abortTransfers();

    ASSERT_TRUE(test::waitUntil([&] { return reading.done(); }));
    try {
        reading.take();
        ADD_FAILURE() << "a cut-off answer was decoded";
    } catch (const RestClientException& e) {
        EXPECT_EQ(e.typeName(), "RequestCanceledException");
        EXPECT_FALSE(e.statusCode());
    } catch (const std::exception& e) {
        ADD_FAILURE() << "the cut-off answer failed as " << e.what();
    }
    backend->releaseHeld();
}

// Teardown ends every wait on a reply before it returns, the wait on a reply
// that had just finished too (its server went away a moment before): that
// wait's resumption is still to be delivered, and once the manager and its
// replies are gone nothing delivers it, so its caller's frames are left
// suspended for the rest of the process.
TEST_F(TransferTest, TeardownEndsTheWaitOnAReplyThatHadJustFinished)
{
    test::StartedTask<HttpResponse> answered(client.get("/api/items"));
    QPointer<QNetworkReply> reply;
    ASSERT_TRUE(test::waitUntil([&] {
        for (QNetworkReply* candidate : HttpClientManager::instance().client().findChildren<QNetworkReply*>()) {
            if (candidate->url().path() == "/api/items" && !candidate->isFinished()) {
                reply = candidate;
            }
        }
        return !reply.isNull();
    }));
    bool finished = false;
    QObject::connect(reply, &QNetworkReply::finished, [&] { finished = true; });
    // One turn of the event loop at a time, so the turn that finishes the
    // reply is the last one run here.
    for (int turn = 0; turn < 10000 && !finished; ++turn) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    ASSERT_TRUE(finished);
    ASSERT_FALSE(answered.done()) << "the wait ended in the reply's own turn: nothing was left for teardown";

    HttpClientManager::instance().abortTransfers();

    EXPECT_TRUE(answered.done());
}

TEST_F(TransferTest, AnAnswerOutgrowingItsLimitFailsAsTooLarge)
{
    const BilingualText tooLarge = getFailure(FailureStrings::RESPONSE_TOO_LARGE);
    const QByteArray filler = "{\"data\": \"" + QByteArray(64 * 1024 - 12, 'x') + "\"}";
    ASSERT_EQ(filler.size(), 64 * 1024);
    struct Case {
        const char* name;
        Fault fault;
        std::optional<qint64> limit;
        bool fits;
    };
    const std::vector<Case> cases = {
        {"a length announced past the default limit",
         {.path = "/api/items", .status = 200, .body = "{}", .announcedLength = kMaxResponseBytes + 1}, std::nullopt,
         false},
        {"a body without a length growing past the request's limit",
         {.path = "/api/items", .status = 200, .body = filler + QByteArray(1024, ' '), .closeDelimited = true},
         64 * 1024, false},
        {"a body exactly at the request's limit", {.path = "/api/items", .status = 200, .body = filler}, 64 * 1024, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backend->addFault(c.fault);
        test::StartedTask<HttpResponse> task(client.get("/api/items", {.maxResponseBytes = c.limit}));
        ASSERT_TRUE(test::waitUntil([&] { return task.done(); }));
        const auto e = failureOf(task);
        if (c.fits) {
            EXPECT_FALSE(e);
            continue;
        }
        ASSERT_TRUE(e);
        EXPECT_EQ(e->typeName(), "ResponseTooLargeException");
        EXPECT_EQ(e->message(), tooLarge);
    }
}

TEST_F(TransferTest, DownloadsAreHttpsOnlyTokenFreeAndCappedPerKind)
{
    const BilingualText fileTooLarge = getFailure(FailureStrings::FILE_TOO_LARGE);
    HttpClientManager::instance().setDeviceMode(DeviceMode::personal);
    HttpClientManager::instance().setUserToken("U");

    const HttpDownload file = test::waitFor(client.download(QUrl(mediaUrl("a.png"))));
    EXPECT_EQ(file.bytes, "PNG-a");
    EXPECT_EQ(file.contentType, "image/png");
    EXPECT_FALSE(backend->lastRequest()->headers.contains("authorization"));

    backend->clearRequests();
    try {
        test::waitFor(client.download(QUrl("http://demo." + Env::tenant_host_suffex() + "/media/a.png")));
        ADD_FAILURE() << "an http address was fetched";
    } catch (const ClientException& e) {
        EXPECT_EQ(e.message(), getFailure(FailureStrings::INSECURE_FILE_ADDRESS));
    }
    EXPECT_TRUE(backend->requests().empty());

    // A file announced past the download limit.
    backend->addFault({.path = "/media/huge.pdf", .status = 200, .body = "%PDF", .contentType = "application/pdf",
                       .announcedLength = kMaxDownloadBytes + 1});
    try {
        test::waitFor(client.download(QUrl(mediaUrl("huge.pdf"))));
        ADD_FAILURE() << "an oversize file was downloaded";
    } catch (const ResponseTooLargeException& e) {
        EXPECT_EQ(e.message(), fileTooLarge);
        EXPECT_EQ(e.limitBytes(), kMaxDownloadBytes);
    }

    // Catalogue pictures: up to their own limit, one byte more is not kept.
    backend->store().setMedia("fits.png", "image/png", QByteArray(ItemImageCacheManager::kMaxPictureBytes, 'p'));
    backend->store().setMedia("over.png", "image/png", QByteArray(ItemImageCacheManager::kMaxPictureBytes + 1, 'p'));
    test::TempDir dir;
    DownloadedFileCache::Config config = ItemImageCacheManager::defaultConfig();
    config.folder = dir.filePath("pictures");
    ItemImageCacheManager pictures(config);
    test::waitFor(pictures.preWarm({{"1", mediaUrl("fits.png")}, {"2", mediaUrl("over.png")}}));
    EXPECT_TRUE(test::waitFor(pictures.cache().cachedFile(ItemImageCacheManager::cacheKey("1"))));
    EXPECT_FALSE(test::waitFor(pictures.cache().cachedFile(ItemImageCacheManager::cacheKey("2"))));
    EXPECT_EQ(backend->countRequests("/media/over.png"), 1);

    // Logos have a smaller limit.
    DownloadedFileCache::Config logoConfig = TenantLogoCacheManager::defaultConfig();
    logoConfig.folder = dir.filePath("logos");
    TenantLogoCacheManager logos(logoConfig);
    try {
        test::waitFor(logos.cache().downloadFile(QUrl(mediaUrl("fits.png")), "logo"));
        ADD_FAILURE() << "a picture over the logo limit was kept as a logo";
    } catch (const ResponseTooLargeException& e) {
        EXPECT_EQ(e.limitBytes(), TenantLogoCacheManager::kMaxLogoBytes);
    }
}
