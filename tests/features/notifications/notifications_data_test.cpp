// The notification calls as the development back-end receives them over
// HTTPS: the list's address and query (also on next-page addresses), the
// answer bodies (a multipart form read back by Python's standard MIME
// parser), the repository's failures, and the addresses refused before
// anything is sent.

#include "core/error/rest_client_exception.h"
#include "core/networking/http_client_manager.h"
#include "core/networking/http_rest_client.h"
#include "features/notifications/data/notification_data_source.h"
#include "features/notifications/data/notification_models.h"
#include "features/notifications/data/notifications_repository_impl.h"
#include "support/backend/backend_fixture.h"
#include "support/test_dirs.h"
#include "support/wait_for.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using test::waitFor;
using Desk = devbackend::NotificationsDesk;

// The user the session token is issued for and the one notifications are raised to. Both uses must
// name the same user, or a test would raise a notification its own session does not own.
constexpr qint64 kHelpdesk = 15;

// The parts of a multipart body as Python's email package reads them:
// name, file name (null for a text field), size and, for a text field, its text.
Json mimeParts(const QByteArray& contentType, const QByteArray& body)
{
    // Reads one whole message from standard input. A part without a file name is decoded as UTF-8
    // text. A part with one reports only its size, so file content need not be valid text. The "or
    // b''" covers parts for which the email package returns None.
    static const char* script = R"(
import sys, json, email
from email import policy
msg = email.message_from_bytes(sys.stdin.buffer.read(), policy=policy.HTTP)
out = []
for part in msg.iter_parts():
    payload = part.get_payload(decode=True) or b''
    name = part.get_param('name', header='content-disposition')
    filename = part.get_filename()
    out.append({'name': name, 'filename': filename, 'size': len(payload),
                'text': None if filename is not None else payload.decode('utf-8')})
print(json.dumps(out))
)";
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromLatin1(script)});
    if (!python.waitForStarted()) {
        ADD_FAILURE() << "python3 did not start";
        // A null Json is not an array, so a caller can stop on is_array() before it walks the
        // parts.
        return Json();
    }
    // The boundary stands only in the Content-Type header, and a request body does not repeat it.
    // Header, blank line and body together make a message the parser can split.
    python.write("Content-Type: " + contentType + "\r\n\r\n" + body);
    // The script reads until end of input, so without this close it would go on waiting until the
    // timeout below.
    python.closeWriteChannel();
    python.waitForFinished(30000);
    const QByteArray out = python.readAllStandardOutput();
    // With exceptions turned off, unreadable output gives a discarded value instead of a throw.
    // The check below then fails and prints the script's error output with the start of the body.
    const Json parts = Json::parse(out.toStdString(), nullptr, false);
    EXPECT_TRUE(parts.is_array() && !parts.empty())
        << out.toStdString() << python.readAllStandardError().toStdString() << contentType.toStdString() << " "
        << body.size() << " " << body.left(200).toStdString();
    return parts;
}

// Equal as JSON values, whatever order their members come in.
bool same(const Json& a, const Json& b) { return nlohmann::json::parse(a.dump()) == nlohmann::json::parse(b.dump()); }

// A list of [name, value, …] rows.
Json rows(std::initializer_list<std::vector<Json>> items)
{
    // Starts as an array, so an empty list gives [] and not null.
    Json out = Json::array();
    for (const std::vector<Json>& item : items) {
        // Going through a vector keeps each row an array. Written as one braced Json, a list of
        // pairs that begin with strings would be read by nlohmann as an object, and two rows of
        // the same name, such as "meta[pages]", would collapse into one.
        out.push_back(Json(item));
    }
    return out;
}

