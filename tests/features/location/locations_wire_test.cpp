// The location answers as they decode, the bodies and queries as the
// development back-end receives them over HTTPS, and the repository's
// failures.

#include "core/error/rest_client_exception.h"
#include "core/networking/http_client_manager.h"
#include "core/networking/http_rest_client.h"
#include "features/location/data/location_models.h"
#include "features/location/data/location_remote_data_source.h"
#include "features/location/data/location_repository_impl.h"
#include "support/backend/backend_fixture.h"
#include "support/wait_for.h"

#include <QUrlQuery>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using test::waitFor;

// Checks the location feature in two halves: JSON literals go straight into the decoders, then the
// repository is driven against a development back-end whose recorded requests are read back. In
// the second half waitFor turns a pending call into a Result, or rethrows a LocationDecodeError
// when the answer does not decode. lastBody and lastQuery see the latest request alone, so they
// have to be read before the next call goes out. The user token sits in the HttpClientManager
// singleton, set before each wire test and replaced within one.
Json parsed(const char* text) { return Json::parse(text); }

// ---- decoding ----

TEST(LocationsDecode, LocalizedNameFallsBackToEnglishThenEmpty)
{
    struct Row {
        std::map<QString, QString> name;
        const char* language;
        const char* expected;
    };
    // The fallback runs one way. An unknown "fr" ends at the English name, but a location with an
    // Arabic name alone gives an empty string for "en" rather than the Arabic one.
    const std::vector<Row> rows = {
        {{{QStringLiteral("ar"), QStringLiteral("الفرع")}, {QStringLiteral("en"), QStringLiteral("Branch")}}, "ar", "الفرع"},
        {{{QStringLiteral("en"), QStringLiteral("Branch")}}, "ar", "Branch"},
        {{{QStringLiteral("en"), QStringLiteral("Branch")}}, "fr", "Branch"},
        {{}, "en", ""},
        {{{QStringLiteral("ar"), QStringLiteral("الفرع")}}, "en", ""},
    };
    for (const Row& row : rows) {
        SelectLocationEntity location{1, row.name, std::nullopt};
        EXPECT_EQ(location.getLocalizedName(QString::fromLatin1(row.language)), QString::fromUtf8(row.expected))
            << row.language;
    }
}

TEST(LocationsDecode, NameCheckIsAvailableOnlyForSuccessInAnyCase)
{
    // Case is ignored but spaces are not: "SUCCESS" counts as available and "success " does not.
    // An empty status still decodes and reads as not available.
    const std::vector<std::pair<const char*, bool>> rows = {
        {"success", true}, {"SUCCESS", true}, {"Success", true}, {"success ", false}, {" success", false},
        {"failed", false}, {"", false}};
    for (const auto& [status, available] : rows) {
        const CheckDeviceNameResponse answer =
            CheckDeviceNameResponse::fromJson(Json{{"status", status}, {"message", Json::object()}});
        EXPECT_EQ(answer.isAvailable(), available) << '"' << status << '"';
    }
}

