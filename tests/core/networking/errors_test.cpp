// The failure family: messages of error answers, the 401 exception, the
// response envelope and the repository convention.

#include "core/helpers/api_response.h"
#include "core/networking/auth_failure_stream.h"
#include "core/error/failure.h"
#include "core/error/rest_client_exception.h"

#include "support/wait_for.h"

#include <gtest/gtest.h>

using namespace zarvo;

namespace {
// Throws on malformed text, so a mistyped literal fails its test.
Json parse(const char* text) { return Json::parse(text); }
} // namespace

TEST(BackendMessage, FromTheBodysMessageEntry)
{
    struct Case {
        const char* body;
        QString en;
        QString ar;
    };
    // An object supplies each language by itself, and a missing Arabic text stays empty. A plain
    // string or a number serves both languages, with 42 becoming the text "42". An absent or null
    // message gives the English fallback alone.
    const Case cases[] = {
        {R"({"message": {"en": "Invalid", "ar": "غير صالح"}})", "Invalid", "غير صالح"},
        {R"({"message": {"en": "Only English"}})", "Only English", ""},
        {R"({"message": "Plain text"})", "Plain text", "Plain text"},
        {R"({"message": 42})", "42", "42"},
        {R"({"errors": {}})", "Unknown error", ""},
        {R"({"message": null})", "Unknown error", ""},
    };
    for (const Case& c : cases) {
        const BilingualText text = backendMessageOf(parse(c.body));
        EXPECT_EQ(text.en, c.en) << c.body;
        EXPECT_EQ(text.ar, c.ar) << c.body;
    }
}

TEST(UnauthorizedExceptionOf401, FillsTheMissingLanguageFromTheOther)
{
    struct Case {
        Json body;
        QString en;
        QString ar;
    };
    // Here a single language fills both, unlike in the table above. An empty message counts as
    // none and brings the fixed session texts. Json("<html>") is a JSON string, not an object, and
    // stands for a body that has no message entry to look up.
    const Case cases[] = {
        {parse(R"({"message": {"ar": "انتهت"}})"), "انتهت", "انتهت"},
        {parse(R"({"message": {"en": "Expired"}})"), "Expired", "Expired"},
        {parse(R"({"message": "Unauthenticated."})"), "Unauthenticated.", "Unauthenticated."},
        {parse(R"({"message": ""})"), "Session expired", "انتهت صلاحية الجلسة"},
        {Json("<html>"), "Session expired", "انتهت صلاحية الجلسة"},
    };
    for (const Case& c : cases) {
        const UnauthorizedException e = UnauthorizedException::fromResponseBody(c.body);
        EXPECT_EQ(e.message().en, c.en) << c.body.dump();
        EXPECT_EQ(e.message().ar, c.ar) << c.body.dump();
        EXPECT_EQ(e.statusCode(), 401);
        // Holds for the string body too, so code that reads the error can rely on an object
        // whatever the server answered.
        EXPECT_TRUE(e.error()->is_object());
    }
}

TEST(ApiResponseEnvelope, MessageHookBringsEveryShapeToABilingualMap)
{
    EXPECT_EQ(ApiResponse::fromJson(parse(R"({"message": "Done"})")).message(), parse(R"({"en": "Done", "ar": "Done"})"));
    EXPECT_EQ(ApiResponse::fromJson(parse(R"({"message": {"en": "A", "ar": "ب"}})")).message(),
              parse(R"({"en": "A", "ar": "ب"})"));
    // A body without a message still gets both keys, each null, so readers find the same map in
    // every envelope.
    EXPECT_EQ(ApiResponse::fromJson(parse(R"({"ok": true})")).message(), parse(R"({"en": null, "ar": null})"));
    // The hook hands an array back unchanged, and it is fromJson that refuses it by throwing.
    EXPECT_EQ(messageResponseHook(parse("[1, 2]")), parse("[1, 2]"));
    EXPECT_THROW(ApiResponse::fromJson(parse("[1]")), std::invalid_argument);
    EXPECT_EQ(ApiResponse::fromJson(parse(R"({"message": "x"})")), ApiResponse::fromJson(parse(R"({"message": "x"})")));
    // The envelope writes the bilingual map, not the string it was read from, so a round trip
    // changes the form of the message.
    EXPECT_EQ(ApiResponse::fromJson(parse(R"({"message": "x"})")).toJson(),
              parse(R"({"message": {"en": "x", "ar": "x"}})"));
}

TEST(RestClientExceptionText, MatchesTheLogForms)
{
    const ConnectionException connection({"Check", "تحقق"}, 502, "badResponse: status 502");
    EXPECT_EQ(connection.toString(),
              "ConnectionException(message: {en: Check, ar: تحقق},statusCode: 502,cause: badResponse: status 502)");
    // The two text forms differ: this one shows the error body as compact JSON and ends with a
    // comma before the bracket, while the connection form shows its cause last.
    const CustomBackendException backend({"Bad", "سيء"}, 422, parse(R"({"message":"Bad"})"));
    EXPECT_EQ(backend.toString(),
              R"(CustomBackendException(message: {en: Bad, ar: سيء},error: {"message":"Bad"},statusCode: 422,))");
    EXPECT_STREQ(backend.what(), backend.toString().toUtf8().constData());
}

