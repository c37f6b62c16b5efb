/*
 * Sends the open, close and summary requests of a till session and cuts each answer down to the
 * JSON object its caller needs. The calls share one path: build the body or request, choose the
 * credentials, await the client, run throwOnError, then extract the object. The status is checked
 * before the shape, so a refusal surfaces with the back-end's message and not as a missing object.
 * Opening also merges the fields beside "session" into it through flattenOpened, while the other
 * two return their object as it came.
 */
#include "features/till_sessions/data/pos_session_remote_data_source.h"

#include "core/error/rest_client_exception.h"
#include "core/networking/api_routes.h"
#include "core/networking/http_rest_client.h"

#include <stdexcept>

namespace zarvo {

namespace {

// The object an answer must hold; a type error otherwise.
Json objectIn(const Json& body, const char* key)
{
    // Both checks throw std::invalid_argument, which carries no status, so a 2xx answer of the
    // wrong shape stays distinct from a refusal by the back-end.
    if (!body.is_object()) {
        throw std::invalid_argument("the till-session answer is not an object");
    }
    const auto found = body.find(key);
    if (found == body.end() || !found->is_object()) {
        throw std::invalid_argument(std::string("the till-session answer has no \"") + key + "\" object");
    }
    return *found;
}

// Null stays a JSON null instead of becoming text; any other value is stored as a string, whatever
// its type on the wire.
Json textOrNull(const Json& value) { return value.is_null() ? Json(nullptr) : Json(jsonAsText(value).toStdString()); }

// Riyals on the wire, exact to the halala.
Json riyals(Halalas amount) { return amount.toRiyals(); }

} // namespace

void PosSessionRemoteDataSource::throwOnError(std::optional<int> statusCode, const Json& body)
{
    if (statusCode && *statusCode >= 200 && *statusCode <= 299) {
        return;
    }
    throw CustomBackendException(backendMessageOf(body), statusCode, body);
}

Json PosSessionRemoteDataSource::flattenOpened(const Json& answer)
{
    // A copy, so the answer is left as it was. The fields added below overwrite a field of the
    // same name inside the session.
    Json flat = objectIn(answer, "session");
    if (answer.contains("token")) {
        flat["token"] = textOrNull(answer["token"]);
    }
    // Kept as one string of JSON, not a nested object: a cashier {"id":7} is stored as that text.
    // A null cashier adds no key.
    if (answer.contains("cashier") && !answer["cashier"].is_null()) {
        flat["cashier_info"] = answer["cashier"].dump();
    }
    // Unlike the blocks around it, a field that is present but null is written as null, replacing
    // what the session held under that name.
    for (const char* key : {"vat_number", "cr_number", "environment"}) {
        if (answer.contains(key)) {
            flat[key] = textOrNull(answer[key]);
        }
    }
    if (answer.contains("pos_configuration") && !answer["pos_configuration"].is_null()) {
        flat["pos_configuration"] = answer["pos_configuration"].dump();
    }
    // These two stay nested JSON and are not turned into text.
    for (const char* key : {"payment", "location"}) {
        if (answer.contains(key) && !answer[key].is_null()) {
            flat[key] = answer[key];
        }
    }
    if (answer.contains("nearpay_jwt") && !answer["nearpay_jwt"].is_null()) {
        const QString jwt = jsonAsText(answer["nearpay_jwt"]);
        // An empty token is skipped like a null one, so this step never writes a blank.
        if (!jwt.isEmpty()) {
            flat["nearpay_jwt"] = jwt.toStdString();
        }
    }
    return flat;
}

QCoro::Task<Json> PosSessionRemoteDataSource::createSession(qint64 employeeId, QString pin, Halalas openingCash,
                                                            QString note)
{
    Json body = Json::object();
    body["user_id"] = employeeId;
    body["pin"] = pin.toStdString();
    body["opening_cash_amount"] = riyals(openingCash);
    body["opening_session_note"] = note.toStdString();
    RestPostOptions options;
    options.body = std::move(body);
    options.isCentral = false;
    options.useLocationToken = true;
    const HttpResponse response = co_await m_client.post(ApiRoutes::pos_open_session(), std::move(options));
    throwOnError(response.statusCode, response.data);
    co_return flattenOpened(response.data);
}

QCoro::Task<Json> PosSessionRemoteDataSource::closeSession(std::optional<QString> accessToken, qint64 employeeId,
                                                           QString pin, qint64 sessionId,
                                                           std::optional<QString> reasonOfCashDifference,
                                                           Halalas countedCash)
{
    Json body = Json::object();
    body["pin"] = pin.toStdString();
    body["closing_cash_amount"] = riyals(countedCash);
    body["pos_session_id"] = sessionId;
    body["user_id"] = employeeId;
    // The key is sent even without a reason, with an explicit null.
    body["reason_of_cash_difference"] =
        reasonOfCashDifference ? Json(reasonOfCashDifference->toStdString()) : Json(nullptr);
    RestPostOptions options;
    options.body = std::move(body);
    options.skipSessionPolicy = true;
    // Without a token both options keep their defaults, so usePAT is never set with nothing to
    // send.
    if (accessToken) {
        options.usePAT = true;
        options.accessToken = accessToken;
    }
    const HttpResponse response = co_await m_client.post(ApiRoutes::pos_close_session(), std::move(options));
    throwOnError(response.statusCode, response.data);
    co_return objectIn(response.data, "session");
}

QCoro::Task<Json> PosSessionRemoteDataSource::fetchSessionSummary(std::optional<QString> accessToken)
{
    // A GET authorised like the close, and like it never a sign-out: a
    // refused session token says the session is over, not the device's.
    RequestOptions request;
    // The method and path are set by hand because this goes through sendRequest, not the post
    // helper the other calls use.
    request.method = QStringLiteral("GET");
    request.path = ApiRoutes::pos_session_summary();
    request.skipSessionPolicy = true;
    if (accessToken) {
        request.usePAT = true;
        request.accessToken = accessToken;
    }
    const HttpResponse response = co_await m_client.sendRequest(std::move(request));
    throwOnError(response.statusCode, response.data);
    co_return objectIn(response.data, "data");
}

} // namespace zarvo