TEST(LocationsDecode, EdgeAnswers)
{
    // A rename answer of {} reads as empty; a number for its id does not decode.
    const RenameDeviceResponse empty = renameDeviceResponseFromJson(Json::object());
    EXPECT_TRUE(empty.deviceId.isEmpty());
    EXPECT_TRUE(empty.deviceName.isEmpty());
    EXPECT_TRUE(empty.message.empty());
    EXPECT_THROW(renameDeviceResponseFromJson(parsed(R"({"device_id": 7})")), LocationDecodeError);

    // %TOKEN% stands where a whole member with its trailing comma belongs, so replacing it with
    // nothing leaves valid JSON that merely lacks the token. %ACTIVE% is unquoted and takes a bare
    // number.
    const char* bind = R"({"user": {"id": 7, "name": "Main", "email": null, "phone_number": null},
        "location": {"id": 11, "name_ar": "ر", "name_en": "Main", "telephone": "1", "is_active": %ACTIVE%, "code": "M"},
        %TOKEN% "message": {"en": "ok", "ar": "تم"}, "device_name": "Till 1", "device_id": "DEV-1"})";
    // Each call fills a fresh copy of the template. 8 and 7 are the lengths of the two
    // placeholders and have to change with their spelling; if one is missing, find gives npos and
    // replace throws std::out_of_range.
    const auto bindWith = [bind](const char* active, const char* token) {
        std::string text = bind;
        text.replace(text.find("%ACTIVE%"), 8, active);
        text.replace(text.find("%TOKEN%"), 7, token);
        return Json::parse(text);
    };
    const LocationSetResponse answer = locationSetResponseFromJson(bindWith("1", R"("token": "t",)"));
    EXPECT_FALSE(answer.enrollNonce.has_value());
    EXPECT_TRUE(answer.location.isActive);
    // A flag of 2 decodes without error yet reads as inactive, so being nonzero is not enough.
    for (const char* active : {"0", "2"}) {
        EXPECT_FALSE(locationSetResponseFromJson(bindWith(active, R"("token": "t",)")).location.isActive) << active;
    }
    EXPECT_THROW(locationSetResponseFromJson(bindWith("1", "")), LocationDecodeError);
    // A flag past 64 signed bits is refused, not wrapped to -1 (inactive).
    EXPECT_THROW(locationSetResponseFromJson(bindWith("18446744073709551615", R"("token": "t",)")), LocationDecodeError);
    // The text form never shows the token or the nonce.
    LocationSetResponse secret = answer;
    secret.token = QStringLiteral("tok-secret");
    secret.enrollNonce = QStringLiteral("nonce-secret");
    EXPECT_FALSE(secret.toString().contains(QStringLiteral("secret")));
    SetLocationParams params;
    params.token = QStringLiteral("tok-secret");
    params.adminToken = QStringLiteral("admin-secret");
    EXPECT_FALSE(params.toString().contains(QStringLiteral("secret")));
    CheckDeviceNameParams check{11, QStringLiteral("Till 1"), QStringLiteral("demo"), QStringLiteral("admin-secret"),
                                std::nullopt};
    EXPECT_FALSE(check.toString().contains(QStringLiteral("secret")));
    // The device name has to stay readable, which also rules out a text form that passes the line
    // above by being empty.
    EXPECT_TRUE(check.toString().contains(QStringLiteral("Till 1")));

    // Every device key is required.
    EXPECT_THROW(DeviceModel::fromJson(parsed(R"({"id": 1, "device_id": "D", "device_name": "N", "version": "1",
        "location_id": 11, "location_name": {}})")), LocationDecodeError);
    EXPECT_THROW(LocationListResponse::fromJson(parsed(R"({"status": "success", "message": {}, "locations": []})")),
                 LocationDecodeError);
}

// ---- over HTTPS ----

class LocationsWire : public test::BackendTest {
protected:
    // The base set-up goes first, as the token is issued by the fixture's backend. The version
    // given to the data source is the one the bind bodies must repeat.
    void SetUp() override
    {
        BackendTest::SetUp();
        remote = std::make_shared<LocationRemoteDataSource>(std::make_shared<HttpRestClient>(), nullptr,
                                                            QStringLiteral("9.8.7"));
        repository = std::make_shared<LocationRepositoryImpl>(remote);
        // The manager of demo signs the device in.
        HttpClientManager::instance().setUserToken(backend->store().issueToken(2, QStringLiteral("user")));
    }
    Json lastBody() const { return Json::parse(backend->lastRequest()->body.toStdString()); }
    // Full decoding turns percent escapes back, so a value can be compared with what was typed. An
    // absent key gives an empty string, the same as an empty value; to prove absence, ask the
    // query with hasQueryItem.
    QString lastQuery(const char* key) const
    {
        return QUrlQuery(backend->lastRequest()->query).queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded);
    }

    std::shared_ptr<LocationRemoteDataSource> remote;
    std::shared_ptr<LocationRepositoryImpl> repository;
};