// Joins repository, data source and HttpRestClient to the test back-end. A test can therefore
// check both ends of a call: the Result the repository gives and the request the back-end
// recorded.
class NotificationsData : public test::BackendTest {
protected:
    void SetUp() override
    {
        // Must come first, because the next line already uses the back-end to issue a token.
        BackendTest::SetUp();
        // The manager is one instance for the process, so the token is set again for each test,
        // from that test's own back-end store.
        HttpClientManager::instance().setUserToken(backend->store().issueToken(kHelpdesk, QStringLiteral("user")));
        client = std::make_shared<HttpRestClient>();
        source = std::make_shared<NotificationDataSourceImpl>(client);
        repository = std::make_shared<NotificationsRepositoryImpl>(source);
    }
    [[nodiscard]] Desk& desk() { return backend->notificationsDesk(); }
    [[nodiscard]] Json raise(const char* type)
    {
        // Returns the notification as JSON, which entityOf() turns into the entity the app works
        // with. Tests that only need it to exist discard the value explicitly.
        return desk().raise(QStringLiteral("demo"), kHelpdesk, QString::fromLatin1(type));
    }
    [[nodiscard]] QString writeFile(const QString& name, qint64 size)
    {
        const QString path = QDir(folder.path()).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // Writes exactly the asked number of bytes, since the upload tests compare sizes and probe
        // the size limit. The QFile closes on return, so the content is on disk before the caller
        // uses the path.
        file.write(QByteArray(size, 'x'));
        return path;
    }
    [[nodiscard]] NotificationPtr entityOf(const Json& raised)
    {
        // Gives the base type. Tests that need a particular kind cast it down with
        // dynamic_pointer_cast, which yields null when the raised type was decoded as another
        // kind.
        return notification_wire::notificationEntityFromMap(raised);
    }

    // Removes its directory when the test ends, so the files live exactly as long as the fixture
    // that uploads them.
    QTemporaryDir folder;
    std::shared_ptr<HttpRestClient> client;
    std::shared_ptr<NotificationDataSourceImpl> source;
    std::shared_ptr<NotificationsRepositoryImpl> repository;
};

TEST_F(NotificationsData, TheListQueryGoesOnTheListPathAndOnNextPageAddresses)
{
    struct Row {
        // Empty means the first page: nextPageUrl stays unset and the list's own path is expected.
        std::optional<const char*> next;
        Json filters;
        const char* path;
        const char* query;
    };
    // The third row has both a query in the address and a filter. "page=2" is kept and the filter
    // is joined after it, giving "page=2&status=unread". The fourth has no query in its address,
    // so the filter starts one.
    const std::vector<Row> rows = {
        {std::nullopt, Json::object(), "/api/notifications/list", ""},
        {std::nullopt, {{"status", "read"}}, "/api/notifications/list", "status=read"},
        {"https://demo.zarvodesk.sa/api/notifications/list?page=2", {{"status", "unread"}}, "/api/notifications/list",
         "page=2&status=unread"},
        {"https://demo.zarvodesk.sa/api/notifications/list", {{"status", "unread"}}, "/api/notifications/list",
         "status=unread"},
    };
    for (const Row& row : rows) {
        // Emptied for each row, so the count of one below covers this row's call alone.
        backend->clearRequests();
        PageRequest page;
        if (row.next) {
            page.nextPageUrl = QString::fromLatin1(*row.next);
        }
        page.filters = row.filters;
        const Result<NotificationResponseEntity> answer = waitFor(repository->getNotifications(page));
        ASSERT_TRUE(answer.isSuccess()) << answer.failure().toString().toStdString();
        ASSERT_EQ(backend->requests().size(), 1u);
        EXPECT_EQ(backend->requests().front().method, QStringLiteral("GET"));
        EXPECT_EQ(backend->requests().front().path, QString::fromLatin1(row.path));
        EXPECT_EQ(backend->requests().front().query, QString::fromLatin1(row.query)) << row.query;
    }
}