TEST(FailureConvention, KeepsRestExceptionsAndWrapsEverythingElse)
{
    // The icon follows the type of the exception: a connection failure gives network even without
    // a status code, and a back-end answer gives error.
    const Failure network =
        Failure::fromException(std::make_exception_ptr(ConnectionException({"a", "b"}, std::nullopt, "cause")));
    EXPECT_EQ(network.icon(), Failure::Icon::network);
    EXPECT_EQ(network.exception().typeName(), "ConnectionException");

    const Failure backend = Failure::fromException(std::make_exception_ptr(CustomBackendException({"a", "b"}, 422)));
    EXPECT_EQ(backend.icon(), Failure::Icon::error);
    EXPECT_EQ(backend.exception().statusCode(), 422);

    // An exception from outside the REST family is wrapped, and its what() text serves as the
    // message in both languages.
    const Failure other = Failure::fromException(std::make_exception_ptr(std::runtime_error("type error: x")));
    EXPECT_EQ(other.exception().typeName(), "WrongResponseTypeException");
    EXPECT_EQ(other.exception().message().en, "type error: x");
    EXPECT_EQ(other.exception().message().ar, "type error: x");

    // Unlike fromException, this drops the exception's own text: boom appears in neither language,
    // and fixed wording takes its place.
    const Failure unexpected = Failure::unexpected(std::make_exception_ptr(std::logic_error("boom")));
    EXPECT_EQ(unexpected.messageFor("en"), "Something went wrong!");
    EXPECT_EQ(unexpected.messageFor("ar"), "حدث خطأ ما !");
    EXPECT_EQ(unexpected.icon(), Failure::Icon::error);
}

TEST(AuthFailureStreamBroadcast, DeliversOnlyToCurrentListenersAndNothingOnceClosed)
{
    AuthFailureStream stream;
    QObject early;
    std::vector<UnauthorizedFailure> earlyGot;
    stream.listen(&early, [&](const UnauthorizedFailure& f) { earlyGot.push_back(f); });
    // Emitted while early is the only listener. Events are drained only after late has joined, so
    // the empty lateGot shows that the receivers are settled when the failure is emitted, not when
    // it is delivered.
    stream.emit({"https://demo.zarvodesk.sa/a", TokenSource::user});

    QObject late;
    std::vector<UnauthorizedFailure> lateGot;
    stream.listen(&late, [&](const UnauthorizedFailure& f) { lateGot.push_back(f); });
    test::drainEvents();

    ASSERT_EQ(earlyGot.size(), 1u);
    EXPECT_EQ(earlyGot[0].toString(), "UnauthorizedFailure(endpoint: https://demo.zarvodesk.sa/a, usedToken: user)");
    EXPECT_TRUE(lateGot.empty());

    // Closing silences listeners that are still registered: the second failure leaves early at one
    // entry and late at none.
    stream.close();
    stream.emit({"https://demo.zarvodesk.sa/b", TokenSource::none});
    test::drainEvents();
    EXPECT_EQ(earlyGot.size(), 1u);
    EXPECT_TRUE(lateGot.empty());
}

#include "core/networking/api_routes.h"

TEST(ApiRouteKeys, NinetySixDistinctPathsComputedOnce)
{
    const auto& all = ApiRoutes::all();
    EXPECT_EQ(all.size(), 96u);
    // A set drops repeats, so reaching 96 here as well as in the list proves that no two keys
    // share a path.
    QSet<QString> paths;
    for (const auto& [key, path] : all) {
        EXPECT_TRUE(path->startsWith('/')) << key;
        paths.insert(*path);
    }
    EXPECT_EQ(paths.size(), 96);
    // Equal addresses show that both calls return the same stored string instead of building a new
    // one.
    EXPECT_EQ(&ApiRoutes::pos_sync_changes(), &ApiRoutes::pos_sync_changes());
    // The placeholders are still in the path, so a caller has to put the real value in before
    // sending a request.
    EXPECT_TRUE(ApiRoutes::pos_order_details().contains("{uuid}"));
    EXPECT_TRUE(ApiRoutes::location_items_web_url().contains("{location}"));

    EXPECT_EQ(outboxRouteFor("credit_note"), ApiRoutes::pos_credit_notes());
    // Caught by hand because the message is checked as well as the type. ADD_FAILURE is reached
    // only when nothing was thrown, so an unknown entity type cannot pass silently as some default
    // route.
    try {
        (void)outboxRouteFor("refund");
        ADD_FAILURE();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Unknown outbox entity type: refund");
    }
}
