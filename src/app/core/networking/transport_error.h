#pragma once

#include "core/networking/http_types.h"
#include "core/error/rest_client_exception.h"

#include <QString>
#include <memory>
#include <optional>

namespace zarvo {

// What went wrong on the way, before it becomes a RestClientException.
struct TransportError {
    enum class Kind { connectionTimeout, sendTimeout, receiveTimeout, badCertificate, badResponse, cancel,
                      connectionError, responseTooLarge, unknown };
    Kind kind = Kind::unknown;
    QString message;
    std::optional<HttpResponse> response;
    // The limit a responseTooLarge answer went past.
    qint64 limitBytes = 0;
    // The UnauthorizedException of a 401.
    std::shared_ptr<const RestClientException> inner;

    [[nodiscard]] static QString kindName(Kind kind);
    // Whether the kind is reported as a network failure.
    [[nodiscard]] static bool isNetworkFailure(Kind kind);
};

struct SentRequest {
    QString method;
    QUrl url;
    const RequestBody* body = nullptr;
    const std::optional<Json>* queryParams = nullptr;
};

// The exception the caller receives for a transport error; reports the
// connection-type kinds as network failures on the way.
std::shared_ptr<const RestClientException> mapTransportError(const TransportError& error, const SentRequest& request);

} // namespace zarvo