TEST_F(NotificationsData, TheFirstPageDropsUnknownKindsAndLinksTheNextOnItsHost)
{
    const Result<NotificationResponseEntity> first = waitFor(repository->getNotifications(PageRequest{}));
    ASSERT_TRUE(first.isSuccess());
    // Fifteen a page, one of each ten kinds a round: the unknown one is dropped.
    EXPECT_EQ(first.value().notifications.notifications.size(), 14u);
    EXPECT_EQ(first.value().unreadCount, 0) << "every seeded notification is read";
    ASSERT_TRUE(first.value().notifications.nextPageUrl.has_value());
    PageRequest next;
    // The link goes back just as it was received. An address on a foreign host would be refused
    // before sending, so the second page's success also shows that the link names the session's
    // host.
    next.nextPageUrl = first.value().notifications.nextPageUrl;
    const Result<NotificationResponseEntity> second = waitFor(repository->getNotifications(next));
    ASSERT_TRUE(second.isSuccess());
    EXPECT_EQ(second.value().notifications.notifications.size(), 4u);
    // The end of the list is told by the missing link and not by a short page: the first page held
    // 14 entries, fewer than were sent, and still had a successor.
    EXPECT_FALSE(second.value().notifications.nextPageUrl.has_value());
}

TEST_F(NotificationsData, MarkAllPostsTheInformativeFlagAndAnswersTheMessage)
{
    (void)raise("tickets");
    const Result<Json> answer = waitFor(repository->markAllAsRead());
    ASSERT_TRUE(answer.isSuccess());
    EXPECT_TRUE(same(answer.value(), Json{{"en", "All notifications marked as read"}, {"ar", "تم تحديد كل الإشعارات كمقروءة"}}));
    const Json sent = Json::parse(backend->lastRequest()->body.toStdString());
    // markAllAsRead() takes no arguments, yet the body carries tenant and location_id: they are
    // added below the repository call.
    EXPECT_EQ(sent, (Json{{"is_informative", true}, {"tenant", "demo"}, {"location_id", ""}}));
    EXPECT_EQ(desk().markAllRequests(), 1);
}

TEST_F(NotificationsData, MarkReadSendsTheIdAsTextAndAnUnknownOneFails)
{
    const NotificationPtr ticket = entityOf(raise("tickets"));
    const Result<Json> marked = waitFor(repository->sendResponse(ticket->markReadParams()));
    ASSERT_TRUE(marked.isSuccess());
    EXPECT_EQ(backend->lastRequest()->path, QStringLiteral("/api/notifications/mark/as/read"));
    EXPECT_EQ(Json::parse(backend->lastRequest()->body.toStdString())["notification_id"],
              ticket->notificationId.toStdString());
    // Looks at the back-end's own state, not only at the answer: read_at becomes a string once the
    // notification is marked.
    EXPECT_TRUE(desk().notificationsOf(QStringLiteral("demo"), kHelpdesk).front()["metadata"]["read_at"].is_string());

    // markReadParams() is called again after this change, so the second request carries the new id
    // while the rest of the entity stays as it was.
    ticket->notificationId = QStringLiteral("ntf-none");
    const Result<Json> unknown = waitFor(repository->sendResponse(ticket->markReadParams()));
    ASSERT_TRUE(unknown.isFailure());
    EXPECT_EQ(unknown.failure().exception().statusCode(), 404);
    EXPECT_EQ(unknown.failure().icon(), Failure::Icon::error);
    EXPECT_EQ(unknown.failure().text(), (BilingualText{QStringLiteral("Notification not found"), QStringLiteral("الإشعار غير موجود")}));
}