TEST_F(LocationsWire, BindBodiesGoInTheirOrderAndByKindOfDevice)
{
    // keys is a vector because the order of the body's members is checked along with their
    // presence. A row that names no tenant binds to location 11 of demo.
    struct Row {
        const char* what;
        bool isNew;
        bool personal;
        std::vector<std::string> keys;
        const char* sessionType;
        // The tenant bound to, its location and the host that hears it.
        const char* tenant = "demo";
        qint64 location = 11;
        const char* host = "demo.zarvodesk.sa";
    };
    // A known device adds device_id and token between session_type and tenant; a new one leaves
    // both keys out. The last row repeats the known shared device for another tenant, where body,
    // location and host must change together.
    const std::vector<Row> rows = {
        {"new shared", true, false, {"id", "version", "device_name", "session_type", "tenant"}, "multi-user"},
        {"new personal", true, true, {"id", "version", "device_name", "session_type", "tenant"}, "single-user"},
        {"known shared", false, false, {"id", "version", "device_name", "session_type", "device_id", "token", "tenant"},
         "multi-user"},
        {"known shared, to another tenant", false, false,
         {"id", "version", "device_name", "session_type", "device_id", "token", "tenant"}, "multi-user", "north", 21,
         "north.zarvodesk.sa"},
    };
    // The manager is a member of both.
    session->context.tenantIds << QStringLiteral("north");
    for (const Row& row : rows) {
        SetLocationParams params;
        params.tenant = QString::fromLatin1(row.tenant);
        params.id = row.location;
        params.isNewDevice = row.isNew;
        // The row's label makes the names differ, since three rows bind at location 11 and a name
        // in use there is refused.
        params.deviceName = QStringLiteral("Till #1 & Co ") + QString::fromLatin1(row.what);
        params.isPersonalDevice = row.personal;
        // The token stays unset for known devices, which the null check at the end of the loop
        // relies on.
        if (!row.isNew) {
            params.deviceId = QStringLiteral("DEV-404");
        }
        const Result<LocationSetResponse> result = waitFor(repository->setLocation(params));
        ASSERT_TRUE(result.isSuccess()) << row.what << ' ' << result.failure().toString().toStdString();
        const Json body = lastBody();
        std::vector<std::string> keys;
        // The expected lists are not alphabetical, so this needs a Json type that keeps insertion
        // order; one that sorts its keys would not put id first.
        for (const auto& [key, value] : body.items()) {
            keys.push_back(key);
        }
        EXPECT_EQ(keys, row.keys) << row.what;
        EXPECT_EQ(body["session_type"], row.sessionType) << row.what;
        EXPECT_EQ(body["version"], "9.8.7");
        EXPECT_EQ(body["device_name"], params.deviceName.toStdString()) << "one value, as typed";
        EXPECT_EQ(backend->lastRequest()->host, QString::fromLatin1(row.host)) << row.what;
        EXPECT_EQ(body["tenant"], row.tenant) << row.what;
        EXPECT_EQ(body["id"], row.location) << row.what;
        // A shared counter gets the store network's nonce; a personal device none.
        EXPECT_EQ(result.value().enrollNonce.has_value(), !row.personal) << row.what;
        if (!row.isNew) {
            EXPECT_TRUE(body["token"].is_null()) << "a known device without a token sends null";
        }
    }
}

