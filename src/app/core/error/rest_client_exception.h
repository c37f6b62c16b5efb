#pragma once

#include "core/error/bilingual_text.h"
#include "core/helpers/json.h"

#include <QString>
#include <exception>
#include <memory>
#include <optional>
#include <string>

namespace zarvo {

// The family of exceptions the REST client throws. Repositories turn them
// into Failure values; state holders show `message` in the user's language.
class RestClientException : public std::exception {
public:
    RestClientException(BilingualText message, std::optional<int> statusCode = std::nullopt,
                        std::optional<Json> error = std::nullopt)
        : m_message(std::move(message)), m_statusCode(statusCode), m_error(std::move(error))
    {
    }

    [[nodiscard]] const BilingualText& message() const { return m_message; }
    [[nodiscard]] std::optional<int> statusCode() const { return m_statusCode; }
    // The back-end's error body (a JSON object), or other detail.
    [[nodiscard]] const std::optional<Json>& error() const { return m_error; }

    [[nodiscard]] virtual QString typeName() const { return QStringLiteral("RestClientException"); }
    // The text form used in logs.
    [[nodiscard]] virtual QString toString() const;
    [[nodiscard]] virtual std::shared_ptr<const RestClientException> clone() const
    {
        return std::make_shared<RestClientException>(*this);
    }
    [[noreturn]] virtual void raise() const { throw *this; }

    const char* what() const noexcept override;

protected:
    [[nodiscard]] QString statusText() const;
    [[nodiscard]] QString errorText() const;

private:
    BilingualText m_message;
    std::optional<int> m_statusCode;
    std::optional<Json> m_error;
    mutable std::string m_what;
};

// Carries the underlying transport error as text.
class RestClientExceptionWithCause : public RestClientException {
public:
    RestClientExceptionWithCause(BilingualText message, std::optional<int> statusCode, std::optional<Json> error,
                                 QString cause)
        : RestClientException(std::move(message), statusCode, std::move(error)), m_cause(std::move(cause))
    {
    }
    [[nodiscard]] const QString& cause() const { return m_cause; }

private:
    QString m_cause;
};

#define ZARVO_REST_EXCEPTION_BOILERPLATE(Name)                                                                   \
    [[nodiscard]] QString typeName() const override { return QStringLiteral(#Name); }                            \
    [[nodiscard]] std::shared_ptr<const RestClientException> clone() const override                              \
    {                                                                                                            \
        return std::make_shared<Name>(*this);                                                                    \
    }                                                                                                            \
    [[noreturn]] void raise() const override { throw *this; }

// The back-end could not be reached, or answered an error with a body that is
// not a JSON object.
class ConnectionException final : public RestClientExceptionWithCause {
public:
    ConnectionException(BilingualText message, std::optional<int> statusCode, QString cause,
                        std::optional<Json> error = std::nullopt)
        : RestClientExceptionWithCause(std::move(message), statusCode, std::move(error), std::move(cause))
    {
    }
    ZARVO_REST_EXCEPTION_BOILERPLATE(ConnectionException)
    [[nodiscard]] QString toString() const override;
};

// A failure on the device side that is not a transport error (for example the
// secure store could not be reached).
class ClientException final : public RestClientExceptionWithCause {
public:
    ClientException(BilingualText message, QString cause, std::optional<int> statusCode = std::nullopt,
                    std::optional<Json> error = std::nullopt)
        : RestClientExceptionWithCause(std::move(message), statusCode, std::move(error), std::move(cause))
    {
    }
    ZARVO_REST_EXCEPTION_BOILERPLATE(ClientException)
    [[nodiscard]] QString toString() const override;
};

// The back-end answered an error status with a JSON object; `error` holds it.
class CustomBackendException final : public RestClientException {
public:
    using RestClientException::RestClientException;
    ZARVO_REST_EXCEPTION_BOILERPLATE(CustomBackendException)
    [[nodiscard]] QString toString() const override;
};

// Built for every 401 answer; travels inside the rejected transport error.
class UnauthorizedException final : public RestClientException {
public:
    using RestClientException::RestClientException;
    ZARVO_REST_EXCEPTION_BOILERPLATE(UnauthorizedException)

    // From a 401 answer's body.
    static UnauthorizedException fromResponseBody(const Json& body);
};

// The caller gave the request up (its cancel token fired, typically because a
// newer request superseded it). The reply was aborted on the wire and any
// answer that still came is dropped. Not a sign of being offline: no
// ConnectionException, so nothing that counts failed connections reacts to it.
class RequestCanceledException final : public RestClientExceptionWithCause {
public:
    RequestCanceledException(BilingualText message, QString cause)
        : RestClientExceptionWithCause(std::move(message), std::nullopt, std::nullopt, std::move(cause))
    {
    }
    ZARVO_REST_EXCEPTION_BOILERPLATE(RequestCanceledException)
};

// An answer (a JSON body or a downloaded file) grew past the limit the request
// set; the transfer was stopped there.
class ResponseTooLargeException final : public RestClientExceptionWithCause {
public:
    ResponseTooLargeException(BilingualText message, qint64 limitBytes, QString cause)
        : RestClientExceptionWithCause(std::move(message), std::nullopt, std::nullopt, std::move(cause)),
          m_limitBytes(limitBytes)
    {
    }
    ZARVO_REST_EXCEPTION_BOILERPLATE(ResponseTooLargeException)
    [[nodiscard]] qint64 limitBytes() const { return m_limitBytes; }

private:
    qint64 m_limitBytes;
};

// Anything a repository caught that is not a RestClientException.
class WrongResponseTypeException final : public RestClientException {
public:
    using RestClientException::RestClientException;
    ZARVO_REST_EXCEPTION_BOILERPLATE(WrongResponseTypeException)
    [[nodiscard]] QString toString() const override;
};

#undef ZARVO_REST_EXCEPTION_BOILERPLATE

// The message of an error answer's body, from its `message` entry.
BilingualText backendMessageOf(const Json& body);

} // namespace zarvo