TEST_F(NotificationsData, SelectionAndOptionAnswersAreJsonWithThePayload)
{
    const auto selection =
        std::dynamic_pointer_cast<DynamicSelectionNotificationEntity>(entityOf(raise("flutter-selection")));
    // Unchecking a row does not remove it from the answer. The second row, the dates box, is still
    // sent, with quantity 0, while the checked first row keeps its 3.
    selection->responseRows[1].checked = false;
    ASSERT_TRUE(waitFor(repository->sendResponse(selection->submitParams())).isSuccess());
    const Json sent = Json::parse(backend->lastRequest()->body.toStdString());
    EXPECT_TRUE(same(sent["response"], Json::array({{{"name", {{"en", "Arabic coffee"}, {"ar", "قهوة عربية"}}}, {"quantity", 3}},
                                                    {{"name", {{"en", "Dates box"}, {"ar", "علبة تمر"}}}, {"quantity", 0}}})))
        << sent.dump();
    EXPECT_TRUE(sent.contains("request_id"));

    const auto option = std::dynamic_pointer_cast<DynamicOptionNotificationEntity>(entityOf(raise("flutter-option")));
    ASSERT_TRUE(waitFor(repository->sendResponse(option->toParams("approve"))).isSuccess());
    EXPECT_EQ(Json::parse(backend->lastRequest()->body.toStdString())["decision"], "approve");
    // The client does not check the option against those offered. "maybe" is sent like "approve",
    // and the refusal comes back as status 422 with its text.
    const Result<Json> refused = waitFor(repository->sendResponse(option->toParams("maybe")));
    ASSERT_TRUE(refused.isFailure());
    EXPECT_EQ(refused.failure().exception().statusCode(), 422);
    EXPECT_EQ(refused.failure().text().ar, QStringLiteral("اختر أحد الخيارات المعروضة."));
}

TEST_F(NotificationsData, AnUploadIsAMultipartFormOfFilesStreamedFromTheirPaths)
{
    const auto upload =
        std::dynamic_pointer_cast<DynamicUploadFilesNotificationEntity>(entityOf(raise("flutter-uploadfile")));
    // One value of each shape the form has to flatten: a number, a nested object, a list of plain
    // values, a null and a list of objects.
    upload->payload = Json{{"request_id", 8}, {"meta", {{"kind", "note"}, {"pages", {1, 2}}}}, {"tags", {"a", "b"}},
                           {"none", nullptr}, {"rows", {{{"n", 1}}}}};
    // The third file is 1024 * 1024 = 1048576 bytes, exactly the 1024 KB limit, and must still be
    // accepted. The next test sends one byte more and is refused.
    const SendNotificationResponseParams params =
        upload->toParams({writeFile(QStringLiteral("a.pdf"), 10), writeFile(QStringLiteral("b.png"), 2048),
                          writeFile(QStringLiteral("c.txt"), 1024 * 1024)});
    const Result<Json> answer = waitFor(repository->sendResponse(params));
    ASSERT_TRUE(answer.isSuccess()) << answer.failure().toString().toStdString();

    const auto request = backend->lastRequest();
    const Json parts = mimeParts(request->header("content-type"), request->body);
    ASSERT_TRUE(parts.is_array());
    Json fields = Json::array();
    Json files = Json::array();
    for (const Json& part : parts) {
        // A null file name marks a text field, so the parts fall into two lists, each in the order
        // sent.
        if (part["filename"].is_null()) {
            fields.push_back(Json::array({part["name"], part["text"]}));
        } else {
            files.push_back(Json::array({part["name"], part["filename"], part["size"]}));
        }
    }
    // The three files share one field name and keep the order of the paths given to toParams().
    EXPECT_EQ(files, rows({{"documents[]", "a.pdf", 10}, {"documents[]", "b.png", 2048}, {"documents[]", "c.txt", 1048576}}));
    // How the payload flattens: object members go in brackets (meta[kind]), a list of plain values
    // repeats its name once per value (tags twice), and a list of objects adds an index
    // (rows[0][n]). A null becomes an empty text and the number 8 becomes "8". The session's
    // tenant and location_id follow the payload.
    EXPECT_EQ(fields, rows({{"request_id", "8"},
                            {"meta[kind]", "note"},
                            {"meta[pages]", "1"},
                            {"meta[pages]", "2"},
                            {"tags", "a"},
                            {"tags", "b"},
                            {"none", ""},
                            {"rows[0][n]", "1"},
                            {"tenant", "demo"},
                            {"location_id", ""}}));
}

