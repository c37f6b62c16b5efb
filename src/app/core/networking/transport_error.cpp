/*
 * Translates a transport error into the exception a caller sees, logging on the way.
 * mapTransportError first reports the connection-type kinds, then picks the exception by kind,
 * using the back end's own message when the answer carries a JSON object. The kind names serve
 * both the log lines and the technical cause stored in the exceptions, so changing one changes
 * both.
 */
#include "core/networking/transport_error.h"

#include "core/logging/dev_log.h"
#include "core/logging/logger.h"
#include "core/error/failure_strings.h"

namespace zarvo {

QString TransportError::kindName(Kind kind)
{
    switch (kind) {
    case Kind::connectionTimeout:
        return QStringLiteral("connectionTimeout");
    case Kind::sendTimeout:
        return QStringLiteral("sendTimeout");
    case Kind::receiveTimeout:
        return QStringLiteral("receiveTimeout");
    case Kind::badCertificate:
        return QStringLiteral("badCertificate");
    case Kind::badResponse:
        return QStringLiteral("badResponse");
    case Kind::cancel:
        return QStringLiteral("cancel");
    case Kind::connectionError:
        return QStringLiteral("connectionError");
    case Kind::responseTooLarge:
        return QStringLiteral("responseTooLarge");
    case Kind::unknown:
        break;
    }
    return QStringLiteral("unknown");
}

// The kinds listed here are the same ones that reach the default branch of mapTransportError. A
// new kind lands in default in both places: unreported here, yet shown there as a connection
// failure, so it needs a decision in each.
bool TransportError::isNetworkFailure(Kind kind)
{
    switch (kind) {
    case Kind::connectionTimeout:
    case Kind::sendTimeout:
    case Kind::receiveTimeout:
    case Kind::connectionError:
    case Kind::unknown:
        return true;
    default:
        return false;
    }
}

namespace {
// Looks for the tenant in the body first, then in the query, so a body value wins when both carry
// one. The result is used for the log line only.
QString tenantOf(const SentRequest& request)
{
    if (request.body) {
        if (const Json* json = std::get_if<Json>(request.body); json && json->is_object() && json->contains("tenant")) {
            return jsonAsText(json->at("tenant"));
        }
        // The variant may hold a null form pointer, so both the alternative and the pointer are
        // tested.
        if (const auto* form = std::get_if<std::shared_ptr<FormData>>(request.body); form && *form) {
            if (const auto tenant = (*form)->field(QStringLiteral("tenant"))) {
                return *tenant;
            }
        }
    }
    if (request.queryParams && *request.queryParams && (*request.queryParams)->is_object() &&
        (*request.queryParams)->contains("tenant")) {
        return jsonAsText((*request.queryParams)->at("tenant"));
    }
    return QStringLiteral("unknown");
}

void reportNetworkFailure(const TransportError& error, const SentRequest& request)
{
    // The inner exception describes the failure best, then the message; a dash keeps the field
    // visible when both are missing.
    const QString cause = error.inner ? error.inner->toString()
                                      : (error.message.isEmpty() ? QStringLiteral("—") : error.message);
    // Only the path of the address is written, which keeps query values such as search texts out
    // of the log.
    const QString line = QStringLiteral("Network failure · ") + TransportError::kindName(error.kind) +
                         QStringLiteral(" · ") + request.method + u' ' + request.url.path() +
                         QStringLiteral(" · tenant=") + tenantOf(request) + QStringLiteral(" · cause=") + cause;
    // An unclassified failure goes to the main logger as a warning, while the expected kinds go to
    // the development channel.
    if (error.kind == TransportError::Kind::unknown) {
        logger().warning(line);
    } else {
        DevLog::channel(QStringLiteral("http"))(line);
    }
}
} // namespace

std::shared_ptr<const RestClientException> mapTransportError(const TransportError& error, const SentRequest& request)
{
    using Kind = TransportError::Kind;
    if (TransportError::isNetworkFailure(error.kind)) {
        reportNetworkFailure(error, request);
    }
    const QString cause = TransportError::kindName(error.kind) + QStringLiteral(": ") + error.message;
    switch (error.kind) {
    case Kind::badResponse: {
        // Status 0 stands for an error that arrived without a response.
        const int status = error.response ? error.response->statusCode : 0;
        // A 422 with a JSON object becomes a CustomBackendException holding the message, status
        // and whole body. An HTML page or a JSON array falls through to the general server error,
        // which still carries the status.
        if (error.response && error.response->isJson && error.response->data.is_object()) {
            const Json& body = error.response->data;
            return std::make_shared<CustomBackendException>(backendMessageOf(body), status, body);
        }
        return std::make_shared<ConnectionException>(getFailure(FailureStrings::SERVER_ERROR), status, cause);
    }
    case Kind::badCertificate:
        return std::make_shared<ConnectionException>(getFailure(FailureStrings::SERVER_ERROR), std::nullopt, cause);
    case Kind::cancel:
        return std::make_shared<RequestCanceledException>(getFailure(FailureStrings::SERVER_ERROR), cause);
    case Kind::responseTooLarge:
        // This kind is not among the network failures reported above, so it writes its own line,
        // including the limit that was passed.
        logger().warning(QStringLiteral("Answer over its size limit · ") + request.method + u' ' + request.url.path() +
                         QStringLiteral(" · limit=") + QString::number(error.limitBytes) + QStringLiteral(" bytes"));
        return std::make_shared<ResponseTooLargeException>(getFailure(FailureStrings::RESPONSE_TOO_LARGE),
                                                           error.limitBytes, cause);
    default:
        return std::make_shared<ConnectionException>(getFailure(FailureStrings::INTERNET_CONNECTION_FAILUE),
                                                     std::nullopt, cause);
    }
}

} // namespace zarvo