TEST_F(LocationsWire, NameCheckQueryAndRefusals)
{
    CheckDeviceNameParams params{11, QStringLiteral("Till #1 & Co"), QStringLiteral("demo"), std::nullopt,
                                 std::nullopt};
    Result<ApiResponse> free = waitFor(repository->checkDeviceName(params));
    ASSERT_TRUE(free.isSuccess()) << free.failure().toString().toStdString();
    // Left unescaped, # would start a fragment and & a new query item, so getting the whole name
    // back shows that both were encoded.
    EXPECT_EQ(lastQuery("device_name"), QStringLiteral("Till #1 & Co"));
    EXPECT_EQ(lastQuery("location_id"), QStringLiteral("11"));
    EXPECT_FALSE(QUrlQuery(backend->lastRequest()->query).hasQueryItem(QStringLiteral("device_id")));

    // A registered name, trimmed and in another case, is refused with 422.
    params.deviceName = QStringLiteral("counter 3");
    // The name on record is " Counter 3", with a leading space, as the device listing shows;
    // "counter 3" clashes with it only once spaces are trimmed and case is ignored.
    Result<ApiResponse> taken = waitFor(repository->checkDeviceName(params));
    ASSERT_TRUE(taken.isFailure());
    // The failure gives its exception by base type, so the cast is what shows the kind that
    // arrived; the assert after it keeps a null from being dereferenced.
    const auto* exception = dynamic_cast<const CustomBackendException*>(&taken.failure().exception());
    ASSERT_NE(exception, nullptr);
    EXPECT_EQ(exception->statusCode(), 422);
    EXPECT_EQ(taken.failure().text().en, QStringLiteral("This name is already used at this location"));

    // The device's own name is no clash.
    params.deviceName = QStringLiteral("Counter 2");
    params.deviceId = QStringLiteral("DEV-11-2");
    EXPECT_TRUE(waitFor(repository->checkDeviceName(params)).isSuccess());
    EXPECT_EQ(lastQuery("device_id"), QStringLiteral("DEV-11-2"));

    // The bind refuses a name in use at the location too.
    SetLocationParams bind;
    bind.tenant = QStringLiteral("demo");
    bind.id = 11;
    // This is the name just allowed, but no device id goes with it here, so nothing marks it as
    // the device's own.
    bind.deviceName = QStringLiteral("  COUNTER 2 ");
    const Result<LocationSetResponse> refused = waitFor(repository->setLocation(bind));
    ASSERT_TRUE(refused.isFailure());
    EXPECT_EQ(refused.failure().kind(), FailureKind::validation);
}

TEST_F(LocationsWire, ListsPageWithTheirFiltersAndStayOnTheirHost)
{
    // These join three locations the tenant already has, which gives the total of 40 below and
    // leaves more to fetch after a page of 15.
    backend->accounts().addLocations(QStringLiteral("demo"), 37);
    PageRequest first = PageRequest::first(QString(), Json::object(), 15);
    const Result<Paginated<SelectLocationEntity>> page = waitFor(repository->getLocationList(first, QStringLiteral("demo")));
    ASSERT_TRUE(page.isSuccess()) << page.failure().toString().toStdString();
    EXPECT_EQ(page.value().items.size(), 15u);
    EXPECT_EQ(page.value().meta->total(), 40);
    EXPECT_EQ(page.value().items.front().getLocalizedName(QStringLiteral("en")), QStringLiteral("Main branch"));
    EXPECT_FALSE(page.value().items[1].code.has_value()) << "the kiosk has no code";
    EXPECT_EQ(page.value().items[2].getLocalizedName(QStringLiteral("ar")), QStringLiteral("Olaya warehouse"));

    // Search on names and codes.
    const Result<Paginated<SelectLocationEntity>> found =
        waitFor(repository->getLocationList(PageRequest::first(QStringLiteral("br-3"), Json::object(), 15), QStringLiteral("demo")));
    ASSERT_TRUE(found.isSuccess());
    // The lower-case search matches the eight added codes from 30 to 37. A code spelled BR-3 would
    // have matched as well and made nine.
    EXPECT_EQ(found.value().items.size(), 8u) << "BR-30 … BR-37";

    // A next page on another host is never asked for.
    devbackend::SessionAccounts::Faults faults;
    faults.foreignNextPage = true;
    backend->accounts().setFaults(faults);
    // The page with the foreign link is itself accepted; the refusal comes when that link is
    // followed.
    const Result<Paginated<SelectLocationEntity>> lured = waitFor(repository->getLocationList(first, QStringLiteral("demo")));
    ASSERT_TRUE(lured.isSuccess());
    const int before = int(backend->requests().size());
    PageRequest next;
    next.perPage = 15;
    next.page = 2;
    next.nextPageUrl = lured.value().meta->nextPageUrl();
    const Result<Paginated<SelectLocationEntity>> refused = waitFor(repository->getLocationList(next, QStringLiteral("demo")));
    EXPECT_TRUE(refused.isFailure());
    EXPECT_EQ(int(backend->requests().size()), before) << "nothing was sent";

    // The devices of a location carry location_id on every page.
    const Result<Paginated<Device>> devices =
        waitFor(repository->getLocationDevices(PageRequest::first(QString(), Json::object(), 1), std::nullopt, 11,
                                               QStringLiteral("demo")));
    ASSERT_TRUE(devices.isSuccess()) << devices.failure().toString().toStdString();
    EXPECT_EQ(devices.value().items.front().deviceName, QStringLiteral("Counter 2"));
    EXPECT_EQ(devices.value().meta->total(), 2);
    EXPECT_EQ(lastQuery("location_id"), QStringLiteral("11"));
    PageRequest second;
    second.perPage = 1;
    second.page = 2;
    // The second page is asked for with the back-end's own link, so the last check shows that
    // location_id is still there when a link is followed.
    second.nextPageUrl = devices.value().meta->nextPageUrl();
    const Result<Paginated<Device>> more =
        waitFor(repository->getLocationDevices(second, std::nullopt, 11, QStringLiteral("demo")));
    ASSERT_TRUE(more.isSuccess()) << more.failure().toString().toStdString();
    EXPECT_EQ(more.value().items.front().deviceName, QStringLiteral(" Counter 3"));
    EXPECT_EQ(lastQuery("location_id"), QStringLiteral("11"));
}