TEST_F(NotificationsData, AnUploadTheBackEndRefusesGivesItsBilingualMessage)
{
    const auto upload =
        std::dynamic_pointer_cast<DynamicUploadFilesNotificationEntity>(entityOf(raise("flutter-uploadfile")));
    const Result<Json> tooLarge =
        waitFor(repository->sendResponse(upload->toParams({writeFile(QStringLiteral("big.pdf"), 1024 * 1024 + 1)})));
    ASSERT_TRUE(tooLarge.isFailure());
    EXPECT_EQ(tooLarge.failure().exception().statusCode(), 422);
    EXPECT_EQ(tooLarge.failure().text().en, QStringLiteral("The file big.pdf is not accepted: only pdf, png, jpg, txt files up to 1024 KB."));
    EXPECT_FALSE(tooLarge.failure().text().ar.isEmpty());

    // A file that cannot be read refuses the call before anything is sent.
    backend->clearRequests();
    // This path lies in the test's folder but was never written, so the file does not exist.
    const Result<Json> unreadable =
        waitFor(repository->sendResponse(upload->toParams({QDir(folder.path()).filePath(QStringLiteral("gone.pdf"))})));
    ASSERT_TRUE(unreadable.isFailure());
    EXPECT_TRUE(backend->requests().empty());
}

TEST_F(NotificationsData, AddressesOffTheSessionsHostCarryNothing)
{
    const auto option = std::dynamic_pointer_cast<DynamicOptionNotificationEntity>(entityOf(raise("flutter-option")));
    const std::vector<const char*> refused = {
        "https://north.zarvodesk.sa/api/notifications/answer/x", // another tenant
        "http://demo.zarvodesk.sa/api/notifications/answer/x",   // not https
        "https://user:pw@demo.zarvodesk.sa/api/notifications/answer/x",
        "https://evil.example/api/notifications/answer/x",
        "ftp://demo.zarvodesk.sa/x",
        "",
    };
    for (const char* url : refused) {
        backend->clearRequests();
        // toParams() below takes the address from the entity, so replacing it here redirects the
        // answer.
        option->url = QString::fromLatin1(url);
        const Result<Json> answer = waitFor(repository->sendResponse(option->toParams("approve")));
        ASSERT_TRUE(answer.isFailure()) << url;
        EXPECT_TRUE(backend->requests().empty()) << url << ": nothing is sent";
        // An empty request list alone would not tell a refusal from a failed connection to some
        // other host. The validation kind shows that the address itself was turned down.
        EXPECT_EQ(answer.failure().kind(), FailureKind::validation) << url;
    }
    for (const char* next : {"https://north.zarvodesk.sa/api/notifications/list?page=2",
                             "http://demo.zarvodesk.sa/api/notifications/list?page=2",
                             "https://user:pw@demo.zarvodesk.sa/api/notifications/list?page=2"}) {
        // Next-page addresses come from outside the client as well, so the list call must hold
        // them to the same host, scheme and no-credentials rule as answers.
        backend->clearRequests();
        PageRequest foreign;
        foreign.nextPageUrl = QString::fromLatin1(next);
        EXPECT_TRUE(waitFor(repository->getNotifications(foreign)).isFailure()) << next;
        EXPECT_TRUE(backend->requests().empty()) << next << ": nothing is sent";
    }
}

TEST_F(NotificationsData, AnEchoedPayloadCannotNameTheTenant)
{
    desk().addFault(Desk::Fault::payloadTenant);
    const auto option = std::dynamic_pointer_cast<DynamicOptionNotificationEntity>(entityOf(raise("flutter-option")));
    // Makes sure the fault took effect: the payload really names another tenant, otherwise the
    // checks below would prove nothing.
    ASSERT_EQ(option->payload->at("tenant"), "north");
    ASSERT_TRUE(waitFor(repository->sendResponse(option->toParams("approve"))).isSuccess());
    const Json sent = Json::parse(backend->lastRequest()->body.toStdString());
    // The session's own values win over a payload member of the same name.
    EXPECT_EQ(sent["tenant"], "demo");
    EXPECT_EQ(sent["location_id"], "");
    EXPECT_EQ(backend->lastRequest()->host, QStringLiteral("demo.zarvodesk.sa"));

    // Nor can the name the chosen option goes under (the back-end may refuse
    // such an answer; it still goes to the session's own tenant).
    for (const char* key : {"tenant", "location_id"}) {
        // The chosen option is written under this key, so with "tenant" the answer would put
        // "north" where the session's tenant belongs. The session's values must therefore be
        // applied after the option.
        option->actionsKey = QString::fromLatin1(key);
        backend->clearRequests();
        (void)waitFor(repository->sendResponse(option->toParams("north")));
        ASSERT_FALSE(backend->requests().empty()) << key << ": the answer is sent";
        const Json answered = Json::parse(backend->lastRequest()->body.toStdString());
        EXPECT_EQ(answered["tenant"], "demo") << key;
        EXPECT_EQ(answered["location_id"], "") << key;
        EXPECT_EQ(backend->lastRequest()->host, QStringLiteral("demo.zarvodesk.sa")) << key;
    }
}

TEST_F(NotificationsData, FailuresKeepTheirIconAndADecodeErrorPassesThrough)
{
    backend->addFault({.kind = devbackend::Fault::Kind::status, .path = QStringLiteral("/api/notifications/list"),
                       .status = 500, .body = R"({"message":"down"})"});
    const Result<NotificationResponseEntity> server = waitFor(repository->getNotifications(PageRequest{}));
    ASSERT_TRUE(server.isFailure());
    EXPECT_EQ(server.failure().icon(), Failure::Icon::error);

    // Every try dropped (the transport tries a dropped GET again once).
    backend->addFault({.kind = devbackend::Fault::Kind::drop, .path = QStringLiteral("/api/notifications/list"), .times = -1});
    const Result<NotificationResponseEntity> dropped = waitFor(repository->getNotifications(PageRequest{}));
    // The drop fault has no end of its own (times is -1), so it has to be cleared before the
    // malformed list below can reach the client.
    backend->clearFaults();
    ASSERT_TRUE(dropped.isFailure());
    EXPECT_EQ(dropped.failure().icon(), Failure::Icon::network);

    desk().addFault(Desk::Fault::malformedElement);
    // A decode error is not turned into a failed Result. It leaves the repository as an exception,
    // so code that calls getNotifications() has to expect both.
    EXPECT_THROW((void)waitFor(repository->getNotifications(PageRequest{})), notification_wire::NotificationDecodeError);
}

TEST_F(NotificationsData, UploadedFilesAreListedWithTheirStoredNames)
{
    const auto upload =
        std::dynamic_pointer_cast<DynamicUploadFilesNotificationEntity>(entityOf(raise("flutter-uploadfile")));
    ASSERT_TRUE(waitFor(repository->sendResponse(upload->toParams({writeFile(QStringLiteral("note.pdf"), 64)}))).isSuccess());
    const Result<UserFileRespModel> files = waitFor(repository->getUserFile(upload->notificationId));
    ASSERT_TRUE(files.isSuccess());
    ASSERT_TRUE(files.value().userUploadedFiles.has_value());
    ASSERT_EQ(files.value().userUploadedFiles->size(), 1u);
    const FileModel& file = files.value().userUploadedFiles->front();
    // The back-end puts its own prefix before the name, so only the ending can be compared.
    EXPECT_TRUE(file.fileName.endsWith(QStringLiteral("_note.pdf"))) << file.fileName.toStdString();
    EXPECT_TRUE(file.url.startsWith(QStringLiteral("https://demo.zarvodesk.sa/media/")));
    // The last request is now the getUserFile() call, which sends the notification's id in its
    // body.
    EXPECT_EQ(Json::parse(backend->lastRequest()->body.toStdString())["notification_id"],
              upload->notificationId.toStdString());
}

} // namespace
} // namespace zarvo