TEST_F(LocationsWire, FailuresCarryTheirKindAndDecodeErrorsReachTheCaller)
{
    backend->addFault({.kind = devbackend::Fault::Kind::drop, .path = QStringLiteral("/api/location/list"), .times = -1});
    const Result<Paginated<SelectLocationEntity>> dropped =
        waitFor(repository->getLocationList(PageRequest::first(QString()), QStringLiteral("demo")));
    ASSERT_TRUE(dropped.isFailure());
    // A dropped connection leaves no status or body to read, so the failure has to be told as a
    // network one without them.
    EXPECT_EQ(dropped.failure().icon(), Failure::Icon::network);
    backend->clearFaults();

    // Unbinding needs the right: the location account's own token is refused.
    HttpClientManager::instance().setUserToken(backend->store().issueToken(7, QStringLiteral("user")));
    const Result<ApiResponse> refused =
        waitFor(repository->deleteDeviceLocation({QStringLiteral("DEV-11-2"), QStringLiteral("demo"), std::nullopt}));
    ASSERT_TRUE(refused.isFailure());
    EXPECT_EQ(refused.failure().kind(), FailureKind::auth);

    // A bind answer without its token does not decode.
    devbackend::SessionAccounts::Faults faults;
    faults.bindWithoutToken = true;
    backend->accounts().setFaults(faults);
    SetLocationParams bind;
    bind.tenant = QStringLiteral("demo");
    bind.id = 11;
    bind.deviceName = QStringLiteral("Till 9");
    // Account 7's token is still in the client manager here. The admin token belongs to another
    // account and has to take its place for this request, which the header check confirms.
    bind.adminToken = backend->store().issueToken(5, QStringLiteral("user"));
    // Unlike the dropped connection and the refused unbind, an answer that does not decode is not
    // turned into a failed Result: it comes through waitFor as an exception. The request itself
    // was sent, so lastRequest below is this bind.
    EXPECT_THROW(waitFor(repository->setLocation(bind)), LocationDecodeError);
    EXPECT_EQ(backend->lastRequest()->header("authorization"), "Bearer " + bind.adminToken->toUtf8());
}

} // namespace
} // namespace zarvo
